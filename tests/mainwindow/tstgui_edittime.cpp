// The competitor editor's result grid, its click menu and the three result-time dialogs, driven on the
// offscreen platform with their modal steps scripted.

#include "mainwindow/EditComp.h"
#include "mainwindow/EditTODIntermediates.h"
#include "mainwindow/EditTime.h"
#include "mainwindow/RadioList.h"
#include "mainwindow/TimeOptions.h"
#include "platform/StringGrid.h"
#include "race/Lib.h"
#include "race/RaceHeader.h"
#include "support/DialogScript.h"
#include "support/TestEnv.h"
#include "support/gui/ModalScript.h"
#include "support/gui/TimingWindowStandIn.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {
// Builds a run from the four values these tests care about. Any other field stays as TimeType's
// own construction leaves it, so comparing a stored run with Run(...) also checks that nothing
// else was written.
TimeType Run(qint32 status, qint32 start, qint32 finish, qint32 course = 0) {
    TimeType t;
    t.Status = status;
    t.Start = start;
    t.Finish = finish;
    t.Course = course;
    return t;
}
// Ten o'clock in milliseconds since midnight, 36000000. The value fits in 32 bits, but the same
// moment in microseconds does not, hence the qint64 casts in the rolling drag test.
constexpr qint32 H10 = 10 * 3600000;
} // namespace

// Qt Test calls the private slots in the order declared here, and a slot ending in _data supplies
// the rows for its namesake. The tests share global forms and race data, so each one has to set up
// what it reads.
class TestEditTime : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    // Runs before each test function and again before each data row, whereas initTestCase runs
    // once ahead of them all.
    void init();
    void addRowTakesATypedTime_data();
    void addRowTakesATypedTime();
    void deleteButton();
    void refusedTextKeepsTheDialogOpen();
    void menuStatusesAndDelete();
    void insertAboveOpensTheNewRun();
    void handOverStartsFromTheStoredRun();
    void intermediatesDialogChoice_data();
    void intermediatesDialogChoice();
    void todFocusStartsInTheFirstField_data();
    void todFocusStartsInTheFirstField();
    void todElapsed();
    void todElapsedSetsStartAndFinish();
    void todPenalty_data();
    void todPenalty();
    void todRefusedTimeKeepsTheDialogOpen();
    void hiddenAssignedStartIsKept();
    void xcLapDisplays();
    void singleCourseSplitsAndSpeedPlaceholder();
    void rollingDragSpeedTrapsInMicroseconds();
    void pointerRowAndOtherButtons();
    void lockedOnCourseIgnoresTheLastRows();
    void screenshot();

private:
    // Calls the grid's handler directly, without a real mouse event. The handler is given only the
    // button, so the row must be selected first. Dialog steps must be queued before this call,
    // because the dialogs have opened and closed by the time it returns.
    void Click(int row, Qt::MouseButton button) {
        EditCompForm->ResultGrid->SetRow(row);
        EditCompForm->ResultGridMouseDown(button);
    }
    // As a member it is constructed with the test object, after QTEST_MAIN has created the
    // application and before initTestCase builds the forms.
    TestEnv env;
};

void TestEditTime::initTestCase() {
    CreateEditCompForms();
}

// Resets the global race and header before FormShow, so the editor starts from an empty race of
// type 0, which the tests use for a single course. Bib 12 is the number expected later in dialog
// captions. The time-of-day dialogs are not reset here; tests that use them directly assign T and
// call FormShow themselves.
void TestEditTime::init() {
    ClearRace(Race);
    RaceHeader = RaceHeaderType();
    ResetRaceHeader();
    RaceHeader.RaceTypeRadio = 0;
    EditCompForm->Clear();
    EditCompForm->BibEdit->setText("12");
    EditCompForm->FormShow();
}

// A typed time is stored with start 0, so the finish equals the elapsed time: 1:23.45 is 60000 +
// 23000 + 450 = 83450 ms. Plain digits are split from the right, so 12345 means 1 minute, 23
// seconds, 45 hundredths. The letter f gives status 2 and no times.
void TestEditTime::addRowTakesATypedTime_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("runs");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("finish");
    QTest::newRow("time") << "1:23.45" << 1 << 1 << 83450;
    QTest::newRow("digits") << "12345" << 1 << 1 << 83450;
    QTest::newRow("empty appends nothing") << "" << 0 << 0 << 0;
    QTest::newRow("dnf letter") << "f" << 1 << 2 << 0;
}

void TestEditTime::addRowTakesATypedTime() {
    QFETCH(QString, typed);
    QFETCH(int, runs);
    QFETCH(int, status);
    QFETCH(int, finish);
    ModalScript forms;
    QString caption;
    // The step runs while the dialog is open, and the caption is copied out for checking
    // afterwards. A failing QVERIFY in here returns from the lambda only, not from the test
    // function.
    forms.Then<TEditTimeForm>([&](TEditTimeForm& f) {
        caption = f.windowTitle();
        QVERIFY(f.ElapsedEdit->text().isEmpty());
        QVERIFY(f.CourseRadio->isHidden());
        f.ElapsedEdit->setText(typed);
        f.OKButton->click();
    });
    Click(EditCompForm->AddRow(), Qt::LeftButton);
    QCOMPARE(caption, QString("Edit Time for Bib 12, Result # 1"));
    QCOMPARE(EditCompForm->TimeData.size(), runs);
    if (runs) {
        QCOMPARE(EditCompForm->TimeData[0].Status, status);
        QCOMPARE(EditCompForm->TimeData[0].Start, 0);
        QCOMPARE(EditCompForm->TimeData[0].Finish, finish);
    }
    // The grid has a heading row, one row for each run and the "add" row. With one run that makes
    // 3 rows, with "add" at index 2. Cell takes the column first, then the row.
    QCOMPARE(EditCompForm->ResultGrid->RowCount(), runs + 2);
    QCOMPARE(EditCompForm->ResultGrid->Cell(0, runs + 1), QString("add"));
}

void TestEditTime::deleteButton() {
    // The finishes differ so that the check after the deletion can tell which run was removed.
    EditCompForm->TimeData = {Run(1, H10, H10 + 5000), Run(1, H10, H10 + 6000)};
    EditCompForm->FillResultGrid();
    ModalScript forms;
    forms.Then<TEditTimeForm>([](TEditTimeForm& f) { f.DeleteButton->click(); });
    Click(1, Qt::LeftButton);
    QCOMPARE(EditCompForm->TimeData.size(), 1);
    QCOMPARE(EditCompForm->TimeData[0].Finish, H10 + 6000);
    // On the "add" row there is no run behind the dialog, so Delete must leave the remaining run
    // alone.
    forms.Then<TEditTimeForm>([](TEditTimeForm& f) { f.DeleteButton->click(); });
    Click(EditCompForm->AddRow(), Qt::LeftButton);
    QCOMPARE(EditCompForm->TimeData.size(), 1);
}

void TestEditTime::refusedTextKeepsTheDialogOpen() {
    EditCompForm->TimeData = {Run(1, H10, H10 + 5000)};
    EditCompForm->FillResultGrid();
    DialogScript dialogs;
    // The answer has to be queued before the OK click, because the warning appears inside that
    // click.
    dialogs.Answer(mrOk, "Invalid characters");
    ModalScript forms;
    forms.Then<TEditTimeForm>([](TEditTimeForm& f) {
        f.ElapsedEdit->setText("1:2x");
        f.OKButton->click();
        QCOMPARE(f.result(), 0); // still open
        // The dialog has to be closed by the script, otherwise the Click that opened it would not
        // return.
        f.BitBtn2->click();
    });
    Click(1, Qt::LeftButton);
    QCOMPARE(dialogs.Seen().size(), 1);
    QCOMPARE(EditCompForm->TimeData[0], Run(1, H10, H10 + 5000));
}

void TestEditTime::menuStatusesAndDelete() {
    EditCompForm->TimeData = {Run(1, H10, H10 + 5000)};
    EditCompForm->FillResultGrid();
    ModalScript forms;
    // Queues one menu choice for the next right click. The options used in this file are 0 cancel,
    // 2 time-of-day dialog, 3 DNF, 4 DSQ, 6 delete and 7 insert above. They are menu numbers, not
    // status values: option 3 stores status 2.
    auto choose = [&](int option) {
        forms.Then<TTimeOptionsForm>([option](TTimeOptionsForm& f) { f.Choose(option); });
    };
    // DNF on "add": a new run with only its status.
    choose(3);
    Click(EditCompForm->AddRow(), Qt::RightButton);
    QCOMPARE(EditCompForm->TimeData.size(), 2);
    QCOMPARE(EditCompForm->TimeData[1], Run(2, 0, 0));
    // DSQ on a run keeps its times.
    choose(4);
    Click(1, Qt::RightButton);
    QCOMPARE(EditCompForm->TimeData[0], Run(4, H10, H10 + 5000));
    // Delete on "add" does nothing; on a run it deletes without a question.
    DialogScript dialogs;
    choose(6);
    Click(EditCompForm->AddRow(), Qt::RightButton);
    QCOMPARE(EditCompForm->TimeData.size(), 2);
    choose(6);
    Click(1, Qt::RightButton);
    QCOMPARE(EditCompForm->TimeData.size(), 1);
    // Run 1 was the DSQ run, so the one left at index 0 is the DNF added at the start.
    QCOMPARE(EditCompForm->TimeData[0].Status, 2);
    // Cancel changes nothing.
    choose(0);
    Click(1, Qt::RightButton);
    QCOMPARE(EditCompForm->TimeData.size(), 1);
    QVERIFY(dialogs.Seen().isEmpty());
    // All five queued choices were used, which shows that the menu opened on each right click,
    // including the one where Delete had nothing to do.
    QCOMPARE(forms.Pending(), 0);
}

void TestEditTime::insertAboveOpensTheNewRun() {
    EditCompForm->TimeData = {Run(1, H10, H10 + 1000), Run(1, H10, H10 + 2000), Run(1, H10, H10 + 3000)};
    EditCompForm->FillResultGrid();
    ModalScript forms;
    // Starting with "x" means the isEmpty check below can pass only if the editor step really ran
    // and read an empty field.
    QString caption, shownText = "x";
    forms.Then<TTimeOptionsForm>([](TTimeOptionsForm& f) { f.Choose(7); });
    // One right click leads through two dialogs: the menu inserts a blank run and then opens the
    // time editor on it. Closing the editor with BitBtn2 does not take the blank run out again.
    forms.Then<TEditTimeForm>([&](TEditTimeForm& f) {
        caption = f.windowTitle();
        shownText = f.ElapsedEdit->text();
        f.BitBtn2->click();
    });
    Click(2, Qt::RightButton);
    QCOMPARE(caption, QString("Edit Time for Bib 12, Result # 2"));
    QVERIFY(shownText.isEmpty());
    QCOMPARE(EditCompForm->TimeData.size(), 4);
    // The new run takes the clicked position, row 2 or index 1, and the runs from there on move
    // down by one.
    QCOMPARE(EditCompForm->TimeData[1], TimeType());
    QCOMPARE(EditCompForm->TimeData[2].Finish, H10 + 2000);
    QCOMPARE(EditCompForm->TimeData[3].Finish, H10 + 3000);
}

// Switching between the two time dialogs discards what was typed and reloads the stored run. The
// typed 2:00 would give a finish of 10:02:00, but the time-of-day dialog shows 10:01:23.450, which
// is 10:00:00 plus the stored 83450 ms. The 11:00:00 typed there is dropped in the same way on the
// return.
void TestEditTime::handOverStartsFromTheStoredRun() {
    EditCompForm->TimeData = {Run(1, H10, H10 + 83450)};
    EditCompForm->FillResultGrid();
    ModalScript forms;
    QString todFinish, backInTimeEdit;
    forms.Then<TEditTimeForm>([](TEditTimeForm& f) {
        f.ElapsedEdit->setText("2:00");
        f.BitBtn3->click(); // "TOD Edit"
    });
    forms.Then<TEditTODForm>([&](TEditTODForm& f) {
        todFinish = f.FinishEdit->text();
        f.FinishEdit->setText("11:00:00");
        f.TimeEditButton->click();
    });
    forms.Then<TEditTimeForm>([&](TEditTimeForm& f) {
        backInTimeEdit = f.ElapsedEdit->text();
        f.BitBtn2->click();
    });
    Click(1, Qt::LeftButton);
    QCOMPARE(forms.Shown, QStringList({"EditTimeForm", "EditTODForm", "EditTimeForm"}));
    QCOMPARE(todFinish, QString("10:01:23.450"));
    QCOMPARE(backInTimeEdit, QString("1:23.45"));
    QCOMPARE(EditCompForm->TimeData[0], Run(1, H10, H10 + 83450));
}

// Race type 0 goes by the race's own counts, where either intermediates or speed traps call for
// the larger dialog. Type 2 goes by the competitor's own count or the header default. The last row
// shows that a race count of 3 has no effect for type 2.
void TestEditTime::intermediatesDialogChoice_data() {
    QTest::addColumn<int>("raceType");
    QTest::addColumn<int>("ownIntermediates");
    QTest::addColumn<int>("raceDefault");
    QTest::addColumn<int>("raceIntermediates");
    QTest::addColumn<int>("speedTraps");
    QTest::addColumn<QString>("form");
    QTest::newRow("single, none") << 0 << 0 << 0 << 0 << 0 << "EditTODForm";
    QTest::newRow("single, one speed trap") << 0 << 0 << 0 << 0 << 1 << "EditTODIntermediatesForm";
    QTest::newRow("single, intermediates") << 0 << 0 << 0 << 2 << 0 << "EditTODIntermediatesForm";
    QTest::newRow("xc, own count") << 2 << 1 << 0 << 0 << 0 << "EditTODIntermediatesForm";
    QTest::newRow("xc, race default") << 2 << 0 << 1 << 0 << 0 << "EditTODIntermediatesForm";
    QTest::newRow("xc, none") << 2 << 0 << 0 << 3 << 0 << "EditTODForm";
}

void TestEditTime::intermediatesDialogChoice() {
    QFETCH(int, raceType);
    QFETCH(int, ownIntermediates);
    QFETCH(int, raceDefault);
    QFETCH(int, raceIntermediates);
    QFETCH(int, speedTraps);
    QFETCH(QString, form);
    RaceHeader.RaceTypeRadio = raceType;
    RaceHeader.IntermediatesComboBox = raceDefault;
    Race.Intermediates.NumIntermediates = raceIntermediates;
    Race.Intermediates.NumST = speedTraps;
    EditCompForm->IntermediatesComboBox->setCurrentIndex(ownIntermediates);
    EditCompForm->FillResultGrid();
    ModalScript forms;
    forms.Then<TTimeOptionsForm>([](TTimeOptionsForm& f) { f.Choose(2); });
    // The step is written for TEditTODForm and serves both dialogs, so it cannot tell which one
    // opened. The recorded name does that.
    forms.Then<TEditTODForm>([](TEditTODForm& f) { f.CancelButton->click(); });
    Click(EditCompForm->AddRow(), Qt::RightButton);
    // Entry 0 is the click menu and entry 1 the dialog it opened. value() gives an empty string if
    // no second dialog appeared, so the comparison fails normally instead of reading past the
    // list.
    QCOMPARE(forms.Shown.value(1), form);
}

void TestEditTime::todFocusStartsInTheFirstField_data() {
    QTest::addColumn<int>("raceType");
    QTest::addColumn<int>("intermediates");
    QTest::addColumn<QString>("first");
    QTest::newRow("single course") << 0 << 0 << "StartEdit";
    QTest::newRow("xc") << 2 << 0 << "AssignedStartEdit";
    QTest::newRow("single course, intermediates") << 0 << 2 << "StartEdit";
    QTest::newRow("xc, intermediates") << 2 << 2 << "AssignedStartEdit";
}

void TestEditTime::todFocusStartsInTheFirstField() {
    QFETCH(int, raceType);
    QFETCH(int, intermediates);
    QFETCH(QString, first);
    RaceHeader.RaceTypeRadio = raceType;
    // The count is set both on the race and in the competitor's combo box, because race type 0
    // reads the first and type 2 the second.
    Race.Intermediates.NumIntermediates = intermediates;
    EditCompForm->IntermediatesComboBox->setCurrentIndex(intermediates);
    EditCompForm->TimeData = {Run(1, H10, H10 + 83450)};
    EditCompForm->FillResultGrid();
    // Opened twice: the first use leaves the focus in the finish field, the second starts in the first field.
    QStringList focused;
    ModalScript forms;
    for (int use = 0; use < 2; ++use) {
        forms.Then<TTimeOptionsForm>([](TTimeOptionsForm& f) { f.Choose(2); });
        forms.Then<TEditTODForm>([&focused](TEditTODForm& f) {
            // An empty name is recorded when nothing has the focus, so that case shows up as a
            // mismatch in the final comparison.
            focused << (f.focusWidget() ? f.focusWidget()->objectName() : QString());
            f.FinishEdit->setFocus();
            f.CancelButton->click();
        });
    }
    Click(1, Qt::RightButton);
    Click(1, Qt::RightButton);
    QCOMPARE(forms.Shown.value(1), QString(intermediates ? "EditTODIntermediatesForm" : "EditTODForm"));
    QCOMPARE(focused, QStringList({first, first}));
}

// Drives the shared form without opening it modally: T holds the run, FormShow loads it into the
// fields, and the exit and OK handlers are called by hand in the order a user would trigger them.
void TestEditTime::todElapsed() {
    TEditTODForm& f = *EditTODForm;
    f.T = Run(1, H10, H10 + 83456);
    f.FormShow();
    QCOMPARE(f.StartEdit->text(), QString("10:00:00.000"));
    QCOMPARE(f.FinishEdit->text(), QString("10:01:23.456"));
    // The elapsed time is cut to hundredths, not rounded: 83456 ms shows as 1:23.45, while the
    // start and finish fields keep all three decimals.
    QCOMPARE(f.ElapsedEdit->text(), QString("1:23.45"));
    QCOMPARE(f.StatusRadio->ItemIndex(), 1);
    // A DNF run shows no elapsed time even though its start and finish are both still set.
    f.T.Status = StatusDNF;
    f.FormShow();
    QVERIFY(f.ElapsedEdit->text().isEmpty());
    QCOMPARE(f.StatusRadio->ItemIndex(), 2);
    // Leaving the finish recomputes the elapsed only while the status is TIME.
    f.StatusRadio->SetItemIndex(1);
    f.FinishEdit->setText("10:02:00");
    QVERIFY(f.FinishEditExit());
    // Leaving the field also rewrites the typed text in full form. The elapsed time follows as
    // 10:02:00 minus 10:00:00, or 120000 ms.
    QCOMPARE(f.FinishEdit->text(), QString("10:02:00.000"));
    QCOMPARE(f.ElapsedEdit->text(), QString("2:00.00"));
    // A run without a status selects no radio button, and OK must then hand back StatusNone
    // instead of settling on one of the choices.
    f.T.Status = StatusNone;
    f.FormShow();
    QCOMPARE(f.StatusRadio->ItemIndex(), -1);
    f.OKButtonClick();
    QCOMPARE(f.T.Status, StatusNone);
}

// Typing an elapsed time into an empty run makes up both ends. The start becomes 1 ms rather than
// 0, since 0 is what an empty time field stores, and the finish is 1 + 60000 = 60001 ms, shown as
// 1:00.001.
void TestEditTime::todElapsedSetsStartAndFinish() {
    TEditTODForm& f = *EditTODForm;
    f.T = TimeType();
    f.FormShow();
    f.ElapsedEditEnter();
    f.ElapsedEdit->setText("1:00");
    QVERIFY(f.ElapsedEditExit());
    QCOMPARE(f.ElapsedEdit->text(), QString("1:00.00"));
    QCOMPARE(f.StartEdit->text(), TrimText(MSToTimeText(1, 12, 3)));
    QCOMPARE(f.FinishEdit->text(), QString("1:00.001"));
    f.StatusRadio->SetItemIndex(1);
    f.OKButtonClick();
    QCOMPARE(f.result(), int(mrOk));
    QCOMPARE(f.T.Start, 1);
    QCOMPARE(f.T.Finish, 60001);
    QCOMPARE(f.T.Status, StatusFinished);
}

// Penalties are stored in milliseconds but edited in whole seconds. A stored 2500 therefore shows
// as 2 and goes back as 2000 after OK. Negative or non-numeric text empties the field and stores
// 0. The largest row, 999999 s, gives 999999000 ms, which still fits in 32 bits.
void TestEditTime::todPenalty_data() {
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("afterLeave");
    QTest::addColumn<int>("penalty");
    QTest::newRow("negative empties") << 0 << ""
                                      << "-5"
                                      << "" << 0;
    QTest::newRow("whole seconds") << 0 << ""
                                   << "3"
                                   << "3" << 3000;
    QTest::newRow("stored 2.5 s") << 2500 << "2"
                                  << "2"
                                  << "2" << 2000;
    QTest::newRow("no number") << 0 << ""
                               << "x"
                               << "" << 0;
    QTest::newRow("largest") << 0 << ""
                             << "999999"
                             << "999999" << 999999000;
}

void TestEditTime::todPenalty() {
    QFETCH(int, stored);
    QFETCH(QString, shown);
    QFETCH(QString, typed);
    QFETCH(QString, afterLeave);
    QFETCH(int, penalty);
    // Must be set before FormShow, which decides whether the penalty field is displayed.
    RaceHeader.CanoeSlalomCheckBox = true;
    TEditTODForm& f = *EditTODForm;
    f.T = Run(1, H10, H10 + 5000);
    f.T.Penalty = stored;
    f.FormShow();
    // isHidden tells whether the field itself was hidden. isVisible would be false here in either
    // case, because the form is not on screen.
    QVERIFY(!f.PenaltyEdit->isHidden());
    QCOMPARE(f.PenaltyEdit->text(), shown);
    f.PenaltyEdit->setText(typed);
    f.PenaltyEditExit();
    QCOMPARE(f.PenaltyEdit->text(), afterLeave);
    f.OKButtonClick();
    QCOMPARE(f.T.Penalty, penalty);
    // Without canoe slalom the penalty is hidden.
    RaceHeader.CanoeSlalomCheckBox = false;
    f.FormShow();
    QVERIFY(f.PenaltyEdit->isHidden());
}

void TestEditTime::todRefusedTimeKeepsTheDialogOpen() {
    TEditTODForm& f = *EditTODForm;
    f.T = Run(1, H10, H10 + 5000);
    f.FormShow();
    DialogScript dialogs;
    dialogs.Answer(mrOk, "Invalid characters");
    f.FinishEdit->setText("10:0a");
    f.OKButtonClick();
    QCOMPARE(f.result(), 0);
    // One refused field stops the whole OK, so the run must be unchanged in every field.
    QCOMPARE(f.T, Run(1, H10, H10 + 5000));
    QCOMPARE(dialogs.Seen().size(), 1);
    // Leaving the field with the refused text warns too and sends the focus back.
    dialogs.Answer(mrOk, "Invalid characters");
    // A false return means the field does not accept being left. The earlier answer was used up by
    // the OK attempt, so this warning needed its own.
    QVERIFY(!f.FinishEditExit());
}

// Race type 0 hides the assigned start, yet a run may still carry one. OK must not overwrite it
// just because its field is out of sight. The value is 30 seconds before the start, so it cannot
// be mistaken for the start itself.
void TestEditTime::hiddenAssignedStartIsKept() {
    TEditTODForm& f = *EditTODForm;
    f.T = Run(1, H10, H10 + 5000);
    f.T.AssignedStart = H10 - 30000;
    f.FormShow();
    QVERIFY(f.AssignedStartEdit->isHidden());
    f.OKButtonClick();
    QCOMPARE(f.T.AssignedStart, H10 - 30000);
    RaceHeader.RaceTypeRadio = 2;
    f.FormShow();
    QVERIFY(!f.AssignedStartEdit->isHidden());
}

// For race type 2 each label shows the time since the previous point. With points at 100, 190, 300
// and 400 seconds after the start, the laps are 100, 90, 110 and 100 seconds. The finish counts as
// the point after the last intermediate, so three intermediates fill four labels.
void TestEditTime::xcLapDisplays() {
    RaceHeader.RaceTypeRadio = 2;
    EditCompForm->IntermediatesComboBox->setCurrentIndex(3);
    TEditTODIntermediatesForm& f = *EditTODIntermediatesForm;
    f.T = Run(1, H10, H10 + 400000);
    f.T.Int[1] = H10 + 100000;
    f.T.Int[2] = H10 + 190000;
    f.T.Int[3] = H10 + 300000;
    f.FormShow();
    QCOMPARE(f.NumIntermediates, 3);
    QCOMPARE(f.Label7->text(), QString("Lap Time"));
    QVERIFY(!f.IntEdit[3]->isHidden());
    QVERIFY(f.IntEdit[4]->isHidden());
    QCOMPARE(TrimText(f.Run1IntLabel[1]->text()), QString("1:40.000"));
    QCOMPARE(TrimText(f.Run1IntLabel[2]->text()), QString("1:30.000"));
    QCOMPARE(TrimText(f.Run1IntLabel[3]->text()), QString("1:50.000"));
    QCOMPARE(TrimText(f.Run1IntLabel[4]->text()), QString("1:40.000"));
    QVERIFY(f.Run1IntLabel[5]->text().isEmpty());
    // A lap starting at an empty intermediate is empty.
    f.IntEdit[2]->clear();
    QVERIFY(f.IntEditExit(2));
    QVERIFY(f.Run1IntLabel[3]->text().isEmpty());
    // Lap 2 goes blank as well, because the cleared intermediate was its end.
    QVERIFY(f.Run1IntLabel[2]->text().isEmpty());
    f.OKButtonClick();
    // An emptied field is stored as 0, and the intermediate after it keeps its own time.
    QCOMPARE(f.T.Int[2], 0);
    QCOMPARE(f.T.Int[3], H10 + 300000);
}

// For race type 0 the labels count from the start instead of from the previous point, so
// intermediate n shows n times 10 seconds. Only the first six are filled; the seventh label stays
// blank although its intermediate has a time.
void TestEditTime::singleCourseSplitsAndSpeedPlaceholder() {
    Race.Intermediates.NumIntermediates = 7;
    Race.Intermediates.NumST = 2;
    TEditTODIntermediatesForm& f = *EditTODIntermediatesForm;
    f.T = Run(1, H10, H10 + 90000);
    for (int n = 1; n <= 7; ++n)
        f.T.Int[n] = H10 + n * 10000;
    // Trap 1 gets a start but no end, which shows the question mark in place of a speed. Trap 2
    // has neither time and stays blank.
    f.T.StartOfSpeed[1] = H10 + 5000;
    f.FormShow();
    QCOMPARE(f.Label7->text(), QString("Elapsed from Start"));
    QCOMPARE(f.NumSpeedTraps, 2);
    QVERIFY(!f.SpeedStartEdit[2]->isHidden());
    QVERIFY(f.SpeedStartEdit[3]->isHidden());
    for (int n = 1; n <= 6; ++n)
        QCOMPARE(TrimText(f.Run1IntLabel[n]->text()), TrimText(MSToTimeText(n * 10000, 12, 3)));
    QVERIFY(f.Run1IntLabel[7]->text().isEmpty());
    QCOMPARE(f.Run1SpeedLabel[1]->text(), QString("    ? "));
    QVERIFY(f.Run1SpeedLabel[2]->text().isEmpty());
    // A refused start warns once, on leaving it; the splits are not read again until it is accepted.
    {
        DialogScript dialogs;
        dialogs.Answer(mrOk, "Invalid characters");
        f.StartEdit->setText("10:0a");
        QVERIFY(!f.StartEditExit());
        QCOMPARE(dialogs.Seen().size(), 1);
        f.StartEdit->setText("10:00:00");
        QVERIFY(f.StartEditExit());
        QCOMPARE(dialogs.Seen().size(), 1);
    }
    // A speed-trap field stores into the run as soon as it is left.
    f.SpeedEndEdit[1]->setText("10:00:06");
    QVERIFY(f.SpeedEditExit(1, true));
    // The value is checked before any OK: the second argument of SpeedEditExit selects the end
    // field, and leaving it has already written the time to T.
    QCOMPARE(f.T.EndOfSpeed[1], H10 + 6000);
    f.CancelButton->click();
}

// In a rolling drag race the speed traps use the separate 64-bit microsecond fields. The typed
// 10:00:01.654321 is ten o'clock plus 1654321 microseconds, with all six decimals kept.
void TestEditTime::rollingDragSpeedTrapsInMicroseconds() {
    RaceHeader.RaceTypeRadio = 1;
    RaceHeader.RollingDragRaceCheckBox = true;
    Race.Intermediates.NumST = 2;
    TEditTODIntermediatesForm& f = *EditTODIntermediatesForm;
    f.T = Run(1, H10, H10 + 9000);
    f.T.MicroStartOfSpeed[1] = qint64(H10) * 1000 + 123456;
    f.FormShow();
    QCOMPARE(f.SpeedStartEdit[1]->text(), TrimText(MicrosecondsToTimeText(15, qint64(H10) * 1000 + 123456)));
    f.SpeedEndEdit[1]->setText("10:00:01.654321");
    QVERIFY(f.SpeedEditExit(1, true));
    QCOMPARE(f.T.MicroEndOfSpeed[1], qint64(H10) * 1000 + 1654321);
    f.OKButtonClick();
    QCOMPARE(f.result(), int(mrOk));
    // The start was never edited, so OK has to return it with its microseconds intact. The
    // millisecond field of the trap must stay unused at 0.
    QCOMPARE(f.T.MicroStartOfSpeed[1], qint64(H10) * 1000 + 123456);
    QCOMPARE(f.T.EndOfSpeed[1], 0);
}

void TestEditTime::pointerRowAndOtherButtons() {
    EditCompForm->TimeData = {Run(1, H10, H10 + 1000), Run(1, H10, H10 + 2000)};
    // The form has to be shown here, because the pointer positions below are worked out from the
    // real layout of the heading and viewport.
    EditCompForm->show();
    EditCompForm->FillResultGrid();
    TStringGrid* grid = EditCompForm->ResultGrid;
    // Over the heading row: run 1. Far below the rows: "add".
    EditCompForm->ResultGridMouseMove(grid->horizontalHeader()->mapTo(grid, QPoint(5, 5)));
    QCOMPARE(grid->Row(), 1);
    // Two pixels above the bottom edge is still inside the viewport but below the last row.
    // Positions are converted to grid coordinates, which is what the handler is given.
    EditCompForm->ResultGridMouseMove(grid->viewport()->mapTo(grid, QPoint(5, grid->viewport()->height() - 2)));
    QCOMPARE(grid->Row(), EditCompForm->AddRow());
    // A middle click opens nothing.
    ModalScript forms;
    Click(1, Qt::MiddleButton);
    QVERIFY(forms.Shown.isEmpty());
    QCOMPARE(EditCompForm->TimeData.size(), 2);
    EditCompForm->hide();
}

// While the timing window lists bib 12 as on course, the editor locks the bib field, the
// unfinished run and the "add" row. Earlier runs can still be edited, which the last click on row
// 1 confirms.
void TestEditTime::lockedOnCourseIgnoresTheLastRows() {
    TimingWindowStandIn single(TimingScreenKind::SingleCourse);
    single.onCourse = QStringList{"12"};
    single.show();
    EditCompForm->TimeData = {Run(1, H10, H10 + 1000), Run(0, H10 + 60000, 0)};
    // init already called FormShow with no timing window present, so it is called again for the
    // editor to pick up the window and the new runs.
    EditCompForm->FormShow();
    QVERIFY(!EditCompForm->TimesLabel->text().isEmpty());
    QVERIFY(!EditCompForm->BibEdit->isEnabled());
    QCOMPARE(EditCompForm->ResultGrid->Cell(1, 2), QString("On Course"));
    ModalScript forms;
    Click(2, Qt::LeftButton);
    Click(3, Qt::RightButton);
    QVERIFY(forms.Shown.isEmpty());
    forms.Then<TEditTimeForm>([](TEditTimeForm& f) { f.BitBtn2->click(); });
    Click(1, Qt::LeftButton);
    QCOMPARE(forms.Shown.size(), 1);
}

// With GONDREL_SCREENSHOT_DIR set (run under xvfb-run for real fonts), saves a picture of the dialog.
void TestEditTime::screenshot() {
    const QString dir = qEnvironmentVariable("GONDREL_SCREENSHOT_DIR");
    // Without the directory the test is reported as skipped, not failed, so ordinary runs need no
    // setup.
    if (dir.isEmpty())
        QSKIP("GONDREL_SCREENSHOT_DIR not set");
    Race.Intermediates.NumIntermediates = 3;
    Race.Intermediates.NumST = 1;
    TEditTODIntermediatesForm& f = *EditTODIntermediatesForm;
    f.T = Run(1, H10, H10 + 83456);
    f.T.Int[1] = H10 + 20110;
    f.T.Int[2] = H10 + 41870;
    f.T.Int[3] = H10 + 63020;
    f.T.StartOfSpeed[1] = H10 + 30000;
    f.FormShow();
    f.show();
    // Lets the event loop run for a moment so that the dialog is laid out and painted before it is
    // grabbed.
    QTest::qWait(50);
    // save returns false when the picture cannot be written, for example when the directory does
    // not exist, and that fails the test.
    QVERIFY(f.grab().save(dir + "/time-of-day-dialog.png"));
    f.hide();
}

// Supplies main with a QApplication, which the widgets need. The .moc include after it is required
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestEditTime)
#include "tstgui_edittime.moc"
