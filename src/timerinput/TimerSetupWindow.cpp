#include "timerinput/TimerSetupWindow.h"

namespace {
TimerSetupWindow* registered = nullptr;
}

TimerSetupWindow::~TimerSetupWindow() {
    TimerSetup::Unregister(this);
}

namespace TimerSetup {

void Register(TimerSetupWindow* window) {
    registered = window;
}

void Unregister(TimerSetupWindow* window) {
    if (registered == window)
        registered = nullptr;
}

TimerSetupWindow* Get() {
    return registered;
}

} // namespace TimerSetup
