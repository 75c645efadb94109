/*
 * Collects a host's tick callbacks, dropping empty ones in Add so that Run can call each without a
 * check.
 */
#include "platform/InstallHost.h"

#include "platform/Guard.h"

InstallHost::~InstallHost() = default;

void TickList::Add(std::function<void(qint64 nowMono)> tick) {
    if (tick)
        ticks.push_back(std::move(tick));
}

void TickList::Run(qint64 nowMono, const char* unit) const {
    for (const auto& tick : ticks)
        Guarded(unit, __LINE__, [&] { tick(nowMono); });
}
