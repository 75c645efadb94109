// Every serial model's line, written by the simulated timer to a pty listed as the timer's port, becomes the
// right row of the test grid through the receive path, the model's parser and the recorder.

#include "platform/PortCatalog.h"
#include "race/RaceHeader.h"
#include "support/DialogScript.h"
#include "support/PtyPair.h"
#include "support/SimulatedPrinterTimerBox.h"
#include "support/TimerPortEnv.h"
#include "support/TimerSimulator.h"
#include "timerinput/ImpulseJournal.h"
#include "timerinput/Recorder.h"
#include "timerinput/TimerConnection.h"
#include "timerinput/TimerModels.h"

#include <QFile>
#include <QRandomGenerator>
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
    void noiseIsNotATime_data();
    void noiseIsNotATime();
    void journalKeepsTheTimersLine_data();
    void journalKeepsTheTimersLine();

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

namespace {
// The line with every digit of its time of day ("12:34:56.789" or "123456789") made a letter; empty when the
// model's line holds neither.
QByteArray LettersInTime(QByteArray line) {
    for (const QByteArray time : {QByteArray("12:34:56.789"), QByteArray("12:34:56.78"), QByteArray("123456789")}) {
        const qsizetype at = line.indexOf(time);
        if (at < 0)
            continue;
        for (qsizetype i = at; i < at + time.size(); ++i)
            if (line[i] >= '0' && line[i] <= '9')
                line[i] = 'A';
        return line;
    }
    return {};
}

// The line with the colons of its time of day made slashes ("12/34/56.789"); empty when the model's line has
// none (its time is nine digits written together).
QByteArray SlashesInTime(QByteArray line) {
    const qsizetype at = line.indexOf("12:34:56.78");
    if (at < 0)
        return {};
    for (const int i : {2, 5})
        line[at + i] = '/';
    return line;
}
} // namespace

void TestTimerRoad::noiseIsNotATime_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("noise");
    for (const int model :
         {int(TimerModel::S4), int(TimerModel::TIMY), 3, int(TimerModel::CP520), int(TimerModel::CP540),
          int(TimerModel::RaceTime2_1200), int(TimerModel::REI2), int(TimerModel::TAG650)})
        for (const char* noise :
             {"random bytes", "NUL flood", "x flood", "letters in the time", "wrong separators", "blank flood"})
            QTest::addRow("%d %s", model, noise) << model << QString::fromLatin1(noise);
}

// Line noise on the timer's port gives no impulse, and the next valid line after it is taken.
void TestTimerRoad::noiseIsNotATime() {
    QFETCH(int, model);
    QFETCH(QString, noise);
    PtyPair pty;
    DialogScript script;
    QVERIFY(ConnectTimerOnPty(pty, data, model));
    TimerRecorder& r = Recorder();
    const TimerSimulator timer(TimerSimulator::Serial, model);
    QByteArray bytes;
    if (noise == "random bytes" || noise == "wrong separators") {
        QRandomGenerator random(20); // the same bytes every run
        bytes.resize(64 * 1024);
        for (char& c : bytes)
            c = char(random.bounded(256));
        if (noise == "wrong separators") {
            // After the noise, a whole line of the model whose time has wrong separators.
            const QByteArray spoilt = SlashesInTime(timer.Line(2, 45296789));
            if (spoilt.isEmpty())
                QSKIP("the model's time of day has no separators");
            bytes += "\r" + spoilt;
        }
    } else if (noise == "NUL flood") {
        bytes = QByteArray(256 * 1024, '\0');
    } else if (noise == "x flood") {
        bytes = QByteArray(256 * 1024, 'x');
    } else if (noise == "blank flood") {
        bytes = QByteArray(256 * 1024, ' ');
    } else {
        bytes = LettersInTime(timer.Line(2, 45296789));
        if (bytes.isEmpty())
            QSKIP("the model's line shows no time of day to spoil");
    }
    QVERIFY(pty.Send(bytes + "\r"));
    QVERIFY(pty.Send(timer.Line(2, 45296789)));
    QTRY_COMPARE_WITH_TIMEOUT(r.TimeSequence, 1, 10000);
    QCOMPARE(r.TestRows()[0][2], QString("12:34:56.789"));
    QTest::qWait(50);
    QCOMPARE(r.TimeSequence, 1);
    if (noise == "letters in the time")
        QVERIFY(TimerLink().RawDataText.contains("[not a timer line"));
    if (noise == "wrong separators")
        QVERIFY(TimerLink().RawDataText.contains("[not a timer line: a wrong separator between the time fields]"));
    // The raw data stays bounded whatever the flood.
    QVERIFY(TimerLink().RawDataText.count(u'\n') <= TimerConnection::RawDataLines + TimerConnection::RawDataLines / 10);
}

void TestTimerRoad::journalKeepsTheTimersLine_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<QByteArray>("line"); // the timer's line as the journal keeps it (its last field, trimmed)
    const QByteArray timy = TimerSimulator(TimerSimulator::Serial, TimerModel::TIMY).Line(2, 45296789);
    // The TIMY's line is complete at its third decimal: the rest belongs to what comes after it.
    QTest::newRow("TIMY") << int(TimerModel::TIMY) << timy.left(timy.indexOf(".789") + 4);
    const QByteArray s4 = TimerSimulator(TimerSimulator::Serial, TimerModel::S4).Line(2, 45296789);
    QTest::newRow("ALGE S4") << int(TimerModel::S4) << s4.chopped(1);
}

// Every impulse's journal line ends with the timer's line it was read from.
void TestTimerRoad::journalKeepsTheTimersLine() {
    QFETCH(int, model);
    QFETCH(QByteArray, line);
    RaceHeader.FileNameLabel = data + QStringLiteral("/Journal Cup.xml");
    PtyPair pty;
    DialogScript script;
    QVERIFY(ConnectTimerOnPty(pty, data, model));
    const TimerSimulator timer(TimerSimulator::Serial, model);
    QVERIFY(pty.Send(timer.Line(2, 45296789)));
    QTRY_COMPARE_WITH_TIMEOUT(Recorder().TimeSequence, 1, 3000);
    ImpulseJournal::Close();
    QFile journal(ImpulseJournal::FileFor(RaceHeader.FileNameLabel));
    QVERIFY(journal.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = journal.readAll().split('\n');
    QVERIFY(lines.size() >= 2);
    const QByteArray last = lines[lines.size() - 2];
    QVERIFY2(last.endsWith('\t' + line.trimmed()), last.constData());
    RaceHeader.FileNameLabel.clear();
}

QTEST_GUILESS_MAIN(TestTimerRoad)
#include "tst_timerroad.moc"
