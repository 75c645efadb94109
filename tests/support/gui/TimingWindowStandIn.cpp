/*
 * Registers a plain window as a timing screen and restores it when minimised.
 */
#include "support/gui/TimingWindowStandIn.h"

TimingWindowStandIn::TimingWindowStandIn(TimingScreenKind kind) : kind(kind) {
    TimingScreens::Register(this);
}

void TimingWindowStandIn::ShowScreen() {
    if (isMinimized())
        showNormal();
    else
        show();
}
