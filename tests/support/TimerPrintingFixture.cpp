/*
 * Puts the printing tests' shared state at its start values and opens a timer port on a
 * pseudo-terminal.
 */
#include "support/TimerPrintingFixture.h"

#include "race/Defaults.h"
#include "race/GeneralLib.h"
#include "race/RaceHeader.h"
#include "support/PtyPair.h"
#include "timerinput/Recorder.h"
#include "timerinput/TimerConnection.h"
#include "timerinput/TimerPrinting.h"

void ResetForTimerPrinting() {
    InitDefaults(Defaults);
    DefaultsControls.TimerPrinterCheckBox = true;
    ResetRecorder();
    ResetTimerLink();
    ClearPrinterQueue();
    ClearRace(Race);
    RaceHeader = RaceHeaderType{};
}

bool OpenTimerPortOnPty(std::unique_ptr<PtyPair>& pty, int model) {
    pty = std::make_unique<PtyPair>();
    // Works on a copy and loads it back whole, so fields not set here keep their values.
    TimingDataType t = TimerSettings().Working();
    t.SerialLAN = 0;
    t.Index = qint8(model);
    t.Port = 3;
    TimerSettings().LoadWorking(t);
    SerialLink& port = TimerLink().TimerSerial;
    port.DeviceName = pty->SlaveName();
    return pty->IsOpen() && port.Open();
}
