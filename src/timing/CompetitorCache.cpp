/*
 * Finds a competitor by bib through a remembered slot that is checked against the race's list
 * before use, and adds one when asked and room is left. The cache holds slot numbers, not
 * pointers.
 */
#include "timing/CompetitorCache.h"

#include "race/GeneralLib.h"

CompType* CompetitorCache::Find(const QString& bib, int* index) const {
    if (bib.isEmpty())
        return nullptr;
    int slot = known.value(bib, 0);
    // Slots above NumComps and below the first forerunner slot are not in use, so a bib still
    // standing there does not count as a match.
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

CompType* CompetitorCache::FindOrAdd(const QString& bib, int* index, bool* refused) {
    if (refused)
        *refused = false;
    if (bib.isEmpty())
        return nullptr;
    if (CompType* comp = Find(bib, index))
        return comp;
    if (IsForerunnerBib(bib) ? FreeForerunnerSlot() == 0 : Race.NumComps >= MaxRacers) {
        if (refused)
            *refused = true;
        return nullptr;
    }
    int slot = 0;
    FindOrAddCompetitor(bib, slot);
    if (slot == 0)
        return nullptr;
    if (index)
        *index = slot;
    return &Race.Comp[slot];
}

void TakeOutForerunners() {
    // Stops at the first empty slot, so it relies on the forerunners filling the slots without
    // gaps from the end.
    for (int slot = MaxCompSlots; slot >= FirstForerunnerSlot; --slot) {
        CompType& comp = Race.Comp[slot];
        if (comp.Bib.isEmpty())
            break;
        BlankCompetitor(comp);
    }
}
