#pragma once
// The timer side that every timing screen's model shares: the impulses of the recorder's queue under the screen's
// course mode (1 the single course and XC screens, 2 the dual and differential screens), the test grid's action
// text, the queue emptied at show and whether a timer is there. The frame of every poll tick is here too: nothing
// while the screen is busy, else busy for the whole tick, and each waiting impulse handed to the screen's own
// handler.

#include "platform/Guard.h"

#include <QString>
#include <utility>

// One impulse as the queue hands it out.
struct QueuedImpulse {
    qint32 Channel = 0;
    qint32 TimeMs = 0;   // timer time of day
    qint32 PcTimeMs = 0; // PC time of day when it arrived
    QString Bib;         // the bib the timer sent with it, if any
    qint64 MicroTime = 0;
};

class TimerSide {
public:
    virtual ~TimerSide();
    // The screen is working on impulses or an operator's action: a poll that comes meanwhile takes nothing.
    bool BusyWorking() const { return busyWorking; }
    // The last test-grid row taken.
    qint32 TimeSequence() const { return timeSequence; }
    // Runs f with the screen busy (a question that must see the lists as they are while it is open).
    template <typename F> void WhileBusy(F&& f) {
        BusyGuard busy(busyWorking);
        f();
    }

protected:
    explicit TimerSide(int courseMode) : courseMode(courseMode) {}

    // Tests replace them to record or feed the calls.
    virtual bool TimeAvailable(qint32& seq, qint32& channel, qint32& timeMs, qint32& pcTimeMs, QString& bib,
                               qint64& microTime);
    virtual void SetTimeAction(qint32 seq, const QString& text);
    virtual void EmptyQueue();
    virtual bool TimerSet() const;
    // The monotonic stamp of a PC time of day the recorder gave an impulse (a run's SystemStart), measured back
    // from now; a time after now is taken as before midnight.
    static qint64 MonoFromSystemStart(qint32 systemStart);

    // One poll of the queue: nothing done while busy. Otherwise busy for the whole poll: every waiting impulse to
    // onImpulse(const QueuedImpulse&) (timeSequence is the last test-grid row taken, as TimeAvailable leaves it), then
    // afterImpulses(), both under the handler boundary (a failure is logged under unit and line and skips the
    // rest of both); then, outside that boundary but still busy, finally() (the screen says what changed, so
    // whoever hears of it meets a busy screen). A template, so that the tick costs no more than the loop written
    // out in each screen.
    template <typename OnImpulse, typename AfterImpulses, typename Finally>
    void PollImpulses(const char* unit, int line, OnImpulse&& onImpulse, AfterImpulses&& afterImpulses,
                      Finally&& finally);

    bool busyWorking = false;
    qint32 timeSequence = 0;

private:
    int courseMode;
};

template <typename OnImpulse, typename AfterImpulses, typename Finally>
void TimerSide::PollImpulses(const char* unit, int line, OnImpulse&& onImpulse, AfterImpulses&& afterImpulses,
                             Finally&& finally) {
    if (busyWorking)
        return;
    BusyGuard guard(busyWorking);
    Guarded(unit, line, [&] {
        QueuedImpulse impulse;
        while (TimeAvailable(timeSequence, impulse.Channel, impulse.TimeMs, impulse.PcTimeMs, impulse.Bib,
                             impulse.MicroTime))
            onImpulse(std::as_const(impulse));
        afterImpulses();
    });
    finally();
}
