#pragma once
// "PTB605 / CP705": the printer-timers' memory and clock commands.

#include <QDialog>

class QLineEdit;
class QPushButton;
class QSpinBox;

class TPTBOptionsForm : public QDialog {
    Q_OBJECT
public:
    explicit TPTBOptionsForm(QWidget* parent = nullptr);
    ~TPTBOptionsForm() override;

    int ShowModal();
    void FormShow();
    void SpeedButton1Click(); // "&Clear Memory"
    void SpeedButton2Click(); // "&Send": the clock

    QPushButton* SpeedButton1;
    QSpinBox* HourEdit;
    QSpinBox* MinuteEdit;
    QPushButton* SpeedButton2;
    QPushButton* OKButton;
};

extern TPTBOptionsForm* PTBOptionsForm;
