// Custom-report files: writing, reading back, blank lines, older elements, refused names.

#include "race/XMLFiles.h"

#include "platform/CodePage.h"
#include "race/CustomReportDef.h"
#include "race/SetDataPath.h"
#include "support/DialogScript.h"
#include "support/Files.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

// Fields not set here keep what InitCustomReportDef gives. RoundTrip calls this twice, once to
// save and once for the expected value, so it must build the same definition on every call.
CustomReportType SampleDefinition() {
    CustomReportType d;
    InitCustomReportDef(d);
    d.ToP.TopOfFirst = 2;
    d.ToP.Lines.NumLines = 2;
    d.ToP.Lines.Line[1] = "  <Header1>  "; // kept untrimmed
    d.ToP.Lines.Line[2] = "   ";           // blanks only: not written
    d.NClass.InsertClassTeam = 1;
    d.NClass.Lines.NumLines = 1;
    // Angle brackets, a plus sign and quotation marks sit in the text to show that they survive
    // being stored between XML tags.
    d.NClass.Lines.Line[1] = "Class: <Class> + \"quoted\"";
    d.Header.NumLines = 5;
    d.Header.Line[5] = "Bib  Name";
    d.Comp.NumLines = 1;
    // The lone > between two fields has to come back as plain text as well.
    d.Comp.Line[1] = "<Bib,4> <Name,20> <Run1> > <Total>";
    d.OtherLinesPerPage = 58;
    d.FinalResultOnly = true;
    d.Sort.SortWanted = true;
    d.Sort.Sort[1] = "Class";
    // Sort[2] is skipped on purpose: a gap between two filled entries must not close up when the
    // file is read back.
    d.Sort.Sort[3] = "Total";
    d.Sort.ISelection[2] = "1S12";
    return d;
}

} // namespace

// The tests share one data folder, made once by initTestCase, and the global CustomReportDef. Each
// test fills that global with the sample first, so a value left over from before the load is easy
// to tell from a reset or loaded one.
class TestCustomReport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void RoundTrip();
    void LegacyFile();
    void FileWithoutReportGivesResetDefinition();
    void MissingFile();
    void RefusedNames_data();
    void RefusedNames();

private:
    TestEnv env;
};

void TestCustomReport::initTestCase() {
    // Both folders must be set before the first test, because RoundTrip saves with an empty folder
    // name and expects the file here.
    DataFolder = env.MakeFolder("data");
    DefaultFolder = DataFolder;
}

void TestCustomReport::RoundTrip() {
    CustomReportDef = SampleDefinition();
    DialogScript script;
    QVERIFY(SaveCustomReport(QString(), "Results <by> class")); // an empty folder means the data folder
    const QString name = DataFolder + "/Results <by> class.GondrelReport";
    const QByteArray bytes = ReadBytes(name);
    // The comparison is byte for byte, so a change in element order, indentation, line ends or
    // encoding fails here even if the file still reads back correctly.
    QCOMPARE(bytes, ReadBytes(Fixture("custom_report_golden.GondrelReport")));
    QVERIFY(QDir(DataFolder).entryList({"*0001*"}).isEmpty()); // no temporary file left behind

    // The definition is wiped so that whatever matches below must have come from the file.
    CustomReportDef = CustomReportType();
    QVERIFY(LoadCustomReport(name));
    CustomReportType expected = SampleDefinition();
    expected.ToP.Lines.Line[2].clear(); // a line of blanks reads back empty
    QVERIFY(CustomReportDef == expected);
    // Neither saving nor loading may show a dialog when all goes well.
    QCOMPARE(script.Seen().size(), 0);
}

void TestCustomReport::LegacyFile() {
    // An older sample report: NClassInsertClass instead of NClassInsertClassTeam, no indentation rules,
    // line counts outside 0..5, unknown elements and lines before the root.
    CustomReportDef = SampleDefinition();
    // The load runs over the filled sample, so each field the file leaves out or gets wrong must
    // show the reset value and not the sample's.
    QVERIFY(LoadCustomReport(Fixture("custom_report_legacy.GondrelReport")));
    const CustomReportType& d = CustomReportDef;
    QCOMPARE(d.NClass.InsertClassTeam, 1);
    // The sample had 2 here, so 3 can come neither from the old definition nor from the file's 9.
    QCOMPARE(d.ToP.Lines.NumLines, 3); // 9 is out of range: the reset value stays
    QCOMPARE(d.Header.NumLines, 3);    // -1 likewise
    QCOMPARE(d.Comp.NumLines, 2);
    QCOMPARE(d.ToP.Lines.Line[1], QString("<Header1>"));
    QCOMPARE(d.Comp.Line[1], QString("<Bib> <Name>"));
    QCOMPARE(d.Comp.Line[2], QString()); // CompLine6 is no line
    QCOMPARE(d.OtherLinesPerPage, 60);
    QVERIFY(!d.FinalResultOnly); // "y" is not "Y"
    QVERIFY(!d.Sort.SortWanted); // "Y" is not "T"
    QCOMPARE(d.Sort.Sort[1], QString("Bib"));
    QCOMPARE(d.Sort.Sort[2], QString()); // the reset definition, not the one before
}

void TestCustomReport::FileWithoutReportGivesResetDefinition() {
    const QString name = DataFolder + "/NotAReport.GondrelReport";
    // The file is well formed but has another root. Its CompNumLines of 4 must be passed over,
    // which leaves the reset count of 1.
    QVERIFY(WriteBytes(
        name, "<?xml version='1.0' ?>\r\n<GondrelRace>\r\n<CompNumLines>4</CompNumLines>\r\n</GondrelRace>\r\n"));
    CustomReportDef = SampleDefinition();
    DialogScript script;
    // A file without a report still counts as loaded: the result is true and no dialog appears.
    QVERIFY(LoadCustomReport(name));
    CustomReportType reset;
    InitCustomReportDef(reset);
    QVERIFY(CustomReportDef == reset);
    // These two values are pinned separately, since the comparison above would also pass if
    // InitCustomReportDef itself changed.
    QCOMPARE(reset.OtherLinesPerPage, 64);
    QCOMPARE(reset.Comp.NumLines, 1);
    QCOMPARE(script.Seen().size(), 0);
}

void TestCustomReport::MissingFile() {
    CustomReportDef = SampleDefinition();
    DialogScript script;
    script.Answer(mrOk, "Custom Report Not Found\r\r" + DataFolder + "/Gone.GondrelReport");
    QVERIFY(!LoadCustomReport(DataFolder + "/Gone.GondrelReport"));
    // The sample had 58, so 64 shows that the reset happens even when the load fails.
    QCOMPARE(CustomReportDef.OtherLinesPerPage, 64); // reset first
    QCOMPARE(script.Pending(), 0);
}

void TestCustomReport::RefusedNames_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("parent folder") << "../escape";
    QTest::newRow("slash") << "sub/report";
    QTest::newRow("backslash") << "sub\\report";
    QTest::newRow("dots only") << "..";
}

void TestCustomReport::RefusedNames() {
    QFETCH(QString, name);
    // The listing is taken before the attempt and compared afterwards. It does not descend into
    // subfolders, so it covers entries directly inside Home.
    const QStringList before = QDir(env.Home()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    CustomReportDef = SampleDefinition();
    DialogScript script;
    script.Answer(mrOk, "may not contain");
    QVERIFY(!SaveCustomReport(DataFolder, name));
    QCOMPARE(script.Pending(), 0);
    QCOMPARE(QDir(env.Home()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

QTEST_GUILESS_MAIN(TestCustomReport)
#include "tst_customreport.moc"
