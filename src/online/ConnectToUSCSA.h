#pragma once
// "Send Race to USCSA": the race code, race type and the person submitting the results; Save writes the results
// file where the user picks, Send puts it on the association's server and lists each step.

#include "online/USCSAResults.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class TConnectToUSCSAForm : public QDialog {
    Q_OBJECT
public:
    explicit TConnectToUSCSAForm(QWidget* parent = nullptr);

    int ShowModal();
    void FormShow();
    void Edit1Change();
    void FormClose();
    void SaveButtonClick();
    void SendButtonClick();
    // What the fields hold now.
    USCSASendFields Fields() const;
    // The race type box's text: "select..." until a type is chosen.
    QString RaceTypeText() const;

    QLineEdit* Edit1;
    QComboBox* ComboBox1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QLineEdit* Edit4;
    QPushButton* SendButton;
    QPushButton* SaveButton;
    QPushButton* CancelButton;
    QPushButton* CloseButton;
    QLabel* ProgressLabel;
    QListWidget* ProgressBox;

    void done(int result) override;
};
