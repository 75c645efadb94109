#pragma once
// The impulse recorder of the timer set-up window, without the window: every impulse of every timer kind
// enters through TimeFromTimer, which hands speed-trap channels to the showing screen, queues ordinary
// impulses for the showing timing screen, and otherwise writes the impulse as a row of the test grid (no
// screen showing, or a timer that delivers net times). The timing screens take impulses with TimeAvailable and
// report what they did with SetTimeAction. The window shows the grids and follows the signals; the timing
// screens reach the recorder through Recorder().
//
// The recorder maps and locks out with the working copy of the timer settings (TimerSettings().Working()),
// and makes that copy the one the settings file was read with (it follows the settings-loaded notice).

#include "platform/OneBased.h"
#include "race/TimingData.h"
#include "timerinput/TimeQueue.h"
#include "timerinput/TimerSettings.h"

#include <QObject>
#include <QStringList>
#include <QVector>

// Columns of the test grid.
namespace TestCol {
constexpr int Seq = 0;
constexpr int Input = 1;
constexpr int FromTimer = 2;
constexpr int Action = 3;
constexpr int SystemTime = 4;
constexpr int Bib = 5;
constexpr int Count = 6;
} // namespace TestCol
constexpr int SpeedColCount = 5;

class TimerRecorder : public QObject {
    Q_OBJECT
public:
    TimerRecorder();

    // The running number of the last test-grid row; 0 after Reset.
    qint32 TimeSequence = 0;
    // The last times behind the grid's lockout marks: 1..2 inputs 1..2 of set 1, 3..6 inputs 1..4 of set 2.
    OneBased<qint32, 6> LastTimeReceived;
    // True while the timer's connection (serial port, printer-timer box) is open; the port side keeps it.
    bool TimerConnectionOpen = false;
    // "Common Start (either start triggers both)": the dual screens start both sides on either start impulse.
    bool CommonStart = false;

    // The grids' data rows, from row 1 (row 0 holds the headings in the window). Each row has all its cells.
    const QVector<QStringList>& TestRows() const { return testRows; }
    const QVector<QStringList>& SpeedRows() const { return speedRows; }
    // Test grid and speed grid back to one empty row, TimeSequence and LastTimeReceived to 0 (start-up).
    void Reset();

    // One impulse from a parser: the logical inputs of mapping sets 1 and 2 (both 1000 + bib for a net time),
    // the timer's channel, the time of day (or the net time, -1 = DNF), the bib and the microsecond time.
    void TimeFromTimer(int Input1, int Input2, int Channel, qint32 TimeMs, const QString& Bib, qint64 MicroTime);
    // A physical channel as the timer reports it, mapped through both mapping sets. A channel outside 1..16
    // gives a line in the raw data (through RawDataLine) and no impulse.
    void TimeFromChannel(int Channel, qint32 TimeMs, const QString& Bib, qint64 MicroTime);
    // A net time for a bib (time -1 = DNF); bibs below 1 give no impulse.
    void NetTimeFromTimer(int Bib, qint32 TimeMs, qint64 MicroTime);
    void CheckTimeForSpeedTrap(int Channel, qint32 TimeMs, qint64 MicroTime);
    // Queues for the showing screen with the working copy's lockouts.
    TimeQueueResult TimeQueueAdd(int Input, qint32 TimeMs, const QString& Bib, qint64 MicroTime);

    // The working copy's timer delivers net times.
    bool IsNetTimeTimer() const;
    // A timer is configured and there: serial with a port and a model and its connection open, network with a
    // network model, USB with a USB model.
    bool TimerSet() const;
    bool TIMY() const;
    bool REI2() const;
    bool CP540() const;

    // CourseMode 1: single course and XC screens; 2: the dual screens. LastSeq is -1 after an impulse from the
    // ring, else the grid row's running number.
    bool TimeAvailable(int CourseMode, qint32& LastSeq, qint32& Input, qint32& TimeMs, qint32& PCTimeMs, QString& Bib,
                       qint64& MicroTime);
    void SetTimeAction(qint32 Seq, const QString& Text);

    // The trimmed part of an action text that belongs to a course mode: 1 before the first "/", 2 after it
    // (at most 99 characters); a text without "/" is all part 2.
    static QString ActionPartUsed(const QString& action, int courseMode);

signals:
    // A test-grid row was added or changed; its number from 1. The window scrolls to it when current is true.
    void TestRowChanged(int row, bool current);
    void SpeedRowChanged(int row, bool current);
    void RowsReset();
    // A line for the raw-data text (already with its line end).
    void RawDataLine(const QString& text);

private:
    int AddTestRow();
    void AddSpeedRow(int Channel, qint32 TimeMs, const QString& label);
    QVector<QStringList> testRows;
    QVector<QStringList> speedRows;
};

// The recorder of the program (created on first use).
TimerRecorder& Recorder();
// A fresh recorder: the queue emptied, the settings at their defaults (program reset and tests).
void ResetRecorder();
