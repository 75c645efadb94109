#pragma once
// One impulse as a timer gives it, before the input mapping: what every parser returns and every transport
// hands to the recorder.

#include <QString>

struct TimerImpulse {
    qint32 Channel = 0;    // the timer's own input 1..16; 0 for a net time
    qint32 TimeMs = 0;     // time of day in ms; for a net time the net time, -1 = DNF
    QString Bib;           // the bib the timer sent, or empty
    qint64 MicroTime = 0;  // the time in microseconds (ms x 1000 plus the extra decimals the model sends)
    qint32 NetTimeBib = 0; // above 0: a net time for this bib (logical input 1000 + bib in both mapping sets)
    bool IsNetTime() const { return NetTimeBib > 0; }
    bool operator==(const TimerImpulse&) const = default;
};
