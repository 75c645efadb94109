#pragma once
// The dual rolling drag race screen without its window: two lanes side by side (left on course 1, right on
// course 2), each with a start line, up to four cars on course and a finished list, and the DNF list they share.
// Each lane's start impulse is also the start eye of speed trap 1; the end eye of trap 1 starts the elapsed time
// (E.T.), the finish closes it and is the end eye of trap 2. Impulses come from the queue (input 1 left start,
// 2 left finish, 3 right start, 4 right finish, above 1000 a net time) and the trap eyes straight from the timer
// input. The window TDualDragCourseForm shows it; the rest of the program asks the model through the
// TimingScreen registry.
//
// The on-course list of a lane has nine rows; cars stand only in rows 1, 3, 5 and 7, the one on course longest
// in row 7. Running times are measured on the monotonic clock; times of day stay what the timer gave.

#include "timing/CompetitorCache.h"
#include "timing/DualCourseModel.h"

class DualDragCourseModel : public QObject, public TimingScreen {
    Q_OBJECT
public:
    DualDragCourseModel();
    ~DualDragCourseModel() override;

    // ---- State ----
    OneBased<DualSide, 2, 0> Lanes;     // DualLeft, DualRight
    QVector<DualTrashRow> Trash;        // row 1 first
    OneBased<qint32, 2, 0> FinishStamp; // PC time of day (ms) of the lane's latest finish, 0 = none
    OneBased<qint64, 2, 0> EarlyHold;   // an end of trap 1 (µs) nobody in the lane could take, 0 = none
    qint32 TimeSequence = 0;
    qint32 MinimumTime = 0; // ms, 0 = none
    qint32 MaximumTime = 0; // ms, 0 = none
    int Copies = 2;         // pair results written to the log per pair
    int ActiveCourse = 1;
    bool PracticeMode = false;
    bool BusyWorking = false;
    bool Polling = false;
    int RefreshCounter = 0; // the finished lists are drawn when it is 2 at the end of a tick

    // ---- TimingScreen (the window sets the hooks for what only it knows) ----
    TimingScreenKind Kind() const override { return TimingScreenKind::DualDragCourse; }
    bool IsShowing() const override { return ShowingHook ? ShowingHook() : Polling; }
    void ShowScreen() override {
        if (ShowScreenHook)
            ShowScreenHook();
    }
    bool IsMinimized() const override { return MinimizedHook && MinimizedHook(); }
    bool BibOnCourse(const QString& bib) const override;
    QList<OnCourseRow> OnCourseRows() const override;
    void PausePoll() override {} // the poll keeps running; its ticks do nothing while BusyWorking is held
    void ResumePoll() override {}
    void LeftSpeedTrapStartReceived(int trap, qint64 microTime) override { TrapStart(DualLeft, trap, microTime); }
    void LeftSpeedTrapEndReceived(int trap, qint64 microTime) override { TrapEnd(DualLeft, trap, microTime); }
    void RightSpeedTrapStartReceived(int trap, qint64 microTime) override { TrapStart(DualRight, trap, microTime); }
    void RightSpeedTrapEndReceived(int trap, qint64 microTime) override { TrapEnd(DualRight, trap, microTime); }
    std::function<bool()> ShowingHook;
    std::function<bool()> MinimizedHook;
    std::function<void()> ShowScreenHook;

    // ---- Life of the screen ----
    void Show();
    bool CanClose() const;
    void Close();
    void PollTick();
    // Every second: the undo lists count down, then the pair result when it is due.
    void SecondTick();

    // ---- Impulses ----
    void LaneStart(int side, qint32 seq, qint32 timeMs, qint32 pcTimeMs, qint64 microTime);
    void LaneFinish(int side, qint32 seq, qint32 timeMs, qint64 microTime);
    void NetTimeReceived(int bibNumber, qint32 timeMs);
    void TrapStart(int side, int trap, qint64 microTime);
    void TrapEnd(int side, int trap, qint64 microTime);
    void PracticeStart(int side);
    void PracticeFinish(int side);

    // ---- Operator actions ----
    // The start line as typed is confirmed (Enter or leaving the grid).
    void StartLineCheck(int side);
    void PutOnStartLine(int side, const QString& bib);
    // The click menu's codes other than Edit (2) and TOD Fix (10), which the window carries out; gridCode 1..3
    // left start, on course, finished, 4..6 the same on the right; row = the clicked grid row.
    void CompMenuAction(int code, int gridCode, int row, const QString& bib);
    void SetLaneDNF(int side, const QString& bib);
    void FalseStart(int side);
    void UndoFalseStart(int side);
    void FalseFinish(int side);
    void UndoFalseFinish(int side);
    bool CanUndoDNF(int row) const;
    void UndoDNF(int row);
    void WritePairResult();

    // ---- Questions ----
    static int SideOfGrid(int gridCode) { return gridCode >= 4 ? DualRight : DualLeft; }
    static int Course(int side) { return side + 1; }
    QString CourseName(int side) const;
    bool RowOccupied(int side, int row) const { return !Lanes[side].OnCourse[row].Bib.isEmpty(); }
    int OnCourseCount(int side) const;
    QString FinishedBib(int side, int row) const;
    bool FalseStartEnabled(int side) const { return RowOccupied(side, 7); }
    bool FalseFinishEnabled(int side) const { return !FinishedBib(side, 1).isEmpty() && !RowOccupied(side, 1); }
    qint64 RunningSeconds(int side, int row) const;

    // ---- Texts the window shows ----
    static QStringList Headings();
    static QVector<int> DefaultColWidths() { return {20, 110, 60, 60, 30, 60}; }
    QStringList RowCells(DualList list, const QString& bib) const;
    QStringList OnCourseCells(int side, int row) const;
    QString MinimumTimeLabel() const;
    QString MaximumTimeLabel() const;

signals:
    void Changed();
    // A competitor could not be taken (no room for another forerunner, the list is full).
    void Refused(const QString& message);

protected:
    virtual bool TimeAvailable(qint32& seq, qint32& channel, qint32& timeMs, qint32& pcTimeMs, QString& bib,
                               qint64& microTime);
    virtual void SetTimeAction(qint32 seq, const QString& text);
    virtual void EmptyQueue();
    virtual bool TimerSet() const;
    virtual bool CommonStart() const;

private:
    CompType* Competitor(const QString& bib, int* index = nullptr) const;
    CompType* FindOrAdd(const QString& bib, int* index = nullptr);
    int RowOfBib(int side, const QString& bib) const;
    void AddToOnCourse(int side, const QString& bib, qint64 monoStart);
    void RemoveFromOnCourse(int side, const QString& bib);
    void InsertFinished(int side, const QString& bib);
    void RemoveFromFinished(int side, const QString& bib);
    void AddToTrash(int side, const QString& bib);
    void RemoveFromTrash(int side, const QString& bib);
    void CheckMaximumTimes();
    void StartSpeedToBoard(int side, const QString& bib, const TimeType& run);
    QStringList LaneBlock(int side) const;
    qint64 MonoFromSystemStart(qint32 systemStart) const;
    CompetitorCache bibSlots;
};
