// The XC model: scripted queue sequences through the recorder and the real impulse queue with a set clock, the
// exact log lines, runs and queue headings; the leaders by class, the done list of finishes, the canoe-slalom
// penalty and running time on the scoreboard, net times and the close question.

#include "SingleCourseFixture.h"

#include "race/GeneralLib.h"
#include "race/GeneralLibResults.h"
#include "race/Lib.h"
#include "race/RaceHeader.h"
#include "race/TimingLogData.h"
#include "support/RaceFixtures.h"
#include "support/TestEnv.h"
#include "timing/XCTimingModel.h"

#include <QTest>

namespace {
// 10 h x 3600 s x 1000 ms, as milliseconds since midnight. The scripts start at 10:00:00, so
// expected clock readings and scoreboard calls can be worked out from this base.
constexpr qint32 TenAM = 36000000;

// The text needs all three decimals ("10:00:00.000"). Text that does not fit the format gives an
// invalid QTime, which counts as 0 ms and so passes for midnight without an error.
qint32 Ms(const QString& text) {
    return QTime::fromString(text, QStringLiteral("h:mm:ss.zzz")).msecsSinceStartOfDay();
}

// The model under test with two hooks: its warnings are collected in a list that a test can
// compare, and the answer to TimerSet comes from a plain flag.
class RecordingXCTimingModel : public XCTimingModel {
public:
    bool timerSet = true;
    QStringList warnings;
    RecordingXCTimingModel() {
        // With the model itself as context object the connection ends together with it, so the
        // lambda cannot run on a deleted list.
        connect(this, &XCTimingModel::Warning, this, [this](const QString& w) { warnings << w; });
    }

protected:
    bool TimerSet() const override { return timerSet; }
};

// Run 1 as status/start/finish/int1,int2../penalty (times trimmed, empty when 0).
QString RunOf(const QString& bib) {
    int index = 0;
    // The two early answers differ on purpose: "-" means no competitor has this bib, "none" means
    // the competitor exists but has no run yet.
    if (!FindCompetitor(bib, index))
        return QStringLiteral("-");
    const CompType& c = Race.Comp[index];
    if (c.Times.isEmpty())
        return QStringLiteral("none");
    const TimeType& t = c.Times[0];
    // 0 stands for "no time", so it becomes empty text and not 0:00:00.000.
    const auto tx = [](qint32 ms) { return ms == 0 ? QString() : TrimText(MSToTimeText(ms, 12, 3)); };
    QStringList ints;
    // Intermediates count from 1. Empty ones are skipped, so a gap does not show: times in Int[1]
    // and Int[3] would print as two neighbours.
    for (int k = 1; k <= 10; ++k)
        if (t.Int[k] != 0)
            ints << tx(t.Int[k]);
    // Both slashes are written even without a finish, so a run with just a start reads
    // "2/10:00:00.000/". The status is the bare number; in the rows below 1 goes with a finished
    // run, 2 with a start and no finish, 3 with a start that was undone.
    QString s = QStringLiteral("%1/%2/%3").arg(t.Status).arg(tx(t.Start), tx(t.Finish));
    if (!ints.isEmpty())
        s += u'/' + ints.join(u',');
    if (t.Penalty != 0)
        s += QStringLiteral("/p%1").arg(t.Penalty);
    return s;
}
} // namespace

// QTest calls init and cleanup around every test function and also around every data row of
// sequences, so no queue, log position or setting held in these objects carries over from one
// script to the next.
class TestXC : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void sequences_data();
    void sequences();
    void queueRowsAndNotes();
    void finishWithStartStillQueuedIsSaid();
    void undoWithNothingLeftChangesNothing();
    void leadersByClass();
    void doneListShowsTheSplitOfAnUnfinishedRun();
    void canoePenaltyAndRunningTime();
    void pollTickIsBusyUntilItHasSaidItsChange();
    void netTimeIsLoggedNotDropped();
    void closeQuestion();
    void practiceTimesAreWholeSeconds();

private:
    void Run(const QString& script);
    QStringList NewLog() const;

    TestEnv* env = nullptr;
    RecordingXCTimingModel* model = nullptr;
    RecordingOutputs* outputs = nullptr;
    SetClock* clock = nullptr;
    int logStart = 0;
};

// The order matters: the environment comes first, then the race type and racers, then the clock
// and outputs, and last the model that works with them. The clock begins at 9:59:00, a minute
// before the scripts' first times.
void TestXC::init() {
    env = new TestEnv;
    RaceHeader.RaceTypeRadio = RaceTypeXC;
    // Run sends starts as 1 and finishes as 2, the same two numbers as here.
    MapInputsOneToOne(1, 2);
    // Bibs 1 to 9 exist from here on. The tests for an unknown bib therefore use numbers beyond
    // them, 99 and 12.
    AddRacers(9);
    clock = new SetClock(TenAM - 60000);
    outputs = new RecordingOutputs;
    outputs->Install();
    model = new RecordingXCTimingModel;
    model->Show();
    // Taken after Show, so lines logged while the screen opens do not count as the test's own.
    logStart = TimingLogCount;
}

// The model goes first because it uses the others. The outputs are reset before the recorder is
// deleted, so that nothing installed still points at it.
void TestXC::cleanup() {
    delete model;
    TimingOutputs::ResetTimingOutputs();
    delete outputs;
    delete clock;
    delete env;
}

// The lines logged since init, without the empty ones, so the expected lists hold text lines
// alone.
QStringList TestXC::NewLog() const {
    QStringList lines = TimingLogLines.mid(logStart);
    lines.removeAll(QString());
    return lines;
}

// "S h:mm:ss.zzz [bib]" a start impulse, "F h:mm:ss.zzz" a finish impulse (each followed by a poll, the PC 20 ms
// behind the timer); "s bib" / "f bib" a bib keyed at the start / finish; "us", "uf" undo; "FS", "FF" false
// start / finish; "ds", "ds+", "df", "df+" the dup buttons; "is bib", "if bib" insert at the bottom.
void TestXC::Run(const QString& script) {
    // Empty parts are skipped, so a script may end in a semicolon. A part must hold at least one
    // word, because f[0] is read without a check.
    for (const QString& item : script.split(u';', Qt::SkipEmptyParts)) {
        const QStringList f = item.trimmed().split(u' ', Qt::SkipEmptyParts);
        const QString op = f[0];
        const QString arg = f.size() > 1 ? f[1] : QString();
        if (op == u"S" || op == u"F") {
            const qint32 t = Ms(arg);
            // The clock has to be set before the impulse is handed over, since the PC time of a
            // start is later used for the running time: 10:00:00.000 on the timer is 36000020 on
            // the PC.
            clock->Set(t + 20);
            // A second word after the time is a bib delivered with the impulse itself, so "S
            // 10:00:00.000 7" needs no separate "s 7".
            Recorder().TimeFromTimer(op == u"S" ? 1 : 2, op == u"S" ? 1 : 2, op == u"S" ? 1 : 2, t,
                                     f.size() > 2 ? f[2] : QString(), 0);
            // Polling after each impulse lets the model take it before the next step of the
            // script; the order of the log lines depends on that.
            model->PollTick();
        } else if (op == u"s") {
            model->StartBibEntered(arg);
        } else if (op == u"f") {
            model->FinishBibEntered(arg);
        } else if (op == u"us") {
            model->UndoStart();
        } else if (op == u"uf") {
            model->UndoFinish();
        } else if (op == u"FS") {
            model->FalseStart();
        } else if (op == u"FF") {
            model->FalseFinish();
        } else if (op == u"ds" || op == u"ds+") {
            // Without the plus the newest time is repeated as it is; with it the copy is 0.1 s
            // later.
            model->StartDup(op.endsWith(u'+'));
        } else if (op == u"df" || op == u"df+") {
            model->FinishDup(op.endsWith(u'+'));
        } else if (op == u"is") {
            model->StartInsertBottom(arg);
        } else if (op == u"if") {
            model->FinishInsertBottom(arg);
        } else {
            // QFAIL marks the test as failed but returns from Run alone. The remaining steps are
            // dropped, while the calling test goes on with its own checks.
            QFAIL(qPrintable("unknown step " + op));
        }
    }
}

void TestXC::sequences_data() {
    // The rows below stream their values in exactly this column order, and sequences fetches them
    // by these names and types; a change here has to be made in all three places.
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("raceIntermediates");
    QTest::addColumn<bool>("canoe");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QStringList>("runs"); // bib=status/start/finish[/ints][/penalty]
    QTest::addColumn<QString>("startHeading");
    QTest::addColumn<QString>("finishHeading");

    // Bib 7 takes 10:00:00.000 and the time of 10:00:30.000 stays behind, hence "1 Time".
    QTest::newRow("times before bibs: the older time goes to the first bib keyed")
        << "S 10:00:00.000; S 10:00:30.000; s 7" << 0 << false
        << QStringList{"Start received  10:00:00.000", "Start received  10:00:30.000",
                       "Start  10:00:00.000 assigned to Bib 7"}
        << QStringList{"7=2/10:00:00.000/"} << "1 Time"
        << "empty";
    // Both starts bring their bib along. The single finish goes to bib 7, 10:05:00 less 10:00:00
    // is 5:00.00, and bib 8 keeps waiting as "1 Comp".
    QTest::newRow("bibs before times: the first bib keyed finishes first")
        << "S 10:00:00.000 7; S 10:00:30.000 8; f 7; f 8; F 10:05:00.000" << 0 << false
        << QStringList{"Start received  10:00:00.000",
                       "Start  10:00:00.000 assigned to Bib 7",
                       "Start received  10:00:30.000",
                       "Start  10:00:30.000 assigned to Bib 8",
                       "Finish received  10:05:00.000",
                       "Finish 10:05:00.000 assigned to Bib 7 elapsed of   5:00.00 (1)"}
        << QStringList{"7=1/10:00:00.000/10:05:00.000", "8=2/10:00:30.000/"} << "empty"
        << "1 Comp";
    QTest::newRow("both at once: a bib pairs with a waiting time, the next time waits")
        << "s 1; S 10:00:00.000; F 10:03:00.000; F 10:03:05.000; f 1" << 0 << false
        << QStringList{"Start received  10:00:00.000", "Start  10:00:00.000 assigned to Bib 1",
                       "Finish received  10:03:00.000", "Finish received  10:03:05.000",
                       "Finish 10:03:00.000 assigned to Bib 1 elapsed of   3:00.00 (1)"}
        << QStringList{"1=1/10:00:00.000/10:03:00.000"} << "empty"
        << "1 Time";
    // Each passing uses up the queued bib, so "f 2" is needed three times. The first two times
    // fill the two intermediates, and the third has nowhere to go but the finish.
    QTest::newRow("two intermediates: the bib is keyed at every passing, the third time is the finish")
        << "s 2; S 10:00:00.000; f 2; F 10:01:00.000; f 2; F 10:02:00.000; f 2; F 10:03:00.000" << 2 << false
        << QStringList{"Start received  10:00:00.000",
                       "Start  10:00:00.000 assigned to Bib 2",
                       "Finish received  10:01:00.000",
                       "Assigning Intermediate 1 of 10:01:00.000 Bib 2",
                       "Finish received  10:02:00.000",
                       "Assigning Intermediate 2 of 10:02:00.000 Bib 2",
                       "Finish received  10:03:00.000",
                       "Finish 10:03:00.000 assigned to Bib 2 elapsed of   3:00.00 (1)"}
        << QStringList{"2=1/10:00:00.000/10:03:00.000/10:01:00.000,10:02:00.000"} << "empty"
        << "empty";
    // One "f 3" serves two impulses here. The elapsed time is also written in plain seconds, 90.00
    // and not 1:30.00.
    QTest::newRow("canoe slalom: the bib stays at the head after an intermediate")
        << "s 3; S 10:00:00.000; f 3; F 10:00:40.000; F 10:01:30.000" << 1 << true
        << QStringList{"Start received  10:00:00.000",
                       "Start  10:00:00.000 assigned to Bib 3",
                       "Finish received  10:00:40.000",
                       "Assigning Intermediate 1 of 10:00:40.000 Bib 3",
                       "Finish received  10:01:30.000",
                       "Finish 10:01:30.000 assigned to Bib 3 elapsed of     90.00 (1)"}
        << QStringList{"3=1/10:00:00.000/10:01:30.000/10:00:40.000"} << "empty"
        << "empty";
    // The first undo frees 10:02:00.000, the second 10:01:00.000. Both times wait again and the
    // run is back to its start. The log words are the same for a finish and an intermediate.
    QTest::newRow("undo a finish returns its time to the head, undo again its intermediate")
        << "s 4; S 10:00:00.000; f 4; F 10:01:00.000; f 4; F 10:02:00.000; uf; uf" << 1 << false
        << QStringList{"Start received  10:00:00.000",
                       "Start  10:00:00.000 assigned to Bib 4",
                       "Finish received  10:01:00.000",
                       "Assigning Intermediate 1 of 10:01:00.000 Bib 4",
                       "Finish received  10:02:00.000",
                       "Finish 10:02:00.000 assigned to Bib 4 elapsed of   2:00.00 (1)",
                       "Finish assignment to bib 4 undone",
                       "Finish assignment to bib 4 undone"}
        << QStringList{"4=2/10:00:00.000/"} << "empty"
        << "2 Times";
    // Bib 5 returns in front of bib 6, giving "2 Comps". The time 10:00:00.000 does not come back
    // to the queue, and the run remains with status 3 and no start.
    QTest::newRow("undo a start while bibs wait puts the bib back at the head")
        << "s 5; S 10:00:00.000; s 6; us" << 0 << false
        << QStringList{"Start received  10:00:00.000", "Start  10:00:00.000 assigned to Bib 5",
                       "Start assignment to bib 5 undone"}
        << QStringList{"5=3//"} << "2 Comps"
        << "empty";
    // The newest time, 10:00:05.000, disappears without a log line, so bib 1 gets 10:00:00.000 and
    // nothing is left waiting.
    QTest::newRow("false start with times waiting drops the newest time")
        << "S 10:00:00.000; S 10:00:05.000; FS; s 1" << 0 << false
        << QStringList{"Start received  10:00:00.000", "Start received  10:00:05.000",
                       "Start  10:00:00.000 assigned to Bib 1"}
        << QStringList{"1=2/10:00:00.000/"} << "empty"
        << "empty";
    // Unlike the plain undo, which gives the time back to the queue, a false finish discards it:
    // the queue ends with the bib, "1 Comp", and not with a time.
    QTest::newRow("false finish gives the bib back to the head of the finish queue")
        << "s 1; S 10:00:00.000; f 1; F 10:02:00.000; FF" << 0 << false
        << QStringList{"Start received  10:00:00.000", "Start  10:00:00.000 assigned to Bib 1",
                       "Finish received  10:02:00.000",
                       "Finish 10:02:00.000 assigned to Bib 1 elapsed of   2:00.00 (1)",
                       "Finish assignment to bib 1 undone"}
        << QStringList{"1=2/10:00:00.000/"} << "empty"
        << "1 Comp";
    // The second copy counts from the first one, .100 + .100 = .200, not again from the original
    // .000.
    QTest::newRow("dup +0.1 twice queues 0.1 and 0.2 later")
        << "S 10:00:00.000; ds+; ds+; s 1; s 2; s 3" << 0 << false
        << QStringList{"Start received  10:00:00.000",          "Duplicate start +0.1  10:00:00.100",
                       "Duplicate start +0.1  10:00:00.200",    "Start  10:00:00.000 assigned to Bib 1",
                       "Start  10:00:00.100 assigned to Bib 2", "Start  10:00:00.200 assigned to Bib 3"}
        << QStringList{"1=2/10:00:00.000/", "2=2/10:00:00.100/", "3=2/10:00:00.200/"} << "empty"
        << "empty";
    // Bib 2 started 10 s later, so the same finish time gives 1:50.00 against 2:00.00, and rank 1
    // at the moment it is logged.
    QTest::newRow("dup at the finish gives two bibs the same time")
        << "s 1; s 2; S 10:00:00.000; S 10:00:10.000; f 1; f 2; F 10:02:00.000; df" << 0 << false
        << QStringList{"Start received  10:00:00.000",
                       "Start  10:00:00.000 assigned to Bib 1",
                       "Start received  10:00:10.000",
                       "Start  10:00:10.000 assigned to Bib 2",
                       "Finish received  10:02:00.000",
                       "Finish 10:02:00.000 assigned to Bib 1 elapsed of   2:00.00 (1)",
                       "Duplicate finish 10:02:00.000",
                       "Finish 10:02:00.000 assigned to Bib 2 elapsed of   1:50.00 (1)"}
        << QStringList{"1=1/10:00:00.000/10:02:00.000", "2=1/10:00:10.000/10:02:00.000"} << "empty"
        << "empty";
    QTest::newRow("insert at the bottom jumps the queue")
        << "s 1; s 2; is 3; S 10:00:00.000" << 0 << false
        << QStringList{"Start received  10:00:00.000", "Start  10:00:00.000 assigned to Bib 3"}
        << QStringList{"3=2/10:00:00.000/", "1=none"} << "2 Comps"
        << "empty";
    // This row proves just that the bib is queued once; the text of the warning is compared in
    // queueRowsAndNotes.
    QTest::newRow("a bib typed twice at the start is warned about and queued once")
        << "s 1; s 1" << 0 << false << QStringList{} << QStringList{"1=none"} << "1 Comp"
        << "empty";
    // Bib 99 takes the start, which shows that the ignored 0 did not enter the queue. No
    // competitor 0 is created either, hence "0=-".
    QTest::newRow("an unknown bib at the start creates the competitor; 0 is ignored")
        << "s 99; s 0; S 10:00:00.000" << 0 << false
        << QStringList{"Start received  10:00:00.000", "Start  10:00:00.000 assigned to Bib 99"}
        << QStringList{"99=2/10:00:00.000/", "0=-"} << "empty"
        << "empty";
    QTest::newRow("a start again overwrites and says so")
        << "s 1; S 10:00:00.000; s 1; S 10:00:20.000" << 0 << false
        << QStringList{"Start received  10:00:00.000", "Start  10:00:00.000 assigned to Bib 1",
                       "Start received  10:00:20.000", "**** Overwriting Start  10:00:00.000 Bib 1",
                       "Start  10:00:20.000 assigned to Bib 1"}
        << QStringList{"1=2/10:00:20.000/"} << "empty"
        << "empty";
}

void TestXC::sequences() {
    QFETCH(QString, script);
    QFETCH(int, raceIntermediates);
    QFETCH(bool, canoe);
    QFETCH(QStringList, log);
    QFETCH(QStringList, runs);
    QFETCH(QString, startHeading);
    QFETCH(QString, finishHeading);
    // The settings must be in place before the first step, because they decide whether a time at
    // the finish becomes an intermediate or the finish.
    RaceHeader.IntermediatesComboBox = raceIntermediates;
    RaceHeader.CanoeSlalomCheckBox = canoe;
    Run(script);
    QCOMPARE(NewLog(), log);
    for (const QString& r : runs) {
        const QString bib = r.section(u'=', 0, 0);
        // The bib is put in front again so that a failed comparison names the competitor
        // concerned.
        QCOMPARE(bib + u'=' + RunOf(bib), r);
    }
    QCOMPARE(model->StartQueueHeadings().first(), startHeading);
    QCOMPARE(model->FinishQueueHeadings().first(), finishHeading);
}

void TestXC::queueRowsAndNotes() {
    // The first impulse carries bib 1, so that bib already has a start, while 2 and 3 wait in the
    // queue.
    Run("S 10:00:00.000 1; s 2; s 3");
    // Newest in row 1, the head at the bottom with place 1.
    QCOMPARE(model->StartQueueCells(1), (QStringList{"2", "3", " Name3", QString(), QString()}));
    QCOMPARE(model->StartQueueCells(2), (QStringList{"1", "2", " Name2", QString(), QString()}));
    // Queueing a bib that has a start is allowed and merely noted in its row. The second "s 1"
    // below is a real duplicate in the queue and brings the warning.
    Run("s 1");
    QCOMPARE(model->StartQueueCells(1), (QStringList{"3", "1", " Name1", QString(), "Has a Start!"}));
    QCOMPARE(model->warnings, QStringList{});
    Run("s 1");
    QCOMPARE(model->warnings, QStringList{"1\r\rThis bib is already in the start queue!"});
    RaceHeader.IntermediatesComboBox = 1;
    // The first two "f 1" use up the waiting times, 10:01 as intermediate and 10:02 as finish. The
    // third finds no time left and waits, with a note of what the run already holds.
    Run("F 10:01:00.000; F 10:02:00.000; f 1; f 1; f 1");
    QCOMPARE(model->FinishQueueHeadings(), (QStringList{"1 Comp", "  Bib", " Elapsed", "  Name", " Class", " Notes"}));
    QCOMPARE(model->FinishQueueCells(1).last(), QStringLiteral("Has Fin + 1 Int!"));
    // The waiting bib takes 10:03:00.000 and 10:04:00.000 is left over. The queue now holds a time
    // instead of a bib, so the headings and cells change their layout.
    Run("F 10:03:00.000; F 10:04:00.000");
    QCOMPARE(model->FinishQueueHeadings(), (QStringList{"1 Time", "Finish Time", "", "", "", ""}));
    QCOMPARE(model->FinishQueueCells(1), (QStringList{"1", "10:04:00.000", "", "", "", ""}));
}

// A finish is accepted even though the bib's start is still open: the time is stored and the
// elapsed part of the log line stays blank. Without a start there is no result to send to the
// outputs.
void TestXC::finishWithStartStillQueuedIsSaid() {
    Run("s 5; f 5; F 10:02:00.000");
    QCOMPARE(NewLog(), (QStringList{"Finish received  10:02:00.000",
                                    "**** Bib 5 is still waiting in the start queue, no start yet",
                                    "Finish 10:02:00.000 assigned to Bib 5 elapsed of            "}));
    QCOMPARE(RunOf("5"), QStringLiteral("0//10:02:00.000"));
    QVERIFY(outputs->Only("Result").isEmpty());
}

void TestXC::undoWithNothingLeftChangesNothing() {
    // The second finish overwrites the first, so two assignments were made but the run holds one
    // finish. The first undo already empties it.
    Run("s 1; S 10:00:00.000; f 1; F 10:02:00.000; f 1; F 10:02:05.000; uf");
    QCOMPARE(RunOf("1"), QStringLiteral("2/10:00:00.000/"));
    const int before = model->FinishQueue().Count();
    // This undo reaches the older assignment, whose finish is gone. It must not put a time into
    // the queue that the run no longer had, so the count stays as it was.
    Run("uf");
    QCOMPARE(NewLog().last(), QStringLiteral("Finish assignment to bib 1 not undone, it has no finish or "
                                             "intermediate left"));
    QCOMPARE(model->FinishQueue().Count(), before);
    QCOMPARE(RunOf("1"), QStringLiteral("2/10:00:00.000/"));
    QVERIFY(!model->UndoFinishEnabled());
}

void TestXC::leadersByClass() {
    for (int slot = 1; slot <= 4; ++slot)
        Race.Comp[slot].Class = slot <= 2 ? "U14" : "U16";
    // Bibs 1 and 3 the same time: the lower slot first, the same rank.
    Run("s 1; s 2; s 3; s 4; S 10:00:00.000; S 10:00:10.000; S 10:00:20.000; S 10:00:30.000;"
        "f 1; f 3; f 2; F 10:01:00.000; F 10:01:20.000; F 10:02:10.000");
    model->FillLeaders();
    QStringList all;
    for (const XCRow& r : model->Leaders())
        all << r.Bib + u' ' + r.Result;
    QCOMPARE(all, (QStringList{"1   1:00.00 (1)", "3   1:00.00 (1)", "2   2:00.00 (3)"}));
    QCOMPARE(model->ClassItems(), (QStringList{" All Classes", "U14", "U16"}));
    // The choice refills the list by itself, without another FillLeaders. Bib 3 is U16 and must
    // lose its LeaderPicked mark along with its place.
    model->SetClassChoice("U14");
    QCOMPARE(model->Leaders().size(), 2);
    QCOMPARE(model->Leaders()[1].Bib, QStringLiteral("2"));
    QCOMPARE(Race.Comp[3].LeaderPicked, 0);
    // The leading blank is part of the item's text and has to be given too.
    model->SetClassChoice(" All Classes");
    QCOMPARE(model->Leaders().size(), 3);
}

void TestXC::doneListShowsTheSplitOfAnUnfinishedRun() {
    RaceHeader.IntermediatesComboBox = 3;
    // Bib 1 passes after 60 s, bib 2 after 10:01:05 - 10:00:10 = 55 s. The newest passing is on
    // top, and bib 1 shows rank 2 although it passed first, because the faster split came later.
    Run("s 1; s 2; S 10:00:00.000; S 10:00:10.000; f 1; F 10:01:00.000; f 2; F 10:01:05.000");
    QCOMPARE(model->FinishDone()[0].Bib, QStringLiteral("2"));
    QCOMPARE(model->FinishDone()[0].Result, QStringLiteral("Int1=     :55 (1)"));
    QCOMPARE(model->FinishDone()[1].Result, QStringLiteral("Int1=    1:00 (2)"));
    model->FillLeaders();
    QVERIFY(model->Leaders().isEmpty()); // intermediates only: not among the leaders
}

void TestXC::canoePenaltyAndRunningTime() {
    RaceHeader.CanoeSlalomCheckBox = true;
    model->SetSBCount(true);
    Run("s 1; S 10:00:00.000");
    outputs->calls.clear();
    model->AdjustPenalty(2); // nobody waits at the finish: nothing
    QVERIFY(outputs->calls.isEmpty());
    QCOMPARE(model->CanoePenaltyLabel(), QStringLiteral("Penalty:"));
    // The running time goes to the scoreboard once the bib waits at the finish, with the PC time
    // of its start: 36000000 + 20.
    Run("f 1");
    QCOMPARE(outputs->calls, QStringList{"Count 1 1 36000020"});
    model->AdjustPenalty(2);
    model->AdjustPenalty(2);
    QCOMPARE(model->CanoeBibLabel(), QStringLiteral("Bib: 1"));
    QCOMPARE(model->CanoePenaltyLabel(), QStringLiteral("Penalty: 4"));
    // Two penalties of 2 s move the start sent to the scoreboard back by 4000 ms, 36000020 - 4000
    // = 35996020, so the board's running time includes them.
    QCOMPARE(outputs->calls.last(), QStringLiteral("Count 1 1 36000020").replace("36000020", "35996020"));
    // 4 - 50 would be negative; the penalty stops at 0, and the next +50 therefore gives 50.
    model->AdjustPenalty(-50);
    QCOMPARE(model->CanoePenaltyLabel(), QStringLiteral("Penalty: 0"));
    model->AdjustPenalty(50);
    // The same 20 ms lag as at the start, so the time on course is exactly 10 s.
    clock->Set(TenAM + 10020);
    model->PollTick();
    // 10 s on course plus 50 s penalty, in plain seconds.
    QCOMPARE(model->FinishQueue().Entries[0].Elapsed, QStringLiteral("     60"));
    outputs->calls.clear();
    // The run stores the penalty in milliseconds, 50 s as p50000. The result sent is 60000 + 50000
    // = 110000, while start and finish stay as measured.
    Run("F 10:01:00.000");
    QCOMPARE(model->CanoeSlalomScoreboardChar(), QChar(u'C'));
    QCOMPARE(RunOf("1"), QStringLiteral("1/10:00:00.000/10:01:00.000/p50000"));
    QCOMPARE(outputs->calls, (QStringList{"Result 1 1 1 110000", "Clear 1"}));
}

// The whole tick is one busy spell, the running times of the finish queue shown in it too: they and what the
// screen changed are there before the busy flag drops.
void TestXC::pollTickIsBusyUntilItHasSaidItsChange() {
    Run("s 1; S 10:00:00.000; f 1");
    clock->Set(TenAM + 10020);
    QList<bool> busyWhenSaid;
    QStringList elapsedWhenSaid;
    // Declared after the two lists, so it is destroyed before them and its connection ends while
    // the lists the lambda refers to still exist.
    QObject listener;
    connect(model, &XCTimingModel::Changed, &listener, [&] {
        busyWhenSaid << model->BusyWorking();
        elapsedWhenSaid << model->FinishQueue().Entries[0].Elapsed;
    });
    model->PollTick();
    // One entry in the list also means that the tick announced its change exactly once.
    QCOMPARE(busyWhenSaid, QList<bool>{true});
    // The text seen during the signal equals the one after the tick, so the running time was not
    // altered after the announcement.
    QCOMPARE(elapsedWhenSaid, QStringList{model->FinishQueue().Entries[0].Elapsed});
    QVERIFY(!elapsedWhenSaid[0].trimmed().isEmpty());
    QVERIFY(!model->BusyWorking());
}

void TestXC::netTimeIsLoggedNotDropped() {
    // 65430 ms is logged as 1:05.430, and -1 as DNF. Neither touches the runs: bib 12 is not
    // created as a competitor, and bib 3 still has no run.
    model->NetTimeReceived(12, 65430);
    model->NetTimeReceived(3, -1);
    QCOMPARE(NewLog(), (QStringList{"**** Net time 1:05.430 for bib 12 received and not assigned (enter it by hand)",
                                    "**** Net time DNF for bib 3 received and not assigned (enter it by hand)"}));
    QCOMPARE(RunOf("12"), QStringLiteral("-"));
    QCOMPARE(RunOf("3"), QStringLiteral("none"));
}

void TestXC::closeQuestion() {
    // An empty question means there is nothing to ask. A single finish time without a bib is
    // enough to bring one up, and Close then empties the queue.
    QCOMPARE(model->CloseQuestion(), QString());
    Run("F 10:00:00.000");
    QCOMPARE(model->CloseQuestion(), QStringLiteral("Data may be lost!\r\r- The finish queue is not empty\r\r\rAre "
                                                    "you sure you want to close?"));
    model->Close();
    QVERIFY(model->FinishQueue().Empty());
}

void TestXC::practiceTimesAreWholeSeconds() {
    // 1234 ms after ten is cut to 10:00:01.000. The practice start waits in the queue like a
    // timer's, but no "Start received" line is logged for it.
    clock->Set(TenAM + 1234);
    model->PracticeStart();
    Run("s 1");
    QCOMPARE(RunOf("1"), QStringLiteral("2/10:00:01.000/"));
    QCOMPARE(NewLog(), QStringList{"Start  10:00:01.000 assigned to Bib 1"});
}

// Runs on a QCoreApplication, so nothing in this test may create a widget.
QTEST_GUILESS_MAIN(TestXC)
#include "tst_xc.moc"
