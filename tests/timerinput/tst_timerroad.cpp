// Every serial model's line, written by the simulated timer to a pty listed as the timer's port, becomes the
// right row of the test grid through the receive path, the model's parser and the recorder.

#include "platform/PortCatalog.h"
#include "race/Defaults.h"
#include "support/DialogScript.h"
#include "support/PtyPair.h"
#include "support/TestEnv.h"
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

private:
    std::unique_ptr<TestEnv> env;
    QString data;
};

void TestTimerRoad::init() {
    env = std::make_unique<TestEnv>();
    data = env->MakeFolder("data");
    SetPortCatalogFolder(data);
    ResetTimerLink();
    ResetRecorder();
    InitDefaults(Defaults);
}

void TestTimerRoad::cleanup() {
    ResetTimerLink();
    SetPortCatalogFolder(QString());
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
    QVERIFY(pty.ListAs(data, 3, "timer"));
    Ports().Reload();
    DialogScript script;
    PortChoices choices;
    choices.TimerPort = 3;
    choices.Model = model;
    TimerConnection& link = TimerLink();
    QVERIFY(link.ConfigurePorts(choices).TimerOpen);
    TimerRecorder& r = Recorder();

    const TimerSimulator timer(TimerSimulator::Serial, model);
    if (net) {
        QVERIFY(pty.Send(timer.NetTimeLine(42, 61230)));
        QTRY_COMPARE_WITH_TIMEOUT(r.TimeSequence, 1, 3000);
        QCOMPARE(r.TestRows()[0][1], QString("E42"));
        QCOMPARE(r.TestRows()[0][2], QString("1:01.230"));
        return;
    }
    // Channel 2 maps to input 2 in both sets by every model's defaults.
    QVERIFY(pty.Send(timer.Line(2, 45296789)));
    QTRY_COMPARE_WITH_TIMEOUT(r.TimeSequence, 1, 3000);
    QCOMPARE(r.TestRows()[0][1], QString("2 / 2"));
    QCOMPARE(r.TestRows()[0][2], QString("12:34:56.789"));
}

QTEST_GUILESS_MAIN(TestTimerRoad)
#include "tst_timerroad.moc"
