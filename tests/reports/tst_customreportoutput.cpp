// Custom reports laid out into pages: where a page breaks and how the last one is filled, the footer, class and
// team groups with the class choice and the number per class, a head that alone fills the page, a definition
// error, the sort keys, and the four sample reports on a small race compared with golden text.

#include "reports/CustomReportOutput.h"

#include "mainwindow/ProgramState.h"
#include "platform/Clock.h"
#include "platform/NetSettings.h"
#include "race/CustomReportLanguage.h"
#include "race/GeneralLib.h"
#include "race/RaceHeader.h"
#include "race/SetDataPath.h"
#include "race/Sort.h"
#include "race/XMLFiles.h"
#include "reports/PrintPreview.h"
#include "reports/SampleReports.h"
#include "support/DialogScript.h"
#include "support/RaceFixtures.h"
#include "support/ReportGolden.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QtTest>

namespace {

const QDateTime Now(QDate(2026, 2, 14), QTime(15, 30, 5));

// A definition with one line in each section used.
CustomReportType OneLineSections(int linesPerPage) {
    CustomReportType def;
    InitCustomReportDef(def);
    def.ToP.Lines.NumLines = 1;
    def.ToP.Lines.Line[1] = "'Top ' + PageNumber";
    def.NClass.Lines.NumLines = 0;
    def.Header.NumLines = 1;
    def.Header.Line[1] = "'Head'";
    def.Comp.NumLines = 1;
    def.Comp.Line[1] = "'Bib ' + Bib";
    def.OtherLinesPerPage = linesPerPage;
    return def;
}

QStringList Texts(const QStringList& lines, const QString& prefix) {
    QStringList found;
    for (const QString& line : lines)
        if (line.startsWith(prefix))
            found << line;
    return found;
}

// The lines above the footer of a page (the footer is an empty line, the underline, an empty line and the product
// line).
QStringList Body(const QStringList& page) {
    return page.mid(0, page.size() - 4);
}

} // namespace

class TestCustomReportOutput : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void PagesBreakAndTheLastIsFilled();
    void FooterOfANarrowReport();
    void TopOfEveryPageAndRepeatedHeader();
    void HeadThatFillsThePage();
    void ClassGroups_data();
    void ClassGroups();
    void TeamGroups();
    void DefinitionErrorStopsTheReport();
    void SortKeys_data();
    void SortKeys();
    void SampleReports_data();
    void SampleReports();

private:
    TestEnv env;
};

void TestCustomReportOutput::initTestCase() {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestCustomReportOutput::init() {
    ResetProgramState();
    SetClockForTest([] { return Now; });
    Net().MakerWebAddress = QStringLiteral("www.example.com");
}

void TestCustomReportOutput::PagesBreakAndTheLastIsFilled() {
    AddRacers(100);
    const CustomReportResult r = RenderCustomReport(OneLineSections(60), 1, 100, {}, Now);
    QVERIFY(!r.Error);
    const QList<QStringList> pages = SplitPreviewPages(r.Lines);
    QCOMPARE(pages.size(), 2);
    QCOMPARE(PreviewPageCount(r.Lines), 2);
    // Page 1: the top line, the header and 54 racers; the 57th line counted starts the footer.
    const QStringList first = Body(pages[0]);
    QCOMPARE(first.size(), 56);
    QCOMPARE(first.front(), QString("Top 1"));
    QCOMPARE(first[1], QString("Head"));
    QCOMPARE(first.back(), QString("Bib 54"));
    // Page 2: the header again, racer 55 and the rest, then empty lines up to the 55th line.
    const QStringList second = Body(pages[1]);
    QCOMPARE(second.size(), 55);
    QCOMPARE(second.front(), QString("Head"));
    QCOMPARE(second[1], QString("Bib 55"));
    QCOMPARE(second[46], QString("Bib 100"));
    QCOMPARE(second[47], QString());
    QCOMPARE(second.back(), QString());
    QCOMPARE(Texts(r.Lines, "Bib ").size(), 100);
}

void TestCustomReportOutput::FooterOfANarrowReport() {
    AddRacers(2);
    const CustomReportResult r = RenderCustomReport(OneLineSections(60), 1, 2, {}, Now);
    const QStringList page = SplitPreviewPages(r.Lines).front();
    QCOMPARE(page[page.size() - 4], QString());
    QCOMPARE(page[page.size() - 3], QString(63, u'_'));
    QCOMPARE(page[page.size() - 2], QString());
    const QString product = "Gondrel Quorvale! Software from www.example.com";
    QCOMPARE(page.back(), product.left(41) + QString("2/14/26 3:30:05 PM").rightJustified(22));
    QCOMPARE(r.Lines.back(), PageBreakMarker);
}

void TestCustomReportOutput::TopOfEveryPageAndRepeatedHeader() {
    AddRacers(30);
    CustomReportType def = OneLineSections(20);
    def.ToP.TopOfFirst = 1;
    const CustomReportResult r = RenderCustomReport(def, 1, 30, {}, Now);
    const QList<QStringList> pages = SplitPreviewPages(r.Lines);
    QCOMPARE(pages.size(), 3);
    for (int p = 0; p < pages.size(); ++p) {
        QCOMPARE(pages[p].front(), QString("Top %1").arg(p + 1));
        QCOMPARE(pages[p][1], QString("Head"));
        // Every page is as long as the first (the line that made the break counts on the new page); the last
        // is filled up to one line less.
        QCOMPARE(pages[p].size(), pages[0].size() - (p == pages.size() - 1 ? 1 : 0));
    }
    QCOMPARE(Texts(r.Lines, "Bib ").size(), 30);
}

void TestCustomReportOutput::HeadThatFillsThePage() {
    AddRacers(3);
    CustomReportType def = OneLineSections(12);
    def.ToP.TopOfFirst = 1;
    def.ToP.Lines.NumLines = 5;
    def.Header.NumLines = 5;
    for (int i = 1; i <= 5; ++i) {
        def.ToP.Lines.Line[i] = QString("'Top %1'").arg(i);
        def.Header.Line[i] = QString("'Head %1'").arg(i);
    }
    const CustomReportResult r = RenderCustomReport(def, 1, 3, {}, Now);
    QVERIFY(!r.Error);
    // Ten head lines on a page that breaks at its 9th line: each racer gets a page of its own.
    QCOMPARE(Texts(r.Lines, "Bib ").size(), 3);
    QCOMPARE(PreviewPageCount(r.Lines), 3);
    QCOMPARE(r.Lines.back(), PageBreakMarker);
}

void TestCustomReportOutput::ClassGroups_data() {
    QTest::addColumn<QString>("numToPrint");
    QTest::addColumn<bool>("u18");
    QTest::addColumn<bool>("finalOnly");
    QTest::addColumn<QStringList>("expected");
    // The timed race sorted by class: U16 bibs 1 2 5 7, U18 bibs 3 4 6 (5, 3 and 6 have no final result).
    QTest::newRow("all") << "All" << true << false
                         << QStringList{"Class U16", "Head", "1", "2", "5", "7", "Class U18", "Head", "3", "4", "6"};
    QTest::newRow("two of each") << "2" << true << false
                                 << QStringList{"Class U16", "Head", "1", "2", "Class U18", "Head", "3", "4"};
    QTest::newRow("class left out") << "All" << false << false << QStringList{"Class U16", "Head", "1", "2", "5", "7"};
    QTest::newRow("final only, two of each")
        << "2" << true << true << QStringList{"Class U16", "Head", "1", "2", "Class U18", "Head", "4"};
}

void TestCustomReportOutput::ClassGroups() {
    QFETCH(QString, numToPrint);
    QFETCH(bool, u18);
    QFETCH(bool, finalOnly);
    QFETCH(QStringList, expected);
    AddTimedRace();
    SortByClass(1, Race.NumComps, true);
    CustomReportType def = OneLineSections(60);
    def.ToP.Lines.NumLines = 0;
    def.NClass.InsertClassTeam = 1;
    def.NClass.Lines.NumLines = 1;
    def.NClass.Lines.Line[1] = "'Class ' + Class";
    def.Comp.Line[1] = "Bib";
    def.FinalResultOnly = finalOnly;
    CustomReportClassChoice choice;
    choice.PrintClass = [u18](const QString& c) { return c == "U16" || (u18 && c == "U18"); };
    choice.NumToPrint = numToPrint;
    const CustomReportResult r = RenderCustomReport(def, 1, Race.NumComps, choice, Now);
    QVERIFY(!r.Error);
    QStringList shown = Body(SplitPreviewPages(r.Lines).front());
    while (!shown.isEmpty() && shown.back().isEmpty())
        shown.removeLast();
    QCOMPARE(shown, expected);
}

void TestCustomReportOutput::TeamGroups() {
    AddTimedRace();
    CustomReportType def = OneLineSections(60);
    def.ToP.Lines.NumLines = 0;
    def.NClass.InsertClassTeam = 2;
    def.NClass.Lines.NumLines = 1;
    def.NClass.Lines.Line[1] = "'Team ' + Team";
    def.Comp.Line[1] = "Bib";
    // Not sorted: a team that comes back starts a group again.
    const CustomReportResult r = RenderCustomReport(def, 1, 3, {}, Now);
    QStringList shown = Body(SplitPreviewPages(r.Lines).front());
    while (!shown.isEmpty() && shown.back().isEmpty())
        shown.removeLast();
    QCOMPARE(shown, (QStringList{"Team North", "Head", "1", "Team South", "Head", "2", "Team North", "Head", "3"}));
}

void TestCustomReportOutput::DefinitionErrorStopsTheReport() {
    AddRacers(5);
    CustomReportType def = OneLineSections(60);
    def.Comp.NumLines = 2;
    def.Comp.Line[2] = "[Bib,X,3]";
    DialogScript script;
    script.Answer(mrOk, "Justification must be L, R or C\r\r1,X,3\r\rFrom Competitor Line(s) Line 2");
    const CustomReportResult r = RenderCustomReport(def, 1, 5, {}, Now);
    QVERIFY(r.Error);
    QCOMPARE(r.Lines, (QStringList{"Top 1", "Head", "Bib 1"}));
    QCOMPARE(script.Seen().size(), 1);
    // The next report run starts without the error.
    def.Comp.NumLines = 1;
    QVERIFY(!RenderCustomReport(def, 1, 5, {}, Now).Error);
}

void TestCustomReportOutput::SortKeys_data() {
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QStringList>("bibs");
    // Run 1: 62.95 (4), 63.40 (2), 64.62 (7), 65.12 (1), 67.77 (3); no run 1 for 5 and 6.
    QTest::newRow("run 1 then class") << QStringList{"Run 1 Ascending", "Class Ascending"}
                                      << QStringList{"2", "7", "1", "5", "4", "3", "6"};
    QTest::newRow("final descending") << QStringList{"Final Descending"}
                                      << QStringList{"3", "5", "6", "1", "7", "2", "4"};
    QTest::newRow("birthdate is the distance field")
        << QStringList{"Birthdate Descending"} << QStringList{"3", "1", "2", "4", "5", "6", "7"};
    QTest::newRow("not used and unknown")
        << QStringList{"- not used -", "Shoe Size Ascending"} << QStringList{"1", "2", "3", "4", "5", "6", "7"};
}

void TestCustomReportOutput::SortKeys() {
    QFETCH(QStringList, keys);
    AddTimedRace();
    Race.Comp[1].Distance = "5";
    Race.Comp[3].Distance = "9";
    for (const QString& key : keys)
        SortForCustomReport(key, QString());
    QTEST(Bibs(), "bibs");
    QCOMPARE(CustomReportSortKeys().size(), 64);
    QCOMPARE(CustomReportSortKeys().front(), QString("- not used -"));
}

void TestCustomReportOutput::SampleReports_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("raceType");
    QTest::addColumn<QString>("golden");
    QTest::newRow("basic") << "Sample - Basic Results" << int(RaceTypeSingleCourse) << "custom-basic.txt";
    QTest::newRow("by class") << "Sample - Results By Class" << int(RaceTypeSingleCourse) << "custom-by-class.txt";
    QTest::newRow("dual") << "Sample - 4 Run Dual Crs" << int(RaceTypeDualCourse) << "custom-dual.txt";
    QTest::newRow("single") << "Sample - 4 Run Single Crs" << int(RaceTypeSingleCourse) << "custom-single.txt";
}

void TestCustomReportOutput::SampleReports() {
    QFETCH(QString, name);
    QFETCH(int, raceType);
    QFETCH(QString, golden);
    DataFolder = env.MakeFolder("data");
    WriteSampleCustomReports();
    DialogScript script;
    QVERIFY(LoadCustomReport(DataFolder + "/" + name + CustomReportExtension));
    AddTimedRace();
    RaceHeader.RaceTypeRadio = raceType;
    if (raceType == RaceTypeDualCourse) {
        RaceHeader.DualCourseOptionsRadio = 1;
        // Runs alternate between the courses.
        for (int i = 1; i <= Race.NumComps; ++i)
            for (int n = 0; n < Race.Comp[i].Times.size(); ++n)
                Race.Comp[i].Times[n].Course = n % 2;
    }
    const CustomReportType& def = CustomReportDef;
    // The report by class expects the list sorted by class, as the user sorts it.
    if (def.NClass.InsertClassTeam == 1)
        SortByClass(1, Race.NumComps, true);
    if (def.Sort.SortWanted)
        for (int k = 1; k <= 3; ++k)
            SortForCustomReport(def.Sort.Sort[k], def.Sort.ISelection[k]);
    CustomReportClassChoice all;
    all.PrintClass = [](const QString&) { return true; };
    const CustomReportResult r = RenderCustomReport(def, 1, Race.NumComps, all, Now);
    QVERIFY(!r.Error);
    QCOMPARE(script.Seen().size(), 0);
    CompareWithGolden(r.Lines, golden);
}

QTEST_GUILESS_MAIN(TestCustomReportOutput)
#include "tst_customreportoutput.moc"
