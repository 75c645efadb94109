#pragma once
// The posting board, the announcer copies and the time-of-day display without their windows: the texts and
// colours they show, computed from the race and the timing screens' models. Each window draws what these give,
// writing a cell or label only when it changes, and does nothing while it is hidden.

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTime>
#include <array>

class SingleCourseModel;
class DualCourseLists;
enum class SingleCourseList;

// ---- Announcer ----
// The rows of one of the single course screen's lists as its window shows them, heading row first (the
// on-course list has no heading: its thirteen rows are the slots and their intermediate lines).
QList<QStringList> SingleCourseListRows(const SingleCourseModel& model, SingleCourseList list);
// The headings of the single course screen's lists.
QStringList SingleCourseHeadings();
// Column widths for an announcer window of this width: the screen's defaults, the width beyond 600 pixels
// spread one pixel at a time over the columns from column 0.
QList<int> AnnouncerColumnWidths(const QList<int>& defaults, int windowWidth, int spreadOver = 600, int firstColumn = 0,
                                 int extra = 0);

// ---- Time of day ----
// The eight characters of the clock: "h:nn:ss" of a 12-hour clock, a blank in front of a one-digit hour.
QString ClockDigitsText(const QTime& time);

// ---- Posting board ----
constexpr int PostingRows = 25;
constexpr int PostingColumns = 20;
constexpr int PostingPerPage = 50;
constexpr int PostingPageTicks = 60;

class PostingBoardModel : public QObject {
    Q_OBJECT
public:
    PostingBoardModel();

    bool Showing = false;
    int DSFormat = 1; // 1 single course, 2 dual course
    int LeaderPage = 0;
    int LeaderCounter = 0;
    int CreditTicks = 0;
    bool SecondCredit = false; // "Designed by:" shows instead of "Presented by:"
    bool TeamInsteadOfClass = false;
    QString RaceName;
    QString PageLabel;
    QStringList Headings = QStringList(PostingColumns);
    std::array<QStringList, PostingRows + 1> Cells; // row 1..25; row 0 unused
    // The text colour (0xBBGGRR) of the left and right half of each row.
    std::array<std::array<quint32, 2>, PostingRows + 1> Colours;

    void Show();
    void Hide();
    void SetPostingBoardFormat(int format);
    // LeadersTimer (500 ms).
    void Tick(const SingleCourseModel* single, const DualCourseLists* dual);

signals:
    void Changed();

private:
    // The order and the places, kept while the results stay the same.
    qint64 cacheKey = -1;
    int cacheFormat = 0;
    QList<int> order;
    QVector<int> ranks[3]; // run 1 (course 1), run 2 (course 2), final; element slot - 1
};

// The order of the posting board: slots sorted by a text key of the bib (1..999 right-aligned in four and a
// blank, other bibs right-aligned in five), equal keys in slot order.
QList<int> PostingBoardOrder();
