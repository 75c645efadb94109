#include "timerinput/TimerParser.h"

TimerParser::~TimerParser() = default;

void TimerParser::ProcessBoxMessage(const QByteArray& message, QList<TimerImpulse>& impulses) {
    for (char c : message)
        ProcessTimerChar(c, impulses);
    ProcessTimerChar('\r', impulses);
}

namespace {
// Takes the bytes and reads no impulse from them: the models' line formats are read by their own parsers.
class SilentParser final : public TimerParser {
public:
    void ProcessTimerChar(char, QList<TimerImpulse>&) override {}
};
} // namespace

std::unique_ptr<TimerParser> MakeTimerParser(const TimingDataType&) {
    return std::make_unique<SilentParser>();
}
