// A single course race timed from a simulated timer on one pty shows its running times and results on a
// scoreboard on a second pty: the type's texts, one running time a second from 2 s after the start, the result
// for its display time, then the blank.

#include "../timing/SingleCourseFixture.h"

#include "displays/Scoreboard.h"
#include "displays/ScoreboardTimingOutputs.h"
#include "platform/PortCatalog.h"
#include "race/Defaults.h"
#include "race/GeneralLib.h"
#include "race/Lib.h"
#include "race/RaceHeader.h"
#include "race/TimingLogData.h"
#include "support/DialogScript.h"
#include "support/PtyPair.h"
#include "support/RaceFixtures.h"
#include "support/TestEnv.h"
#include "support/TimerAndBoardPorts.h"
#include "support/TimerSimulator.h"
#include "timerinput/TimeQueue.h"
#include "timerinput/TimerConnection.h"
#include "timerinput/TimerModels.h"
#include "timerinput/TimerSettings.h"

#include <QTest>

namespace {
constexpr qint32 TenAM = 36000000;
}

class TestScoreboardRace : public QObject {
    Q_OBJECT
private slots:
    void singleCourseRaceOnTheBoard();
};

void TestScoreboardRace::singleCourseRaceOnTheBoard() {
    TestEnv env;
    const QString data = env.MakeFolder("data");
    SetPortCatalogFolder(data);
    ClearRace(Race);
    ResetRaceHeader();
    RaceHeader.RaceTypeRadio = 0;
    AddRacers(2);
    RegisterScoreboardOutputs();
    Defaults.TimingData.SBDT = 10;

    DialogScript script;
    TimerAndBoardPorts ports; // the board: "Infomaster (1 line of 8 characters)"
    QVERIFY(ports.Open(1, data));
    PtyPair& timerPty = ports.timerPty;

    SetClock clock(TenAM - 5000);
    RecordingModel model;
    ModelScreen screen(model);
    model.Show();

    // Bib 1 starts at 10:00:00 and finishes 1:05.37 later; bib 2 starts at 10:00:30 and is still on course
    // when bib 1's result has been up its 10 s, so the board counts bib 2 again.
    struct Event {
        qint32 time;
        int channel;
        QString bib;
    };
    const QList<Event> events{{TenAM, 1, "1"}, {TenAM + 30000, 1, "2"}, {TenAM + 65370, 2, ""}};
    const TimerSimulator timer(TimerSimulator::Serial, TimerModel::TIMY);
    int next = 0;
    const qint32 end = TenAM + 65370 + 10000 + 2000 + 1500;
    while (clock.tod < end) {
        clock.Advance(100);
        if (next < events.size() && clock.tod >= events[next].time + 40) {
            const Event& e = events[next++];
            const int waiting = TimeQueueWaiting();
            QVERIFY(timerPty.Send(timer.Line(e.channel, e.time, e.bib)));
            QTRY_COMPARE_WITH_TIMEOUT(TimeQueueWaiting(), waiting + 1, 3000);
        }
        model.PollTick();
        Scoreboards().CheckScoreboard(clock.mono);
    }
    // What the board got, one text per line.
    QStringList lines = ports.Board().split(u'\r');
    QCOMPARE(lines.takeLast(), QString());

    // The expected texts: the running time of bib 1 (on course longest) from 2 s after its start to its finish,
    // its result for the display time, then the running time of bib 2 from 2 s after the display time ended.
    QStringList expected;
    const auto running = [](int s) {
        return s < 60 ? Spaces(3) + IntToStrWidth(s, 2) + ".  "
                      : IntToStrWidth(s / 60, 2) + ":" + IntToStrZeroPad(s % 60, 2) + ".  ";
    };
    for (int s = 2; s <= 65; ++s)
        expected << running(s);
    expected << " 1:05.37";
    for (int s = 65 + 10 + 2 - 30; s <= 65 + 10 + 2 - 30 + 1; ++s)
        expected << running(s);
    QCOMPARE(lines, expected);
    QCOMPARE(script.Unexpected(), 0);
    model.Close();
    ResetTimerLink();
    ResetScoreboards();
    TimingOutputs::ResetTimingOutputs();
    SetPortCatalogFolder(QString());
}

QTEST_GUILESS_MAIN(TestScoreboardRace)
#include "tst_scoreboardrace.moc"
