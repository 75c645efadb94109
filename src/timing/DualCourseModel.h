#pragma once
// The dual course timing screen without its window: two courses side by side, each with a start line, an
// on-course list of up to four and a finished list, and the DNF list they share; driven by the impulses of the
// queue (input 1 left start, 2 left finish, 3 right start, 4 right finish, above 1000 a net time), the operator's
// actions and the clock. The window TDualCourseForm shows it; the editor, the displays and the live results ask
// the model itself through the TimingScreen registry.
//
// The on-course list of a side has nine rows; competitors stand only in rows 1, 3, 5 and 7, the one on course
// longest in row 7. Running times are measured on the monotonic clock; times of day stay what the timer gave.

#include "platform/OneBased.h"
#include "timerinput/TimingScreen.h"
#include "timing/CompetitorCache.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

struct CompType;
struct TimeType;
struct UndoListType;

constexpr int DualOnCourseRows = 9;
constexpr int DualFinishedMax = 9; // competitor rows under the heading
constexpr int DualLeft = 0;        // course 1
constexpr int DualRight = 1;       // course 2

struct DualOnCourseRow {
    QString Bib;
    qint64 MonoStart = 0; // monotonic ms at the run's start
};

struct DualTrashRow {
    QString Side; // "L" or "R"
    QString Bib;
    QString Name;
};

struct DualSide {
    QString StartBibKeep;                                    // the competitor the next start goes to
    QString StartCell;                                       // the start line as the operator types it
    OneBased<DualOnCourseRow, DualOnCourseRows, 0> OnCourse; // rows 0..8
    QStringList Finished;                                    // row 1 first
    QString BibToDak;
    qint64 TimeToDak = 0;
    qint64 TimeDakBibFinished = 0; // monotonic ms, 0 = not finished
};

enum class DualList { Start, OnCourse, Finished };

class DualCourseModel : public QObject, public TimingScreen {
    Q_OBJECT
public:
    DualCourseModel();
    ~DualCourseModel() override;

    // ---- State ----
    OneBased<DualSide, 2, 0> Sides; // DualLeft, DualRight
    QVector<DualTrashRow> Trash;    // row 1 first
    qint32 TimeSequence = 0;
    qint32 MinimumTime = 0; // ms, 0 = none
    qint32 MaximumTime = 0; // ms, 0 = none
    qint32 DakFreezeTime = 10;
    int ActiveCourse = 1;
    bool PracticeMode = false;
    bool BusyWorking = false;
    bool Polling = false;
    bool ShowClass = false;
    bool ShowTeam = false;
    int RefreshCounter = 0; // the finished lists are drawn when it is 2 at the end of a tick

    // ---- TimingScreen (the window sets the hooks for what only it knows) ----
    TimingScreenKind Kind() const override { return TimingScreenKind::DualCourse; }
    bool IsShowing() const override { return ShowingHook ? ShowingHook() : Polling; }
    void ShowScreen() override {
        if (ShowScreenHook)
            ShowScreenHook();
    }
    bool IsMinimized() const override { return MinimizedHook && MinimizedHook(); }
    bool BibOnCourse(const QString& bib) const override;
    QList<OnCourseRow> OnCourseRows() const override;
    void PausePoll() override {
        if (PauseHook)
            PauseHook();
    }
    void ResumePoll() override {
        if (ResumeHook)
            ResumeHook();
    }
    std::function<bool()> ShowingHook;
    std::function<bool()> MinimizedHook;
    std::function<void()> ShowScreenHook;
    std::function<void()> PauseHook;
    std::function<void()> ResumeHook;

    // ---- Life of the screen ----
    void Show();
    bool CanClose() const;
    void Close();
    void PollTick();
    void SecondTick();

    // ---- Impulses ----
    void StartReceived(int side, qint32 seq, qint32 timeMs, qint32 pcTimeMs);
    void FinishReceived(int side, qint32 seq, qint32 timeMs);
    void NetTimeReceived(int bibNumber, qint32 timeMs);
    void PracticeStart(int side);
    void PracticeFinish(int side);

    // ---- Operator actions ----
    void StartLineCheck(int side);
    void PutOnStartLine(int side, const QString& bib);
    // The competitor click menu's codes other than Edit (2) and TOD Fix (10), which the window carries out;
    // gridCode 1..3 left start, on course, finished, 4..6 the same on the right; row = the clicked grid row.
    void CompMenuAction(int code, int gridCode, int row, const QString& bib);
    void SetDNF(int gridCode, const QString& bib);
    void FalseStart(int side);
    void UndoFalseStart(int side);
    void FalseFinish(int side);
    void UndoFalseFinish(int side);
    bool CanUndoDNF(int row) const;
    void UndoDNF(int row);
    void LeadersToDak();
    // The Daktronics frame of the two followed competitors.
    QString DualToDakText(const QString& bib1, const QString& bib2) const;

    // ---- Questions ----
    static int SideOfGrid(int gridCode) { return gridCode >= 4 ? DualRight : DualLeft; }
    static int Course(int side) { return side + 1; }
    QString CourseName(int side) const;
    // The bib that goes to the start line after bib started (shared with the drag race screen).
    static QString NextStartBib(const QString& bib);
    bool RowOccupied(int side, int row) const { return !Sides[side].OnCourse[row].Bib.isEmpty(); }
    int OnCourseCount(int side) const;
    QString FinishedBib(int side, int row) const;
    bool FalseStartEnabled(int side) const { return RowOccupied(side, 7); }
    bool FalseFinishEnabled(int side) const { return !FinishedBib(side, 1).isEmpty() && !RowOccupied(side, 1); }
    qint64 RunningSeconds(int side, int row) const;
    int ExtraColumns() const { return (ShowClass ? 1 : 0) + (ShowTeam ? 1 : 0); }
    int ColumnCount() const { return ExtraColumns() + 6; }

    // ---- Texts the window shows ----
    QStringList Headings(int side) const;
    QVector<int> DefaultColWidths() const;
    QStringList RowCells(DualList list, int side, const QString& bib) const;
    QStringList OnCourseCells(int side, int row) const;
    QString RunningCell(int side, int row) const;
    QString MinimumTimeLabel() const;
    QString MaximumTimeLabel() const;

signals:
    void Changed();
    // A run was started or finished (one call each); the race file's save and the journal follow these.
    void RunStarted(const QString& bib, int course);
    void RunFinished(const QString& bib, int course);

protected:
    virtual bool TimeAvailable(qint32& seq, qint32& channel, qint32& timeMs, qint32& pcTimeMs, QString& bib,
                               qint64& microTime);
    virtual void SetTimeAction(qint32 seq, const QString& text);
    virtual void EmptyQueue();
    virtual bool TimerSet() const;
    virtual bool CommonStart() const;

private:
    void Log(const QString& line);
    CompType* Competitor(const QString& bib, int* index = nullptr) const;
    CompType* FindOrAdd(const QString& bib, int* index = nullptr);
    void OnRunStarted(const QString& bib, int side);
    void OnRunFinished(const QString& bib, int side);
    int RowOfBib(int side, const QString& bib) const;
    void AddToOnCourse(int side, const QString& bib, qint64 monoStart);
    void RemoveFromOnCourse(int side, const QString& bib);
    void InsertFinished(int side, const QString& bib);
    void RemoveFromFinished(int side, const QString& bib);
    void AddToTrash(const QString& sideCode, const QString& bib);
    void RemoveFromTrash(const QString& sideCode, const QString& bib);
    void UpdateRunningTimes();
    void CheckMaximumTimes();
    void DakStep();
    qint64 MonoFromSystemStart(qint32 systemStart) const;
    UndoListType& FalseStartUndo(int side) const;
    UndoListType& FalseFinishUndo(int side) const;
    QString CourseCell(const CompType& comp, int slot, int course) const;
    QString FinalCell(const CompType& comp, int slot) const;
    QString DakSideText(int side, const QString& bib) const;
    qint64 ResultsKey() const;
    mutable QHash<int, QVector<int>> rankCache; // key: course * 100000 + k, 0 for the final
    mutable qint64 rankCacheKey = -1;
    CompetitorCache bibSlots;
};
