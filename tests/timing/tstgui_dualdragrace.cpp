// A rolling drag race timed in the running program: a simulated timer with microsecond times on a pty sends
// both lanes' starts, the trap eyes and the finishes to the drag race screen opened from the Timing menu; the
// race file holds every field the drag race report reads, and the screen's window is photographed for the docs.

#include "mainwindow/HeaderPage.h"
#include "mainwindow/Main.h"
#include "mainwindow/RadioGroup.h"
#include "platform/PortCatalog.h"
#include "platform/StringGrid.h"
#include "race/GeneralLib.h"
#include "race/GeneralLibResults.h"
#include "race/Lib.h"
#include "race/RaceHeader.h"
#include "race/SetDataPath.h"
#include "race/TimingLogData.h"
#include "race/XMLFiles.h"
#include "support/DialogScript.h"
#include "support/PtyPair.h"
#include "support/RaceFixtures.h"
#include "support/TestEnv.h"
#include "support/TimerSimulator.h"
#include "support/gui/RunningProgram.h"
#include "timerinput/InputMappingData.h"
#include "timerinput/Recorder.h"
#include "timerinput/TimerConnection.h"
#include "timerinput/TimerModels.h"
#include "timerinput/TimerSettings.h"
#include "timing/DualDragCourse.h"

#include "displays/DualCourseAnnouncer.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <QTime>

namespace {
int Slot(const QString& bib) {
    int slot = 0;
    return FindCompetitor(bib, slot) ? slot : 0;
}
} // namespace

class TestDualDragRace : public QObject {
    Q_OBJECT
private slots:
    void dragRaceFromTheSimulatorToTheRaceFile();
};

void TestDualDragRace::dragRaceFromTheSimulatorToTheRaceFile() {
    if (QTime::currentTime() > QTime(23, 58))
        QSKIP("the run would cross midnight");
    TestEnv env;
    RunningProgram program;
    DialogScript script;
    program.Start(script);
    QVERIFY(!QTest::currentTestFailed());

    // A timer with six decimals on port 3: channels 1..4 the lanes' starts and finishes, 5 and 6 the ends of
    // speed trap 1, 7 and 8 the starts of speed trap 2.
    PtyPair timerPty;
    QVERIFY(timerPty.ListAs(DataFolder, 3, "timer"));
    Ports().Reload();
    PortChoices choices;
    choices.TimerPort = 3;
    choices.Model = TimerModel::CP520;
    QVERIFY(TimerLink().ConfigurePorts(choices).TimerOpen);
    InputMappingFields fields = MappingFieldsOf(TimerSettings().Working());
    for (int c = 1; c <= 16; ++c)
        fields.Map[2][c] = qint8(c <= 4 ? c : 0);
    fields.DSTLSt[1] = 1;
    fields.DSTRSt[1] = 3;
    fields.DSTLFini[1] = 5;
    fields.DSTRFini[1] = 6;
    fields.DSTLSt[2] = 7;
    fields.DSTRSt[2] = 8;
    fields.DSTLFini[2] = 2;
    fields.DSTRFini[2] = 4;
    TimerSettings().SetMappingAndTraps(fields);
    for (int input = 1; input <= 2; ++input)
        TimerSettings().SetLockout(1, input, 0);
    Recorder().TimerConnectionOpen = true;
    const TimerSimulator timer(TimerSimulator::Serial, TimerModel::CP520);

    // A dual race, rolling drag race, two 60 ft traps, four racers.
    MainForm->HeaderPage->RaceTypeRadio->findChildren<QRadioButton*>().at(1)->click();
    if (!MainForm->HeaderPage->RollingDragRaceCheckBox->isChecked())
        MainForm->HeaderPage->RollingDragRaceCheckBox->click();
    QVERIFY(RaceHeader.RollingDragRaceCheckBox);
    MainForm->HeaderPage->HeaderLine1->setText("Drag Night");
    Race.Intermediates.NumST = 2;
    Race.Intermediates.STLength[1] = 6000;
    Race.Intermediates.STLength[2] = 6000;
    AddRacers(4);

    script.Clear();
    QVERIFY(MainForm->DualrollingDragRaceTiming1->isEnabled());
    MainForm->DualrollingDragRaceTiming1->trigger();
    QVERIFY(DualDragCourseForm->isVisible());
    // The display menu opens the display windows, which follow the screen.
    QMenu* announcer = nullptr;
    for (QMenu* sub : DualDragCourseForm->DigitalScoreboardPopup->findChildren<QMenu*>())
        if (sub->title() == QStringLiteral("Announcer Screen"))
            announcer = sub;
    QVERIFY(announcer && announcer->actions().size() >= 2);
    QVERIFY(announcer->actions()[0]->isEnabled());
    announcer->actions()[0]->trigger();
    QVERIFY(DualCourseAnnouncerForm && DualCourseAnnouncerForm->isVisible());
    emit announcer->aboutToShow(); // the entries follow the window as the menu opens
    QVERIFY(announcer->actions()[1]->isEnabled());
    announcer->actions()[1]->trigger();
    QVERIFY(!DualCourseAnnouncerForm->isVisible());
    QVERIFY(DualDragCourseForm->windowTitle().startsWith("Dual \"rolling\"Drag Race Timing - "));
    DualDragCourseModel& model = DualDragCourseForm->Model();
    QVERIFY(!model.PracticeMode);
    model.PutOnStartLine(DualLeft, "1");
    model.PutOnStartLine(DualRight, "2");

    // Times of day a little ahead, so the PC's own clock is never behind the timer's.
    const qint32 t0 = QTime::currentTime().msecsSinceStartOfDay() + 100;
    const auto send = [&](int channel, qint32 ms, int micro) {
        QVERIFY(timerPty.Send(timer.Line(channel, ms, {}, micro)));
    };
    send(1, t0, 0);
    send(3, t0 + 100, 0);
    QTRY_VERIFY_WITH_TIMEOUT(model.BibOnCourse("1") && model.BibOnCourse("2"), 3000);
    send(5, t0 + 500, 0); // 0.5 s through trap 1: 81.81 mph
    send(6, t0 + 700, 0); // 0.6 s: 68.18 mph
    send(7, t0 + 1850, 0);
    send(8, t0 + 2950, 0);
    QTest::qWait(300);
    send(2, t0 + 2250, 0); // 0.4 s through trap 2: 102.27 mph; E.T. 1.75
    send(4, t0 + 3400, 0); // 0.45 s: 90.90 mph; E.T. 2.70
    QTRY_VERIFY_WITH_TIMEOUT(!model.BibOnCourse("1") && !model.BibOnCourse("2"), 3000);
    QCOMPARE(model.FinishedBib(DualLeft, 1), QStringLiteral("1"));
    QCOMPARE(model.FinishedBib(DualRight, 1), QStringLiteral("2"));
    const TimeType& left = Race.Comp[Slot("1")].Times.last();
    QCOMPARE(left.MicroEndOfSpeed[1] - left.MicroStartOfSpeed[1], qint64(500000));
    QCOMPARE(EntryResultTime(left), 1750);
    QCOMPARE(EntryResultTime(Race.Comp[Slot("2")].Times.last()), 2700);
    QTRY_COMPARE_WITH_TIMEOUT(DualDragCourseForm->Lane[DualLeft].FinishedGrid->Cell(4, 1), QStringLiteral("     1.75"),
                              2000);
    QCOMPARE(DualDragCourseForm->Lane[DualLeft].FinishedGrid->Cell(5, 1), QStringLiteral("102.27 mph"));
    QCOMPARE(DualDragCourseForm->Lane[DualRight].FinishedGrid->Cell(3, 1), QStringLiteral(" 68.18 mph"));
    // The pair result reaches the timing log on the next second.
    QTRY_VERIFY_WITH_TIMEOUT(TimingLogLines.contains("#1 finished 1.150 ahead of #2"), 3000);

    // A picture for the documentation when GONDREL_SCREENSHOTS names a folder.
    const QString shots = qEnvironmentVariable("GONDREL_SCREENSHOTS");
    if (!shots.isEmpty())
        QVERIFY(DualDragCourseForm->grab().save(shots + QStringLiteral("/dualdrag.png")));

    // The race file holds the runs with the trap times the drag race report reads.
    DualDragCourseForm->close();
    QVERIFY(!DualDragCourseForm->isVisible());
    QVERIFY(SaveRaceFile(QString()));
    const QString path = RaceHeader.FileNameLabel;
    ClearRace(Race);
    QVERIFY(LoadRaceFile(path));
    const TimeType& saved = Race.Comp[Slot("2")].Times.last();
    QCOMPARE(saved.Course, 1);
    QCOMPARE(saved.Status, StatusFinished);
    QCOMPARE(saved.MicroStartOfSpeed[1], qint64(t0 + 100) * 1000);
    QCOMPARE(saved.MicroEndOfSpeed[1], qint64(t0 + 700) * 1000);
    QCOMPARE(saved.MicroStartOfSpeed[2], qint64(t0 + 2950) * 1000);
    QCOMPARE(saved.MicroEndOfSpeed[2], qint64(t0 + 3400) * 1000);
    QCOMPARE(EntryResultTime(saved), 2700);
    QCOMPARE(SpeedText(saved, 1), QStringLiteral(" 68.18 mph"));
    QCOMPARE(Slot("FA"), 0); // the forerunners left with the screen
    QVERIFY(TimingLogLines.contains("#1 finished 1.150 ahead of #2"));
    QCOMPARE(script.Unexpected(), 0);
    ResetTimerLink();
    program.Stop();
}

QTEST_MAIN(TestDualDragRace)
#include "tstgui_dualdragrace.moc"
