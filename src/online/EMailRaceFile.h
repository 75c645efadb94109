#pragma once
// "Email Race File": the race file is saved and its whole text posted, with the recipients, the sender, the
// subject and a comment, to the maker's e-mail relay page, which mails it.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TEmailRaceFileForm : public QDialog {
    Q_OBJECT
public:
    explicit TEmailRaceFileForm(QWidget* parent = nullptr);

    void FormShow();
    void OKButtonClick();
    void SpeedButton1Click();
    int ShowModal();

    QLineEdit* ToEdit;
    QPushButton* SpeedButton1;
    QLineEdit* FromNameEdit;
    QLineEdit* FromEdit;
    QLineEdit* SubjectEdit;
    QPlainTextEdit* Memo1;
    QPushButton* OKButton;
    QPushButton* CancelButton;
    QLabel* SendingPanel;
};

extern TEmailRaceFileForm* EmailRaceFileForm;
