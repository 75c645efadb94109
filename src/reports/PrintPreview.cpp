/*
 * Turns report lines into numbered pages and hands them on as text, rich text, attachment text or
 * drawing. A report calls Begin, sets GroupHeading if it groups, calls PrintPreviewHeader(1) and
 * then adds its lines. PrintPreviewAddLine counts them and writes the footer and the next header
 * itself when a page is full; ClosePage ends the last page. The other functions work on the
 * finished list of lines and find page ends by PageBreakMarker alone. For printing,
 * SplitPreviewPages gives the pages, SheetLinesFor and WidestLine their extent, FittingPointSize a
 * font size and DrawReportPage the output.
 */
#include "reports/PrintPreview.h"

#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/DisplayText.h"
#include "platform/NetSettings.h"
#include "race/Lib.h"
#include "race/RaceHeader.h"
#include "reports/GraphicsReport.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QPaintDevice>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>

const QString PageBreakMarker = RepeatChar(QLatin1Char('~'), 35) + " NEW PAGE " + RepeatChar(QLatin1Char('~'), 35);
const QString NoGroupText = QStringLiteral("&%^^%%^^*^%^*%");

// Must stay below NoGroupText: globals of one source file are initialised from top to bottom, and
// the CurrentClass and CurrentTeam members copy that string when this object is built.
TextReport PrintReport;

QString ProductLine() {
    return "Gondrel Software from " + Net().MakerWebAddress;
}

QString ReportDateText(const QDate& date) {
    return QLocale().toString(date, QLocale::ShortFormat);
}

QString ReportDateTimeText(const QDateTime& stamp) {
    // The locale's long time format without its time-zone name, as desktop clocks show the time.
    QString format = QLocale().timeFormat(QLocale::LongFormat);
    // "h:mm:ss AP t" becomes "h:mm:ss AP": the pattern also takes the blanks before the zone
    // letters. The trim below covers a format that puts the zone first.
    format.remove(QRegularExpression(QStringLiteral("\\s*\\bt+\\b")));
    return ReportDateText(stamp.date()) + " " + QLocale().toString(stamp.time(), format.trimmed());
}

// The current class, team and sex and the team totals keep the values of the previous report.
// GroupHeading is cleared, so it has to be set after this call and before the first header.
void TextReport::Begin(int reportType) {
    ReportType = reportType;
    Lines.clear();
    PageCount = 1;
    LineCount = 0;
    GroupHeading = nullptr;
}

void TextReport::PrintPreviewAddLine(const QString& line) {
    Lines.append(OneLineText(line));
    ++LineCount;
    // The 55th line closes the page. LineCount must be back at 0 before the header is written,
    // because the header adds its lines through this same method and would otherwise break the
    // page again without end. A header of 6 lines leaves LineCount at 6, so 49 more fit. Header
    // and group heading together must stay below 55 lines.
    if (LineCount > CountedLinesPerPage - 1) {
        PrintPreviewFooter();
        LineCount = 0;
        ++PageCount;
        PrintPreviewHeader(PageCount);
    }
}

void TextReport::PrintPreviewBlankLines(int n) {
    for (int i = 0; i < n; ++i)
        PrintPreviewAddLine(QString());
}

void TextReport::PrintPreviewFooter() {
    // These lines go straight into Lines: through PrintPreviewAddLine they would be counted and
    // could start another page break. The marker has to come last, as it ends the page.
    Lines.append(QString());
    Lines.append(RepeatChar(QLatin1Char('_'), 80));
    Lines.append(QString());
    Lines.append(PadRight(ProductLine(), 50) + PadLeft(ReportDateTimeText(ClockNow()), 30));
    Lines.append(PageBreakMarker);
}

QString TextReport::Title() const {
    const int method = TeamScoringMethodIndex();
    const bool single = RaceHeader.RaceTypeRadio == 0;
    switch (ReportType) {
    case 2:
        switch (method) {
        case 1:
            return QStringLiteral("MI Team Scoring");
        case 2:
        case 9:
            return QStringLiteral("MN Team Scoring");
        case 3:
            return QStringLiteral("Oregon Team Scoring");
        case 4:
            return QStringLiteral("USCSA Team Scoring");
        case 5:
            return QStringLiteral("REDOZU Team Scoring");
        case 6:
            return QStringLiteral("NH Team Scoring");
        case 7:
            return QStringLiteral("CO Team Scoring");
        case 8:
            return QStringLiteral("New York Sec. 2 Team Scoring");
        case 10:
            return QStringLiteral("U.S. Ski and Snowboard Team Scoring");
        default:
            return single ? QStringLiteral("SINGLE COURSE - TEAM RACE") : QStringLiteral("DUAL COURSE - TEAM RACE");
        }
    case 3:
        return QStringLiteral("START LIST");
    case 5:
        return QStringLiteral("DUAL ROLLING DRAG RACING RESULTS");
    default:
        // A cross-country, bike or running race has one course: it is no dual course race.
        if (RaceHeader.RaceTypeRadio == 2)
            return QStringLiteral("XC/MTB/RUNNING RACE");
        return single ? QStringLiteral("SINGLE COURSE RACE") : QStringLiteral("DUAL COURSE RACE");
    }
}

QString StripParenRemark(const QString& text) {
    const int paren = int(text.indexOf(QLatin1Char('(')));
    if (paren < 0)
        return text;
    // The word that touches the parenthesis goes too: "Total Time(s)" gives "Total". Without a
    // blank before it, the text up to the parenthesis stays, so "Sum(x)" gives "Sum".
    const int blank = int(text.lastIndexOf(QLatin1Char(' '), paren));
    return blank < 0 ? text.left(paren) : text.left(blank);
}

QStringList TextReport::TeamRulesLines() const {
    const RaceHeaderType& h = RaceHeader;
    switch (TeamScoringMethodIndex()) {
    case 1:
    case 2:
    case 8:
        return {"Current Class : " + CurrentSex};
    case 3:
        return {QStringLiteral("The team's Total Time is the sum of best three times from each course.")};
    case 4:
        return {QStringLiteral("Best three 'A' team member's combined times make up a team's total time."),
                "If needed ghost times of " + TrimText(MSToTimeText(USCSAGhostTime, 8, 2)) + " will be used."};
    case 5:
        return {QStringLiteral("The team's score is the total of all members of each team")};
    case 6:
        return {QStringLiteral("The team's score is the total of the best 4 scores.")};
    case 7:
        return {QStringLiteral("The team's score is the total of the best 3 scores.")};
    case 9:
        return {};
    case 10:
        // USSABasedOnItem 2 gives "Best 5 Competitors". The empty second element becomes a blank
        // line under the rule in the page header.
        return {(USSAFormatItem == 0 ? QStringLiteral("Participation Based Format, ")
                                     : QStringLiteral("Performance Based Format, ")) +
                    "Best " + QString::number(USSABasedOnItem + 3) + " Competitors",
                QString()};
    default:
        break;
    }
    // The remaining methods take their rules from the race header's own settings.
    QStringList lines;
    const QString scoredBy = StripParenRemark(h.TeamScoreTotalAverageCombo);
    if (h.TeamScoreNumCompsCombo == QLatin1String("ALL"))
        lines << "All team members count and team is scored by " + scoredBy;
    else
        lines << "Each team must have " + h.TeamScoreNumCompsCombo +
                     Pluralize(QStringLiteral(" member"), StrToIntSafe(h.TeamScoreNumCompsCombo)) +
                     " and is scored by " + scoredBy;
    if (h.TeamScoreIncludeCheckBox) {
        lines << "Each team must include at least " + h.TeamScoreAtLeastCompsCombo +
                     Pluralize(QStringLiteral(" member"), StrToIntSafe(h.TeamScoreAtLeastCompsCombo)) +
                     " whose Class " + h.TeamScoreClassOptionCombo + " " + h.TeamScoreMatchEdit;
        // The second class condition is an addition to the first: with the first box off, its own
        // box has no effect.
        if (h.TeamScoreInclude2CheckBox)
            lines << "Each team must also include at least " + h.TeamScoreAtLeastComps2Combo +
                         Pluralize(QStringLiteral(" member"), StrToIntSafe(h.TeamScoreAtLeastComps2Combo)) +
                         " whose Class " + h.TeamScoreClassOption2Combo + " " + h.TeamScoreMatch2Edit;
    }
    return lines;
}

void TextReport::PrintPreviewHeader(int page) {
    // Graphics output gets its headings as fields instead of lines, so nothing is counted here and
    // neither the rules nor the group heading is written.
    if (GraphicsOutput) {
        SetHeaderField(QStringLiteral("ReportTypeEdit"), RaceHeader.HeaderLine1, true);
        SetHeaderField(QStringLiteral("RaceNameEdit"), RaceHeader.HeaderLine2, true);
        SetHeaderField(QStringLiteral("EventTypeEdit"), RaceHeader.HeaderLine3, true);
        SetHeaderField(QStringLiteral("RunNumEdit"), Title(), true);
        return;
    }
    const QString title = Title() + "  " + ReportDateText(RaceHeader.RaceDatePicker);
    // The title is centred over the full 80 columns and then cut at 70, so it stays in the middle
    // of the page while the last 10 columns hold the page number. A longer title loses its end.
    PrintPreviewAddLine(CenterText(title, 80).left(70) + PadLeft("Page " + QString::number(page), 10));
    PrintPreviewAddLine(QString());
    // Blank header lines are skipped, so the number of report lines that fit on a page depends on
    // the race header.
    for (const QString* line : {&RaceHeader.HeaderLine1, &RaceHeader.HeaderLine2, &RaceHeader.HeaderLine3})
        if (!TrimText(*line).isEmpty())
            PrintPreviewAddLine(CenterText(*line, 80));
    PrintPreviewAddLine(QString());
    const int method = TeamScoringMethodIndex();
    if (ReportType == 2)
        for (const QString& line : TeamRulesLines())
            PrintPreviewAddLine(line.isEmpty() ? QString() : CenterText(line, 80));
    if (GroupHeading && !(ReportType == 2 && (method == 9 || method == 10)))
        GroupHeading(*this);
}

void TextReport::ClosePage() {
    // A page closed already (the window shown a second time with the same report) is not closed again.
    if (LineCount == 0 || (!Lines.isEmpty() && Lines.last() == PageBreakMarker))
        return;
    // Stops at 54 because a 55th counted line would start a new page. With LineCount at 20, 34
    // blanks are added; the uncounted line and the 5 footer lines then bring the page to 60.
    while (LineCount < CountedLinesPerPage - 1)
        PrintPreviewAddLine(QString());
    Lines.append(QString());
    PrintPreviewFooter();
}

int PreviewPageCount(const QStringList& lines) {
    return int(lines.count(PageBreakMarker));
}

QList<QStringList> SplitPreviewPages(const QStringList& lines) {
    QList<QStringList> pages;
    QStringList page;
    for (const QString& line : lines) {
        if (line == PageBreakMarker) {
            // A page without a line is no page: it gets no number and prints nothing.
            if (!page.isEmpty())
                pages.append(page);
            page.clear();
        } else {
            page.append(line);
        }
    }
    // Lines after the last marker still form a page, so a report that was not closed prints whole;
    // PreviewPageCount, which counts markers, does not include that page.
    if (!page.isEmpty())
        pages.append(page);
    return pages;
}

namespace {
const QString AttachedPageEnd = QStringLiteral("*PB*");
const QString AttachedLineEnd = QStringLiteral("^^^");
} // namespace

QString AttachedReportText(const QStringList& lines) {
    QString text;
    // The lines "A", marker, "B" give "A^^^*PB*^^^B^^^". The separator also follows the last line.
    for (const QString& line : lines)
        text += (line == PageBreakMarker ? AttachedPageEnd : line) + AttachedLineEnd;
    return text;
}

QStringList PreviewLinesOfAttachedReport(const QStringList& lines) {
    QStringList preview = lines;
    // Expects the text already split into lines; only a line that is exactly the page-end mark is
    // changed.
    for (QString& line : preview)
        if (line == AttachedPageEnd)
            line = PageBreakMarker;
    return preview;
}

QByteArray PreviewTextFile(const QStringList& lines) {
    // UTF-8 with its byte-order mark, so that every letter of a name survives and editors on any system read it
    // as such; lines end with CR LF as before.
    QByteArray bytes("\xEF\xBB\xBF");
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}

QString RtfEscape(const QString& text) {
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}')) {
            out += QLatin1Char('\\');
            out += c;
        } else if (u > 127) {
            // A signed 16-bit number, as readers expect; "?" is what a reader without Unicode shows.
            out += QStringLiteral("\\u%1?").arg(qint16(u));
        } else {
            out += c;
        }
    }
    return out;
}

QByteArray PreviewRtfFile(const QStringList& lines) {
    QStringList records;
    records << QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss MS Sans "
                              "Serif;}{\\f1\\froman\\fcharset2 Symbol;}{\\f2\\fmodern Courier New;}}");
    records << QStringLiteral("{\\colortbl\\red0\\green0\\blue0;}");
    // The blank after the last control word ends it, so a first line that begins with a digit or a blank
    // stays as it is.
    records << "\\deflang1033\\pard\\plain\\f2\\fs16 " + RtfEscape(lines.value(0));
    for (int i = 1; i < lines.size(); ++i) {
        if (lines[i] == PageBreakMarker) {
            // A page break is written only if more than 3 lines follow. In a report of 120 lines
            // the marker at index 59 has 60 lines after it and breaks the page; the one at 119 has
            // none and is dropped, which avoids an empty last page.
            if (lines.size() - 1 - i > 3)
                records << QStringLiteral("\\page ");
        } else {
            records << "\\par " + RtfEscape(lines[i]);
        }
    }
    // The brace closes the group opened in the first record. RtfEscape has left only ASCII in the
    // report lines, so the code page conversion has no letter to lose.
    records << QStringLiteral("\\par }");
    return Cp1252Lines(records);
}

QFont ReportFont(double pointSize) {
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPointSizeF(pointSize);
    return font;
}

int SheetLinesFor(const QList<QStringList>& pages) {
    int lines = PrintLinesPerSheet;
    // A page of 59 lines needs 64 with the top margin, the usual sheet; one of 80 lines raises the
    // result to 85 for the whole report, so that all its pages share one font size.
    for (const QStringList& page : pages)
        lines = std::max(lines, PrintTopMarginLines + int(page.size()));
    return lines;
}

int WidestLine(const QStringList& lines) {
    qsizetype widest = 80;
    for (const QString& line : lines)
        widest = std::max(widest, line.size());
    return int(widest);
}

double FittingPointSize(QPaintDevice& device, int linesPerSheet, int lineChars) {
    const double width = device.width();
    const double height = device.height();
    const int chars = PrintLeftMarginChars + std::max(80, lineChars);
    // Tries 10, 9.75 and so on down to 2.25, and takes the first size at which both height and
    // width fit. The metrics are made for the device, so they are in the same units as its width
    // and height. In a fixed-pitch font a row of "M" measures any text of that length.
    for (double size = 10.0; size > 2.0; size -= 0.25) {
        const QFontMetricsF metrics(ReportFont(size), &device);
        const double lineWidth = metrics.horizontalAdvance(QString(chars, QLatin1Char('M')));
        if (metrics.lineSpacing() * linesPerSheet <= height && lineWidth <= width)
            return size;
    }
    // Returned without a measurement when no size above it fits.
    return 2.0;
}

void DrawReportPage(QPainter& painter, double pointSize, const QStringList& page) {
    const QFont font = ReportFont(pointSize);
    painter.setFont(font);
    const QFontMetricsF metrics(font, painter.device());
    const double left = metrics.horizontalAdvance(QString(PrintLeftMarginChars, QLatin1Char(' ')));
    // drawText places the baseline, so the ascent is added to put the top of the first line just
    // below the margin. Lines are neither wrapped nor cut here; the point size must come from
    // FittingPointSize for the same device. Starting a new sheet is left to the caller.
    double y = metrics.lineSpacing() * PrintTopMarginLines + metrics.ascent();
    for (const QString& line : page) {
        painter.drawText(QPointF(left, y), line);
        y += metrics.lineSpacing();
    }
}
