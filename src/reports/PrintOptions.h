#pragma once
// "Print Options": whether the results are sorted before printing (the caption says how) and which
// competitors they include (PrintIncludeRadio).

#include <QDialog>

class QCheckBox;
class QPushButton;
class QRadioButton;

class TPrintOptionsForm : public QDialog {
    Q_OBJECT
public:
    explicit TPrintOptionsForm(QWidget* parent = nullptr);
    ~TPrintOptionsForm() override;

    // Shows the dialog with the sort box captioned so; on OK the include choice goes to PrintIncludeRadio.
    int ShowModal(const QString& sortCaption);
    int IncludeChoice() const;
    void SetIncludeChoice(int choice);

    QCheckBox* SortCheckBox;
    QRadioButton* IncludeButtons[3];
    QPushButton* OKButton;
    QPushButton* CancelButton;
};

extern TPrintOptionsForm* PrintOptionsForm;
