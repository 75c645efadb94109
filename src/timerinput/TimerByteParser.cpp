#include "timerinput/TimerByteParser.h"

TimerByteParser::~TimerByteParser() = default;

void TimerByteParser::ProcessBoxMessage(const QByteArray& message, QList<ParsedImpulse>& impulses) {
    for (char c : message)
        ProcessTimerChar(c, impulses);
    ProcessTimerChar('\r', impulses);
}

void TimerByteParser::ProcessLine(const QByteArray&, QList<ParsedImpulse>&) {}

namespace {
// Takes the bytes and reads no impulse from them: the models' line formats are read by their own parsers.
class SilentParser final : public TimerByteParser {
public:
    void ProcessTimerChar(char, QList<ParsedImpulse>&) override {}
};
} // namespace

std::unique_ptr<TimerByteParser> MakeTimerByteParser(const TimingDataType&) {
    return std::make_unique<SilentParser>();
}
