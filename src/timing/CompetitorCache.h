#pragma once
// A timing screen looks its competitors up by bib at every impulse and every redraw: the slot found last for a
// bib is kept and checked before it is used (the list may have been sorted, or the competitor deleted, since),
// so a lookup is one hash probe instead of a walk over the list. The screens that take forerunners add them and,
// at their close, take them out here too.

#include <QHash>
#include <QString>

struct CompType;

class CompetitorCache {
public:
    // The competitor with this bib, or nullptr; its slot in *index when asked.
    CompType* Find(const QString& bib, int* index = nullptr) const;
    // Found, or added. A forerunner beyond the fiftieth would land in the racers' last slot, and the close, which
    // takes the forerunners out, would then take a racer with it: it is refused, as is a racer beyond the list's
    // end, without a dialog in the middle of timing (*refused says so when asked).
    CompType* FindOrAdd(const QString& bib, int* index = nullptr, bool* refused = nullptr);
    void Clear() { known.clear(); }

private:
    mutable QHash<QString, int> known;
};

// Every forerunner out of the race, from the last slot down to the first forerunner slot, never into the racers:
// their runs released (marked changed) and their slots emptied.
void TakeOutForerunners();
