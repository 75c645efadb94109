#pragma once
// What the transports need of a timer model's line parser: bytes go in one at a time, impulses come out.
// A parser knows no port; the serial line, the network client, the USB timer and the printer-timer box feed the
// same object. The recorder maps each impulse's channel through the input mappings.

#include "race/TimingData.h"
#include "timerinput/TimerImpulse.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class TimerByteParser {
public:
    virtual ~TimerByteParser();
    // One received byte; the impulses it completes are appended.
    virtual void ProcessTimerChar(char c, QList<TimerImpulse>& impulses) = 0;
    // One message of the printer-timer box (at most 32 characters): by default its bytes and a CR.
    virtual void ProcessBoxMessage(const QByteArray& message, QList<TimerImpulse>& impulses);
    // One whole line of a network timer (without its LF) or of the USB timer: the impulse it gives, if any, is
    // appended. By default a line gives nothing.
    virtual void ProcessLine(const QByteArray& line, QList<TimerImpulse>& impulses);
    // RaceTime2 lines carry a bib only while bib capture is on (pushed when the setting changes).
    virtual void SetCaptureBibs(bool) {}
    // Why the last line was not a timer line, once (empty when none was refused).
    virtual QString TakeFault() { return {}; }
    // The receive buffer of a parser that keeps one, else empty.
    virtual QByteArray TimerInString() const { return {}; }
    // The bytes the last impulse of ProcessTimerChar was read from, as received.
    virtual QByteArray ImpulseLine() const { return {}; }
    // While on, a parser writes diagnostics lines about what it reads (taken with TakeDiagnostics): the REI2
    // rule and the network lines.
    virtual void SetDiagnostics(bool) {}
    virtual QStringList TakeDiagnostics() { return {}; }
};

// The parser for the chosen timer model (serial model, or network or USB model by the connection kind). A
// serial model's parser takes over the receive buffer of the previous parser: the buffer is not emptied when
// the model changes, a stale partial line is pushed out by the 50-character cut or consumed by the next line end.
std::unique_ptr<TimerByteParser> MakeTimerByteParser(const TimingDataType& timing,
                                                     const TimerByteParser* previous = nullptr);
