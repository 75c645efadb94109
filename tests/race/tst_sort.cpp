// Orderings of the competitor list: stability, result keys and their sentinels, bibs, numbers or texts,
// speeds, splits, stretches, reversal, random order and the Bibbo rule.

#include "race/Lib.h"
#include "race/RaceHeader.h"
#include "race/Sort.h"

#include "platform/Clock.h"

#include <QtTest>

namespace {

// Times of day are milliseconds since midnight: 10 * 3600 * 1000 = 36000000.
constexpr qint32 TenOClock = 36000000;

// Fixes the start at 10:00 and puts the finish ms later, so the run's result is exactly ms:
// Finished(61000) is a result of 61 seconds.
TimeType Finished(qint32 ms, qint32 course = 0) {
    TimeType run;
    run.Status = StatusFinished;
    run.Course = course;
    run.Start = TenOClock;
    run.Finish = TenOClock + ms;
    return run;
}

// Leaves start, finish and course at their defaults, so the status alone has to decide the key.
TimeType WithStatus(qint32 status) {
    TimeType run;
    run.Status = status;
    return run;
}

// The list is 1-based, hence the increment before the slot is used; the slot is reset first so
// nothing of an earlier competitor survives. The returned reference names the slot, not the
// person: after a sort it shows whoever landed there, so set fields and compare keys through it
// before sorting.
CompType& AddRacer(const QString& bib, const QVector<TimeType>& runs = {}) {
    const int slot = ++Race.NumComps;
    CompType& comp = Race.Comp[slot];
    comp = CompType{};
    comp.Bib = bib;
    comp.Times = runs;
    return comp;
}

// Reads the list order as bibs, which is how these tests see who moved where. A negative last
// stands for the end of the list, so Bibs() gives everyone.
QStringList Bibs(int first = 1, int last = -1) {
    if (last < 0)
        last = Race.NumComps;
    QStringList bibs;
    for (int i = first; i <= last; ++i)
        bibs << Race.Comp[i].Bib;
    return bibs;
}

void AddBibs(const QStringList& bibs) {
    for (const QString& bib : bibs)
        AddRacer(bib);
}

} // namespace

// QtTest runs the private slots as tests, except init and those ending in _data, which supply the
// rows for the test of the same name. A new row needs one value per column, in the order the
// columns were added.
class TestSort : public QObject {
    Q_OBJECT
private slots:
    // Called by QtTest before every test function and again before every data row, so no row sees
    // the competitors of the one before.
    void init();

    void ResultSentinelOrder_data();
    void ResultSentinelOrder();
    void HourResultsKeepTheirHundredths();
    void DualCourseKeysUseCourseRuns();
    void FinalKeys();
    void EqualKeysKeepTheirOrder();
    void ManyEqualKeysKeepTheirOrder();
    void OnlyTheStretchMoves();
    void StretchOfOneSetsKeysAndTrims();

    void BibOrder_data();
    void BibOrder();
    void BibSortTrimsAndMarksChanged();
    void NumbersOrTexts_data();
    void NumbersOrTexts();
    void KeyedOrderings_data();
    void KeyedOrderings();
    void Speed();
    void Intermediate();
    void ReverseAndRandom();

    void Bibbo_data();
    void Bibbo();
    void BibboReadsTheWindowChoices();
};

// The race, its header and the Bibbo choices are globals, so each test starts by putting them
// back. Single course with option 1 is the base setting; tests that need another one change the
// header themselves. Tests that check for leftover keys plant them in SortKeys first.
void TestSort::init() {
    ClearRace(Race);
    RaceHeader = RaceHeaderType{};
    RaceHeader.RaceTypeRadio = 0;
    RaceHeader.SingleCourseOptionsRadio = 1;
    BibboChoice = BibboChoiceType{};
}

// ---- Results ----

void TestSort::ResultSentinelOrder_data() {
    QTest::addColumn<bool>("ascending");
    QTest::addColumn<QStringList>("expected");
    // "none" has no runs and "zero" has a run without a status; both get KeyNone, so they stay in
    // the order in which they were added.
    QTest::newRow("best first") << true << QStringList{"59", "60", "61", "DNS", "DNF", "DSQ", "none", "zero"};
    // Not the exact mirror of the row above: "none" still precedes "zero", because a descending
    // sort keeps ties in list order too.
    QTest::newRow("worst first") << false << QStringList{"none", "zero", "DSQ", "DNF", "DNS", "61", "60", "59"};
}

void TestSort::ResultSentinelOrder() {
    QFETCH(bool, ascending);
    QFETCH(QStringList, expected);
    AddRacer("61", {Finished(61000)});
    AddRacer("DNS", {WithStatus(StatusDNS)});
    AddRacer("none");
    AddRacer("59", {Finished(59000)});
    AddRacer("DSQ", {WithStatus(StatusDSQ)});
    AddRacer("zero", {WithStatus(StatusNone)});
    AddRacer("DNF", {WithStatus(StatusDNF)});
    AddRacer("60", {Finished(60000)});
    // A stale key far behind the eight competitors; the sort has to clear it as well, not just the
    // slots it uses.
    SortKeys[5050] = 99;
    SortByResult(1, 1, Race.NumComps, ascending);
    QCOMPARE(Bibs(), expected);
    // The keys moved with the competitors; every other key was cleared.
    for (int i = 1; i <= Race.NumComps; ++i)
        QCOMPARE(SortKeys[i], ResultKey(Race.Comp[i], 1));
    QCOMPARE(SortKeys[Race.NumComps + 1], 0);
    QCOMPARE(SortKeys[5050], 0);
    // Slot of DNS: three finishers come before it when ascending (slot 4); none, zero, DSQ and DNF
    // come before it when descending (slot 5).
    const int first = ascending ? 4 : 5;
    QCOMPARE(SortKeys[first], KeyDNS);
    QCOMPARE(SortKeys[ascending ? 5 : 4], KeyDNF);
    QCOMPARE(SortKeys[ascending ? 6 : 3], KeyDSQ);
    QCOMPARE(SortKeys[ascending ? 7 : 1], KeyNone);
}

void TestSort::HourResultsKeepTheirHundredths() {
    // Shown without decimals, both read 1:00:00; the keys still tell them apart.
    AddRacer("slower", {Finished(3600560)});
    // 440 ms faster than "slower" but added after it, so a key cut to whole seconds would tie the
    // two and leave them in the wrong order.
    AddRacer("faster", {Finished(3600120)});
    AddRacer("hours", {Finished(7200000)});
    FillResultKeys(1);
    QCOMPARE(SortKeys[1], 3600560);
    QCOMPARE(SortKeys[2], 3600120);
    SortByResult(1, 1, 3, true);
    QCOMPARE(Bibs(), (QStringList{"faster", "slower", "hours"}));
}

void TestSort::DualCourseKeysUseCourseRuns() {
    RaceHeader.RaceTypeRadio = 1;
    RaceHeader.DualCourseOptionsRadio = 1;
    // A's first run on course 1 is slow, its second fast; B's only run there is in between.
    CompType& a = AddRacer("A", {Finished(55000, 0), Finished(40000, 1), Finished(48000, 0)});
    CompType& b = AddRacer("B", {Finished(50000, 1), Finished(50000, 0)});
    AddRacer("C", {Finished(30000, 1)});
    QCOMPARE(ResultKey(a, 1), 55000);
    QCOMPARE(ResultKey(b, 1), 50000);
    // C does have a run, but on course 1, while run 1 of a dual race looks at course 0; its 30000
    // must not leak into this key.
    QCOMPARE(ResultKey(Race.Comp[3], 1), KeyNone);
    QCOMPARE(ResultKey(a, 2), 40000);
    // With option 2, A's 48000 on course 0 replaces its first run there, 55000. That puts A ahead
    // of B's 50000, while option 1 puts B ahead.
    RaceHeader.DualCourseOptionsRadio = 2;
    QCOMPARE(ResultKey(a, 1), 48000);
    SortByResult(1, 1, 3, true);
    QCOMPARE(Bibs(), (QStringList{"A", "B", "C"}));
    RaceHeader.DualCourseOptionsRadio = 1;
    // Starts from A, B, C and must recompute the keys under option 1: B 50000, A 55000, C without
    // a result. A is in slot 2 from here on, which is why the next check reads Race.Comp[2].
    SortByResultGuarded(1, 1, 3, true);
    QCOMPARE(Bibs(), (QStringList{"B", "A", "C"}));
    // Run 3 of a dual race is the competitor's third entry.
    QCOMPARE(ResultKey(Race.Comp[2], 3), 48000);
}

void TestSort::FinalKeys() {
    RaceHeader.SingleCourseOptionsRadio = 5; // average of best 2: 60505 is kept to the millisecond
    // (60000 + 61010) / 2 = 60505 against (60000 + 61000) / 2 = 60500 for racer 3: the finals
    // differ by 5 ms, less than a hundredth, and the later entry must still win.
    AddRacer("1", {Finished(60000), Finished(61010)});
    // One finished run is not enough for an average of two, so this racer gets no final and sorts
    // last.
    AddRacer("2", {Finished(60000), WithStatus(StatusDNF)});
    AddRacer("3", {Finished(60000), Finished(61000)});
    FillResultKeys(FinalRun);
    QCOMPARE(SortKeys[1], 60505);
    QCOMPARE(SortKeys[2], KeyNone);
    QCOMPARE(SortKeys[3], 60500);
    SortByResult(FinalRun, 1, 3, true);
    QCOMPARE(Bibs(), (QStringList{"3", "1", "2"}));
    // Slot 1 now holds racer 3, who has two runs; asking for a seventh gives KeyNone rather than
    // reading past the end of its runs.
    QCOMPARE(ResultKey(Race.Comp[1], 7), KeyNone);
}

void TestSort::EqualKeysKeepTheirOrder() {
    // Paired with the teams by index: racer 1 is B/x, 2 is A/y, 3 is B/y, 4 is A/x and 5 is B/x.
    const QStringList classes{"B", "A", "B", "A", "B"};
    const QStringList teams{"x", "y", "y", "x", "x"};
    for (int i = 0; i < 5; ++i) {
        CompType& comp = AddRacer(QString::number(i + 1), {Finished(60000)});
        comp.Class = classes[i];
        comp.Team = teams[i];
    }
    SortByResult(1, 1, 5, true);
    QCOMPARE(Bibs(), (QStringList{"1", "2", "3", "4", "5"}));
    // Descending must not be done by sorting ascending and reversing the list, since that would
    // turn the ties round to 5, 4, 3, 2, 1.
    SortByResult(1, 1, 5, false);
    QCOMPARE(Bibs(), (QStringList{"1", "2", "3", "4", "5"}));
    // By class, then by team: the class order stays within each team.
    SortByClass(1, 5, true);
    QCOMPARE(Bibs(), (QStringList{"2", "4", "1", "3", "5"}));
    SortByTeam(1, 5, true);
    QCOMPARE(Bibs(), (QStringList{"4", "1", "5", "2", "3"}));
    // Sorting an already sorted list again must leave it as it is.
    SortByTeam(1, 5, true);
    QCOMPARE(Bibs(), (QStringList{"4", "1", "5", "2", "3"}));
    // Class B comes first now, and within it 1, 5, 3 is the order left by the team sort, not the
    // order of entry.
    SortByClass(1, 5, false);
    QCOMPARE(Bibs(), (QStringList{"1", "5", "3", "4", "2"}));
}

void TestSort::ManyEqualKeysKeepTheirOrder() {
    // Enough competitors that an unstable sort would show: three results, each shared by 20 of them.
    for (int i = 1; i <= 60; ++i)
        AddRacer(QString::number(i), {Finished(60000 + (i * 7 % 3) * 1000)});
    // The descending pass starts from the ascending result. That still works as a check, because
    // within a group of equal results the bibs are rising at that point.
    for (bool ascending : {true, false}) {
        SortByResult(1, 1, 60, ascending);
        for (int i = 2; i <= 60; ++i) {
            const CompType& before = Race.Comp[i - 1];
            const CompType& after = Race.Comp[i];
            if (ResultTime(before, 1) == ResultTime(after, 1))
                QVERIFY2(before.Bib.toInt() < after.Bib.toInt(), qPrintable(before.Bib + " / " + after.Bib));
            else
                QCOMPARE(ResultTime(before, 1) < ResultTime(after, 1), ascending);
        }
    }
}

void TestSort::OnlyTheStretchMoves() {
    // Entered slowest first, so any stretch that is sorted ascending visibly changes.
    for (int ms : {65000, 64000, 63000, 62000, 61000})
        AddRacer(QString::number(ms / 1000), {Finished(ms)});
    // Marks the record of bib 64, which goes from slot 2 to slot 4 when slots 2 to 4 are sorted.
    Race.Comp[2].Times[0].Int[4] = 77; // a whole record moves, runs and all
    Race.Comp[2].FirstName = "Mid";
    SortByResult(1, 2, 4, true);
    QCOMPARE(Bibs(), (QStringList{"65", "62", "63", "64", "61"}));
    QCOMPARE(Race.Comp[4].FirstName, QString("Mid"));
    QCOMPARE(Race.Comp[4].Times[0].Int[4], 77);
    QCOMPARE(SortKeys[2], 62000);
    // Slot 1 lies outside the stretch and does not move, yet its key is set: result keys are
    // filled for the whole list.
    QCOMPARE(SortKeys[1], 65000);
    // One competitor, an empty or reversed stretch, or one outside the list change nothing.
    const QStringList before = Bibs();
    // Descending on purpose in these calls: slots 2 to 4 are ascending now, so a stretch wrongly
    // accepted would show up as a changed order. Slot 0 is outside because the list starts at 1.
    SortByResult(1, 3, 3, false);
    SortByResult(1, 4, 2, false);
    SortByBib(0, 3, false);
    SortByBib(1, 5051, false);
    ReverseOrder(2, 2);
    QCOMPARE(Bibs(), before);
}

void TestSort::StretchOfOneSetsKeysAndTrims() {
    // Nothing can move, but the keyed orderings still clear and set the keys, and the bib sort still trims.
    AddRacer("1", {Finished(61000), Finished(62000)});
    AddRacer(" 7 ", {Finished(60000)});
    // Fills every key with junk, so that a 0 afterwards proves clearing and not just an untouched
    // array.
    SortKeys.fill(99);
    SortByNumberOfRuns(2, 2, true);
    QCOMPARE(SortKeys[2], 1);
    // Number-of-runs keys are set for the stretch alone; slot 1 has two runs but is outside, so
    // its key is cleared and stays 0.
    QCOMPARE(SortKeys[1], 0);
    QCOMPARE(SortKeys[5050], 0);
    Race.Comp[2].Member = "12.5";
    SortByMemberNumber(2, 2, true);
    // Member numbers become keys in hundredths: 12.5 * 100 = 1250.
    QCOMPARE(SortKeys[2], 1250);
    SortKeys.fill(99);
    // Run 1, from start (S) to finish (F), ascending (A). The key is therefore the full run time.
    SortByIntermediate(2, 2, "1SFA");
    QCOMPARE(SortKeys[1], 61000); // the split keys cover the whole list
    QCOMPARE(SortKeys[2], 60000);
    SortByBib(2, 2, true);
    QCOMPARE(Bibs(), (QStringList{"1", "7"}));
    // Trimming " 7 " changed the stored bib, so the competitor is stamped as changed; racer 1 is
    // outside the stretch and keeps a stamp of 0.
    QVERIFY(Race.Comp[2].ChangeStamp != 0);
    QCOMPARE(Race.Comp[1].ChangeStamp, qint64(0));
}

// ---- Bibs, numbers and texts ----

void TestSort::BibOrder_data() {
    QTest::addColumn<QStringList>("bibs");
    QTest::addColumn<bool>("ascending");
    QTest::addColumn<QStringList>("expected");
    // Length decides before content, which makes plain numbers sort by value. A1 has two
    // characters, so it follows 12 but precedes 100.
    QTest::newRow("numbers by value, shorter first")
        << QStringList{"12", "7", "A1", "100"} << true << QStringList{"7", "12", "A1", "100"};
    QTest::newRow("descending") << QStringList{"12", "7", "A1", "100"} << false << QStringList{"100", "A1", "12", "7"};
    // Equal lengths are compared by character code, where capitals come before small letters.
    QTest::newRow("case counts") << QStringList{"b2", "B2", "B1"} << true << QStringList{"B1", "B2", "b2"};
    // Cut to four characters, 12345 and 12344 would both read 1234, tie in order of entry and land
    // before 9999.
    QTest::newRow("longer than 4 is not cut")
        << QStringList{"12345", "9999", "12344", "1"} << true << QStringList{"1", "9999", "12344", "12345"};
}

void TestSort::BibOrder() {
    QFETCH(QStringList, bibs);
    QFETCH(bool, ascending);
    QFETCH(QStringList, expected);
    AddBibs(bibs);
    SortByBib(1, Race.NumComps, ascending);
    QCOMPARE(Bibs(), expected);
}

void TestSort::BibSortTrimsAndMarksChanged() {
    AddBibs({"12", " 7", "3 ", "5"});
    AddRacer("  9"); // outside the stretch: neither trimmed nor marked
    // Taken before the sort and compared as a difference, so the test does not depend on what the
    // counter held beforehand.
    const qint32 sequence = ChangeSequence;
    // Compared as stored: the trailing blank of "3 " puts it after the two-digit bibs.
    SortByBib(1, 4, true);
    // Keys as stored: "5" has one character and leads; " 7", "12" and "3 " have two, and a blank
    // sorts before the digits. Trimming comes after the ordering, so a second sort would give 3,
    // 5, 7, 12.
    QCOMPARE(Bibs(), (QStringList{"5", "7", "12", "3", "  9"}));
    QVERIFY(Race.Comp[2].ChangeStamp != 0);
    QVERIFY(Race.Comp[4].ChangeStamp != 0);
    QCOMPARE(Race.Comp[1].ChangeStamp, qint64(0));
    QCOMPARE(Race.Comp[3].ChangeStamp, qint64(0));
    QCOMPARE(Race.Comp[5].ChangeStamp, qint64(0));
    // Two bibs were trimmed, so the counter moves by two; sorting alone marks nobody as changed.
    QCOMPARE(ChangeSequence, sequence + 2);
    QCOMPARE(LastChangeStamp, std::max(Race.Comp[2].ChangeStamp, Race.Comp[4].ChangeStamp));
}

void TestSort::NumbersOrTexts_data() {
    QTest::addColumn<bool>("custom");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("member numbers") << false << QStringList{"10", "9", "100"} << QStringList{"9", "10", "100"};
    // A single value that is no number turns the whole column into texts, so 100 now comes before
    // 9.
    QTest::newRow("member texts") << false << QStringList{"10", "9", "100", "A5"}
                                  << QStringList{"10", "100", "9", "A5"};
    QTest::newRow("member decimals and signs")
        << false << QStringList{"2.55", "-1", "3", "2.5"} << QStringList{"-1", "2.5", "2.55", "3"};
    QTest::newRow("member texts keep case") << false << QStringList{"b", "A", "a"} << QStringList{"A", "a", "b"};
    // An empty value does not switch the column to texts; it sorts as 0, between -2 and 5.
    QTest::newRow("custom empty counts as 0") << true << QStringList{"5", "", "-2"} << QStringList{"-2", "", "5"};
    // Without upper-casing, C would come before a and b. A and a become equal and keep their order
    // of entry.
    QTest::newRow("custom texts upper-cased")
        << true << QStringList{"b", "A", "a", "C"} << QStringList{"A", "a", "b", "C"};
}

// Each value doubles as the racer's bib, so the order of the bibs directly shows the order of the
// values.
void TestSort::NumbersOrTexts() {
    QFETCH(bool, custom);
    QFETCH(QStringList, values);
    QFETCH(QStringList, expected);
    for (const QString& value : values) {
        CompType& comp = AddRacer(value);
        if (custom)
            comp.Custom[4] = value;
        else
            comp.Member = value;
    }
    if (custom)
        SortByCustom(4, 1, Race.NumComps, true);
    else
        SortByMemberNumber(1, Race.NumComps, true);
    QCOMPARE(Bibs(), expected);
    SortByCustom(7, 1, Race.NumComps, false); // no such field: nothing moves
    QCOMPARE(Bibs(), expected);
}

void TestSort::KeyedOrderings_data() {
    QTest::addColumn<QString>("ordering");
    QTest::addColumn<bool>("ascending");
    QTest::addColumn<QStringList>("expected");
    // Racers (see KeyedOrderings): bib, age, runs, team rank, USSA team rank, assigned start, start, finish.
    //   a  30  2 runs  rank 2  USSA 0  assigned 10:02  start 10:01  finish 10:05
    //   b  25  0 runs  rank 0  USSA 2  -              -            -
    //   c  40  1 run   rank 1  USSA 1  assigned 10:01  start 0      finish 10:03
    QTest::newRow("age") << "age" << true << QStringList{"b", "a", "c"};
    QTest::newRow("age descending") << "age" << false << QStringList{"c", "a", "b"};
    QTest::newRow("number of runs") << "runs" << true << QStringList{"b", "c", "a"};
    // Rank 0 means no rank here and goes behind the ranked ones; the USSA ordering below treats 0
    // as an ordinary number and puts it first.
    QTest::newRow("team rank: none last") << "teamrank" << true << QStringList{"c", "a", "b"};
    QTest::newRow("team rank descending: none first") << "teamrank" << false << QStringList{"b", "a", "c"};
    QTest::newRow("USSA team rank: 0 first") << "ussa" << true << QStringList{"a", "c", "b"};
    QTest::newRow("assigned start") << "assigned" << true << QStringList{"c", "a", "b"};
    // b has no runs and c has a start of 0; both count as having no start and keep their list
    // order behind a.
    QTest::newRow("start: none last") << "start" << true << QStringList{"a", "b", "c"};
    QTest::newRow("finish") << "finish" << true << QStringList{"c", "a", "b"};
    QTest::newRow("name") << "name" << true << QStringList{"c", "b", "a"};
    QTest::newRow("gender") << "gender" << true << QStringList{"a", "c", "b"};
    // Distances compare as text: descending gives 5K, 15K, 10K, not 15K first.
    QTest::newRow("distance") << "distance" << false << QStringList{"c", "b", "a"};
    QTest::newRow("city") << "city" << true << QStringList{"b", "a", "c"};
}

void TestSort::KeyedOrderings() {
    QFETCH(QString, ordering);
    QFETCH(bool, ascending);
    QFETCH(QStringList, expected);
    auto run = [](qint32 assigned, qint32 start, qint32 finish) {
        TimeType r;
        r.AssignedStart = assigned;
        r.Start = start;
        r.Finish = finish;
        return r;
    };
    const qint32 minute = 60000;
    // The second run is empty but still counts for the number of runs, which gives a its 2.
    CompType& a =
        AddRacer("a", {run(TenOClock + 2 * minute, TenOClock + minute, TenOClock + 5 * minute), run(0, 0, 0)});
    a.Age = 30;
    a.TeamScore.TeamRank = 2;
    a.LastName = "Zed";
    a.Gender = "F";
    a.Distance = "10K";
    a.AddressData.City = "Lyon";
    CompType& b = AddRacer("b");
    b.Age = 25;
    b.USSATeamRank = 2;
    b.LastName = "Moe";
    b.Gender = "M";
    b.Distance = "15K";
    b.AddressData.City = "Bern";
    CompType& c = AddRacer("c", {run(TenOClock + minute, 0, TenOClock + 3 * minute)});
    c.Age = 40;
    c.TeamScore.TeamRank = 1;
    c.USSATeamRank = 1;
    c.LastName = "Abe";
    c.Gender = "F";
    c.Distance = "5K";
    c.AddressData.City = "Oslo";
    const int last = Race.NumComps;
    if (ordering == "age")
        SortByAge(1, last, ascending);
    else if (ordering == "runs")
        SortByNumberOfRuns(1, last, ascending);
    else if (ordering == "teamrank")
        SortByTeamRank(1, last, ascending);
    else if (ordering == "ussa")
        SortUSSATeamResults(1, last, ascending);
    else if (ordering == "assigned")
        SortByAssignedStart(1, 1, last, ascending);
    else if (ordering == "start")
        SortByStartRun1(1, 1, last, ascending);
    else if (ordering == "finish")
        SortByFinishTODRun1(1, 1, last, ascending);
    else if (ordering == "name") {
        RaceHeader.NameFormatRadio = 1;
        SortByName(1, last, ascending);
    } else if (ordering == "gender")
        SortByGender(1, last, ascending);
    else if (ordering == "distance")
        SortByDistance(1, last, ascending);
    else if (ordering == "city")
        SortByCity(1, last, ascending);
    QCOMPARE(Bibs(), expected);
}

// ---- Speed, split, reversal, random ----

void TestSort::Speed() {
    Race.Intermediates.NumST = 1;
    // The trap length is the same for everyone, so less time through it means more speed: 900 ms
    // beats 1200 ms.
    Race.Intermediates.STLength[1] = 10000;
    auto through = [](qint32 ms) {
        TimeType run = Finished(60000);
        run.StartOfSpeed[1] = TenOClock;
        run.EndOfSpeed[1] = TenOClock + ms;
        return run;
    };
    AddRacer("slow", {through(1200)});
    AddRacer("none", {Finished(60000)});
    AddRacer("fast", {through(1000), through(900)});
    // For speeds, true means fastest first, so the larger key leads, unlike the result sort. A
    // racer without a trap time has key 0 and comes last.
    SortBySpeed(1, 3, 1, true);
    QCOMPARE(Bibs(), (QStringList{"fast", "slow", "none"}));
    // The key is the speed times 1000, cut to an integer, which keeps three decimals of it.
    QCOMPARE(SortKeys[1], qint32(BestSpeed(Race.Comp[1], 1) * 1000));
    QCOMPARE(SortKeys[3], 0);
    SortBySpeed(1, 3, 1, false);
    QCOMPARE(Bibs(), (QStringList{"none", "slow", "fast"}));
}

void TestSort::Intermediate() {
    // Int holds a time of day, not a duration, and 0 stands for no intermediate time.
    auto split = [](qint32 int2) {
        TimeType run = Finished(60000);
        run.Int[2] = int2;
        return run;
    };
    AddRacer("no int", {split(0)});
    AddRacer("20", {split(TenOClock + 20000)});
    AddRacer("before start", {split(TenOClock - 5)});
    AddRacer("10", {split(TenOClock + 10000)});
    AddRacer("no runs");
    // The code reads run 1, from start (S) to intermediate 2, ascending (A). Racer "10" gets
    // 10:00:10 - 10:00:00 = 10000; a split that would be negative, such as the -5 of "before
    // start", counts as none.
    SortByIntermediate(1, 5, "1S2A");
    QCOMPARE(Bibs(), (QStringList{"10", "20", "no int", "before start", "no runs"}));
    QCOMPARE(SortKeys[1], 10000);
    QCOMPARE(SortKeys[3], KeyNone);
    // D sorts descending: those without a split come first, in the order they already had, then 20
    // and 10.
    SortByIntermediate(1, 5, "1S2D");
    QCOMPARE(Bibs(), (QStringList{"no int", "before start", "no runs", "20", "10"}));
    // Run 2 does not exist for anyone: all keys equal, nothing moves.
    SortByIntermediate(1, 5, "2S2A");
    QCOMPARE(Bibs(), (QStringList{"no int", "before start", "no runs", "20", "10"}));
    // A code of another length sorts nothing.
    SortByIntermediate(1, 5, "1S2");
    SortByIntermediate(1, 5, "1S2AX");
    QCOMPARE(Bibs(), (QStringList{"no int", "before start", "no runs", "20", "10"}));
    // Intermediate 2 to the finish.
    SortByIntermediate(1, 5, "12FA");
    QCOMPARE(Bibs(), (QStringList{"20", "10", "before start", "no int", "no runs"}));
}

void TestSort::ReverseAndRandom() {
    AddBibs({"1", "2", "3", "4", "5", "6"});
    SortKeys.fill(5);
    ReverseOrder(1, 1);
    QCOMPARE(Bibs(), (QStringList{"1", "2", "3", "4", "5", "6"}));
    ReverseOrder(1, 2);
    QCOMPARE(Bibs(), (QStringList{"2", "1", "3", "4", "5", "6"}));
    // Five slots, an odd number: 1, 3, 4, 5, 6 turns into 6, 5, 4, 3, 1 and the middle one stays
    // put.
    ReverseOrder(2, 6);
    QCOMPARE(Bibs(), (QStringList{"2", "6", "5", "4", "3", "1"}));
    QCOMPARE(SortKeys[1], 5); // keys are not touched

    // A fixed seed makes a failure repeatable. The checks below do not rely on a particular
    // shuffle, just on who is in the stretch and on rising keys.
    SetRandomSeed(7);
    SortRandom(2, 5);
    const QStringList shuffled = Bibs();
    QCOMPARE(shuffled.first(), QString("2"));
    QCOMPARE(shuffled.last(), QString("1"));
    // QStringList counts from 0, so mid(1, 4) is slots 2 to 5. Sorting them shows that nobody was
    // lost or doubled.
    QStringList middle = shuffled.mid(1, 4);
    middle.sort();
    QCOMPARE(middle, (QStringList{"3", "4", "5", "6"}));
    for (int i = 2; i <= 5; ++i) {
        QVERIFY(SortKeys[i] >= 0 && SortKeys[i] <= 2147483639);
        if (i > 2)
            QVERIFY(SortKeys[i - 1] <= SortKeys[i]);
    }
    // Slots 1 and 6 held 5 before; the random sort clears keys outside its stretch, whereas the
    // reversal left them alone.
    QCOMPARE(SortKeys[1], 0);
    QCOMPARE(SortKeys[6], 0);
}

// ---- Bibbo on First ----

void TestSort::Bibbo_data() {
    QTest::addColumn<int>("racers");
    QTest::addColumn<int>("withResult");    // the first ones of the list have run-1 results
    QTest::addColumn<QVector<int>>("ties"); // racers (1-based) whose result equals the 15th best
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("expand");
    QTest::addColumn<int>("reversed");

    // More are asked for than there are: the seven with a result are reversed and the three DNFs
    // stay behind them.
    QTest::newRow("15 of 10: all with a result") << 10 << 7 << QVector<int>{} << 15 << false << 7;
    // Racers 16 and 17 share the time of the 15th, so expanding moves the cut from 15 to 17.
    QTest::newRow("ties at the cut, expanded") << 20 << 20 << QVector<int>{16, 17} << 15 << true << 17;
    QTest::newRow("ties at the cut, not expanded") << 20 << 20 << QVector<int>{16, 17} << 15 << false << 15;
    // The 14th ties with the 15th but is already inside the cut, so there is nothing to expand.
    QTest::newRow("tie before the cut only") << 20 << 20 << QVector<int>{14} << 15 << true << 15;
    // All six are DNF and so tie with one another; expanding takes in the whole list. Without
    // expanding, in the next row, one racer is reversed, which changes nothing.
    QTest::newRow("nobody has a result, expanded") << 6 << 0 << QVector<int>{} << 15 << true << 6;
    QTest::newRow("nobody has a result") << 6 << 0 << QVector<int>{} << 15 << false << 1;
    QTest::newRow("number below the stretch") << 10 << 10 << QVector<int>{} << 3 << true << 3;
    QTest::newRow("number one short of the stretch") << 10 << 10 << QVector<int>{} << 9 << true << 9;
}

void TestSort::Bibbo() {
    QFETCH(int, racers);
    QFETCH(int, withResult);
    QFETCH(QVector<int>, ties);
    QFETCH(int, number);
    QFETCH(bool, expand);
    QFETCH(int, reversed);
    // Added worst first, so the run-1 order is the reverse of the list; racer i (1-based in the run-1 order)
    // has 60 + i seconds, the ties take the 15th best's time.
    for (int i = racers; i >= 1; --i) {
        QVector<TimeType> runs;
        if (i <= withResult)
            runs << Finished(ties.contains(i) ? 60000 + 15 * 1000 : 60000 + i * 1000);
        else
            runs << WithStatus(StatusDNF);
        AddRacer(QString::number(i), runs);
    }
    // Expected: the first `reversed` of the run-1 order in reverse, then the rest in run-1 order.
    SortByResult(1, 1, racers, true);
    // Read back instead of assuming 1, 2, 3: tied racers and DNFs keep their order of entry, which
    // is worst first. With ties at 16 and 17 the run-1 order has 14, 17, 16, 15, 18.
    const QStringList inOrder = Bibs();
    QStringList expected;
    for (int i = reversed - 1; i >= 0; --i)
        expected << inOrder[i];
    expected << inOrder.mid(reversed);
    SortBibboWith(1, racers, number, expand);
    QCOMPARE(Bibs(), expected);
}

void TestSort::BibboReadsTheWindowChoices() {
    for (int i = 20; i >= 1; --i)
        AddRacer(QString::number(i), {Finished(60000 + i * 1000)});
    BibboChoice.NumberText = QString(); // the empty item means 15
    BibboChoice.ExpandForTies = false;
    SortBibbo(1, 20);
    QCOMPARE(Bibs().mid(0, 3), (QStringList{"15", "14", "13"}));
    // Index 14 is the last of the fifteen reversed racers, the winner; index 15 is the first racer
    // left in run-1 order.
    QCOMPARE(Bibs().mid(14, 2), (QStringList{"1", "16"}));
    BibboChoice.NumberText = "3";
    // Starts from the list left by the first call, with 15 in front. Getting 3, 2, 1, 4 shows that
    // the run-1 order is worked out anew and not taken from the current list.
    SortBibbo(1, 20);
    QCOMPARE(Bibs().mid(0, 4), (QStringList{"3", "2", "1", "4"}));
}

// Provides a main with a QCoreApplication, so no display is needed. The moc include has to follow
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestSort)
#include "tst_sort.moc"
