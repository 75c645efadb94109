#pragma once
// Graphics reports: the text-report routines, while GraphicsOutput is set, define columns with SetField and fill
// the rows of ReportData instead of writing text lines; GraphicsReportLayout then lays the table out on A4 pages
// (logos, title block, headings, zebra rows, footer) over QPainter, for the PDF writer, the printer and the preview.
// Positions and sizes are report units of 1/96 inch, the units the column definitions are given in.

#include "platform/OneBased.h"

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QPagedPaintDevice;
class QPainter;

constexpr int ReportColumnCount = 16;
constexpr int ReportStyleCount = 5;

struct ReportLineType {
    qint32 Style = 1;
    OneBased<QString, ReportColumnCount> Column;
};

// The report table. Rows are 1-based like the columns; there is no fixed row limit, so a report of a full race is
// never cut.
struct ReportDataType {
    qint32 NumRows = 0;   // rows in use; while 0, column headings are being defined
    qint32 StyledRow = 0; // the row whose style was applied last while painting
    // Rows per page wanted by a report that lays out its own pages (the condensed start lists); 0: as many as fit.
    qint32 PageRows = 0;
    std::vector<ReportLineType> Rows;

    ReportLineType& Row(int n);
    const ReportLineType& Row(int n) const;
    // NumRows + 1, the new row cleared and given the style; returns it.
    ReportLineType& AddRow(int style = 1);
};

struct ReportColumnStyleType {
    qint32 Left = 0;
    qint32 Width = 0;
    bool Flag = false; // bold
    QChar Justify = 'L';
};

struct ReportStyleType {
    qint32 NumColumns = 0;
    OneBased<ReportColumnStyleType, ReportColumnCount> Col;
};

// A memo of the report whose text the routines set: "H1".."H16", "ReportTypeEdit", "RaceNameEdit", "EventTypeEdit",
// "RunNumEdit", "DateEdit", "DPEdit", "StampEdit", "TimingEdit", "FooterInfoEdit", "XtraLineEdit".
struct ReportMemo {
    QString Text;
    bool Visible = false;
    qint32 Left = 0;
    qint32 Width = 0;
};

extern bool GraphicsOutput;
extern QString ReportTitle;
extern ReportDataType ReportData;
extern OneBased<ReportStyleType, ReportStyleCount> ReportStyles;
// The report's named memos (headings and title, footer fields).
extern QHash<QString, ReportMemo> ReportMemos;

void ResetGraphicsReport();
void ClearReportData();
void ClearReportLine(ReportLineType& line);
void ClearReportStyles();
void SaveStyleItem(int style, int column, QChar justify, bool bold, int width, int left);
// Defines the next column while NumRows is 0 (otherwise nothing). A counter of 0 resets the table first.
void SetField(int& counter, int& left, int width, int gap, bool bold, QChar justify, const QString& heading);
void SetHeaderField(const QString& memoName, const QString& text, bool visible);

// Every byte as two upper-case hexadecimal digits followed by "."; empty for an empty or unreadable file.
QString ConvertToHex(const QString& fileName);
QString ConvertBytesToHex(const QByteArray& bytes);
// The live-results text rule of report names.
QString RTFix(const QString& text);
// "&RTID=" + id + "&RName=" + RTFix(title) + "&greport=" + the PDF in hex.
QString GraphicsUploadBody(qint32 raceId, const QString& title, const QByteArray& pdf);
// Replaces "[Page#]", "[TotalPages#]" and "[MD1]".."[MD16]" (the latter from line, when given).
QString ExpandReportVariables(const QString& text, int page, int totalPages, const ReportLineType* line = nullptr);

struct GraphicsReportOptions {
    // Logo n (1 top 640 x 80, 2 bottom centre 200 x 30, 3 bottom right 200 x 30): printed when ticked and its
    // file (a full path) can be read.
    OneBased<bool, 3> ShowLogo;
    OneBased<QString, 3> LogoFile;
    bool ZebraStriping = true;
};

// The choices of the options window ("Report Options") for the report being made.
extern GraphicsReportOptions GraphicsOptions;

// The fill of zebra rows: the menu-bar colour of the system the reports were designed on.
QColor ZebraColour();

class GraphicsReportLayout {
public:
    // Takes the current ReportData, ReportStyles and ReportMemos.
    explicit GraphicsReportLayout(const GraphicsReportOptions& options);

    int PageCount() const { return int(pageStarts.size()); }
    // Logos ticked whose file could not be read (they are left out of the report).
    QStringList MissingLogos() const { return missing; }
    // Paints every page on the device, starting a new page after each but the last.
    bool Paint(QPagedPaintDevice& device);
    // Paints one page (1-based) with the painter in report units.
    void PaintPage(QPainter& painter, int page);
    // Writes the report as PDF; false with the reason when the file could not be written.
    bool WritePdf(const QString& fileName, QString* error = nullptr);

    // Page geometry in report units (A4 portrait with 10 mm margins).
    static double PrintableWidth();
    static double PrintableHeight();

private:
    void Paginate();
    double TitleHeight() const;
    double HeaderHeight() const;
    double FooterHeight() const;
    void PaintRow(QPainter& painter, double top, int r);
    void PaintFooter(QPainter& painter, int page);
    void ApplyStyle(int style);

    GraphicsReportOptions options;
    OneBased<QImage, 3> logos;
    QStringList missing;
    std::vector<int> pageStarts; // first row (0-based) of each page
    int rowsPerPage = 1;
    int firstPageRows = 1;
    OneBased<ReportColumnStyleType, ReportColumnCount> cells;
    int cellCount = 0;
};

// Posts a form body to a URL and gives the reply; false with the reason when no reply came or it was an error.
using GraphicsReportPoster =
    std::function<bool(const QString& url, const QString& body, QString& reply, QString& error)>;

// Writes the report as "<folder>/<race id> <title>.pdf" and posts it to the live-results service's
// "graphicsFileUpload.php". False when the PDF could not be written or the post failed or was refused; message then
// says why and names the local PDF.
bool UploadGraphicsReport(GraphicsReportLayout& layout, qint32 raceId, const QString& title,
                          const QString& reportFolder, const GraphicsReportPoster& post, QString* message = nullptr);

// Posts a PDF file the user chose to "graphicsFileUpload.php" under the title (trimmed). False when the file cannot
// be read or the post failed or was refused; message then says why.
bool UploadPdfFile(qint32 raceId, const QString& title, const QString& pdfFile, const GraphicsReportPoster& post,
                   QString* message = nullptr);

// The poster of the graphics report upload, installed at start-up by the program (the live-results post); none
// until then, and an upload then fails saying so.
void SetGraphicsReportPoster(GraphicsReportPoster post);
GraphicsReportPoster GraphicsReportPosterFunction();
