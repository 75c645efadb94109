#include "reports/RaceResults.h"

#include "platform/DebugLog.h"
#include "platform/Guard.h"
#include "race/GeneralLibResults.h"
#include "race/Lib.h"
#include "race/RaceHeader.h"
#include "race/Sort.h"

#include <QHash>

int PrintIncludeRadio = 2;

namespace {
const char* Unit = "Print";

bool IsDualCourse() {
    return RaceHeader.RaceTypeRadio == 1;
}

// Places of whole runs and course runs, computed once for the report from one sort each (one CompetitorRank per
// line would pass over the whole list each time).
class RankCache {
public:
    int Rank(int slot, int run) {
        auto it = ranks.find(run);
        if (it == ranks.end())
            it = ranks.insert(run, CompetitorRanks(run));
        return slot >= 1 && slot <= it->size() ? (*it)[slot - 1] : 0;
    }
    // ResultWithRankText with the cached place.
    QString WithRank(const CompType& comp, int slot, int run) {
        return ResultWithPlaceText(comp, run, [&] { return Rank(slot, run); });
    }
    // BestCourseRunWithRankText with the cached place.
    QString BestCourseWithRank(const CompType& comp, int slot, int course) {
        QVector<int>& places = course == 1 ? best1 : best2;
        if (places.isEmpty())
            places = BestCourseRunRanks(course);
        const int rank = slot >= 1 && slot <= places.size() ? places[slot - 1] : 0;
        return CourseRunResultWithPlaceText(comp, course, BestCourseRun(comp, course), [rank] { return rank; });
    }

    // CourseRunResultWithRankText with the cached place.
    QString CourseWithRank(const CompType& comp, int slot, int course, int k) {
        const int key = course * 100000 + k;
        auto it = courseRanks.find(key);
        if (it == courseRanks.end())
            it = courseRanks.insert(key, CourseRunRanks(course, k));
        const int rank = slot >= 1 && slot <= it->size() ? (*it)[slot - 1] : 0;
        return CourseRunResultWithPlaceText(comp, course, k, [rank] { return rank; });
    }

private:
    QHash<int, QVector<int>> ranks;
    QHash<int, QVector<int>> courseRanks;
    QVector<int> best1;
    QVector<int> best2;
};

bool Included(const CompType& comp, bool twoRunReport) {
    switch (PrintIncludeRadio) {
    case 1:
        return TimeEntryCount(comp) > 0;
    case 0: {
        const int run = twoRunReport && RaceHeader.RaceTypeRadio == 2 ? 1 : FinalRun;
        return !TrimText(ResultTimeText(comp, run)).isEmpty();
    }
    default:
        return true;
    }
}

// A class change of a grouped report: place restarts, and the heading goes on a new page when fewer than 6
// counted lines are left on this one.
void ClassChange(TextReport& report, const CompType& comp, int& place) {
    place = 1;
    report.CurrentClass = comp.Class;
    if (report.LineCount + 6 > CountedLinesPerPage - 1) {
        while (report.LineCount >= 20)
            report.PrintPreviewAddLine(QString());
    } else {
        RaceResultsGroupHeading(report);
    }
}

// The widths of the place column and of the result cells. A place or rank of 100 and more needs more room than the
// usual 4 and 14 characters: both grow with the number of digits the largest one can have, so that "(1393)" and
// "1000" are printed whole and apart from their neighbours.
struct ResultsLayout {
    int placeWidth = 4;
    int cellWidth = 14;
};

int Digits(int n) {
    return int(QString::number(qMax(1, n)).size());
}

ResultsLayout LayoutFor(int first, int last) {
    ResultsLayout layout;
    // A place counts the racers of the report; a rank can be at most the number of racers in the race.
    layout.placeWidth = qMax(4, Digits(last - first + 1) + 1);
    // A result cell: a 9-character time, the mark, "(" + rank + ")" and a blank before the next cell's time.
    layout.cellWidth = qMax(14, 9 + 1 + Digits(qMax(Race.NumComps, last - first + 1)) + 2);
    return layout;
}

QString NameColumns(const ResultsLayout& layout, const QString& place, const CompType& comp) {
    return PadRight(place, layout.placeWidth) + PadRight(comp.Bib, 5) + PadRight(comp.Class, 5) + " " +
           PadRight(comp.Team, 5) + " " + PadRight(CompetitorName(comp), 18);
}

void GroupHeading(TextReport& report, const ResultsLayout& layout) {
    if (report.CurrentClass != NoGroupText) {
        report.PrintPreviewAddLine(QString());
        // Cut to the line, as every other field is.
        report.PrintPreviewAddLine(("CLASS : " + report.CurrentClass).left(80));
    }
    const int wider = layout.cellWidth - 14;
    const QString names =
        PadRight(QStringLiteral("Pl"), layout.placeWidth) + QStringLiteral("Bib  Class Team    Name            ");
    if (report.ReportType == 4)
        report.PrintPreviewAddLine(names + PadRight(RaceHeader.Custom1Edit, 7) + " Course     Result" +
                                   Spaces(4 + wider) + "Final Result");
    else
        report.PrintPreviewAddLine(names + CenterText(Course1Name(), layout.cellWidth) +
                                   CenterText(Course2Name(), layout.cellWidth) + "  " +
                                   CenterText(QStringLiteral("Result"), 8 + wider));
    report.PrintPreviewAddLine(RepeatChar(QLatin1Char('_'), 80));
}

ResultsLayout StartReport(TextReport& report, int type, int first, int last, bool byClass) {
    report.Begin(type);
    report.CurrentClass = byClass && first >= 1 && first <= MaxCompSlots ? Race.Comp[first].Class : NoGroupText;
    const ResultsLayout layout = LayoutFor(first, last);
    report.GroupHeading = [layout](TextReport& r) { GroupHeading(r, layout); };
    report.PrintPreviewHeader(1);
    return layout;
}

// Hands each racer of first..last that the report includes to lines, in list order, with its place: a running
// count of the racers with a final result (restarted in every class when the report goes by class, after the
// class's heading), and empty for a racer without one (DNF, DSQ, not started). A fault in one racer's lines is
// logged and the report goes on with the next racer.
template <class Lines>
void ForEachReported(TextReport& report, int first, int last, bool byClass, bool twoRunReport, Lines lines) {
    int place = 1;
    for (int i = first; i <= last; ++i) {
        const CompType& comp = Race.Comp[i];
        if (!Included(comp, twoRunReport))
            continue;
        const bool placed = ResultTime(comp, FinalRun) != 0;
        Guarded(Unit, __LINE__, [&] {
            if (byClass && comp.Class != report.CurrentClass)
                ClassChange(report, comp, place);
            lines(i, comp, placed ? QString::number(place) : QString());
        });
        if (placed)
            ++place;
    }
}

} // namespace

void RaceResultsGroupHeading(TextReport& report) {
    GroupHeading(report, ResultsLayout());
}

void RaceResults(TextReport& report, int first, int last, bool byClass) {
    Guarded(Unit, __LINE__, [&] {
        const ResultsLayout layout = StartReport(report, 1, first, last, byClass);
        const int w = layout.cellWidth;
        RankCache ranks;
        ForEachReported(report, first, last, byClass, true, [&](int i, const CompType& comp, const QString& place) {
            QString line = NameColumns(layout, place, comp);
            if (IsDualCourse()) {
                for (int course = 1; course <= 2; ++course)
                    line += PadRight(ranks.BestCourseWithRank(comp, i, course), w);
            } else {
                line += PadRight(ranks.WithRank(comp, i, 1), w) + PadRight(ranks.WithRank(comp, i, 2), w);
            }
            line += PadRight(ranks.WithRank(comp, i, FinalRun), w);
            report.PrintPreviewAddLine(line);
        });
    });
}

void RaceResultsUnlimited(TextReport& report, int first, int last, bool byClass) {
    Guarded(Unit, __LINE__, [&] {
        const ResultsLayout layout = StartReport(report, 4, first, last, byClass);
        const int w = layout.cellWidth;
        const int nameWidth = layout.placeWidth + 43;
        RankCache ranks;
        ForEachReported(report, first, last, byClass, false, [&](int i, const CompType& comp, const QString& place) {
            const int entries = TimeEntryCount(comp);
            for (int n = 1; n <= qMax(1, entries); ++n) {
                QString line =
                    n == 1 ? NameColumns(layout, place, comp) + PadRight(comp.Custom[1], 7) + " " : Spaces(nameWidth);
                if (entries == 0) {
                    line += Spaces(6 + w);
                } else if (IsDualCourse()) {
                    const TimeType& run = comp.Times[n - 1];
                    const int course = run.Course + 1;
                    line += PadRight(course == 1 ? RaceHeader.Course1Edit : RaceHeader.Course2Edit, 6) +
                            PadRight(ranks.CourseWithRank(comp, i, course, EntryRunNumber(comp, n - 1)), w);
                } else {
                    line += PadRight("Run " + QString::number(n), 6) + PadRight(ranks.WithRank(comp, i, n), w);
                }
                if (n == 1)
                    line += PadRight(ranks.WithRank(comp, i, FinalRun), w);
                report.PrintPreviewAddLine(line);
            }
            report.PrintPreviewAddLine(QString());
        });
    });
}

int CountMoreThanTwoResults() {
    int count = 0;
    for (int i = 1; i <= Race.NumComps; ++i)
        if (TimeEntryCount(Race.Comp[i]) > 2)
            ++count;
    return count;
}

QString MoreThanTwoResultsQuestion(int count) {
    if (count == 1)
        return QStringLiteral("There is 1 competitor with more than 2 results!\r\rContinue? (only the first 2 results "
                              "will be used)");
    if (count > 1)
        return "There are " + QString::number(count) + " competitors with more than 2 results!" + "\r\r" +
               "Continue? (only the first 2 results will be used for single course timing or the best from each "
               "course for dual timing)";
    return QString();
}

void SortForRaceResults(int first, int last) {
    SortByResult(1, first, last, true);
    SortByResult(2, first, last, true);
    SortByResult(FinalRun, first, last, true);
}

void SortForResultsByClass(int first, int last) {
    int start = first;
    while (start <= last) {
        int end = start;
        while (end < last && Race.Comp[end + 1].Class == Race.Comp[start].Class)
            ++end;
        SortForRaceResults(start, end);
        start = end + 1;
    }
}
