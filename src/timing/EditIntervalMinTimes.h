#pragma once
// "Intermediate / Speed Trap Timing Setting": the race's minimum intermediate times (whole seconds) and the
// speed traps' minimum and maximum speeds. Every edit holds at most three digits.

#include "platform/OneBased.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QTabWidget;
struct IntermediatesDataType;

class TEditIntervalMinTimesForm : public QDialog {
    Q_OBJECT
public:
    explicit TEditIntervalMinTimesForm(QWidget* parent = nullptr);

    // Fills the edits and their enabled states from the settings.
    void FromSettings(const IntermediatesDataType& settings);
    // Stores every edit back (an empty edit gives 0), the hidden minimum-time edits included.
    void ToSettings(IntermediatesDataType& settings) const;
    // Fills, shows modally and, on OK, stores into the race's settings. True on OK.
    bool Edit(IntermediatesDataType& settings);

    QTabWidget* PageControl;
    OneBased<QLineEdit*, 6> IntEdit; // Edit1..Edit6
    OneBased<QLabel*, 6> IntLabel;
    OneBased<QLineEdit*, 3> MinTimeEdit;  // EditS11, EditS21, EditS31 (not visible)
    OneBased<QLineEdit*, 3> MinSpeedEdit; // EditS12, EditS22, EditS32
    OneBased<QLineEdit*, 3> MaxSpeedEdit; // EditS13, EditS23, EditS33
    OneBased<QLabel*, 3> SpeedLabel;
    QLabel* SpeedUnitsLabel;
};

extern TEditIntervalMinTimesForm* EditIntervalMinTimesForm;
