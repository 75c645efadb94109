#pragma once
// "Send Text to Micrograph": four lines of free text for the Micrograph board.

#include <QDialog>

class QLineEdit;
class QPushButton;

class TMicrographTextForm : public QDialog {
    Q_OBJECT
public:
    explicit TMicrographTextForm(QWidget* parent = nullptr);

    void SpeedButton1Click();

    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QLineEdit* Edit4;
    QPushButton* SpeedButton1;
    QPushButton* OKButton;
    QPushButton* CancelButton;
};
