/*
 * Pairs timer impulses with bibs for the start and the finish of a race. Each side has a queue
 * that holds either waiting bibs or waiting times: an arriving time takes the bib at the head, an
 * arriving bib takes the oldest time, and without a partner the newcomer waits. Newcomers go in at
 * the front of the list, so the head is its last element. A pairing writes the competitor's
 * current run, the log, the printer and a done list, from which the undo and false-start paths
 * take it back. Show must run before polling, because it resets this state.
 */
#include "timing/XCTimingModel.h"

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "race/GeneralLib.h"
#include "race/GeneralLibResults.h"
#include "race/Lib.h"
#include "race/RaceHeader.h"
#include "race/TimingLogData.h"
#include "timerinput/Recorder.h"
#include "timerinput/TimerConnection.h"
#include "timing/TimingOutputs.h"
#include "timing/TimingSave.h"

#include <QSet>
#include <algorithm>

namespace {
const char* const Unit = "XCTiming";

// Three decimals keep the full milliseconds. Undo needs that, because it reads a start time back
// from the text stored in the start done list.
QString MT(qint32 ms) {
    return MSToTimeText(ms, 12, 3);
}
} // namespace

XCTimingModel::XCTimingModel() : TimerSide(1) {
    TimingScreens::Register(this);
}

XCTimingModel::~XCTimingModel() {
    TimingScreens::Unregister(this);
}

void XCTimingModel::ShowScreen() {
    if (!view)
        return;
    // The run number is reset only while the window is hidden. Bringing an open window to the
    // front keeps the run being timed.
    if (!view->IsShowing())
        runNumber = 1; // the main window times run 1
    view->ShowScreen();
}

void XCTimingModel::SendTimerOpenCode() {
    TimerLink().SendOpenCode({0, 1, 15});
}

// ---------------------------------------------------------------------------------------------------------
// Helpers

void XCTimingModel::Log(const QString& line) {
    AddToLog(line, true);
}

void XCTimingModel::Print(const QString& line) {
    if (TimingOutputs::TimerPrinter().IsAPrintingTimer())
        TimingOutputs::TimerPrinter().SendToPrinter(line);
}

CompType* XCTimingModel::Competitor(const QString& bib, int* index) const {
    return bibSlots.Find(bib, index);
}

// Gives the competitor of a bib and enters the bib as a new competitor when it is unknown. Null
// means that the bib is blank or could not be added, so callers must test the result before they
// touch a run.
CompType* XCTimingModel::FindOrAdd(const QString& bib, int* index) {
    if (bib.isEmpty())
        return nullptr;
    if (CompType* comp = Competitor(bib, index))
        return comp;
    int slot = 0;
    FindOrAddCompetitor(bib, slot); // may say "Blank Bib !" or that the list is full
    // Competitor slots count from 1, so a slot still at 0 means that nothing was added.
    if (slot == 0)
        return nullptr;
    if (index)
        *index = slot;
    return &Race.Comp[slot];
}

// Gives the current run for writing and creates the missing time entries first: in run 2, a
// competitor without entries gets two. It needs a run number of at least 1. Code that only reads
// uses RunOf, which adds nothing and gives null instead.
TimeType& XCTimingModel::Run(CompType& comp) {
    while (TimeEntryCount(comp) < runNumber)
        AddTimeEntry(comp);
    return comp.Times[runNumber - 1];
}

const TimeType* XCTimingModel::RunOf(const CompType& comp) const {
    return runNumber >= 1 && comp.Times.size() >= runNumber ? &comp.Times[runNumber - 1] : nullptr;
}

bool XCTimingModel::CanoeSlalom() const {
    return RaceHeader.CanoeSlalomCheckBox;
}

// The competitor's own count goes before the race setting, and both are capped at 10. An own count
// of 12 gives 10; an own count of 0 with a race setting of 3 gives 3.
int XCTimingModel::NumIntermediates(const CompType& comp) const {
    if (comp.NumIntermediates >= 1)
        return qMin(comp.NumIntermediates, 10);
    return qBound(0, RaceHeader.IntermediatesComboBox, 10);
}

QString XCTimingModel::XCTimeText(qint32 ms, int width, int decimals) const {
    return CanoeSlalom() ? SecondsTimeText(ms, width, decimals) : MSToTimeText(ms, width, decimals);
}

// Changes whenever something changes that the ranks or the leaders depend on: the change stamp,
// the ranking options, the number of competitors or the run. Rank and FillLeaders compare it with
// the key of their last pass to skip needless sorting, so an option that newly affects the ranking
// has to be added to the hash.
qint64 XCTimingModel::ResultsKey() const {
    const RaceHeaderType& h = RaceHeader;
    const size_t options = qHashMulti(0, h.RaceTypeRadio, h.RanksByRunRadio, h.RankByClassRadio, h.GenderUsed,
                                      h.DistanceUsed, Race.NumComps, runNumber);
    return LastChangeStamp ^ qint64(options);
}

// The place of the competitor in the ranking run, from one sort of the list per change of the results.
int XCTimingModel::Rank(int slot) const {
    if (rankCacheKey != ResultsKey() || rankCache.size() != Race.NumComps) {
        rankCache = CompetitorRanks(runNumber == 1 ? 1 : FinalRun);
        rankCacheKey = ResultsKey();
    }
    // The cache counts from 0 and slots count from 1. A slot outside the cache is ranked singly.
    return slot >= 1 && slot <= rankCache.size() ? rankCache[slot - 1]
                                                 : CompetitorRank(Race.Comp[slot], slot, runNumber);
}

bool XCTimingModel::BibOnCourse(const QString& bib) const {
    if (bib.isEmpty())
        return false;
    // The queue state needs no test here: entries that hold a time have an empty bib, and an empty
    // bib was turned away above.
    for (const XCQueueEntry& e : finishQueue.Entries)
        if (e.Bib.compare(bib, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QList<OnCourseRow> XCTimingModel::OnCourseRows() const {
    QList<OnCourseRow> rows;
    if (finishQueue.State == XCQueueState::Bibs)
        for (const XCQueueEntry& e : finishQueue.Entries)
            rows.append(OnCourseRow{e.Bib, 1, e.Elapsed});
    return rows;
}

// ---------------------------------------------------------------------------------------------------------
// Life of the screen

void XCTimingModel::Show() {
    BusyGuard busy(busyWorking);
    // Without a timer set, the session runs in practice mode.
    practiceMode = !TimerSet();
    startQueue = XCQueue{};
    finishQueue = XCQueue{};
    startDone.clear();
    finishDone.clear();
    Log(QString());
    Log(QStringLiteral("Starting XC Timing Session, Run ") + QString::number(runNumber));
    Log(QString());
    timeSequence = Recorder().TimeSequence;
    EmptyQueue();
    polling = true;
    lastStartTime = 0;
    lastFinishTime = 0;
    calledFromFalseStart = false;
    calledFromFalseFinish = false;
    // Marks the leaders as not built yet, so that the FillLeaders below does not take the list of
    // an earlier session for current.
    leadersKey = -1;
    FillLeaders();
    canoeSlalomScoreboardChar = u' ';
    // After an unclean end the bibs that were waiting at the finish come back, the longest waiting at the head.
    for (const OnCourseRun& run : TimingSave::ScreenOpened(Kind()))
        if (Competitor(run.Bib) && !BibWaiting(finishQueue, run.Bib))
            AddBibAtTop(finishQueue, run.Bib);
    emit Changed();
}

// An empty text means that the window can close without asking. Otherwise the text names each
// queue that would lose entries.
QString XCTimingModel::CloseQuestion() const {
    if (startQueue.Empty() && finishQueue.Empty())
        return QString();
    QString text = QStringLiteral("Data may be lost!\r\r");
    if (!startQueue.Empty())
        text += QStringLiteral("- The start queue is not empty\r");
    if (!finishQueue.Empty())
        text += QStringLiteral("- The finish queue is not empty\r");
    return text + QStringLiteral("\r\rAre you sure you want to close?");
}

// Drops whatever still waits in both queues without asking, so CloseQuestion has to be put to the
// operator beforehand.
void XCTimingModel::Close() {
    startQueue = XCQueue{};
    finishQueue = XCQueue{};
    polling = false;
    TimingSave::ScreenClosed();
    emit Changed();
}

// Hands each impulse to its side by channel: 1 is a start, 2 a finish, and a number above 1000
// carries a net time with the bib in the remainder, so 1042 is bib 42. Other channels are ignored.
// The last step renews the running times and tells the view.
void XCTimingModel::PollTick() {
    PollImpulses(
        Unit, __LINE__,
        [this](const QueuedImpulse& i) {
            if (i.Channel == 1)
                StartReceived(true, i.TimeMs, i.Bib);
            else if (i.Channel == 2)
                FinishReceived(true, i.TimeMs);
            else if (i.Channel > 1000)
                NetTimeReceived(i.Channel - 1000, i.TimeMs);
            else
                return;
            // How far the PC clock is ahead of the timer's clock. With the PC at 36,005,000 ms and
            // the timer at 36,000,000 it is 5,000. The running times need it because they compare
            // the PC's present time with a start taken by the timer. Impulses of ignored channels
            // return above and leave it alone.
            sTimeDifference = i.PcTimeMs - i.TimeMs;
        },
        [] {},
        [this] {
            // Under a boundary of its own: the running times are shown even after an impulse failed.
            Guarded(Unit, __LINE__, [this] { ShowFinishQueueElapsed(); });
            emit Changed();
        });
}

// ---------------------------------------------------------------------------------------------------------
// Queues

void XCTimingModel::AddTime(XCQueue& q, qint32 timeMs) {
    q.Entries.prepend(XCQueueEntry{QString(), timeMs, QString()});
    q.State = XCQueueState::Times;
}

// Top is the newest place, the far end from the head. The bib is served after all those already
// waiting.
void XCTimingModel::AddBibAtTop(XCQueue& q, const QString& bib) {
    q.Entries.prepend(XCQueueEntry{bib, 0, QString()});
    q.State = XCQueueState::Bibs;
}

void XCTimingModel::DropHead(XCQueue& q) {
    if (!q.Entries.isEmpty())
        q.Entries.removeLast();
    // The state has to fall back to Empty with the last entry. The receiving methods take the last
    // element as soon as the state says Bibs or Times, which would fail on an empty list.
    if (q.Entries.isEmpty())
        q.State = XCQueueState::Empty;
}

bool XCTimingModel::BibWaiting(const XCQueue& q, const QString& bib) const {
    if (q.State != XCQueueState::Bibs)
        return false;
    for (const XCQueueEntry& e : q.Entries)
        if (e.Bib.compare(bib, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString XCTimingModel::FinishHeadBib() const {
    if (finishQueue.State != XCQueueState::Bibs || finishQueue.Empty())
        return QString();
    return finishQueue.Entries.back().Bib;
}

// Takes a start time from the timer, the practice button or the duplicate buttons. It goes to the
// bib at the head, or waits as a time when no bib is there. The time is also remembered for
// StartDup.
void XCTimingModel::StartReceived(bool logIt, qint32 timeMs, const QString& bib) {
    lastStartTime = timeMs;
    if (logIt)
        Log(QStringLiteral("Start received  ") + MT(timeMs));
    const QString sent = bib.trimmed();
    // A bib sent along by the timer counts only when the start queue is empty. It is queued first,
    // so that the step below finds it at the head and assigns the time to it at once. With bibs
    // waiting, the queue order decides and the sent bib is ignored.
    if (!sent.isEmpty() && startQueue.Empty())
        AddToStartQueue(sent);
    if (startQueue.State == XCQueueState::Bibs) {
        // The bib is copied before DropHead removes its entry.
        const QString head = startQueue.Entries.back().Bib;
        DropHead(startQueue);
        AssignStart(timeMs, head);
    } else {
        AddTime(startQueue, timeMs);
    }
    emit Changed();
}

// The finish counterpart of StartReceived. The time is assigned while the bib is still at the
// head, because only AssignFinish can tell whether it was an intermediate and so whether the bib
// stays.
void XCTimingModel::FinishReceived(bool logIt, qint32 timeMs) {
    lastFinishTime = timeMs;
    if (logIt)
        Log(QStringLiteral("Finish received  ") + MT(timeMs));
    if (finishQueue.State != XCQueueState::Bibs) {
        AddTime(finishQueue, timeMs);
    } else {
        const QString head = finishQueue.Entries.back().Bib;
        const bool wasIntermediate = AssignFinish(timeMs, head);
        if (wasIntermediate && CanoeSlalom()) {
            RunningTimeToScoreboard(); // the bib stays at the head for its next time
        } else {
            // Outside canoe slalom an intermediate also takes the bib out of the queue, and it
            // must be entered again for its next time. The scoreboard count is renewed after the
            // drop so that it follows the new head.
            DropHead(finishQueue);
            RunningTimeToScoreboard();
        }
    }
    emit Changed();
}

// An elapsed-time timer gives net times, which this screen cannot pair with a bib: the time is kept in the log
// so that the operator can enter it by hand.
void XCTimingModel::NetTimeReceived(int bibNumber, qint32 timeMs) {
    // A time of -1 stands for a competitor that did not finish.
    const QString time = timeMs == -1 ? QStringLiteral("DNF") : TrimText(MSToTimeText(timeMs, 12, 3));
    Log(QStringLiteral("**** Net time ") + time + QStringLiteral(" for bib ") + QString::number(bibNumber) +
        QStringLiteral(" received and not assigned (enter it by hand)"));
}

void XCTimingModel::PracticeStart() {
    // Cut to the whole second: 36,012,345 ms becomes 36,012,000.
    StartReceived(false, NowMS() / 1000 * 1000);
}

void XCTimingModel::PracticeFinish() {
    FinishReceived(false, NowMS() / 1000 * 1000);
}

// Queues a bib for the start, or gives it the oldest waiting time at once. An unknown bib is
// entered as a new competitor; blank and "0" are ignored. A bib already waiting brings a beep and
// a warning and is not queued twice.
void XCTimingModel::AddToStartQueue(const QString& text) {
    const QString bib = text.trimmed();
    if (bib.isEmpty() || bib == QStringLiteral("0"))
        return;
    if (!FindOrAdd(bib))
        return;
    if (startQueue.State == XCQueueState::Times) {
        const qint32 time = startQueue.Entries.back().Time;
        DropHead(startQueue);
        AssignStart(time, bib);
    } else if (BibWaiting(startQueue, bib)) {
        MessageBeep();
        emit Warning(bib + QStringLiteral("\r\rThis bib is already in the start queue!"));
    } else {
        AddBibAtTop(startQueue, bib);
    }
    emit Changed();
}

// Unlike the start side, this accepts only bibs that already have a competitor. FinishBibEntered
// therefore adds an unknown bib first and then calls this.
void XCTimingModel::AddToFinishQueue(const QString& text) {
    const QString bib = text.trimmed();
    if (!Competitor(bib))
        return;
    if (finishQueue.State == XCQueueState::Times) {
        const qint32 time = finishQueue.Entries.back().Time;
        DropHead(finishQueue);
        AssignFinish(time, bib);
    } else if (BibWaiting(finishQueue, bib)) {
        MessageBeep();
        emit Warning(bib + QStringLiteral("\r\rThis bib is already in the finish queue!"));
    } else {
        AddBibAtTop(finishQueue, bib);
        // The new bib may be the only one waiting and thus the head, whose time the scoreboard
        // counts.
        RunningTimeToScoreboard();
    }
    emit Changed();
}

// True means that the bib was accepted as a competitor, not that it was queued: a bib that is
// already waiting also gives true, after the warning.
bool XCTimingModel::StartBibEntered(const QString& text) {
    const QString bib = text.trimmed();
    if (bib.isEmpty() || bib == QStringLiteral("0") || !FindOrAdd(bib))
        return false;
    AddToStartQueue(bib);
    return true;
}

bool XCTimingModel::FinishBibEntered(const QString& text) {
    const QString bib = text.trimmed();
    if (bib.isEmpty() || !FindOrAdd(bib))
        return false;
    AddToFinishQueue(bib);
    return true;
}

// Top removes the newest entry, otherwise the head goes, which would have been served next.
// Nothing is assigned and no run changes.
void XCTimingModel::RemoveStartQueueRow(bool top) {
    if (startQueue.Empty())
        return;
    if (top)
        startQueue.Entries.removeFirst();
    else
        startQueue.Entries.removeLast();
    if (startQueue.Empty())
        startQueue.State = XCQueueState::Empty;
    emit Changed();
}

void XCTimingModel::RemoveFinishQueueRow(bool top) {
    if (finishQueue.Empty())
        return;
    if (top)
        finishQueue.Entries.removeFirst();
    else
        finishQueue.Entries.removeLast();
    if (finishQueue.Empty())
        finishQueue.State = XCQueueState::Empty;
    // Removing the head, or the last entry, changes which bib the scoreboard has to count.
    RunningTimeToScoreboard();
    emit Changed();
}

// Puts a bib in at the head, before all those waiting, so that it gets the next impulse. It works
// only while bibs are waiting; with an empty queue or waiting times nothing happens.
void XCTimingModel::InsertBottom(XCQueue& q, const QString& text) {
    const QString bib = text.trimmed();
    if (bib.isEmpty() || q.State != XCQueueState::Bibs)
        return;
    CompType* comp = FindOrAdd(bib);
    if (!comp)
        return;
    // Called for its side effect: the competitor has an entry for the current run from here on.
    Run(*comp);
    q.Entries.append(XCQueueEntry{bib, 0, QString()});
}

void XCTimingModel::StartInsertBottom(const QString& bib) {
    InsertBottom(startQueue, bib);
    emit Changed();
}

void XCTimingModel::FinishInsertBottom(const QString& bib) {
    InsertBottom(finishQueue, bib);
    RunningTimeToScoreboard();
    emit Changed();
}

// Queues the competitors without a start in the current run in list order, so the first of them
// becomes the head. If start times are waiting, the first bibs take those times instead of
// queueing.
void XCTimingModel::LoadAllStarts() {
    for (int slot = 1; slot <= Race.NumComps; ++slot) {
        const CompType& comp = Race.Comp[slot];
        const TimeType* run = RunOf(comp);
        if (!run || run->Start == 0)
            AddToStartQueue(comp.Bib);
    }
}

void XCTimingModel::StartDup(bool plusTenth) {
    if (plusTenth) {
        // The tenth is added to the remembered time itself, so repeated presses add up: 10:00:00.0
        // gives 10:00:00.1 and then 10:00:00.2.
        lastStartTime += 100;
        Log(QStringLiteral("Duplicate start +0.1  ") + MT(lastStartTime));
    } else {
        Log(QStringLiteral("Duplicate start ") + MT(lastStartTime));
    }
    // Goes the way of a received start, but without its log line, as the duplicate has just been
    // logged.
    StartReceived(false, lastStartTime);
}

void XCTimingModel::FinishDup(bool plusTenth) {
    if (plusTenth)
        lastFinishTime += 100;
    Log(QStringLiteral("Duplicate finish ") + MT(lastFinishTime));
    FinishReceived(false, lastFinishTime);
}

// ---------------------------------------------------------------------------------------------------------
// Assignments

void XCTimingModel::AssignStart(qint32 timeMs, const QString& text) {
    const QString bib = text.trimmed();
    if (bib.isEmpty() || bib == QStringLiteral("0"))
        return;
    CompType* comp = FindOrAdd(bib);
    if (!comp)
        return;
    TimeType& run = Run(*comp);
    // The newest row comes first, because Undo takes back the first row. A row that falls off the
    // end can no longer be undone.
    startDone.prepend(XCStartDone{bib, MT(timeMs), CompetitorName(*comp), comp->Class});
    if (startDone.size() > XCDoneRows)
        startDone.removeLast();
    run.Status = 2; // DNF until it finishes
    // The old start is logged before it is replaced, so the log still holds the lost time.
    if (run.Start != 0)
        Log(QStringLiteral("**** Overwriting Start  ") + MT(run.Start) + QStringLiteral(" Bib ") + bib);
    run.Start = timeMs;
    // A finish from an earlier start does not belong to the new one.
    run.Finish = 0;
    Log(QStringLiteral("Start  ") + MT(timeMs) + QStringLiteral(" assigned to Bib ") + bib);
    Print(PadRight(bib, 3) + PadRight(CompetitorName(*comp), 17) + PadLeft(comp->Class, 4));
    Print(QStringLiteral("Assign St ") + MT(timeMs));
    Print(QString());
    MarkCompetitorChanged(*comp);
    emit RunStarted(bib);
}

// Only the bib is stored here; the refresh fills in the other cells from the competitor's run.
void XCTimingModel::PushFinishDone(const QString& bib) {
    finishDone.prepend(XCRow{bib});
    if (finishDone.size() > XCDoneRows)
        finishDone.removeLast();
    RefreshFinishDoneGrid();
}

// Writes a time as the next open intermediate or, when none is open, as the finish. True means an
// intermediate, and FinishReceived uses that to keep a canoe-slalom bib at the head. An unknown
// bib gives false and nothing is written.
bool XCTimingModel::AssignFinish(qint32 timeMs, const QString& text) {
    const QString bib = text.trimmed();
    int slot = 0;
    CompType* comp = Competitor(bib, &slot);
    if (!comp)
        return false;
    TimeType& run = Run(*comp);
    const int n = NumIntermediates(*comp);
    const QString header = PadRight(bib, 3) + PadRight(CompetitorName(*comp), 17) + PadLeft(comp->Class, 4);
    // A time at the finish line for a competitor whose start is still waiting: said in the log, so that the
    // operator sees which competitor got a finish without a start.
    if (run.Start == 0 && BibWaiting(startQueue, bib))
        Log(QStringLiteral("**** Bib ") + bib + QStringLiteral(" is still waiting in the start queue, no start yet"));
    // Intermediates count from 1, and once the last one is set the next time is the finish. The
    // search runs down from the last to the first open place after a filled one: with three
    // intermediates and only the first set, k goes from 3 to 2 and stops. A gap below a filled
    // place is not filled.
    if (n > 0 && run.Int[n] == 0) {
        int k = n;
        while (k > 1 && run.Int[k - 1] == 0)
            --k;
        Log(QStringLiteral("Assigning Intermediate ") + QString::number(k) + QStringLiteral(" of ") + MT(timeMs) +
            QStringLiteral(" Bib ") + bib);
        run.Int[k] = timeMs;
        PushFinishDone(bib);
        FillLeaders();
        Print(header);
        Print(QStringLiteral("Assign Int ") + MT(timeMs));
        // The code has room for one digit of the intermediate, so the tenth is not sent. Run 1 and
        // intermediate 2 give "1S23".
        if (sbStopOnIntermediate && k < 10) {
            const QString code = QString::number(runNumber) + u'S' + QString::number(k) + u'3';
            if (CanoeSlalom())
                canoeSlalomScoreboardChar = k == 1 ? u'A' : u'B';
            TimingOutputs::Scoreboards().ResultToScoreboard(1, bib, IntermediateSplitRank(*comp, slot, code),
                                                            IntermediateSplit(*comp, code), 0, false);
        }
        MarkCompetitorChanged(*comp);
        return true;
    }
    if (run.Finish != 0)
        Log(QStringLiteral("**** Overwriting Finish  ") + MT(run.Finish) + QStringLiteral(" Bib ") + bib);
    run.Finish = timeMs;
    // Status 1 marks a finished run and is set only when there is a start to count from. The rank
    // and the result on the scoreboard below depend on it.
    if (run.Start != 0)
        run.Status = 1;
    PushFinishDone(bib);
    FillLeaders();
    Print(header);
    Print(QStringLiteral("Assign Fin ") + MT(timeMs));
    const QString result = ResultTimeText(*comp, runNumber);
    if (run.Status == 1) {
        const int rank = Rank(slot);
        Log(QStringLiteral("Finish ") + MT(timeMs) + QStringLiteral(" assigned to Bib ") + bib +
            QStringLiteral(" elapsed of ") + result + QStringLiteral(" (") + QString::number(rank) + u')');
        Print(QStringLiteral("Elapsed of ") + result + QStringLiteral(" (") + QString::number(rank) + u')');
        if (CanoeSlalom())
            canoeSlalomScoreboardChar = u'C';
        TimingOutputs::Scoreboards().ResultToScoreboard(1, bib, rank, ResultTime(*comp, runNumber), 0, false);
    } else {
        Log(QStringLiteral("Finish ") + MT(timeMs) + QStringLiteral(" assigned to Bib ") + bib +
            QStringLiteral(" elapsed of ") + result);
        Print(QStringLiteral("Elapsed of ") + result);
    }
    Print(QString());
    MarkCompetitorChanged(*comp);
    emit RunFinished(bib);
    return false;
}

// ---------------------------------------------------------------------------------------------------------
// Undo and false start / finish

void XCTimingModel::Undo(bool start, bool fromFalse) {
    XCQueue& q = start ? startQueue : finishQueue;
    const QString bib = start ? (startDone.isEmpty() ? QString() : startDone.first().Bib)
                              : (finishDone.isEmpty() ? QString() : finishDone.first().Bib);
    if (bib.isEmpty() && (start ? startDone.isEmpty() : finishDone.isEmpty()))
        return;
    CompType* comp = Competitor(bib);
    if (!start && comp) {
        // Nothing left to take back (the same bib finished twice, the first undo already cleared the finish):
        // the queue and the run stay as they are, and the stale done row goes.
        const TimeType* run = RunOf(*comp);
        if (!run || (run->Finish == 0 && LastIntermediate(*run) == 0)) {
            Log(QStringLiteral("Finish assignment to bib ") + bib +
                QStringLiteral(" not undone, it has no finish or intermediate left"));
            finishDone.removeFirst();
            emit Changed();
            return;
        }
    }
    Log((start ? QStringLiteral("Start assignment to bib ") : QStringLiteral("Finish assignment to bib ")) + bib +
        QStringLiteral(" undone"));
    if (q.Empty())
        q.State = fromFalse ? XCQueueState::Bibs : XCQueueState::Times;
    XCQueueEntry entry;
    if (start) {
        // The time comes from the done row and not from the run, so it is available even when the
        // competitor is no longer found.
        const QString startText = startDone.first().StartText;
        if (comp) {
            TimeType& run = Run(*comp);
            run.Start = 0;
            run.Status = 3;
        }
        if (q.State == XCQueueState::Times) {
            QString t = startText;
            qint32 ms = 0;
            if (!TimeTextToMS(t, ms, false))
                ms = 0;
            entry.Time = ms;
        } else {
            entry.Bib = bib;
        }
        startDone.removeFirst();
    } else {
        qint32 back = 0;
        if (comp) {
            TimeType& run = Run(*comp);
            // The finish goes first, and only without one the latest intermediate. Repeated undos
            // thus walk back through the run in reverse order.
            if (run.Finish != 0) {
                back = run.Finish;
                run.Finish = 0;
            } else if (const int k = LastIntermediate(run); k > 0) {
                back = run.Int[k];
                run.Int[k] = 0;
            }
            // The run counts as DNF again, as it did after its start.
            run.Status = 2;
        }
        if (q.State == XCQueueState::Times)
            entry.Time = back;
        else
            entry.Bib = bib;
        finishDone.removeFirst();
    }
    if (q.State == XCQueueState::Times && entry.Time == 0) {
        // A time that cannot be read back is dropped and nothing is assigned.
        if (q.Empty())
            q.State = XCQueueState::Empty;
    } else {
        // Appending puts the entry back at the head, the place from which it was taken, so it is
        // the next to be paired.
        q.Entries.append(entry);
    }
    if (comp)
        MarkCompetitorChanged(*comp);
    if (!start) {
        FillLeaders();
        RunningTimeToScoreboard();
    }
    emit Changed();
}

void XCTimingModel::UndoStart() {
    Undo(true, calledFromFalseStart);
}

void XCTimingModel::UndoFinish() {
    Undo(false, calledFromFalseFinish);
}

// While times are waiting, the false impulse is the newest of them and has no bib yet, so dropping
// the top row is enough. Otherwise the last assignment is undone and its bib waits again. The flag
// carries this choice through UndoStart and must be cleared afterwards, or the next plain undo
// would return a bib too.
void XCTimingModel::FalseStart() {
    if (startQueue.State == XCQueueState::Times && !startQueue.Empty()) {
        RemoveStartQueueRow(true);
        return;
    }
    calledFromFalseStart = true;
    UndoStart();
    calledFromFalseStart = false;
}

void XCTimingModel::FalseFinish() {
    if (finishQueue.State == XCQueueState::Times && !finishQueue.Empty()) {
        RemoveFinishQueueRow(true);
        return;
    }
    calledFromFalseFinish = true;
    UndoFinish();
    calledFromFalseFinish = false;
}

// ---------------------------------------------------------------------------------------------------------
// Leaders, done lists, running times, penalties

QStringList XCTimingModel::ClassItems() const {
    // The leading blank sorts this item before the class names. FillLeaders trims the choice
    // before it compares, so the blank does no harm there.
    QStringList items{QStringLiteral(" All Classes")};
    QSet<QString> seen;
    for (int slot = 1; slot <= Race.NumComps; ++slot) {
        const QString& c = Race.Comp[slot].Class;
        if (!c.isEmpty() && !seen.contains(c)) {
            seen.insert(c);
            items << c;
        }
    }
    std::sort(items.begin(), items.end());
    return items;
}

void XCTimingModel::SetClassChoice(const QString& choice) {
    classChoice = choice;
    FillLeaders();
    emit Changed();
}

// Rebuilds the leaders for the chosen class, and returns at once while neither the results nor the
// choice have changed. LeaderPicked ends up as 1 for exactly the competitors in the list.
void XCTimingModel::FillLeaders() {
    const QString choice = classChoice.trimmed();
    if (leadersKey == ResultsKey() && leadersClass == choice)
        return;
    leadersKey = ResultsKey();
    leadersClass = choice;
    // Run 1 is ranked by itself, later runs by the final result. Rank makes the same choice, so
    // the times and the ranks in a row belong together.
    const int run = runNumber == 1 ? 1 : FinalRun;
    const bool all = choice == QStringLiteral("All Classes");
    struct Candidate {
        qint32 result;
        int slot;
    };
    QVector<Candidate> found;
    for (int slot = 1; slot <= Race.NumComps; ++slot) {
        CompType& comp = Race.Comp[slot];
        comp.LeaderPicked = 0;
        if (!all && comp.Class != choice)
            continue;
        const qint32 r = ResultTime(comp, run);
        // A result of 0 means that there is none, and it would otherwise sort to the front.
        if (r != 0)
            found.append({r, slot});
    }
    const int n = qMin<int>(found.size(), XCLeaderRows);
    // Only the rows to be shown are sorted. Equal results go by slot, which keeps their order the
    // same from one refresh to the next.
    std::partial_sort(found.begin(), found.begin() + n, found.end(), [](const Candidate& a, const Candidate& b) {
        return a.result != b.result ? a.result < b.result : a.slot < b.slot;
    });
    leaders.clear();
    for (int i = 0; i < n; ++i) {
        CompType& comp = Race.Comp[found[i].slot];
        comp.LeaderPicked = 1;
        XCRow row{comp.Bib,
                  ResultTimeText(comp, run) + QStringLiteral(" (") + QString::number(Rank(found[i].slot)) + u')',
                  CompetitorName(comp), comp.Class};
        if (NumIntermediates(comp) > 0) {
            const TimeType* t = RunOf(comp);
            const int k = t ? LastIntermediate(*t) : 0;
            row.Notes =
                QString::number(k) + (k == 1 ? QStringLiteral(" Intermediate") : QStringLiteral(" Intermediates"));
        }
        leaders.append(row);
    }
}

// Builds a done row from the present state of the run. A finished run shows its result and rank; a
// competitor with intermediates shows the latest split, such as "Int2=  1:23.4 (3)"; any other
// shows the result text without a rank.
XCRow XCTimingModel::FinishDoneRow(const QString& bib) const {
    int slot = 0;
    const CompType* comp = Competitor(bib, &slot);
    if (!comp)
        return XCRow{bib};
    XCRow row{bib, QString(), CompetitorName(*comp), comp->Class};
    const TimeType* run = RunOf(*comp);
    if (!run)
        return row;
    if (run->Status == 1) {
        row.Result = ResultTimeText(*comp, runNumber) + QStringLiteral(" (") + QString::number(Rank(slot)) + u')';
    } else if (NumIntermediates(*comp) > 0) {
        const int k = LastIntermediate(*run);
        // A split needs a start that lies before the intermediate. Otherwise the result cell stays
        // blank.
        if (k > 0 && run->Start != 0 && run->Start < run->Int[k]) {
            const QString code = QString::number(runNumber) + u'S' + QString::number(k) + u'0';
            row.Result = QStringLiteral("Int") + QString::number(k) + QStringLiteral("= ") +
                         PadLeft(IntermediateSplitText(*comp, code), 7) + QStringLiteral(" (") +
                         QString::number(IntermediateSplitRank(*comp, slot, code)) + u')';
        }
    } else {
        row.Result = ResultTimeText(*comp, runNumber);
    }
    return row;
}

void XCTimingModel::RefreshFinishDoneGrid() {
    for (XCRow& row : finishDone)
        row = FinishDoneRow(row.Bib);
}

void XCTimingModel::RefreshStartDoneGrid() {
    for (XCStartDone& row : startDone) {
        CompType* comp = Competitor(row.Bib);
        if (!comp)
            continue;
        const TimeType& run = Run(*comp);
        // Undo reads this text, so after a refresh it returns the start that the run holds now.
        row.StartText = MT(run.Start);
        row.Name = CompetitorName(*comp);
        row.Class = comp->Class;
    }
}

void XCTimingModel::ShowFinishQueueElapsed() {
    if (finishQueue.State != XCQueueState::Bibs)
        return;
    const qint32 now = NowMS();
    for (int i = finishQueue.Entries.size() - 1; i >= 0; --i) {
        XCQueueEntry& e = finishQueue.Entries[i];
        const CompType* comp = Competitor(e.Bib);
        const TimeType* run = comp ? RunOf(*comp) : nullptr;
        if (!comp) {
            e.Elapsed.clear();
            continue;
        }
        const qint32 start = run ? run->Start : 0;
        const qint32 penalty = run ? run->Penalty : 0;
        // Taking off the clock difference turns the PC's time into timer time. With now at
        // 36,065,000, a difference of 5,000, a start of 36,000,000 and a penalty of 2,000, the bib
        // shows 62 seconds.
        e.Elapsed = XCTimeText(now + penalty - start - sTimeDifference, 7, 0);
    }
}

// Makes the scoreboard count the time of the bib at the head of the finish queue, or clears the
// count when there is no such competitor. It has to be called after each change that can move the
// head or alter its penalty.
void XCTimingModel::RunningTimeToScoreboard() {
    if (!sbCount)
        return;
    const QString bib = FinishHeadBib();
    const CompType* comp = Competitor(bib);
    if (!comp) {
        TimingOutputs::Scoreboards().ClearScoreboardCount(1);
        return;
    }
    const TimeType* run = RunOf(*comp);
    const qint32 start = run ? run->Start : 0;
    const qint32 penalty = run ? run->Penalty : 0;
    // The same sum as in ShowFinishQueueElapsed, turned into a zero point on the PC clock. A start
    // of 36,000,000 with a penalty of 2,000 and a difference of 5,000 gives 36,003,000, and at
    // 36,065,000 the count stands at 62 seconds.
    TimingOutputs::Scoreboards().ScoreboardCountFrom(1, bib, start - penalty + sTimeDifference);
}

void XCTimingModel::AdjustPenalty(int seconds) {
    const QString bib = FinishHeadBib();
    CompType* comp = Competitor(bib);
    if (!comp)
        return;
    TimeType& run = Run(*comp);
    // The penalty is kept in milliseconds and does not fall below zero: taking 50 seconds from a
    // penalty of 2 leaves 0.
    run.Penalty = qMax(0, run.Penalty + seconds * 1000);
    MarkCompetitorChanged(*comp);
    RunningTimeToScoreboard();
    emit Changed();
}

QString XCTimingModel::CanoeBibLabel() const {
    const QString bib = FinishHeadBib();
    return Competitor(bib) ? QStringLiteral("Bib: ") + bib : QStringLiteral("Bib:");
}

QString XCTimingModel::CanoePenaltyLabel() const {
    const QString bib = FinishHeadBib();
    const CompType* comp = Competitor(bib);
    if (!comp)
        return QStringLiteral("Penalty:");
    const TimeType* run = RunOf(*comp);
    return QStringLiteral("Penalty: ") + QString::number(run ? run->Penalty / 1000 : 0);
}

// ---------------------------------------------------------------------------------------------------------
// Texts

QString XCTimingModel::QueueHeading(const XCQueue& q) {
    if (q.Empty())
        return QStringLiteral("empty");
    const int n = q.Count();
    const QString word = q.State == XCQueueState::Bibs ? QStringLiteral(" Comp") : QStringLiteral(" Time");
    // Gives texts such as "1 Comp" or "3 Times".
    return QString::number(n) + word + (n == 1 ? QString() : QStringLiteral("s"));
}

QStringList XCTimingModel::StartQueueHeadings() const {
    if (startQueue.State == XCQueueState::Times)
        return {QueueHeading(startQueue), QStringLiteral("Start Time"), QString(), QString(), QString()};
    // An empty queue also gets the bib headings. The number of columns must match what
    // StartQueueCells returns.
    return {QueueHeading(startQueue), QStringLiteral("  Bib"), QStringLiteral("  Name"), QStringLiteral(" Class"),
            QStringLiteral(" Notes")};
}

QStringList XCTimingModel::FinishQueueHeadings() const {
    if (finishQueue.State == XCQueueState::Times)
        return {QueueHeading(finishQueue), QStringLiteral("Finish Time"), QString(), QString(), QString(), QString()};
    return {QueueHeading(finishQueue), QStringLiteral("  Bib"),  QStringLiteral(" Elapsed"),
            QStringLiteral("  Name"),  QStringLiteral(" Class"), QStringLiteral(" Notes")};
}

QStringList XCTimingModel::StartQueueCells(int row) const {
    const XCQueue& q = startQueue;
    if (row < 1 || row > q.Count())
        return {QString(), QString(), QString(), QString(), QString()};
    const XCQueueEntry& e = q.Entries[row - 1];
    // Rows count from 1 with the newest on top, while the place counts from the head. With three
    // entries, row 1 shows place 3 and row 3 shows place 1, the next to be served.
    const QString place = QString::number(q.Count() + 1 - row);
    if (q.State == XCQueueState::Times)
        return {place, MT(e.Time), QString(), QString(), QString()};
    const CompType* comp = Competitor(e.Bib);
    if (!comp)
        return {place, e.Bib, QString(), QString(), QString()};
    const TimeType* run = RunOf(*comp);
    return {place, e.Bib, CompetitorName(*comp), comp->Class,
            run && run->Start != 0 ? QStringLiteral("Has a Start!") : QString()};
}

QStringList XCTimingModel::FinishQueueCells(int row) const {
    const XCQueue& q = finishQueue;
    if (row < 1 || row > q.Count())
        return {QString(), QString(), QString(), QString(), QString(), QString()};
    const XCQueueEntry& e = q.Entries[row - 1];
    const QString place = QString::number(q.Count() + 1 - row);
    if (q.State == XCQueueState::Times)
        return {place, MT(e.Time), QString(), QString(), QString(), QString()};
    const CompType* comp = Competitor(e.Bib);
    if (!comp)
        return {place, e.Bib, e.Elapsed, QString(), QString(), QString()};
    const TimeType* run = RunOf(*comp);
    QString note;
    // Intermediates alone bring no note, since a bib may wait here for its next time. With a
    // finish and two intermediates the note reads "Has Fin + 2 Int!".
    if (run && run->Finish != 0) {
        const int k = LastIntermediate(*run);
        note = k > 0 ? QStringLiteral("Has Fin + ") + QString::number(k) + QStringLiteral(" Int!")
                     : QStringLiteral("Has a Finish!");
    }
    return {place, e.Bib, e.Elapsed, CompetitorName(*comp), comp->Class, note};
}
