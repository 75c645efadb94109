/*
 * Keeps each undo list as three parallel arrays that shift together, and finds a list's button
 * from the list's address. Adding an entry shows the button, and emptying the list hides it.
 * Removing the newest entry and the countdown both end in UndoListDropOldest, which settles the
 * count and the button.
 */
#include "race/UndoLists.h"

#include "race/RaceEvents.h"

#include <array>

UndoListType SingleFalseStartUndo;
UndoListType SingleFalseFinishUndo;
UndoListType LeftFalseStartUndo;
UndoListType LeftFalseFinishUndo;
UndoListType RightFalseStartUndo;
UndoListType RightFalseFinishUndo;

namespace {
// Indexed by the UndoButton value, 0 to 5; None is -1, so it must be ruled out before indexing.
std::array<bool, 6> buttonShown{};
}

// Compares addresses, not contents, so a copy of a global list has no button.
UndoButton UndoListButton(const UndoListType& list) {
    if (&list == &SingleFalseStartUndo)
        return UndoButton::SingleUndoFS;
    if (&list == &SingleFalseFinishUndo)
        return UndoButton::SingleUndoFF;
    if (&list == &LeftFalseStartUndo)
        return UndoButton::LeftUndoFS;
    if (&list == &LeftFalseFinishUndo)
        return UndoButton::LeftUndoFF;
    if (&list == &RightFalseStartUndo)
        return UndoButton::RightUndoFS;
    if (&list == &RightFalseFinishUndo)
        return UndoButton::RightUndoFF;
    return UndoButton::None;
}

bool UndoListButtonShown(const UndoListType& list) {
    const UndoButton button = UndoListButton(list);
    return button != UndoButton::None && buttonShown[std::size_t(button)];
}

void UndoListShowButton(UndoListType& list, bool visible) {
    const UndoButton button = UndoListButton(list);
    if (button == UndoButton::None || buttonShown[std::size_t(button)] == visible)
        return;
    // Stored before the event, so a handler that asks for the visibility gets the new one.
    buttonShown[std::size_t(button)] = visible;
    emit Events().UndoButtonVisibleChanged(button, visible);
}

void UndoListClear(UndoListType& list) {
    list = UndoListType{};
    UndoListShowButton(list, false);
}

void UndoListAdd(UndoListType& list, qint32 time, qint32 systemStart) {
    // Runs from the oldest slot down, so each entry is copied before it is overwritten; in a full
    // list the fifth entry falls off.
    for (int slot = UndoListCapacity; slot >= 2; --slot) {
        list.Time[slot] = list.Time[slot - 1];
        list.SystemStart[slot] = list.SystemStart[slot - 1];
        list.Countdown[slot] = list.Countdown[slot - 1];
    }
    list.Time[1] = time;
    list.SystemStart[1] = systemStart;
    list.Countdown[1] = UndoListSeconds;
    if (list.Count < UndoListCapacity)
        ++list.Count;
    UndoListShowButton(list, true);
}

void UndoListRemoveNewest(UndoListType& list) {
    // With three entries, slots 2 and 3 move to 1 and 2; the leftover copy in slot 3 is then
    // dropped as the oldest.
    for (int slot = 1; slot < list.Count; ++slot) {
        list.Time[slot] = list.Time[slot + 1];
        list.SystemStart[slot] = list.SystemStart[slot + 1];
        list.Countdown[slot] = list.Countdown[slot + 1];
    }
    UndoListDropOldest(list);
}

void UndoListDropOldest(UndoListType& list) {
    if (list.Count <= 0)
        return;
    // Unused slots stay zero, so an emptied list equals a new one.
    list.Time[list.Count] = 0;
    list.SystemStart[list.Count] = 0;
    list.Countdown[list.Count] = 0;
    --list.Count;
    if (list.Count == 0)
        UndoListShowButton(list, false);
}

void UndoListTick(UndoListType& list) {
    // The check follows each slot's count-down: in the tick in which the newest entry runs out only the
    // oldest entry goes (slot 1 is counted last); in the next tick every remaining entry goes, oldest first.
    for (int slot = list.Count; slot >= 1; --slot) {
        // A lone entry added at 30 goes in its 30th tick; with older ones behind it, it goes in
        // the 31st.
        --list.Countdown[slot];
        if (list.Countdown[1] <= 0)
            UndoListDropOldest(list);
    }
}
