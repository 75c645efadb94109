// A dual race timed in the running program: a simulated four-input timer on a pty starts and finishes
// competitors on both courses of the dual course screen; the results reach the scoreboard on a second pty, the
// live-results stand-in receives who is on course on which course and then the results, and the race file holds
// the runs and the log. A wrong finish is then repaired from the log with the time-of-day fix.

#include "mainwindow/CompetitorGrid.h"
#include "mainwindow/HeaderPage.h"
#include "mainwindow/Main.h"
#include "mainwindow/RadioGroup.h"
#include "online/LiveResultsPage.h"
#include "online/LiveResultsRecords.h"
#include "platform/NetSettings.h"
#include "race/GeneralLib.h"
#include "race/GeneralLibResults.h"
#include "race/Lib.h"
#include "race/RaceHeader.h"
#include "race/SetDataPath.h"
#include "race/TimingLogData.h"
#include "race/XMLFiles.h"
#include "support/DialogScript.h"
#include "support/LiveResultsStandIn.h"
#include "support/LoopbackHttpServer.h"
#include "support/RaceFixtures.h"
#include "support/TestEnv.h"
#include "support/TimerAndBoardPorts.h"
#include "support/TimerSimulator.h"
#include "support/gui/ModalScript.h"
#include "support/gui/RunningProgram.h"
#include "timerinput/Recorder.h"
#include "timerinput/TimerConnection.h"
#include "timerinput/TimerModels.h"
#include "timing/DualCourse.h"
#include "timing/TODFix.h"
#include "timing/TODFixModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTime>
#include <QTimer>

namespace {
constexpr qint32 Multiplier = 104729;

QStringList SentTexts(const LoopbackHttpServer& server) {
    QStringList texts;
    for (const RecordedRequest& r : server.Requests())
        texts << QString::fromLatin1(r.body.mid(r.body.indexOf("&s=") + 3));
    return texts;
}

QString Id(const QString& bib) {
    int slot = 0;
    return FindCompetitor(bib, slot) ? Race.Comp[slot].BVID : QString();
}

int Slot(const QString& bib) {
    int slot = 0;
    return FindCompetitor(bib, slot) ? slot : 0;
}

qint32 TimeOfDay() {
    return QTime::currentTime().msecsSinceStartOfDay();
}
} // namespace

class TestDualCourseRace : public QObject {
    Q_OBJECT
private slots:
    void dualRaceFromTheSimulatorToTheFileTheBoardAndTheLiveResults();
};

void TestDualCourseRace::dualRaceFromTheSimulatorToTheFileTheBoardAndTheLiveResults() {
    if (QTime::currentTime() > QTime(23, 58))
        QSKIP("the run would cross midnight");
    TestEnv env;
    ResetNetSettings();
    LoopbackHttpServer server;
    AnswerLiveResultsPosts(server, Multiplier);
    RunningProgram program;
    DialogScript script;
    program.Start(script);
    QVERIFY(!QTest::currentTestFailed());
    PointLiveResultsAt(server, Multiplier);

    // An ALGE TIMY on port 3, its channels 1..4 the left start and finish and the right start and finish; an
    // Infomaster board (one line of 8 characters) on port 4.
    TimerAndBoardPorts ports;
    QVERIFY(ports.Open(2));
    const TimerSimulator timer(TimerSimulator::Serial, TimerModel::TIMY);

    // A registered dual race of four racers.
    MainForm->HeaderPage->RaceTypeRadio->findChildren<QRadioButton*>().at(1)->click();
    MainForm->HeaderPage->RTCountryCombo->setEditText("USA");
    MainForm->HeaderPage->RTStateCombo->setEditText("Vermont");
    MainForm->HeaderPage->BVResortEdit->setText("Pine Hill");
    MainForm->HeaderPage->HeaderLine1->setText("Parallel Cup");
    AddRacers(4);
    if (!LiveResultsPage->BVSendDataCheckbox->isChecked())
        LiveResultsPage->BVSendDataCheckbox->click();
    else
        LiveResultsPage->HideAndShowBV();
    QVERIFY(MainForm->BVTimer->isActive());

    script.Clear();
    MainForm->DualCourseTiming1->trigger();
    QVERIFY(DualCourseForm->isVisible());
    DualCourseModel& model = DualCourseForm->Model();
    QVERIFY(!model.PracticeMode);

    // Bib 1 on the red course and bib 2 on the blue one, started by the timer with their bibs.
    const qint32 start1 = TimeOfDay();
    QVERIFY(ports.timerPty.Send(timer.Line(1, start1, "1")));
    const qint32 start2 = start1 + 300;
    QVERIFY(ports.timerPty.Send(timer.Line(3, start2, "2")));
    QTRY_VERIFY_WITH_TIMEOUT(model.BibOnCourse("1") && model.BibOnCourse("2"), 3000);
    // The on-course record names each course.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            for (const QString& t : SentTexts(server))
                if (t.startsWith("*=OC") && t.contains(Id("1")) && t.contains(Id("2")))
                    return true;
            return false;
        }(),
        20000);

    // The finishes, 1.5 s apart on each side; the blue finish is wrongly early by a second, and the operator noted
    // the right time from the backup watch.
    QTest::qWait(1500);
    const qint32 finish1 = TimeOfDay();
    QVERIFY(ports.timerPty.Send(timer.Line(2, finish1)));
    const qint32 finish2 = finish1 + 200;
    QVERIFY(ports.timerPty.Send(timer.Line(4, finish2)));
    QTRY_VERIFY_WITH_TIMEOUT(!model.BibOnCourse("1") && !model.BibOnCourse("2"), 3000);
    QCOMPARE(model.Sides[DualLeft].Finished, QStringList{"1"});
    QCOMPARE(model.Sides[DualRight].Finished, QStringList{"2"});
    const CompType& c1 = Race.Comp[Slot("1")];
    const CompType& c2 = Race.Comp[Slot("2")];
    QCOMPARE(c1.Times.size(), 1);
    QCOMPARE(c1.Times[0].Course, 0);
    QCOMPARE(c2.Times[0].Course, 1);
    QCOMPARE(c1.Times[0].Start, start1);
    QCOMPARE(c2.Times[0].Finish, finish2);
    QCOMPARE(ResultTime(c1, 1), (finish1 - start1) / 10 * 10);

    // The board shows both results (one board: both go to it, one after the other).
    QString board;
    const QString result1 = TrimText(MSToTimeText(ResultTime(c1, 1), 8, 2));
    const QString result2 = TrimText(MSToTimeText(ResultTime(c2, 1), 8, 2));
    QTRY_VERIFY_WITH_TIMEOUT((board += ports.Board()).contains(result1), 10000);
    QTRY_VERIFY2_WITH_TIMEOUT((board += ports.Board()).contains(result2), qPrintable(board), 25000);

    // The live results get both results, each under its course, and an empty on-course record.
    QTRY_VERIFY_WITH_TIMEOUT(SentTexts(server).contains("*=OC"), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(SentTexts(server).join('\n').contains("r=1=" + ResultTimeText(c2, 1).trimmed()), 20000);

    // The TOD fix from the main window: bib 2's finish from the operator's line.
    const qint32 watch = finish2 + 1000;
    AddToLog("Blue Finish " + MSToTimeText(watch, 12, 3).trimmed() + " backup watch", false);
    CompetitorGrid->SetCurrentRow(Slot("2"));
    ModalScript modal;
    modal.Then<TTODFixForm>([&](TTODFixForm& fix) {
        QCOMPARE(fix.RunLabel->text(), QStringLiteral("Run 1 Blue"));
        const int line = int(TODFix().LogLineText.size()) - 1;
        QVERIFY(TODFix().Take(line));
        fix.OKButton->click();
    });
    MainForm->TODFixButtonClick();
    QCOMPARE(modal.Pending(), 0);
    QCOMPARE(c2.Times[0].Finish, watch);

    // The race file holds both runs and the log, the finish as repaired.
    DualCourseForm->close();
    QVERIFY(!DualCourseForm->isVisible());
    QVERIFY(SaveRaceFile(QString()));
    QFile file(RaceHeader.FileNameLabel);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString saved = QString::fromLatin1(file.readAll());
    QVERIFY(saved.contains("Starting Timing - Dual Course"));
    QVERIFY(saved.contains("Red Start " + MSToTimeText(start1, 12, 3) + " bib 1    run 1"));
    QVERIFY(saved.contains("Blue Finish " + MSToTimeText(finish2, 12, 3) + " bib 2    run 1"));
    QVERIFY(saved.contains(QString::number(watch)));
    const QString path = RaceHeader.FileNameLabel;
    ClearRace(Race);
    QVERIFY(LoadRaceFile(path));
    QCOMPARE(Race.Comp[Slot("2")].Times[0].Finish, watch);
    QCOMPARE(Race.Comp[Slot("2")].Times[0].Course, 1);
    QCOMPARE(Race.Comp[Slot("1")].Times[0].Status, StatusFinished);
    QCOMPARE(script.Unexpected(), 0);
    ResetTimerLink();
    program.Stop();
    ResetNetSettings();
}

QTEST_MAIN(TestDualCourseRace)
#include "tstgui_dualcourserace.moc"
