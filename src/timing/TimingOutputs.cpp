#include "timing/TimingOutputs.h"

TimingOutputs::~TimingOutputs() = default;

namespace {
TimingOutputs defaultOutputs;
TimingOutputs* current = nullptr;
} // namespace

TimingOutputs& TimingOutputsRegistry::Get() {
    return current ? *current : defaultOutputs;
}

void TimingOutputsRegistry::Set(TimingOutputs* outputs) {
    current = outputs;
}
