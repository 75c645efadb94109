/*
 * Turns finish impulses and operator actions into decided head-to-head pairs. PollTick hands
 * impulses to Finish, and Finish, DNF and FalseFinish move each lane's STime between 0 (running),
 * a positive finish time and -1 (DNF). Once both lanes are non-zero, RecordPair stores the pair,
 * resets the lanes and moves the queued bibs up, while the old labels stay on display until
 * ClearPairDisplay confirms the next pair. The log is also the storage: PairsFromLog feeds its
 * lines through the same methods on a scratch model, so the wording of the logged lines and the
 * pattern that reads them must change together.
 */
#include "timing/DifferentialShortModel.h"

#include "platform/Clock.h"
#include "platform/Guard.h"
#include "race/GeneralLib.h"
#include "race/Lib.h"
#include "race/RaceHeader.h"
#include "race/TimingLogData.h"
#include "timerinput/Recorder.h"
#include "timerinput/TimerConnection.h"
#include "timerinput/TimerSettings.h"
#include "timing/TimingLogText.h"
#include "timing/TimingOutputs.h"
#include "timing/TimingSave.h"

#include <QRegularExpression>

namespace {
const char* const Unit = "DifferentialShort";
constexpr int MicrogateDisplay2 = 18;

QString Margin(qint32 ms) {
    return TrimText(MSToTimeText(ms, 10, 3));
}
// Works only because DiffLeft is 0 and DiffRight is 1: 1 - 0 gives 1 and 1 - 1 gives 0.
int Other(int lane) {
    return 1 - lane;
}
const QString LeftDNFText = QStringLiteral("                 DNF");
const QString RightDNFText = QStringLiteral("      DNF");
} // namespace

// The scratch model in PairsFromLog passes false, which keeps it out of the registered timing
// screens. The destructor tests the same flag so that the calls stay paired.
DifferentialShortModel::DifferentialShortModel(bool registered) : TimerSide(2), registered(registered) {
    if (registered)
        TimingScreens::Register(this);
}

DifferentialShortModel::~DifferentialShortModel() {
    if (registered)
        TimingScreens::Unregister(this);
}

// Any value of which other than 2 writes to Next1.
void DifferentialShortModel::SetNextBib(int lane, int which, const QString& bib) {
    (which == 2 ? lanes[lane].Next2 : lanes[lane].Next1) = bib;
    for (DiffLane& l : lanes)
        l.DakLabel.clear();
}

void DifferentialShortModel::SendTimerOpenCode() {
    TimerLink().SendOpenCode({0, 1, 15});
}

// Silent during a replay, since otherwise reading the log back would append the same events to it
// again.
void DifferentialShortModel::Log(const QString& line) {
    if (!replaying)
        AddToLog(line, true);
}

// Compares the confirmed bib, not the typed one, and ignores case. A lane with a finish or a DNF
// is passed over because its STime is no longer 0.
bool DifferentialShortModel::BibOnCourse(const QString& bib) const {
    if (bib.isEmpty())
        return false;
    for (const DiffLane& l : lanes)
        if (l.STime == 0 && l.BibLabel.compare(bib, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The colours are always opposite: with leftIsRed true the lanes are "Left/Red" and "Right/Blue".
// PairsFromLog matches these exact words at the start of a line.
QString DifferentialShortModel::LaneName(int lane) const {
    const bool red = lane == DiffLeft ? leftIsRed : !leftIsRed;
    return (lane == DiffLeft ? QStringLiteral("Left") : QStringLiteral("Right")) +
           (red ? QStringLiteral("/Red") : QStringLiteral("/Blue"));
}

// The bib must stay the first word, because PairsFromLog takes it from there.
QString DifferentialShortModel::LaneText(int lane) const {
    return (lanes[lane].BibLabel + u' ' + lanes[lane].CompLabel).trimmed();
}

// The slot is read only after FindCompetitor succeeds; a blank or unknown bib gives an empty name.
QString DifferentialShortModel::NextName(const QString& bib) const {
    int slot = 0;
    return !bib.trimmed().isEmpty() && FindCompetitor(bib.trimmed(), slot) ? CompetitorName(Race.Comp[slot])
                                                                           : QString();
}

// Each queue row appears once the row before it has a bib in at least one lane.
bool DifferentialShortModel::Next1Visible() const {
    return !lanes[0].BibEdit.isEmpty() || !lanes[1].BibEdit.isEmpty();
}

bool DifferentialShortModel::Next2Visible() const {
    return !lanes[0].Next1.isEmpty() || !lanes[1].Next1.isEmpty();
}

// ---------------------------------------------------------------------------------------------------------
// Life of the screen

void DifferentialShortModel::Show() {
    BusyGuard busy(busyWorking);
    // Must be set before the log is read, since the colour mapping is passed on to the replay.
    leftIsRed = Course1Name() == QStringLiteral("Red");
    // The decided pairs are kept only in the log: they come back from it.
    pairs = PairsFromLog(TimingLogLines, leftIsRed);
    ResetPairState();
    for (DiffLane& l : lanes) {
        l.BibEdit.clear();
        l.Next1.clear();
        l.Next2.clear();
    }
    // With the bib boxes already empty this blanks both lanes, enables the DNF buttons that
    // ResetPairState turned off and sets pauseTime to 0.
    ClearPairDisplay();
    Log(QString());
    Log(DateTimeText(ClockNow()) + QStringLiteral(" Starting Timing - Differential"));
    Log(QString());
    timeSequence = Recorder().TimeSequence;
    EmptyQueue();
    polling = true;
    if (registered)
        TimingSave::ScreenOpened(Kind()); // the log is saved with the race while the screen shows
    emit Changed();
}

void DifferentialShortModel::Close() {
    polling = false;
    if (registered)
        TimingSave::ScreenClosed();
    emit Changed();
}

void DifferentialShortModel::PollTick() {
    PollImpulses(
        Unit, __LINE__,
        [this](const QueuedImpulse& i) {
            // Impulses on other channels are dropped here.
            if (i.Channel == 2)
                Finish(DiffLeft, i.TimeMs, i.PcTimeMs);
            else if (i.Channel == 4)
                Finish(DiffRight, i.TimeMs, i.PcTimeMs);
        },
        [this] {
            // The running margin uses the PC clock, while the final one in Finish uses timer
            // times, so the last running value may differ slightly from the result. It stops once
            // the pair is recorded, because both STime values are then 0 and the final label is
            // left alone.
            const qint32 now = NowMS();
            if (lanes[0].STime >= 1) {
                if (now - lanes[0].STime > 0)
                    lanes[0].TimeLabel =
                        QStringLiteral("Wins by ") + TrimText(MSToTimeText(now - lanes[0].STime, 8, 1));
            } else if (lanes[1].STime > 0) {
                if (now - lanes[1].STime > 0)
                    lanes[1].TimeLabel =
                        QStringLiteral("Wins by ") + TrimText(MSToTimeText(now - lanes[1].STime, 8, 1));
            }
            // With displaySeconds 3 and pauseTime 5000 the result is cleared from 8001 ms on. The
            // sum is made in 64 bits so that it cannot overflow qint32.
            if (pauseTime != 0 && qint64(displaySeconds) * 1000 + pauseTime < now)
                ClearPairDisplay();
        },
        [this] { emit Changed(); });
}

// ---------------------------------------------------------------------------------------------------------
// Finishes, DNF, false finish

void DifferentialShortModel::Finish(int lane, qint32 t, qint32 p) {
    DiffLane& me = lanes[lane];
    DiffLane& other = lanes[Other(lane)];
    const QString finishLine =
        LaneName(lane) + QStringLiteral(" (") + LaneText(lane) + QStringLiteral(") Finish ") + MSToTimeText(t, 12, 3);
    if (me.STime == 0 && other.STime == 0) {
        // 0 means "not finished", so a PC time of exactly 0 is stored as 1.
        me.STime = p == 0 ? 1 : p;
        me.TTime = t;
        me.DNFEnabled = false;
        me.FalseFinishEnabled = true;
        Log(finishLine);
    } else if (me.STime == 0 && other.STime > 0) {
        // The other lane was first and wins. With its TTime at 36005250 and t at 36006000 the
        // margin is 750 ms.
        const qint32 m = t - other.TTime;
        // Must come before RecordPair, which copies the time labels into the stored pair.
        other.TimeLabel = QStringLiteral("Wins by ") + Margin(m);
        Log(finishLine);
        const QString winnerBib = other.BibLabel.trimmed();
        RecordPair();
        // RecordPair prepends, so the first entry is the pair just decided. This lane lost, so the
        // winner's cells are on the opposite side.
        const DiffPair& pair = pairs.first();
        const QStringList& w = lane == DiffLeft ? pair.Right : pair.Left;
        const QStringList& l = lane == DiffLeft ? pair.Left : pair.Right;
        Log(LaneName(Other(lane)) + QStringLiteral(" (") + WinnerText(w) + QStringLiteral(") wins by ") + Margin(m) +
            QStringLiteral(" beating ") + LaneName(lane) + QStringLiteral(" (") + WinnerText(l) + u')');
        Log(QString());
        // A replay must not send old results to the scoreboards.
        if (!replaying) {
            const bool microgate = TimerSettings().Saved().SBIndex == MicrogateDisplay2;
            const int boards = TimingOutputs::Scoreboards().NumberOfBoards();
            // A right-lane win goes to board 2 with its bib when there are two boards. Otherwise
            // it goes to board 1 without a bib, and with the Microgate display only the reset is
            // sent.
            if (lane == DiffLeft) { // the right lane won
                if (microgate)
                    MicrogateReset(QStringLiteral("B"));
                if (boards == 2)
                    TimingOutputs::Scoreboards().ResultToScoreboard(2, winnerBib, 0, m, 2, true);
                else if (!microgate)
                    TimingOutputs::Scoreboards().ResultToScoreboard(1, QString(), 0, m, 2, true);
            } else {
                if (microgate)
                    MicrogateReset(QStringLiteral("C"));
                TimingOutputs::Scoreboards().ResultToScoreboard(1, winnerBib, 0, m, 1, true);
                if (boards == 2 && !microgate)
                    TimingOutputs::Scoreboards().ResultToScoreboard(2, QString(), 0, 0, 2, true);
            }
        }
    } else if (me.STime == 0 && other.STime == -1) {
        // The opponent has a DNF, so there is no second time to subtract and the label carries no
        // margin.
        Log(finishLine);
        me.TimeLabel = QStringLiteral("Wins");
        RecordPair();
        Log(QString());
    } else {
        // The lane already has a finish or a DNF, so only the log changes. The closing word
        // "ignored" also keeps the line from matching the pattern in PairsFromLog.
        Log(LaneName(lane) + QStringLiteral(" (") + (lane == DiffLeft ? Course1Name() : Course2Name()) +
            QStringLiteral(") Finish ") + MSToTimeText(t, 12, 3) + QStringLiteral(" ignored"));
    }
    emit Changed();
}

void DifferentialShortModel::MicrogateReset(const QString& board) {
    if (!replaying)
        TimingOutputs::Scoreboards().MicrogateReset2(board);
}

// value() gives an empty string for a missing cell, and the trim reduces an unknown competitor to
// the bib alone.
QString DifferentialShortModel::WinnerText(const QStringList& cells) const {
    return (cells.value(0) + u' ' + cells.value(1) + u' ' + cells.value(2)).trimmed();
}

// Works as a toggle: a lane already at -1 goes back to running. Undo is possible only while the
// other lane is still running, because otherwise the pair is recorded at once and the state reset.
void DifferentialShortModel::DNF(int lane) {
    DiffLane& me = lanes[lane];
    DiffLane& other = lanes[Other(lane)];
    if (me.STime != -1) {
        me.TimeLabel = lane == DiffLeft ? LeftDNFText : RightDNFText;
        me.STime = -1;
        if (other.STime > 0)
            other.TimeLabel = QStringLiteral("Wins");
        else
            me.DNFUndo = true;
        Log(LaneName(lane) + QStringLiteral(" (") + LaneText(lane) + QStringLiteral(") DNF"));
    } else {
        me.TimeLabel.clear();
        me.DNFUndo = false;
        me.STime = 0;
        Log(LaneName(lane) + QStringLiteral(" Undo DNF"));
    }
    // True after a DNF against a finished lane and also when both lanes have a DNF; that pair is
    // stored without a winner. After an undo STime is 0, so nothing is recorded.
    if (me.STime != 0 && other.STime != 0) {
        RecordPair();
        Log(QString());
    }
    emit Changed();
}

// Puts the lane back to running after a first finish. Once the second lane is settled the flag is
// off, so a recorded pair cannot be reopened here.
void DifferentialShortModel::FalseFinish(int lane) {
    DiffLane& me = lanes[lane];
    if (!me.FalseFinishEnabled)
        return;
    me.STime = 0;
    me.TTime = 0;
    me.TimeLabel.clear();
    me.FalseFinishEnabled = false;
    me.DNFEnabled = true;
    Log(LaneName(lane) + QStringLiteral(" False Finish"));
    emit Changed();
}

// ---------------------------------------------------------------------------------------------------------
// Pairs

void DifferentialShortModel::RecordPair() {
    DiffPair pair;
    for (int lane : {DiffLeft, DiffRight}) {
        const DiffLane& l = lanes[lane];
        const QString bib = l.BibLabel.trimmed();
        int slot = 0;
        const bool known = !bib.isEmpty() && FindCompetitor(bib, slot);
        QStringList cells{bib, known ? CompetitorName(Race.Comp[slot]) : QString(),
                          known ? Race.Comp[slot].Class : QString(), l.TimeLabel};
        (lane == DiffLeft ? pair.Left : pair.Right) = cells;
    }
    pairs.prepend(pair);
    // Has to run before the queue moves up, as it empties BibEdit. With 12 on course and 20 and 31
    // queued, BibEdit becomes 20, Next1 31 and Next2 empty.
    ResetPairState();
    for (DiffLane& l : lanes) {
        l.BibEdit = l.Next1;
        l.Next1 = l.Next2;
        l.Next2.clear();
    }
    // Starts the display period that PollTick checks; 0 means no pause, so a clock reading of 0
    // becomes 1.
    pauseTime = NowMS();
    if (pauseTime == 0)
        pauseTime = 1;
}

// Leaves the labels alone so that the result stays readable. DNF stays disabled until
// ClearPairDisplay enables it for the next pair.
void DifferentialShortModel::ResetPairState() {
    for (DiffLane& l : lanes) {
        l.BibEdit.clear();
        l.FalseFinishEnabled = false;
        l.DNFEnabled = false;
        l.DNFUndo = false;
        l.STime = 0;
        l.TTime = 0;
    }
}

void DifferentialShortModel::ClearPairDisplay() {
    for (int lane : {DiffLeft, DiffRight}) {
        DiffLane& l = lanes[lane];
        l.BibLabel.clear();
        l.CompLabel.clear();
        l.TimeLabel.clear();
        l.DakLabel.clear();
        l.DNFEnabled = true;
    }
    // Moves the bibs that RecordPair shifted into BibEdit onto the labels, so the next pair is now
    // the one on course.
    ConfirmBib(DiffLeft);
    ConfirmBib(DiffRight);
    pauseTime = 0;
}

void DifferentialShortModel::ConfirmBib(int lane) {
    DiffLane& l = lanes[lane];
    const QString bib = l.BibEdit.trimmed();
    if (bib.isEmpty()) {
        l.BibLabel.clear();
        l.CompLabel.clear();
    } else {
        l.BibLabel = bib;
        int slot = 0;
        // An unknown bib is still accepted as the lane's bib; only its name and class stay empty.
        if (FindCompetitor(bib, slot))
            l.CompLabel = CompetitorName(Race.Comp[slot]) +
                          (lane == DiffLeft ? QStringLiteral("  ") : QStringLiteral("      ")) + Race.Comp[slot].Class;
        else
            l.CompLabel.clear();
    }
    emit Changed();
}

// Clears texts only. While one lane waits for the other its STime remains, so PollTick can fill in
// the running margin again.
void DifferentialShortModel::ClearDakTime() {
    for (DiffLane& l : lanes) {
        l.TimeLabel.clear();
        l.DakLabel.clear();
    }
    emit Changed();
}

// The receiver's layout depends on position: 5 + 20 + 15 = 40 characters per lane, then two words
// of 10, giving 100 when every field fits its width. The times are trimmed first because the DNF
// texts carry leading spaces for the window.
QString DifferentialShortModel::DakText() const {
    const DiffLane& a = lanes[0];
    const DiffLane& b = lanes[1];
    return PadRight(a.BibLabel, 5) + PadRight(a.CompLabel, 20) + PadRight(a.TimeLabel.trimmed(), 15) +
           PadRight(b.BibLabel, 5) + PadRight(b.CompLabel, 20) + PadRight(b.TimeLabel.trimmed(), 15) +
           PadRight(a.DakLabel, 10) + PadRight(b.DakLabel, 10);
}

void DifferentialShortModel::DakTick() {
    if (dakSend)
        TimingOutputs::Dak().SendToDak(5, DakText());
}

// ---------------------------------------------------------------------------------------------------------
// The decided pairs from the log

QVector<DiffPair> DifferentialShortModel::PairsFromLog(const QStringList& lines, bool leftIsRed) {
    // Group 3 is the lane text, 4 the event, 5 the time and 6 an undo or false finish. Group 3 is
    // greedy, so brackets inside a name do not end it early.
    static const QRegularExpression laneLine(
        QStringLiteral("^(Left|Right)/(Red|Blue) (?:\\((.*)\\) (Finish|DNF)(?: +(\\S+))?|(Undo DNF|False Finish))$"));
    DifferentialShortModel replay(false);
    replay.replaying = true;
    replay.leftIsRed = leftIsRed;
    for (const QString& line : lines) {
        if (line.contains(QStringLiteral("Starting Timing - Differential"))) {
            // A restart drops a half-finished pair but keeps the pairs decided before it.
            replay.ResetPairState();
            continue;
        }
        const QRegularExpressionMatch m = laneLine.match(line);
        if (!m.hasMatch())
            continue;
        const int lane = m.captured(1) == u"Left" ? DiffLeft : DiffRight;
        if (!m.captured(6).isEmpty()) {
            // DNF toggles, so calling it again on a lane at -1 performs the undo.
            if (m.captured(6) == u"Undo DNF")
                replay.DNF(lane);
            else
                replay.FalseFinish(lane);
            continue;
        }
        // The bib is the first word of the lane text; name and class are looked up again.
        DiffLane& l = replay.lanes[lane];
        // Only a running lane takes its bib from the line: "12 Smith" gives "12".
        if (l.STime == 0) {
            l.BibEdit = m.captured(3).section(u' ', 0, 0);
            l.BibLabel = l.BibEdit;
            l.CompLabel.clear();
        }
        if (m.captured(4) == u"DNF") {
            replay.DNF(lane);
        } else {
            QString text = m.captured(5);
            qint32 ms = 0;
            // A line whose time cannot be read is skipped. The log holds no PC time, so the timer
            // time is passed for both; the replay only needs it to be non-zero, since the margin
            // comes from the timer times.
            if (TimeTextToMS(text, ms, false))
                replay.Finish(lane, ms, ms == 0 ? 1 : ms);
        }
    }
    return replay.pairs;
}
