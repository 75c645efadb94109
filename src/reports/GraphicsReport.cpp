/*
 * Lays a graphics report out on A4 pages, writes it as a PDF and can post that file to the
 * live-results service. The report lives in globals: rows in ReportData, column boxes in
 * ReportStyles, and title, heading and footer texts in ReportMemos. They have to be filled before
 * a GraphicsReportLayout is constructed, because its constructor fixes the page breaks from them
 * after loading the logos. Paint then draws the pages in order, and the upload functions send a
 * PDF's bytes as hex text through a poster function supplied by the caller.
 */
#include "reports/GraphicsReport.h"

#include "platform/NetSettings.h"

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

bool GraphicsOutput = false;
QString ReportTitle;
ReportDataType ReportData;
OneBased<ReportStyleType, ReportStyleCount> ReportStyles;
QHash<QString, ReportMemo> ReportMemos;
GraphicsReportOptions GraphicsOptions;

namespace {
GraphicsReportPoster Poster;
}

void SetGraphicsReportPoster(GraphicsReportPoster post) {
    Poster = std::move(post);
}

GraphicsReportPoster GraphicsReportPosterFunction() {
    return Poster;
}

namespace {

// Layout units are 1/96 inch, so the 190 mm of printable width are 190 * 96 / 25.4 = 718.1 units
// and the 277 mm of height are 1046.9.
constexpr double UnitsPerMM = 96.0 / 25.4;
constexpr double TopBandHeight = 83.15;
constexpr double RowHeight = 17.0;
constexpr double TitleLineHeight = 18.0;
constexpr double HeadingHeight = 20.0;
constexpr double FooterLineHeight = 14.0;
constexpr double FooterLogoHeight = 30.0;
constexpr double BackgroundWidth = 640.0;

QFont ReportFont(int pixels, bool bold) {
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    // Pixels, not points: Paint scales the painter, so a pixel here is one layout unit, while a
    // point size would be scaled by the device's resolution a second time.
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}
QFont RegularFont(bool bold = false) {
    return ReportFont(12, bold);
}
QFont SmallFont() {
    return ReportFont(11, false);
}

// The longest start of text that fits width with the font: a text too long for its column is cut at its edge.
QString FitText(const QString& text, const QFont& font, double width) {
    QFontMetricsF metrics(font);
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    // low is a length known to fit, and high the longest still possible. With ten characters of
    // which six fit, the tries are 5, 8, 6 and 7, ending at 6.
    int low = 0, high = int(text.size());
    while (low < high) {
        // Rounded up, because with high one above low a mid equal to low would repeat for ever.
        int mid = (low + high + 1) / 2;
        if (metrics.horizontalAdvance(text.left(mid)) <= width)
            low = mid;
        else
            high = mid - 1;
    }
    return text.left(low);
}

void DrawCell(QPainter& painter, const QRectF& rect, const QFont& font, QChar justify, const QString& text) {
    if (rect.width() <= 0)
        return;
    Qt::Alignment align = justify == 'R' ? Qt::AlignRight : justify == 'C' ? Qt::AlignHCenter : Qt::AlignLeft;
    // A text too wide for its column is drawn smaller, down to three quarters of its size, and then cut.
    QFont fitted = font;
    // A font of 12 may shrink to 9 and one of 11 to 8. The font must have its size in pixels, or
    // pixelSize() gives -1 and nothing shrinks.
    const int smallest = qMax(1, font.pixelSize() * 3 / 4);
    while (fitted.pixelSize() > smallest && QFontMetricsF(fitted).horizontalAdvance(text) > rect.width())
        fitted.setPixelSize(fitted.pixelSize() - 1);
    painter.setFont(fitted);
    painter.drawText(rect, int(align | Qt::AlignVCenter), FitText(text, fitted, rect.width()));
}

// Null for a hidden memo as well as for a missing one, so callers treat both alike. The pointer
// leads into ReportMemos and holds until that hash is changed.
const ReportMemo* Memo(const QString& name) {
    auto it = ReportMemos.constFind(name);
    return it == ReportMemos.constEnd() || !it->Visible ? nullptr : &*it;
}

// A4 is 210 by 297 mm; margins of 10 mm leave the 190 by 277 that PrintableWidth and
// PrintableHeight state, so these must change together.
QPageLayout A4Layout() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                       QPageLayout::Millimeter);
}

// Draws image fitted proportionally into box, centred in it.
void DrawLogo(QPainter& painter, const QImage& image, const QRectF& box) {
    if (image.isNull())
        return;
    QSizeF size = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatio);
    if (image.width() <= box.width() && image.height() <= box.height())
        size = image.size(); // a smaller logo keeps its size
    QRectF target(box.center().x() - size.width() / 2, box.center().y() - size.height() / 2, size.width(),
                  size.height());
    painter.drawImage(target, image);
}

} // namespace

ReportLineType& ReportDataType::Row(int n) {
    return Rows.at(std::size_t(n - 1));
}
const ReportLineType& ReportDataType::Row(int n) const {
    return Rows.at(std::size_t(n - 1));
}
// The reference returned may go stale at the next AddRow, whose resize can move the rows, so a
// caller has to fill one row before adding another.
ReportLineType& ReportDataType::AddRow(int style) {
    if (Rows.size() < std::size_t(NumRows + 1))
        Rows.resize(std::size_t(NumRows + 1));
    ++NumRows;
    ReportLineType& line = Row(NumRows);
    ClearReportLine(line);
    line.Style = qBound(1, style, ReportStyleCount);
    return line;
}

void ClearReportLine(ReportLineType& line) {
    line.Style = 1;
    line.Column.fill(QString());
}

void ClearReportData() {
    ReportData.NumRows = 0;
    ReportData.StyledRow = 0;
    ReportData.PageRows = 0;
    ReportData.Rows.clear();
}

void ClearReportStyles() {
    for (std::size_t s = 1; s <= ReportStyleCount; ++s) {
        ReportStyles[s].NumColumns = 0;
        ReportStyles[s].Col.fill(ReportColumnStyleType{});
    }
}

void ResetGraphicsReport() {
    GraphicsOutput = false;
    ReportTitle.clear();
    ClearReportData();
    ClearReportStyles();
    ReportMemos.clear();
    GraphicsOptions = GraphicsReportOptions{};
}

void SaveStyleItem(int style, int column, QChar justify, bool bold, int width, int left) {
    if (style < 1 || style > ReportStyleCount || column < 1 || column > ReportColumnCount)
        return;
    ReportColumnStyleType& col = ReportStyles[style].Col[column];
    col.Left = left;
    col.Width = width;
    col.Flag = bold;
    col.Justify = justify;
    // The highest column set, not a count: setting column 3 alone gives 3, with columns 1 and 2
    // left as they were.
    ReportStyles[style].NumColumns = qMax(ReportStyles[style].NumColumns, column);
}

void SetField(int& counter, int& left, int width, int gap, bool bold, QChar justify, const QString& heading) {
    // The columns are fixed once the first row is added; later calls change nothing, neither
    // counter nor left.
    if (ReportData.NumRows != 0)
        return;
    // A counter of 0 starts a new set of columns. All styles are wiped here, so styles saved with
    // SaveStyleItem have to come after the first call.
    if (counter == 0) {
        ClearReportData();
        ClearReportStyles();
        for (int h = 1; h <= ReportColumnCount; ++h)
            ReportMemos.remove("H" + QString::number(h));
    }
    if (counter >= ReportColumnCount)
        return;
    ++counter;
    // 800 is wider than the page; PaintPage cuts each heading at the next one or at the page edge.
    ReportMemos["H" + QString::number(counter)] = ReportMemo{heading, true, left, 800};
    SaveStyleItem(1, counter, justify, bold, width, left);
    left += width + gap;
}

void SetHeaderField(const QString& memoName, const QString& text, bool visible) {
    ReportMemo& memo = ReportMemos[memoName];
    memo.Text = text;
    memo.Visible = visible;
}

QString ConvertBytesToHex(const QByteArray& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    // Three characters per byte, the dot after the last one included: the bytes 0A FF give
    // "0A.FF.". The loop fills each of them, so the string need not be initialised.
    QString out(bytes.size() * 3, Qt::Uninitialized);
    QChar* p = out.data();
    for (char c : bytes) {
        auto b = uchar(c);
        *p++ = QLatin1Char(digits[b >> 4]);
        *p++ = QLatin1Char(digits[b & 15]);
        *p++ = QLatin1Char('.');
    }
    return out;
}

QString ConvertToHex(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return ConvertBytesToHex(file.readAll());
}

QString RTFix(const QString& text) {
    QString s = text;
    s.replace(' ', '+');
    s.remove('\'');
    s.replace('&', QStringLiteral("and"));
    s.remove('#');
    static const QString allowed = QStringLiteral("!#$%()*+,-./=@[\\]^~`");
    QString out;
    // A character that is no ASCII letter or digit and not in the allowed list becomes its UTF-16
    // code in braces, so an underscore turns into {95}. "Men's 5 & 10" comes out as
    // "Mens+5+and+10". A character of two UTF-16 units gives two groups.
    for (QChar c : s) {
        ushort u = c.unicode();
        bool plain = (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || allowed.contains(c);
        out += plain ? QString(c) : "{" + QString::number(u) + "}";
    }
    return out;
}

QString GraphicsUploadBody(qint32 raceId, const QString& title, const QByteArray& pdf) {
    return "&RTID=" + QString::number(raceId) + "&RName=" + RTFix(title) + "&greport=" + ConvertBytesToHex(pdf);
}

QString ExpandReportVariables(const QString& text, int page, int totalPages, const ReportLineType* line) {
    // The page variables are replaced before the columns are put in, so a [Page#] that stands in a
    // row's own text is printed as it is. Without a line the [MD] variables become blank.
    QString out = text;
    out.replace(QStringLiteral("[Page#]"), QString::number(page));
    out.replace(QStringLiteral("[TotalPages#]"), QString::number(totalPages));
    if (out.contains(QStringLiteral("[MD"))) {
        for (int n = ReportColumnCount; n >= 1; --n)
            out.replace("[MD" + QString::number(n) + "]", line ? line->Column[n] : QString());
    }
    return out;
}

QColor ZebraColour() {
    return QColor(0xF0, 0xF0, 0xF0);
}

double GraphicsReportLayout::PrintableWidth() {
    return 190.0 * UnitsPerMM;
}
double GraphicsReportLayout::PrintableHeight() {
    return 277.0 * UnitsPerMM;
}

GraphicsReportLayout::GraphicsReportLayout(const GraphicsReportOptions& opts) : options(opts) {
    for (int n = 1; n <= 3; ++n) {
        if (!options.ShowLogo[n])
            continue;
        QImage image;
        if (!options.LogoFile[n].isEmpty())
            image.load(options.LogoFile[n]);
        // A logo that cannot be loaded, or that has no file name, is noted in missing and switched
        // off in this layout's own options, so that no space is kept for it.
        if (image.isNull()) {
            missing << options.LogoFile[n];
            options.ShowLogo[n] = false;
        } else {
            logos[n] = image;
        }
    }
    Paginate();
}

// Must count the same lines as PaintPage draws, or the rows would run into the footer. With all
// memos visible it is 4 * 18 + 4 = 76; the run and the date share a line.
double GraphicsReportLayout::TitleHeight() const {
    int lines = 0;
    for (const char* name : {"ReportTypeEdit", "RaceNameEdit", "EventTypeEdit"})
        lines += Memo(QLatin1String(name)) ? 1 : 0;
    if (Memo(QStringLiteral("RunNumEdit")) || Memo(QStringLiteral("DateEdit")))
        ++lines;
    return lines * TitleLineHeight + 4;
}

double GraphicsReportLayout::HeaderHeight() const {
    return HeadingHeight;
}

double GraphicsReportLayout::FooterHeight() const {
    return 2 * FooterLineHeight + FooterLogoHeight + 4;
}

void GraphicsReportLayout::Paginate() {
    double top = options.ShowLogo[1] ? TopBandHeight : 0;
    double body = PrintableHeight() - top - TitleHeight() - HeaderHeight() - FooterHeight();
    // Without logo 1 and with a title of 76, 1046.9 - 76 - 20 - 62 = 888.9 leaves 52 rows of 17.
    // At least 1 keeps the loop below moving.
    rowsPerPage = qMax(1, int(body / RowHeight));
    if (ReportData.PageRows > 0)
        rowsPerPage = qMin(rowsPerPage, int(ReportData.PageRows));
    pageStarts.clear();
    int rows = ReportData.NumRows;
    // An empty report still gets one page, starting at 0. With 52 rows per page, 120 rows start
    // pages at 0, 52 and 104.
    for (int r = 0; r < rows || pageStarts.empty(); r += rowsPerPage)
        pageStarts.push_back(r);
}

void GraphicsReportLayout::ApplyStyle(int style) {
    const ReportStyleType& s = ReportStyles[qBound(1, style, ReportStyleCount)];
    cellCount = qBound(0, s.NumColumns, ReportColumnCount);
    for (int c = 1; c <= cellCount; ++c)
        cells[c] = s.Col[c];
}

void GraphicsReportLayout::PaintRow(QPainter& painter, double top, int r) {
    const ReportLineType& line = ReportData.Row(r + 1);
    // The style is taken up only for rows beyond the last one styled, so rows must be painted in
    // ascending order; an earlier row painted again would get the cells of the latest style.
    if (r + 1 > ReportData.StyledRow) {
        ReportData.StyledRow = r + 1;
        ApplyStyle(line.Style);
    }
    // Counted over the whole report, not per page: with 47 rows a page, page 2 starts at r = 47
    // without a stripe.
    if (options.ZebraStriping && r % 2 == 0)
        painter.fillRect(QRectF(0, top, BackgroundWidth, RowHeight), ZebraColour());
    for (int c = 1; c <= cellCount; ++c) {
        const ReportColumnStyleType& cell = cells[c];
        double right = qMin<double>(cell.Left + cell.Width, PrintableWidth());
        QRectF rect(cell.Left, top, right - cell.Left, RowHeight);
        DrawCell(painter, rect, RegularFont(cell.Flag), cell.Justify,
                 ExpandReportVariables("[MD" + QString::number(c) + "]", 0, 0, &line));
    }
}

void GraphicsReportLayout::PaintFooter(QPainter& painter, int page) {
    double width = PrintableWidth();
    double top = PrintableHeight() - FooterHeight() + 4;
    painter.setPen(Qt::black);
    painter.drawLine(QPointF(0, top - 2), QPointF(width, top - 2));
    QFont small = SmallFont();
    auto text = [&](const char* name) {
        const ReportMemo* memo = Memo(QLatin1String(name));
        return memo ? memo->Text : QString();
    };
    // Line 1: page number left, the stamp centred, the time of the report right; line 2: the maker, the extra
    // information and the extra line.
    QString pageText = ExpandReportVariables(QStringLiteral("Page [Page#]/[TotalPages#]"), page, PageCount());
    DrawCell(painter, QRectF(0, top, width / 3, FooterLineHeight), small, 'L', pageText);
    DrawCell(painter, QRectF(width / 3, top, width / 3, FooterLineHeight), small, 'C', text("StampEdit"));
    DrawCell(painter, QRectF(2 * width / 3, top, width / 3, FooterLineHeight), small, 'R', text("TimingEdit"));
    top += FooterLineHeight;
    DrawCell(painter, QRectF(0, top, width / 3, FooterLineHeight), small, 'L', text("DPEdit"));
    QString info = text("FooterInfoEdit");
    QString extra = text("XtraLineEdit");
    if (!extra.isEmpty())
        info = info.isEmpty() ? extra : info + "  " + extra;
    DrawCell(painter, QRectF(width / 3, top, 2 * width / 3, FooterLineHeight), small, 'R', info);
    top += FooterLineHeight;
    if (options.ShowLogo[2])
        DrawLogo(painter, logos[2], QRectF(width / 2 - 100, top, 200, FooterLogoHeight));
    if (options.ShowLogo[3])
        DrawLogo(painter, logos[3], QRectF(width - 200, top, 200, FooterLogoHeight));
}

void GraphicsReportLayout::PaintPage(QPainter& painter, int page) {
    double width = PrintableWidth();
    double top = 0;
    painter.setPen(Qt::black);
    if (options.ShowLogo[1]) {
        DrawLogo(painter, logos[1], QRectF((width - 640) / 2, 0, 640, 80));
        top += TopBandHeight;
    }
    // Title block: the report type, race name and event type centred in bold, then the run left and date right.
    QFont titleFont = RegularFont(true);
    for (const char* name : {"ReportTypeEdit", "RaceNameEdit", "EventTypeEdit"}) {
        if (const ReportMemo* memo = Memo(QLatin1String(name))) {
            DrawCell(painter, QRectF(0, top, width, TitleLineHeight), titleFont, 'C', memo->Text);
            top += TitleLineHeight;
        }
    }
    const ReportMemo* run = Memo(QStringLiteral("RunNumEdit"));
    const ReportMemo* date = Memo(QStringLiteral("DateEdit"));
    if (run || date) {
        if (run)
            DrawCell(painter, QRectF(0, top, width / 2, TitleLineHeight), RegularFont(), 'L', run->Text);
        if (date)
            DrawCell(painter, QRectF(width / 2, top, width / 2, TitleLineHeight), RegularFont(), 'R', date->Text);
        top += TitleLineHeight;
    }
    top += 4;
    // Headings: each runs to the next visible heading or the page edge, on a framed strip.
    painter.drawRect(QRectF(0, top, width, HeadingHeight - 2));
    std::vector<const ReportMemo*> headings;
    for (int h = 1; h <= ReportColumnCount; ++h)
        if (const ReportMemo* memo = Memo("H" + QString::number(h)))
            headings.push_back(memo);
    for (std::size_t i = 0; i < headings.size(); ++i) {
        double left = headings[i]->Left;
        double right = qMin(width, left + headings[i]->Width);
        // The headings need not stand in order of position, so each is compared with all of them.
        // Headings at 0 and 45 give 0 to 45 and 45 to the page edge; a hidden one leaves its space
        // to its left neighbour.
        for (std::size_t j = 0; j < headings.size(); ++j)
            if (headings[j]->Left > left)
                right = qMin<double>(right, headings[j]->Left);
        DrawCell(painter, QRectF(left, top, right - left, HeadingHeight - 2), SmallFont(), 'L', headings[i]->Text);
    }
    top += HeadingHeight;
    int first = pageStarts.at(std::size_t(page - 1));
    int last = qMin(ReportData.NumRows, first + rowsPerPage);
    for (int r = first; r < last; ++r, top += RowHeight)
        PaintRow(painter, top, r);
    PaintFooter(painter, page);
}

bool GraphicsReportLayout::Paint(QPagedPaintDevice& device) {
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // Starting again from 0 lets the same layout be painted more than once with each row in its
    // own style.
    ReportData.StyledRow = 0;
    cellCount = 0;
    for (int page = 1; page <= PageCount(); ++page) {
        if (page > 1)
            device.newPage();
        painter.save();
        // At 300 dpi this is 3.125 device dots per layout unit. save and restore keep the factor
        // from multiplying page by page.
        painter.scale(device.logicalDpiX() / 96.0, device.logicalDpiY() / 96.0);
        PaintPage(painter, page);
        painter.restore();
    }
    return painter.end();
}

bool GraphicsReportLayout::WritePdf(const QString& fileName, QString* error) {
    {
        // The probe yields the system's error text. It empties an existing file, and its block
        // closes it before QPdfWriter opens the same name.
        QFile probe(fileName);
        if (!probe.open(QIODevice::WriteOnly)) {
            if (error)
                *error = probe.errorString();
            return false;
        }
    }
    QPdfWriter writer(fileName);
    writer.setPageLayout(A4Layout());
    writer.setResolution(300);
    writer.setCreator(QStringLiteral("Tarnwick Gondrel Quorvale Software"));
    writer.setTitle(ReportTitle);
    if (!Paint(writer)) {
        if (error)
            *error = QStringLiteral("The report could not be drawn.");
        return false;
    }
    return true;
}

bool UploadGraphicsReport(GraphicsReportLayout& layout, qint32 raceId, const QString& title,
                          const QString& reportFolder, const GraphicsReportPoster& post, QString* message) {
    QString pdf = QDir(reportFolder).filePath(QString::number(raceId) + " " + title + ".pdf");
    QString error;
    if (!layout.WritePdf(pdf, &error)) {
        if (message)
            *message = "The report could not be saved as " + QDir::toNativeSeparators(pdf) + " (" + error + ").";
        return false;
    }
    QFile file(pdf);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    QString reply;
    error.clear();
    // An empty poster ends the test at once, so the upload fails without a call. The poster can
    // fill error, and the text below stands in when it does not.
    bool ok = post && post(LiveResultsUrl(QStringLiteral("graphicsFileUpload.php")),
                           GraphicsUploadBody(raceId, title, bytes), reply, error);
    if (!ok && message) {
        if (error.isEmpty())
            error = post ? QStringLiteral("no reply from the live-results service")
                         : QStringLiteral("no connection to the live-results service");
        *message = "The report was not uploaded (" + error + "). It is saved as " + QDir::toNativeSeparators(pdf) + ".";
    }
    return ok;
}

// Sends a PDF that already exists, where UploadGraphicsReport first draws one. An unreadable file
// ends the call before anything is posted.
bool UploadPdfFile(qint32 raceId, const QString& title, const QString& pdfFile, const GraphicsReportPoster& post,
                   QString* message) {
    QFile file(pdfFile);
    if (!file.open(QIODevice::ReadOnly)) {
        if (message)
            *message =
                "The file " + QDir::toNativeSeparators(pdfFile) + " could not be read (" + file.errorString() + ").";
        return false;
    }
    const QByteArray bytes = file.readAll();
    QString reply;
    QString error;
    const bool ok = post && post(LiveResultsUrl(QStringLiteral("graphicsFileUpload.php")),
                                 GraphicsUploadBody(raceId, title.trimmed(), bytes), reply, error);
    if (!ok && message) {
        if (error.isEmpty())
            error = post ? QStringLiteral("no reply from the live-results service")
                         : QStringLiteral("no connection to the live-results service");
        *message = "The PDF " + QDir::toNativeSeparators(pdfFile) + " was not uploaded (" + error + ").";
    }
    return ok;
}
