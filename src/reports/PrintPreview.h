#pragma once
// The text-report page engine: every built-in text report is a list of fixed-width lines of at most 80
// characters, written through TextReport::PrintPreviewAddLine. A page is 55 counted lines (the page header and the
// report's lines) followed by a 5-line footer that is not counted and ends with the page-break marker line, so every
// page is 60 lines. Printing, saving and attaching find a page end only by a line equal to the marker.
// Also here: the page split, the text and rich-text files of a report, and the drawing of pages on a paged device
// (printer or PDF) with a font that lets every page fit its sheet.

#include <QString>
#include <QStringList>
#include <functional>

class QDate;
class QDateTime;
class QFont;
class QPaintDevice;
class QPainter;

// 35 "~", " NEW PAGE ", 35 "~": 80 characters.
extern const QString PageBreakMarker;
// The group text that means "no group" (a report not grouped by class or team).
extern const QString NoGroupText;

constexpr int CountedLinesPerPage = 55; // LineCount runs 0..54; the 55th counted line closes the page
constexpr int FooterLines = 5;

struct TextReport {
    // 1 race results (two runs), 2 team results, 3 start list, 4 results of any number of runs,
    // 5 dual rolling drag race. Chooses the page title and the group heading.
    int ReportType = 0;
    int PageCount = 1;
    int LineCount = 0;
    QString CurrentClass = NoGroupText;
    QString CurrentTeam = NoGroupText;
    QString CurrentSex;
    qint32 TeamTotal = 0;
    qint32 TeamRank = 0;
    // What the team reports' rules lines name: the collegiate ghost time (ms) and the U.S. Ski & Snowboard
    // format (item 0 participation based, else performance based) and "based on" choice (item k: best k + 3).
    qint32 USCSAGhostTime = 0;
    int USSAFormatItem = 0;
    int USSABasedOnItem = 0;
    // The preview's text, one element per line.
    QStringList Lines;
    // The group heading written at the end of every page header (set by the report routine; empty for
    // reports without one).
    std::function<void(TextReport&)> GroupHeading;

    // Empties the preview and starts page 1 of a report of that type: Lines emptied, PageCount 1,
    // LineCount 0, no group heading, then PrintPreviewHeader(1) is left to the caller.
    void Begin(int reportType);
    // Appends the line (a control character in it shown as a blank) and breaks the page after its 55th line.
    void PrintPreviewAddLine(const QString& line);
    void PrintPreviewBlankLines(int n);
    void PrintPreviewHeader(int page);
    void PrintPreviewFooter();
    // The window's show step: fills the last page to 54 counted lines and closes it with one uncounted empty
    // line and the footer; nothing when LineCount is 0 (a producer that wrote its own lines) or the last page is
    // closed already.
    void ClosePage();
    // The page title of the report type.
    QString Title() const;
    // The team-scoring rules lines under the header of a team report (type 2).
    QStringList TeamRulesLines() const;
};

// The report the print preview shows.
extern TextReport PrintReport;

// T up to the blank before its first "(" ("Total Points  (see below)" gives "Total Points "); T without a "(".
QString StripParenRemark(const QString& text);

// The footer's product line: "Gondrel Software from " and the maker's web address.
QString ProductLine();
// Date as the report pages show it (the locale's short date format), and date and time for the footer.
QString ReportDateText(const QDate& date);
QString ReportDateTimeText(const QDateTime& stamp);

// The number of pages: marker lines.
int PreviewPageCount(const QStringList& lines);
// The pages, split at the marker lines (the markers themselves left out), numbered from 1 in this order; only
// a stretch that holds a line is a page (two markers in a row give none, nor does the end after the last one).
QList<QStringList> SplitPreviewPages(const QStringList& lines);

// The text of a report attached to the live results: every line followed by "^^^", a page end (a marker line)
// written as "*PB*".
QString AttachedReportText(const QStringList& lines);
// A report fetched back from the live results: its "*PB*" lines become page ends (marker lines) again, so that it
// prints page by page as it was attached.
QStringList PreviewLinesOfAttachedReport(const QStringList& lines);

// The ".txt" file: a UTF-8 byte-order mark, then every line (markers included) in UTF-8, ended with CR LF.
QByteArray PreviewTextFile(const QStringList& lines);
// The ".doc" file: rich text, one record per line, the report text escaped so that every character reads back
// unchanged ("\", "{" and "}" behind a backslash, characters above 127 as \uN?).
QByteArray PreviewRtfFile(const QStringList& lines);
// One line's text escaped for rich text.
QString RtfEscape(const QString& text);

// Printed page layout: 5 empty lines of top margin and 8 blanks of left margin, a page of up to 59 lines
// (55 counted and the 4 footer lines above the marker).
constexpr int PrintTopMarginLines = 5;
constexpr int PrintLeftMarginChars = 8;
constexpr int PrintLinesPerSheet = PrintTopMarginLines + CountedLinesPerPage + FooterLines - 1; // 64
constexpr int PrintCharsPerLine = PrintLeftMarginChars + 80;                                    // 88
// The report font (Courier New or the fixed-pitch font that stands in for it) at that size.
QFont ReportFont(double pointSize);
// The largest point size up to 10 at which linesPerSheet lines of the top margin and the page, and lineChars
// characters of the left margin and the line (80, or the widest line of a report that is wider: the results of a race
// of a thousand racers and more) of the report font fit the device's printable area.
double FittingPointSize(QPaintDevice& device, int linesPerSheet = PrintLinesPerSheet, int lineChars = 80);
// The lines a sheet must hold for the pages: PrintLinesPerSheet, or more for a longer page (custom reports
// choose up to 100 lines per page).
int SheetLinesFor(const QList<QStringList>& pages);
// The widest line of the report, at least 80 characters.
int WidestLine(const QStringList& lines);
// Draws one page on the painter's current sheet (the painter is active on the device).
void DrawReportPage(QPainter& painter, double pointSize, const QStringList& page);
