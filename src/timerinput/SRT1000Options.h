#pragma once
// "SRT 1000 Options": synchronises the key pads' clocks to a given hour and minute, or to the computer's clock.

#include <QDialog>

class QPushButton;
class QSpinBox;

class TSRT1000OptionsForm : public QDialog {
    Q_OBJECT
public:
    explicit TSRT1000OptionsForm(QWidget* parent = nullptr);
    ~TSRT1000OptionsForm() override;

    int ShowModal();
    void FormShow();
    void SendButtonClick();
    void SyncToComputerButtonClick();

    QSpinBox* HourEdit;
    QSpinBox* MinuteEdit;
    QPushButton* SendButton;
    QPushButton* SyncToComputerButton;
    QPushButton* OKButton;
};

extern TSRT1000OptionsForm* SRT1000OptionsForm;
