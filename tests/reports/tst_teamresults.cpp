// The team results reports compared line by line with golden text: Michigan (a page per class, a team short of
// members), USCSA (ghosts and place points), Oregon (a team without a total), U.S. Ski & Snowboard in both formats;
// the MN dual-meet report; the U.S. Ski & Snowboard computation's places, points, ties and ranks; the Michigan team
// selection's take-out.

#include "platform/Clock.h"
#include "platform/NetSettings.h"
#include "race/GeneralLib.h"
#include "race/Lib.h"
#include "race/RaceHeader.h"
#include "reports/PrintPreview.h"
#include "reports/TeamResults.h"
#include "reports/TeamScoring.h"
#include "support/RaceFixtures.h"
#include "support/ReportGolden.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QtTest>
#include <memory>

namespace {

const QStringList ByClassBlock{"14|M|A||66", "1|F|A||60",  "17|M|B||DSQ", "3|F|A||62",  "12|M|A||63", "5|F|A||DNF",
                               "2|F|A||62",  "16|M|B||70", "4|F|A||65",   "11|M|A||61", "15|M|B||60", "13|M|A||64"};
const QStringList OregonBlock{"41|J|P||50|51", "51|J|R||57|57",  "42|J|P||52|53", "43|J|P||54|DNF",
                              "44|J|P||56|55", "45|J|P||DSQ|57", "46|J|Q||60|61", "47|J|Q||62|DNF",
                              "48|J|Q||63|64", "49|J|R||58|58",  "50|J|R||59|59"};
const QStringList USCSABlock{"21|A|X|M|50", "31|A|Y|M|54", "22|A|X|M|55", "23|A|X|M|52",
                             "24|A|X|M|70", "25|B|X|M|40", "32|A|Y|M|60", "33|A|Y|M|DNF"};
// U.S. Ski & Snowboard: K has four finishers (two tied), L three, M two and a DNF, and a racer without a team.
const QStringList USSABlock{"1|U14|K||50", "2|U14|L||51", "3|U14|K||51", "4|U14|M||53",   "5|U14|K||54", "6|U14|L||55",
                            "7|U14|M||56", "8|U14|L||57", "9|U14|K||58", "10|U14|M||DNF", "11|U14|||52"};

int Method(int m) {
    RaceHeader.TeamScoringMethodCombo = TeamScoringMethodItems().at(m);
    return m;
}

} // namespace

class TestTeamResults : public QObject {
    Q_OBJECT
private slots:
    void init();

    void teamReportGolden_data();
    void teamReportGolden();
    void ussaGolden_data();
    void ussaGolden();
    void ussaComputation_data();
    void ussaComputation();
    void mnDualMeet();
    void michiganTakeOut();

private:
    std::unique_ptr<TestEnv> env;
};

void TestTeamResults::init() {
    env = std::make_unique<TestEnv>();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    SetClockForTest([] { return QDateTime(QDate(2026, 2, 14), QTime(15, 30, 5)); });
    Net().MakerWebAddress = QStringLiteral("www.example.com");
    RaceHeader.RaceTypeRadio = RaceTypeSingleCourse;
    RaceHeader.SingleCourseOptionsRadio = SingleFinalBestOfFirst2;
    RaceHeader.RaceDatePicker = QDate(2026, 2, 14);
    RaceHeader.HeaderLine1 = QStringLiteral("High School Slalom");
    RaceHeader.TeamScoringCheckBox = true;
}

void TestTeamResults::teamReportGolden_data() {
    QTest::addColumn<int>("method");
    QTest::addColumn<QStringList>("racers");
    QTest::addColumn<QString>("golden");
    QTest::newRow("Michigan") << int(TeamMichigan) << ByClassBlock << "team-michigan.txt";
    QTest::newRow("USCSA") << int(TeamUSCSA) << USCSABlock << "team-uscsa.txt";
    QTest::newRow("Oregon") << int(TeamOregon) << OregonBlock << "team-oregon.txt";
}

void TestTeamResults::teamReportGolden() {
    QFETCH(int, method);
    QFETCH(QStringList, racers);
    QFETCH(QString, golden);
    AddRacerLines(racers);
    Method(method);
    RaceHeader.RankByClassRadio = method == TeamMichigan ? RankWithinClass : RankOverall;
    TeamTimerTimer();
    SortForTeamResults(1, Race.NumComps);
    TextReport report;
    TeamResults(report, 1, Race.NumComps);
    report.ClosePage();
    CompareWithGolden(report.Lines, golden);
}

void TestTeamResults::ussaGolden_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("golden");
    QTest::newRow("participation") << 0 << "team-ussa-participation.txt";
    QTest::newRow("performance") << 1 << "team-ussa-performance.txt";
}

void TestTeamResults::ussaGolden() {
    QFETCH(int, format);
    QFETCH(QString, golden);
    AddRacerLines(USSABlock);
    Method(TeamUSSA);
    TextReport report;
    USSATeamResults(report, 1, Race.NumComps, USSAOptions{0, format});
    report.ClosePage();
    CompareWithGolden(report.Lines, golden);
}

// "bib place counted total rank" per racer, best 3.
void TestTeamResults::ussaComputation_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<QStringList>("expected");
    // Places 1, 2, 2, 4 ... by final result; the DNF gets the 10 finishers + 1. K 1 + 2 + 6, L 2 + 7 + 9,
    // M 5 + 8 + 11; the racer without a team is a team of one, short of members: 999, ranked last by its total.
    QTest::newRow("participation") << 0 << QStringList{"1 1 1 9 1",  "3 2 1 9 1",    "5 6 1 9 1",   "9 10 0 9 1",
                                                       "2 2 1 18 2", "6 7 1 18 2",   "8 9 1 18 2",  "4 5 1 24 3",
                                                       "7 8 1 24 3", "10 11 1 24 3", "11 4 1 999 4"};
    // Points 30, 29, 29, 27 ...; the DNF scores nothing and is not marked; a team of one sums what it has.
    QTest::newRow("performance") << 1 << QStringList{"1 30 1 84 1", "3 29 1 84 1", "5 25 1 84 1", "9 21 0 84 1",
                                                     "2 29 1 75 2", "6 24 1 75 2", "8 22 1 75 2", "4 26 1 49 3",
                                                     "7 23 1 49 3", "10 0 0 49 3", "11 27 1 27 4"};
}

void TestTeamResults::ussaComputation() {
    QFETCH(int, format);
    QFETCH(QStringList, expected);
    AddRacerLines(USSABlock);
    ComputeUSSATeamResults(1, Race.NumComps, USSAOptions{0, format});
    QStringList got;
    for (const QString& line : expected) {
        const QString bib = line.section(' ', 0, 0);
        int slot = 0;
        for (int i = 1; i <= Race.NumComps; ++i)
            if (Race.Comp[i].Bib == bib)
                slot = i;
        const CompType& c = Race.Comp[slot];
        got << QStringLiteral("%1 %2 %3 %4 %5")
                   .arg(bib)
                   .arg(c.USSAPlace)
                   .arg(int(c.USSACounted))
                   .arg(c.USSATeamTotal)
                   .arg(c.USSATeamRank);
    }
    QCOMPARE(got, expected);
}

void TestTeamResults::mnDualMeet() {
    // Three teams: three pairs of two lines. Team S has no varsity boy: the pairs with S show blanks there;
    // a lower-case "f" is no girl.
    AddRacerLines({"1|VARSITY|R|F|50", "2|Varsity|S|F|51", "3|VARSITY|T|F|52", "4|VARSITY|R|M|53", "5|VARSITY|T|M|54",
                   "6|VARSITY|R|M|55", "7|VARSITY|S|f|49", "8|JV|R|F|60", "9|JV|S|F|61", "10|JV|T|F|DNF"});
    Method(TeamMinnesota2);
    TextReport report;
    MNTeamResults(report, 1, Race.NumComps);
    const int start = int(report.Lines.indexOf(Spaces(24) + "GIRLS       BOYS       JV GIRLS    JV BOYS"));
    QVERIFY(start > 0);
    const QStringList body = report.Lines.mid(start + 2, 9);
    const QString blank = Spaces(12);
    QCOMPARE(body,
             (QStringList{"   R           " + IntToStrWidth(10, 12) + blank + IntToStrWidth(10, 12) + blank,
                          "   S           " + IntToStrWidth(9, 12) + blank + IntToStrWidth(9, 12) + blank, QString(),
                          "   R           " + IntToStrWidth(10, 12) + IntToStrWidth(18, 12) + blank + blank,
                          "   T           " + IntToStrWidth(9, 12) + IntToStrWidth(9, 12) + blank + blank, QString(),
                          "   S           " + IntToStrWidth(10, 12) + blank + blank + blank,
                          "   T           " + IntToStrWidth(9, 12) + blank + blank + blank, QString()}));
}

void TestTeamResults::michiganTakeOut() {
    AddRacerLines({"1|F|A||50", "2|F|B||51", "3|F|C||52", "4|F|A||53", "5|F|B||54"});
    Race.BVPendingDelete.clear();
    int last = Race.NumComps;
    QCOMPARE(BlockTeams(1, last), (QStringList{"A", "B", "C"}));
    std::vector<CompType> taken = TakeOutTeams(1, last, {"B"});
    QCOMPARE(last, 3);
    QCOMPARE(Bibs(), (QStringList{"1", "4", "3"}));
    PutBackCompetitors(taken);
    // The last taken out comes back first; no deletion is recorded for the live results.
    QCOMPARE(Bibs(), (QStringList{"1", "4", "3", "2", "5"}));
    QVERIFY(Race.BVPendingDelete.isEmpty());
}

QTEST_GUILESS_MAIN(TestTeamResults)
#include "tst_teamresults.moc"
