#pragma once
// "Timing Log to Serial Port": chooses the port every log line is copied to. The port opens when it is chosen
// here, never at start-up.

#include <QDialog>

class QComboBox;

class TLogSerialOutputForm : public QDialog {
    Q_OBJECT
public:
    explicit TLogSerialOutputForm(QWidget* parent = nullptr);

    void FormShow();
    void ComboBox1Change();

    QComboBox* ComboBox1;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

extern TLogSerialOutputForm* LogSerialOutputForm;
