#include "support/TimerPortEnv.h"

#include "platform/PortCatalog.h"
#include "race/Defaults.h"
#include "timerinput/Recorder.h"
#include "timerinput/TimerConnection.h"

TimerPortEnv::TimerPortEnv() : data(env.MakeFolder("data")) {
    SetPortCatalogFolder(data);
    ResetTimerLink();
    ResetRecorder();
    InitDefaults(Defaults);
}

TimerPortEnv::~TimerPortEnv() {
    ResetTimerLink();
    SetPortCatalogFolder(QString());
}
