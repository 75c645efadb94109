/*
 * Gives timer tests an own port catalog folder with fresh link, recorder and defaults, and
 * connects a timer through a pty listed as port 3.
 */
#include "support/TimerPortEnv.h"

#include "platform/PortCatalog.h"
#include "race/Defaults.h"
#include "support/PtyPair.h"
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

bool ConnectTimerOnPty(PtyPair& pty, const QString& data, int model) {
    if (!pty.ListAs(data, 3, "timer"))
        return false;
    // The catalog is reloaded after ListAs so that the new line is known before ConfigurePorts
    // asks for port 3.
    Ports().Reload();
    PortChoices choices;
    choices.TimerPort = 3;
    choices.Model = model;
    return TimerLink().ConfigurePorts(choices).TimerOpen;
}
