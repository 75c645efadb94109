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
constexpr qint32 DayMS = 86400000;
constexpr int RowsBottomUp[4] = {7, 5, 3, 1};
const QString Dashes = QStringLiteral("--------------------");

QString MT(qint32 ms, int width, int decimals) {
    return MSToTimeText(ms, width, decimals);
}
QString LaneCode(int side) {
    return side == DualLeft ? QStringLiteral("L") : QStringLiteral("R");
}
// A speed as the scoreboards take it: hundredths of the unit, times ten.
qint32 BoardSpeed(double speed) {
    return qint32(std::trunc(speed * 100)) * 10;
}
// A net time is booked from 1 with no end of trap 1: it has a result but no E.T. and no speeds.
bool IsNetTimeRun(const TimeType& run) {
    return run.Start == 1 && run.EndOfSpeed[1] == 0 && run.MicroEndOfSpeed[1] == 0;
}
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

DualDragCourseModel::DualDragCourseModel() {
    TimingScreens::Register(this);
}

DualDragCourseModel::~DualDragCourseModel() {
    TimingScreens::Unregister(this);
}

// ---------------------------------------------------------------------------------------------------------
// The timer side

bool DualDragCourseModel::TimeAvailable(qint32& seq, qint32& channel, qint32& timeMs, qint32& pcTimeMs, QString& bib,
                                        qint64& microTime) {
    return Recorder().TimeAvailable(2, seq, channel, timeMs, pcTimeMs, bib, microTime);
}

void DualDragCourseModel::SetTimeAction(qint32 seq, const QString& text) {
    Recorder().SetTimeAction(seq, text);
}

void DualDragCourseModel::EmptyQueue() {
    TimeQueueClear();
}

bool DualDragCourseModel::TimerSet() const {
    return Recorder().TimerSet();
}

bool DualDragCourseModel::CommonStart() const {
    return Recorder().CommonStart;
}

// ---------------------------------------------------------------------------------------------------------
// Helpers

CompType* DualDragCourseModel::Competitor(const QString& bib, int* index) const {
    return bibSlots.Find(bib, index);
}

// Found or added. A forerunner beyond the fiftieth would land in the racers' last slot, and the close, which
// removes the forerunners, would then take a racer with it: it is refused with a message, as is a racer beyond
// the list's end.
CompType* DualDragCourseModel::FindOrAdd(const QString& bib, int* index) {
    if (bib.isEmpty())
        return nullptr;
    if (CompType* comp = Competitor(bib, index))
        return comp;
    if (IsForerunnerBib(bib) ? FreeForerunnerSlot() == 0 : Race.NumComps >= MaxRacers) {
        const QString message =
            IsForerunnerBib(bib) ? QStringLiteral("No room for another forerunner: ") + bib + QStringLiteral(" refused")
                                 : QStringLiteral("The competitor list is full: ") + bib + QStringLiteral(" refused");
        WriteDebugLog(QString::fromLatin1(Unit), __LINE__, message);
        emit Refused(message);
        return nullptr;
    }
    int slot = 0;
    FindOrAddCompetitor(bib, slot);
    if (slot == 0)
        return nullptr;
    if (index)
        *index = slot;
    return &Race.Comp[slot];
}

qint64 DualDragCourseModel::MonoFromSystemStart(qint32 systemStart) const {
    qint32 elapsed = NowMS() - systemStart;
    if (elapsed < 0)
        elapsed += DayMS; // the start was before midnight
    return ClockMonotonicMS() - elapsed;
}

QString DualDragCourseModel::CourseName(int side) const {
    return side == DualLeft ? Course1Name() : RaceHeader.Course2Edit;
}

int DualDragCourseModel::RowOfBib(int side, const QString& bib) const {
    if (bib.isEmpty())
        return 0;
    for (int row : RowsBottomUp)
        if (Lanes[side].OnCourse[row].Bib.compare(bib, Qt::CaseInsensitive) == 0)
            return row;
    return 0;
}

bool DualDragCourseModel::BibOnCourse(const QString& bib) const {
    return RowOfBib(DualLeft, bib) != 0 || RowOfBib(DualRight, bib) != 0;
}

int DualDragCourseModel::OnCourseCount(int side) const {
    int n = 0;
    for (int row : RowsBottomUp)
        n += RowOccupied(side, row) ? 1 : 0;
    return n;
}

QString DualDragCourseModel::FinishedBib(int side, int row) const {
    const QStringList& list = Lanes[side].Finished;
    return row >= 1 && row <= list.size() ? list[row - 1] : QString();
}

qint64 DualDragCourseModel::RunningSeconds(int side, int row) const {
    const DualOnCourseRow& r = Lanes[side].OnCourse[row];
    return r.Bib.isEmpty() ? 0 : (ClockMonotonicMS() - r.MonoStart) / 1000;
}

QList<OnCourseRow> DualDragCourseModel::OnCourseRows() const {
    QList<OnCourseRow> rows;
    for (int row : RowsBottomUp)
        for (int side : {DualLeft, DualRight})
            if (RowOccupied(side, row))
                rows.append(
                    OnCourseRow{Lanes[side].OnCourse[row].Bib, Course(side), OnCourseCells(side, row)[4].trimmed()});
    return rows;
}

// ---------------------------------------------------------------------------------------------------------
// List operations

void DualDragCourseModel::AddToOnCourse(int side, const QString& bib, qint64 monoStart) {
    for (int row : RowsBottomUp) {
        if (!RowOccupied(side, row)) {
            Lanes[side].OnCourse[row] = DualOnCourseRow{bib, monoStart};
            return;
        }
    }
}

void DualDragCourseModel::RemoveFromOnCourse(int side, const QString& bib) {
    const int found = RowOfBib(side, bib);
    if (found == 0)
        return;
    auto& rows = Lanes[side].OnCourse;
    for (int row = found; row >= 3; row -= 2)
        rows[row] = rows[row - 2];
    rows[1] = DualOnCourseRow{};
}

void DualDragCourseModel::InsertFinished(int side, const QString& bib) {
    QStringList& list = Lanes[side].Finished;
    list.prepend(bib);
    while (list.size() > DualFinishedMax)
        list.removeLast();
}

void DualDragCourseModel::RemoveFromFinished(int side, const QString& bib) {
    QStringList& list = Lanes[side].Finished;
    for (int i = 0; i < list.size(); ++i) {
        if (list[i].compare(bib, Qt::CaseInsensitive) == 0) {
            list.removeAt(i);
            break;
        }
    }
    if (side == DualLeft)
        TimingOutputs::DigitalScoreboards().LeftRemoveFromQueue(bib);
    else
        TimingOutputs::DigitalScoreboards().RightRemoveFromQueue(bib);
}

void DualDragCourseModel::AddToTrash(int side, const QString& bib) {
    CompType* comp = Competitor(bib);
    if (!comp)
        return;
    RemoveFromTrash(side, bib); // a DNF given twice stays one row
    Trash.prepend(DualTrashRow{LaneCode(side), bib, CompetitorName(*comp)});
    if (!comp->Times.isEmpty())
        comp->Times.last().Status = StatusDNF;
    MarkCompetitorChanged(*comp);
}

void DualDragCourseModel::RemoveFromTrash(int side, const QString& bib) {
    for (int i = 0; i < Trash.size(); ++i) {
        if (Trash[i].Side == LaneCode(side) && Trash[i].Bib.compare(bib, Qt::CaseInsensitive) == 0) {
            Trash.remove(i);
            return;
        }
    }
}

// ---------------------------------------------------------------------------------------------------------
// Life of the screen

void DualDragCourseModel::Show() {
    {
        BusyGuard busy(BusyWorking);
        for (int side : {DualLeft, DualRight})
            EarlyHold[side] = 0;
        for (UndoListType* list :
             {&LeftFalseStartUndo, &LeftFalseFinishUndo, &RightFalseStartUndo, &RightFalseFinishUndo})
            UndoListClear(*list);
        PracticeMode = !TimerSet();
        for (int side : {DualLeft, DualRight}) {
            DualSide& s = Lanes[side];
            for (int row = 0; row < DualOnCourseRows; ++row)
                s.OnCourse[row] = DualOnCourseRow{};
            s.Finished.clear();
            s.StartBibKeep = side == DualLeft ? QStringLiteral("FA") : QStringLiteral("FB");
            s.StartCell = s.StartBibKeep;
            FindOrAdd(s.StartBibKeep);
        }
        Trash.clear();
        RefreshCounter = 0;
        ActiveCourse = 1;
        // After an unclean end the cars that were on course come back to their lane, in start order.
        for (const OnCourseRun& run : TimingSave::ScreenOpened(Kind())) {
            const int side = run.Course == 2 ? DualRight : DualLeft;
            if (!RowOccupied(side, 1) && !BibOnCourse(run.Bib))
                AddToOnCourse(side, run.Bib, MonoFromSystemStart(run.SystemStart));
        }
        TimeSequence = Recorder().TimeSequence;
        EmptyQueue();
        Polling = true;
    }
    for (int side : {DualLeft, DualRight})
        FinishStamp[side] = 0;
    emit Changed();
}

bool DualDragCourseModel::CanClose() const {
    return !(Polling && (RowOccupied(DualLeft, 7) || RowOccupied(DualRight, 7)));
}

// The forerunners (FA, FB and those the start lines took) leave the race: from the last slot down to the first
// forerunner slot, never into the racers.
void DualDragCourseModel::Close() {
    Polling = false;
    for (int slot = MaxCompSlots; slot >= FirstForerunnerSlot; --slot) {
        CompType& comp = Race.Comp[slot];
        if (comp.Bib.isEmpty())
            break;
        BlankCompetitor(comp);
    }
    bibSlots.Clear();
    TimingSave::ScreenClosed();
    emit Changed();
}

void DualDragCourseModel::PollTick() {
    if (BusyWorking)
        return;
    BusyGuard busy(BusyWorking);
    Guarded(Unit, __LINE__, [this] {
        qint32 channel = 0, timeMs = 0, pcTimeMs = 0;
        qint64 microTime = 0;
        QString bib;
        while (TimeAvailable(TimeSequence, channel, timeMs, pcTimeMs, bib, microTime)) {
            if (channel == 1 || channel == 3) {
                const int side = channel == 1 ? DualLeft : DualRight;
                const QString sent = bib.trimmed();
                if (!sent.isEmpty() && Competitor(sent))
                    PutOnStartLine(side, sent);
                LaneStart(side, TimeSequence, timeMs, pcTimeMs, microTime);
                if (CommonStart())
                    LaneStart(1 - side, TimeSequence, timeMs, pcTimeMs, microTime);
            } else if (channel == 2 || channel == 4) {
                LaneFinish(channel == 2 ? DualLeft : DualRight, TimeSequence, timeMs, microTime);
            } else if (channel > 1000) {
                NetTimeReceived(channel - 1000, timeMs);
            }
            RefreshCounter = 2;
        }
        CheckMaximumTimes();
    });
    emit Changed();
}

void DualDragCourseModel::SecondTick() {
    for (UndoListType* list : {&LeftFalseStartUndo, &LeftFalseFinishUndo, &RightFalseStartUndo, &RightFalseFinishUndo})
        UndoListTick(*list);
    Guarded(Unit, __LINE__, [this] { WritePairResult(); });
}

// Decided once a tick, never while a row is drawn.
void DualDragCourseModel::CheckMaximumTimes() {
    if (MaximumTime <= 0)
        return;
    for (int side : {DualLeft, DualRight}) {
        QStringList over;
        for (int row = 1; row < DualOnCourseRows; row += 2)
            if (RowOccupied(side, row) && MaximumTime / 1000 < RunningSeconds(side, row))
                over << Lanes[side].OnCourse[row].Bib;
        for (const QString& bib : over)
            SetLaneDNF(side, bib);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Impulses

void DualDragCourseModel::LaneStart(int side, qint32 seq, qint32 timeMs, qint32 pcTimeMs, qint64 microTime) {
    DualSide& s = Lanes[side];
    if (RowOccupied(side, 1))
        return; // four on course: no room
    const QString bib = s.StartBibKeep;
    if (BibOnCourse(bib))
        return; // a second start would take the running run away from the car
    CompType* comp = FindOrAdd(bib);
    if (!comp)
        return;
    s.StartCell = DualCourseModel::NextStartBib(bib);
    StartLineCheck(side);
    comp = Competitor(bib); // the start-line check may have added a competitor
    if (!comp)
        return;
    AddTimeEntry(*comp);
    TimeType& run = comp->Times.last();
    run.Course = side;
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
    const qint64 hold = EarlyHold[side];
    EarlyHold[side] = 0;
    if (hold != 0 && hold > microTime)
        TrapEnd(side, 1, hold);
}

void DualDragCourseModel::LaneFinish(int side, qint32 seq, qint32 timeMs, qint64 microTime) {
    DualSide& s = Lanes[side];
    if (!RowOccupied(side, 7))
        return;
    const QString bib = s.OnCourse[7].Bib;
    int index = 0;
    CompType* comp = Competitor(bib, &index);
    if (!comp || comp->Times.isEmpty())
        return;
    TimeType& run = comp->Times.last();
    if (MinimumTime != 0 && timeMs - run.Start < MinimumTime)
        return;
    run.Finish = timeMs;
    run.EndOfSpeed[2] = timeMs;
    run.MicroEndOfSpeed[2] = microTime;
    SetTimeAction(seq,
                  CourseName(side) + (side == DualLeft ? QStringLiteral("Fin to ") : QStringLiteral(" Fin to ")) + bib);
    if (run.Status != StatusDSQ)
        run.Status = StatusFinished;
    RemoveFromOnCourse(side, bib);
    RemoveFromFinished(side, bib);
    InsertFinished(side, bib);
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
    if (TimingOutputs::DigitalScoreboards().DualDSTimingShowing()) {
        if (side == DualLeft)
            TimingOutputs::DigitalScoreboards().LeftAddToQueue(bib);
        else
            TimingOutputs::DigitalScoreboards().RightAddToQueue(bib);
    }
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
            if (run.MicroStartOfSpeed[1] == 0 || run.MicroEndOfSpeed[1] != 0)
                continue;
            run.EndOfSpeed[1] = qint32(microTime / 1000);
            run.MicroEndOfSpeed[1] = microTime;
            const double speed = SpeedTrapSpeed(run, 1);
            StartSpeedToBoard(side, bib, run);
            const IntermediatesDataType& im = Race.Intermediates;
            if ((im.STMinSpeed[1] > 0 && speed < im.STMinSpeed[1]) ||
                (im.STMaxSpeed[1] > 0 && speed > im.STMaxSpeed[1])) {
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
    Guarded(Unit, __LINE__, [&] { LaneStart(side, 0, now / 1000 * 1000, now, 0); });
    emit Changed();
}

void DualDragCourseModel::PracticeFinish(int side) {
    if (!PracticeMode)
        return;
    Guarded(Unit, __LINE__, [&] { LaneFinish(side, 0, NowMS() / 1000 * 1000, 0); });
    emit Changed();
}

// ---------------------------------------------------------------------------------------------------------
// Operator actions

// As if typed and confirmed: a bib that cannot be taken leaves the start line as it was.
void DualDragCourseModel::PutOnStartLine(int side, const QString& bib) {
    Lanes[side].StartCell = bib;
    StartLineCheck(side);
}

void DualDragCourseModel::StartLineCheck(int side) {
    BusyGuard busy(BusyWorking);
    DualSide& s = Lanes[side];
    const QString typed = s.StartCell.trimmed().toUpper();
    if (!typed.isEmpty() && FindOrAdd(typed))
        s.StartBibKeep = typed;
    s.StartCell = s.StartBibKeep;
    emit Changed();
}

void DualDragCourseModel::SetLaneDNF(int side, const QString& bib) {
    AddToTrash(side, bib);
    RemoveFromOnCourse(side, bib);
    RemoveFromFinished(side, bib);
    if (TimingOutputs::DigitalScoreboards().DualDSTimingShowing()) {
        if (side == DualLeft)
            TimingOutputs::DigitalScoreboards().LeftAddToQueue(bib);
        else
            TimingOutputs::DigitalScoreboards().RightAddToQueue(bib);
    }
}

void DualDragCourseModel::CompMenuAction(int code, int gridCode, int row, const QString& clicked) {
    const QString bib = clicked.trimmed();
    const int side = SideOfGrid(gridCode);
    DualSide& s = Lanes[side];
    const bool onCourse = gridCode == 2 || gridCode == 5;
    const bool startLine = gridCode == 1 || gridCode == 4;
    Guarded(Unit, __LINE__, [&] {
        if (bib.isEmpty())
            return;
        CompType* comp = Competitor(bib);
        switch (code) {
        case 1:
            if (comp)
                SetLaneDNF(side, bib);
            break;
        case 3:   // passed the car that started before
        case 4: { // was passed by the car that started after
            const int other = code == 3 ? row + 2 : row - 2;
            if (!onCourse || row < 1 || row > 7 || row % 2 == 0 || other < 1 || other > 7 ||
                !RowOccupied(side, other) || s.OnCourse[row].Bib != bib)
                break;
            std::swap(s.OnCourse[row], s.OnCourse[other]);
            break;
        }
        case 5: { // swap with start
            const QString startBib = s.StartBibKeep;
            CompType* starter = Competitor(startBib);
            if (!comp || !starter || starter == comp || comp->Times.isEmpty() || startLine)
                break;
            TimeType moved = comp->Times.last();
            moved.Course = side;
            starter->Times.append(moved);
            comp->Times.removeLast();
            MarkCompetitorChanged(*comp);
            MarkCompetitorChanged(*starter);
            if (onCourse && row >= 1 && row <= 7 && s.OnCourse[row].Bib == bib)
                s.OnCourse[row].Bib = startBib;
            else if (!onCourse)
                for (QString& f : s.Finished)
                    if (f.compare(bib, Qt::CaseInsensitive) == 0)
                        f = startBib;
            s.StartBibKeep = bib;
            s.StartCell = bib;
            break;
        }
        case 6: { // swap with finisher
            const QString finBib = FinishedBib(side, 1);
            CompType* finisher = Competitor(finBib);
            if (!comp || !finisher || finisher == comp || finisher->Times.isEmpty())
                break;
            if (onCourse) {
                if (comp->Times.isEmpty() || row < 1 || row > 7 || s.OnCourse[row].Bib != bib)
                    break;
                comp->Times.last().Finish = finisher->Times.last().Finish;
                comp->Times.last().Status = StatusFinished;
                finisher->Times.last().Finish = 0;
                finisher->Times.last().Status = StatusDNF;
                s.OnCourse[row] = DualOnCourseRow{finBib, MonoFromSystemStart(finisher->Times.last().SystemStart)};
            } else if (startLine) {
                comp->Times.append(finisher->Times.last());
                finisher->Times.removeLast();
                s.StartBibKeep = finBib;
                s.StartCell = finBib;
            } else {
                break;
            }
            MarkCompetitorChanged(*comp);
            MarkCompetitorChanged(*finisher);
            s.Finished[0] = bib;
            break;
        }
        case 7: { // DSQ, or its undo
            if (!comp || comp->Times.isEmpty())
                break;
            TimeType& run = comp->Times.last();
            if (run.Status == StatusDSQ)
                run.Status = onCourse ? StatusDNS : StatusFinished;
            else
                run.Status = StatusDSQ;
            MarkCompetitorChanged(*comp);
            break;
        }
        default: // 8 and 9 (to the Daktronics board) do nothing here
            break;
        }
    });
    StartLineCheck(side);
    emit Changed();
}

void DualDragCourseModel::FalseStart(int side) {
    if (BusyWorking || !RowOccupied(side, 7))
        return;
    BusyGuard busy(BusyWorking);
    Guarded(Unit, __LINE__, [&] {
        DualSide& s = Lanes[side];
        int newest = 7;
        for (int row : {1, 3, 5, 7})
            if (RowOccupied(side, row)) {
                newest = row;
                break;
            }
        const QString bib = s.OnCourse[newest].Bib;
        CompType* comp = Competitor(bib);
        if (!comp || comp->Times.isEmpty())
            return;
        TimeType& run = comp->Times.last();
        UndoListAdd(side == DualLeft ? LeftFalseStartUndo : RightFalseStartUndo, run.Start, run.SystemStart);
        comp->Times.removeLast();
        s.OnCourse[newest] = DualOnCourseRow{};
        PutOnStartLine(side, bib);
        MarkCompetitorChanged(*comp);
    });
    emit Changed();
}

// The start again for the car at the start line, with the removed start time (no µs time: no E.T. then).
void DualDragCourseModel::UndoFalseStart(int side) {
    UndoListType& list = side == DualLeft ? LeftFalseStartUndo : RightFalseStartUndo;
    if (list.Count < 1 || RowOccupied(side, 1))
        return;
    Guarded(Unit, __LINE__, [&] {
        LaneStart(side, 0, list.Time[1], list.SystemStart[1], 0);
        UndoListRemoveNewest(list);
    });
    emit Changed();
}

// The latest finisher goes back on course as the oldest car; with four on course there is no room.
void DualDragCourseModel::FalseFinish(int side) {
    if (BusyWorking || FinishedBib(side, 1).isEmpty() || RowOccupied(side, 1))
        return;
    BusyGuard busy(BusyWorking);
    Guarded(Unit, __LINE__, [&] {
        DualSide& s = Lanes[side];
        for (int row = 1; row <= 5; row += 2)
            s.OnCourse[row] = s.OnCourse[row + 2];
        const QString bib = s.Finished.first();
        s.OnCourse[7] = DualOnCourseRow{bib, ClockMonotonicMS()};
        CompType* comp = Competitor(bib);
        if (comp && !comp->Times.isEmpty()) {
            TimeType& run = comp->Times.last();
            UndoListAdd(side == DualLeft ? LeftFalseFinishUndo : RightFalseFinishUndo, run.Finish, 0);
            run.Finish = 0;
            run.Status = StatusDNS;
            s.OnCourse[7].MonoStart = MonoFromSystemStart(run.SystemStart);
        }
        RemoveFromFinished(side, bib);
        if (comp)
            MarkCompetitorChanged(*comp);
    });
    emit Changed();
}

void DualDragCourseModel::UndoFalseFinish(int side) {
    UndoListType& list = side == DualLeft ? LeftFalseFinishUndo : RightFalseFinishUndo;
    if (list.Count < 1)
        return;
    Guarded(Unit, __LINE__, [&] {
        // The trap-2 end of the run is kept: the restored finish keeps its finish speed.
        QString bib = Lanes[side].OnCourse[7].Bib;
        CompType* comp = Competitor(bib);
        const qint64 micro = comp && !comp->Times.isEmpty() ? comp->Times.last().MicroEndOfSpeed[2] : 0;
        LaneFinish(side, 0, list.Time[1], micro);
        UndoListRemoveNewest(list);
    });
    emit Changed();
}

bool DualDragCourseModel::CanUndoDNF(int row) const {
    if (BusyWorking || row < 1 || row > Trash.size() || Trash[row - 1].Bib.isEmpty())
        return false;
    return !RowOccupied(Trash[row - 1].Side == QStringLiteral("R") ? DualRight : DualLeft, 1);
}

void DualDragCourseModel::UndoDNF(int row) {
    if (!CanUndoDNF(row))
        return;
    BusyGuard busy(BusyWorking);
    Guarded(Unit, __LINE__, [&] {
        const DualTrashRow dnf = Trash[row - 1];
        const int side = dnf.Side == QStringLiteral("R") ? DualRight : DualLeft;
        DualSide& s = Lanes[side];
        CompType* comp = Competitor(dnf.Bib);
        if (!comp || comp->Times.isEmpty() || comp->Times.last().Start == 0)
            return;
        TimeType& run = comp->Times.last();
        // From the bottom, the first row that is empty or whose car started after this one.
        int place = 0;
        for (int r : RowsBottomUp) {
            if (!RowOccupied(side, r)) {
                place = r;
                break;
            }
            CompType* other = Competitor(s.OnCourse[r].Bib);
            if (other && !other->Times.isEmpty() && other->Times.last().Start > run.Start) {
                place = r;
                break;
            }
        }
        if (place == 0)
            return;
        for (int r = 1; r < place; r += 2)
            s.OnCourse[r] = s.OnCourse[r + 2];
        s.OnCourse[place] = DualOnCourseRow{dnf.Bib, MonoFromSystemStart(run.SystemStart)};
        run.Status = StatusDNS;
        RemoveFromTrash(side, dnf.Bib);
        MarkCompetitorChanged(*comp);
    });
    emit Changed();
}

// ---------------------------------------------------------------------------------------------------------
// The pair result in the timing log

QStringList DualDragCourseModel::LaneBlock(int side) const {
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
            if (a != 0 && b != 0) {
                if (a < b)
                    log(u'#' + lb + QStringLiteral(" started ") + diff(b - a) + QStringLiteral(" ahead of #") + rb);
                else
                    log(u'#' + rb + QStringLiteral(" started ") + diff(a - b) + QStringLiteral(" ahead of #") + lb);
            }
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
    FinishStamp[DualLeft] = FinishStamp[DualRight] = 0;
}

// ---------------------------------------------------------------------------------------------------------
// Row texts (drawing reads only: it adds no competitor and marks none changed)

QStringList DualDragCourseModel::Headings() {
    return {QStringLiteral("Number"),      QStringLiteral("Driver"), QStringLiteral("Class"),
            QStringLiteral("Start Speed"), QStringLiteral("Time"),   QStringLiteral("Finish Speed")};
}

QStringList DualDragCourseModel::RowCells(DualList list, const QString& bib) const {
    QStringList cells(6);
    if (bib.isEmpty())
        return cells;
    cells[0] = bib;
    const CompType* comp = Competitor(bib);
    if (!comp)
        return cells;
    cells[1] = CompetitorName(*comp);
    cells[2] = comp->Class;
    if (list == DualList::Start || comp->Times.isEmpty())
        return cells;
    const TimeType& run = comp->Times.last();
    const QString start = Speed(run, 1);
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
    if (secs > 0) {
        QString running = secs < 60 ? PadLeft(QString::number(secs), 8) : MT(qint32(secs * 1000), 8, 0);
        if (comp->Times.last().Status == StatusDSQ)
            running = running.trimmed() + QStringLiteral(" DSQ");
        cells[4] = running;
    }
    return cells;
}

QString DualDragCourseModel::MinimumTimeLabel() const {
    return MinimumTime == 0 ? QStringLiteral("Minimum Time:  none")
                            : QStringLiteral("Minimum Time   ") + MT(MinimumTime, 5, 0) + QStringLiteral(".00");
}

QString DualDragCourseModel::MaximumTimeLabel() const {
    return MaximumTime == 0 ? QStringLiteral("Maximum Time:  none")
                            : QStringLiteral("Maximum Time   ") + MT(MaximumTime, 5, 0) + QStringLiteral(".00");
}
