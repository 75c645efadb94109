/*
 * Empties both window registries first, so neither still holds a window while the link, recorder
 * and heartbeat are reset.
 */
#include "timerinput/TimerInputReset.h"

#include "timerinput/Recorder.h"
#include "timerinput/TimerConnection.h"
#include "timerinput/TimerHeartbeat.h"
#include "timerinput/TimerSetupWindow.h"
#include "timerinput/TimingScreen.h"

void ResetTimerInput() {
    TimingScreens::Clear();
    TimerSetup::Register(nullptr);
    ResetTimerLink();
    ResetRecorder();
    Heartbeat().Reset();
}
