#pragma once
// "Start List Options": the columns of the start list, with how many of the 80 characters of a line they take.
// The list is rebuilt at every show (the first three items checked again); the widths are recomputed after every
// click and kept in StartListOptions for the report.

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

class TStartListOptionsForm : public QDialog {
    Q_OBJECT
public:
    explicit TStartListOptionsForm(QWidget* parent = nullptr);
    ~TStartListOptionsForm() override;

    void FormShow();
    void OptionsClick();
    // FormShow, then the modal seam.
    int ShowModal();

    int NumColumns = 1;
    QListWidget* Options;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QPushButton* OKButton;
    QPushButton* CancelButton;

private:
    bool filling = false;
};

extern TStartListOptionsForm* StartListOptionsForm;
