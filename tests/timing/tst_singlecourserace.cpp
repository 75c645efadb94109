// A race of 30 competitors timed end to end: a simulated ALGE TIMY on a pty sends every start (with its bib),
// intermediate and finish; the receive path, the parser, the recorder and the queue take them to the single
// course model, whose poll puts them into the runs. The race file and the timing log are compared with the
// expected files (written afresh with GONDREL_WRITE_EXPECTED=1 after a change that is meant).

#include "SingleCourseFixture.h"

#include "platform/PortCatalog.h"
#include "race/Defaults.h"
#include "race/GeneralLib.h"
#include "race/RaceHeader.h"
#include "race/TimingLogData.h"
#include "race/XMLFiles.h"
#include "support/DialogScript.h"
#include "support/PtyPair.h"
#include "support/RaceFixtures.h"
#include "support/TimerPortEnv.h"
#include "support/TimerSimulator.h"
#include "timerinput/TimeQueue.h"
#include "timerinput/TimerConnection.h"
#include "timerinput/TimerModels.h"
#include "timerinput/TimerSettings.h"

#include <QFile>
#include <QTest>

namespace {
constexpr qint32 TenAM = 36000000;

struct Event {
    qint32 time = 0;
    int channel = 0;
    QString bib;
};

QStringList ReadLines(const QString& name) {
    QFile f(QStringLiteral(GONDREL_FIXTURES) + u'/' + name);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(u'\n');
}

void WriteLines(const QString& name, const QStringList& lines) {
    QFile f(QStringLiteral(GONDREL_FIXTURES) + u'/' + name);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(lines.join(u'\n').toUtf8());
}
} // namespace

class TestSingleCourseRace : public QObject {
    Q_OBJECT
private slots:
    void thirtyCompetitorsFromAPtyTimer();
};

void TestSingleCourseRace::thirtyCompetitorsFromAPtyTimer() {
    TimerPortEnv env;
    const QString data = env.Data();
    ClearRace(Race);
    ResetRaceHeader();
    ClearLog();
    TimingScreens::Clear();
    SetRandomSeed(14);
    RaceHeader.RaceTypeRadio = 0;
    RaceHeader.RaceDatePicker = QDate(2026, 12, 26);
    RaceHeader.HeaderLine1 = QStringLiteral("Ridge Cup Slalom");
    Race.Intermediates.NumIntermediates = 1;
    AddRacers(30);

    PtyPair pty;
    DialogScript script;
    QVERIFY(ConnectTimerOnPty(pty, data, TimerModel::TIMY));
    TimerSettings().SetMappedInput(1, 3, 3); // timer channel 3 is intermediate 1
    Recorder().TimerConnectionOpen = true;

    SetClock clock(TenAM - 5000);
    RecordingModel model;
    ModelScreen screen(model);
    model.Show();
    QVERIFY(!model.PracticeMode());

    // Starts every 20 s; the intermediate after 30 s and the finish after 60 s, each a little later for later
    // bibs, so that up to four are on course and the finish order is the start order.
    QList<Event> events;
    for (int i = 1; i <= 30; ++i) {
        const qint32 start = TenAM + (i - 1) * 20000 + (i % 7) * 13;
        events << Event{start, 1, QString::number(i)};
        events << Event{start + 30000 + i * 111, 3, QString()};
        events << Event{start + 60000 + i * 347, 2, QString()};
    }
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.time < b.time; });
    const TimerSimulator timer(TimerSimulator::Serial, TimerModel::TIMY);
    for (const Event& e : events) {
        clock.Advance(e.time + 40 - clock.tod); // the PC sees the impulse 40 ms after the timer
        const int waiting = TimeQueueWaiting();
        QVERIFY(pty.Send(timer.Line(e.channel, e.time, e.bib)));
        QTRY_COMPARE_WITH_TIMEOUT(TimeQueueWaiting(), waiting + 1, 3000);
        model.PollTick();
    }
    QCOMPARE(model.OnCourseCount(), 0);
    QCOMPARE(model.Finished().size(), FinishedRowsMax);
    int index = 0;
    QVERIFY(FindCompetitor("30", index));
    QCOMPARE(ResultTime(Race.Comp[index], 1), 60000 + 30 * 347 / 10 * 10);
    model.Close();

    // The opening line of the log carries the date and time in the system's format: masked.
    QStringList raceFile = RaceFileLines();
    for (QString& line : raceFile)
        if (line.contains(QStringLiteral(" Starting Timing - Single Course")))
            line = QStringLiteral("  <L>(date and time) Starting Timing - Single Course</L>");
    const QStringList log = TimingLogLines.mid(3); // after the opening lines with today's date
    if (qEnvironmentVariableIsSet("GONDREL_WRITE_EXPECTED")) {
        WriteLines("singlecourse_race30.xml", raceFile);
        WriteLines("singlecourse_race30_log.txt", log);
    }
    QCOMPARE(raceFile, ReadLines("singlecourse_race30.xml"));
    QCOMPARE(log, ReadLines("singlecourse_race30_log.txt"));
    QCOMPARE(script.Unexpected(), 0);
    ResetTimerLink();
    SetPortCatalogFolder(QString());
}

QTEST_GUILESS_MAIN(TestSingleCourseRace)
#include "tst_singlecourserace.moc"
