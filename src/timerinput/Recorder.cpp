/*
 * Receives each timer impulse, writes it to the journal, checks it against the speed trap eyes and
 * then sends it one of two ways. With a timing screen showing, it goes into the time queue;
 * otherwise, and for net-time timers in every case, it becomes a numbered row of the test table.
 * TimeAvailable hands the impulses out again from the queue or, for net times, from that table,
 * and SetTimeAction can then write an outcome into the row. The channel maps, lockout delays and
 * trap eyes are read from the working timer settings at each impulse.
 */
#include "timerinput/Recorder.h"

#include "race/GeneralLib.h"
#include "race/Lib.h"
#include "race/RaceEvents.h"
#include "race/RaceHeader.h"
#include "timerinput/ImpulseJournal.h"
#include "timerinput/TimerModels.h"
#include "timerinput/TimingScreen.h"

#include <QTime>

namespace {

const QString ElevenBlanks = QString(11, u' ');

QString PCTimeText() {
    return QTime::fromMSecsSinceStartOfDay(NowMS()).toString(QStringLiteral("hh:mm:ss"));
}

QStringList EmptyRow(int columns) {
    return QStringList(columns, QString());
}

// The screens that take set-1 inputs, and those that take set-2 inputs.
bool Set1ScreenShowing() {
    return TimingScreens::Showing(TimingScreenKind::SingleCourse) || TimingScreens::Showing(TimingScreenKind::XC);
}

bool Set2ScreenShowing() {
    return TimingScreens::Showing(TimingScreenKind::DualCourse) ||
           TimingScreens::Showing(TimingScreenKind::DualDragCourse) ||
           TimingScreens::Showing(TimingScreenKind::Differential);
}

} // namespace

TimerRecorder::TimerRecorder() {
    // The settings file is read after the recorder exists: its timer settings become the working copy.
    connect(&Events(), &RaceEvents::TimingDataLoaded, this,
            [](const TimingDataType& timing) { TimerSettings().LoadWorking(timing); });
    Reset();
}

// Each table keeps at least one row, and a single row with an empty first cell means the table is
// empty. AddTestRow and AddSpeedRow rely on this.
void TimerRecorder::Reset() {
    LastTimeReceived.fill(0);
    TimeSequence = 0;
    testRows = {EmptyRow(TestCol::Count)};
    speedRows = {EmptyRow(SpeedColCount)};
    emit RowsReset();
}

// Returns the row number counted from 1, so callers index with row - 1. The blank row is filled
// first; only after that does the table grow.
int TimerRecorder::AddTestRow() {
    if (testRows.size() == 1 && testRows[0][TestCol::Seq].isEmpty())
        return 1;
    testRows.append(EmptyRow(TestCol::Count));
    return int(testRows.size());
}

void TimerRecorder::TimeFromChannel(int Channel, qint32 TimeMs, const QString& Bib, qint64 MicroTime) {
    if (Channel < 1 || Channel > 16) {
        // A line the parser read a channel from that no mapping can hold: shown, never looked up.
        emit RawDataLine(
            QStringLiteral("[channel %1 is outside the timer's channels 1..16: no impulse]\r\n").arg(Channel));
        return;
    }
    // One channel stands for two inputs: Map[1] gives the set-1 input and Map[2] the set-2 input.
    // Which one counts is decided later by the screen that is showing.
    const TimingDataType& timing = TimerSettings().Working();
    TimeFromTimer(timing.Map[1][Channel], timing.Map[2][Channel], Channel, TimeMs, Bib, MicroTime);
}

// Net times carry the bib in place of an input: bib 37 travels as 1037. Bibs below 1 are dropped,
// so a net time is always above 1000.
void TimerRecorder::NetTimeFromTimer(int Bib, qint32 TimeMs, qint64 MicroTime) {
    if (Bib < 1)
        return;
    TimeFromTimer(1000 + Bib, 1000 + Bib, 1000 + Bib, TimeMs, QString(), MicroTime);
}

void TimerRecorder::TimeFromTimer(int Input1, int Input2, int Channel, qint32 TimeMs, const QString& Bib,
                                  qint64 MicroTime) {
    // On disk before anything is done with it: a crash from here on loses no impulse.
    ImpulseJournal::Append(Input1, Input2, Channel, TimeMs, Bib);
    // Inputs 1 and 2 skip the trap check while the single-course screen is showing; everything
    // else is offered to the eyes, whether or not it is mapped to an input.
    if (!(TimingScreens::Showing(TimingScreenKind::SingleCourse) && (Input1 == 1 || Input1 == 2)))
        CheckTimeForSpeedTrap(Channel, TimeMs, MicroTime);

    // Net times never enter the queue, even with a screen showing, because TimeAvailable looks for
    // them in the test rows.
    const bool netTimes = IsNetTimeTimer();
    if (Set1ScreenShowing() && !netTimes) {
        TimeQueueAdd(Input1, TimeMs, Bib, MicroTime);
        return;
    }
    if (Set2ScreenShowing() && !netTimes) {
        TimeQueueAdd(Input2, TimeMs, Bib, MicroTime);
        return;
    }

    // A channel mapped to no input has been journaled and checked for traps by now, but it gets no
    // row and uses up no sequence number.
    if (Input1 == 0 && Input2 == 0)
        return;
    const int row = AddTestRow();
    // The reference is taken after AddTestRow, because appending a row may move the others in
    // memory.
    QStringList& cells = testRows[row - 1];
    ++TimeSequence;
    cells[TestCol::Seq] = QString::number(TimeSequence);
    // Inputs 1 and 3 are written as "1 / 3", and 1037 as "E37". TimeAvailable reads these texts
    // back, so both places must change together.
    cells[TestCol::Input] = Input1 < 1000 ? QString::number(Input1) + QStringLiteral(" / ") + QString::number(Input2)
                                          : QStringLiteral("E") + QString::number(Input1 - 1000);
    // For a net time, -1 milliseconds means did not finish; TimeAvailable turns "DNF" back into
    // -1.
    cells[TestCol::FromTimer] =
        Input1 > 1000 && TimeMs == -1 ? QStringLiteral("DNF") : MSToTimeText(TimeMs, 12, 3).trimmed();
    const DelayArrayType& delay = TimerSettings().Working().Delay;
    QString part1 = ElevenBlanks;
    // Slots 1 and 2 of LastTimeReceived belong to set-1 inputs 1 and 2, and slots 3 to 6 to set-2
    // inputs 1 to 4. An ignored time does not replace the stored one, so the lockout is tested
    // against the last accepted impulse.
    if (Input1 == 1 || Input1 == 2) {
        if (InsideLockout(LastTimeReceived[Input1], delay[1][Input1], TimeMs))
            part1 = QStringLiteral("Ignored");
        else
            LastTimeReceived[Input1] = TimeMs;
    }
    QString part2;
    if (Input2 >= 1 && Input2 <= 4) {
        if (InsideLockout(LastTimeReceived[Input2 + 2], LockoutFor(delay, Input2), TimeMs))
            part2 = QStringLiteral("Ignored");
        else
            LastTimeReceived[Input2 + 2] = TimeMs;
    }
    // A row with neither part ignored trims to a lone "/", which is how TimeAvailable recognises
    // an impulse still free to use.
    cells[TestCol::Action] = part1 + u'/' + part2;
    cells[TestCol::SystemTime] = PCTimeText();
    cells[TestCol::Bib] = Bib;
    // True marks a new row; later changes to an existing row send false.
    emit TestRowChanged(row, true);
}

// Fills the blank first row before it appends, as AddTestRow does, and uses the row number as the
// first cell.
void TimerRecorder::AddSpeedRow(int Channel, qint32 TimeMs, const QString& label) {
    int row = 1;
    if (!(speedRows.size() == 1 && speedRows[0][0].isEmpty())) {
        speedRows.append(EmptyRow(SpeedColCount));
        row = int(speedRows.size());
    }
    speedRows[row - 1] = QStringList{QString::number(row), QString::number(Channel),
                                     MSToTimeText(TimeMs, 15, 3).trimmed(), label, PCTimeText()};
    emit SpeedRowChanged(row, true);
}

// The eyes are compared one by one without stopping at a match, so a channel set for two eyes
// gives two rows. The rows are written even with no screen open; the screen is told only while it
// is showing and the trap number is within NumST.
void TimerRecorder::CheckTimeForSpeedTrap(int Channel, qint32 TimeMs, qint64 MicroTime) {
    // Eyes hold timer channels 1..16 and 0 when not used: no other channel (a net time's 1000 + bib) is an eye.
    if (Channel < 1 || Channel > 16)
        return;
    const TimingDataType& t = TimerSettings().Working();
    const int numST = Race.Intermediates.NumST;
    const int raceType = RaceHeader.RaceTypeRadio;
    // Race types 0 and 2 use the single-course eyes and pass milliseconds to the screen. The other
    // types use the left and right eyes of the dual drag screen, which gets MicroTime instead.
    if (raceType == 0 || raceType == 2) {
        TimingScreen* screen = TimingScreens::Get(TimingScreenKind::SingleCourse);
        const bool showing = screen && screen->IsShowing();
        for (int n = 1; n <= 3; ++n) {
            if (t.STStart[n] == Channel) {
                AddSpeedRow(Channel, TimeMs, QStringLiteral("Speed %1 Start").arg(n));
                if (showing && n <= numST)
                    screen->SpeedTrapStartReceived(n, TimeMs);
            }
            if (t.STEnd[n] == Channel) {
                AddSpeedRow(Channel, TimeMs, QStringLiteral("Speed %1 End").arg(n));
                if (showing && n <= numST)
                    screen->SpeedTrapEndReceived(n, TimeMs);
            }
        }
        return;
    }
    TimingScreen* screen = TimingScreens::Get(TimingScreenKind::DualDragCourse);
    const bool showing = screen && screen->IsShowing();
    for (int n = 1; n <= 3; ++n) {
        if (t.DSTLSt[n] == Channel) {
            AddSpeedRow(Channel, TimeMs, QStringLiteral("LSpeed %1 Start").arg(n));
            if (showing && n <= numST)
                screen->LeftSpeedTrapStartReceived(n, MicroTime);
        }
        if (t.DSTLFini[n] == Channel) {
            AddSpeedRow(Channel, TimeMs, QStringLiteral("LSpeed %1 End").arg(n));
            if (showing && n <= numST)
                screen->LeftSpeedTrapEndReceived(n, MicroTime);
        }
        if (t.DSTRSt[n] == Channel) {
            AddSpeedRow(Channel, TimeMs, QStringLiteral("RSpeed %1 Start").arg(n));
            if (showing && n <= numST)
                screen->RightSpeedTrapStartReceived(n, MicroTime);
        }
        if (t.DSTRFini[n] == Channel) {
            AddSpeedRow(Channel, TimeMs, QStringLiteral("RSpeed %1 End").arg(n));
            if (showing && n <= numST)
                screen->RightSpeedTrapEndReceived(n, MicroTime);
        }
    }
}

TimeQueueResult TimerRecorder::TimeQueueAdd(int Input, qint32 TimeMs, const QString& Bib, qint64 MicroTime) {
    // The leading :: reaches the free function, which the member of the same name would otherwise
    // hide.
    return ::TimeQueueAdd(TimerSettings().Working().Delay, Input, TimeMs, Bib, MicroTime);
}

bool TimerRecorder::IsNetTimeTimer() const {
    return ::IsNetTimeTimer(TimerSettings().Working());
}

// SerialLAN selects which settings count: 0 for the serial port, 1 for the network, 2 for USB. A
// serial timer needs a port, a model and, except for the key pads, an open connection; for network
// and USB a chosen model is enough.
bool TimerRecorder::TimerSet() const {
    const TimingDataType& t = TimerSettings().Working();
    switch (t.SerialLAN) {
    case 0:
        // The key pads of model 19 are reached through their driver: no serial port is opened for them.
        return t.Port != 0 && t.Index != 0 && (TimerConnectionOpen || t.Index == TimerModel::SRT1000);
    case 1:
        return t.LANTimerIndex != 0;
    case 2:
        return t.USBTimerIndex != 0;
    }
    return false;
}

// Model numbers depend on the kind of connection: here 15 or 21 on a serial port, but 1 on USB.
bool TimerRecorder::TIMY() const {
    const TimingDataType& t = TimerSettings().Working();
    if (t.SerialLAN == 0)
        return t.Port != 0 && (t.Index == 15 || t.Index == 21);
    return t.SerialLAN == 2 && t.USBTimerIndex == 1;
}

bool TimerRecorder::REI2() const {
    const TimingDataType& t = TimerSettings().Working();
    return t.SerialLAN == 0 && t.Port != 0 && t.Index == 18;
}

bool TimerRecorder::CP540() const {
    const TimingDataType& t = TimerSettings().Working();
    if (t.SerialLAN == 0)
        return t.Index == 24 || t.Index == 25;
    return t.SerialLAN == 1 && (t.LANTimerIndex == 1 || t.LANTimerIndex == 2);
}

// Mode 1 reads the part before the slash and other modes the part after it. "Ignored/" therefore
// gives "Ignored" in mode 1 and an empty text otherwise; empty means the impulse is still free for
// that mode.
QString TimerRecorder::ActionPartUsed(const QString& action, int courseMode) {
    const qsizetype slash = action.indexOf(u'/');
    if (courseMode == 1)
        return slash < 0 ? QString() : action.left(slash).trimmed();
    return (slash < 0 ? action : action.mid(slash + 1, 99)).trimmed();
}

bool TimerRecorder::TimeAvailable(int CourseMode, qint32& LastSeq, qint32& Input, qint32& TimeMs, qint32& PCTimeMs,
                                  QString& Bib, qint64& MicroTime) {
    // Queued impulses have no table row, so LastSeq becomes -1, which SetTimeAction takes as
    // nothing to mark.
    if (!IsNetTimeTimer()) {
        if (!TimeQueueNotEmpty())
            return false;
        TimeQueueGet(Input, TimeMs, PCTimeMs, Bib, MicroTime);
        LastSeq = -1;
        return true;
    }
    if (LastSeq >= TimeSequence)
        return false;
    const int last = int(testRows.size());
    const auto seqOf = [this](int row) { return StrToIntSafe(testRows[row - 1][TestCol::Seq]); };
    // Walks back from the newest row to the one after the last number handed out: with rows
    // numbered 1 to 5 and LastSeq 3 it stops at row 4.
    int row = last;
    while (row > 1 && seqOf(row) > LastSeq + 1)
        --row;
    LastSeq = seqOf(row);
    // Moves forward past used or ignored rows and takes LastSeq along, so they are not looked at
    // again. It also stops on the last row whatever its state, which is why the action is tested
    // again below.
    while (row != last && testRows[row - 1][TestCol::Action].trimmed() != QStringLiteral("/")) {
        ++row;
        LastSeq = seqOf(row);
    }
    QStringList& cells = testRows[row - 1];
    // No row holds an impulse (the grid's one empty row): nothing is available.
    if (cells[TestCol::Seq].isEmpty())
        return false;
    if (!ActionPartUsed(cells[TestCol::Action], CourseMode).isEmpty())
        return false;

    const QString inputText = cells[TestCol::Input];
    if (inputText.contains(u'E')) {
        Input = StrToIntSafe(inputText.mid(1)) + 1000;
    } else {
        const qsizetype slash = inputText.indexOf(u'/');
        // From "1 / 3", mode 1 takes input 1 and the other modes take 3.
        Input = StrToIntSafe((CourseMode == 1 ? inputText.left(slash) : inputText.mid(slash + 1)).trimmed());
    }
    if (Input > 1000 && cells[TestCol::FromTimer] == QStringLiteral("DNF"))
        TimeMs = -1;
    else
        TimeMs = StrToIntSafe(NormalizeResultText(cells[TestCol::FromTimer]));
    PCTimeMs = StrToIntSafe(NormalizeResultText(cells[TestCol::SystemTime]));
    // Replacing the "/" keeps the forward search from stopping on this row again. A later
    // SetTimeAction with the returned LastSeq can overwrite the mark.
    cells[TestCol::Action] = QStringLiteral("used");
    emit TestRowChanged(row, false);
    return true;
}

// Searches from the newest row back. The test for an empty cell keeps the blank row from matching
// a Seq of 0, and a number that is not found changes nothing and sends no signal.
void TimerRecorder::SetTimeAction(qint32 Seq, const QString& Text) {
    if (Seq == -1)
        return;
    for (int row = int(testRows.size()); row >= 1; --row) {
        if (StrToIntSafe(testRows[row - 1][TestCol::Seq]) == Seq && !testRows[row - 1][TestCol::Seq].isEmpty()) {
            testRows[row - 1][TestCol::Action] = Text;
            emit TestRowChanged(row, false);
            return;
        }
    }
}

TimerRecorder& Recorder() {
    static TimerRecorder recorder;
    return recorder;
}

// The recorder object itself is kept, so references to it and its signal connections stay valid.
// Its Reset emits RowsReset, which tells listeners that both tables are empty again.
void ResetRecorder() {
    TimerRecorder& r = Recorder();
    TimerSettings().Reset();
    r.TimerConnectionOpen = false;
    r.CommonStart = false;
    r.Reset();
    TimeQueueClear();
    ImpulseJournal::Close();
}
