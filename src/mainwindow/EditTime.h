#pragma once
// The time edit dialog: one run's result as one typed text (a time, DNF, DSQ, DNS) and, in a dual course
// race, its course. It works on its own copy T of the run; the caller takes T back after OK.
// Results: OK, Cancel, Retry ("TOD Edit": hand the run over to the time-of-day dialog).

#include "race/GeneralLib.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class TRadioList;

class TEditTimeForm : public QDialog {
    Q_OBJECT
public:
    explicit TEditTimeForm(QWidget* parent = nullptr);

    TimeType T;

    // The show steps, then the modal loop (or the test's handler).
    int ShowModal();
    void FormShow();

    TRadioList* CourseRadio;
    QLabel* ElapsedLabel;
    QLineEdit* ElapsedEdit;
    QPushButton* DNFButton;
    QPushButton* DSQButton;
    QPushButton* DNSButton;
    QPushButton* DeleteButton;
    QPushButton* OKButton;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;

public slots:
    void OKButtonClick();
    void DNFButtonClick();
    void DSQButtonClick();
    void DNSButtonClick();
    void DeleteButtonClick();
};

extern TEditTimeForm* EditTimeForm;
