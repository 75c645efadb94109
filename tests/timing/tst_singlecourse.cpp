// The single course model: impulses through the recorder and the queue with a set clock, the exact log lines,
// the test-grid actions and the output calls; the start line, the on-course slots, the finished and trash lists;
// minimum and maximum times, net times, speed traps, false starts and finishes with their undo, the click-menu
// actions, the leaders and the forerunners on close.

#include "SingleCourseFixture.h"

#include "race/Defaults.h"
#include "race/GeneralLib.h"
#include "race/Lib.h"
#include "race/RaceHeader.h"
#include "race/TimingLogData.h"
#include "race/UndoLists.h"
#include "support/RaceFixtures.h"
#include "timerinput/TimeQueue.h"
#include "timerinput/TimerSettings.h"

#include <QRegularExpression>
#include <QTest>

namespace {
// Drives the single course model without a window: text tables of impulses become recorder calls
// under a hand-moved clock, and the model takes them from the queue on its poll tick. Tests then
// read back the log lines, the stored runs, the course slots and the recorded output calls. The
// race, the log, the recorder and the defaults are shared globals, so they are reset before a test
// builds its model, and the log position is noted only after the model is shown. An impulse has no
// effect on the course until a poll follows it, which is why feeding and polling are usually done
// as one step.
constexpr qint32 TenAM = 36000000;

// "12:34:56.789" or seconds as a number: milliseconds of the day.
qint32 Ms(const QString& text) {
    // The colon alone decides the format: "10:00:00.010" becomes 36000010, while "1.5" becomes
    // 1500. A clock text that does not fit the pattern gives an invalid QTime, which counts as 0,
    // so a typing error in a table shows up as midnight and not as a failure here.
    if (text.contains(u':')) {
        const QTime t = QTime::fromString(text, QStringLiteral("h:mm:ss.zzz"));
        return t.msecsSinceStartOfDay();
    }
    // Rounded, not cut off, because a decimal such as 1.005 times 1000 lands just under 1005 in
    // binary and would lose a millisecond.
    return qint32(qRound64(text.toDouble() * 1000));
}

// The two times are kept apart on purpose: timer is the stamp handed to the recorder, pc is where
// the clock stands when the impulse arrives. Tables that set them 10 or 100 ms apart show which of
// the two a result was taken from.
struct Impulse {
    int input = 0;
    qint32 timer = 0;
    qint32 pc = 0;
    QString bib;
};

// "input timer pc [bib]; ..." with times as h:mm:ss.zzz.
QList<Impulse> ParseImpulses(const QString& table) {
    QList<Impulse> list;
    // Empty parts are skipped, so a table may end in a semicolon, as the one built in a loop for
    // eleven starts does. A part of blanks alone is not empty here and would fail at the field
    // access below.
    for (const QString& item : table.split(u';', Qt::SkipEmptyParts)) {
        const QStringList f = item.trimmed().split(u' ', Qt::SkipEmptyParts);
        // The first three fields are read without a check, so each item must have them; only the
        // bib may be left out, and then an empty text goes to the recorder.
        list << Impulse{f[0].toInt(), Ms(f[1]), Ms(f[2]), f.size() > 3 ? f[3] : QString()};
    }
    return list;
}

// Gives three distinguishable answers: "-" when the race has no such bib, an empty text when the
// competitor is there without a run, and otherwise status/start/finish per run, separated by
// blanks. It looks the bib up without adding it, so a check cannot create the competitor it asks
// about.
QString RunsOf(const QString& bib) {
    int index = 0;
    if (!FindCompetitor(bib, index))
        return QStringLiteral("-");
    QStringList runs;
    // A time that is not there leaves its place blank after trimming, so a run without a finish
    // reads "2/10:00:00.000/" with the last slash kept.
    for (const TimeType& t : Race.Comp[index].Times)
        runs << QStringLiteral("%1/%2/%3")
                    .arg(t.Status)
                    .arg(MSToTimeText(t.Start, 12, 3).trimmed(), MSToTimeText(t.Finish, 12, 3).trimmed());
    return runs.join(u' ');
}

// Takes a position in the log, not a number of lines: the last two lines are
// LogAfter(TimingLogCount - 2).
QStringList LogAfter(int from) {
    return TimingLogLines.mid(from);
}
} // namespace

// Qt Test pairs a slot with the one of the same name ending in _data and runs it once per row,
// with init before and cleanup after each row. No row therefore sees runs or log lines left by the
// row before it.
class TestSingleCourse : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void impulses_data();
    void impulses();
    void eleventhStartIsNotAssigned();
    void bibOnCourseIsNotStartedAgain();
    void refusedStartFreesTheStartLine_data();
    void refusedStartFreesTheStartLine();
    void startWhileTypingKeepsTheTypedText();
    void nextStartBib_data();
    void nextStartBib();
    void scoreboards_data();
    void scoreboards();
    void maximumTimeDecidedInThePollOnTheMonotonicClock();
    void runningTimeAcrossMidnight();
    void liveResultsTimeOfASecondRun();
    void netTimes();
    void speedTrapsHandedOverByTheRecorder();
    void falseStartAndItsUndo();
    void falseFinishAndItsUndo();
    void undoDNFKeepsTheStartOrder();
    void undoDNFActsOnTheCompetitorAskedAbout();
    void pollTickIsBusyUntilItHasSaidItsChange();
    void passedAndSwaps();
    void dsqAndItsUndo();
    void intervalMenu();
    void minMaxText_data();
    void minMaxText();
    void minMaxDialogOpensWithTheValuesInForce();
    void falseStartAndFinishOncePerPress();
    void practiceRunsClearedAtClose();
    void compMenuStates_data();
    void compMenuStates();
    void intervalMenuState();
    void leadersAndLeadersToDak();
    void forerunnersOnClose();
    void fiftyFirstForerunnerIsRefused();
    void drawingNeverAddsACompetitor();
    void editorWritesBackOnlyWhatChanged();

private:
    // Puts one impulse into the queue as the timer would, at its PC time.
    void Feed(const Impulse& i);
    void FeedAndPoll(const QString& table);

    // Raw pointers made in init and deleted in cleanup. The screen is built on a reference to the
    // model, so it has to go first.
    RecordingModel* model = nullptr;
    RecordingOutputs* outputs = nullptr;
    ModelScreen* screen = nullptr;
    SetClock* clock = nullptr;
    // Log length once the model is shown; lines from here on belong to the test itself.
    int logStart = 0;
};

// The globals are put back first, then the clock and the outputs are in place before the model is
// created and shown, so whatever the model does on showing already meets the test's versions of
// them.
void TestSingleCourse::init() {
    ClearRace(Race);
    ClearLog();
    InitDefaults(Defaults);
    ResetRecorder();
    TimingScreens::Clear();
    RaceHeader.RaceTypeRadio = 0;
    // With automatic bibs off the start line offers forerunners, FA first. Tests that expect the
    // next racer of the list switch this on themselves.
    RaceHeader.AutoAssignBibButton = false;
    // Gives the input numbers used in the tables their meaning: 1 is the start, 2 the finish and 3
    // the first intermediate.
    MapInputsOneToOne(1, 8);
    // One minute before ten, so the first impulse at 10:00:00 moves the clock forward.
    clock = new SetClock(TenAM - 60000);
    outputs = new RecordingOutputs;
    outputs->Install();
    model = new RecordingModel;
    screen = new ModelScreen(*model);
    model->Show();
    logStart = TimingLogCount;
}

// Taken down from the user to the used: the screen before its model, and the outputs are
// uninstalled before the object that records them is deleted, so that nothing is left pointing at
// it.
void TestSingleCourse::cleanup() {
    delete screen;
    delete model;
    TimingOutputs::ResetTimingOutputs();
    delete outputs;
    delete clock;
    TimingScreens::Clear();
}

void TestSingleCourse::Feed(const Impulse& i) {
    // The clock moves before the impulse is recorded, so that the PC time stored with it is i.pc.
    // In the other order it would carry the time of the previous impulse.
    clock->MoveTo(i.pc);
    Recorder().TimeFromTimer(i.input, 0, i.input, i.timer, i.bib, 0);
}

void TestSingleCourse::FeedAndPoll(const QString& table) {
    for (const Impulse& i : ParseImpulses(table)) {
        Feed(i);
        // Polling inside the loop gives each impulse a tick of its own. Polling once after the
        // loop would hand the model several impulses together and would also judge the maximum
        // time only at the last clock position.
        model->PollTick();
    }
}

void TestSingleCourse::impulses_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("minimumMs");
    // In whole seconds, unlike the minimum and maximum times of the course beside it, which are in
    // milliseconds.
    QTest::addColumn<int>("intMin1");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QStringList>("runs"); // bib=status/start/finish ...
    // Added as the last column, so each row ends with the maximum time. The values are streamed in
    // the order of the addColumn calls; a value out of place stops the test on a type mismatch or,
    // between two ints, silently changes its meaning.
    QTest::addColumn<int>("maximumMs");

    // The elapsed times come from the timer stamps: bib 2 starts at 10:00:10.000 and finishes at
    // 10:01:15.500, which is 1:05.50. Nobody is named on a finish; it goes to the one who has been
    // on course longest.
    QTest::newRow("three starts, three finishes: first in, first out")
        << "1 10:00:00.000 10:00:00.010 1; 1 10:00:10.000 10:00:10.010 2; 1 10:00:20.000 10:00:20.010 3;"
           "2 10:01:00.000 10:01:00.010; 2 10:01:15.500 10:01:15.510; 2 10:01:30.250 10:01:30.260"
        << 0 << 0 << QStringList{"Start 10:00:00.000 bib 1    run 1", "Start 10:00:10.000 bib 2    run 1",
                                 "Start 10:00:20.000 bib 3    run 1", "Finish 10:01:00.000 bib 1    run 1",
                                 "Elapsed bib 1 run 1      1:00.00",  "Finish 10:01:15.500 bib 2    run 1",
                                 "Elapsed bib 2 run 1      1:05.50",  "Finish 10:01:30.250 bib 3    run 1",
                                 "Elapsed bib 3 run 1      1:10.25"}
        << QStringList{"1=1/10:00:00.000/10:01:00.000", "2=1/10:00:10.000/10:01:15.500",
                       "3=1/10:00:20.000/10:01:30.250"}
        << 0;
    QTest::newRow("a finish with nobody on course")
        << "2 10:00:05.000 10:00:05.000" << 0 << 0
        << QStringList{"Finish at 10:00:05.000 not assigned, nobody on course"} << QStringList{} << 0;
    // After bib 27 has started, the start line goes back to the first forerunner, FA. FA is still
    // on course from the first impulse, so the third start, which names no bib, is refused.
    QTest::newRow("a start with bib 0 or none goes to the start line, bib 27 is put there first")
        << "1 10:00:00.000 10:00:00.000 0; 1 10:00:05.000 10:00:05.000 27; 1 10:00:10.000 10:00:10.000" << 0 << 0
        << QStringList{"Start 10:00:00.000 bib FA   run 1", "Start 10:00:05.000 bib 27   run 1",
                       "Start 10:00:10.000 not assigned, bib FA already on course"}
        << QStringList{"27=2/10:00:05.000/", "FA=2/10:00:00.000/"} << 0;
    // 10:00:30.000 less 10:00:00.000 is 30000 ms, equal to the minimum: only a shorter time is
    // ignored.
    QTest::newRow("the minimum time exactly is taken")
        << "1 10:00:00.000 10:00:00.000 5; 2 10:00:30.000 10:00:30.000" << 30000 << 0
        << QStringList{"Start 10:00:00.000 bib 5    run 1", "Finish 10:00:30.000 bib 5    run 1",
                       "Elapsed bib 5 run 1        30.00"}
        << QStringList{"5=1/10:00:00.000/10:00:30.000"} << 0;
    // The elapsed 29999 ms is logged as 29.99, cut and not rounded; rounding would print 30.00
    // next to a minimum of 30.00. The competitor keeps the slot, so a later finish can still
    // count.
    QTest::newRow("1 ms below the minimum is ignored, the competitor stays on course")
        << "1 10:00:00.000 10:00:00.000 5; 2 10:00:29.999 10:00:29.999" << 30000 << 0
        << QStringList{"Start 10:00:00.000 bib 5    run 1",
                       "Finish 10:00:29.999 ignored, elapsed (29.99) less than minimum of 30.00"}
        << QStringList{"5=2/10:00:00.000/"} << 0;
    QTest::newRow("half a second below the minimum, both trimmed to two decimals")
        << "1 10:00:00.000 10:00:00.000 5; 2 10:01:04.500 10:01:04.500" << 65000 << 0
        << QStringList{"Start 10:00:00.000 bib 5    run 1",
                       "Finish 10:01:04.500 ignored, elapsed (1:04.50) less than minimum of 1:05.00"}
        << QStringList{"5=2/10:00:00.000/"} << 0;
    // At 10:00:30.900 bib 7 has 30.9 s and bib 8 has 20.9 s, so neither gets the intermediate. At
    // 10:00:41 bib 7 has 41 s and takes it; at 10:00:45 bib 7 already has one, and it goes to bib
    // 8 with 35 s.
    QTest::newRow("intermediate 1 with a minimum of 30 s: 30.9 s does not qualify, 31 s does")
        << "1 10:00:00.000 10:00:00.000 7; 1 10:00:10.000 10:00:10.000 8; 3 10:00:30.900 10:00:30.900;"
           "3 10:00:41.000 10:00:41.000; 3 10:00:45.000 10:00:45.000"
        << 0 << 30
        << QStringList{"Start 10:00:00.000 bib 7    run 1", "Start 10:00:10.000 bib 8    run 1",
                       "Intermediate 1 at    10:00:30.900 not assigned",
                       "Bib 7    intermediate 1    10:00:41.000 run 1", "Bib 8    intermediate 1    10:00:45.000 run 1"}
        << QStringList{"7=2/10:00:00.000/", "8=2/10:00:10.000/"} << 0;
    // At 10:01:36 bib 1 has been out 96 s and bib 2 91 s, both over the 90 s allowed. The same
    // tick handles the waiting impulse first, so bib 1 still gets the intermediate, and only then
    // looks at the maximum time, with bib 2 in the higher slot coming first.
    QTest::newRow("two over the maximum time in one tick: made DNF from the top slot down")
        << "1 10:00:00.000 10:00:00.000 1; 1 10:00:05.000 10:00:05.000 2; 3 10:01:36.000 10:01:36.000" << 0 << 0
        << QStringList{"Start 10:00:00.000 bib 1    run 1", "Start 10:00:05.000 bib 2    run 1",
                       "Bib 1    intermediate 1    10:01:36.000 run 1", "DNF bib 2", "DNF bib 1"}
        << QStringList{"1=2/10:00:00.000/", "2=2/10:00:05.000/"} << 90000;
}

void TestSingleCourse::impulses() {
    QFETCH(QString, table);
    QFETCH(int, minimumMs);
    QFETCH(int, intMin1);
    QFETCH(QStringList, log);
    QFETCH(QStringList, runs);
    QFETCH(int, maximumMs);
    // The limits are set after the model is shown and before the first impulse, since a poll
    // judges with the values in force at that moment.
    model->SetMinMaxTimesMs(minimumMs, maximumMs);
    Race.Intermediates.NumIntermediates = 1;
    Race.Intermediates.IntermediateMinTime[1] = intMin1;
    FeedAndPoll(table);
    // The whole list is compared, so an extra log line fails a row as much as a missing one.
    QCOMPARE(LogAfter(logStart), log);
    for (const QString& r : runs) {
        const QString bib = r.section(u'=', 0, 0);
        // The bib is put in front of both sides so that a failure message names the competitor.
        // Bibs that are not listed in the row are not looked at.
        QCOMPARE(bib + u'=' + RunsOf(bib), r);
    }
}

void TestSingleCourse::eleventhStartIsNotAssigned() {
    AddRacers(11);
    QString table;
    // Starts three seconds apart, with the seconds padded to two digits: bib 1 at 10:00:03, bib 11
    // at 10:00:33. Both places of %1 are filled by the one arg call.
    for (int i = 1; i <= 11; ++i)
        table += QStringLiteral("1 10:00:%1.000 10:00:%1.000 %2;").arg(i * 3, 2, 10, QChar(u'0')).arg(i);
    FeedAndPoll(table);
    QCOMPARE(model->OnCourseCount(), 10);
    QVERIFY(model->TopOccupied());
    QCOMPARE(TimingLogLines.last(), QStringLiteral("Start 10:00:33.000 not assigned, too many on course"));
    // The start line keeps its competitor and the test grid is not told.
    QCOMPARE(model->StartBibKeep(), QStringLiteral("11"));
    // An empty text and not "-": bib 11 is in the race list, but the refused start gave it no run.
    QCOMPARE(RunsOf("11"), QString());
    // Slots fill towards the bottom: 10 holds the longest on course and gets the next finish, 1
    // the newest.
    QCOMPARE(model->OnCourse(10).Bib, QStringLiteral("1"));
    QCOMPARE(model->OnCourse(1).Bib, QStringLiteral("10"));
    // With ten on course the top slot never takes an intermediate.
    Race.Intermediates.NumIntermediates = 1;
    // Leaves bib 10 in slot 1 as the only one without this intermediate, so the impulse below has
    // to be refused because of the slot and not because everyone already has a time.
    for (int i = 1; i <= 9; ++i)
        Race.Comp[i].Times.last().Int[1] = 1; // bibs 1..9 in slots 10..2 already have it
    FeedAndPoll("3 10:01:00.000 10:01:00.000");
    QCOMPARE(TimingLogLines.last(), QStringLiteral("Intermediate 1 at    10:01:00.000 not assigned"));
    QCOMPARE(model->actions.last(), QStringLiteral("-1 Int 1 not used"));
}

void TestSingleCourse::bibOnCourseIsNotStartedAgain() {
    FeedAndPoll("1 10:00:00.000 10:00:00.000 12");
    // Bib 12 comes back to the start line by hand, because the accepted start has moved the line
    // on to the next bib.
    model->PutOnStartLine("12");
    FeedAndPoll("1 10:00:05.000 10:00:05.000");
    QCOMPARE(TimingLogLines.last(), QStringLiteral("Start 10:00:05.000 not assigned, bib 12 already on course"));
    QCOMPARE(RunsOf("12"), QStringLiteral("2/10:00:00.000/"));
    // A refused start neither adds a second slot for bib 12 nor touches the start time of the run
    // in progress.
    QCOMPARE(model->OnCourseCount(), 1);
    // The start impulse that carries the bib of a competitor on course is refused the same way.
    FeedAndPoll("1 10:00:10.000 10:00:10.000 12");
    QCOMPARE(RunsOf("12"), QStringLiteral("2/10:00:00.000/"));
}

void TestSingleCourse::refusedStartFreesTheStartLine_data() {
    QTest::addColumn<bool>("autoAssign");
    QTest::addColumn<QString>("next");
    // Without the automatic bibs the forerunner comes next; with them the next racer in the list who is not on
    // course.
    QTest::newRow("forerunner") << false << "FA";
    // Bibs 12 and 13 are on course, so the search that begins after the refused 12 passes over 13
    // and stops at 14.
    QTest::newRow("next racer") << true << "14";
}

void TestSingleCourse::refusedStartFreesTheStartLine() {
    QFETCH(bool, autoAssign);
    QFETCH(QString, next);
    AddRacers(14);
    RaceHeader.AutoAssignBibButton = autoAssign;
    FeedAndPoll("1 10:00:00.000 10:00:00.000 12; 1 10:00:05.000 10:00:05.000 13");
    model->PutOnStartLine("12"); // the operator puts a competitor on course back on the start line
    FeedAndPoll("1 10:00:10.000 10:00:10.000");
    QCOMPARE(TimingLogLines.last(), QStringLiteral("Start 10:00:10.000 not assigned, bib 12 already on course"));
    // The bib kept for the next start and the text in the cell must move together. They differ
    // only while the operator is typing.
    QCOMPARE(model->StartBibKeep(), next);
    QCOMPARE(model->StartCell(), next);
    // The next start is taken, and the finishes go to those on course in start order.
    FeedAndPoll("1 10:00:20.000 10:00:20.000; 2 10:01:00.000 10:01:00.000; 2 10:01:10.000 10:01:10.000; "
                "2 10:01:30.000 10:01:30.000");
    // The refused start at 10:00:10 must not shift the finishes: they go to 12, 13 and then the
    // newcomer, whose start is the one at 10:00:20.
    QCOMPARE(RunsOf("12"), QStringLiteral("1/10:00:00.000/10:01:00.000"));
    QCOMPARE(RunsOf("13"), QStringLiteral("1/10:00:05.000/10:01:10.000"));
    QCOMPARE(RunsOf(next), QStringLiteral("1/10:00:20.000/10:01:30.000"));
}

void TestSingleCourse::startWhileTypingKeepsTheTypedText() {
    AddRacers(14);
    // "1" typed, a start, "2" typed, Enter: the start went to FA, and 12 is on the start line.
    model->StartLineKey(u'1', false);
    FeedAndPoll("1 10:00:00.000 10:00:00.000");
    QCOMPARE(RunsOf("FA"), QStringLiteral("2/10:00:00.000/"));
    QCOMPARE(model->StartCell(), QStringLiteral("1"));
    QVERIFY(model->StartLineTyping());
    model->StartLineKey(u'2', false);
    // An empty argument confirms what has been typed so far, here "1" and "2" as bib 12.
    model->StartLineConfirm(QString());
    QCOMPARE(model->StartBibKeep(), QStringLiteral("12"));
    // "-" says that no such competitor was made: the second key was added to the typed "1", not to
    // the forerunner's bib.
    QCOMPARE(RunsOf("FA2"), QStringLiteral("-"));
    FeedAndPoll("1 10:00:20.000 10:00:20.000");
    QCOMPARE(RunsOf("12"), QStringLiteral("2/10:00:20.000/"));
    // A start carrying its bib while the operator types: the typed text still stays.
    model->StartLineKey(u'7', false);
    FeedAndPoll("1 10:00:30.000 10:00:30.000 5");
    QCOMPARE(RunsOf("5"), QStringLiteral("2/10:00:30.000/"));
    QCOMPARE(model->StartCell(), QStringLiteral("7"));
    model->StartLineConfirm(QString());
    // The start of bib 5 came between the key and the confirmation, and 7 still ends up on the
    // line.
    QCOMPARE(model->StartBibKeep(), QStringLiteral("7"));
}

void TestSingleCourse::nextStartBib_data() {
    QTest::addColumn<bool>("autoAssign");
    QTest::addColumn<QString>("bib");
    QTest::addColumn<QString>("next");
    QTest::newRow("racer, no auto") << false << "2"
                                    << "FA";
    QTest::newRow("FA") << false << "FA"
                        << "FB";
    QTest::newRow("FY") << false << "FY"
                        << "FZ";
    // The forerunners form a ring of 26 letters, so the line never runs out of a bib to offer.
    QTest::newRow("FZ wraps") << false << "FZ"
                              << "FA";
    QTest::newRow("auto: next in the list") << true << "2"
                                            << "3";
    QTest::newRow("auto: after the last comes the first") << true << "3"
                                                          << "1";
    // An empty answer means no suggestion. The caller has to treat it as "leave the line alone"
    // and not as a bib.
    QTest::newRow("auto: unknown bib keeps the start line") << true << "99"
                                                            << "";
    QTest::newRow("auto: forerunners still go on") << true << "FC"
                                                   << "FD";
}

void TestSingleCourse::nextStartBib() {
    QFETCH(bool, autoAssign);
    QFETCH(QString, bib);
    QFETCH(QString, next);
    AddRacers(3);
    RaceHeader.AutoAssignBibButton = autoAssign;
    QCOMPARE(model->NextStartBib(bib), next);
}

void TestSingleCourse::scoreboards_data() {
    QTest::addColumn<bool>("worldCup");
    QTest::addColumn<int>("boards");
    QTest::addColumn<bool>("only2nd");
    QTest::addColumn<QStringList>("results"); // of the second run
    // Run 1 of bib 4: 1:00.00; run 2: 0:50.00; final 1:50.00.
    QTest::newRow("one board, world cup off: the run, then the final")
        << false << 1 << false << QStringList{"Result 1 4 1 50000", "Result 1 4 1 110000"};
    QTest::newRow("one board, world cup on: only the final")
        << true << 1 << false << QStringList{"Result 1 4 1 110000"};
    QTest::newRow("one board, world cup on, only the 2nd run: nothing") << true << 1 << true << QStringList{};
    // The world cup switch is off here, yet the final does not overwrite the run, because it has a
    // board of its own.
    QTest::newRow("two boards: the run to 1, the final to 2")
        << false << 2 << false << QStringList{"Result 1 4 1 50000", "Result 2 4 1 110000"};
}

void TestSingleCourse::scoreboards() {
    QFETCH(bool, worldCup);
    QFETCH(int, boards);
    QFETCH(bool, only2nd);
    QFETCH(QStringList, results);
    Defaults.TimingData.SBWC = worldCup;
    outputs->boards = boards;
    outputs->only2nd = only2nd;
    FeedAndPoll("1 10:00:00.000 10:00:00.000 4; 2 10:01:00.000 10:01:00.000");
    QCOMPARE(outputs->Only("Count").first(), QStringLiteral("Count 1 4 36000000"));
    QCOMPARE(outputs->Only("Clear").size(), 1);
    // Drops the calls of the first run, so the lists below hold those of the second run alone.
    outputs->calls.clear();
    FeedAndPoll("1 10:10:00.000 10:10:00.000 4; 2 10:10:50.000 10:10:50.000");
    QCOMPARE(outputs->Only("Result"), results);
    // The running time of the second run: with the world-cup format it counts the combined time.
    QCOMPARE(outputs->Only("Count").first(),
             worldCup ? QStringLiteral("Count 1 4 %1").arg(36600000 - 60000) : QStringLiteral("Count 1 4 36600000"));
}

void TestSingleCourse::maximumTimeDecidedInThePollOnTheMonotonicClock() {
    model->SetMinMaxTimesMs(0, 90000);
    FeedAndPoll("1 10:00:00.000 10:00:00.000 9");
    // The PC clock goes back an hour (a clock change): the monotonic clock still counts 91 s.
    clock->mono += 91000;
    clock->tod -= 3600000;
    const int lines = TimingLogCount;
    // Drawing the rows decides nothing.
    model->OnCourseCells(10);
    QCOMPARE(TimingLogCount, lines);
    QVERIFY(model->BottomOccupied());
    model->PollTick();
    QCOMPARE(TimingLogLines.last(), QStringLiteral("DNF bib 9"));
    QVERIFY(!model->BottomOccupied());
    QCOMPARE(model->Trash().first().Bib, QStringLiteral("9"));
    QCOMPARE(model->Trash().first().RunText, QStringLiteral("Run 1"));
    // Being made DNF takes the competitor off the course but keeps the run with its start time,
    // which is what lets the DNF be undone later.
    QCOMPARE(RunsOf("9"), QStringLiteral("2/10:00:00.000/"));
}

// The live results list an on-course competitor with the first non-empty of columns 8, 7 and 6: on a second run
// the running time (column 7), not run 1's result beside it; nothing in the run's first second, when no run
// column is written.
void TestSingleCourse::liveResultsTimeOfASecondRun() {
    clock->Set(Ms("10:00:00.000"));
    FeedAndPoll("1 10:00:00.000 10:00:00.000 3; 2 10:01:02.340 10:01:02.340");
    clock->Set(Ms("10:05:00.000"));
    FeedAndPoll("1 10:05:00.000 10:05:00.000 3");
    // FindCompetitor fills this with the competitor's index in the race list; it is not a slot on
    // the course.
    int slot = 0;
    QVERIFY(FindCompetitor(QStringLiteral("3"), slot));
    QCOMPARE(TimeEntryCount(Race.Comp[slot]), 2);
    QCOMPARE(model->RunningCell(10), QString());
    clock->Advance(5000);
    // On a second run the cell at index 6 holds the result of run 1. On a first run the same cell
    // carries the running time, so reading it blindly would list an old result as the current
    // time.
    QCOMPARE(model->OnCourseCells(10)[6].trimmed(), ResultWithRankText(Race.Comp[slot], slot, 1).trimmed());
    QCOMPARE(model->RunningCell(10), QStringLiteral("5"));
}

void TestSingleCourse::runningTimeAcrossMidnight() {
    clock->Set(Ms("23:59:50.000"));
    FeedAndPoll("1 23:59:50.000 23:59:50.000 3");
    // From 23:59:50 on, the time of day falls from 86390000 to 65000 here, so a plain difference
    // would be far below zero.
    clock->Advance(75000); // 00:01:05 the next day
    QCOMPARE(model->RunningSeconds(10), 75);
    QCOMPARE(model->OnCourseCells(10)[6], MSToTimeText(75000, 8, 0));
    QCOMPARE(model->RunningCell(10), QStringLiteral("1:15"));
    // A competitor put back on course after midnight counts from its stored PC start.
    model->SetDNF("3");
    model->UndoDNF(1);
    // The stored start leaves only the time of day to count with: 65000 - 86390000 is negative,
    // and adding the day's 86400000 ms gives the 75 s again.
    QCOMPARE(model->RunningSeconds(10), 75);
}

void TestSingleCourse::netTimes() {
    model->SetNetTimeRun(2);
    // A net time of -1 stands for "did not finish". It is stored as a DNF of the chosen run and
    // puts the competitor on the trash list.
    model->NetTimeReceived(12, -1);
    // Run 2 was received without a run 1, so an entry is put in before it to keep the position in
    // the list equal to the run number. Times counts from 0, so run 2 is Times[1], and Comp[1] is
    // the first competitor added, whatever the bib.
    QCOMPARE(TimeEntryCount(Race.Comp[1]), 2);
    QCOMPARE(Race.Comp[1].Times[1].Status, StatusDNF);
    QCOMPARE(model->Trash().first().Bib, QStringLiteral("12"));
    QCOMPARE(model->Trash().first().RunText, QStringLiteral("Run 2"));
    // A real time for the same run replaces the DNF: 61230 ms is 1:01.230, and the competitor
    // moves from the trash list to the finished list without gaining another run.
    model->NetTimeReceived(12, 61230);
    QCOMPARE(ResultTime(Race.Comp[1], 2), 61230);
    QVERIFY(model->Trash().isEmpty());
    QCOMPARE(model->FinishedBib(1), QStringLiteral("12"));
    QCOMPARE(LogAfter(logStart), (QStringList{"DNF bib 12   run 2", "Elapsed 1:01.230 bib 12   run 2"}));
    QVERIFY(outputs->Only("Result").isEmpty());
}

void TestSingleCourse::speedTrapsHandedOverByTheRecorder() {
    Race.Intermediates.NumST = 1;
    Race.Intermediates.STLength[1] = 10000; // 100 feet
    Race.Intermediates.STMinSpeed[1] = 50;
    TimerSettings().SetSpeedTrapStart(1, 5);
    TimerSettings().SetSpeedTrapEnd(1, 6);
    // Takes the two trap channels out of the one-to-one mapping made in init, so that they serve
    // the speed trap alone.
    TimerSettings().SetMappedInput(1, 5, 0);
    TimerSettings().SetMappedInput(1, 6, 0);
    FeedAndPoll("1 10:00:00.000 10:00:00.000 21");
    // 100 ft in 2 s is 34.09 mph: below the minimum, the end is taken back so a later end can still count.
    clock->Set(Ms("10:00:20.000"));
    // No poll follows these calls, yet the run below already has the values: trap times do not
    // wait in the queue for the screen's tick.
    Recorder().TimeFromChannel(5, Ms("10:00:20.000"), QString(), 0);
    Recorder().TimeFromChannel(6, Ms("10:00:22.000"), QString(), 0);
    // A reference into the list of runs. It stays good while no run is added for this competitor;
    // the later part of the test fetches the run again instead of relying on it.
    TimeType& run = Race.Comp[1].Times.last();
    QCOMPARE(run.StartOfSpeed[1], Ms("10:00:20.000"));
    QCOMPARE(run.EndOfSpeed[1], 0);
    // The same 100 feet in one second is 68.18 mph, above the minimum of 50, so this end is kept.
    // It can be stored only because the rejected one was set back to 0.
    Recorder().TimeFromChannel(6, Ms("10:00:21.000"), QString(), 0);
    QCOMPARE(run.EndOfSpeed[1], Ms("10:00:21.000"));
    // Starts one line later than usual to leave out the start of bib 21.
    QCOMPARE(LogAfter(logStart + 1),
             (QStringList{"Bib 21   start of speed trap 1    10:00:20.000 run 1",
                          "Bib 21   end  of speed trap 1    10:00:22.000 run 1", "Bib 21   speed 1 =  34.09 mph",
                          "Bib 21   end of speed removed, speed below min (50)",
                          "Bib 21   end  of speed trap 1    10:00:21.000 run 1", "Bib 21   speed 1 =  68.18 mph"}));
    // The eye on the start channel sees the assigned start through the impulse's own timer channel.
    TimerSettings().SetMappedInput(1, 1, 0);
    TimerSettings().SetMappedInput(1, 3, 1); // the start eye is on timer channel 3
    TimerSettings().SetSpeedTrapStart(1, 3);
    // Zero means "not yet passed". Both marks must be cleared, or the trap would count as done and
    // the next impulse would leave it alone.
    Race.Comp[1].Times.last().StartOfSpeed[1] = 0;
    Race.Comp[1].Times.last().EndOfSpeed[1] = 0;
    model->PutOnStartLine("22");
    FeedAndPoll("1 10:00:30.000 10:00:30.000");
    // The start belongs to bib 22, but the trap time is stored for bib 21, the first competitor in
    // the list, who was already on course.
    QCOMPARE(Race.Comp[1].Times.last().StartOfSpeed[1], Ms("10:00:30.000"));
}

void TestSingleCourse::falseStartAndItsUndo() {
    FeedAndPoll("1 10:00:00.000 10:00:00.100 1; 1 10:00:10.000 10:00:10.100 2; 1 10:00:20.000 10:00:20.100 3");
    model->FalseStart();
    // The run is removed and not just marked: bib 3 is still in the race, without any run, and is
    // back on the start line for another try.
    QCOMPARE(RunsOf("3"), QString());
    QCOMPARE(model->StartBibKeep(), QStringLiteral("3"));
    QCOMPARE(model->OnCourseCount(), 2);
    QCOMPARE(TimingLogLines.last(), QStringLiteral("False start,  bib 3"));
    QVERIFY(UndoListButtonShown(SingleFalseStartUndo));
    // Within its 30 seconds the undo restarts the competitor with the stored times.
    for (int s = 0; s < 29; ++s)
        model->SecondTick();
    model->UndoFalseStart();
    QCOMPARE(RunsOf("3"), QStringLiteral("2/10:00:20.000/"));
    // The PC start is restored from the undo entry along with the timer start. Taking the clock's
    // present time instead would make the running time begin anew.
    QCOMPARE(Race.Comp[3].Times.last().SystemStart, Ms("10:00:20.100"));
    QVERIFY(!UndoListButtonShown(SingleFalseStartUndo));
    QCOMPARE(LogAfter(TimingLogCount - 2), (QStringList{"Undo false start", "Start 10:00:20.000 bib 3    run 1"}));
    // After 30 seconds there is nothing left to undo.
    model->FalseStart();
    for (int s = 0; s < 30; ++s)
        model->SecondTick();
    QCOMPARE(SingleFalseStartUndo.Count, 0);
    QVERIFY(!UndoListButtonShown(SingleFalseStartUndo));
    const int lines = TimingLogCount;
    // With the entry gone the undo does nothing, not even a log line, so pressing it late is
    // harmless to the run list.
    model->UndoFalseStart();
    QCOMPARE(TimingLogCount, lines);
    QCOMPARE(RunsOf("3"), QString());
}

void TestSingleCourse::falseFinishAndItsUndo() {
    FeedAndPoll("1 10:00:00.000 10:00:00.000 1; 1 10:00:10.000 10:00:10.000 2; 1 10:00:20.000 10:00:20.000 3;"
                "2 10:01:00.000 10:01:00.000");
    QVERIFY(model->FalseFinishEnabled());
    model->FalseFinish();
    // The one whose finish was false goes back to the bottom slot and the others move up by one,
    // so the next finish is bib 1's again.
    QCOMPARE(model->OnCourse(10).Bib, QStringLiteral("1"));
    QCOMPARE(model->OnCourse(9).Bib, QStringLiteral("2"));
    QCOMPARE(model->OnCourse(8).Bib, QStringLiteral("3"));
    QCOMPARE(RunsOf("1"), QStringLiteral("3/10:00:00.000/"));
    QVERIFY(model->Finished().isEmpty());
    QCOMPARE(TimingLogLines.last(), QStringLiteral("False finish, bib 1"));
    // The operator lets bib 2 pass bib 1, then undoes the false finish: the finish goes to bib 2.
    model->CompMenuAction(CompMenuCode::PassedBib, MenuGrid::OnCourse, OnCourseGridRow(9), "2");
    QCOMPARE(model->OnCourse(10).Bib, QStringLiteral("2"));
    model->UndoFalseFinish();
    // The undo keeps the finish time, not the bib: 10:01:00.000 goes to whoever is in the bottom
    // slot now. For bib 2, started at 10:00:10, that makes 50.00.
    QCOMPARE(RunsOf("2"), QStringLiteral("1/10:00:10.000/10:01:00.000"));
    QCOMPARE(LogAfter(TimingLogCount - 4),
             (QStringList{"Bib 2 passed bib 1", "Undo false finish", "Finish 10:01:00.000 bib 2    run 1",
                          "Elapsed bib 2 run 1        50.00"}));
}

void TestSingleCourse::undoDNFKeepsTheStartOrder() {
    FeedAndPoll("1 10:00:00.000 10:00:00.000 1; 1 10:00:10.000 10:00:10.000 2; 1 10:00:20.000 10:00:20.000 3");
    model->SetDNF("2");
    QCOMPARE(model->OnCourse(10).Bib, QStringLiteral("1"));
    QCOMPARE(model->OnCourse(9).Bib, QStringLiteral("3"));
    QVERIFY(model->CanUndoDNF(1));
    // The argument is the row of the trash list, counted from 1 with the newest first.
    model->UndoDNF(1);
    QCOMPARE(model->OnCourse(10).Bib, QStringLiteral("1"));
    // Bib 2 is put back between 1 and 3 and not on top as a newcomer would be. Otherwise the next
    // finishes would go to the wrong competitors.
    QCOMPARE(model->OnCourse(9).Bib, QStringLiteral("2"));
    QCOMPARE(model->OnCourse(8).Bib, QStringLiteral("3"));
    QCOMPARE(RunsOf("2"), QStringLiteral("3/10:00:10.000/"));
    QVERIFY(model->Trash().isEmpty());
    QCOMPARE(LogAfter(TimingLogCount - 2), (QStringList{"DNF bib 2", "Undo DNF bib 2 2"}));
    // A DNF given twice is one row of the trash list.
    model->SetDNF("3");
    model->SetDNF("3");
    QCOMPARE(model->Trash().size(), 1);
}

// The whole tick is one busy spell: what the screen changed is said before the busy flag drops, so nobody who
// hears of it acts on the screen in the middle of the tick.
void TestSingleCourse::pollTickIsBusyUntilItHasSaidItsChange() {
    // Declared before the listener, so it is destroyed after it: the connection ends with the
    // listener and cannot write to a list that is gone.
    QList<bool> busyWhenSaid;
    QObject listener;
    // Sender and listener live in one thread, so the lambda runs inside the emit and reads the
    // busy flag at the very moment the change is announced.
    connect(model, &SingleCourseModel::Changed, &listener, [&] { busyWhenSaid << model->BusyWorking(); });
    FeedAndPoll("1 10:00:00.000 10:00:00.000 7");
    // Without this the next check would also pass if the model had said nothing at all.
    QVERIFY(!busyWhenSaid.isEmpty());
    QVERIFY(!busyWhenSaid.contains(false));
    QVERIFY(!model->BusyWorking());
}

void TestSingleCourse::undoDNFActsOnTheCompetitorAskedAbout() {
    FeedAndPoll("1 10:00:00.000 10:00:00.000 7; 1 10:00:10.000 10:00:10.000 8");
    model->SetDNF("7");
    // While the question about bib 7 is open, bib 8 becomes DNF too and takes row 1 of the trash list.
    QString asked;
    bool busyMeanwhile = false;
    // The callback stands in for the question to the operator. It changes the trash list before it
    // answers, as could happen while a dialog is open.
    model->TrashClick(1, [&](const QString& bib) {
        asked = bib;
        busyMeanwhile = model->BusyWorking();
        // Bib 8 now holds the row that was clicked. An undo that looked at row 1 again after the
        // answer would put the wrong competitor back, so the bib has to be fixed before asking.
        model->SetDNF("8");
        return true;
    });
    QCOMPARE(asked, QStringLiteral("7"));
    QVERIFY(busyMeanwhile); // a poll tick meanwhile does nothing
    // The screen is paused once and resumed once for the question; a pause without its resume
    // would leave it standing still.
    QCOMPARE(screen->pauses, 1);
    QCOMPARE(screen->resumes, 1);
    QCOMPARE(model->OnCourse(10).Bib, QStringLiteral("7"));
    QCOMPARE(model->Trash().size(), 1);
    QCOMPARE(model->Trash()[0].Bib, QStringLiteral("8"));
    // No: nothing changes.
    model->TrashClick(1, [](const QString&) { return false; });
    // After a No the list is left as it was, with bib 8 still in it.
    QCOMPARE(model->Trash().size(), 1);
    QCOMPARE(model->OnCourseCount(), 1);
}

void TestSingleCourse::passedAndSwaps() {
    FeedAndPoll("1 10:00:00.000 10:00:00.000 5; 1 10:00:10.000 10:00:10.000 6");
    // Bib 6 in slot 9 passed bib 5: it gets the next finish.
    model->CompMenuAction(CompMenuCode::PassedBib, MenuGrid::OnCourse, OnCourseGridRow(9), "6");
    QCOMPARE(TimingLogLines.last(), QStringLiteral("Bib 6 passed bib 5"));
    QCOMPARE(model->OnCourse(10).Bib, QStringLiteral("6"));
    FeedAndPoll("2 10:01:00.000 10:01:00.000; 2 10:01:20.000 10:01:20.000");
    QCOMPARE(RunsOf("6"), QStringLiteral("1/10:00:10.000/10:01:00.000"));
    QCOMPARE(RunsOf("5"), QStringLiteral("1/10:00:00.000/10:01:20.000"));
    // Swap with start on the second finished row: its run goes to the competitor on the start line.
    model->PutOnStartLine("7");
    // The finished list has the newest on top: bib 5 came in last and is row 1, bib 6 is row 2.
    QCOMPARE(model->FinishedBib(2), QStringLiteral("6"));
    model->CompMenuAction(CompMenuCode::SwapWithStart, MenuGrid::Finished, 0, "6");
    // The whole run moves, start and finish together, from bib 6 to bib 7. Bib 6 is left without a
    // run and takes the place on the start line.
    QCOMPARE(RunsOf("7"), QStringLiteral("1/10:00:10.000/10:01:00.000"));
    QCOMPARE(RunsOf("6"), QString());
    QCOMPARE(model->FinishedBib(2), QStringLiteral("7"));
    QCOMPARE(model->StartBibKeep(), QStringLiteral("6"));
    QCOMPARE(TimingLogLines.last(), QStringLiteral("Starter, bib 7 swapped with bib 6"));
    // Swap with finisher from the on-course list: the runner takes the finish, the finisher is back on course.
    FeedAndPoll("1 10:02:00.000 10:02:00.000");
    model->CompMenuAction(CompMenuCode::SwapWithFinisher, MenuGrid::OnCourse, OnCourseGridRow(10), "6");
    // Here only the finish changes hands. Bib 6 keeps its own start of 10:02:00 and receives
    // 10:01:20 as it stands, even though that lies earlier; bib 5 keeps its start and loses the
    // finish.
    QCOMPARE(RunsOf("6"), QStringLiteral("1/10:02:00.000/10:01:20.000"));
    QCOMPARE(RunsOf("5"), QStringLiteral("2/10:00:00.000/"));
    QCOMPARE(model->OnCourse(10).Bib, QStringLiteral("5"));
    QCOMPARE(model->FinishedBib(1), QStringLiteral("6"));
}

void TestSingleCourse::dsqAndItsUndo() {
    FeedAndPoll("1 10:00:00.000 10:00:00.000 5; 1 10:00:10.000 10:00:10.000 6; 2 10:01:00.000 10:01:00.000");
    model->CompMenuAction(CompMenuCode::DSQ, MenuGrid::Finished, 0, "5");
    QCOMPARE(Race.Comp[1].Times.last().Status, StatusDSQ);
    // The same menu item takes the DSQ back. A run with a finish returns to finished, while one
    // still on course returns to StatusDNS, as checked further down.
    model->CompMenuAction(CompMenuCode::DSQ, MenuGrid::Finished, 0, "5");
    QCOMPARE(Race.Comp[1].Times.last().Status, StatusFinished);
    model->CompMenuAction(CompMenuCode::DSQ, MenuGrid::OnCourse, OnCourseGridRow(10), "6");
    // Goes past the first second of the running time, so that the cell has a text for the DSQ mark
    // to follow.
    clock->Advance(5000);
    QCOMPARE(model->OnCourseCells(10)[6].endsWith(QStringLiteral(" DSQ")), true);
    model->CompMenuAction(CompMenuCode::DSQ, MenuGrid::OnCourse, OnCourseGridRow(10), "6");
    QCOMPARE(Race.Comp[2].Times.last().Status, StatusDNS);
    // A DSQ run stays DSQ when it finishes.
    model->CompMenuAction(CompMenuCode::DSQ, MenuGrid::OnCourse, OnCourseGridRow(10), "6");
    FeedAndPoll("2 10:02:00.000 10:02:00.000");
    QCOMPARE(Race.Comp[2].Times.last().Status, StatusDSQ);
    // One line for each of the five uses of the menu item, setting and undoing alike; the finish
    // of the disqualified run adds none.
    QCOMPARE(TimingLogLines.filter("DSQ to bib").size(), 5);
}

void TestSingleCourse::intervalMenu() {
    Race.Intermediates.NumIntermediates = 3;
    FeedAndPoll("1 10:00:00.000 10:00:00.000 5; 3 10:00:20.000 10:00:20.000");
    TimeType& run = Race.Comp[1].Times.last();
    QCOMPARE(run.Int[1], Ms("10:00:20.000"));
    model->IntervalMenuAction("5", IntervalMenuCode::IntMissed, 2, 0);
    // -1 marks an intermediate as missed, as opposed to 0 for one that has not come yet. The
    // second use of the item turns it back to 0, so a time can be taken again.
    QCOMPARE(run.Int[2], -1);
    model->IntervalMenuAction("5", IntervalMenuCode::IntMissed, 2, 0);
    QCOMPARE(run.Int[2], 0);
    model->IntervalMenuAction("5", IntervalMenuCode::FalseInt, 1, 0);
    // A false interval is erased to 0, not marked as missed, so the next impulse can fill it.
    QCOMPARE(run.Int[1], 0);
    QCOMPARE(LogAfter(TimingLogCount - 3),
             (QStringList{"Bib 5    intermeditae 2 missed run 1", "Bib 5    undo missed interval 2 run 1",
                          "Bib 5    false interval 1 run 1"}));
}

void TestSingleCourse::minMaxText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("ms");
    QTest::newRow("m:ss") << "1:05" << 65000;
    QTest::newRow("seconds") << " 45 " << 45000;
    QTest::newRow("zero") << "0" << 0;
    // Empty and "0" both mean that there is no limit, not a limit of zero seconds.
    QTest::newRow("empty") << "" << 0;
}

void TestSingleCourse::minMaxText() {
    QFETCH(QString, text);
    QFETCH(int, ms);
    QCOMPARE(SingleCourseModel::MinMaxTextToMS(text), ms);
    model->SetMinMaxTimesMs(ms, 0);
    // The label writes "none" for 0. Other values are printed in whole seconds with ".00" added,
    // so 65000 reads as 1:05.00.
    QCOMPARE(model->MinimumTimeLabel(),
             ms == 0 ? QStringLiteral("Minimum Time:  none")
                     : QStringLiteral("Minimum Time   ") + MSToTimeText(ms, 5, 0) + QStringLiteral(".00"));
}

void TestSingleCourse::minMaxDialogOpensWithTheValuesInForce() {
    // What the dialog shows gives the same value back, so OK keeps the times in force.
    for (qint32 ms : {0, 45000, 60000, 65000, 605000}) {
        const QString text = SingleCourseModel::MinMaxMSToText(ms);
        QCOMPARE(SingleCourseModel::MinMaxTextToMS(text), ms);
    }
    QCOMPARE(SingleCourseModel::MinMaxMSToText(65000), QStringLiteral("1:05"));
    QCOMPARE(SingleCourseModel::MinMaxMSToText(0), QString());
    model->SetMinMaxTimes("30", "2:00");
    QCOMPARE(model->MinimumTime(), 30000);
    QCOMPARE(model->MaximumTime(), 120000);
}

void TestSingleCourse::falseStartAndFinishOncePerPress() {
    FeedAndPoll("1 10:00:00.000 10:00:00.000 1; 1 10:00:10.000 10:00:10.000 2");
    // Puts a second between the last impulse and the first press, so the press stands on its own.
    clock->Advance(1000);
    model->FalseStartPressed();
    clock->Advance(200);
    model->FalseStartPressed(); // the same press bouncing
    QCOMPARE(model->OnCourseCount(), 1);
    clock->Advance(400);
    model->ButtonsLaidOut(); // the buttons moved under the pointer
    clock->Advance(100);
    // 700 ms after the press that counted, but only 100 ms after the buttons moved: the pointer
    // may now be over another button than the one aimed at, so the press is dropped.
    model->FalseStartPressed();
    QCOMPARE(model->OnCourseCount(), 1);
    clock->Advance(500);
    model->FalseStartPressed(); // a new press
    // Two of the four presses counted, one for each competitor on course.
    QCOMPARE(model->OnCourseCount(), 0);

    FeedAndPoll("1 10:01:00.000 10:01:00.000 3; 2 10:02:00.000 10:02:00.000; 1 10:02:10.000 10:02:10.000 4;"
                "2 10:02:40.000 10:02:40.000");
    clock->Advance(1000);
    model->FalseFinishPressed();
    // At the same clock time as the press before it. If it counted, bib 3 would come back on
    // course as well and the count would be 2.
    model->FalseFinishPressed();
    QCOMPARE(model->OnCourseCount(), 1);
    QCOMPARE(model->OnCourse(10).Bib, QStringLiteral("4"));
}

void TestSingleCourse::practiceRunsClearedAtClose() {
    AddRacers(3);
    model->timerSet = false;
    // Shown a second time because the model turns to practice mode on showing when no timer is
    // set.
    model->Show();
    QVERIFY(model->PracticeMode());
    int index = 0;
    QVERIFY(FindCompetitor("2", index));
    TimeType real; // a run from before the session stays
    real.Status = StatusFinished;
    real.Start = TenAM - 3600000;
    // 3710 ms after nine o'clock, a time no practice run in this test can have, so the surviving
    // run is recognised by its numbers.
    real.Finish = real.Start + 3710;
    Race.Comp[index].Times.append(real);
    model->PutOnStartLine("2");
    model->PracticeStart();
    clock->Advance(28000);
    model->PracticeFinish();
    model->PutOnStartLine("3");
    model->PracticeStart();
    // A practice run that ends as a DNF must be remembered for clearing too, so two runs are
    // counted though only one finished.
    model->SetDNF("3");
    QCOMPARE(model->PracticeRunCount(), 2);
    model->ClearPracticeRuns();
    QCOMPARE(model->PracticeRunCount(), 0);
    QCOMPARE(RunsOf("2"), QStringLiteral("1/9:00:00.000/9:00:03.710"));
    QCOMPARE(RunsOf("3"), QString());
    QCOMPARE(TimingLogLines.last(), QStringLiteral("2 practice runs cleared"));
}

void TestSingleCourse::compMenuStates_data() {
    QTest::addColumn<int>("grid");
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("bib");
    // The first part has one digit per menu item, 1 for enabled, in the order named here. A
    // caption with dots means that the other bib has to be asked for.
    QTest::addColumn<QString>("expected"); // dnf dsq edit passedBib passedBy swapStart swapFinisher todFix | captions
    QTest::newRow("start line") << 1 << 0 << "FA"
                                << "00000010 | &Passed bib . . . | &Was passed by bib . . .";
    // Nobody is ahead of the bottom slot, so "passed bib" is off and names no one, while the one
    // behind, bib 2, is named as the possible overtaker. For the newest on course it is the other
    // way round.
    QTest::newRow("on course, bottom") << 2 << 10 << "1"
                                       << "11101111 | &Passed bib . . . | &Was passed by bib 2";
    QTest::newRow("on course, middle") << 2 << 9 << "2"
                                       << "11111111 | &Passed bib 1 | &Was passed by bib 3";
    QTest::newRow("on course, newest") << 2 << 8 << "3"
                                       << "11110111 | &Passed bib 2 | &Was passed by bib . . .";
    QTest::newRow("finished, DSQ") << 3 << 0 << "5"
                                   << "11100101 | &Passed bib . . . | &Was passed by bib . . . | "
                                      "Undo DS&Q";
}

void TestSingleCourse::compMenuStates() {
    QFETCH(int, grid);
    QFETCH(int, slot);
    QFETCH(QString, bib);
    QFETCH(QString, expected);
    AddRacers(5);
    // Bib 5 is in and out before the others start, so bibs 1, 2 and 3 take slots 10, 9 and 8 as
    // the rows expect.
    FeedAndPoll("1 10:00:00.000 10:00:00.000 5; 2 10:00:30.000 10:00:30.000; 1 10:01:00.000 10:01:00.000 1; "
                "1 10:01:10.000 10:01:10.000 2; 1 10:01:20.000 10:01:20.000 3");
    model->CompMenuAction(CompMenuCode::DSQ, MenuGrid::Finished, 0, "5");
    // The number from the row is cast straight to the grid type, so the rows depend on its values.
    // Slot 0 stands for a list without course slots.
    const CompMenuState m = model->CompMenu(MenuGrid(grid), slot == 0 ? 0 : OnCourseGridRow(slot), bib);
    const auto b = [](bool on) { return on ? u'1' : u'0'; };
    QString got;
    // The order of this list makes the order of the digits, so a change here needs the same change
    // in the expected texts.
    for (bool on : {m.dnf, m.dsq, m.edit, m.passedBib, m.passedBy, m.swapWithStart, m.swapWithFinisher})
        got += b(on);
    // Kept out of the loop because it is compared with 1 and is not a plain switch.
    got += m.todFix == 1 ? u'1' : u'0';
    got += QStringLiteral(" | ") + m.passedBibCaption + QStringLiteral(" | ") + m.passedByCaption;
    if (grid == 3)
        got += QStringLiteral(" | ") + m.dsqCaption;
    QCOMPARE(got, expected);
    QCOMPARE(m.caption, QStringLiteral("Bib - ") + bib);
}

void TestSingleCourse::intervalMenuState() {
    AddRacers(3);
    Race.Intermediates.NumIntermediates = 3;
    FeedAndPoll("1 10:00:00.000 10:00:00.000 1; 3 10:00:20.000 10:00:20.000");
    model->IntervalMenuAction("1", IntervalMenuCode::IntMissed, 2, 0);
    const IntervalMenuState m = model->IntervalMenu("1");
    QCOMPARE(m.caption, QStringLiteral("Bib - 1 Int/Sp"));
    QCOMPARE(m.falseInt1, 1);
    QCOMPARE(m.falseInt[2], true); // a missed mark counts as there
    QCOMPARE(m.falseInt[3], true); // the race has it
    QCOMPARE(m.falseInt[4], false);
    QCOMPARE(m.missedCaption[1], QStringLiteral("&Int 1 missed"));
    QCOMPARE(m.missedCaption[2], QStringLiteral("undo I&nt 2 missed"));
    // No speed trap is set up in this race, so there is nothing to take back.
    QCOMPARE(m.falseSpeed[1], false);
}

void TestSingleCourse::leadersAndLeadersToDak() {
    AddRacers(14);
    // Twelve finishers with results 1:00 + bib seconds, in reverse list order of their times.
    for (int i = 1; i <= 12; ++i) {
        TimeType& run = Race.Comp[i].Times.emplace_back();
        run.Status = StatusFinished;
        run.Start = TenAM;
        // The results run against the list: index 1 gets 72 s and index 12 gets 61 s, so a leader
        // list that merely copied the race order would fail.
        run.Finish = TenAM + 60000 + (13 - i) * 1000;
    }
    model->RefreshLeaders();
    // The on-screen list stops at ten, although twelve have finished.
    QCOMPARE(model->Leaders().size(), 10);
    QCOMPARE(model->Leaders().first(), 12);
    QCOMPARE(model->RowCells(SingleCourseList::Leaders, "12")[1], QString());
    const QStringList before = Bibs();
    model->LeadersToDak();
    // The bibs are compared before and after because sorting the competitors themselves, and not a
    // list of their positions, would reorder the race.
    QCOMPARE(Bibs(), before); // the race's list keeps its order
    const QStringList pages = outputs->Only("DakPage");
    // Twelve finishers at five to a page give pages of 5, 5 and 2; this goes beyond the ten
    // leaders shown on screen.
    QCOMPARE(pages.size(), 3);
    // The 8 is the recorded call's "DakPage " in front of the data; after it come five rows of 40
    // characters.
    QCOMPARE(pages[0].size(), 8 + 5 * 40);
    QCOMPARE(pages[0].mid(8, 10), QStringLiteral("12        "));
    // The short last page has its two rows followed by 90 blanks.
    QCOMPARE(pages[2].size(), 8 + 2 * 40 + 90);
    QVERIFY(pages[2].endsWith(Spaces(90)));
    QCOMPARE(outputs->calls.first(), QStringLiteral("DakClear"));
    QCOMPARE(outputs->calls.last(), QStringLiteral("DakStart 5"));
}

void TestSingleCourse::forerunnersOnClose() {
    FeedAndPoll("1 10:00:00.000 10:00:00.000; 1 10:00:10.000 10:00:10.000; 1 10:00:20.000 10:00:20.000 8");
    // Forerunners are stored from the end of the list downwards, FA at 5050 and FB at 5049, away
    // from the racers who fill it from 1.
    QCOMPARE(Race.Comp[5050].Bib, QStringLiteral("FA"));
    QCOMPARE(Race.Comp[5049].Bib, QStringLiteral("FB"));
    // With anyone still on course the screen may not be closed; the three finishes below clear the
    // way.
    QVERIFY(!model->CanClose());
    FeedAndPoll("2 10:01:00.000 10:01:00.000; 2 10:01:10.000 10:01:10.000; 2 10:01:20.000 10:01:20.000");
    QVERIFY(model->CanClose());
    model->Close();
    for (int slot = 5001; slot <= 5050; ++slot)
        QVERIFY2(Race.Comp[slot].Bib.isEmpty(), qPrintable(QString::number(slot)));
    // Just bib 8 is left in the count, since closing takes the forerunners out together with their
    // runs.
    QCOMPARE(Race.NumComps, 1);
    QCOMPARE(RunsOf("8"), QStringLiteral("1/10:00:20.000/10:01:20.000"));
}

void TestSingleCourse::fiftyFirstForerunnerIsRefused() {
    // Fills the racers' part of the list to its last place, 5000, so a forerunner too many would
    // have nowhere to go but onto a racer.
    AddRacers(5000);
    for (int i = 1; i <= 49; ++i) { // FA is the fiftieth
        int slot = 0;
        FindOrAddCompetitor(QStringLiteral("F%1").arg(i), slot);
    }
    model->StartLineConfirm("F51");
    // The refused bib leaves the line as it was, without an error to handle: FA stays ready for
    // the next start.
    QCOMPARE(model->StartBibKeep(), QStringLiteral("FA"));
    QCOMPARE(Race.Comp[5000].Bib, QStringLiteral("5000"));
}

void TestSingleCourse::drawingNeverAddsACompetitor() {
    // Compared again after the drawing, because a lookup that adds an unknown bib would show the
    // same cells but leave a stray competitor in the race.
    const int comps = Race.NumComps;
    const QStringList cells = model->RowCells(SingleCourseList::Finished, "77");
    QCOMPARE(cells[0], QStringLiteral("77"));
    QCOMPARE(cells[4], QString());
    QCOMPARE(Race.NumComps, comps);
}

void TestSingleCourse::editorWritesBackOnlyWhatChanged() {
    FeedAndPoll("1 10:00:00.000 10:00:00.000 14");
    int index = 0;
    QVERIFY(FindCompetitor("14", index));
    EditCompFields before;
    CompetitorToEditor(Race.Comp[index], before);
    // The editor's contents are compared with the copy taken on opening. Only these two fields
    // differ, so only they may be written.
    EditCompFields after = before;
    after.LastNameEdit = "Kessler";
    after.TimeData[0].Penalty = 2000;
    // The finish arrives while the editor is open.
    FeedAndPoll("2 10:01:00.000 10:01:00.000");
    // The copy in the editor was taken before the finish and still has none. Writing all fields
    // back would wipe out 10:01:00.000.
    CompetitorFromEditorChanges(Race.Comp[index], before, after);
    QCOMPARE(Race.Comp[index].LastName, QStringLiteral("Kessler"));
    QCOMPARE(RunsOf("14"), QStringLiteral("1/10:00:00.000/10:01:00.000"));
    QCOMPARE(Race.Comp[index].Times[0].Penalty, 2000);
    // A run the timing added meanwhile stays.
    CompetitorToEditor(Race.Comp[index], before);
    FeedAndPoll("1 10:02:00.000 10:02:00.000 14");
    // The same fields are passed twice, which is OK pressed without a change. The second run is
    // unknown to the editor and must not be cut off for that.
    CompetitorFromEditorChanges(Race.Comp[index], before, before);
    QCOMPARE(TimeEntryCount(Race.Comp[index]), 2);
}

// Builds a main with a QCoreApplication, so the test runs without a display; nothing reached from
// here may create a widget.
QTEST_GUILESS_MAIN(TestSingleCourse)
#include "tst_singlecourse.moc"
