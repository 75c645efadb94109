#pragma once
// Wires the collegiate association's controls of the main window through its install door: the member list's
// download and its date ("USCSADownloadButton", "USCSALabel2", "USCSADownloadingLabel"), the help texts
// ("USCSADownloadHelpButton", "USCSAHelpSpeedButton"), and the "Send Race to USCSA" button ("SendUSCSAButton"),
// which shows while the race is an association race. The host's window owns the send window.

class InstallHost;

void InstallUSCSA(InstallHost& host);
void UninstallUSCSA();

// The handlers, as the buttons run them.
void USCSADownloadButtonClick();
void USCSADownloadHelpButtonClick();
void USCSAHelpSpeedButtonClick();
void SendUSCSAButtonClick();
