#pragma once
// "USB Timy Control": the window that owns the program's one USB timer control, receives all its events and
// hands the timer's lines to the set-up window; a small console to open and close the device, send a
// command, switch the timer's log, update its firmware and read the control's messages. Created at start-up,
// it lives until the program ends.

#include <QDialog>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class TTimyUSB;

class TUSBTimyForm : public QDialog {
    Q_OBJECT
public:
    explicit TUSBTimyForm(QWidget* parent = nullptr);
    ~TUSBTimyForm() override;

    int ShowModal();
    void RefreshDeviceList();

    // ---- Buttons ----
    void OpenClick();
    void CloseClick();
    void SendCommandClick();
    void TimyLogClick();
    void SearchClick();
    void FlashClick();
    void FlashStateClick();
    void ConnectionStateClick();
    void Label8Click();

    // The control; none when its creation or initialisation failed.
    TTimyUSB* TimyUSB() const { return control.get(); }

    QPlainTextEdit* Messages;
    QPlainTextEdit* RawChunk;
    QPlainTextEdit* USBInput;
    QPlainTextEdit* ErrorMemo;
    QComboBox* ComboBox1;
    QLineEdit* CommandEdit;
    QCheckBox* WithCR;
    QLineEdit* FlashFileEdit;
    QProgressBar* ProgressBar1;
    QPushButton* Open;
    QPushButton* Close;
    QPushButton* SendCommand;
    QPushButton* TimyLog;
    QPushButton* Search;
    QPushButton* Flash;
    QPushButton* FlashState;
    QPushButton* ConnectionState;
    QLabel* Label8;

private:
    void FormCreate();
    void ConnectEvents();
    void AddMessage(const QString& text);
    // Adds a line to a memo that keeps the 30 most recent.
    static void AddRecentLine(QPlainTextEdit* memo, const QString& line);
    void ConnectionButtons(bool open);
    void USBInputEvent(const QString& data);
    void ProgressEvent(int numBytes, int maxNumBytes);
    std::unique_ptr<TTimyUSB> control;
};

extern TUSBTimyForm* USBTimyForm;

// What the USB window, its driver link and the quick-start guide's installer links say here: the USB control
// is not there, and the timer is used through its serial port.
QString USBControlNotAvailableText();
