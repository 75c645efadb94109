#pragma once
// False-start and false-finish undo lists of the timing screens: up to five taken-off times, newest first,
// each with a 30-second countdown. A list lives as long as its newest entry: once that entry's countdown has
// run out the entries go, oldest first. Each list belongs to one undo button, which is shown while the list
// holds entries.

#include "platform/OneBased.h"

#include <QtGlobal>
#include <functional>

struct UndoListType {
    qint32 Count = 0;                // entries in use, 0..5; slot 1 is the newest
    OneBased<qint32, 5> Time;        // start or finish time of day in ms taken off the last run
    OneBased<qint32, 5> SystemStart; // the run's SystemStart for a false start, 0 for a false finish
    OneBased<qint32, 5> Countdown;   // seconds left
    bool operator==(const UndoListType&) const = default;
};

constexpr int UndoListCapacity = 5;
constexpr int UndoListSeconds = 30;

extern UndoListType SingleFalseStartUndo;
extern UndoListType SingleFalseFinishUndo;
extern UndoListType LeftFalseStartUndo;
extern UndoListType LeftFalseFinishUndo;
extern UndoListType RightFalseStartUndo;
extern UndoListType RightFalseFinishUndo;

// The undo button of each global list.
enum class UndoButton {
    None = -1,    // a list that is not one of the six globals has no button
    SingleUndoFS, // TSingleCourseForm.UndoFSButton
    SingleUndoFF, // TSingleCourseForm.UndoFFButton
    LeftUndoFS,   // TDualCourseForm.LeftUndoFSButton
    LeftUndoFF,   // TDualCourseForm.LeftUndoFFButton
    RightUndoFS,  // TDualCourseForm.RightUndoFSButton
    RightUndoFF,  // TDualCourseForm.RightUndoFFButton
};
UndoButton UndoListButton(const UndoListType& list);

// A change of a button's visibility is told through Events().UndoButtonVisibleChanged.
// The visibility last given to the list's button (false for a list without a button).
bool UndoListButtonShown(const UndoListType& list);

void UndoListShowButton(UndoListType& list, bool visible);
void UndoListClear(UndoListType& list);
void UndoListAdd(UndoListType& list, qint32 time, qint32 systemStart);
// The caller reads slot 1 first; the older entries move up by one.
void UndoListRemoveNewest(UndoListType& list);
void UndoListDropOldest(UndoListType& list);
// Once a second: counts every entry down, then drops entries while the newest one's countdown has run out.
void UndoListTick(UndoListType& list);
