/*
 * Holds the registered host; while none is set, Get returns a default that does nothing.
 */
#include "timing/TimingHost.h"

TimingHost::~TimingHost() = default;

namespace {
TimingHost defaultHost;
TimingHost* current = nullptr;
} // namespace

TimingHost& TimingHostRegistry::Get() {
    return current ? *current : defaultHost;
}

void TimingHostRegistry::Set(TimingHost* host) {
    current = host;
}
