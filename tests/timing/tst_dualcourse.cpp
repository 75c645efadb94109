// The dual course model: a scripted race through the recorder and the queue with a set clock, the exact log
// lines and runs; starts and finishes on both courses, a fifth starter, a finish with nobody on course, the
// minimum and maximum time, net times, the common start, false starts and finishes with their undo inside and
// after the 30 seconds, DNF and back, the click-menu actions, forerunners alternating sides, the Daktronics frame,
// what the live results read and the forerunners on close.

#include "DualCourseFixture.h"

#include "race/Defaults.h"
#include "race/GeneralLib.h"
#include "race/GeneralLibResults.h"
#include "race/Lib.h"
#include "race/RaceHeader.h"
#include "race/TimingLogData.h"
#include "race/UndoLists.h"
#include "support/RaceFixtures.h"
#include "timerinput/TimeQueue.h"

#include <QTest>

namespace {
constexpr qint32 TenAM = 36000000;

qint32 Ms(const QString& text) {
    return QTime::fromString(text, QStringLiteral("h:mm:ss.zzz")).msecsSinceStartOfDay();
}

struct Impulse {
    int input = 0;
    qint32 time = 0;
    QString bib;
};

// "input h:mm:ss.zzz [bib]; ..."; the PC sees each impulse 20 ms after the timer.
QList<Impulse> ParseImpulses(const QString& table) {
    QList<Impulse> list;
    for (const QString& item : table.split(u';', Qt::SkipEmptyParts)) {
        const QStringList f = item.trimmed().split(u' ', Qt::SkipEmptyParts);
        list << Impulse{f[0].toInt(), Ms(f[1]), f.size() > 2 ? f[2] : QString()};
    }
    return list;
}

// Each run as status/course/start/finish.
QString RunsOf(const QString& bib) {
    int index = 0;
    if (!FindCompetitor(bib, index))
        return QStringLiteral("-");
    QStringList runs;
    for (const TimeType& t : Race.Comp[index].Times)
        runs << QStringLiteral("%1/%2/%3/%4")
                    .arg(t.Status)
                    .arg(t.Course)
                    .arg(MSToTimeText(t.Start, 12, 3).trimmed(), MSToTimeText(t.Finish, 12, 3).trimmed());
    return runs.join(u' ');
}

// Every course and final cell of the finished lists and the other course's cell of the on-course rows, against
// the texts of a ranking made afresh for each cell.
void CompareWithFreshRanking(const DualCourseModel& model, const char* step) {
    const int e = model.ExtraColumns();
    for (int side : {DualLeft, DualRight}) {
        for (const QString& bib : model.Sides[side].Finished) {
            int slot = 0;
            QVERIFY(FindCompetitor(bib, slot));
            const CompType& comp = Race.Comp[slot];
            const QStringList cells = model.RowCells(DualList::Finished, side, bib);
            const QStringList fresh{CourseRunResultWithRankText(comp, slot, 1, LatestCourseRun),
                                    CourseRunResultWithRankText(comp, slot, 2, LatestCourseRun),
                                    ResultWithRankText(comp, slot, FinalRun)};
            QVERIFY2(cells.mid(e + 3, 3) == fresh,
                     qPrintable(QStringLiteral("%1: finished bib %2: %3 / %4")
                                    .arg(QLatin1String(step), bib, cells.mid(e + 3, 3).join(u'|'), fresh.join(u'|'))));
        }
        for (int row = 1; row <= 7; row += 2) {
            const QString bib = model.Sides[side].OnCourse[row].Bib;
            int slot = 0;
            if (bib.isEmpty() || !FindCompetitor(bib, slot))
                continue;
            const int other = side == DualLeft ? 2 : 1;
            const QString cell = model.OnCourseCells(side, row)[side == DualLeft ? e + 4 : e + 3];
            QVERIFY2(cell == CourseRunResultWithRankText(Race.Comp[slot], slot, other, LatestCourseRun),
                     qPrintable(QStringLiteral("%1: on course bib %2: %3").arg(QLatin1String(step), bib, cell)));
        }
    }
}

QStringList Bibs(const DualCourseModel& model, int side) {
    QStringList bibs;
    for (int row = 1; row <= 7; row += 2)
        bibs << model.Sides[side].OnCourse[row].Bib;
    return bibs;
}
} // namespace

class TestDualCourse : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void impulses_data();
    void impulses();
    void fifthStarterIsRefused();
    void finishedListKeepsNine();
    void maximumTimeMakesDNFInTheNextTick();
    void falseStartUndoInsideAndAfterThirtySeconds();
    void falseFinishAndItsUndo();
    void dnfAndBackInStartOrder();
    void passedSwapsAndDSQ();
    void swapWithStartFromTheStartLineMovesNoRun();
    void swapWithStartCopiesTheRunWithItsCourse();
    void clickMenuLeavesOtherSideAlone();
    void compMenuStates_data();
    void compMenuStates();
    void compClickHoldsTheScreenBusy();
    void pollTickIsBusyUntilItHasSaidItsChange();
    void nextStartBib_data();
    void nextStartBib();
    void scoreboardsAndDigitalScoreboard();
    void dakFrameAndLeaders();
    void rowsAndWhatTheLiveResultsRead();
    void redrawingChangesNothing();
    void closeRefusedOnCourseThenForerunnersGo();
    void practiceStartsAtWholeSeconds();
    void netTimeGoesLeftWithoutTheMinimum();
    void placesShownAreThoseOfAFreshRanking_data();
    void placesShownAreThoseOfAFreshRanking();

private:
    void Feed(const Impulse& i);
    void FeedAndPoll(const QString& table);

    RecordingDualModel* model = nullptr;
    RecordingDualOutputs* outputs = nullptr;
    SetClock* clock = nullptr;
    int logStart = 0;
};

void TestDualCourse::init() {
    ClearRace(Race);
    ClearLog();
    InitDefaults(Defaults);
    ResetRecorder();
    ResetRaceHeader();
    TimingScreens::Clear();
    RaceHeader.RaceTypeRadio = RaceTypeDualCourse;
    RaceHeader.AutoAssignBibButton = false;
    MapInputsOneToOne(2, 4);
    clock = new SetClock(TenAM - 60000);
    outputs = new RecordingDualOutputs;
    outputs->Install();
    model = new RecordingDualModel;
    model->Show();
    logStart = TimingLogCount;
}

void TestDualCourse::cleanup() {
    delete model;
    TimingOutputs::ResetTimingOutputs();
    delete outputs;
    delete clock;
    TimingScreens::Clear();
}

void TestDualCourse::Feed(const Impulse& i) {
    clock->MoveTo(i.time + 20);
    Recorder().TimeFromTimer(i.input, i.input, i.input, i.time, i.bib, 0);
}

void TestDualCourse::FeedAndPoll(const QString& table) {
    for (const Impulse& i : ParseImpulses(table)) {
        Feed(i);
        model->PollTick();
    }
}

void TestDualCourse::impulses_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("minimumMs");
    QTest::addColumn<bool>("common");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QStringList>("runs"); // bib=status/course/start/finish ...

    QTest::newRow("both courses interleaved, first in first out on each side")
        << "1 10:00:00.000 1; 3 10:00:00.500 2; 1 10:00:20.000 3; 2 10:00:45.120; 3 10:00:21.000 4;"
           "4 10:00:46.250; 2 10:01:05.330; 4 10:01:06.000"
        << 0 << false
        << QStringList{"Red Start 10:00:00.000 bib 1    run 1",   "Blue Start 10:00:00.500 bib 2    run 1",
                       "Red Start 10:00:20.000 bib 3    run 1",   "Red Finish 10:00:45.120 bib 1    run 1",
                       "Red Elapsed bib 1        45.12",          "Blue Start 10:00:21.000 bib 4    run 1",
                       "Blue Finish 10:00:46.250 bib 2    run 1", "Blue Elapsed bib 2        45.75",
                       "Red Finish 10:01:05.330 bib 3    run 1",  "Red Elapsed bib 3        45.33",
                       "Blue Finish 10:01:06.000 bib 4    run 1", "Blue Elapsed bib 4        45.00"}
        << QStringList{"1=1/0/10:00:00.000/10:00:45.120", "2=1/1/10:00:00.500/10:00:46.250",
                       "3=1/0/10:00:20.000/10:01:05.330", "4=1/1/10:00:21.000/10:01:06.000"};
    QTest::newRow("a second run on the other course counts as run 1 there")
        << "1 10:00:00.000 1; 2 10:00:50.000; 3 10:02:00.000 1; 4 10:02:48.000" << 0 << false
        << QStringList{"Red Start 10:00:00.000 bib 1    run 1",   "Red Finish 10:00:50.000 bib 1    run 1",
                       "Red Elapsed bib 1        50.00",          "Blue Start 10:02:00.000 bib 1    run 1",
                       "Blue Finish 10:02:48.000 bib 1    run 1", "Blue Elapsed bib 1        48.00"}
        << QStringList{"1=1/0/10:00:00.000/10:00:50.000 1/1/10:02:00.000/10:02:48.000"};
    QTest::newRow("a finish with nobody on course")
        << "4 10:00:05.000" << 0 << false << QStringList{"Blue Finish at 10:00:05.000 not assigned, nobody on course"}
        << QStringList{};
    QTest::newRow("bib 0 or none leaves the start line as it is; a sent bib is put there first")
        << "1 10:00:00.000 0; 3 10:00:05.000 27; 1 10:00:10.000" << 0 << false
        << QStringList{"Red Start 10:00:00.000 bib FA   run 1", "Blue Start 10:00:05.000 bib 27   run 1",
                       "Red Start 10:00:10.000 not assigned, bib FA already on course"}
        << QStringList{"FA=3/0/10:00:00.000/", "27=3/1/10:00:05.000/"};
    QTest::newRow("minimum 32 s: 29.5 s is ignored and the competitor stays, 32 s exactly is taken")
        << "1 10:00:00.000 5; 2 10:00:29.500; 2 10:00:32.000" << 32000 << false
        << QStringList{"Red Start 10:00:00.000 bib 5    run 1",
                       "Red Finish 10:00:29.500 ignored, elapsed (29.50) less than minimum of 32.00",
                       "Red Finish 10:00:32.000 bib 5    run 1", "Red Elapsed bib 5        32.00"}
        << QStringList{"5=1/0/10:00:00.000/10:00:32.000"};
    QTest::newRow("the common start: a left impulse starts the left side first, then the right")
        << "1 10:00:00.000 1; 4 10:00:40.000" << 0 << true
        << QStringList{"Red Start 10:00:00.000 bib 1    run 1", "Blue Start 10:00:00.000 bib FB   run 1",
                       "Blue Finish 10:00:40.000 bib FB   run 1", "Blue Elapsed bib FB        40.00"}
        << QStringList{"1=3/0/10:00:00.000/", "FB=1/1/10:00:00.000/10:00:40.000"};
}

void TestDualCourse::impulses() {
    QFETCH(QString, table);
    QFETCH(int, minimumMs);
    QFETCH(bool, common);
    QFETCH(QStringList, log);
    QFETCH(QStringList, runs);
    model->MinimumTime = minimumMs;
    model->commonStart = common;
    FeedAndPoll(table);
    QCOMPARE(TimingLogLines.mid(logStart), log);
    for (const QString& r : runs) {
        const QString bib = r.section(u'=', 0, 0);
        QCOMPARE(bib + u'=' + RunsOf(bib), r);
    }
}

void TestDualCourse::fifthStarterIsRefused() {
    AddRacers(5);
    FeedAndPoll("1 10:00:00.000 1; 1 10:00:05.000 2; 1 10:00:10.000 3; 1 10:00:15.000 4; 1 10:00:20.000 5");
    QCOMPARE(Bibs(*model, DualLeft), (QStringList{"4", "3", "2", "1"}));
    QCOMPARE(TimingLogLines.last(), QStringLiteral("Red Start 10:00:20.000 not assigned, too many on course"));
    QCOMPARE(model->Sides[DualLeft].StartBibKeep, QStringLiteral("5"));
    QCOMPARE(RunsOf("5"), QString());
    // The refused start is logged with its time, so the time-of-day fix can still take it; the test grid was
    // not told that it went anywhere.
    QCOMPARE(model->actions.size(), 4);
    // The right course is untouched, and the finishes go first in, first out.
    QCOMPARE(model->OnCourseCount(DualRight), 0);
    FeedAndPoll("2 10:01:00.000");
    QCOMPARE(Bibs(*model, DualLeft), (QStringList{"", "4", "3", "2"}));
    QCOMPARE(model->Sides[DualLeft].Finished, QStringList{"1"});
}

void TestDualCourse::finishedListKeepsNine() {
    AddRacers(10);
    for (int i = 1; i <= 10; ++i) {
        model->PutOnStartLine(DualRight, QString::number(i));
        model->StartReceived(DualRight, 0, TenAM + i * 60000, TenAM + i * 60000);
        model->FinishReceived(DualRight, 0, TenAM + i * 60000 + 40000);
    }
    QCOMPARE(model->Sides[DualRight].Finished, (QStringList{"10", "9", "8", "7", "6", "5", "4", "3", "2"}));
    // Bib 1 dropped off the list and keeps its run.
    QCOMPARE(RunsOf("1"), QStringLiteral("1/1/10:01:00.000/10:01:40.000"));
}

void TestDualCourse::maximumTimeMakesDNFInTheNextTick() {
    model->MaximumTime = 90000;
    FeedAndPoll("1 10:00:00.000 1; 3 10:00:30.000 2");
    clock->Advance(61000); // bib 1 has run 91 s, bib 2 61 s
    model->PollTick();
    QCOMPARE(TimingLogLines.last(), QStringLiteral("DNF bib 1"));
    QCOMPARE(RunsOf("1"), QStringLiteral("2/0/10:00:00.000/"));
    QCOMPARE(model->Trash.size(), 1);
    QCOMPARE(model->Trash[0].Side, QStringLiteral("L"));
    QVERIFY(model->BibOnCourse("2"));
    QVERIFY(!model->BibOnCourse("1"));
}

void TestDualCourse::falseStartUndoInsideAndAfterThirtySeconds() {
    FeedAndPoll("1 10:00:00.000 1; 1 10:00:10.000 2");
    model->FalseStart(DualLeft);
    QCOMPARE(TimingLogLines.last(), QStringLiteral("False start,  bib 2"));
    QCOMPARE(RunsOf("2"), QString());
    QCOMPARE(model->Sides[DualLeft].StartBibKeep, QStringLiteral("2"));
    QVERIFY(UndoListButtonShown(LeftFalseStartUndo));
    for (int s = 0; s < 29; ++s)
        model->SecondTick();
    model->UndoFalseStart(DualLeft);
    QCOMPARE(TimingLogLines.mid(TimingLogCount - 2),
             (QStringList{"Left Undo false start", "Red Start 10:00:10.000 bib 2    run 1"}));
    QCOMPARE(RunsOf("2"), QStringLiteral("3/0/10:00:10.000/"));
    QCOMPARE(Bibs(*model, DualLeft), (QStringList{"", "", "2", "1"}));

    // After 30 seconds the undo is gone.
    model->FalseStart(DualLeft);
    for (int s = 0; s < 30; ++s)
        model->SecondTick();
    QVERIFY(!UndoListButtonShown(LeftFalseStartUndo));
    const int lines = TimingLogCount;
    model->UndoFalseStart(DualLeft);
    QCOMPARE(TimingLogCount, lines);
    QCOMPARE(RunsOf("2"), QString());
}

void TestDualCourse::falseFinishAndItsUndo() {
    FeedAndPoll("3 10:00:00.000 1; 3 10:00:10.000 2; 4 10:00:40.000");
    model->FalseFinish(DualRight);
    QCOMPARE(TimingLogLines.last(), QStringLiteral("False finish, bib 1"));
    QCOMPARE(Bibs(*model, DualRight), (QStringList{"", "", "2", "1"}));
    QCOMPARE(RunsOf("1"), QStringLiteral("3/1/10:00:00.000/"));
    QVERIFY(model->Sides[DualRight].Finished.isEmpty());
    model->UndoFalseFinish(DualRight);
    QCOMPARE(TimingLogLines.mid(TimingLogCount - 3),
             (QStringList{"Right Undo false finish", "Blue Finish 10:00:40.000 bib 1    run 1",
                          "Blue Elapsed bib 1        40.00"}));
    QCOMPARE(RunsOf("1"), QStringLiteral("1/1/10:00:00.000/10:00:40.000"));

    // Undone again, the minimum time set meanwhile now refuses the old finish.
    model->FalseFinish(DualRight);
    model->MinimumTime = 45000;
    model->UndoFalseFinish(DualRight);
    QCOMPARE(TimingLogLines.last(),
             QStringLiteral("Blue Finish 10:00:40.000 ignored, elapsed (40.00) less than minimum of 45.00"));
    QVERIFY(model->BibOnCourse("1"));

    // With four on course a false finish has no room and does nothing.
    model->MinimumTime = 0;
    FeedAndPoll("4 10:00:50.000; 3 10:01:00.000 3; 3 10:01:10.000 4; 3 10:01:20.000 5; 3 10:01:30.000 6");
    QCOMPARE(model->OnCourseCount(DualRight), 4);
    const int lines = TimingLogCount;
    model->FalseFinish(DualRight);
    QCOMPARE(TimingLogCount, lines);
    QCOMPARE(model->OnCourseCount(DualRight), 4);
}

void TestDualCourse::dnfAndBackInStartOrder() {
    FeedAndPoll("1 10:00:00.000 1; 1 10:00:10.000 2; 1 10:00:20.000 3");
    model->CompMenuAction(CompMenuCode::DNF, DualMenuGrid::LeftOnCourse, 5, "2");
    QCOMPARE(TimingLogLines.last(), QStringLiteral("DNF bib 2"));
    QCOMPARE(Bibs(*model, DualLeft), (QStringList{"", "", "3", "1"}));
    QCOMPARE(RunsOf("2"), QStringLiteral("2/0/10:00:10.000/"));
    QCOMPARE(model->Trash.size(), 1);
    QCOMPARE(model->Trash[0].Bib, QStringLiteral("2"));
    // Back on course between the two it started between.
    QVERIFY(model->CanUndoDNF(1));
    model->UndoDNF(1);
    QCOMPARE(TimingLogLines.last(), QStringLiteral("Undo DNF bib 2"));
    QCOMPARE(Bibs(*model, DualLeft), (QStringList{"", "3", "2", "1"}));
    QCOMPARE(RunsOf("2"), QStringLiteral("3/0/10:00:10.000/"));
    QVERIFY(model->Trash.isEmpty());
    // The next finishes follow the start order again.
    FeedAndPoll("2 10:01:00.000; 2 10:01:05.000");
    QCOMPARE(model->Sides[DualLeft].Finished, (QStringList{"2", "1"}));

    // A DNF whose side is full stays in the list.
    model->CompMenuAction(CompMenuCode::DNF, DualMenuGrid::LeftOnCourse, 7, "3");
    FeedAndPoll("1 10:02:00.000 4; 1 10:02:10.000 5; 1 10:02:20.000 6; 1 10:02:30.000 7");
    QVERIFY(!model->CanUndoDNF(1));
}

void TestDualCourse::passedSwapsAndDSQ() {
    AddRacers(6);
    FeedAndPoll("1 10:00:00.000 1; 1 10:00:10.000 2");
    // Bib 2 (row 5) passed bib 1 (row 7): the next finish goes to bib 2.
    model->CompMenuAction(CompMenuCode::PassedBib, DualMenuGrid::LeftOnCourse, 5, "2");
    QCOMPARE(TimingLogLines.last(), QStringLiteral("Bib 2 passed bib 1"));
    QCOMPARE(Bibs(*model, DualLeft), (QStringList{"", "", "1", "2"}));
    FeedAndPoll("2 10:01:00.000");
    QCOMPARE(RunsOf("2"), QStringLiteral("1/0/10:00:10.000/10:01:00.000"));

    // Swap with start from the finished list: the starter gets the finished run, bib 2 goes back to the start.
    model->PutOnStartLine(DualLeft, "3");
    model->CompMenuAction(CompMenuCode::SwapWithStart, DualMenuGrid::LeftFinished, 1, "2");
    QCOMPARE(TimingLogLines.last(), QStringLiteral("Starter, bib 3 swapped with bib 2"));
    QCOMPARE(RunsOf("3"), QStringLiteral("1/0/10:00:10.000/10:01:00.000"));
    QCOMPARE(RunsOf("2"), QString());
    QCOMPARE(model->Sides[DualLeft].Finished, QStringList{"3"});
    QCOMPARE(model->Sides[DualLeft].StartBibKeep, QStringLiteral("2"));

    // Swap with finisher from the on-course list: bib 1 gets bib 3's finish, bib 3 goes back on course.
    model->CompMenuAction(CompMenuCode::SwapWithFinisher, DualMenuGrid::LeftOnCourse, 7, "1");
    QCOMPARE(TimingLogLines.last(), QStringLiteral("Finisher, bib 3 swapped with bib 1"));
    QCOMPARE(RunsOf("1"), QStringLiteral("1/0/10:00:00.000/10:01:00.000"));
    QCOMPARE(RunsOf("3"), QStringLiteral("2/0/10:00:10.000/"));
    QCOMPARE(model->Sides[DualLeft].Finished, QStringList{"1"});
    QCOMPARE(Bibs(*model, DualLeft), (QStringList{"", "", "", "3"}));

    // DSQ twice: back to on course from the on-course list, back to finished from the finished list.
    model->CompMenuAction(CompMenuCode::DSQ, DualMenuGrid::LeftOnCourse, 7, "3");
    QCOMPARE(RunsOf("3").left(1), QStringLiteral("4"));
    model->CompMenuAction(CompMenuCode::DSQ, DualMenuGrid::LeftOnCourse, 7, "3");
    QCOMPARE(RunsOf("3").left(1), QStringLiteral("3"));
    model->CompMenuAction(CompMenuCode::DSQ, DualMenuGrid::LeftFinished, 1, "1");
    model->CompMenuAction(CompMenuCode::DSQ, DualMenuGrid::LeftFinished, 1, "1");
    QCOMPARE(RunsOf("1").left(1), QStringLiteral("1"));
    QCOMPARE(TimingLogLines.mid(TimingLogCount - 4),
             (QStringList{"DSQ to bib 3", "DSQ to bib 3", "DSQ to bib 1", "DSQ to bib 1"}));
    // Cancel and the reserved code change nothing.
    const int lines = TimingLogCount;
    model->CompMenuAction(CompMenuCode::Cancel, DualMenuGrid::LeftOnCourse, 7, "3");
    model->CompMenuAction(CompMenuCode::Reserved, DualMenuGrid::LeftOnCourse, 7, "3");
    QCOMPARE(TimingLogCount, lines);
}

// The start line's own competitor has nobody to swap with; a bib half typed there (a finisher's) is in no list,
// so its run must not go to the competitor at the start.
void TestDualCourse::swapWithStartFromTheStartLineMovesNoRun() {
    AddRacers(4);
    FeedAndPoll("1 10:00:00.000 1; 2 10:00:40.000");
    model->PutOnStartLine(DualLeft, "2");
    const QString runs = RunsOf("1");
    model->CompMenuAction(CompMenuCode::SwapWithStart, DualMenuGrid::LeftStart, 1, "1");
    QCOMPARE(RunsOf("1"), runs);
    QCOMPARE(RunsOf("2"), QString());
    QCOMPARE(model->Sides[DualLeft].StartBibKeep, QStringLiteral("2"));
    QCOMPARE(model->Sides[DualLeft].Finished, QStringList{"1"});
}

// The starter gets a copy of the clicked competitor's last run as it is: a run on the other course stays one.
void TestDualCourse::swapWithStartCopiesTheRunWithItsCourse() {
    AddRacers(4);
    FeedAndPoll("1 10:00:00.000 1; 2 10:00:40.000; 3 10:01:00.000 1; 4 10:01:45.000");
    QCOMPARE(RunsOf("1"), QStringLiteral("1/0/10:00:00.000/10:00:40.000 1/1/10:01:00.000/10:01:45.000"));
    model->PutOnStartLine(DualLeft, "3");
    model->CompMenuAction(CompMenuCode::SwapWithStart, DualMenuGrid::LeftFinished, 1, "1");
    QCOMPARE(RunsOf("3"), QStringLiteral("1/1/10:01:00.000/10:01:45.000"));
    QCOMPARE(RunsOf("1"), QStringLiteral("1/0/10:00:00.000/10:00:40.000"));
    QCOMPARE(model->Sides[DualLeft].Finished, QStringList{"3"});
    QCOMPARE(model->Sides[DualLeft].StartBibKeep, QStringLiteral("1"));
}

void TestDualCourse::clickMenuLeavesOtherSideAlone() {
    FeedAndPoll("1 10:00:00.000 1; 3 10:00:00.000 2");
    model->CompMenuAction(CompMenuCode::DNF, DualMenuGrid::RightOnCourse, 7, "2");
    QCOMPARE(model->Trash[0].Side, QStringLiteral("R"));
    QVERIFY(model->BibOnCourse("1"));
    model->CompMenuAction(CompMenuCode::CompToDak, DualMenuGrid::RightStart, 1, model->Sides[DualRight].StartBibKeep);
    QCOMPARE(model->Sides[DualRight].BibToDak, model->Sides[DualRight].StartBibKeep);
    QVERIFY(model->Sides[DualLeft].BibToDak.isEmpty());
}

void TestDualCourse::compMenuStates_data() {
    QTest::addColumn<int>("grid");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("bib");
    // dnf dsq edit passedBib passedBy swapStart swapFinisher todFix (- unchanged) | captions | left edge
    QTest::addColumn<QString>("expected");
    QTest::newRow("left start line") << int(DualMenuGrid::LeftStart) << 1 << "4"
                                     << "00100010 | &Passed bib . . . | &Was passed by bib . . . |  | 390";
    QTest::newRow("left on course, longest") << int(DualMenuGrid::LeftOnCourse) << 7 << "2"
                                             << "11101111 | &Passed bib . . . | &Was passed by bib 3 | DS&Q | 390";
    QTest::newRow("left on course, newest") << int(DualMenuGrid::LeftOnCourse) << 5 << "3"
                                            << "11110111 | &Passed bib 2 | &Was passed by bib . . . | DS&Q | 390";
    QTest::newRow("left finished, DSQ") << int(DualMenuGrid::LeftFinished) << 1 << " 1 "
                                        << "11100101 | &Passed bib . . . | &Was passed by bib . . . | Undo DS&Q | 390";
    QTest::newRow("right on course, nobody finished")
        << int(DualMenuGrid::RightOnCourse) << 7 << "5"
        << "11100101 | &Passed bib . . . | &Was passed by bib . . . | DS&Q | 260";
    QTest::newRow("right start line, practice bib unknown")
        << int(DualMenuGrid::RightStart) << 1 << "P7"
        << "0000000- | &Passed bib . . . | &Was passed by bib . . . |  | 260";
    QTest::newRow("right finished, forerunner without a run")
        << int(DualMenuGrid::RightFinished) << 1 << "FB"
        << "11000100 | &Passed bib . . . | &Was passed by bib . . . |  | 260";
}

// Bib 1 finished on the left (and disqualified), 2 and 3 on course there; bib 5 on course on the right.
void TestDualCourse::compMenuStates() {
    QFETCH(int, grid);
    QFETCH(int, row);
    QFETCH(QString, bib);
    QFETCH(QString, expected);
    AddRacers(6);
    FeedAndPoll("1 10:00:00.000 1; 1 10:00:10.000 2; 1 10:00:20.000 3; 3 10:00:25.000 5; 2 10:00:50.000");
    model->CompMenuAction(CompMenuCode::DSQ, DualMenuGrid::LeftFinished, 1, "1");
    const CompMenuState m = model->CompMenu(DualMenuGrid(grid), row, bib);
    const auto b = [](bool on) { return on ? u'1' : u'0'; };
    QString got;
    for (bool on : {m.dnf, m.dsq, m.edit, m.passedBib, m.passedBy, m.swapWithStart, m.swapWithFinisher})
        got += b(on);
    got += m.todFix < 0 ? u'-' : b(m.todFix == 1);
    got += QStringLiteral(" | ") + m.passedBibCaption + QStringLiteral(" | ") + m.passedByCaption +
           QStringLiteral(" | ") + m.dsqCaption + QStringLiteral(" | ") + QString::number(m.left);
    QCOMPARE(got, expected);
    QCOMPARE(m.caption, QStringLiteral("Bib - ") + bib.trimmed());
}

// The menu is shown with the screen busy (no impulse is taken meanwhile) and its code carried out; a click while
// busy, or on an empty row, is not taken.
void TestDualCourse::compClickHoldsTheScreenBusy() {
    FeedAndPoll("1 10:00:00.000 1; 1 10:00:10.000 2");
    bool busyInMenu = false;
    QVERIFY(model->CompClick(DualMenuGrid::LeftOnCourse, 7, " 1", [&](const CompMenuState& m) {
        busyInMenu = model->BusyWorking();
        return m.dnf ? CompMenuCode::DNF : CompMenuCode::Cancel;
    }));
    QVERIFY(busyInMenu);
    QVERIFY(!model->BusyWorking());
    QCOMPARE(TimingLogLines.last(), QStringLiteral("DNF bib 1"));
    int shown = 0;
    const auto count = [&](const CompMenuState&) {
        ++shown;
        return CompMenuCode::DNF;
    };
    QVERIFY(!model->CompClick(DualMenuGrid::LeftOnCourse, 1, QStringLiteral("  "), count));
    bool clicked = true;
    model->WhileBusy([&] { clicked = model->CompClick(DualMenuGrid::LeftOnCourse, 7, QStringLiteral("2"), count); });
    QVERIFY(!clicked);
    QCOMPARE(shown, 0);
    QVERIFY(model->BibOnCourse("2"));
}

// The whole tick is one busy spell: what the screen changed is said before the busy flag drops.
void TestDualCourse::pollTickIsBusyUntilItHasSaidItsChange() {
    QList<bool> busyWhenSaid;
    QObject listener;
    connect(model, &DualLanesModel::Changed, &listener, [&] { busyWhenSaid << model->BusyWorking(); });
    FeedAndPoll("1 10:00:00.000 1");
    QVERIFY(!busyWhenSaid.isEmpty());
    QVERIFY(!busyWhenSaid.contains(false));
    QVERIFY(!model->BusyWorking());
}

void TestDualCourse::nextStartBib_data() {
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<QString>("bib");
    QTest::addColumn<QString>("next");
    QTest::newRow("off: always FA") << false << "3"
                                    << "FA";
    QTest::newRow("off, forerunner") << false << "FC"
                                     << "FA";
    QTest::newRow("FA gives FC") << true << "FA"
                                 << "FC";
    QTest::newRow("FB gives FD") << true << "FB"
                                 << "FD";
    QTest::newRow("FX gives FZ") << true << "FX"
                                 << "FZ";
    QTest::newRow("FY wraps to FA") << true << "FY"
                                    << "FA";
    QTest::newRow("FZ wraps to FB") << true << "FZ"
                                    << "FB";
    QTest::newRow("two places down") << true << "2"
                                     << "4";
    QTest::newRow("wraps past the end") << true << "5"
                                        << "1";
    QTest::newRow("last wraps to the second") << true << "6"
                                              << "2";
    QTest::newRow("not in the list") << true << "99"
                                     << "FA";
}

void TestDualCourse::nextStartBib() {
    QFETCH(bool, automatic);
    QFETCH(QString, bib);
    QFETCH(QString, next);
    AddRacers(6);
    RaceHeader.AutoAssignBibButton = automatic;
    QCOMPARE(model->NextStartBib(bib), next);
}

void TestDualCourse::scoreboardsAndDigitalScoreboard() {
    outputs->boards = 2;
    outputs->dualDSShowing = true;
    AddRacers(2);
    FeedAndPoll("1 10:00:00.000 1; 3 10:00:00.000 2");
    QCOMPARE(outputs->Only("Count"), (QStringList{QStringLiteral("Count 1 1 %1").arg(TenAM + 20),
                                                  QStringLiteral("Count 1 1 %1").arg(TenAM + 20),
                                                  QStringLiteral("Count 2 2 %1").arg(TenAM + 20)}));
    outputs->calls.clear();
    FeedAndPoll("4 10:00:42.000");
    QCOMPARE(outputs->calls,
             (QStringList{"RightRemove 2", "Result 2 2 1 42000", "Count 1 1 36000020", "Clear 2", "RightAdd 2"}));
    // With the digital scoreboard's window hidden its queues are left alone.
    outputs->dualDSShowing = false;
    outputs->calls.clear();
    FeedAndPoll("2 10:00:45.000");
    QCOMPARE(outputs->calls, (QStringList{"Result 1 1 1 45000", "Clear 1", "Clear 2"}));
}

void TestDualCourse::dakFrameAndLeaders() {
    AddRacers(8);
    FeedAndPoll("1 10:00:00.000 1");
    model->CompMenuAction(CompMenuCode::CompToDak, DualMenuGrid::LeftOnCourse, 7, "1");
    clock->Advance(12 * 60000 + 5000);
    outputs->calls.clear();
    model->PollTick();
    // 12 minutes 5 seconds on course: the first four characters of "12:05".
    const QString left =
        "1   " + PadRight(CompetitorName(Race.Comp[1]), 20) + "12:0" + Spaces(6) + Spaces(10) + Spaces(10);
    QCOMPARE(outputs->calls, QStringList{"Dak4 " + left + Spaces(54)});

    // Leaders to Dak with seven finished: two pages, the second with two lines and 90 blanks.
    for (int i = 2; i <= 8; ++i) {
        TimeType run;
        run.Status = StatusFinished;
        run.Start = TenAM;
        run.Finish = TenAM + 40000 + i * 1000;
        Race.Comp[i].Times.append(run);
        run.Course = 1;
        Race.Comp[i].Times.append(run);
    }
    MarkCompetitorChanged(Race.Comp[2]);
    outputs->calls.clear();
    model->LeadersToDak();
    const QStringList pages = outputs->Only("DakPage");
    QCOMPARE(pages.size(), 2);
    QCOMPARE(pages[1].size(), int(QStringLiteral("DakPage ").size()) + 2 * 40 + 90);
    QVERIFY(pages[1].endsWith(Spaces(90)));
    QVERIFY(pages[0].startsWith("DakPage 2   " + PadRight("", 6)));
    QCOMPARE(outputs->calls.first(), QStringLiteral("DakClear"));
    QCOMPARE(outputs->calls.last(), QStringLiteral("DakStart 6"));
}

void TestDualCourse::rowsAndWhatTheLiveResultsRead() {
    AddRacers(4);
    Race.Comp[3].Class = "U16";
    FeedAndPoll("1 10:00:00.000 1; 3 10:00:05.000 2; 1 10:00:10.000 3");
    clock->Advance(5000);
    // Live results: row by row from the bottom, left before right.
    const QList<OnCourseRow> rows = model->OnCourseRows();
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[0].bib, QStringLiteral("1"));
    QCOMPARE(rows[1].bib, QStringLiteral("2"));
    QCOMPARE(rows[1].course, 2);
    QCOMPARE(rows[2].bib, QStringLiteral("3"));
    QCOMPARE(rows[2].timeText, QStringLiteral("5"));
    // Class shown: the on-course row of bib 3 on the left has its running time under the left course.
    model->ShowClass = true;
    const QStringList cells = model->OnCourseCells(DualLeft, 5);
    QCOMPARE(cells.size(), 7);
    QCOMPARE(cells[0], QStringLiteral("3"));
    QCOMPARE(cells[2], QStringLiteral("U16"));
    QCOMPARE(cells[3], QStringLiteral("1+0"));
    QCOMPARE(cells[4], QStringLiteral("       5"));
    QCOMPARE(model->Headings(DualRight),
             (QStringList{"Bib", "Name", "Class", "Runs", "   Red   ", ">> Blue <<", "Final Result"}));
    // A DSQ on course shows with its running time.
    model->CompMenuAction(CompMenuCode::DSQ, DualMenuGrid::LeftOnCourse, 5, "3");
    QCOMPARE(model->OnCourseCells(DualLeft, 5)[4], QStringLiteral("5 DSQ"));
    QVERIFY(model->BibOnCourse("2"));
    QVERIFY(!model->BibOnCourse("4"));
}

// Drawing every row on every tick must not mark anybody changed: the saves and the live results would never rest.
void TestDualCourse::redrawingChangesNothing() {
    AddRacers(3);
    FeedAndPoll("1 10:00:00.000 1; 3 10:00:00.000 2; 2 10:00:40.000");
    const qint64 stamp = LastChangeStamp;
    for (int tick = 0; tick < 5; ++tick) {
        clock->Advance(200);
        model->PollTick();
        for (int side : {DualLeft, DualRight}) {
            model->RowCells(DualList::Start, side, model->Sides[side].StartBibKeep);
            for (int row = 0; row < DualOnCourseRows; ++row)
                model->OnCourseCells(side, row);
            for (const QString& bib : model->Sides[side].Finished)
                model->RowCells(DualList::Finished, side, bib);
        }
    }
    QCOMPARE(LastChangeStamp, stamp);
}

void TestDualCourse::closeRefusedOnCourseThenForerunnersGo() {
    AddRacers(2);
    FeedAndPoll("1 10:00:00.000 FA; 3 10:00:00.000 1");
    QVERIFY(!model->CanClose());
    FeedAndPoll("2 10:00:30.000; 4 10:00:31.000");
    QVERIFY(model->CanClose());
    model->Close();
    int index = 0;
    QVERIFY(!FindCompetitor("FA", index));
    QVERIFY(!FindCompetitor("FB", index));
    QCOMPARE(RunsOf("1"), QStringLiteral("1/1/10:00:00.000/10:00:31.000"));
    QCOMPARE(Race.NumComps, 2);
}

void TestDualCourse::practiceStartsAtWholeSeconds() {
    model->timerSet = false;
    model->Show();
    QVERIFY(model->PracticeMode);
    clock->Set(TenAM + 1234);
    model->PracticeStart(DualRight);
    QCOMPARE(RunsOf("FB"), QStringLiteral("3/1/10:00:01.000/"));
    clock->Advance(30000);
    model->PracticeFinish(DualRight);
    QCOMPARE(RunsOf("FB"), QStringLiteral("1/1/10:00:01.000/10:00:31.000"));
}

void TestDualCourse::netTimeGoesLeftWithoutTheMinimum() {
    model->MinimumTime = 90000;
    model->NetTimeReceived(7, 65432);
    QCOMPARE(TimingLogLines.mid(logStart), QStringList{"Elapsed 1:05.430 bib 7   "});
    QCOMPARE(RunsOf("7"), QStringLiteral("1/0/0.001/1:05.433"));
    QCOMPARE(model->Sides[DualLeft].Finished, QStringList{"7"});
    QVERIFY(outputs->Only("Result").isEmpty());
    // The timer's DNF for a net-time bib: the run goes to the DNF list, not to the finished list.
    model->NetTimeReceived(8, -1);
    QCOMPARE(TimingLogLines.last(), QStringLiteral("DNF bib 8"));
    QCOMPARE(RunsOf("8"), QStringLiteral("2/0//"));
    QCOMPARE(model->Trash.size(), 1);
}

// The places in the lists come from one ranking kept between changes: after every change they are those a
// fresh ranking gives, overall, within each class and against every run on the course, also for a second run on
// a course.
void TestDualCourse::placesShownAreThoseOfAFreshRanking_data() {
    QTest::addColumn<int>("rankByClass");
    QTest::addColumn<int>("ranksByRun");
    QTest::addColumn<bool>("showClass");
    QTest::newRow("overall") << 0 << RanksWithinEachRun << false;
    QTest::newRow("within each class") << RankWithinClass << RanksWithinEachRun << true;
    QTest::newRow("against every run on the course") << 0 << RanksAcrossAllRuns << false;
}

void TestDualCourse::placesShownAreThoseOfAFreshRanking() {
    QFETCH(int, rankByClass);
    QFETCH(int, ranksByRun);
    QFETCH(bool, showClass);
    RaceHeader.RankByClassRadio = rankByClass;
    RaceHeader.RanksByRunRadio = ranksByRun;
    model->ShowClass = showClass;
    AddRacers(8);
    for (int i = 1; i <= 8; ++i)
        Race.Comp[i].Class = i % 2 ? QStringLiteral("A") : QStringLiteral("B");
    // Racers 5..8 have a run on each course already, finished in the order 8, 7, 6, 5.
    for (int i = 5; i <= 8; ++i) {
        for (int course = 0; course <= 1; ++course) {
            TimeType run;
            run.Course = course;
            run.Status = StatusFinished;
            run.Start = TenAM - 50000;
            run.Finish = run.Start + 40000 + (9 - i) * 1000 + course * 300;
            Race.Comp[i].Times.append(run);
        }
        MarkCompetitorChanged(Race.Comp[i]);
    }
    for (int i = 5; i <= 8; ++i)
        model->Sides[i % 2 ? DualLeft : DualRight].Finished.prepend(QString::number(i));
    CompareWithFreshRanking(*model, "before any impulse");

    // Starts on both courses, then finishes that slot in between the runs already there.
    FeedAndPoll("1 10:00:00.000 1; 3 10:00:01.000 2; 1 10:00:05.000 3; 3 10:00:06.000 5");
    CompareWithFreshRanking(*model, "starts");
    FeedAndPoll("2 10:00:42.500; 4 10:00:44.000; 2 10:00:48.000");
    CompareWithFreshRanking(*model, "finishes");
    // Racer 5's second run on course 2 beats everybody.
    FeedAndPoll("4 10:00:40.000");
    CompareWithFreshRanking(*model, "a second run on a course");

    // A DNF takes a finisher's result away, its undo gives the run back to the course.
    FeedAndPoll("1 10:01:00.000 4; 1 10:01:01.000 6");
    model->SetDNF(DualMenuGrid::LeftFinished, QStringLiteral("1"));
    CompareWithFreshRanking(*model, "DNF of a finisher");
    model->SetDNF(DualMenuGrid::LeftOnCourse, QStringLiteral("6"));
    CompareWithFreshRanking(*model, "DNF on course");
    model->UndoDNF(1);
    CompareWithFreshRanking(*model, "undo of the DNF");

    // A false finish and its undo.
    FeedAndPoll("2 10:01:45.000");
    CompareWithFreshRanking(*model, "finish after the undo");
    model->FalseFinish(DualLeft);
    CompareWithFreshRanking(*model, "false finish");
    model->UndoFalseFinish(DualLeft);
    CompareWithFreshRanking(*model, "undo of the false finish");
    QVERIFY(!model->Sides[DualLeft].Finished.isEmpty());
}

QTEST_APPLESS_MAIN(TestDualCourse)
#include "tst_dualcourse.moc"
