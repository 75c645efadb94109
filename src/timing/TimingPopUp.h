#pragma once
// The competitor click menu of the single course, dual course and dual drag race screens. It only returns a
// code in puAction (a CompMenuCode of timing/CompMenu.h; Cancel = 0); the screen prepares its entries from its
// model's CompMenuState and hands the code back. While it is open the screen that opened it is paused.

#include <QDialog>

class QPushButton;
class TimingScreen;
enum class CompMenuCode;

class TTimingPopUpForm : public QDialog {
    Q_OBJECT
public:
    explicit TTimingPopUpForm(QWidget* parent = nullptr);

    // Shows the menu modally over the caller, whose poll waits meanwhile; returns puAction.
    int Popup(TimingScreen* caller);

    int puAction = 0;
    QPushButton* DNFLabel;
    QPushButton* ToDak;
    QPushButton* DSQLabel;
    QPushButton* EditLabel;
    QPushButton* TODFixLabel;
    QPushButton* PassedBibLabel;
    QPushButton* PassedByLabel;
    QPushButton* SwapWithStartLabel;
    QPushButton* SwapWithFinisherLabel;
    QPushButton* CancelLabel;

private:
    QPushButton* Entry(const QString& name, const QString& caption, CompMenuCode code, bool hoverBold = true);
};

extern TTimingPopUpForm* TimingPopUpForm;

// An entry of the click menus: a flat button whose text turns bold under the mouse.
QPushButton* MakeMenuEntry(QWidget* parent, const QString& name, const QString& caption, bool hoverBold);

// Shows a click menu modally, its action cleared first, while the caller's poll waits; returns the action the
// menu's entries left in `action`. A fault while it is shown is reported under `unit` and `line`.
int PopupMenuForm(QDialog& menu, int& action, TimingScreen* caller, const char* unit, int line);
