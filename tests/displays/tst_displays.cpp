// The public displays' cores under a set clock: the single course digital scoreboard's finish queue, time rows
// and leader pages after starts and finishes on the single course screen's model; the dual course board's halves;
// the posting board's order, pages and highlight; the colours of a result's age; the clock's digits.

#include "displays/DSTimingModel.h"
#include "displays/DisplayOutputs.h"
#include "displays/DisplaySources.h"
#include "displays/DualCourseLists.h"
#include "displays/DualDSTimingModel.h"
#include "displays/PublicDisplays.h"
#include "displays/ScoreboardTimingOutputs.h"
#include "race/Defaults.h"
#include "race/GeneralLib.h"
#include "race/GeneralLibResults.h"
#include "race/Lib.h"
#include "race/RaceHeader.h"
#include "race/TimingLogData.h"
#include "support/TestEnv.h"
#include "timing/SingleCourseFixture.h"

#include <QTest>

namespace {
// 10:00:00 as milliseconds since midnight: 10 x 3600 x 1000. Tests that need an older start or
// finish subtract from it instead of moving the clock.
constexpr qint32 TenAM = 36000000;

// The dual course screen as the displays read it.
class FakeDualCourse : public DualCourseLists {
public:
    QString Caption() const override { return QStringLiteral("Dual"); }
    bool SwapLeftRight() const override { return swapped; }
    // Courses are numbered from 1 here while the arrays start at 0, so next[0] belongs to course
    // 1.
    QString NextStarterBib(int course) const override { return next[course - 1]; }
    QString NextStarterName(int course) const override {
        int slot = 0;
        // An unset next bib has no competitor, so the name comes back empty instead of being read
        // from slot 0.
        return FindCompetitor(next[course - 1], slot) ? CompetitorName(Race.Comp[slot]) : QString();
    }
    QString OldestOnCourseBib(int course) const override { return onCourse[course - 1]; }
    // With nobody on the course the stored bib is empty, so an empty bib compares equal and gives
    // true.
    bool BibOnCourse(int course, const QString& bib) const override { return onCourse[course - 1] == bib; }
    QStringList FinishedBibs(int course) const override { return finished[course - 1]; }
    QColor CourseColour(int course) const override { return course == 1 ? Qt::red : Qt::blue; }
    QColor CourseTextColour(int) const override { return Qt::white; }
    QList<QStringList> ListRows(int, int) const override { return {}; }
    QList<int> ColumnWidths() const override { return {}; }
    bool swapped = false;
    QString next[2];
    QString onCourse[2];
    QStringList finished[2];
};
} // namespace

// Each test runs on global race data, a set clock and a single course screen, all made afresh by
// init and torn down by cleanup. Boards are locals of the test and are ticked by hand, so no test
// waits for real time; a tick count times the tick length gives the simulated time.
class TestDisplays : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void queuedFinishersEachStayTheDisplayTime();
    void takingBackTheFinisherOnDisplayShowsTheNextAtOnce();
    void followsTheCompetitorOnCourseThenTheNextStarter();
    void timeRows_data();
    void timeRows();
    void leaderPagesOfTen();
    void resultAgeColours_data();
    void resultAgeColours();
    void dualHalvesFollowTheirCourses();
    void postingBoardOrderAndPages();
    void postingBoardOnCourseAndHighlight();
    void postingBoardDualLayout();
    void clockDigits_data();
    void clockDigits();

private:
    void AddRacers(int n);
    void Start(const QString& bib);
    void Finish();
    // Timer1 ticks for the given seconds; the top name at every tick.
    QStringList Run(DSTimingModel& ds, int seconds);
    std::unique_ptr<TestEnv> env;
    // Raw pointers owned by the fixture: init creates both and cleanup deletes both, so a test
    // must not delete them.
    RecordingModel* model = nullptr;
    SetClock* clock = nullptr;
};

// Runs before every test and, for the data driven ones, before every data row. The order matters
// to cleanup, which takes things down the other way round.
void TestDisplays::init() {
    env = std::make_unique<TestEnv>();
    // The race, log, defaults and header are globals that outlive a test. Without the reset,
    // racers of an earlier test would take up slots, and tests that expect bib i in Race.Comp[i]
    // would read the wrong racer.
    ClearRace(Race);
    ClearLog();
    InitDefaults(Defaults);
    ResetRecorder();
    TimingScreens::Clear();
    RaceHeader.RaceTypeRadio = 0;
    // The expected names such as "Racer 1" depend on this format, first name before last name.
    RaceHeader.NameFormatRadio = NameFormatFirstLast;
    // The display time in seconds. With ten ticks a second in Run, one finisher holds the board
    // for 100 ticks; the indexes 99, 100 and 199 in the queue tests come from this.
    Defaults.TimingData.SBDT = 10;
    clock = new SetClock(TenAM);
    RegisterScoreboardOutputs();
    model = new RecordingModel;
    model->timerSet = false;
    model->Show();
}

// Undoes init in reverse: the screen goes first, then the registered outputs, the clock and last
// the environment, so nothing is taken away while something made later still exists.
void TestDisplays::cleanup() {
    delete model;
    TimingOutputsRegistry::Set(nullptr);
    delete clock;
    env.reset();
}

// Adds bibs 1 to n in order, so after the reset in init bib i sits in slot i, which several tests
// use directly. The team is the remainder by 3: racer 1 gets Team1, racer 2 Team2 and racer 3
// Team0.
void TestDisplays::AddRacers(int n) {
    for (int i = 1; i <= n; ++i) {
        int slot = 0;
        FindOrAddCompetitor(QString::number(i), slot);
        Race.Comp[slot].FirstName = "Racer";
        Race.Comp[slot].LastName = QString::number(i);
        Race.Comp[slot].Team = "Team" + QString::number(i % 3);
        Race.Comp[slot].Class = "U16";
    }
}

// The competitor must be on the start line before the start impulse, which carries no bib. Both
// times passed are the set clock's present time, so a test moves the clock between calls to get a
// run time.
void TestDisplays::Start(const QString& bib) {
    model->PutOnStartLine(bib);
    model->StartReceived(0, clock->tod, clock->tod);
}

// The impulse names no bib either. With two on course, the queue test expects the one who started
// first to be finished first.
void TestDisplays::Finish() {
    model->FinishReceived(0, clock->tod);
}

// Ticks ten times a second. The name is stored before the clock moves on, so entry i is what the
// board showed i x 100 ms after the call, and entry 0 is the state with no time passed.
QStringList TestDisplays::Run(DSTimingModel& ds, int seconds) {
    QStringList names;
    for (int i = 0; i < seconds * 10; ++i) {
        ds.Tick(model);
        names << ds.NameText;
        clock->Advance(100);
    }
    return names;
}

void TestDisplays::queuedFinishersEachStayTheDisplayTime() {
    AddRacers(3);
    DSTimingModel ds;
    // Registers this board as the one finishes are sent to; the test itself never queues bibs 1
    // and 2.
    SetDSTiming(&ds);
    ds.Show();
    Start("1");
    clock->Advance(1000);
    Start("2");
    clock->Advance(30000);
    Finish();
    // Entries 0 to 29. Bib 2 then finishes while bib 1 still has 7 s to go, so it has to wait in
    // the queue.
    QStringList names = Run(ds, 3);
    Finish();
    model->PutOnStartLine("3");
    // Adds entries 30 to 229, enough for the rest of bib 1, the whole of bib 2 and 3 s of the next
    // starter.
    names += Run(ds, 20);
    // Bib 1 from its finish for 10 s, then bib 2 for 10 s, then (nobody on course) the next starter.
    QCOMPARE(names.first(), QStringLiteral("1  Racer 1"));
    QCOMPARE(names.lastIndexOf(QStringLiteral("1  Racer 1")), 99);
    QCOMPARE(names.indexOf(QStringLiteral("2  Racer 2")), 100);
    QCOMPARE(names.lastIndexOf(QStringLiteral("2  Racer 2")), 199);
    QCOMPARE(names.value(200), QStringLiteral("3  Racer 3"));
    QVERIFY(ds.Queue.isEmpty());
    // Hidden, the board takes no finishers.
    ds.Hide();
    ds.AddToQueue("3");
    QVERIFY(ds.Queue.isEmpty());
    // The board is a local, so its pointer must be withdrawn before the function ends, or later
    // finishes would reach a destroyed object.
    SetDSTiming(nullptr);
}

void TestDisplays::takingBackTheFinisherOnDisplayShowsTheNextAtOnce() {
    AddRacers(3);
    DSTimingModel ds;
    ds.Show();
    ds.AddToQueue("1");
    ds.AddToQueue("2");
    // Uses up 4 of bib 1's 10 s before it is taken back.
    Run(ds, 4);
    QCOMPARE(ds.NameText, QStringLiteral("1  Racer 1"));
    ds.RemoveFromQueue("1");
    const QStringList names = Run(ds, 11);
    QCOMPARE(names.first(), QStringLiteral("2  Racer 2"));
    // Bib 2 gets a full 100 ticks from the moment it appears, not just the 6 s bib 1 had left.
    QCOMPARE(names.lastIndexOf(QStringLiteral("2  Racer 2")), 99);
    // A bib that is not queued changes nothing; the queue holds ten at most.
    ds.RemoveFromQueue("7");
    // Twelve additions of only three different bibs. Repeats are not merged, since three distinct
    // bibs could not fill the queue; the additions beyond its size are dropped.
    for (int i = 0; i < 12; ++i)
        ds.AddToQueue(QString::number(i % 3 + 1));
    QCOMPARE(ds.Queue.size(), DSQueueSize);
}

void TestDisplays::followsTheCompetitorOnCourseThenTheNextStarter() {
    AddRacers(3);
    DSTimingModel ds;
    ds.Show();
    Start("1");
    clock->Advance(75000);
    ds.Tick(model);
    QCOMPARE(ds.NameText, QStringLiteral("1  Racer 1"));
    // 75 s on course: the running time without a place.
    QVERIFY(ds.Rows[1].Visible);
    // Eight characters wide: the places for the hundredths stay blank while the time is running.
    QCOMPARE(ds.Rows[1].Digits, QStringLiteral(" 1:15.  "));
    QVERIFY(!ds.Rows[1].PlaceVisible);
    QVERIFY(!ds.Rows[0].Visible);
    QVERIFY(!ds.Rows[2].Visible);
    Finish();
    model->PutOnStartLine("2");
    // Lets the whole display time pass, so a finisher can no longer hold the board when the next
    // starter is checked.
    Run(ds, 10);
    // The next starter without a run: name, team and class, no time rows.
    ds.Tick(model);
    QCOMPARE(ds.NameText, QStringLiteral("2  Racer 2"));
    QCOMPARE(ds.TeamText, QStringLiteral("Team2"));
    for (const DSTimeRow& row : ds.Rows)
        QVERIFY(!row.Visible && !row.StatusVisible);
}

// The digits are eight characters wide with blanks on the left, so "42." becomes three blanks, the
// text and two more blanks. A place of 0 means no place.
void TestDisplays::timeRows_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("place");
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("placeText");
    QTest::newRow("result") << " 1:02.34" << 2 << " 1:02.34"
                            << ""
                            << "(2)";
    QTest::newRow("running seconds") << "42." << 0 << "   42.  "
                                     << ""
                                     << "";
    QTest::newRow("DNF stands in the status label") << "DNF" << 0 << ""
                                                    << "DNF"
                                                    << "";
    // Unlike DNF this uses no status label: the row stays visible and its digits are eight blanks.
    QTest::newRow("DNS is blank") << "DNS" << 0 << "        "
                                  << ""
                                  << "";
}

void TestDisplays::timeRows() {
    QFETCH(QString, text);
    QFETCH(int, place);
    QFETCH(QString, digits);
    QFETCH(QString, status);
    QFETCH(QString, placeText);
    DSTimeRow row;
    SetDSTimeRow(row, text, place);
    // Digits and status label exclude each other: a row with a status text hides its digits.
    QCOMPARE(row.Visible, status.isEmpty());
    if (row.Visible)
        QCOMPARE(row.Digits, digits);
    QCOMPARE(row.StatusVisible, !status.isEmpty());
    QCOMPARE(row.Status, status);
    QCOMPARE(row.Place, placeText);
    QCOMPARE(row.PlaceVisible, place != 0);
}

void TestDisplays::leaderPagesOfTen() {
    AddRacers(30);
    // 23 racers with a run 1 result, the others none.
    for (int i = 1; i <= 23; ++i) {
        CompType& comp = Race.Comp[i];
        // The run number returned counts from 1, hence run - 1 as the index into Times.
        const int run = AddTimeEntry(comp);
        comp.Times[run - 1].Status = 1;
        comp.Times[run - 1].Start = TenAM - 600000;
        comp.Times[run - 1].SystemStart = TenAM - 600000;
        // Run times rise by a tenth per bib, from 1:00.10 for bib 1 to 1:02.30 for bib 23, so the
        // ranking equals the bib order.
        comp.Times[run - 1].Finish = TenAM - 600000 + 60000 + i * 100;
    }
    DSTimingModel ds;
    ds.Show();
    QList<QPair<QString, int>> pages; // label, ticks it stayed
    for (int tick = 0; tick < 90; ++tick) {
        ds.LeadersTick();
        // Only the last entry is compared, so page 1 coming round again opens a fourth entry
        // instead of adding to the first.
        if (pages.isEmpty() || pages.last().first != ds.PageLabel)
            pages.append({ds.PageLabel, 0});
        ++pages.last().second;
    }
    // A tick is half a second here, so a full page stays 15 s.
    QCOMPARE(pages.value(0), qMakePair(QStringLiteral(" Page 1 / 3"), 30));
    QCOMPARE(pages.value(1), qMakePair(QStringLiteral(" Page 2 / 3"), 30));
    // The last page (3 racers, 7 empty rows) stays 15 - 7 = 8 s.
    QCOMPARE(pages.value(2), qMakePair(QStringLiteral(" Page 3 / 3"), 16));
    QCOMPARE(pages.value(3).first, QStringLiteral(" Page 1 / 3"));
    // Page 1, row 1: the fastest, its place, bib, name and result.
    QCOMPARE(ds.Leaders[0].Cells, QStringList({"1", "1", " Racer 1", "1:00.10"}));
    // Results ten minutes old are white.
    QCOMPARE(ds.Leaders[0].Colour, 0xFFFFFFu);
}

// The top byte grows by 0x11 for each whole second beyond 60: 61 s gives 0x11, 70 s gives 10 x
// 0x11 = 0xAA, 74.5 s still 14 x 0x11 = 0xEE, and 75 s reaches 0xFF, which is white. Half seconds
// are dropped, so 60.5 s has the colour of a new result.
void TestDisplays::resultAgeColours_data() {
    QTest::addColumn<int>("seconds");
    QTest::addColumn<uint>("colour");
    QTest::newRow("just finished") << 0 << 0x00FFFFu;
    QTest::newRow("61 s") << 61 << 0x11FFFFu;
    QTest::newRow("60.5 s") << 60 << 0x00FFFFu;
    QTest::newRow("70 s") << 70 << 0xAAFFFFu;
    QTest::newRow("74.5 s") << 74 << 0xEEFFFFu;
    QTest::newRow("75 s") << 75 << 0xFFFFFFu;
}

void TestDisplays::resultAgeColours() {
    QFETCH(int, seconds);
    QFETCH(uint, colour);
    AddRacers(1);
    CompType& comp = Race.Comp[1];
    const int run = AddTimeEntry(comp);
    comp.Times[run - 1].Status = 1;
    comp.Times[run - 1].Start = TenAM - 50000;
    comp.Times[run - 1].SystemStart = TenAM - 50000;
    comp.Times[run - 1].Finish = TenAM;
    // The column holds whole seconds, so the rows for 60 and 74 get their half second here: 74
    // becomes 74500 ms after the finish.
    clock->Set(TenAM + seconds * 1000 + (seconds == 60 || seconds == 74 ? 500 : 0));
    QCOMPARE(ResultAgeColour(ResultAgeHalfSeconds(comp)), quint32(colour));
}

void TestDisplays::dualHalvesFollowTheirCourses() {
    AddRacers(4);
    FakeDualCourse dual;
    DualDSTimingModel ds;
    SetDualDSTiming(&ds);
    ds.Show();
    // Racer 2 has been 75 s on course 2.
    CompType& two = Race.Comp[2];
    const int run = AddTimeEntry(two);
    // The course stored in a run counts from 0, so 1 is course 2, the same index as onCourse[1]
    // below.
    two.Times[run - 1].Course = 1;
    two.Times[run - 1].Status = 3;
    two.Times[run - 1].Start = TenAM - 75000;
    two.Times[run - 1].SystemStart = TenAM - 75000;
    dual.onCourse[1] = "2";
    dual.next[0] = "3";
    ds.Tick(&dual);
    // Half 0 is the left side and half 1 the right; unswapped, course 2 is on the right.
    QCOMPARE(ds.Halves[1].BibText, QStringLiteral("2"));
    QCOMPARE(ds.Halves[1].Result.Digits, QStringLiteral(" 1:15.  "));
    QVERIFY(!ds.Halves[1].Result.PlaceVisible);
    // The next starter without a run: bib, name and team, no time rows.
    QCOMPARE(ds.Halves[0].BibText, QStringLiteral("3"));
    QVERIFY(!ds.Halves[0].Result.Visible && !ds.Halves[0].Final.Visible);
    QCOMPARE(ds.Halves[0].FrameColour, QColor(Qt::red));
    // Swapped: course 1 shows in the right half, with its colour.
    dual.swapped = true;
    // The screen's flag and the board's own call go together, and the tick after them fills the
    // halves anew.
    ds.SwapSides();
    ds.Tick(&dual);
    QCOMPARE(ds.Halves[1].BibText, QStringLiteral("3"));
    QCOMPARE(ds.Halves[1].FrameColour, QColor(Qt::red));
    QCOMPARE(ds.Halves[0].FrameColour, QColor(Qt::blue));
    // A finish list of four rows leaves rows 5 and 6 of that side's list empty.
    dual.swapped = false;
    dual.finished[0] = QStringList{"1", "3", "4", "2"};
    ds.LeadersTick(&dual);
    QCOMPARE(ds.Halves[0].Leaders[0].value(0), QStringLiteral("1"));
    // An unused row still has its six cells, each empty, so it does not compare equal to an empty
    // list.
    QCOMPARE(ds.Halves[0].Leaders[4], QStringList(6));
    QCOMPARE(ds.Halves[0].Leaders[5], QStringList(6));
    // Each side's queue on its own.
    DSTimingOutput& out = DigitalScoreboardReceiver();
    out.LeftAddToQueue("1");
    out.RightAddToQueue("2");
    QCOMPARE(ds.Queue[0], QStringList{"1"});
    QCOMPARE(ds.Queue[1], QStringList{"2"});
    SetDualDSTiming(nullptr);
}

void TestDisplays::postingBoardOrderAndPages() {
    AddRacers(118);
    int slot = 0;
    FindOrAddCompetitor("12A", slot);
    FindOrAddCompetitor("1000", slot);
    // Bib 12 comes right before 12A; 1000 sorts by its five-character key.
    const QList<int> order = PostingBoardOrder();
    QStringList bibs;
    for (int s : order)
        bibs << Race.Comp[s].Bib;
    QCOMPARE(bibs.indexOf("12A"), bibs.indexOf("12") + 1);
    QCOMPARE(bibs.size(), 120);
    PostingBoardModel board;
    board.Show();
    QList<QPair<QString, int>> pages;
    // One round is 60 + 60 + 30 = 150 ticks, so after 170 the board is on page 1 again for the
    // cell checks below.
    for (int tick = 0; tick < 170; ++tick) {
        board.Tick(model, nullptr);
        if (pages.isEmpty() || pages.last().first != board.PageLabel)
            pages.append({board.PageLabel, 0});
        ++pages.last().second;
    }
    QCOMPARE(pages.value(0), qMakePair(QStringLiteral(" Page 1 / 3"), 60));
    QCOMPARE(pages.value(1), qMakePair(QStringLiteral(" Page 2 / 3"), 60));
    // 120 racers at 50 a page leave 20 for page 3. They all fit the left half, and the page stays
    // half as long.
    QCOMPARE(pages.value(2), qMakePair(QStringLiteral(" Page 3 / 3"), 30));
    // Page 1: places 1..25 on the left, 26..50 on the right.
    QCOMPARE(board.Cells[1][0], QStringLiteral("1"));
    QCOMPARE(board.Cells[1][1], QStringLiteral(" Racer 1"));
    // Bibs 1..9, 10, 11, 12, 12A, 13..25: place 26 is bib 25.
    QCOMPARE(board.Cells[1][11], QStringLiteral("25"));
    // The credits swap every 30 s: "Designed by:" from 30 s, "Presented by:" again from 60 s.
    QVERIFY(!board.SecondCredit);
    for (int tick = 0; tick < 10; ++tick)
        board.Tick(model, nullptr);
    QVERIFY(board.SecondCredit);
}

void TestDisplays::postingBoardOnCourseAndHighlight() {
    AddRacers(3);
    PostingBoardModel board;
    board.Show();
    Start("1");
    clock->Advance(20000);
    board.Tick(model, nullptr);
    // On course in run 1: an empty run 1 cell, not "DNF".
    QCOMPARE(board.Cells[1][3], QString());
    Finish();
    // The board changes only on a tick, so each step of this test ticks before it looks at cells
    // or colours.
    board.Tick(model, nullptr);
    QCOMPARE(board.Cells[1][3], QStringLiteral("20.00"));
    QCOMPARE(board.Colours[1][0], 0x00FFFFu);
    // The result is now 61 s old, one step into the fade; the 14 s added next make it 75 s, where
    // the fade ends in white.
    clock->Advance(61000);
    board.Tick(model, nullptr);
    QCOMPARE(board.Colours[1][0], 0x11FFFFu);
    clock->Advance(14000);
    board.Tick(model, nullptr);
    QCOMPARE(board.Colours[1][0], 0xFFFFFFu);
    // The other racers have no runs: white, and "DNS" would show empty.
    QCOMPARE(board.Colours[2][0], 0xFFFFFFu);
    QCOMPARE(board.Headings[2], QStringLiteral("Class"));
    // Switches the third column for headings and cells alike, from the next tick on.
    board.TeamInsteadOfClass = true;
    board.Tick(model, nullptr);
    QCOMPARE(board.Headings[2], QStringLiteral("Team"));
    QCOMPARE(board.Cells[1][2], QStringLiteral("Team1"));
}

void TestDisplays::postingBoardDualLayout() {
    AddRacers(2);
    RaceHeader.Course1Edit = "Red";
    RaceHeader.Course2Edit = "Blue";
    FakeDualCourse dual;
    PostingBoardModel board;
    board.Show();
    // The screen passed in decides the layout: a dual course screen gives format 2, with the
    // second course's run columns starting at 16.
    board.Tick(nullptr, &dual);
    QCOMPARE(board.DSFormat, 2);
    QCOMPARE(board.Headings[3], Course1Name() + u' ');
    QCOMPARE(board.Headings[16], Course2Name() + u' ');
    // The same board, still shown, goes back to the single course headings as soon as it is ticked
    // with the other screen.
    board.Tick(model, nullptr);
    QCOMPARE(board.Headings[3], QStringLiteral("Run 1"));
}

// Twelve hour digits without am or pm, always eight characters: 21 h becomes 9 with a leading
// blank, and hour 0 shows as 12.
void TestDisplays::clockDigits_data() {
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("digits");
    QTest::newRow("9:05:03 pm") << QTime(21, 5, 3) << " 9:05:03";
    QTest::newRow("noon") << QTime(12, 0, 0) << "12:00:00";
    QTest::newRow("after midnight") << QTime(0, 7, 59) << "12:07:59";
    QTest::newRow("10 am") << QTime(10, 30, 0) << "10:30:00";
}

void TestDisplays::clockDigits() {
    QFETCH(QTime, time);
    QFETCH(QString, digits);
    QCOMPARE(ClockDigitsText(time), digits);
}

// Supplies main, which creates the application object and runs the private slots as tests, pairing
// each with its _data function where there is one.
QTEST_MAIN(TestDisplays)
#include "tst_displays.moc"
