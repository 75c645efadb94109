#include "timing/TimerSide.h"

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
