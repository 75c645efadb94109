#include "reports/IntermediateReports.h"

#include "platform/Guard.h"
#include "race/GeneralLib.h"
#include "race/GeneralLibResults.h"
#include "race/Lib.h"
#include "race/RaceHeader.h"
#include "reports/GraphicsReport.h"

#include <QTime>

namespace {
const char* Unit = "Print";

struct Column {
    QString heading;
    char justify;
    int gap;
    int width;
};

// How one kind of the intermediates report is laid out: where its first column starts, the blanks before the
// headings that stand right-justified, and the gaps and widths of its columns.
struct KindLayout {
    int left;
    int bibBlanks, bibGap, bibWidth;
    int classWidth; // the class and the team column; 0: the kind has neither
    int nameWidth;
    int splitBlanks, splitWidth, placeWidth; // every split and its place
    int speedBlanks;                         // the speed (a split's width, its unit 30 wide); 0: no speed column
    int resultBlanks, resultWidth;
    int rankBlanks, rankGap, rankWidth;
};

// Kinds 0..7: the number of intermediates is half the kind, rounded up; the even kinds show the speed.
constexpr KindLayout KindLayouts[8] = {
    // left, bib, class, name, splits and places, speed, result, rank
    {100, 2, 20, 20, 45, 145, 0, 50, 30, 11, 7, 60, 4, 5, 30}, {40, 2, 5, 30, 50, 170, 9, 65, 30, 0, 9, 65, 4, 20, 40},
    {40, 2, 20, 20, 45, 145, 7, 50, 30, 11, 7, 60, 4, 5, 30},  {40, 2, 20, 20, 45, 145, 7, 50, 30, 0, 7, 60, 4, 5, 30},
    {40, 2, 20, 20, 0, 140, 5, 55, 30, 9, 7, 60, 4, 5, 30},    {40, 0, 20, 20, 0, 140, 7, 55, 30, 0, 7, 60, 4, 5, 30},
    {40, 0, 20, 20, 0, 120, 5, 50, 25, 8, 5, 55, 3, 5, 30},    {40, 0, 20, 20, 0, 110, 5, 50, 25, 0, 5, 55, 4, 5, 25},
};

int KindIntermediates(int kind) {
    return (kind + 1) / 2;
}

bool KindHasSpeed(int kind) {
    return KindLayouts[kind].speedBlanks != 0;
}

// The splits of a kind, each as its two ends: "S1" start to intermediate 1, "12", ..., and the last one to the
// finish ("3F").
QStringList KindPairs(int kind) {
    const int n = KindIntermediates(kind);
    if (n == 0)
        return {};
    QStringList pairs{QStringLiteral("S1")};
    for (int i = 1; i < n; ++i)
        pairs << QString::number(i) + QString::number(i + 1);
    pairs << QString::number(n) + u'F';
    return pairs;
}

// "St to Int1", "Int1 to Int2", "Int2 to Fin"; the kind of one intermediate without speed says "St to Int" and
// "Int to Fin".
QString SplitHeading(const QString& pair, bool numbered) {
    auto end = [numbered](QChar c) {
        if (c == u'S')
            return QStringLiteral("St");
        if (c == u'F')
            return QStringLiteral("Fin");
        return numbered ? QStringLiteral("Int") + c : QStringLiteral("Int");
    };
    return end(pair[0]) + QStringLiteral(" to ") + end(pair[1]);
}

// The columns of each kind of the intermediates report, in the order the competitor rows fill them.
QList<Column> KindColumns(int kind) {
    const KindLayout& k = KindLayouts[kind];
    auto blanks = [](int n, const char* text) { return Spaces(n) + QString::fromLatin1(text); };
    QList<Column> c{{blanks(k.bibBlanks, "Bib"), 'R', k.bibGap, k.bibWidth}};
    if (k.classWidth != 0)
        c << Column{QStringLiteral("Class"), 'L', 5, k.classWidth}
          << Column{QStringLiteral("Team"), 'L', 5, k.classWidth};
    c << Column{QStringLiteral("Name"), 'L', 5, k.nameWidth};
    for (const QString& pair : KindPairs(kind))
        c << Column{Spaces(k.splitBlanks) + SplitHeading(pair, kind != 1), 'R', 0, k.splitWidth}
          << Column{QString(), 'R', 0, k.placeWidth};
    if (KindHasSpeed(kind))
        c << Column{blanks(k.speedBlanks, "Speed"), 'R', 0, k.splitWidth} << Column{QString(), 'R', 0, 30};
    c << Column{blanks(k.resultBlanks, "Result"), 'R', 0, k.resultWidth}
      << Column{blanks(k.rankBlanks, "Rank"), 'R', k.rankGap, k.rankWidth};
    return c;
}

// The rows of one competitor: one per run entry, then the speed rows when asked for, then an empty row after a
// competitor with more than one run.
void CompetitorRows(int kind, int slot, bool includeSpeeds, int speedColumn) {
    const CompType& comp = Race.Comp[slot];
    const int runs = TimeEntryCount(comp);
    const QString decimals = RaceHeader.RaceTypeRadio == 2 ? QStringLiteral("1") : QStringLiteral("3");
    for (int r = 1; r <= runs; ++r) {
        ReportLineType& row = ReportData.AddRow();
        int cell = 0;
        auto put = [&](const QString& text) {
            if (++cell <= ReportColumnCount)
                row.Column[cell] = text;
        };
        const bool first = r == 1;
        put(first ? comp.Bib : QString());
        if (KindLayouts[kind].classWidth != 0) {
            put(first ? comp.Class : QString());
            put(first ? comp.Team : QString());
        }
        put(first ? CompetitorName(comp) : "Run " + QString::number(r));
        for (const QString& pair : KindPairs(kind)) {
            const QString code = QString::number(r) + pair + decimals;
            put(TrimText(IntermediateSplitText(comp, code)));
            put(QString::number(IntermediateSplitRank(comp, slot, code)));
        }
        if (KindHasSpeed(kind)) {
            const QString speed = TrimText(SpeedText(comp.Times[r - 1], 1));
            const int blank = int(speed.indexOf(' '));
            put(blank >= 0 ? speed.left(blank) : QString());
            put(blank >= 0 ? speed.mid(blank + 1) : QString());
        }
        put(TrimText(ResultTimeText(comp, r)));
        put(IntToStrOrBlank(CompetitorRank(comp, slot, r), 3));
    }
    if (includeSpeeds) {
        const int traps = Race.Intermediates.NumST;
        for (int r = 1; r <= runs; ++r) {
            const TimeType& entry = comp.Times[r - 1];
            ReportLineType& row = ReportData.AddRow();
            const QString lead = runs > 1 ? "     run " + QString::number(r) + ":   " : Spaces(5);
            row.Column[speedColumn] = lead + TrimText(SpeedTrapSpeedText(entry, 1)) + " " + SpeedUnitsText(entry, 1);
            if (traps > 1) {
                row.Column[speedColumn + 1] = TrimText(SpeedTrapSpeedText(entry, 2));
                row.Column[speedColumn + 2] = SpeedUnitsText(entry, 2);
            }
            if (traps > 2) {
                row.Column[speedColumn + 3] = TrimText(SpeedTrapSpeedText(entry, 3));
                row.Column[speedColumn + 4] = SpeedUnitsText(entry, 3);
            }
        }
    }
    if (runs > 1)
        ReportData.AddRow();
}

void SpeedDescriptionRows(int speedColumn) {
    const IntermediatesDataType& in = Race.Intermediates;
    ReportData.AddRow();
    ReportLineType& heading = ReportData.AddRow();
    heading.Column[speedColumn] = QStringLiteral("Speed Description");
    heading.Column[speedColumn + 1] = QStringLiteral("Length");
    static const char* order[] = {"", "1st", "2nd", "3rd"};
    for (int j = 1; j <= qBound(0, int(in.NumST), 3); ++j) {
        ReportLineType& row = ReportData.AddRow();
        if (in.NumST > 1)
            row.Column[speedColumn - 1] = QString::fromLatin1(order[j]);
        row.Column[speedColumn] = in.STDescription[j];
        row.Column[speedColumn + 1] =
            TrimText(FixedPointText(in.STLength[j], 0, 2)) + (in.STDistanceUnits == 0 ? " ft" : " M");
    }
}

// "h:nn am/pm" of a time of day in milliseconds.
QString HourMinuteText(qint32 ms) {
    const QTime time = QTime::fromMSecsSinceStartOfDay(qBound(0, int(ms), 86399999));
    return time.toString(QStringLiteral("h:mm ap"));
}

} // namespace

void GraphicsIntermediateReports(int kind, int first, int last, bool includeSpeeds) {
    Guarded(Unit, __LINE__, [&] {
        kind = qBound(0, kind, 7);
        ClearReportStyles();
        ClearReportData();
        SetHeaderField(QStringLiteral("RunNumEdit"), QString(), true);
        SetHeaderField(QStringLiteral("ReportTypeEdit"), RaceHeader.HeaderLine1, true);
        SetHeaderField(QStringLiteral("RaceNameEdit"), RaceHeader.HeaderLine2, true);
        SetHeaderField(QStringLiteral("EventTypeEdit"), RaceHeader.HeaderLine3, true);
        SetHeaderField(QStringLiteral("RunNumEdit"), QStringLiteral("INTERMEDIATES REPORT"), true);
        int counter = 0;
        int left = KindLayouts[kind].left;
        for (const Column& c : KindColumns(kind))
            SetField(counter, left, c.width, c.gap, false, QLatin1Char(c.justify), c.heading);
        // The speed rows stand from the name column on.
        const int speedColumn = KindLayouts[kind].classWidth != 0 ? 4 : 2;
        for (int i = first; i <= last && i >= 1 && i <= MaxCompSlots; ++i)
            Guarded(Unit, __LINE__, [&] { CompetitorRows(kind, i, includeSpeeds, speedColumn); });
        if (includeSpeeds)
            SpeedDescriptionRows(speedColumn);
    });
}

void DualRollingDragRaceReport(TextReport& report, int first, int last) {
    Guarded(Unit, __LINE__, [&] {
        report.Begin(5);
        report.PrintPreviewHeader(1);
        report.PrintPreviewAddLine(QString());
        int counter = 0;
        int left = 50;
        const Column columns[] = {{"    Number", 'R', 10, 50},       {"  Driver", 'L', 10, 120},
                                  {"  Class", 'L', 10, 50},          {"   Time", 'R', 10, 50},
                                  {"    Start Speed", 'R', 10, 80},  {"    Elapsed Time", 'R', 10, 80},
                                  {"    Finish Speed", 'R', 10, 80}, {"   Rank", 'R', 10, 30}};
        for (const Column& c : columns)
            SetField(counter, left, c.width, c.gap, false, QLatin1Char(c.justify), c.heading);
        const QString title = QStringLiteral("Dual Rolling Drag Race Report");
        report.PrintPreviewAddLine(CenterText(title, 80));
        report.PrintPreviewAddLine(CenterText(RepeatChar(QLatin1Char('_'), int(title.size())), 80));
        for (int i = first; i <= last && i >= 1 && i <= MaxCompSlots; ++i) {
            Guarded(Unit, __LINE__, [&] {
                const CompType& comp = Race.Comp[i];
                ReportLineType* row = &ReportData.AddRow();
                row->Column[1] = comp.Bib;
                row->Column[2] = CompetitorName(comp);
                row->Column[3] = comp.Class;
                for (int r = 1; r <= TimeEntryCount(comp); ++r) {
                    const TimeType& run = comp.Times[r - 1];
                    auto speed = [&](int trap) {
                        const QString text = SpeedText(run, trap);
                        return TrimText(text) == "?" ? QStringLiteral("Started") : text;
                    };
                    row->Column[4] = HourMinuteText(run.SystemStart);
                    row->Column[5] = speed(1);
                    row->Column[6] = ResultTimeText(comp, r);
                    row->Column[7] = speed(2);
                    const int rank = RunSpeedRank(comp, r);
                    row->Column[8] = rank != 0 ? QString::number(rank) : QString();
                    row = &ReportData.AddRow();
                }
            });
        }
    });
}
