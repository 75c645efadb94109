/*
 * Turns the impulses of two drag race lanes into runs, on-course and finished lists, scoreboard
 * speeds and a pair result in the timing log. A start adds a run to the start line's car and puts
 * it on course; the trap eyes then look for the car that still lacks their time, and a finish
 * closes the run of the car in row 7. Each lane finish leaves a stamp, which the one-second tick
 * reads to decide when the pair result is due. An end of trap 1 that arrives before its start is
 * held per lane until the next start. The row texts are computed from the same runs whenever they
 * are asked for.
 */
#include "timing/DualDragCourseModel.h"

#include "platform/Clock.h"
#include "platform/DebugLog.h"
#include "platform/Guard.h"
#include "race/GeneralLib.h"
#include "race/GeneralLibResults.h"
#include "race/Lib.h"
#include "race/RaceHeader.h"
#include "race/TimingLogData.h"
#include "race/UndoLists.h"
#include "timerinput/Recorder.h"
#include "timerinput/TimeQueue.h"
#include "timerinput/TimerSettings.h"
#include "timing/TimingLogText.h"
#include "timing/TimingOutputs.h"
#include "timing/TimingSave.h"

#include <QDateTime>
#include <cmath>

namespace {
const char* const Unit = "DualDragCourse";
// The order in which a trap impulse looks for its car: row 7 has been on course longest, so it is
// offered the impulse first.
constexpr int RowsBottomUp[4] = {7, 5, 3, 1};
const QString Dashes = QStringLiteral("--------------------");

QString MT(qint32 ms, int width, int decimals) {
    return MSToTimeText(ms, width, decimals);
}
// A speed as the scoreboards take it: hundredths of the unit, times ten.
qint32 BoardSpeed(double speed) {
    // Cuts off instead of rounding: 123.456 becomes 12345 hundredths and is sent as 123450.
    return qint32(std::trunc(speed * 100)) * 10;
}
// A net time is booked from 1 with no end of trap 1: it has a result but no E.T. and no speeds.
bool IsNetTimeRun(const TimeType& run) {
    // Relies on NetTimeReceived setting Start to 1; change both together.
    return run.Start == 1 && run.EndOfSpeed[1] == 0 && run.MicroEndOfSpeed[1] == 0;
}
// Looks at the latest run alone. A net time run with a status other than finished still goes
// through the normal result text.
QString EtText(const CompType& comp) {
    const int n = TimeEntryCount(comp);
    if (n >= 1 && comp.Times[n - 1].Status == StatusFinished && IsNetTimeRun(comp.Times[n - 1]))
        return QStringLiteral("no E.T.");
    return ResultTimeText(comp, n);
}
QString Speed(const TimeType& run, int trap) {
    return IsNetTimeRun(run) && run.Status == StatusFinished ? QString() : SpeedText(run, trap);
}
} // namespace

// A finisher leaves the dual digital scoreboard's queue also while that window is hidden (it ignores the call
// then); only additions wait for it to show.
DualDragCourseModel::DualDragCourseModel() : DualLanesModel("DualDragCourse", true) {
    // Registered for exactly as long as the object lives, so the registry keeps no pointer to a
    // destroyed model.
    TimingScreens::Register(this);
}

DualDragCourseModel::~DualDragCourseModel() {
    TimingScreens::Unregister(this);
}

// ---------------------------------------------------------------------------------------------------------
// Helpers

// A forerunner beyond the fiftieth would land in the racers' last slot, and the close, which removes the
// forerunners, would then take a racer with it: it is refused with a message, as is a racer beyond the list's end.
void DualDragCourseModel::CompetitorRefused(const QString& bib) {
    const QString message = IsForerunnerBib(bib)
                                ? QStringLiteral("No room for another forerunner: ") + bib + QStringLiteral(" refused")
                                : QStringLiteral("The competitor list is full: ") + bib + QStringLiteral(" refused");
    WriteDebugLog(QString::fromLatin1(Unit), __LINE__, message);
    emit Refused(message);
}

QString DualDragCourseModel::CourseName(int side) const {
    return side == DualLeft ? Course1Name() : RaceHeader.Course2Edit;
}

// ---------------------------------------------------------------------------------------------------------
// Life of the screen

void DualDragCourseModel::Show() {
    {
        // Poll ticks do nothing while this is held, so no impulse is handled on half-opened lanes.
        // The held trap ends are dropped here, or an old one could be given to the first start
        // after the show.
        BusyGuard busy(busyWorking);
        for (int side : {DualLeft, DualRight})
            EarlyHold[side] = 0;
        OpenLanes();
        ResumeLanesAndPoll();
    }
    // A finish from before the show must not bring up a pair result on the next tick.
    for (int side : {DualLeft, DualRight})
        FinishStamp[side] = 0;
    emit Changed();
}

void DualDragCourseModel::SecondTick() {
    TickUndoLists();
    Guarded(Unit, __LINE__, [this] { WritePairResult(); });
}

// ---------------------------------------------------------------------------------------------------------
// Impulses

void DualDragCourseModel::LaneStart(int side, qint32 seq, qint32 timeMs, qint32 pcTimeMs, qint64 microTime) {
    DualSide& s = Lanes[side];
    if (RowOccupied(side, 1))
        return; // four on course: no room
    // Kept as a copy, since the start line moves on to the next bib below while the run is still
    // being booked for this one.
    const QString bib = s.StartBibKeep;
    if (BibOnCourse(bib))
        return; // a second start would take the running run away from the car
    CompType* comp = FindOrAdd(bib);
    if (!comp)
        return;
    s.StartCell = NextStartBib(bib);
    StartLineCheck(side);
    comp = Competitor(bib); // the start-line check may have added a competitor
    if (!comp)
        return;
    AddTimeEntry(*comp);
    TimeType& run = comp->Times.last();
    run.Course = side;
    // The run stays DNS while the car is on course; LaneFinish turns it into a finished run.
    run.Status = StatusDNS;
    run.Start = timeMs;
    run.StartOfSpeed[1] = timeMs;
    run.MicroStartOfSpeed[1] = microTime;
    run.SystemStart = pcTimeMs;
    RemoveFromTrash(side, bib);
    SetTimeAction(seq,
                  CourseName(side) + (side == DualLeft ? QStringLiteral("St to ") : QStringLiteral(" St to ")) + bib);
    AddToOnCourse(side, bib, MonoFromSystemStart(pcTimeMs));
    MarkCompetitorChanged(*comp);
    // The hold is used up by this start whether it fits or not. With a start at 5,000,000 µs, a
    // hold of 5,200,000 closes trap 1 after 0.2 s, while one of 4,900,000 is dropped. This has to
    // follow AddToOnCourse, because TrapEnd searches the on-course rows.
    const qint64 hold = EarlyHold[side];
    EarlyHold[side] = 0;
    if (hold != 0 && hold > microTime)
        TrapEnd(side, 1, hold);
}

void DualDragCourseModel::LaneFinish(int side, qint32 seq, qint32 timeMs, qint64 microTime) {
    DualSide& s = Lanes[side];
    // The finish belongs to the car longest on course; with row 7 empty the impulse is ignored.
    if (!RowOccupied(side, 7))
        return;
    const QString bib = s.OnCourse[7].Bib;
    int index = 0;
    CompType* comp = Competitor(bib, &index);
    if (!comp || comp->Times.isEmpty())
        return;
    TimeType& run = comp->Times.last();
    // An impulse that comes too soon leaves the car on course. With a minimum of 5000, a start at
    // 60000 and an impulse at 64000, the 4000 ms are too few; exactly 5000 would count. Zero turns
    // the check off.
    if (MinimumTime != 0 && timeMs - run.Start < MinimumTime)
        return;
    run.Finish = timeMs;
    run.EndOfSpeed[2] = timeMs;
    run.MicroEndOfSpeed[2] = microTime;
    SetTimeAction(seq,
                  CourseName(side) + (side == DualLeft ? QStringLiteral("Fin to ") : QStringLiteral(" Fin to ")) + bib);
    // A disqualified car gets its finish time but keeps its status.
    if (run.Status != StatusDSQ)
        run.Status = StatusFinished;
    RemoveFromOnCourse(side, bib);
    // A car that ran before may still be listed from its earlier run; it is taken out first so
    // that it stands in the list once.
    RemoveFromFinished(side, bib);
    InsertFinished(side, bib);
    // Tells WritePairResult that this lane has a result to write. It is the PC's time, not the
    // timer's, because the 4 s wait is measured against the same clock.
    FinishStamp[side] = NowMS();
    const int board = Course(side);
    TimingOutputs::Scoreboards().ResultToScoreboard(board, bib, 0, BoardSpeed(SpeedTrapSpeed(run, 2)), board, false);
    TimingOutputs::Scoreboards().SBDataSpeedNumForDragRacing(board, 2);
    if (TimingOutputs::TimerPrinter().IsAPrintingTimer()) {
        TimingOutputs::TimerPrinter().SendToPrinter(PadRight(bib, 4) + PadRight(CompetitorName(*comp), 20));
        TimingOutputs::TimerPrinter().SendToPrinter(QStringLiteral("  ") + CourseName(side) +
                                                    CourseRunResultWithRankText(*comp, index, board, LatestCourseRun));
        if (ResultTime(*comp, FinalRun) != 0)
            TimingOutputs::TimerPrinter().SendToPrinter(QStringLiteral("  Final Result") +
                                                        ResultWithRankText(*comp, index, FinalRun));
        TimingOutputs::TimerPrinter().SendToPrinter(QString());
    }
    AddToBoardQueue(side, bib);
    MarkCompetitorChanged(*comp);
}

// Net times are booked on the left lane from 1; such a run has no end of trap 1, so it has no E.T. and no speeds,
// and it is shown that way.
void DualDragCourseModel::NetTimeReceived(int bibNumber, qint32 timeMs) {
    const QString bib = QString::number(bibNumber);
    CompType* comp = FindOrAdd(bib);
    if (!comp)
        return;
    AddTimeEntry(*comp);
    TimeType& run = comp->Times.last();
    run.Course = 0;
    RemoveFromTrash(DualLeft, bib);
    RemoveFromFinished(DualLeft, bib);
    if (timeMs == -1) {
        AddToTrash(DualLeft, bib); // the timer's DNF: no time to give the run
    } else {
        // The start is 1 so that finish minus start gives the net time: 83450 is stored as 1 and
        // 83451. No finish stamp is set, so a net time does not bring up a pair result by itself.
        run.Start = 1;
        run.Finish = timeMs + 1;
        run.Status = StatusFinished;
        InsertFinished(DualLeft, bib);
    }
    MarkCompetitorChanged(*comp);
}

void DualDragCourseModel::TrapStart(int side, int trap, qint64 microTime) {
    if (trap <= 1 || trap > 3)
        return; // the start of trap 1 is the lane's start
    Guarded(Unit, __LINE__, [&] {
        const TimingDataType& t = TimerSettings().Working();
        // Finds the intermediate whose minimum time applies to this eye: an input mapped to 5
        // gives k = 3. Mapped values up to 2, or an input outside 1 to 16, leave k at 0 and there
        // is no minimum.
        int k = 0;
        if (t.STStart[trap] >= 1 && t.STStart[trap] <= 16) {
            const int mapped = t.Map[1][t.STStart[trap]];
            k = mapped > 2 ? mapped - 2 : 0;
        }
        for (int row : RowsBottomUp) {
            if (!RowOccupied(side, row))
                continue;
            CompType* comp = Competitor(Lanes[side].OnCourse[row].Bib);
            if (!comp || comp->Times.isEmpty())
                continue;
            TimeType& run = comp->Times.last();
            if (run.MicroStartOfSpeed[trap] != 0)
                continue;
            // The minimum is in seconds and the run's start in milliseconds. With a minimum of 8,
            // a start at 60000 and the eye at 67,500,000 µs, 7500 is not above 8000 and the car is
            // passed over. If no row accepts the impulse, it is dropped.
            if (k >= 1 && k <= 10 && Race.Intermediates.IntermediateMinTime[k] != 0 &&
                !(qint64(Race.Intermediates.IntermediateMinTime[k]) * 1000 < microTime / 1000 - run.Start))
                continue;
            run.StartOfSpeed[trap] = qint32(microTime / 1000);
            run.MicroStartOfSpeed[trap] = microTime;
            MarkCompetitorChanged(*comp);
            return;
        }
    });
}

void DualDragCourseModel::StartSpeedToBoard(int side, const QString& bib, const TimeType& run) {
    const int board = Course(side);
    TimingOutputs::Scoreboards().ResultToScoreboard(board, bib, 0, BoardSpeed(SpeedTrapSpeed(run, 1)), board, false);
    TimingOutputs::Scoreboards().SBDataSpeedNumForDragRacing(board, 1);
}

void DualDragCourseModel::TrapEnd(int side, int trap, qint64 microTime) {
    // The end of trap 2 is the finish impulse, which LaneFinish stores.
    if (trap != 1)
        return;
    Guarded(Unit, __LINE__, [&] {
        for (int row : RowsBottomUp) {
            if (!RowOccupied(side, row))
                continue;
            const QString bib = Lanes[side].OnCourse[row].Bib;
            CompType* comp = Competitor(bib);
            if (!comp || comp->Times.isEmpty())
                continue;
            TimeType& run = comp->Times.last();
            // A car can take the end once its trap start is known and while it has no end yet, so
            // with several cars in the lane the ends are given out in starting order.
            if (run.MicroStartOfSpeed[1] == 0 || run.MicroEndOfSpeed[1] != 0)
                continue;
            // The end has to be stored before the speed can be computed, so it is written first
            // and taken back below if the speed is outside the limits.
            run.EndOfSpeed[1] = qint32(microTime / 1000);
            run.MicroEndOfSpeed[1] = microTime;
            const double speed = SpeedTrapSpeed(run, 1);
            StartSpeedToBoard(side, bib, run);
            const IntermediatesDataType& im = Race.Intermediates;
            if ((im.STMinSpeed[1] > 0 && speed < im.STMinSpeed[1]) ||
                (im.STMaxSpeed[1] > 0 && speed > im.STMaxSpeed[1])) {
                // With a minimum of 40, a speed of 35 clears the end again, and the same car can
                // take the next impulse. The rejected one is not held for a later start.
                run.EndOfSpeed[1] = 0;
                run.MicroEndOfSpeed[1] = 0;
            }
            MarkCompetitorChanged(*comp);
            return;
        }
        EarlyHold[side] = microTime; // nobody to take it: the lane's next start may
    });
}

void DualDragCourseModel::PracticeStart(int side) {
    if (!PracticeMode)
        return;
    const qint32 now = NowMS();
    // The start is cut to the whole second, 45,678,901 becoming 45,678,000, while the PC time
    // stays exact for the running time. With a microsecond time of 0 the run takes no end of trap
    // 1.
    Guarded(Unit, __LINE__, [&] { LaneStart(side, 0, now / 1000 * 1000, now, 0); });
    emit Changed();
}

void DualDragCourseModel::PracticeFinish(int side) {
    if (!PracticeMode)
        return;
    Guarded(Unit, __LINE__, [&] { LaneFinish(side, 0, NowMS() / 1000 * 1000, 0); });
    emit Changed();
}

qint64 DualDragCourseModel::UndoFinishMicroTime(int side) const {
    const CompType* comp = Competitor(Sides[side].OnCourse[7].Bib);
    return comp && !comp->Times.isEmpty() ? comp->Times.last().MicroEndOfSpeed[2] : 0;
}

// ---------------------------------------------------------------------------------------------------------
// The pair result in the timing log

QStringList DualDragCourseModel::LaneBlock(int side) const {
    // Row 1 of the finished list stands for the lane's result; if it is empty or its car has no
    // run, the block has no lines.
    const QString bib = FinishedBib(side, 1);
    const CompType* comp = Competitor(bib);
    if (!comp || comp->Times.isEmpty())
        return {};
    const TimeType& run = comp->Times.last();
    const int runs = TimeEntryCount(*comp);
    QStringList lines;
    if (side == DualRight)
        lines << QString();
    lines << u'#' + bib + QStringLiteral("  ") + CompetitorName(*comp) + QStringLiteral("  ") + comp->Class;
    lines << (side == DualLeft ? QStringLiteral("Left, Run ") : QStringLiteral("Right, Run ")) + QString::number(runs);
    if (side == DualRight)
        lines << QString();
    lines << QStringLiteral("Start : ") + Speed(run, 1);
    lines << QStringLiteral("E.T.  : ") + EtText(*comp);
    lines << QStringLiteral("Finish: ") + Speed(run, 2);
    lines << QString();
    return lines;
}

// Written when both lanes have finished, or 4 s after a lane finished alone.
void DualDragCourseModel::WritePairResult() {
    const qint32 now = NowMS();
    const qint32 left = FinishStamp[DualLeft];
    const qint32 right = FinishStamp[DualRight];
    const bool both = left != 0 && right != 0;
    // The wait must be exceeded: a lane that finished at 36,000,000 is not yet due at 36,004,000,
    // but is on the following tick.
    const bool one = (left != 0 && now - left > 4000) || (right != 0 && now - right > 4000);
    if (!both && !one)
        return;
    const auto log = [](const QString& line) { AddToLog(line, true); };
    if (Copies < 1) {
        log(QString());
        FinishStamp[DualLeft] = FinishStamp[DualRight] = 0;
        return;
    }
    for (int copy = 1; copy <= Copies; ++copy) {
        // Further copies are made for a full pair; a lane that finished alone is written once,
        // whatever Copies says.
        if (copy >= 2) {
            if (!both)
                break;
            log(QString());
            log(QString());
            log(Dashes);
        }
        if (!RaceHeader.HeaderLine1.isEmpty())
            log(RaceHeader.HeaderLine1);
        log(ClockNow().toString(QStringLiteral("d/M/yy h:mm:ss ap")));
        log(QString());
        if (left != 0)
            for (const QString& line : LaneBlock(DualLeft))
                log(line);
        if (right != 0)
            for (const QString& line : LaneBlock(DualRight))
                log(line);
        if (!both) {
            log(Dashes);
            log(QString());
            continue;
        }
        const QString lb = FinishedBib(DualLeft, 1);
        const QString rb = FinishedBib(DualRight, 1);
        const CompType* lc = Competitor(lb);
        const CompType* rc = Competitor(rb);
        if (lc && rc && !lc->Times.isEmpty() && !rc->Times.isEmpty()) {
            const TimeType& l = lc->Times.last();
            const TimeType& r = rc->Times.last();
            const qint64 a = l.MicroEndOfSpeed[1] / 1000;
            const qint64 b = r.MicroEndOfSpeed[1] / 1000;
            const auto diff = [](qint64 d) { return MT(qint32(d), 10, 3).trimmed(); };
            // Zero means that a run has no end of trap 1, as with net times and practice starts;
            // the line about the start is then left out. Ends at 50,120,400 and 50,245,900 µs
            // become 50120 and 50245, a lead of 125 ms.
            if (a != 0 && b != 0) {
                if (a < b)
                    log(u'#' + lb + QStringLiteral(" started ") + diff(b - a) + QStringLiteral(" ahead of #") + rb);
                else
                    log(u'#' + rb + QStringLiteral(" started ") + diff(a - b) + QStringLiteral(" ahead of #") + lb);
            }
            // This compares the times of day at the finish, not the elapsed times, so the car
            // named first here can have the slower E.T. Equal times name the right lane, with a
            // difference of zero.
            if (r.Finish <= l.Finish)
                log(u'#' + rb + QStringLiteral(" finished ") + diff(qint64(l.Finish) - r.Finish) +
                    QStringLiteral(" ahead of #") + lb);
            else
                log(u'#' + lb + QStringLiteral(" finished ") + diff(qint64(r.Finish) - l.Finish) +
                    QStringLiteral(" ahead of #") + rb);
        }
        log(Dashes);
        log(QString());
    }
    log(QString());
    // Without this reset the same pair would be written again on the next tick.
    FinishStamp[DualLeft] = FinishStamp[DualRight] = 0;
}

// ---------------------------------------------------------------------------------------------------------
// Row texts (drawing reads only: it adds no competitor and marks none changed)

QStringList DualDragCourseModel::Headings() {
    return {QStringLiteral("Number"),      QStringLiteral("Driver"), QStringLiteral("Class"),
            QStringLiteral("Start Speed"), QStringLiteral("Time"),   QStringLiteral("Finish Speed")};
}

QStringList DualDragCourseModel::RowCells(DualList list, const QString& bib) const {
    // Six cells are returned in every case, which lets OnCourseCells and RunningCell use index 4
    // without a check.
    QStringList cells(6);
    if (bib.isEmpty())
        return cells;
    cells[0] = bib;
    const CompType* comp = Competitor(bib);
    if (!comp)
        return cells;
    cells[1] = CompetitorName(*comp);
    cells[2] = comp->Class;
    // On the start line the latest run would be an earlier one, so its speeds and time are not
    // shown.
    if (list == DualList::Start || comp->Times.isEmpty())
        return cells;
    const TimeType& run = comp->Times.last();
    const QString start = Speed(run, 1);
    // A question mark as speed text is replaced by a word, so that the row shows the car is under
    // way.
    cells[3] = start.trimmed() == QStringLiteral("?") ? QStringLiteral("Started") : start;
    if (list == DualList::Finished) {
        cells[4] = EtText(*comp);
        cells[5] = Speed(run, 2);
    }
    return cells;
}

QStringList DualDragCourseModel::OnCourseCells(int side, int row) const {
    const QString bib = Lanes[side].OnCourse[row].Bib;
    QStringList cells = RowCells(DualList::OnCourse, bib);
    const CompType* comp = Competitor(bib);
    if (!comp || comp->Times.isEmpty())
        return cells;
    const qint64 secs = RunningSeconds(side, row);
    // RowCells leaves the time cell empty for a car on course and the running time goes there. 45
    // is shown as plain seconds, 75 goes through MT as 75000 ms without decimals, and 0 leaves the
    // cell empty.
    if (secs > 0) {
        QString running = secs < 60 ? PadLeft(QString::number(secs), 8) : MT(qint32(secs * 1000), 8, 0);
        if (comp->Times.last().Status == StatusDSQ)
            running = running.trimmed() + QStringLiteral(" DSQ");
        cells[4] = running;
    }
    return cells;
}
