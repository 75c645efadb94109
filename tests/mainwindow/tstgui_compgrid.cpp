// The competitor page: the grid's layouts, its incremental refresh, heading sorts and the list commands,
// driven on the offscreen platform with the editor and the message dialogs scripted.

#include "mainwindow/CompetitorGrid.h"
#include "mainwindow/CompetitorList.h"
#include "mainwindow/EditComp.h"
#include "mainwindow/Move.h"
#include "platform/Clock.h"
#include "platform/StringGrid.h"
#include "race/Lib.h"
#include "race/RaceHeader.h"
#include "race/XMLFiles.h"
#include "support/DialogScript.h"
#include "support/RaceFixtures.h"
#include "support/TestEnv.h"
#include "support/gui/ModalScript.h"
#include "support/gui/TimingWindowStandIn.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTest>

namespace {

// Builds a finished run from a result in thousandths of a second: Finished(35000) starts at
// 36000000, finishes at 36035000 and reads 35.00. The course counts from 0, so 0 is what the row
// texts and rank functions call course 1.
TimeType Finished(qint32 result, qint32 course = 0) {
    TimeType t;
    t.Status = StatusFinished;
    t.Start = 36000000;
    t.Finish = 36000000 + result;
    t.Course = course;
    return t;
}

} // namespace

// The race, its header and the load time are globals, so init resets them and builds a new grid
// for each test. A test usually changes Race directly, marks the competitor as changed, and then
// moves the refresh on, either row by row with Pass or tick by tick with Timer2Timer and Settle.
// The cells are then compared with CompGridRowTexts, which works the texts out from the race
// without the grid. Dialogs and editors are modal, so their answers are queued before the click
// that opens them.
class TestCompGrid : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void layouts_data();
    void layouts();
    void rowTexts();
    void dualBestRunOnCourse();
    void rollingDragRaceRow();
    void teamUsedColumn_data();
    void teamUsedColumn();
    void emptyListShowsOneEmptyRow();
    void refreshWritesRowsAndShrinksAtTheEndOfAPass();
    void controlCharactersShowAsBlanks();
    void refreshHoldsWhileTiming();
    void currentRowFollowsNewRowsOnlyAfterLoading();
    void bigListAfterAHeadingSort();
    void unchangedListCostsNothing();
    void resultTimedDuringAPass();
    void fillingTheGridKeepsTheView();
    void passPlacesComeFromOneComputation_data();
    void passPlacesComeFromOneComputation();
    void moveDialogAddsAnEmptyRow();
    void headingClicksSortAscendingThenDescending();
    void headingClickSortsOnlyTheBlock();
    void insertBlockOfCompetitors();
    void insertIsRefusedAtTheLimit();
    void editWithPageDownAndPageUp();
    void deleteOneAndBlocks_data();
    void deleteOneAndBlocks();
    void deletingAllLeavesAllDeleted();
    void deleteWhileTimingDeletesNothing();
    void hideAndExposeKeepTheOrder();
    void deleteAllHidden();
    void find_data();
    void find();
    void sortMenu_data();
    void sortMenu();
    void speedTrapEntriesNeedSpeedTraps();
    void sortMenuFollowsTheHeader();
    void copyPublishedToActual();
    void insertAndDeleteKeys();
    void screenshot();

private:
    // Makes NumComps + 1 steps, so 3 competitors take 4 and an empty list takes 1. It begins
    // wherever the cursor stands, so a single call covers the list from the top only if
    // CompDisplayed was 0.
    void Pass() {
        // One whole pass over the list: every row, then the end-of-pass step.
        for (int i = 0; i <= Race.NumComps; ++i)
            grid->RefreshNextCompRow();
    }
    // On an empty race, bib i lands in slot i, which lets tests use the same number for slot, bib
    // and the digits in the name.
    void Fill(int n) {
        for (int i = 1; i <= n; ++i)
            AddNamedRacer(QString::number(i), "First" + QString::number(i), "Last" + QString::number(i));
    }
    // n racers with two runs each, their results in a scrambled order, ties included.
    void FillWithResults(int n) {
        // 7919 is prime, so for a list size that is no multiple of it the last-name numbers are a
        // permutation of 0 to n - 1. With n = 5000, racer 1 becomes "Last2919".
        for (int i = 1; i <= n; ++i) {
            const int slot = AddNamedRacer(QString::number(i), "First" + QString::number(i),
                                           "Last" + QString::number((i * 7919) % n));
            // First runs lie between 30.00 and 39.99 and repeat after 1000 racers: racers 1 and
            // 1001 both get 30370. Second runs repeat after 700. Lists of up to 700 racers
            // therefore have no ties within a run.
            Race.Comp[slot].Times = {Finished(30000 + (i * 37) % 1000 * 10), Finished(31000 + (i * 53) % 700 * 10)};
            // Writing the fields directly tells the grid nothing; the mark is what makes it start
            // a pass at once.
            MarkCompetitorChanged(Race.Comp[slot]);
        }
    }
    // Ticks until a tick writes no row; the number of ticks that wrote rows.
    int Settle() {
        // The bound keeps a grid that never comes to rest from hanging the test. That case gives
        // -1 and an idle grid gives 0, so callers that require more than 0 reject both.
        for (int ticks = 0; ticks < 5000; ++ticks) {
            const qint64 before = grid->RowsRefreshed;
            grid->Timer2Timer();
            if (grid->RowsRefreshed == before)
                return ticks;
        }
        return -1;
    }
    // The rows in view show what the list holds now.
    void CheckRowsInView() {
        const int top = grid->CompGrid->TopRow();
        const int inView = grid->CompGrid->viewport()->height() / grid->CompGrid->DefaultRowHeight();
        // Guards against a view so small that the loop below would compare next to nothing.
        QVERIFY(inView >= 5);
        // Stops at the last competitor, as the view can reach past the end of the list. The 13
        // columns compared are the ones CompGridRowTexts gives outside a rolling drag race.
        for (int r = top; r < top + inView && r <= Race.NumComps; ++r)
            QCOMPARE(grid->CompGrid->Rows(r).mid(0, 13), CompGridRowTexts(r));
    }
    TestEnv env;
    TCompetitorGrid* grid = nullptr;
};

void TestCompGrid::initTestCase() {
    // Runs once before the tests. The editor forms are shared by them, unlike the grid, and must
    // exist before a test opens the editor or sets EditCompForm->WantNext.
    CreateEditCompForms();
}

void TestCompGrid::init() {
    // The race and header are reset before the grid is built, so it never sees the data of the
    // test before.
    ClearRace(Race);
    RaceHeader = RaceHeaderType();
    ResetRaceHeader();
    // A null time counts as "not just loaded", so a single competitor added in a test may become
    // the current row.
    RaceLoadedAt = QDateTime();
    grid = new TCompetitorGrid;
    // The size matters: it decides how many rows are in view, and so how many rows one tick has to
    // write. Twelve must fit for the refresh test.
    grid->resize(900, 500);
    grid->show();
}

void TestCompGrid::cleanup() {
    // Deleted while the globals still hold the test's data; init clears those before it builds the
    // next grid.
    delete grid;
    grid = nullptr;
}

// Each row gives the whole heading line plus the hint of column 7, the first timing column in the
// layouts that have 13 columns.
void TestCompGrid::layouts_data() {
    QTest::addColumn<int>("raceType");
    QTest::addColumn<int>("option");
    QTest::addColumn<bool>("rolling");
    QTest::addColumn<QStringList>("headings");
    QTest::addColumn<QString>("hint7");
    QTest::newRow("single") << 0 << 1 << false << QStringList{"  Bib",       "  Class",       "  Team", "",
                                                              "    Name",    "  Hometown",    " #Runs", " 1st Result",
                                                              " 2nd Result", " Final Result", "",       "Points",
                                                              "Team *=used"}
                            << "Sort by 1st Result";
    // Same columns as "single", but the two timing columns each combine a pair of runs, and column
    // 7 carries no sort hint.
    QTest::newRow("single option 10") << 0 << 10 << false
                                      << QStringList{"  Bib",
                                                     "  Class",
                                                     "  Team",
                                                     "",
                                                     "    Name",
                                                     "  Hometown",
                                                     " #Runs",
                                                     " Best of runs 1&2",
                                                     " Best of runs 3&4",
                                                     " Final Result",
                                                     "",
                                                     "Points",
                                                     "Team *=used"}
                                      << "";
    QTest::newRow("dual best") << 1 << 3 << false
                               << QStringList{"  Bib",         "  Class",       "  Team", "",
                                              "    Name",      "  Hometown",    " #Runs", " Best on Red",
                                              " Best on Blue", " Final Result", "",       "Points",
                                              "Team *=used"}
                               << "Sort by Best on Red";
    QTest::newRow("dual first") << 1 << 1 << false
                                << QStringList{"  Bib",          "  Class",       "  Team", "",
                                               "    Name",       "  Hometown",    " #Runs", " First on Red",
                                               " First on Blue", " Final Result", "",       "Points",
                                               "Team *=used"}
                                << "Sort by First on Red";
    // Here two columns, 3 and 4, are unused, which puts the name in column 5 instead of 4. The
    // first timing column is still 7.
    QTest::newRow("xc") << 2 << 0 << false
                        << QStringList{"  Bib",    "  Class",    "  Team",       "",          "",
                                       "    Name", "  Hometown", " Assigned St", "    Start", "   Elapsed",
                                       "",         "Points",     "Team *=used"}
                        << "Sort by Assigned St";
    // The race type stays dual course; the rolling flag alone switches to this layout of 8
    // columns, which has no hints.
    QTest::newRow("rolling drag race") << 1 << 1 << true
                                       << QStringList{"Number", " Driver",      " Class", " Team",
                                                      " Runs",  " Entry Speed", " Time",  " Exit Speed"}
                                       << "";
}

void TestCompGrid::layouts() {
    QFETCH(int, raceType);
    QFETCH(int, option);
    QFETCH(bool, rolling);
    QFETCH(QStringList, headings);
    QFETCH(QString, hint7);
    RaceHeader.RaceTypeRadio = raceType;
    RaceHeader.SingleCourseOptionsRadio = option;
    // The option goes into both the single and the dual field, so a data row does not have to say
    // which of them it means.
    RaceHeader.DualCourseOptionsRadio = option;
    RaceHeader.RollingDragRaceCheckBox = rolling;
    // Headings, hints and widths come from the header as it is at this call, so the fields above
    // must be set first.
    grid->SetUpCompGrid();
    QCOMPARE(grid->CompGrid->Rows(0), headings);
    QCOMPARE(grid->CompGrid->CellComment(7, 0), hint7);
    // An unused optional column has neither heading nor hint.
    if (!rolling) {
        QCOMPARE(grid->CompGrid->CellComment(3, 0), QString());
        QCOMPARE(grid->CompGrid->CellComment(1, 0), QString("Sort by Class"));
    }
    // The widths are a shared table that setting up the grid rewrites for the layout in use.
    QCOMPARE(CompGridColWidths[0], rolling ? 50 : 30);
}

// Most checks here call CompGridRowTexts directly. Only the custom column's heading and hint are
// read from the grid.
void TestCompGrid::rowTexts() {
    RaceHeader.RaceTypeRadio = 1;
    RaceHeader.GenderUsed = true;
    RaceHeader.CityUsed = true;
    RaceHeader.Custom1Used = true;
    RaceHeader.Custom1Edit = "Club";
    int s = AddNamedRacer("7", "Ann", "Lee");
    CompType& c = Race.Comp[s];
    c.Gender = "F";
    c.Class = "U16";
    c.AddressData.City = "Reno";
    c.AddressData.State = "NV";
    // Custom fields count from 1: Custom[1] belongs to Custom1Used and Custom1Edit and is shown in
    // column 10.
    c.Custom[1] = "Tahoe";
    c.Times = {Finished(30000, 0), Finished(31000, 0), Finished(32000, 1)};
    grid->SetUpCompGrid();
    QCOMPARE(grid->CompGrid->Cell(10, 0), QString("Club"));
    QCOMPARE(grid->CompGrid->CellComment(10, 0), QString("Sort by Club"));
    const QStringList texts = CompGridRowTexts(s);
    QCOMPARE(texts.size(), 13);
    QCOMPARE(texts[0], QString("7"));
    QCOMPARE(texts[1], QString("U16"));
    QCOMPARE(texts[3], QString("  F"));
    QCOMPARE(texts[4], QString("Ann Lee"));
    QCOMPARE(texts[5], QString("Reno, NV"));
    // Runs on the first course, runs on the second, and their sum: the three runs above have
    // courses 0, 0 and 1.
    QCOMPARE(texts[6], QString(" 2+1=3"));
    QCOMPARE(texts[7], CourseRunResultWithRankText(c, s, 1, 1));
    QCOMPARE(texts[10], QString("Tahoe"));
    // The member number replaces the hometown in a collegiate race that shows it.
    RaceHeader.USCSACheckBox = RaceHeader.USCSAShowNumCheckBox = true;
    c.Member = "M123";
    // The texts are worked out anew at each call, so the changed header and member number show
    // without a grid refresh.
    QCOMPARE(CompGridRowTexts(s)[5], QString("M123"));
    // Single course: the count of runs, blank for none.
    RaceHeader.RaceTypeRadio = 0;
    QCOMPARE(CompGridRowTexts(s)[6], IntToStrOrBlank(3, 4));
    c.Times.clear();
    // With no runs the text is four blanks, the width also passed to IntToStrOrBlank above, and
    // not an empty string.
    QCOMPARE(CompGridRowTexts(s)[6], QString(4, u' '));
}

void TestCompGrid::dualBestRunOnCourse() {
    RaceHeader.RaceTypeRadio = 1;
    RaceHeader.DualCourseOptionsRadio = 3;
    int a = AddNamedRacer("1", "A", "A");
    // Course 1 runs: 35.00, 33.00, 33.00 (the earlier of the two fastest is shown), course 2: a DNF only.
    TimeType dnf;
    dnf.Status = StatusDNF;
    dnf.Course = 1;
    // On course 1 the 33.00 runs are the second and third, so the best run expected below is
    // number 2.
    Race.Comp[a].Times = {Finished(35000), Finished(33000), dnf, Finished(33000)};
    const QStringList texts = CompGridRowTexts(a);
    QCOMPARE(texts[7], BestCourseRunWithRankText(Race.Comp[a], a, 1, 2));
    // Course 2 has no finished run to pick a best from, so its run 1, the DNF, is what the column
    // shows.
    QCOMPARE(texts[8], CourseRunResultWithRankText(Race.Comp[a], a, 2, 1));
}

void TestCompGrid::rollingDragRaceRow() {
    RaceHeader.RaceTypeRadio = 1;
    RaceHeader.RollingDragRaceCheckBox = true;
    int a = AddNamedRacer("5", "Dan", "Ray");
    Race.Comp[a].Class = "Pro";
    Race.Comp[a].Team = "Blue";
    const QStringList none = CompGridRowTexts(a);
    QCOMPARE(none.size(), 8);
    // The run counts are written out even when they are zero, unlike the blank count of a single
    // course race.
    QCOMPARE(none[4], QString(" 0+0=0"));
    // No run: no speeds and no time.
    QCOMPARE(none[5] + none[6] + none[7], QString());
    // Two runs on course 1, one on course 2; the last run has no speed measured yet.
    Race.Comp[a].Times = {Finished(9000, 0), Finished(8000, 1), Finished(8500, 0)};
    const QStringList texts = CompGridRowTexts(a);
    QCOMPARE(texts.mid(0, 5), QStringList({"5", "Dan Ray", "Pro", "Blue", " 2+1=3"}));
    // The latest run decides columns 5 to 7. It has a result but no trap times, so both speed
    // columns read "Started".
    QCOMPARE(texts[5], QString("Started"));
    // The 3 is the run's number over both courses together, not its number on course 1, where it
    // is the second.
    QCOMPARE(texts[6], ResultWithRankText(Race.Comp[a], a, 3));
    QCOMPARE(texts[7], QString("Started"));
}

// The method and totalAverage numbers are positions in the lists of combo box items. The mark is
// the text expected after the team rank.
void TestCompGrid::teamUsedColumn_data() {
    QTest::addColumn<int>("method");
    QTest::addColumn<int>("totalAverage");
    QTest::addColumn<bool>("run1");
    QTest::addColumn<bool>("run2");
    QTest::addColumn<bool>("finalResult");
    QTest::addColumn<QString>("mark");
    // This method marks the two runs separately, first run 1 and then run 2: a star for a run that
    // counts, a dash for one that does not.
    QTest::newRow("oregon both") << 3 << 0 << true << true << true << " **";
    QTest::newRow("oregon second only") << 3 << 0 << false << true << true << " -*";
    QTest::newRow("oregon neither") << 3 << 0 << false << false << false << " --";
    // This method has a single mark that follows run 1 only: the row below has run 2 counting and
    // still expects no mark.
    QTest::newRow("michigan counts") << 1 << 0 << true << false << true << " *";
    QTest::newRow("michigan does not count") << 1 << 0 << false << true << true << "";
    // With total points, a counting run 1 is marked only once there is a final result; with
    // average points the mark appears without one.
    QTest::newRow("user total points, no final") << 0 << 2 << true << false << false << "";
    QTest::newRow("user total points, final") << 0 << 2 << true << false << true << " *";
    QTest::newRow("user average points, no final") << 0 << 3 << true << false << false << " *";
}

void TestCompGrid::teamUsedColumn() {
    QFETCH(int, method);
    QFETCH(int, totalAverage);
    QFETCH(bool, run1);
    QFETCH(bool, run2);
    QFETCH(bool, finalResult);
    QFETCH(QString, mark);
    RaceHeader.RaceTypeRadio = 0;
    RaceHeader.SingleCourseOptionsRadio = 3; // best of all runs: one finished run is a final result
    RaceHeader.TeamScoringCheckBox = true;
    // The header stores the text of the chosen item, not its position, so the data row's number is
    // turned into that text.
    RaceHeader.TeamScoringMethodCombo = TeamScoringMethodItems()[method];
    RaceHeader.TeamScoreTotalAverageCombo = TeamScoreTotalAverageItems()[totalAverage];
    int a = AddNamedRacer("1", "A", "B");
    CompType& c = Race.Comp[a];
    if (finalResult)
        c.Times = {Finished(30000)};
    // The team score is filled in by hand and no scoring is run, so total, rank and flags can be
    // combined freely.
    c.TeamScore.TeamTotal = 12345;
    c.TeamScore.TeamRank = 2;
    c.TeamScore.Run1Counts = run1;
    c.TeamScore.Run2Counts = run2;
    // The column is the total, the rank in brackets and the mark, so the first row ends in " (2)
    // **".
    QCOMPARE(CompGridRowTexts(a)[12], TeamTotalText(c) + " (2)" + mark);
    // Without a team rank, or without team scoring, the column is empty.
    c.TeamScore.TeamRank = 0;
    QCOMPARE(CompGridRowTexts(a)[12], QString());
}

void TestCompGrid::emptyListShowsOneEmptyRow() {
    // With no competitors this is one single step, and that step alone must leave the grid in its
    // empty state.
    Pass();
    QCOMPARE(grid->CompGrid->RowCount(), 2);
    QCOMPARE(grid->CompGrid->Rows(1).join(""), QString());
    QCOMPARE(grid->CompGrid->Cell(0, 0), QString("  Bib"));
}

void TestCompGrid::refreshWritesRowsAndShrinksAtTheEndOfAPass() {
    Fill(12);
    // Twelve rows are in view: one tick writes them all and ends the pass.
    grid->Timer2Timer();
    // RowCount includes the heading: 12 competitors and 1 heading.
    QCOMPARE(grid->CompGrid->RowCount(), 13);
    QCOMPARE(grid->CompGrid->Cell(4, 12), QString("First12 Last12"));
    // A cursor of 0 means that the pass is over and the next step begins at the top.
    QCOMPARE(grid->CompDisplayed, 0);
    // A changed competitor shows on the next pass; the cursor wraps after the end-of-pass step.
    Race.Comp[3].LastName = "Changed";
    MarkCompetitorChanged(Race.Comp[3]);
    Pass();
    QCOMPARE(grid->CompGrid->Cell(4, 3), QString("First3 Changed"));
    // Deleting competitors shrinks the grid only at the end of the next pass.
    DeleteComp(12);
    DeleteComp(11);
    // The list is down to 10 while the grid still has rows for 12, because no step has run since
    // the deletions.
    QCOMPARE(grid->CompGrid->RowCount(), 13);
    while (grid->CompDisplayed != 0 || grid->CompGrid->RowCount() != 11) {
        grid->RefreshNextCompRow();
        // The grid must go from 13 rows to 11 in one go; 12 would mean that rows were removed
        // during the pass.
        QVERIFY(grid->CompGrid->RowCount() == 13 || grid->CompGrid->RowCount() == 11);
        // A cursor beyond 20 in a list of 10 shows that the pass never ended, so the loop stops
        // here instead of running on.
        if (grid->CompDisplayed > 20)
            QFAIL("no end of pass");
        if (grid->CompGrid->RowCount() == 11)
            break;
    }
    // The step that shrank the grid is also the one that put the cursor back to 0.
    QCOMPARE(grid->CompDisplayed, 0);
    // With no competitors left: the heading and one empty row.
    while (Race.NumComps > 0)
        DeleteComp(1);
    Pass();
    Pass();
    QCOMPARE(grid->CompGrid->RowCount(), 2);
    QVERIFY(grid->CompGrid->Rows(1).join("").isEmpty());
}

void TestCompGrid::refreshHoldsWhileTiming() {
    Fill(3);
    TimingWindowStandIn xc(TimingScreenKind::XC);
    xc.show();
    Pass();
    Pass();
    QVERIFY(!grid->TimingSuspendedPanel->isHidden());
    // The cursor waits on the last row, 3, instead of wrapping to 0. That is what lets a fourth
    // competitor be written later.
    QCOMPARE(grid->CompDisplayed, 3);
    // Rows already shown are not refreshed...
    Race.Comp[1].LastName = "Held";
    MarkCompetitorChanged(Race.Comp[1]);
    Pass();
    QCOMPARE(grid->CompGrid->Cell(4, 1), QString("First1 Last1"));
    // ...not even after a heading sort.
    grid->CompGridClickCell(0, 0);
    // The list was already ascending by bib, so this first click turns it round. The list itself
    // is sorted even though the display is held.
    QCOMPARE(Race.Comp[1].Bib, QString("3"));
    grid->Timer2Timer();
    // Row 1 still shows the old order while slot 1 holds bib 3.
    QCOMPARE(grid->CompGrid->Cell(0, 1), QString("1"));
    // Sorts back to ascending, so that row 1 and slot 1 belong to the same racer again for the
    // checks below.
    grid->CompGridClickCell(0, 0);
    QCOMPARE(Race.Comp[1].Bib, QString("1"));
    // ...but a competitor added at the end is written, because the held cursor points at it.
    AddNamedRacer("4", "New", "Four");
    grid->RefreshNextCompRow();
    QCOMPARE(grid->CompGrid->Cell(4, 4), QString("New Four"));
    // "Update Anyway" lets the passes go on.
    grid->DoUpdatesCheckBox->setChecked(true);
    Pass();
    Pass();
    // The name marked as changed during the hold was not lost; it appears as soon as passes run
    // again.
    QCOMPARE(grid->CompGrid->Cell(4, 1), QString("First1 Held"));
    // The screen closed: the panel goes away at the end of the pass.
    grid->DoUpdatesCheckBox->setChecked(false);
    xc.hide();
    Pass();
    Pass();
    QVERIFY(grid->TimingSuspendedPanel->isHidden());
}

void TestCompGrid::currentRowFollowsNewRowsOnlyAfterLoading() {
    Fill(3);
    // Rows that appear right after loading are part of the load and must not pull the current row
    // to the end.
    RaceLoadedAt = ClockNow();
    Pass();
    QVERIFY(grid->CompGrid->Row() != 3);
    const int before = grid->CompGrid->Row();
    // Dates the loading four seconds back instead of waiting, so the racer added next counts as
    // new.
    RaceLoadedAt = ClockNow().addSecs(-4);
    AddNamedRacer("4", "New", "Four");
    Pass();
    QCOMPARE(grid->CompGrid->Row(), 4);
    QVERIFY(before != 4);
}

void TestCompGrid::bigListAfterAHeadingSort() {
    RaceHeader.RaceTypeRadio = 0;
    FillWithResults(5000);
    // More than 0 rules out both a grid that wrote nothing and one that did not settle within the
    // bound.
    QVERIFY(Settle() > 0);
    QCOMPARE(grid->CompGrid->RowCount(), 5001);
    // Scrolled to the middle of the list, "Name" clicked: after one tick the rows in view show the new order,
    // and the view stays where it was while the rest is written.
    QCoreApplication::processEvents();
    // Table items count from 0 without the heading, while Rows, Cell and TopRow count the heading
    // as row 0. Item row 1999 is therefore grid row 2000.
    grid->CompGrid->scrollToItem(grid->CompGrid->item(2000 - 1, 0), QAbstractItemView::PositionAtTop);
    QCoreApplication::processEvents();
    const int top = grid->CompGrid->TopRow();
    // The exact row is left open, but it must be far enough from the top for a jump to the start
    // to be noticed.
    QVERIFY(top > 1900);
    const QString before = grid->CompGrid->Cell(0, top);
    grid->CompGridClickCell(4, 0);
    // Makes sure that the sort really moved this row; otherwise the checks on the view would pass
    // without a refresh.
    QVERIFY(Race.Comp[top].Bib != before);
    // One tick does not have to write all 5000 rows, but it must deal with the rows in view before
    // the others.
    grid->Timer2Timer();
    QCOMPARE(grid->CompGrid->TopRow(), top);
    CheckRowsInView();
    QVERIFY(Settle() > 0);
    QCOMPARE(grid->CompGrid->TopRow(), top);
    // Samples from the start, middle and end, far apart, show that the rows out of view were
    // written as well.
    for (int r : {1, 2500, 5000})
        QCOMPARE(grid->CompGrid->Rows(r).mid(0, 13), CompGridRowTexts(r));
}

void TestCompGrid::controlCharactersShowAsBlanks() {
    Fill(4);
    // A line break and a tab kept by an import from quoted fields.
    Race.Comp[3].LastName = "Two\r\nLines";
    Race.Comp[3].FirstName = "A\tB";
    MarkCompetitorChanged(Race.Comp[3]);
    Pass();
    const QString cell = grid->CompGrid->Cell(4, 3);
    // The cell keeps the text unchanged. Only the delegate that paints it replaces the control
    // characters.
    QCOMPARE(cell, QString("A\tB Two\r\nLines"));
    auto* delegate = qobject_cast<QStyledItemDelegate*>(grid->CompGrid->itemDelegate());
    QVERIFY(delegate);
    // One blank for each character: the tab gives one, the carriage return and line feed give two.
    QCOMPARE(delegate->displayText(cell, QLocale()), QString("A B Two  Lines"));
}

void TestCompGrid::unchangedListCostsNothing() {
    RaceHeader.RaceTypeRadio = 0;
    FillWithResults(60);
    Settle();
    int written = 0;
    // Counts changes at the model, so a cell written without being counted in RowsRefreshed would
    // be noticed too.
    connect(grid->CompGrid->model(), &QAbstractItemModel::dataChanged, grid, [&written] { ++written; });
    // Nothing changed: ticks compute no row and write no cell, also after the half-second content check.
    const qint64 rows = grid->RowsRefreshed;
    qint64 ms = 1000000;
    // The test now moves the grid's clock by hand. The lambda reads ms by reference, so later
    // changes to ms take effect at once.
    SetMonotonicMSForTest([&ms] { return ms; });
    // 40 ticks of 100 ms cover 4 seconds, so the half-second content check falls due several
    // times.
    for (int i = 0; i < 40; ++i) {
        grid->Timer2Timer();
        ms += 100;
    }
    QCOMPARE(grid->RowsRefreshed, rows);
    QCOMPARE(written, 0);
    // A marked change starts a pass at once: the changed result moves the other racers' places too.
    Race.Comp[60].Times[0] = Finished(1000);
    MarkCompetitorChanged(Race.Comp[60]);
    grid->Timer2Timer();
    // One tick after the mark is enough, although the clock has not moved since the loop's last
    // tick.
    QVERIFY(grid->RowsRefreshed > rows);
    Settle();
    QCOMPARE(grid->CompGrid->Cell(7, 60), CompGridRowTexts(60)[7]);
    // 1000 is 1.00 second, well below the 30.00 of the fastest generated run, so racer 60 must be
    // first.
    QVERIFY(grid->CompGrid->Cell(7, 60).endsWith("(1)"));
    // These racers were not marked themselves. Their places changed because somebody else's result
    // did.
    for (int r : {1, 30, 59})
        QCOMPARE(grid->CompGrid->Cell(7, r), CompGridRowTexts(r)[7]);
    // A header option shows at once; a change made without a change mark within the content check's half second.
    RaceHeader.NameFormatRadio = 1;
    Settle();
    QCOMPARE(grid->CompGrid->Cell(4, 1), CompGridRowTexts(1)[4]);
    Race.Comp[5].FirstName = "Quiet";
    Settle();
    // The name was changed without a mark and the clock has stood still, so the content check is
    // not due and the old name stays.
    QVERIFY(!grid->CompGrid->Cell(4, 5).contains("Quiet"));
    // 600 ms is past the half second, so the next tick compares contents and finds the new name.
    ms += 600;
    Settle();
    QVERIFY(grid->CompGrid->Cell(4, 5).contains("Quiet"));
    // Takes the test clock out again, as it refers to a local variable that is gone after this
    // function.
    SetMonotonicMSForTest(nullptr);
}

void TestCompGrid::resultTimedDuringAPass() {
    RaceHeader.RaceTypeRadio = 0;
    FillWithResults(200);
    Settle();
    // A pass begins; half way through, the last racer gets the best time: its row shows that time with its
    // place, not with the place of its old time.
    MarkCompetitorChanged(Race.Comp[1]);
    // 100 of the 201 steps of a pass, so row 200 has not been reached when its time changes.
    for (int i = 0; i < 100; ++i)
        grid->RefreshNextCompRow();
    Race.Comp[200].Times[0] = Finished(1000);
    MarkCompetitorChanged(Race.Comp[200]);
    // Runs only the rest of this pass. The row has to be right in the pass already under way, not
    // in the next one.
    while (grid->CompDisplayed != 0)
        grid->RefreshNextCompRow();
    // The places are shared by the rows of a pass, so this fails if the new time is combined with
    // places worked out before it came in.
    QVERIFY(grid->CompGrid->Cell(7, 200).endsWith("(1)"));
    QCOMPARE(grid->CompGrid->Cell(7, 200), CompGridRowTexts(200)[7]);
}

void TestCompGrid::fillingTheGridKeepsTheView() {
    // Many rows at once (an import): none of them becomes the current row, so the view does not run along.
    Fill(400);
    // Gives the current row a known position, so the check below can tell that filling 400 rows
    // did not move it.
    grid->CompGrid->SetRow(1);
    Settle();
    QCOMPARE(grid->CompGrid->RowCount(), 401);
    QCOMPARE(grid->CompGrid->Row(), 1);
    QCOMPARE(grid->CompGrid->TopRow(), 1);
    // One competitor added afterwards is made current, as the editor's insert expects.
    AddNamedRacer("401", "New", "One");
    // The same code path with one new row instead of 400 does move the current row, here to 401.
    Settle();
    QCOMPARE(grid->CompGrid->Row(), 401);
}

// The computations column is the number of place lists a full pass may work out, whatever the
// number of racers.
void TestCompGrid::passPlacesComeFromOneComputation_data() {
    QTest::addColumn<int>("raceType");
    QTest::addColumn<int>("option");
    QTest::addColumn<bool>("rollingDrag");
    QTest::addColumn<int>("computations");
    QTest::newRow("single course") << 0 << 1 << false << 3;
    QTest::newRow("single course, best of 1&2 and 3&4") << 0 << 10 << false << 4;
    QTest::newRow("dual course, first on each course") << 1 << 1 << false << 3;
    QTest::newRow("dual course, best on each course") << 1 << 3 << false << 3;
    QTest::newRow("xc") << 2 << 0 << false << 1;
    // The row shows the latest run, which is run 2 for some racers and run 4 for others, hence two
    // place lists.
    QTest::newRow("rolling drag race, two and four runs") << 1 << 1 << true << 2;
}

void TestCompGrid::passPlacesComeFromOneComputation() {
    // The rows of a pass share the places of the whole list: one computation per kind of place, and every row
    // reads what the row alone would get.
    QFETCH(int, raceType);
    QFETCH(int, option);
    QFETCH(bool, rollingDrag);
    QFETCH(int, computations);
    RaceHeader.RaceTypeRadio = raceType;
    RaceHeader.SingleCourseOptionsRadio = RaceHeader.DualCourseOptionsRadio = option;
    RaceHeader.RollingDragRaceCheckBox = rollingDrag;
    FillWithResults(200);
    // Every third racer gets two more runs and has the second moved to the other course. Racer 1
    // ends up with courses 0, 1, 1, 1 and racer 4 with 0, 1, 0, 1, so run numbers and courses are
    // well mixed.
    for (int i = 1; i <= 200; i += 3) {
        Race.Comp[i].Times[1].Course = 1;
        Race.Comp[i].Times.append(Finished(29000 + i * 10, i % 2));
        Race.Comp[i].Times.append(Finished(28000 + i * 10, 1));
    }
    // Rolling drag races time from the first speed trap's end.
    for (int i = 1; i <= 200; ++i)
        for (TimeType& t : Race.Comp[i].Times)
            t.EndOfSpeed[1] = t.Start + 1000 + i;
    grid->SetUpCompGrid();
    // Must live outside the loop: it carries the places from one row to the next. The call without
    // it works out the row on its own and serves as the reference.
    CompGridPlaces places;
    for (int slot = 1; slot <= Race.NumComps; ++slot)
        QCOMPARE(CompGridRowTexts(slot, places), CompGridRowTexts(slot));
    // Would be far higher, growing with the 200 rows, if places were worked out per row.
    QCOMPARE(places.Computations(), computations);
}

void TestCompGrid::moveDialogAddsAnEmptyRow() {
    Fill(3);
    // Assigned to the global pointer through which the rest of the program knows the dialog, and
    // shown before the passes run.
    MoveForm = new TMoveForm;
    MoveForm->show();
    Pass();
    Pass();
    // Heading, 3 competitors and the extra empty row at the end.
    QCOMPARE(grid->CompGrid->RowCount(), 5);
    QVERIFY(grid->CompGrid->Rows(4).join("").isEmpty());
    delete MoveForm;
}

void TestCompGrid::headingClicksSortAscendingThenDescending() {
    for (const char* bib : {"3", "12", "1", "7"})
        AddNamedRacer(bib, "F", bib);
    grid->CompGridClickCell(0, 0);
    // Bibs compare as numbers: as text, "12" would come before "3".
    QCOMPARE(Bibs(), QStringList({"1", "3", "7", "12"}));
    grid->CompGridClickCell(0, 0);
    QCOMPARE(Bibs(), QStringList({"12", "7", "3", "1"}));
    grid->CompGridClickCell(0, 0);
    QCOMPARE(Bibs(), QStringList({"1", "3", "7", "12"}));
    // Headings without an ordering do nothing; nor do clicks on other rows.
    grid->CompGridClickCell(11, 0);
    // Row 2 is not the heading, so this must leave the order as it is even though column 0 can be
    // sorted.
    grid->CompGridClickCell(0, 2);
    QCOMPARE(Bibs(), QStringList({"1", "3", "7", "12"}));
    // Name heading (column 4) sorts by the shown name.
    grid->CompGridClickCell(4, 0);
    // Names compare as text, so "F 12" comes before "F 3", the opposite of the bib order.
    QCOMPARE(Bibs(), QStringList({"1", "12", "3", "7"}));
}

void TestCompGrid::headingClickSortsOnlyTheBlock() {
    for (int b : {10, 9, 8, 7, 6, 5, 4, 3, 2, 1})
        AddNamedRacer(QString::number(b), "F", "L");
    Pass();
    // Slots 5 to 9 hold bibs 6, 5, 4, 3 and 2.
    grid->CompGrid->SetSelection(5, 9);
    QCOMPARE(grid->StartOfBlock(), 5);
    QCOMPARE(grid->EndOfBlock(), 9);
    grid->CompGridClickCell(0, 0);
    // The block now reads 2 to 6, and the slots around it keep 10, 9, 8, 7 and 1.
    QCOMPARE(Bibs(), QStringList({"10", "9", "8", "7", "2", "3", "4", "5", "6", "1"}));
    // One row selected: the whole list.
    grid->CompGrid->SetRow(3);
    // A selection of one row does not count as a block: start and end then span the whole list, 1
    // to 10.
    QCOMPARE(grid->StartOfBlock(), 1);
    QCOMPARE(grid->EndOfBlock(), 10);
    grid->CompGridClickCell(0, 0);
    QCOMPARE(Bibs().first(), QString("1"));
    QCOMPARE(Bibs().last(), QString("10"));
}

void TestCompGrid::insertBlockOfCompetitors() {
    ModalScript forms;
    // Queues one editor visit. With more set it ends through BitBtn3, which leads on to another
    // empty editor; otherwise OK ends the series.
    auto fill = [&](const QString& bib, const QString& last, bool more) {
        // Captures by value because the step runs long after this call, when the arguments of fill
        // no longer exist.
        forms.Then<TEditCompForm>([=](TEditCompForm& f) {
            QVERIFY(f.BibEdit->text().isEmpty());
            f.BibEdit->setText(bib);
            f.LastNameEdit->setText(last);
            (more ? f.BitBtn3 : f.OKButton)->click();
        });
    };
    fill("21", "Ames", true);
    fill("22", "Bell", true);
    fill("f1", "Runner", true);
    fill("23", "Cole", false);
    // One click works through all four queued editors and returns after the last.
    grid->NewCompButtonClick();
    QCOMPARE(forms.Pending(), 0);
    // The racer entered as "f1" is missing here, as forerunners are kept apart from the
    // competitors and do not count in NumComps.
    QCOMPARE(Bibs(), QStringList({"21", "22", "23"}));
    QCOMPARE(Race.Comp[2].LastName, QString("Bell"));
    QVERIFY(Race.Comp[1].ChangeStamp != 0);
    // The forerunner went to the forerunner slots, where the lookup finds it.
    int slot = 0;
    QVERIFY(FindCompetitor("F1", slot));
    // The first forerunner takes the very last slot, well away from the competitors that fill up
    // from slot 1.
    QCOMPARE(slot, MaxCompSlots);
    QCOMPARE(Race.Comp[slot].LastName, QString("Runner"));
    // Cancel adds nothing.
    forms.Then<TEditCompForm>([](TEditCompForm& f) {
        f.BibEdit->setText("30");
        f.BitBtn2->click();
    });
    grid->NewCompButtonClick();
    QCOMPARE(Race.NumComps, 3);
}

void TestCompGrid::insertIsRefusedAtTheLimit() {
    // Fills the race directly up to one below the limit, so the insert that follows takes the last
    // free place.
    Race.NumComps = MaxRacers - 1;
    for (int i = 1; i < MaxRacers; ++i)
        Race.Comp[i].Bib = QString::number(i);
    ModalScript forms;
    forms.Then<TEditCompForm>([](TEditCompForm& f) {
        f.BibEdit->setText("9999");
        f.OKButton->click();
    });
    grid->NewCompButtonClick();
    QCOMPARE(Race.NumComps, MaxRacers);
    DialogScript dialogs;
    dialogs.Answer(mrOk, "Too many competitors!");
    // No editor step is queued for this click, as the refusal has to come before an editor opens.
    grid->NewCompButtonClick();
    QCOMPARE(dialogs.Seen().size(), 1);
    QCOMPARE(dialogs.Seen()[0].type, mtError);
}

void TestCompGrid::editWithPageDownAndPageUp() {
    Fill(3);
    Pass();
    grid->CompGrid->SetRow(2);
    ModalScript forms;
    QStringList seen;
    // Queues one editor visit that notes the bib shown, optionally changes the first name, and
    // leaves by Page Down or Page Up. The values are captured by copy and the list of bibs by
    // reference, since the step runs later.
    auto page = [&](bool down, const QString& newFirst) {
        forms.Then<TEditCompForm>([&seen, down, newFirst](TEditCompForm& f) {
            seen << f.BibEdit->text();
            if (!newFirst.isEmpty())
                f.FirstNameEdit->setText(newFirst);
            (down ? f.PageDownButton : f.PageUpButton)->click();
        });
    };
    page(false, "Two");  // on 2, PgUp: store, go to 1
    page(false, "");     // on 1, PgUp: the first opens again
    page(true, "One");   // on 1, PgDn
    page(true, "");      // on 2
    page(true, "Three"); // on 3, the last: PgDn opens an empty editor for a new competitor
    forms.Then<TEditCompForm>([&seen](TEditCompForm& f) {
        seen << "new:" + f.BibEdit->text();
        f.BitBtn2->click();
    });
    grid->EditCompClick();
    // The path through the list: 2, up to 1, up again but stopped at 1, down to 2, down to 3, and
    // down past the end to an empty editor.
    QCOMPARE(seen, QStringList({"2", "1", "1", "2", "3", "new:"}));
    QCOMPARE(Race.Comp[1].FirstName, QString("One"));
    QCOMPARE(Race.Comp[2].FirstName, QString("Two"));
    QCOMPARE(Race.Comp[3].FirstName, QString("Three"));
    // The empty editor past the end was cancelled, so no fourth competitor came into being.
    QCOMPARE(Race.NumComps, 3);
    // Cancel stores nothing.
    grid->CompGrid->SetRow(1);
    forms.Then<TEditCompForm>([](TEditCompForm& f) {
        f.FirstNameEdit->setText("Lost");
        f.BitBtn2->click();
    });
    grid->EditCompClick();
    QCOMPARE(Race.Comp[1].FirstName, QString("One"));
    // A timing screen's own editor that asked for the next competitor continues through EditNextOrPrevious.
    grid->CompGrid->SetRow(1);
    // Stands for an editor that was closed with a request for the next competitor; from row 1 the
    // grid has to go on with 2.
    EditCompForm->WantNext = true;
    forms.Then<TEditCompForm>([&seen](TEditCompForm& f) {
        seen << "continued:" + f.BibEdit->text();
        f.BitBtn2->click();
    });
    grid->EditNextOrPrevious();
    QCOMPARE(seen.last(), QString("continued:2"));
    // The current row moves along with the editor.
    QCOMPARE(grid->CompGrid->Row(), 2);
}

// The lines column is how many competitors the question lists by name, and total says whether a
// closing count is expected.
void TestCompGrid::deleteOneAndBlocks_data() {
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("bottom");
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("total");
    QTest::newRow("one") << 3 << 3 << 0 << false;
    QTest::newRow("block of 15") << 2 << 16 << 15 << false;
    // One more than 15 would do, but 20 also shows in the total: the first 15 are listed, then
    // dots and the full count.
    QTest::newRow("block of 20") << 1 << 20 << 15 << true;
}

void TestCompGrid::deleteOneAndBlocks() {
    QFETCH(int, top);
    QFETCH(int, bottom);
    QFETCH(int, lines);
    QFETCH(bool, total);
    Fill(22);
    // Only racer 3 has an id, so its position in the pending list shows how many empty ids came
    // before it.
    Race.Comp[3].BVID = "bv3";
    Pass();
    if (top == bottom)
        grid->CompGrid->SetRow(top);
    else
        grid->CompGrid->SetSelection(top, bottom);
    DialogScript dialogs;
    dialogs.Answer(mrYes);
    grid->DeleteButtonClick();
    QCOMPARE(dialogs.Seen().size(), 1);
    const QString text = dialogs.Seen()[0].text;
    QCOMPARE(dialogs.Seen()[0].type, mtConfirmation);
    if (top == bottom) {
        QCOMPARE(text, QString("Bib 3, First3 Last3\r\rDelete?"));
        QCOMPARE(Race.BVPendingDelete, QString("|bv3"));
    } else {
        QCOMPARE(text.count("bib  "), lines);
        QVERIFY(text.startsWith("bib  " + PadRight(QString::number(top), 5) + "First" + QString::number(top)));
        QCOMPARE(text.contains(".\r.\r.\rA total of 20 Competitors\r"), total);
        QVERIFY(text.endsWith("\r\rAre you sure you want to delete these competitors ?"));
        // One pending live-results delete per competitor, in list order, empty ids included.
        QCOMPARE(Race.BVPendingDelete.count(u'|'), bottom - top + 1);
        // Each competitor adds a bar followed by its id. From racer 1 that gives "|", "|", "|bv3",
        // then the bar of racer 4; from racer 2 there is one bar less in front.
        QCOMPARE(Race.BVPendingDelete.startsWith(top == 1 ? "|||bv3|" : "||bv3|"), true);
    }
    QCOMPARE(Race.NumComps, 22 - (bottom - top + 1));
    // The racers behind the block move up: after deleting 2 to 16, slot 2 holds bib 17.
    QCOMPARE(Race.Comp[top].Bib, QString::number(bottom + 1));
    QCOMPARE(Race.Comp[23].Bib, QString());
    // No answer Yes: nothing deleted.
    grid->CompGrid->SetRow(1);
    dialogs.Answer(mrNo);
    // The pending question is answered No, so the count must still be the one left by the first
    // deletion.
    grid->DeleteButtonClick();
    QCOMPARE(Race.NumComps, 22 - (bottom - top + 1));
}

void TestCompGrid::deletingAllLeavesAllDeleted() {
    Fill(3);
    Race.Comp[2].BVID = "b2";
    DialogScript dialogs;
    for (int i = 0; i < 3; ++i) {
        // The list got shorter in the round before; the passes bring the grid back in line before
        // a row is selected.
        Pass();
        Pass();
        grid->CompGrid->SetRow(1);
        dialogs.Answer(mrYes, "Delete?");
        grid->DeleteButtonClick();
    }
    QCOMPARE(Race.NumComps, 0);
    // Deleted one at a time, the three would have left "||b2|". Once the list is empty, a single
    // entry for all takes the place of those.
    QCOMPARE(Race.BVPendingDelete, QString("|AllDeleted"));
    dialogs.Answer(mrOk, "Delete\r\rNo competitors in race yet!");
    // The list is empty now, so a warning appears in place of the question.
    grid->DeleteButtonClick();
    QCOMPARE(dialogs.Seen().last().type, mtWarning);
}

void TestCompGrid::deleteWhileTimingDeletesNothing() {
    Fill(2);
    Pass();
    grid->CompGrid->SetRow(1);
    // It only has to be visible to count as timing; no race data is involved.
    TimingWindowStandIn single(TimingScreenKind::SingleCourse);
    single.show();
    DialogScript dialogs;
    dialogs.Answer(mrOk, "cannot be used while timing");
    grid->DeleteButtonClick();
    QCOMPARE(Race.NumComps, 2);
    // The timing guard's warning is the only dialog: no delete question follows it.
    QCOMPARE(dialogs.Seen().size(), 1);
    QCOMPARE(dialogs.Seen().last().type, mtWarning);
}

void TestCompGrid::hideAndExposeKeepTheOrder() {
    Fill(6);
    Pass();
    grid->CompGrid->SetSelection(3, 5);
    DialogScript dialogs;
    // No answer is queued, as hiding can be undone and so asks nothing.
    grid->HideButtonClick();
    QCOMPARE(Bibs(), QStringList({"1", "2", "6"}));
    QCOMPARE(Race.NumHiddenComps, 3);
    dialogs.Answer(mrOk, "All Hidden Competitors have been\radded to the bottom of the Competitor List");
    grid->ExposeButtonClick();
    // The hidden racers come back at the bottom in the order in which they stood, not in reverse
    // and not at their old places.
    QCOMPARE(Bibs(), QStringList({"1", "2", "6", "3", "4", "5"}));
    QCOMPARE(Race.NumHiddenComps, 0);
    // One row selected hides that competitor; Expose tells the same also when nothing was hidden.
    Pass();
    Pass();
    grid->CompGrid->SetRow(2);
    grid->HideButtonClick();
    QCOMPARE(Bibs(), QStringList({"1", "6", "3", "4", "5"}));
    // Two answers for two clicks. The second click has nothing left to expose and shows the same
    // message.
    dialogs.Answer(mrOk, "All Hidden").Answer(mrOk, "All Hidden");
    grid->ExposeButtonClick();
    grid->ExposeButtonClick();
    // Bib 2 was the only one hidden this time, so it is last, and the second click did not add it
    // twice.
    QCOMPARE(Bibs().last(), QString("2"));
    QCOMPARE(dialogs.Pending(), 0);
}

void TestCompGrid::deleteAllHidden() {
    Fill(4);
    HideCompetitor(Race, 1);
    // The list moved up after the first call, so slot 1 is now bib 2: racers 1 and 2 end up
    // hidden.
    HideCompetitor(Race, 1);
    DialogScript dialogs;
    dialogs.Answer(mrNo, "Delete All (2) Hidden Competitors?\r\rNOTE: This cannot be undone");
    grid->DeleteAllHiddenCompetitors1Click();
    QCOMPARE(Race.NumHiddenComps, 2);
    dialogs.Answer(mrYes);
    grid->DeleteAllHiddenCompetitors1Click();
    QCOMPARE(Race.NumHiddenComps, 0);
    // Resetting the count is not enough; the slot itself must be emptied too. Hidden slots count
    // from 1.
    QVERIFY(Race.HiddenComp[1].Bib.isEmpty());
    QCOMPARE(Race.NumComps, 2);
}

// The row column is the grid row expected to be current, with 0 for an answer that finds nothing.
void TestCompGrid::find_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("row");
    // Smith in row 2 also begins with "sm", but a matching bib anywhere in the list wins over a
    // name.
    QTest::newRow("bib before a name") << "sm" << 3;
    // Bib 12 is in row 4, ahead of the name "12Street" in row 5.
    QTest::newRow("number is a bib") << "12" << 4;
    QTest::newRow("last name beginning") << "smi" << 2;
    // The leading blank is kept, so it matches neither the bib "12" nor the name "12Street".
    QTest::newRow("not trimmed") << " 12" << 0;
    QTest::newRow("nothing") << "zz" << 0;
}

void TestCompGrid::find() {
    QFETCH(QString, answer);
    QFETCH(int, row);
    AddNamedRacer("1", "A", "Brown");
    AddNamedRacer("2", "B", "Smith");
    AddNamedRacer("SM", "C", "Jones");
    AddNamedRacer("12", "D", "Twelve");
    AddNamedRacer("3", "E", "12Street");
    Pass();
    grid->CompGrid->SetRow(1);
    DialogScript dialogs;
    dialogs.AnswerText(answer, "Give Bib or Last Name to Find");
    // The message repeats the answer in capitals, so "zz" is reported as "ZZ".
    if (row == 0)
        dialogs.Answer(mrOk, UpperCaseAscii(answer) + "\r\rBib or Name not found");
    grid->FindButtonClick();
    // An unsuccessful search leaves the current row where it was, at 1.
    QCOMPARE(grid->CompGrid->Row(), row == 0 ? 1 : row);
    QCOMPARE(dialogs.Pending(), 0);
}

// Each row names a menu handler and the bibs expected afterwards. The racers are entered in the
// order 1, 3, 2, 4, so an entry that does nothing matches no row.
void TestCompGrid::sortMenu_data() {
    QTest::addColumn<QString>("handler");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("bib ascending") << "Ascending1Click" << QStringList{"1", "2", "3", "4"};
    QTest::newRow("bib descending") << "Descending1Click" << QStringList{"4", "3", "2", "1"};
    QTest::newRow("class") << "Ascending5Click" << QStringList{"3", "1", "4", "2"};
    QTest::newRow("team descending") << "Descending9Click" << QStringList{"1", "2", "4", "3"};
    QTest::newRow("name") << "Ascending2Click" << QStringList{"4", "2", "3", "1"};
    QTest::newRow("age") << "Ascending4Click" << QStringList{"2", "3", "1", "4"};
    QTest::newRow("custom 4 descending") << "Descending12Click" << QStringList{"1", "4", "3", "2"};
    QTest::newRow("runs") << "Ascending22Click" << QStringList{"4", "3", "1", "2"};
    // Racer 4 has no run and goes last. In the row below, worst to best is the exact reverse, so
    // there it goes first.
    QTest::newRow("run 1 best to worst") << "Ascending12Click" << QStringList{"2", "1", "3", "4"};
    QTest::newRow("run 1 worst to best") << "WorsttoBest1Click" << QStringList{"4", "3", "1", "2"};
    QTest::newRow("final best to worst") << "Ascending7Click" << QStringList{"2", "1", "3", "4"};
    QTest::newRow("reverse") << "ReverseCurrentOrder1Click" << QStringList{"4", "2", "3", "1"};
    // Racers of equal gender keep their order in the list: 3 before 4, and 1 before 2.
    QTest::newRow("gender") << "Ascending19Click" << QStringList{"3", "4", "1", "2"};
    // Distances compare as text, blank first: "", "10k", "21k", "5k".
    QTest::newRow("distance") << "Ascending20Click" << QStringList{"4", "1", "2", "3"};
    QTest::newRow("city") << "Ascending11Click" << QStringList{"3", "4", "2", "1"};
    // 5, 20, 300, 1000. As text, "1000" would come first.
    QTest::newRow("member numbers as numbers") << "Ascending21Click" << QStringList{"4", "3", "1", "2"};
    QTest::newRow("assigned start run 1") << "Ascending16Click" << QStringList{"3", "2", "1", "4"};
    QTest::newRow("start run 1") << "Ascending17Click" << QStringList{"3", "2", "1", "4"};
    // Start offsets count here: racer 2 finishes at 36030200, racer 1 at 36031300 and racer 3 at
    // 36032100.
    QTest::newRow("finish time of day run 1") << "Ascending18Click" << QStringList{"2", "1", "3", "4"};
}

void TestCompGrid::sortMenu() {
    QFETCH(QString, handler);
    QFETCH(QStringList, order);
    RaceHeader.RaceTypeRadio = 0;
    RaceHeader.SingleCourseOptionsRadio = 3; // best of all runs
    struct Row {
        const char* bib;
        const char* first;
        const char* cls;
        const char* team;
        int age;
        const char* custom4;
        int runs;
        qint32 run1;
        const char* gender;
        const char* distance;
        const char* city;
        const char* member;
        qint32 startOffset;
    };
    const Row rows[] = {{"1", "Zed", "B", "Z", 30, "d", 2, 31000, "M", "10k", "Stowe", "300", 300},
                        {"3", "Max", "A", "B", 20, "b", 1, 32000, "F", "5k", "Albany", "20", 100},
                        {"2", "Kim", "D", "Y", 10, "a", 3, 30000, "M", "21k", "Reno", "1000", 200},
                        {"4", "Al", "C", "X", 40, "c", 0, 0, "F", "", "Boise", "5", 0}};
    for (const Row& r : rows) {
        int s = AddNamedRacer(r.bib, r.first, "");
        CompType& c = Race.Comp[s];
        c.Class = r.cls;
        c.Team = r.team;
        c.Age = r.age;
        c.Custom[4] = r.custom4;
        c.Gender = r.gender;
        c.Distance = r.distance;
        c.AddressData.City = r.city;
        c.Member = r.member;
        for (int k = 0; k < r.runs; ++k) {
            // Later runs are each a second slower, so run 1 is also the best run, and the run 1
            // and final result entries give the same order.
            TimeType t = Finished(r.run1 + k * 1000);
            // Start and finish move by the same amount, which changes the times of day but not the
            // result.
            t.Start += r.startOffset;
            t.Finish += r.startOffset;
            t.AssignedStart = t.Start - 50000;
            c.Times.append(t);
        }
    }
    // Looks the menu entry up by the name of its handler, so the test does not depend on where the
    // entry sits in the menu.
    QAction* entry = grid->SortMenuEntry(handler);
    QVERIFY(entry);
    entry->trigger();
    QCOMPARE(Bibs(), order);
}

void TestCompGrid::speedTrapEntriesNeedSpeedTraps() {
    grid->SortMenuPopup();
    QVERIFY(!grid->SpeedTrap1->menuAction()->isVisible());
    // The change alone does not alter the menu; its entries are brought up to date when it is
    // about to open, hence the second SortMenuPopup call.
    Race.Intermediates.NumST = 1;
    grid->SortMenuPopup();
    QVERIFY(grid->SpeedTrap1->menuAction()->isVisible());
    // The list tools that are not built yet stay disabled.
    QVERIFY(!grid->Intermediate1->isEnabled());
    QVERIFY(!grid->MoveButton->isEnabled());
    // Sort on an empty list tells so instead of opening the menu.
    DialogScript dialogs;
    dialogs.Answer(mrOk, "Sort\r\rNo competitors in race yet!");
    grid->SortButtonClick();
    QCOMPARE(dialogs.Pending(), 0);
}

void TestCompGrid::sortMenuFollowsTheHeader() {
    RaceHeader.RaceTypeRadio = 1;
    RaceHeader.ClassUsed = false;
    RaceHeader.Custom2Used = true;
    RaceHeader.Custom2Edit = "Club";
    grid->ApplyHeader(HeaderRulesFor(RaceHeader, false));
    // An entry's parent is the submenu that holds it, and the title and visibility are properties
    // of that submenu.
    auto submenuOf = [&](const char* handler) { return qobject_cast<QMenu*>(grid->SortMenuEntry(handler)->parent()); };
    QCOMPARE(submenuOf("Ascending12Click")->title(), QString("Red Course"));
    QCOMPARE(submenuOf("BesttoWorst1Click")->title(), QString("Blue Course"));
    QCOMPARE(submenuOf("Ascending6Click")->title(), QString("Club"));
    QVERIFY(submenuOf("Ascending6Click")->menuAction()->isVisible());
    QVERIFY(!submenuOf("Ascending3Click")->menuAction()->isVisible());
    QVERIFY(!submenuOf("Ascending5Click")->menuAction()->isVisible());
    QVERIFY(!submenuOf("Ascending16Click")->menuAction()->isVisible());
    // Unlike the entries before it, this submenu is checked for being disabled, not for being
    // hidden.
    QVERIFY(!submenuOf("Ascending17Click")->menuAction()->isEnabled());
    RaceHeader.RaceTypeRadio = 2;
    // The header is applied again to the same menu, so hidden submenus have to come back and the
    // course titles have to give way to run titles.
    grid->ApplyHeader(HeaderRulesFor(RaceHeader, false));
    QVERIFY(submenuOf("Ascending16Click")->menuAction()->isVisible());
    QCOMPARE(submenuOf("Ascending12Click")->title(), QString("Run &1"));
}

// Sets up four cases: a run with only an assigned start, a disqualified run, a finished run, and a
// racer with no run at all.
void TestCompGrid::copyPublishedToActual() {
    RaceHeader.RaceTypeRadio = 2;
    Fill(4);
    TimeType assigned;
    assigned.AssignedStart = 36000000;
    Race.Comp[1].Times = {assigned};
    TimeType dsq = assigned;
    dsq.Status = StatusDSQ;
    Race.Comp[2].Times = {dsq};
    TimeType done = assigned;
    done.Status = StatusFinished;
    done.Start = 35999000;
    done.Finish = 36100000;
    Race.Comp[3].Times = {done};
    Pass();
    DialogScript dialogs;
    dialogs.Answer(mrCancel, "Copy the Published Start time to the Actual Start time\rfor all competitors");
    grid->CopyPublishedtoActualStartTime1Click();
    // Cancel must leave the actual start at 0, that is, not set.
    QCOMPARE(Race.Comp[1].Times[0].Start, 0);
    dialogs.Answer(mrOk);
    grid->CopyPublishedtoActualStartTime1Click();
    QCOMPARE(Race.Comp[1].Times[0].Start, 36000000);
    // A run that now has a start but no finish becomes a DNF; the two runs below that already have
    // a status keep theirs.
    QCOMPARE(Race.Comp[1].Times[0].Status, StatusDNF);
    QCOMPARE(Race.Comp[2].Times[0].Start, 36000000);
    QCOMPARE(Race.Comp[2].Times[0].Status, StatusDSQ);
    // The start moves from 35999000 to the assigned 36000000 while the finish stays at 36100000,
    // so the elapsed time drops from 101 to 100 seconds.
    QCOMPARE(Race.Comp[3].Times[0].Start, 36000000);
    QCOMPARE(Race.Comp[3].Times[0].Status, StatusFinished);
    // Nothing was published for this racer, and the copy must not create a run just to hold a
    // start.
    QVERIFY(Race.Comp[4].Times.isEmpty());
    grid->CompGrid->SetSelection(2, 3);
    // With a block selected, the question names the number of racers concerned instead of all of
    // them.
    dialogs.Answer(mrCancel, "for the 2 selected competitors");
    grid->CopyPublishedtoActualStartTime1Click();
    QCOMPARE(dialogs.Pending(), 0);
}

void TestCompGrid::insertAndDeleteKeys() {
    Fill(1);
    Pass();
    grid->CompGrid->SetRow(1);
    // The keys are meant for the grid, so it gets the focus first.
    grid->CompGrid->setFocus();
    ModalScript forms;
    forms.Then<TEditCompForm>([](TEditCompForm& f) { f.BitBtn2->click(); });
    QTest::keyClick(grid->CompGrid, Qt::Key_Insert);
    // Insert opened the editor once. It was cancelled, so the one racer is still there for the
    // Delete key.
    QCOMPARE(forms.Shown, QStringList({"EditCompForm"}));
    DialogScript dialogs;
    dialogs.Answer(mrYes, "Delete?");
    QTest::keyClick(grid->CompGrid, Qt::Key_Delete);
    QCOMPARE(Race.NumComps, 0);
}

// With GONDREL_SCREENSHOT_DIR set (run under xvfb-run for real fonts), saves a picture of the page.
void TestCompGrid::screenshot() {
    const QString dir = qEnvironmentVariable("GONDREL_SCREENSHOT_DIR");
    if (dir.isEmpty())
        QSKIP("GONDREL_SCREENSHOT_DIR not set");
    RaceHeader.RaceTypeRadio = 0;
    RaceHeader.SingleCourseOptionsRadio = 1;
    RaceHeader.GenderUsed = true;
    // A run time of 0 stands for a run that was not made and adds nothing to the racer's list.
    const struct {
        const char* bib;
        const char* first;
        const char* last;
        const char* cls;
        const char* team;
        const char* city;
        qint32 run1, run2;
    } rows[] = {{"1", "Anna", "Berg", "U16", "North", "Lake Placid", 41230, 42010},
                {"2", "Ben", "Carter", "U16", "South", "Stowe", 40870, 0},
                {"3", "Clara", "Dunn", "U18", "North", "Killington", 39950, 40500},
                {"4", "David", "Ellis", "U18", "East", "Waterville", 0, 0},
                {"5", "Emma", "Fox", "U16", "East", "Sugarloaf", 42500, 41980},
                {"6", "Felix", "Grant", "U18", "South", "Bretton Woods", 40010, 40220}};
    for (const auto& r : rows) {
        int s = AddNamedRacer(r.bib, r.first, r.last);
        CompType& c = Race.Comp[s];
        c.Class = r.cls;
        c.Team = r.team;
        c.Gender = s % 2 ? "F" : "M";
        c.AddressData.City = r.city;
        c.AddressData.State = "VT";
        if (r.run1)
            c.Times.append(Finished(r.run1));
        if (r.run2)
            c.Times.append(Finished(r.run2));
    }
    TimeType dnf;
    dnf.Status = StatusDNF;
    // Racer 4 has no times in the table and gets a DNF here, so the picture also shows a run
    // without a result.
    Race.Comp[4].Times = {dnf};
    // The gender option was set after the grid had been built, so the headings have to be set up
    // again.
    grid->SetUpCompGrid();
    grid->resize(980, 320);
    Pass();
    Pass();
    grid->CompGrid->SetRow(3);
    // Lets the event loop run for a moment, so that pending layout and painting are done before
    // the picture is taken.
    QTest::qWait(50);
    QVERIFY(grid->grab().save(dir + "/competitor-grid.png"));
}

// Runs the tests under a QApplication, which widgets need. The moc include after it is required
// because the class with Q_OBJECT is declared in a source file.
QTEST_MAIN(TestCompGrid)
#include "tstgui_compgrid.moc"
