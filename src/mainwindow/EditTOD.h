#pragma once
// The time-of-day dialog: one run's course, assigned start (XC/MTB/running races), start and finish times
// of day, elapsed time, status and, in canoe slalom, penalty seconds. It works on its own copy T of the run;
// the caller takes T back after OK. Results: OK, Cancel, Retry ("Time Edit": hand over to the time edit dialog).
// The dialog with intermediates (EditTODIntermediates.h) builds on this one.

#include "race/GeneralLib.h"

#include <QDialog>

class FocusHooks;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TRadioList;

class TEditTODForm : public QDialog {
    Q_OBJECT
public:
    explicit TEditTODForm(QWidget* parent = nullptr);

    TimeType T;
    QString ElapsedSave;

    int ShowModal();
    void FormShow();

    TRadioList* CourseRadio;
    QLabel* XCAssignedStartLabel;
    QLineEdit* AssignedStartEdit;
    QLabel* XCStartLabel;
    QLineEdit* StartEdit;
    QLabel* XCFinishLabel;
    QLineEdit* FinishEdit;
    QLabel* XCElapsedLabel;
    QLineEdit* ElapsedEdit;
    QLabel* PenaltyLabel;
    QLineEdit* PenaltyEdit;
    TRadioList* StatusRadio;
    QPushButton* HelpButton;
    QLabel* HintLabel;
    QLabel* Label1;
    QPushButton* OKButton;
    QPushButton* CancelButton;
    QPushButton* TimeEditButton;

    // Enter and leave handlers of the fields (the focus hooks call them; tests may too).
    // A leave handler returns false when it refused the text and sent the focus back.
    void TimeFieldEnter();
    void ElapsedEditEnter();
    void PenaltyEditEnter();
    bool AssignedStartEditExit();
    bool StartEditExit();
    bool FinishEditExit();
    bool ElapsedEditExit();
    void PenaltyEditExit();

public slots:
    void OKButtonClick();
    void HelpButtonClick();

protected:
    // What the dialog with intermediates adds to showing, to the checks at OK and to OK.
    virtual void ShowMore() {}
    virtual QLineEdit* FirstRefusedMore() { return nullptr; }
    virtual void OKMore() {}
    // Called after a time field was left (the intermediates dialog recomputes its displays).
    virtual void TimesChanged() {}
    // Reads a time field: when it is accepted, its text is normalised and true returned;
    // when refused, its warning shows and the focus goes back to it.
    bool CheckTimeField(QLineEdit* field);
    // Leaving the start or finish field: checks the time and, once it is accepted, refreshes the displays.
    bool TimeOfDayEditExit(QLineEdit* edit);
    // The field's time when its text is accepted (warnings shown); false leaves ms alone.
    static bool FieldTime(QLineEdit* field, qint32& ms);
    void RecomputeElapsed();

    QGridLayout* Layout;
    FocusHooks* Hooks;
    const char* UnitName = "EditTOD";
};

// The time-of-day help window, a read-only text with an OK button.
class TTODHelpForm : public QDialog {
    Q_OBJECT
public:
    explicit TTODHelpForm(QWidget* parent = nullptr);
    QPlainTextEdit* HelpMemo;
    QPushButton* OKButton;
};

extern TEditTODForm* EditTODForm;
extern TTODHelpForm* TODHelpForm;
