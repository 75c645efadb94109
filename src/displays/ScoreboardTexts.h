#pragma once
// What each scoreboard type shows: the text of a result, of a running time and of a blank board, built from
// the board's settings and what the timing screens show. Pure functions over the race record; the send
// path (Scoreboard.h) queues, sends and repeats them.

#include <QString>
#include <QStringList>

// The types in the order of the type box, with the boards each drives and the baud rates it offers.
struct ScoreboardTypeInfo {
    const char* Name;
    int Boards;
    QList<int> Bauds;
};
constexpr int ScoreboardTypeCount = 27;
const ScoreboardTypeInfo& ScoreboardType(int type);
// 2 for the two-board types, else 1.
int BoardsOfType(int type);

// What the texts depend on besides the result.
struct ScoreboardContext {
    int Type = 0;
    int AlgeFormat = 0;      // 0 usual, 1 alternate (older display)
    int TAG980Intensity = 0; // 0 brightest .. 2 low
    bool MicrotabNumericOnly = false;
    QString MicrotabBoardsWide = QStringLiteral("1");
    QString MicrotabSpeed = QStringLiteral("1");
    bool CanoeSlalom = false;
    QChar CanoeSlalomChar = QChar(' '); // the XC screen's mark for a canoe-slalom result
    bool SingleShowing = false;
    bool DualCourseShowing = false;
    bool DragShowing = false;
    bool DifferentialShowing = false;
    QString Course1Edit, Course2Edit; // the course boxes of the race header
    QString Course1Name, Course2Name; // the course names as shown everywhere
    bool DualShowing() const { return DualCourseShowing || DragShowing; }
};

// A result: the text that is queued (empty for a type that queues an empty text), a text that goes out at
// once as well, and whether anything is queued at all (type 11 queues nothing).
struct ScoreboardResult {
    QString Queued;
    QString Immediate;
    bool Queue = true;
    bool ScrollSent = false; // a Microgate display was given a scrolling message
};
ScoreboardResult ResultText(const ScoreboardContext& ctx, int board, const QString& bib, int place, qint32 timeMs,
                            int course, bool winMargin);

// A running time of elapsedMs for the counting bib. For types 3 and 4 the text is the board's ten new
// characters, built on the characters the board should show (toSend). Empty: nothing goes out.
// The Microgate display's reset before a static text is the caller's. Types 24 and 25: the board's row only;
// the name goes out after it as a text of its own (RunningNameText).
QString RunningText(const ScoreboardContext& ctx, int board, const QString& bib, qint32 elapsedMs,
                    const QString& toSend);
// The name that follows a running time's row on the Micrograph boards (types 24 and 25); empty for every other
// type, or when the competitor is not found or the board shows no name.
QString RunningNameText(const ScoreboardContext& ctx, int board, const QString& bib);

// The blank board: the texts that go out in order (types 3 and 4: the ten characters; types 19 and 20: the
// text-output line).
QStringList BlankTexts(const ScoreboardContext& ctx, int board);

// The self-counting boards (types 5, 6 and 11): count from elapsedMs on board (1 or 2).
QString CountFromText(int board, qint32 elapsedMs);
// The Southern Cross board's bib.
QString SouthernCrossBibText(int board, const QString& bib);
// The bib of a character-addressed board (types 3 and 4): right-aligned in 3 + 7 blanks, or empty when the
// bib is not a whole number 1..999.
QString TarnwickBibText(const QString& bib);
// One character update of a character-addressed board: board digit, position digit (0 the rightmost), the
// character's byte (none for a character the board cannot show), CR.
QString TarnwickUpdate(int board, int position, QChar c);

// Decomposition of a result time: plain-seconds mode counts hundreds of seconds instead of minutes.
struct TimeParts {
    int H = 0, M = 0, S = 0, X = 0;
};
TimeParts ResultParts(qint32 timeMs, bool plainSeconds);
