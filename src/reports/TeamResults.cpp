/*
 * Prints the team reports and prepares the competitor slots for them. Most routines here work on
 * Race.Comp in place: they order the block by result, team or rank, so that a team's members stand
 * next to each other, and the printing loops start a new group where the team changes. TeamResults
 * expects the scores already stored in the competitors and the order made by SortForTeamResults,
 * while USSATeamResults computes and sorts by itself. The current team's values are kept in the
 * report and in the variable group, because the page header prints the group heading again.
 */
#include "reports/TeamResults.h"

#include "platform/Guard.h"
#include "race/GeneralLibResults.h"
#include "race/Lib.h"
#include "race/RaceHeader.h"
#include "race/Sort.h"
#include "reports/TeamScoring.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <numeric>

namespace {
const char* const Unit = "Print";
// The most competitors that one TakeOutTeams call removes.
constexpr int MaxTakenOut = 500;

bool IsDualCourse() {
    return RaceHeader.RaceTypeRadio == RaceTypeDualCourse;
}

// The values of the current team group that its heading shows.
struct TeamGroupValues {
    qint32 NumUsed = 0;
    qint32 PlacePoints = 0;
};
// Kept outside the functions because the heading is also called through report.GroupHeading, which
// passes nothing but the report.
TeamGroupValues group;

// Stable order of slots first..last by `less` over the competitors.
template <typename Less> void OrderBlock(int first, int last, Less less) {
    // A block that reaches outside the competitors, or has fewer than two, is left as it is.
    if (first < 1 || last > Race.NumComps || last <= first)
        return;
    std::vector<int> order(std::size_t(last - first + 1));
    std::iota(order.begin(), order.end(), first);
    // Sorts slot numbers and not the competitors, so nothing moves while the comparison reads
    // Race.Comp. With teams C, A, B in slots 5..7 the order becomes 6, 7, 5.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return less(Race.Comp[a], Race.Comp[b]); });
    std::vector<CompType> comps;
    comps.reserve(order.size());
    for (int slot : order)
        comps.push_back(std::move(Race.Comp[slot]));
    // Written back in a second pass, because a target slot may hold a competitor whose turn has
    // not yet come.
    for (std::size_t k = 0; k < comps.size(); ++k)
        Race.Comp[first + int(k)] = std::move(comps[k]);
}

// Being stable, it keeps the previous order inside each team; after a sort by result the best
// member comes first, which the USSA scoring builds on.
void OrderByTeam(int first, int last) {
    OrderBlock(first, last, [](const CompType& a, const CompType& b) { return TeamKey(a.Team) < TeamKey(b.Team); });
}

// Places of whole runs and course runs for one report, each from one sort (a place per line would pass over the
// whole list every time).
class Ranks {
public:
    // The place is handed over as a function, so the ranking is made only when the text asks for
    // it.
    QString WithRank(const CompType& comp, int slot, int run) {
        return ResultWithPlaceText(comp, run,
                                   [&] { return At(runs, run, slot, [run] { return CompetitorRanks(run); }); });
    }
    QString CourseWithRank(const CompType& comp, int slot, int course) {
        return CourseRunResultWithPlaceText(
            comp, course, 1, [&] { return At(courses, course, slot, [course] { return CourseRunRanks(course, 1); }); });
    }
    // The run is the competitor's own best one on this course, but the places come from one
    // ranking over everybody's best runs, so the course alone is the key.
    QString BestCourseWithRank(const CompType& comp, int slot, int course) {
        return CourseRunResultWithPlaceText(comp, course, BestCourseRun(comp, course), [&] {
            return At(best, course, slot, [course] { return BestCourseRunRanks(course); });
        });
    }

private:
    // Makes the places of a key at the first request and keeps them. They are stored by slot, slot
    // 1 at index 0, so a Ranks object must not be used across a new ordering of Race.Comp. A slot
    // outside the list has place 0.
    template <typename Make> int At(QHash<int, QVector<int>>& cache, int key, int slot, Make make) {
        auto it = cache.find(key);
        if (it == cache.end())
            it = cache.insert(key, make());
        return slot >= 1 && slot <= it->size() ? (*it)[slot - 1] : 0;
    }
    QHash<int, QVector<int>> runs, courses, best;
};

// Turns the stored total into text; its unit depends on the method. In the first group 12500
// becomes 125 and is shown with one decimal as 12.5, for TeamColorado 12340 becomes 1234 and then
// 12.34, and for TeamUSCSA the total is a time. The remaining methods go by the header's choice of
// total or average.
QString PointsTotalText(const TextReport& report, int method, const QString& kind, const QString& best) {
    const qint32 total = report.TeamTotal;
    switch (method) {
    case TeamMichigan:
    case TeamMinnesota:
    case TeamOregon:
    case TeamREDOZU:
    case TeamNewHampshire:
    case TeamNewYorkSec2:
        return "   Total Points : " + FixedPointText(total / 100, 0, 1);
    case TeamColorado:
        return "   Total Points : " + FixedPointText(total / 10, 0, 2);
    case TeamUSCSA:
        return "   Total Time : " + TrimText(MSToTimeText(total, 8, 2));
    default:
        break;
    }
    // The divisor of the averages: the team's size for "ALL", otherwise the chosen number, and at
    // least 1 to rule out a division by zero.
    const int n = std::max(1, best == QLatin1String("ALL") ? CountTeamMembers(Race.Comp, report.CurrentTeam)
                                                           : StrToIntSafe(best));
    if (kind == QLatin1String("Total Time"))
        return "   Total Time : " + TrimText(MSToTimeText(total, 8, 2));
    if (kind == QLatin1String("Average Time"))
        return "   Average Time : " + TrimText(MSToTimeText(total / n, 8, 2));
    if (kind.startsWith(QLatin1String("Total Points")))
        return "   Total Points : " + QString::number(total / 1000);
    // Whole-number division keeps two decimals: a total of 30000 over 4 members gives 3000 / 4 =
    // 750, shown as 7.50.
    if (kind.startsWith(QLatin1String("Average Points")))
        return "   Average Points : " + FixedPointText((total / 10) / n, 0, 2);
    if (kind == QLatin1String("Lowest Total of Place"))
        return "   Total Score : " + QString::number(total);
    return QString();
}

// Prints one competitor, with the team's heading before it when the team changes. Comparing with
// the previous team is enough only because the block is sorted; a team in two places would get two
// headings.
void TeamResultsLine(TextReport& report, Ranks& ranks, int i) {
    const CompType& c = Race.Comp[i];
    const int method = TeamScoringMethod();
    const RaceHeaderType& h = RaceHeader;
    const bool byClass = method == TeamMichigan || method == TeamMinnesota;
    const QString team = TeamKey(c.Team);
    const bool classChanged = byClass && c.Class != report.CurrentSex;
    if (team != report.CurrentTeam || classChanged) {
        // Set before anything is printed, since both ways to the heading below read these values.
        report.CurrentTeam = team;
        report.TeamTotal = c.TeamScore.TeamTotal;
        report.TeamRank = c.TeamScore.TeamRank;
        group.NumUsed = c.TeamScore.NumUsed;
        group.PlacePoints = c.TeamScore.USCSAPlacePoints;
        // A heading takes four lines, five for TeamUSCSA, so asking for 8 keeps it together with
        // its first competitors. A LineCount of CountedLinesPerPage - 9 is the last that stays on
        // the page; a new class starts a page regardless.
        if (report.LineCount + 8 > CountedLinesPerPage - 1 || classChanged) {
            // The heading goes on a new page, whose header carries the rules lines and the heading.
            report.CurrentSex = c.Class;
            const int page = report.PageCount;
            // Blank lines fill the page until PrintPreviewAddLine itself turns to the next one;
            // the loop ends only through that change of PageCount.
            while (report.PageCount == page)
                report.PrintPreviewAddLine(QString());
        } else {
            TeamResultsGroupHeading(report);
        }
    }
    // 5 + 9 + 1 + 18 = 33 characters stand before the first course column. The width w1 after them
    // has to equal w in TeamResultsGroupHeading, or the columns shift against their headings.
    QString line = PadRight(c.Bib, 5) + PadRight(c.Class, 9) + " " + PadRight(CompetitorName(c), 18);
    const int w1 = method == TeamOregon ? 15 : 13;
    const int w3 = method == TeamOregon ? 15 : 14;
    // On a dual course the two columns are the first run on each course; otherwise they are runs 1
    // and 2.
    if (IsDualCourse()) {
        line += PadRight(ranks.CourseWithRank(c, i, 1), w1) + PadRight(ranks.CourseWithRank(c, i, 2), w1);
    } else {
        line += PadRight(ranks.WithRank(c, i, 1), w1) + PadRight(ranks.WithRank(c, i, 2), w1);
    }
    line += PadRight(ranks.WithRank(c, i, FinalRun), w3);
    if (method == TeamUSCSA) {
        const int inClass = CompetitorRankInClass(c, i, FinalRun);
        // Blanks stand in for a missing place in class, so that the "*" stays in its column.
        line += inClass > 0 ? PadRight("(" + QString::number(inClass) + ")", 4) : Spaces(4);
    }
    const qint32 score = c.TeamScore.Score;
    const QString& kind = h.TeamScoreTotalAverageCombo;
    if (method == TeamNewHampshire || method == TeamColorado) {
        if (score != 0)
            line += FixedPointText(score / 100, 6, 1);
    } else if ((method != TeamUserDefined && method != TeamUSCSA) ||
               (method == TeamUserDefined && kind.contains(QLatin1String("Points")))) {
        // Scores are kept in thousandths: 12000 prints as 12, while 12500 becomes 125 and prints
        // as 12.5. Under TeamUSCSA, and for user-defined scoring by time or place, no score is
        // printed.
        line += score % 1000 == 0 ? IntToStrOrBlank(score / 1000, 4) : FixedPointText(score / 100, 4, 1);
    }
    const bool all = h.TeamScoreNumCompsCombo == QLatin1String("ALL");
    // The three methods excluded here have no "Used" column in the heading either. With "ALL" a
    // member is marked even when Run1Counts is not set, except that "Total Points" needs a final
    // result.
    if (method != TeamREDOZU && method != TeamNewHampshire && method != TeamColorado &&
        (c.TeamScore.Run1Counts || all)) {
        if (method == TeamUSCSA)
            line += QStringLiteral("*");
        else if (method == TeamUserDefined) {
            if (!(kind.startsWith(QLatin1String("Total Points")) && ResultTime(c, FinalRun) == 0))
                line += QStringLiteral("    *");
        } else if (method != TeamOregon) {
            line += QStringLiteral("    *");
        }
    }
    report.PrintPreviewAddLine(line);
}

// One cell of the MN report: the dual-meet score of team x against team y in a category, from the positions (in
// result order) of the category's scorers of each team.
QString DualMeetCell(const std::vector<int>& x, const std::vector<int>& y) {
    // Places score 10, 9, 8 down to 1 among these two teams only; the positions are just compared,
    // so other teams between them cost nothing. With x at 3 and 8 and y at 5, x gets 10 + 8 = 18
    // and y gets 9.
    int points = 10;
    int scoreX = 0;
    int scoreY = 0;
    std::size_t a = 0, b = 0;
    while (points > 0 && (a < x.size() || b < y.size())) {
        // Merges the two ascending lists: the lower position scores next, and when one list is
        // used up the other takes the remaining points.
        if (b >= y.size() || (a < x.size() && x[a] < y[b])) {
            scoreX += points;
            ++a;
        } else {
            scoreY += points;
            ++b;
        }
        --points;
    }
    // The cell stays blank unless both teams have scored, so a category that only one of them
    // entered counts for neither.
    return scoreX > 0 && scoreY > 0 ? IntToStrWidth(scoreX, 12) : Spaces(12);
}

} // namespace

// Prints the heading of the current team from the report and group, both at a change of team and
// as the page header's GroupHeading. While the first header is printed no team is current, and the
// function returns at once.
void TeamResultsGroupHeading(TextReport& report) {
    if (report.CurrentTeam == NoGroupText)
        return;
    const int method = TeamScoringMethod();
    const RaceHeaderType& h = RaceHeader;
    const QString& kind = h.TeamScoreTotalAverageCombo;
    report.PrintPreviewAddLine(QString());
    QString heading = "Team : " + report.CurrentTeam;
    // An Oregon team without three times in each run has no total (the largest number stands for none).
    if (report.TeamTotal == 0 || report.TeamTotal == TeamNoScore) {
        heading += QStringLiteral("    Team requirements were not met - no team score");
    } else {
        // This method's details need a line of their own, so the team name is printed first and
        // the heading starts again empty.
        if (method == TeamUSCSA) {
            report.PrintPreviewAddLine(heading);
            heading.clear();
        }
        heading += PointsTotalText(report, method, kind, h.TeamScoreNumCompsCombo);
        heading += "   Rank : " + OrdinalSuffix(QString::number(report.TeamRank));
        if (method == TeamUSCSA) {
            // Three times make a full score here: 2 used leaves one ghost time, 1 leaves 3 - 1 =
            // 2, and none leaves 3.
            if (group.NumUsed == 2)
                heading += QStringLiteral("  1 Ghost Time Used");
            else if (group.NumUsed < 2)
                heading += "   " + QString::number(3 - group.NumUsed) + " Ghost Times Used";
            heading += "   " + QString::number(group.PlacePoints) + " Place Points";
            heading = TrimText(heading);
        }
        if (method == TeamOregon)
            heading += QStringLiteral("   * = Run Used");
    }
    report.PrintPreviewAddLine(heading);
    const int w = method == TeamOregon ? 15 : 13;
    QString columns = "Bib  Class     Name              " + CenterText(Course1Name(), w) +
                      CenterText(Course2Name(), w) + (method == TeamOregon ? Spaces(3) : Spaces(2)) +
                      CenterText(QStringLiteral("Result"), 8);
    const bool points = kind.contains(QLatin1String("Points"));
    if (method == TeamUSCSA) {
        columns += QStringLiteral("      Used");
    } else if (method != TeamOregon) {
        columns += method != TeamUserDefined || points ? QStringLiteral("  Points") : Spaces(5);
        if (method != TeamREDOZU && method != TeamNewHampshire && method != TeamColorado)
            columns += QStringLiteral(" Used");
    }
    report.PrintPreviewAddLine(columns);
    int rule = points ? 82 : 79;
    // For these methods the rule's length is fixed and replaces the one chosen from the header's
    // scoring kind.
    if (method == TeamMichigan || method == TeamMinnesota || method == TeamNewYorkSec2)
        rule = 82;
    else if (method == TeamOregon)
        rule = 78;
    report.PrintPreviewAddLine(RepeatChar(QLatin1Char('_'), rule));
}

void TeamResults(TextReport& report, int first, int last) {
    Guarded(Unit, __LINE__, [&] {
        report.Begin(2);
        // No team is current at the start, so the first competitor opens a group. CurrentSex,
        // which holds a class here, starts with the first competitor's class so that this is not
        // taken for a change of class and does not force a new page.
        report.CurrentTeam = NoGroupText;
        report.CurrentSex = first >= 1 && first <= MaxCompSlots ? Race.Comp[first].Class : QString();
        report.USCSAGhostTime = USCSAGhostTime;
        report.GroupHeading = TeamResultsGroupHeading;
        group = TeamGroupValues{};
        report.PrintPreviewHeader(1);
        Ranks ranks;
        for (int i = std::max(1, first); i <= std::min(last, int(Race.NumComps)); ++i)
            Guarded(Unit, __LINE__, [&] { TeamResultsLine(report, ranks, i); });
    });
}

// Prints a table of dual meets, two lines for each pair of teams. The block is ordered twice,
// first by team to collect the names and then by result to get the positions, and it is left in
// result order.
void MNTeamResults(TextReport& report, int first, int last) {
    Guarded(Unit, __LINE__, [&] {
        report.Begin(2);
        report.CurrentTeam = NoGroupText;
        report.PrintPreviewHeader(1);
        report.PrintPreviewAddLine(QString());
        report.PrintPreviewAddLine(RepeatChar(QLatin1Char('_'), 80));
        report.PrintPreviewAddLine(Spaces(24) + "GIRLS       BOYS       JV GIRLS    JV BOYS");
        report.PrintPreviewAddLine(QString());
        first = std::max(1, first);
        last = std::min(last, int(Race.NumComps));
        OrderByTeam(first, last);
        QStringList teams;
        for (int i = first; i <= last; ++i) {
            const QString team = TeamKey(Race.Comp[i].Team);
            // Equal teams are neighbours here, so a look at the last name is enough; competitors
            // without a team make no row.
            if (!team.isEmpty() && (teams.isEmpty() || teams.last() != team))
                teams << team;
        }
        SortByResult(FinalRun, first, last, true);
        // Per category, the positions in result order of each team's scorers.
        const std::pair<const char*, const char*> categories[] = {
            {"VARSITY", "F"}, {"VARSITY", "M"}, {"JV", "F"}, {"JV", "M"}};
        std::array<QHash<QString, std::vector<int>>, 4> scorers;
        for (int i = first; i <= last; ++i) {
            const CompType& c = Race.Comp[i];
            if (ResultTime(c, FinalRun) == 0)
                continue;
            // The class is compared without regard to case, the gender exactly as stored. The slot
            // number serves as the position, since the block is in result order.
            for (std::size_t k = 0; k < 4; ++k)
                if (c.Class.toUpper() == QLatin1String(categories[k].first) &&
                    c.Gender == QLatin1String(categories[k].second))
                    scorers[k][TeamKey(c.Team)].push_back(i);
        }
        for (int a = 0; a < teams.size(); ++a) {
            for (int b = a + 1; b < teams.size(); ++b) {
                // Each pair is printed from both sides, then a blank line: for teams A, B, C the
                // lines are A and B, A and C, B and C. A team without scorers in a category yields
                // an empty list and so a blank cell.
                for (const auto& [x, y] : {std::pair{a, b}, std::pair{b, a}}) {
                    QString line = Spaces(3) + PadRight(teams[x], 12);
                    for (std::size_t k = 0; k < 4; ++k)
                        line += DualMeetCell(scorers[k].value(teams[x]), scorers[k].value(teams[y]));
                    report.PrintPreviewAddLine(line);
                }
                report.PrintPreviewAddLine(QString());
            }
        }
    });
}

// Gives each competitor a place or points, adds up the first n members of each team and ranks the
// teams. The order of steps matters: places need the sort by result, and the stable order by team
// afterwards puts each team's best members first. The block is left ordered by team, with total
// and rank stored in every member.
void ComputeUSSATeamResults(int first, int last, const USSAOptions& options) {
    first = std::max(1, first);
    last = std::min(last, int(Race.NumComps));
    if (last < first)
        return;
    // The first choice, item 0, counts three members, the next one four.
    const int n = options.BasedOnItem + 3;
    const bool performance = options.FormatItem == 1;
    for (int i = first; i <= last; ++i) {
        Race.Comp[i].USSAPlace = 0;
        Race.Comp[i].USSACounted = false;
    }
    SortByResult(FinalRun, first, last, true);
    int finishers = 0;
    for (int i = first; i <= last; ++i)
        finishers += ResultTime(Race.Comp[i], FinalRun) != 0;
    qint32 previousResult = 0;
    int previousValue = 0;
    int count = 0;
    for (int i = first; i <= last; ++i) {
        CompType& c = Race.Comp[i];
        const qint32 r = ResultTime(c, FinalRun);
        if (r == 0) {
            // Without a result a competitor gets no points, or in the place format one place
            // behind the last finisher: with 12 finishers, 13.
            c.USSAPlace = performance ? 0 : finishers + 1;
            continue;
        }
        ++count;
        // Ties share the better place (1, 2, 2, 4) or the higher points (30, 29, 29, 27).
        const int value = count > 1 && r == previousResult ? previousValue : (performance ? 31 - count : count);
        // The points run from 30 for the first to 1 for the thirtieth; 31 - count would go below
        // zero from the 32nd on, so it stops at 0.
        c.USSAPlace = std::max(0, value);
        previousResult = r;
        previousValue = value;
    }
    OrderByTeam(first, last);

    struct Team {
        int First = 0;
        int Last = 0;
        qint32 Total = 0;
        int Rank = 0;
        std::vector<int> Values; // the first n members' places or points, a missing member 0
    };
    std::vector<Team> teams;
    for (int i = first; i <= last; ++i)
        if (i == first || TeamKey(Race.Comp[i].Team) != TeamKey(Race.Comp[i - 1].Team))
            teams.push_back(Team{i, i, 0, 0, {}});
        else
            teams.back().Last = i;
    for (Team& t : teams) {
        const int members = t.Last - t.First + 1;
        for (int j = 0; j < n; ++j) {
            const int slot = t.First + j;
            if (j >= members) {
                // A missing member still gets an entry, so that the lists of all teams have the
                // same length when they are compared.
                t.Values.push_back(0);
                continue;
            }
            CompType& c = Race.Comp[slot];
            t.Values.push_back(c.USSAPlace);
            t.Total += c.USSAPlace;
            // In the place format a member without a result counts too, with the place given
            // above; in the points format only members with points are marked.
            c.USSACounted = !performance || c.USSAPlace != 0;
        }
        // 999 marks a team that is too small to score; USSATeamResults tests for this number and
        // prints a note instead of a total. In the points format small teams keep their sum.
        if (!performance && members < n)
            t.Total = 999;
    }
    // Teams by total, then by their best member's place (or points), then the second best, and so on.
    auto key = [](const Team& t) {
        std::vector<qint64> k{t.Total};
        k.insert(k.end(), t.Values.begin(), t.Values.end());
        return k;
    };
    // Low places win but high points win, hence the swapped comparison. Of two teams with a total
    // of 12, places 1, 5, 6 come before 2, 4, 6.
    std::stable_sort(teams.begin(), teams.end(),
                     [&](const Team& a, const Team& b) { return performance ? key(b) < key(a) : key(a) < key(b); });
    int rank = 0;
    for (std::size_t k = 0; k < teams.size(); ++k) {
        // Teams share a rank only when total and all counted values agree. The next rank follows
        // without a gap, 1, 1, 2, unlike the competitors' places.
        if (k == 0 || key(teams[k]) != key(teams[k - 1]))
            ++rank;
        teams[k].Rank = rank;
        for (int slot = teams[k].First; slot <= teams[k].Last; ++slot) {
            Race.Comp[slot].USSATeamTotal = teams[k].Total;
            Race.Comp[slot].USSATeamRank = rank;
        }
    }
}

void USSATeamResults(TextReport& report, int first, int last, const USSAOptions& options) {
    Guarded(Unit, __LINE__, [&] {
        report.Begin(2);
        report.CurrentTeam = NoGroupText;
        report.USSABasedOnItem = options.BasedOnItem;
        report.USSAFormatItem = options.FormatItem;
        report.PrintPreviewHeader(1);
        first = std::max(1, first);
        last = std::min(last, int(Race.NumComps));
        // The scoring must come before this sort, which puts the teams in printing order, and the
        // places by slot in Ranks may be taken only after it.
        ComputeUSSATeamResults(first, last, options);
        SortUSSATeamResults(first, last, true);
        Ranks ranks;
        for (int i = first; i <= last; ++i) {
            Guarded(Unit, __LINE__, [&] {
                const CompType& c = Race.Comp[i];
                const QString team = TeamKey(c.Team);
                // The first slot has no predecessor in the block, so it opens a group without
                // looking at the slot before.
                if (i == first || team != TeamKey(Race.Comp[i - 1].Team)) {
                    if (i != first)
                        report.PrintPreviewAddLine(QString());
                    // The total of 0 arises in the points format, since a place is at least 1; a
                    // team below the needed size has 999 in the place format.
                    if (c.USSATeamTotal == 999)
                        report.PrintPreviewAddLine("Team '" + team + "' - not enough participants for a team score");
                    else if (c.USSATeamTotal == 0)
                        report.PrintPreviewAddLine("Team '" + team + "' - no competitors earning points");
                    else
                        report.PrintPreviewAddLine(OrdinalSuffix(QString::number(c.USSATeamRank)) + "    Team '" +
                                                   team + "'    Total of " + QString::number(c.USSATeamTotal));
                    report.PrintPreviewAddLine("Bib  Class  Name             " + CenterText(Course1Name(), 14) +
                                               CenterText(Course2Name(), 14) + "   Result   Points Used");
                    report.PrintPreviewAddLine(RepeatChar(QLatin1Char('_'), 80));
                }
                QString line = PadRight(c.Bib, 5) + PadRight(c.Class, 5) + " " + PadRight(CompetitorName(c), 18);
                for (int course = 1; course <= 2; ++course)
                    line += PadRight(
                        IsDualCourse() ? ranks.BestCourseWithRank(c, i, course) : ranks.WithRank(c, i, course), 14);
                line += PadRight(ranks.WithRank(c, i, FinalRun), 14) + IntToStrOrBlank(c.USSAPlace, 4);
                if (c.USSACounted)
                    line += QStringLiteral("   *");
                report.PrintPreviewAddLine(line);
            });
        }
    });
}

// Brings the block into the order TeamResults needs, so the team ranks must be stored before. The
// sort by result comes first and survives inside each team because the second ordering is stable.
void SortForTeamResults(int first, int last) {
    first = std::max(1, first);
    last = std::min(last, int(Race.NumComps));
    SortByResult(FinalRun, first, last, true);
    const int method = TeamScoringMethod();
    const bool byClass = method == TeamMichigan || method == TeamMinnesota || method == TeamNewYorkSec2;
    // Rank 0 means no rank; it is replaced by the largest number so that such teams come after the
    // ranked ones.
    auto rank = [](const CompType& c) { return c.TeamScore.TeamRank != 0 ? c.TeamScore.TeamRank : TeamNoScore; };
    OrderBlock(first, last, [&](const CompType& a, const CompType& b) {
        if (byClass && a.Class != b.Class)
            return a.Class < b.Class;
        if (rank(a) != rank(b))
            return rank(a) < rank(b);
        // Teams with the same rank are parted by name, or their members would mix and the report
        // would repeat headings.
        return TeamKey(a.Team) < TeamKey(b.Team);
    });
}

// Unlike BlockClasses this moves the competitors: the block is in team order afterwards. An empty
// team is listed as well.
QStringList BlockTeams(int first, int last) {
    first = std::max(1, first);
    last = std::min(last, int(Race.NumComps));
    OrderByTeam(first, last);
    QStringList teams;
    for (int i = first; i <= last; ++i) {
        const QString team = TeamKey(Race.Comp[i].Team);
        // The test for the first slot must stand first, because last() may not be called on an
        // empty list.
        if (i == first || team != teams.last())
            teams << team;
    }
    return teams;
}

// Removes the block's competitors whose team is in left and returns them, last slot first. The
// caller's last shrinks with the block, so it can be used directly for the report;
// PutBackCompetitors takes the result afterwards.
std::vector<CompType> TakeOutTeams(int first, int& last, const QSet<QString>& left) {
    std::vector<CompType> taken;
    first = std::max(1, first);
    last = std::min(last, int(Race.NumComps));
    // Runs backwards so that closing a gap moves only slots already looked at.
    for (int i = last; i >= first; --i) {
        if (!left.contains(TeamKey(Race.Comp[i].Team)) || int(taken.size()) >= MaxTakenOut)
            continue;
        taken.push_back(std::move(Race.Comp[i]));
        // With 8 competitors and slot 5 taken out, 6..8 move to 5..7, slot 8 is emptied and
        // NumComps becomes 7. Competitors behind the block move as well.
        for (int k = i; k < Race.NumComps; ++k)
            Race.Comp[k] = std::move(Race.Comp[k + 1]);
        Race.Comp[Race.NumComps] = CompType();
        --Race.NumComps;
        --last;
    }
    return taken;
}

void PutBackCompetitors(std::vector<CompType>& taken) {
    // The list was filled from the last slot down, so reading it backwards restores the order
    // among those taken out. They are added behind the last competitor and do not return to their
    // old slots.
    for (auto it = taken.rbegin(); it != taken.rend(); ++it) {
        if (Race.NumComps >= MaxRacers)
            break;
        Race.Comp[++Race.NumComps] = std::move(*it);
    }
    taken.clear();
}
