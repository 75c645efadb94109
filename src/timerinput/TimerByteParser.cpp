/*
 * Gives the transports one parser type for each way a timer can be connected. MakeTimerByteParser
 * picks it from the settings: serial models work byte by byte and keep a buffer, while network and
 * USB models take whole lines and ignore single bytes. The classes mostly forward to the line
 * parsers and append the impulse, if one came out, to the caller's list.
 */
#include "timerinput/TimerByteParser.h"

#include "timerinput/TimerParsers.h"

TimerByteParser::~TimerByteParser() = default;

void TimerByteParser::ProcessBoxMessage(const QByteArray& message, QList<TimerImpulse>& impulses) {
    for (char c : message)
        ProcessTimerChar(c, impulses);
    // A box message carries no line end of its own as handled here, so the CR is what lets a
    // line-based parser finish the line.
    ProcessTimerChar('\r', impulses);
}

void TimerByteParser::ProcessLine(const QByteArray&, QList<TimerImpulse>&) {}

namespace {
// Takes the bytes and reads no impulse from them (network and USB lines arrive whole, through ProcessLine).
class SilentParser : public TimerByteParser {
public:
    void ProcessTimerChar(char, QList<TimerImpulse>&) override {}
};

// A serial model's line rules.
class SerialModelParser final : public TimerByteParser {
public:
    SerialModelParser(int model, const QByteArray& kept) : lines(model) { lines.SetTimerInString(kept); }
    void ProcessTimerChar(char c, QList<TimerImpulse>& impulses) override {
        // The cast matters where char is signed: byte 0xE9 has to arrive as 233, not as a negative
        // number. One byte completes at most one impulse.
        if (const auto impulse = lines.ProcessTimerChar(quint8(c)))
            impulses << *impulse;
    }
    void ProcessBoxMessage(const QByteArray& message, QList<TimerImpulse>& impulses) override {
        if (const auto impulse = lines.ProcessBoxMessage(message))
            impulses << *impulse;
    }
    // MakeTimerByteParser reads this from the outgoing parser to carry an unfinished line into its
    // successor.
    QByteArray TimerInString() const override { return lines.TimerInString(); }
    QByteArray ImpulseLine() const override { return lines.ImpulseLine(); }
    void SetCaptureBibs(bool on) override { lines.SetCaptureBibs(on); }
    QString TakeFault() override { return lines.TakeFault(); }
    void SetDiagnostics(bool on) override { lines.SetDiagnostics(on); }
    QStringList TakeDiagnostics() override { return lines.TakeDiagnostics(); }

private:
    TimerLineParser lines;
};

// A network model's lines, read whole.
class NetworkModelParser final : public SilentParser {
public:
    explicit NetworkModelParser(int model) : lines(model) {}
    void ProcessLine(const QByteArray& line, QList<TimerImpulse>& impulses) override {
        if (const auto impulse = lines.ProcessLANTimerLine(line))
            impulses << *impulse;
    }
    void SetDiagnostics(bool on) override { lines.SetDiagnostics(on); }
    QStringList TakeDiagnostics() override { return lines.TakeDiagnostics(); }

private:
    LANTimerLineParser lines;
};

// The ALGE TIMY's lines over USB.
class USBModelParser final : public SilentParser {
public:
    void ProcessLine(const QByteArray& line, QList<TimerImpulse>& impulses) override {
        if (const auto impulse = ParseUSBTimyLine(line))
            impulses << *impulse;
    }
};
} // namespace

std::unique_ptr<TimerByteParser> MakeTimerByteParser(const TimingDataType& timing, const TimerByteParser* previous) {
    // Only a serial parser has a buffer to hand on, so a change from serial to network and back
    // starts with an empty one. A null previous does the same.
    if (timing.SerialLAN == 0)
        return std::make_unique<SerialModelParser>(timing.Index, previous ? previous->TimerInString() : QByteArray());
    if (timing.SerialLAN == 1 && timing.LANTimerIndex != 0)
        return std::make_unique<NetworkModelParser>(timing.LANTimerIndex);
    if (timing.SerialLAN == 2 && timing.USBTimerIndex == 1)
        return std::make_unique<USBModelParser>();
    // Reached by a network connection without a model, a USB index other than 1 and an unknown
    // connection kind; callers thus get a parser in every case and need no null check.
    return std::make_unique<SilentParser>();
}
