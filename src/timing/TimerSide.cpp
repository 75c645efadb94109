/*
 * Forwards a timing screen's queue requests to the shared recorder, adding the screen's course
 * mode when it fetches impulses.
 */
#include "timing/TimerSide.h"

#include "platform/Clock.h"
#include "race/Lib.h"
#include "timerinput/Recorder.h"
#include "timerinput/TimeQueue.h"

TimerSide::~TimerSide() = default;

bool TimerSide::TimeAvailable(qint32& seq, qint32& channel, qint32& timeMs, qint32& pcTimeMs, QString& bib,
                              qint64& microTime) {
    return Recorder().TimeAvailable(courseMode, seq, channel, timeMs, pcTimeMs, bib, microTime);
}

void TimerSide::SetTimeAction(qint32 seq, const QString& text) {
    Recorder().SetTimeAction(seq, text);
}

void TimerSide::EmptyQueue() {
    TimeQueueClear();
}

bool TimerSide::TimerSet() const {
    return Recorder().TimerSet();
}

qint64 TimerSide::MonoFromSystemStart(qint32 systemStart) {
    constexpr qint32 DayMS = 86400000;
    // A start at 86399000 seen at 1000 gives -86398000; adding a day makes it 2000 ms ago.
    qint32 elapsed = NowMS() - systemStart;
    if (elapsed < 0)
        elapsed += DayMS; // the start was before midnight
    return ClockMonotonicMS() - elapsed;
}
