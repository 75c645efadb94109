#pragma once
// The scoreboard output: up to two boards, each with its state and a queue of 20 results, the scheduler that
// runs on the set-up window's 100 ms tick, the send path to the chosen route and the test pattern.
//
// Every interval (display time, running times, resends, test steps) is measured on the monotonic clock in
// milliseconds: the tick takes it as its argument, the entry points read ClockMonotonicMS(). Start times
// come as times of day from the timing screens and are turned into monotonic stamps when they arrive, so
// midnight stalls no board.
//
// A text goes out as Windows-1252 bytes through one route: the scoreboard's own serial port, or, while the
// scoreboard port is the timer's port, the timer's port (the printer-timer box's line for model 16). A text
// that does not fit the route's free write space waits, in order, for the next tick; a closed route drops it.
// Waiting texts are never dropped, except a board's running time, which only its newer running time replaces;
// a text longer than a stream route can ever take at once goes out in pieces.

#include "displays/ScoreboardTexts.h"
#include "platform/OneBased.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>

class ByteSink;

constexpr int SBQueueSize = 20;

enum class SBMode { Counting = 2, Results = 3, Idle = 4 };

struct SBDisplayType {
    QString ToSend;      // the ten characters a character-addressed board (types 3, 4) should show
    QString Sent;        // the ten characters that board is believed to show
    qint64 LastSend = 0; // last character update
    OneBased<QString, SBQueueSize> Queue;
    int NumInQueue = 0;
    SBMode CurrentMode = SBMode::Idle;
    bool RunningStartSet = false;
    qint64 RunningStart = 0;      // when the running-time display is to begin
    qint64 TimeOfLastDisplay = 0; // when the result now shown was put up
    qint64 LastAlgeSend = 0;      // last once-a-second resend
    bool RunningTimeSet = false;  // somebody counts on this board
    qint64 RunningTime = 0;       // the start the running time counts from
    int DragRacingSpeedNum = 0;
};

enum class SBRoute { OwnPort, TimerPort, PrinterTimerBox };
constexpr int SBRouteCount = 3;

class ScoreboardOutput : public QObject {
    Q_OBJECT
public:
    ScoreboardOutput();
    ~ScoreboardOutput() override;

    // ---- Entry points of the timing screens ----
    void ResultToScoreboard(int board, const QString& bib, int place, qint32 timeMs, int course, bool winMargin);
    // startTime: the PC time of day (ms) the running time counts from.
    void ScoreboardCountFrom(int board, const QString& bib, qint32 startTime);
    void ClearScoreboardCount(int board);
    void ClearScoreboards();
    int NumberOfBoards() const;
    void SBDataSpeedNumForDragRacing(int board, int value);
    void MicrogateReset2(const QString& letter);
    bool MicroTabScoreboard() const;
    bool MicroGraphScoreboard() const;

    // ---- The scheduler: every 100 ms with the monotonic clock in ms ----
    void CheckScoreboard(qint64 now);

    // ---- Send path ----
    void SendToScoreboard(const QString& text);
    // "Send Message to Microtab": the message scrolls on the display (type 17) or on its first board, and the
    // next static text there is preceded by the board's reset.
    void SendMicrotabMessage(const QString& text);
    SBRoute Route() const;
    // Tests: replaces a route's sink (nullptr restores the production one). The caller keeps ownership.
    void SetSinkForTest(SBRoute route, ByteSink* sink);
    int PendingCount(SBRoute route) const { return pending[int(route)].size(); }

    // ---- State ----
    void InitScoreboardRecords();
    void BlankScoreboards(int board);
    const SBDisplayType& Display(int board) const { return SBDisplay[board]; }
    QString Bib(int board) const { return SBBib[board]; }
    QString RTNMScoreboardString;
    bool MicrotabResetPending(int entry) const { return resetPending[entry]; }
    // The character the XC screen gives a canoe-slalom result (types 2).
    QChar CanoeSlalomScoreboardChar = QChar(' ');

    // ---- Test pattern: a sequence of steps on the tick ----
    void StartTest(qint64 now);
    void StopTest();
    bool TestingScoreboard() const { return testing; }

    // The settings and screens the texts depend on, as they are now.
    ScoreboardContext Context() const;

signals:
    // What the board should be showing during the test ("Scoreboard should be displaying . . .").
    void TestDisplaying(const QString& board1, const QString& board2);
    void TestStopped();

private:
    void RunningTimeToScoreboard(int board, qint64 now);
    void CountFrom(int board, qint64 elapsedMs);
    void PutUp(int board, const QString& text);
    void UpdateCharacters(int board, qint64 now);
    void FlushPending();
    // The board's running time (its texts in order): replaces a running time of that board still waiting.
    void SendRunningTime(int board, const QStringList& texts);
    // runningBoard: the board whose running time the texts are, 0 for any other text.
    void Send(SBRoute route, const QList<QByteArray>& texts, int runningBoard);
    void Drain(SBRoute route);
    ByteSink& Sink(SBRoute route);
    void TestStep(qint64 now);
    int Type() const;

    OneBased<SBDisplayType, 2> SBDisplay;
    OneBased<QString, 2> SBBib;
    OneBased<bool, 2> resetPending;
    std::unique_ptr<ByteSink> production[SBRouteCount];
    ByteSink* replaced[SBRouteCount] = {nullptr, nullptr, nullptr};
    struct Waiting {
        QByteArray bytes;
        int runningBoard = 0; // a running time of this board, not yet begun on the route
    };
    QList<Waiting> pending[SBRouteCount];
    bool testing = false;
    int testStepNo = 0;
    qint64 testNext = 0;
};

// The program's scoreboard output (created on first use).
ScoreboardOutput& Scoreboards();
// Fresh boards (program reset and tests).
void ResetScoreboards();
