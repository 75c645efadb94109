#pragma once
// The impulse queue between timer input and the timing screens: a ring of 400 slots with a write and a read
// index (1..400, after 400 comes 1; equal indices mean empty, so at most 399 impulses wait unread), the
// per-input lockout that drops an impulse following the last accepted one on its input too soon, and the
// inputs each timing screen takes. Everything runs on the UI thread.

#include "platform/OneBased.h"
#include "race/TimingData.h"
#include "timerinput/TimingScreen.h"

#include <QString>

// One waiting impulse.
struct TimeQueueType {
    qint32 Channel = 0;   // the logical input
    qint32 TTime = 0;     // the timer's time of day in ms
    qint32 STime = 0;     // the PC time of day in ms when the impulse was queued
    QString Bib;          // the bib the timer sent, or empty
    qint64 MicroTime = 0; // the timer's time in microseconds
};

constexpr int TimeQueueSize = 400;
constexpr int LockoutInputs = 8;

extern OneBased<TimeQueueType, TimeQueueSize> TimeQueue;
extern qint32 TimeQueueWrite;
extern qint32 TimeQueueRead;
// The time of the last impulse accepted into the ring for each logical input; 0 = none yet.
extern OneBased<qint32, LockoutInputs> LastInputTime;

// True when the screen of this kind takes the logical input: single course 1..8, XC 1..2, dual course 1..4,
// dual drag race 1..4, differential 2 and 4.
bool ScreenTakesInput(TimingScreenKind kind, int input);

// The lockout of a logical input: the start lockout Delay[1][1] for odd inputs, the finish lockout Delay[1][2]
// for even ones.
qint32 LockoutFor(const DelayArrayType& delay, int input);
// True when time lies in [last, last + lockout): an impulse too soon after the last one on its input.
bool InsideLockout(qint32 last, qint32 lockout, qint32 time);

enum class TimeQueueResult { Queued, NoScreen, NotTaken, LockedOut, Full };

// Queues an impulse for the showing timing screen. The impulse is dropped when no screen shows or it does not
// take the input, or it lies inside the input's lockout (no message). When 399 impulses already wait the new
// one is refused (the ring has no free slot): it goes to the timing log and its input's lockout time stays.
TimeQueueResult TimeQueueAdd(const DelayArrayType& delay, int Input, qint32 TimeMs, const QString& Bib,
                             qint64 MicroTime);
bool TimeQueueNotEmpty();
// The number of impulses waiting.
int TimeQueueWaiting();
// Takes the oldest waiting impulse; every output is 0 or empty when none waits.
void TimeQueueGet(qint32& Input, qint32& TimeMs, qint32& PCTimeMs, QString& Bib, qint64& MicroTime);
// Both indices back to 1, every slot and every lockout time emptied.
void TimeQueueClear();
