#pragma once
// Makes the "Custom Scoreboard" page of the timer set-up window live: its port and template controls write the
// working settings, the radio chooses the competitor display or the leader board (with its one-second timer),
// the test buttons send the texts, the UDP panel sets the target, and the explanation windows open. Also the
// Scoreboard page's text-output windows ("Scoreboard Text Formats", "Define RTNM Screens"). Opens the stored
// custom scoreboard port. Installed through the set-up window's install door (its controls are found by name),
// once the window exists.

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QTimer;
class InstallHost;

// The controls the install adds.
struct CustomScoreboardControls {
    QButtonGroup* CustomSBRadio = nullptr;
    QPushButton* TestCustomSBTimeButton = nullptr;
    QPushButton* TestCustomSBClearButton = nullptr;
    QPushButton* SpeedButton1 = nullptr;
    QLineEdit* UDPIPEdit1 = nullptr;
    QLineEdit* UDPPortEdit1 = nullptr;
    QCheckBox* UDPCheckBox1 = nullptr;
    QPushButton* DefineRTNMButton = nullptr;
    QTimer* CustomSBTimer = nullptr;
};
extern CustomScoreboardControls CustomSBPage;

void InstallCustomScoreboard(InstallHost& setupHost);
// The XC screen's custom-scoreboard radio, through the screen's install door: "Competitor" or "Leader Board"
// chooses the board's display (the set-up window's radio follows).
void InstallXCCustomScoreboard(InstallHost& xcHost);
// Leaves the custom scoreboard in its start state (program end and tests).
void UninstallCustomScoreboard();
