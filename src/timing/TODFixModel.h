#pragma once
// The time-of-day fix without its window: one competitor's run repaired from the timing log. The log is read
// once, when the fix opens (lines added later are not shown); the window pages through it twenty lines at a
// time, marks the competitor's lines and its current start and finish, tells on hover whether a line's time
// would make a valid result, and a click takes that one time into the run.
//
// The competitor is found again by its bib for every change, so a list reordered meanwhile changes the right
// competitor, and nothing but the clicked time is written.

#include <QString>
#include <QStringList>
#include <QVector>

struct CompType;
struct TimeType;

constexpr int TODFixRows = 20;

enum class TODHintColour { None, Aqua, LightGreen, ButtonFace };

struct TODLineHint {
    QStringList Lines; // three lines
    int Height = 0;
    TODHintColour Colour = TODHintColour::None;
    bool Shown() const { return Colour != TODHintColour::None; }
};

class TODFixModel {
public:
    // Reads the log and takes the competitor in this slot; RunNum 0. False when the slot holds nobody.
    bool Open(int who);

    int Who = 0;
    QString Bib;    // the competitor's bib when the fix opened
    int RunNum = 0; // from 0
    int LogStart = 0;
    int LinesInLog = 0;
    QStringList LogLineText;     // trimmed
    QVector<qint32> LogLineTime; // 0 = no time (also a word that is not a time)

    // The time of day of a trimmed log line with a start, finish or intermediate, 0 when it has none.
    static qint32 LineTime(const QString& line);

    CompType* Comp() const;
    const TimeType* Run() const;
    int RunCount() const;
    void SetRun(int runNum);

    // ---- Texts ----
    QString CompLabel() const;
    QString RunLabel() const;
    // The run dialog's items, one per run.
    QStringList RunItems() const;
    QString StartText() const;
    QString FinishText() const;
    QString ElapsedText() const;
    // The marker of a log line (index from 0): empty, "   Start->>", "  Finish->>" or "   =====>>".
    QString Marker(int line) const;
    TODLineHint Hint(int line) const;

    // ---- Moving through the log ----
    void ScrollToTime(qint32 time);
    void ScrollToRunStart();
    void MoveBy(int lines);
    bool CanMoveUp() const { return LogStart > 0; }
    bool CanMoveDown() const { return LogStart < LinesInLog - TODFixRows; }
    // The position bar's share of the grid height, 0..1 (0 for a log of one page).
    double PositionShare() const;

    // Takes the line's time as the run's start or finish; false when the line gives nothing to take.
    bool Take(int line);
};

// The window's copy: the fix in progress (one at a time, shown modally).
TODFixModel& TODFix();
