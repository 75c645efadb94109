#pragma once
// The timer line parsers: the bytes a timer sends become impulses.
//
// A TimerLineParser belongs to one connection. The transport (serial port, printer-timer box) feeds it the bytes
// as they arrive, one at a time; each byte may complete a line and yield one impulse. The parser knows no port
// and no window: the receive path (TimerByteParser.cpp) hands each impulse to the recorder, which maps its
// channel to the logical inputs. Network lines and USB lines arrive whole and have their own entry points.
//
// Positions in the comments of TimerParsers.cpp count from 1; L is the length of the receive buffer after the
// new byte was added, and L-k is the character k places before the last one. Every position is read through
// a checked view: a line too short for a position the model's rule reads gives no impulse.

#include "timerinput/TimerImpulse.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// How the raw-data text shows one received byte: a blank, ".", the digits, ":" and the letters as received;
// CR as CR LF; code 255 as nothing; every other code as "(" + code + ")".
QString RawDataShownText(quint8 code);
QString RawDataShownText(const QByteArray& bytes);

// The text with every character outside the plain printable set written as "{" + decimal code + "}".
QString EscapeTimerText(const QString& text);

// The rule families of the serial timer models (the model number is the row of the serial model table).
enum class TimerFamily {
    Other,         // 0 none, 3 TAG Heuer 503, 4 TAG Heuer 505, 13 TAG Heuer 502, 19 Summit SRT1000
    AlgeS4,        // 6, 7
    AlgeS3,        // 9
    AlgeComet,     // 8
    TdC8000Plus,   // 5, 17
    Timy,          // 15, 21
    TdC4000,       // 12, net times
    TagCP520,      // 1, 2, 16
    SkiPro3000,    // 14
    Tag650,        // 20
    TagNetTimes,   // 22, net times
    CP540,         // 24
    CP540NetTimes, // 25, net times
    RaceTime2,     // 10, 11, 23
    RTPro,         // 18
};
TimerFamily FamilyOfModel(int model);
constexpr int SerialTimerModelCount = 26;

class TimerLineParser {
public:
    static constexpr int BufferLength = 50;

    explicit TimerLineParser(int model = 0);

    // The serial model whose rule applies. The buffer is kept: a stale partial line is pushed out by the
    // 50-character cut or consumed by the next line end.
    void SetModel(int model) { model_ = model; }
    int Model() const { return model_; }
    // RaceTime2 lines carry a bib only while bib capture is on.
    void SetCaptureBibs(bool on) { captureBibs = on; }
    // While on, the REI2 rule writes its diagnostics lines (taken with TakeDiagnostics).
    void SetDiagnostics(bool on) { diagnosticsOn = on; }

    // One received byte. Codes above 150 are dropped; the others are added to the buffer, which keeps its
    // last 50 characters, and the model's rule runs.
    std::optional<TimerImpulse> ProcessTimerChar(quint8 c);
    // Every byte in turn.
    std::vector<TimerImpulse> ProcessTimerBytes(const QByteArray& bytes);
    // A message of the printer-timer box: it replaces the buffer and is parsed as a line ended by CR.
    std::optional<TimerImpulse> ProcessBoxMessage(const QByteArray& message);

    const QByteArray& TimerInString() const { return buffer; }
    // The buffer the last impulse was read from (the timer's line as received).
    const QByteArray& ImpulseLine() const { return impulseLine; }
    // The buffer a parser of another model held (its last 50 characters).
    void SetTimerInString(const QByteArray& text) { buffer = text.right(BufferLength); }
    QStringList TakeDiagnostics();
    // Why the last line that ended gave no impulse (not a timer line), once; empty when none was refused.
    QString TakeFault();

private:
    int model_ = 0;
    bool captureBibs = false;
    QString fault;
    bool diagnosticsOn = false;
    QByteArray buffer;
    QByteArray impulseLine;
    QStringList diagnostics;
};

// The lines of a network timer, read whole (without their LF; a CR before it stays).
class LANTimerLineParser {
public:
    explicit LANTimerLineParser(int lanTimerIndex = 0) : model_(lanTimerIndex) {}
    // 0 none, 1 TAG Heuer CP 540/545, 2 CP 540/545 net times, 3 Microgate RTPro and REIPro.
    void SetModel(int lanTimerIndex) { model_ = lanTimerIndex; }
    int Model() const { return model_; }
    void SetDiagnostics(bool on) { diagnosticsOn = on; }

    std::optional<TimerImpulse> ProcessLANTimerLine(const QByteArray& line);
    QStringList TakeDiagnostics();

private:
    int model_ = 0;
    bool diagnosticsOn = false;
    QStringList diagnostics;
};

// One line of the ALGE TIMY over USB, as its control delivers it (the last four characters are not part of
// the time). Lines starting with "TIMY" are the timer's own messages and never reach here.
std::optional<TimerImpulse> ParseUSBTimyLine(const QByteArray& line);
