#pragma once
// The intermediate click menu of the single course screen: false intermediate n (IntervalMenuCode::FalseInt),
// intermediate n missed or its undo (IntMissed), false speed k (FalseSpeed), with the number in puInt or puSpeed.

#include "platform/OneBased.h"

#include <QDialog>

class QPushButton;
class TimingScreen;

class TIntervalPopUpForm : public QDialog {
    Q_OBJECT
public:
    explicit TIntervalPopUpForm(QWidget* parent = nullptr);

    // Shows the menu modally; the caller's poll waits meanwhile. Returns puAction.
    int Popup(TimingScreen* caller);
    // The plain caption of a "missed" entry, and its undo form.
    static QString MissedCaption(int n);
    static QString UndoMissedCaption(int n);

    int puAction = 0;
    int puInt = 0;
    int puSpeed = 0;
    OneBased<QPushButton*, 6> FalseIntLabel;
    OneBased<QPushButton*, 6> IntMissedLabel;
    OneBased<QPushButton*, 3> FalseSpeedLabel;
    QPushButton* CancelLabel;
};

extern TIntervalPopUpForm* IntervalPopUpForm;
