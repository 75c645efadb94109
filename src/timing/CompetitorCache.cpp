#include "timing/CompetitorCache.h"

#include "race/GeneralLib.h"

CompType* CompetitorCache::Find(const QString& bib, int* index) const {
    if (bib.isEmpty())
        return nullptr;
    int slot = known.value(bib, 0);
    if (slot < 1 || slot > MaxCompSlots || Race.Comp[slot].Bib.compare(bib, Qt::CaseInsensitive) != 0 ||
        (slot > Race.NumComps && slot < FirstForerunnerSlot)) {
        if (!FindCompetitor(bib, slot)) {
            known.remove(bib);
            return nullptr;
        }
        if (known.size() > 2 * MaxCompSlots)
            known.clear();
        known.insert(bib, slot);
    }
    if (index)
        *index = slot;
    return &Race.Comp[slot];
}
