#pragma once
// Creates the online windows (the live-results page on the main window, the e-mail and diagnostics windows) and
// offers the operations the main window's menus and close call, all through the main window's install door.
// Call once, after the main window exists.

class InstallHost;

void InstallOnline(InstallHost& host);
void UninstallOnline();

// "Email Race File".
void ShowEmailRaceFile();
// "&Capture Diagnostics": the switch window.
void ShowCaptureDiagnostics();
bool DiagnosticsCaptureOn();
// The opening lines of the buffer (start-up, and after the capture window when capture is on).
void SaveOnlineInitialDiagnostics();
void ClearDiagnostics();
// At close: with capture on and something collected, asks and sends, then empties the buffer.
void SendDiagnosticsAtClose();
