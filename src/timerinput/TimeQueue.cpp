/*
 * Passes impulses from the timer input to the showing timing screen through a ring buffer.
 * TimeQueueAdd finds the screen, checks that it takes the input, applies the lockout and then
 * looks for a free slot, in that order; an impulse that fails a check changes neither the ring nor
 * LastInputTime. TimeQueueGet takes impulses out in the order they came in.
 */
#include "timerinput/TimeQueue.h"

#include "platform/DebugLog.h"
#include "race/Lib.h"
#include "race/TimingLogData.h"

OneBased<TimeQueueType, TimeQueueSize> TimeQueue;
qint32 TimeQueueWrite = 1;
qint32 TimeQueueRead = 1;
OneBased<qint32, LockoutInputs> LastInputTime;

namespace {
// Steps from 399 to 400 and from 400 to 1, so an index never becomes 0.
qint32 Next(qint32 index) {
    return index >= TimeQueueSize ? 1 : index + 1;
}
} // namespace

bool ScreenTakesInput(TimingScreenKind kind, int input) {
    switch (kind) {
    case TimingScreenKind::SingleCourse:
        return input >= 1 && input <= 8;
    case TimingScreenKind::XC:
        return input >= 1 && input <= 2;
    case TimingScreenKind::DualCourse:
    case TimingScreenKind::DualDragCourse:
        return input >= 1 && input <= 4;
    case TimingScreenKind::Differential:
        return input == 2 || input == 4;
    }
    return false;
}

qint32 LockoutFor(const DelayArrayType& delay, int input) {
    return input % 2 == 1 ? delay[1][1] : delay[1][2];
}

// With last 1000 and lockout 500, times 1000 to 1499 are inside and 1500 is not; 999 lies before
// last and passes too. The sum is made in 64 bits so that a late time plus a long lockout cannot
// overflow.
bool InsideLockout(qint32 last, qint32 lockout, qint32 time) {
    return last <= time && qint64(time) < qint64(last) + lockout;
}

TimeQueueResult TimeQueueAdd(const DelayArrayType& delay, int Input, qint32 TimeMs, const QString& Bib,
                             qint64 MicroTime) {
    // The screens in the order they are asked; the first that shows decides.
    static constexpr TimingScreenKind order[] = {TimingScreenKind::SingleCourse, TimingScreenKind::XC,
                                                 TimingScreenKind::DualCourse, TimingScreenKind::DualDragCourse,
                                                 TimingScreenKind::Differential};
    const TimingScreenKind* showing = nullptr;
    for (const TimingScreenKind& kind : order)
        if (!showing && TimingScreens::Showing(kind))
            showing = &kind;
    if (!showing)
        return TimeQueueResult::NoScreen;
    // This check also keeps Input within 1..8, the range LastInputTime can be indexed with.
    if (!ScreenTakesInput(*showing, Input))
        return TimeQueueResult::NotTaken;

    const qint32 last = LastInputTime[Input];
    if (last != 0 && InsideLockout(last, LockoutFor(delay, Input), TimeMs))
        return TimeQueueResult::LockedOut;

    if (Next(TimeQueueWrite) == TimeQueueRead) {
        // 399 impulses wait: one more would make the indices equal, and the ring would read as empty with
        // all of them lost. The new one is refused and written down where the timekeeper looks.
        const QString line = QStringLiteral("Impulse input %1 at %2 refused, %3 impulses already waiting")
                                 .arg(Input)
                                 .arg(MSToTimeText(TimeMs, 12, 3).trimmed())
                                 .arg(TimeQueueSize - 1);
        AddToLog(line, false);
        WriteDebugLog(QStringLiteral("TimeQueue"), __LINE__, line);
        return TimeQueueResult::Full;
    }

    // Only an accepted impulse moves the lockout. With 1000 accepted and a lockout of 500, 1400 is
    // dropped and 1600 still passes, because it is measured from 1000.
    LastInputTime[Input] = TimeMs;
    TimeQueue[TimeQueueWrite] = TimeQueueType{Input, TimeMs, NowMS(), Bib, MicroTime};
    TimeQueueWrite = Next(TimeQueueWrite);
    return TimeQueueResult::Queued;
}

bool TimeQueueNotEmpty() {
    return TimeQueueWrite != TimeQueueRead;
}

int TimeQueueWaiting() {
    // Adding the size keeps the difference positive after a wrap: write 3 and read 398 give 5, the
    // slots 398, 399, 400, 1 and 2.
    return (TimeQueueWrite - TimeQueueRead + TimeQueueSize) % TimeQueueSize;
}

void TimeQueueGet(qint32& Input, qint32& TimeMs, qint32& PCTimeMs, QString& Bib, qint64& MicroTime) {
    Input = 0;
    TimeMs = 0;
    PCTimeMs = 0;
    Bib.clear();
    MicroTime = 0;
    if (!TimeQueueNotEmpty())
        return;
    TimeQueueType& slot = TimeQueue[TimeQueueRead];
    Input = slot.Channel;
    TimeMs = slot.TTime;
    PCTimeMs = slot.STime;
    Bib = slot.Bib;
    MicroTime = slot.MicroTime;
    TimeQueueRead = Next(TimeQueueRead);
}

void TimeQueueClear() {
    TimeQueueWrite = 1;
    TimeQueueRead = 1;
    TimeQueue.fill(TimeQueueType());
    LastInputTime.fill(0);
}
