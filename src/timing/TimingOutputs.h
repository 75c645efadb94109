#pragma once
// What the timing screens send beyond themselves: results and running times to the scoreboards, the finish
// queue of the digital scoreboard, the Daktronics board and the timer's printer. The subsystems that drive
// these devices implement TimingOutputs and register it at start-up; until then the default does nothing
// (one board, no printing timer, no digital scoreboard showing). Tests register a recorder.

#include <QString>
#include <QtGlobal>

class TimingOutputs {
public:
    virtual ~TimingOutputs();

    // ---- Scoreboards ----
    // A result for one board (1 or 2): place, time in ms, course, and whether the time is a winning margin.
    virtual void ResultToScoreboard(int board, const QString& bib, int place, qint32 timeMs, int course,
                                    bool winMargin) {}
    // A running time on a board, counted from the PC time of day startTime.
    virtual void ScoreboardCountFrom(int board, const QString& bib, qint32 startTime) {}
    virtual void ClearScoreboardCount(int board) {}
    // 1 or 2: how many boards the chosen scoreboard type drives.
    virtual int NumberOfBoards() const { return 1; }
    // "Only send 2nd Run time instead of 2nd Run then Combined".
    virtual bool SBOnly2ndRun() const { return false; }
    // The drag race screen's speed on a board: which trap's speed (1 start, 2 finish) the board shows next.
    virtual void SBDataSpeedNumForDragRacing(int board, int trap) {}

    // ---- Digital scoreboard (single course) ----
    virtual bool DSTimingShowing() const { return false; }
    virtual void DSAddToQueue(const QString& bib) {}
    virtual void DSRemoveFromQueue(const QString& bib) {}

    // ---- Digital scoreboard (dual course): the finish queue of each side ----
    virtual bool DualDSTimingShowing() const { return false; }
    virtual void LeftAddToQueue(const QString& bib) {}
    virtual void RightAddToQueue(const QString& bib) {}
    virtual void LeftRemoveFromQueue(const QString& bib) {}
    virtual void RightRemoveFromQueue(const QString& bib) {}
    // "Swap Left && Right": the two sides of the dual digital scoreboard change places.
    virtual void DualDSSwapSides() {}

    // ---- Daktronics board ----
    // The competitor's text for the board (run 0: the start line, else the running or result time of that run).
    virtual void CompToDak(const QString& bib, int run) {}
    virtual void DakClearSeries() {}
    virtual void DakAddToSeries(const QString& page) {}
    virtual void DakStartSeries(int kind) {}
    // One text for the board on the Single Page display type (the board's window switches to it first).
    virtual void SendToDak(int kind, const QString& text) {}

    // ---- The timer's printer ----
    virtual bool IsAPrintingTimer() const { return false; }
    virtual void SendToPrinter(const QString& text) {}
};

namespace TimingOutputsRegistry {
// The registered outputs, or the do-nothing default.
TimingOutputs& Get();
// Registers the outputs (nullptr puts the default back). The caller keeps ownership.
void Set(TimingOutputs* outputs);
} // namespace TimingOutputsRegistry
