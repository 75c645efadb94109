/*
 * Runs single-course timing: impulses from a timer become start, finish, intermediate and
 * speed-trap times on competitors' runs. PollTick hands each queued impulse to StartReceived,
 * FinishReceived, IntermediateReceived or NetTimeReceived, which write into the competitor's Times
 * and move its bib between start line, onCourse, finished and trash. The onCourse slots stay
 * packed towards the highest slot, so the bottom slot holds whoever finishes next. Operator
 * actions edit the same lists under busyWorking, and changed competitors are marked so that cached
 * places, leaders and row texts are rebuilt. Show must set up this state before polling begins.
 */
#include "timing/SingleCourseModel.h"

#include "platform/Clock.h"
#include "platform/DebugLog.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "race/Defaults.h"
#include "race/GeneralLib.h"
#include "race/Lib.h"
#include "race/RaceHeader.h"
#include "race/Sort.h"
#include "race/TimingLogData.h"
#include "race/UndoLists.h"
#include "timerinput/Recorder.h"
#include "timerinput/TimerConnection.h"
#include "timerinput/TimerModels.h"
#include "timerinput/TimerSettings.h"
#include "timing/TimingHost.h"
#include "timing/TimingLogText.h"
#include "timing/TimingOutputs.h"
#include "timing/TimingSave.h"

#include <QDateTime>
#include <QLocale>
#include <algorithm>

namespace {
const char* const Unit = "SingleCourse";

QString MT(qint32 ms, int width, int decimals) {
    return MSToTimeText(ms, width, decimals);
}
QString P4(const QString& bib) {
    return PadRight(bib, 4);
}
QString RunText(int run) {
    return QStringLiteral("Run ") + QString::number(run);
}
// A bib is "F" + one letter A..Y.
bool ForerunnerLetterBib(const QString& bib, QChar& letter) {
    if (bib.size() != 2 || bib[0] != u'F')
        return false;
    letter = bib[1];
    return letter >= u'A' && letter <= u'Z';
}
} // namespace

// Slots 1 to 8 map to rows 0 to 7, slot 9 to row 9 and slot 10 to row 11, so rows 8 and 10 belong
// to no slot. A slot out of range gives -1.
int OnCourseGridRow(int slot) {
    static const int rows[OnCourseSlots] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 11};
    return slot >= 1 && slot <= OnCourseSlots ? rows[slot - 1] : -1;
}

// Inverse of OnCourseGridRow by search, so the row table exists in one place. Row 9 gives slot 9;
// a row without a slot, such as 8, gives 0, which callers treat as "not an on-course row".
int OnCourseSlotOfRow(int row) {
    for (int slot = 1; slot <= OnCourseSlots; ++slot)
        if (OnCourseGridRow(slot) == row)
            return slot;
    return 0;
}

// Reads back the number that RunText wrote: "Run 3" is cut after its first blank and gives 3.
// Without a blank it logs the case and returns 0, and callers must reject 0 because runs count
// from 1.
int RunFromText(const QString& text) {
    const qsizetype blank = text.indexOf(u' ');
    if (blank < 0) {
        WriteDebugLog(QString::fromLatin1(Unit), __LINE__, QStringLiteral("No space found in input string."));
        return 0;
    }
    return StrToIntSafe(text.mid(blank + 1));
}

SingleCourseModel::SingleCourseModel() : TimerSide(1) {}
SingleCourseModel::~SingleCourseModel() = default;

// ---------------------------------------------------------------------------------------------------------
// TimingScreen

QList<OnCourseRow> SingleCourseModel::OnCourseRows() const {
    // Rows come out bottom slot first, so the competitor next to finish leads the list, and empty
    // slots are left out.
    QList<OnCourseRow> rows;
    for (int slot = OnCourseSlots; slot >= 1; --slot)
        if (!onCourse[slot].Bib.isEmpty())
            rows.append(OnCourseRow{onCourse[slot].Bib, 1, RunningCell(slot)});
    return rows;
}

// ---------------------------------------------------------------------------------------------------------
// The timer side

void SingleCourseModel::CheckTimeForSpeedTrap(int channel, qint32 timeMs) {
    Recorder().CheckTimeForSpeedTrap(channel, timeMs, 0);
}

bool SingleCourseModel::NetTimeTimer() const {
    return IsNetTimeTimer(TimerSettings().Saved());
}

// The timer channel that gives a logical input under the single-course mapping: the impulse's own channel,
// which is what the speed-trap eyes are set up with.
int SingleCourseModel::TimerChannelOfInput(int input) const {
    // Searches the working settings for the first channel mapped to this input. If two channels
    // give the same input, the lower one wins; 0 means no channel gives it.
    const TimingDataType& data = TimerSettings().Working();
    for (int channel = 1; channel <= 16; ++channel)
        if (data.Map[1][channel] == input)
            return channel;
    return 0;
}

// ---------------------------------------------------------------------------------------------------------
// Helpers

void SingleCourseModel::Log(const QString& line) {
    AddToLog(line, true);
}

CompType* SingleCourseModel::Competitor(const QString& bib, int* index) const {
    return bibSlots.Find(bib, index);
}

CompType* SingleCourseModel::FindOrAdd(const QString& bib, int* index) {
    return bibSlots.FindOrAdd(bib, index);
}

// The pointer refers into comp.Times, so appending or removing a run can leave it dangling. Fetch
// it again after such a change.
TimeType* SingleCourseModel::LastRun(CompType& comp) const {
    return comp.Times.isEmpty() ? nullptr : &comp.Times.last();
}

qint64 SingleCourseModel::RunningSeconds(int slot) const {
    if (onCourse[slot].Bib.isEmpty())
        return 0;
    // Uses the monotonic clock, so setting the computer's clock does not disturb a running time.
    // The division drops the fraction: 12,900 ms gives 12 seconds.
    return (ClockMonotonicMS() - onCourse[slot].MonoStart) / 1000;
}

int SingleCourseModel::SlotOfBib(const QString& bib) const {
    // Empty slots have an empty bib, so without this test an empty argument would match the first
    // free slot and count as being on course.
    if (bib.isEmpty())
        return 0;
    for (int slot = OnCourseSlots; slot >= 1; --slot)
        if (onCourse[slot].Bib.compare(bib, Qt::CaseInsensitive) == 0)
            return slot;
    return 0;
}

bool SingleCourseModel::BibOnCourse(const QString& bib) const {
    return SlotOfBib(bib) != 0;
}

int SingleCourseModel::OnCourseCount() const {
    int n = 0;
    for (int slot = 1; slot <= OnCourseSlots; ++slot)
        if (!onCourse[slot].Bib.isEmpty())
            ++n;
    return n;
}

QString SingleCourseModel::FinishedBib(int row) const {
    return row >= 1 && row <= finished.size() ? finished[row - 1].Bib : QString();
}

// ---------------------------------------------------------------------------------------------------------
// List operations

void SingleCourseModel::AddToOnCourse(const QString& bib, int run, qint64 monoStart) {
    // Takes the highest-numbered free slot. With slots 10 and 9 occupied, a new starter gets slot
    // 8, which keeps the slots packed and in start order from the bottom up. With no free slot
    // nothing is added, so callers check TopOccupied first.
    for (int slot = OnCourseSlots; slot >= 1; --slot) {
        if (onCourse[slot].Bib.isEmpty()) {
            onCourse[slot] = OnCourseSlot{bib, RunText(run), monoStart};
            return;
        }
    }
}

void SingleCourseModel::RemoveFromOnCourse(const QString& bib) {
    const int found = SlotOfBib(bib);
    if (found == 0)
        return;
    // Closes the gap by moving every lower-numbered slot one place down. Removing slot 9 moves
    // slot 8 into 9, 7 into 8 and so on, and slot 1 becomes free. Later code relies on there being
    // no holes between occupied slots.
    for (int slot = found; slot >= 2; --slot)
        onCourse[slot] = onCourse[slot - 1];
    onCourse[1] = OnCourseSlot{};
}

void SingleCourseModel::InsertFinished(const QString& bib, const QString& runText) {
    // The newest finisher goes to the front, so FinishedBib(1) is the last finisher, which
    // FalseFinish and the finisher swap depend on. Rows beyond FinishedRowsMax drop off the old
    // end.
    finished.prepend(FinishedRow{bib, runText});
    if (finished.size() > FinishedRowsMax)
        finished.resize(FinishedRowsMax);
}

void SingleCourseModel::RemoveFromFinished(const QString& bib) {
    for (int i = 0; i < finished.size(); ++i) {
        if (finished[i].Bib.compare(bib, Qt::CaseInsensitive) == 0) {
            finished.remove(i);
            break;
        }
    }
    // Done even when no row matched. Callers that want the bib shown again must queue it after
    // this call, as FinishReceived and SetDNF do.
    TimingOutputs::DigitalScoreboards().DSRemoveFromQueue(bib);
}

void SingleCourseModel::AddToTrash(const QString& bib) {
    CompType* comp = Competitor(bib);
    if (!comp)
        return;
    // The last run gets the DNF, and the row stores that run's number so UndoDNF can find the same
    // run later. A competitor without runs still gets a row, reading "Run 0", which UndoDNF
    // refuses.
    if (TimeType* run = LastRun(*comp))
        run->Status = StatusDNF;
    trash.prepend(TrashRow{bib, RunText(TimeEntryCount(*comp)), CompetitorName(*comp)});
    MarkCompetitorChanged(*comp);
}

void SingleCourseModel::RemoveFromTrash(const QString& bib) {
    for (int i = 0; i < trash.size(); ++i) {
        if (trash[i].Bib.compare(bib, Qt::CaseInsensitive) == 0) {
            trash.remove(i);
            return;
        }
    }
}

// ---------------------------------------------------------------------------------------------------------
// Life of the screen

void SingleCourseModel::Show() {
    BusyGuard busy(busyWorking);
    UndoListClear(SingleFalseStartUndo);
    UndoListClear(SingleFalseFinishUndo);
    // Without a timer set up the screen works in practice mode, where PracticeStart and
    // PracticeFinish act on the computer's clock.
    practiceMode = !TimerSet();
    netTimesShown = NetTimeTimer();
    for (int slot = 1; slot <= OnCourseSlots; ++slot)
        onCourse[slot] = OnCourseSlot{};
    finished.clear();
    trash.clear();
    leaders.clear();
    // Marks the leaders list as not built yet, so the next RefreshLeaders compares unequal and
    // builds it.
    leadersKey = -1;
    refreshCounter = 0;
    startBibKeep = QStringLiteral("FA");
    startCell = startBibKeep;
    FindOrAdd(startBibKeep);
    Log(QString());
    Log(DateTimeText(ClockNow()) + QStringLiteral(" Starting Timing - Single Course"));
    Log(QString());
    practiceRuns.clear();
    startTyping = false;
    // After an unclean end the competitors who were on course come back, in start order, the longest first.
    for (const OnCourseRun& run : TimingSave::ScreenOpened(Kind())) {
        // Stop when the slots are full; AddToOnCourse would drop the remaining runs without a
        // word.
        if (TopOccupied())
            break;
        // The saved start is a system time, so it is converted to the monotonic clock that
        // RunningSeconds measures with. Adding the longest run first puts it in the bottom slot,
        // where the next finish goes.
        AddToOnCourse(run.Bib, run.Run, MonoFromSystemStart(run.SystemStart));
    }
    if (BottomOccupied())
        UpdateScoreboardCount();
    // Take over the recorder's sequence and empty the queue before polling is switched on, so
    // impulses that arrived before the screen opened are not applied to its competitors.
    timeSequence = Recorder().TimeSequence;
    EmptyQueue();
    polling = true;
    bibToDak.clear();
    timeDakBibFinished = 0;
    if (leadersVisible)
        RefreshLeaders();
    emit Changed();
}

bool SingleCourseModel::CanClose() const {
    // Closing is refused only while polling runs and someone is on course. Close does not test
    // this itself, so the caller has to ask first.
    return !(polling && BottomOccupied());
}

void SingleCourseModel::Close() {
    // Polling ends first, so no tick is due to add times while forerunners are taken out and the
    // saved state is closed.
    polling = false;
    TakeOutForerunners();
    TimingSave::ScreenClosed();
    emit Changed();
}

void SingleCourseModel::PollTick() {
    PollImpulses(
        Unit, __LINE__,
        [this](const QueuedImpulse& i) {
            if (i.Channel == 1) {
                // A start impulse may carry a bib. An empty text or "0" means none was sent, and
                // then whoever is already on the start line gets the start.
                const QString sent = i.Bib.trimmed();
                if (!sent.isEmpty() && sent != QStringLiteral("0") && FindOrAdd(sent))
                    PutOnStartLine(sent);
                StartReceived(timeSequence, i.TimeMs, i.PcTimeMs);
            } else if (i.Channel == 2) {
                FinishReceived(timeSequence, i.TimeMs);
            } else if (i.Channel >= 3 && i.Channel <= 8) {
                // Channels 3 to 8 are intermediates 1 to 6, so channel 5 is intermediate 3.
                IntermediateReceived(timeSequence, i.TimeMs, i.Channel - 2);
            } else if (i.Channel > 1000) {
                // Net times carry the bib inside the channel number: channel 1042 is bib 42.
                NetTimeReceived(i.Channel - 1000, i.TimeMs);
            }
            // With the counter at 2 the next FinishedRedrawDue(true) reports a redraw at once,
            // instead of waiting for its regular turn.
            refreshCounter = 2;
        },
        [this] {
            DakFollow();
            CheckMaximumTimes();
            // Covers a shown competitor who waits on the start line, which DakFollow skips because
            // it sends only for bibs on course. Both share timeToDak, so together they send at
            // most once a second; run 0 is passed since no run is under way.
            if (!bibToDak.isEmpty() && bibToDak == startBibKeep && ClockMonotonicMS() >= timeToDak + 1000) {
                TimingOutputs::Dak().CompToDak(bibToDak, 0);
                timeToDak = ClockMonotonicMS();
            }
            if (leadersVisible)
                RefreshLeaders();
        },
        [this] { emit Changed(); });
}

void SingleCourseModel::SecondTick() {
    UndoListTick(SingleFalseStartUndo);
    UndoListTick(SingleFalseFinishUndo);
}

void SingleCourseModel::DakFollow() {
    if (bibToDak.isEmpty())
        return;
    // After a finish the result stays on the display for dakFreezeTime seconds. Then the display
    // moves on to the competitor in the bottom slot, or to the starter when the course is empty.
    // Zero in timeDakBibFinished means no freeze is running.
    if (timeDakBibFinished != 0 && ClockMonotonicMS() > timeDakBibFinished + qint64(dakFreezeTime) * 1000) {
        bibToDak = BottomOccupied() ? onCourse[OnCourseSlots].Bib : startBibKeep;
        timeDakBibFinished = 0;
    }
    const int slot = SlotOfBib(bibToDak);
    if (slot != 0 && ClockMonotonicMS() >= timeToDak + 1000) {
        if (CompType* comp = Competitor(bibToDak)) {
            TimingOutputs::Dak().CompToDak(bibToDak, TimeEntryCount(*comp));
            timeToDak = ClockMonotonicMS();
        }
    }
}

// The maximum time is decided here, once a tick, never while a row is drawn; the slots are looked at in the
// order the rows are drawn, from the top slot down.
void SingleCourseModel::CheckMaximumTimes() {
    // Zero means no maximum is set.
    if (maximumTime <= 0)
        return;
    QStringList over;
    // Compares whole seconds, so with a maximum of 90,000 ms the run is ended when the clock reads
    // 91 seconds, not at 90.
    for (int slot = 1; slot <= OnCourseSlots; ++slot)
        if (!onCourse[slot].Bib.isEmpty() && maximumTime / 1000 < RunningSeconds(slot))
            over << onCourse[slot].Bib;
    // The bibs are collected first because SetDNF removes from the course and shifts the slots.
    // Doing it inside the loop above would change the slots while they are being walked.
    for (const QString& bib : over)
        SetDNF(bib);
}

// ---------------------------------------------------------------------------------------------------------
// Impulses

void SingleCourseModel::StartReceived(qint32 seq, qint32 timeMs, qint32 pcTimeMs) {
    // With slot 1 taken there is no room left. The refusal comes before a run is added, so the
    // competitor does not get a run that appears nowhere on the screen.
    if (TopOccupied()) {
        Log(QStringLiteral("Start ") + MT(timeMs, 12, 3) + QStringLiteral(" not assigned, too many on course"));
        return;
    }
    const QString bib = startBibKeep;
    if (BibOnCourse(bib)) {
        // Starting a competitor who is still on course would take the running run away from it.
        Log(QStringLiteral("Start ") + MT(timeMs, 12, 3) + QStringLiteral(" not assigned, bib ") + bib +
            QStringLiteral(" already on course"));
        // The start line must not keep a competitor who is on course: every later start would be refused.
        PutOnStartLine(NextFreeStarter(bib));
        return;
    }
    CompType* comp = FindOrAdd(bib);
    if (!comp) {
        Log(QStringLiteral("Start ") + MT(timeMs, 12, 3) + QStringLiteral(" not assigned, no competitor on the start"));
        return;
    }
    // The run must exist before the start line moves on, because the steps below read its number
    // and then write into the last entry.
    AddTimeEntry(*comp);
    const int n = TimeEntryCount(*comp);
    Log(QStringLiteral("Start ") + MT(timeMs, 12, 3) + QStringLiteral(" bib ") + P4(bib) + QStringLiteral(" run ") +
        QString::number(n));
    {
        // While the operator types the next bib, the start does not touch the typed text.
        const QString typed = startCell;
        // NextStartBib may return an empty text, for example when the bib is not in the list.
        // StartLineCheck then keeps the old starter, and the next start impulse is refused and
        // moves the line on through NextFreeStarter.
        startCell = NextStartBib(bib);
        StartLineCheck();
        if (startTyping)
            startCell = typed;
    }
    comp = Competitor(bib); // the start-line check may have added a competitor
    TimeType& run = comp->Times.last();
    // A started run counts as DNF until a finish arrives, so a competitor who never reaches the
    // finish needs no further step to get the right status.
    run.Status = StatusDNF;
    run.Start = timeMs;
    // Keeps the computer's time next to the timer's time. Running times and the scoreboard count
    // come from this one, results from Start and Finish.
    run.SystemStart = pcTimeMs;
    if (practiceMode)
        practiceRuns.append(PracticeRun{bib, n, timeMs});
    // A competitor who starts again leaves the DNF list, so the bib is not listed there and on
    // course together.
    RemoveFromTrash(bib);
    SetTimeAction(seq, QStringLiteral("Start  to ") + bib);
    AddToOnCourse(bib, n, MonoFromSystemStart(pcTimeMs));
    // The scoreboard counts for the bottom slot, so a new starter changes it only when the course
    // was empty before.
    if (OnCourseCount() == 1)
        UpdateScoreboardCount();
    CheckTimeForSpeedTrap(TimerChannelOfInput(1), timeMs);
    MarkCompetitorChanged(*comp);
}

void SingleCourseModel::FinishReceived(qint32 seq, qint32 timeMs) {
    // Finishes are matched by order, not by bib: the bottom slot takes the impulse. With nobody
    // there the time is logged and dropped.
    if (!BottomOccupied()) {
        Log(QStringLiteral("Finish at ") + MT(timeMs, 12, 3) + QStringLiteral(" not assigned, nobody on course"));
        return;
    }
    // Passed on while the finisher still holds the bottom slot, since FirstOnCourseTaking can only
    // find competitors who are on course.
    CheckTimeForSpeedTrap(TimerChannelOfInput(2), timeMs);
    const QString bib = onCourse[OnCourseSlots].Bib;
    int index = 0;
    CompType* comp = Competitor(bib, &index);
    if (!comp || comp->Times.isEmpty()) {
        Log(QStringLiteral("Finish at ") + MT(timeMs, 12, 3) + QStringLiteral(" not assigned, bib ") + bib +
            QStringLiteral(" has no run"));
        return;
    }
    TimeType& run = comp->Times.last();
    const int n = TimeEntryCount(*comp);
    // Guards against impulses that come too early. With a minimum of 20,000 ms, a finish 15,000 ms
    // after the start is logged and ignored, and the competitor stays on course to take the next
    // one. A minimum of 0 switches the test off.
    if (minimumTime != 0 && minimumTime > timeMs - run.Start) {
        Log(QStringLiteral("Finish ") + MT(timeMs, 12, 3) + QStringLiteral(" ignored, elapsed (") +
            TrimText(MT(timeMs - run.Start, 12, 2)) + QStringLiteral(") less than minimum of ") +
            TrimText(MT(minimumTime, 12, 2)));
        return;
    }
    run.Finish = timeMs;
    SetTimeAction(seq, QStringLiteral("Finish  to ") + bib);
    // A disqualification given while the competitor was on course survives the finish.
    if (run.Status != StatusDSQ)
        run.Status = StatusFinished;
    // Must be read before RemoveFromOnCourse, which overwrites the bottom slot with the one above
    // it.
    const QString runText = onCourse[OnCourseSlots].RunText;
    RemoveFromOnCourse(bib);
    // An earlier row of the same bib is dropped first, so the finished list holds one row per
    // competitor, showing the latest run.
    RemoveFromFinished(bib);
    InsertFinished(bib, runText);
    Log(QStringLiteral("Finish ") + MT(run.Finish, 12, 3) + QStringLiteral(" bib ") + P4(bib) +
        QStringLiteral(" run ") + QString::number(n));
    Log(QStringLiteral("Elapsed bib ") + bib + QStringLiteral(" run ") + QString::number(n) + u' ' +
        MT(ResultTime(*comp, n), 12, 2));
    // Marked changed first: the places below are those of the race with this finish.
    MarkCompetitorChanged(*comp);
    // The place is computed through the callback, so ResultWithPlaceText can ask for it when it
    // needs one.
    const auto withPlace = [&](int r) {
        return ResultWithPlaceText(*comp, r, [&] { return PlaceOf(*comp, index, r); });
    };
    if (TimingOutputs::TimerPrinter().IsAPrintingTimer()) {
        TimingOutputs::TimerPrinter().SendToPrinter(P4(bib) + PadRight(CompetitorName(*comp), 20));
        for (int i = 1; i <= n; ++i)
            TimingOutputs::TimerPrinter().SendToPrinter(QStringLiteral("     Run") + IntToStrWidth(i, 2) +
                                                        withPlace(i));
        // With more than two runs the final result gets a line of its own after the single runs.
        if (n > 2)
            TimingOutputs::TimerPrinter().SendToPrinter(QStringLiteral("Final Rslt") + withPlace(FinalRun));
        TimingOutputs::TimerPrinter().SendToPrinter(QString());
    }
    const bool worldCup = TimerSettings().Saved().SBWC;
    // With SBWC set, the result of a second or later run is held back here and only the combined
    // result below is sent.
    if (!(worldCup && n > 1))
        TimingOutputs::Scoreboards().ResultToScoreboard(1, bib, PlaceOf(*comp, index, n), ResultTime(*comp, n), 0,
                                                        false);
    const qint32 final = ResultTime(*comp, FinalRun);
    // With two boards the final result goes to board 2 and the run stays on board 1. With any
    // other number the final follows on board 1, unless SBOnly2ndRun holds it back. A final of 0
    // means there is none yet.
    if (TimingOutputs::Scoreboards().NumberOfBoards() == 2) {
        if (final != 0)
            TimingOutputs::Scoreboards().ResultToScoreboard(2, bib, PlaceOf(*comp, index, FinalRun), final, 0, false);
    } else if (final != 0 && !TimingOutputs::Scoreboards().SBOnly2ndRun()) {
        TimingOutputs::Scoreboards().ResultToScoreboard(1, bib, PlaceOf(*comp, index, FinalRun), final, 0, false);
    }
    // The next competitor has moved into the bottom slot, so the running count must switch to that
    // run or be cleared.
    UpdateScoreboardCount();
    if (TimingOutputs::DigitalScoreboards().DSTimingShowing())
        TimingOutputs::DigitalScoreboards().DSAddToQueue(bib);
    // Starts the freeze that DakFollow waits out before it moves to another competitor.
    if (bib == bibToDak)
        timeDakBibFinished = ClockMonotonicMS();
}

CompType* SingleCourseModel::FirstOnCourseTaking(const std::function<bool(const OnCourseSlot&, const TimeType&)>& takes,
                                                 QString& bib, TimeType*& run) const {
    // Goes from the bottom slot upwards and stops at the first run that the test accepts. Because
    // the bottom holds the earliest starter, an impulse goes to the competitor longest on course
    // who still lacks that time. On failure bib and run are left untouched.
    for (int slot = OnCourseSlots; slot >= 2; --slot) {
        CompType* comp = Competitor(onCourse[slot].Bib);
        if (!comp || comp->Times.isEmpty() || !takes(onCourse[slot], comp->Times.last()))
            continue;
        bib = onCourse[slot].Bib;
        run = &comp->Times.last();
        return comp;
    }
    return nullptr;
}

void SingleCourseModel::IntermediateReceived(qint32 seq, qint32 timeMs, int m) {
    const qint32 minimum = Race.Intermediates.IntermediateMinTime[m];
    QString bib;
    TimeType* run = nullptr;
    if (CompType* comp = FirstOnCourseTaking(
            [&](const OnCourseSlot&, const TimeType& r) {
                // The minimum is in whole seconds and must be exceeded: with 20, an elapsed 20,999
                // ms counts as 20 and is refused, 21,000 ms is taken. A missed intermediate is
                // stored as -1, which is not 0, so that competitor is passed over.
                return r.Int[m] == 0 && (minimum == 0 || (timeMs - r.Start) / 1000 > minimum);
            },
            bib, run)) {
        run->Int[m] = timeMs;
        SetTimeAction(seq, QStringLiteral("Int ") + QString::number(m) + QStringLiteral(" to bib ") + bib);
        Log(QStringLiteral("Bib ") + P4(bib) + QStringLiteral(" intermediate ") + QString::number(m) + u' ' +
            MT(timeMs, 15, 3) + QStringLiteral(" run ") + QString::number(TimeEntryCount(*comp)));
        MarkCompetitorChanged(*comp);
        return;
    }
    Log(QStringLiteral("Intermediate ") + QString::number(m) + QStringLiteral(" at ") + MT(timeMs, 15, 3) +
        QStringLiteral(" not assigned"));
    // The impulse is still reported as unused, so its sequence number has an outcome like every
    // assigned one.
    SetTimeAction(seq, QStringLiteral("Int ") + QString::number(m) + QStringLiteral(" not used"));
}

void SingleCourseModel::NetTimeReceived(int bibNumber, qint32 timeMs) {
    const QString bib = QString::number(bibNumber);
    CompType* comp = FindOrAdd(bib);
    if (!comp)
        return;
    const int r = netTimeRun;
    // Net times can arrive for a run the competitor does not have yet. Entries are added until run
    // r exists; for run 2 and a new competitor that makes two, the first left without a time.
    while (TimeEntryCount(*comp) < r)
        AddTimeEntry(*comp);
    TimeType& run = comp->Times[r - 1];
    // Both lists are cleared of this bib first, so a repeated or corrected net time replaces the
    // old row instead of adding a second.
    RemoveFromTrash(bib);
    RemoveFromFinished(bib);
    // A time of -1 reports a DNF instead of a result.
    if (timeMs == -1) {
        run.Status = StatusDNF;
        trash.prepend(TrashRow{bib, RunText(r), CompetitorName(*comp)});
        Log(QStringLiteral("DNF bib ") + P4(bib) + QStringLiteral(" run ") + QString::number(r));
    } else {
        // The timer sent only the elapsed time, so a start and finish are made up whose difference
        // is exactly that: 52,340 becomes start 1 and finish 52,341. Start is not 0, because 0
        // stands for "no start" elsewhere, as in UndoDNF.
        run.Start = 1;
        run.Finish = timeMs + 1;
        run.Status = StatusFinished;
        InsertFinished(bib, RunText(r));
        Log(QStringLiteral("Elapsed ") + MT(ResultTime(*comp, r), 8, 3) + QStringLiteral(" bib ") + P4(bib) +
            QStringLiteral(" run ") + QString::number(r));
    }
    MarkCompetitorChanged(*comp);
}

int SingleCourseModel::IntermediateOfTrap(int trap) {
    const TimingDataType& data = TimerSettings().Saved();
    const int channel = data.STStart[trap];
    // A trap whose start has no channel from 1 to 16 belongs to no intermediate. The test also
    // keeps the index into Map within range.
    if (channel < 1 || channel > 16)
        return 0;
    const int input = data.Map[1][channel];
    // Inputs 1 and 2 are start and finish, so input 5 is intermediate 3. A trap that begins at the
    // start or finish gives 0, and SpeedTrapStart then applies no minimum time.
    return input > 2 ? input - 2 : 0;
}

// Goes the other way from IntermediateOfTrap: from an intermediate to its channel and on to the
// trap starting there. It reads the working settings and gives 0 when there is no such trap.
int SingleCourseModel::TrapOfIntermediate(int intermediate) {
    const int numST = Race.Intermediates.NumST;
    if (numST < 1)
        return 0;
    const TimingDataType& data = TimerSettings().Working();
    int channels = 16;
    // Looks only at the inputs the chosen timer has, at most 16, so mappings beyond its last input
    // are not considered.
    if (data.Index >= 0 && data.Index < ExternalTimerCount)
        channels = std::min(16, int(ExternalTimers()[data.Index].MaxInputs));
    for (int channel = 1; channel <= channels; ++channel) {
        if (data.Map[1][channel] != intermediate + 2)
            continue;
        // If several traps start on this channel the highest number wins. Only the first channel
        // mapped to the intermediate counts; without a trap there the search ends with 0.
        for (int trap = std::min(numST, 3); trap >= 1; --trap)
            if (data.STStart[trap] == channel)
                return trap;
        return 0;
    }
    return 0;
}

void SingleCourseModel::SpeedTrapStartReceived(int k, qint32 timeMs) {
    Guarded(Unit, __LINE__, [&] { SpeedTrapStart(k, timeMs); });
    emit Changed();
}

void SingleCourseModel::SpeedTrapEndReceived(int k, qint32 timeMs) {
    Guarded(Unit, __LINE__, [&] { SpeedTrapEnd(k, timeMs); });
    emit Changed();
}

void SingleCourseModel::SpeedTrapStart(int k, qint32 timeMs) {
    if (k < 1 || k > 3)
        return;
    // A trap start that doubles as an intermediate uses that intermediate's minimum time.
    const int i = IntermediateOfTrap(k);
    const qint32 minimum = i == 0 ? 0 : Race.Intermediates.IntermediateMinTime[i];
    QString bib;
    TimeType* run = nullptr;
    if (CompType* comp = FirstOnCourseTaking(
            [&](const OnCourseSlot&, const TimeType& r) {
                // Here the minimum is turned into milliseconds, so with 20 seconds a time 20,001
                // ms after the start is already taken. The 64-bit product cannot overflow for
                // large settings.
                return r.StartOfSpeed[k] == 0 && (minimum == 0 || qint64(minimum) * 1000 < timeMs - r.Start);
            },
            bib, run)) {
        run->StartOfSpeed[k] = timeMs;
        MarkCompetitorChanged(*comp);
        Log(QStringLiteral("Bib ") + P4(bib) + QStringLiteral(" start of speed trap ") + QString::number(k) + u' ' +
            MT(timeMs, 15, 3) + QStringLiteral(" run ") + QString::number(TimeEntryCount(*comp)));
        return;
    }
    Log(QStringLiteral("Start of speed trap ") + QString::number(k) + QStringLiteral(" at ") + MT(timeMs, 15, 3) +
        QStringLiteral(" not assigned"));
}

void SingleCourseModel::SpeedTrapEnd(int k, qint32 timeMs) {
    if (k < 1 || k > 3)
        return;
    QString bib;
    TimeType* found = nullptr;
    if (CompType* comp = FirstOnCourseTaking(
            [&](const OnCourseSlot& slot, const TimeType& r) {
                // An end time needs a start of the same trap without an end, so it goes to the
                // earliest starter who is inside the trap.
                return !slot.RunText.isEmpty() && r.StartOfSpeed[k] != 0 && r.EndOfSpeed[k] == 0;
            },
            bib, found)) {
        TimeType& run = *found;
        // Stored before the check because SpeedText and SpeedTrapSpeed work from the run itself.
        // If the speed turns out to be outside the limits, the value is taken back below.
        run.EndOfSpeed[k] = timeMs;
        const QString n = QString::number(TimeEntryCount(*comp));
        Log(QStringLiteral("Bib ") + P4(bib) + QStringLiteral(" end  of speed trap ") + QString::number(k) + u' ' +
            MT(timeMs, 15, 3) + QStringLiteral(" run ") + n);
        Log(QStringLiteral("Bib ") + P4(bib) + QStringLiteral(" speed ") + QString::number(k) + QStringLiteral(" = ") +
            SpeedText(run, k));
        const double s = SpeedTrapSpeed(run, k);
        const qint32 minSpeed = Race.Intermediates.STMinSpeed[k];
        const qint32 maxSpeed = Race.Intermediates.STMaxSpeed[k];
        // Setting the end back to 0 leaves the trap open, so a later impulse can still close it. A
        // limit below 1 is switched off, for the minimum and the maximum alike.
        if (minSpeed >= 1 && s < minSpeed) {
            run.EndOfSpeed[k] = 0;
            Log(QStringLiteral("Bib ") + P4(bib) + QStringLiteral(" end of speed removed, speed below min (") +
                QString::number(minSpeed) + u')');
        } else if (maxSpeed >= 1 && s > maxSpeed) {
            run.EndOfSpeed[k] = 0;
            Log(QStringLiteral("Bib ") + P4(bib) + QStringLiteral(" end of speed removed, speed above max (") +
                QString::number(maxSpeed) + u')');
        }
        return;
    }
    Log(QStringLiteral("End of speed trap ") + QString::number(k) + QStringLiteral(" at ") + MT(timeMs, 15, 3) +
        QStringLiteral(" not assigned"));
}

void SingleCourseModel::PracticeStart() {
    if (!practiceMode || busyWorking)
        return;
    BusyGuard busy(busyWorking);
    const qint32 now = NowMS();
    // The practice time is cut to full seconds, 45,678 ms becoming 45,000, while the uncut value
    // is kept as the system start for the running clock. Sequence 0 is passed since no timer
    // impulse stands behind it.
    StartReceived(0, now / 1000 * 1000, now);
    emit Changed();
}

void SingleCourseModel::PracticeFinish() {
    if (!practiceMode || busyWorking)
        return;
    BusyGuard busy(busyWorking);
    FinishReceived(0, NowMS() / 1000 * 1000);
    emit Changed();
}

// Proposes the bib that follows this one, without looking at who is on course; NextFreeStarter
// adds that test. An empty result means there is no proposal.
QString SingleCourseModel::NextStartBib(const QString& bib) const {
    QChar letter;
    const bool lettered = ForerunnerLetterBib(bib, letter);
    // Forerunners follow the alphabet: FC is followed by FD, and FZ goes back to FA.
    if (lettered && letter < u'Z')
        return QStringLiteral("F") + QChar(letter.unicode() + 1);
    if (lettered)
        return QStringLiteral("FA");
    if (!RaceHeader.AutoAssignBibButton)
        return QStringLiteral("FA");
    int index = 0;
    if (!FindCompetitor(bib, index))
        return QString();
    if (index >= 1 && index <= Race.NumComps) {
        // Follows the order of the competitor list and wraps round: in a list of 40, slot 40 is
        // followed by slot 1.
        const int next = index >= Race.NumComps ? 1 : index + 1;
        return Race.Comp[next].Bib;
    }
    return QString();
}

// ---------------------------------------------------------------------------------------------------------
// Scoreboard running time

void SingleCourseModel::UpdateScoreboardCount() {
    // An empty bottom slot means nobody is on course, because the slots are packed towards the
    // bottom.
    if (!BottomOccupied()) {
        TimingOutputs::Scoreboards().ClearScoreboardCount(1);
        return;
    }
    const OnCourseSlot& bottom = onCourse[OnCourseSlots];
    CompType* comp = Competitor(bottom.Bib);
    if (!comp)
        return;
    // The run number comes from the slot's text, so the count follows the run that is under way.
    // Numbers outside the competitor's runs are refused before they index Times.
    const int n = RunFromText(bottom.RunText);
    if (n < 1 || n > TimeEntryCount(*comp))
        return;
    const qint32 systemStart = comp->Times[n - 1].SystemStart;
    const qint32 run1 = ResultTime(*comp, 1);
    // With SBWC set, later runs count on from the first run's time. With a first run of 50,000 ms
    // and a start at 1,000,000, the count begins from 950,000, so the board shows 50 seconds at
    // the start and the running total after that.
    if (TimerSettings().Saved().SBWC && TimeEntryCount(*comp) > 1 && run1 > 0)
        TimingOutputs::Scoreboards().ScoreboardCountFrom(1, bottom.Bib, systemStart - run1);
    else
        TimingOutputs::Scoreboards().ScoreboardCountFrom(1, bottom.Bib, systemStart);
}

// ---------------------------------------------------------------------------------------------------------
// Operator actions

void SingleCourseModel::PutOnStartLine(const QString& bib) {
    const QString typed = startCell;
    // The starter is set before the check, so an empty or refused bib still replaces the previous
    // one: StartLineCheck then falls back to this value and not to the old starter.
    startBibKeep = bib;
    startCell = bib;
    StartLineCheck();
    if (startTyping)
        startCell = typed; // the operator's entry stays for the next starter
}

void SingleCourseModel::StartLineKey(QChar c, bool backspace) {
    // The first key begins a new entry and wipes the bib shown. From then on startTyping protects
    // the typed text from starts that arrive meanwhile.
    if (!startTyping) {
        startTyping = true;
        startCell.clear();
    }
    if (backspace)
        startCell.chop(1);
    else if (c.isLetterOrNumber())
        startCell += c.toUpper();
    emit Changed();
}

void SingleCourseModel::StartLineConfirm(const QString& cellText) {
    // While typing, startCell already holds the entry from StartLineKey, so the text passed in is
    // used only when no typing was under way.
    if (!startTyping)
        startCell = cellText;
    startTyping = false;
    StartLineCheck();
}

QString SingleCourseModel::NextFreeStarter(const QString& bib) const {
    QString next = bib;
    // NextStartBib can run in a circle, through the list or through FA to FZ. The bound of one
    // pass over the list plus the alphabet ends the search when everybody on the circle is on
    // course.
    for (int step = 0; step <= Race.NumComps + 26; ++step) {
        next = NextStartBib(next);
        if (next.isEmpty())
            break;
        if (!BibOnCourse(next))
            return next;
    }
    // Falls back to the first forerunner not on course. If all are on course the empty result
    // clears the start line, and the next start is logged as not assigned.
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const QString forerunner = QStringLiteral("F") + QLatin1Char(letter);
        if (!BibOnCourse(forerunner))
            return forerunner;
    }
    return QString();
}

void SingleCourseModel::StartLineCheck() {
    BusyGuard busy(busyWorking);
    const QString typed = startCell.trimmed().toUpper();
    // A typed bib that is not in the list is added as a competitor. If that fails or the cell is
    // empty, the starter stays and the cell shows it again. FindOrAdd may change the list, so
    // pointers to competitors must be fetched again afterwards.
    if (!typed.isEmpty() && FindOrAdd(typed))
        startBibKeep = typed;
    startCell = startBibKeep;
    emit Changed();
}

void SingleCourseModel::SetDNF(const QString& bib) {
    RemoveFromTrash(bib); // a DNF given twice stays one row
    AddToTrash(bib);
    Log(QStringLiteral("DNF bib ") + bib);
    // A DNF can be given from the on-course or the finished list, so the bib is taken out of both;
    // the call for a list without it changes no row.
    RemoveFromOnCourse(bib);
    RemoveFromFinished(bib);
    // Must come after RemoveFromFinished, which takes the bib out of the scoreboard queue.
    if (TimingOutputs::DigitalScoreboards().DSTimingShowing())
        TimingOutputs::DigitalScoreboards().DSAddToQueue(bib);
    UpdateScoreboardCount();
    if (TimingOutputs::TimerPrinter().IsAPrintingTimer()) {
        if (CompType* comp = Competitor(bib)) {
            TimingOutputs::TimerPrinter().SendToPrinter(P4(bib) + PadRight(CompetitorName(*comp), 20));
            TimingOutputs::TimerPrinter().SendToPrinter(QStringLiteral("   ") +
                                                        OrdinalSuffix(QString::number(TimeEntryCount(*comp))) +
                                                        QStringLiteral(" Run   DNF"));
            TimingOutputs::TimerPrinter().SendToPrinter(QString());
        }
    }
}

void SingleCourseModel::CompMenuAction(CompMenuCode code, MenuGrid grid, int row, const QString& clicked) {
    const QString bib = clicked.trimmed();
    if (bib.isEmpty())
        return;
    // A return inside the guarded block leaves only the block, so the start-line check and Changed
    // below still follow.
    Guarded(Unit, __LINE__, [&] {
        const int s = OnCourseSlotOfRow(row);
        switch (code) {
        case CompMenuCode::DNF:
            SetDNF(bib);
            break;
        case CompMenuCode::PassedBib:     // passed the competitor who started before
        case CompMenuCode::WasPassedBy: { // was passed by the competitor who started after
            if (grid != MenuGrid::OnCourse || s == 0)
                break;
            // A higher slot started earlier. In slot 8, "passed" exchanges with slot 9 and "was
            // passed by" with slot 7.
            const int other = code == CompMenuCode::PassedBib ? s + 1 : s - 1;
            if (other < 1 || other > OnCourseSlots || onCourse[other].Bib.isEmpty())
                break;
            Log(QStringLiteral("Bib ") + bib +
                (code == CompMenuCode::PassedBib ? QStringLiteral(" passed bib ")
                                                 : QStringLiteral(" was passed by bib ")) +
                onCourse[other].Bib);
            // Whole slots are exchanged, including the running clock, while the runs stay with
            // their competitors. Only the order changes, and with it who takes the next finish.
            std::swap(onCourse[s], onCourse[other]);
            UpdateScoreboardCount();
            break;
        }
        case CompMenuCode::SwapWithStart: {
            CompType* a = Competitor(bib);
            const QString startBib = startBibKeep;
            CompType* st = Competitor(startBib);
            if (!a || !st || a == st || a->Times.isEmpty())
                break;
            Log(QStringLiteral("Starter, bib ") + startBib + QStringLiteral(" swapped with bib ") + bib);
            // The last run with all its times moves from the clicked competitor to the starter,
            // for the case that another bib started than the one on the line.
            st->Times.append(a->Times.last());
            a->Times.removeLast();
            MarkCompetitorChanged(*st);
            MarkCompetitorChanged(*a);
            // Counted after the move, because the run can get another number: it may have been run
            // 2 for one competitor and run 1 for the other.
            const QString runText = RunText(TimeEntryCount(*st));
            if (grid == MenuGrid::OnCourse && s != 0 && onCourse[s].Bib == bib) {
                onCourse[s].Bib = startBib;
                onCourse[s].RunText = runText;
            } else if (grid == MenuGrid::Finished) {
                for (FinishedRow& f : finished)
                    if (f.Bib == bib) {
                        f.Bib = startBib;
                        f.RunText = runText;
                        break;
                    }
            }
            // The competitor who gave up the run is the one still waiting to start.
            PutOnStartLine(bib);
            UpdateScoreboardCount();
            break;
        }
        case CompMenuCode::SwapWithFinisher: { // with the last finisher
            const QString finBib = FinishedBib(1);
            CompType* a = Competitor(bib);
            CompType* f = Competitor(finBib);
            if (!a || !f || a == f || f->Times.isEmpty())
                break;
            Log(QStringLiteral("Finisher, bib ") + finBib + QStringLiteral(" swapped with bib ") + bib);
            if (grid == MenuGrid::OnCourse) {
                if (a->Times.isEmpty() || s == 0)
                    break;
                // Only the finish changes hands; each keeps the start of its own run. If bib 7 was
                // credited with bib 5's finish, bib 5 gets the time and bib 7 goes back on course
                // unfinished.
                a->Times.last().Finish = f->Times.last().Finish;
                a->Times.last().Status = StatusFinished;
                f->Times.last().Finish = 0;
                f->Times.last().Status = StatusDNF;
                MarkCompetitorChanged(*a);
                MarkCompetitorChanged(*f);
                onCourse[s].Bib = finBib;
                onCourse[s].RunText = RunText(TimeEntryCount(*f));
                // The slot now shows the former finisher, so its running clock must be taken from
                // that competitor's own start.
                onCourse[s].MonoStart = MonoFromSystemStart(f->Times.last().SystemStart);
                finished[0].RunText = RunText(TimeEntryCount(*a));
            } else if (grid == MenuGrid::Start) {
                // From the start line the whole run moves, start included, because the clicked
                // competitor has no run under way. The former finisher takes the place on the
                // start line.
                a->Times.append(f->Times.last());
                f->Times.removeLast();
                MarkCompetitorChanged(*a);
                MarkCompetitorChanged(*f);
                finished[0].RunText = RunText(TimeEntryCount(*a));
                startBibKeep = finBib;
                startCell = finBib;
            } else {
                // Leaves the whole switch case, so the finished list below is not touched for
                // other grids.
                break;
            }
            finished[0].Bib = bib;
            UpdateScoreboardCount();
            break;
        }
        case CompMenuCode::DSQ: { // or its undo
            CompType* comp = Competitor(bib);
            if (!comp || comp->Times.isEmpty())
                break;
            Log(QStringLiteral("DSQ to bib ") + bib);
            TimeType& run = comp->Times.last();
            // A second DSQ undoes the first. On course the run goes back to an unfinished status,
            // which FinishReceived later turns into finished; elsewhere it has finished already.
            if (run.Status == StatusDSQ)
                run.Status = grid == MenuGrid::OnCourse ? StatusDNS : StatusFinished;
            else
                run.Status = StatusDSQ;
            MarkCompetitorChanged(*comp);
            break;
        }
        case CompMenuCode::CompToDak:
            // Ends a running freeze, or DakFollow would replace the operator's choice when the old
            // freeze time ran out.
            timeDakBibFinished = 0;
            bibToDak = bib;
            break;
        default:
            break;
        }
    });
    StartLineCheck();
    emit Changed();
}

CompMenuState SingleCourseModel::CompMenu(MenuGrid grid, int row, const QString& clicked) const {
    const QString bib = clicked.trimmed();
    CompMenuState m;
    m.caption = QStringLiteral("Bib - ") + bib;
    int index = 0;
    const bool found = FindCompetitor(bib, index);
    m.dnf = m.dsq = grid != MenuGrid::Start;
    if (grid != MenuGrid::Start && found) {
        const int n = TimeEntryCount(Race.Comp[index]);
        // The caption follows the last run's status, because CompMenuAction toggles that same run.
        if (n >= 1)
            m.dsqCaption = Race.Comp[index].Times[n - 1].Status == StatusDSQ ? QStringLiteral("Undo DS&Q")
                                                                             : QStringLiteral("DS&Q");
        else
            WriteDebugLog(QString::fromLatin1(Unit), __LINE__,
                          QStringLiteral("Invalid NumResults: %1 Who=%2").arg(n).arg(index));
    }
    // Bibs that begin with F, in either case, cannot be edited from here.
    m.edit = !bib.startsWith(u'F', Qt::CaseInsensitive);
    m.passedBibCaption = QStringLiteral("&Passed bib . . .");
    m.passedByCaption = QStringLiteral("&Was passed by bib . . .");
    if (grid == MenuGrid::OnCourse) {
        const int s = OnCourseSlotOfRow(row);
        // The menu offers passing only where CompMenuAction would carry it out: the neighbouring
        // slot must exist and be occupied. The caption names the bib it will exchange with.
        if (s != 0 && s < OnCourseSlots && !onCourse[s + 1].Bib.isEmpty()) {
            m.passedBib = true;
            m.passedBibCaption = QStringLiteral("&Passed bib ") + onCourse[s + 1].Bib;
        }
        if (s > 1 && !onCourse[s - 1].Bib.isEmpty()) {
            m.passedBy = true;
            m.passedByCaption = QStringLiteral("&Was passed by bib ") + onCourse[s - 1].Bib;
        }
    }
    m.swapWithStart = grid == MenuGrid::OnCourse || grid == MenuGrid::Finished;
    // A swap with the finisher needs a last finisher, and a finisher cannot be swapped from its
    // own list.
    m.swapWithFinisher = (grid == MenuGrid::Start || grid == MenuGrid::OnCourse) && !FinishedBib(1).isEmpty();
    if (found)
        m.todFix = TimeEntryCount(Race.Comp[index]) >= 1 ? 1 : 0;
    return m;
}

void SingleCourseModel::CompClick(MenuGrid grid, int row, const QString& clicked,
                                  const std::function<CompMenuCode(const CompMenuState&)>& show) {
    const QString bib = clicked.trimmed();
    if (busyWorking || bib.isEmpty())
        return;
    {
        BusyGuard busy(busyWorking);
        Guarded(Unit, __LINE__, [&] {
            // The menu is shown while busyWorking is set, so the row and bib passed in still
            // describe the lists when the answer comes back.
            const CompMenuCode code = show(CompMenu(grid, row, bib));
            int index = 0;
            const bool found = FindCompetitor(bib, index);
            if (code == CompMenuCode::Edit) {
                if (!found)
                    return;
                TimingHost& host = TimingHostRegistry::Get();
                if (host.EditCompetitor(index) == mrAll) // the editor's "add next"
                    host.NewCompetitors();
                // The editor or newly added competitors can change the list, so the index found
                // before may now belong to someone else. The bib is looked up again before
                // marking.
                int again = 0;
                if (FindCompetitor(bib, again))
                    MarkCompetitorChanged(Race.Comp[again]);
            } else if (code == CompMenuCode::TODFix) {
                if (!found)
                    return;
                TimingHostRegistry::Get().ShowTODFix(index);
                MarkCompetitorChanged(Race.Comp[index]);
            } else {
                CompMenuAction(code, grid, row, bib);
            }
        });
    }
    StartLineCheck();
}

IntervalMenuState SingleCourseModel::IntervalMenu(const QString& clicked) {
    const QString bib = clicked.trimmed();
    IntervalMenuState m;
    m.caption = QStringLiteral("Bib - ") + bib + QStringLiteral(" Int/Sp");
    const IntermediatesDataType& race = Race.Intermediates;
    // Without a recorded run the menu offers as many intermediates as the race has. The first is
    // handled apart: missed[1] is on in any case.
    for (int n = 2; n <= 6; ++n) {
        m.falseInt[n] = race.NumIntermediates >= n;
        m.missed[n] = race.NumIntermediates >= n;
    }
    m.missed[1] = true;
    for (int k = 1; k <= 3; ++k)
        m.falseSpeed[k] = race.NumST >= k;
    OneBased<bool, 6> undo{};
    undo.fill(false);
    int index = 0;
    if (FindCompetitor(bib, index) && !Race.Comp[index].Times.isEmpty()) {
        const TimeType& e = Race.Comp[index].Times.last();
        m.falseInt1 = e.Int[1] != 0 ? 1 : 0;
        // An intermediate of -1 was marked as missed, so the caption changes to "undo missed",
        // matching the toggle in IntervalMenuAction.
        undo[1] = e.Int[1] == -1;
        // For intermediates up to the last one recorded, the offer depends on the run: one still
        // at 0 has nothing to take back, even if the race uses it.
        for (int n = 2; n <= 6 && LastIntermediate(e) >= n; ++n) {
            m.falseInt[n] = e.Int[n] != 0;
            undo[n] = e.Int[n] == -1;
        }
        MarkCompetitorChanged(Race.Comp[index]);
    }
    static const char* const plain[6] = {"&Int 1 missed", "I&nt 2 missed", "In&t 3 missed",
                                         "Int 4 missed",  "Int 5 missed",  "Int 6 missed"};
    for (int n = 1; n <= 6; ++n)
        m.missedCaption[n] = (undo[n] ? QStringLiteral("undo ") : QString()) + QString::fromLatin1(plain[n - 1]);
    return m;
}

void SingleCourseModel::FalseStart() {
    if (busyWorking || !BottomOccupied())
        return;
    BusyGuard busy(busyWorking);
    Guarded(Unit, __LINE__, [this] {
        // Climbs from the bottom slot until the slot above is empty, which is the last starter
        // because the slots have no holes. With slots 10, 9 and 8 taken, newest ends at 8.
        int newest = OnCourseSlots;
        while (newest > 1 && !onCourse[newest - 1].Bib.isEmpty())
            --newest;
        const QString bib = onCourse[newest].Bib;
        CompType* comp = Competitor(bib);
        if (!comp || comp->Times.isEmpty())
            return;
        // Both start times are saved before the run is removed; UndoFalseStart needs the timer's
        // time for the result and the system time for the running clock.
        UndoListAdd(SingleFalseStartUndo, comp->Times.last().Start, comp->Times.last().SystemStart);
        comp->Times.removeLast();
        // The newest slot has nobody above it, so clearing it leaves no hole and no shift is
        // needed.
        onCourse[newest] = OnCourseSlot{};
        PutOnStartLine(bib);
        Log(QStringLiteral("False start,  bib ") + bib);
        UpdateScoreboardCount();
        MarkCompetitorChanged(*comp);
    });
    emit Changed();
}

void SingleCourseModel::UndoFalseStart() {
    if (SingleFalseStartUndo.Count < 1 || !onCourse[2].Bib.isEmpty())
        return;
    Log(QStringLiteral("Undo false start"));
    const qint32 time = SingleFalseStartUndo.Time[1];
    const qint32 systemStart = SingleFalseStartUndo.SystemStart[1];
    // The saved time goes through the normal start, so it is given to the bib on the start line
    // now, as a new run and under the same refusals as an impulse.
    StartReceived(0, time, systemStart);
    UndoListRemoveNewest(SingleFalseStartUndo);
    emit Changed();
}

void SingleCourseModel::FalseFinish() {
    // Slot 1 must be free, because bringing the finisher back moves everybody up one slot and
    // would push its competitor out.
    if (busyWorking || FinishedBib(1).isEmpty() || TopOccupied())
        return;
    BusyGuard busy(busyWorking);
    Guarded(Unit, __LINE__, [this] {
        // Moves everyone one slot up to free the bottom, where the returned competitor must stand
        // to receive the next finish.
        for (int slot = 1; slot < OnCourseSlots; ++slot)
            onCourse[slot] = onCourse[slot + 1];
        // A copy, not a reference: RemoveFromFinished below deletes this row while the bib is
        // still needed.
        const FinishedRow last = finished.first();
        onCourse[OnCourseSlots] = OnCourseSlot{last.Bib, last.RunText, 0};
        CompType* comp = Competitor(last.Bib);
        if (comp) {
            const int n = RunFromText(last.RunText);
            if (n >= 1 && n <= TimeEntryCount(*comp)) {
                TimeType& run = comp->Times[n - 1];
                // The finish time is saved before it is cleared, so UndoFalseFinish can apply it
                // again.
                UndoListAdd(SingleFalseFinishUndo, run.Finish, 0);
                run.Finish = 0;
                run.Status = StatusDNS;
                onCourse[OnCourseSlots].MonoStart = MonoFromSystemStart(run.SystemStart);
            }
        }
        RemoveFromFinished(last.Bib);
        Log(QStringLiteral("False finish, bib ") + last.Bib);
        UpdateScoreboardCount();
        if (comp)
            MarkCompetitorChanged(*comp);
    });
    emit Changed();
}

void SingleCourseModel::UndoFalseFinish() {
    if (SingleFalseFinishUndo.Count < 1)
        return;
    Log(QStringLiteral("Undo false finish"));
    const qint32 time = SingleFalseFinishUndo.Time[1];
    // Applied like a new impulse: it goes to whoever is in the bottom slot now, and the minimum
    // time is checked again.
    FinishReceived(0, time);
    UndoListRemoveNewest(SingleFalseFinishUndo);
    emit Changed();
}

bool SingleCourseModel::CanUndoDNF(int row) const {
    // Needs a free slot 1, since bringing a competitor back takes one more place on course.
    return !busyWorking && row >= 1 && row <= trash.size() && !TopOccupied() && !trash[row - 1].Bib.isEmpty();
}

void SingleCourseModel::UndoDNF(int row) {
    if (!CanUndoDNF(row))
        return;
    BusyGuard busy(busyWorking);
    Guarded(Unit, __LINE__, [this, row] {
        const TrashRow dnf = trash[row - 1];
        CompType* comp = FindOrAdd(dnf.Bib);
        if (!comp)
            return;
        const int r = RunFromText(dnf.RunText);
        // A run without a start cannot be put back in start order or show a running time, so it
        // stays in the DNF list.
        if (r < 1 || r > TimeEntryCount(*comp) || comp->Times[r - 1].Start == 0)
            return;
        TimeType& run = comp->Times[r - 1];
        // From the bottom, the first slot that is empty or whose run started after this one.
        int target = OnCourseSlots;
        // Keeps the slots in start order. With starts of 100 in slot 10 and 300 in slot 9, a run
        // started at 200 passes slot 10 and stops at slot 9.
        for (; target >= 1; --target) {
            const OnCourseSlot& slot = onCourse[target];
            if (slot.Bib.isEmpty())
                break;
            CompType* other = Competitor(slot.Bib);
            const int otherRun = RunFromText(slot.RunText);
            if (other && otherRun >= 1 && otherRun <= TimeEntryCount(*other) &&
                other->Times[otherRun - 1].Start > run.Start)
                break;
        }
        if (target < 1)
            return;
        // The slots above the target move up one place to make room. In that example the run
        // started at 300 moves to slot 8 and slot 9 takes the returned one.
        for (int slot = 1; slot < target; ++slot)
            onCourse[slot] = onCourse[slot + 1];
        onCourse[target] = OnCourseSlot{dnf.Bib, dnf.RunText, MonoFromSystemStart(run.SystemStart)};
        Log(QStringLiteral("Undo DNF bib ") + dnf.Bib + u' ' + dnf.Bib);
        run.Status = StatusDNS;
        MarkCompetitorChanged(*comp);
        trash.remove(row - 1);
        UpdateScoreboardCount();
    });
    emit Changed();
}

void SingleCourseModel::IntervalMenuAction(const QString& bib, IntervalMenuCode menuCode, int n, int k) {
    const int code = int(menuCode);
    CompType* comp = Competitor(bib.trimmed());
    if (!comp || comp->Times.isEmpty() || code < 1 || code > 3)
        return;
    TimeType& run = comp->Times.last();
    const QString runNumber = QString::number(TimeEntryCount(*comp));
    const QString head = QStringLiteral("Bib ") + PadRight(bib.trimmed(), 4);
    if (code == 3) {
        if (k < 1 || k > 3)
            return;
        run.StartOfSpeed[k] = 0;
        run.EndOfSpeed[k] = 0;
        Log(head + QStringLiteral(" false speed ") + QString::number(k) + QStringLiteral(" run ") + runNumber);
    } else {
        if (n < 1 || n > 6)
            return;
        const int trap = TrapOfIntermediate(n);
        // Code 1 takes a time back; choosing "missed" on an intermediate already at -1 undoes it.
        // Both return to 0, so the next impulse can be assigned here again.
        if (code == 1 || run.Int[n] == -1) {
            run.Int[n] = 0;
            if (trap > 0) {
                // The trap starting at this intermediate shares its impulse, so a false or
                // restored intermediate clears the trap as well.
                run.StartOfSpeed[trap] = 0;
                run.EndOfSpeed[trap] = 0;
            }
            Log(head + (code == 1 ? QStringLiteral(" false interval ") : QStringLiteral(" undo missed interval ")) +
                QString::number(n) + QStringLiteral(" run ") + runNumber);
        } else {
            // The -1 is not 0, so IntermediateReceived skips this competitor and gives the next
            // impulse to the one behind.
            run.Int[n] = -1;
            if (trap > 0) {
                // Marked in the same way, so the trap's start impulse also goes to a later
                // competitor.
                run.StartOfSpeed[trap] = -1;
                run.EndOfSpeed[trap] = 0;
            }
            Log(head + QStringLiteral(" intermeditae ") + QString::number(n) + QStringLiteral(" missed run ") +
                runNumber);
        }
    }
    MarkCompetitorChanged(*comp);
    emit Changed();
}

void SingleCourseModel::TrashClick(int row, const std::function<bool(const QString& bib)>& confirm) {
    if (!CanUndoDNF(row))
        return;
    const QString bib = trash[row - 1].Bib;
    bool yes = false;
    {
        // Nothing changes the lists while the question is open: the poll waits, and a tick that comes
        // meanwhile finds the screen busy.
        BusyGuard busy(busyWorking);
        PausePoll();
        Guarded(Unit, __LINE__, [&] { yes = confirm(bib); });
        ResumePoll();
    }
    if (!yes)
        return;
    // The row is searched again by bib, not by the old number. This comes after the busy block has
    // ended, because UndoDNF refuses to work while busyWorking is set.
    for (int r = 1; r <= trash.size(); ++r) {
        if (trash[r - 1].Bib.compare(bib, Qt::CaseInsensitive) == 0) {
            UndoDNF(r);
            return;
        }
    }
}

QString SingleCourseModel::MinMaxMSToText(qint32 ms) {
    if (ms <= 0)
        return QString();
    const qint32 seconds = ms / 1000;
    if (seconds < 60)
        return QString::number(seconds);
    // The seconds get two digits: 65,000 ms gives "1:05", while 45,000 ms gives "45" without a
    // colon. Fractions are dropped, and 0 or less gives an empty text.
    return QString::number(seconds / 60) + u':' + QStringLiteral("%1").arg(seconds % 60, 2, 10, QChar(u'0'));
}

void SingleCourseModel::SetMinMaxTimes(const QString& minimumText, const QString& maximumText) {
    minimumTime = MinMaxTextToMS(minimumText);
    maximumTime = MinMaxTextToMS(maximumText);
    emit Changed();
}

void SingleCourseModel::SetMinMaxTimesMs(qint32 minimumMs, qint32 maximumMs) {
    minimumTime = minimumMs;
    maximumTime = maximumMs;
    emit Changed();
}

void SingleCourseModel::SetDakFreezeTime(int seconds) {
    // Zero leaves the current freeze time as it is.
    if (seconds != 0)
        dakFreezeTime = seconds;
}

void SingleCourseModel::SetLeadersVisible(bool visible) {
    leadersVisible = visible;
    if (visible)
        RefreshLeaders();
}

// Limits redraws on ticks to one in three, while a redraw asked for outside a tick is due in any
// case. From 2 the counter goes to 1 and 0, then is set to 3 and lowered to 2, which is due again.
bool SingleCourseModel::FinishedRedrawDue(bool tick) {
    if (!tick)
        return true;
    const bool due = refreshCounter == 2;
    if (refreshCounter <= 0)
        refreshCounter = 3;
    --refreshCounter;
    return due;
}

namespace {
constexpr qint64 OnePressMs = 500;
} // namespace

void SingleCourseModel::FalseStartPressed() {
    const qint64 now = ClockMonotonicMS();
    // Two presses within 500 ms count as one, so a double click does not take back two starts.
    // Presses within 500 ms after the buttons were laid out are dropped too.
    if (now - lastFalseStartPress < OnePressMs || now - lastLayout < OnePressMs)
        return;
    lastFalseStartPress = now;
    FalseStart();
}

void SingleCourseModel::FalseFinishPressed() {
    const qint64 now = ClockMonotonicMS();
    if (now - lastFalseFinishPress < OnePressMs || now - lastLayout < OnePressMs)
        return;
    lastFalseFinishPress = now;
    FalseFinish();
}

void SingleCourseModel::ButtonsLaidOut() {
    lastLayout = ClockMonotonicMS();
}

int SingleCourseModel::PracticeRunCount() const {
    int count = 0;
    for (const PracticeRun& p : practiceRuns) {
        int index = 0;
        // Counts only practice runs that still exist: the run number must be there and its start
        // must be the recorded one. A run taken back or replaced since then no longer matches.
        if (FindCompetitor(p.bib, index) && p.run <= TimeEntryCount(Race.Comp[index]) &&
            Race.Comp[index].Times[p.run - 1].Start == p.start)
            ++count;
    }
    return count;
}

void SingleCourseModel::ClearPracticeRuns() {
    // The newest first, so the run numbers of the older ones stay right.
    int cleared = 0;
    for (auto it = practiceRuns.crbegin(); it != practiceRuns.crend(); ++it) {
        int index = 0;
        if (!FindCompetitor(it->bib, index))
            continue;
        CompType& comp = Race.Comp[index];
        // The start time identifies the run, so a run that took over this number later is not
        // deleted by mistake.
        if (it->run > TimeEntryCount(comp) || comp.Times[it->run - 1].Start != it->start)
            continue;
        comp.Times.remove(it->run - 1);
        MarkCompetitorChanged(comp);
        ++cleared;
    }
    // The whole record is dropped, including entries that no longer matched, so a second call
    // finds nothing to clear.
    practiceRuns.clear();
    if (cleared > 0)
        Log(QString::number(cleared) + Pluralize(QStringLiteral(" practice run"), cleared) +
            QStringLiteral(" cleared"));
    emit Changed();
}

int SingleCourseModel::FindBibOrName(const QString& text) {
    const QString answer = text.toUpper();
    if (answer.isEmpty())
        return 0;
    // An exact bib goes before names, in a loop of its own, so a competitor whose name begins with
    // the text cannot hide a matching bib further down. Letter case is ignored and the first match
    // in the list wins.
    for (int i = 1; i <= Race.NumComps; ++i)
        if (Race.Comp[i].Bib.toUpper() == answer)
            return i;
    for (int i = 1; i <= Race.NumComps; ++i)
        if (CompetitorName(Race.Comp[i]).toUpper().left(answer.size()) == answer)
            return i;
    return 0;
}

void SingleCourseModel::SendTimerOpenCode() {
    TimerLink().SendOpenCode({1, 2, 16});
}

qint32 SingleCourseModel::MinMaxTextToMS(const QString& text) {
    const QString t = text.trimmed();
    if (t == QStringLiteral("0"))
        return 0;
    const qsizetype colon = t.indexOf(u':');
    // "1:30" gives 60,000 + 30,000 = 90,000 ms, and "45" without a colon gives 45,000.
    if (colon >= 0)
        return StrToIntSafe(t.left(colon)) * 60000 + StrToIntSafe(t.mid(colon + 1)) * 1000;
    return StrToIntSafe(t) * 1000;
}

QString SingleCourseModel::MinimumTimeLabel() const {
    return minimumTime == 0 ? QStringLiteral("Minimum Time:  none")
                            : QStringLiteral("Minimum Time   ") + MT(minimumTime, 5, 0) + QStringLiteral(".00");
}

QString SingleCourseModel::MaximumTimeLabel() const {
    return maximumTime == 0 ? QStringLiteral("Maximum Time:  none")
                            : QStringLiteral("Maximum Time   ") + MT(maximumTime, 5, 0) + QStringLiteral(".00");
}

QString SingleCourseModel::IntermediatesLabel1() {
    QStringList items;
    // Shows one entry per intermediate of the race, at most ten; a minimum of 0 reads "none", as
    // in "Int: none,20".
    for (int n = 1; n <= Race.Intermediates.NumIntermediates && n <= 10; ++n) {
        const qint32 v = Race.Intermediates.IntermediateMinTime[n];
        items << (v == 0 ? QStringLiteral("none") : QString::number(v));
    }
    return QStringLiteral("Int: ") + items.join(u',');
}

QString SingleCourseModel::IntermediatesLabel2() {
    QStringList items;
    for (int k = 1; k <= Race.Intermediates.NumST && k <= 3; ++k)
        items << QString::number(Race.Intermediates.STMinSpeed[k]) + u'-' +
                     QString::number(Race.Intermediates.STMaxSpeed[k]);
    return QStringLiteral("Spd: ") + items.join(u',');
}

// ---------------------------------------------------------------------------------------------------------
// leaders

namespace {
// The run the leaders are ranked by: 1, or the final as soon as anybody has a second run.
int LeadersRun() {
    for (int i = 1; i <= Race.NumComps; ++i)
        if (Race.Comp[i].Times.size() > 1)
            return FinalRun;
    return 1;
}

// Slots 1..NumComps in ascending result order; equal keys keep the list's order. The race's list is not touched.
QVector<int> SlotsByResult(int run) {
    const int n = Race.NumComps;
    QVector<QPair<qint32, int>> keyed;
    keyed.reserve(n);
    for (int i = 1; i <= n; ++i)
        keyed.append({ResultKey(Race.Comp[i], run), i});
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const QPair<qint32, int>& a, const QPair<qint32, int>& b) { return a.first < b.first; });
    QVector<int> result;
    result.reserve(n);
    for (const auto& k : keyed)
        result.append(k.second);
    return result;
}
} // namespace

void SingleCourseModel::RefreshLeaders() {
    // The order changes only with the results: a tick without a change keeps the list it has.
    if (leadersKey == ResultsKey() && Race.NumComps >= 1)
        return;
    leadersKey = ResultsKey();
    leaders.clear();
    if (Race.NumComps < 1)
        return;
    const int run = LeadersRun();
    // Only the ten best are needed: a partial sort, equal results in the list's order as a full stable sort.
    const int n = Race.NumComps;
    QVector<QPair<qint32, int>> keyed;
    keyed.reserve(n);
    for (int i = 1; i <= n; ++i)
        keyed.append({ResultKey(Race.Comp[i], run), i});
    const int top = std::min(n, LeaderRows);
    // Equal results are ordered by the second value of the pair, the list position, which gives
    // the list's order although partial_sort is not stable by itself.
    std::partial_sort(keyed.begin(), keyed.begin() + top, keyed.end());
    for (int i = 0; i < top; ++i) {
        // The list ends at the first competitor without a result, so it can hold fewer than
        // LeaderRows entries.
        if (ResultTime(Race.Comp[keyed[i].second], run) == 0)
            break;
        leaders.append(keyed[i].second);
    }
}

void SingleCourseModel::LeadersToDak() {
    if (Race.NumComps < 1)
        return;
    // Stops DakFollow from sending a single competitor while the leader pages are being shown.
    bibToDak.clear();
    SendLeaderPages(run1ToDak ? 1 : FinalRun, run1ToDak ? 5 : 6);
}

void SingleCourseModel::SendLeaderPages(int run, int seriesKind) {
    TimingOutputs::Dak().DakClearSeries();
    // A sorted copy of the order: the race's competitor list keeps its order while timing. The places come from
    // one ranking of the whole list.
    const QVector<int> order = SlotsByResult(run);
    const QVector<int> places = CompetitorRanks(run);
    QString page;
    int lines = 0;
    for (int slot : order) {
        const CompType& comp = Race.Comp[slot];
        if (ResultTime(comp, run) == 0)
            break;
        // Slots count from 1 and the places vector from 0. A slot outside the vector gives 0,
        // which is printed as a blank place.
        const int place = places.value(slot - 1);
        page += P4(comp.Bib) + PadRight(comp.Class, 6) + PadRight(CompetitorName(comp), 20) +
                PadLeft(TrimText(ResultTimeText(comp, run)), 7) +
                PadRight(place == 0 ? QString() : QString::number(place), 3);
        // A page holds five competitors, so twelve results make pages of five, five and two, the
        // last one sent after the loop.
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
    TimingOutputs::Dak().DakStartSeries(seriesKind);
}

// ---------------------------------------------------------------------------------------------------------
// Row texts

// Changes whenever a result or a place can have changed: a competitor marked changed, the list's length, or
// one of the header's result and ranking options.
qint64 SingleCourseModel::ResultsKey() const {
    const RaceHeaderType& h = RaceHeader;
    const size_t options =
        qHashMulti(0, h.RaceTypeRadio, h.SingleCourseOptionsRadio, h.RanksByRunRadio, h.RankByClassRadio, h.GenderUsed,
                   h.DistanceUsed, h.TeamScoringCheckBox, h.TeamScoringMethodCombo, Race.NumComps);
    // Mixes the change stamp with the options into one value, so caches need a single comparison.
    // It reacts only to competitors marked changed: writing to a run without MarkCompetitorChanged
    // leaves old places and texts on the screen.
    return LastChangeStamp ^ qint64(options);
}

int SingleCourseModel::PlaceOf(const CompType& comp, int slot, int run) const {
    // A slot outside the list has no entry in the cached table, so its place is computed directly.
    if (slot < 1 || slot > Race.NumComps)
        return CompetitorRank(comp, slot, run);
    if (placeRuns.isEmpty())
        placeRuns = {1, 2, FinalRun};
    const qint64 key = ResultsKey();
    if (!placeRuns.contains(run)) {
        placeRuns.append(run); // a run the rows had not shown yet: from now on it is computed with the others
        // Forces the table to be computed again even though no result has changed, because it
        // lacks the run just added.
        placesStamp = -1;
    }
    // One computation serves all rows until the key changes, so drawing a full screen does not
    // rank the whole list for each cell.
    if (placesStamp != key) {
        places.Compute(placeRuns);
        placesStamp = key;
    }
    return places.Place(slot, run);
}

QString SingleCourseModel::ResultCell(const CompType& comp, int slot, int run) const {
    if (slot < 1 || slot > Race.NumComps)
        return ResultWithRankText(comp, slot, run);
    return ResultWithPlaceText(comp, run, [&] { return PlaceOf(comp, slot, run); });
}

QStringList SingleCourseModel::RowCells(SingleCourseList list, const QString& bib) const {
    QStringList cells(SingleCourseColumns);
    if (bib.isEmpty())
        return cells;
    cells[0] = bib;
    int index = 0;
    const CompType* comp = Competitor(bib, &index);
    if (!comp)
        return cells; // drawing never adds a competitor
    const int n = TimeEntryCount(*comp);
    // The start list shows the run about to begin, the other lists the latest one: a competitor
    // with two runs reads "Run 3" on the start line and "Run 2" elsewhere. The leaders show no run
    // number.
    if (list == SingleCourseList::Start)
        cells[1] = RunText(n + 1);
    else if (list != SingleCourseList::Leaders)
        cells[1] = RunText(n);
    cells[2] = comp->Class;
    cells[3] = comp->Team;
    cells[4] = (bib == bibToDak ? QStringLiteral("-->") : QString()) + CompetitorName(*comp);
    cells[5] = CityStateText(comp->AddressData);
    // On-course rows leave the result columns empty here; OnCourseCells fills them with earlier
    // results and the running time.
    if (list == SingleCourseList::OnCourse)
        return cells;
    cells[6] = n >= 1 ? ResultCell(*comp, index, 1) : QString();
    cells[7] = n >= 2 ? ResultCell(*comp, index, 2) : QString();
    if (n > 2)
        cells[8] = ResultCell(*comp, index, list == SingleCourseList::Start ? n + 1 : n);
    cells[9] = ResultCell(*comp, index, FinalRun);
    return cells;
}

QStringList SingleCourseModel::OnCourseCells(int slot) const {
    const OnCourseSlot& s = onCourse[slot];
    QStringList cells = RowCells(SingleCourseList::OnCourse, s.Bib);
    int index = 0;
    const CompType* comp = Competitor(s.Bib, &index);
    if (!comp)
        return cells;
    const int n = TimeEntryCount(*comp);
    const qint64 secs = RunningSeconds(slot);
    // During the first second there is no running time to show, and the result columns stay empty.
    if (secs <= 0)
        return cells;
    // Below a minute the seconds are shown as a plain number, from 60 on as a formatted time.
    QString running = secs < 60 ? PadLeft(QString::number(secs), 8) : MT(qint32(secs * 1000), 8, 0);
    if (n >= 1 && comp->Times[n - 1].Status == StatusDSQ)
        running = running.trimmed() + QStringLiteral(" DSQ");
    // The running time goes into the column of the current run: 6 for the first, 7 for the second,
    // 8 for later ones. Earlier columns show the finished results of the first two runs.
    if (n <= 1) {
        cells[6] = running;
    } else if (n == 2) {
        cells[6] = ResultCell(*comp, index, 1);
        cells[7] = running;
    } else {
        cells[6] = ResultCell(*comp, index, 1);
        cells[7] = ResultCell(*comp, index, 2);
        cells[8] = running;
    }
    return cells;
}

QString SingleCourseModel::RunningCell(int slot) const {
    const QStringList cells = OnCourseCells(slot);
    // Searches from the right because the running time stands in the last filled column; from the
    // left, a second run would return the first run's result.
    for (int column : {8, 7, 6})
        if (!cells[column].trimmed().isEmpty())
            return cells[column].trimmed();
    return QString();
}

QStringList SingleCourseModel::IntermediateLineCells(int slot) const {
    if (slot < 8)
        return QStringList(SingleCourseColumns);
    IntermediateLineCache& cache = intermediateLines[slot];
    const qint64 key = ResultsKey();
    // The bib is compared as well as the key, because slots shift when someone leaves the course
    // and the same slot then belongs to another competitor.
    if (cache.key != key || cache.bib != onCourse[slot].Bib) {
        cache.key = key;
        cache.bib = onCourse[slot].Bib;
        cache.cells = MakeIntermediateLineCells(slot);
    }
    return cache.cells;
}

QStringList SingleCourseModel::MakeIntermediateLineCells(int slot) const {
    QStringList cells(SingleCourseColumns);
    if (slot < 8)
        return cells;
    const QString bib = onCourse[slot].Bib;
    int index = 0;
    const CompType* comp = Competitor(bib, &index);
    if (!comp || comp->Times.isEmpty())
        return cells;
    const int n = TimeEntryCount(*comp);
    const TimeType& run = comp->Times.last();
    const int last = LastIntermediate(run);
    if (last > 0) {
        cells[0] = bib;
        QString text = QStringLiteral("Int");
        for (int i = 1; i <= last; ++i) {
            // Spreads the texts over three cells: intermediate 1 goes to cell 2, intermediate 2 to
            // cell 3, and the third and all later ones share cell 4. The collected text is stored
            // when the next cell begins.
            if (i == 2) {
                cells[2] = text;
                text.clear();
            } else if (i == 3) {
                cells[3] = text;
                text.clear();
            }
            if (run.Int[i] == -1) {
                text += QString::number(i) + QStringLiteral("=missed  ");
            } else {
                // Builds the split code from the run and the intermediate: run 2 and intermediate
                // 1 give "2S13".
                const QString code = QString::number(n) + u'S' + QString::number(i) + u'3';
                // Without a split the place is kept with blanks, so later entries do not move to
                // the left.
                if (IntermediateSplit(*comp, code) == 0)
                    text += Spaces(10);
                else
                    text += QString::number(i) + u'=' +
                            TrimText(IntermediateSplitText(*comp, code) + u'(' +
                                     QString::number(IntermediateSplitRank(*comp, index, code)) + u')') +
                            QStringLiteral("   ");
            }
        }
        // Stores what is left after the loop in the cell where the last intermediate belongs: cell
        // 2 for one, 3 for two, 4 for three or more.
        cells[last >= 3 ? 4 : last == 2 ? 3 : 2] = text;
    }
    const int k = LastSpeedTrap(run);
    // Shows only the latest speed, and its trap number from the second trap on.
    if (k > 0)
        cells[5] = (k > 1 ? QStringLiteral("ST") + QString::number(k) + u'=' : QString()) + SpeedText(run, k);
    return cells;
}
