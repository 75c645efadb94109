/*
 * Takes the window out of the TimerSetup registry when it is destroyed.
 */
#include "timerinput/TimerSetupWindow.h"

TimerSetupWindow::~TimerSetupWindow() {
    TimerSetup::Unregister(this);
}
