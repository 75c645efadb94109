// Orderings of the competitor list. Every ordering sorts a permutation of the stretch with std::stable_sort
// on keys or texts computed once per competitor, then applies it by moving whole records (and their keys):
// O(n log n) comparisons and n record moves, whatever the size of the list.

#include "race/Sort.h"

#include "platform/Clock.h"
#include "race/Lib.h"
#include "race/RaceHeader.h"

#include <algorithm>
#include <functional>
#include <numeric>
#include <vector>

SortKeysType SortKeys;
BibboChoiceType BibboChoice;

namespace {

const QString UnitName = QStringLiteral("Sort");

// A stretch that can be ordered: at least two slots, all of them inside the list.
bool UsableStretch(int first, int last) {
    if (last <= first)
        return false;
    if (first < 1 || last > MaxCompSlots) {
        WriteDebugLog(UnitName, __LINE__, QStringLiteral("ERangeError"));
        return false;
    }
    return true;
}

// Reorders slots first..last so that slot first + i holds the competitor that was in slot order[i].
void ApplyOrder(int first, const std::vector<int>& order, bool moveKeys) {
    std::vector<CompType> comps;
    std::vector<qint32> keys;
    comps.reserve(order.size());
    keys.reserve(order.size());
    for (int slot : order) {
        comps.push_back(std::move(Race.Comp[slot]));
        keys.push_back(SortKeys[slot]);
    }
    for (std::size_t i = 0; i < order.size(); ++i) {
        Race.Comp[first + int(i)] = std::move(comps[i]);
        if (moveKeys)
            SortKeys[first + int(i)] = keys[i];
    }
}

// Stable order of the stretch by `less` over slot numbers of the list as it stands.
void OrderStretch(int first, int last, const std::function<bool(int, int)>& less, bool moveKeys) {
    std::vector<int> order(std::size_t(last - first + 1));
    std::iota(order.begin(), order.end(), first);
    std::stable_sort(order.begin(), order.end(), less);
    ApplyOrder(first, order, moveKeys);
}

// Texts compare ordinally, code unit by code unit, case-sensitive; a prefix sorts first.
void OrderByTexts(int first, int last, bool ascending, const std::function<QString(const CompType&)>& text) {
    if (!UsableStretch(first, last))
        return;
    std::vector<QString> texts(std::size_t(last - first + 1));
    for (int i = first; i <= last; ++i)
        texts[std::size_t(i - first)] = text(Race.Comp[i]);
    auto at = [&](int slot) -> const QString& { return texts[std::size_t(slot - first)]; };
    if (ascending)
        OrderStretch(
            first, last, [&](int a, int b) { return QString::compare(at(a), at(b)) < 0; }, false);
    else
        OrderStretch(
            first, last, [&](int a, int b) { return QString::compare(at(a), at(b)) > 0; }, false);
}

void OrderByKeys(int first, int last, bool ascending) {
    if (!UsableStretch(first, last))
        return;
    if (ascending)
        OrderStretch(
            first, last, [](int a, int b) { return SortKeys[a] < SortKeys[b]; }, true);
    else
        OrderStretch(
            first, last, [](int a, int b) { return SortKeys[a] > SortKeys[b]; }, true);
}

// A stretch whose slots all lie in the list (it may be too short to move anything).
bool InList(int first, int last) {
    return first >= 1 && last <= MaxCompSlots;
}

// Keys of the stretch (the other entries 0), then the keyed sort. The keys are set even when the stretch is
// too short to move, so SortKeys always holds the keys of the last keyed ordering.
void OrderByStretchKeys(int first, int last, bool ascending, const std::function<qint32(const CompType&)>& key) {
    SortKeys.fill(0);
    if (InList(first, last))
        for (int i = first; i <= last; ++i)
            SortKeys[i] = key(Race.Comp[i]);
    OrderByKeys(first, last, ascending);
}

// Every racer 1..NumComps gets its key, then the stretch is sorted.
void OrderByListKeys(int first, int last, bool ascending, const std::function<qint32(const CompType&)>& key) {
    SortKeys.fill(0);
    for (int i = 1; i <= Race.NumComps; ++i)
        SortKeys[i] = key(Race.Comp[i]);
    OrderByKeys(first, last, ascending);
}

// Member numbers and custom fields: numbers when every text of the stretch is numeric, else texts.
void OrderByNumberOrText(int first, int last, bool ascending, const std::function<QString(const CompType&)>& text) {
    bool numeric = true;
    for (int i = first; InList(first, last) && i <= last && numeric; ++i)
        numeric = IsNumericText(text(Race.Comp[i]));
    if (numeric)
        OrderByStretchKeys(first, last, ascending, [&](const CompType& c) { return TextToHundredths(text(c)); });
    else
        OrderByTexts(first, last, ascending, text);
}

// A time of day of run entry `run`, or KeyNone when the competitor has no such entry or the value is 0.
qint32 RunValueKey(const CompType& comp, int run, qint32 TimeType::*field) {
    if (run < 1 || run > comp.Times.size())
        return KeyNone;
    const qint32 v = comp.Times[run - 1].*field;
    return v != 0 ? v : KeyNone;
}

qint32 EntryKey(const CompType& comp, int entry) {
    const TimeType& run = comp.Times[entry - 1];
    switch (run.Status) {
    case StatusDNS:
        return KeyDNS;
    case StatusDNF:
        return KeyDNF;
    case StatusDSQ:
        return KeyDSQ;
    case StatusFinished: {
        const qint32 r = ResultTime(comp, entry);
        return r != 0 ? r : KeyNone;
    }
    default:
        return KeyNone;
    }
}

} // namespace

void SortByBib(int first, int last, bool ascending) {
    if (UsableStretch(first, last)) {
        // Right-aligned in 4 characters, or in the longest bib's length when one is longer, so that no bib is
        // cut for the comparison and a shorter bib still sorts before a longer one.
        int width = 4;
        for (int i = first; i <= last; ++i)
            width = std::max(width, int(Race.Comp[i].Bib.size()));
        OrderByTexts(first, last, ascending, [width](const CompType& c) { return PadLeft(c.Bib, width); });
    }
    if (!InList(first, last))
        return;
    // Bibs are stored trimmed afterwards, also in a stretch of one; a competitor whose bib changes is marked
    // changed, so the backup and the live-results upload see the new bib.
    for (int i = first; i <= last; ++i) {
        CompType& comp = Race.Comp[i];
        const QString trimmed = TrimText(comp.Bib);
        if (trimmed != comp.Bib) {
            comp.Bib = trimmed;
            MarkCompetitorChanged(comp);
        }
    }
}

void SortByName(int first, int last, bool ascending) {
    OrderByTexts(first, last, ascending, [](const CompType& c) { return CompetitorName(c); });
}

void SortByClass(int first, int last, bool ascending) {
    OrderByTexts(first, last, ascending, [](const CompType& c) { return c.Class; });
}

void SortByTeam(int first, int last, bool ascending) {
    OrderByTexts(first, last, ascending, [](const CompType& c) { return c.Team; });
}

void SortByGender(int first, int last, bool ascending) {
    OrderByTexts(first, last, ascending, [](const CompType& c) { return c.Gender; });
}

void SortByDistance(int first, int last, bool ascending) {
    OrderByTexts(first, last, ascending, [](const CompType& c) { return c.Distance; });
}

void SortByCity(int first, int last, bool ascending) {
    OrderByTexts(first, last, ascending, [](const CompType& c) { return c.AddressData.City; });
}

void SortByAge(int first, int last, bool ascending) {
    if (!UsableStretch(first, last))
        return;
    const auto age = [](int slot) { return Race.Comp[slot].Age; };
    if (ascending)
        OrderStretch(
            first, last, [&](int a, int b) { return age(a) < age(b); }, false);
    else
        OrderStretch(
            first, last, [&](int a, int b) { return age(a) > age(b); }, false);
}

void SortByMemberNumber(int first, int last, bool ascending) {
    OrderByNumberOrText(first, last, ascending, [](const CompType& c) { return c.Member; });
}

void SortByCustom(int field, int first, int last, bool ascending) {
    if (field < 1 || field > 6) {
        WriteDebugLog(UnitName, __LINE__, QStringLiteral("ERangeError"));
        return;
    }
    bool numeric = true;
    for (int i = first; InList(first, last) && i <= last && numeric; ++i)
        numeric = IsNumericText(Race.Comp[i].Custom[field]);
    if (numeric)
        OrderByStretchKeys(first, last, ascending,
                           [field](const CompType& c) { return TextToHundredths(c.Custom[field]); });
    else
        OrderByTexts(first, last, ascending, [field](const CompType& c) { return UpperCaseAscii(c.Custom[field]); });
}

void SortByNumberOfRuns(int first, int last, bool ascending) {
    OrderByStretchKeys(first, last, ascending, [](const CompType& c) { return qint32(c.Times.size()); });
}

void SortByTeamRank(int first, int last, bool ascending) {
    OrderByListKeys(first, last, ascending,
                    [](const CompType& c) { return c.TeamScore.TeamRank != 0 ? c.TeamScore.TeamRank : KeyNone; });
}

void SortUSSATeamResults(int first, int last, bool ascending) {
    OrderByStretchKeys(first, last, ascending, [](const CompType& c) { return c.USSATeamRank; });
}

void SortByAssignedStart(int run, int first, int last, bool ascending) {
    OrderByStretchKeys(first, last, ascending,
                       [run](const CompType& c) { return RunValueKey(c, run, &TimeType::AssignedStart); });
}

void SortByStartRun1(int run, int first, int last, bool ascending) {
    OrderByStretchKeys(first, last, ascending,
                       [run](const CompType& c) { return RunValueKey(c, run, &TimeType::Start); });
}

void SortByFinishTODRun1(int run, int first, int last, bool ascending) {
    OrderByStretchKeys(first, last, ascending,
                       [run](const CompType& c) { return RunValueKey(c, run, &TimeType::Finish); });
}

void SortBySpeed(int first, int last, int trap, bool fastestFirst) {
    OrderByStretchKeys(first, last, !fastestFirst, [trap](const CompType& c) {
        return qint32(BestSpeed(c, trap) * 1000); // truncated toward zero
    });
}

void SortByIntermediate(int first, int last, const QString& code) {
    if (code.size() != 4)
        return;
    const int entry = code[0] == QChar('2') ? 2 : 1;
    // A timing point of the run: 0 when the code names none.
    auto point = [](const TimeType& run, QChar c, QChar runEnd, qint32 endValue) -> qint32 {
        if (c == runEnd)
            return endValue;
        if (c >= QChar('1') && c <= QChar('9'))
            return run.Int[c.unicode() - '0'];
        if (c == QChar('A'))
            return run.Int[10];
        return 0;
    };
    const QChar fromCode = code[1];
    const QChar toCode = code[2];
    OrderByListKeys(first, last, code[3] != QChar('D'), [&](const CompType& c) {
        if (entry > c.Times.size())
            return KeyNone;
        const TimeType& run = c.Times[entry - 1];
        const qint32 from = point(run, fromCode, QChar('S'), run.Start);
        const qint32 to = point(run, toCode, QChar('F'), run.Finish);
        if (from == 0 || to == 0 || from >= to)
            return KeyNone;
        return to - from;
    });
}

qint32 ResultKey(const CompType& comp, int run) {
    // The key is the result itself, with all its precision: a result of an hour or more is shown without
    // decimals, and a key read back from that text would put 1:00:00.56 level with 1:00:00.12.
    if ((run == 1 || run == 2) && RaceHeader.RaceTypeRadio == RaceTypeDualCourse) {
        const int option = RaceHeader.DualCourseOptionsRadio;
        const int k = option >= DualFinalCombinedBestEach && option <= DualFinalCombinedBest2Either
                          ? BestCourseRun(comp, run)
                          : 1;
        const int entry = CourseRunEntryIndex(comp, run, k);
        return entry >= 1 && entry <= comp.Times.size() ? EntryKey(comp, entry) : KeyNone;
    }
    if (run >= 1 && run <= comp.Times.size())
        return EntryKey(comp, run);
    if (run == FinalRun) {
        const qint32 r = ResultTime(comp, FinalRun);
        return r != 0 ? r : KeyNone;
    }
    return KeyNone;
}

void FillResultKeys(int run) {
    SortKeys.fill(0);
    for (int i = 1; i <= Race.NumComps; ++i)
        SortKeys[i] = ResultKey(Race.Comp[i], run);
}

void SortByKeys(int first, int last, bool ascending) {
    OrderByKeys(first, last, ascending);
}

void SortByResult(int run, int first, int last, bool ascending) {
    FillResultKeys(run);
    SortByKeys(first, last, ascending);
}

void SortByResultGuarded(int run, int first, int last, bool ascending) {
    SortByResult(run, first, last, ascending);
}

void SortRandom(int first, int last) {
    OrderByStretchKeys(first, last, true, [](const CompType&) { return qint32(RandomInt(2147483640)); });
}

void ReverseOrder(int first, int last) {
    if (!UsableStretch(first, last))
        return;
    for (int i = first; i < first + (last - first + 1) / 2; ++i)
        std::swap(Race.Comp[i], Race.Comp[last - (i - first)]);
}

void SortBibbo(int first, int last) {
    int number = StrToIntSafe(BibboChoice.NumberText);
    if (number == 0)
        number = 15;
    SortBibboWith(first, last, number, BibboChoice.ExpandForTies);
}

void SortBibboWith(int first, int last, int number, bool expandTies) {
    SortByResult(1, first, last, true);
    if (!UsableStretch(first, last))
        return;
    int n = std::max(number, 1);
    if (n > last - first)
        n = last - first + 1;
    auto run1 = [](int slot) { return ResultTime(Race.Comp[slot], 1); };
    while (n > 1 && run1(first + n - 1) == 0)
        --n;
    if (expandTies)
        while (first + n <= last && run1(first + n - 1) == run1(first + n))
            ++n;
    ReverseOrder(first, first + n - 1);
}
