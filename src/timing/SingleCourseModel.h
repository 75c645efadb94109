#pragma once
// The single course timing screen without its window: the start line, the ten on-course slots, the finished,
// trash and leaders lists and their rules, driven by the impulses of the queue, the operator's actions and the
// clock. The window TSingleCourseForm shows it; the displays and the live results read the same lists.
//
// Slots are numbered 1..10 from the top; the competitor on course longest is in the bottom slot (10), the newest
// starter in the highest occupied slot. Every running time, time-out and the Daktronics hold are measured on
// the monotonic clock; times of day stay what the timer gave.

#include "platform/OneBased.h"
#include "race/PlaceTable.h"
#include "timerinput/TimingScreen.h"
#include "timing/CompMenu.h"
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

constexpr int OnCourseSlots = 10;
constexpr int SingleCourseColumns = 10;
// At most 19 finishers under the heading row.
constexpr int FinishedRowsMax = 19;
constexpr int LeaderRows = 10;

// The grid row of each on-course slot; rows 8, 10 and 12 are the intermediate lines of the slots above them.
int OnCourseGridRow(int slot);
// The slot shown in a grid row, or 0 for an intermediate line.
int OnCourseSlotOfRow(int row);

struct OnCourseSlot {
    QString Bib;
    QString RunText;      // "Run " + run number
    qint64 MonoStart = 0; // monotonic ms at the run's start
};

struct FinishedRow {
    QString Bib;
    QString RunText;
};

struct TrashRow {
    QString Bib;
    QString RunText;
    QString Name;
};

// Which list a row belongs to, for the row texts.
enum class SingleCourseList { Start, OnCourse, Finished, Leaders };

// The list a click menu was opened from (the menu's grid code; the leaders list counts as the finished list).
enum class MenuGrid { Start = 1, OnCourse = 2, Finished = 3 };

// The codes of the intermediate click menu.
enum class IntervalMenuCode { Cancel = 0, FalseInt = 1, IntMissed = 2, FalseSpeed = 3 };

// How the intermediate click menu is to be prepared. falseInt1 of -1 leaves that entry as it was.
struct IntervalMenuState {
    QString caption;
    int falseInt1 = -1;
    OneBased<bool, 6> falseInt{};
    OneBased<bool, 6> missed{};
    OneBased<QString, 6> missedCaption;
    OneBased<bool, 3> falseSpeed{};
};

// The model of the single course screen is the TimingScreen the registry holds: it answers every question of the
// displays, the editor, the live results and the recorder (who is on course, the speed traps) itself, and asks its
// window (the view) only whether it shows and to pause the poll. This is the file to copy for a new timing screen.
class SingleCourseModel : public QObject, public ViewedTimingScreen, public TimerSide {
    Q_OBJECT
public:
    SingleCourseModel();
    ~SingleCourseModel() override;

    // ---- TimingScreen (the rest is its view's: ViewedTimingScreen) ----
    TimingScreenKind Kind() const override { return TimingScreenKind::SingleCourse; }
    bool IsShowing() const override { return view && view->IsShowing(); }
    // From the bottom slot up, as the live results read the list.
    QList<OnCourseRow> OnCourseRows() const override;

    // ---- State (read by the window and the displays; written only by the model's own operations) ----
    // The competitor a start impulse goes to.
    const QString& StartBibKeep() const { return startBibKeep; }
    // Column 0 of the start row, as the operator types it.
    const QString& StartCell() const { return startCell; }
    // The last test-grid row taken (net-time timers), -1 after a ring impulse.
    qint32 MinimumTime() const { return minimumTime; }     // ms, 0 = none
    qint32 MaximumTime() const { return maximumTime; }     // ms, 0 = none
    const QString& BibToDak() const { return bibToDak; }   // the competitor followed on the Daktronics board
    qint32 DakFreezeTime() const { return dakFreezeTime; } // seconds the board stays on a finisher
    bool PracticeMode() const { return practiceMode; }
    bool Polling() const { return polling; }             // the poll timer is on
    int NetTimeRun() const { return netTimeRun; }        // RunRadio: the run net times go to
    bool NetTimesShown() const { return netTimesShown; } // the timer delivers net times
    bool LeadersVisible() const { return leadersVisible; }
    bool Run1ToDak() const { return run1ToDak; } // Run1ToDakRadio checked, else TotalToDakRadio
    const OnCourseSlot& OnCourse(int slot) const { return onCourse[slot]; }
    const QVector<FinishedRow>& Finished() const { return finished; } // row 1 first
    const QVector<TrashRow>& Trash() const { return trash; }          // row 1 first
    const QVector<int>& Leaders() const { return leaders; }           // competitor slots, best first (at most ten)

    // ---- Life of the screen ----
    // The show steps that are not the window's: lists emptied, undo lists cleared, practice mode chosen, "FA" on
    // the start line, the log's opening lines, the queue emptied and the poll on.
    void Show();
    // False while the poll is on and somebody is on course.
    bool CanClose() const;
    // The poll off and every forerunner taken out of the race.
    void Close();
    // One tick of SingleCourseTimer: every waiting impulse, the maximum times, the Daktronics follow, the
    // leaders. Does nothing while BusyWorking.
    void PollTick();
    // One tick of SecondTimer: counts the undo lists down.
    void SecondTick();

    // ---- Impulses ----
    void StartReceived(qint32 seq, qint32 timeMs, qint32 pcTimeMs);
    void FinishReceived(qint32 seq, qint32 timeMs);
    void IntermediateReceived(qint32 seq, qint32 timeMs, int intermediate);
    void NetTimeReceived(int bib, qint32 timeMs);
    void SpeedTrapStartReceived(int trap, qint32 timeMs) override;
    void SpeedTrapEndReceived(int trap, qint32 timeMs) override;
    // F11 / F12 and the practice buttons: times to the whole second of the PC clock.
    void PracticeStart();
    void PracticeFinish();

    // ---- Operator actions ----
    // The start line's check: a typed bib found or created becomes StartBibKeep, else the cell gets it back.
    void StartLineCheck();
    // The operator types on the start line: a letter or digit (upper-cased), or backspace. The first key starts
    // a fresh entry. A start that comes meanwhile goes to StartBibKeep and leaves the typed text as it is.
    void StartLineKey(QChar c, bool backspace);
    // Enter, or the start list lost the focus: the typed text (or the cell's text when nothing was typed) is
    // checked.
    void StartLineConfirm(const QString& cellText);
    bool StartLineTyping() const { return startTyping; }
    // Puts a bib on the start line (StartBibKeep and the cell) and checks it.
    void PutOnStartLine(const QString& bib);
    void SetDNF(const QString& bib);
    // The competitor click menu's code for a bib of a list; row is the clicked grid row of the on-course list.
    void CompMenuAction(CompMenuCode code, MenuGrid grid, int row, const QString& bib);
    // How the competitor menu is prepared for a click on the bib (row: the on-course list's grid row).
    CompMenuState CompMenu(MenuGrid grid, int row, const QString& bib) const;
    // The whole click: nothing while busy or for an empty bib; otherwise busy for the menu and its action, the
    // menu prepared and shown (show returns its code), the code carried out (Edit and TOD Fix through the
    // timing host), then the start-line check.
    void CompClick(MenuGrid grid, int row, const QString& bib,
                   const std::function<CompMenuCode(const CompMenuState&)>& show);
    // How the intermediate menu is prepared for the bib; a found competitor is marked changed.
    IntervalMenuState IntervalMenu(const QString& bib);
    void FalseStart();
    void UndoFalseStart();
    void FalseFinish();
    void UndoFalseFinish();
    // Puts the trash list's row (from 1) back on course; false when nothing was done.
    bool CanUndoDNF(int row) const;
    void UndoDNF(int row);
    // The trash list's click: when the row can be put back, confirm is asked about its bib with the poll paused
    // and the screen busy; a Yes puts back that competitor's run, wherever its row is by then.
    void TrashClick(int row, const std::function<bool(const QString& bib)>& confirm);
    // The intermediate click menu's code for a bib: 1 false intermediate n, 2 intermediate n missed (or its
    // undo), 3 false speed k.
    void IntervalMenuAction(const QString& bib, IntervalMenuCode code, int intermediate, int speed);
    // The minimum / maximum dialog's text: "0", "m:ss" or seconds; empty gives 0.
    static qint32 MinMaxTextToMS(const QString& text);
    // "Leaders to Dak" of the single and the dual course screen: the Daktronics series cleared, then pages of five
    // lines (bib, class, name, result, place) of the finishers of run in result order, and the series started.
    static void SendLeaderPages(int run, int seriesKind);
    // The dialog's text for a value in force: empty for none, seconds below a minute, else "m:ss".
    static QString MinMaxMSToText(qint32 ms);
    void SetMinMaxTimes(const QString& minimumText, const QString& maximumText);
    void SetMinMaxTimesMs(qint32 minimumMs, qint32 maximumMs);
    // "Dak Finish Freeze": seconds; 0 keeps the old value.
    void SetDakFreezeTime(int seconds);
    void SetNetTimeRun(int run) { netTimeRun = run; }
    void SetRun1ToDak(bool run1) { run1ToDak = run1; }
    void SetLeadersVisible(bool visible);
    // The poll's redraw rule: true when the finished rows are to be drawn (after every change outside the
    // poll, and in the poll after an impulse or every third tick).
    bool FinishedRedrawDue(bool tick);

    // ---- Once per press ----
    // "False Start" and "False Finish": a second press within half a second of the first, or within half a
    // second of the buttons being laid out again, does nothing.
    void FalseStartPressed();
    void FalseFinishPressed();
    void ButtonsLaidOut();

    // ---- Practice mode ----
    // The runs started in practice mode in this session that are still in the race.
    int PracticeRunCount() const;
    // Takes them out of the race (the question at the close of a practice session).
    void ClearPracticeRuns();

    // ---- Lookup / Edit ----
    // The competitor slot for a bib (first) or the beginning of a name, upper-cased; 0 when none.
    static int FindBibOrName(const QString& answer);
    // The DC1 that the timers 1, 2 and 16 expect when a timing screen opens, through the timer's port.
    static void SendTimerOpenCode();
    void LeadersToDak();
    void RefreshLeaders();

    // ---- Questions ----
    bool BibOnCourse(const QString& bib) const override;
    // The slot holding the bib (searched from the bottom), 0 when not on course.
    int SlotOfBib(const QString& bib) const;
    int OnCourseCount() const;
    bool BottomOccupied() const { return !onCourse[OnCourseSlots].Bib.isEmpty(); }
    bool TopOccupied() const { return !onCourse[1].Bib.isEmpty(); }
    QString FinishedBib(int row) const;
    QString NextStartBib(const QString& bib) const;
    static int IntermediateOfTrap(int trap);
    static int TrapOfIntermediate(int intermediate);
    bool FalseStartEnabled() const { return BottomOccupied(); }
    bool FalseFinishEnabled() const { return !FinishedBib(1).isEmpty() && !TopOccupied(); }
    // Running time of a slot in whole seconds (monotonic).
    qint64 RunningSeconds(int slot) const;

    // ---- Texts the window shows ----
    // The ten cells of a start, finished or leaders row; an unknown bib gives only its bib.
    QStringList RowCells(SingleCourseList list, const QString& bib) const;
    // The ten cells of an on-course slot; its intermediate line (slots 8..10 only) below it.
    QStringList OnCourseCells(int slot) const;
    QStringList IntermediateLineCells(int slot) const;
    // The time the live results list for an on-course slot: the first non-empty of its columns 8, 7 and 6 (the
    // running time, or an earlier run's result while the new run shows no running time yet); trimmed.
    QString RunningCell(int slot) const;
    QString MinimumTimeLabel() const;
    QString MaximumTimeLabel() const;
    static QString IntermediatesLabel1();
    static QString IntermediatesLabel2();

signals:
    // The lists or the start line changed.
    void Changed();

protected:
    // The rest of the timer side (TimerSide has the queue); tests replace them to record or feed the calls.
    virtual void CheckTimeForSpeedTrap(int channel, qint32 timeMs);
    virtual bool NetTimeTimer() const;

private:
    QString startBibKeep;
    QString startCell;
    qint32 minimumTime = 0;
    qint32 maximumTime = 0;
    QString bibToDak;
    qint64 timeToDak = 0; // monotonic ms of the last send to the board
    qint32 dakFreezeTime = 10;
    qint64 timeDakBibFinished = 0; // monotonic ms when the followed competitor finished, 0 = not finished
    bool practiceMode = false;
    bool polling = false;
    int netTimeRun = 1;
    bool netTimesShown = false;
    bool leadersVisible = true;
    bool run1ToDak = true;
    int refreshCounter = 0; // the finished rows are drawn when it is 2
    OneBased<OnCourseSlot, OnCourseSlots> onCourse;
    QVector<FinishedRow> finished;
    QVector<TrashRow> trash;
    QVector<int> leaders;
    void Log(const QString& line);
    // The next competitor who is not on course, from NextStartBib on; else the first forerunner not on course.
    QString NextFreeStarter(const QString& bib) const;
    void SpeedTrapStart(int trap, qint32 timeMs);
    void SpeedTrapEnd(int trap, qint32 timeMs);
    bool startTyping = false;
    qint64 lastFalseStartPress = -1000000;
    qint64 lastFalseFinishPress = -1000000;
    qint64 lastLayout = -1000000;
    struct PracticeRun {
        QString bib;
        int run = 0;
        qint32 start = 0;
    };
    QVector<PracticeRun> practiceRuns;
    CompType* Competitor(const QString& bib, int* index = nullptr) const;
    // The competitor on course longest, from the bottom slot up to slot 2, whose last run `takes` accepts; its
    // bib and last run are handed back. Null when nobody takes the impulse.
    CompType* FirstOnCourseTaking(const std::function<bool(const OnCourseSlot&, const TimeType&)>& takes, QString& bib,
                                  TimeType*& run) const;
    CompType* FindOrAdd(const QString& bib, int* index = nullptr);
    TimeType* LastRun(CompType& comp) const;
    void AddToOnCourse(const QString& bib, int run, qint64 monoStart);
    void RemoveFromOnCourse(const QString& bib);
    void InsertFinished(const QString& bib, const QString& runText);
    void RemoveFromFinished(const QString& bib);
    void AddToTrash(const QString& bib);
    void RemoveFromTrash(const QString& bib);
    void UpdateScoreboardCount();
    void CheckMaximumTimes();
    void DakFollow();
    int TimerChannelOfInput(int input) const;
    QString ResultCell(const CompType& comp, int slot, int run) const;
    // The places of every run the rows show, kept between changes and computed again once per change for all
    // those runs in one pass; the finish's printer and scoreboard places come from it too.
    mutable PlaceTable places;
    mutable qint64 placesStamp = -1;
    mutable QVector<int> placeRuns;
    int PlaceOf(const CompType& comp, int slot, int run) const;
    qint64 leadersKey = -1;
    // Bib to competitor slot, checked against the list at every look-up (the list may be reordered meanwhile).
    CompetitorCache bibSlots;
    // The intermediate line of each of slots 8..10, kept while the results and the bib stay the same.
    struct IntermediateLineCache {
        qint64 key = -1;
        QString bib;
        QStringList cells;
    };
    mutable QHash<int, IntermediateLineCache> intermediateLines;
    QStringList MakeIntermediateLineCells(int slot) const;
    qint64 ResultsKey() const;
};

// The run number after the first blank of a "Run n" text; 0 (and a debug-log line) without a blank.
int RunFromText(const QString& text);
