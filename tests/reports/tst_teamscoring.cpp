// Team scoring over small blocks worked out by hand: each method's competitor scores, counted marks, team totals
// and ranks (ties, DNF, DSQ, DNS, missing runs, members out of list order, teams short of members); the USCSA
// ghosts, the REDOZU table, the block selection, team names that differ only in blanks, oversized inputs; the
// tick that computes only after a change; the points table and its file.

#include "race/GeneralLib.h"
#include "race/GeneralLibResults.h"
#include "race/Lib.h"
#include "race/PointsData.h"
#include "race/RaceHeader.h"
#include "race/Sort.h"
#include "reports/TeamScoring.h"
#include "support/RaceFixtures.h"
#include "support/TestEnv.h"

#include <QtTest>
#include <memory>

namespace {

void AddRacerLine(const QString& line) {
    AddRacerLines({line});
}

void AddRacers(const QStringList& lines) {
    AddRacerLines(lines);
}

// A single course race whose final result is the better of the first two runs.
void SingleCourseRace() {
    RaceHeader.RaceTypeRadio = RaceTypeSingleCourse;
    RaceHeader.SingleCourseOptionsRadio = SingleFinalBestOfFirst2;
    RaceHeader.RankByClassRadio = RankOverall;
    RaceHeader.TeamScoringCheckBox = true;
}

const CompType& ByBib(const QString& bib) {
    for (int i = 1; i <= Race.NumComps; ++i)
        if (Race.Comp[i].Bib == bib)
            return Race.Comp[i];
    static CompType none;
    return none;
}

// "bib:score:counted:total:rank" (counted: run 1 and run 2 marks, "10"), for USCSA also ":numUsed:placePoints".
QString Outcome(const CompType& c, bool uscsa) {
    const TeamScoreType& s = c.TeamScore;
    QString text = QStringLiteral("%1:%2:%3%4:%5:%6")
                       .arg(c.Bib)
                       .arg(s.Score)
                       .arg(int(s.Run1Counts))
                       .arg(int(s.Run2Counts))
                       .arg(s.TeamTotal)
                       .arg(s.TeamRank);
    if (uscsa)
        text += QStringLiteral(":%1:%2").arg(s.NumUsed).arg(s.USCSAPlacePoints);
    return text;
}

// The blocks of the method table.
// Michigan, Minnesota and New York: class F is the five entrants of the worked example (60, 62, 62, 65, DNF), all
// team A; class M has team A of four and team B of three with a DSQ; the list is out of order.
const QStringList ByClassBlock{"14|M|A||66", "1|F|A||60",  "17|M|B||DSQ", "3|F|A||62",  "12|M|A||63", "5|F|A||DNF",
                               "2|F|A||62",  "16|M|B||70", "4|F|A||65",   "11|M|A||61", "15|M|B||60", "13|M|A||64"};
// Oregon: team P has three finishers in each run; team Q only two in run 2; team R's members stand apart.
const QStringList OregonBlock{"41|J|P||50|51", "51|J|R||57|57",  "42|J|P||52|53", "43|J|P||54|DNF",
                              "44|J|P||56|55", "45|J|P||DSQ|57", "46|J|Q||60|61", "47|J|Q||62|DNF",
                              "48|J|Q||63|64", "49|J|R||58|58",  "50|J|R||59|59"};
// USCSA: team X has four class A finishers and a class B one; team Y two class A finishers and a DNF.
const QStringList USCSABlock{"21|A|X|M|50", "31|A|Y|M|54", "22|A|X|M|55", "23|A|X|M|52",
                             "24|A|X|M|70", "25|B|X|M|40", "32|A|Y|M|60", "33|A|Y|M|DNF"};
// REDOZU: five starters in class J (the DNS does not start).
const QStringList REDOZUBlock{"61|J|T||50", "62|J|T||55", "63|J|T||DNF", "64|J|U||52", "65|J|U||DNS", "66|J|U||60"};
// New Hampshire and Colorado: team V of five, team W of two tied members.
const QStringList HighSchoolBlock{"71|J|V||40", "72|J|V||41", "73|J|V||42", "74|J|V||43",
                                  "75|J|V||44", "76|J|W||45", "77|J|W||45"};
// User Defined: team A of three (one DNF), team B of two (one DNF), team C of two.
const QStringList UserBlock{"81|S|A||60",  "82|J|A||62", "83|S|A||DNF", "84|J|B||61",
                            "85|S|B||DNF", "86|S|C||59", "87|S|C||65"};

struct Options {
    QString kind = QStringLiteral("Total Time");
    QString best = QStringLiteral("2");
    bool include = false;
    QString includeMatch;
};

} // namespace

Q_DECLARE_METATYPE(Options)

class TestTeamScoring : public QObject {
    Q_OBJECT
private slots:
    void init();

    void methods_data();
    void methods();
    void uscsaGhosts();
    void uscsaEventGivesGender();
    void redozuTable_data();
    void redozuTable();
    void redozuClassOfMoreThan50();
    void blockSelection();
    void teamNames();
    void oneCompetitorNoScores();
    void manyTeams();
    void tickComputesOnlyAfterAChange();

    void pointsDefaultsAndFromAValue();
    void pointsFileRoundTrip();
    void pointsFileReading();

private:
    std::unique_ptr<TestEnv> env;
};

void TestTeamScoring::init() {
    env = std::make_unique<TestEnv>();
    SingleCourseRace();
}

void TestTeamScoring::methods_data() {
    QTest::addColumn<int>("method");
    QTest::addColumn<bool>("byClass");
    QTest::addColumn<Options>("options");
    QTest::addColumn<QStringList>("racers");
    QTest::addColumn<QStringList>("expected");

    // Michigan: p x 1000 + 500 per tie, DNF/DSQ e + 1; best 4, the 5th breaks ties; team B (3) has no score.
    QTest::newRow("Michigan") << int(TeamMichigan) << true << Options{} << ByClassBlock
                              << QStringList{"1:1000:10:10000:1",  "2:2500:10:10000:1",  "3:2500:10:10000:1",
                                             "4:4000:10:10000:1",  "5:6000:00:10000:1",  "11:2000:10:14000:1",
                                             "12:3000:10:14000:1", "13:4000:10:14000:1", "14:5000:10:14000:1",
                                             "15:1000:00:0:0",     "16:6000:00:0:0",     "17:8000:00:0:0"};
    // Minnesota: (e - p + 1) x 1000 - 500 per tie, nothing without a result; high is better.
    QTest::newRow("Minnesota") << int(TeamMinnesota) << true << Options{} << ByClassBlock
                               << QStringList{"1:5000:10:14000:1",  "2:3500:10:14000:1",  "3:3500:10:14000:1",
                                              "4:2000:10:14000:1",  "5:0:00:14000:1",     "11:6000:10:18000:1",
                                              "12:5000:10:18000:1", "13:4000:10:18000:1", "14:3000:10:18000:1",
                                              "15:7000:00:0:0",     "16:2000:00:0:0",     "17:0:00:0:0"};
    // New York Sec. 2: best 3, so team B of three scores and ranks second in class M.
    QTest::newRow("New York Sec. 2") << int(TeamNewYorkSec2) << true << Options{} << ByClassBlock
                                     << QStringList{"1:1000:10:6000:1",   "2:2500:10:6000:1",   "3:2500:10:6000:1",
                                                    "4:4000:00:6000:1",   "5:6000:00:6000:1",   "11:2000:10:9000:1",
                                                    "12:3000:10:9000:1",  "13:4000:10:9000:1",  "14:5000:00:9000:1",
                                                    "15:1000:10:15000:2", "16:6000:10:15000:2", "17:8000:10:15000:2"};
    // Oregon: the three best of each run; Q has two run-2 times: no total, rank 0, run-1 marks kept.
    QTest::newRow("Oregon") << int(TeamOregon) << false << Options{} << OregonBlock
                            << QStringList{"41:0:11:315000:1",     "42:0:11:315000:1",     "43:0:10:315000:1",
                                           "44:0:01:315000:1",     "45:0:00:315000:1",     "46:0:11:2147483647:0",
                                           "47:0:10:2147483647:0", "48:0:11:2147483647:0", "49:0:11:348000:2",
                                           "50:0:11:348000:2",     "51:0:11:348000:2"};
    // REDOZU: 5 starters: places 1..4 give 10, 5, 1, 1; every member counts.
    QTest::newRow("REDOZU") << int(TeamREDOZU) << false << Options{} << REDOZUBlock
                            << QStringList{"61:10000:10:11000:1", "62:1000:10:11000:1", "63:0:10:11000:1",
                                           "64:5000:10:6000:2",   "65:0:10:6000:2",     "66:1000:10:6000:2"};
    // New Hampshire: V's fifth member scores 0 and does not push W down; W's tie shares 96 and 95.
    QTest::newRow("New Hampshire") << int(TeamNewHampshire) << false << Options{} << HighSchoolBlock
                                   << QStringList{"71:100000:10:394000:1", "72:99000:10:394000:1",
                                                  "73:98000:10:394000:1",  "74:97000:10:394000:1",
                                                  "75:0:00:394000:1",      "76:95500:10:191000:2",
                                                  "77:95500:10:191000:2"};
    QTest::newRow("Colorado") << int(TeamColorado) << false << Options{} << HighSchoolBlock
                              << QStringList{"71:60000:10:177000:1", "72:59000:10:177000:1", "73:58000:10:177000:1",
                                             "74:0:00:177000:1",     "75:0:00:177000:1",     "76:56500:10:113000:2",
                                             "77:56500:10:113000:2"};
    // User Defined, total time of the best 2: team B has one time and no score.
    QTest::newRow("User total time") << int(TeamUserDefined) << false << Options{} << UserBlock
                                     << QStringList{"81:60000:10:122000:1",      "82:62000:10:122000:1",
                                                    "83:2147483647:00:122000:1", "84:61000:10:0:0",
                                                    "85:2147483647:00:0:0",      "86:59000:10:124000:2",
                                                    "87:65000:10:124000:2"};
    // Total points of the best 3 from the default table (1000, 952, 908, 867, 830): short teams keep their points.
    QTest::newRow("User total points") << int(TeamUserDefined) << false
                                       << Options{"Total Points  (see below)", "3", false, ""} << UserBlock
                                       << QStringList{"81:952000:10:1819000:2", "82:867000:10:1819000:2",
                                                      "83:0:10:1819000:2",      "84:908000:10:908000:3",
                                                      "85:0:10:908000:3",       "86:1000000:10:1830000:1",
                                                      "87:830000:10:1830000:1"};
    // Average points: teams of two are short of members and take no place.
    QTest::newRow("User average points") << int(TeamUserDefined) << false
                                         << Options{"Average Points  (see below)", "3", false, ""} << UserBlock
                                         << QStringList{"81:952000:10:1819000:1", "82:867000:10:1819000:1",
                                                        "83:0:10:1819000:1",      "84:908000:10:908000:0",
                                                        "85:0:10:908000:0",       "86:1000000:10:1830000:0",
                                                        "87:830000:10:1830000:0"};
    // At least one competitor whose class begins with "j": team C has none, team B one and nobody else.
    QTest::newRow("User including at least")
        << int(TeamUserDefined) << false << Options{"Total Time", "2", true, "j"} << UserBlock
        << QStringList{"81:60000:10:122000:1", "82:62000:10:122000:1", "83:2147483647:00:122000:1",
                       "84:61000:10:0:0",      "85:2147483647:00:0:0", "86:59000:10:0:0",
                       "87:65000:10:0:0"};
    // Lowest total of places: a DNF gets the highest place + 1; A and C tie.
    QTest::newRow("User lowest total of place")
        << int(TeamUserDefined) << false << Options{"Lowest Total of Place", "2", false, ""} << UserBlock
        << QStringList{"81:2:10:6:1", "82:4:10:6:1", "83:6:00:6:1", "84:3:10:9:3",
                       "85:6:10:9:3", "86:1:10:6:1", "87:5:10:6:1"};
    // The methods computed by their reports, and Maine HS, leave every value at 0.
    QTest::newRow("MN #2") << int(TeamMinnesota2) << false << Options{} << REDOZUBlock
                           << QStringList{"61:0:00:0:0", "62:0:00:0:0", "63:0:00:0:0",
                                          "64:0:00:0:0", "65:0:00:0:0", "66:0:00:0:0"};
}

void TestTeamScoring::methods() {
    QFETCH(int, method);
    QFETCH(bool, byClass);
    QFETCH(Options, options);
    QFETCH(QStringList, racers);
    QFETCH(QStringList, expected);
    AddRacers(racers);
    RaceHeader.TeamScoringMethodCombo = TeamScoringMethodItems().at(method);
    RaceHeader.RankByClassRadio = byClass ? RankWithinClass : RankOverall;
    RaceHeader.TeamScoreTotalAverageCombo = options.kind;
    RaceHeader.TeamScoreNumCompsCombo = options.best;
    RaceHeader.TeamScoreIncludeCheckBox = options.include;
    RaceHeader.TeamScoreAtLeastCompsCombo = QStringLiteral("1");
    RaceHeader.TeamScoreClassOptionCombo = QStringLiteral("begins with");
    RaceHeader.TeamScoreMatchEdit = options.includeMatch;
    TeamTimerTimer();
    QStringList got;
    for (const QString& line : expected)
        got << Outcome(ByBib(line.section(':', 0, 0)), false);
    QCOMPARE(got, expected);
    QVERIFY(!DoingTeamCalculation);
}

void TestTeamScoring::uscsaGhosts() {
    AddRacers(USCSABlock);
    RaceHeader.TeamScoringMethodCombo = TeamScoringMethodItems().at(TeamUSCSA);
    TeamTimerTimer();
    // Y counts two class A times and gets one ghost of 110 % of the slowest counted time (60.00 -> 66.00) and
    // the place points of one more than the highest place (7 + 1).
    QCOMPARE(USCSASlowestTime, 60000);
    QCOMPARE(USCSAGhostTime, 66000);
    QCOMPARE(USCSAGhostLabelText, QStringLiteral("Ghost Time: 1:06.00"));
    const QStringList expected{"21:50000:10:157000:1:3:7",  "22:55000:10:157000:1:3:7",
                               "23:52000:10:157000:1:3:7",  "24:70000:00:157000:1:3:7",
                               "25:40000:00:157000:1:3:7",  "31:54000:10:180000:2:2:16",
                               "32:60000:10:180000:2:2:16", "33:2147483647:00:180000:2:2:16"};
    QStringList got;
    for (const QString& line : expected)
        got << Outcome(ByBib(line.section(':', 0, 0)), true);
    QCOMPARE(got, expected);
    QCOMPARE(CompetitorTeamScoreText(ByBib("31")), QStringLiteral("1 Ghost"));

    // Team scoring switched off: nothing is left, and the ghost label is emptied.
    RaceHeader.TeamScoringCheckBox = false;
    TeamTimerTimer();
    QCOMPARE(ByBib("21").TeamScore, TeamScoreType{});
    QVERIFY(USCSAGhostLabelText.isEmpty());
}

void TestTeamScoring::uscsaEventGivesGender() {
    AddRacers({"1|A|X||50", "2|A|X|F|51", "3|A|X|x|52"});
    RaceHeader.USCSACheckBox = true;
    RaceHeader.TeamScoringCheckBox = false;
    TeamTimerTimer();
    QCOMPARE(ByBib("1").Gender, QStringLiteral("M"));
    QCOMPARE(ByBib("2").Gender, QStringLiteral("F"));
    QCOMPARE(ByBib("3").Gender, QStringLiteral("M"));
}

void TestTeamScoring::redozuTable_data() {
    QTest::addColumn<int>("starters");
    QTest::addColumn<int>("place");
    QTest::addColumn<int>("points");
    QTest::newRow("6th of 15") << 15 << 6 << 4;
    QTest::newRow("winner of 1") << 1 << 1 << 10;
    QTest::newRow("winner of 50") << 50 << 1 << 10;
    QTest::newRow("2nd of 2") << 2 << 2 << 1;
    QTest::newRow("2nd of 50") << 50 << 2 << 9;
    QTest::newRow("3rd of 28") << 28 << 3 << 8;
    QTest::newRow("3rd of 29") << 29 << 3 << 9;
    QTest::newRow("25th of 49") << 49 << 25 << 1;
    QTest::newRow("25th of 50") << 50 << 25 << 2;
    QTest::newRow("26th of 50") << 50 << 26 << 1;
    QTest::newRow("50th of 50") << 50 << 50 << 1;
    QTest::newRow("place beyond starters") << 5 << 6 << 0;
    QTest::newRow("51 starters") << 51 << 1 << 0;
    QTest::newRow("place 51") << 50 << 51 << 0;
    QTest::newRow("no starters") << 0 << 1 << 0;
}

void TestTeamScoring::redozuTable() {
    QFETCH(int, starters);
    QFETCH(int, place);
    QFETCH(int, points);
    QCOMPARE(GetREDOZUPoints(starters, place), points);
}

void TestTeamScoring::redozuClassOfMoreThan50() {
    for (int i = 1; i <= 51; ++i)
        AddRacerLine(QStringLiteral("%1|J|T%2||%3").arg(i).arg(i % 3).arg(40 + i));
    RaceHeader.TeamScoringMethodCombo = TeamScoringMethodItems().at(TeamREDOZU);
    TeamTimerTimer();
    for (int i = 1; i <= Race.NumComps; ++i)
        QCOMPARE(Race.Comp[i].TeamScore.Score, 0);
}

namespace {
struct FixedBlock : CompetitorBlock {
    int first, last;
    FixedBlock(int f, int l) : first(f), last(l) {}
    int StartOfBlock() const override { return first; }
    int EndOfBlock() const override { return last; }
};
} // namespace

void TestTeamScoring::blockSelection() {
    // Only the selected rows are scored: bib 1 in row 1 and the other team outside keep what they had.
    AddRacers({"1|J|A||60", "2|J|A||61", "3|J|A||62", "4|J|B||50", "5|J|B||51"});
    RaceHeader.TeamScoringMethodCombo = TeamScoringMethodItems().at(TeamUserDefined);
    Race.Comp[1].TeamScore.Score = 123;
    Race.Comp[4].TeamScore.Score = 456;
    FixedBlock block(2, 3);
    SetCompetitorBlock(&block);
    TeamTimerTimer();
    QCOMPARE(Race.Comp[1].TeamScore.Score, 123);
    QCOMPARE(Race.Comp[4].TeamScore.Score, 456);
    QCOMPARE(Outcome(Race.Comp[2], false), QStringLiteral("2:61000:10:123000:1"));
    QCOMPARE(Outcome(Race.Comp[3], false), QStringLiteral("3:62000:10:123000:1"));
    SetCompetitorBlock(nullptr);
}

void TestTeamScoring::teamNames() {
    // Trailing and leading blanks do not make another team; case does; an empty team is a team of its own.
    AddRacers({"1|J|North||60", "2|J|North ||61", "3|J| North||62", "4|J|north||50", "5|J|north||51", "6|J|||55",
               "7|J|  ||56"});
    RaceHeader.TeamScoringMethodCombo = TeamScoringMethodItems().at(TeamUserDefined);
    RaceHeader.TeamScoreNumCompsCombo = QStringLiteral("3");
    TeamTimerTimer();
    QCOMPARE(Outcome(ByBib("1"), false), QStringLiteral("1:60000:10:183000:1"));
    QCOMPARE(ByBib("4").TeamScore.TeamRank, 0);
    QCOMPARE(ByBib("2").TeamScore.TeamTotal, 183000);
    QCOMPARE(ByBib("3").TeamScore.TeamTotal, 183000);
    QCOMPARE(ByBib("3").TeamScore.Run1Counts, true);
    RaceHeader.TeamScoreNumCompsCombo = QStringLiteral("2");
    TeamTimerTimer();
    QCOMPARE(ByBib("1").TeamScore.TeamTotal, 121000);
    QCOMPARE(ByBib("1").TeamScore.TeamRank, 3);
    QCOMPARE(ByBib("4").TeamScore.TeamTotal, 101000);
    QCOMPARE(ByBib("4").TeamScore.TeamRank, 1);
    QCOMPARE(ByBib("6").TeamScore.TeamTotal, 111000);
    QCOMPARE(ByBib("7").TeamScore.TeamRank, 2);
}

void TestTeamScoring::oneCompetitorNoScores() {
    AddRacers({"1|J|A||60"});
    Race.Comp[1].TeamScore.Score = 99;
    RaceHeader.TeamScoringMethodCombo = TeamScoringMethodItems().at(TeamUserDefined);
    TeamTimerTimer();
    QCOMPARE(Race.Comp[1].TeamScore, TeamScoreType{});
}

void TestTeamScoring::manyTeams() {
    // A full list, every racer a team of its own, and a block that runs past the list: nothing reads outside.
    for (int i = 1; i <= MaxRacers; ++i)
        AddRacerLine(QStringLiteral("%1|%2|T%1||%3").arg(i).arg(i % 2 ? "F" : "M").arg(40 + i % 70));
    FixedBlock block(1, MaxCompSlots);
    SetCompetitorBlock(&block);
    for (int method : {TeamMichigan, TeamUSCSA, TeamNewHampshire, TeamREDOZU, TeamOregon}) {
        RaceHeader.TeamScoringMethodCombo = TeamScoringMethodItems().at(method);
        TeamTimerTimer();
    }
    QCOMPARE(Race.Comp[1].TeamScore.TeamTotal, TeamNoScore);
    QCOMPARE(Race.Comp[1].TeamScore.TeamRank, 0);
    SetCompetitorBlock(nullptr);
}

void TestTeamScoring::tickComputesOnlyAfterAChange() {
    AddRacers(UserBlock);
    RaceHeader.TeamScoringMethodCombo = TeamScoringMethodItems().at(TeamUserDefined);
    QVERIFY(TeamScoresTick());
    QVERIFY(!TeamScoresTick());
    QCOMPARE(ByBib("81").TeamScore.TeamTotal, 122000);

    // A result.
    Race.Comp[1].Times[0].Finish += 1000;
    QVERIFY(TeamScoresTick());
    QCOMPARE(Race.Comp[1].TeamScore.TeamTotal, 123000);
    QVERIFY(!TeamScoresTick());
    // A team.
    Race.Comp[1].Team = QStringLiteral("C");
    QVERIFY(TeamScoresTick());
    QVERIFY(!TeamScoresTick());
    // The list's order.
    SortByBib(1, Race.NumComps, false);
    QVERIFY(TeamScoresTick());
    QVERIFY(!TeamScoresTick());
    // An option.
    RaceHeader.TeamScoreNumCompsCombo = QStringLiteral("3");
    QVERIFY(TeamScoresTick());
    QVERIFY(!TeamScoresTick());
    // The points table.
    RaceHeader.TeamScoreTotalAverageCombo = QStringLiteral("Total Points  (see below)");
    QVERIFY(TeamScoresTick());
    SetPointsText(1, QStringLiteral("5"));
    QVERIFY(TeamScoresTick());
    QCOMPARE(ByBib("86").TeamScore.Score, 5000);
    QVERIFY(!TeamScoresTick());
    // A class.
    Race.Comp[2].Class = QStringLiteral("X");
    QVERIFY(TeamScoresTick());
}

void TestTeamScoring::pointsDefaultsAndFromAValue() {
    QCOMPARE(PointsText(1), QStringLiteral("1000"));
    QCOMPARE(PointsText(2), QStringLiteral("952"));
    QCOMPARE(PointsText(10), QStringLiteral("679"));
    QCOMPARE(PointsText(74), QStringLiteral("100"));
    QCOMPARE(PointsText(100), QStringLiteral("1"));
    QVERIFY(PointsText(101).isEmpty());
    QCOMPARE(PointsValue(150), 0);
    SetPointsFromAValue(5);
    QCOMPARE(PointsText(1), QStringLiteral("5"));
    QCOMPARE(PointsText(5), QStringLiteral("1"));
    QCOMPARE(PointsText(6), QStringLiteral("0"));
    QCOMPARE(PointsText(200), QStringLiteral("0"));
}

void TestTeamScoring::pointsFileRoundTrip() {
    SetPointsFromAValue(200);
    SetPointsText(3, QStringLiteral("7&8"));
    const QStringList lines = PointsFileLines();
    QCOMPARE(lines.size(), 203);
    QCOMPARE(lines[0], QStringLiteral("<?xml version='1.0' ?>"));
    QCOMPARE(lines[1], QStringLiteral("<GondrelPoints>"));
    QCOMPARE(lines[2], QStringLiteral("  <P1>200</P1>"));
    QCOMPARE(lines[201], QStringLiteral("  <P200>1</P200>"));
    QCOMPARE(lines[202], QStringLiteral("</GondrelPoints>"));
    SetAllPointsZero();
    QVERIFY(ReadPointsFileLines(lines));
    QCOMPARE(PointsText(1), QStringLiteral("200"));
    QCOMPARE(PointsText(3), QStringLiteral("7&8"));
    QCOMPARE(PointsText(200), QStringLiteral("1"));
}

void TestTeamScoring::pointsFileReading() {
    SetAllPointsZero();
    // P0 and P201 are passed over; a value that is no number is taken as it stands and becomes "0" when the
    // grid is left; a line with "?" is passed over.
    QVERIFY(ReadPointsFileLines({"<?xml version='1.0' ?>", "<GondrelPoints>", "  <P0>5</P0>", "  <P201>5</P201>",
                                 "  <P7>seven</P7>", "  <P8>8?</P8>", "  <P9>9</P9>", "</GondrelPoints>",
                                 "  <P10>10</P10>"}));
    QCOMPARE(PointsText(7), QStringLiteral("seven"));
    QCOMPARE(PointsText(8), QStringLiteral("0"));
    QCOMPARE(PointsText(9), QStringLiteral("9"));
    QCOMPARE(PointsText(10), QStringLiteral("0"));
    NormalizePointsTexts();
    QCOMPARE(PointsText(7), QStringLiteral("0"));
    // A file without the root tag changes nothing.
    QVERIFY(!ReadPointsFileLines({"<Other>", "  <P9>1</P9>", "</Other>"}));
    QCOMPARE(PointsText(9), QStringLiteral("9"));
}

QTEST_GUILESS_MAIN(TestTeamScoring)
#include "tst_teamscoring.moc"
