#pragma once
// The main window as the timing screens' host (TimingHost: the competitor editor, the competitor page, the notes,
// the reports and the time-of-day fix), the Timing Log menu's steps the main window confirms and the log's
// windows carry out, the time-of-day fix window following the main window's request, and the XC screen's status
// bar following the main window's competitor counts. Call after the timing screens
// are installed (InstallTimingScreens).

class TMainForm;

void InstallMainTimingHost(TMainForm* form);
void UninstallMainTimingHost();
