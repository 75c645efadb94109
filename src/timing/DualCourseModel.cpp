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
#include "timing/TimingLogText.h"
#include "timing/TimingOutputs.h"
#include "timing/TimingSave.h"

#include <algorithm>

namespace {
const char* const Unit = "DualCourse";
constexpr qint32 DayMS = 86400000;
constexpr int RowsBottomUp[4] = {7, 5, 3, 1};

QString MT(qint32 ms, int width, int decimals) {
    return MSToTimeText(ms, width, decimals);
}
QString P4(const QString& bib) {
    return PadRight(bib, 4);
}
QString SideCode(int side) {
    return side == DualLeft ? QStringLiteral("L") : QStringLiteral("R");
}
// The run entry of the competitor's latest run on a course (1 or 2), null when it has none there.
TimeType* LatestRunOn(CompType& comp, int course) {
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

DualCourseModel::DualCourseModel() {
    TimingScreens::Register(this);
}

DualCourseModel::~DualCourseModel() {
    TimingScreens::Unregister(this);
}

// ---------------------------------------------------------------------------------------------------------
// The timer side

bool DualCourseModel::TimeAvailable(qint32& seq, qint32& channel, qint32& timeMs, qint32& pcTimeMs, QString& bib,
                                    qint64& microTime) {
    return Recorder().TimeAvailable(2, seq, channel, timeMs, pcTimeMs, bib, microTime);
}

void DualCourseModel::SetTimeAction(qint32 seq, const QString& text) {
    Recorder().SetTimeAction(seq, text);
}

void DualCourseModel::EmptyQueue() {
    TimeQueueClear();
}

bool DualCourseModel::TimerSet() const {
    return Recorder().TimerSet();
}

bool DualCourseModel::CommonStart() const {
    return Recorder().CommonStart;
}

// ---------------------------------------------------------------------------------------------------------
// Helpers

void DualCourseModel::Log(const QString& line) {
    AddToLog(line, true);
}

CompType* DualCourseModel::Competitor(const QString& bib, int* index) const {
    return bibSlots.Find(bib, index);
}

// Found or added; a forerunner beyond the fiftieth or a racer beyond the list's end is refused without a dialog.
CompType* DualCourseModel::FindOrAdd(const QString& bib, int* index) {
    if (bib.isEmpty())
        return nullptr;
    if (CompType* comp = Competitor(bib, index))
        return comp;
    if (IsForerunnerBib(bib) ? FreeForerunnerSlot() == 0 : Race.NumComps >= MaxRacers)
        return nullptr;
    int slot = 0;
    FindOrAddCompetitor(bib, slot);
    if (slot == 0)
        return nullptr;
    if (index)
        *index = slot;
    return &Race.Comp[slot];
}

// The hooks where a run begins and ends: the save after a change and the impulse journal follow them.
void DualCourseModel::OnRunStarted(const QString& bib, int side) {
    emit RunStarted(bib, Course(side));
}

void DualCourseModel::OnRunFinished(const QString& bib, int side) {
    emit RunFinished(bib, Course(side));
}

qint64 DualCourseModel::MonoFromSystemStart(qint32 systemStart) const {
    qint32 elapsed = NowMS() - systemStart;
    if (elapsed < 0)
        elapsed += DayMS; // the start was before midnight
    return ClockMonotonicMS() - elapsed;
}

UndoListType& DualCourseModel::FalseStartUndo(int side) const {
    return side == DualLeft ? LeftFalseStartUndo : RightFalseStartUndo;
}

UndoListType& DualCourseModel::FalseFinishUndo(int side) const {
    return side == DualLeft ? LeftFalseFinishUndo : RightFalseFinishUndo;
}

QString DualCourseModel::CourseName(int side) const {
    return side == DualLeft ? RaceHeader.Course1Edit : RaceHeader.Course2Edit;
}

int DualCourseModel::RowOfBib(int side, const QString& bib) const {
    if (bib.isEmpty())
        return 0;
    for (int row : RowsBottomUp)
        if (Sides[side].OnCourse[row].Bib.compare(bib, Qt::CaseInsensitive) == 0)
            return row;
    return 0;
}

bool DualCourseModel::BibOnCourse(const QString& bib) const {
    return RowOfBib(DualLeft, bib) != 0 || RowOfBib(DualRight, bib) != 0;
}

int DualCourseModel::OnCourseCount(int side) const {
    int n = 0;
    for (int row : RowsBottomUp)
        n += RowOccupied(side, row) ? 1 : 0;
    return n;
}

QString DualCourseModel::FinishedBib(int side, int row) const {
    const QStringList& list = Sides[side].Finished;
    return row >= 1 && row <= list.size() ? list[row - 1] : QString();
}

qint64 DualCourseModel::RunningSeconds(int side, int row) const {
    const DualOnCourseRow& r = Sides[side].OnCourse[row];
    return r.Bib.isEmpty() ? 0 : (ClockMonotonicMS() - r.MonoStart) / 1000;
}

QList<OnCourseRow> DualCourseModel::OnCourseRows() const {
    QList<OnCourseRow> rows;
    for (int row : RowsBottomUp)
        for (int side : {DualLeft, DualRight})
            if (RowOccupied(side, row))
                rows.append(OnCourseRow{Sides[side].OnCourse[row].Bib, Course(side), RunningCell(side, row)});
    return rows;
}

// ---------------------------------------------------------------------------------------------------------
// List operations

void DualCourseModel::AddToOnCourse(int side, const QString& bib, qint64 monoStart) {
    for (int row : RowsBottomUp) {
        if (!RowOccupied(side, row)) {
            Sides[side].OnCourse[row] = DualOnCourseRow{bib, monoStart};
            return;
        }
    }
}

// The rows above move down by two; row 1 is emptied.
void DualCourseModel::RemoveFromOnCourse(int side, const QString& bib) {
    const int found = RowOfBib(side, bib);
    if (found == 0)
        return;
    auto& rows = Sides[side].OnCourse;
    for (int row = found; row >= 3; row -= 2)
        rows[row] = rows[row - 2];
    rows[1] = DualOnCourseRow{};
}

void DualCourseModel::InsertFinished(int side, const QString& bib) {
    QStringList& list = Sides[side].Finished;
    list.prepend(bib);
    while (list.size() > DualFinishedMax)
        list.removeLast();
}

void DualCourseModel::RemoveFromFinished(int side, const QString& bib) {
    QStringList& list = Sides[side].Finished;
    for (int i = 0; i < list.size(); ++i) {
        if (list[i].compare(bib, Qt::CaseInsensitive) == 0) {
            list.removeAt(i);
            break;
        }
    }
    // The dual digital scoreboard's queues are fed only while its window shows.
    if (!TimingOutputs::DigitalScoreboards().DualDSTimingShowing())
        return;
    if (side == DualLeft)
        TimingOutputs::DigitalScoreboards().LeftRemoveFromQueue(bib);
    else
        TimingOutputs::DigitalScoreboards().RightRemoveFromQueue(bib);
}

void DualCourseModel::AddToTrash(const QString& sideCode, const QString& bib) {
    CompType* comp = Competitor(bib);
    if (!comp)
        return;
    RemoveFromTrash(sideCode, bib); // a DNF given twice stays one row
    Trash.prepend(DualTrashRow{sideCode, bib, CompetitorName(*comp)});
    if (!comp->Times.isEmpty())
        comp->Times.last().Status = StatusDNF;
    MarkCompetitorChanged(*comp);
}

void DualCourseModel::RemoveFromTrash(const QString& sideCode, const QString& bib) {
    for (int i = 0; i < Trash.size(); ++i) {
        if (Trash[i].Side == sideCode && Trash[i].Bib.compare(bib, Qt::CaseInsensitive) == 0) {
            Trash.remove(i);
            return;
        }
    }
}

// ---------------------------------------------------------------------------------------------------------
// Life of the screen

void DualCourseModel::Show() {
    BusyGuard busy(BusyWorking);
    for (UndoListType* list : {&LeftFalseStartUndo, &LeftFalseFinishUndo, &RightFalseStartUndo, &RightFalseFinishUndo})
        UndoListClear(*list);
    PracticeMode = !TimerSet();
    for (int side : {DualLeft, DualRight}) {
        DualSide& s = Sides[side];
        for (int row = 0; row < DualOnCourseRows; ++row)
            s.OnCourse[row] = DualOnCourseRow{};
        s.Finished.clear();
        s.StartBibKeep = side == DualLeft ? QStringLiteral("FA") : QStringLiteral("FB");
        s.StartCell = s.StartBibKeep;
        FindOrAdd(s.StartBibKeep);
        s.BibToDak.clear();
        s.TimeDakBibFinished = 0;
    }
    Trash.clear();
    RefreshCounter = 0;
    ActiveCourse = 1;
    Log(QString());
    Log(DateTimeText(ClockNow()) + QStringLiteral(" Starting Timing - Dual Course"));
    Log(QString());
    // After an unclean end the competitors who were on course come back to their course, in start order.
    for (const OnCourseRun& run : TimingSave::ScreenOpened(Kind())) {
        const int side = run.Course == 2 ? DualRight : DualLeft;
        if (!RowOccupied(side, 1) && !BibOnCourse(run.Bib))
            AddToOnCourse(side, run.Bib, MonoFromSystemStart(run.SystemStart));
    }
    TimeSequence = Recorder().TimeSequence;
    EmptyQueue();
    Polling = true;
    emit Changed();
}

bool DualCourseModel::CanClose() const {
    return !(Polling && (RowOccupied(DualLeft, 7) || RowOccupied(DualRight, 7)));
}

void DualCourseModel::Close() {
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

void DualCourseModel::PollTick() {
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
                if (!sent.isEmpty() && sent != QStringLiteral("0") && FindOrAdd(sent))
                    PutOnStartLine(side, sent);
                StartReceived(side, TimeSequence, timeMs, pcTimeMs);
                if (CommonStart())
                    StartReceived(1 - side, TimeSequence, timeMs, pcTimeMs);
            } else if (channel == 2 || channel == 4) {
                FinishReceived(channel == 2 ? DualLeft : DualRight, TimeSequence, timeMs);
            } else if (channel > 1000) {
                NetTimeReceived(channel - 1000, timeMs);
            }
            RefreshCounter = 2;
        }
        DakStep();
        CheckMaximumTimes();
    });
    emit Changed();
}

void DualCourseModel::SecondTick() {
    for (UndoListType* list : {&LeftFalseStartUndo, &LeftFalseFinishUndo, &RightFalseStartUndo, &RightFalseFinishUndo})
        UndoListTick(*list);
}

// The freeze on a finisher ends after DakFreezeTime seconds: the board follows the one on course longest, else
// the start line. While either side is followed the frame goes out on every tick.
void DualCourseModel::DakStep() {
    const qint64 now = ClockMonotonicMS();
    for (int side : {DualLeft, DualRight}) {
        DualSide& s = Sides[side];
        if (!s.BibToDak.isEmpty() && s.TimeDakBibFinished != 0 &&
            now > s.TimeDakBibFinished + qint64(DakFreezeTime) * 1000) {
            s.BibToDak = RowOccupied(side, 7) ? s.OnCourse[7].Bib : s.StartBibKeep;
            s.TimeDakBibFinished = 0;
        }
    }
    if (Sides[DualLeft].BibToDak.isEmpty() && Sides[DualRight].BibToDak.isEmpty())
        return;
    TimingOutputs::Dak().SendToDak(4, DualToDakText(Sides[DualLeft].BibToDak, Sides[DualRight].BibToDak));
    for (int side : {DualLeft, DualRight})
        if (!Sides[side].BibToDak.isEmpty())
            Sides[side].TimeToDak = now;
}

// Decided once a tick, never while a row is drawn; the rows are looked at as they are drawn, left list first.
void DualCourseModel::CheckMaximumTimes() {
    if (MaximumTime <= 0)
        return;
    for (int side : {DualLeft, DualRight}) {
        QStringList over;
        for (int row = 1; row < DualOnCourseRows; row += 2)
            if (RowOccupied(side, row) && MaximumTime / 1000 < RunningSeconds(side, row))
                over << Sides[side].OnCourse[row].Bib;
        for (const QString& bib : over)
            SetDNF(side == DualLeft ? 2 : 5, bib);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Impulses

void DualCourseModel::StartReceived(int side, qint32 seq, qint32 timeMs, qint32 pcTimeMs) {
    DualSide& s = Sides[side];
    const QString head = CourseName(side) + QStringLiteral(" Start ") + MT(timeMs, 12, 3);
    if (RowOccupied(side, 1)) {
        Log(head + QStringLiteral(" not assigned, too many on course"));
        return;
    }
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
    Log(head + QStringLiteral(" bib ") + P4(bib) + QStringLiteral(" run ") +
        QString::number(RunEntryCount(*comp, course) + 1));
    s.StartCell = NextStartBib(bib);
    StartLineCheck(side);
    comp = Competitor(bib); // the start-line check may have added a competitor
    AddTimeEntry(*comp);
    TimeType& run = comp->Times.last();
    run.Course = side;
    run.Status = StatusDNS;
    run.Start = timeMs;
    run.SystemStart = pcTimeMs;
    RemoveFromTrash(SideCode(side), bib);
    SetTimeAction(seq,
                  CourseName(side) + (side == DualLeft ? QStringLiteral("St to ") : QStringLiteral(" St to ")) + bib);
    AddToOnCourse(side, bib, MonoFromSystemStart(pcTimeMs));
    UpdateRunningTimes();
    MarkCompetitorChanged(*comp);
    OnRunStarted(bib, side);
}

void DualCourseModel::FinishReceived(int side, qint32 seq, qint32 timeMs) {
    DualSide& s = Sides[side];
    const QString name = CourseName(side);
    if (!RowOccupied(side, 7)) {
        Log(name + QStringLiteral(" Finish at ") + MT(timeMs, 12, 3) +
            QStringLiteral(" not assigned, nobody on course"));
        return;
    }
    const QString bib = s.OnCourse[7].Bib;
    const int course = Course(side);
    int index = 0;
    CompType* comp = Competitor(bib, &index);
    TimeType* run = comp ? LatestRunOn(*comp, course) : nullptr;
    if (!run) {
        Log(name + QStringLiteral(" Finish at ") + MT(timeMs, 12, 3) + QStringLiteral(" not assigned, bib ") + bib +
            QStringLiteral(" has no run"));
        return;
    }
    if (MinimumTime != 0 && timeMs - run->Start < MinimumTime) {
        Log(name + QStringLiteral(" Finish ") + MT(timeMs, 12, 3) + QStringLiteral(" ignored, elapsed (") +
            TrimText(MT(timeMs - run->Start, 12, 2)) + QStringLiteral(") less than minimum of ") +
            TrimText(MT(MinimumTime, 12, 2)));
        return;
    }
    run->Finish = timeMs;
    SetTimeAction(seq, name + (side == DualLeft ? QStringLiteral("Fin to ") : QStringLiteral(" Fin to ")) + bib);
    if (run->Status != StatusDSQ)
        run->Status = StatusFinished;
    RemoveFromOnCourse(side, bib);
    RemoveFromFinished(side, bib);
    InsertFinished(side, bib);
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
    if (!(TimerSettings().Saved().SBWC && TimeEntryCount(*comp) > 1))
        TimingOutputs::Scoreboards().ResultToScoreboard(board, bib, CourseRunRank(*comp, index, course, k),
                                                        CourseRunResultTime(*comp, course, k), course, false);
    const qint32 final = ResultTime(*comp, FinalRun);
    if (TimingOutputs::Scoreboards().NumberOfBoards() == 2 && final != 0)
        TimingOutputs::Scoreboards().ResultToScoreboard(board, bib, CompetitorRank(*comp, index, FinalRun), final,
                                                        course, false);
    UpdateRunningTimes();
    if (bib == s.BibToDak)
        s.TimeDakBibFinished = ClockMonotonicMS();
    if (TimingOutputs::DigitalScoreboards().DualDSTimingShowing()) {
        if (side == DualLeft)
            TimingOutputs::DigitalScoreboards().LeftAddToQueue(bib);
        else
            TimingOutputs::DigitalScoreboards().RightAddToQueue(bib);
    }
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
    RemoveFromTrash(QStringLiteral("L"), bib);
    RemoveFromFinished(DualLeft, bib);
    if (timeMs == -1) {
        // The timer's DNF: no time to give the run.
        AddToTrash(QStringLiteral("L"), bib);
        Log(QStringLiteral("DNF bib ") + bib);
    } else {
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
    if (!PracticeMode || BusyWorking)
        return;
    BusyGuard busy(BusyWorking);
    const qint32 now = NowMS();
    Guarded(Unit, __LINE__, [&] { StartReceived(side, 0, now / 1000 * 1000, now); });
    emit Changed();
}

void DualCourseModel::PracticeFinish(int side) {
    if (!PracticeMode || BusyWorking)
        return;
    BusyGuard busy(BusyWorking);
    Guarded(Unit, __LINE__, [&] { FinishReceived(side, 0, NowMS() / 1000 * 1000); });
    emit Changed();
}

QString DualCourseModel::NextStartBib(const QString& bib) {
    if (!RaceHeader.AutoAssignBibButton)
        return QStringLiteral("FA");
    // Forerunners alternate between the two sides: FA, FC, ... on one, FB, FD, ... on the other.
    if (bib.size() == 2 && bib[0] == u'F' && bib[1] >= u'A' && bib[1] <= u'Z') {
        if (bib[1] == u'Y')
            return QStringLiteral("FA");
        if (bib[1] == u'Z')
            return QStringLiteral("FB");
        return QStringLiteral("F") + QChar(bib[1].unicode() + 2);
    }
    int index = 0;
    if (!FindCompetitor(bib, index) || Race.NumComps < 1)
        return QStringLiteral("FA");
    for (int step = 0; step < 2; ++step)
        index = index + 1 > Race.NumComps ? 1 : index + 1;
    return Race.Comp[index].Bib;
}

// ---------------------------------------------------------------------------------------------------------
// Scoreboard running times (only with two boards: left board 1, right board 2)

void DualCourseModel::UpdateRunningTimes() {
    if (TimingOutputs::Scoreboards().NumberOfBoards() != 2)
        return;
    for (int side : {DualLeft, DualRight}) {
        const int board = Course(side);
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
        if (TimerSettings().Saved().SBWC && TimeEntryCount(*comp) > 1 && run1 > 0)
            TimingOutputs::Scoreboards().ScoreboardCountFrom(board, bib, systemStart - run1);
        else
            TimingOutputs::Scoreboards().ScoreboardCountFrom(board, bib, systemStart);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Operator actions

void DualCourseModel::PutOnStartLine(int side, const QString& bib) {
    Sides[side].StartBibKeep = bib;
    Sides[side].StartCell = bib;
    StartLineCheck(side);
}

void DualCourseModel::StartLineCheck(int side) {
    BusyGuard busy(BusyWorking);
    DualSide& s = Sides[side];
    const QString typed = s.StartCell.trimmed().toUpper();
    if (!typed.isEmpty() && FindOrAdd(typed))
        s.StartBibKeep = typed;
    s.StartCell = s.StartBibKeep;
    emit Changed();
}

void DualCourseModel::SetDNF(int gridCode, const QString& bib) {
    const int side = SideOfGrid(gridCode);
    Log(QStringLiteral("DNF bib ") + bib);
    AddToTrash(SideCode(side), bib);
    RemoveFromOnCourse(side, bib);
    RemoveFromFinished(side, bib);
    if (TimingOutputs::DigitalScoreboards().DualDSTimingShowing()) {
        if (side == DualLeft)
            TimingOutputs::DigitalScoreboards().LeftAddToQueue(bib);
        else
            TimingOutputs::DigitalScoreboards().RightAddToQueue(bib);
    }
    UpdateRunningTimes();
}

void DualCourseModel::CompMenuAction(int code, int gridCode, int row, const QString& clicked) {
    const QString bib = clicked.trimmed();
    const int side = SideOfGrid(gridCode);
    DualSide& s = Sides[side];
    const bool onCourse = gridCode == 2 || gridCode == 5;
    Guarded(Unit, __LINE__, [&] {
        if (bib.isEmpty())
            return;
        int index = 0;
        CompType* comp = Competitor(bib, &index);
        switch (code) {
        case 1:
            if (comp)
                SetDNF(gridCode, bib);
            break;
        case 3:   // passed the competitor who started before
        case 4: { // was passed by the competitor who started after
            const int other = code == 3 ? row + 2 : row - 2;
            if (!onCourse || row < 1 || row > 7 || row % 2 == 0 || other < 1 || other > 7 ||
                !RowOccupied(side, other) || s.OnCourse[row].Bib != bib)
                break;
            Log(QStringLiteral("Bib ") + bib +
                (code == 3 ? QStringLiteral(" passed bib ") : QStringLiteral(" was passed by bib ")) +
                s.OnCourse[other].Bib);
            std::swap(s.OnCourse[row], s.OnCourse[other]);
            UpdateRunningTimes();
            break;
        }
        case 5: { // swap with start
            const QString startBib = s.StartBibKeep;
            CompType* starter = Competitor(startBib);
            if (!comp || !starter || starter == comp || comp->Times.isEmpty())
                break;
            Log(QStringLiteral("Starter, bib ") + startBib + QStringLiteral(" swapped with bib ") + bib);
            starter->Times.append(comp->Times.last());
            comp->Times.removeLast();
            MarkCompetitorChanged(*starter);
            MarkCompetitorChanged(*comp);
            if (onCourse) {
                const int r = RowOfBib(side, bib);
                if (r != 0)
                    s.OnCourse[r].Bib = startBib;
            } else {
                for (QString& f : s.Finished)
                    if (f == bib) {
                        f = startBib;
                        break;
                    }
            }
            s.StartBibKeep = bib;
            s.StartCell = bib;
            UpdateRunningTimes();
            break;
        }
        case 6: { // swap with the newest finisher
            const QString finBib = FinishedBib(side, 1);
            CompType* finisher = Competitor(finBib);
            if (!comp || !finisher || finisher == comp || finisher->Times.isEmpty())
                break;
            if (onCourse) {
                const int r = RowOfBib(side, bib);
                if (comp->Times.isEmpty() || r == 0)
                    break;
                Log(QStringLiteral("Finisher, bib ") + finBib + QStringLiteral(" swapped with bib ") + bib);
                comp->Times.last().Finish = finisher->Times.last().Finish;
                comp->Times.last().Status = StatusFinished;
                finisher->Times.last().Finish = 0;
                finisher->Times.last().Status = StatusDNF;
                s.OnCourse[r] = DualOnCourseRow{finBib, MonoFromSystemStart(finisher->Times.last().SystemStart)};
            } else if (gridCode == 1 || gridCode == 4) {
                Log(QStringLiteral("Finisher, bib ") + finBib + QStringLiteral(" swapped with bib ") + bib);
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
            UpdateRunningTimes();
            break;
        }
        case 7: { // DSQ, or its undo
            if (!comp || comp->Times.isEmpty())
                break;
            Log(QStringLiteral("DSQ to bib ") + bib);
            TimeType& run = comp->Times.last();
            if (run.Status == StatusDSQ)
                run.Status = onCourse ? StatusDNS : StatusFinished;
            else
                run.Status = StatusDSQ;
            MarkCompetitorChanged(*comp);
            break;
        }
        case 9:
            s.BibToDak = bib;
            s.TimeDakBibFinished = 0;
            break;
        default:
            break;
        }
    });
    StartLineCheck(side);
    emit Changed();
}

void DualCourseModel::FalseStart(int side) {
    if (BusyWorking || !RowOccupied(side, 7))
        return;
    BusyGuard busy(BusyWorking);
    Guarded(Unit, __LINE__, [&] {
        DualSide& s = Sides[side];
        int newest = 7;
        for (int row : {1, 3, 5, 7})
            if (RowOccupied(side, row)) {
                newest = row;
                break;
            }
        const QString bib = s.OnCourse[newest].Bib;
        CompType* comp = Competitor(bib);
        TimeType* run = comp ? LatestRunOn(*comp, Course(side)) : nullptr;
        if (!run)
            return;
        UndoListAdd(FalseStartUndo(side), run->Start, run->SystemStart);
        comp->Times.remove(run - comp->Times.data());
        s.OnCourse[newest] = DualOnCourseRow{};
        PutOnStartLine(side, bib);
        Log(QStringLiteral("False start,  bib ") + bib);
        UpdateRunningTimes();
        MarkCompetitorChanged(*comp);
    });
    emit Changed();
}

void DualCourseModel::UndoFalseStart(int side) {
    UndoListType& list = FalseStartUndo(side);
    if (list.Count < 1 || RowOccupied(side, 1))
        return;
    Guarded(Unit, __LINE__, [&] {
        Log(side == DualLeft ? QStringLiteral("Left Undo false start") : QStringLiteral("Right Undo false start"));
        const qint32 time = list.Time[1];
        const qint32 systemStart = list.SystemStart[1];
        StartReceived(side, 0, time, systemStart);
        UndoListRemoveNewest(list);
    });
    emit Changed();
}

// The newest finisher goes back to the bottom of the on-course list; with four on course there is no room.
void DualCourseModel::FalseFinish(int side) {
    if (BusyWorking || FinishedBib(side, 1).isEmpty() || RowOccupied(side, 1))
        return;
    BusyGuard busy(BusyWorking);
    Guarded(Unit, __LINE__, [&] {
        DualSide& s = Sides[side];
        for (int row = 1; row <= 5; row += 2)
            s.OnCourse[row] = s.OnCourse[row + 2];
        const QString bib = s.Finished.first();
        s.OnCourse[7] = DualOnCourseRow{bib, ClockMonotonicMS()};
        CompType* comp = Competitor(bib);
        if (TimeType* run = comp ? LatestRunOn(*comp, Course(side)) : nullptr) {
            UndoListAdd(FalseFinishUndo(side), run->Finish, 0);
            run->Finish = 0;
            run->Status = StatusDNS;
            s.OnCourse[7].MonoStart = MonoFromSystemStart(run->SystemStart);
        }
        RemoveFromFinished(side, bib);
        Log(QStringLiteral("False finish, bib ") + bib);
        UpdateRunningTimes();
        if (comp)
            MarkCompetitorChanged(*comp);
    });
    emit Changed();
}

void DualCourseModel::UndoFalseFinish(int side) {
    UndoListType& list = FalseFinishUndo(side);
    if (list.Count < 1)
        return;
    Guarded(Unit, __LINE__, [&] {
        Log(side == DualLeft ? QStringLiteral("Left Undo false finish") : QStringLiteral("Right Undo false finish"));
        const qint32 time = list.Time[1];
        FinishReceived(side, 0, time);
        UndoListRemoveNewest(list);
    });
    emit Changed();
}

bool DualCourseModel::CanUndoDNF(int row) const {
    if (BusyWorking || row < 1 || row > Trash.size() || Trash[row - 1].Bib.isEmpty())
        return false;
    return !RowOccupied(Trash[row - 1].Side == QStringLiteral("R") ? DualRight : DualLeft, 1);
}

void DualCourseModel::UndoDNF(int row) {
    if (!CanUndoDNF(row))
        return;
    BusyGuard busy(BusyWorking);
    Guarded(Unit, __LINE__, [&] {
        const DualTrashRow dnf = Trash[row - 1];
        const int side = dnf.Side == QStringLiteral("R") ? DualRight : DualLeft;
        DualSide& s = Sides[side];
        CompType* comp = FindOrAdd(dnf.Bib);
        if (!comp || comp->Times.isEmpty() || comp->Times.last().Start == 0)
            return;
        TimeType& run = comp->Times.last();
        // From the bottom, the first row that is empty or whose competitor started after this one.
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
        Log(QStringLiteral("Undo DNF bib ") + dnf.Bib);
        run.Status = StatusDNS;
        RemoveFromTrash(dnf.Side, dnf.Bib);
        UpdateRunningTimes();
        MarkCompetitorChanged(*comp);
    });
    emit Changed();
}

// ---------------------------------------------------------------------------------------------------------
// Daktronics

// One side of the frame, 54 characters: bib, name, the two course parts and the final.
QString DualCourseModel::DakSideText(int side, const QString& bib) const {
    int index = 0;
    CompType* comp = Competitor(bib, &index);
    if (!comp)
        return Spaces(54);
    const auto coursePart = [&](int course) {
        return PadLeft(TrimText(CourseRunResultText(*comp, course, LatestCourseRun)), 7) +
               PadRight(PlaceText(CourseRunRank(*comp, index, course, LatestCourseRun)), 3);
    };
    const int course = Course(side);
    QString running;
    const TimeType* run = LatestRunOn(*comp, course);
    if (run && run->Status == StatusDNS && run->Start != 0) {
        const int row = RowOfBib(side, bib);
        const qint64 secs =
            row != 0 ? RunningSeconds(side, row) : (ClockMonotonicMS() - MonoFromSystemStart(run->SystemStart)) / 1000;
        QString text = secs < 60 ? QString::number(secs) : TrimText(MT(qint32(secs * 1000), 8, 0));
        text = text.size() >= 4 ? text.left(4) : PadLeft(text, 4);
        running = text + Spaces(6);
    } else {
        running = coursePart(course);
    }
    QString text = P4(bib) + PadRight(CompetitorName(*comp), 20);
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
    TimingOutputs::Dak().DakClearSeries();
    // A sorted copy of the order: the race's competitor list keeps its order while timing.
    QVector<QPair<qint32, int>> keyed;
    for (int i = 1; i <= Race.NumComps; ++i)
        keyed.append({ResultKey(Race.Comp[i], FinalRun), i});
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QString page;
    int lines = 0;
    for (const auto& k : keyed) {
        const CompType& comp = Race.Comp[k.second];
        if (ResultTime(comp, FinalRun) == 0)
            break;
        page += P4(comp.Bib) + PadRight(comp.Class, 6) + PadRight(CompetitorName(comp), 20) +
                PadLeft(TrimText(ResultTimeText(comp, FinalRun)), 7) +
                PadRight(PlaceText(CompetitorRank(comp, k.second, FinalRun)), 3);
        if (++lines == 5) {
            TimingOutputs::Dak().DakAddToSeries(page);
            page.clear();
            lines = 0;
        }
    }
    if (lines > 0) {
        page += Spaces(30 * (5 - lines));
        TimingOutputs::Dak().DakAddToSeries(page);
    }
    TimingOutputs::Dak().DakStartSeries(6);
}

// ---------------------------------------------------------------------------------------------------------
// Row texts

qint64 DualCourseModel::ResultsKey() const {
    const RaceHeaderType& h = RaceHeader;
    const size_t options = qHashMulti(0, h.RaceTypeRadio, h.RanksByRunRadio, h.RankByClassRadio, h.GenderUsed,
                                      h.DistanceUsed, h.TeamScoringCheckBox, h.TeamScoringMethodCombo, Race.NumComps);
    return LastChangeStamp ^ qint64(options);
}

// A course column: the latest run on that course with its place; the places of a whole run come from one sort.
QString DualCourseModel::CourseCell(const CompType& comp, int slot, int course) const {
    const int k = RunEntryCount(comp, course);
    if (slot < 1 || slot > Race.NumComps || k == 0)
        return CourseRunResultWithRankText(comp, slot, course, LatestCourseRun);
    if (rankCacheKey != ResultsKey()) {
        rankCache.clear();
        rankCacheKey = ResultsKey();
    }
    const int key = course * 100000 + k;
    auto it = rankCache.find(key);
    if (it == rankCache.end() || it->size() != Race.NumComps)
        it = rankCache.insert(key, CourseRunRanks(course, k));
    const int place = (*it)[slot - 1];
    return CourseRunResultWithPlaceText(comp, course, k, [place] { return place; });
}

QString DualCourseModel::FinalCell(const CompType& comp, int slot) const {
    if (slot < 1 || slot > Race.NumComps)
        return ResultWithRankText(comp, slot, FinalRun);
    if (rankCacheKey != ResultsKey()) {
        rankCache.clear();
        rankCacheKey = ResultsKey();
    }
    auto it = rankCache.find(0);
    if (it == rankCache.end() || it->size() != Race.NumComps)
        it = rankCache.insert(0, CompetitorRanks(FinalRun));
    const int place = (*it)[slot - 1];
    return ResultWithPlaceText(comp, FinalRun, [place] { return place; });
}

QStringList DualCourseModel::Headings(int side) const {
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
    if (e >= 1)
        cells[2] = ShowClass ? comp->Class : comp->Team;
    if (e == 2)
        cells[3] = comp->Team;
    if (!comp->Times.isEmpty())
        cells[e + 2] = QString::number(RunEntryCount(*comp, 1)) + u'+' + QString::number(RunEntryCount(*comp, 2));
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
    const int own = side == DualLeft ? e + 3 : e + 4;
    const int other = side == DualLeft ? e + 4 : e + 3;
    cells[other] = CourseCell(*comp, index, side == DualLeft ? 2 : 1);
    const qint64 secs = RunningSeconds(side, row);
    if (secs > 0) {
        QString running = secs < 60 ? PadLeft(QString::number(secs), 8) : MT(qint32(secs * 1000), 8, 0);
        const TimeType* run = LatestRunOn(*comp, Course(side));
        if (run && run->Status == StatusDSQ)
            running = running.trimmed() + QStringLiteral(" DSQ");
        cells[own] = running;
    }
    return cells;
}

QString DualCourseModel::RunningCell(int side, int row) const {
    const QStringList cells = OnCourseCells(side, row);
    return cells[side == DualLeft ? ExtraColumns() + 3 : ExtraColumns() + 4].trimmed();
}

QString DualCourseModel::MinimumTimeLabel() const {
    return MinimumTime == 0 ? QStringLiteral("Minimum Time:  none")
                            : QStringLiteral("Minimum Time   ") + MT(MinimumTime, 5, 0) + QStringLiteral(".00");
}

QString DualCourseModel::MaximumTimeLabel() const {
    return MaximumTime == 0 ? QStringLiteral("Maximum Time:  none")
                            : QStringLiteral("Maximum Time   ") + MT(MaximumTime, 5, 0) + QStringLiteral(".00");
}
