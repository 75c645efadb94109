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
    const char* heading;
    char justify;
    int gap;
    int width;
};

// The columns of each kind of the intermediates report.
QList<Column> KindColumns(int kind) {
    switch (kind) {
    case 0:
        return {{"  Bib", 'R', 20, 20},
                {"Class", 'L', 5, 45},
                {"Team", 'L', 5, 45},
                {"Name", 'L', 5, 145},
                {"           Speed", 'R', 0, 50},
                {"", 'R', 0, 30},
                {"       Result", 'R', 0, 60},
                {"    Rank", 'R', 5, 30}};
    case 1:
        return {{"  Bib", 'R', 5, 30},
                {"Class", 'L', 5, 50},
                {"Team", 'L', 5, 50},
                {"Name", 'L', 5, 170},
                {"         St to Int", 'R', 0, 65},
                {"", 'R', 0, 30},
                {"         Int to Fin", 'R', 0, 65},
                {"", 'R', 0, 30},
                {"         Result", 'R', 0, 65},
                {"    Rank", 'R', 20, 40}};
    case 2:
    case 3: {
        QList<Column> c{{"  Bib", 'R', 20, 20},
                        {"Class", 'L', 5, 45},
                        {"Team", 'L', 5, 45},
                        {"Name", 'L', 5, 145},
                        {"       St to Int1", 'R', 0, 50},
                        {"", 'R', 0, 30}};
        if (kind == 3)
            c << Column{"       Int1 to Int2", 'R', 0, 50} << Column{"", 'R', 0, 30}
              << Column{"       Int2 to Fin", 'R', 0, 50} << Column{"", 'R', 0, 30};
        else
            c << Column{"       Int1 to Fin", 'R', 0, 50} << Column{"", 'R', 0, 30}
              << Column{"           Speed", 'R', 0, 50} << Column{"", 'R', 0, 30};
        c << Column{"       Result", 'R', 0, 60} << Column{"    Rank", 'R', 5, 30};
        return c;
    }
    case 4:
        return {{"  Bib", 'R', 20, 20},
                {"Name", 'L', 5, 140},
                {"     St to Int1", 'R', 0, 55},
                {"", 'R', 0, 30},
                {"     Int1 to Int2", 'R', 0, 55},
                {"", 'R', 0, 30},
                {"     Int2 to Fin", 'R', 0, 55},
                {"", 'R', 0, 30},
                {"         Speed", 'R', 0, 55},
                {"", 'R', 0, 30},
                {"       Result", 'R', 0, 60},
                {"    Rank", 'R', 5, 30}};
    case 5:
        return {{"Bib", 'R', 20, 20},
                {"Name", 'L', 5, 140},
                {"       St to Int1", 'R', 0, 55},
                {"", 'R', 0, 30},
                {"       Int1 to Int2", 'R', 0, 55},
                {"", 'R', 0, 30},
                {"       Int2 to Int3", 'R', 0, 55},
                {"", 'R', 0, 30},
                {"       Int3 to Fin", 'R', 0, 55},
                {"", 'R', 0, 30},
                {"       Result", 'R', 0, 60},
                {"    Rank", 'R', 5, 30}};
    case 6:
        return {{"Bib", 'R', 20, 20},
                {"Name", 'L', 5, 120},
                {"     St to Int1", 'R', 0, 50},
                {"", 'R', 0, 25},
                {"     Int1 to Int2", 'R', 0, 50},
                {"", 'R', 0, 25},
                {"     Int2 to Int3", 'R', 0, 50},
                {"", 'R', 0, 25},
                {"     Int3 to Fin", 'R', 0, 50},
                {"", 'R', 0, 25},
                {"        Speed", 'R', 0, 50},
                {"", 'R', 0, 30},
                {"     Result", 'R', 0, 55},
                {"   Rank", 'R', 5, 30}};
    default:
        return {{"Bib", 'R', 20, 20},
                {"Name", 'L', 5, 110},
                {"     St to Int1", 'R', 0, 50},
                {"", 'R', 0, 25},
                {"     Int1 to Int2", 'R', 0, 50},
                {"", 'R', 0, 25},
                {"     Int2 to Int3", 'R', 0, 50},
                {"", 'R', 0, 25},
                {"     Int3 to Int4", 'R', 0, 50},
                {"", 'R', 0, 25},
                {"     Int4 to Fin", 'R', 0, 50},
                {"", 'R', 0, 25},
                {"     Result", 'R', 0, 55},
                {"    Rank", 'R', 5, 25}};
    }
}

QStringList KindPairs(int kind) {
    switch (kind) {
    case 1:
    case 2:
        return {"S1", "1F"};
    case 3:
    case 4:
        return {"S1", "12", "2F"};
    case 5:
    case 6:
        return {"S1", "12", "23", "3F"};
    case 7:
        return {"S1", "12", "23", "34", "4F"};
    default:
        return {};
    }
}

bool KindHasSpeed(int kind) {
    return kind % 2 == 0;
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
        if (kind <= 3) {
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
        int left = kind == 0 ? 100 : 40;
        for (const Column& c : KindColumns(kind))
            SetField(counter, left, c.width, c.gap, false, QLatin1Char(c.justify), QString::fromLatin1(c.heading));
        const int speedColumn = kind <= 3 ? 4 : 2;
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
            SetField(counter, left, c.width, c.gap, false, QLatin1Char(c.justify), QString::fromLatin1(c.heading));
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
