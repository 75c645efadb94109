/*
 * Turns the racers in the global Race and the settings in the global RaceHeader into the texts of
 * the competitor grid, and carries out the sorts and list changes made from it.
 * CurrentCompGridKind picks one of three layouts, and both CompGridColumns and CompGridRowTexts
 * follow it, so their columns must stay in the same order. A heading is also its sort key: its
 * trimmed text goes back through HeadingOrdering to find the ordering. Places come from
 * CompGridPlaces, which ranks the whole list once per kind of place and must not outlive a change
 * to the list. Slots, runs and courses count from 1, while a competitor's Times counts from 0.
 */
#include "mainwindow/CompetitorList.h"

#include "platform/Guard.h"
#include "race/Lib.h"
#include "race/RaceHeader.h"
#include "race/Sort.h"

#include <QRegularExpression>

OneBased<qint32, 16, 0> CompGridColWidths;

namespace {

// These are compared with TeamScoringMethodIndex(), so they must keep step with the numbering it
// returns.
constexpr int UserDefinedMethod = 0;
constexpr int OregonMethod = 3;
constexpr int USCSAMethod = 4;

// An unused column keeps its place with a blank heading instead of being dropped, so column
// numbers stay the same whatever the header switches on.
QString UsedHeading(bool used, const QString& heading) {
    return used ? heading : QString();
}

QString UsedHint(bool used, const QString& heading) {
    return used ? QStringLiteral("Sort by ") + TrimText(heading) : QString();
}

QString PointsHeading() {
    return RaceHeader.TeamScoringCheckBox && TeamScoringMethodIndex() == USCSAMethod ? QStringLiteral("Ghosts")
                                                                                     : QStringLiteral("Points");
}

// Columns 7 and 8 of the single and dual course layouts.
void ResultColumns(QString& h7, QString& t7, QString& h8, QString& t8) {
    // The heading texts made here are matched again, trimmed, by HeadingOrdering, so a change of
    // wording must be made in both places.
    const bool dual = RaceHeader.RaceTypeRadio == RaceTypeDualCourse;
    if (!dual && RaceHeader.SingleCourseOptionsRadio == SingleFinalBestPairs) {
        h7 = " Best of runs 1&2";
        h8 = " Best of runs 3&4";
        // The best-of-pair columns get no hint because HeadingOrdering has no entry of its own for
        // their headings.
        t7 = t8 = QString();
    } else if (dual && RaceHeader.DualCourseOptionsRadio >= DualFinalCombinedBestEach &&
               RaceHeader.DualCourseOptionsRadio <= DualFinalCombinedBest2Either) {
        h7 = " Best on " + Course1Name();
        h8 = " Best on " + Course2Name();
        t7 = "Sort by Best on " + Course1Name();
        t8 = "Sort by Best on " + Course2Name();
    } else if (dual) {
        h7 = " First on " + Course1Name();
        h8 = " First on " + Course2Name();
        t7 = "Sort by First on " + Course1Name();
        t8 = "Sort by First on " + Course2Name();
    } else {
        h7 = " 1st Result";
        h8 = " 2nd Result";
        t7 = "Sort by 1st Result";
        t8 = "Sort by 2ndt Result";
    }
}

// Column 12: the team's total and rank with the marks of the competitor's counted runs.
QString TeamUsedText(const CompType& comp) {
    // Rank 0 leaves the cell blank, as does switched-off team scoring.
    if (!RaceHeader.TeamScoringCheckBox || comp.TeamScore.TeamRank == 0)
        return QString();
    QString text = TeamTotalText(comp) + " (" + TeamRankText(comp) + ")";
    const int method = TeamScoringMethodIndex();
    // This method marks both runs side by side: with only run 1 counting, the text ends in " *-".
    // The other methods add a single star, and only for Run1Counts.
    if (method == OregonMethod) {
        text += comp.TeamScore.Run1Counts ? " *" : " -";
        text += comp.TeamScore.Run2Counts ? "*" : "-";
    } else if (comp.TeamScore.Run1Counts) {
        // A counted competitor goes without the star only when all three hold: the user-defined
        // method, a combo text beginning "Total Points", and a final result time of 0.
        const bool noMark = method == UserDefinedMethod &&
                            RaceHeader.TeamScoreTotalAverageCombo.startsWith(QLatin1String("Total Points")) &&
                            ResultTime(comp, FinalRun) == 0;
        if (!noMark)
            text += " *";
    }
    return text;
}

QString HometownText(const CompType& comp) {
    if (RaceHeader.USCSACheckBox && RaceHeader.USCSAShowNumCheckBox)
        return comp.Member;
    return CityStateText(comp.AddressData);
}

// Shows the latest run only. A speed that trims to "?" reads "Started"; any other speed is
// returned untrimmed, so its padding survives.
QString SpeedColumnText(const CompType& comp, int trap) {
    const int n = TimeEntryCount(comp);
    if (n == 0)
        return QString();
    QString speed = SpeedText(comp.Times[n - 1], trap);
    return TrimText(speed) == QLatin1String("?") ? QStringLiteral("Started") : speed;
}

// The better of two runs by the option-10 rule: the later one when both are finished and it is faster,
// or when only it is finished.
int BetterOfRuns(const CompType& comp, int a, int b) {
    // Needs a < b. With fewer than b runs the answer is a without looking at Times, so the entries
    // read below exist; run a itself may still be missing, and the caller gets its number all the
    // same.
    if (TimeEntryCount(comp) < b)
        return a;
    const bool aDone = comp.Times[a - 1].Status == StatusFinished;
    const bool bDone = comp.Times[b - 1].Status == StatusFinished;
    // The comparison is strict, so a tie stays with the earlier run. With both finished, times of
    // 50 and 49 give b, and 50 and 50 give a; if a did not finish and b did, b wins whatever the
    // times.
    if ((aDone && bDone && ResultTime(comp, b) < ResultTime(comp, a)) || (!aDone && bDone))
        return b;
    return a;
}

// The place is handed over as a function, so the list is ranked only if ResultWithPlaceText asks
// for it.
QString RunWithPlaceText(const CompType& comp, int slot, int run, CompGridPlaces& places) {
    return ResultWithPlaceText(comp, run, [&] { return places.Run(slot, run); });
}

// With best set, the best run is shown only when the competitor has a finished run on this course.
// Otherwise the column falls back to the first run there, and its place then comes from the
// first-run ranking too.
QString CourseColumnText(const CompType& comp, int slot, int course, bool best, CompGridPlaces& places) {
    if (best) {
        bool anyFinished = false;
        for (int k = 1; k <= RunEntryCount(comp, course); ++k) {
            // The entry index counts from 1 over all runs, hence e - 1 below; the e >= 1 test
            // keeps a lower value from indexing before the start of Times.
            int e = CourseRunEntryIndex(comp, course, k);
            if (e >= 1 && comp.Times[e - 1].Status == StatusFinished)
                anyFinished = true;
        }
        if (anyFinished)
            return CourseRunResultWithPlaceText(comp, course, BestCourseRun(comp, course),
                                                [&] { return places.BestCourseRun(slot, course); });
    }
    return CourseRunResultWithPlaceText(comp, course, 1, [&] { return places.CourseRun(slot, course, 1); });
}

QString TrimmedCustom1() {
    return TrimText(RaceHeader.Custom1Edit);
}

} // namespace

// The race type decides first. The rolling drag box matters only in a dual course race, so leaving
// it ticked has no effect on the other types.
CompGridKind CurrentCompGridKind() {
    if (RaceHeader.RaceTypeRadio == RaceTypeXC)
        return CompGridKind::XC;
    if (RaceHeader.RaceTypeRadio == RaceTypeDualCourse && RaceHeader.RollingDragRaceCheckBox)
        return CompGridKind::RollingDrag;
    return CompGridKind::SingleDual;
}

// The order here is the order of the texts in CompGridRowTexts: 8 columns for rolling drag and 13
// for the other two. A column added or moved in one must be added or moved in the other.
QVector<CompGridColumn> CompGridColumns() {
    const RaceHeaderType& h = RaceHeader;
    switch (CurrentCompGridKind()) {
    case CompGridKind::RollingDrag:
        return {{"Number", "", 50}, {" Driver", "", 150},     {" Class", "", 70}, {" Team", "", 70},
                {" Runs", "", 30},  {" Entry Speed", "", 70}, {" Time", "", 50},  {" Exit Speed", "", 70}};
    case CompGridKind::XC:
        return {{"  Bib", "Sort by Bib", 30},
                {UsedHeading(h.ClassUsed, "  Class"), UsedHint(h.ClassUsed, "Class"), 50},
                {UsedHeading(h.TeamUsed, "  Team"), UsedHint(h.TeamUsed, "Team"), 40},
                {UsedHeading(h.DistanceUsed, "Distance"), UsedHint(h.DistanceUsed, "Distance"), 40},
                {UsedHeading(h.GenderUsed, "Gender"), UsedHint(h.GenderUsed, "Gender"), 20},
                {"    Name", "Sort by Name", 110},
                {"  Hometown", "Sort by Hometown", 70},
                {" Assigned St", "Sort by Assigned St", 70},
                {"    Start", "Sort by Start", 70},
                {"   Elapsed", "Sort by Elapsed", 70},
                {UsedHeading(h.Custom1Used, h.Custom1Edit), UsedHint(h.Custom1Used, h.Custom1Edit), 70},
                {PointsHeading(), "", 40},
                {"Team *=used", "", 60}};
    case CompGridKind::SingleDual:
        break;
    }
    QString h7, t7, h8, t8;
    ResultColumns(h7, t7, h8, t8);
    return {{"  Bib", "Sort by Bib", 30},
            {UsedHeading(h.ClassUsed, "  Class"), UsedHint(h.ClassUsed, "Class"), 50},
            {UsedHeading(h.TeamUsed, "  Team"), UsedHint(h.TeamUsed, "Team"), 50},
            {UsedHeading(h.GenderUsed, "Gender"), UsedHint(h.GenderUsed, "Gender"), 20},
            {"    Name", "Sort by Name", 120},
            {"  Hometown", "Sort by Hometown", 70},
            {" #Runs", "Sort by #Runs", 30},
            {h7, t7, 65},
            {h8, t8, 65},
            {" Final Result", "Sort by Final Result", 65},
            {UsedHeading(h.Custom1Used, h.Custom1Edit), UsedHint(h.Custom1Used, h.Custom1Edit), 70},
            {PointsHeading(), "", 40},
            {"Team *=used", "", 60}};
}

void SetUpCompGridWidths() {
    const QVector<CompGridColumn> columns = CompGridColumns();
    // Clearing first matters when going from 13 columns to 8: columns 8 to 12 would otherwise keep
    // the widths of the previous layout.
    CompGridColWidths.fill(0);
    for (int c = 0; c < columns.size() && c <= 15; ++c)
        CompGridColWidths[c] = columns[c].Width;
}

// Two runs on course 1 and one on course 2 give " 2+1=3". The total is counted on its own, not
// added up from the two courses.
QString RunsText(const CompType& comp) {
    return QStringLiteral(" %1+%2=%3")
        .arg(RunEntryCount(comp, 1))
        .arg(RunEntryCount(comp, 2))
        .arg(TimeEntryCount(comp));
}

// Computes on the first request for a key and reads the stored ranks after that. The reference
// points into the hash and a later insert can invalidate it, so callers take their value at once.
const QVector<int>& CompGridPlaces::Places(qint64 key, const std::function<QVector<int>()>& compute) {
    auto it = places.find(key);
    if (it == places.end())
        it = places.insert(key, compute());
    return *it;
}

// The ranks are indexed from 0, hence slot - 1; value() gives 0 for a slot beyond them. The bare
// run number is the key, which the tags in the high bits of the two course keys keep apart from
// theirs.
int CompGridPlaces::Run(int slot, int run) {
    return Places(run, [run] { return CompetitorRanks(run); }).value(slot - 1);
}

int CompGridPlaces::CourseRun(int slot, int course, int k) {
    // Bit 40 tags the kind, the course sits from bit 20 and k below it. Course 2, run 1 gives 2^40
    // + 2 * 2^20 + 1; k must stay under 2^20 or it would run into the course bits.
    const qint64 key = (qint64(1) << 40) | (qint64(course) << 20) | k;
    return Places(key, [course, k] { return CourseRunRanks(course, k); }).value(slot - 1);
}

int CompGridPlaces::BestCourseRun(int slot, int course) {
    // The tag 2 in place of 1 keeps the best run on a course from sharing an entry with any
    // numbered run on it.
    const qint64 key = (qint64(2) << 40) | course;
    return Places(key, [course] { return BestCourseRunRanks(course); }).value(slot - 1);
}

// For a single row. The places are thrown away afterwards, so a loop over many rows should share
// one CompGridPlaces through the other overload, or the list is ranked anew for each row.
QStringList CompGridRowTexts(int slot) {
    CompGridPlaces places;
    return CompGridRowTexts(slot, places);
}

// Slot must be a valid index into Race.Comp; it is not checked here.
QStringList CompGridRowTexts(int slot, CompGridPlaces& places) {
    const CompType& c = Race.Comp[slot];
    const RaceHeaderType& h = RaceHeader;
    const int runs = TimeEntryCount(c);
    QStringList texts;
    switch (CurrentCompGridKind()) {
    case CompGridKind::RollingDrag:
        // Rolling drag returns directly because it has none of the three closing columns that the
        // other layouts get after the switch.
        return {c.Bib,
                CompetitorName(c),
                c.Class,
                c.Team,
                RunsText(c),
                SpeedColumnText(c, 1),
                runs == 0 ? QString() : RunWithPlaceText(c, slot, runs, places),
                SpeedColumnText(c, 2)};
    case CompGridKind::XC:
        // The runs == 0 tests guard Times[0], which does not exist for a competitor without runs.
        texts = {c.Bib,
                 h.ClassUsed ? c.Class : QString(),
                 h.TeamUsed ? c.Team : QString(),
                 h.DistanceUsed ? c.Distance : QString(),
                 h.GenderUsed ? "  " + c.Gender : QString(),
                 CompetitorName(c),
                 HometownText(c),
                 runs == 0 ? QString() : MSToTimeText(c.Times[0].AssignedStart, 12, 1),
                 runs == 0 ? QString() : MSToTimeText(c.Times[0].Start, 12, 3),
                 runs == 0 ? QString() : RunWithPlaceText(c, slot, 1, places)};
        break;
    case CompGridKind::SingleDual: {
        const bool dual = h.RaceTypeRadio == RaceTypeDualCourse;
        QString col7, col8;
        if (!dual && h.SingleCourseOptionsRadio == SingleFinalBestPairs) {
            col7 = RunWithPlaceText(c, slot, BetterOfRuns(c, 1, 2), places);
            // With fewer than four runs this is run 3, which is also what BetterOfRuns(c, 3, 4)
            // would answer.
            col8 = RunWithPlaceText(c, slot, runs >= 4 ? BetterOfRuns(c, 3, 4) : 3, places);
        } else if (!dual) {
            col7 = RunWithPlaceText(c, slot, 1, places);
            col8 = RunWithPlaceText(c, slot, 2, places);
        } else {
            // The same option range as in ResultColumns; the two must agree, or a "First on"
            // heading would stand over best results.
            const bool best = h.DualCourseOptionsRadio >= DualFinalCombinedBestEach &&
                              h.DualCourseOptionsRadio <= DualFinalCombinedBest2Either;
            col7 = CourseColumnText(c, slot, 1, best, places);
            col8 = CourseColumnText(c, slot, 2, best, places);
        }
        texts = {c.Bib,
                 h.ClassUsed ? c.Class : QString(),
                 h.TeamUsed ? c.Team : QString(),
                 h.GenderUsed ? "  " + c.Gender : QString(),
                 CompetitorName(c),
                 HometownText(c),
                 dual ? RunsText(c) : IntToStrOrBlank(runs, 4),
                 col7,
                 col8,
                 RunWithPlaceText(c, slot, FinalRun, places)};
        break;
    }
    }
    // Custom field, points and team close both remaining layouts, so they are added once here and
    // must stay last in CompGridColumns.
    texts << (h.Custom1Used ? c.Custom[1] : QString()) << CompetitorTeamScoreText(c) << TeamUsedText(c);
    return texts;
}

// ---- Heading sorts ----

namespace {
// The ordering behind a heading, or an empty function.
std::function<void(int, int, bool)> HeadingOrdering(const QString& t) {
    using namespace std::placeholders;
    // The first match wins and case counts. A custom heading of "Class" therefore sorts by class,
    // while one of "Distance" sorts by the custom field, because the custom test stands between
    // those two.
    if (t == u"Bib")
        return SortByBib;
    if (t == u"Class")
        return SortByClass;
    if (t == u"Team")
        return SortByTeam;
    if (t == u"Gender")
        return SortByGender;
    if (t == u"Name")
        return SortByName;
    if (t == u"Hometown")
        return SortByCity;
    if (t == u"#Runs")
        return SortByNumberOfRuns;
    if (t == u"1st Result" || t == u"Elapsed")
        return [](int f, int l, bool a) { SortByResult(1, f, l, a); };
    if (t == u"2nd Result")
        return [](int f, int l, bool a) { SortByResult(2, f, l, a); };
    if (t == u"Final Result")
        return [](int f, int l, bool a) { SortByResult(FinalRun, f, l, a); };
    if (RaceHeader.Custom1Used && t == TrimmedCustom1())
        return [](int f, int l, bool a) { SortByCustom(1, f, l, a); };
    if (t == u"Distance")
        return SortByDistance;
    if (t == u"Assigned St")
        return [](int f, int l, bool a) { SortByAssignedStart(1, f, l, a); };
    if (t == u"Start")
        return [](int f, int l, bool a) { SortByStartRun1(1, f, l, a); };
    // The course names are read at the time of the click, so the heading matches only while it
    // still shows the current names.
    if (t == "Best on " + Course1Name())
        return [](int f, int l, bool a) { SortByResultGuarded(1, f, l, a); };
    if (t == "Best on " + Course2Name())
        return [](int f, int l, bool a) { SortByResultGuarded(2, f, l, a); };
    if (t == "First on " + Course1Name())
        return [](int f, int l, bool a) { SortByResult(1, f, l, a); };
    if (t == "First on " + Course2Name())
        return [](int f, int l, bool a) { SortByResult(2, f, l, a); };
    return {};
}
} // namespace

// The empty test is needed because unused columns have blank headings, and a blank custom heading
// would otherwise match an empty text.
bool HeadingSorts(const QString& trimmedHeading) {
    return !trimmedHeading.isEmpty() && bool(HeadingOrdering(trimmedHeading));
}

bool SortByHeading(const QString& trimmedHeading, int first, int last, bool ascending) {
    if (trimmedHeading.isEmpty())
        return false;
    auto ordering = HeadingOrdering(trimmedHeading);
    if (!ordering)
        return false;
    ordering(first, last, ascending);
    return true;
}

bool HeadingClickSort(const QString& trimmedHeading, int first, int last) {
    if (!HeadingSorts(trimmedHeading))
        return false;
    // Bib and name are stored in pairs: slot 3 is at positions 4 and 5. The copy has to be taken
    // before the sort, since it is the only record of the old order.
    QStringList before;
    before.reserve(Race.NumComps * 2);
    for (int i = 1; i <= Race.NumComps; ++i)
        before << Race.Comp[i].Bib << CompetitorName(Race.Comp[i]);
    SortByHeading(trimmedHeading, first, last, true);
    bool same = true;
    for (int i = 1; i <= Race.NumComps && same; ++i)
        same = Race.Comp[i].Bib == before[2 * (i - 1)] && CompetitorName(Race.Comp[i]) == before[2 * (i - 1) + 1];
    // An unchanged list was already ascending, so this click turns it round. The next click finds
    // it descending, the ascending sort changes it, and it stays ascending.
    if (same)
        SortByHeading(trimmedHeading, first, last, false);
    return true;
}

// ---- List commands ----

void DeleteComp(int i) {
    if (i < 1 || i > Race.NumComps)
        return;
    // The id has to be noted and the times cleared before the move below overwrites this slot.
    Race.BVPendingDelete += u'|' + Race.Comp[i].BVID;
    ClearCompetitorTimes(Race.Comp[i]);
    for (int k = i; k < Race.NumComps; ++k)
        Race.Comp[k] = std::move(Race.Comp[k + 1]);
    // The last slot still holds what the move left there. It is reset while NumComps still points
    // at it, and only then does the count drop.
    Race.Comp[Race.NumComps] = CompType();
    Race.NumComps--;
    // With nobody left, the single marker replaces all the ids collected so far, including those
    // of earlier deletions.
    if (Race.NumComps == 0)
        Race.BVPendingDelete = QStringLiteral("|AllDeleted");
}

void DeleteComps(int top, int count) {
    if (top < 1 || top > Race.NumComps || count < 1)
        return;
    // Cuts the block at the end of the list: top 8 and count 5 among 10 racers deletes 3.
    count = qMin(count, Race.NumComps - top + 1);
    for (int i = top; i < top + count; ++i) {
        Race.BVPendingDelete += u'|' + Race.Comp[i].BVID;
        ClearCompetitorTimes(Race.Comp[i]);
    }
    // With 10 racers, top 3 and count 4, slots 7 to 10 move to 3 to 6, then 7 to 10 are reset and
    // 6 racers remain. Going upward is required, because each slot is read before it is
    // overwritten.
    for (int k = top; k + count <= Race.NumComps; ++k)
        Race.Comp[k] = std::move(Race.Comp[k + count]);
    for (int k = Race.NumComps - count + 1; k <= Race.NumComps; ++k)
        Race.Comp[k] = CompType();
    Race.NumComps -= count;
    if (Race.NumComps == 0)
        Race.BVPendingDelete = QStringLiteral("|AllDeleted");
}

QString DeleteOneQuestion(int i) {
    const CompType& c = Race.Comp[i];
    return "Bib " + c.Bib + ", " + CompetitorName(c) + "\r\r" + "Delete?";
}

// The count n covers the whole stretch, not just the lines shown.
QString CompetitorLinesText(int top, int bottom, int shown, int totalFrom) {
    const int n = bottom - top + 1;
    QString text;
    for (int i = top; i <= bottom && i < top + shown; ++i)
        text += "bib  " + PadRight(Race.Comp[i].Bib, 5) + CompetitorName(Race.Comp[i]) + "\r";
    if (n >= totalFrom)
        text += QStringLiteral(".\r.\r.\r") + "A total of " + QString::number(n) + " Competitors" + "\r";
    return text;
}

// The pair 15 and 16 makes the total appear exactly when lines were left out: 15 competitors are
// all listed, while 20 give 15 lines and "A total of 20".
QString DeleteBlockQuestion(int top, int bottom) {
    return CompetitorLinesText(top, bottom, 15, 16) + "\r" + "Are you sure you want to delete these competitors ?";
}

// Two passes let an exact bib far down the list win over a last name higher up. An empty answer is
// refused first, since every name begins with an empty text. Only racers are searched, not
// forerunners.
int FindCompetitorSlot(const QString& upperAnswer) {
    if (upperAnswer.isEmpty())
        return 0;
    for (int i = 1; i <= Race.NumComps; ++i)
        if (UpperCaseAscii(Race.Comp[i].Bib) == upperAnswer)
            return i;
    for (int i = 1; i <= Race.NumComps; ++i)
        if (UpperCaseAscii(Race.Comp[i].LastName).startsWith(upperAnswer))
            return i;
    return 0;
}

// Works on the first run only and overwrites its actual start. The range is not checked against
// NumComps.
void CopyPublishedToActual(int first, int last) {
    for (int i = first; i <= last; ++i) {
        Guarded("Main", __LINE__, [&] {
            CompType& c = Race.Comp[i];
            // This return leaves only the lambda, so a racer without runs is skipped and the loop
            // goes on.
            if (c.Times.isEmpty())
                return;
            TimeType& run = c.Times[0];
            run.Start = run.AssignedStart;
            // A run without a finish becomes DNF unless it is disqualified; a run with a finish
            // keeps its status.
            if (run.Status != StatusDSQ && run.Finish == 0)
                run.Status = StatusDNF;
            MarkCompetitorChanged(c);
        });
    }
}

int AddCompetitorFromEditor(const EditCompFields& fields) {
    const QString bib = TrimText(fields.BibEdit);
    int slot = 0;
    if (UpperCaseAscii(bib).startsWith(u'F')) {
        // Forerunners live in their own slots; the lookup reports a full set of them.
        FindOrAddCompetitor(bib, slot);
        if (slot == 0)
            return 0;
    } else {
        // The limit is tested before the count goes up, so a full list is left untouched and 0 is
        // returned.
        if (Race.NumComps >= MaxRacers)
            return 0;
        slot = ++Race.NumComps;
        // Starts from a default record so that nothing left in the slot reaches the new racer.
        Race.Comp[slot] = CompType();
    }
    CompetitorFromEditor(Race.Comp[slot], fields);
    MarkCompetitorChanged(Race.Comp[slot]);
    return slot;
}

// ---- Editor checks ----

bool BibAlreadyUsed(const QString& bib, const QString& originalBib) {
    const QString wanted = UpperCaseAscii(bib);
    if (wanted.isEmpty())
        return false;
    // The competitor being edited is recognised by the exact text of its original bib, whereas a
    // clash is judged in upper case.
    auto clash = [&](const CompType& c) { return c.Bib != originalBib && UpperCaseAscii(c.Bib) == wanted; };
    for (int i = 1; i <= Race.NumComps; ++i)
        if (clash(Race.Comp[i]))
            return true;
    // Forerunners are searched from the top slot downward until the first empty bib, so this
    // relies on their slots being filled from MaxCompSlots down without gaps.
    for (int i = MaxCompSlots; i >= FirstForerunnerSlot && !Race.Comp[i].Bib.isEmpty(); --i)
        if (clash(Race.Comp[i]))
            return true;
    return false;
}

bool EMailAccepted(const QString& text) {
    return text.isEmpty() || (text.contains(u'@') && text.contains(u'.'));
}

int AgeOnDate(const QDate& birth, const QDate& raceDate) {
    if (!birth.isValid() || !raceDate.isValid() || birth >= raceDate)
        return 0;
    // The difference in years is one too many until the birthday is reached: born 15 June 2000, a
    // race on 14 June 2024 gives 24 - 1 = 23, and one on 15 June gives 24.
    int years = raceDate.year() - birth.year();
    if (raceDate.month() < birth.month() || (raceDate.month() == birth.month() && raceDate.day() < birth.day()))
        --years;
    return qMax(0, years);
}

QStringList SplitBVReply(const QString& reply) {
    static const QRegularExpression onlyBlanks(QStringLiteral("^ *$"));
    QStringList fields;
    QString rest = reply;
    // Empty fields in the middle are kept so that later ones hold their positions, while a blank
    // tail ends the split: "a||b|  " gives "a", "" and "b". Whatever follows the fiftieth field is
    // dropped.
    while (fields.size() < 50 && !onlyBlanks.match(rest).hasMatch()) {
        const qsizetype bar = rest.indexOf(u'|');
        if (bar < 0) {
            fields << rest;
            break;
        }
        fields << rest.left(bar);
        rest = rest.mid(bar + 1);
    }
    return fields;
}

QDate BVBirthDate(const QString& field) {
    const QStringList parts = field.split(u'-');
    if (parts.size() < 3)
        return QDate();
    bool y = false, m = false, d = false;
    // The flags are set while the arguments are evaluated and tested afterwards, so text that is
    // not a number gives an invalid date. Numbers that form no real day, such as 2001-02-30,
    // already make QDate invalid.
    QDate date(TrimText(parts[0]).toInt(&y), TrimText(parts[1]).toInt(&m), TrimText(parts[2]).toInt(&d));
    return y && m && d ? date : QDate();
}

// ---- Pick lists of the competitor editor and block edit ----

const QStringList& StateComboItems() {
    static const QStringList items = {"AL (Alabama)",
                                      "AK (Alaska)",
                                      "AZ (Arizona)",
                                      "AR (Arkansas)",
                                      "CA (California)",
                                      "CO (Colorado)",
                                      "CT (Connecticut)",
                                      "DE (Delaware)",
                                      "DC (District of Columbia)",
                                      "FL (Florida)",
                                      "HI (Hawaii)",
                                      "ID (Idaho)",
                                      "IL (Illinois)",
                                      "IN (Indiana)",
                                      "IA (Iowa)",
                                      "GA (Georgia)",
                                      "KS (Kansas)",
                                      "KY (Kentucky)",
                                      "LA (Louisiana)",
                                      "ME (Maine)",
                                      "MD (Maryland)",
                                      "MA (Massachusetts)",
                                      "MI (Michigan)",
                                      "MN (Minnesota)",
                                      "MS (Mississippi)",
                                      "MO (Missouri)",
                                      "MT (Montana)",
                                      "NE (Nebraska)",
                                      "NV (Nevada)",
                                      "NH (New Hampshire)",
                                      "NJ (New Jersey)",
                                      "NM (New Mexico)",
                                      "NY (New York)",
                                      "NC (North Carolina)",
                                      "ND (North Dakota)",
                                      "OH (Ohio)",
                                      "OK (Oklahoma)",
                                      "OR (Oregon)",
                                      "PA (Pennsylvania)",
                                      "RI (Rhode Island)",
                                      "SC (South Carolina)",
                                      "SD (South Dakota)",
                                      "TN (Tennessee)",
                                      "TX (Texas)",
                                      "UT (Utah)",
                                      "VT (Vermont)",
                                      "VA (Virginia)",
                                      "WA (Washington)",
                                      "WV (West Virginia)",
                                      "WI (Wisconsin)",
                                      "WY (Wyoming)",
                                      "AB (Alberta)",
                                      "BC (British Columbia)",
                                      "MB (Manitoba)",
                                      "NB (New Brunswick)",
                                      "NF (Newfoundland)",
                                      "NS (Nova Scotia)",
                                      "ON (Ontario)",
                                      "PE (Prince Edward Island)",
                                      "PQ (Quebec)",
                                      "SK (Saskatchewan)"};
    return items;
}

// The empty first entry and the dashes are ordinary items of the list, so they count in its
// indexes.
const QStringList& CountryComboItems() {
    static const QStringList items = {
        "",        "USA",    "Canada",      "------",   "Argentina", "Australia", "Austria",   "Belgium",
        "Bolivia", "Brazil", "Chile",       "China",    "Columbia",  "Denmark",   "Egypt",     "England",
        "Finland", "France", "Germany",     "Greece",   "Holland",   "India",     "Ireland",   "Italy",
        "Japan",   "Mexico", "New Zealand", "Norway",   "Peru",      "Poland",    "Scotland",  "South Africa",
        "Spain",   "Sweden", "Switzerland", "Thailand", "Turkey",    "Uruguay",   "Venezuela", "Wales"};
    return items;
}

QString ExpandStateCodeText(const QString& text) {
    // Only a bare code is looked up, so an item already expanded passes through unchanged. "CA"
    // becomes "CA (California)", while "ca" stays as it is.
    if (text.size() != 2)
        return text;
    for (const QString& item : StateComboItems())
        if (item.startsWith(text, Qt::CaseSensitive))
            return item;
    return text;
}

// The field is chosen by a member pointer, so one loop serves any QString member of CompType.
// Duplicates are compared with case, so "Open" and "open" both stay even though the sort ignores
// case.
QStringList RaceFieldTexts(QString CompType::*field, bool sorted) {
    QStringList texts;
    for (int i = 1; i <= Race.NumComps; ++i)
        if (const QString& t = Race.Comp[i].*field; !t.isEmpty())
            texts << t;
    texts.removeDuplicates();
    if (sorted)
        texts.sort(Qt::CaseInsensitive);
    return texts;
}

const QStringList& USCSAClassItems() {
    static const QStringList items = {"A", "B", "Individual", "Unscored/Guest"};
    return items;
}
