#pragma once
// What the transports need of a timer model's line parser: bytes go in one at a time, impulses come out.
// A parser knows no port; the serial line, the network client, the USB timer and the printer-timer box feed the
// same object. The recorder maps each impulse's channel through the input mappings.

#include "race/TimingData.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>

struct ParsedImpulse {
    int Channel = 0;      // the timer's own channel as it sent it (a net time: not used)
    qint32 TimeMs = 0;    // time of day in ms, or the net time (-1 = DNF)
    QString Bib;          // the bib the timer sent, or empty
    qint64 MicroTime = 0; // the time in microseconds
    int NetTimeBib = 0;   // above 0: a net time for this bib
};

class TimerByteParser {
public:
    virtual ~TimerByteParser();
    // One received byte; the impulses it completes are appended.
    virtual void ProcessTimerChar(char c, QList<ParsedImpulse>& impulses) = 0;
    // One message of the printer-timer box (at most 32 characters): by default its bytes and a CR.
    virtual void ProcessBoxMessage(const QByteArray& message, QList<ParsedImpulse>& impulses);
    // One whole line of a network timer (without its LF) or of the USB timer: the impulse it gives, if any, is
    // appended. By default a line gives nothing.
    virtual void ProcessLine(const QByteArray& line, QList<ParsedImpulse>& impulses);
    // RaceTime2 lines carry a bib only while bib capture is on (pushed when the setting changes).
    virtual void SetCaptureBibs(bool) {}
    // The receive buffer of a parser that keeps one, else empty.
    virtual QByteArray TimerInString() const { return {}; }
};

// The parser for the chosen timer model (serial model, or network or USB model by the connection kind). A
// serial model's parser takes over the receive buffer of the previous parser: the buffer is not emptied when
// the model changes, a stale partial line is pushed out by the 50-character cut or consumed by the next line end.
std::unique_ptr<TimerByteParser> MakeTimerByteParser(const TimingDataType& timing,
                                                     const TimerByteParser* previous = nullptr);
