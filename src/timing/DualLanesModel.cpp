/*
 * Turns queued timer impulses and operator actions into changes to two lanes' lists and to the
 * competitors' run records. PollTick sorts impulses by channel and passes them to the start,
 * finish and net time virtuals of the concrete screen. A run is held twice, as an on-course row
 * with a monotonic start and as the last entry of the competitor's Times, so false starts, false
 * finishes, DNFs and their undo have to change both. OpenLanes must run before ResumeLanesAndPoll,
 * because it empties the lists that the second one fills. While busyWorking is set, menu clicks,
 * false starts, false finishes and DNF undos are turned away.
 */
#include "timing/DualLanesModel.h"

#include "platform/Clock.h"
#include "platform/DebugLog.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "race/GeneralLib.h"
#include "race/Lib.h"
#include "race/RaceHeader.h"
#include "race/UndoLists.h"
#include "timerinput/Recorder.h"
#include "timing/TimingHost.h"
#include "timing/TimingOutputs.h"
#include "timing/TimingSave.h"

#include <utility>

namespace {
// The competitor rows from the longest on course to the newest. Searches in this order meet the
// lowest free row first, which is what keeps a lane's rows without gaps.
constexpr int RowsBottomUp[4] = {7, 5, 3, 1};

// The code stored in DualTrashRow::Side. RemoveFromTrash compares against it, and the DNF undo
// reads "R" as right and anything else as left.
QString LaneCode(int side) {
    return side == DualLeft ? QStringLiteral("L") : QStringLiteral("R");
}
// Zero means that no limit is set and reads "none". The ".00" is fixed text, not a fraction taken
// from ms.
QString MinMaxLabel(const QString& what, qint32 ms) {
    return ms == 0 ? what + QStringLiteral(" Time:  none")
                   : what + QStringLiteral(" Time   ") + MSToTimeText(ms, 5, 0) + QStringLiteral(".00");
}
} // namespace

QColor NamedLaneColour(const QString& courseName) {
    // The whole name has to match once upper-cased: "red" gives red, while "Red Course" falls
    // through to the invalid colour.
    const QString n = courseName.toUpper();
    if (n == QStringLiteral("RED"))
        return QColor(0xFF, 0x00, 0x00);
    if (n == QStringLiteral("BLUE"))
        return QColor(0x00, 0x00, 0xFF);
    if (n == QStringLiteral("GREEN"))
        return QColor(0x00, 0x80, 0x00);
    if (n == QStringLiteral("YELLOW"))
        return QColor(0xFF, 0xFF, 0x00);
    return QColor();
}

DualLanesModel::DualLanesModel(const char* unit, bool queueRemovalWhileHidden)
    : TimerSide(2), unit(unit), queueRemovalWhileHidden(queueRemovalWhileHidden) {}

DualLanesModel::~DualLanesModel() = default;

// ---------------------------------------------------------------------------------------------------------
// The timer side

bool DualLanesModel::CommonStart() const {
    return Recorder().CommonStart;
}

// ---------------------------------------------------------------------------------------------------------
// Helpers

CompType* DualLanesModel::Competitor(const QString& bib, int* index) const {
    return bibSlots.Find(bib, index);
}

// A refusal is reported through the CompetitorRefused hook before returning. StartLineCheck relies
// on a null result to keep the previous starter.
CompType* DualLanesModel::FindOrAdd(const QString& bib, int* index) {
    bool refused = false;
    CompType* comp = bibSlots.FindOrAdd(bib, index, &refused);
    if (refused)
        CompetitorRefused(bib);
    return comp;
}

// The undo lists are not members of this object but shared ones outside it, which is why a const
// method can return them for change and why OpenLanes has to clear them.
UndoListType& DualLanesModel::FalseStartUndo(int side) const {
    return side == DualLeft ? LeftFalseStartUndo : RightFalseStartUndo;
}

UndoListType& DualLanesModel::FalseFinishUndo(int side) const {
    return side == DualLeft ? LeftFalseFinishUndo : RightFalseFinishUndo;
}

// The pointer leads into the Times vector, so it must not be used after an entry has been added or
// removed.
TimeType* DualLanesModel::RunOfLane(CompType& comp, int side) const {
    Q_UNUSED(side);
    return comp.Times.isEmpty() ? nullptr : &comp.Times.last();
}

// Returns 0 when the bib is empty or not in the lane. Row 0 exists in the array but never holds a
// competitor, so 0 cannot be mistaken for a match.
int DualLanesModel::RowOfBib(int side, const QString& bib) const {
    // Free rows have an empty bib too, so without this check an empty bib would match the first
    // free row.
    if (bib.isEmpty())
        return 0;
    for (int row : RowsBottomUp)
        if (Sides[side].OnCourse[row].Bib.compare(bib, Qt::CaseInsensitive) == 0)
            return row;
    return 0;
}

bool DualLanesModel::BibOnCourse(const QString& bib) const {
    return RowOfBib(DualLeft, bib) != 0 || RowOfBib(DualRight, bib) != 0;
}

int DualLanesModel::OnCourseCount(int side) const {
    int n = 0;
    for (int row : RowsBottomUp)
        n += RowOccupied(side, row) ? 1 : 0;
    return n;
}

// Rows count from 1, the newest finisher. A row outside the list gives an empty bib, which callers
// use to test whether there is a finisher at all.
QString DualLanesModel::FinishedBib(int side, int row) const {
    const QStringList& list = Sides[side].Finished;
    return row >= 1 && row <= list.size() ? list[row - 1] : QString();
}

// Whole seconds, cut off and not rounded: 59,999 ms after the start still gives 59. An empty row
// gives 0.
qint64 DualLanesModel::RunningSeconds(int side, int row) const {
    const DualOnCourseRow& r = Sides[side].OnCourse[row];
    return r.Bib.isEmpty() ? 0 : (ClockMonotonicMS() - r.MonoStart) / 1000;
}

QList<OnCourseRow> DualLanesModel::OnCourseRows() const {
    QList<OnCourseRow> rows;
    // The lanes are interleaved row by row: left 7, right 7, left 5, right 5 and so on. Within a
    // lane that is longest on course first, but across the lanes it is not strict start order.
    for (int row : RowsBottomUp)
        for (int side : {DualLeft, DualRight})
            if (RowOccupied(side, row))
                rows.append(OnCourseRow{Sides[side].OnCourse[row].Bib, Course(side), RunningCell(side, row)});
    return rows;
}

// Each lane moves two places at a time, so that two lanes working through one list take alternate
// competitors. FA is the fallback when bibs are not assigned automatically, the bib is unknown or
// there are no competitors.
QString DualLanesModel::NextStartBib(const QString& bib) {
    if (!RaceHeader.AutoAssignBibButton)
        return QStringLiteral("FA");
    // Forerunners alternate between the two lanes: FA, FC, ... on one, FB, FD, ... on the other.
    if (bib.size() == 2 && bib[0] == u'F' && bib[1] >= u'A' && bib[1] <= u'Z') {
        // Two letters on from Y or Z would leave the alphabet, so FY wraps to FA and FZ to FB;
        // each lane keeps its own half of the letters.
        if (bib[1] == u'Y')
            return QStringLiteral("FA");
        if (bib[1] == u'Z')
            return QStringLiteral("FB");
        return QStringLiteral("F") + QChar(bib[1].unicode() + 2);
    }
    int index = 0;
    if (!FindCompetitor(bib, index) || Race.NumComps < 1)
        return QStringLiteral("FA");
    // Competitor indexes run from 1 to NumComps and wrap one step at a time. With five
    // competitors, index 4 goes to 5 and then 1, and index 5 goes to 1 and then 2.
    for (int step = 0; step < 2; ++step)
        index = index + 1 > Race.NumComps ? 1 : index + 1;
    return Race.Comp[index].Bib;
}

QString DualLanesModel::MinimumTimeLabel() const {
    return MinMaxLabel(QStringLiteral("Minimum"), MinimumTime);
}

QString DualLanesModel::MaximumTimeLabel() const {
    return MinMaxLabel(QStringLiteral("Maximum"), MaximumTime);
}

// ---------------------------------------------------------------------------------------------------------
// List operations

void DualLanesModel::AddToOnCourse(int side, const QString& bib, qint64 monoStart) {
    // The first starter lands in row 7, the next in row 5, so row order follows the order of the
    // calls. With all four rows taken nothing is added, hence the look at row 1 in
    // ResumeLanesAndPoll beforehand.
    for (int row : RowsBottomUp) {
        if (!RowOccupied(side, row)) {
            Sides[side].OnCourse[row] = DualOnCourseRow{bib, monoStart};
            return;
        }
    }
}

// The rows above move down by two; row 1 is emptied.
void DualLanesModel::RemoveFromOnCourse(int side, const QString& bib) {
    const int found = RowOfBib(side, bib);
    if (found == 0)
        return;
    auto& rows = Sides[side].OnCourse;
    // For a bib found in row 5, row 3 moves to 5 and row 1 to 3, while row 7 stays. Row 1 is
    // cleared after the loop, or its competitor would stand in two rows.
    for (int row = found; row >= 3; row -= 2)
        rows[row] = rows[row - 2];
    rows[1] = DualOnCourseRow{};
}

// The newest finisher goes to the front, where FinishedBib(side, 1) and the finisher swap expect
// it; beyond DualFinishedMax the oldest entries drop off.
void DualLanesModel::InsertFinished(int side, const QString& bib) {
    QStringList& list = Sides[side].Finished;
    list.prepend(bib);
    while (list.size() > DualFinishedMax)
        list.removeLast();
}

void DualLanesModel::RemoveFromFinished(int side, const QString& bib) {
    QStringList& list = Sides[side].Finished;
    for (int i = 0; i < list.size(); ++i) {
        if (list[i].compare(bib, Qt::CaseInsensitive) == 0) {
            list.removeAt(i);
            break;
        }
    }
    // Reached even when the bib was not in the finished list, so a DNF given to a competitor still
    // on course also goes through the queue removal.
    if (!queueRemovalWhileHidden && !TimingOutputs::DigitalScoreboards().DualDSTimingShowing())
        return;
    if (side == DualLeft)
        TimingOutputs::DigitalScoreboards().LeftRemoveFromQueue(bib);
    else
        TimingOutputs::DigitalScoreboards().RightRemoveFromQueue(bib);
}

void DualLanesModel::AddToBoardQueue(int side, const QString& bib) {
    if (!TimingOutputs::DigitalScoreboards().DualDSTimingShowing())
        return;
    if (side == DualLeft)
        TimingOutputs::DigitalScoreboards().LeftAddToQueue(bib);
    else
        TimingOutputs::DigitalScoreboards().RightAddToQueue(bib);
}

// A bib that belongs to no competitor gets no DNF row. The status goes on the last run, and a
// competitor without runs gets the row alone.
void DualLanesModel::AddToTrash(int side, const QString& bib) {
    CompType* comp = Competitor(bib);
    if (!comp)
        return;
    RemoveFromTrash(side, bib); // a DNF given twice stays one row
    Trash.prepend(DualTrashRow{LaneCode(side), bib, CompetitorName(*comp)});
    if (!comp->Times.isEmpty())
        comp->Times.last().Status = StatusDNF;
    MarkCompetitorChanged(*comp);
}

void DualLanesModel::RemoveFromTrash(int side, const QString& bib) {
    for (int i = 0; i < Trash.size(); ++i) {
        // Lane and bib must both match, so a DNF of the same bib in the other lane stays.
        if (Trash[i].Side == LaneCode(side) && Trash[i].Bib.compare(bib, Qt::CaseInsensitive) == 0) {
            Trash.remove(i);
            return;
        }
    }
}

void DualLanesModel::LaneDNF(int side, const QString& bib) {
    ActionLog(QStringLiteral("DNF bib ") + bib);
    AddToTrash(side, bib);
    RemoveFromOnCourse(side, bib);
    // Has to come before AddToBoardQueue, because it also takes the bib off the scoreboard queue
    // and would otherwise undo that step.
    RemoveFromFinished(side, bib);
    AddToBoardQueue(side, bib);
    UpdateRunningTimes();
}

// Decided once a tick, never while a row is drawn; the rows are looked at as they are drawn, left list first.
void DualLanesModel::CheckMaximumTimes() {
    if (MaximumTime <= 0)
        return;
    for (int side : {DualLeft, DualRight}) {
        QStringList over;
        // The bibs are collected first and given their DNF afterwards, since LaneDNF moves the
        // rows down and would make a running loop skip competitors. Both sides are compared in
        // whole seconds: a limit of 90,500 ms counts as 90, so the DNF falls once 91 full seconds
        // have passed.
        for (int row = 1; row < DualOnCourseRows; row += 2)
            if (RowOccupied(side, row) && MaximumTime / 1000 < RunningSeconds(side, row))
                over << Sides[side].OnCourse[row].Bib;
        for (const QString& bib : over)
            LaneDNF(side, bib);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Life of the screen

void DualLanesModel::ClearUndoLists() {
    for (UndoListType* list : {&LeftFalseStartUndo, &LeftFalseFinishUndo, &RightFalseStartUndo, &RightFalseFinishUndo})
        UndoListClear(*list);
}

void DualLanesModel::TickUndoLists() {
    for (UndoListType* list : {&LeftFalseStartUndo, &LeftFalseFinishUndo, &RightFalseStartUndo, &RightFalseFinishUndo})
        UndoListTick(*list);
}

void DualLanesModel::OpenLanes() {
    ClearUndoLists();
    // Without a timer set, the screen runs in practice mode.
    PracticeMode = !TimerSet();
    for (int side : {DualLeft, DualRight}) {
        DualSide& s = Sides[side];
        for (int row = 0; row < DualOnCourseRows; ++row)
            s.OnCourse[row] = DualOnCourseRow{};
        s.Finished.clear();
        // FA and FB begin the two alternating forerunner series that NextStartBib continues, so
        // the lanes do not hand out the same forerunner bib.
        s.StartBibKeep = side == DualLeft ? QStringLiteral("FA") : QStringLiteral("FB");
        s.StartCell = s.StartBibKeep;
        // The competitor has to exist before the first start, because Competitor only looks up and
        // does not add.
        FindOrAdd(s.StartBibKeep);
        s.BibToDak.clear();
        s.TimeDakBibFinished = 0;
    }
    Trash.clear();
    RefreshCounter = 0;
    ActiveCourse = 1;
}

void DualLanesModel::ResumeLanesAndPoll() {
    // After an unclean end the competitors who were on course come back to their lane, in start order.
    for (const OnCourseRun& run : TimingSave::ScreenOpened(Kind())) {
        // Any course other than 2 goes to the left lane.
        const int side = run.Course == 2 ? DualRight : DualLeft;
        // A run is skipped when its lane is full or its bib already stands in either lane, so a
        // bib cannot come back twice.
        if (!RowOccupied(side, 1) && !BibOnCourse(run.Bib))
            AddToOnCourse(side, run.Bib, MonoFromSystemStart(run.SystemStart));
    }
    // The sequence is taken over and the queue emptied before Polling is set, so impulses that
    // were waiting from before the screen opened do not reach the lanes.
    timeSequence = Recorder().TimeSequence;
    EmptyQueue();
    Polling = true;
}

bool DualLanesModel::CanClose() const {
    // Row 7 is the first to fill, so testing it alone tells whether a lane has anyone on course. A
    // screen that is not polling can be closed whatever its rows hold.
    return !(Polling && (RowOccupied(DualLeft, 7) || RowOccupied(DualRight, 7)));
}

void DualLanesModel::Close() {
    // Polling ends first, before the forerunners and the cached competitor slots are taken away.
    Polling = false;
    TakeOutForerunners();
    bibSlots.Clear();
    TimingSave::ScreenClosed();
    emit Changed();
}

void DualLanesModel::PollTick() {
    PollImpulses(
        unit, __LINE__,
        [this](const QueuedImpulse& i) {
            // Channels 1 and 3 are the starts of the left and right lane, 2 and 4 their finishes.
            // Above 1000 the channel carries a bib number: 1042 is a net time for bib 42.
            if (i.Channel == 1 || i.Channel == 3) {
                const int side = i.Channel == 1 ? DualLeft : DualRight;
                const QString sent = i.Bib.trimmed();
                // The sent bib must be on the start line before StartImpulse runs, because the
                // start goes to the competitor waiting there.
                if (!sent.isEmpty() && TakesSentBib(sent))
                    PutOnStartLine(side, sent);
                StartImpulse(side, timeSequence, i.TimeMs, i.PcTimeMs, i.MicroTime);
                // With a common start the other lane gets the same impulse with the same times; 1
                // - side turns left (0) into right (1) and back. The sent bib applies to the
                // impulse's own lane alone.
                if (CommonStart())
                    StartImpulse(1 - side, timeSequence, i.TimeMs, i.PcTimeMs, i.MicroTime);
            } else if (i.Channel == 2 || i.Channel == 4) {
                FinishImpulse(i.Channel == 2 ? DualLeft : DualRight, timeSequence, i.TimeMs, i.MicroTime);
            } else if (i.Channel > 1000) {
                NetTimeReceived(i.Channel - 1000, i.TimeMs);
            }
            // Marks the finished lists for drawing at the end of this tick, whatever the channel
            // was.
            RefreshCounter = 2;
        },
        [this] {
            // The concrete screen finishes its own work on the tick's impulses first, so a
            // competitor whose finish has just been handled is off the course before the time
            // limit is checked.
            AfterImpulses();
            CheckMaximumTimes();
        },
        [this] { emit Changed(); });
}

// ---------------------------------------------------------------------------------------------------------
// Operator actions

// As if typed and confirmed: a bib that cannot be taken leaves the start line as it was.
void DualLanesModel::PutOnStartLine(int side, const QString& bib) {
    Sides[side].StartCell = bib;
    StartLineCheck(side);
}

void DualLanesModel::StartLineCheck(int side) {
    BusyGuard busy(busyWorking);
    DualSide& s = Sides[side];
    // Typed text is trimmed and upper-cased, so " fc " becomes FC. If it is empty or the
    // competitor is refused, StartBibKeep stays, and the cell is written back from it either way.
    const QString typed = s.StartCell.trimmed().toUpper();
    if (!typed.isEmpty() && FindOrAdd(typed))
        s.StartBibKeep = typed;
    s.StartCell = s.StartBibKeep;
    emit Changed();
}

// Carries out one menu code on the clicked bib. Conditions are checked again here, before anything
// changes, because the lists can have moved since the menu was prepared; a code that no longer
// fits does nothing. Each break leaves the switch, and the start-line check at the end still runs.
void DualLanesModel::CompMenuAction(CompMenuCode code, DualMenuGrid grid, int row, const QString& clicked) {
    const QString bib = clicked.trimmed();
    const int side = SideOfGrid(grid);
    DualSide& s = Sides[side];
    const bool onCourse = ListOfGrid(grid) == DualList::OnCourse;
    const bool startLine = ListOfGrid(grid) == DualList::Start;
    Guarded(unit, __LINE__, [&] {
        if (bib.isEmpty())
            return;
        CompType* comp = Competitor(bib);
        switch (code) {
        case CompMenuCode::DNF:
            if (comp)
                LaneDNF(side, bib);
            break;
        case CompMenuCode::PassedBib:     // passed the competitor who started before
        case CompMenuCode::WasPassedBy: { // was passed by the competitor who started after
            // Row + 2 is the competitor who started before and row - 2 the one who started after:
            // "passed" from row 5 looks at row 7, "was passed by" at row 3.
            const int other = code == CompMenuCode::PassedBib ? row + 2 : row - 2;
            // Both rows must be odd and within 1 to 7, the other one must be occupied, and the
            // clicked row must still hold the clicked bib.
            if (!onCourse || row < 1 || row > 7 || row % 2 == 0 || other < 1 || other > 7 ||
                !RowOccupied(side, other) || s.OnCourse[row].Bib != bib)
                break;
            ActionLog(QStringLiteral("Bib ") + bib +
                      (code == CompMenuCode::PassedBib ? QStringLiteral(" passed bib ")
                                                       : QStringLiteral(" was passed by bib ")) +
                      s.OnCourse[other].Bib);
            // Whole rows are exchanged, so each start time travels with its bib. The runs in Times
            // are untouched; only the order on course changes.
            std::swap(s.OnCourse[row], s.OnCourse[other]);
            UpdateRunningTimes();
            break;
        }
        case CompMenuCode::SwapWithStart: { //: the starter takes the clicked competitor's run and place in the list
            const QString startBib = s.StartBibKeep;
            CompType* starter = Competitor(startBib);
            // From the start line itself there is nobody to swap with (a bib half typed there is no competitor
            // of any list).
            if (!comp || !starter || starter == comp || comp->Times.isEmpty() || startLine)
                break;
            ActionLog(QStringLiteral("Starter, bib ") + startBib + QStringLiteral(" swapped with bib ") + bib);
            // A copy of the run as it was, its course included.
            starter->Times.append(comp->Times.last());
            // Removed only after the copy above, so the run moves from one competitor to the other
            // and is not counted for both.
            comp->Times.removeLast();
            MarkCompetitorChanged(*starter);
            MarkCompetitorChanged(*comp);
            if (onCourse) {
                // Only the bib is replaced. The row keeps its monotonic start, since the run that
                // goes on is the same one under another competitor.
                if (const int r = RowOfBib(side, bib))
                    s.OnCourse[r].Bib = startBib;
            } else {
                for (QString& f : s.Finished)
                    if (f.compare(bib, Qt::CaseInsensitive) == 0) {
                        f = startBib;
                        break;
                    }
            }
            // The clicked competitor, now without that run, waits at the start line in the former
            // starter's place.
            s.StartBibKeep = bib;
            s.StartCell = bib;
            UpdateRunningTimes();
            break;
        }
        case CompMenuCode::SwapWithFinisher: { // with the newest finisher
            const QString finBib = FinishedBib(side, 1);
            CompType* finisher = Competitor(finBib);
            if (!comp || !finisher || finisher == comp || finisher->Times.isEmpty())
                break;
            // From the on-course list only the finish changes hands: the clicked competitor keeps
            // its own start and takes the newest finisher's finish, while the finisher takes the
            // row with the monotonic start worked out from its own run.
            if (onCourse) {
                const int r = RowOfBib(side, bib);
                if (comp->Times.isEmpty() || r == 0)
                    break;
                ActionLog(QStringLiteral("Finisher, bib ") + finBib + QStringLiteral(" swapped with bib ") + bib);
                comp->Times.last().Finish = finisher->Times.last().Finish;
                comp->Times.last().Status = StatusFinished;
                finisher->Times.last().Finish = 0;
                finisher->Times.last().Status = StatusDNF;
                s.OnCourse[r] = DualOnCourseRow{finBib, MonoFromSystemStart(finisher->Times.last().SystemStart)};
            } else if (startLine) {
                // From the start line the whole run changes hands, and the former finisher becomes
                // the next starter.
                ActionLog(QStringLiteral("Finisher, bib ") + finBib + QStringLiteral(" swapped with bib ") + bib);
                comp->Times.append(finisher->Times.last());
                finisher->Times.removeLast();
                s.StartBibKeep = finBib;
                s.StartCell = finBib;
            } else {
                break;
            }
            MarkCompetitorChanged(*comp);
            MarkCompetitorChanged(*finisher);
            // Both branches put the clicked bib at the top of the finished list, in the place of
            // the finisher it replaced. A click in the finished list has left the switch before
            // this.
            s.Finished[0] = bib;
            UpdateRunningTimes();
            break;
        }
        case CompMenuCode::DSQ: { // or its undo
            if (!comp || comp->Times.isEmpty())
                break;
            ActionLog(QStringLiteral("DSQ to bib ") + bib);
            TimeType& run = comp->Times.last();
            // The earlier status is not stored, so the undo works it out from the list clicked: a
            // run still on course goes back to StatusDNS, the status this class also gives a
            // reopened run, and otherwise to StatusFinished.
            if (run.Status == StatusDSQ)
                run.Status = onCourse ? StatusDNS : StatusFinished;
            else
                run.Status = StatusDSQ;
            MarkCompetitorChanged(*comp);
            break;
        }
        case CompMenuCode::CompToDak:
            MenuToDak(side, bib);
            break;
        default: // Cancel and Reserved do nothing; CompClick carries out Edit and TOD Fix
            break;
        }
    });
    // Runs whatever the action did, so the start cell shows a confirmed bib again even after a
    // half-typed entry.
    StartLineCheck(side);
    emit Changed();
}

// Prepares the menu without changing anything: which entries are enabled follows from the list,
// the neighbouring rows and the competitor's runs.
CompMenuState DualLanesModel::CompMenu(DualMenuGrid grid, int row, const QString& clicked) const {
    const QString bib = clicked.trimmed();
    const int side = SideOfGrid(grid);
    const DualList list = ListOfGrid(grid);
    const DualSide& s = Sides[side];
    CompMenuState m;
    m.caption = QStringLiteral("Bib - ") + bib;
    m.left = side == DualLeft ? 390 : 260;
    int index = 0;
    const bool found = FindCompetitor(bib, index);
    m.dnf = m.dsq = list != DualList::Start;
    if (list != DualList::Start && found) {
        // The last run is read at n - 1, so at least one entry is needed before its status can
        // decide between "DSQ" and "Undo DSQ".
        const int n = TimeEntryCount(Race.Comp[index]);
        if (n >= 1)
            m.dsqCaption = Race.Comp[index].Times[n - 1].Status == StatusDSQ ? QStringLiteral("Undo DS&Q")
                                                                             : QStringLiteral("DS&Q");
        else
            WriteDebugLog(QStringLiteral("TimingPopUp"), __LINE__, QStringLiteral("Invalid NumResults: %1").arg(n));
    }
    // Forerunners and practice competitors have no entry to edit.
    m.edit = !bib.startsWith(u'F', Qt::CaseInsensitive) && !bib.startsWith(u'P', Qt::CaseInsensitive);
    m.passedBibCaption = QStringLiteral("&Passed bib . . .");
    m.passedByCaption = QStringLiteral("&Was passed by bib . . .");
    if (list == DualList::OnCourse && row >= 1 && row <= 7) {
        // Row 7 has nobody ahead and row 1 nobody behind. An entry is enabled and names the
        // neighbour's bib when that row is occupied; otherwise the general caption stays.
        if (row != 7 && RowOccupied(side, row + 2)) {
            m.passedBib = true;
            m.passedBibCaption = QStringLiteral("&Passed bib ") + s.OnCourse[row + 2].Bib;
        }
        if (row != 1 && row - 2 >= 1 && RowOccupied(side, row - 2)) {
            m.passedBy = true;
            m.passedByCaption = QStringLiteral("&Was passed by bib ") + s.OnCourse[row - 2].Bib;
        }
    }
    m.swapWithStart = list != DualList::Start;
    // Needs a newest finisher to swap with, and is off in the finished list, where CompMenuAction
    // does nothing for this code.
    m.swapWithFinisher = list != DualList::Finished && !FinishedBib(side, 1).isEmpty();
    if (found)
        m.todFix = TimeEntryCount(Race.Comp[index]) >= 1 ? 1 : 0;
    return m;
}

bool DualLanesModel::CompClick(DualMenuGrid grid, int row, const QString& clicked,
                               const std::function<CompMenuCode(const CompMenuState&)>& show) {
    const QString bib = clicked.trimmed();
    if (busyWorking || bib.isEmpty())
        return false;
    const int side = SideOfGrid(grid);
    // Held while the menu is open as well as during its action, so a second click or a false start
    // cannot come in between.
    BusyGuard busy(busyWorking);
    Guarded(unit, __LINE__, [&] {
        int index = 0;
        const bool found = FindCompetitor(bib, index);
        const CompMenuCode code = show(CompMenu(grid, row, bib));
        // Edit or TOD Fix for a bib without a competitor goes on to CompMenuAction, where it falls
        // into the default and does nothing.
        if ((code == CompMenuCode::Edit || code == CompMenuCode::TODFix) && found) {
            TimingHost& host = TimingHostRegistry::Get();
            if (code == CompMenuCode::Edit) {
                if (host.EditCompetitor(index) == mrAll) // the editor's "add next"
                    host.NewCompetitors();
            } else {
                host.ShowTODFix(index);
            }
            int again = 0;
            // Looked up again by bib, because the dialogs can add or change competitors and the
            // index from before them may no longer fit.
            if (FindCompetitor(bib, again))
                MarkCompetitorChanged(Race.Comp[again]);
            StartLineCheck(side);
        } else {
            CompMenuAction(code, grid, row, bib);
        }
    });
    return true;
}

// Takes back the newest start of the lane: its times go to the undo list, the run is deleted and
// the competitor returns to the start line. Without a run to take back nothing is changed.
void DualLanesModel::FalseStart(int side) {
    if (busyWorking || !RowOccupied(side, 7))
        return;
    BusyGuard busy(busyWorking);
    Guarded(unit, __LINE__, [&] {
        DualSide& s = Sides[side];
        int newest = 7;
        // Searched from the top, the opposite of RowsBottomUp, because the first occupied row from
        // there is the latest starter. Clearing that row leaves no gap below it.
        for (int row : {1, 3, 5, 7})
            if (RowOccupied(side, row)) {
                newest = row;
                break;
            }
        const QString bib = s.OnCourse[newest].Bib;
        CompType* comp = Competitor(bib);
        TimeType* run = comp ? RunOfLane(*comp, side) : nullptr;
        if (!run)
            return;
        // The times are saved before the removal in the next step, since run points into the
        // vector that is about to change.
        UndoListAdd(FalseStartUndo(side), run->Start, run->SystemStart);
        comp->Times.remove(run - comp->Times.data());
        s.OnCourse[newest] = DualOnCourseRow{};
        // Replaces whoever was waiting at the start line of this lane.
        PutOnStartLine(side, bib);
        ActionLog(QStringLiteral("False start,  bib ") + bib);
        UpdateRunningTimes();
        MarkCompetitorChanged(*comp);
    });
    emit Changed();
}

// The start again for the competitor at the start line, with the removed start time (no µs time: a drag race
// run restored so has no E.T.).
void DualLanesModel::UndoFalseStart(int side) {
    UndoListType& list = FalseStartUndo(side);
    // Row 1 must be free, since the restored start puts one more competitor on course.
    if (list.Count < 1 || RowOccupied(side, 1))
        return;
    Guarded(unit, __LINE__, [&] {
        ActionLog(side == DualLeft ? QStringLiteral("Left Undo false start")
                                   : QStringLiteral("Right Undo false start"));
        // Entry 1 is the newest false start. It is read here and dropped only afterwards; the
        // sequence 0 stands in place of a timer's own.
        StartImpulse(side, 0, list.Time[1], list.SystemStart[1], 0);
        UndoListRemoveNewest(list);
    });
    emit Changed();
}

// The newest finisher goes back to the bottom of the on-course list; with four on course there is no room.
void DualLanesModel::FalseFinish(int side) {
    if (busyWorking || FinishedBib(side, 1).isEmpty() || RowOccupied(side, 1))
        return;
    BusyGuard busy(busyWorking);
    Guarded(unit, __LINE__, [&] {
        DualSide& s = Sides[side];
        // Rows 3, 5 and 7 move up by one place each to free row 7. Going upwards from row 1
        // matters, as each row is copied on before it is overwritten.
        for (int row = 1; row <= 5; row += 2)
            s.OnCourse[row] = s.OnCourse[row + 2];
        const QString bib = s.Finished.first();
        // The present moment serves as start only for a competitor without a run; otherwise the
        // run's own start replaces it below, so the running time goes on as if there had been no
        // finish.
        s.OnCourse[7] = DualOnCourseRow{bib, ClockMonotonicMS()};
        CompType* comp = Competitor(bib);
        if (TimeType* run = comp ? RunOfLane(*comp, side) : nullptr) {
            // Saved before it is set to 0, so that UndoFalseFinish can send the same finish time
            // again.
            UndoListAdd(FalseFinishUndo(side), run->Finish, 0);
            run->Finish = 0;
            run->Status = StatusDNS;
            s.OnCourse[7].MonoStart = MonoFromSystemStart(run->SystemStart);
        }
        RemoveFromFinished(side, bib);
        ActionLog(QStringLiteral("False finish, bib ") + bib);
        UpdateRunningTimes();
        if (comp)
            MarkCompetitorChanged(*comp);
    });
    emit Changed();
}

void DualLanesModel::UndoFalseFinish(int side) {
    UndoListType& list = FalseFinishUndo(side);
    if (list.Count < 1)
        return;
    Guarded(unit, __LINE__, [&] {
        ActionLog(side == DualLeft ? QStringLiteral("Left Undo false finish")
                                   : QStringLiteral("Right Undo false finish"));
        // Goes through the same FinishImpulse as a timer's finish, with the saved time and the µs
        // value the concrete screen supplies.
        FinishImpulse(side, 0, list.Time[1], UndoFinishMicroTime(side));
        UndoListRemoveNewest(list);
    });
    emit Changed();
}

// Rows count from 1. Besides an existing DNF row it needs a free row 1 in that row's lane, because
// putting the competitor back takes one more place.
bool DualLanesModel::CanUndoDNF(int row) const {
    if (busyWorking || row < 1 || row > Trash.size() || Trash[row - 1].Bib.isEmpty())
        return false;
    return !RowOccupied(Trash[row - 1].Side == QStringLiteral("R") ? DualRight : DualLeft, 1);
}

void DualLanesModel::UndoDNF(int row) {
    if (!CanUndoDNF(row))
        return;
    BusyGuard busy(busyWorking);
    Guarded(unit, __LINE__, [&] {
        // A copy, because RemoveFromTrash deletes the entry further down while its bib is still
        // needed.
        const DualTrashRow dnf = Trash[row - 1];
        const int side = dnf.Side == QStringLiteral("R") ? DualRight : DualLeft;
        DualSide& s = Sides[side];
        CompType* comp = DNFCompetitor(dnf.Bib);
        // A run without a start time cannot be placed among the others, so the DNF stays.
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
        // With starts at 10:00 in row 7 and 10:02 in row 5, a run from 10:01 gets place 5: row 3
        // moves to 1, row 5 to 3, and the returning competitor takes row 5. If the place is an
        // empty row, the loop moves only empty rows.
        for (int r = 1; r < place; r += 2)
            s.OnCourse[r] = s.OnCourse[r + 2];
        s.OnCourse[place] = DualOnCourseRow{dnf.Bib, MonoFromSystemStart(run.SystemStart)};
        ActionLog(QStringLiteral("Undo DNF bib ") + dnf.Bib);
        // Back to the status of a run still on course, replacing the DNF that AddToTrash set.
        run.Status = StatusDNS;
        RemoveFromTrash(side, dnf.Bib);
        UpdateRunningTimes();
        MarkCompetitorChanged(*comp);
    });
    emit Changed();
}
