// Results of runs and finals under every final-result option, places with their splits, splits, speeds,
// typed results and the fixed-width result texts.

#include "race/GeneralLib.h"
#include "race/PlaceTable.h"
#include "race/RaceHeader.h"

#include <QtTest>
#include <stdexcept>

namespace {

// 10 * 3600 * 1000 ms after midnight. It is not 0 because a start of 0 makes the finish count as a
// net time.
constexpr qint32 TenOClock = 36000000;

// One run: a status and its result in ms from a 10:00:00 start.
struct RunPlan {
    // Course counts from 0 here, while the functions under test take course numbers from 1: a run
    // with Course 1 is found as a run on course 2.
    qint32 Status = StatusFinished;
    qint32 Result = 0;
    qint32 Course = 0;
};

// A run that was not finished gets a finish equal to its start, so its result would be 0 even
// without a look at the status. Fin(83456) gives a finish of 36,083,456.
TimeType MakeRun(const RunPlan& plan) {
    TimeType run;
    run.Status = plan.Status;
    run.Course = plan.Course;
    run.Start = TenOClock;
    run.Finish = TenOClock + plan.Result;
    return run;
}

CompType MakeComp(const QVector<RunPlan>& runs) {
    CompType comp;
    for (const RunPlan& plan : runs)
        comp.Times.append(MakeRun(plan));
    return comp;
}

RunPlan Fin(qint32 ms, qint32 course = 0) {
    return {StatusFinished, ms, course};
}
RunPlan Dnf(qint32 course = 0) {
    return {StatusDNF, 0, course};
}
RunPlan Dns(qint32 course = 0) {
    return {StatusDNS, 0, course};
}
RunPlan Dsq(qint32 course = 0) {
    return {StatusDSQ, 0, course};
}

// Raises NumComps before storing, so the first racer gets slot 1 and slot 0 stays unused. Slots
// therefore follow the order of the calls, and the tests rely on that when they use fixed numbers;
// init has to have emptied the race first.
int AddRacer(const QString& bib, const QVector<RunPlan>& runs, const QString& gender = QString(),
             const QString& distance = QString(), const QString& className = QString(),
             const QString& team = QString()) {
    CompType comp = MakeComp(runs);
    comp.Bib = bib;
    comp.Gender = gender;
    comp.Distance = distance;
    comp.Class = className;
    comp.Team = team;
    const int slot = ++Race.NumComps;
    Race.Comp[slot] = comp;
    return slot;
}

} // namespace

using RunList = QVector<RunPlan>;
using PlaceList = QVector<int>;
// Lets addColumn and QFETCH carry these lists in the test data.
Q_DECLARE_METATYPE(RunList)
Q_DECLARE_METATYPE(PlaceList)

class TestResults : public QObject {
    Q_OBJECT
private slots:
    void init();

    void EntryResult_data();
    void EntryResult();
    void SingleCourseFinal_data();
    void SingleCourseFinal();
    void DualCourseFinal_data();
    void DualCourseFinal();
    void XCFinalIsFinishedFirstRun();
    void FinalSumBeyond32BitsIsNoResult();
    void CourseRunsAndBestRun();

    void PlacesShareTiesAndSkip();
    void Places_data();
    void Places();
    void OverallAndInClassLeaveTheOptionAlone();
    void BlockRankCountsOnlyTheBlock();
    void CourseRunPlaces();
    void WholeListCoursePlaces_data();
    void WholeListCoursePlaces();
    void TeamPlacesAndHighestRank();
    void BestResultsAndTimeBehind();
    void CountStarters();

    void Splits_data();
    void Splits();
    void SplitTextsAndPlaces();
    void Speeds();
    void SetEntryResultFromText_data();
    void SetEntryResultFromText();

    void ResultTexts();
    void ResultWithRankMarks();
    void TeamScoringTexts_data();
    void TeamScoringTexts();
};

// Qt Test calls this before each test function and again before each data row, so settings and
// racers of one row cannot reach the next.
void TestResults::init() {
    ClearRace(Race);
    RaceHeader = RaceHeaderType{};
    // BlockRankCountsOnlyTheBlock hands in an object that lives only inside that function. The
    // pointer is dropped here before the next test can go through it.
    SetCompetitorBlock(nullptr);
}

// ---- Results ----

void TestResults::EntryResult_data() {
    QTest::addColumn<bool>("rolling");
    QTest::addColumn<qint32>("status");
    QTest::addColumn<qint32>("start");
    QTest::addColumn<qint32>("finish");
    QTest::addColumn<qint32>("penalty");
    QTest::addColumn<qint32>("trapEnd");
    QTest::addColumn<qint32>("expected");

    // The last digit is cut off, not rounded: 83456 becomes 83450 and not 83460.
    QTest::newRow("cut to hundredths") << false << 1 << TenOClock << TenOClock + 83456 << 0 << 0 << 83450;
    // The penalty is added before the cut: 83456 + 2000 = 85456, then 85450.
    QTest::newRow("penalty added") << false << 1 << TenOClock << TenOClock + 83456 << 2000 << 0 << 85450;
    QTest::newRow("DNF") << false << 2 << TenOClock << TenOClock + 83456 << 0 << 0 << 0;
    // With a start of 0 the finish is itself the result: 61239 + 1000 = 62239, cut to 62230.
    QTest::newRow("net time without start") << false << 1 << 0 << 61239 << 1000 << 0 << 62230;
    QTest::newRow("finish before start") << false << 1 << TenOClock << TenOClock - 5 << 0 << 0 << 0;
    // The clock runs from the end of trap 1: 5000 - 1200 = 3800. Neither the start of 4000 nor the
    // penalty of 2000 enters the result.
    QTest::newRow("rolling: finish - trap 1 end") << true << 1 << 4000 << 5000 << 2000 << 1200 << 3800;
    QTest::newRow("rolling: no trap end") << true << 1 << 0 << 5000 << 0 << 0 << 0;
    // A trap end equal to the finish is already enough for no result; the difference has to be
    // above 0.
    QTest::newRow("rolling: trap end after finish") << true << 1 << 0 << 5000 << 0 << 5000 << 0;
}

void TestResults::EntryResult() {
    QFETCH(bool, rolling);
    QFETCH(qint32, status);
    QFETCH(qint32, start);
    QFETCH(qint32, finish);
    QFETCH(qint32, penalty);
    QFETCH(qint32, trapEnd);
    QFETCH(qint32, expected);
    // Both kinds of rows run as a dual course race, so only the check box decides whether the
    // start or the trap end is the base.
    RaceHeader.RaceTypeRadio = 1;
    RaceHeader.RollingDragRaceCheckBox = rolling;
    TimeType run;
    run.Status = status;
    run.Start = start;
    run.Finish = finish;
    run.Penalty = penalty;
    run.EndOfSpeed[1] = trapEnd;
    QCOMPARE(EntryResultTime(run), expected);
}

// The digit at the front of each row name is the option. A result of 0 means "no result"
// throughout, which is also why too few finished runs give 0 and not a partial sum.
void TestResults::SingleCourseFinal_data() {
    QTest::addColumn<int>("option");
    QTest::addColumn<RunList>("runs");
    QTest::addColumn<qint32>("expected");

    const RunList three{Fin(60000), Fin(61000), Fin(59000)};
    QTest::newRow("0 none") << 0 << three << 0;
    // 60000 + 61000 = 121000: the faster third run is not looked at.
    QTest::newRow("1 first two only") << 1 << three << 121000;
    QTest::newRow("1 run 2 DNF") << 1 << RunList{Fin(60000), Dnf(), Fin(50000)} << 0;
    QTest::newRow("1 one run") << 1 << RunList{Fin(60000)} << 0;
    QTest::newRow("2 one finished run") << 2 << RunList{Fin(61000)} << 61000;
    QTest::newRow("2 one DNF") << 2 << RunList{Dnf()} << 0;
    QTest::newRow("2 DNF then 61.00") << 2 << RunList{Dnf(), Fin(61000)} << 61000;
    // Option 2 chooses between the first two runs only, so the 50.00 in run 3 does not count;
    // option 3 is the one that looks at all runs.
    QTest::newRow("2 first two only") << 2 << RunList{Fin(62000), Fin(61000), Fin(50000)} << 61000;
    QTest::newRow("2 neither finished") << 2 << RunList{Dnf(), Dns(), Fin(50000)} << 0;
    QTest::newRow("2 no runs") << 2 << RunList{} << 0;
    QTest::newRow("3 best of all") << 3 << RunList{Fin(62000), Dnf(), Fin(59000)} << 59000;
    QTest::newRow("3 none finished") << 3 << RunList{Dnf(), Dns()} << 0;
    // The two fastest are 59000 and 60000, wherever they stand in the list.
    QTest::newRow("4 best two") << 4 << RunList{Fin(60000), Fin(61010), Fin(59000)} << 119000;
    QTest::newRow("4 fewer than two") << 4 << RunList{Fin(60000), Dnf()} << 0;
    // (60000 + 61010) / 2 = 60505. The average keeps its thousandths; only the single runs are cut
    // to hundredths.
    QTest::newRow("5 average truncated") << 5 << RunList{Fin(60000), Fin(61010)} << 60505;
    QTest::newRow("6 best three") << 6 << RunList{Fin(60000), Fin(61000), Fin(62000), Fin(59000)} << 180000;
    // 183010 / 3 is 61003.33, and the fraction of a millisecond is dropped.
    QTest::newRow("7 average of three") << 7 << RunList{Fin(60000), Fin(61000), Fin(62010)} << 61003;
    QTest::newRow("7 fewer than three") << 7 << RunList{Fin(60000), Fin(61000), Dsq()} << 0;
    // 50000 + 60000 + 61000 + 62000 = 233000; the slowest of the five, 63000, falls out.
    QTest::newRow("8 best four") << 8 << RunList{Fin(60000), Fin(61000), Fin(62000), Fin(63000), Fin(50000)} << 233000;
    QTest::newRow("8 fewer than four") << 8 << RunList{Fin(60000), Fin(61000), Fin(62000)} << 0;
    QTest::newRow("9 average of four") << 9 << RunList{Fin(60000), Fin(61000), Fin(62000), Fin(63010)} << 61502;
    // Runs 1 and 2 form one pair, runs 3 and 4 the other, and the better of each counts: 59000 +
    // 58000 = 117000. The DNF in the second pair does no harm.
    QTest::newRow("10 two pairs") << 10 << RunList{Fin(60000), Fin(59000), Dnf(), Fin(58000)} << 117000;
    // A second pair with run 3 alone is enough: 60000 + 57000. With two runs, as in the next row,
    // there is no second pair and so no result.
    QTest::newRow("10 three runs") << 10 << RunList{Fin(60000), Dnf(), Fin(57000)} << 117000;
    QTest::newRow("10 two runs") << 10 << RunList{Fin(60000), Fin(59000)} << 0;
    QTest::newRow("10 first pair unfinished") << 10 << RunList{Dnf(), Dns(), Fin(58000)} << 0;
    QTest::newRow("11 out of range") << 11 << three << 0;
}

void TestResults::SingleCourseFinal() {
    QFETCH(int, option);
    QFETCH(RunList, runs);
    QFETCH(qint32, expected);
    RaceHeader.RaceTypeRadio = 0;
    RaceHeader.SingleCourseOptionsRadio = option;
    QCOMPARE(ResultTime(MakeComp(runs), FinalRun), expected);
}

void TestResults::DualCourseFinal_data() {
    QTest::addColumn<int>("option");
    QTest::addColumn<RunList>("runs");
    QTest::addColumn<qint32>("expected");

    // Two runs on course 1, with 50.00 before the faster 49.00, and one on course 2. This tells
    // "first on each course", 102000, from "best on each course", which would be 101000.
    const RunList mixed{Fin(50000, 0), Fin(52000, 1), Fin(49000, 0)};
    QTest::newRow("0 none") << 0 << mixed << 0;
    QTest::newRow("1 first on each course") << 1 << mixed << 102000;
    QTest::newRow("1 only course 1") << 1 << RunList{Fin(50000, 0), Fin(49000, 0)} << 0;
    // The later 48.00 on course 2 does not stand in for the first run there, which was not
    // finished.
    QTest::newRow("1 first on course 2 DNF") << 1 << RunList{Fin(50000, 0), Dnf(1), Fin(48000, 1)} << 0;
    QTest::newRow("2 best on each course") << 2 << RunList{Fin(50000, 0), Fin(49000, 0), Fin(52000, 1)} << 101000;
    QTest::newRow("2 nothing on course 2") << 2 << RunList{Fin(50000, 0), Dnf(1)} << 0;
    // The two fastest on each course: 49000 + 50000 on course 1 and 52000 + 53000 on course 2.
    QTest::newRow("3 best two on each") << 3
                                        << RunList{Fin(50000, 0), Fin(49000, 0), Fin(51000, 0), Fin(53000, 1),
                                                   Fin(52000, 1)}
                                        << 204000;
    QTest::newRow("3 one on course 2") << 3 << RunList{Fin(50000, 0), Fin(49000, 0), Fin(52000, 1)} << 0;
    QTest::newRow("4 best of either") << 4 << RunList{Fin(50000, 0), Fin(48000, 1)} << 48000;
    QTest::newRow("4 none finished") << 4 << RunList{Dnf(0), Dns(1)} << 0;
    // The course does not matter here: 48000 from course 2 and 49000 from course 1.
    QTest::newRow("5 best two of either") << 5 << RunList{Fin(50000, 0), Fin(48000, 1), Fin(49000, 0)} << 97000;
    QTest::newRow("5 one finished") << 5 << RunList{Fin(50000, 0), Dnf(1)} << 0;
    QTest::newRow("6 above range") << 6 << mixed << 0;
}

void TestResults::DualCourseFinal() {
    QFETCH(int, option);
    QFETCH(RunList, runs);
    QFETCH(qint32, expected);
    RaceHeader.RaceTypeRadio = 1;
    RaceHeader.DualCourseOptionsRadio = option;
    QCOMPARE(ResultTime(MakeComp(runs), FinalRun), expected);
}

void TestResults::XCFinalIsFinishedFirstRun() {
    RaceHeader.RaceTypeRadio = 2;
    RaceHeader.XCCourseOptionsRadio = 1; // not used by the computation
    // The second run was finished but does not replace the first. There is no sum or best of
    // several runs for this race type.
    QCOMPARE(ResultTime(MakeComp({Dnf(), Fin(60000)}), FinalRun), 0);
    QCOMPARE(ResultTime(MakeComp({Fin(61000), Fin(60000)}), FinalRun), 61000);
    // A race type without a rule of its own has no final, even with a finished first run.
    RaceHeader.RaceTypeRadio = 3;
    QCOMPARE(ResultTime(MakeComp({Fin(61000)}), FinalRun), 0);
    // Runs that do not exist, and run numbers other than 9999 past the runs, are no result.
    QCOMPARE(ResultTime(MakeComp({Fin(61000)}), 2), 0);
    QCOMPARE(ResultTime(MakeComp({Fin(61000)}), 0), 0);
    QCOMPARE(ResultTime(MakeComp({Fin(61000)}), 10000), 0);
}

// Twice 2,000,000,000 is 4,000,000,000, above the 2,147,483,647 that a qint32 holds. The sum has
// to be recognised as too large and give 0, not wrap round to a false time.
void TestResults::FinalSumBeyond32BitsIsNoResult() {
    RaceHeader.RaceTypeRadio = 0;
    RaceHeader.SingleCourseOptionsRadio = 1;
    CompType comp;
    TimeType run;
    run.Status = StatusFinished;
    run.Finish = 2000000000; // a net time of about 555 hours
    comp.Times = {run, run};
    QCOMPARE(ResultTime(comp, 1), 2000000000);
    QCOMPARE(ResultTime(comp, FinalRun), 0);
}

void TestResults::CourseRunsAndBestRun() {
    RaceHeader.RaceTypeRadio = 1;
    // On course 1 these are 50.00, 49.00 and 49.00, on course 2 they are 52.00 and the DNF. Run
    // numbers in the calls below count within a course, so run 2 on course 1 is the third entry.
    const CompType comp = MakeComp({Fin(50000, 0), Fin(52000, 1), Fin(49000, 0), Fin(49000, 0), Dnf(1)});
    QCOMPARE(CourseRunResultTime(comp, 1, 2), 49000);
    QCOMPARE(CourseRunResultTime(comp, 2, 1), 52000);
    QCOMPARE(CourseRunResultTime(comp, 2, LatestCourseRun), 0); // the latest on course 2 is the DNF
    QCOMPARE(CourseRunResultTime(comp, 1, 4), 0);
    // The answer is again a number within the course: 2, although the run is the third entry in
    // the list.
    QCOMPARE(BestCourseRun(comp, 1), 2); // the earliest of the tied best runs
    QCOMPARE(BestCourseRun(comp, 2), 1);
    // With runs on the course but none of them finished, the first is named, so a text made from
    // it can still show the DNF.
    QCOMPARE(BestCourseRun(MakeComp({Dnf(1)}), 2), 1); // none finished
}

// ---- Places ----

void TestResults::PlacesShareTiesAndSkip() {
    RaceHeader.RaceTypeRadio = 0;
    RaceHeader.SingleCourseOptionsRadio = 3;
    AddRacer("1", {Fin(60000)});
    AddRacer("2", {Fin(61000)});
    AddRacer("3", {Fin(60000)});
    AddRacer("4", {Dnf()});
    // The two runs of 60.00 share place 1, so the next racer is third and not second; 0 stands for
    // no place.
    const PlaceList expected{1, 3, 1, 0};
    for (int slot = 1; slot <= Race.NumComps; ++slot)
        QCOMPARE(CompetitorRank(Race.Comp[slot], slot, FinalRun), expected[slot - 1]);
    // The list for all racers starts at index 0 with slot 1, which is why the loop above reads
    // expected[slot - 1].
    QCOMPARE(CompetitorRanks(FinalRun), expected);
    QCOMPARE(HighestRank(Race.Comp, FinalRun), 3);
}

void TestResults::Places_data() {
    QTest::addColumn<int>("raceType");
    QTest::addColumn<bool>("gender");
    QTest::addColumn<bool>("distance");
    QTest::addColumn<int>("byClass");
    QTest::addColumn<int>("acrossRuns");
    QTest::addColumn<int>("run");
    QTest::addColumn<PlaceList>("expected");

    // The racers of the fixture (init of Places):
    //   A M 5K  J1  60.00 58.00    B F 5K  J1  59.00 61.00    C M 10K J2  60.00 DNF
    //   D M 5K  J2  62.00 57.00    E F 10K J1  DNS   63.00
    QTest::newRow("overall") << 0 << false << false << 0 << 0 << 1 << PlaceList{2, 1, 2, 4, 0};
    QTest::newRow("by gender") << 0 << true << false << 0 << 0 << 1 << PlaceList{1, 1, 1, 3, 0};
    // On 5K the order is B 59.00, A 60.00, D 62.00. On 10K, C is alone, since E did not start.
    QTest::newRow("by distance") << 0 << false << true << 0 << 0 << 1 << PlaceList{2, 1, 1, 3, 0};
    QTest::newRow("by class") << 0 << false << false << 1 << 0 << 1 << PlaceList{2, 1, 1, 2, 0};
    // Both filters apply together: A is the only man in J1 and B the only woman with a result
    // there, while C and D share a group.
    QTest::newRow("gender and class") << 0 << true << false << 1 << 0 << 1 << PlaceList{1, 1, 1, 2, 0};
    // The results of both runs go into one list: 57, 58, 59, 60, 60, 61, 62, 63. Run 1 of A and C
    // is then fourth, of B third and of D seventh.
    QTest::newRow("across runs") << 0 << false << false << 0 << 1 << 1 << PlaceList{4, 3, 4, 7, 0};
    QTest::newRow("across runs, run 2") << 0 << false << false << 0 << 1 << 2 << PlaceList{2, 6, 0, 1, 8};
    // Among the men the list is 57, 58, 60, 60, 62, which puts A and C third and D fifth; among
    // the women 59.00 is the best.
    QTest::newRow("across runs by gender") << 0 << true << false << 0 << 1 << 1 << PlaceList{3, 1, 3, 5, 0};
    QTest::newRow("across runs: single course only") << 1 << false << false << 0 << 1 << 1 << PlaceList{2, 1, 2, 4, 0};
    // The sums are A 118.00, D 119.00 and B 120.00. C and E each lack a finished run and so have
    // no final and no place.
    QTest::newRow("final, combined of 2") << 0 << false << false << 0 << 0 << FinalRun << PlaceList{1, 3, 0, 2, 0};
    QTest::newRow("final ignores across runs") << 0 << false << false << 0 << 1 << FinalRun << PlaceList{1, 3, 0, 2, 0};
}

void TestResults::Places() {
    QFETCH(int, raceType);
    QFETCH(bool, gender);
    QFETCH(bool, distance);
    QFETCH(int, byClass);
    QFETCH(int, acrossRuns);
    QFETCH(int, run);
    QFETCH(PlaceList, expected);
    // The order of these calls fixes slots 1 to 5, and with them the order of the expected lists.
    AddRacer("A", {Fin(60000), Fin(58000)}, "M", "5K", "J1");
    AddRacer("B", {Fin(59000), Fin(61000)}, "F", "5K", "J1");
    AddRacer("C", {Fin(60000), Dnf()}, "M", "10K", "J2");
    AddRacer("D", {Fin(62000), Fin(57000)}, "M", "5K", "J2");
    AddRacer("E", {Dns(), Fin(63000)}, "F", "10K", "J1");
    RaceHeader.RaceTypeRadio = raceType;
    RaceHeader.SingleCourseOptionsRadio = 1;
    RaceHeader.GenderUsed = gender;
    RaceHeader.DistanceUsed = distance;
    RaceHeader.RankByClassRadio = byClass;
    RaceHeader.RanksByRunRadio = acrossRuns;

    PlaceList places;
    // The same places are worked out in three ways: counted for one racer, taken for the whole
    // list at once, and read from a PlaceTable. All have to agree in ties and in zeros.
    for (int slot = 1; slot <= Race.NumComps; ++slot)
        places << CompetitorRank(Race.Comp[slot], slot, run);
    QCOMPARE(places, expected);
    QCOMPARE(CompetitorRanks(run), expected);
    // The table a timing screen keeps between changes gives the same places, for the run alone or with others.
    for (const QVector<int>& runs : {QVector<int>{run}, QVector<int>{1, 2, FinalRun, run}}) {
        PlaceTable table;
        // Place may only be asked for runs named here, so the run under test is in both lists. In
        // the longer list it can occur twice, and that must not change anything.
        table.Compute(runs);
        PlaceList fromTable;
        for (int slot = 1; slot <= Race.NumComps; ++slot)
            fromTable << table.Place(slot, run);
        QCOMPARE(fromTable, expected);
    }
}

void TestResults::OverallAndInClassLeaveTheOptionAlone() {
    RaceHeader.RaceTypeRadio = 0;
    AddRacer("A", {Fin(60000)}, "", "", "J1");
    AddRacer("B", {Fin(59000)}, "", "", "J2");
    RaceHeader.RankByClassRadio = 0;
    // A is alone in J1, so it is first in class even though the race is set to rank overall.
    QCOMPARE(CompetitorRankInClass(Race.Comp[1], 1, 1), 1);
    // The function must leave the setting as it was, or each place asked for afterwards would
    // silently be a class place.
    QCOMPARE(RaceHeader.RankByClassRadio, 0);
    RaceHeader.RankByClassRadio = 1;
    QCOMPARE(CompetitorRank(Race.Comp[1], 1, 1), 1);
    // The reverse case: the option says class, the call asks for overall, and the 59.00 of J2 is
    // ahead.
    QCOMPARE(CompetitorRankOverall(Race.Comp[1], 1, 1), 2);
    QCOMPARE(RaceHeader.RankByClassRadio, 1);

    // The same checks for runs on a course. The only run of each racer is moved to course 2, where
    // it is run 1.
    RaceHeader.RaceTypeRadio = 1;
    Race.Comp[1].Times[0].Course = 1;
    Race.Comp[2].Times[0].Course = 1;
    QCOMPARE(CourseRunRankOverall(Race.Comp[1], 1, 2, 1), 2);
    QCOMPARE(CourseRunRankInClass(Race.Comp[1], 1, 2, 1), 1);
    QCOMPARE(RaceHeader.RankByClassRadio, 1);
}

void TestResults::BlockRankCountsOnlyTheBlock() {
    RaceHeader.RaceTypeRadio = 0;
    AddRacer("1", {Fin(50000)});
    AddRacer("2", {Fin(62000)});
    AddRacer("3", {Fin(61000)});
    AddRacer("4", {Fin(60000)});
    // A grid with racers 2 and 3 selected.
    struct SelectedBlock : CompetitorBlock {
        // Both ends belong to the block, so slots 2 and 3 are in it.
        int StartOfBlock() const override { return 2; }
        int EndOfBlock() const override { return 3; }
    } block;
    SetCompetitorBlock(&block);
    // Racer 1 has the fastest time of all but lies outside the block: it gets no place and does
    // not push the others down, so racer 3 is first with 61.00.
    QCOMPARE(BlockRank(Race.Comp[1], 1, 1), 0);
    QCOMPARE(BlockRank(Race.Comp[2], 2, 1), 2);
    QCOMPARE(BlockRank(Race.Comp[3], 3, 1), 1);
    QCOMPARE(BlockRank(Race.Comp[4], 4, 1), 0);
    // The team-scoring place is the block place, or one past the highest place when there is none.
    RaceHeader.SingleCourseOptionsRadio = 3;
    QCOMPARE(TeamScoringPlace(Race.Comp[3], 3), 1);
    // The best-of-all option gives each of the four racers a final and so a highest place of 4;
    // outside the block the team place is 4 + 1 = 5.
    QCOMPARE(TeamScoringPlace(Race.Comp[4], 4), 5);
}

void TestResults::CourseRunPlaces() {
    RaceHeader.RaceTypeRadio = 1;
    AddRacer("A", {Fin(50000, 0), Fin(52000, 1)});
    AddRacer("B", {Fin(51000, 0), Fin(50000, 1), Fin(49000, 0)});
    AddRacer("C", {Dnf(0), Fin(53000, 1)});
    CompType& a = Race.Comp[1];
    CompType& b = Race.Comp[2];
    CompType& c = Race.Comp[3];
    QCOMPARE(CourseRunRank(a, 1, 1, 1), 1);
    QCOMPARE(CourseRunRank(b, 2, 1, 1), 2);
    // The DNF on course 1 gets no place, but C is still ranked on course 2, where 53.00 comes
    // after 50.00 and 52.00.
    QCOMPARE(CourseRunRank(c, 3, 1, 1), 0);
    QCOMPARE(CourseRunRank(b, 2, 1, LatestCourseRun), 1); // B's second run on course 1, alone there
    QCOMPARE(CourseRunRank(c, 3, 2, 1), 3);
    // The best run of B on course 1 is its second, 49.00, which is ahead of A's 50.00.
    QCOMPARE(BestCourseRunRank(a, 1, 1), 2);
    QCOMPARE(BestCourseRunRank(b, 2, 1), 1);
    QCOMPARE(BestCourseRunRank(c, 3, 1), 0);
    // Across all runs: every run on the course counts, whatever the race type.
    RaceHeader.RanksByRunRadio = 1;
    // Course 1 now has one list of 49, 50 and 51: B's second run leads, A is second, and B's first
    // run is third.
    QCOMPARE(CourseRunRank(a, 1, 1, 1), 2);
    QCOMPARE(CourseRunRank(b, 2, 1, 1), 3);
    QCOMPARE(CourseRunRank(b, 2, 1, 2), 1);
}

void TestResults::WholeListCoursePlaces_data() {
    QTest::addColumn<bool>("gender");
    QTest::addColumn<bool>("distance");
    QTest::addColumn<int>("byClass");
    QTest::addColumn<int>("acrossRuns");
    QTest::newRow("overall") << false << false << 0 << 0;
    QTest::newRow("by gender") << true << false << 0 << 0;
    QTest::newRow("by distance and class") << false << true << 1 << 0;
    QTest::newRow("across runs") << false << false << 0 << 1;
    QTest::newRow("across runs by gender and class") << true << false << 1 << 1;
}

void TestResults::WholeListCoursePlaces() {
    // The places of the whole list from one sort are the places counted for each racer alone, ties, runs
    // without a result and racers without a run on a course included.
    QFETCH(bool, gender);
    QFETCH(bool, distance);
    QFETCH(int, byClass);
    QFETCH(int, acrossRuns);
    RaceHeader.RaceTypeRadio = 1;
    RaceHeader.GenderUsed = gender;
    RaceHeader.DistanceUsed = distance;
    RaceHeader.RankByClassRadio = byClass;
    RaceHeader.RanksByRunRadio = acrossRuns;
    // A and D tie on run 1 of course 1 and again on course 2, but differ in class, so the tie
    // holds or falls apart depending on the row.
    AddRacer("A", {Fin(50000, 0), Fin(52000, 1), Fin(48000, 0)}, "M", "5K", "J1");
    AddRacer("B", {Fin(51000, 0), Fin(50000, 1), Fin(49000, 0)}, "F", "5K", "J1");
    AddRacer("C", {Dnf(0), Fin(53000, 1)}, "M", "10K", "J2");
    AddRacer("D", {Fin(50000, 0), Fin(52000, 1)}, "M", "5K", "J2");
    AddRacer("E", {Fin(50000, 1), Dsq(1)}, "F", "10K", "J1");
    // A racer without any run keeps its entry in the list with place 0; if it were left out, the
    // places of those after it would shift by one.
    AddRacer("F", {}, "M", "5K", "J1");
    // The first run on course 2 is a DNS and the second a finish, so run 1 has no place there
    // while run 2 and the best run have one.
    AddRacer("G", {Fin(47000, 0), Dns(1), Fin(51000, 1)}, "M", "5K", "J1");
    for (int course = 1; course <= 2; ++course) {
        for (int k = 1; k <= 2; ++k) {
            PlaceList one;
            for (int slot = 1; slot <= Race.NumComps; ++slot)
                one << CourseRunRank(Race.Comp[slot], slot, course, k);
            // The expected list is not written down but counted racer by racer, so the two ways of
            // ranking check each other under each combination of filters.
            QCOMPARE(CourseRunRanks(course, k), one);
        }
        PlaceList best;
        for (int slot = 1; slot <= Race.NumComps; ++slot)
            best << BestCourseRunRank(Race.Comp[slot], slot, course);
        QCOMPARE(BestCourseRunRanks(course), best);
    }
    // The texts with a given place are the texts with the counted place.
    const CompType& a = Race.Comp[1];
    // The place is handed over as a function, not as a number, so that ranking the whole list is
    // put off until a result is there to go with it. Index 0 is slot 1.
    QCOMPARE(CourseRunResultWithPlaceText(a, 1, 1, [] { return CourseRunRanks(1, 1)[0]; }),
             CourseRunResultWithRankText(a, 1, 1, 1));
    QCOMPARE(ResultWithPlaceText(a, 2, [] { return CompetitorRanks(2)[0]; }), ResultWithRankText(a, 1, 2));
    // No result: no place is asked for.
    QCOMPARE(ResultWithPlaceText(Race.Comp[6], 1, []() -> int { throw std::logic_error("asked"); }),
             ResultWithRankText(Race.Comp[6], 6, 1));
}

void TestResults::TeamPlacesAndHighestRank() {
    RaceHeader.RaceTypeRadio = 0;
    AddRacer("1", {Fin(60000)}, "M", "", "", "Red");
    AddRacer("2", {Fin(58000)}, "F", "", "", "Blue");
    AddRacer("3", {Fin(61000)}, "M", "", "", "Red");
    AddRacer("4", {Fin(59000)}, "F", "", "", "Red");
    // If gender were a filter, racer 1 would lead the Red men with 60.00. Second place shows that
    // the 59.00 of the woman in slot 4 counts too.
    RaceHeader.GenderUsed = true; // not a filter of the team place
    QCOMPARE(RankWithinTeam(Race.Comp[1], 1, 1), 2);
    QCOMPARE(RankWithinTeam(Race.Comp[2], 2, 1), 1);
    QCOMPARE(RankWithinTeam(Race.Comp[3], 3, 1), 3);
    // Men and women are ranked apart here, two of each, so no place goes beyond 2. Without the
    // filter the four different times give place 4.
    QCOMPARE(HighestRank(Race.Comp, 1), 2);
    RaceHeader.GenderUsed = false;
    QCOMPARE(HighestRank(Race.Comp, 1), 4);
}

void TestResults::BestResultsAndTimeBehind() {
    RaceHeader.RaceTypeRadio = 0;
    AddRacer("1", {Fin(60000), Fin(50000, 1)}, "", "", "J1");
    AddRacer("2", {Fin(58000), Dnf(1)}, "", "", "J2");
    AddRacer("3", {Fin(61500), Fin(52000, 1)}, "", "", "J1");
    AddRacer("4", {Dnf()}, "", "", "J1");
    QCOMPARE(BestResultOverall(Race.Comp, 1), 58000);
    QCOMPARE(BestResultInClass(Race.Comp, 1, "J1"), 60000);
    // A class without racers has no best result, shown as 0 like any other missing result.
    QCOMPARE(BestResultInClass(Race.Comp, 1, "J9"), 0);
    // 61500 - 58000 = 3500 overall. Within J1 the best is 60000, which gives 1500.
    QCOMPARE(TimeBackOverall(Race.Comp[3], 1), 3500);
    QCOMPARE(TimeBackInClass(Race.Comp[3], 1), 1500);
    // Without a result there is nothing to compare, so the gap is 0 and not a negative number.
    QCOMPARE(TimeBackOverall(Race.Comp[4], 1), 0);
    QCOMPARE(BestCourseRunResult(Race.Comp, 2, 1), 50000);
    QCOMPARE(CourseRunTimeBack(Race.Comp[3], 2, 1), 2000);
    QCOMPARE(CourseRunTimeBackInClass(Race.Comp[3], 2, 1), 2000);
    // The only J2 run on course 2 is a DNF, so there is no best time.
    QCOMPARE(BestCourseRunResultInClass(Race.Comp, 2, 1, "J2"), 0);
}

void TestResults::CountStarters() {
    AddRacer("1", {Dns(), Dnf()}, "M", "", "J1");             // DNF in run 2 counts
    AddRacer("2", {Dns(), Dns()}, "M", "", "J1");             // two DNS do not
    AddRacer("3", {Fin(60000)}, "M", "", "J2");               // another class, whatever its runs
    AddRacer("4", {Dns(), Dns(), Fin(60000)}, "M", "", "J1"); // only runs 1 and 2 are looked at
    AddRacer("5", {Dsq()}, "M", "", "J1");                    // DSQ counts
    AddRacer("6", {Fin(60000)}, "F", "", "J1");               // another gender
    // Racers 1 and 5 make up the count. Racer 4 finished a third run but is left out, because its
    // first two are both DNS.
    QCOMPARE(::CountStarters(Race.Comp, "J1", "M"), 2);
    QCOMPARE(::CountStarters(Race.Comp, "J1", "F"), 1);
}

// ---- Splits, speeds and typed results ----

void TestResults::Splits_data() {
    // A code has four characters: the run, the point from, the point to, and how far the time is
    // cut. S is the start, F the finish, and A as a point is intermediate 10.
    QTest::addColumn<QString>("code");
    QTest::addColumn<qint32>("penalty");
    QTest::addColumn<qint32>("expected");
    // Run 1: start 10:00:00.000, intermediate 1 +12.345, intermediate 2 +20.000, intermediate 10 +25.000,
    // finish +30.006.
    QTest::newRow("start to 1, hundredths") << "1S12" << 0 << 12340;
    // As the last character, A leaves the value uncut, as 3 does; 0, 1 and 2 cut to seconds,
    // tenths and hundredths.
    QTest::newRow("start to 1, as it is") << "1S1A" << 0 << 12345;
    QTest::newRow("start to 1, seconds") << "1S10" << 0 << 12000;
    QTest::newRow("start to 1, tenths") << "1S11" << 0 << 12300;
    // Run 1, from intermediate 1 to 2: 20000 - 12345 = 7655.
    QTest::newRow("1 to 2") << "1123" << 0 << 7655;
    QTest::newRow("2 to 10") << "12A3" << 0 << 5000;
    // The finish carries the penalty with it: 30006 + 2000 = 32006.
    QTest::newRow("start to finish with penalty") << "1SF3" << 2000 << 32006;
    // From intermediate 2 back to 1 the difference is negative, and that counts as no split.
    QTest::newRow("backwards") << "1213" << 0 << 0;
    QTest::newRow("no such run") << "2S12" << 0 << 0;
    QTest::newRow("run 0") << "0S12" << 0 << 0;
    QTest::newRow("run is no number") << "xS12" << 0 << 0;
    QTest::newRow("too short") << "S12" << 0 << 0;
    QTest::newRow("empty intermediate") << "1S53" << 0 << 0;
}

void TestResults::Splits() {
    QFETCH(QString, code);
    QFETCH(qint32, penalty);
    QFETCH(qint32, expected);
    CompType comp = MakeComp({Fin(30006)});
    comp.Times[0].Int[1] = TenOClock + 12345;
    comp.Times[0].Int[2] = TenOClock + 20000;
    comp.Times[0].Int[10] = TenOClock + 25000;
    comp.Times[0].Penalty = penalty;
    QCOMPARE(IntermediateSplit(comp, code), expected);
}

void TestResults::SplitTextsAndPlaces() {
    const int a = AddRacer("A", {Fin(83456)}, "", "", "J1");
    const int b = AddRacer("B", {Fin(80000)}, "", "", "J2");
    const int c = AddRacer("C", {Fin(90000)}, "", "", "J1");
    QCOMPARE(IntermediateSplitText(Race.Comp[a], "1SF2"), QString("1:23.45"));
    QCOMPARE(IntermediateSplitText(Race.Comp[a], "1SF3"), QString("1:23.456"));
    QCOMPARE(IntermediateSplitText(Race.Comp[a], "1SF0"), QString("1:23"));
    // The split itself exists, but this last character has no text form, so the text is empty.
    QCOMPARE(IntermediateSplitText(Race.Comp[a], "1SFA"), QString());
    QCOMPARE(IntermediateSplitText(Race.Comp[a], "1S12"), QString()); // no intermediate: split 0
    // Canoe slalom writes the time in seconds without minutes: 1:23.45 becomes 83.45.
    RaceHeader.CanoeSlalomCheckBox = true;
    QCOMPARE(IntermediateSplitText(Race.Comp[a], "1SF2"), QString("83.45"));

    QCOMPARE(IntermediateSplitRank(Race.Comp[a], a, "1SF2"), 2);
    QCOMPARE(IntermediateSplitRank(Race.Comp[c], c, "1SF2"), 3);
    RaceHeader.GenderUsed = true; // splits are split by class only
    Race.Comp[b].Gender = "F";
    QCOMPARE(IntermediateSplitRank(Race.Comp[a], a, "1SF2"), 2);
    RaceHeader.RankByClassRadio = 1;
    // Within J1 the 80.00 of B no longer counts, and A moves up from second to first.
    QCOMPARE(IntermediateSplitRank(Race.Comp[a], a, "1SF2"), 1);
    // A split that cannot be worked out has no place, even with others in the class.
    QCOMPARE(IntermediateSplitRank(Race.Comp[c], c, "1S12"), 0);
}

void TestResults::Speeds() {
    IntermediatesDataType& settings = Race.Intermediates;
    settings.NumST = 2;
    // The length is in hundredths of the unit. 100 feet in one second are 100 * 3600 / 5280 =
    // 68.18 miles per hour.
    settings.STLength[1] = 10000; // 100 feet
    settings.STLength[2] = 10000;
    TimeType run;
    run.Status = StatusFinished;
    run.StartOfSpeed[1] = TenOClock;
    run.EndOfSpeed[1] = TenOClock + 1000;
    QVERIFY(qAbs(SpeedTrapSpeed(run, 1) - 68.1818) < 0.001);
    QCOMPARE(SpeedTrapSpeedText(run, 1), QString("68.18"));
    // The number is set right in six places, so speeds below and above 100 line up in a column.
    QCOMPARE(SpeedText(run, 1), QString(" 68.18 mph"));
    QCOMPARE(SpeedUnitsText(run, 1), QString("mph"));
    QCOMPARE(LastSpeedTrap(run), 1);

    settings.STSpeedUnits = 1;
    // The same run in the other unit: 30.48 metres in a second are 109.728 km/h. Only the display
    // unit changes, the trap length stays in feet.
    QVERIFY(qAbs(SpeedTrapSpeed(run, 1) - 109.728) < 0.001);
    QCOMPARE(SpeedTrapSpeedText(run, 1), QString("109.72")); // cut, not rounded
    QCOMPARE(SpeedText(run, 1), QString("109.72 km/h"));
    QCOMPARE(SpeedUnitsText(run, 1), QString("km/h"));

    settings.STSpeedUnits = 0;
    settings.STDistanceUnits = 1;
    // The unit of length and the unit of speed are set apart from each other: 30.48 metres must
    // give the same miles per hour as 100 feet.
    settings.STLength[1] = 3048; // 30.48 metres = 100 feet
    QVERIFY(qAbs(SpeedTrapSpeed(run, 1) - 68.1818) < 0.001);

    // No speed: trap out of range, trap not in use, no length, times backwards.
    QCOMPARE(SpeedTrapSpeed(run, 0), 0.0);
    QCOMPARE(SpeedTrapSpeed(run, 4), 0.0);
    // Trap 2 is in use and has a length, but this run has no times for it.
    QCOMPARE(SpeedTrapSpeed(run, 2), 0.0);
    settings.NumST = 0;
    QCOMPARE(SpeedTrapSpeed(run, 1), 0.0);
    QCOMPARE(SpeedTrapSpeedText(run, 1), QString());
    // This text shows a question mark where there is no speed, while the two beside it are empty.
    QCOMPARE(SpeedText(run, 1), QString("    ? "));
    QCOMPARE(SpeedUnitsText(run, 1), QString());
    QCOMPARE(LastSpeedTrap(run), 0);

    // Microsecond times count only in a dual rolling drag race.
    settings.NumST = 2;
    settings.STDistanceUnits = 0;
    settings.STLength[1] = 10000;
    TimeType micro;
    // Ten o'clock again, now in microseconds. The trap takes 500,000 of them, half a second, so
    // 100 feet give twice the earlier speed, 136.36.
    micro.MicroStartOfSpeed[1] = 36000000000LL;
    micro.MicroEndOfSpeed[1] = 36000500000LL;
    QCOMPARE(SpeedTrapSpeed(micro, 1), 0.0);
    RaceHeader.RaceTypeRadio = 1;
    RaceHeader.RollingDragRaceCheckBox = true;
    QVERIFY(qAbs(SpeedTrapSpeed(micro, 1) - 136.3636) < 0.001);

    // Best speed of the finished runs, and the rank of a run among the competitor's own runs on trap 2.
    RaceHeader = RaceHeaderType{};
    CompType comp;
    // Fills trap 2 only, so a call for trap 1 has to come back with nothing.
    auto trapRun = [](qint32 status, qint32 ms) {
        TimeType r;
        r.Status = status;
        r.StartOfSpeed[2] = TenOClock;
        r.EndOfSpeed[2] = TenOClock + ms;
        return r;
    };
    comp.Times = {trapRun(StatusFinished, 1000), trapRun(StatusFinished, 800), trapRun(StatusDNF, 500),
                  trapRun(StatusFinished, 1200)};
    // The best is the 800 ms run: 100 feet in 0.8 s are 125 feet per second, or 85.2273 mph. The
    // DNF was quicker through the trap, with 500 ms, but does not count.
    QVERIFY(qAbs(BestSpeed(comp, 2) - 85.2273) < 0.001);
    QCOMPARE(BestSpeed(comp, 1), 0.0);
    // Run numbers count from 1. Among the finished runs the order is 800, 1000, 1200 ms, so runs
    // 2, 1 and 4 get places 1, 2 and 3; the DNF and the fifth run, which does not exist, get 0.
    QCOMPARE(RunSpeedRank(comp, 2), 1);
    QCOMPARE(RunSpeedRank(comp, 1), 2);
    QCOMPARE(RunSpeedRank(comp, 4), 3);
    QCOMPARE(RunSpeedRank(comp, 3), 0);
    QCOMPARE(RunSpeedRank(comp, 5), 0);

    TimeType ints;
    QCOMPARE(LastIntermediate(ints), 0);
    ints.Int[3] = 5;
    ints.Int[7] = 9;
    // The highest one that is filled counts, whatever gaps lie below it.
    QCOMPARE(LastIntermediate(ints), 7);
}

void TestResults::SetEntryResultFromText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint32>("status");
    QTest::addColumn<qint32>("finish");
    // A finish that the tested function would not produce itself: a status word must change the
    // status and leave this time alone.
    const qint32 untouched = TenOClock + 777;
    QTest::newRow("dnf") << "dnf" << StatusDNF << untouched;
    QTest::newRow("F") << "F" << StatusDNF << untouched;
    QTest::newRow("s") << "s" << StatusDNS << untouched;
    QTest::newRow("DNS") << "DNS" << StatusDNS << untouched;
    QTest::newRow("q") << "q" << StatusDSQ << untouched;
    QTest::newRow("none") << "None" << StatusNone << untouched;
    QTest::newRow("empty") << "" << StatusNone << untouched;
    // Blanks around the word and small letters make no difference.
    QTest::newRow("DQ is a disqualification") << " dq " << StatusDSQ << untouched;
    QTest::newRow("DF is a DNF") << "df" << StatusDNF << untouched;
    QTest::newRow("time") << "1:23.4" << StatusFinished << TenOClock + 83400;
    // Digits without separators are read from the right: 45 hundredths, 23 seconds, 1 minute,
    // which is 83450 ms.
    QTest::newRow("digits as hhmmsshh") << "12345" << StatusFinished << TenOClock + 83450;
    // A typed zero is no result: the status is cleared, and the finish is set to the start, unlike
    // with an empty text, which leaves the finish as it was.
    QTest::newRow("zero") << "0" << StatusNone << TenOClock;
}

void TestResults::SetEntryResultFromText() {
    QFETCH(QString, text);
    QFETCH(qint32, status);
    QFETCH(qint32, finish);
    TimeType run;
    run.Status = StatusFinished;
    run.Start = TenOClock;
    run.Finish = TenOClock + 777;
    run.Int[1] = 5;
    ::SetEntryResultFromText(run, text);
    QCOMPARE(run.Status, status);
    QCOMPARE(run.Finish, finish);
    // The typed result is stored as a finish counted from the existing start, so the start and the
    // intermediates must come through unchanged.
    QCOMPARE(run.Start, TenOClock);
    QCOMPARE(run.Int[1], 5);
}

// ---- Texts ----

void TestResults::ResultTexts() {
    const QString blanks11(11, ' ');
    RaceHeader.RaceTypeRadio = 0;
    RaceHeader.SingleCourseOptionsRadio = 3;
    // One run of each kind, with one over an hour. The best of them, 83.45, is also the final
    // under option 3.
    const CompType comp = MakeComp({Fin(83456), Dns(), Fin(3723456), {StatusNone, 0, 0}, Dnf(), Dsq()});
    // Times are nine characters wide, status words and empty runs eleven. Lists that set these
    // texts side by side depend on the widths, so the blanks are part of what is compared.
    QCOMPARE(TimeEntryText(comp.Times[0]), QString("  1:23.45"));
    QCOMPARE(TimeEntryText(comp.Times[1]), QString("        DNS"));
    // From one hour on the hundredths are dropped, so the text still fits into nine characters.
    QCOMPARE(TimeEntryText(comp.Times[2]), QString("  1:02:03"));
    QCOMPARE(TimeEntryText(comp.Times[3]), blanks11);
    QCOMPARE(TimeEntryText(comp.Times[4]), QString("        DNF"));
    QCOMPARE(TimeEntryText(comp.Times[5]), QString("        DSQ"));
    TimeType backwards = comp.Times[0];
    backwards.Finish = backwards.Start - 10;
    // A finished run whose time comes out as nothing keeps the width of a time, nine blanks, not
    // the eleven of a run without a status.
    QCOMPARE(TimeEntryText(backwards), QString(9, ' '));

    QCOMPARE(ResultTimeText(comp, 1), QString("  1:23.45"));
    QCOMPARE(ResultTimeText(comp, 2), QString("        DNS"));
    QCOMPARE(ResultTimeText(comp, 7), blanks11);
    QCOMPARE(ResultTimeText(comp, FinalRun), QString("  1:23.45"));
    QCOMPARE(ResultTimeText(MakeComp({Fin(3723456)}), FinalRun), QString("  1:02:03"));
    QCOMPARE(ResultTimeText(MakeComp({Dnf()}), FinalRun), blanks11);

    QCOMPARE(ResultTimeTextWhole(comp, 1), QString("     1:23"));
    QCOMPARE(ResultTimeTextWhole(comp, 2), QString("        DNS"));
    QCOMPARE(ResultTimeTextWhole(comp, 4), blanks11);
    QCOMPARE(ResultTimeTextWhole(comp, FinalRun), QString("     1:23"));
    QCOMPARE(ResultTimeTextWhole(comp, 8), blanks11);

    // Canoe slalom shows runs under one hour as plain seconds, never the final.
    RaceHeader.CanoeSlalomCheckBox = true;
    QCOMPARE(TimeEntryText(comp.Times[0]), QString("    83.45"));
    // The run over an hour keeps its usual form even with canoe slalom on.
    QCOMPARE(TimeEntryText(comp.Times[2]), QString("  1:02:03"));
    QCOMPARE(ResultTimeText(comp, FinalRun), QString("  1:23.45"));
    RaceHeader.CanoeSlalomCheckBox = false;

    // Course runs.
    RaceHeader.RaceTypeRadio = 1;
    const CompType dual = MakeComp({Fin(50000, 0), Fin(52000, 1), Fin(49000, 0)});
    QCOMPARE(CourseRunResultText(dual, 1, 2), QString("    49.00"));
    QCOMPARE(CourseRunResultText(dual, 1, LatestCourseRun), QString("    49.00"));
    QCOMPARE(CourseRunResultText(dual, 2, 2), blanks11);
    QCOMPARE(CourseRunResultTextWhole(dual, 1, 2), QString("      :49"));
    // The whole-second text does not take LatestCourseRun and gives blanks, although the text with
    // hundredths above accepts it.
    QCOMPARE(CourseRunResultTextWhole(dual, 1, LatestCourseRun), blanks11);
    QCOMPARE(BestCourseRunResultText(dual, 1), QString("    49.00"));
    // Without a run on the course the text is empty and not a row of blanks, unlike
    // CourseRunResultText.
    QCOMPARE(BestCourseRunResultText(MakeComp({Fin(50000, 0)}), 2), QString());

    QCOMPARE(EntryCourseName(dual.Times[0]), QString("Red"));
    QCOMPARE(EntryCourseName(dual.Times[1]), QString("Blue"));
}

void TestResults::ResultWithRankMarks() {
    RaceHeader.RaceTypeRadio = 0;
    RaceHeader.SingleCourseOptionsRadio = 3;
    const int a = AddRacer("A", {Fin(83456), Fin(81000)});
    const int b = AddRacer("B", {Fin(80000), Dnf()});
    CompType& comp = Race.Comp[a];
    QCOMPARE(ResultWithRankText(comp, a, 1), QString("  1:23.45 (2)"));
    // A status word stands alone, without an empty pair of parentheses.
    QCOMPARE(ResultWithRankText(Race.Comp[b], b, 2), QString("        DNF"));
    // The final is the better run, 81.00, which is second to the 80.00 of B.
    QCOMPARE(ResultWithRankText(comp, a, FinalRun), QString("  1:21.00 (2)"));

    // The Oregon team scoring marks the runs that count for the team.
    RaceHeader.TeamScoringCheckBox = true;
    RaceHeader.TeamScoringMethodCombo = TeamScoringMethodItems().at(3);
    comp.TeamScore.Run1Counts = true;
    // The star takes the place of the blank before the parenthesis, so a marked text is no longer
    // than an unmarked one.
    QCOMPARE(ResultWithRankText(comp, a, 1), QString("  1:23.45*(2)"));
    QCOMPARE(ResultWithRankText(comp, a, 2), QString("  1:21.00 (1)"));
    // With another scoring method the flag is still set but no longer shown.
    RaceHeader.TeamScoringMethodCombo = TeamScoringMethodItems().at(1);
    QCOMPARE(ResultWithRankText(comp, a, 1), QString("  1:23.45 (2)"));

    RaceHeader.TeamScoringMethodCombo = TeamScoringMethodItems().at(3);
    RaceHeader.RaceTypeRadio = 1;
    // The second runs move to course 2. The mark has to follow the entry in the list: Run1Counts
    // belongs to run 1 on course 1, and not to run 1 on course 2.
    comp.Times[1].Course = 1;
    Race.Comp[b].Times[1].Course = 1;
    QCOMPARE(CourseRunResultWithRankText(comp, a, 1, 1), QString("  1:23.45*(2)"));
    QCOMPARE(CourseRunResultWithRankText(comp, a, 2, 1), QString("  1:21.00 (1)"));
    QCOMPARE(BestCourseRunWithRankText(comp, a, 1, BestCourseRun(comp, 1)), QString("  1:23.45*(2)"));
    // The only run of B on course 2 is the DNF, so that word is shown, without a place.
    QCOMPARE(BestCourseRunWithRankText(Race.Comp[b], b, 2, 1), QString("        DNF"));
}

void TestResults::TeamScoringTexts_data() {
    QTest::addColumn<int>("method");
    QTest::addColumn<QString>("totalKind");
    QTest::addColumn<QString>("numComps");
    QTest::addColumn<qint32>("score");
    QTest::addColumn<qint32>("numUsed");
    QTest::addColumn<qint32>("teamTotal");
    QTest::addColumn<QString>("scoreText");
    QTest::addColumn<QString>("totalText");

    // A team here has three scorers: with two used one is missing and shown as a ghost, with none
    // used three are, and a full team shows nothing.
    QTest::newRow("USCSA one ghost") << 4 << ""
                                     << "2" << 0 << 2 << 125000 << "1 Ghost"
                                     << "2:05.00";
    QTest::newRow("USCSA three ghosts") << 4 << ""
                                        << "2" << 0 << 0 << 125000 << "3 Ghosts"
                                        << "2:05.00";
    QTest::newRow("USCSA full team") << 4 << ""
                                     << "2" << 0 << 3 << 125000 << ""
                                     << "2:05.00";
    // A total beyond the field's 8 characters widens to the whole time instead of losing its hours.
    QTest::newRow("USCSA total over an hour") << 4 << ""
                                              << "2" << 0 << 3 << 3723450 << ""
                                              << "1:02:03.45";
    QTest::newRow("total time over ten hours") << 3 << "Total Time"
                                               << "2" << 0 << 0 << 36300000 << ""
                                               << "10:05:00.00";
    // Scores are kept in thousandths and cut to one decimal: 12345 gives 12.3, and 45678 gives
    // 45.6, not 45.7.
    QTest::newRow("Michigan") << 1 << ""
                              << "2" << 12345 << 0 << 45678 << "12.3"
                              << "45.6";
    QTest::newRow("Oregon, no score") << 3 << "Total Time"
                                      << "2" << 0 << 0 << 61000 << ""
                                      << "1:01.00";
    QTest::newRow("user: total points") << 0 << "Total Points"
                                        << "2" << 5000 << 0 << 17000 << "5"
                                        << "17";
    // The total is divided by the number of scorers: 121000 / 2 = 60500.
    QTest::newRow("user: average time") << 0 << "Average Time"
                                        << "2" << 0 << 0 << 121000 << ""
                                        << "1:00.50";
    // With "ALL" the divisor is the number of team members in the race, three here: 4500 / 3 =
    // 1500, shown as 1.50.
    QTest::newRow("user: average points over ALL") << 0 << "Average Points"
                                                   << "ALL" << 5000 << 0 << 4500 << "5"
                                                   << "1.50";
    // Places are plain numbers and are shown as stored, without the division by 1000 that points
    // get.
    QTest::newRow("user: lowest total of place") << 0 << "Lowest Total of Place"
                                                 << "2" << 7 << 0 << 19 << "7"
                                                 << "19";
    // A divisor of 0 must give an empty text, not a division by zero.
    QTest::newRow("user: average over no members") << 0 << "Average Time"
                                                   << "0" << 0 << 0 << 121000 << ""
                                                   << "";
}

void TestResults::TeamScoringTexts() {
    QFETCH(int, method);
    QFETCH(QString, totalKind);
    QFETCH(QString, numComps);
    QFETCH(qint32, score);
    QFETCH(qint32, numUsed);
    QFETCH(qint32, teamTotal);
    QFETCH(QString, scoreText);
    QFETCH(QString, totalText);
    // Three members of the team in the list, for "ALL".
    AddRacer("1", {}, "", "", "", "Red");
    AddRacer("2", {}, "", "", "", "Red");
    AddRacer("3", {}, "", "", "", "Red");
    RaceHeader.TeamScoringMethodCombo = TeamScoringMethodItems().at(method);
    RaceHeader.TeamScoreTotalAverageCombo = totalKind;
    RaceHeader.TeamScoreNumCompsCombo = numComps;
    CompType& comp = Race.Comp[1];
    comp.TeamScore.Score = score;
    comp.TeamScore.NumUsed = numUsed;
    comp.TeamScore.TeamTotal = teamTotal;
    comp.TeamScore.TeamRank = 2;

    // Everything is filled in already, but with team scoring off all three texts stay empty.
    QCOMPARE(CompetitorTeamScoreText(comp), QString());
    QCOMPARE(TeamTotalText(comp), QString());
    QCOMPARE(TeamRankText(comp), QString());
    RaceHeader.TeamScoringCheckBox = true;
    QCOMPARE(CompetitorTeamScoreText(comp), scoreText);
    QCOMPARE(TeamTotalText(comp), totalText);
    QCOMPARE(TeamRankText(comp), QString("2"));
    // A team without a rank shows no total either, even though the total is still stored.
    comp.TeamScore.TeamRank = 0;
    QCOMPARE(TeamTotalText(comp), QString());
    QCOMPARE(TeamRankText(comp), QString());
}

QTEST_GUILESS_MAIN(TestResults)
#include "tst_results.moc"
