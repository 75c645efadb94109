#include "timing/TimerSide.h"

#include "platform/Guard.h"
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

bool TimerSide::PollImpulses(bool& busy, qint32& seq, const char* unit, int line,
                             const std::function<void(const QueuedImpulse&)>& onImpulse,
                             const std::function<void()>& afterImpulses) {
    if (busy)
        return false;
    BusyGuard guard(busy);
    Guarded(unit, line, [&] {
        QueuedImpulse impulse;
        while (TimeAvailable(seq, impulse.Channel, impulse.TimeMs, impulse.PcTimeMs, impulse.Bib, impulse.MicroTime))
            onImpulse(impulse);
        if (afterImpulses)
            afterImpulses();
    });
    return true;
}
