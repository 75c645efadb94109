/*
 * Keeps one current receiver per kind of output and hands it to the timing screens. The getters
 * return a reference to the registered object or to a built-in default, so callers need no null
 * check. The setters and the reset only swap pointers.
 */
#include "timing/TimingOutputs.h"

namespace TimingOutputs {

ScoreboardOutput::~ScoreboardOutput() = default;
DigitalScoreboardOutput::~DigitalScoreboardOutput() = default;
DakOutput::~DakOutput() = default;
TimerPrinterOutput::~TimerPrinterOutput() = default;
LiveResultsOutput::~LiveResultsOutput() = default;

namespace {
// One registered receiver of a kind, or its do-nothing default.
template <typename Output> struct Slot {
    // Held by value, so an interface must stay constructible: a pure virtual call added to one
    // would stop this from compiling.
    Output fallback;
    Output* current = nullptr;
    Output& Get() { return current ? *current : fallback; }
};
Slot<ScoreboardOutput> scoreboards;
Slot<DigitalScoreboardOutput> digitalScoreboards;
Slot<DakOutput> dak;
Slot<TimerPrinterOutput> timerPrinter;
Slot<LiveResultsOutput> liveResults;
} // namespace

ScoreboardOutput& Scoreboards() {
    return scoreboards.Get();
}

DigitalScoreboardOutput& DigitalScoreboards() {
    return digitalScoreboards.Get();
}

DakOutput& Dak() {
    return dak.Get();
}

TimerPrinterOutput& TimerPrinter() {
    return timerPrinter.Get();
}

LiveResultsOutput& LiveResults() {
    return liveResults.Get();
}

void SetScoreboards(ScoreboardOutput* p) {
    // Only the address is kept, so a receiver must be unregistered before it is destroyed.
    scoreboards.current = p;
}

void SetDigitalScoreboards(DigitalScoreboardOutput* p) {
    digitalScoreboards.current = p;
}

void SetDak(DakOutput* p) {
    dak.current = p;
}

void SetTimerPrinter(TimerPrinterOutput* p) {
    timerPrinter.current = p;
}

void SetLiveResults(LiveResultsOutput* p) {
    liveResults.current = p;
}

void ResetTimingOutputs() {
    SetScoreboards(nullptr);
    SetDigitalScoreboards(nullptr);
    SetDak(nullptr);
    SetTimerPrinter(nullptr);
    SetLiveResults(nullptr);
}

} // namespace TimingOutputs
