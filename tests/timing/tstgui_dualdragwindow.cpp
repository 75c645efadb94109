// The drag race screen's window in the running program, where it shares its lanes' handling with the dual
// course screen: no impulse is taken while a DNF is asked back, and the focus goes back to the start line's row.

#include "mainwindow/HeaderPage.h"
#include "mainwindow/Main.h"
#include "mainwindow/RadioGroup.h"
#include "platform/Dialogs.h"
#include "platform/NetSettings.h"
#include "platform/StringGrid.h"
#include "race/GeneralLib.h"
#include "race/Lib.h"
#include "support/DialogScript.h"
#include "support/RaceFixtures.h"
#include "support/TestEnv.h"
#include "support/gui/RunningProgram.h"
#include "timing/DualDragCourse.h"

#include <QAction>
#include <QCheckBox>
#include <QRadioButton>
#include <QTest>

class TestDualDragWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void noImpulseTakenWhileADNFIsAskedBack();

private:
    void StartDragScreen();
    TestEnv* env = nullptr;
    RunningProgram* program = nullptr;
    DialogScript* script = nullptr;
};

void TestDualDragWindow::init() {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    env = new TestEnv;
    ResetNetSettings();
    program = new RunningProgram;
    script = new DialogScript;
    program->Start(*script);
    QVERIFY(!QTest::currentTestFailed());
    QVERIFY(DualDragCourseForm);
    MainForm->HeaderPage->RaceTypeRadio->findChildren<QRadioButton*>().at(1)->click();
    if (!MainForm->HeaderPage->RollingDragRaceCheckBox->isChecked())
        MainForm->HeaderPage->RollingDragRaceCheckBox->click();
    script->Clear();
}

void TestDualDragWindow::cleanup() {
    if (DualDragCourseForm)
        DualDragCourseForm->hide(); // a test that ends with somebody on course: the program may close
    delete program;
    delete script;
    delete env;
}

void TestDualDragWindow::StartDragScreen() {
    QVERIFY(MainForm->DualrollingDragRaceTiming1->isVisible());
    script->Answer(mrOk, "Never use practice times as real times!");
    MainForm->DualrollingDragRaceTiming1->trigger();
    QVERIFY(DualDragCourseForm->isVisible());
}

void TestDualDragWindow::noImpulseTakenWhileADNFIsAskedBack() {
    const qint32 now = NowMS() / 1000 * 1000;
    if (now < 120000 || now > 86400000 - 120000)
        QSKIP("too close to midnight");
    AddRacers(2);
    StartDragScreen();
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

QTEST_MAIN(TestDualDragWindow)
#include "tstgui_dualdragwindow.moc"
