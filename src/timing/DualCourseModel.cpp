/*
 * Holds the timing logic of two courses run at the same time: it turns start and finish impulses
 * into runs of the competitors and produces the row texts the screen draws. A start takes the bib
 * from the side's start line, adds a run and puts the bib on the on-course list; a finish belongs
 * to the bib in row 7, the one on course longest, and moves it to the finished list. Results then
 * go on to the scoreboards, the printer and the Daktronics frame. Places shown in the rows come
 * from a cached table that is computed again when results or ranking options change.
 */
#include "timing/DualCourseModel.h"

#include "platform/Clock.h"
#include "platform/DebugLog.h"
#include "platform/Guard.h"
#include "race/Defaults.h"
#include "race/GeneralLib.h"
#include "race/GeneralLibResults.h"
#include "race/Lib.h"
#include "race/RaceHeader.h"
#include "race/Sort.h"
#include "race/TimingLogData.h"
#include "race/UndoLists.h"
#include "timerinput/Recorder.h"
#include "timerinput/TimeQueue.h"
#include "timerinput/TimerSettings.h"
#include "timing/SingleCourseModel.h"
#include "timing/TimingLogText.h"
#include "timing/TimingOutputs.h"
#include "timing/TimingSave.h"

#include <algorithm>

namespace {
const char* const Unit = "DualCourse";

QString MT(qint32 ms, int width, int decimals) {
    return MSToTimeText(ms, width, decimals);
}
QString P4(const QString& bib) {
    return PadRight(bib, 4);
}
// The run entry of the competitor's latest run on a course (1 or 2), null when it has none there.
TimeType* LatestRunOn(CompType& comp, int course) {
    // Entries count from 1, so entry 3 is Times[2], and an index below 1 means no run on this
    // course. The pointer leads into comp.Times and must not be kept across a call that adds a
    // run.
    const int entry = CourseRunEntryIndex(comp, course, RunEntryCount(comp, course));
    return entry >= 1 ? &comp.Times[entry - 1] : nullptr;
}
const TimeType* LatestRunOn(const CompType& comp, int course) {
    const int entry = CourseRunEntryIndex(comp, course, RunEntryCount(comp, course));
    return entry >= 1 ? &comp.Times[entry - 1] : nullptr;
}
QString PlaceText(int place) {
    return place == 0 ? QString() : QString::number(place);
}
} // namespace

// The dual digital scoreboard's queues are fed only while its window shows, removals too.
DualCourseModel::DualCourseModel() : DualLanesModel("DualCourse", false) {
    // Registered for exactly as long as it lives, so that displays looking through the screen
    // registry never find a destroyed model.
    TimingScreens::Register(this);
}

DualCourseModel::~DualCourseModel() {
    TimingScreens::Unregister(this);
}

// ---------------------------------------------------------------------------------------------------------
// Helpers

void DualCourseModel::Log(const QString& line) {
    AddToLog(line, true);
}

// The hooks where a run begins and ends: the save after a change and the impulse journal follow them.
void DualCourseModel::OnRunStarted(const QString& bib, int side) {
    // Listeners get the course number, 1 or 2, and not the side index used inside the model.
    emit RunStarted(bib, Course(side));
}

void DualCourseModel::OnRunFinished(const QString& bib, int side) {
    emit RunFinished(bib, Course(side));
}

QString DualCourseModel::CourseName(int side) const {
    return side == DualLeft ? RaceHeader.Course1Edit : RaceHeader.Course2Edit;
}

// ---------------------------------------------------------------------------------------------------------
// Life of the screen

void DualCourseModel::Show() {
    // While the guard holds busyWorking, the practice start and finish are ignored, so none can
    // come in on half-opened lanes.
    BusyGuard busy(busyWorking);
    OpenLanes();
    Log(QString());
    Log(DateTimeText(ClockNow()) + QStringLiteral(" Starting Timing - Dual Course"));
    Log(QString());
    // Comes after the heading has been logged, so that lines written while the lanes resume stand
    // below it.
    ResumeLanesAndPoll();
    emit Changed();
}

void DualCourseModel::SecondTick() {
    TickUndoLists();
}

// The poll's impulses: this screen has no speed traps, so the µs times go unused.
void DualCourseModel::StartImpulse(int side, qint32 seq, qint32 timeMs, qint32 pcTimeMs, qint64) {
    StartReceived(side, seq, timeMs, pcTimeMs);
}

void DualCourseModel::FinishImpulse(int side, qint32 seq, qint32 timeMs, qint64) {
    FinishReceived(side, seq, timeMs);
}

// A bib sent with a start goes to the start line unless it is "0", and a new one becomes a competitor.
bool DualCourseModel::TakesSentBib(const QString& sent) {
    // The test for "0" comes first, so FindOrAdd is not reached and no competitor with bib 0 is
    // created.
    return sent != QStringLiteral("0") && FindOrAdd(sent);
}

// A competitor may have runs on both courses: the lane's run is the latest on its course.
TimeType* DualCourseModel::RunOfLane(CompType& comp, int side) const {
    return LatestRunOn(comp, Course(side));
}

void DualCourseModel::MenuToDak(int side, const QString& bib) {
    Sides[side].BibToDak = bib;
    // Zero means not finished yet, so DakStep applies no time limit. The side stays on this bib
    // until FinishReceived stamps its finish.
    Sides[side].TimeDakBibFinished = 0;
}

// The freeze on a finisher ends after DakFreezeTime seconds: the board follows the one on course longest, else
// the start line. While either side is followed the frame goes out on every tick.
void DualCourseModel::DakStep() {
    const qint64 now = ClockMonotonicMS();
    for (int side : {DualLeft, DualRight}) {
        DualSide& s = Sides[side];
        // With a freeze of 10 seconds and a finish stamped at 50000 ms, the side moves on at the
        // first tick after 60000. The product is taken in 64 bits so that a long freeze time can't
        // overflow.
        if (!s.BibToDak.isEmpty() && s.TimeDakBibFinished != 0 &&
            now > s.TimeDakBibFinished + qint64(DakFreezeTime) * 1000) {
            // If nobody is on course and the start line is empty too, the bib becomes empty and
            // this side is no longer followed.
            s.BibToDak = RowOccupied(side, 7) ? s.OnCourse[7].Bib : s.StartBibKeep;
            s.TimeDakBibFinished = 0;
        }
    }
    if (Sides[DualLeft].BibToDak.isEmpty() && Sides[DualRight].BibToDak.isEmpty())
        return;
    // The frame has both sides even when one alone is followed; a side without a competitor is
    // sent as blanks.
    TimingOutputs::Dak().SendToDak(4, DualToDakText(Sides[DualLeft].BibToDak, Sides[DualRight].BibToDak));
    for (int side : {DualLeft, DualRight})
        if (!Sides[side].BibToDak.isEmpty())
            Sides[side].TimeToDak = now;
}

// ---------------------------------------------------------------------------------------------------------
// Impulses

void DualCourseModel::StartReceived(int side, qint32 seq, qint32 timeMs, qint32 pcTimeMs) {
    DualSide& s = Sides[side];
    const QString head = CourseName(side) + QStringLiteral(" Start ") + MT(timeMs, 12, 3);
    // The list fills upwards from row 7, so an occupied row 1 means that there is no room left.
    // The impulse is logged with its time but starts nobody.
    if (RowOccupied(side, 1)) {
        Log(head + QStringLiteral(" not assigned, too many on course"));
        return;
    }
    // A copy, because the start line moves on to the next bib below while the rest of the method
    // still needs the one that started.
    const QString bib = s.StartBibKeep;
    if (BibOnCourse(bib)) {
        // A second start would take the running run away from the competitor.
        Log(head + QStringLiteral(" not assigned, bib ") + bib + QStringLiteral(" already on course"));
        return;
    }
    CompType* comp = FindOrAdd(bib);
    if (!comp) {
        Log(head + QStringLiteral(" not assigned, no competitor on the start"));
        return;
    }
    const int course = Course(side);
    // The run has not been added yet, hence the 1: a competitor with two runs on this course is
    // logged as starting run 3.
    Log(head + QStringLiteral(" bib ") + P4(bib) + QStringLiteral(" run ") +
        QString::number(RunEntryCount(*comp, course) + 1));
    s.StartCell = NextStartBib(bib);
    StartLineCheck(side);
    comp = Competitor(bib); // the start-line check may have added a competitor
    AddTimeEntry(*comp);
    TimeType& run = comp->Times.last();
    // The run stores the side index, 0 for left, and not the 1 or 2 that Course(side) returns.
    // Code that reads it must not mix the two numberings.
    run.Course = side;
    // A run under way is one with this status and a start time; DakSideText recognises it by that
    // pair. FinishReceived replaces the status.
    run.Status = StatusDNS;
    run.Start = timeMs;
    // The timer's time is what results are reckoned from, while the PC's time of the same start
    // drives the running clocks. The two clocks need not agree, so both are kept.
    run.SystemStart = pcTimeMs;
    RemoveFromTrash(side, bib);
    SetTimeAction(seq,
                  CourseName(side) + (side == DualLeft ? QStringLiteral("St to ") : QStringLiteral(" St to ")) + bib);
    AddToOnCourse(side, bib, MonoFromSystemStart(pcTimeMs));
    // Must follow AddToOnCourse, since it reads row 7: a start on an empty course is what begins
    // the count on that course's board.
    UpdateRunningTimes();
    MarkCompetitorChanged(*comp);
    OnRunStarted(bib, side);
}

void DualCourseModel::FinishReceived(int side, qint32 seq, qint32 timeMs) {
    DualSide& s = Sides[side];
    const QString name = CourseName(side);
    // Finishes are matched in order of start: the impulse is given to row 7 whoever really crossed
    // the line. With that row empty there is nobody to give it to.
    if (!RowOccupied(side, 7)) {
        Log(name + QStringLiteral(" Finish at ") + MT(timeMs, 12, 3) +
            QStringLiteral(" not assigned, nobody on course"));
        return;
    }
    const QString bib = s.OnCourse[7].Bib;
    const int course = Course(side);
    int index = 0;
    CompType* comp = Competitor(bib, &index);
    // The bib can be in the list while its competitor or run is gone, so both are checked before a
    // time is written.
    TimeType* run = comp ? LatestRunOn(*comp, course) : nullptr;
    if (!run) {
        Log(name + QStringLiteral(" Finish at ") + MT(timeMs, 12, 3) + QStringLiteral(" not assigned, bib ") + bib +
            QStringLiteral(" has no run"));
        return;
    }
    // With a minimum of 20000 ms, a start at 36000000 and a finish at 36015000 give 15000 and the
    // impulse is ignored. The competitor stays in row 7, so the next finish can still be theirs.
    // An elapsed time equal to the minimum counts, and a minimum of 0 turns the check off.
    if (MinimumTime != 0 && timeMs - run->Start < MinimumTime) {
        Log(name + QStringLiteral(" Finish ") + MT(timeMs, 12, 3) + QStringLiteral(" ignored, elapsed (") +
            TrimText(MT(timeMs - run->Start, 12, 2)) + QStringLiteral(") less than minimum of ") +
            TrimText(MT(MinimumTime, 12, 2)));
        return;
    }
    run->Finish = timeMs;
    SetTimeAction(seq, name + (side == DualLeft ? QStringLiteral("Fin to ") : QStringLiteral(" Fin to ")) + bib);
    // A disqualification given during the run outlasts the finish; the finish time is recorded all
    // the same.
    if (run->Status != StatusDSQ)
        run->Status = StatusFinished;
    RemoveFromOnCourse(side, bib);
    // A competitor with an earlier run on this course is already in the finished list. Taking the
    // bib out first keeps it there once, at its new position.
    RemoveFromFinished(side, bib);
    InsertFinished(side, bib);
    // The run just finished is the latest on this course, so the count of entries is also its
    // number. The log, the printer and the scoreboard all use it.
    const int k = RunEntryCount(*comp, course);
    Log(name + QStringLiteral(" Finish ") + MT(timeMs, 12, 3) + QStringLiteral(" bib ") + P4(bib) +
        QStringLiteral(" run ") + QString::number(k));
    Log(name + QStringLiteral(" Elapsed bib ") + bib + u' ' + MT(CourseRunResultTime(*comp, course, k), 12, 2));
    if (TimingOutputs::TimerPrinter().IsAPrintingTimer()) {
        TimingOutputs::TimerPrinter().SendToPrinter(P4(bib) + PadRight(CompetitorName(*comp), 20));
        TimingOutputs::TimerPrinter().SendToPrinter(QStringLiteral("  ") + name +
                                                    CourseRunResultWithRankText(*comp, index, course, k));
        if (ResultTime(*comp, FinalRun) != 0)
            TimingOutputs::TimerPrinter().SendToPrinter(QStringLiteral("  Final Result") +
                                                        ResultWithRankText(*comp, index, FinalRun));
        TimingOutputs::TimerPrinter().SendToPrinter(QString());
    }
    const int board = course;
    // With SBWC set, the course result goes out only for a competitor's first time entry. From the
    // second on, just the final result below can reach the board.
    if (!(TimerSettings().Saved().SBWC && TimeEntryCount(*comp) > 1))
        TimingOutputs::Scoreboards().ResultToScoreboard(board, bib, CourseRunRank(*comp, index, course, k),
                                                        CourseRunResultTime(*comp, course, k), course, false);
    const qint32 final = ResultTime(*comp, FinalRun);
    // Sent after the course result and to the same board, so when both go out the final is the
    // later one. A final of 0 means there is none yet.
    if (TimingOutputs::Scoreboards().NumberOfBoards() == 2 && final != 0)
        TimingOutputs::Scoreboards().ResultToScoreboard(board, bib, CompetitorRank(*comp, index, FinalRun), final,
                                                        course, false);
    // The finisher has left row 7 by now, so the board goes on to count for the next one on course
    // or is cleared.
    UpdateRunningTimes();
    // Starts the freeze that DakStep ends. Both read the monotonic clock, so a change of the PC's
    // time can't lengthen or shorten it.
    if (bib == s.BibToDak)
        s.TimeDakBibFinished = ClockMonotonicMS();
    AddToBoardQueue(side, bib);
    MarkCompetitorChanged(*comp);
    OnRunFinished(bib, side);
}

// Net times always go to the left course, without the minimum time, the scoreboards or the printer.
void DualCourseModel::NetTimeReceived(int bibNumber, qint32 timeMs) {
    const QString bib = QString::number(bibNumber);
    CompType* comp = FindOrAdd(bib);
    if (!comp)
        return;
    AddTimeEntry(*comp);
    TimeType& run = comp->Times.last();
    run.Course = 0;
    // The bib is taken out of both lists before it is put into one, so a DNF followed by a time,
    // or the reverse, shows the competitor only where the latest message puts them.
    RemoveFromTrash(DualLeft, bib);
    RemoveFromFinished(DualLeft, bib);
    if (timeMs == -1) {
        // The timer's DNF: no time to give the run.
        AddToTrash(DualLeft, bib);
        Log(QStringLiteral("DNF bib ") + bib);
    } else {
        // A net time has no time of day, so a start of 1 ms is made up and the finish moved by the
        // same amount: 45320 becomes 1 and 45321, and the difference is still 45320. A start of 0
        // would read as no start.
        run.Start = 1;
        run.Finish = timeMs + 1;
        run.Status = StatusFinished;
        InsertFinished(DualLeft, bib);
        Log(QStringLiteral("Elapsed ") + MT(EntryResultTime(run), 8, 3) + QStringLiteral(" bib ") + P4(bib));
    }
    MarkCompetitorChanged(*comp);
    OnRunFinished(bib, DualLeft);
}

void DualCourseModel::PracticeStart(int side) {
    // Outside practice mode the buttons and keys do nothing, and a press during other work is
    // dropped, not queued.
    if (!PracticeMode || busyWorking)
        return;
    BusyGuard busy(busyWorking);
    const qint32 now = NowMS();
    // The run's start is cut to the whole second, 36015742 becoming 36015000, while the uncut time
    // is passed as PC time so that the running clock stays exact.
    Guarded(Unit, __LINE__, [&] { StartReceived(side, 0, now / 1000 * 1000, now); });
    emit Changed();
}

void DualCourseModel::PracticeFinish(int side) {
    if (!PracticeMode || busyWorking)
        return;
    BusyGuard busy(busyWorking);
    // The finish is cut down as the start was, so the elapsed time is in whole seconds. A start at
    // 10.9 and a finish at 20.1 count as 10 and 20 and give 10 seconds, not 9.2.
    Guarded(Unit, __LINE__, [&] { FinishReceived(side, 0, NowMS() / 1000 * 1000); });
    emit Changed();
}

// ---------------------------------------------------------------------------------------------------------
// Scoreboard running times (only with two boards: left board 1, right board 2)

void DualCourseModel::UpdateRunningTimes() {
    if (TimingOutputs::Scoreboards().NumberOfBoards() != 2)
        return;
    for (int side : {DualLeft, DualRight}) {
        const int board = Course(side);
        // Each side is handled on its own: an empty course clears its board, and the loop goes on
        // to the other.
        if (!RowOccupied(side, 7)) {
            TimingOutputs::Scoreboards().ClearScoreboardCount(board);
            continue;
        }
        const QString bib = Sides[side].OnCourse[7].Bib;
        CompType* comp = Competitor(bib);
        if (!comp || comp->Times.isEmpty())
            continue;
        const qint32 systemStart = comp->Times.last().SystemStart;
        const qint32 run1 = ResultTime(*comp, 1);
        // Moving the start back by the first result makes the board show the total. With a first
        // run of 45000 ms and a start at 36000000, it counts from 35955000 and so begins at 45
        // seconds.
        if (TimerSettings().Saved().SBWC && TimeEntryCount(*comp) > 1 && run1 > 0)
            TimingOutputs::Scoreboards().ScoreboardCountFrom(board, bib, systemStart - run1);
        else
            TimingOutputs::Scoreboards().ScoreboardCountFrom(board, bib, systemStart);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Operator actions

void DualCourseModel::PutOnStartLine(int side, const QString& bib) {
    // StartReceived takes the bib from StartBibKeep, not from the cell, so both are set before the
    // start line is checked.
    Sides[side].StartBibKeep = bib;
    Sides[side].StartCell = bib;
    StartLineCheck(side);
}

// ---------------------------------------------------------------------------------------------------------
// Daktronics

// One side of the frame, 54 characters: bib, name, the two course parts and the final.
QString DualCourseModel::DakSideText(int side, const QString& bib) const {
    int index = 0;
    CompType* comp = Competitor(bib, &index);
    // An unknown or empty bib still fills the full width, since the right side's text has to begin
    // at character 54 of the frame.
    if (!comp)
        return Spaces(54);
    const auto coursePart = [&](int course) {
        // Seven characters of time and three of place make 10. With 4 for the bib, 20 for the name
        // and three such parts the side comes to 54.
        return PadLeft(TrimText(CourseRunResultText(*comp, course, LatestCourseRun)), 7) +
               PadRight(PlaceText(CourseRunRank(*comp, index, course, LatestCourseRun)), 3);
    };
    const int course = Course(side);
    QString running;
    const TimeType* run = LatestRunOn(*comp, course);
    if (run && run->Status == StatusDNS && run->Start != 0) {
        const int row = RowOfBib(side, bib);
        // A bib in the on-course list uses that row's clock. One that is not in it, though its run
        // is still open, has its seconds worked out from the PC start time.
        const qint64 secs =
            row != 0 ? RunningSeconds(side, row) : (ClockMonotonicMS() - MonoFromSystemStart(run->SystemStart)) / 1000;
        QString text = secs < 60 ? QString::number(secs) : TrimText(MT(qint32(secs * 1000), 8, 0));
        // Four characters of time and six blanks fill the same 10 as a finished part, with longer
        // text cut to its first four. Seven seconds becomes three blanks, a 7 and the six blanks.
        text = text.size() >= 4 ? text.left(4) : PadLeft(text, 4);
        running = text + Spaces(6);
    } else {
        running = coursePart(course);
    }
    QString text = P4(bib) + PadRight(CompetitorName(*comp), 20);
    // Course 1 comes before course 2 on both sides; the running time takes the place of the side's
    // own course, and the other part shows that competitor's latest result there.
    text += side == DualLeft ? running + coursePart(2) : coursePart(1) + running;
    text += PadLeft(TrimText(ResultTimeText(*comp, FinalRun)), 7) +
            PadRight(PlaceText(CompetitorRank(*comp, index, FinalRun)), 3);
    return text;
}

QString DualCourseModel::DualToDakText(const QString& bib1, const QString& bib2) const {
    return DakSideText(DualLeft, bib1) + DakSideText(DualRight, bib2);
}

void DualCourseModel::LeadersToDak() {
    if (Race.NumComps < 1)
        return;
    SingleCourseModel::SendLeaderPages(FinalRun, 6);
}

// ---------------------------------------------------------------------------------------------------------
// Row texts

qint64 DualCourseModel::ResultsKey() const {
    const RaceHeaderType& h = RaceHeader;
    // Each setting here stands for something that can alter places without a result changing. A
    // new ranking option has to join the list, or the rows would keep the old places.
    const size_t options = qHashMulti(0, h.RaceTypeRadio, h.RanksByRunRadio, h.RankByClassRadio, h.GenderUsed,
                                      h.DistanceUsed, h.TeamScoringCheckBox, h.TeamScoringMethodCombo, Race.NumComps);
    return LastChangeStamp ^ qint64(options);
}

int DualCourseModel::PlaceOf(int slot, int course, int k) const {
    // These lists and the table are a cache filled from a const method. It starts with the first
    // run on each course and grows as the rows ask for later ones.
    if (placeCourseRuns.isEmpty())
        placeCourseRuns = {{1, 1}, {2, 1}};
    const PlaceTable::CourseRun wanted{course, k};
    // Course 0 stands for the final result, which is in the table in any case. The first request
    // for run 3 on course 2 adds {2, 3} and resets the stamp, so that the computation below
    // includes it.
    if (course != 0 && !placeCourseRuns.contains(wanted)) {
        placeCourseRuns.append(wanted); // a run the rows had not shown yet: from now on it is ranked with the others
        placesStamp = -1;
    }
    const qint64 key = ResultsKey();
    // One computation serves all the cells of a redraw; it is repeated only when the key differs,
    // that is after a change to results or ranking options.
    if (placesStamp != key) {
        places.Compute({FinalRun}, placeCourseRuns);
        placesStamp = key;
    }
    return course == 0 ? places.Place(slot, FinalRun) : places.CoursePlace(slot, course, k);
}

// A course column: the latest run on that course with its place.
QString DualCourseModel::CourseCell(const CompType& comp, int slot, int course) const {
    const int k = RunEntryCount(comp, course);
    // The table knows only slots 1 to NumComps and runs that exist. Anything else takes the direct
    // route and never adds a run 0 to the table.
    if (slot < 1 || slot > Race.NumComps || k == 0)
        return CourseRunResultWithRankText(comp, slot, course, LatestCourseRun);
    return CourseRunResultWithPlaceText(comp, course, k, [&] { return PlaceOf(slot, course, k); });
}

QString DualCourseModel::FinalCell(const CompType& comp, int slot) const {
    if (slot < 1 || slot > Race.NumComps)
        return ResultWithRankText(comp, slot, FinalRun);
    return ResultWithPlaceText(comp, FinalRun, [&] { return PlaceOf(slot, 0, 0); });
}

QStringList DualCourseModel::Headings(int side) const {
    // The order must match the cells RowCells fills: bib, name, extra columns, runs, course 1,
    // course 2, final. The arrows mark the side's own course, whose column does not move.
    QStringList h{QStringLiteral("Bib"), QStringLiteral("Name")};
    if (ExtraColumns() >= 1)
        h << (ShowClass ? QStringLiteral("Class") : QStringLiteral("Team"));
    if (ExtraColumns() == 2)
        h << QStringLiteral("Team");
    h << QStringLiteral("Runs");
    const QString c1 = CourseName(DualLeft);
    const QString c2 = CourseName(DualRight);
    if (side == DualLeft)
        h << QStringLiteral(">> ") + c1 + QStringLiteral(" <<") << QStringLiteral("   ") + c2 + QStringLiteral("   ");
    else
        h << QStringLiteral("   ") + c1 + QStringLiteral("   ") << QStringLiteral(">> ") + c2 + QStringLiteral(" <<");
    h << QStringLiteral("Final Result");
    return h;
}

QVector<int> DualCourseModel::DefaultColWidths() const {
    // Each list has six widths plus one for each extra column, and each adds up to 330, so extra
    // columns take their room from the others. A new column needs an entry here, in Headings and
    // in RowCells.
    switch (ExtraColumns()) {
    case 0:
        return {40, 110, 15, 55, 55, 55};
    case 1:
        return {40, 100, 40, 15, 45, 45, 45};
    default:
        return {35, 85, 30, 30, 15, 45, 45, 45};
    }
}

QStringList DualCourseModel::RowCells(DualList list, int side, const QString& bib) const {
    // The extra columns push the later ones to the right: with class and team shown e is 2, so
    // runs are in cell 4, course 1 in 5, course 2 in 6 and the final in 7.
    const int e = ExtraColumns();
    QStringList cells(ColumnCount());
    if (bib.isEmpty())
        return cells;
    cells[0] = bib;
    int index = 0;
    const CompType* comp = Competitor(bib, &index);
    if (!comp)
        return cells; // drawing never adds a competitor
    const bool dak = list == DualList::OnCourse && bib == Sides[side].BibToDak;
    cells[1] = (dak ? QStringLiteral("-->") : QString()) + CompetitorName(*comp);
    // With one extra column this cell holds whichever of the two is checked; with both it is the
    // class, and the team follows in the next cell.
    if (e >= 1)
        cells[2] = ShowClass ? comp->Class : comp->Team;
    if (e == 2)
        cells[3] = comp->Team;
    // Two runs on course 1 and one on course 2 show as 2+1. The cell stays blank for a competitor
    // with no time entry at all.
    if (!comp->Times.isEmpty())
        cells[e + 2] = QString::number(RunEntryCount(*comp, 1)) + u'+' + QString::number(RunEntryCount(*comp, 2));
    // The result cells are left empty here because OnCourseCells puts the running time and the
    // other course's result into them.
    if (list == DualList::OnCourse)
        return cells;
    cells[e + 3] = CourseCell(*comp, index, 1);
    cells[e + 4] = CourseCell(*comp, index, 2);
    cells[e + 5] = FinalCell(*comp, index);
    return cells;
}

QStringList DualCourseModel::OnCourseCells(int side, int row) const {
    const QString bib = Sides[side].OnCourse[row].Bib;
    QStringList cells = RowCells(DualList::OnCourse, side, bib);
    int index = 0;
    const CompType* comp = Competitor(bib, &index);
    if (!comp)
        return cells;
    const int e = ExtraColumns();
    // The columns stand in course order, so the side's own course is the first result column on
    // the left and the second on the right.
    const int own = side == DualLeft ? e + 3 : e + 4;
    const int other = side == DualLeft ? e + 4 : e + 3;
    cells[other] = CourseCell(*comp, index, side == DualLeft ? 2 : 1);
    const qint64 secs = RunningSeconds(side, row);
    // During the first second the count is 0 and the cell stays empty. From 60 seconds on, the
    // time formatter is used in place of the plain number.
    if (secs > 0) {
        QString running = secs < 60 ? PadLeft(QString::number(secs), 8) : MT(qint32(secs * 1000), 8, 0);
        const TimeType* run = LatestRunOn(*comp, Course(side));
        // A run disqualified on course keeps counting, with the mark behind it, until its finish
        // arrives.
        if (run && run->Status == StatusDSQ)
            running = running.trimmed() + QStringLiteral(" DSQ");
        cells[own] = running;
    }
    return cells;
}

QString DualCourseModel::RunningCell(int side, int row) const {
    // Picks the own-course cell out of a freshly built row, so it can't differ from what the full
    // row shows; the padding is trimmed off.
    const QStringList cells = OnCourseCells(side, row);
    return cells[side == DualLeft ? ExtraColumns() + 3 : ExtraColumns() + 4].trimmed();
}
