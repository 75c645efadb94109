#pragma once
// "PDF File Name": the name under which a PDF of the user's own goes up to the live results (at most 20
// characters), proposed from the chosen file's name.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TPDFSaveNameForm : public QDialog {
    Q_OBJECT
public:
    explicit TPDFSaveNameForm(QWidget* parent = nullptr);
    ~TPDFSaveNameForm() override;

    int ShowModal();

    QLabel* FNameLabel; // the chosen file's name
    QLineEdit* FNameEdit;
    QPushButton* OKButton;
    QPushButton* CancelButton;
};

extern TPDFSaveNameForm* PDFSaveNameForm;
