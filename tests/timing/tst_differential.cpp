// The differential model: pairs decided by the second finish through the recorder and the queue with a set
// clock, DNF on either side, the margin texts and the scoreboard calls, the ignored third finish, the display
// time, the Daktronics frame and the decided pairs read back from the log after a restart.

#include "SingleCourseFixture.h"

#include "race/GeneralLib.h"
#include "race/Lib.h"
#include "race/RaceHeader.h"
#include "race/TimingLogData.h"
#include "support/RaceFixtures.h"
#include "support/TestEnv.h"
#include "timing/DifferentialShortModel.h"

#include <QTest>

namespace {
// Ten hours in milliseconds since midnight (10 * 3600000); the scripts give their finish times as
// offsets from it.
constexpr qint32 TenAM = 36000000;

// Replaces the base recording of a result, which leaves out the course and the margin flag; both
// matter here, because the time sent is a margin and not a run time.
class RecordingDiffOutputs : public RecordingOutputs {
public:
    void ResultToScoreboard(int board, const QString& bib, int place, qint32 timeMs, int course,
                            bool winMargin) override {
        // The bib stands in quotes so that a call with an empty bib stays readable, as in "Result
        // 2 '' 0 0 2 margin".
        calls << QStringLiteral("Result %1 '%2' %3 %4 %5 %6")
                     .arg(board)
                     .arg(bib)
                     .arg(place)
                     .arg(timeMs)
                     .arg(course)
                     .arg(winMargin ? "margin" : "time");
    }
    // The kind becomes part of the prefix: kind 5 is recorded as "Dak5 " and then the text, so
    // dakFrame() drops five characters to get the frame alone.
    void SendToDak(int kind, const QString& text) override { calls << QStringLiteral("Dak%1 ").arg(kind) + text; }
};
} // namespace

// Qt Test calls init() and cleanup() around every test function and every data row, so each row
// starts with a new model and no pairs from the row before.
class TestDifferential : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void pairs_data();
    void pairs();
    void scoreboards_data();
    void scoreboards();
    void pairStaysOnDisplayForTheDisplayTime();
    void pollTickIsBusyUntilItHasSaidItsChange();
    void nextPairsMoveUp();
    void dakFrame();
    void pairsSurviveARestart();

private:
    void Feed(int input, qint32 time);
    void Script(const QString& script);
    QStringList NewLog() const;

    // The five members below are made anew in init(); the objects are owned by the test and
    // deleted in cleanup().
    TestEnv* env = nullptr;
    DifferentialShortModel* model = nullptr;
    RecordingDiffOutputs* outputs = nullptr;
    SetClock* clock = nullptr;
    int logStart = 0;
};

void TestDifferential::init() {
    // The environment comes first, and the clock and the outputs are in place before the model is
    // shown, so the model never runs on the real clock.
    env = new TestEnv;
    RaceHeader.RaceTypeRadio = RaceTypeDualCourse;
    RaceHeader.Course1Edit = QStringLiteral("Red");
    RaceHeader.Course2Edit = QStringLiteral("Blue");
    MapInputsOneToOne(2, 4);
    AddRacers(4);
    // Only racer 1 gets a class, so the expected texts cover both forms: "(1  Name1  U14)" and "(2
    // Name2)".
    Race.Comp[1].Class = QStringLiteral("U14");
    clock = new SetClock(TenAM - 60000);
    outputs = new RecordingDiffOutputs;
    outputs->Install();
    model = new DifferentialShortModel;
    model->Show();
    // Taken after Show(), so that NewLog() leaves out whatever was logged up to here.
    logStart = TimingLogCount;
}

void TestDifferential::cleanup() {
    // The model goes while its outputs and clock still exist. The outputs must be unregistered
    // before they are deleted, or TimingOutputs would keep pointers to a dead object.
    delete model;
    TimingOutputs::ResetTimingOutputs();
    delete outputs;
    delete clock;
    delete env;
}

QStringList TestDifferential::NewLog() const {
    return TimingLogLines.mid(logStart);
}

void TestDifferential::Feed(int input, qint32 time) {
    // The PC sees the impulse 20 ms after the timer. Set() also accepts an earlier time of day and
    // leaves the monotonic clock alone; only Advance() moves both.
    clock->Set(time + 20);
    // Channel and input can be the same number because init() maps them one to one; the impulse
    // waits in the queue until the poll below takes it.
    Recorder().TimeFromTimer(input, input, input, time, QString(), 0);
    model->PollTick();
}

// "L bib" / "R bib" types and confirms a bib; "l ms" / "r ms" a left / right finish at 10:00:00 + ms;
// "dl" / "dr" DNF; "fl" / "fr" false finish.
void TestDifferential::Script(const QString& script) {
    for (const QString& item : script.split(u';', Qt::SkipEmptyParts)) {
        const QStringList f = item.trimmed().split(u' ');
        const QString op = f[0];
        // The last letter picks the lane in either case, so "l", "L", "dl" and "fl" are all left.
        // The case then tells a bib from a finish.
        const int lane = op.endsWith(u'l') || op.endsWith(u'L') ? DiffLeft : DiffRight;
        if (op == u"L" || op == u"R") {
            model->SetTypedBib(lane, f[1]);
            model->ConfirmBib(lane);
        } else if (op == u"l" || op == u"r") {
            // Input 2 is the left finish and input 4 the right one: "r 250" feeds input 4 with
            // 36000250.
            Feed(lane == DiffLeft ? 2 : 4, TenAM + f[1].toInt());
        } else if (op.startsWith(u'd')) {
            // DNF() toggles: a second "dr" takes the first one back and logs "Undo DNF".
            model->DNF(lane);
        } else if (op.startsWith(u'f')) {
            model->FalseFinish(lane);
        }
    }
}

void TestDifferential::pairs_data() {
    QTest::addColumn<QString>("script");
    // A decided pair closes with an empty log line, hence the "" at the end of each list.
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QStringList>("pair"); // left bib, name, class, time | right ...

    QTest::newRow("left first by 0.25")
        << "L 1; R 2; l 0; r 250"
        << QStringList{"Left/Red (1  Name1  U14) Finish 10:00:00.000", "Right/Blue (2  Name2) Finish 10:00:00.250",
                       "Left/Red (1  Name1 U14) wins by 0.250 beating Right/Blue (2  Name2)", ""}
        << QStringList{"1", " Name1", "U14", "Wins by 0.250", "2", " Name2", "", ""};
    // The margin runs from the first right finish: 6.500 - 0 = 6.500. Had the one at 5.000
    // replaced it, the margin would be 1.500.
    QTest::newRow("right first; a third finish on a lane only logs ignored")
        << "L 1; R 2; r 0; r 5000; l 6500"
        << QStringList{"Right/Blue (2  Name2) Finish 10:00:00.000", "Right/Blue (Blue) Finish 10:00:05.000 ignored",
                       "Left/Red (1  Name1  U14) Finish 10:00:06.500",
                       "Right/Blue (2  Name2) wins by 6.500 beating Left/Red (1  Name1 U14)", ""}
        << QStringList{"1", " Name1", "U14", "", "2", " Name2", "", "Wins by 6.500"};
    QTest::newRow("DNF while the other lane has finished: Wins, recorded at once")
        << "L 1; R 2; l 0; dr"
        << QStringList{"Left/Red (1  Name1  U14) Finish 10:00:00.000", "Right/Blue (2  Name2) DNF", ""}
        << QStringList{"1", " Name1", "U14", "Wins", "2", " Name2", "", "      DNF"};
    QTest::newRow("DNF first, then the other lane finishes: Wins and no margin")
        << "L 1; R 2; dl; r 3000"
        << QStringList{"Left/Red (1  Name1  U14) DNF", "Right/Blue (2  Name2) Finish 10:00:03.000", ""}
        << QStringList{"1", " Name1", "U14", "                 DNF", "2", " Name2", "", "Wins"};
    QTest::newRow("DNF on both lanes") << "L 1; R 2; dl; dr"
                                       << QStringList{"Left/Red (1  Name1  U14) DNF", "Right/Blue (2  Name2) DNF", ""}
                                       << QStringList{"1", " Name1", "U14", "                 DNF",
                                                      "2", " Name2", "",    "      DNF"};
    // If the left finish at 0 still counted, the right one at 1.400 would decide the pair. It
    // stays open until 2.700, giving 2.700 - 1.400 = 1.300. Bib 9 is not among the four racers, so
    // its name and class are empty.
    QTest::newRow("false finish and undo DNF leave the pair open until it is decided")
        << "L 1; R 9; l 0; fl; dr; dr; r 1400; l 2700"
        << QStringList{"Left/Red (1  Name1  U14) Finish 10:00:00.000",
                       "Left/Red False Finish",
                       "Right/Blue (9) DNF",
                       "Right/Blue Undo DNF",
                       "Right/Blue (9) Finish 10:00:01.400",
                       "Left/Red (1  Name1  U14) Finish 10:00:02.700",
                       "Right/Blue (9) wins by 1.300 beating Left/Red (1  Name1 U14)",
                       ""}
        << QStringList{"1", " Name1", "U14", "", "9", "", "", "Wins by 1.300"};
}

void TestDifferential::pairs() {
    QFETCH(QString, script);
    QFETCH(QStringList, log);
    QFETCH(QStringList, pair);
    Script(script);
    QCOMPARE(NewLog(), log);
    // One pair exactly: an ignored finish or an undone DNF must not record another.
    QCOMPARE(model->Pairs().size(), 1);
    QCOMPARE(model->Pairs()[0].Left + model->Pairs()[0].Right, pair);
}

void TestDifferential::scoreboards_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("boards");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("left wins, one board") << "L 1; R 2; l 0; r 250" << 1 << QStringList{"Result 1 '1' 0 250 1 margin"};
    // The losing lane's board gets a call too, with an empty bib and time 0. When the right lane
    // wins on two boards, only board 2 is called.
    QTest::newRow("left wins, two boards")
        << "L 1; R 2; l 0; r 250" << 2 << QStringList{"Result 1 '1' 0 250 1 margin", "Result 2 '' 0 0 2 margin"};
    QTest::newRow("right wins, one board") << "L 1; R 2; r 0; l 80" << 1 << QStringList{"Result 1 '' 0 80 2 margin"};
    QTest::newRow("right wins, two boards") << "L 1; R 2; r 0; l 80" << 2 << QStringList{"Result 2 '2' 0 80 2 margin"};
    QTest::newRow("a DNF sends nothing") << "L 1; R 2; r 0; dl" << 2 << QStringList{};
}

void TestDifferential::scoreboards() {
    QFETCH(QString, script);
    QFETCH(int, boards);
    QFETCH(QStringList, calls);
    // Must be set before the script, since the results are sent while it runs.
    outputs->boards = boards;
    Script(script);
    QCOMPARE(outputs->Only("Result"), calls);
}

void TestDifferential::pairStaysOnDisplayForTheDisplayTime() {
    model->SetDisplaySeconds(3);
    Script("L 1; R 2; l 0; r 250");
    QCOMPARE(model->Lane(DiffLeft).TimeLabel, QStringLiteral("Wins by 0.250"));
    // The display time is 3 s: after 2.9 s the pair is still shown, after 3.1 s it is gone.
    clock->Advance(2900);
    model->PollTick();
    QCOMPARE(model->Lane(DiffLeft).BibLabel, QStringLiteral("1"));
    clock->Advance(200);
    model->PollTick();
    QCOMPARE(model->Lane(DiffLeft).BibLabel, QString());
    QVERIFY(model->ReadyVisible());
    // "0" clears on the next tick.
    model->SetDisplaySeconds(0);
    Script("L 3; R 4; l 10000; r 10100");
    clock->Advance(1);
    model->PollTick();
    QCOMPARE(model->Lane(DiffLeft).BibLabel, QString());
}

// The whole tick is one busy spell: the window, which draws when told of a change, draws before the busy flag
// drops.
void TestDifferential::pollTickIsBusyUntilItHasSaidItsChange() {
    // Typed before the listener is connected, so only changes announced from the finish's tick are
    // collected.
    Script("L 1; R 2");
    QList<bool> busyWhenSaid;
    // The connection ends with this object, which is destroyed before the list that the lambda
    // writes to.
    QObject listener;
    connect(model, &DifferentialShortModel::Changed, &listener, [&] { busyWhenSaid << model->BusyWorking(); });
    Script("l 0");
    // Without this check the next one would also pass if no change had been announced at all.
    QVERIFY(!busyWhenSaid.isEmpty());
    QVERIFY(!busyWhenSaid.contains(false));
    QVERIFY(!model->BusyWorking());
}

void TestDifferential::nextPairsMoveUp() {
    QVERIFY(!model->Next1Visible());
    model->SetTypedBib(DiffLeft, "1");
    QVERIFY(model->Next1Visible());
    QVERIFY(!model->Next2Visible());
    model->SetNextBib(DiffLeft, 1, "3");
    model->SetNextBib(DiffRight, 1, "4");
    QVERIFY(model->Next2Visible());
    Script("L 1; R 2; l 0");
    // The right lane is still open, so the left label shows a running margin with one decimal; the
    // finish at 500 then decides the pair and moves the next bibs up.
    clock->Advance(400);
    model->PollTick();
    QCOMPARE(model->Lane(DiffLeft).TimeLabel, QStringLiteral("Wins by 0.4"));
    Script("r 500");
    QCOMPARE(model->Lane(DiffLeft).BibEdit, QStringLiteral("3"));
    QCOMPARE(model->Lane(DiffRight).BibEdit, QStringLiteral("4"));
    QVERIFY(model->Lane(DiffLeft).Next1.isEmpty());
}

void TestDifferential::dakFrame() {
    model->SetDakSend(true);
    Script("L 1; R 2; l 0; r 250");
    model->SetDakLabel(DiffLeft, "Wins");
    model->SetDakLabel(DiffRight, "Advances");
    // Drops the calls made by the script, so that the first one left is the frame from DakTick().
    outputs->calls.clear();
    model->DakTick();
    const QString frame = outputs->calls.value(0);
    QVERIFY(frame.startsWith("Dak5 "));
    const QString text = frame.mid(5);
    // Two lanes of 5 + 20 + 15 characters and two labels of 10 make 100; the loser's margin field
    // stays blank but keeps its width.
    QCOMPARE(text.size(), 100);
    QCOMPARE(text, PadRight("1", 5) + PadRight(" Name1  U14", 20) + PadRight("Wins by 0.250", 15) + PadRight("2", 5) +
                       PadRight(" Name2      ", 20) + PadRight("", 15) + PadRight("Wins", 10) +
                       PadRight("Advances", 10));
}

void TestDifferential::pairsSurviveARestart() {
    // A morning pair first: its times are written with a leading blank.
    Feed(2, 9 * 3600000);
    Feed(4, 9 * 3600000 + 120);
    // Adds two decided pairs to the morning one, 1 against 2 and 3 against 4, which makes three.
    // The last pair has only its left finish.
    Script("L 1; R 2; l 0; r 250; L 3; R 4; dl; r 9000; L 2; R 1; l 20000");
    const QVector<DiffPair> before = model->Pairs();
    QCOMPARE(before.size(), 3);
    model->Close();
    delete model;
    // Stored in the member so that cleanup() deletes the new model; it can know the pairs only
    // from the log, which outlives the first model.
    model = new DifferentialShortModel;
    model->Show();
    QCOMPARE(model->Pairs(), before); // the half-decided pair is not among them
    // The lone left finish at 20 s is not brought back as a lane waiting for its opponent either.
    QCOMPARE(model->Lane(DiffLeft).STime, 0);
}

// Runs with a core application only, so the model has to work without any window.
QTEST_GUILESS_MAIN(TestDifferential)
#include "tst_differential.moc"
