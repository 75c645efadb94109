#pragma once
// The timer side that every timing screen's model shares: the impulses of the recorder's queue under the screen's
// course mode (1 the single course and XC screens, 2 the dual and differential screens), the test grid's action
// text, the queue emptied at show and whether a timer is there. The head of every poll tick is here too: nothing
// while the screen is busy, else busy for the tick, and each waiting impulse handed to the screen's own handler.

#include <QString>
#include <functional>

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

protected:
    explicit TimerSide(int courseMode) : courseMode(courseMode) {}

    // Tests replace them to record or feed the calls.
    virtual bool TimeAvailable(qint32& seq, qint32& channel, qint32& timeMs, qint32& pcTimeMs, QString& bib,
                               qint64& microTime);
    virtual void SetTimeAction(qint32 seq, const QString& text);
    virtual void EmptyQueue();
    virtual bool TimerSet() const;

    // One poll of the queue: false, and nothing done, while busy. Otherwise busy for the poll, every waiting
    // impulse to onImpulse (seq is the last test-grid row taken, as TimeAvailable leaves it), then
    // afterImpulses; both run under the handler boundary, a failure logged under unit and line.
    bool PollImpulses(bool& busy, qint32& seq, const char* unit, int line,
                      const std::function<void(const QueuedImpulse&)>& onImpulse,
                      const std::function<void()>& afterImpulses = {});

private:
    int courseMode;
};
