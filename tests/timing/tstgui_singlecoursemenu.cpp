// The whole program: Timing > Single Course Timing opens the screen through the timing screens' registry, a
// second choice says it is already timing, and Timing > Timing Log > View shows the log; the click menu's Edit
// opens the program's competitor editor, and what the operator changes there joins a finish recorded meanwhile.

#include "mainwindow/EditComp.h"
#include "mainwindow/Main.h"
#include "platform/Dialogs.h"
#include "platform/NetSettings.h"
#include "platform/StringGrid.h"
#include "race/GeneralLib.h"
#include "race/Lib.h"
#include "race/TimingLogData.h"
#include "support/DialogScript.h"
#include "support/RaceFixtures.h"
#include "support/TestEnv.h"
#include "support/gui/ModalScript.h"
#include "support/gui/RunningProgram.h"
#include "timing/SingleCourse.h"
#include "timing/TimingLog.h"
#include "timing/TimingPopUp.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

// Each test gets a freshly started program from init and loses it in cleanup, so no race, log or
// open screen carries over between them. The tests drive the global forms through their menu
// actions and click handlers, then read back the grids, the log and the race data. Because message
// boxes and modal forms hold up the call that opens them, their answers are queued before the
// click that triggers them.
class TestSingleCourseMenu : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void openedFromTheTimingMenu();
    void editFromTheClickMenuKeepsAFinishRecordedMeanwhile();

private:
    // The running program with its dialogs scripted; at the end the script goes first, the folders last.
    std::unique_ptr<TestEnv> env;
    std::unique_ptr<RunningProgram> program;
    std::unique_ptr<DialogScript> dialogs;
};

void TestSingleCourseMenu::init() {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    env = std::make_unique<TestEnv>();
    ResetNetSettings();
    program = std::make_unique<RunningProgram>();
    dialogs = std::make_unique<DialogScript>();
    program->Start(*dialogs);
    // A failed check inside Start returns only from Start, so the failure is picked up again here.
    QVERIFY(!QTest::currentTestFailed());
}

void TestSingleCourseMenu::cleanup() {
    // The explicit resets match the order in which the members would be destroyed, but run after
    // each test instead of once at the end.
    dialogs.reset();
    program.reset();
    env.reset();
}

void TestSingleCourseMenu::openedFromTheTimingMenu() {
    DialogScript& script = *dialogs;
    QVERIFY(SingleCourseForm && TimingLogForm);
    // The cast gives both sides the same pointer type; equality means the registry holds the
    // form's own model, not a second one.
    QCOMPARE(TimingScreens::Get(TimingScreenKind::SingleCourse),
             static_cast<TimingScreen*>(&SingleCourseForm->Model()));
    script.Clear();
    script.Answer(mrOk, "Never use practice times as real times!");
    MainForm->SingleCourseTiming1Click();
    QVERIFY(SingleCourseForm->isVisible());
    QVERIFY(SingleCourseForm->SingleCourseTimer->isActive());
    QVERIFY(TimingLogLines.last().isEmpty());
    // The log ends with an empty line, so the newest message sits one before it: with a count of 2
    // it is at index 0.
    QVERIFY(TimingLogLines[TimingLogCount - 2].endsWith(QStringLiteral(" Starting Timing - Single Course")));
    script.Answer(mrOk, "Already Timing!");
    MainForm->SingleCourseTiming1Click();
    QVERIFY(MainForm->View2->isEnabled());
    MainForm->View2->trigger();
    QVERIFY(TimingLogForm->isVisible());
    QCOMPARE(TimingLogForm->PageLabel->text(), QStringLiteral("Page 1 of 1"));
    SingleCourseForm->close();
    TimingLogForm->close();
    QCOMPARE(script.Unexpected(), 0);
    QCOMPARE(script.Pending(), 0);
}

void TestSingleCourseMenu::editFromTheClickMenuKeepsAFinishRecordedMeanwhile() {
    DialogScript& script = *dialogs;
    AddRacers(3);
    script.Clear();
    script.Answer(mrOk, "Never use practice times as real times!");
    MainForm->SingleCourseTiming1Click();
    QVERIFY(SingleCourseForm->isVisible());
    SingleCourseModel& model = SingleCourseForm->Model();
    model.StartLineConfirm(QStringLiteral("2"));
    const qint32 start = 36000000;
    model.StartReceived(0, start, NowMS());
    SingleCourseForm->DrawAll();
    // Row 11 is where the started bib appears, and the same row is passed to CompClicked below.
    QCOMPARE(SingleCourseForm->OnCourseGrid->Cell(0, 11), QStringLiteral("2"));
    int slot = 0;
    QVERIFY(FindCompetitor(QStringLiteral("2"), slot));

    // CompClicked returns only after both forms have closed, so their handlers are queued first,
    // in opening order. Capturing locals by reference is fine for the same reason.
    ModalScript forms;
    forms.Then<TTimingPopUpForm>([](TTimingPopUpForm& menu) {
        QVERIFY(menu.EditLabel->isEnabled());
        menu.EditLabel->click();
    });
    forms.Then<TEditCompForm>([&](TEditCompForm& editor) {
        QCOMPARE(editor.BibEdit->text(), QStringLiteral("2"));
        editor.FirstNameEdit->setText(QStringLiteral("Changed"));
        // The finish lands in the race while the editor is still open.
        model.FinishReceived(0, start + 45250);
        // This proves the finish is stored before OK is clicked, so saving the editor has to keep
        // a time that arrived after it opened.
        QCOMPARE(Race.Comp[slot].Times.last().Status, 1);
        editor.OKButton->click();
    });
    SingleCourseForm->CompClicked(MenuGrid::OnCourse, 100, QStringLiteral("2"), 11);
    // Checks inside a handler that never ran would go unnoticed; nothing pending means both forms
    // appeared.
    QCOMPARE(forms.Pending(), 0);
    // The slot is looked up again, so the checks don't depend on the save leaving the competitor
    // in place.
    QVERIFY(FindCompetitor(QStringLiteral("2"), slot));
    const CompType& c = Race.Comp[slot];
    QCOMPARE(c.FirstName, QStringLiteral("Changed"));
    QCOMPARE(c.LastName, QStringLiteral("Name2"));
    // One entry, from 36000000 to 36045250, shows that the save neither dropped the finish nor
    // added a second run.
    QCOMPARE(TimeEntryCount(c), 1);
    QCOMPARE(c.Times[0].Start, start);
    QCOMPARE(c.Times[0].Finish, start + 45250);
    QCOMPARE(c.Times[0].Status, 1);
    QCOMPARE(SingleCourseForm->FinishedGrid->Cell(0, 1), QStringLiteral("2"));
    QVERIFY(!model.BusyWorking());
    QVERIFY(SingleCourseForm->SingleCourseTimer->isActive());
    // The 1 in the question is the run just finished; answering No still lets the screen close.
    script.Answer(mrNo, "Clear the 1 practice run timed in this session?");
    SingleCourseForm->close();
    QVERIFY(!SingleCourseForm->isVisible());
    QCOMPARE(script.Unexpected(), 0);
}

QTEST_MAIN(TestSingleCourseMenu)
#include "tstgui_singlecoursemenu.moc"
