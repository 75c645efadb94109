#pragma once
// The public displays and the Daktronics control window at start-up: the windows are created hidden, the
// digital scoreboards' queues and the Daktronics pages are reached through the timing outputs, and the
// timing screens' display menus get their handlers through the screens' install doors. The main window
// installs its own entries from the handlers below, one line per entry.

#include <QString>
#include <functional>

class InstallHost;
class QWidget;

// The windows the displays install into, each through its install door; a window that is not there is null.
// The doors must outlive the displays (UninstallDisplays forgets them).
struct DisplayHosts {
    InstallHost* singleCourse = nullptr;   // its "DigitalScoreboardPopup", the Daktronics buttons and radios
    InstallHost* dualCourse = nullptr;     // its "DigitalScoreboardPopup"
    InstallHost* dualDragCourse = nullptr; // its "DigitalScoreboardPopup"
    InstallHost* timerSetup = nullptr;     // its "TimerPort" list is the Daktronics window's port list
};

// currentSlot: the competitor slot of the competitor grid's current row, 0 when no row is selected.
void InstallDisplays(QWidget* mainWindow, std::function<int()> currentSlot, const DisplayHosts& hosts);
void UninstallDisplays();

// The display windows, for the display menus of the dual course and drag race screens.
enum class DisplayKind { Announcer, DualAnnouncer, DigitalScoreboard, DualDigitalScoreboard, PostingBoard, TimeOfDay };
bool DisplayShowing(DisplayKind kind);
// Shows the window, or closes it when it shows.
void ToggleDisplay(DisplayKind kind);
// "Swap Left && Right": the dual digital scoreboard's halves change places.
void SwapDualDigitalScoreboardSides();
// "Display Image instead of Rankings" of the dual course screen.
void ShowDualImageDialog();
// "Team instead of Class" of the posting board.
void SetPostingBoardTeamInsteadOfClass(bool on);

// The main window's entries.
void ToggleTODDisplay();
void ShowTODEditor();
void ShowDakControl();
void ToDakButtonClick();
// Start-up creates the Daktronics window with the stored ports; the close hands them back into Defaults.
void CreateDakForm(int port1, int port2);
void FreeDakForm();
