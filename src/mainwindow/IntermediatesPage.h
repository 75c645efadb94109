#pragma once
// The "Intermediates / Speed Traps" page of the main window. Each change reaches Race.Intermediates at once
// (NumIntermediatesComboExit); a race read or emptied is shown through ShowIntermediates.

#include "race/GeneralLib.h"

#include <QWidget>
#include <array>

class QComboBox;
class QLineEdit;
class QPushButton;

class TIntermediatesPage : public QWidget {
    Q_OBJECT
public:
    explicit TIntermediatesPage(QWidget* parent = nullptr);

    void ShowIntermediates(const IntermediatesDataType& settings);
    // The controls into the race's intermediate settings.
    void NumIntermediatesComboExit();

    QComboBox* NumIntermediatesCombo;
    QComboBox* NumSTCombo;
    std::array<QLineEdit*, 3> STLengthEdit{}; // STLength1Edit..STLength3Edit
    QComboBox* STDistanceUnitsCombo;
    std::array<QLineEdit*, 3> STDescriptionEdit{}; // STDescription1Edit..STDescription3Edit
    QComboBox* STSpeedUnitsCombo;
    QPushButton* MappingButton;

private:
    void ConnectControls();
    bool refreshingControls = false;
};
