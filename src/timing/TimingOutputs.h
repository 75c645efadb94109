#pragma once
// What the timing screens send beyond themselves, one small interface per receiver: the scoreboards (results
// and running times), the digital scoreboards' finish queues, the Daktronics board, the timer's printer and the
// live results' message window.
// Each receiver's subsystem implements its interface and registers it at start-up; a receiver that is not
// built or not registered is the do-nothing default (one board, no printing timer, no digital scoreboard
// showing). Tests register recorders. A receiver that needs more calls adds them to its own interface.
//
// The interfaces live in namespace TimingOutputs: the scoreboards' own output object keeps the plain name.

#include <QString>
#include <QtGlobal>

namespace TimingOutputs {

class ScoreboardOutput {
public:
    virtual ~ScoreboardOutput();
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
    // The Microgate display's reset frame for its board "B" or "C" (the differential screen clears them).
    virtual void MicrogateReset2(const QString& board) {}
};

class DigitalScoreboardOutput {
public:
    virtual ~DigitalScoreboardOutput();
    // The single course digital scoreboard's finish queue.
    virtual bool DSTimingShowing() const { return false; }
    virtual void DSAddToQueue(const QString& bib) {}
    virtual void DSRemoveFromQueue(const QString& bib) {}
    // The dual course digital scoreboard's two finish queues.
    virtual bool DualDSTimingShowing() const { return false; }
    virtual void LeftAddToQueue(const QString& bib) {}
    virtual void RightAddToQueue(const QString& bib) {}
    virtual void LeftRemoveFromQueue(const QString& bib) {}
    virtual void RightRemoveFromQueue(const QString& bib) {}
    // "Swap Left && Right": the two sides of the dual digital scoreboard change places.
    virtual void DualDSSwapSides() {}
};

class DakOutput {
public:
    virtual ~DakOutput();
    // The competitor's text for the board (run 0: the start line, else the running or result time of that run).
    virtual void CompToDak(const QString& bib, int run) {}
    virtual void DakClearSeries() {}
    virtual void DakAddToSeries(const QString& page) {}
    virtual void DakStartSeries(int kind) {}
    // One text for the board on the Single Page display type (the board's window switches to it first).
    virtual void SendToDak(int kind, const QString& text) {}
};

class TimerPrinterOutput {
public:
    virtual ~TimerPrinterOutput();
    virtual bool IsAPrintingTimer() const { return false; }
    virtual void SendToPrinter(const QString& text) {}
};

class LiveResultsOutput {
public:
    virtual ~LiveResultsOutput();
    // The live results' message window ("Brisvane Message"), modally.
    virtual void ShowMessageWindow() {}
};

// The registered receivers, or their do-nothing defaults.
ScoreboardOutput& Scoreboards();
DigitalScoreboardOutput& DigitalScoreboards();
DakOutput& Dak();
TimerPrinterOutput& TimerPrinter();
LiveResultsOutput& LiveResults();

// Registers a receiver (nullptr puts the default back). The caller keeps ownership.
void SetScoreboards(ScoreboardOutput* p);
void SetDigitalScoreboards(DigitalScoreboardOutput* p);
void SetDak(DakOutput* p);
void SetTimerPrinter(TimerPrinterOutput* p);
void SetLiveResults(LiveResultsOutput* p);

// Every receiver back to its default.
void ResetTimingOutputs();

} // namespace TimingOutputs
