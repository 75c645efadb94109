#pragma once
// The key-pad set-up dialog of the Summit SRT-1000: number of devices, serial port and reset, and the button
// that initialises the driver step by step. Created at start-up and kept: once the key pads run, the dialog
// keeps showing "Running" for the rest of the run, also when it is shown again.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

class TSummitSRT1000Form : public QDialog {
    Q_OBJECT
public:
    explicit TSummitSRT1000Form(QWidget* parent = nullptr);
    ~TSummitSRT1000Form() override;

    int ShowModal();
    void FormShow();
    void ComPortComboChange();
    void SpeedButton1Click();
    void DifferentTimerButtonClick();

    QComboBox* NumDevicesCombo;
    QComboBox* ComPortCombo;
    QCheckBox* ResetCheckBox;
    QPushButton* SpeedButton1;
    QPushButton* OKButton;
    QPushButton* DifferentTimerButton;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

extern TSummitSRT1000Form* SummitSRT1000Form;
