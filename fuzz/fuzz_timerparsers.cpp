// A libFuzzer target for one family of timer line rules (chosen by the FUZZ_FAMILY_ macro at build time).
//
// The first byte picks the model of the family and the options (bib capture, diagnostics, a dual drag race
// screen showing); the other bytes are fed one at a time to the serial parser, and given whole to the line
// entry points of the family (network lines, USB lines, printer-timer box messages). Every impulse and the
// buffer are checked; a broken rule aborts, and AddressSanitizer catches any read outside a buffer.

#include "timerinput/TimerParsers.h"
#include "timerinput/TimingScreen.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

#if defined(FUZZ_FAMILY_ALGE)
const std::vector<int> Models = {5, 6, 7, 8, 9, 17};
#elif defined(FUZZ_FAMILY_TIMY)
const std::vector<int> Models = {15, 21};
#elif defined(FUZZ_FAMILY_TDC4000)
const std::vector<int> Models = {12};
#elif defined(FUZZ_FAMILY_TAG)
const std::vector<int> Models = {1, 2, 14, 16, 20, 22};
#elif defined(FUZZ_FAMILY_CP540)
const std::vector<int> Models = {24, 25};
#elif defined(FUZZ_FAMILY_RACETIME2)
const std::vector<int> Models = {10, 11, 23};
#elif defined(FUZZ_FAMILY_RTPRO)
const std::vector<int> Models = {18};
#elif defined(FUZZ_FAMILY_OTHER)
const std::vector<int> Models = {0, 3, 4, 13, 19};
#else
#error "no fuzz family chosen"
#endif

void Fail(const char* what) {
    std::fprintf(stderr, "timer parser fuzz: %s\n", what);
    std::abort();
}

void Check(const TimerImpulse& impulse) {
    if (impulse.IsNetTime()) {
        if (impulse.Channel != 0 || impulse.NetTimeBib > 99999)
            Fail("net-time bib out of range");
        if (impulse.TimeMs < -1)
            Fail("negative net time");
        return;
    }
    if (impulse.Channel < 1 || impulse.Channel > 16)
        Fail("channel outside 1..16");
    if (impulse.TimeMs < 0)
        Fail("negative time of day");
    const qint64 base = qint64(impulse.TimeMs) * 1000;
    if (impulse.MicroTime < base || impulse.MicroTime >= base + 1000)
        Fail("microseconds do not match the milliseconds");
}

void Check(const std::optional<TimerImpulse>& impulse) {
    if (impulse)
        Check(*impulse);
}

class DragScreen : public TimingScreen {
public:
    TimingScreenKind Kind() const override { return TimingScreenKind::DualDragCourse; }
    bool IsShowing() const override { return true; }
    void ShowScreen() override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const uint8_t selector = data[0];
    const int model = Models[(selector & 0x1F) % Models.size()];
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    static DragScreen drag;
    if (selector & 0x80)
        TimingScreens::Register(&drag);
    else
        TimingScreens::Unregister(&drag);

    TimerLineParser parser(model);
    parser.SetCaptureBibs(selector & 0x20);
    parser.SetDiagnostics(selector & 0x40);
    for (const char c : bytes) {
        Check(parser.ProcessTimerChar(quint8(c)));
        const QByteArray& buffer = parser.TimerInString();
        if (buffer.size() > TimerLineParser::BufferLength)
            Fail("buffer longer than 50");
        if (!buffer.isEmpty() && quint8(buffer.back()) > 150 && quint8(c) > 150)
            Fail("a byte above 150 reached the buffer");
    }
    parser.TakeDiagnostics();
    (void)RawDataShownText(bytes);
    (void)EscapeTimerText(QString::fromLatin1(bytes));

#if defined(FUZZ_FAMILY_TIMY)
    Check(ParseUSBTimyLine(bytes));
#elif defined(FUZZ_FAMILY_TAG)
    TimerLineParser box(16);
    Check(box.ProcessBoxMessage(bytes.left(32)));
#elif defined(FUZZ_FAMILY_CP540) || defined(FUZZ_FAMILY_RTPRO)
    for (const int lanModel : {1, 2, 3}) {
        LANTimerLineParser lan(lanModel);
        lan.SetDiagnostics(selector & 0x40);
        Check(lan.ProcessLANTimerLine(bytes));
    }
#endif
    return 0;
}
