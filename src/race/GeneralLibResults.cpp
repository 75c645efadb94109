// Results, places, splits, speeds and the fixed-width result texts of the race record.
//
// Every routine reads the race header's options once (ResultOptions) and hands them down to the internal
// functions, so a wrapper that forces an option (overall or in-class places) passes a changed copy instead of
// changing the header for the length of the computation.

#include "platform/SingleRegistry.h"
#include "race/GeneralLib.h"
#include "race/Lib.h"
#include "race/PlaceTable.h"
#include "race/RaceHeader.h"

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <vector>

namespace {
using Blocks = SingleRegistry<CompetitorBlock>;
}

// The block takes itself out of the registry as it is destroyed, because StartOfBlock and
// EndOfBlock call through the registered pointer and would otherwise reach an object that is gone.
CompetitorBlock::~CompetitorBlock() {
    Blocks::Unregister(this);
}

void CompetitorBlock::BlockRowsRemoved(int) {}

void SetCompetitorBlock(CompetitorBlock* block) {
    Blocks::Register(block);
}

CompetitorBlock* RegisteredCompetitorBlock() {
    return Blocks::Get();
}

// With no block registered the block is the whole race, slots 1 to Race.NumComps, so BlockRank
// then gives the same place as CompetitorRank.
int StartOfBlock() {
    const CompetitorBlock* block = Blocks::Get();
    return block ? block->StartOfBlock() : 1;
}

int EndOfBlock() {
    const CompetitorBlock* block = Blocks::Get();
    return block ? block->EndOfBlock() : Race.NumComps;
}

namespace {

const QString UnitName = QStringLiteral("GeneralLib");
// Eleven blanks, as wide as the DNS, DNF and DSQ texts of EntryText, so that a column of results
// stays aligned where a run has no result.
const QString NoResultText = QString(11, QChar(' '));
constexpr qint32 OneHourMS = 3600000;
constexpr int OregonMethod = 3;
constexpr int USCSAMethod = 4;

// A snapshot of the header settings that decide results and places. It is handed down by
// reference, so one ranking uses the same settings for all racers, and a wrapper can alter its own
// copy without touching RaceHeader.
struct ResultOptions {
    int RaceType = 0;
    int SingleOption = 0;
    int DualOption = 0;
    int RankByClass = 0;
    int RanksByRun = 0;
    bool GenderUsed = false;
    bool DistanceUsed = false;
    bool RollingDrag = false;
    bool CanoeSlalom = false;
};

ResultOptions CurrentOptions() {
    ResultOptions o;
    o.RaceType = RaceHeader.RaceTypeRadio;
    o.SingleOption = RaceHeader.SingleCourseOptionsRadio;
    o.DualOption = RaceHeader.DualCourseOptionsRadio;
    o.RankByClass = RaceHeader.RankByClassRadio;
    o.RanksByRun = RaceHeader.RanksByRunRadio;
    o.GenderUsed = RaceHeader.GenderUsed;
    o.DistanceUsed = RaceHeader.DistanceUsed;
    // The race type is folded in here, so EntryResult can test RollingDrag alone. The check box
    // has no effect in a race that is not dual course.
    o.RollingDrag = RaceHeader.RaceTypeRadio == RaceTypeDualCourse && RaceHeader.RollingDragRaceCheckBox;
    o.CanoeSlalom = RaceHeader.CanoeSlalomCheckBox;
    return o;
}

ResultOptions WithClassOption(int rankByClass) {
    ResultOptions o = CurrentOptions();
    o.RankByClass = rankByClass;
    return o;
}

bool Finished(const TimeType& run) {
    return run.Status == StatusFinished;
}

// A sum of results that no longer fits 32 bits is no result (logged).
qint32 CheckedSum(qint64 sum, int line) {
    if (sum > std::numeric_limits<qint32>::max() || sum < std::numeric_limits<qint32>::min()) {
        WriteDebugLog(UnitName, line, QStringLiteral("EIntOverflow"));
        return 0;
    }
    return qint32(sum);
}

// Gives the run's result in ms, or 0 for no result; the callers rely on 0 meaning that. A normal
// run is Finish + Penalty - Start, a rolling drag run is measured from EndOfSpeed[1] and takes no
// penalty. A Start of 0 is accepted, so a result typed for a run without a start, stored as Finish
// = 0 + result, still comes out.
qint32 EntryResult(const TimeType& run, const ResultOptions& o) {
    qint64 r = 0;
    if (o.RollingDrag) {
        if (run.Status == StatusFinished && run.EndOfSpeed[1] >= 1 && run.EndOfSpeed[1] < run.Finish)
            r = qint64(run.Finish) - run.EndOfSpeed[1];
    } else if (run.Status == StatusFinished && run.Start < run.Finish) {
        r = qint64(run.Finish) + run.Penalty - run.Start;
    }
    // Whole division cuts to hundredths and does not round: Start 36000000, Finish 36083457 and
    // Penalty 2000 give 85457, which becomes 85450. Places compare these cut values, so two racers
    // who differ by a few ms inside the same hundredth tie.
    return CheckedSum(r / 10 * 10, __LINE__);
}

// The m smallest finished results of the entries that pass the filter, in one pass over the runs in order
// (a value enters only when strictly smaller than the current last); fewer than m gives false.
template <typename Filter>
bool SmallestFinished(const CompType& comp, const ResultOptions& o, int m, Filter pass, qint64& sum) {
    // The array bounds m: it must be from 1 to 4. The options that reach this function ask for at
    // most the best four.
    std::array<qint32, 4> best{};
    int count = 0;
    for (const TimeType& run : comp.Times) {
        if (!Finished(run) || !pass(run))
            continue;
        const qint32 v = EntryResult(run, o);
        if (count < m) {
            best[count++] = v;
        } else if (v < best[m - 1]) {
            best[m - 1] = v;
        } else {
            continue;
        }
        // The new value stands last and moves down until the one before it is not larger, which
        // keeps best sorted and its last element the one to beat. With m = 2, results 52000,
        // 50000, 51000 leave 50000 and 51000, a sum of 101000.
        for (int i = count - 1; i > 0 && best[i] < best[i - 1]; --i)
            std::swap(best[i], best[i - 1]);
    }
    if (count < m)
        return false;
    sum = 0;
    for (int i = 0; i < m; ++i)
        sum += best[i];
    return true;
}

bool AnyCourse(const TimeType&) {
    return true;
}

// The smaller finished result of entries a and b (1-based; b may be missing); false when neither is finished.
bool SmallerOfPair(const CompType& comp, const ResultOptions& o, int a, int b, qint32& result) {
    bool found = false;
    for (int e : {a, b}) {
        // An entry that does not exist is passed over like an unfinished one, so a pair whose
        // second run has not been made yet still has a result.
        if (e < 1 || e > comp.Times.size() || !Finished(comp.Times[e - 1]))
            continue;
        const qint32 v = EntryResult(comp.Times[e - 1], o);
        if (!found || v < result)
            result = v;
        found = true;
    }
    return found;
}

// Works out the final result of a single course race under the chosen option. Too few finished
// runs for the option give 0, which leaves the racer without a place.
qint32 SingleCourseFinal(const CompType& comp, const ResultOptions& o) {
    const int n = comp.Times.size();
    qint64 sum = 0;
    qint32 a = 0, b = 0;
    switch (o.SingleOption) {
    case SingleFinalCombinedFirst2:
        // Both of the first two runs must be finished; a later run cannot stand in for one of
        // them.
        if (n >= 2 && Finished(comp.Times[0]) && Finished(comp.Times[1]))
            return CheckedSum(qint64(EntryResult(comp.Times[0], o)) + EntryResult(comp.Times[1], o), __LINE__);
        return 0;
    case SingleFinalBestOfFirst2:
        if (n == 1)
            return Finished(comp.Times[0]) ? EntryResult(comp.Times[0], o) : 0;
        return SmallerOfPair(comp, o, 1, 2, a) ? a : 0;
    case SingleFinalBestOfAll:
        // The narrowing cast cannot lose anything, because with m = 1 the sum is a single
        // EntryResult, already a 32-bit value.
        return SmallestFinished(comp, o, 1, AnyCourse, sum) ? qint32(sum) : 0;
    case SingleFinalCombinedBest2:
    case SingleFinalAverageBest2:
    case SingleFinalCombinedBest3:
    case SingleFinalAverageBest3:
    case SingleFinalCombinedBest4:
    case SingleFinalAverageBest4: {
        const int m = o.SingleOption / 2; // 4,5 -> 2; 6,7 -> 3; 8,9 -> 4
        if (!SmallestFinished(comp, o, m, AnyCourse, sum))
            return 0;
        // An even option returns the sum, an odd one the average, so the numeric values of these
        // constants are part of the calculation. The average is not cut to hundredths again: 50010
        // and 50020 give 50015 ms.
        return CheckedSum(o.SingleOption % 2 == 0 ? sum : sum / m, __LINE__);
    }
    case SingleFinalBestPairs:
        // Three runs are enough, since the fourth may be missing, but each pair needs a finished
        // run. Runs of 51000, DNF, 50000 and 49500 give 51000 + 49500 = 100500.
        if (n >= 3 && SmallerOfPair(comp, o, 1, 2, a) && SmallerOfPair(comp, o, 3, 4, b))
            return CheckedSum(qint64(a) + b, __LINE__);
        return 0;
    default:
        return 0;
    }
}

// Declared ahead because the functions form a ring: DualCourseFinal calls CourseResult, which
// calls Result, which calls DualCourseFinal. It does not recurse without end, since CourseResult
// passes on an entry number and not FinalRun.
qint32 CourseResult(const CompType& comp, int course, int k, const ResultOptions& o);

qint32 DualCourseFinal(const CompType& comp, const ResultOptions& o) {
    // The filter compares with the stored Course value, 0 or 1, whereas CourseResult and the other
    // course functions count courses as 1 and 2.
    auto onCourse = [](int course) { return [course](const TimeType& run) { return run.Course == course; }; };
    qint64 left = 0, right = 0;
    switch (o.DualOption) {
    case DualFinalCombinedFirstEach: {
        const qint32 a = CourseResult(comp, 1, 1, o);
        const qint32 b = CourseResult(comp, 2, 1, o);
        return a >= 1 && b >= 1 ? CheckedSum(qint64(a) + b, __LINE__) : 0;
    }
    case DualFinalCombinedBestEach:
    case DualFinalCombinedBest2Each: {
        // The number of runs wanted on each course is read off the option's own number, so
        // renumbering the dual constants would change the results. Both courses must supply that
        // many finished runs, or there is no final result.
        const int m = o.DualOption - 1;
        if (SmallestFinished(comp, o, m, onCourse(0), left) && SmallestFinished(comp, o, m, onCourse(1), right))
            return CheckedSum(left + right, __LINE__);
        return 0;
    }
    case DualFinalBestEither:
        return SmallestFinished(comp, o, 1, AnyCourse, left) ? qint32(left) : 0;
    case DualFinalCombinedBest2Either:
        return SmallestFinished(comp, o, 2, AnyCourse, left) ? CheckedSum(left, __LINE__) : 0;
    default:
        return 0;
    }
}

// The way to any result by run number: 1 up to FinalRun - 1 is an entry of Times, FinalRun is the
// final result under the race type's rules. A run the racer does not have, or a number outside
// that range, gives 0. A cross-country final is simply the first entry.
qint32 Result(const CompType& comp, int run, const ResultOptions& o) {
    if (run >= 1 && run < FinalRun)
        return run <= comp.Times.size() ? EntryResult(comp.Times[run - 1], o) : 0;
    if (run != FinalRun)
        return 0;
    switch (o.RaceType) {
    case RaceTypeSingleCourse:
        return SingleCourseFinal(comp, o);
    case RaceTypeDualCourse:
        return DualCourseFinal(comp, o);
    case RaceTypeXC:
        return !comp.Times.isEmpty() && Finished(comp.Times[0]) ? EntryResult(comp.Times[0], o) : 0;
    default:
        return 0;
    }
}

// Entries whose Course is course - 1: count and the entry number of the k-th (0 when none). Kept here as well
// as in the accessors because the place loops call them for every racer.
int CourseRunCount(const CompType& comp, int course) {
    int n = 0;
    // Adds the comparison as 0 or 1. Entries count whatever their status, so an unfinished run
    // keeps its number on the course.
    for (const TimeType& run : comp.Times)
        n += run.Course == course - 1;
    return n;
}

int CourseEntry(const CompType& comp, int course, int k) {
    // The latest run is the one whose number equals the count. With no run on the course k becomes
    // 0, which the counter below can never equal, so the answer is 0.
    if (k == LatestCourseRun)
        k = CourseRunCount(comp, course);
    int count = 0;
    for (int e = 0; e < comp.Times.size(); ++e)
        if (comp.Times[e].Course == course - 1 && ++count == k)
            return e + 1;
    return 0;
}

qint32 CourseResult(const CompType& comp, int course, int k, const ResultOptions& o) {
    const int entry = CourseEntry(comp, course, k);
    return entry ? Result(comp, entry, o) : 0;
}

// Returns the run's number on the course, not its entry number, so it must go through CourseResult
// or CourseEntry. Of equal results the earlier run wins. Without a finished run it returns 1, so a
// caller who needs to know whether there is one asks HasFinishedRunOnCourse.
int BestRunOnCourse(const CompType& comp, int course, const ResultOptions& o) {
    int best = 1;
    bool found = false;
    qint32 bestValue = 0;
    int k = 0;
    for (const TimeType& run : comp.Times) {
        if (run.Course != course - 1)
            continue;
        ++k;
        if (!Finished(run))
            continue;
        const qint32 v = EntryResult(run, o);
        if (!found || v < bestValue) {
            best = k;
            bestValue = v;
            found = true;
        }
    }
    return best;
}

bool HasFinishedRunOnCourse(const CompType& comp, int course) {
    for (const TimeType& run : comp.Times)
        if (run.Course == course - 1 && Finished(run))
            return true;
    return false;
}

// Whether another racer competes with the competitor under the gender, distance and class splits.
bool SameField(const CompType& comp, const CompType& other, const ResultOptions& o) {
    if (o.GenderUsed && other.Gender != comp.Gender)
        return false;
    if (o.DistanceUsed && other.Distance != comp.Distance)
        return false;
    if (o.RankByClass == RankWithinClass && other.Class != comp.Class)
        return false;
    return true;
}

// The place is 1 plus the number of results in the racer's field that are strictly smaller, so
// ties share a place and the next one is skipped: 50000, 50000, 51000 give 1, 1, 3. A racer
// without a result gets 0. The slot is passed beside comp because it is what keeps the racer from
// being compared with itself.
int Rank(const CompType& comp, int slot, int run, const ResultOptions& o, int first, int last) {
    const qint32 r = Result(comp, run, o);
    if (r == 0)
        return 0;
    // Ranking against all runs applies to numbered runs of a single course race; a final result is
    // always compared with final results.
    const bool acrossRuns = run != FinalRun && o.RaceType == RaceTypeSingleCourse && o.RanksByRun == RanksAcrossAllRuns;
    int place = 1;
    // A first slot below 1 is raised, as the list starts at 1. The last slot is taken as given, so
    // the caller must keep it within the list.
    for (int j = std::max(1, first); j <= last; ++j) {
        const CompType& other = Race.Comp[j];
        if (!SameField(comp, other, o))
            continue;
        if (acrossRuns) {
            for (int e = 1; e <= other.Times.size(); ++e) {
                // Here the racer's own other runs compete too, and just the run being ranked is
                // left out. A racer alone in the field with runs of 51000 and 50000 has place 2
                // for the first and 1 for the second.
                if (j == slot && e == run)
                    continue;
                const qint32 v = EntryResult(other.Times[e - 1], o);
                if (v != 0 && v < r)
                    ++place;
            }
        } else if (j != slot) {
            const qint32 v = Result(other, run, o);
            if (v != 0 && v < r)
                ++place;
        }
    }
    return place;
}

int CourseRank(const CompType& comp, int slot, int course, int k, const ResultOptions& o) {
    // The latest run is turned into a number from this racer's own count before anyone else is
    // looked at. A racer with two runs on the course is thus compared with the others' second runs
    // there, not with whatever run each of them made last.
    if (k == LatestCourseRun)
        k = CourseRunCount(comp, course);
    const qint32 r = CourseResult(comp, course, k, o);
    if (r == 0)
        return 0;
    // The entry number is needed below to leave out this very run when all runs on the course
    // compete, since k counts runs on the course and e counts entries.
    const int ownEntry = CourseEntry(comp, course, k);
    int place = 1;
    for (int j = 1; j <= Race.NumComps; ++j) {
        const CompType& other = Race.Comp[j];
        if (!SameField(comp, other, o))
            continue;
        if (o.RanksByRun == RanksAcrossAllRuns) {
            for (int e = 1; e <= other.Times.size(); ++e) {
                if (other.Times[e - 1].Course != course - 1 || (j == slot && e == ownEntry))
                    continue;
                const qint32 v = EntryResult(other.Times[e - 1], o);
                if (v != 0 && v < r)
                    ++place;
            }
        } else if (j != slot) {
            const qint32 v = CourseResult(other, course, k, o);
            if (v != 0 && v < r)
                ++place;
        }
    }
    return place;
}

qint32 Best(const CompListType& list, const std::function<qint32(const CompType&)>& result, const QString* className) {
    qint32 best = 0;
    for (int i = 1; i <= Race.NumComps; ++i) {
        const CompType& comp = list[i];
        if (className && comp.Class != *className)
            continue;
        const qint32 v = result(comp);
        if (v != 0 && (best == 0 || v < best))
            best = v;
    }
    return best;
}

// Always returns one character, so the place that follows starts in the same column with or
// without the asterisk. The number is matched against Run1Counts and Run2Counts; callers pass a
// run number for a result and a course number for a course run.
QString ResultMark(const CompType& comp, int runOrCourse) {
    const bool counts =
        (runOrCourse == 1 && comp.TeamScore.Run1Counts) || (runOrCourse == 2 && comp.TeamScore.Run2Counts);
    if (RaceHeader.TeamScoringCheckBox && TeamScoringMethodIndex() == OregonMethod && counts)
        return QStringLiteral("*");
    return QStringLiteral(" ");
}

QString EntryText(const TimeType& run, const ResultOptions& o) {
    switch (run.Status) {
    case StatusDNS:
        return QStringLiteral("        DNS");
    case StatusDNF:
        return QStringLiteral("        DNF");
    case StatusDSQ:
        return QStringLiteral("        DSQ");
    case StatusFinished: {
        const qint32 r = EntryResult(run, o);
        // Below one hour the text has two decimals, from 3600000 ms on it has none. The canoe
        // slalom form in seconds applies to the shorter results only.
        if (r < OneHourMS)
            return o.CanoeSlalom ? SecondsTimeText(r, 9, 2) : MSToTimeText(r, 9, 2);
        return MSToTimeText(r, 9, 0);
    }
    default:
        return NoResultText;
    }
}

qint32 TrapLength(int trap) {
    return Race.Intermediates.STLength[trap];
}

// Speed through the trap times 100, cut to a whole number (the speed texts show it with two decimals).
qint64 SpeedHundredths(const TimeType& run, int trap) {
    return qint64(SpeedTrapSpeed(run, trap) * 100);
}

} // namespace

// ---- Results ----

qint32 EntryResultTime(const TimeType& run) {
    return EntryResult(run, CurrentOptions());
}

qint32 ResultTime(const CompType& comp, int run) {
    return Result(comp, run, CurrentOptions());
}

qint32 CourseRunResultTime(const CompType& comp, int course, int k) {
    return CourseResult(comp, course, k, CurrentOptions());
}

int BestCourseRun(const CompType& comp, int course) {
    return BestRunOnCourse(comp, course, CurrentOptions());
}

// ---- Places ----

int CompetitorRank(const CompType& comp, int slot, int run) {
    return Rank(comp, slot, run, CurrentOptions(), 1, Race.NumComps);
}

int CompetitorRankOverall(const CompType& comp, int slot, int run) {
    return Rank(comp, slot, run, WithClassOption(0), 1, Race.NumComps);
}

int CompetitorRankInClass(const CompType& comp, int slot, int run) {
    return Rank(comp, slot, run, WithClassOption(1), 1, Race.NumComps);
}

// Ranks the racer among the slots of the registered block. The end is limited to NumComps so that
// a block reaching past the last competitor does not bring in slots beyond the list's end, and a
// racer outside the block has place 0.
int BlockRank(const CompType& comp, int slot, int run) {
    const int first = StartOfBlock();
    const int last = std::min(EndOfBlock(), int(Race.NumComps));
    if (slot < first || slot > last)
        return 0;
    return Rank(comp, slot, run, CurrentOptions(), first, last);
}

int CourseRunRank(const CompType& comp, int slot, int course, int k) {
    return CourseRank(comp, slot, course, k, CurrentOptions());
}

int CourseRunRankOverall(const CompType& comp, int slot, int course, int k) {
    return CourseRank(comp, slot, course, k, WithClassOption(0));
}

int CourseRunRankInClass(const CompType& comp, int slot, int course, int k) {
    return CourseRank(comp, slot, course, k, WithClassOption(1));
}

// Compares each racer's best run on the course, whichever run that was: one racer's third run may
// be set against another's first. The check for a finished run comes first because BestRunOnCourse
// answers 1 even when there is none.
int BestCourseRunRank(const CompType& comp, int slot, int course) {
    const ResultOptions o = CurrentOptions();
    if (!HasFinishedRunOnCourse(comp, course))
        return 0;
    const qint32 r = CourseResult(comp, course, BestRunOnCourse(comp, course, o), o);
    if (r == 0)
        return 0;
    int place = 1;
    for (int j = 1; j <= Race.NumComps; ++j) {
        const CompType& other = Race.Comp[j];
        if (j == slot || !SameField(comp, other, o))
            continue;
        // No such check is needed for the others: without a finished run the fallback is run 1,
        // whose result is 0, and the test below passes over it.
        const qint32 v = CourseResult(other, course, BestRunOnCourse(other, course, o), o);
        if (v != 0 && v < r)
            ++place;
    }
    return place;
}

// Team is the one thing compared here; the gender, distance and class splits do not apply. Racers
// whose team is empty match one another and are ranked as if they were a team.
int RankWithinTeam(const CompType& comp, int slot, int run) {
    const ResultOptions o = CurrentOptions();
    const qint32 r = Result(comp, run, o);
    if (r == 0)
        return 0;
    int place = 1;
    for (int j = 1; j <= Race.NumComps; ++j) {
        const CompType& other = Race.Comp[j];
        if (j == slot || other.Team != comp.Team)
            continue;
        const qint32 v = Result(other, run, o);
        if (v != 0 && v < r)
            ++place;
    }
    return place;
}

namespace {

// The places of every racer from one sort per field (gender, distance, class): own(comp) is the racer's own
// result (0: no place), compete(comp, push) pushes the non-zero results the racer brings into its field. A
// place is then 1 + the number of the field's results strictly below the racer's own, found by binary search.
// Element i - 1 is slot i, i = 1..NumComps.
template <typename Own, typename Compete>
QVector<int> PlacesFromOneSort(const ResultOptions& o, Own own, Compete compete) {
    const int n = Race.NumComps;
    // The key must separate racers exactly as SameField does, or the lists of places would differ
    // from the single ones. The 0x1f characters keep neighbouring parts apart, so that "AB" with
    // "C" and "A" with "BC" do not become the same field. A split that is not in use leaves its
    // part empty.
    auto fieldKey = [&o](const CompType& comp) {
        QString key;
        if (o.GenderUsed)
            key += comp.Gender;
        key += QChar(0x1f);
        if (o.DistanceUsed)
            key += comp.Distance;
        key += QChar(0x1f);
        if (o.RankByClass == RankWithinClass)
            key += comp.Class;
        return key;
    };
    std::map<QString, std::vector<qint32>> fields;
    QVector<qint32> results(n);
    QVector<std::vector<qint32>*> fieldOf(n);
    for (int i = 1; i <= n; ++i) {
        const CompType& comp = Race.Comp[i];
        // Keeping pointers to these vectors is sound because inserting into a std::map does not
        // move its existing elements. A container that moves its values as it grows would leave
        // fieldOf dangling.
        std::vector<qint32>& values = fields[fieldKey(comp)];
        fieldOf[i - 1] = &values;
        results[i - 1] = own(comp);
        compete(comp, results[i - 1], [&values](qint32 v) {
            if (v != 0)
                values.push_back(v);
        });
    }
    // Sorting waits until all racers have pushed their results, and must come before the binary
    // searches below, which need sorted input.
    for (auto& field : fields)
        std::sort(field.second.begin(), field.second.end());
    QVector<int> places(n, 0);
    for (int i = 0; i < n; ++i) {
        if (results[i] == 0)
            continue;
        const std::vector<qint32>& values = *fieldOf[i];
        // The position of the first value not below the racer's own is the number of strictly
        // smaller results. The racer's own value is in the list but does not count against it.
        // With 50000, 50000, 51000 the positions are 0, 0, 2 and the places 1, 1, 3.
        places[i] = 1 + int(std::lower_bound(values.begin(), values.end(), results[i]) - values.begin());
    }
    return places;
}

} // namespace

QVector<int> CompetitorRanks(int run) {
    return CompetitorRanks(run, -1);
}

// Gives the same places as calling CompetitorRank for each slot, with one sort per field instead
// of a walk through the race per racer. A negative rankByClass keeps the header's own setting.
QVector<int> CompetitorRanks(int run, int rankByClass) {
    const ResultOptions o = rankByClass < 0 ? CurrentOptions() : WithClassOption(rankByClass);
    const bool acrossRuns = run != FinalRun && o.RaceType == RaceTypeSingleCourse && o.RanksByRun == RanksAcrossAllRuns;
    return PlacesFromOneSort(
        o, [&](const CompType& comp) { return Result(comp, run, o); },
        [&](const CompType& comp, qint32 own, const auto& push) {
            // Normally a racer brings one result into the field. When all runs compete, it brings
            // every entry, its own ranked run included, which does no harm because a value is not
            // smaller than itself.
            if (!acrossRuns) {
                push(own);
                return;
            }
            for (const TimeType& entry : comp.Times)
                push(EntryResult(entry, o));
        });
}

void PlaceTable::Clear() {
    runIndex.clear();
    courseIndex.clear();
    fieldOf.clear();
    own.clear();
    poolOf.clear();
    sorted.clear();
}

// Works out the places for several runs and course runs in one pass over the race: it assigns
// columns and pools, numbers the fields, gathers the results, then sorts. The table is a snapshot,
// so a later change to results, competitors or header options shows only after another Compute.
void PlaceTable::Compute(const QVector<int>& runs, const QVector<CourseRun>& courseRuns) {
    // Column and pool numbers start again from 0 and poolOf is appended to below, so entries left
    // from an earlier call would pair columns with the wrong pools.
    Clear();
    const ResultOptions o = CurrentOptions();
    const int n = Race.NumComps;
    // One column a run or course run: a run ranks as CompetitorRanks, a course run (course, k) as CourseRunRanks.
    // Runs ranked against every run (a single course race across all runs) compete against the same results, as
    // do the runs of one course ranked against every run on that course: such columns share one pool of sorted
    // results, filled and sorted once.
    const auto acrossRuns = [&o](int run) {
        return run != FinalRun && o.RaceType == RaceTypeSingleCourse && o.RanksByRun == RanksAcrossAllRuns;
    };
    const bool courseAcrossRuns = o.RanksByRun == 1;
    QVector<int> runOf;
    QVector<CourseRun> courseOf;
    QVector<int> poolColumn; // [pool] the one column whose own results fill it, or -1: filled from every run entry
    QVector<int> poolCourse; // [pool] of such a pool: the course whose entries fill it, 0 for every entry
    int acrossPool = -1;
    int coursePool[3] = {-1, -1, -1}; // [course]
    const auto newPool = [&](int column, int course) {
        poolColumn.append(column);
        poolCourse.append(course);
        return int(poolColumn.size()) - 1;
    };
    for (int run : runs) {
        // A run asked for twice keeps its first column. runOf, courseOf and poolOf grow together,
        // one element a column, and must stay in step.
        if (runIndex.contains(run))
            continue;
        runIndex.insert(run, int(runOf.size()));
        runOf.append(run);
        // Course 0 marks the column as a plain run; the filling loop tests it to choose between
        // Result and CourseResult.
        courseOf.append(CourseRun{0, 0});
        if (acrossRuns(run)) {
            if (acrossPool < 0)
                acrossPool = newPool(-1, 0);
            poolOf.append(acrossPool);
        } else {
            poolOf.append(newPool(int(runOf.size()) - 1, 0));
        }
    }
    for (const CourseRun& c : courseRuns) {
        // Courses other than 1 and 2 are dropped, which also keeps the index into coursePool in
        // range. CoursePlace then answers 0 for them, as for anything else that was not asked for.
        if (c.Course < 1 || c.Course > 2 || courseIndex.contains(CourseKey(c.Course, c.K)))
            continue;
        courseIndex.insert(CourseKey(c.Course, c.K), int(runOf.size()));
        runOf.append(0);
        courseOf.append(c);
        if (courseAcrossRuns) {
            if (coursePool[c.Course] < 0)
                coursePool[c.Course] = newPool(-1, c.Course);
            poolOf.append(coursePool[c.Course]);
        } else {
            poolOf.append(newPool(int(runOf.size()) - 1, 0));
        }
    }
    const int k = int(runOf.size());
    own = QVector<QVector<qint32>>(k, QVector<qint32>(n, 0));
    fieldOf = QVector<int>(n, 0);
    QHash<QString, int> fields;
    QString key;
    // Without gender, distance or class fields every racer is in the one field.
    const bool oneField = !o.GenderUsed && !o.DistanceUsed && o.RankByClass != RankWithinClass;
    // The single field has to be entered by hand because the loop that would find it is skipped.
    // fieldOf is already all zeros and so points to it. With no racers there is no field, and
    // PlaceAt turns down every slot before using one.
    if (oneField && n > 0)
        fields.insert(QString(), 0);
    for (int i = 1; i <= n && !oneField; ++i) {
        const CompType& comp = Race.Comp[i];
        key.clear();
        if (o.GenderUsed)
            key += comp.Gender;
        key += QChar(0x1f);
        if (o.DistanceUsed)
            key += comp.Distance;
        key += QChar(0x1f);
        if (o.RankByClass == RankWithinClass)
            key += comp.Class;
        auto found = fields.constFind(key);
        // The size is read before the insertion, so a new field gets the next number counted from
        // 0, which is its index in each pool of sorted.
        if (found == fields.cend())
            found = fields.insert(key, int(fields.size()));
        fieldOf[i - 1] = found.value();
    }
    const int fieldCount = int(fields.size());
    const int pools = int(poolColumn.size());
    sorted = QVector<QVector<std::vector<qint32>>>(pools, QVector<std::vector<qint32>>(fieldCount));
    // Written through plain pointers: the loop below runs pools x racers times.
    QVector<qint32*> ownOf(k);
    // The columns start as shared copies of one zero-filled vector, and data() on a non-const
    // QVector gives each its own storage, so the writes do not meet. The pointers hold as long as
    // own and its columns are not copied or resized meanwhile.
    for (int r = 0; r < k; ++r)
        ownOf[r] = own[r].data();
    QVector<std::vector<qint32>*> poolFields(pools);
    for (int p = 0; p < pools; ++p) {
        poolFields[p] = sorted[p].data();
        // Space is reserved only with a single field, where a pool of one column receives at most
        // n results. With several fields the sizes are not known in advance.
        if (fieldCount == 1)
            poolFields[p][0].reserve(size_t(n));
    }
    for (int i = 1; i <= n; ++i) {
        const CompType& comp = Race.Comp[i];
        const int field = fieldOf[i - 1];
        // The racer's own results for all columns come first, because a pool fed by one column
        // reads its value from ownOf just below.
        for (int r = 0; r < k; ++r)
            ownOf[r][i - 1] = courseOf[r].Course != 0 ? CourseResult(comp, courseOf[r].Course, courseOf[r].K, o)
                                                      : Result(comp, runOf[r], o);
        for (int p = 0; p < pools; ++p) {
            std::vector<qint32>& values = poolFields[p][field];
            const auto push = [&values](qint32 v) {
                if (v != 0)
                    values.push_back(v);
            };
            if (poolColumn[p] >= 0) {
                push(ownOf[poolColumn[p]][i - 1]); // a pool of one column: the racers' own results compete
                continue;
            }
            // A pool shared by several columns takes each of the racer's entries once, not once a
            // column; otherwise every faster result would count several times in the places.
            const int course = poolCourse[p];
            for (const TimeType& entry : comp.Times)
                if (course == 0 || entry.Course == course - 1)
                    push(EntryResult(entry, o));
        }
    }
    for (auto& pool : sorted)
        for (auto& values : pool)
            std::sort(values.begin(), values.end());
}

// Looks the place up as PlacesFromOneSort does, from the values kept by Compute. A slot beyond the
// racers known at that time, such as one added since, gives 0.
int PlaceTable::PlaceAt(int column, int slot) const {
    if (slot < 1 || slot > fieldOf.size())
        return 0;
    const qint32 result = own[column][slot - 1];
    if (result == 0)
        return 0;
    const std::vector<qint32>& values = sorted[poolOf[column]][fieldOf[slot - 1]];
    return 1 + int(std::lower_bound(values.begin(), values.end(), result) - values.begin());
}

// Place 0 stands both for a racer without a result and for a run that was not passed to Compute,
// so the caller must have asked for the run beforehand.
int PlaceTable::Place(int slot, int run) const {
    const auto it = runIndex.constFind(run);
    return it == runIndex.cend() ? 0 : PlaceAt(it.value(), slot);
}

int PlaceTable::CoursePlace(int slot, int course, int k) const {
    const auto it = courseIndex.constFind(CourseKey(course, k));
    return it == courseIndex.cend() ? 0 : PlaceAt(it.value(), slot);
}

QVector<int> CourseRunRanks(int course, int k) {
    return CourseRunRanks(course, k, -1);
}

QVector<int> CourseRunRanks(int course, int k, int rankByClass) {
    const ResultOptions o = rankByClass < 0 ? CurrentOptions() : WithClassOption(rankByClass);
    return PlacesFromOneSort(
        o, [&](const CompType& comp) { return CourseResult(comp, course, k, o); },
        [&](const CompType& comp, qint32 own, const auto& push) {
            // Without ranking across runs the field holds one result per racer for run k.
            // Otherwise it holds all the entries on this course, and those on the other course
            // stay out.
            if (o.RanksByRun != 1) {
                push(own);
                return;
            }
            for (const TimeType& entry : comp.Times)
                if (entry.Course == course - 1)
                    push(EntryResult(entry, o));
        });
}

QVector<int> BestCourseRunRanks(int course) {
    const ResultOptions o = CurrentOptions();
    return PlacesFromOneSort(
        o,
        [&](const CompType& comp) {
            return HasFinishedRunOnCourse(comp, course)
                       ? CourseResult(comp, course, BestRunOnCourse(comp, course, o), o)
                       : 0;
        },
        [&](const CompType& comp, qint32, const auto& push) {
            // As the single place counts them: another racer's best on the course, finished or not.
            push(CourseResult(comp, course, BestRunOnCourse(comp, course, o), o));
        });
}

// The race's own list, recognised by its address, takes the quick way through one sort. Another
// list is ranked racer by racer, and each is still compared with the racers of Race.Comp, since
// that is where CompetitorRank looks.
int HighestRank(const CompListType& list, int run) {
    int highest = 0;
    if (&list == &Race.Comp) {
        for (int place : CompetitorRanks(run))
            highest = std::max(highest, place);
        return highest;
    }
    for (int i = 1; i <= Race.NumComps; ++i)
        highest = std::max(highest, CompetitorRank(list[i], i, run));
    return highest;
}

// A racer with no place in the block, for want of a result or for being outside it, is scored one
// place behind the highest place in the race: with 40 as the highest the answer is 41.
int TeamScoringPlace(const CompType& comp, int slot) {
    const int place = BlockRank(comp, slot, FinalRun);
    return place != 0 ? place : HighestRank(Race.Comp, FinalRun) + 1;
}

// ---- Intermediate splits ----

qint32 IntermediateSplit(const CompType& comp, const QString& code) {
    // The last three characters of the code are the point from, the point to and the number of
    // decimals; what stands before them is the run number. "2132" is run 2 from intermediate 1 to
    // intermediate 3, cut to hundredths. Fewer than four characters leave no run number.
    const int len = code.size();
    if (len < 4)
        return 0;
    const int run = StrToIntSafe(code.left(len - 3));
    if (run < 1 || run > comp.Times.size())
        return 0;
    const TimeType& entry = comp.Times[run - 1];
    // Characters 1 to 9 and A name the intermediates 1 to 10. Any other character means the start
    // in the first position and the finish in the second, through the fallback value.
    auto point = [&entry](QChar c, qint64 otherwise) -> qint64 {
        if (c >= QChar('1') && c <= QChar('9'))
            return entry.Int[c.unicode() - '0'];
        if (c == QChar('A'))
            return entry.Int[10];
        return otherwise;
    };
    // Moving the start back by the penalty adds the penalty to splits measured from the start, in
    // keeping with EntryResult. Start 36000000, Penalty 2000 and a point at 36030000 give 32000. A
    // split between two intermediates carries no penalty.
    const qint64 from = point(code[len - 3], qint64(entry.Start) - entry.Penalty);
    const qint64 to = point(code[len - 2], entry.Finish);
    // A point without a time is 0, so this catches a missing first point by the lower limit and a
    // missing second one by the order. The run's status is not looked at: a run that ended in a
    // DNF keeps the splits it has.
    if (from < 1 || from >= to)
        return 0;
    qint64 split = to - from;
    // The split is cut, not rounded: 32457 becomes 32000, 32400 or 32450 for 0, 1 or 2 decimals.
    // Any other last character leaves the full milliseconds.
    switch (code[len - 1].unicode()) {
    case '0':
        split = split / 1000 * 1000;
        break;
    case '1':
        split = split / 100 * 100;
        break;
    case '2':
        split = split / 10 * 10;
        break;
    default:
        break;
    }
    return CheckedSum(split, __LINE__);
}

// Compares the same split of the same run for all racers, as the run number is part of the code.
// Of the splits into fields only class applies here, not gender or distance. Racers without this
// split do not count.
int IntermediateSplitRank(const CompType& comp, int slot, const QString& code) {
    const qint32 s = IntermediateSplit(comp, code);
    if (s == 0)
        return 0;
    const bool byClass = RaceHeader.RankByClassRadio == RankWithinClass;
    int place = 1;
    for (int j = 1; j <= Race.NumComps; ++j) {
        const CompType& other = Race.Comp[j];
        if (j == slot || (byClass && other.Class != comp.Class))
            continue;
        const qint32 v = IntermediateSplit(other, code);
        if (v != 0 && v < s)
            ++place;
    }
    return place;
}

QString IntermediateSplitText(const CompType& comp, const QString& code) {
    if (code.size() < 4)
        return QString();
    const QChar last = code.back();
    // The last character becomes the number of decimals, so it must be a digit from 0 to 3;
    // IntermediateSplit alone would accept others.
    if (last < QChar('0') || last > QChar('3'))
        return QString();
    const qint32 split = IntermediateSplit(comp, code);
    if (split == 0)
        return QString();
    const int decimals = last.unicode() - '0';
    return TrimText(RaceHeader.CanoeSlalomCheckBox ? SecondsTimeText(split, 20, decimals)
                                                   : MSToTimeText(split, 20, decimals));
}

// ---- Best results and time behind ----

qint32 BestResultOverall(const CompListType& list, int run) {
    const ResultOptions o = CurrentOptions();
    return Best(
        list, [&](const CompType& c) { return Result(c, run, o); }, nullptr);
}

qint32 BestResultInClass(const CompListType& list, int run, const QString& className) {
    const ResultOptions o = CurrentOptions();
    return Best(
        list, [&](const CompType& c) { return Result(c, run, o); }, &className);
}

qint32 BestCourseRunResult(const CompListType& list, int course, int k) {
    const ResultOptions o = CurrentOptions();
    return Best(
        list, [&](const CompType& c) { return CourseResult(c, course, k, o); }, nullptr);
}

qint32 BestCourseRunResultInClass(const CompListType& list, int course, int k, const QString& className) {
    const ResultOptions o = CurrentOptions();
    return Best(
        list, [&](const CompType& c) { return CourseResult(c, course, k, o); }, &className);
}

// The leader gets 0, and so does a racer without a result, so a caller who must tell them apart
// has to look at ResultTime as well.
qint32 TimeBackOverall(const CompType& comp, int run) {
    const qint32 r = ResultTime(comp, run);
    return r == 0 ? 0 : r - BestResultOverall(Race.Comp, run);
}

qint32 TimeBackInClass(const CompType& comp, int run) {
    const qint32 r = ResultTime(comp, run);
    return r == 0 ? 0 : r - BestResultInClass(Race.Comp, run, comp.Class);
}

qint32 CourseRunTimeBack(const CompType& comp, int course, int k) {
    const qint32 r = CourseRunResultTime(comp, course, k);
    return r == 0 ? 0 : r - BestCourseRunResult(Race.Comp, course, k);
}

qint32 CourseRunTimeBackInClass(const CompType& comp, int course, int k) {
    const qint32 r = CourseRunResultTime(comp, course, k);
    return r == 0 ? 0 : r - BestCourseRunResultInClass(Race.Comp, course, k, comp.Class);
}

int CountStarters(const CompListType& list, const QString& className, const QString& gender) {
    auto started = [](const CompType& comp, int e) {
        if (e > comp.Times.size())
            return false;
        const qint32 s = comp.Times[e - 1].Status;
        return s == StatusFinished || s == StatusDNF || s == StatusDSQ;
    };
    int count = 0;
    for (int i = 1; i <= Race.NumComps; ++i) {
        const CompType& comp = list[i];
        // A racer counts once, when either of the first two entries was started. Finished, DNF and
        // DSQ count as started; DNS and no status do not, and entries from the third on are not
        // considered.
        if (comp.Class == className && comp.Gender == gender && (started(comp, 1) || started(comp, 2)))
            ++count;
    }
    return count;
}

// ---- Typed result, intermediates and speed traps ----

void SetEntryResultFromText(TimeType& run, const QString& text) {
    // The plain codes and their one-letter forms are settled before the text goes to the
    // normaliser. They change the status and leave Start and Finish as they are, so setting the
    // status back to finished brings the old result back.
    const QString t = UpperCaseAscii(text);
    if (t == QLatin1String("DNF") || t == QLatin1String("F")) {
        run.Status = StatusDNF;
        return;
    }
    if (t == QLatin1String("DNS") || t == QLatin1String("S")) {
        run.Status = StatusDNS;
        return;
    }
    if (t == QLatin1String("DSQ") || t == QLatin1String("Q")) {
        run.Status = StatusDSQ;
        return;
    }
    if (t == QLatin1String("NONE") || t.isEmpty()) {
        run.Status = StatusNone;
        return;
    }
    const QString normal = NormalizeResultText(t);
    // The other spellings of the codes ("DQ", "DF", blanks around them) come back from the normaliser as a
    // code, not a time: they set the status and leave the finish alone.
    if (normal == QLatin1String("DSQ")) {
        run.Status = StatusDSQ;
        return;
    }
    if (normal == QLatin1String("DNF")) {
        run.Status = StatusDNF;
        return;
    }
    run.Status = StatusFinished;
    // The result is not stored itself but turned into a finish time: Start 36000000 and a typed
    // 85450 ms give Finish 36085450. The sum is made in 64 bits so that an overflow can be seen
    // before the value is narrowed.
    const qint64 finish = qint64(run.Start) + StrToIntSafe(normal);
    if (finish > std::numeric_limits<qint32>::max()) {
        WriteDebugLog(UnitName, __LINE__, QStringLiteral("EIntOverflow"));
        return;
    }
    run.Finish = qint32(finish);
    // A typed time of zero or less is no result, so the run goes back to having no status.
    if (qint64(run.Finish) - run.Start <= 0)
        run.Status = StatusNone;
}

// Searches from the top, so gaps do not matter: with only points 1 and 4 recorded the answer is 4.
int LastIntermediate(const TimeType& run) {
    for (int n = 10; n >= 1; --n)
        if (run.Int[n] != 0)
            return n;
    return 0;
}

// Gives the speed in the units chosen in the settings, or 0 when the trap is not in use, has no
// length or lacks a valid pair of times. A trap of 66 feet (STLength 6600) passed in 500 ms gives
// 3600 / (80 * 0.5) = 90 mph, or about 144.84 km/h.
double SpeedTrapSpeed(const TimeType& run, int trap) {
    if (trap < 1 || trap > 3)
        return 0;
    const IntermediatesDataType& settings = Race.Intermediates;
    const bool trapInUse = trap <= settings.NumST;
    double seconds = 0;
    const bool rolling = RaceHeader.RaceTypeRadio == RaceTypeDualCourse && RaceHeader.RollingDragRaceCheckBox;
    // A rolling drag race prefers the microsecond times and falls back to the millisecond ones
    // when they are missing or out of order. Both branches demand an end later than the start and
    // a positive length, which keeps the divisions below away from zero.
    if (rolling && run.MicroStartOfSpeed[trap] > 0 && run.MicroEndOfSpeed[trap] > run.MicroStartOfSpeed[trap] &&
        trapInUse && TrapLength(trap) > 0) {
        seconds = double(run.MicroEndOfSpeed[trap] - run.MicroStartOfSpeed[trap]) * 0.000001;
    } else if (run.StartOfSpeed[trap] >= 1 && run.EndOfSpeed[trap] > run.StartOfSpeed[trap] && trapInUse &&
               TrapLength(trap) >= 1) {
        seconds = double(qint64(run.EndOfSpeed[trap]) - run.StartOfSpeed[trap]) * 0.001;
    } else {
        return 0;
    }
    double feet = 0;
    // The length is in hundredths of its unit, so 0.01 turns it into feet, and 0.032808399 does
    // the same from metres: 2000, or 20 metres, is about 65.62 feet.
    if (settings.STDistanceUnits == 0)
        feet = TrapLength(trap) * 0.01;
    else if (settings.STDistanceUnits == 1)
        feet = TrapLength(trap) * 0.032808399;
    else
        return 0;
    // Feet per second to miles per hour: 3600 / ((5280 / feet) * seconds). (Dividing by the seconds instead
    // would make a slower pass through the trap the faster speed.)
    const double mph = 3600.0 / ((5280.0 / feet) * seconds);
    return settings.STSpeedUnits == 1 ? mph * 1.609344 : mph;
}

int LastSpeedTrap(const TimeType& run) {
    // The count starts above the three traps there are; this works because SpeedTrapSpeed returns
    // 0 for a trap beyond 3 before it reads an array. The answer is therefore 0 to 3.
    for (int n = 10; n >= 1; --n)
        if (SpeedTrapSpeed(run, n) > 0)
            return n;
    return 0;
}

double BestSpeed(const CompType& comp, int trap) {
    double best = 0.0;
    for (const TimeType& run : comp.Times)
        if (Finished(run))
            best = std::max(best, SpeedTrapSpeed(run, trap));
    return best;
}

// Ranks the run among the competitor's own finished runs by the speed through trap 2; other racers
// play no part. The comparison is the reverse of that for times, since the larger speed is the
// better one.
int RunSpeedRank(const CompType& comp, int run) {
    if (run < 1 || run > comp.Times.size() || !Finished(comp.Times[run - 1]))
        return 0;
    const double speed = SpeedTrapSpeed(comp.Times[run - 1], 2);
    if (speed == 0)
        return 0;
    int rank = 1;
    for (int e = 1; e <= comp.Times.size(); ++e) {
        if (e == run || !Finished(comp.Times[e - 1]))
            continue;
        const double v = SpeedTrapSpeed(comp.Times[e - 1], 2);
        if (v != 0 && v > speed)
            ++rank;
    }
    return rank;
}

// ---- Result texts ----

QString TimeEntryText(const TimeType& run) {
    return EntryText(run, CurrentOptions());
}

// An entry yields its time or its status code, so a DNF shows as such. The final result has no
// status of its own: when it is 0 the text is blank.
QString ResultTimeText(const CompType& comp, int run) {
    const ResultOptions o = CurrentOptions();
    if (run >= 1 && run <= comp.Times.size())
        return EntryText(comp.Times[run - 1], o);
    if (run == FinalRun) {
        const qint32 r = Result(comp, FinalRun, o);
        if (r != 0)
            return MSToTimeText(r, 9, r < OneHourMS ? 2 : 0);
    }
    return NoResultText;
}

QString ResultTimeTextWhole(const CompType& comp, int run) {
    const ResultOptions o = CurrentOptions();
    if (run >= 1 && run <= comp.Times.size()) {
        const TimeType& entry = comp.Times[run - 1];
        // Only finished runs are reformatted without decimals; the codes and the blank text come
        // from EntryText as usual.
        return Finished(entry) ? MSToTimeText(EntryResult(entry, o), 9, 0) : EntryText(entry, o);
    }
    if (run == FinalRun) {
        const qint32 r = Result(comp, FinalRun, o);
        if (r != 0)
            return MSToTimeText(r, 9, 0);
    }
    return NoResultText;
}

QString CourseRunResultText(const CompType& comp, int course, int k) {
    const int entry = CourseEntry(comp, course, k);
    return entry ? ResultTimeText(comp, entry) : NoResultText;
}

QString CourseRunResultTextWhole(const CompType& comp, int course, int k) {
    // Here k counts runs on the course only: 9999 is no run.
    const int entry = k == LatestCourseRun ? 0 : CourseEntry(comp, course, k);
    return entry ? ResultTimeTextWhole(comp, entry) : NoResultText;
}

QString BestCourseRunResultText(const CompType& comp, int course) {
    // No run on the course gives an empty text, not eleven blanks. With runs but none finished,
    // BestCourseRun falls back to the first, so its status code is shown.
    if (CourseRunCount(comp, course) == 0)
        return QString();
    return CourseRunResultText(comp, course, BestCourseRun(comp, course));
}

QString ResultWithRankText(const CompType& comp, int slot, int run) {
    return ResultWithPlaceText(comp, run, [&] { return CompetitorRank(comp, slot, run); });
}

QString CourseRunResultWithRankText(const CompType& comp, int slot, int course, int k) {
    return CourseRunResultWithPlaceText(comp, course, k, [&] { return CourseRunRank(comp, slot, course, k); });
}

// The text is that of run k as passed, while the place is that of the best run on the course. The
// two belong together only when k is the number BestCourseRun gives.
QString BestCourseRunWithRankText(const CompType& comp, int slot, int course, int k) {
    return CourseRunResultWithPlaceText(comp, course, k, [&] { return BestCourseRunRank(comp, slot, course); });
}

// The place comes as a function so that it is worked out only when there is a result to put it
// behind; ranking one racer walks through the whole race. It also lets a caller supply a place
// from elsewhere, such as a PlaceTable.
QString ResultWithPlaceText(const CompType& comp, int run, const std::function<int()>& place) {
    const QString text = ResultTimeText(comp, run);
    if (ResultTime(comp, run) == 0)
        return text;
    return text + ResultMark(comp, run) + "(" + QString::number(place()) + ")";
}

QString CourseRunResultWithPlaceText(const CompType& comp, int course, int k, const std::function<int()>& place) {
    const QString text = CourseRunResultText(comp, course, k);
    if (CourseRunResultTime(comp, course, k) == 0)
        return text;
    // The mark goes by the course and not by k, so all runs on one course get the same mark.
    return text + ResultMark(comp, course) + "(" + QString::number(place()) + ")";
}

// ---- Speed texts ----

QString SpeedTrapSpeedText(const TimeType& run, int trap) {
    const qint64 v = SpeedHundredths(run, trap);
    if (SpeedTrapSpeed(run, trap) == 0)
        return QString();
    return TrimText(FixedPointText(v, 6, 2));
}

QString SpeedUnitsText(const TimeType& run, int trap) {
    if (SpeedTrapSpeed(run, trap) == 0)
        return QString();
    return Race.Intermediates.STSpeedUnits == 1 ? QStringLiteral("km/h") : QStringLiteral("mph");
}

QString SpeedText(const TimeType& run, int trap) {
    // Six characters, the same as the width of the number in the normal case, but without the
    // units after it.
    if (SpeedTrapSpeed(run, trap) == 0)
        return QStringLiteral("    ? ");
    return FixedPointText(SpeedHundredths(run, trap), 6, 2) +
           (Race.Intermediates.STSpeedUnits == 1 ? QStringLiteral(" km/h") : QStringLiteral(" mph"));
}

QString EntryCourseName(const TimeType& run) {
    // Course 1 in the run is the second course; any other value takes the first course's name.
    return run.Course == 1 ? RaceHeader.Course2Edit : RaceHeader.Course1Edit;
}

// ---- Team-scoring texts ----

QString CompetitorTeamScoreText(const CompType& comp) {
    if (!RaceHeader.TeamScoringCheckBox)
        return QString();
    const TeamScoreType& score = comp.TeamScore;
    const int method = TeamScoringMethodIndex();
    if (method == USCSAMethod) {
        // The text tells how many of three places are unfilled: NumUsed 0, 1 and 2 give "3
        // Ghosts", "2 Ghosts" and "1 Ghost", and from 3 on it is empty.
        if (score.NumUsed == 2)
            return QStringLiteral("1 Ghost");
        if (score.NumUsed < 2)
            return QString::number(3 - score.NumUsed) + " Ghosts";
        return QString();
    }
    if (method != 0)
        return score.Score == 0 ? QString() : FixedPointText(score.Score / 100, 0, 1);
    // The wording of the combo box decides what is shown, so changing its items means changing the
    // comparisons here and in TeamTotalText.
    const QString& total = RaceHeader.TeamScoreTotalAverageCombo;
    if (total.contains(QLatin1String("Points")))
        return QString::number(score.Score / 1000);
    if (total == QLatin1String("Lowest Total of Place"))
        return QString::number(score.Score);
    return QString();
}

QString TeamTotalText(const CompType& comp) {
    if (!RaceHeader.TeamScoringCheckBox || comp.TeamScore.TeamRank == 0)
        return QString();
    const qint32 total = comp.TeamScore.TeamTotal;
    const int method = TeamScoringMethodIndex();
    // A total of an hour or more is longer than the field: it widens rather than losing its hours.
    auto timeText = [](qint32 ms) { return TrimText(MSToTimeTextWide(ms, 8, 2)); };
    if (method == 1 || method == 2 || method == 6)
        return FixedPointText(total / 100, 0, 1);
    if (method == USCSAMethod)
        return timeText(total);
    const QString& kind = RaceHeader.TeamScoreTotalAverageCombo;
    auto members = [&comp]() {
        const QString& shown = RaceHeader.TeamScoreNumCompsCombo;
        return shown == QLatin1String("ALL") ? CountTeamMembers(Race.Comp, comp.Team) : StrToIntSafe(shown);
    };
    const bool average = kind == QLatin1String("Average Time") || kind.startsWith(QLatin1String("Average Points"));
    // The number of members matters for averages alone. Using 1 otherwise keeps the zero check
    // below from blanking a total that needs no division.
    const int m = average ? members() : 1;
    if (m == 0) {
        WriteDebugLog(UnitName, __LINE__, QStringLiteral("EDivByZero"));
        return QString();
    }
    if (kind == QLatin1String("Total Time"))
        return timeText(total);
    if (kind == QLatin1String("Average Time"))
        return timeText(total / m);
    if (kind.startsWith(QLatin1String("Total Points")))
        return QString::number(total / 1000);
    if (kind.startsWith(QLatin1String("Average Points")))
        return FixedPointText((total / 10) / m, 0, 2);
    if (kind == QLatin1String("Lowest Total of Place"))
        return QString::number(total);
    return QString();
}

QString TeamRankText(const CompType& comp) {
    if (!RaceHeader.TeamScoringCheckBox || comp.TeamScore.TeamRank == 0)
        return QString();
    return QString::number(comp.TeamScore.TeamRank);
}
