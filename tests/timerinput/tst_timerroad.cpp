// Every serial model's line, written by the simulated timer to a pty listed as the timer's port, becomes the
// right row of the test grid through the receive path, the model's parser and the recorder.

#include "platform/PortCatalog.h"
#include "support/DialogScript.h"
#include "support/PtyPair.h"
#include "support/SimulatedPrinterTimerBox.h"
#include "support/TimerPortEnv.h"
#include "support/TimerSimulator.h"
#include "timerinput/Recorder.h"
#include "timerinput/TimerConnection.h"
#include "timerinput/TimerModels.h"

#include <QTest>

class TestTimerRoad : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void everyModelToTheGrid_data();
    void everyModelToTheGrid();
    void bibsReachTheGrid();
    void boxMessagesToTheGrid();

private:
    std::unique_ptr<TimerPortEnv> env;
    QString data;
};

void TestTimerRoad::init() {
    env = std::make_unique<TimerPortEnv>();
    data = env->Data();
}

void TestTimerRoad::cleanup() {
    env.reset();
}

void TestTimerRoad::everyModelToTheGrid_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<bool>("net");
    for (int model = 1; model < ExternalTimerCount; ++model) {
        if (model == TimerModel::PrinterTimerBox || model == TimerModel::SRT1000)
            continue;
        const bool net = model == 12 || model == 22 || model == 25;
        QTest::addRow("%d %s", model, qPrintable(ExternalTimers()[model].Name)) << model << net;
    }
}

void TestTimerRoad::everyModelToTheGrid() {
    QFETCH(int, model);
    QFETCH(bool, net);
    PtyPair pty;
    DialogScript script;
    QVERIFY(ConnectTimerOnPty(pty, data, model));
    TimerRecorder& r = Recorder();

    const TimerSimulator timer(TimerSimulator::Serial, model);
    if (net) {
        QVERIFY(pty.Send(timer.NetTimeLine(42, 61230)));
        QTRY_COMPARE_WITH_TIMEOUT(r.TimeSequence, 1, 3000);
        QCOMPARE(r.TestRows()[0][1], QString("E42"));
        // A net time is no speed-trap eye, not even an unused one.
        QCOMPARE(r.SpeedRows().size(), 1);
        QVERIFY(r.SpeedRows()[0][0].isEmpty());
        QCOMPARE(r.TestRows()[0][2], QString("1:01.230"));
        return;
    }
    // Channel 2 maps to input 2 in both sets by every model's defaults.
    QVERIFY(pty.Send(timer.Line(2, 45296789)));
    QTRY_COMPARE_WITH_TIMEOUT(r.TimeSequence, 1, 3000);
    QCOMPARE(r.TestRows()[0][1], QString("2 / 2"));
    QCOMPARE(r.TestRows()[0][2], QString("12:34:56.789"));
}

// The bibs a TIMY sends, and those of a RaceTime2 once "Capture Bib Numbers" is on, reach the grid's bib column.
void TestTimerRoad::bibsReachTheGrid() {
    PtyPair pty;
    DialogScript script;
    QVERIFY(ConnectTimerOnPty(pty, data, TimerModel::TIMY));
    TimerRecorder& r = Recorder();
    QVERIFY(pty.Send(TimerSimulator(TimerSimulator::Serial, TimerModel::TIMY).Line(1, 45296789, "7")));
    QTRY_COMPARE_WITH_TIMEOUT(r.TimeSequence, 1, 3000);
    QCOMPARE(r.TestRows()[0][5], QString("7"));

    PortChoices choices;
    choices.TimerPort = 3;
    choices.Model = TimerModel::RaceTime2_1200;
    QVERIFY(TimerLink().ConfigurePorts(choices).TimerOpen);
    const TimerSimulator raceTime2(TimerSimulator::Serial, TimerModel::RaceTime2_1200);
    QVERIFY(pty.Send(raceTime2.Line(1, 45300000, "42")));
    QTRY_COMPARE_WITH_TIMEOUT(r.TimeSequence, 2, 3000);
    QCOMPARE(r.TestRows()[1][5], QString());
    TimerSettings().SetRaceTime2CaptureStarts(true);
    QVERIFY(pty.Send(raceTime2.Line(2, 45310000, "42")));
    QTRY_COMPARE_WITH_TIMEOUT(r.TimeSequence, 3, 3000);
    QCOMPARE(r.TestRows()[2][5], QString("42"));
    QCOMPARE(r.TestRows()[2][1], QString("2 / 2"));
}

// The printer-timer box's messages are read by the model 16 line rule.
void TestTimerRoad::boxMessagesToTheGrid() {
    SimulatedPrinterTimerBox box;
    DialogScript script;
    PortChoices choices;
    choices.TimerPort = 5;
    choices.Model = TimerModel::PrinterTimerBox;
    TimerLink().ConfigurePorts(choices);
    QVERIFY(PTBConnected);
    box.messages = {TimerSimulator::BoxMessage(3, 45296789, 5), "PTB ready", TimerSimulator::BoxMessage(1, 45300000)};
    QVERIFY(TimerLink().PollBox());
    TimerRecorder& r = Recorder();
    QCOMPARE(r.TimeSequence, 2);
    QCOMPARE(r.TestRows()[0][1], QString("0 / 3")); // channel 3 is used by the second mapping set only
    QCOMPARE(r.TestRows()[0][2], QString("12:34:56.789"));
    QCOMPARE(r.TestRows()[1][1], QString("1 / 1"));
    QVERIFY(TimerLink().RawDataText.contains("PTB ready\r\n"));
}

QTEST_GUILESS_MAIN(TestTimerRoad)
#include "tst_timerroad.moc"
