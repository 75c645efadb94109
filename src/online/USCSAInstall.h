#pragma once
// Wires the collegiate association's controls of the main window: the member list's download and its date, the
// help texts, and the "Send Race to USCSA" button, which shows while the race is an association race.

class QAbstractButton;
class QLabel;
class QWidget;

struct USCSAHost {
    QAbstractButton* SendUSCSAButton = nullptr;
    QAbstractButton* USCSADownloadButton = nullptr;
    QAbstractButton* USCSADownloadHelpButton = nullptr;
    QAbstractButton* USCSAHelpSpeedButton = nullptr;
    QLabel* USCSALabel2 = nullptr;
    QLabel* USCSADownloadingLabel = nullptr;
    QWidget* parent = nullptr; // owns the send window
};

void InstallUSCSA(const USCSAHost& host);
void UninstallUSCSA();

// The handlers, as the buttons run them.
void USCSADownloadButtonClick();
void USCSADownloadHelpButtonClick();
void USCSAHelpSpeedButtonClick();
void SendUSCSAButtonClick();
