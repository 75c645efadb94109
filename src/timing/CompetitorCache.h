#pragma once
// A timing screen looks its competitors up by bib at every impulse and every redraw: the slot found last for a
// bib is kept and checked before it is used (the list may have been sorted, or the competitor deleted, since),
// so a lookup is one hash probe instead of a walk over the list.

#include <QHash>
#include <QString>

struct CompType;

class CompetitorCache {
public:
    // The competitor with this bib, or nullptr; its slot in *index when asked.
    CompType* Find(const QString& bib, int* index = nullptr) const;
    void Clear() { known.clear(); }

private:
    mutable QHash<QString, int> known;
};
