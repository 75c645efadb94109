#pragma once
// The differential screen without its window: head-to-head pairs on two parallel courses where only the finishes
// are timed (input 2 the left finish, input 4 the right finish). Two competitors start together, the first over
// its line wins and the margin is the difference of the two timer times. The model keeps the pair on course, the
// two pairs queued behind it and the decided pairs, which live in the timing log only: at show they are rebuilt
// by reading the log's lane lines back. The window TDifferentialShortForm shows the model.

#include "timerinput/TimingScreen.h"
#include "timing/TimerSide.h"
#include "timing/ViewedTimingScreen.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

constexpr int DiffLeft = 0;
constexpr int DiffRight = 1;

struct DiffLane {
    QString BibEdit;  // typed for the current pair
    QString BibLabel; // confirmed
    QString CompLabel;
    QString TimeLabel;
    QString DakLabel;
    QString Next1;
    QString Next2;
    qint32 STime = 0; // PC time of day of its finish; 0 none, -1 DNF
    qint32 TTime = 0; // timer time of day of its finish
    bool DNFEnabled = true;
    bool DNFUndo = false; // the DNF button reads "Undo DNF"
    bool FalseFinishEnabled = false;
};

// One decided pair: bib, name, class and time label of each lane.
struct DiffPair {
    QStringList Left;
    QStringList Right;
    bool operator==(const DiffPair&) const = default;
};

class DifferentialShortModel : public QObject, public ViewedTimingScreen, public TimerSide {
    Q_OBJECT
public:
    DifferentialShortModel() : DifferentialShortModel(true) {}
    ~DifferentialShortModel() override;

    // ---- State (read by the window and the tests; written only by the model's own operations) ----
    const DiffLane& Lane(int lane) const { return lanes[lane]; } // DiffLeft or DiffRight
    const QVector<DiffPair>& Pairs() const { return pairs; }     // newest first
    // PC time of day the last pair was decided (its display stays DisplaySeconds from then), 0 none.
    qint32 PauseTime() const { return pauseTime; }
    int DisplaySeconds() const { return displaySeconds; }
    bool LeftIsRed() const { return leftIsRed; }
    bool DakSend() const { return dakSend; }
    bool Polling() const { return polling; } // the poll timer is on

    // ---- TimingScreen (the rest is its view's: ViewedTimingScreen) ----
    TimingScreenKind Kind() const override { return TimingScreenKind::Differential; }
    bool IsShowing() const override { return view ? view->IsShowing() : polling; }
    bool BibOnCourse(const QString& bib) const override;

    // ---- What the operator types and chooses ----
    // The bib typed in a lane's box for the current pair (upper-cased by the window).
    void SetTypedBib(int lane, const QString& bib) { lanes[lane].BibEdit = bib; }
    // The bib typed for a lane of the next pair (which 1) or the one after it (which 2); every lane's
    // Daktronics word is cleared.
    void SetNextBib(int lane, int which, const QString& bib);
    // "Wins" or "Advances" for the lane on the Daktronics board.
    void SetDakLabel(int lane, const QString& word) { lanes[lane].DakLabel = word; }
    void SetDakSend(bool on) { dakSend = on; }
    void SetDisplaySeconds(int seconds) { displaySeconds = seconds; }
    // The DC1 that the timers 0, 1 and 15 expect when the screen opens, through the timer's port.
    static void SendTimerOpenCode();

    // ---- Life of the screen ----
    void Show();
    void Close();
    void PollTick();
    void DakTick();

    // ---- Events ----
    void Finish(int lane, qint32 timerTime, qint32 pcTime);
    void DNF(int lane);
    void FalseFinish(int lane);
    void ConfirmBib(int lane); // the bib edit is left or Enter pressed
    void ClearPairDisplay();
    void ClearDakTime();

    // ---- Texts ----
    QString LaneName(int lane) const;
    bool Next1Visible() const;
    bool Next2Visible() const;
    bool ReadyVisible() const { return lanes[0].STime == 0 && lanes[1].STime == 0; }
    QString NextName(const QString& bib) const;
    QString DakText() const;
    // The decided pairs as they stood in the log: every lane line read back in order.
    static QVector<DiffPair> PairsFromLog(const QStringList& lines, bool leftIsRed);

signals:
    void Changed();

protected:
    explicit DifferentialShortModel(bool registered);

private:
    DiffLane lanes[2];
    QVector<DiffPair> pairs;
    qint32 pauseTime = 0;
    int displaySeconds = 3;
    bool leftIsRed = false;
    bool dakSend = false;
    bool polling = false;
    void Log(const QString& line);
    QString LaneText(int lane) const; // bib label + " " + name label, trimmed
    QString WinnerText(const QStringList& cells) const;
    void RecordPair();
    void ResetPairState();
    void MicrogateReset(const QString& board);
    bool replaying = false;
    bool registered = true;
};
