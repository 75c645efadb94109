#pragma once
// Creates the online windows (the live-results page on the main window, the e-mail and diagnostics windows) and
// offers the operations the main window's menus and close call. The page is built into the main window's
// "BrisvanePage" through the install door, and follows the window's live-results timers and the header page's
// country, state and ski-area controls, found there by name. Call once, after the main window exists.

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
