/*
 * Works out the team scores and stores them in each competitor's TeamScore. TeamScoresTick
 * compares the present inputs with the last ones taken and calls TeamTimerTimer when they differ;
 * that handles the switched-off case or runs one Computation. Except for Oregon, which adds run
 * times directly, a Computation gives each competitor of the block a score, groups the block into
 * team entries, counts the members that score, orders the entries and writes totals and ranks back
 * to the members. These steps must run in that order, because each one reads what the one before
 * left in the TeamScore records or the entries.
 */
#include "reports/TeamScoring.h"

#include "platform/Guard.h"
#include "race/GeneralLibResults.h"
#include "race/Lib.h"
#include "race/PointsData.h"
#include "race/RaceHeader.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <limits>
#include <vector>

// Marks a computation in progress. While it is set, TeamTimerTimer returns at once and
// TeamScoresTick reports no change, so a nested call cannot start over on half-written records.
bool DoingTeamCalculation = false;
// The largest score among the members counted for USCSA teams. CountMembers only ever raises it,
// so TeamTimerTimer has to put it back to 0 before each computation.
qint32 USCSASlowestTime = 0;
// Derived in Run from USCSASlowestTime; it stands in for each of the three counting times a USCSA
// team could not supply.
qint32 USCSAGhostTime = 0;
QString USCSAGhostLabelText;

namespace {
const char* const Unit = "Main";

// ---- The REDOZU table ----

// Each row (place 1..25) as runs of (points, how many starters values), for starters = place .. 50.
const std::vector<std::vector<std::pair<int, int>>> REDOZURows = {
    {{10, 50}},
    {{1, 2}, {2, 1}, {5, 1}, {6, 1}, {7, 2}, {8, 4}, {9, 38}},
    {{1, 3}, {2, 1}, {4, 1}, {5, 1}, {6, 2}, {7, 4}, {8, 14}, {9, 22}},
    {{1, 4}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {6, 3}, {7, 9}, {8, 18}, {9, 8}},
    {{1, 5}, {2, 1}, {3, 1}, {4, 2}, {5, 3}, {6, 5}, {7, 7}, {8, 22}},
    {{1, 6}, {2, 1}, {3, 2}, {4, 2}, {5, 3}, {6, 6}, {7, 13}, {8, 12}},
    {{1, 7}, {2, 1}, {3, 2}, {4, 2}, {5, 4}, {6, 6}, {7, 14}, {8, 8}},
    {{1, 8}, {2, 2}, {3, 1}, {4, 2}, {5, 6}, {6, 8}, {7, 16}},
    {{1, 9}, {2, 1}, {3, 2}, {4, 3}, {5, 7}, {6, 8}, {7, 12}},
    {{1, 10}, {2, 1}, {3, 2}, {4, 4}, {5, 6}, {6, 10}, {7, 8}},
    {{1, 11}, {2, 1}, {3, 2}, {4, 6}, {5, 6}, {6, 12}, {7, 2}},
    {{1, 12}, {2, 1}, {3, 3}, {4, 5}, {5, 8}, {6, 10}},
    {{1, 13}, {2, 1}, {3, 4}, {4, 4}, {5, 10}, {6, 6}},
    {{1, 14}, {2, 2}, {3, 3}, {4, 4}, {5, 10}, {6, 4}},
    {{1, 15}, {2, 2}, {3, 3}, {4, 6}, {5, 10}},
    {{1, 16}, {2, 2}, {3, 3}, {4, 8}, {5, 6}},
    {{1, 17}, {2, 2}, {3, 3}, {4, 8}, {5, 4}},
    {{1, 18}, {2, 2}, {3, 3}, {4, 8}, {5, 2}},
    {{1, 19}, {2, 2}, {3, 5}, {4, 6}},
    {{1, 20}, {2, 2}, {3, 5}, {4, 4}},
    {{1, 21}, {2, 2}, {3, 5}, {4, 2}},
    {{1, 22}, {2, 2}, {3, 5}},
    {{1, 23}, {2, 2}, {3, 3}},
    {{1, 24}, {2, 2}, {3, 1}},
    {{1, 25}, {2, 1}},
};

// The largest number of starters and the largest place the table covers; GetREDOZUPoints gives 0
// beyond it.
constexpr int REDOZUSize = 50;
using REDOZUTable = std::array<std::array<int, REDOZUSize + 1>, REDOZUSize + 1>; // [place][starters]

// Expands the runs on the first call and keeps the result. Filling starts at starters = place, so
// cells with fewer starters than the place stay 0. Row 2 begins {1, 2}, {2, 1}, {5, 1}: 2 and 3
// starters give 1 point, 4 starters give 2, and 5 starters give 5.
const REDOZUTable& REDOZU() {
    static const REDOZUTable table = [] {
        REDOZUTable t{};
        for (int place = 1; place <= REDOZUSize; ++place) {
            int starters = place;
            if (place <= int(REDOZURows.size())) {
                // The column carries on from one run to the next, so a row's counts must add up to
                // 51 - place; a shorter row would leave zeros at its end, and the limit check
                // stops a longer one at column 50.
                for (const auto& [points, count] : REDOZURows[std::size_t(place - 1)])
                    for (int k = 0; k < count && starters <= REDOZUSize; ++k)
                        t[std::size_t(place)][std::size_t(starters++)] = points;
            } else {
                // Places 26 to 50 have no row of their own and earn one point for any number of
                // starters that reaches the place.
                for (; starters <= REDOZUSize; ++starters)
                    t[std::size_t(place)][std::size_t(starters)] = 1;
            }
        }
        return t;
    }();
    return table;
}

// ---- One computation ----

qint32 Clamp32(qint64 v) {
    // Values outside the 32-bit range are cut to its nearest limit; a plain cast would wrap and
    // could turn a huge total into a negative one.
    return qint32(std::clamp<qint64>(v, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

// One group of members that is ranked as a unit: a team, or a team within one class when
// classGroups is set. BuildEntries creates it with its members, CountMembers fills the sums, and
// the later steps order it and copy its values to the members.
struct TeamEntry {
    // Cleared when the team lacks the members its method asks for; such a team ends with rank 0.
    bool Valid = true;
    // Summed in 64 bits so that many large scores, or TeamNoScore, cannot overflow before Clamp32
    // narrows the result.
    qint64 Total = 0;
    int Rank = 0;
    QString Name; // the team key
    int Team = 0; // its number
    QString Sex;  // the class of the group's first member
    // The best scores that were not counted, and Best3 below, only break ties between equal
    // totals. Methods that don't use one leave it at 0, which makes it equal for all their teams.
    qint32 Score4th = 0;
    qint32 Score5th = 0;
    qint32 Score6th = 0;
    qint64 Best3 = 0;
    qint32 NumUsed = 0;
    qint64 USCSAPlacePoints = 0;
    std::vector<int> Members; // slots, best score first
};

// Both texts are compared in upper case, so the case typed in the class or in the match text
// doesn't matter.
bool ClassMatches(const QString& className, const QString& option, const QString& match) {
    const QString cls = className.toUpper();
    const QString m = match.toUpper();
    if (option == QLatin1String("begins with"))
        return cls.startsWith(m);
    if (option == QLatin1String("ends with"))
        return cls.endsWith(m);
    if (option == QLatin1String("is"))
        return cls == m;
    // The added asterisk lets a match text that starts with "*" hit the beginning of the class:
    // "*J" is found in "*J2" but not in "*BJ2", while plain "J" is found in both.
    if (option == QLatin1String("includes"))
        return (QLatin1Char('*') + cls).contains(m);
    // An unknown option matches no class, so a rule that asks for at least one member then fails
    // the team.
    return false;
}

// Places from one sort per field: place of element k = 1 + the number of results of its field strictly below its
// own; 0 for no result. fields[k] is the field of element k.
std::vector<int> Places(const std::vector<qint32>& results, const std::vector<qint64>& fields) {
    // k remembers the element's position in the input, because sorting moves the items.
    struct Item {
        qint64 field;
        qint32 result;
        int k;
    };
    std::vector<Item> all;
    all.reserve(results.size());
    for (std::size_t k = 0; k < results.size(); ++k)
        if (results[k] != 0)
            all.push_back(Item{fields[k], results[k], int(k)});
    // Sorting by field first puts each field's results side by side, which lets the single pass
    // below place every field.
    std::sort(all.begin(), all.end(), [](const Item& a, const Item& b) {
        return a.field != b.field ? a.field < b.field : a.result < b.result;
    });
    std::vector<int> places(results.size(), 0);
    std::size_t groupStart = 0;
    int place = 0;
    for (std::size_t j = 0; j < all.size(); ++j) {
        if (j == 0 || all[j].field != all[j - 1].field) {
            groupStart = j;
            place = 1;
        } else if (all[j].result != all[j - 1].result) {
            // On a new result the place jumps to the position within the field, while equal
            // results keep the earlier place: results 100, 200, 200, 300 get places 1, 2, 2, 4.
            place = int(j - groupStart) + 1;
        }
        places[std::size_t(all[j].k)] = place;
    }
    return places;
}

// Each text as a number that orders as the texts do (by character codes), element k for slot k + 1.
template <typename Text> std::vector<int> Intern(int n, Text text, QStringList* names = nullptr) {
    // Numbers are first given in order of appearance and then exchanged for alphabetical ranks:
    // "B", "A", "B" starts as 0, 1, 0 and ends as 1, 0, 1. Sorts can then compare integers instead
    // of strings.
    QHash<QString, int> seen;
    QStringList distinct;
    std::vector<int> ids(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
        const QString t = text(k + 1);
        // A new text gets the current size of distinct as its number, read before the text is
        // appended, so the number is also its index there.
        auto it = seen.constFind(t);
        if (it == seen.constEnd())
            it = seen.insert(t, int(distinct.size())), distinct << t;
        ids[std::size_t(k)] = *it;
    }
    std::vector<int> order(std::size_t(distinct.size()));
    for (std::size_t r = 0; r < order.size(); ++r)
        order[r] = int(r);
    // order lists the old numbers by text; rank, built from it below, is the inverse and turns an
    // old number into its alphabetical one.
    std::sort(order.begin(), order.end(), [&](int a, int b) { return distinct[a] < distinct[b]; });
    std::vector<int> rank(order.size());
    for (std::size_t r = 0; r < order.size(); ++r)
        rank[std::size_t(order[r])] = int(r);
    for (int& id : ids)
        id = rank[std::size_t(id)];
    // Written in the final order, so that names[id] is the text of a returned id.
    if (names) {
        names->clear();
        for (int id : order)
            *names << distinct[id];
    }
    return ids;
}

// The state of a single run. TeamTimerTimer makes a new object each time, so cached values such as
// highestFinal and the entries never carry over to changed data.
class Computation {
public:
    Computation();
    void Run();

private:
    CompType& Comp(int slot) { return Race.Comp[slot]; }
    // Slots count from 1 but the vectors from 0, hence the slot - 1 here and in the other lookups.
    qint32 Final(int slot) const { return finals[std::size_t(slot - 1)]; }
    bool InBlock(int slot) const { return slot >= first && slot <= last; }
    // The field a competitor is placed in: gender and distance when used, class when asked.
    qint64 FieldOf(int slot, bool withClass) const;
    int Team(int slot) const { return teamId[std::size_t(slot - 1)]; }
    int Class(int slot) const { return classId[std::size_t(slot - 1)]; }
    void Oregon();
    void Scores();
    void BuildEntries();
    void CountMembers(TeamEntry& entry);
    void CountUserDefined(TeamEntry& entry);
    void OrderEntries();
    void RankAndApply();

    const RaceHeaderType& h = RaceHeader;
    int method = -1;
    int first = 1;
    int last = 0;
    bool byClass = false; // "Rank by Class"
    bool lowIsBetter = false;
    bool classGroups = false;      // Michigan, Minnesota, New York Sec. 2 group by class as well
    bool allMembers = false;       // "ALL" best
    QString kind;                  // the User Defined "A Team Score is the" text
    std::vector<qint32> finals;    // slots 1..NumComps
    std::vector<int> blockPlace;   // BlockRank of the final, slots 1..NumComps (0 outside the block)
    std::vector<int> inClassPlace; // REDOZU, USCSA: the place in class over the whole list
    int highestFinal = -1;         // HighestRank of the final, once asked
    int HighestFinalPlace();
    std::vector<TeamEntry> entries;
    std::vector<int> teamId;      // slots 1..NumComps: the team, numbered in text order
    QStringList teamNames;        // by number
    std::vector<int> teamMembers; // members of each team over the whole list
    std::vector<int> classId, genderId, distanceId;
};

Computation::Computation() {
    method = TeamScoringMethod();
    // The block is cut to the slots that exist. If nothing remains, last is below first and the
    // loops over the block do nothing.
    first = std::max(1, StartOfBlock());
    last = std::min(EndOfBlock(), int(Race.NumComps));
    byClass = h.RankByClassRadio == RankWithinClass;
    kind = h.TeamScoreTotalAverageCombo;
    allMembers = h.TeamScoreNumCompsCombo == QLatin1String("ALL");
    // Times and places are better when small, points when large. This decides the member order in
    // BuildEntries and the team order in OrderEntries, so a new method whose low scores win has to
    // be added here.
    lowIsBetter = method == TeamMichigan || method == TeamUSCSA || method == TeamNewYorkSec2 ||
                  (method == TeamUserDefined &&
                   (kind.contains(QLatin1String("Time")) || kind == QLatin1String("Lowest Total of Place")));
    classGroups = method == TeamMichigan || method == TeamMinnesota || method == TeamNewYorkSec2;
}

// Packs gender, distance and class into one number so that competitors share a field only if all
// the parts in use agree. Distance and class have 21 bits each, so their numbers must stay below
// 2097152 or they would run into the next part. A part not in use is 0 for everyone.
qint64 Computation::FieldOf(int slot, bool withClass) const {
    const std::size_t k = std::size_t(slot - 1);
    const qint64 g = h.GenderUsed ? genderId[k] : 0;
    const qint64 d = h.DistanceUsed ? distanceId[k] : 0;
    const qint64 c = withClass ? classId[k] : 0;
    return (g << 42) | (d << 21) | c;
}

void Computation::Run() {
    finals.assign(std::size_t(Race.NumComps), 0);
    // Taken for the whole list and not just the block, because the places within a team, the
    // places in class and HighestFinalPlace look at all competitors.
    for (int i = 1; i <= Race.NumComps; ++i)
        finals[std::size_t(i - 1)] = ResultTime(Race.Comp[i], FinalRun);
    const int n = Race.NumComps;
    // TeamKey trims the text first, so "Team A" and "Team A " become the same team.
    teamId = Intern(
        n, [](int i) { return TeamKey(Race.Comp[i].Team); }, &teamNames);
    // Counts all members, including those outside the block or without a result; OrderEntries
    // divides by this number when "ALL" members count.
    teamMembers.assign(std::size_t(teamNames.size()), 0);
    for (int id : teamId)
        ++teamMembers[std::size_t(id)];
    classId = Intern(n, [](int i) { return Race.Comp[i].Class; });
    // REDOZU counts its starters by gender even when the race doesn't use gender, so it needs
    // these numbers in any case. FieldOf reads genderId and distanceId only under the conditions
    // that fill them.
    if (h.GenderUsed || method == TeamREDOZU)
        genderId = Intern(n, [](int i) { return Race.Comp[i].Gender; });
    if (h.DistanceUsed)
        distanceId = Intern(n, [](int i) { return Race.Comp[i].Distance; });
    if (method == TeamOregon) {
        Oregon();
        return;
    }
    Scores();
    BuildEntries();
    // This has to wait until every team has been counted, since the slowest time may come from the
    // last one.
    if (method == TeamUSCSA) {
        // The ghost time is the slowest counted time plus ten percent, rounded down: 60000 gives
        // 66000. The product is formed in 64 bits so it cannot overflow.
        USCSAGhostTime = Clamp32(qint64(USCSASlowestTime) * 110 / 100);
        USCSAGhostLabelText = "Ghost Time: " + TrimText(MSToTimeText(USCSAGhostTime, 8, 2));
        const int highest = HighestFinalPlace();
        for (TeamEntry& e : entries) {
            // A team with two counted members gets one ghost time, and a team with none gets
            // three. Each ghost also adds place points one above the highest place, so 41 when
            // that is 40.
            e.Total += qint64(3 - e.NumUsed) * USCSAGhostTime;
            e.USCSAPlacePoints += qint64(3 - e.NumUsed) * (highest + 1);
        }
    }
    OrderEntries();
    RankAndApply();
}

// Computed on the first request and then kept, since Scores may ask once per competitor without a
// result. When nobody has a result it is 0, and the callers' + 1 then gives 1.
int Computation::HighestFinalPlace() {
    // The largest place of a final result over the whole list, in the fields the results are placed in.
    if (highestFinal < 0) {
        std::vector<qint64> fields(static_cast<std::size_t>(Race.NumComps));
        for (int i = 1; i <= Race.NumComps; ++i)
            fields[std::size_t(i - 1)] = FieldOf(i, byClass);
        highestFinal = 0;
        for (int place : Places(finals, fields))
            highestFinal = std::max(highestFinal, place);
    }
    return highestFinal;
}

// ---- Oregon: the three best times of each of two runs ----

void Computation::Oregon() {
    struct OregonEntry {
        QString Name;
        qint64 Total = 0;
        int Rank = 0;
        std::vector<std::pair<qint32, int>> Run[2]; // (result, slot), the three smallest in order
    };
    std::vector<OregonEntry> teams;
    // Maps a team number to its index in teams, with -1 for a team not met yet; teams therefore
    // stand in the order they first appear in the block.
    std::vector<int> entryOf(std::size_t(teamNames.size()), -1);
    for (int i = first; i <= last; ++i) {
        CompType& c = Comp(i);
        ClearTeamScoreRecord(c.TeamScore);
        int& entry = entryOf[std::size_t(Team(i))];
        if (entry < 0) {
            entry = int(teams.size());
            teams.push_back(OregonEntry{teamNames[Team(i)], 0, 0, {}});
        }
        // This reference is taken only after the push_back above, which may move the vector's
        // elements.
        OregonEntry& e = teams[std::size_t(entry)];
        for (int run = 1; run <= 2; ++run) {
            if (c.Times.size() < run || c.Times[run - 1].Status != StatusFinished)
                continue;
            const qint32 r = ResultTime(c, run);
            if (r <= 0)
                continue;
            auto& best = e.Run[run - 1];
            // A result equal to one already kept goes after it.
            auto at = std::upper_bound(best.begin(), best.end(), r,
                                       [](qint32 v, const std::pair<qint32, int>& b) { return v < b.first; });
            best.insert(at, {r, i});
            // Only the three best are kept. Results 61, 60, 62, 60 lead to 60, 60, 61: the last 60
            // goes in behind the first, and 62 drops out.
            if (best.size() > 3)
                best.pop_back();
        }
    }
    for (OregonEntry& e : teams) {
        // A team needs three results in both runs; with fewer in either one it has no score at
        // all.
        if (e.Run[0].size() < 3 || e.Run[1].size() < 3) {
            e.Total = TeamNoScore;
        } else {
            for (const auto& run : e.Run)
                for (const auto& [r, slot] : run)
                    e.Total += r;
            // With the cap no real total sorts behind the teams without a score, and the cast to
            // 32 bits further down loses nothing.
            e.Total = std::min<qint64>(e.Total, TeamNoScore);
        }
        // The kept results are marked as counting even for a team that ends without a total. Run 1
        // and run 2 have separate flags, as a competitor may count in one and not in the other.
        for (int run = 0; run < 2; ++run)
            for (const auto& [r, slot] : e.Run[run])
                (run == 0 ? Comp(slot).TeamScore.Run1Counts : Comp(slot).TeamScore.Run2Counts) = true;
    }
    std::vector<int> order(teams.size());
    for (std::size_t k = 0; k < order.size(); ++k)
        order[k] = int(k);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return teams[std::size_t(a)].Total < teams[std::size_t(b)].Total; });
    for (std::size_t pos = 0; pos < order.size(); ++pos) {
        OregonEntry& e = teams[std::size_t(order[pos])];
        // Equal totals share a rank and the next team takes its position: totals 360, 360, 372
        // rank 1, 1, 3. Teams without a score stand last and get rank 0.
        if (e.Total == TeamNoScore)
            e.Rank = 0;
        else if (pos > 0 && e.Total == teams[std::size_t(order[pos - 1])].Total)
            e.Rank = teams[std::size_t(order[pos - 1])].Rank;
        else
            e.Rank = int(pos) + 1;
    }
    // The total and rank are repeated in the record of every block member, counted or not.
    for (int i = first; i <= last; ++i) {
        CompType& c = Comp(i);
        const OregonEntry& e = teams[std::size_t(entryOf[std::size_t(Team(i))])];
        c.TeamScore.TeamTotal = qint32(e.Total);
        c.TeamScore.TeamRank = e.Rank;
    }
}

// ---- The competitors' own scores ----

void Computation::Scores() {
    const int n = Race.NumComps;
    // Slots outside the block stay 0, which Places reads as no result, so they neither get a place
    // nor push anyone back.
    std::vector<qint32> blockResults(std::size_t(n), 0);
    for (int i = first; i <= last; ++i)
        blockResults[std::size_t(i - 1)] = Final(i);
    std::vector<qint64> fields(std::size_t(n), 0);
    for (int i = first; i <= last; ++i)
        fields[std::size_t(i - 1)] = FieldOf(i, byClass);
    blockPlace = Places(blockResults, fields);

    if (method == TeamNewHampshire || method == TeamColorado) {
        // The place among the members of its own team, over the whole list.
        const std::vector<int> inTeam = Places(finals, std::vector<qint64>(teamId.begin(), teamId.end()));
        // These two methods clear the records of the whole list, because RankInTeam is set for
        // members outside the block as well.
        for (int i = 1; i <= n; ++i) {
            ClearTeamScoreRecord(Comp(i).TeamScore);
            Comp(i).TeamScore.RankInTeam = inTeam[std::size_t(i - 1)];
        }
    }

    // What the methods need beyond the block places.
    QHash<int, int> entrants;     // Michigan, Minnesota, New York: competitors of the class
    QHash<qint64, int> sameFinal; // ... with exactly this final result
    QHash<qint64, int> starters;  // REDOZU: starters of class and gender
    std::vector<qint32> scorers;  // New Hampshire, Colorado: the finals of the counted members
    const bool mi = method == TeamMichigan || method == TeamNewYorkSec2 || method == TeamMinnesota;
    if (mi) {
        // Competitors without a result count as entrants too, since the entrant number sets the
        // score scale. Without ranking by class everyone shares key 0.
        for (int i = first; i <= last; ++i) {
            const int cls = byClass ? Class(i) : 0;
            ++entrants[cls];
            if (Final(i) != 0)
                ++sameFinal[(qint64(cls) << 32) | quint32(Final(i))];
        }
    }
    if (method == TeamREDOZU || method == TeamUSCSA) {
        std::vector<qint64> inClass(static_cast<std::size_t>(n));
        for (int i = 1; i <= n; ++i)
            inClass[std::size_t(i - 1)] = FieldOf(i, true);
        inClassPlace = Places(finals, inClass);
    }
    if (method == TeamREDOZU) {
        for (int i = 1; i <= n; ++i) {
            const CompType& c = Race.Comp[i];
            bool started = false;
            // A finish, DNF or DSQ in either of the first two runs makes a starter; other statuses
            // don't.
            for (int run = 0; run < 2 && run < c.Times.size(); ++run) {
                const qint32 s = c.Times[run].Status;
                started = started || s == StatusFinished || s == StatusDNF || s == StatusDSQ;
            }
            if (started)
                ++starters[(qint64(Class(i)) << 32) | genderId[std::size_t(i - 1)]];
        }
    }
    const int teamPlaces = method == TeamNewHampshire ? 4 : 3;
    if (method == TeamNewHampshire || method == TeamColorado) {
        // Only members placed high enough in their own team enter this list, so a team's slower
        // members cannot push another team's scorers down.
        for (int i = first; i <= last; ++i) {
            const int r = Comp(i).TeamScore.RankInTeam;
            if (Final(i) != 0 && r >= 1 && r <= teamPlaces)
                scorers.push_back(Final(i));
        }
        std::sort(scorers.begin(), scorers.end());
    }

    for (int i = first; i <= last; ++i) {
        CompType& c = Comp(i);
        // New Hampshire and Colorado were cleared above; clearing again here would wipe the
        // RankInTeam just stored.
        if (method != TeamNewHampshire && method != TeamColorado)
            ClearTeamScoreRecord(c.TeamScore);
        const qint32 result = Final(i);
        const int p = blockPlace[std::size_t(i - 1)];
        // Point scores are kept in thousandths of a point, so the half points from ties stay whole
        // numbers. Time methods keep the time itself, and "Lowest Total of Place" the bare place.
        qint64 score = 0;
        switch (method) {
        case TeamUserDefined:
            if (kind.contains(QLatin1String("Time"))) {
                // TeamNoScore stands for a missing time; with 0 the competitor would sort as the
                // fastest member.
                score = result != 0 ? result : TeamNoScore;
            } else if (kind == QLatin1String("Lowest Total of Place")) {
                // Without a place the competitor scores one more than the highest place in the
                // whole list, so this kind of score is never TeamNoScore and can still be counted.
                score = p != 0 ? p : HighestFinalPlace() + 1;
            } else {
                // Places beyond the points list earn nothing, just like having no place.
                score = p >= 1 && p <= PointsPlaces ? qint64(PointsValue(p)) * 1000 : 0;
            }
            break;
        case TeamMichigan:
        case TeamNewYorkSec2:
        case TeamMinnesota: {
            const int cls = byClass ? Class(i) : 0;
            const int e = entrants.value(cls);
            if (result == 0) {
                // With 10 entrants, a competitor without a result gets 11 points where low scores
                // win, one worse than the last possible place, and 0 in Minnesota, where high
                // scores win.
                score = method == TeamMinnesota ? 0 : qint64(e + 1) * 1000;
            } else {
                // The size of the tie, including the competitor itself. Tied competitors share the
                // mean of the places they cover: two tied at place 3 get 3.5 each (3000 + 500). In
                // Minnesota with 10 entrants they get 7.5, the mean of 8 and 7.
                const int t = sameFinal.value((qint64(cls) << 32) | quint32(result));
                score = method == TeamMinnesota ? qint64(e - p + 1) * 1000 - qint64(t - 1) * 500
                                                : qint64(p) * 1000 + qint64(t - 1) * 500;
            }
            break;
        }
        case TeamUSCSA:
            score = result != 0 ? result : TeamNoScore;
            break;
        case TeamREDOZU: {
            const int s = starters.value((qint64(Class(i)) << 32) | genderId[std::size_t(i - 1)]);
            const int r = inClassPlace[std::size_t(i - 1)];
            // Outside the table's range, or without a place, the score stays 0. Place 2 among 5
            // starters gives 5 points, stored as 5000.
            if (s >= 1 && s <= REDOZUSize && r > 0)
                score = qint64(GetREDOZUPoints(s, r)) * 1000;
            break;
        }
        case TeamNewHampshire:
        case TeamColorado: {
            const int r = c.TeamScore.RankInTeam;
            if (result == 0 || r < 1 || r > teamPlaces)
                break;
            // The range between the two bounds holds all scorers with this same result; its start
            // gives the place among scorers, and its size less one the number of others tied.
            const auto lower = std::lower_bound(scorers.begin(), scorers.end(), result);
            const auto upper = std::upper_bound(scorers.begin(), scorers.end(), result);
            const int place = 1 + int(lower - scorers.begin());
            const int same = int(upper - lower) - 1;
            // New Hampshire: 100, 99, 98 ... down to place 100; Colorado: 60, 59, 58 ... down to place 59.
            const int points = method == TeamNewHampshire ? 101 - place : (place < 60 ? 61 - place : 0);
            // Each other scorer with the same result costs half a point: in New Hampshire two tied
            // at place 3 get 97500, the mean of 98 and 97. Places past the scale stay at 0.
            if (points > 0)
                score = qint64(points) * 1000 - qint64(same) * 500;
            break;
        }
        default:
            break;
        }
        c.TeamScore.Score = Clamp32(score);
    }
}

// ---- The team entries ----

void Computation::BuildEntries() {
    std::vector<int> order;
    order.reserve(std::size_t(std::max(0, last - first + 1)));
    for (int i = first; i <= last; ++i)
        order.push_back(i);
    // By (class,) team, best score first; list order among equals.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        // Class and Team are numbered in text order, so comparing the numbers gives alphabetical
        // groups.
        if (classGroups && Class(a) != Class(b))
            return Class(a) < Class(b);
        if (Team(a) != Team(b))
            return Team(a) < Team(b);
        const qint32 sa = Race.Comp[a].TeamScore.Score;
        const qint32 sb = Race.Comp[b].TeamScore.Score;
        return lowIsBetter ? sa < sb : sa > sb;
    });
    for (std::size_t k = 0; k < order.size(); ++k) {
        const int slot = order[k];
        // The order is grouped, so a change of team, or of class where that counts, from one slot
        // to the next is enough to detect a new entry.
        const bool starts =
            k == 0 || Team(slot) != Team(order[k - 1]) || (classGroups && Class(slot) != Class(order[k - 1]));
        if (starts) {
            entries.push_back(TeamEntry{});
            entries.back().Name = teamNames[Team(slot)];
            entries.back().Team = Team(slot);
            entries.back().Sex = Comp(slot).Class;
        }
        entries.back().Members.push_back(slot);
    }
    for (TeamEntry& e : entries)
        CountMembers(e);
}

// Members are sorted best first, so taking the first ones takes the best. The counted members are
// flagged through Run1Counts, although the score is not that of a single run.
void Computation::CountMembers(TeamEntry& e) {
    auto count = [&](int slot) {
        TeamScoreType& s = Comp(slot).TeamScore;
        s.Run1Counts = true;
        e.Total += s.Score;
    };
    auto score = [&](std::size_t k) { return Comp(e.Members[k]).TeamScore.Score; };
    const std::size_t members = e.Members.size();
    switch (method) {
    case TeamUserDefined:
        CountUserDefined(e);
        break;
    case TeamMichigan:
    case TeamMinnesota:
        // Fewer than four members leave the team invalid with nothing counted.
        if (members < 4) {
            e.Valid = false;
            break;
        }
        for (std::size_t k = 0; k < 4; ++k) {
            count(e.Members[k]);
            // Taken after the third member, before the fourth is added; OrderEntries uses it as
            // Minnesota's last tie-break.
            if (k == 2 && method == TeamMinnesota)
                e.Best3 = e.Total;
        }
        if (method == TeamMichigan) {
            // A missing fifth score must lose the tie, so it is TeamNoScore where low wins and 0
            // for Minnesota, where high wins.
            e.Score5th = members >= 5 ? score(4) : TeamNoScore;
        } else {
            e.Score5th = members >= 5 ? score(4) : 0;
            e.Score6th = members >= 6 ? score(5) : 0;
        }
        break;
    case TeamNewYorkSec2:
        if (members < 3) {
            e.Valid = false;
            break;
        }
        for (std::size_t k = 0; k < 3; ++k)
            count(e.Members[k]);
        // Three members count here and the fourth breaks ties; a team without a fourth loses the
        // tie.
        e.Score4th = members >= 4 ? score(3) : TeamNoScore;
        break;
    case TeamUSCSA:
        for (int slot : e.Members) {
            if (e.NumUsed >= 3)
                break;
            const CompType& c = Comp(slot);
            // Only class A members with a time count, up to three of them; Run fills the remaining
            // places with ghosts.
            if (c.TeamScore.Score == TeamNoScore || c.Class.toUpper() != QLatin1String("A"))
                continue;
            count(slot);
            ++e.NumUsed;
            e.USCSAPlacePoints += inClassPlace[std::size_t(slot - 1)];
            USCSASlowestTime = std::max(USCSASlowestTime, c.TeamScore.Score);
        }
        break;
    case TeamREDOZU:
        // Every member counts, and those without points add 0.
        for (int slot : e.Members)
            count(slot);
        break;
    case TeamNewHampshire:
    case TeamColorado: {
        const int top = method == TeamNewHampshire ? 4 : 3;
        int counted = 0;
        for (int slot : e.Members) {
            const int r = Comp(slot).TeamScore.RankInTeam;
            // RankInTeam allows ties, so more members than top can qualify: with ranks 1, 2, 3, 4,
            // 4 in New Hampshire, the counter stops after the first of the two fourths.
            if (r >= 1 && r <= top && counted < top) {
                count(slot);
                ++counted;
            }
        }
        break;
    }
    default:
        break;
    }
}

void Computation::CountUserDefined(TeamEntry& e) {
    // n is the number of members still to be counted. Members taken by the rules use it up too:
    // with 4 wanted and one taken by a rule, 3 places remain for the best of the rest.
    int n = allMembers ? 999 : StrToIntSafe(h.TeamScoreNumCompsCombo);
    auto counts = [&](int slot) -> bool& { return Comp(slot).TeamScore.Run1Counts; };
    auto count = [&](int slot) {
        counts(slot) = true;
        e.Total += Comp(slot).TeamScore.Score;
        --n;
    };
    auto rule = [&](const QString& atLeast, const QString& option, const QString& match) {
        const int need = StrToIntSafe(atLeast);
        int found = 0;
        for (int slot : e.Members) {
            if (found >= need)
                break;
            const CompType& c = Comp(slot);
            // A member already counted is skipped, so nobody can satisfy both rules at once.
            if (counts(slot) || c.TeamScore.Score == TeamNoScore || !ClassMatches(c.Class, option, match))
                continue;
            count(slot);
            ++found;
        }
        if (found < need)
            e.Valid = false;
    };
    if (h.TeamScoreIncludeCheckBox)
        rule(h.TeamScoreAtLeastCompsCombo, h.TeamScoreClassOptionCombo, h.TeamScoreMatchEdit);
    // The second rule is tried only if the first was met; one failed rule is enough to make the
    // team invalid.
    if (e.Valid && h.TeamScoreInclude2CheckBox)
        rule(h.TeamScoreAtLeastComps2Combo, h.TeamScoreClassOption2Combo, h.TeamScoreMatch2Edit);
    // Fills the remaining places with the best members of any class. This also runs for a team
    // that failed a rule, so its members are flagged, but it stays without a rank.
    for (int slot : e.Members) {
        if (n <= 0)
            break;
        if (!counts(slot) && Comp(slot).TeamScore.Score != TeamNoScore)
            count(slot);
    }
    // Too few scoring members make a team invalid, except for the kinds beginning with "Total
    // Points" and for "ALL", where a short team simply adds up what it has.
    if (n > 0 && !allMembers && kind.left(12) != QLatin1String("Total Points"))
        e.Valid = false;
}

// ---- Team order and ranks ----

void Computation::OrderEntries() {
    std::vector<TeamEntry>& t = entries;
    if (lowIsBetter) {
        // An invalid team may have a small partial total, which would look good where low wins.
        // TeamNoScore replaces it during the sort, and 0 afterwards tells RankAndApply to give no
        // rank.
        for (TeamEntry& e : t)
            if (!e.Valid)
                e.Total = TeamNoScore;
        if (allMembers) {
            // Where all members count, a bigger team would always add up more, so the mean
            // decides: 300 over 3 members (100) goes ahead of 220 over 2 (110).
            auto average = [&](const TeamEntry& e) { return e.Total / std::max(1, teamMembers[std::size_t(e.Team)]); };
            std::stable_sort(t.begin(), t.end(),
                             [&](const TeamEntry& a, const TeamEntry& b) { return average(a) < average(b); });
        } else {
            const bool ny = method == TeamNewYorkSec2;
            std::stable_sort(t.begin(), t.end(), [ny](const TeamEntry& a, const TeamEntry& b) {
                if (a.Total != b.Total)
                    return a.Total < b.Total;
                return ny ? a.Score4th < b.Score4th : a.Score5th < b.Score5th;
            });
        }
        // A second stable sort groups the entries by class and keeps the score order within each
        // class; RankAndApply relies on the classes standing together.
        if (method == TeamMichigan || method == TeamNewYorkSec2)
            std::stable_sort(t.begin(), t.end(), [](const TeamEntry& a, const TeamEntry& b) { return a.Sex < b.Sex; });
        for (TeamEntry& e : t)
            if (!e.Valid)
                e.Total = 0;
        return;
    }
    if (method == TeamUserDefined && allMembers) {
        std::stable_sort(t.begin(), t.end(), [](const TeamEntry& a, const TeamEntry& b) { return a.Total > b.Total; });
    } else {
        std::stable_sort(t.begin(), t.end(), [](const TeamEntry& a, const TeamEntry& b) {
            if (a.Total != b.Total)
                return a.Total > b.Total;
            // Equal totals are decided by the fifth score, then the sixth, then the best three,
            // each time in favour of the higher one.
            if (a.Score5th != b.Score5th)
                return a.Score5th > b.Score5th;
            if (a.Score6th != b.Score6th)
                return a.Score6th > b.Score6th;
            return a.Best3 > b.Best3;
        });
    }
    if (method == TeamMinnesota)
        std::stable_sort(t.begin(), t.end(), [](const TeamEntry& a, const TeamEntry& b) { return a.Sex < b.Sex; });
}

void Computation::RankAndApply() {
    // Copies the entry's result to all its members, including those who did not count.
    auto apply = [&](const TeamEntry& e, bool uscsa) {
        for (int slot : e.Members) {
            TeamScoreType& s = Comp(slot).TeamScore;
            s.TeamTotal = Clamp32(e.Total);
            s.TeamRank = e.Rank;
            if (uscsa) {
                s.NumUsed = e.NumUsed;
                s.USCSAPlacePoints = Clamp32(e.USCSAPlacePoints);
            }
        }
    };
    if (classGroups && byClass) {
        // The last team that got a rank. Unranked teams are passed over, so they neither take a
        // place nor stand between two tied teams.
        const TeamEntry* previous = nullptr;
        int counter = 0;
        for (TeamEntry& e : entries) {
            if (!e.Valid || e.Total == 0) {
                e.Rank = 0;
                continue;
            }
            if (!previous || e.Sex != previous->Sex)
                counter = 1;
            else
                ++counter;
            // Teams share a rank only if the tie-break values agree as well as the totals;
            // otherwise the order set by OrderEntries decides. The counter still moves on for a
            // tied team, so two firsts are followed by rank 3.
            const bool tie = previous && e.Sex == previous->Sex && e.Total == previous->Total &&
                             e.Score4th == previous->Score4th && e.Score5th == previous->Score5th &&
                             e.Score6th == previous->Score6th && e.Best3 == previous->Best3;
            e.Rank = tie ? previous->Rank : counter;
            previous = &e;
        }
        for (const TeamEntry& e : entries)
            apply(e, false);
        return;
    }
    if (method == TeamUSCSA) {
        for (std::size_t k = 0; k < entries.size(); ++k) {
            TeamEntry& e = entries[k];
            // No team is left out here: ghost times complete the short ones, so each entry gets a
            // rank and only equal totals share one.
            e.Rank = k > 0 && e.Total == entries[k - 1].Total ? entries[k - 1].Rank : int(k) + 1;
        }
        for (const TeamEntry& e : entries)
            apply(e, true);
        return;
    }
    // A team without a score takes no place: the places count the ranked teams only.
    const TeamEntry* previous = nullptr;
    int ranked = 0;
    for (TeamEntry& e : entries) {
        if (!e.Valid || e.Total == 0) {
            e.Rank = 0;
            continue;
        }
        ++ranked;
        // In this branch equal totals alone make a tie; the tie-break values affect the order but
        // not the rank.
        e.Rank = previous && e.Total == previous->Total ? previous->Rank : ranked;
        previous = &e;
    }
    // Each group carries its own values (a team of a by-class method has one entry per class).
    for (const TeamEntry& e : entries)
        apply(e, false);
}

// ---- What the tick compares ----

struct CompInputs {
    QString Team;
    QString Class;
    QString Gender;
    QString Distance;
    TimeArrayType Times;
    bool operator==(const CompInputs&) const = default;
};

struct Inputs {
    RaceHeaderType Header;
    qint64 Points = -1;
    int First = 0;
    int Last = -1;
    std::vector<CompInputs> Comps;
};

Inputs& LastInputs() {
    static Inputs inputs;
    return inputs;
}
// False until inputs have been taken, so the first tick always computes, whatever the default
// Inputs hold.
bool lastValid = false;

bool SameInputs(const Inputs& was) {
    // The cheap checks come first, and the one on the list's length also keeps the indexing of
    // Comps below within range.
    if (!(was.Header == RaceHeader) || was.Points != PointsGeneration() || was.First != StartOfBlock() ||
        was.Last != EndOfBlock() || int(was.Comps.size()) != Race.NumComps)
        return false;
    for (int i = 1; i <= Race.NumComps; ++i) {
        const CompType& c = Race.Comp[i];
        const CompInputs& w = was.Comps[std::size_t(i - 1)];
        if (w.Team != c.Team || w.Class != c.Class || w.Gender != c.Gender || w.Distance != c.Distance ||
            w.Times != c.Times)
            return false;
    }
    return true;
}

void TakeInputs(Inputs& into) {
    into.Header = RaceHeader;
    into.Points = PointsGeneration();
    into.First = StartOfBlock();
    into.Last = EndOfBlock();
    into.Comps.resize(std::size_t(Race.NumComps));
    for (int i = 1; i <= Race.NumComps; ++i) {
        const CompType& c = Race.Comp[i];
        into.Comps[std::size_t(i - 1)] = CompInputs{c.Team, c.Class, c.Gender, c.Distance, c.Times};
    }
}

} // namespace

int TeamScoringMethod() {
    return TeamScoringMethodIndex();
}

QString TeamKey(const QString& team) {
    // Most team texts have nothing to trim: they are handed back without a copy.
    if (team.isEmpty() || (team.front() > QLatin1Char(' ') && team.back() > QLatin1Char(' ')))
        return team;
    return TrimText(team);
}

int GetREDOZUPoints(int starters, int place) {
    // Both indexes are checked here, so callers may pass any number; a place above the number of
    // starters is within the table but holds 0.
    if (starters < 1 || starters > REDOZUSize || place < 1 || place > REDOZUSize)
        return 0;
    return REDOZU()[std::size_t(place)][std::size_t(starters)];
}

void TeamTimerTimer() {
    if (DoingTeamCalculation)
        return;
    BusyGuard busy(DoingTeamCalculation);
    Guarded(Unit, __LINE__, [] {
        const RaceHeaderType& h = RaceHeader;
        const int first = std::max(1, StartOfBlock());
        const int last = std::min(EndOfBlock(), int(Race.NumComps));
        // Done before anything is computed, so the gender numbers and fields already see the
        // corrected value. It depends on its own check box and happens even when team scoring is
        // off.
        if (h.USCSACheckBox) {
            for (int i = first; i <= last; ++i) {
                CompType& c = Race.Comp[i];
                if (c.Gender != QLatin1String("M") && c.Gender != QLatin1String("F")) {
                    c.Gender = QStringLiteral("M");
                    MarkCompetitorChanged(c);
                }
            }
        }
        USCSASlowestTime = 0;
        const int method = TeamScoringMethod();
        // The ghost label belongs to USCSA scoring only; without this it would stay after a change
        // of method.
        if (!(h.TeamScoringCheckBox && method == TeamUSCSA))
            USCSAGhostLabelText.clear();
        // With team scoring off or fewer than two competitors, the whole list is cleared, not just
        // the block, so no old totals or ranks remain.
        if (!h.TeamScoringCheckBox || Race.NumComps < 2) {
            for (int i = 1; i <= Race.NumComps; ++i)
                ClearTeamScoreRecord(Race.Comp[i].TeamScore);
            return;
        }
        Computation().Run();
    });
}

// Returns true only when the scores were computed anew, and false when nothing changed or a
// computation is already running.
bool TeamScoresTick() {
    if (DoingTeamCalculation)
        return false;
    if (lastValid && SameInputs(LastInputs()))
        return false;
    TeamTimerTimer();
    // Taken after the computation: the USCSA gender fix is a change it made itself.
    TakeInputs(LastInputs());
    lastValid = true;
    return true;
}

// Forgets the remembered inputs, so the next tick computes even if the data looks the same. The
// competitors' TeamScore records are not touched here.
void ResetTeamScoring() {
    lastValid = false;
    LastInputs() = Inputs{};
    DoingTeamCalculation = false;
    USCSASlowestTime = 0;
    USCSAGhostTime = 0;
    USCSAGhostLabelText.clear();
}
