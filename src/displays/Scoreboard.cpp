/*
 * Drives the scoreboards: takes results and start times from the timing screens, decides what each
 * board shows and sends the bytes. The entry points fill a record per board, which is idle,
 * counting a running time or showing queued results. CheckScoreboard, called regularly with the
 * monotonic time, moves the boards between these modes and sends what is due. Texts then pass
 * through SendToScoreboard to the sink of the current route and wait in a list there while the
 * port is busy. Settings are read afresh at each step, so a changed type or port takes effect at
 * once.
 */
#include "displays/Scoreboard.h"

#include "displays/CustomScoreboard.h"
#include "displays/Microgate.h"
#include "platform/ByteSinks.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/Guard.h"
#include "race/Defaults.h"
#include "race/Lib.h"
#include "race/RaceHeader.h"
#include "timerinput/PrinterTimerBox.h"
#include "timerinput/Recorder.h"
#include "timerinput/TimerConnection.h"
#include "timerinput/TimerModels.h"
#include "timerinput/TimerSettings.h"
#include "timerinput/TimingScreen.h"

namespace {
const char* Unit = "Scoreboard";
// "Never": far enough back that every interval since has passed.
constexpr qint64 Never = -(qint64(1) << 40);
constexpr qint32 DayMS = 86400000;

// These boards are written one character at a time: other code sets ToSend, and UpdateCharacters
// sends the differences.
bool CharacterBoard(int type) {
    return type == 3 || type == 4;
}
// For these types the current text is kept in RTNMScoreboardString and repeated about once a
// second.
bool TextOutput(int type) {
    return type == 19 || type == 20;
}
// These boards get one CountFrom command and no running times after it.
bool SelfCounting(int type) {
    return type == 5 || type == 6 || type == 11;
}
} // namespace

ScoreboardOutput::ScoreboardOutput() {
    production[int(SBRoute::OwnPort)] = std::make_unique<SerialLinkSink>(TimerLink().SBSerial);
    production[int(SBRoute::TimerPort)] = std::make_unique<SerialLinkSink>(TimerLink().TimerSerial);
    production[int(SBRoute::PrinterTimerBox)] = std::make_unique<PrinterTimerBoxSink>();
    InitScoreboardRecords();
}

ScoreboardOutput::~ScoreboardOutput() = default;

int ScoreboardOutput::Type() const {
    // An index outside the list is brought to the nearest valid type.
    return std::clamp<int>(TimerSettings().Working().SBIndex, 0, ScoreboardTypeCount - 1);
}

ScoreboardContext ScoreboardOutput::Context() const {
    const TimingDataType& t = TimerSettings().Working();
    ScoreboardContext ctx;
    ctx.Type = Type();
    ctx.AlgeFormat = t.SBAlgeFormat;
    ctx.TAG980Intensity = std::clamp(t.TAG980intensity, 0, 2);
    ctx.MicrotabNumericOnly = DefaultsControls.MicrotabSBNumericOnlyCheckBox;
    ctx.MicrotabBoardsWide = DefaultsControls.MicrotabSBBoardsWide;
    ctx.MicrotabSpeed = DefaultsControls.MicrotabSBScrollSpeedCombo;
    ctx.CanoeSlalom = RaceHeader.CanoeSlalomCheckBox;
    ctx.CanoeSlalomChar = CanoeSlalomScoreboardChar;
    ctx.SingleShowing = TimingScreens::Showing(TimingScreenKind::SingleCourse);
    ctx.DualCourseShowing = TimingScreens::Showing(TimingScreenKind::DualCourse);
    ctx.DragShowing = TimingScreens::Showing(TimingScreenKind::DualDragCourse);
    ctx.DifferentialShowing = TimingScreens::Showing(TimingScreenKind::Differential);
    ctx.Course1Edit = RaceHeader.Course1Edit;
    ctx.Course2Edit = RaceHeader.Course2Edit;
    ctx.Course1Name = Course1Name();
    ctx.Course2Name = Course2Name();
    return ctx;
}

// ---------------------------------------------------------------------------------------------------------
// State

void ScoreboardOutput::InitScoreboardRecords() {
    // Both records are reset whatever the type, so a later change to a two-board type finds the
    // second one ready.
    const qint64 now = ClockMonotonicMS();
    for (int b = 1; b <= 2; ++b) {
        SBDisplayType& s = SBDisplay[b];
        s = SBDisplayType();
        s.Sent = QString(10, 'x'); // the first real text always differs
        s.ToSend = Spaces(10);
        s.LastSend = now;
        // Lets the first result go up on the next check instead of waiting for a display time to
        // pass.
        s.TimeOfLastDisplay = Never;
        s.LastAlgeSend = Never;
        s.CurrentMode = SBMode::Idle;
        SBBib[b].clear();
        resetPending[b] = false;
    }
}

int ScoreboardOutput::NumberOfBoards() const {
    return BoardsOfType(Type());
}

bool ScoreboardOutput::MicroTabScoreboard() const {
    return TimerSettings().Working().SBPort > 0 && (Type() == 17 || Type() == 18);
}

bool ScoreboardOutput::MicroGraphScoreboard() const {
    return TimerSettings().Working().SBPort > 0 && Type() >= 23 && Type() <= 25;
}

void ScoreboardOutput::SBDataSpeedNumForDragRacing(int board, int value) {
    Guarded(Unit, __LINE__, [&] { SBDisplay[board].DragRacingSpeedNum = value; });
}

// ---------------------------------------------------------------------------------------------------------
// Entry points

void ScoreboardOutput::ResultToScoreboard(int board, const QString& bib, int place, qint32 timeMs, int course,
                                          bool winMargin) {
    Guarded(Unit, __LINE__, [&] {
        // On a one-board type the results of both courses share board 1.
        if (board == 2 && NumberOfBoards() == 1)
            board = 1;
        SBDisplayType& s = SBDisplay[board];
        // A result ends the board's running count, even when the full queue then turns the result
        // away.
        s.RunningTimeSet = false;
        if (s.NumInQueue >= SBQueueSize)
            return;
        const ScoreboardContext ctx = Context();
        const ScoreboardResult r = ResultText(ctx, board, bib, place, timeMs, course, winMargin);
        // Immediate texts skip the queue and go out now; queued ones wait until the texts before
        // them have had their display time.
        if (!r.Immediate.isEmpty())
            SendToScoreboard(r.Immediate);
        // Remembers that a scroll is on the display, so that a reset goes out before the next
        // running time.
        if (r.ScrollSent)
            resetPending[ctx.Type == 18 && board == 2 ? 2 : 1] = true;
        if (r.Queue) {
            // The queue counts from 1, with the oldest text at Queue[1].
            s.Queue[++s.NumInQueue] = r.Queued;
            s.CurrentMode = SBMode::Results;
        }
        // The custom scoreboard follows board 1.
        if (board == 1 && CustomScoreboard().InUse())
            CustomScoreboard().FollowBoard(bib, timeMs);
    });
}

void ScoreboardOutput::ScoreboardCountFrom(int board, const QString& bib, qint32 startTime) {
    Guarded(Unit, __LINE__, [&] {
        // The time of day serves only to find how long ago the start was; the count itself runs on
        // the monotonic clock. A start at 23:59:50 reported at 00:00:05 gives -86385000 ms, which
        // the wrap turns into 15000.
        const qint64 now = ClockMonotonicMS();
        // How long ago the start was, by the time of day; a start before midnight counts on after it.
        const qint32 since = ((ClockTimeOfDayMS() - startTime) % DayMS + DayMS) % DayMS;
        SBDisplayType& s = SBDisplay[board];
        // The same competitor reported again (the screen does so on every start behind it): the count goes on
        // without a new lead-in.
        if (s.CurrentMode == SBMode::Counting && s.RunningTimeSet && SBBib[board] == bib &&
            std::abs(s.RunningTime - (now - since)) < 1000)
            return;
        // A board that shows results keeps that mode; the start is only noted below, and
        // CheckScoreboard begins the count when the queue is empty.
        if (s.CurrentMode == SBMode::Idle)
            s.CurrentMode = SBMode::Counting;
        SBBib[board] = bib;
        s.RunningTimeSet = true;
        s.RunningTime = now - since;
        if (s.CurrentMode != SBMode::Counting)
            return; // a result is up: counting starts when the results are done
        // The running time is held back for two seconds; on the types handled below that show a
        // bib, it stays readable meanwhile.
        s.RunningStartSet = true;
        s.RunningStart = now + 2000;
        // Makes the first running time due as soon as the lead-in is over.
        s.LastAlgeSend = Never;
        const int type = Type();
        if (type == 5 || type == 6)
            SendToScoreboard(SouthernCrossBibText(board, bib));
        if (CharacterBoard(type) && !TarnwickBibText(bib).isEmpty())
            s.ToSend = TarnwickBibText(bib);
        // The reset goes out here, so its mark is cleared; otherwise RunningTimeToScoreboard would
        // send a second one.
        if (type == 17) {
            SendToScoreboard(MicrotabReset());
            resetPending[1] = false;
        }
    });
}

void ScoreboardOutput::ClearScoreboardCount(int board) {
    Guarded(Unit, __LINE__, [&] {
        SBDisplayType& s = SBDisplay[board];
        // Cleared in every mode: a board showing results keeps them, but goes blank afterwards
        // instead of returning to this count.
        s.RunningTimeSet = false;
        if (s.CurrentMode == SBMode::Counting)
            BlankScoreboards(board);
    });
}

void ScoreboardOutput::ClearScoreboards() {
    Guarded(Unit, __LINE__, [&] {
        for (int b = 1; b <= NumberOfBoards(); ++b)
            BlankScoreboards(b);
    });
}

void ScoreboardOutput::BlankScoreboards(int board) {
    const ScoreboardContext ctx = Context();
    // Character boards and text outputs only have their stored text replaced, which the next
    // checks send; other types get the blanking texts at once.
    const QStringList texts = BlankTexts(ctx, board);
    if (CharacterBoard(ctx.Type))
        SBDisplay[board].ToSend = texts.value(0, Spaces(10));
    else if (TextOutput(ctx.Type))
        RTNMScoreboardString = texts.value(0);
    else
        for (const QString& text : texts)
            SendToScoreboard(text);
    if (ctx.Type == 17)
        resetPending[1] = false;
    if (ctx.Type == 18)
        resetPending[board] = false;
    if (board == 1 && CustomScoreboard().InUse())
        CustomScoreboard().SendClearText();
    SBDisplay[board].CurrentMode = SBMode::Idle;
}

void ScoreboardOutput::MicrogateReset2(const QString& letter) {
    Guarded(Unit, __LINE__, [&] {
        SendToScoreboard(MicrogateReset2Frame(letter));
        // Letter "B" is board 1, and any other letter clears the mark of board 2.
        resetPending[letter == QLatin1String("B") ? 1 : 2] = false;
    });
}

// ---------------------------------------------------------------------------------------------------------
// The scheduler

void ScoreboardOutput::PutUp(int board, const QString& text) {
    // The three ways to show a text: character boards take it in ToSend, cut or filled to ten
    // characters, text outputs keep it for repeating, and the rest get it directly.
    const int type = Type();
    if (CharacterBoard(type))
        SBDisplay[board].ToSend = PadRight(text, 10);
    else if (TextOutput(type))
        RTNMScoreboardString = text;
    else
        SendToScoreboard(text);
}

void ScoreboardOutput::CheckScoreboard(qint64 now) {
    Guarded(Unit, __LINE__, [&] {
        // Waiting texts go first, ahead of what this check adds.
        FlushPending();
        if (testing && now >= testNext)
            TestStep(now);
        const int type = Type();
        // The display time, in seconds, comes from the saved settings, while type and port come
        // from the working copy.
        const qint64 displayMs = qint64(TimerSettings().Saved().SBDT) * 1000;
        for (int b = 1; b <= NumberOfBoards(); ++b) {
            SBDisplayType& s = SBDisplay[b];
            if (s.CurrentMode == SBMode::Results) {
                // The next step waits until the text now up has had its full display time.
                if (now - s.TimeOfLastDisplay > displayMs) {
                    if (s.NumInQueue >= 1) {
                        const QString text = s.Queue[1];
                        // Moves the queue down by one; the last element keeps its old text, which
                        // NumInQueue puts out of reach.
                        for (int i = 1; i < SBQueueSize; ++i)
                            s.Queue[i] = s.Queue[i + 1];
                        --s.NumInQueue;
                        // For the speed display the time is shifted: with a display time of 12 s
                        // it is set 4 s back, so 8 s remain.
                        s.TimeOfLastDisplay = now;
                        // A drag race speed stays up 8 s.
                        if (TimingScreens::Showing(TimingScreenKind::DualDragCourse) && s.DragRacingSpeedNum == 1)
                            s.TimeOfLastDisplay = now - (displayMs - 8000);
                        PutUp(b, text);
                    } else if (s.RunningTimeSet) {
                        // The queue is empty and a competitor is still on course: counting starts
                        // with the same two-second lead-in as in ScoreboardCountFrom, but
                        // RunningTime keeps the real start.
                        s.RunningStartSet = true;
                        s.RunningStart = now + 2000;
                        s.CurrentMode = SBMode::Counting;
                        s.LastAlgeSend = Never;
                        // Each board shows its own counting bib.
                        if (type == 5 || type == 6)
                            SendToScoreboard(SouthernCrossBibText(b, SBBib[b]));
                        if (CharacterBoard(type) && !TarnwickBibText(SBBib[b]).isEmpty())
                            s.ToSend = TarnwickBibText(SBBib[b]);
                    } else {
                        // No result and no count are left, so the board is blanked and goes idle.
                        BlankScoreboards(b);
                    }
                }
            }
            // While counting, the repeating is left to RunningTimeToScoreboard; both use
            // LastAlgeSend as their timer.
            if (s.CurrentMode != SBMode::Counting && TextOutput(type) && !RTNMScoreboardString.isEmpty() &&
                now - s.LastAlgeSend > 1000) {
                s.LastAlgeSend = now;
                SendToScoreboard(RTNMScoreboardString);
            }
            if (s.CurrentMode == SBMode::Counting) {
                // True once the lead-in is over, or when none is set.
                const bool started = !s.RunningStartSet || now > s.RunningStart;
                // The custom scoreboard shows board 1's running time in whole seconds, on every tick.
                if (b == 1 && started && s.RunningTimeSet && CustomScoreboard().InUse())
                    CustomScoreboard().FollowBoard(
                        SBBib[1], qint32(std::min<qint64>((now - s.RunningTime) / 1000 * 1000, INT32_MAX)));
                if (SelfCounting(type)) {
                    if (s.RunningStartSet && now > s.RunningStart) {
                        CountFrom(b, now - s.RunningTime);
                        // Cleared so that the count command goes out once per start.
                        s.RunningStartSet = false;
                    }
                } else if (!(type == 1 && TimerSettings().Working().SBBaud == 1200) && started && s.RunningTimeSet) {
                    // Reached by the types that do not count themselves, except type 1 at 1200
                    // baud, which gets no running time.
                    RunningTimeToScoreboard(b, now);
                }
            }
            // Outside the mode checks, because results, blanks and running times alike reach these
            // boards through ToSend.
            if (CharacterBoard(type))
                UpdateCharacters(b, now);
        }
    });
}

void ScoreboardOutput::UpdateCharacters(int board, qint64 now) {
    SBDisplayType& s = SBDisplay[board];
    // At most one character goes out per call, with more than 200 ms between them, so a change of
    // all ten takes about two seconds.
    if (now - s.LastSend <= 200)
        return;
    // The loop reads ten positions of both texts, so neither may be shorter.
    s.ToSend = PadRight(s.ToSend, 10);
    s.Sent = PadRight(s.Sent, 10);
    // Goes from the right, where a running time changes most often; the command counts positions
    // from there too, 0 for the last character.
    for (int p = 10; p >= 1; --p) {
        if (s.ToSend[p - 1] != s.Sent[p - 1]) {
            SendToScoreboard(TarnwickUpdate(board, 10 - p, s.ToSend[p - 1]));
            s.Sent[p - 1] = s.ToSend[p - 1];
            s.LastSend = now;
            return;
        }
    }
}

void ScoreboardOutput::RunningTimeToScoreboard(int board, qint64 now) {
    SBDisplayType& s = SBDisplay[board];
    if (now - s.LastAlgeSend <= 1000)
        return;
    // Example: 75430 ms after the start LastAlgeSend is set to start + 75000, not to now, so the
    // next text is due just after 76 s and late checks do not add up.
    const qint64 e = now - s.RunningTime;
    const qint64 unit = RaceHeader.CanoeSlalomCheckBox ? 100000 : 60000;
    // The display changes on whole seconds counted from the start.
    s.LastAlgeSend = s.RunningTime + (e / unit) * unit + ((e % unit) / 1000) * 1000;
    const ScoreboardContext ctx = Context();
    // The elapsed time is cut off at INT32_MAX, since the text functions take 32 bits.
    const QString text = RunningText(ctx, board, SBBib[board], qint32(std::min<qint64>(e, INT32_MAX)), s.ToSend);
    if (CharacterBoard(ctx.Type)) {
        s.ToSend = text;
        return;
    }
    // A scrolling text has to be reset before a running time replaces it; the mark keeps this to
    // one reset per scroll.
    if (ctx.Type == 17 && resetPending[1]) {
        SendToScoreboard(MicrotabReset());
        resetPending[1] = false;
    }
    if (ctx.Type == 18 && resetPending[board]) {
        SendToScoreboard(MicrogateReset2Frame(board == 2 ? "C" : "B"));
        resetPending[board] = false;
    }
    if (!text.isEmpty())
        SendToScoreboard(text);
}

void ScoreboardOutput::CountFrom(int board, qint64 elapsedMs) {
    SendToScoreboard(CountFromText(board, qint32(std::min<qint64>(elapsedMs, INT32_MAX))));
}

// ---------------------------------------------------------------------------------------------------------
// Send path

SBRoute ScoreboardOutput::Route() const {
    const TimingDataType& t = TimerSettings().Working();
    // A scoreboard with its own port does not share the timer's line. On a shared port the bytes
    // go through the timer's link or, for a PrinterTimerBox, through that device's sink.
    if (t.SBPort != t.Port)
        return SBRoute::OwnPort;
    return t.Index == TimerModel::PrinterTimerBox ? SBRoute::PrinterTimerBox : SBRoute::TimerPort;
}

ByteSink& ScoreboardOutput::Sink(SBRoute route) {
    // A replacement set by SetSinkForTest comes before the regular sink; null brings the regular
    // one back.
    ByteSink* sink = replaced[int(route)];
    return sink ? *sink : *production[int(route)];
}

void ScoreboardOutput::SetSinkForTest(SBRoute route, ByteSink* sink) {
    replaced[int(route)] = sink;
    // Texts waiting for the previous sink must not reach the new one.
    pending[int(route)].clear();
}

void ScoreboardOutput::SendToScoreboard(const QString& text) {
    if (text.isEmpty())
        return;
    Send(Route(), ToCp1252(text));
}

void ScoreboardOutput::Send(SBRoute route, const QByteArray& bytes) {
    ByteSink& sink = Sink(route);
    QList<QByteArray>& waiting = pending[int(route)];
    // With the port closed, waiting texts are dropped, so old times do not appear when it opens
    // again.
    if (!sink.IsOpen()) {
        waiting.clear();
        return;
    }
    // Texts go out in order: one that waits holds back those after it.
    if (waiting.isEmpty() && bytes.size() < sink.FreeSpace() && sink.Write(bytes))
        return;
    // When the list is full the new text is dropped and the older ones stay.
    if (waiting.size() < SBPendingLimit)
        waiting << bytes;
}

void ScoreboardOutput::FlushPending() {
    for (int r = 0; r < SBRouteCount; ++r) {
        QList<QByteArray>& waiting = pending[r];
        if (waiting.isEmpty())
            continue;
        ByteSink& sink = Sink(SBRoute(r));
        if (!sink.IsOpen()) {
            waiting.clear();
            continue;
        }
        // Sends from the front as long as there is room; a text whose write fails stays first for
        // the next check, which keeps the order.
        while (!waiting.isEmpty() && waiting.first().size() < sink.FreeSpace() && sink.Write(waiting.first()))
            waiting.removeFirst();
    }
}

// ---------------------------------------------------------------------------------------------------------

ScoreboardOutput& Scoreboards() {
    // Created at first use and not deleted, so it stays usable while other static objects are
    // destroyed at exit.
    static ScoreboardOutput* output = new ScoreboardOutput;
    return *output;
}

void ResetScoreboards() {
    ScoreboardOutput& s = Scoreboards();
    if (s.TestingScoreboard())
        s.StopTest();
    s.InitScoreboardRecords();
    s.RTNMScoreboardString.clear();
    s.CanoeSlalomScoreboardChar = QChar(' ');
    // Passing null restores the regular sinks and also empties the waiting lists.
    for (int r = 0; r < SBRouteCount; ++r)
        s.SetSinkForTest(SBRoute(r), nullptr);
}
