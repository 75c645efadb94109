#pragma once
// The single course digital scoreboard without its window: the finish queue, the competitor of interest with
// the digits of its three time rows (previous run, current run, final), and the leader list paged ten at a
// time with the colour of each row's result age. The window draws what this holds, writing a label only when
// it changes.
//
// Queued finishers stay up for the saved display time (the saved SBDT seconds, in 100 ms ticks);
// with none queued the board follows the competitor on course longest, or, with nobody on course, the next
// starter. The ticks do nothing while the window is hidden.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>

class SingleCourseModel;
struct CompType;

constexpr int DSQueueSize = 10;
constexpr int DSLeaderRows = 10;

// One row of large digits: eight characters, or a status text (such as "DNF") in their place, and a place.
struct DSTimeRow {
    bool Visible = false; // the digits
    QString Digits = QString(8, u' ');
    bool StatusVisible = false;
    QString Status;
    bool PlaceVisible = false;
    QString Place;
    bool operator==(const DSTimeRow&) const = default;
};

struct DSLeaderRow {
    QStringList Cells = QStringList(4);
    quint32 Colour = 0xFFFFFF; // 0xBBGGRR
    bool operator==(const DSLeaderRow&) const = default;
};

// Sets a row from a time text and a place, as the boards show them: "DNS" blank, a text ending in "." two
// blanks further left, right-aligned in eight; a text without "." (a status) in the status label.
void SetDSTimeRow(DSTimeRow& row, const QString& text, int place);
void HideDSTimeRow(DSTimeRow& row);
// The running-time text of whole seconds: empty below 1, "ss." below a minute, "m:ss." from then on.
QString DSRunningText(qint64 seconds);

class DSTimingModel : public QObject {
    Q_OBJECT
public:
    DSTimingModel();
    ~DSTimingModel() override;

    bool Showing = false;
    QStringList Queue; // bibs of finishers waiting, oldest first
    int QueueItemCounter = 0;
    int LeaderCounter = 0;
    int LeaderPage = 0;

    QString NameText;
    QString TeamText;
    QString ClassText;
    std::array<DSTimeRow, 3> Rows;
    QString PageLabel = QStringLiteral("Page 1/1");
    std::array<DSLeaderRow, DSLeaderRows> Leaders;

    // The window shows: queue and counters start again.
    void Show();
    void Hide();
    void AddToQueue(const QString& bib);
    void RemoveFromQueue(const QString& bib);
    // Timer1 (100 ms): the finisher on display, else the competitor on course longest, else the next starter.
    void Tick(const SingleCourseModel* screen);
    // LeadersTimer (500 ms): the leader page.
    void LeadersTick();
    // The competitor in this slot at the top of the board.
    void ShowCompetitor(int slot, const QString& name, const QString& timeText, bool result,
                        const SingleCourseModel* screen);

signals:
    void Changed();

private:
    int DisplayTicks() const;
    // The run shown, the slots best first and how many have a result, kept while the results stay the same.
    qint64 leadersKey = -1;
    int leadersRun = 1;
    QVector<int> leaderSlots;
    QVector<int> leaderRanks;
    int ranked = 0;
};

// The board the timing screens' outputs reach (null until its window exists).
DSTimingModel* TheDSTiming();
void SetDSTiming(DSTimingModel* model);
