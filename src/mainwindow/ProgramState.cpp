#include "mainwindow/ProgramState.h"

#include "displays/DisplaysReset.h"
#include "mainwindow/MainWindowReset.h"
#include "online/OnlineReset.h"
#include "platform/PlatformReset.h"
#include "race/RaceReset.h"
#include "reports/ReportsReset.h"
#include "timerinput/TimerInputReset.h"
#include "timing/TimingReset.h"

void ResetProgramState() {
    // Each folder puts back its own globals, from the top layer down: a layer's hooks into windows are gone
    // before anything below it is reset, so nothing reset below reaches a window that is going away, and the
    // debug log is emptied last.
    ResetMainWindow();
    ResetOnline();
    ResetReports();
    ResetDisplays();
    ResetTiming();
    ResetTimerInput();
    ResetRace();
    ResetPlatform();
}
