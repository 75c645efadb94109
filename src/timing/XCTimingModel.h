#pragma once
// The XC/MTB/running timing screen without its window: interval starts with many competitors on course. The
// timer gives only times (input 1 a start, input 2 a finish) and the operator keys the bibs; times and bibs each
// wait first in first out in a start queue and a finish queue until their partner arrives. A finish-line time
// fills the competitor's intermediates first, the last one is its finish. The model keeps both queues, the two
// lists of done assignments, the leaders and the canoe-slalom penalty; the window TXCTimingForm shows them.
//
// A queue's entries are held newest first (row 1 of the grid) to the head, which is matched next (the bottom
// row). A queue holds times or bibs, never both.

#include "timerinput/TimingScreen.h"
#include "timing/CompetitorCache.h"
#include "timing/TimerSide.h"
#include "timing/ViewedTimingScreen.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

struct CompType;
struct TimeType;

constexpr int XCDoneRows = 50;
constexpr int XCLeaderRows = 50;

enum class XCQueueState { Empty = 0, Times = 1, Bibs = 2 };

struct XCQueueEntry {
    QString Bib;     // a bib waiting for a time
    qint32 Time = 0; // a time of day waiting for a bib
    QString Elapsed; // finish queue: the running time of the bib, rewritten every poll
};

struct XCQueue {
    XCQueueState State = XCQueueState::Empty;
    QVector<XCQueueEntry> Entries; // [0] newest (row 1), back() the head (bottom row)
    bool Empty() const { return Entries.isEmpty(); }
    int Count() const { return Entries.size(); }
};

struct XCStartDone {
    QString Bib;
    QString StartText;
    QString Name;
    QString Class;
};

// One row of the finish done list or the leaders: bib, result or split, name, class, notes.
struct XCRow {
    QString Bib;
    QString Result;
    QString Name;
    QString Class;
    QString Notes;
    bool operator==(const XCRow&) const = default;
};

class XCTimingModel : public QObject, public ViewedTimingScreen, public TimerSide {
    Q_OBJECT
public:
    XCTimingModel();
    ~XCTimingModel() override;

    // ---- State (read by the window and the tests; written only by the model's own operations) ----
    const XCQueue& StartQueue() const { return startQueue; }
    const XCQueue& FinishQueue() const { return finishQueue; }
    const QVector<XCStartDone>& StartDone() const { return startDone; } // row 1 first
    const QVector<XCRow>& FinishDone() const { return finishDone; }     // row 1 first
    const QVector<XCRow>& Leaders() const { return leaders; }           // best first, at most 50
    const QString& ClassChoice() const { return classChoice; }
    int RunNumber() const { return runNumber; }
    // PC time of day minus timer time of day of the last impulse.
    qint32 STimeDifference() const { return sTimeDifference; }
    qint32 LastStartTime() const { return lastStartTime; }   // 0: no start to duplicate
    qint32 LastFinishTime() const { return lastFinishTime; } // 0: no finish to duplicate
    bool PracticeMode() const { return practiceMode; }
    bool SBCount() const { return sbCount; }
    bool SBStopOnIntermediate() const { return sbStopOnIntermediate; }
    // The canoe-slalom character the scoreboard shows before the penalty.
    QChar CanoeSlalomScoreboardChar() const { return canoeSlalomScoreboardChar; }
    bool Polling() const { return polling; } // the poll timer is on

    // ---- TimingScreen (the rest is its view's: ViewedTimingScreen) ----
    TimingScreenKind Kind() const override { return TimingScreenKind::XC; }
    bool IsShowing() const override { return view ? view->IsShowing() : polling; }
    // Brings the window up; a window that was not showing times run 1 (the main window's run).
    void ShowScreen() override;
    bool BibOnCourse(const QString& bib) const override;
    QList<OnCourseRow> OnCourseRows() const override;

    // ---- The window's choices ----
    void SetRunNumber(int run) { runNumber = run; }
    // "Running time on scoreboard 1" and "splits to the scoreboard at intermediates".
    void SetSBCount(bool on) { sbCount = on; }
    void SetSBStopOnIntermediate(bool on) { sbStopOnIntermediate = on; }
    // The class choice back to every class, the leaders left as they are (the window fills them next).
    void ResetClassChoice() { classChoice = QStringLiteral("All Classes"); }
    // The DC1 that the timers 0, 1 and 15 expect when the screen opens, through the timer's port.
    static void SendTimerOpenCode();

    // ---- Life of the screen ----
    void Show();
    // The close question's text, empty when both queues are empty.
    QString CloseQuestion() const;
    void Close();
    void PollTick();
    void LeadersTick() { FillLeaders(); }

    // ---- Impulses ----
    void StartReceived(bool logIt, qint32 timeMs, const QString& bib = QString());
    void FinishReceived(bool logIt, qint32 timeMs);
    void NetTimeReceived(int bibNumber, qint32 timeMs);
    void PracticeStart();
    void PracticeFinish();

    // ---- Operator actions (bibs already checked by the window) ----
    void AddToStartQueue(const QString& bib);
    void AddToFinishQueue(const QString& bib);
    // The bib box: a bib not found is added; returns false when no competitor could be had.
    bool StartBibEntered(const QString& text);
    bool FinishBibEntered(const QString& text);
    void RemoveStartQueueRow(bool top);
    void RemoveFinishQueueRow(bool top);
    void UndoStart();
    void UndoFinish();
    void FalseStart();
    void FalseFinish();
    void StartDup(bool plusTenth);
    void FinishDup(bool plusTenth);
    void StartInsertBottom(const QString& bib);
    void FinishInsertBottom(const QString& bib);
    void LoadAllStarts();
    void AdjustPenalty(int seconds);
    void SetClassChoice(const QString& choice);

    // ---- Questions ----
    bool CanoeSlalom() const;
    int NumIntermediates(const CompType& comp) const;
    bool UndoStartEnabled() const { return !startDone.isEmpty(); }
    bool UndoFinishEnabled() const { return !finishDone.isEmpty(); }
    bool FalseStartEnabled() const { return UndoStartEnabled() || startQueue.State == XCQueueState::Times; }
    bool FalseFinishEnabled() const { return UndoFinishEnabled() || finishQueue.State == XCQueueState::Times; }
    // The competitor expected next at the finish (the head of a bib queue), or empty.
    QString FinishHeadBib() const;
    QString XCTimeText(qint32 ms, int width, int decimals) const;
    QStringList ClassItems() const; // " All Classes" and every class, sorted

    // ---- Texts the window shows ----
    static QString QueueHeading(const XCQueue& q);
    QStringList StartQueueHeadings() const;
    QStringList FinishQueueHeadings() const;
    // The cells of queue row r (1 = newest).
    QStringList StartQueueCells(int row) const;
    QStringList FinishQueueCells(int row) const;
    QString CanoeBibLabel() const;
    QString CanoePenaltyLabel() const;

    // ---- Race record lists ----
    void FillLeaders();
    void RefreshFinishDoneGrid();
    void RefreshStartDoneGrid();
    void ShowFinishQueueElapsed();
    void RunningTimeToScoreboard();

signals:
    void Changed();
    // Warnings the window shows (with a beep) and the information of practice mode.
    void Warning(const QString& text);
    void RunStarted(const QString& bib);
    void RunFinished(const QString& bib);

private:
    XCQueue startQueue;
    XCQueue finishQueue;
    QVector<XCStartDone> startDone;
    QVector<XCRow> finishDone;
    QVector<XCRow> leaders;
    QString classChoice = QStringLiteral("All Classes");
    int runNumber = 1;
    qint32 sTimeDifference = 0;
    qint32 lastStartTime = 0;
    qint32 lastFinishTime = 0;
    bool practiceMode = false;
    bool calledFromFalseStart = false;
    bool calledFromFalseFinish = false;
    bool sbCount = false;              // running time on scoreboard 1 for the competitor expected next
    bool sbStopOnIntermediate = false; // splits to the scoreboard at intermediates
    QChar canoeSlalomScoreboardChar = u' ';
    bool polling = false;
    void Log(const QString& line);
    void Print(const QString& line);
    CompType* Competitor(const QString& bib, int* slot = nullptr) const;
    CompType* FindOrAdd(const QString& bib, int* slot = nullptr);
    TimeType& Run(CompType& comp);
    const TimeType* RunOf(const CompType& comp) const;
    void AddTime(XCQueue& q, qint32 timeMs);
    void AddBibAtTop(XCQueue& q, const QString& bib);
    void DropHead(XCQueue& q);
    bool BibWaiting(const XCQueue& q, const QString& bib) const;
    void AssignStart(qint32 timeMs, const QString& bib);
    bool AssignFinish(qint32 timeMs, const QString& bib);
    void PushFinishDone(const QString& bib);
    void Undo(bool start, bool fromFalse);
    void InsertBottom(XCQueue& q, const QString& bib);
    XCRow FinishDoneRow(const QString& bib) const;
    int Rank(int slot) const;
    qint64 ResultsKey() const;
    CompetitorCache bibSlots;
    mutable QVector<int> rankCache;
    mutable qint64 rankCacheKey = -1;
    qint64 leadersKey = -1;
    QString leadersClass;
};
