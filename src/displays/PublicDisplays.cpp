/*
 * Computes what the announcer windows, the clock and the posting board show, as plain texts,
 * widths and colours. The free functions work from the models or values passed in and the global
 * race data, and keep nothing between calls. PostingBoardModel is driven by Tick: it picks the
 * format, refreshes its cached order and ranks when the results change, turns the page when its
 * counter runs out, refills the cells and then emits Changed. Show has to come first, since Tick
 * does nothing on a hidden board.
 */
#include "displays/PublicDisplays.h"

#include "displays/DisplaySources.h"
#include "displays/DualCourseLists.h"
#include "platform/Guard.h"
#include "race/GeneralLib.h"
#include "race/GeneralLibResults.h"
#include "race/Lib.h"
#include "race/RaceHeader.h"
#include "timing/SingleCourseModel.h"

#include <algorithm>

namespace {
const char* Unit = "DSPostingBoard";
} // namespace

QStringList SingleCourseHeadings() {
    QStringList headings = {"Bib", "Timing", "Class",  "Team",      "Name",
                            "",    " Run 1", " Run 2", " Next Run", " Final Result"};
    // Column 5 keeps its place with a blank heading when the city is not used, so the run columns
    // do not move.
    if (RaceHeader.CityUsed)
        headings[5] = QStringLiteral("Home");
    return headings;
}

QList<QStringList> SingleCourseListRows(const SingleCourseModel& model, SingleCourseList list) {
    QList<QStringList> rows;
    switch (list) {
    case SingleCourseList::Start:
        rows << SingleCourseHeadings() << model.RowCells(SingleCourseList::Start, model.StartBibKeep());
        break;
    case SingleCourseList::OnCourse:
        // A row without a slot of its own belongs to the slot in the row above: it shows that
        // competitor's intermediate line if the slot is 8 or higher, and is blank otherwise.
        for (int row = 0; row < 13; ++row) {
            const int slot = OnCourseSlotOfRow(row);
            if (slot != 0)
                rows << model.OnCourseCells(slot);
            else
                rows << (OnCourseSlotOfRow(row - 1) >= 8 ? model.IntermediateLineCells(OnCourseSlotOfRow(row - 1))
                                                         : QStringList(SingleCourseColumns));
        }
        break;
    case SingleCourseList::Finished:
        rows << SingleCourseHeadings();
        for (const FinishedRow& f : model.Finished())
            rows << model.RowCells(SingleCourseList::Finished, f.Bib);
        if (model.Finished().isEmpty())
            rows << QStringList(SingleCourseColumns);
        break;
    case SingleCourseList::Leaders:
        rows << SingleCourseHeadings();
        // The list has a fixed height: places not yet taken become blank rows. Leaders() holds
        // slots, which index Race.Comp, and counts from 0 while the rows count from 1.
        for (int row = 1; row <= LeaderRows; ++row)
            rows << (row <= model.Leaders().size()
                         ? model.RowCells(SingleCourseList::Leaders, Race.Comp[model.Leaders()[row - 1]].Bib)
                         : QStringList(SingleCourseColumns));
        break;
    }
    // Short rows are filled up, so a window can read every column of every row.
    for (QStringList& row : rows)
        while (row.size() < SingleCourseColumns)
            row << QString();
    return rows;
}

QList<int> AnnouncerColumnWidths(const QList<int>& defaults, int windowWidth, int spreadOver, int firstColumn,
                                 int extra) {
    // With ten columns, a width of 612 and the default arguments, 12 pixels are spare: each column
    // gets one and columns 0 and 1 a second. A window no wider than spreadOver keeps the defaults.
    // The empty list returns early because the column is taken modulo its size.
    QList<int> widths = defaults;
    if (widths.isEmpty())
        return widths;
    int spare = windowWidth - spreadOver + extra;
    int column = firstColumn % widths.size();
    while (spare-- > 0) {
        ++widths[column];
        column = (column + 1) % widths.size();
    }
    return widths;
}

QString ClockDigitsText(const QTime& time) {
    // Hours 0 and 12 both show as 12: 00:05:09 gives "12:05:09", and 13:05:09 gives " 1:05:09".
    const int hour = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return PadLeft(QString::number(hour) + time.toString(QStringLiteral(":mm:ss")), 8);
}

QList<int> PostingBoardOrder() {
    QList<QPair<QString, int>> keys;
    keys.reserve(Race.NumComps);
    for (int i = 1; i <= Race.NumComps; ++i) {
        const QString& bib = Race.Comp[i].Bib;
        // The keys compare as text, not by value: " 100 " comes before " 1000", and that before "
        // 101 ". Bibs that are not numbers from 1 to 999 take the second form.
        const qint32 value = StrToIntSafe(bib);
        keys.append({value >= 1 && value <= 999 ? PadLeft(bib, 4) + u' ' : PadLeft(bib, 5), i});
    }
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) {
        return QStringView(a.first).compare(QStringView(b.first), Qt::CaseSensitive) < 0;
    });
    QList<int> order;
    order.reserve(keys.size());
    for (const auto& k : keys)
        order << k.second;
    return order;
}

PostingBoardModel::PostingBoardModel() {
    // The board is two halves of nine columns, starting at 0 and 11; columns 9 and 10 stay blank
    // between them.
    const QStringList half = {"Bib", " Name", "Class", "Run 1", "Rnk", "Run 2", "Rnk", "Final", "Rnk"};
    for (int c = 0; c < 9; ++c) {
        Headings[c] = half[c];
        Headings[11 + c] = half[c];
    }
    for (QStringList& row : Cells)
        row = QStringList(PostingColumns);
    for (auto& c : Colours)
        c = {0xFFFFFF, 0xFFFFFF};
}

void PostingBoardModel::Show() {
    Showing = true;
    // Page 0 makes the next Tick start on page 1 with a full counter.
    LeaderCounter = 0;
    LeaderPage = 0;
    CreditTicks = 0;
}

void PostingBoardModel::Hide() {
    Showing = false;
}

void PostingBoardModel::SetPostingBoardFormat(int format) {
    DSFormat = format;
    QString one = QStringLiteral("Run 1");
    QString two = QStringLiteral("Run 2");
    if (format == 2) {
        one = Course1Name() + u' ';
        two = Course2Name() + u' ';
    }
    Headings[3] = one;
    Headings[5] = two;
    Headings[14] = one;
    Headings[16] = two;
}

void PostingBoardModel::Tick(const SingleCourseModel* single, const DualCourseLists* dual) {
    if (!Showing)
        return;
    Guarded(Unit, __LINE__, [&] {
        // The single course screen wins when both are given; with neither, the last format stays.
        if (single && DSFormat != 1)
            SetPostingBoardFormat(1);
        else if (!single && dual && DSFormat != 2)
            SetPostingBoardFormat(2);
        RaceName = RaceHeader.HeaderLine1;
        Headings[2] = Headings[13] = TeamInsteadOfClass ? QStringLiteral("Team") : QStringLiteral("Class");
        // 60 ticks of 500 ms: the credit line changes every 30 seconds.
        if (++CreditTicks >= 60) {
            SecondCredit = !SecondCredit;
            CreditTicks = 0;
        }
        // Sorting and ranking are repeated only when the results, the format or the number of
        // competitors change. The format counts because the first two rank lists are by run in a
        // single course race and by course in a dual one.
        if (cacheKey != RaceResultsKey() || cacheFormat != DSFormat || order.size() != Race.NumComps) {
            order = PostingBoardOrder();
            ranks[0] = DSFormat == 1 ? CompetitorRanks(1) : CourseRunRanks(1, 1);
            ranks[1] = DSFormat == 1 ? CompetitorRanks(2) : CourseRunRanks(2, 1);
            ranks[2] = CompetitorRanks(FinalRun);
            cacheKey = RaceResultsKey();
            cacheFormat = DSFormat;
        }
        // The rank lists count from 0 and slots from 1; value() gives 0 for a slot beyond the
        // list.
        const auto rank = [this](int which, int slot) {
            return IntToStrOrBlank(ranks[which].value(slot - 1), 3).trimmed();
        };
        const int count = order.size();
        // 50 competitors make one page and 51 make two; an empty race still has one blank page.
        const int pages = count == 0 ? 1 : (count - 1) / PostingPerPage + 1;
        // A single page has its counter refilled on every tick, so it is never turned.
        if (LeaderPage == 0 || pages == 1) {
            LeaderPage = 1;
            LeaderCounter = PostingPageTicks;
        }
        if (LeaderCounter <= 0) {
            LeaderPage = LeaderPage < pages ? LeaderPage + 1 : 1;
            LeaderCounter = PostingPageTicks;
            // The last page stays up shorter by one tick for each empty place: with 120
            // competitors page 3 has 30 empty places and lasts 30 ticks instead of 60. At most 49
            // places can be empty, so at least 11 ticks remain.
            if (LeaderPage == pages && pages > 1)
                LeaderCounter -= pages * PostingPerPage - count;
        }
        PageLabel = DisplayPageLabel(LeaderPage, pages);
        const auto blankDNS = [](const QString& t) { return t.trimmed() == QStringLiteral("DNS") ? QString() : t; };
        for (int p = 1; p <= PostingPerPage; ++p) {
            // Places 1 to 25 fill the left half and 26 to 50 the right. On page 2, p = 26 is
            // competitor 76 of the order, in row 1 on the right.
            const int row = p <= PostingRows ? p : p - PostingRows;
            const int first = p <= PostingRows ? 0 : 11;
            const int k = (LeaderPage - 1) * PostingPerPage + p;
            QStringList& cells = Cells[row];
            // Places after the last competitor are cleared, or the texts of the previous page
            // would stay there.
            if (k > count) {
                for (int c = 0; c < 9; ++c)
                    cells[first + c].clear();
                continue;
            }
            const int slot = order[k - 1];
            const CompType& comp = Race.Comp[slot];
            QStringList t(9);
            t[0] = comp.Bib;
            t[1] = u' ' + CompetitorName(comp);
            t[2] = TeamInsteadOfClass ? comp.Team : comp.Class;
            if (DSFormat == 1) {
                const int entries = TimeEntryCount(comp);
                const bool onCourse = single && single->BibOnCourse(comp.Bib);
                for (int r = 1; r <= 2; ++r) {
                    QString text = ResultTimeText(comp, r).trimmed();
                    // A DNF in the latest run is held back while the competitor is still on
                    // course; one from an earlier run stays.
                    if (text == QStringLiteral("DNF") && entries == r && onCourse)
                        text.clear();
                    // Run 1 goes to columns 3 and 4, run 2 to 5 and 6, each time followed by its
                    // rank.
                    t[1 + 2 * r] = text;
                    t[2 + 2 * r] = rank(r - 1, slot);
                }
            } else {
                // In the dual format the column pairs stand for the courses, both showing the
                // first run there.
                for (int course = 1; course <= 2; ++course) {
                    QString text = CourseRunResultText(comp, course, 1).trimmed();
                    if (text == QStringLiteral("DNF") && RunEntryCount(comp, course) == 1 && dual &&
                        dual->BibOnCourse(course, comp.Bib))
                        text.clear();
                    t[1 + 2 * course] = text;
                    t[2 + 2 * course] = rank(course - 1, slot);
                }
            }
            t[7] = ResultTimeText(comp, FinalRun).trimmed();
            t[8] = rank(2, slot);
            for (int c = 0; c < 9; ++c)
                cells[first + c] = blankDNS(t[c]);
            Colours[row][first == 0 ? 0 : 1] = ResultAgeColour(ResultAgeHalfSeconds(comp));
        }
        --LeaderCounter;
        emit Changed();
    });
}
