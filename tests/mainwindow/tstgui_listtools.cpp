// The list tools as a person reaches them: block edit from the competitor page, manual time entry, move mode,
// bib assignment, assigned start times and the intermediate sort, on the main window on the offscreen platform,
// with the modal forms driven through the modal seam and the message dialogs scripted.

#include "mainwindow/AssignBibs.h"
#include "mainwindow/AssignedStarts.h"
#include "mainwindow/BlockEdit.h"
#include "mainwindow/CompetitorGrid.h"
#include "mainwindow/HeaderPage.h"
#include "mainwindow/IntermediateSort.h"
#include "mainwindow/IntermediatesPage.h"
#include "mainwindow/ListToolsInstall.h"
#include "mainwindow/Main.h"
#include "mainwindow/Move.h"
#include "mainwindow/RadioGroup.h"
#include "mainwindow/TimeEntry.h"
#include "mainwindow/ZipCodes.h"
#include "platform/StringGrid.h"
#include "race/GeneralLibResults.h"
#include "race/RaceHeader.h"
#include "support/DialogScript.h"
#include "support/Files.h"
#include "support/RaceFixtures.h"
#include "support/TestEnv.h"
#include "support/gui/ModalScript.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <tuple>

// The main window, the grid and the tools are built once and shared by all tests, while init
// empties the race before each one. Block edit, time entry, move and intermediate sort forms live
// on between tests, so text left in their boxes is still there later and the tests clear it where
// it could matter. Some tests go through menus and buttons, others call the forms' handlers
// directly.
class TestListToolsGui : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void blockEditAppliesToTheSelectedBlock();
    void blockEditRowsFollowTheHeader();
    void blockEditZipAndTimeBoxes();
    void manualTimeEntryDualCourse();
    void manualTimeEntrySingleCourse();
    void manualTimeEntryByKeyboard();
    void manualTimeEntryFirstResultAfterOpening();
    void moveModeMovesOnceAndCloses();
    void assignBibsFromTheMenu();
    void assignBibsRefusesAFirstBibBelowOne();
    void assignedStartsFromTheMenu();
    void assignedStartsMessages();
    void intermediateSortFromTheSortMenu();
    void screenshots();

private:
    TestEnv env;
    // Set once in initTestCase. The grid is not deleted here, only the main window is.
    TCompetitorGrid* grid = nullptr;
};

// The order is fixed by what each step needs: the grid is installed into the main window, and the
// list tools take both. The competitor page is brought to the front because the tests work on its
// grid.
void TestListToolsGui::initTestCase() {
    MainForm = new TMainForm;
    grid = InstallCompetitorGrid(MainForm);
    InstallListTools(MainForm, grid);
    MainForm->show();
    MainForm->PageControl1->setCurrentWidget(MainForm->CompetitorPage);
}

void TestListToolsGui::cleanupTestCase() {
    // The global pointer is cleared so that it does not point to a deleted window.
    delete MainForm;
    MainForm = nullptr;
}

// The race is emptied before the grid is cleared, so the grid has no old competitors to show. The
// move and time entry windows are not modal and could still be open after a test that ended early,
// so they are hidden here.
void TestListToolsGui::init() {
    ClearRace(Race);
    RaceHeader = RaceHeaderType();
    ResetRaceHeader();
    if (MoveForm)
        MoveForm->hide();
    if (TimeEntryForm)
        TimeEntryForm->hide();
    grid->ClearGrid();
}

void TestListToolsGui::blockEditAppliesToTheSelectedBlock() {
    AddRacers(6);
    for (int i = 1; i <= 6; ++i)
        Race.Comp[i].Team = i == 1 ? "Blue" : "Green";
    // The tests drive the row refresh themselves instead of waiting for it. With six racers a pass
    // makes 7 calls, so two passes make 14.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i <= Race.NumComps; ++i)
            grid->RefreshNextCompRow();
    // Both ends belong to the block, so 2 to 4 means three competitors, the number the window
    // title must show.
    grid->CompGrid->SetSelection(2, 4);
    ModalScript forms;
    forms.Then<TBlockEditForm>([](TBlockEditForm& f) {
        QCOMPARE(f.windowTitle(), QString("Block Edit - 3 competitors"));
        QCOMPARE(f.BlockLabel->text(), QString("Changes apply to all 3 competitors in the block"));
        QVERIFY(f.TimeHintLabel->isHidden());
        // The team list offers the teams the race uses, sorted.
        QStringList teams;
        for (int i = 0; i < f.TeamCombo->count(); ++i)
            teams << f.TeamCombo->itemText(i);
        // "Green" is used by five competitors but listed once.
        QCOMPARE(teams, (QStringList{"Blue", "Green"}));
        // The blanks around the name are removed when OK is clicked, both in the box and in what
        // is stored.
        f.TeamCombo->setEditText("  Red ");
        f.AgeEdit->setText("12");
        f.OKButton->click();
        // The form can still be read after OK because closing it does not delete it.
        QCOMPARE(f.TeamCombo->currentText(), QString("Red"));
    });
    grid->EditCompClick();
    QCOMPARE(forms.Pending(), 0);
    for (int i = 1; i <= 6; ++i) {
        // Only the block from 2 to 4 changes; the neighbours 1 and 5 show that neither end is off
        // by one.
        QCOMPARE(Race.Comp[i].Team, QString(i == 1 ? "Blue" : i <= 4 ? "Red" : "Green"));
        QCOMPARE(Race.Comp[i].Age, i >= 2 && i <= 4 ? 12 : 0);
    }
    // The dialog is reused: the next block edit opens with the same entries, and Cancel changes nothing.
    grid->CompGrid->SetSelection(5, 6);
    forms.Then<TBlockEditForm>([](TBlockEditForm& f) {
        QCOMPARE(f.windowTitle(), QString("Block Edit - 2 competitors"));
        QCOMPARE(f.TeamCombo->currentText(), QString("Red"));
        QCOMPARE(f.AgeEdit->text(), QString("12"));
        f.CancelButton->click();
    });
    grid->EditCompClick();
    // The box still held "Red", so this competitor would have lost "Green" if Cancel had applied
    // the entries.
    QCOMPARE(Race.Comp[5].Team, QString("Green"));
}

void TestListToolsGui::blockEditRowsFollowTheHeader() {
    RaceHeader.RaceTypeRadio = 0;
    RaceHeader.Custom2Used = true;
    RaceHeader.Custom2Edit = "Club";
    // Class and team are offered even when the grid does not show them.
    RaceHeader.ClassUsed = false;
    RaceHeader.TeamUsed = false;
    // A block may be a single competitor: first and last are the same. The form is prepared by
    // FormShow and then shown without being modal, so the test can go on while it is open.
    BlockEditForm->BlockStart = 1;
    BlockEditForm->BlockFinish = 1;
    BlockEditForm->FormShow();
    BlockEditForm->show();
    QVERIFY(BlockEditForm->ClassCombo->isVisible());
    QVERIFY(BlockEditForm->TeamCombo->isVisible());
    // The boxes are counted from 0 and the competitor's custom fields from 1, so CustomEdit[1] is
    // the box for Custom[2], the one the header has in use.
    QVERIFY(BlockEditForm->CustomEdit[1]->isVisible());
    QVERIFY(!BlockEditForm->CustomEdit[0]->isVisible());
    // Only the competitor editor names the custom fields after the header; block edit keeps its captions.
    auto* customLabel = BlockEditForm->findChild<QFormLayout*>()->labelForField(BlockEditForm->CustomEdit[1]);
    QCOMPARE(qobject_cast<QLabel*>(customLabel)->text(), QString("Custom 2"));
    QVERIFY(!BlockEditForm->AssignedStartEdit->isVisible());
    QVERIFY(!BlockEditForm->IntermediatesComboBox->isVisible());
    // A hidden box changes nothing, whatever it still holds.
    AddRacers(1);
    BlockEditForm->AssignedStartEdit->setText("10:00");
    BlockEditForm->CustomEdit[0]->setText("hidden");
    BlockEditForm->CustomEdit[1]->setText("shown");
    BlockEditForm->OKButtonClick();
    // No time entry was made, which shows that the start time in the hidden box was passed over.
    QCOMPARE(TimeEntryCount(Race.Comp[1]), 0);
    QCOMPARE(Race.Comp[1].Custom[1], QString());
    QCOMPARE(Race.Comp[1].Custom[2], QString("shown"));
    // The class box acts although the header does not use classes.
    BlockEditForm->ClassCombo->setEditText("Open");
    BlockEditForm->OKButtonClick();
    QCOMPARE(Race.Comp[1].Class, QString("Open"));
    // The boxes are emptied because the form is used again by later tests and would carry these
    // texts into them.
    BlockEditForm->ClassCombo->setEditText(QString());
    for (QLineEdit* e : {BlockEditForm->AssignedStartEdit, BlockEditForm->CustomEdit[0], BlockEditForm->CustomEdit[1]})
        e->clear();
    // isVisible is true for a box only while its window shows too, so the form must be showing
    // before the next checks.
    BlockEditForm->show();
    RaceHeader.RaceTypeRadio = 2;
    BlockEditForm->FormShow();
    QVERIFY(BlockEditForm->AssignedStartEdit->isVisible());
    QVERIFY(BlockEditForm->StartTODEdit->isVisible());
    // Race type 2 brings up the start time and intermediates boxes. The list has 12 entries, so
    // "10 Intermediates" at index 11 is the last.
    QCOMPARE(BlockEditForm->IntermediatesComboBox->count(), 12);
    QCOMPARE(BlockEditForm->IntermediatesComboBox->itemText(11), QString("10 Intermediates"));
    // With the collegiate option the class list is the association's four classes.
    RaceHeader.USCSACheckBox = true;
    // The lists are rebuilt by FormShow, so a changed header takes effect only after it is called
    // again.
    BlockEditForm->FormShow();
    QCOMPARE(BlockEditForm->ClassCombo->count(), 4);
    QCOMPARE(BlockEditForm->ClassCombo->itemText(3), QString("Unscored/Guest"));
    BlockEditForm->hide();
}

void TestListToolsGui::blockEditZipAndTimeBoxes() {
    // The lookup is pointed at a temporary folder with a table of one record, so the result does
    // not depend on any other zip code data.
    ZipCodeFolder = env.MakeFolder("zip");
    QVERIFY(WriteBytes(ZipCodeFolder + "/ZipCodes.dat", ZipCodeRecordBytes({5401, "VT", "Burlington"})));
    RaceHeader.RaceTypeRadio = 2;
    BlockEditForm->FormShow();
    BlockEditForm->show();
    // Setting the text is enough to start the lookup; the box need not be left. The record holds
    // the number 5401, and the typed "05401" with its leading zero finds it.
    BlockEditForm->ZipEdit->setText("05401");
    QCOMPARE(BlockEditForm->CityEdit->text(), QString("Burlington"));
    QCOMPARE(BlockEditForm->StateCombo->currentText(), QString("VT (Vermont)"));
    QCOMPARE(BlockEditForm->CountryCombo->currentText(), QString("USA"));

    // A time box keeps a refused text (after the warning) and shows an accepted one normalised.
    DialogScript dialogs;
    dialogs.Answer(mrOk, "Invalid characters in Time");
    BlockEditForm->AssignedStartEdit->setText("10h");
    // False means the text was refused. The warning must be queued before this call because the
    // message comes up during it.
    QVERIFY(!BlockEditForm->TimeEditExit(BlockEditForm->AssignedStartEdit));
    BlockEditForm->AssignedStartEdit->setText(" 10:00:30 ");
    QVERIFY(BlockEditForm->TimeEditExit(BlockEditForm->AssignedStartEdit));
    // The blanks around the time are dropped and the milliseconds are added.
    QCOMPARE(BlockEditForm->AssignedStartEdit->text(), QString("10:00:30.000"));
    BlockEditForm->StartTODEdit->setText("*");
    // A lone "*" is accepted as well, without a message.
    QVERIFY(BlockEditForm->TimeEditExit(BlockEditForm->StartTODEdit));
    QCOMPARE(dialogs.Pending(), 0);
    // The form is used again, so its boxes are left empty. The zip goes first because a change of
    // its text is what fills the city, state and country.
    BlockEditForm->ZipEdit->clear();
    BlockEditForm->CityEdit->clear();
    BlockEditForm->StateCombo->setEditText(QString());
    BlockEditForm->CountryCombo->setEditText(QString());
    BlockEditForm->AssignedStartEdit->clear();
    BlockEditForm->StartTODEdit->clear();
    BlockEditForm->hide();
}

void TestListToolsGui::manualTimeEntryDualCourse() {
    RaceHeader.RaceTypeRadio = 1;
    RaceHeader.Course1Edit = "Red";
    RaceHeader.Course2Edit = "Blue";
    AddRacers(3);
    QVERIFY(MainForm->ManualTimeEntry1->isEnabled());
    MainForm->ManualTimeEntry1->trigger();
    TTimeEntryForm& f = *TimeEntryForm;
    QVERIFY(f.isVisible());
    QCOMPARE(f.Label4->text(), QString("1=Red/2=Blue"));
    QVERIFY(f.CourseEdit->isVisible());
    // The window opens 125 pixels below the top edge of the main window.
    QCOMPARE(f.y(), MainForm->frameGeometry().top() + 125);

    // The enter and exit handlers are called directly here, so this test needs no keyboard focus.
    f.BibEditEnter();
    // The bib box takes digits only: the "a" is dropped and "7" remains.
    QTest::keyClicks(f.BibEdit, "7a");
    QCOMPARE(f.BibEdit->text(), QString("7"));
    // Moving on from the bib box is what looks up the competitor. The race has bibs 1 to 3, so 7
    // is not found and is added as the fourth.
    f.CourseOrResultEnter(f.CourseEdit);
    // The new bib is added at the end of the list and its row selected.
    QCOMPARE(Race.NumComps, 4);
    QCOMPARE(Race.Comp[4].Bib, QString("7"));
    QCOMPARE(grid->CompGrid->Row(), 4);
    // The "x" is ignored, and the key "2" is replaced by the name of the second course.
    QTest::keyClicks(f.CourseEdit, "x2");
    QCOMPARE(f.CourseEdit->text(), QString("Blue"));
    // A single letter stands for a whole status: "q" is written out as DSQ.
    QTest::keyClicks(f.ResultEdit, "q");
    QCOMPARE(f.ResultEdit->text(), QString("DSQ"));
    f.ResultEditExit();
    QCOMPARE(TimeEntryCount(Race.Comp[4]), 1);
    QCOMPARE(Race.Comp[4].Times[0].Status, StatusDSQ);
    // Courses are stored counted from 0, so the key "2" gives 1.
    QCOMPARE(Race.Comp[4].Times[0].Course, 1);
    // Leaving the box again adds another run.
    f.ResultEditExit();
    QCOMPARE(TimeEntryCount(Race.Comp[4]), 2);

    // Entering the bib box empties the boxes; without a bib the result box sends the user back.
    f.BibEditEnter();
    QVERIFY(f.BibEdit->text().isEmpty() && f.CourseEdit->text().isEmpty() && f.ResultEdit->text().isEmpty());
    f.CourseOrResultEnter(f.ResultEdit);
    f.ResultEditExit();
    // Without a bib, neither moving to the result box nor leaving it may add a competitor.
    QCOMPARE(Race.NumComps, 4);
    f.hide();
}

void TestListToolsGui::manualTimeEntrySingleCourse() {
    RaceHeader.RaceTypeRadio = 0;
    AddRacers(2);
    MainForm->ManualTimeEntry1->trigger();
    TTimeEntryForm& f = *TimeEntryForm;
    QVERIFY(!f.CourseEdit->isVisible());
    QVERIFY(!f.Label4->isVisible());
    f.BibEditEnter();
    // The course box is hidden in a single-course race but still has to be filled; entering the
    // bib box puts the run name in it.
    QCOMPARE(f.CourseEdit->text(), QString("Run 1"));
    f.BibEdit->setText("2");
    f.CourseOrResultEnter(f.ResultEdit);
    QTest::keyClicks(f.ResultEdit, "1:05.32");
    f.ResultEditExit();
    QCOMPARE(TimeEntryCount(Race.Comp[2]), 1);
    QCOMPARE(Race.Comp[2].Times[0].Status, StatusFinished);
    QCOMPARE(Race.Comp[2].Times[0].Course, 0);
    // Results are in milliseconds: 1:05.32 is 60000 + 5320 = 65320. ResultTime counts runs from 1,
    // while Times counts from 0.
    QCOMPARE(ResultTime(Race.Comp[2], 1), 65320);
    f.hide();
}

void TestListToolsGui::manualTimeEntryByKeyboard() {
    RaceHeader.RaceTypeRadio = 1;
    RaceHeader.Course1Edit = "Red";
    RaceHeader.Course2Edit = "Blue";
    AddRacers(2);
    MainForm->ManualTimeEntry1->trigger();
    TTimeEntryForm& f = *TimeEntryForm;
    f.activateWindow();
    // A box has the keyboard focus only in the active window, so the hasFocus checks below would
    // fail without this wait.
    QVERIFY(QTest::qWaitForWindowActive(&f));
    f.BibEdit->setFocus();
    // Bib, Enter, course key, result, Enter: the result is stored before the bib box empties for the next one.
    for (const auto& [bib, course, result] : {std::tuple{"2", '1', "1:05.32"}, std::tuple{"9", '2', "f"}}) {
        // The first round uses a bib that is in the race, the second a new one, so both ways
        // through the bib box are covered.
        QTest::keyClicks(f.BibEdit, bib);
        QTest::keyClick(f.BibEdit, Qt::Key_Return);
        QVERIFY(f.CourseEdit->hasFocus());
        // One course key is enough: the cursor moves on to the result box without Enter.
        QTest::keyClick(f.CourseEdit, course);
        QVERIFY(f.ResultEdit->hasFocus());
        QTest::keyClicks(f.ResultEdit, result);
        QTest::keyClick(f.ResultEdit, Qt::Key_Return);
        QVERIFY(f.BibEdit->hasFocus());
        QVERIFY(f.ResultEdit->text().isEmpty());
    }
    QCOMPARE(ResultTime(Race.Comp[2], 1), 65320);
    QCOMPARE(Race.Comp[2].Times[0].Course, 0);
    // Bib 9 was not among the two racers, so it became the third. Its result key "f" was stored as
    // DNF, on the second course.
    QCOMPARE(Race.Comp[3].Bib, QString("9"));
    QCOMPARE(Race.Comp[3].Times[0].Status, StatusDNF);
    QCOMPARE(Race.Comp[3].Times[0].Course, 1);
    f.hide();
}

// Opening the window puts the cursor in the bib box as if the user entered it: in a single-course race the
// hidden course box gets the course name there, so the very first result typed is stored.
void TestListToolsGui::manualTimeEntryFirstResultAfterOpening() {
    RaceHeader.RaceTypeRadio = 0;
    AddRacers(2);
    TTimeEntryForm& f = *TimeEntryForm;
    // The leftover "1" and the empty course box set up the state that opening the window has to
    // put right.
    for (QLineEdit* e : {f.BibEdit, f.CourseEdit, f.ResultEdit})
        e->setText(e == f.BibEdit ? "1" : QString()); // as a window that was never used, or left half-typed
    MainForm->ManualTimeEntry1->trigger();
    // The focus checks and the typed keys need this window to be the active one.
    QApplication::setActiveWindow(&f);
    QVERIFY(QTest::qWaitForWindowActive(&f));
    QVERIFY(f.BibEdit->hasFocus());
    QVERIFY(f.BibEdit->text().isEmpty());
    // The run name must be there before any result is typed, although the user never sees the box.
    QCOMPARE(f.CourseEdit->text(), QString("Run 1"));
    QTest::keyClicks(f.BibEdit, "2");
    QTest::keyClick(f.BibEdit, Qt::Key_Return);
    QVERIFY(f.ResultEdit->hasFocus());
    QTest::keyClicks(f.ResultEdit, "1:05.32");
    QTest::keyClick(f.ResultEdit, Qt::Key_Return);
    QCOMPARE(TimeEntryCount(Race.Comp[2]), 1);
    QCOMPARE(ResultTime(Race.Comp[2], 1), 65320);
    // The menu entry chosen again while the window shows keeps the entry under way.
    QTest::keyClicks(f.BibEdit, "1");
    MainForm->ManualTimeEntry1->trigger();
    // Opening the window empties the bib box, as checked above, so a kept "1" shows that the
    // second choice did not start the entry afresh.
    QCOMPARE(f.BibEdit->text(), QString("1"));
    // Its left edge is at the window's left + the grid's width - its own width - 12.
    QCOMPARE(f.x(), MainForm->frameGeometry().left() + grid->CompGrid->width() - f.width() - 12);
    f.hide();
}

void TestListToolsGui::moveModeMovesOnceAndCloses() {
    // The print button of the report menus, on the competitor page.
    QPushButton* print = grid->findChild<QPushButton*>("PrintButton");
    // The button is looked up by its object name. If the grid has none, one is added under that
    // name, so that move mode finds a print button to disable. The grid is its parent and deletes
    // it.
    if (!print) {
        print = new QPushButton("Print", grid);
        print->setObjectName("PrintButton");
    }
    AddRacers(10);
    for (int i = 0; i <= Race.NumComps; ++i)
        grid->RefreshNextCompRow();
    QVERIFY(grid->MoveButton->isEnabled());
    // The block to move is whatever is selected when the button is clicked, here rows 3 and 4.
    grid->CompGrid->SetSelection(3, 4);
    grid->MoveButton->click();
    QVERIFY(MoveForm->isVisible());
    QCOMPARE(MoveForm->FirstComp, 3);
    QCOMPARE(MoveForm->LastComp, 4);
    // While a move is under way, the buttons that could change or reorder the list are disabled,
    // because the form remembers the block by position.
    for (QPushButton* b : {grid->NewCompButton, grid->EditComp, grid->DeleteButton, grid->FindButton, grid->SortButton,
                           grid->MoveButton, print})
        QVERIFY(!b->isEnabled());
    QVERIFY(!MainForm->OtherButton->isEnabled());
    grid->CompGrid->SetRow(8);
    grid->CompGridClick();
    // The block lands in front of the clicked row: 3 and 4 are taken out and put back just before
    // 8. The bibs equal the first positions, so the new order can be read directly.
    QCOMPARE(Bibs().join(' '), QString("1 2 5 6 7 3 4 8 9 10"));
    QVERIFY(!MoveForm->isVisible());
    QVERIFY(grid->MoveButton->isEnabled() && MainForm->OtherButton->isEnabled() && print->isEnabled());
    // Only one move: the next click does nothing.
    grid->CompGridClick();
    // The row is still 8, so a second move would have changed the order again.
    QCOMPARE(Bibs().join(' '), QString("1 2 5 6 7 3 4 8 9 10"));

    // Cancel and a page change end move mode without moving.
    grid->MoveButton->click();
    MoveForm->CancelButton->click();
    QVERIFY(!MoveForm->isVisible());
    grid->MoveButton->click();
    // Leaving the page has to end move mode, because the next click on the grid would otherwise
    // still move the block.
    MainForm->PageControl1->setCurrentWidget(MainForm->HeaderPage);
    QVERIFY(!MoveForm->isVisible());
    MainForm->PageControl1->setCurrentWidget(MainForm->CompetitorPage);
    QCOMPARE(Bibs().join(' '), QString("1 2 5 6 7 3 4 8 9 10"));
}

void TestListToolsGui::assignBibsFromTheMenu() {
    {
        // The inner scope ends this script before the next part of the test, which opens the form
        // and expects no message.
        DialogScript dialogs;
        dialogs.Answer(mrOk, "No competitors yet!");
        MainForm->ReassignBibs1->trigger();
        QCOMPARE(dialogs.Pending(), 0);
    }
    AddRacers(8);
    // Bib 12 is given to a competitor outside the block, so it is taken within the range of
    // numbers handed out below.
    Race.Comp[1].Bib = "12";
    for (int i = 0; i <= Race.NumComps; ++i)
        grid->RefreshNextCompRow();
    // Rows 3 to 7 make five competitors, so five free bibs are needed.
    grid->CompGrid->SetSelection(3, 7);
    ModalScript forms;
    forms.Then<TAssignBibsForm>([](TAssignBibsForm& f) {
        QCOMPARE(f.FirstBibEdit->text(), QString("1"));
        // Changing the first bib rebuilds the list at once.
        f.FirstBibEdit->setText("10");
        QStringList items;
        for (int i = 0; i < f.AvailableBibs->count(); ++i)
            items << f.AvailableBibs->item(i)->text();
        // Five free bibs from 10 on are 10, 11, 13, 14 and 15. The taken 12 is listed too, marked
        // and unticked, which makes six entries.
        QCOMPARE(items, (QStringList{"10", "11", "12 *", "13", "14", "15"}));
        QCOMPARE(f.AvailableBibs->item(2)->checkState(), Qt::Unchecked);
        QCOMPARE(f.Label4->text(), QString("Last Bib   15"));
        QVERIFY(f.Label5->isVisible());
        // Unticking 13 by hand: 16 takes its place.
        f.AvailableBibs->item(3)->setCheckState(Qt::Unchecked);
        // The unticked 13 stays in the list and 16 is added at the end, so six entries become
        // seven and five are still ticked.
        QCOMPARE(f.AvailableBibs->count(), 7);
        QCOMPARE(f.Label4->text(), QString("Last Bib   16"));
        f.OKButton->click();
    });
    MainForm->ReassignBibs1->trigger();
    QCOMPARE(forms.Pending(), 0);
    // The ticked bibs go to rows 3 to 7 in list order; the rows outside the block keep theirs.
    QCOMPARE(Bibs(), (QStringList{"12", "2", "10", "11", "14", "15", "16", "8"}));
    // This form is made for one use, and its global pointer is null again after closing.
    QVERIFY(AssignBibsForm == nullptr);
}

void TestListToolsGui::assignBibsRefusesAFirstBibBelowOne() {
    AddRacers(3);
    ModalScript forms;
    DialogScript dialogs;
    forms.Then<TAssignBibsForm>([&dialogs](TAssignBibsForm& f) {
        // A text that is not a number gives an empty list rather than a message; the message waits
        // for OK.
        f.FirstBibEdit->setText("x");
        QCOMPARE(f.AvailableBibs->count(), 0);
        dialogs.Answer(mrOk, "Invalid numeric value, must be 1 or higher");
        f.OKButton->click();
        // After the refusal the box goes back to 1 and the list is filled again, so the user can
        // go on. Result 0 means the dialog has been neither accepted nor cancelled.
        QCOMPARE(f.FirstBibEdit->text(), QString("1"));
        QCOMPARE(f.result(), 0);
        QCOMPARE(f.AvailableBibs->count(), 3);
        f.CancelButton->click();
    });
    MainForm->ReassignBibs1->trigger();
    QCOMPARE(dialogs.Pending(), 0);
    QCOMPARE(Bibs(), (QStringList{"1", "2", "3"}));
}

void TestListToolsGui::assignedStartsFromTheMenu() {
    RaceHeader.RaceTypeRadio = 2;
    // The menu follows the header only when this is called, so without it the entry would not
    // reflect the new race type.
    MainForm->SetStuffBasedOnHeader();
    AddRacers(7);
    QVERIFY(MainForm->PublishedStartTimes1->isEnabled());
    ModalScript forms;
    DialogScript dialogs;
    forms.Then<TAssignedStartForm>([&dialogs](TAssignedStartForm& f) {
        QCOMPARE(f.windowTitle(), QString("Set Assigned Start Times (7 Competitors)"));
        QVERIFY(f.Button30->isChecked());
        QVERIFY(f.CustomTimeEdit->isHidden());
        // The boxes take digits, ":" and "." only; the group size digits only.
        QTest::keyClicks(f.FirstStartTimeEdit, "10:00:00x");
        QCOMPARE(f.FirstStartTimeEdit->text(), QString("10:00:00"));
        // Leaving the box writes the time out in full, with milliseconds.
        f.FirstStartTimeEditExit();
        QCOMPARE(f.FirstStartTimeEdit->text(), QString("10:00:00.000"));
        f.NumPerInterval->clear();
        QTest::keyClicks(f.NumPerInterval, "2:");
        QCOMPARE(f.NumPerInterval->text(), QString("2"));
        // Cancel on the preview keeps the dialog open.
        dialogs.Cancel();
        f.BitBtn1->click();
        // Result 0 shows that the dialog is still undecided.
        QCOMPARE(f.result(), 0);
        // Seven competitors in pairs, 30 seconds apart, form the groups 1-2, 3-4, 5-6 and 7. The
        // last starts three intervals after the first: 10:00:00 + 90 seconds = 10:01:30.
        dialogs.Answer(mrOk, "Assigned Times will be set for 7 Competitors\rFirst competitor  10:00:00.000\r"
                             "Last competitor  10:01:30.000");
        f.BitBtn1->click();
    });
    MainForm->PublishedStartTimes1->trigger();
    QCOMPARE(forms.Pending(), 0);
    QCOMPARE(dialogs.Pending(), 0);
    QCOMPARE(dialogs.Seen().last().type, mtInformation);
    // Start times are milliseconds since midnight: 10 hours are 36000000, and each further pair
    // adds 30000.
    const QList<qint32> expected = {36000000, 36000000, 36030000, 36030000, 36060000, 36060000, 36090000};
    for (int k = 1; k <= 7; ++k) {
        QCOMPARE(TimeEntryCount(Race.Comp[k]), 1);
        QCOMPARE(Race.Comp[k].Times[0].AssignedStart, expected[k - 1]);
    }
    QVERIFY(AssignedStartForm == nullptr);
}

void TestListToolsGui::assignedStartsMessages() {
    AddRacers(3);
    // The form is built directly and not opened from the menu, so the block and its size, which
    // must agree, are set by hand.
    TAssignedStartForm f;
    f.FirstComp = 1;
    f.LastComp = 3;
    f.NumComps = 3;
    f.FormShow();
    f.show();
    DialogScript dialogs;
    dialogs.Answer(mrOk, "Must enter a Start Time for the First Competitor");
    // The checks come one at a time: the missing start time is reported first, and the missing
    // custom interval only once a start time is there.
    f.BitBtn1Click();
    f.FirstStartTimeEdit->setText("9:00");
    f.ButtonCustom->click();
    QVERIFY(f.CustomTimeEdit->isVisible());
    dialogs.Answer(mrOk, "Must enter an time between each start if 'Custom' is selected");
    f.BitBtn1Click();
    f.NumPerInterval->setText("0");
    dialogs.Answer(mrOk, "Must be at least 1 person per start interval");
    f.NumPerIntervalExit();
    // A group size of 0 is replaced by 1 after the message, so at least one competitor starts in
    // each interval.
    QCOMPARE(f.NumPerInterval->text(), QString("1"));
    // A custom interval of 20 seconds.
    f.CustomTimeEdit->setText("20.0");
    dialogs.Answer(mrOk, "Last competitor  ");
    f.BitBtn1Click();
    QCOMPARE(dialogs.Pending(), 0);
    // "9:00" has two parts and is read as minutes and seconds: 540000 milliseconds. With one
    // competitor per interval the third starts two intervals later, 2 x 20000 = 40000.
    QCOMPARE(Race.Comp[3].Times[0].AssignedStart, 540000 + 40000);
    QCOMPARE(f.result(), int(QDialog::Accepted));
}

void TestListToolsGui::intermediateSortFromTheSortMenu() {
    AddRacers(3);
    // The menu entry may get its enabled state only when the sort menu opens. If it is not enabled
    // yet, the popup handler is run first and the state is read again.
    QVERIFY(grid->Intermediate1->isEnabled() || (grid->SortMenuPopup(), grid->Intermediate1->isEnabled()));
    ModalScript forms;
    forms.Then<TIntermediateSortForm>([](TIntermediateSortForm& f) {
        f.RunRadio->SetItemIndex(1);
        f.ToRadio->SetItemIndex(3);   // "Int 4"
        f.FromRadio->SetItemIndex(6); // "Int 6", after "To": "To" follows
        QCOMPARE(f.ToRadio->ItemIndex(), 6);
        f.ToRadio->SetItemIndex(1); // "Int 2", before "From": "From" follows
        QCOMPARE(f.FromRadio->ItemIndex(), 1);
        // The range may not run backwards, so "To" follows from 1 to 2 here. It then goes on to
        // 10, which is after "From" and leaves it at 2.
        f.FromRadio->SetItemIndex(2);
        f.ToRadio->SetItemIndex(10);
        f.OrderRadio->SetItemIndex(1);
        f.SortButton->click();
    });
    grid->Intermediate1->trigger();
    QCOMPARE(forms.Pending(), 0);
    // The form outlives its closing, so the selection can be read from it. Run index 1, from 2, to
    // 10 and order 1 together give this text.
    QCOMPARE(IntermediateSortForm->SortSelection, QString("22FD"));
}

void TestListToolsGui::screenshots() {
    // The pictures are made only when this variable names a folder to save them in; otherwise the
    // test is skipped.
    const QString dir = qEnvironmentVariable("GONDREL_SCREENSHOT_DIR");
    if (dir.isEmpty())
        QSKIP("GONDREL_SCREENSHOT_DIR not set");
    RaceHeader.RaceTypeRadio = 2;
    RaceHeader.ClassUsed = RaceHeader.TeamUsed = RaceHeader.GenderUsed = RaceHeader.AgeUsed = true;
    AddRacers(8);
    Race.Comp[1].Bib = "12";
    BlockEditForm->BlockStart = 3;
    BlockEditForm->BlockFinish = 7;
    BlockEditForm->FormShow();
    BlockEditForm->show();
    // The short wait lets the event loop lay out and paint the window before it is grabbed.
    QTest::qWait(50);
    QVERIFY(BlockEditForm->grab().save(dir + "/block-edit.png"));
    BlockEditForm->hide();

    TAssignBibsForm bibs;
    // The block from 3 to 7 is set by hand, and before FormShow, because no menu action does it
    // here.
    bibs.Start = 3;
    bibs.Fini = 7;
    bibs.FormShow();
    bibs.FirstBibEdit->setText("10");
    bibs.show();
    QTest::qWait(50);
    QVERIFY(bibs.grab().save(dir + "/assign-bibs.png"));

    TAssignedStartForm starts;
    starts.NumComps = 8;
    starts.FormShow();
    starts.FirstStartTimeEdit->setText("10:00:00.000");
    starts.show();
    QTest::qWait(50);
    QVERIFY(starts.grab().save(dir + "/assigned-starts.png"));

    // The element type is spelled out because the three pointers have different types, from which
    // a plain braced list could not deduce one.
    for (QWidget* w : std::initializer_list<QWidget*>{IntermediateSortForm, MoveForm, TimeEntryForm}) {
        if (w == TimeEntryForm)
            TimeEntryForm->FormShow();
        w->show();
        QTest::qWait(50);
        // Each picture is named after the form's object name, so these names must differ or one
        // picture would overwrite another.
        QVERIFY(w->grab().save(dir + "/" + w->objectName() + ".png"));
        w->hide();
    }
}

// The .moc include has to stay with the Q_OBJECT class above, which is declared in this source
// file and not in a header.
QTEST_MAIN(TestListToolsGui)
#include "tstgui_listtools.moc"
