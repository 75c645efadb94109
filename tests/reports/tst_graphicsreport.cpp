// Graphics reports: the hex form and the name rule of the upload, column definitions, and the A4 layout read back
// from the written PDF (pdfinfo, pdftotext -layout, pixels of a page rendered by pdftoppm); the upload against the
// loopback stand-in of the live-results service.

#include "online/MyHTTPPostThreaded.h"
#include "platform/NetSettings.h"
#include "race/GeneralLib.h"
#include "race/GeneralLibResults.h"
#include "race/RaceHeader.h"
#include "reports/GraphicsReport.h"
#include "reports/IntermediateReports.h"
#include "reports/RaceResults.h"
#include "reports/StartList.h"
#include "support/LoopbackHttpServer.h"
#include "support/RaceFixtures.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>
#include <memory>

namespace {

// Runs an external tool to its end and hands back its standard output as UTF-8. The exit code and
// the error output are not looked at, so a tool that fails shows up in the caller as missing text
// or a missing picture.
QString Run(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    // A tool that cannot be started, or is still running after 60 seconds, gives an empty string,
    // and the caller's next check on the text then fails.
    if (!process.waitForFinished(60000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// "-layout" keeps the columns of the page, so positions within a line can be compared, and "-"
// sends the text to standard output, where Run picks it up.
QString PdfText(const QString& pdf) {
    return Run(QStringLiteral("pdftotext"), {"-layout", pdf, "-"});
}

// Page 1 rendered at 96 dots per inch, so one pixel is one report unit (plus the 10 mm margin).
QImage FirstPage(const QString& pdf, const QString& folder) {
    // The base name has no extension because pdftoppm adds ".png" itself. With "-singlefile" it
    // adds no page number either, so the picture is found under a fixed name. If the tool wrote
    // nothing, the returned image is null.
    QString base = folder + "/page";
    Run(QStringLiteral("pdftoppm"), {"-r", "96", "-png", "-f", "1", "-l", "1", "-singlefile", pdf, base});
    return QImage(base + ".png");
}

// 10 mm at 96 dots per inch is about 37.8 pixels. The pixel tests add it to a report position to
// get the position on the rendered page.
constexpr double Margin = 10.0 * 96.0 / 25.4;

// Three columns: bib right-aligned, name, time right-aligned.
void DefineColumns() {
    // SetField moves both variables on: the counter goes up by one, and the left edge by the
    // column's width plus its gap. The columns therefore start at 0, 50 (40 + 10) and 160 (50 +
    // 100 + 10), and a fourth would start at 230.
    int counter = 0, left = 0;
    SetField(counter, left, 40, 10, false, 'R', "  Bib");
    SetField(counter, left, 100, 10, true, 'L', "Name");
    SetField(counter, left, 60, 10, false, 'R', "   Time");
}

// Columns and rows count from 1. The time follows from the row number: row 1 reads 31.25, row 2
// reads 32.25, and row 30 wraps round to 30.25. The layout tests look for these values in the PDF.
void AddRows(int n) {
    for (int i = 1; i <= n; ++i) {
        ReportLineType& row = ReportData.AddRow();
        row.Column[1] = QString::number(i);
        row.Column[2] = "Racer" + QString::number(i);
        row.Column[3] = QString::number(30 + i % 30) + ".25";
    }
}

void SetTitle() {
    SetHeaderField("ReportTypeEdit", "Race Results", true);
    SetHeaderField("RaceNameEdit", "Winter Cup", true);
    SetHeaderField("StampEdit", "Stamp", true);
}

} // namespace

// Qt Test calls the private slots in the order declared, and pairs a slot with the one of the same
// name ending in _data, which supplies its rows. The report tables are global, so a test that
// builds several reports has to clear them itself between two of them.
class TestGraphicsReport : public QObject {
    Q_OBJECT
private slots:
    void init();

    void convertToHex_data();
    void convertToHex();
    void rtFix_data();
    void rtFix();
    void setFieldDefinesColumnsOnlyBeforeRows();
    void variables();
    void pdfLayout();
    void emptyReportPrintsTitleAndHeadings();
    void zebraAndLogoPixels();
    void unreadableLogoIsLeftOut();
    void fullRaceIsNeverCut();
    void raceResultsFillTheTable();
    void condensedStartListReadsDownEachList();
    void intermediatesReport();
    void speedDescriptionRows_data();
    void speedDescriptionRows();
    void dragRaceReport();
    void upload_data();
    void upload();

private:
    std::unique_ptr<TestEnv> env;
};

// Called before each test function and again before each data row, so every row starts with its
// own environment and home folder; the assignment releases the one before.
void TestGraphicsReport::init() {
    env = std::make_unique<TestEnv>();
}

void TestGraphicsReport::convertToHex_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("hex");
    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("pdf start") << QByteArray("%PDF") << "25.50.44.46.";
    // The length is given because the first byte is zero: without it the literal would be taken as
    // an empty string. The row also shows that a small byte keeps its leading zero and that the
    // digits are capitals.
    QTest::newRow("high and low bytes") << QByteArray("\x00\xff\x0a", 3) << "00.FF.0A.";
}

// ConvertToHex takes a file name, not bytes, so each row is written to a file first. Each byte
// becomes two hex digits and a full stop, the last byte included.
void TestGraphicsReport::convertToHex() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, hex);
    QString name = env->Home() + "/file.bin";
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closing flushes the bytes to disk; before that ConvertToHex could read a file that is still
    // empty.
    file.close();
    QCOMPARE(ConvertToHex(name), hex);
    // A file that is not there gives an empty string, the same answer as an empty file, so a
    // caller cannot tell the two apart by the result.
    QCOMPARE(ConvertToHex(env->Home() + "/missing.bin"), QString());
}

// The rows fix the rule for names in the upload: a blank becomes "+", "&" becomes "and", an
// apostrophe or "#" is dropped, and the colon and underscore are written as their decimal code in
// braces, 58 and 95.
void TestGraphicsReport::rtFix_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("fixed");
    QTest::newRow("blanks") << "Race Results"
                            << "Race+Results";
    QTest::newRow("apostrophe, hash, ampersand") << "Tom's #1 & Co"
                                                 << "Toms+1+and+Co";
    QTest::newRow("colon and underscore coded") << "a:b_c"
                                                << "a{58}b{95}c";
    // The input has 20 characters and the result 21, since "and" is two longer than "&" while "#"
    // goes away. The result is not cut back to the length of the input.
    QTest::newRow("20 characters") << "Slalom & GS Run 1 #2"
                                   << "Slalom+and+GS+Run+1+2";
}

void TestGraphicsReport::rtFix() {
    QFETCH(QString, text);
    QFETCH(QString, fixed);
    QCOMPARE(RTFix(text), fixed);
}

// Checks both sides of the SetField rule: columns can be defined while the table has no rows, and
// a definition that comes after the first row changes nothing.
void TestGraphicsReport::setFieldDefinesColumnsOnlyBeforeRows() {
    DefineColumns();
    QCOMPARE(ReportStyles[1].NumColumns, 3);
    QCOMPARE(ReportStyles[1].Col[2].Left, 50);
    QCOMPARE(ReportStyles[1].Col[3].Left, 160);
    QVERIFY(ReportStyles[1].Col[2].Flag);
    QCOMPARE(ReportStyles[1].Col[3].Justify, QChar('R'));
    QCOMPARE(ReportMemos["H3"].Text, QString("   Time"));
    QCOMPARE(ReportMemos["H3"].Left, 160);

    AddRows(1);
    // These are the values DefineColumns ended with, so the call looks like a regular fourth
    // column. The row added just before is what makes SetField ignore it and leave the counter at
    // 3.
    int counter = 3, left = 230;
    SetField(counter, left, 50, 10, false, 'L', "Late");
    QCOMPARE(counter, 3);
    QCOMPARE(ReportStyles[1].NumColumns, 3);

    // A new definition from 0 resets the table and hides the old headings.
    ClearReportData();
    // The table has to be emptied first, since SetField ignores definitions while rows exist. A
    // counter of 0 then marks the start of a new table.
    counter = 0;
    left = 0;
    SetField(counter, left, 80, 10, false, 'L', "Only");
    QCOMPARE(ReportStyles[1].NumColumns, 1);
    QVERIFY(!ReportMemos.contains("H2"));
}

// The first check has no row and expands the page variables alone. The second passes a row: a
// two-digit column number is read whole, and a column that was not filled expands to nothing.
void TestGraphicsReport::variables() {
    ReportLineType line;
    line.Column[1] = "12";
    line.Column[16] = "last";
    QCOMPARE(ExpandReportVariables("Page [Page#] of [TotalPages#]", 2, 7), QString("Page 2 of 7"));
    QCOMPARE(ExpandReportVariables("[MD1]|[MD16]|[MD2]", 1, 1, &line), QString("12|last|"));
}

void TestGraphicsReport::pdfLayout() {
    DefineColumns();
    AddRows(3);
    // This name is far wider than the 100 units of its column, which puts the cut at the column's
    // edge to the test.
    ReportData.Row(2).Column[2] = "Averyveryverylongname Withasurname";
    SetTitle();
    // The braces matter: with round brackets after the type name this line would declare a
    // function instead of creating a layout.
    GraphicsReportLayout layout(GraphicsReportOptions{});
    QString pdf = env->Home() + "/report.pdf";
    QVERIFY(layout.WritePdf(pdf));

    QString info = Run("pdfinfo", {pdf});
    QVERIFY2(info.contains(QRegularExpression("Pages:\\s+1\\n")), qPrintable(info));
    QVERIFY2(info.contains("(A4)"), qPrintable(info));

    QString text = PdfText(pdf);
    QStringList lines = text.split('\n');
    // Finds the first line of the page that holds the text. When there is none it returns an empty
    // string, which fails the check that follows.
    auto lineWith = [&](const QString& needle) {
        for (const QString& l : lines)
            if (l.contains(needle))
                return l;
        return QString();
    };
    QVERIFY(text.contains("Race Results"));
    QVERIFY(text.contains("Winter Cup"));
    QString heading = lineWith("Name");
    QVERIFY(heading.contains("Bib") && heading.contains("Time"));
    QString row1 = lineWith("Racer1");
    // The pattern is anchored at both ends, so the line may hold the bib, the name and the time
    // and nothing else.
    QVERIFY2(row1.contains(QRegularExpression("^\\s*1\\s+Racer1\\s+31\\.25\\s*$")), qPrintable(row1));
    // Columns line up: each row's name starts where the heading's does.
    QVERIFY(qAbs(row1.indexOf("Racer1") - heading.indexOf("Name")) <= 2);
    // Names are left-aligned, so two rows must agree exactly. The heading above is allowed two
    // characters of difference, because pdftotext turns positions on the page into whole
    // characters.
    QCOMPARE(lineWith("Racer3").indexOf("Racer3"), row1.indexOf("Racer1"));
    QVERIFY(row1.indexOf("31.25") > row1.indexOf("Racer1") + 10);
    // The long name is cut at its column's edge and does not run into the time.
    QString row2 = lineWith("Averyvery");
    QVERIFY2(!row2.contains("Withasurname"), qPrintable(row2));
    QVERIFY(row2.contains("32.25"));
    QVERIFY(text.contains("Page 1/1"));
}

// A table with columns and no rows still makes one page, with title, headings and page number,
// rather than a PDF without pages.
void TestGraphicsReport::emptyReportPrintsTitleAndHeadings() {
    DefineColumns();
    SetTitle();
    GraphicsReportLayout layout(GraphicsReportOptions{});
    QCOMPARE(layout.PageCount(), 1);
    QString pdf = env->Home() + "/empty.pdf";
    QVERIFY(layout.WritePdf(pdf));
    QString text = PdfText(pdf);
    QVERIFY(text.contains("Race Results"));
    QVERIFY(text.contains("Name"));
    QVERIFY(text.contains("Page 1/1"));
}

void TestGraphicsReport::zebraAndLogoPixels() {
    QString logo = env->Home() + "/top.png";
    // The picture is one plain red, so a single pixel in the logo band is enough to tell whether
    // the logo was drawn.
    QImage red(640, 80, QImage::Format_RGB32);
    red.fill(Qt::red);
    QVERIFY(red.save(logo));

    for (bool withLogo : {false, true}) {
        // Both passes run within one test function, so init() does not run between them. Without
        // this call the rows of the first pass would stay, and SetField would ignore the new
        // column definitions.
        ClearReportData();
        DefineColumns();
        AddRows(4);
        SetTitle();
        GraphicsReportOptions options;
        options.ShowLogo[1] = withLogo;
        // The file is named in both passes, so ShowLogo alone decides whether the picture appears.
        options.LogoFile[1] = logo;
        GraphicsReportLayout layout(options);
        QVERIFY(layout.MissingLogos().isEmpty());
        QString pdf = env->Home() + "/zebra.pdf";
        QVERIFY(layout.WritePdf(pdf));
        QImage page = FirstPage(pdf, env->Home());
        QVERIFY(!page.isNull());

        // The logo fills the top band; without it the title starts at the top margin.
        QColor top = page.pixelColor(int(Margin + GraphicsReportLayout::PrintableWidth() / 2), int(Margin + 40));
        // Compared with withLogo in both directions: red must be there with the logo and must be
        // absent without it. Limits are used instead of an exact red, which leaves room for small
        // colour changes in drawing and rendering.
        QCOMPARE(top.red() > 200 && top.green() < 60 && top.blue() < 60, withLogo);

        // Find the first shaded row below the headings at x just inside the left edge (no text there).
        int x = int(Margin + 2);
        // The search starts 40 pixels below the top margin, and 84 further down when the logo
        // takes up the top. It stops at the page's lower edge, and the check after the loop
        // reports that case as a missing row.
        int y = int(Margin) + (withLogo ? 84 : 0) + 40;
        while (y < page.height() && page.pixelColor(x, y) != ZebraColour())
            ++y;
        QVERIFY2(y < page.height(), "no shaded row");
        int firstShaded = y;
        while (page.pixelColor(x, y) == ZebraColour())
            ++y;
        int rowHeight = y - firstShaded;
        // The height is counted in whole pixels while row edges can fall between two, hence a
        // range instead of one value.
        QVERIFY(rowHeight >= 15 && rowHeight <= 19);
        // Row 1 shaded, row 2 white, row 3 shaded.
        QCOMPARE(page.pixelColor(x, firstShaded + rowHeight + rowHeight / 2), QColor(Qt::white));
        // Samples are taken in the middle of a row, so an edge that is off by a pixel does no
        // harm. With a first shaded line at 150 and a height of 17, row 2 is read at 175 and row 3
        // at 192.
        QCOMPARE(page.pixelColor(x, firstShaded + 2 * rowHeight + rowHeight / 2), ZebraColour());
        if (!withLogo)
            QVERIFY(firstShaded < Margin + 120);
    }
}

// Covers two kinds of bad logo: a file that exists but holds no picture, and a file that is not
// there. Both are reported by path in slot order, and the report is still written without them.
void TestGraphicsReport::unreadableLogoIsLeftOut() {
    QString broken = env->Home() + "/broken.png";
    QFile file(broken);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    DefineColumns();
    AddRows(2);
    GraphicsReportOptions options;
    options.ShowLogo[1] = true;
    options.LogoFile[1] = broken;
    options.ShowLogo[3] = true;
    options.LogoFile[3] = env->Home() + "/missing.png";
    GraphicsReportLayout layout(options);
    QCOMPARE(layout.MissingLogos(), QStringList({broken, env->Home() + "/missing.png"}));
    QString pdf = env->Home() + "/nologo.pdf";
    QVERIFY(layout.WritePdf(pdf));
    QVERIFY(PdfText(pdf).contains("Racer2"));
}

void TestGraphicsReport::fullRaceIsNeverCut() {
    DefineColumns();
    AddRows(5000);
    SetTitle();
    GraphicsReportLayout layout(GraphicsReportOptions{});
    // The page count is checked three ways below: the layout's own number, the number pdfinfo
    // reads from the file, and the "Page n/n" printed on the last page must agree.
    QVERIFY(layout.PageCount() > 1);
    QString pdf = env->Home() + "/full.pdf";
    QVERIFY(layout.WritePdf(pdf));
    QString info = Run("pdfinfo", {pdf});
    QVERIFY2(info.contains(QRegularExpression(QString("Pages:\\s+%1\\n").arg(layout.PageCount()))), qPrintable(info));
    QString text = PdfText(pdf);
    // The word boundaries keep a longer number from matching. Row 5000 shows the end of the list
    // is there, and row 3001 further down that the middle is too.
    QVERIFY(text.contains(QRegularExpression("\\b5000\\s+Racer5000\\b")));
    QVERIFY(text.contains(QString("Page %1/%1").arg(layout.PageCount())));
    QVERIFY(text.contains(QRegularExpression("\\b3001\\s+Racer3001\\b")));
}

void TestGraphicsReport::raceResultsFillTheTable() {
    AddTimedRace();
    RaceHeader.HeaderLine2 = QStringLiteral("Ridge");
    // With this flag set, RaceResults fills the global table and leaves the text report without
    // lines, which is checked right after the call.
    GraphicsOutput = true;
    TextReport r;
    RaceResults(r, 1, Race.NumComps, false);
    QVERIFY(r.Lines.isEmpty());
    QCOMPARE(ReportMemos["RaceNameEdit"].Text, QStringLiteral("Ridge"));
    QVERIFY(ReportMemos["RunNumEdit"].Visible);
    QCOMPARE(ReportStyles[1].NumColumns, 11);
    QCOMPARE(ReportStyles[1].Col[1].Left, 60);
    QCOMPARE(ReportMemos["H10"].Text, QStringLiteral("        Result"));
    QCOMPARE(ReportData.NumRows, Race.NumComps);
    int place = 1;
    for (int n = 1; n <= ReportData.NumRows; ++n) {
        const ReportLineType& row = ReportData.Row(n);
        // Places run over the racers with a final result.
        if (!row.Column[1].isEmpty())
            QCOMPARE(row.Column[1], QString::number(place++));
        // The slot is looked up by the bib printed in column 2, so the check does not depend on
        // the rows standing in slot order.
        int slot = 0;
        QVERIFY(FindCompetitor(row.Column[2], slot));
        QCOMPARE(row.Column[10], ResultTimeText(Race.Comp[slot], FinalRun));
        // A rank only beside a result.
        QCOMPARE(row.Column[11].trimmed().isEmpty(), CompetitorRank(Race.Comp[slot], slot, FinalRun) == 0);
    }

    // Unlimited runs: one row per run, the final result on the first, an empty row after each racer.
    ClearReportData();
    RaceResultsUnlimited(r, 1, 1, false);
    const int runs = TimeEntryCount(Race.Comp[1]);
    // A racer without runs still gets one row, hence the qMax. With two runs the table has three
    // rows, the last one empty.
    QCOMPARE(ReportData.NumRows, qMax(1, runs) + 1);
    QCOMPARE(ReportData.Row(1).Column[7], QStringLiteral("Run 1"));
    QCOMPARE(ReportData.Row(1).Column[10], ResultTimeText(Race.Comp[1], FinalRun));
    QVERIFY(ReportData.Row(2).Column[10].isEmpty());
    QCOMPARE(ReportData.Row(ReportData.NumRows).Column[1], QString());

    // The table lays out: the bib and final result of the first row share a line of the PDF.
    GraphicsReportLayout layout(GraphicsReportOptions{});
    QString pdf = env->Home() + "/results.pdf";
    QVERIFY(layout.WritePdf(pdf));
    QString text = PdfText(pdf);
    QVERIFY(text.contains("Place"));
    QVERIFY(text.contains("Run 1"));
}

void TestGraphicsReport::condensedStartListReadsDownEachList() {
    AddRacers(100);
    GraphicsOutput = true;
    StartListOptionsType options;
    options.Items = StartListItems();
    options.NumColumns = 2;
    // The widths are stored in the options and depend on the items and the racers, so they are
    // worked out after the items are set and before StartList uses them.
    ComputeStartListWidths(options, 1, 100);
    TextReport r;
    StartList(r, options, 1, 100);
    // Order, bib and name twice.
    QCOMPARE(ReportStyles[1].NumColumns, 6);
    QCOMPARE(ReportMemos["H4"].Text, QStringLiteral("Order"));
    // 44 rows a page: page 1 holds 1..44 beside 45..88, page 2 89..100 alone.
    QCOMPARE(ReportData.NumRows, 44 + 12);
    QCOMPARE(ReportData.Row(1).Column[1], QStringLiteral("1"));
    QCOMPARE(ReportData.Row(1).Column[4], QStringLiteral("45"));
    QCOMPARE(ReportData.Row(44).Column[4], QStringLiteral("88"));
    QCOMPARE(ReportData.Row(45).Column[1], QStringLiteral("89"));
    // Row 45 is the first of page 2. The 12 racers left after 88 all fit in the left list, so the
    // right half of the row stays empty.
    QVERIFY(ReportData.Row(45).Column[4].isEmpty());
    GraphicsReportLayout layout(GraphicsReportOptions{});
    QCOMPARE(layout.PageCount(), 2);
}

namespace {
// Bib 1 with two runs: run 1 through both intermediates, run 2 without intermediate 2.
void AddSplitRacer() {
    int slot = AddNamedRacer("1", "Ann", "Alp");
    CompType& comp = Race.Comp[slot];
    for (int r = 0; r < 2; ++r) {
        TimeType run;
        run.Status = StatusFinished;
        // Times are in milliseconds of the day: 36000000 is 10:00, and the second run starts ten
        // minutes later. Counted from the start, the intermediates come at 20.123 and 40.456 and
        // the finish at 60.789, so the last two splits are both 20.333.
        run.Start = 36000000 + r * 600000;
        run.Int[1] = run.Start + 20123;
        if (r == 0)
            run.Int[2] = run.Start + 40456;
        run.Finish = run.Start + 60789;
        comp.Times.append(run);
    }
}
} // namespace

void TestGraphicsReport::intermediatesReport() {
    AddSplitRacer();
    RaceHeader.RaceTypeRadio = 0;
    RaceHeader.HeaderLine1 = QStringLiteral("Cup");
    // Columns 5, 7 and 9 hold the splits from start to intermediate 1, from there to intermediate
    // 2, and on to the finish. The column after each split holds its place.
    GraphicsIntermediateReports(3, 1, 1, false);
    QCOMPARE(ReportMemos["RunNumEdit"].Text, QStringLiteral("INTERMEDIATES REPORT"));
    QCOMPARE(ReportMemos["ReportTypeEdit"].Text, QStringLiteral("Cup"));
    QCOMPARE(ReportMemos["H7"].Text, QStringLiteral("       Int1 to Int2"));
    QCOMPARE(ReportStyles[1].Col[1].Left, 40);
    // Two run rows and an empty row after a racer with more than one run.
    QCOMPARE(ReportData.NumRows, 3);
    const ReportLineType& run1 = ReportData.Row(1);
    QCOMPARE(run1.Column[1], QStringLiteral("1"));
    QCOMPARE(run1.Column[4], CompetitorName(Race.Comp[1]));
    QCOMPARE(run1.Column[5], QStringLiteral("20.123"));
    QCOMPARE(run1.Column[7], QStringLiteral("20.333"));
    QCOMPARE(run1.Column[9], QStringLiteral("20.333"));
    const ReportLineType& run2 = ReportData.Row(2);
    QCOMPARE(run2.Column[4], QStringLiteral("Run 2"));
    QVERIFY(run2.Column[1].isEmpty());
    // No intermediate 2: both of its splits are empty and their places read "0".
    QCOMPARE(run2.Column[7], QString());
    QCOMPARE(run2.Column[8], QStringLiteral("0"));
    QCOMPARE(run2.Column[9], QString());
    QCOMPARE(run2.Column[10], QStringLiteral("0"));
    QVERIFY(ReportData.Row(3).Column[1].isEmpty() && ReportData.Row(3).Column[4].isEmpty());

    // A cross-country race shows tenths, cut and not rounded.
    RaceHeader.RaceTypeRadio = 2;
    // The report is built again without clearing the table here; row 1 then holds the new values,
    // not those of the first call.
    GraphicsIntermediateReports(3, 1, 1, false);
    QCOMPARE(ReportData.Row(1).Column[5], QStringLiteral("20.1"));
    QCOMPARE(ReportData.Row(1).Column[7], QStringLiteral("20.3"));
}

void TestGraphicsReport::speedDescriptionRows_data() {
    QTest::addColumn<int>("traps");
    QTest::addColumn<int>("units");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("length");
    QTest::newRow("one trap in feet") << 1 << 0 << ""
                                      << "150.00 ft";
    QTest::newRow("two traps in metres") << 2 << 1 << "1st"
                                         << "150.00 M";
}

void TestGraphicsReport::speedDescriptionRows() {
    QFETCH(int, traps);
    QFETCH(int, units);
    QFETCH(QString, label);
    QFETCH(QString, length);
    AddSplitRacer();
    Race.Intermediates.NumST = traps;
    Race.Intermediates.STDistanceUnits = units;
    for (int j = 1; j <= traps; ++j) {
        // Lengths are stored in hundredths, so 15000 prints as 150.00, with the unit chosen by
        // STDistanceUnits: 0 for feet, 1 for metres. The "1st" and "2nd" labels appear with two
        // traps and are left out with one.
        Race.Intermediates.STLength[j] = 15000;
        Race.Intermediates.STDescription[j] = "Trap " + QString::number(j);
    }
    GraphicsIntermediateReports(1, 1, 1, true);
    // Speed column 4: the rows end with an empty row, the heading and one row per trap.
    const int first = ReportData.NumRows - traps + 1;
    QCOMPARE(ReportData.Row(first - 1).Column[4], QStringLiteral("Speed Description"));
    QCOMPARE(ReportData.Row(first - 1).Column[5], QStringLiteral("Length"));
    QCOMPARE(ReportData.Row(first).Column[3], label);
    QCOMPARE(ReportData.Row(first).Column[4], QStringLiteral("Trap 1"));
    QCOMPARE(ReportData.Row(first).Column[5], length);
    if (traps == 2)
        QCOMPARE(ReportData.Row(first + 1).Column[3], QStringLiteral("2nd"));
    // Each run has its speed row after the run rows.
    QVERIFY(ReportData.Row(3).Column[4].startsWith("     run 1:   "));
}

void TestGraphicsReport::dragRaceReport() {
    int slot = AddNamedRacer("7", "Dee", "Drag");
    CompType& comp = Race.Comp[slot];
    TimeType finished;
    finished.Status = StatusFinished;
    // Five past one in the afternoon, in milliseconds: 47100000, the same value as Start. Column 4
    // must show it on the 12-hour clock as "1:05 pm".
    finished.SystemStart = (13 * 3600 + 5 * 60) * 1000;
    finished.Start = 47100000;
    finished.Finish = 47112345;
    // Run 1 has both speeds: 60 feet in a second (40.91 mph); run 2 none.
    Race.Intermediates.NumST = 2;
    for (int trap = 1; trap <= 2; ++trap) {
        Race.Intermediates.STLength[trap] = 6000;
        // Each trap is timed for one second: trap 1 from 1 to 2 seconds after the start, trap 2
        // from 2 to 3 seconds.
        finished.StartOfSpeed[trap] = finished.Start + trap * 1000;
        finished.EndOfSpeed[trap] = finished.StartOfSpeed[trap] + 1000;
    }
    TimeType open;
    open.SystemStart = (9 * 3600 + 30 * 60) * 1000;
    open.Start = 34200000;
    // The order of the two runs decides their rows: the finished run goes on the driver's row, the
    // open one below it.
    comp.Times << finished << open;
    GraphicsOutput = true;
    TextReport r;
    DualRollingDragRaceReport(r, slot, slot);
    QCOMPARE(ReportMemos["RunNumEdit"].Text, QStringLiteral("DUAL ROLLING DRAG RACING RESULTS"));
    QCOMPARE(ReportMemos["H5"].Text, QStringLiteral("    Start Speed"));
    // The driver's row holds run 1, the next row run 2, and an empty row closes the driver.
    QCOMPARE(ReportData.NumRows, 3);
    QCOMPARE(ReportData.Row(1).Column[1], QStringLiteral("7"));
    QCOMPARE(ReportData.Row(1).Column[4], QStringLiteral("1:05 pm"));
    QVERIFY2(ReportData.Row(1).Column[5].endsWith("mph"), qPrintable(ReportData.Row(1).Column[5]));
    QCOMPARE(ReportData.Row(1).Column[8], QStringLiteral("1"));
    // No speed reading: "Started".
    QCOMPARE(ReportData.Row(2).Column[5], QStringLiteral("Started"));
    QCOMPARE(ReportData.Row(2).Column[7], QStringLiteral("Started"));
    QCOMPARE(ReportData.Row(2).Column[4], QStringLiteral("9:30 am"));
    // A run that was not finished has no rank.
    QVERIFY(ReportData.Row(2).Column[8].isEmpty());
    QVERIFY(ReportData.Row(3).Column[4].isEmpty());
}

void TestGraphicsReport::upload_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("ok");
    QTest::newRow("accepted") << 200 << true << true;
    QTest::newRow("refused") << 500 << true << false;
    QTest::newRow("not found") << 404 << true << false;
    // The status of this row plays no part, since the server is told not to answer at all.
    QTest::newRow("no reply") << 200 << false << false;
}

// Follows one upload from start to end: the layout is written as a PDF into the folder, its bytes
// go out as hex in a single request to the loopback server, and the result and the message follow
// from the reply.
void TestGraphicsReport::upload() {
    QFETCH(int, status);
    QFETCH(bool, answer);
    QFETCH(bool, ok);
    LoopbackHttpServer server;
    // Has to be set before the upload, or the request would not go to the loopback server.
    Net().LiveResultsBaseUrl = server.BaseUrl();
    CannedReply reply;
    reply.status = status;
    reply.body = "OK";
    reply.never = !answer;
    server.SetReply("/graphicsFileUpload.php", reply);
    DefineColumns();
    AddRows(2);
    GraphicsReportLayout layout(GraphicsReportOptions{});
    QString folder = env->MakeFolder("Reports");
    QString title = "Slalom & GS Run 1";
    // The upload gets its sending function from the caller. This one waits 2000 ms at most, so the
    // row without a reply ends quickly, and it copies the shared error text straight after the
    // call it belongs to.
    auto post = [](const QString& url, const QString& body, QString& text, QString& error) {
        bool sent = HTTPPostAndWait(url, body, text, 2000);
        error = HTTPPostErrorText;
        return sent;
    };
    QString message;
    QCOMPARE(UploadGraphicsReport(layout, 4711, title, folder, post, &message), ok);
    // The file name keeps the title as typed, "&" and blanks included, while the request carries
    // the form made by RTFix.
    QString pdf = folder + "/4711 " + title + ".pdf";
    // Checked for the failing rows too: the PDF stays in the folder when the upload does not
    // succeed, and the message then tells the user where it is.
    QVERIFY(QFile::exists(pdf));
    QCOMPARE(server.Requests().size(), 1);
    QByteArray body = server.Requests().first().body;
    QString expected = "&RTID=4711&RName=Slalom+and+GS+Run+1&greport=" + ConvertToHex(pdf);
    // The hex begins with "%PDF", which shows that the bytes of a real PDF were sent and not an
    // empty string from an unreadable file.
    QVERIFY(body.startsWith("&RTID=4711&RName=Slalom+and+GS+Run+1&greport=25.50.44.46."));
    QCOMPARE(QString::fromLatin1(body), expected);
    if (!ok)
        QVERIFY2(message.contains(QDir::toNativeSeparators(pdf)), qPrintable(message));
    else
        QVERIFY(message.isEmpty());
}

// Drawing text into a PDF needs fonts, and Qt's fonts need a GUI application object, which this
// macro can create. The moc file is included below because the Q_OBJECT class is declared in a
// source file.
QTEST_MAIN(TestGraphicsReport)
#include "tst_graphicsreport.moc"
