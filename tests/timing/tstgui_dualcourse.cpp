// The whole program: Timing > Dual Course Timing opens the screen under the open rules, the screen refuses to
// close while anybody is on course, the click menu is prepared for the list and row clicked, and its TOD Fix
// opens the time-of-day fix, whose hover and click repair a finish from the log; the drag race screen, which shares
// the lanes' window, takes no impulse while a DNF is asked back either.

#include "mainwindow/HeaderPage.h"
#include "mainwindow/Main.h"
#include "mainwindow/RadioGroup.h"
#include "platform/Dialogs.h"
#include "platform/NetSettings.h"
#include "platform/StringGrid.h"
#include "race/GeneralLib.h"
#include "race/Lib.h"
#include "race/RaceHeader.h"
#include "race/TimingLogData.h"
#include "support/DialogScript.h"
#include "support/RaceFixtures.h"
#include "support/TestEnv.h"
#include "support/gui/ModalScript.h"
#include "support/gui/RunningProgram.h"
#include "timing/DualCourse.h"
#include "timing/DualDragCourse.h"
#include "timing/TODFix.h"
#include "timing/TODFixModel.h"
#include "timing/TODFixSelectRun.h"
#include "timing/TimingPopUp.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace {
int Slot(const QString& bib) {
    int index = 0;
    return FindCompetitor(bib, index) ? index : 0;
}

// A picture for the documentation when GONDREL_SCREENSHOTS names a folder.
void Screenshot(QWidget& w, const QString& name) {
    const QString folder = qEnvironmentVariable("GONDREL_SCREENSHOTS");
    if (!folder.isEmpty())
        QVERIFY(w.grab().save(folder + u'/' + name));
}
} // namespace

class TestDualCourseWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void openedFromTheTimingMenu();
    void clickMenuAndTheTimeOfDayFix();
    void timeOfDayFixOfACompetitorWithThreeRuns();
    void noImpulseTakenWhileADNFIsAskedBack();
    void practiceKeysOnTheCheckBoxes();
    void dragRaceTakesNoImpulseWhileADNFIsAskedBack();
    void laneColoursOfBothScreens();

private:
    void StartDualScreen();
    TestEnv* env = nullptr;
    RunningProgram* program = nullptr;
    DialogScript* script = nullptr;
};

void TestDualCourseWindow::init() {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    env = new TestEnv;
    ResetNetSettings();
    program = new RunningProgram;
    script = new DialogScript;
    program->Start(*script);
    QVERIFY(!QTest::currentTestFailed());
    QVERIFY(DualCourseForm);
    MainForm->HeaderPage->RaceTypeRadio->findChildren<QRadioButton*>().at(1)->click();
    script->Clear();
}

void TestDualCourseWindow::cleanup() {
    if (DualCourseForm)
        DualCourseForm->hide(); // a test that ends with somebody on course: the program may close
    if (DualDragCourseForm)
        DualDragCourseForm->hide();
    delete program;
    delete script;
    delete env;
}

void TestDualCourseWindow::StartDualScreen() {
    QVERIFY(MainForm->DualCourseTiming1->isEnabled());
    script->Answer(mrOk, "Never use practice times as real times!");
    MainForm->DualCourseTiming1->trigger();
    QVERIFY(DualCourseForm->isVisible());
}

void TestDualCourseWindow::openedFromTheTimingMenu() {
    QCOMPARE(TimingScreens::Get(TimingScreenKind::DualCourse), static_cast<TimingScreen*>(&DualCourseForm->Model()));
    StartDualScreen();
    DualCourseModel& model = DualCourseForm->Model();
    QVERIFY(DualCourseForm->DualCourseTimer->isActive());
    QVERIFY(model.PracticeMode);
    QVERIFY(DualCourseForm->Side[DualLeft].PracticeStartButton->isVisible());
    QVERIFY(TimingLogLines[TimingLogCount - 2].endsWith(QStringLiteral(" Starting Timing - Dual Course")));
    QCOMPARE(DualCourseForm->Side[DualLeft].StartGrid->Cell(0, 1), QStringLiteral("FA"));
    QCOMPARE(DualCourseForm->Side[DualRight].StartGrid->Cell(0, 1), QStringLiteral("FB"));
    QCOMPARE(DualCourseForm->Side[DualRight].StartGrid->Cell(3, 0), QStringLiteral("   Red   "));
    QCOMPARE(DualCourseForm->Side[DualRight].StartGrid->Cell(4, 0), QStringLiteral(">> Blue <<"));
    // The open rules: the same screen again, and another screen while this one shows.
    script->Answer(mrOk, "Already Timing!");
    MainForm->DualCourseTiming1->trigger();
    script->Answer(mrOk, "Timing already being used");
    MainForm->SingleCourseTiming1Click();
    QCOMPARE(script->Pending(), 0);

    // A practice start on the right (F11 on a list) keeps the screen open until the course is clear.
    QTest::keyClick(DualCourseForm->Side[DualLeft].FinishedGrid, Qt::Key_F11);
    QVERIFY(model.BibOnCourse("FB"));
    DualCourseForm->DualCourseTimerTimer();
    QCOMPARE(DualCourseForm->Side[DualRight].OnCourseGrid->Cell(0, 7), QStringLiteral("FB"));
    script->Answer(mrOk, "You cannot exit the timing screen until the course is cleared");
    DualCourseForm->CloseButton->click();
    QVERIFY(DualCourseForm->isVisible());
    QTest::qWait(1100); // a practice finish is a whole second after the start
    DualCourseForm->Side[DualRight].PracticeFinishButton->click();
    QCOMPARE(DualCourseForm->Side[DualRight].FinishedGrid->Cell(0, 1), QStringLiteral("FB"));
    DualCourseForm->CloseButton->click();
    QVERIFY(!DualCourseForm->isVisible());
    QCOMPARE(Slot("FB"), 0);
    QCOMPARE(script->Unexpected(), 0);
}

void TestDualCourseWindow::clickMenuAndTheTimeOfDayFix() {
    // The starts a minute ago by the PC clock, so the running times shown are real ones.
    const qint32 TenAM = NowMS() / 1000 * 1000 - 60000;
    if (TenAM < 0 || TenAM > 86400000 - 600000)
        QSKIP("too close to midnight");
    const auto text = [](qint32 ms) { return MSToTimeText(ms, 12, 3).trimmed(); };
    AddRacers(3);
    StartDualScreen();
    DualCourseModel& model = DualCourseForm->Model();
    model.PutOnStartLine(DualLeft, "1");
    model.StartReceived(DualLeft, 0, TenAM, TenAM);
    model.PutOnStartLine(DualLeft, "2");
    model.StartReceived(DualLeft, 0, TenAM + 10000, TenAM + 10000);
    model.PutOnStartLine(DualRight, "3");
    DualCourseForm->DrawAll();
    ModalScript modal;

    // The one on course longest (row 7) was passed by the one above it; DSQ from the menu.
    modal.Then<TTimingPopUpForm>([](TTimingPopUpForm& menu) {
        QCOMPARE(menu.windowTitle(), QStringLiteral("Bib - 1"));
        QVERIFY(menu.DNFLabel->isEnabled() && menu.DSQLabel->isEnabled());
        QVERIFY(!menu.PassedBibLabel->isEnabled());
        QVERIFY(menu.PassedByLabel->isEnabled());
        QCOMPARE(menu.PassedByLabel->text(), QStringLiteral("&Was passed by bib 2"));
        QVERIFY(menu.SwapWithStartLabel->isEnabled());
        QVERIFY(!menu.SwapWithFinisherLabel->isEnabled());
        QVERIFY(!DualCourseForm->DualCourseTimer->isActive()); // the poll waits while the menu is open
        menu.DSQLabel->click();
    });
    DualCourseForm->OnCourseGridClick(DualLeft, 7);
    QCOMPARE(Race.Comp[Slot("1")].Times[0].Status, StatusDSQ);
    QVERIFY(DualCourseForm->DualCourseTimer->isActive());
    // The one above offers "Passed bib 1"; the DSQ caption follows each competitor's last run.
    modal.Then<TTimingPopUpForm>([](TTimingPopUpForm& menu) {
        QCOMPARE(menu.PassedBibLabel->text(), QStringLiteral("&Passed bib 1"));
        QVERIFY(!menu.PassedByLabel->isEnabled());
        QCOMPARE(menu.DSQLabel->text(), QStringLiteral("DS&Q"));
        menu.CancelLabel->click();
    });
    DualCourseForm->OnCourseGridClick(DualLeft, 5);
    // A start list offers neither DNF nor DSQ nor the swap with the start.
    modal.Then<TTimingPopUpForm>([](TTimingPopUpForm& menu) {
        QCOMPARE(menu.windowTitle(), QStringLiteral("Bib - 3"));
        QVERIFY(!menu.DNFLabel->isEnabled() && !menu.DSQLabel->isEnabled());
        QVERIFY(!menu.SwapWithStartLabel->isEnabled());
        QVERIFY(menu.EditLabel->isEnabled());
        menu.close();
    });
    DualCourseForm->StartGridClick(DualRight, 1);
    QCOMPARE(model.ActiveCourse, 2);
    QCOMPARE(modal.Pending(), 0);

    // Bib 1, back on course, finishes after 50 s; the backup watch says 57.25 s (the eye missed it). The TOD
    // fix from the finished list takes the time the operator noted in the log.
    model.CompMenuAction(CompMenuCode::DSQ, DualMenuGrid::LeftOnCourse, 7, "1");
    model.FinishReceived(DualLeft, 0, TenAM + 50000);
    AddToLog(QStringLiteral("Red Finish ") + text(TenAM + 57250) + QStringLiteral(" from the backup watch"), false);
    DualCourseForm->DrawAll();
    Screenshot(*DualCourseForm, QStringLiteral("dualcourse.png"));
    modal.Then<TTimingPopUpForm>([](TTimingPopUpForm& menu) {
        QVERIFY(menu.TODFixLabel->isEnabled());
        menu.TODFixLabel->click();
    });
    modal.Then<TTODFixForm>([&](TTODFixForm& fix) {
        QCOMPARE(fix.CompLabel->text(), QStringLiteral("Bib: 1   ") + CompetitorName(Race.Comp[Slot("1")]));
        QCOMPARE(fix.RunLabel->text(), QStringLiteral("Run 1 Red"));
        QCOMPARE(fix.FinishLabel->text().trimmed(), text(TenAM + 50000));
        int row = -1;
        for (int r = 0; r < TODFixRows; ++r)
            if (fix.TODGrid->Cell(1, r).startsWith(QStringLiteral("Red Finish ") + text(TenAM + 57250)))
                row = r;
        QVERIFY(row >= 0);
        QCOMPARE(fix.TODGrid->Cell(0, row - 2), QStringLiteral("  Finish->>"));
        fix.TODGridMouseMove(row);
        QVERIFY(fix.Panel1->isVisible());
        QCOMPARE(fix.PLabel1->text(), QStringLiteral("This Finish creates a valid elapsed of"));
        QCOMPARE(fix.PLabel2->text().trimmed(), QStringLiteral("57.25"));
        Screenshot(fix, QStringLiteral("todfix.png"));
        fix.TODGridMouseDown(row);
        QCOMPARE(fix.FinishLabel->text().trimmed(), text(TenAM + 57250));
        QCOMPARE(fix.TODGrid->Cell(0, row), QString()); // the hand-noted line names nobody
        QVERIFY(!fix.Up1Button->isEnabled());
        fix.OKButton->click();
    });
    DualCourseForm->FinishedGridClick(DualLeft, 1);
    QCOMPARE(modal.Pending(), 0);
    QCOMPARE(Race.Comp[Slot("1")].Times[0].Finish, TenAM + 57250);
    QCOMPARE(Race.Comp[Slot("1")].Times[0].Status, StatusFinished);
    QCOMPARE(script->Unexpected(), 0);
}

// The run dialog lists every run and fits them; the run chosen is the one the fix works on.
void TestDualCourseWindow::timeOfDayFixOfACompetitorWithThreeRuns() {
    AddRacers(1);
    CompType& comp = Race.Comp[Slot("1")];
    for (int course : {0, 1, 0}) {
        TimeType run;
        run.Course = course;
        run.Status = StatusFinished;
        run.Start = 36000000 + course * 1000;
        run.Finish = run.Start + 45000;
        comp.Times.append(run);
    }
    ModalScript modal;
    modal.Then<TTODFixForm>([](TTODFixForm& fix) {
        QCOMPARE(fix.RunLabel->text(), QStringLiteral("Run 2 Red"));
        QVERIFY(fix.ChangeRunButton->isEnabled());
        fix.OKButton->click();
    });
    modal.Then<TTODFixSelectRunForm>([](TTODFixSelectRunForm& runs) {
        QCOMPARE(runs.windowTitle(), QStringLiteral("TOD Fix - Select Run"));
        QCOMPARE(runs.Items.size(), 3);
        QCOMPARE(runs.height(), 3 * 22 + 66);
        QVERIFY(runs.Items[1].startsWith(QStringLiteral("Run 1 Blue  ")));
        runs.ChooseItem(2);
    });
    emit MainForm->TODFixRequested(Slot("1"));
    QCOMPARE(modal.Pending(), 0);
    QCOMPARE(modal.Shown, (QStringList{"TODFixForm", "TODFixSelectRunForm"}));
}

void TestDualCourseWindow::noImpulseTakenWhileADNFIsAskedBack() {
    const qint32 now = NowMS() / 1000 * 1000;
    if (now < 120000 || now > 86400000 - 120000)
        QSKIP("too close to midnight");
    AddRacers(2);
    StartDualScreen();
    DualCourseModel& model = DualCourseForm->Model();
    model.PutOnStartLine(DualLeft, "1");
    model.StartReceived(DualLeft, 0, now - 60000, now - 60000);
    model.PutOnStartLine(DualLeft, "2");
    model.StartReceived(DualLeft, 0, now - 10000, now - 10000);
    model.SetDNF(DualMenuGrid::LeftOnCourse, "2");
    QCOMPARE(model.Trash.size(), 1);
    // Bib 1 is past the maximum time: a tick while bib 2 is asked back would put bib 1 at the top of the list.
    model.MaximumTime = 30000;
    QString asked;
    DialogHandler previous = SetDialogHandler([&](const DialogRequest& request) {
        asked = request.text;
        DualCourseForm->DualCourseTimerTimer();
        return DialogReply{mrYes, QString()};
    });
    DualCourseForm->TrashGridClick(1);
    SetDialogHandler(previous);
    QCOMPARE(asked, QStringLiteral("Bib 2\r\rUndo DNF and put back on course ?"));
    QVERIFY(model.BibOnCourse("2"));
    QVERIFY(model.Trash.isEmpty());
    // The next tick takes bib 1 off by the maximum time and leaves bib 2 on course.
    DualCourseForm->DualCourseTimerTimer();
    QVERIFY(!model.BibOnCourse("1"));
    QVERIFY(model.BibOnCourse("2"));
    QCOMPARE(model.Trash.size(), 1);
    QCOMPARE(model.Trash[0].Bib, QStringLiteral("1"));
    QCOMPARE(script->Unexpected(), 0);
}

void TestDualCourseWindow::practiceKeysOnTheCheckBoxes() {
    StartDualScreen();
    DualCourseModel& model = DualCourseForm->Model();
    QTest::keyClick(DualCourseForm->ShowTeamCheckbox, Qt::Key_F9);
    QVERIFY(model.BibOnCourse("FA"));
    QTest::keyClick(DualCourseForm->LargeTextCheckBox, Qt::Key_F11);
    QVERIFY(model.BibOnCourse("FB"));
}

// The drag race screen shares the lanes' window: it too takes no impulse while a DNF is asked back, and the focus
// goes back to the start line's row.
void TestDualCourseWindow::dragRaceTakesNoImpulseWhileADNFIsAskedBack() {
    const qint32 now = NowMS() / 1000 * 1000;
    if (now < 120000 || now > 86400000 - 120000)
        QSKIP("too close to midnight");
    AddRacers(2);
    if (!MainForm->HeaderPage->RollingDragRaceCheckBox->isChecked())
        MainForm->HeaderPage->RollingDragRaceCheckBox->click();
    QVERIFY(MainForm->DualrollingDragRaceTiming1->isVisible());
    script->Answer(mrOk, "Never use practice times as real times!");
    MainForm->DualrollingDragRaceTiming1->trigger();
    QVERIFY(DualDragCourseForm->isVisible());
    DualDragCourseModel& model = DualDragCourseForm->Model();
    // The focus is on the left start line's one row.
    QCOMPARE(DualDragCourseForm->Lane[DualLeft].StartGrid->Row(), 1);
    QCOMPARE(DualDragCourseForm->Lane[DualLeft].StartGrid->Col(), 0);
    model.PutOnStartLine(DualLeft, "1");
    model.LaneStart(DualLeft, 0, now - 60000, now - 60000, 0);
    model.PutOnStartLine(DualLeft, "2");
    model.LaneStart(DualLeft, 0, now - 10000, now - 10000, 0);
    model.SetLaneDNF(DualLeft, "2");
    QCOMPARE(model.Trash.size(), 1);
    // Car 1 is past the maximum time: a tick while car 2 is asked back would put car 1 at the top of the list.
    model.MaximumTime = 30000;
    QString asked;
    DialogHandler previous = SetDialogHandler([&](const DialogRequest& request) {
        asked = request.text;
        DualDragCourseForm->DualCourseTimerTimer();
        return DialogReply{mrYes, QString()};
    });
    DualDragCourseForm->TrashGridClick(1);
    SetDialogHandler(previous);
    QCOMPARE(asked, QStringLiteral("Bib 2\r\rUndo DNF and put back on course ?"));
    QVERIFY(model.BibOnCourse("2"));
    QVERIFY(model.Trash.isEmpty());
    // The next tick takes car 1 off by the maximum time and leaves car 2 on course.
    DualDragCourseForm->DualCourseTimerTimer();
    QVERIFY(!model.BibOnCourse("1"));
    QVERIFY(model.BibOnCourse("2"));
    QCOMPARE(model.Trash.size(), 1);
    QCOMPARE(model.Trash[0].Bib, QStringLiteral("1"));
    QCOMPARE(DualDragCourseForm->Lane[DualLeft].StartGrid->Row(), 1);
    QCOMPARE(script->Unexpected(), 0);
}

// Each lane takes its course's colour: the dual course screen gives the lane's panel the captions' colour too,
// the drag race screen only the colour; the three boxes of both carry black or white captions.
void TestDualCourseWindow::laneColoursOfBothScreens() {
    MainForm->HeaderPage->Course1Edit->setText(QStringLiteral("Red"));
    MainForm->HeaderPage->Course2Edit->setText(QStringLiteral("Yellow"));
    QCOMPARE(RaceHeader.Course1Edit, QStringLiteral("Red"));
    QCOMPARE(RaceHeader.Course2Edit, QStringLiteral("Yellow"));
    const QString red = QStringLiteral("QGroupBox { background-color: #ff0000; color: white; }");
    const QString yellow = QStringLiteral("QGroupBox { background-color: #ffff00; color: black; }");

    StartDualScreen();
    for (const auto& [side, css] : {std::pair{DualLeft, red}, std::pair{DualRight, yellow}}) {
        const DualSideControls& c = DualCourseForm->Side[side];
        for (QGroupBox* b : {c.TopPanel, c.StartBox, c.OnCourseBox, c.FinishedBox})
            QCOMPARE(b->styleSheet(), css);
    }
    QVERIFY(DualCourseForm->close());

    if (!MainForm->HeaderPage->RollingDragRaceCheckBox->isChecked())
        MainForm->HeaderPage->RollingDragRaceCheckBox->click();
    script->Answer(mrOk, "Never use practice times as real times!");
    MainForm->DualrollingDragRaceTiming1->trigger();
    QVERIFY(DualDragCourseForm->isVisible());
    for (const auto& [side, css] : {std::pair{DualLeft, red}, std::pair{DualRight, yellow}}) {
        const DualSideControls& c = DualDragCourseForm->Lane[side];
        QCOMPARE(c.TopPanel->styleSheet(), css.left(css.indexOf(QStringLiteral(" color:"))) + QStringLiteral(" }"));
        for (QGroupBox* b : {c.StartBox, c.OnCourseBox, c.FinishedBox})
            QCOMPARE(b->styleSheet(), css);
    }
    QCOMPARE(script->Unexpected(), 0);
}

QTEST_MAIN(TestDualCourseWindow)
#include "tstgui_dualcourse.moc"
