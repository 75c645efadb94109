#pragma once
// What the dual course screen and the dual rolling drag race screen share without their windows: two lanes side
// by side (left on course 1, right on course 2), each with a start line, an on-course list of up to four and a
// finished list, and the DNF list they share; the poll of the impulse queue, the start-line check, the false
// starts and finishes with their undo, the DNF and its undo, the click menu's rules and its list moves. Each
// screen says through the virtual functions below what a start, a finish and a net time do on it, and what it
// logs; the window (a TimingScreenView) is asked only whether it shows, to come up and to pause its poll.
//
// The on-course list of a lane has nine rows; competitors stand only in rows 1, 3, 5 and 7, the one on course
// longest in row 7. Running times are measured on the monotonic clock; times of day stay what the timer gave.

#include "platform/OneBased.h"
#include "timerinput/TimingScreen.h"
#include "timing/CompMenu.h"
#include "timing/CompetitorCache.h"
#include "timing/TimerSide.h"
#include "timing/ViewedTimingScreen.h"

#include <QColor>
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

// The list a click menu was opened from (the menu's grid code): the left lane's start line, on-course and
// finished list, then the right lane's.
enum class DualMenuGrid {
    LeftStart = 1,
    LeftOnCourse = 2,
    LeftFinished = 3,
    RightStart = 4,
    RightOnCourse = 5,
    RightFinished = 6,
};

// The colour of a lane whose course is named after one ("Red", "Blue", "Green", "Yellow", in any case); an invalid
// colour for any other name. The window and the displays paint the lane with it.
QColor NamedLaneColour(const QString& courseName);

class DualLanesModel : public QObject, public ViewedTimingScreen, public TimerSide {
    Q_OBJECT
public:
    ~DualLanesModel() override;

    // ---- State ----
    OneBased<DualSide, 2, 0> Sides; // DualLeft, DualRight
    QVector<DualTrashRow> Trash;    // row 1 first
    qint32 MinimumTime = 0;         // ms, 0 = none
    qint32 MaximumTime = 0;         // ms, 0 = none
    int ActiveCourse = 1;
    bool PracticeMode = false;
    bool Polling = false;
    int RefreshCounter = 0; // the finished lists are drawn when it is 2 at the end of a tick

    // ---- TimingScreen (what only the window knows, its view answers: ViewedTimingScreen; without one the poll
    // says whether it shows) ----
    bool IsShowing() const override { return view ? view->IsShowing() : Polling; }
    bool BibOnCourse(const QString& bib) const override;
    QList<OnCourseRow> OnCourseRows() const override;

    // ---- Life of the screen ----
    bool CanClose() const;
    // The forerunners (FA, FB and those the start lines took) leave the race: from the last slot down to the
    // first forerunner slot, never into the racers.
    void Close();
    void PollTick();
    // Every second while the screen shows: the undo lists count down (and what else the screen does then).
    virtual void SecondTick() = 0;

    // ---- Impulses ----
    virtual void NetTimeReceived(int bibNumber, qint32 timeMs) = 0;
    // Without a timer: a start or a finish at the whole second of the PC clock.
    virtual void PracticeStart(int side) = 0;
    virtual void PracticeFinish(int side) = 0;

    // ---- Operator actions ----
    // The course the operator works on (the lane whose start line has the focus).
    void SetActiveCourse(int course) { ActiveCourse = course; }
    // The start line's text as the operator types it.
    void SetStartCell(int side, const QString& text) { Sides[side].StartCell = text; }
    // Minimum / Maximum Time (ms, 0 = none).
    void SetMinMaxTime(qint32 minimumMs, qint32 maximumMs) {
        MinimumTime = minimumMs;
        MaximumTime = maximumMs;
    }
    // The finished lists are drawn again at the end of the next tick.
    void RedrawFinishedLists() { RefreshCounter = 3; }
    // The start line as typed is confirmed (Enter or leaving the grid).
    void StartLineCheck(int side);
    virtual void PutOnStartLine(int side, const QString& bib);
    // The click menu's codes other than Edit and TOD Fix (which CompClick carries out through the timing host)
    // for a bib of the grid's list; row = the clicked grid row. The start line is checked afterwards.
    void CompMenuAction(CompMenuCode code, DualMenuGrid grid, int row, const QString& bib);
    // How the click menu is prepared for a click on the bib of the grid's list (row: the clicked grid row).
    CompMenuState CompMenu(DualMenuGrid grid, int row, const QString& bib) const;
    // The whole click: nothing while busy or for an empty bib; otherwise busy for the menu and its action, the
    // menu prepared and shown (show returns its code), the code carried out (Edit and TOD Fix of a found
    // competitor through the timing host, then the start-line check). False when the click was not taken.
    bool CompClick(DualMenuGrid grid, int row, const QString& bib,
                   const std::function<CompMenuCode(const CompMenuState&)>& show);
    void FalseStart(int side);
    void UndoFalseStart(int side);
    void FalseFinish(int side);
    void UndoFalseFinish(int side);
    bool CanUndoDNF(int row) const;
    void UndoDNF(int row);

    // ---- Questions ----
    static int SideOfGrid(DualMenuGrid grid) {
        return int(grid) >= int(DualMenuGrid::RightStart) ? DualRight : DualLeft;
    }
    static DualList ListOfGrid(DualMenuGrid grid) { return DualList((int(grid) - 1) % 3); }
    static DualMenuGrid GridOf(int side, DualList list) { return DualMenuGrid(side * 3 + int(list) + 1); }
    static int Course(int side) { return side + 1; }
    virtual QString CourseName(int side) const = 0;
    // The bib that goes to the start line after bib started.
    static QString NextStartBib(const QString& bib);
    bool RowOccupied(int side, int row) const { return !Sides[side].OnCourse[row].Bib.isEmpty(); }
    int OnCourseCount(int side) const;
    QString FinishedBib(int side, int row) const;
    bool FalseStartEnabled(int side) const { return RowOccupied(side, 7); }
    bool FalseFinishEnabled(int side) const { return !FinishedBib(side, 1).isEmpty() && !RowOccupied(side, 1); }
    qint64 RunningSeconds(int side, int row) const;

    // ---- Texts the window shows ----
    virtual int ColumnCount() const = 0;
    virtual QStringList ListCells(DualList list, int side, const QString& bib) const = 0;
    virtual QStringList OnCourseCells(int side, int row) const = 0;
    // The running time of an on-course row as the live results and the displays show it.
    virtual QString RunningCell(int side, int row) const = 0;
    QString MinimumTimeLabel() const;
    QString MaximumTimeLabel() const;

signals:
    void Changed();

protected:
    // unit: the name failures are logged under; queueRemovalWhileHidden: whether a competitor leaving a finished
    // list is taken off the dual digital scoreboard's queue also while that window is hidden.
    DualLanesModel(const char* unit, bool queueRemovalWhileHidden);

    // The rest of the timer side (TimerSide has the queue): one start impulse starts both lanes.
    virtual bool CommonStart() const;

    // ---- What each screen does (the poll, the undo buttons and the practice buttons come here) ----
    virtual void StartImpulse(int side, qint32 seq, qint32 timeMs, qint32 pcTimeMs, qint64 microTime) = 0;
    virtual void FinishImpulse(int side, qint32 seq, qint32 timeMs, qint64 microTime) = 0;
    // Whether a bib the timer sent with a start impulse goes to the start line first.
    virtual bool TakesSentBib(const QString& sent) = 0;
    // After the impulses of a tick, before the maximum times are checked.
    virtual void AfterImpulses() {}
    // A line for the timing log about an operator action or a DNF; a screen that logs only its results drops it.
    virtual void ActionLog(const QString& line) { Q_UNUSED(line); }
    // The scoreboards' running times after the on-course lists changed.
    virtual void UpdateRunningTimes() {}
    // The run that a false start takes away and a false finish reopens: by default the competitor's last run.
    virtual TimeType* RunOfLane(CompType& comp, int side) const;
    // The competitor of a DNF row that is taken back.
    virtual CompType* DNFCompetitor(const QString& bib) { return Competitor(bib); }
    // The µs time the finish of "Undo FF" carries.
    virtual qint64 UndoFinishMicroTime(int side) const {
        Q_UNUSED(side);
        return 0;
    }
    // The click menu's "Comp to Dak".
    virtual void MenuToDak(int side, const QString& bib) {
        Q_UNUSED(side);
        Q_UNUSED(bib);
    }
    // A competitor that could not be added (no room for another forerunner, the list is full).
    virtual void CompetitorRefused(const QString& bib) { Q_UNUSED(bib); }

    // ---- Shared steps ----
    CompType* Competitor(const QString& bib, int* index = nullptr) const;
    CompType* FindOrAdd(const QString& bib, int* index = nullptr);
    UndoListType& FalseStartUndo(int side) const;
    UndoListType& FalseFinishUndo(int side) const;
    int RowOfBib(int side, const QString& bib) const;
    void AddToOnCourse(int side, const QString& bib, qint64 monoStart);
    void RemoveFromOnCourse(int side, const QString& bib);
    void InsertFinished(int side, const QString& bib);
    void RemoveFromFinished(int side, const QString& bib);
    // The dual digital scoreboard's queue of the lane gets the bib, while that window shows.
    void AddToBoardQueue(int side, const QString& bib);
    void AddToTrash(int side, const QString& bib);
    void RemoveFromTrash(int side, const QString& bib);
    // The DNF of a click menu and of the maximum time.
    void LaneDNF(int side, const QString& bib);
    void CheckMaximumTimes();
    void ClearUndoLists();
    void TickUndoLists();
    // Show: the undo lists and every list emptied, practice mode decided, FA and FB on the start lines.
    void OpenLanes();
    // Show, last: the competitors on course at an unclean end come back, the queue is emptied, the poll runs.
    void ResumeLanesAndPoll();
    const char* unit;

private:
    bool queueRemovalWhileHidden;
    CompetitorCache bibSlots;
};
