#pragma once
// "Capture Diagnostics": the switch of the diagnostics buffer, and the "Send Diagnostics" window that asks at close
// whether to send what was collected.

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;

class TCaptureDiagnosticsForm : public QDialog {
    Q_OBJECT
public:
    explicit TCaptureDiagnosticsForm(QWidget* parent = nullptr);
    void FormShow();
    int ShowModal();
    // Asks with the send window and posts the buffer when the user chooses "Send".
    void SendDiagnostics(const QString& Software);

    QCheckBox* CaptureCheckBox;
    QLabel* Label2;
};

class TCaptureDiagnosticsSendForm : public QDialog {
    Q_OBJECT
public:
    explicit TCaptureDiagnosticsSendForm(QWidget* parent = nullptr);
    QLineEdit* NameEdit;
    QLineEdit* EmailEdit;
    QLineEdit* CommentsEdit;
};

extern TCaptureDiagnosticsForm* CaptureDiagnosticsForm;
extern TCaptureDiagnosticsSendForm* CaptureDiagnosticsSendForm;
