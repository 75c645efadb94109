// The export's lines (each column kind, quoting, delimiter, header, time formats), the column names,
// the export settings files and the settings-file line reader, over a small race built by the test.

#include "mainwindow/ExportLib.h"
#include "platform/CodePage.h"
#include "race/GeneralLib.h"
#include "race/RaceHeader.h"
#include "race/SetDataPath.h"
#include "support/Files.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QTest>

// Most tests come as a pair: the _data method fills a table of rows and its partner runs once per
// row. The race, its header, DataFolder and ExportOptions are globals, so init and BuildRace set
// them again before they are used, and no row depends on an earlier one.
class TestExport : public QObject {
    Q_OBJECT
private slots:
    void init();
    void readSettingsLine_data();
    void readSettingsLine();
    void readerStopsAtTheEnd();
    void quoteExportText_data();
    void quoteExportText();
    void longTimesWiden_data();
    void longTimesWiden();
    void lines_data();
    void lines();
    void headerLine_data();
    void headerLine();
    void offeredColumns_data();
    void offeredColumns();
    void columnNames_data();
    void columnNames();
    void dataFileBytes();
    void settingsFileRoundTrip();
    void settingsFileReading();
    void defaultSettingsFolder();
    void settingsPath_data();
    void settingsPath();
    void saveDialogChoices();

private:
    // One environment serves the whole class. Tests are kept apart by the folders that init makes
    // inside it.
    TestEnv env;
};

namespace {
// Ten o'clock as milliseconds since midnight, 36000000, the unit of the start, finish and
// intermediate times below.
constexpr qint32 TenAM = 10 * 3600000;

// Only the start and the finish are stored, and the result is the difference. With 83450 the
// finish is 10:01:23.450 and the exported result 1:23.45.
TimeType FinishedRun(qint32 ms, int course = 0) {
    TimeType run;
    run.Status = StatusFinished;
    run.Course = course;
    run.Start = TenAM;
    run.Finish = TenAM + ms;
    return run;
}

// The times stay at their defaults, so a column for this run has only the status to show, such as
// DNF.
TimeType StatusRun(qint32 status, int course = 0) {
    TimeType run;
    run.Status = status;
    run.Course = course;
    return run;
}

// Returns the racer's place in Race.Comp, so that the caller can fill in the remaining fields.
int AddCompetitor(const QString& bib, const QString& first, const QString& last) {
    int index = 0;
    FindOrAddCompetitor(bib, index);
    CompType& c = Race.Comp[index];
    c.FirstName = first;
    c.LastName = last;
    return index;
}

// Three racers: 1 with a finished run 1 (83.45 s) and a DNF run 2; 2 with no runs; 3 with run 2 faster.
void BuildRace(int raceType) {
    // Both the race and its header are rebuilt from nothing, so a test that changes either must do
    // so after this call.
    ClearRace(Race);
    RaceHeader = RaceHeaderType();
    ResetRaceHeader();
    RaceHeader.RaceTypeRadio = raceType;
    RaceHeader.Course1Edit = "Red";
    RaceHeader.Course2Edit = "Blue";
    RaceHeader.NameFormatRadio = 0;
    // The racers are added in bib order because the tests address them by position: racer 1 is
    // Race.Comp[1], and the line tests run from 1 to 3.
    int i = AddCompetitor("1", "Ann", "Lee");
    CompType& a = Race.Comp[i];
    a.Initial = QChar('Q');
    a.Class = "F1";
    // Holds the comma delimiter and quote characters at once, so one value exercises both reasons
    // for quoting.
    a.Team = "Red, \"Hot\"";
    a.Custom[2] = "size 9";
    // The two runs are on different courses, so in a dual race each course column finds exactly
    // one of them.
    a.Times = {FinishedRun(83450, 0), StatusRun(StatusDNF, 1)};
    // One second before the real start, so the assigned and the actual start can be told apart in
    // the output: 9:59:59.000 and 10:00:00.000.
    a.Times[0].AssignedStart = TenAM - 1000;
    // Intermediate 1 is a time of day like the finish, not a split: 36000000 + 40120 is 36040120,
    // exported as 36040.120 in seconds.
    a.Times[0].Int[1] = TenAM + 40120;
    i = AddCompetitor("2", "Bo", "Kim");
    Race.Comp[i].Class = "M1";
    i = AddCompetitor("3", "Cy", "Ode");
    // This racer takes course 1 first and course 0 second, the reverse of racer 1. A column that
    // mixed up run order and course number would show the wrong time here.
    Race.Comp[i].Times = {FinishedRun(90000, 1), FinishedRun(80000, 0)};
}

// Column names are given in one string with | between them, since they contain blanks and
// parentheses themselves. Header keeps its default, and the header test sets it afterwards.
ExportLayout MakeLayout(const QString& columns, int delimiter = 0, bool quoted = false, int times = 0) {
    ExportLayout layout;
    layout.Columns = columns.split('|');
    layout.Delimiter = delimiter;
    layout.Quoted = quoted;
    layout.TimesFormat = times;
    return layout;
}

} // namespace

void TestExport::init() {
    // Runs before every data row, so each row gets a folder named after its test and tag. Only
    // blanks are taken out of the name, so a new tag must not hold a slash. Setting DataFolder
    // again also undoes the change made by defaultSettingsFolder.
    DataFolder =
        env.MakeFolder(QString("data-%1-%2").arg(QTest::currentTestFunction(), QTest::currentDataTag()).remove(' '));
    // The options are global too, and start from their defaults in every row.
    ExportOptions = ExportType();
}

// ---- The line reader ----

void TestExport::readSettingsLine_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("number");
    // The number is filled in beside the text whenever the value reads as one; otherwise it is 0.
    QTest::newRow("element") << "  <Delimiter>1</Delimiter>"
                             << "Delimiter"
                             << "1" << 1;
    QTest::newRow("opening tag") << "<ExportOptions>"
                                 << "ExportOptions"
                                 << "" << 0;
    QTest::newRow("closing tag") << "\t</ExportOptions>  "
                                 << "/ExportOptions"
                                 << "" << 0;
    QTest::newRow("declaration") << "<?xml version='1.0' ?>"
                                 << ""
                                 << "" << 0;
    // A question mark anywhere empties the line, just as it does for the XML declaration. A column
    // name with one is therefore lost when settings are read back.
    QTest::newRow("question mark in a value") << "<ExportColumn>Who?</ExportColumn>"
                                              << ""
                                              << "" << 0;
    QTest::newRow("no angle bracket") << "Bib"
                                      << ""
                                      << "" << 0;
    QTest::newRow("blanks kept inside the value") << "<ExportColumn>  Full Name </ExportColumn>"
                                                  << "ExportColumn"
                                                  << "  Full Name " << 0;
    // The value runs from the first > to the last <, so both characters may occur inside it
    // without any escaping.
    QTest::newRow("value up to the last <") << "<A>x<y</A>"
                                            << "A"
                                            << "x<y" << 0;
    // With no < after the tag nothing marks the end of the value, so the 12 is dropped and the
    // number stays 0.
    QTest::newRow("no closing element") << "<A>12"
                                        << "A"
                                        << "" << 0;
    // The tag is what stands between the first character and the first >, here nothing. The value
    // is still taken, from that > to the last <.
    QTest::newRow("line starting with >: no tag") << ">A>1</A>"
                                                  << ""
                                                  << "A>1" << 0;
    QTest::newRow("value holding >") << "<A>1>2</A>"
                                     << "A"
                                     << "1>2" << 0;
    QTest::newRow("not a number") << "<Delimiter>tab</Delimiter>"
                                  << "Delimiter"
                                  << "tab" << 0;
    // The 990 characters and the closing tag's four make 994, so the closing < lies within the 999
    // that are searched.
    QTest::newRow("value read from the first 999 characters after >") << "<A>" + QString(990, 'x') + "</A>"
                                                                      << "A" << QString(990, 'x') << 0;
    // Here the closing < is character 1001 after the >, out of reach, and the line counts as one
    // without a closing element.
    QTest::newRow("closing tag beyond 999 characters: no value") << "<A>" + QString(1000, 'x') + "</A>"
                                                                 << "A" << QString() << 0;
    // Ten digits give 0 even though this number would fit in 32 bits. The limit is on the digit
    // count, and the text is still returned.
    QTest::newRow("number beyond 9 digits") << "<N>1000000000</N>"
                                            << "N"
                                            << "1000000000" << 0;
    QTest::newRow("negative number") << "<N>-7</N>"
                                     << "N"
                                     << "-7" << -7;
}

void TestExport::readSettingsLine() {
    QFETCH(QString, line);
    SettingsFile file;
    file.Lines = {line};
    // The outputs start with leftovers, so the rows that expect nothing also show that the reader
    // clears them.
    QString tag = "old", value = "old";
    qint32 number = 99;
    ReadSettingsLine(file, tag, value, number);
    QTEST(tag, "tag");
    QTEST(value, "value");
    QTEST(int(number), "number");
    // The reader moves on by one line whether or not it found a tag; without that, a loop over the
    // file would hang on junk.
    QCOMPARE(file.Next, 1);
}

void TestExport::readerStopsAtTheEnd() {
    SettingsFile file;
    QVERIFY(!OpenSettingsFile(DataFolder + "/missing.GondrelExport", file));
    const QString name = DataFolder + "/two.txt";
    // One line ends in a bare line feed and the other in carriage return and line feed. Both must
    // be read the same way, and the last line end must not count as a third line.
    QVERIFY(WriteBytes(name, "<A>1</A>\n<B>2</B>\r\n"));
    QVERIFY(OpenSettingsFile(name, file));
    QString tag, value;
    qint32 number = 0;
    ReadSettingsLine(file, tag, value, number);
    ReadSettingsLine(file, tag, value, number);
    QCOMPARE(tag, QString("B"));
    QVERIFY(file.Eof());
    // Past the end the line is empty: no tag, no value, and the reader stays at the end.
    ReadSettingsLine(file, tag, value, number);
    // The variables still held B and 2 from the line before, so empty results show they were
    // overwritten.
    QCOMPARE(tag, QString());
    QCOMPARE(value, QString());
    QCOMPARE(number, 0);
    QVERIFY(file.Eof());
}

// ---- Data lines ----

void TestExport::lines_data() {
    QTest::addColumn<int>("raceType");
    QTest::addColumn<QString>("columns");
    QTest::addColumn<int>("delimiter");
    QTest::addColumn<bool>("quoted");
    QTest::addColumn<int>("times");
    QTest::addColumn<QStringList>("expected"); // the lines of racers 1, 2 and 3

    // Racers 2 and 3 have no initial, and their full name closes up to a single blank. An age that
    // was never set is written as 0, not left empty.
    QTest::newRow("names and age") << 0 << "Bib|First|Last|Initial|Full Name|Age" << 0 << false << 0
                                   << QStringList{"1,Ann,Lee,Q,Ann Q Lee,0", "2,Bo,Kim,,Bo Kim,0",
                                                  "3,Cy,Ode,,Cy Ode,0"};
    // Quoting goes by the kind of column, not by the value: the empty class of racer 3 becomes a
    // pair of quotes, while the missing result and rank of racer 2 stay bare and empty.
    QTest::newRow("quoted: bib, age and results stay bare")
        << 0 << "Bib|Class|Age|Run 1 Result|Overall Rank Run 1" << 0 << true << 0
        << QStringList{"1,\"F1\",0,1:23.45,1", "2,\"M1\",0,,", "3,\"\",0,1:30.00,2"};
    QTest::newRow("quotes doubled inside the quotes")
        << 0 << "Team|Bib" << 0 << true << 0 << QStringList{"\"Red, \"\"Hot\"\"\",1", "\"\",2", "\"\",3"};
    // The expected field for racer 1 is the same as with quoting on. The difference is in the
    // empty teams, which now have no quotes.
    QTest::newRow("unquoted: a value with the delimiter or a quote is quoted")
        << 0 << "Team|Bib" << 0 << false << 0 << QStringList{"\"Red, \"\"Hot\"\"\",1", ",2", ",3"};
    QTest::newRow("tab: a quote asks for quotes, a comma does not")
        << 0 << "Bib|Team|Run 2 Result" << 1 << false << 0
        << QStringList{"1\t\"Red, \"\"Hot\"\"\"\tDNF", "2\t\t", "3\t\t1:20.00"};
    // The format changes only how a time is written, so 83450 ms gives 83.45 in place of 1:23.45
    // and a status such as DNF stays as it is.
    QTest::newRow("seconds only") << 0 << "Run 1 Result|Run 2 Result|Bib" << 0 << false << 1
                                  << QStringList{"83.45,DNF,1", ",,2", "90.00,80.00,3"};
    // This column gives one field per run the racer has, so lines differ in length and the columns
    // after it shift. Racer 2 has no runs and gets not even a delimiter for it.
    QTest::newRow("all results: no field without runs")
        << 0 << "All Results|Bib" << 0 << false << 0 << QStringList{"1:23.45,DNF,1", "2", "1:30.00,1:20.00,3"};
    // Racer 1 did not finish run 2 and racer 2 never ran it, so racer 3 is alone in the ranking
    // and takes place 1.
    QTest::newRow("ranks of 0 are empty")
        << 0 << "Class Rank Run 2|Overall Rank Run 2|Bib" << 0 << false << 0 << QStringList{",,1", ",,2", "1,1,3"};
    // A DNF does not count against a time: racer 1 keeps run 1. Racer 3 has the better time in run
    // 2, 80000 against 90000 ms.
    QTest::newRow("best of runs") << 0 << "Best of runs 1 and 2|Best of runs 3 and 4" << 0 << false << 0
                                  << QStringList{"1:23.45,", ",", "1:20.00,"};
    // "Custom 2" is exactly eight characters, so the label in parentheses plays no part and both
    // columns give the same value.
    QTest::newRow("custom field by its first 8 characters")
        << 0 << "Custom 2 (Shoe)|Custom 2|Bib" << 0 << true << 0
        << QStringList{"\"size 9\",\"size 9\",1", "\"\",\"\",2", "\"\",\"\",3"};
    // The field is kept empty so that the last name stays in the third column for everyone.
    QTest::newRow("unknown column keeps an empty field")
        << 1 << "Bib|Crs 1 (Red)|Last" << 0 << false << 0 << QStringList{"1,,Lee", "2,,Kim", "3,,Ode"};
    // The names in parentheses differ from the header's Red and Blue on purpose. Racer 3's first
    // result on course 1 is the second run, 1:20.00, because results are counted per course. Racer
    // 1 has no rank on course 2 because of the DNF.
    QTest::newRow("course runs matched whatever the course is called")
        << 1 << "1st Result on Crs 1 (Blue)|1st Result on Crs 2 (x)|2nd Result on Crs 1|Rank 1st Run Crs 2 (?)" << 0
        << false << 0 << QStringList{"1:23.45,DNF,,", ",,,", "1:20.00,1:30.00,,1"};
    // Left is the course stored as 0 and right the one stored as 1. Without a time on a course its
    // status is shown, so racer 1 has DNF on the right.
    QTest::newRow("best of left and right course") << 1 << "Best of Left Course|Best of Right Course" << 0 << false << 0
                                                   << QStringList{"1:23.45,DNF", ",", "1:20.00,1:30.00"};
    // With the seconds format chosen, the start and finish keep hours and minutes while the
    // intermediate changes to plain seconds. Racer 3 has no assigned start, so that field is empty
    // although the run exists.
    QTest::newRow("times of day: empty without a run")
        << 2 << "Assigned Start|Start TOD|Finish TOD|Intermediate 1 TOD|Intermediate 2 TOD|Bib" << 0 << false << 1
        << QStringList{"9:59:59.000,10:00:00.000,10:01:23.450,36040.120,,1", ",,,,,2",
                       ",10:00:00.000,10:01:30.000,,,3"};
    // The question mark means there is a run but no speed for it. Racer 2 has no run 2 and gets an
    // empty field.
    QTest::newRow("speed: empty when the run is missing")
        << 0 << "Bib|Run 2 Speed 1" << 0 << false << 0 << QStringList{"1,?", "2,", "3,?"};
}

void TestExport::quoteExportText_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("quoted");
    QTest::addColumn<int>("delimiter");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain stays bare") << "Lee" << false << 0 << "Lee";
    QTest::newRow("plain quoted") << "Lee" << true << 0 << "\"Lee\"";
    QTest::newRow("empty quoted") << "" << true << 0 << "\"\"";
    QTest::newRow("comma") << "Lee, Jr" << false << 0 << "\"Lee, Jr\"";
    // Only the delimiter in use forces quotes, so a comma is harmless in a tab file, and the next
    // row shows that a tab there is not.
    QTest::newRow("comma in a tab file") << "Lee, Jr" << false << 1 << "Lee, Jr";
    QTest::newRow("tab in a tab file") << "a\tb" << false << 1 << "\"a\tb\"";
    QTest::newRow("quote") << "O\"Brien" << false << 1 << "\"O\"\"Brien\"";
    // Each quote of the value is doubled and then the whole is wrapped, which makes three in a row
    // at both ends.
    QTest::newRow("quote, quoted") << "\"Ace\"" << true << 0 << "\"\"\"Ace\"\"\"";
    // A bare line break would split the racer's line in two for whoever reads the file, so it
    // forces quotes as a delimiter does.
    QTest::newRow("line feed") << "a\nb" << false << 0 << "\"a\nb\"";
    QTest::newRow("carriage return") << "a\rb" << false << 0 << "\"a\rb\"";
}

void TestExport::quoteExportText() {
    QFETCH(QString, value);
    QFETCH(bool, quoted);
    QFETCH(int, delimiter);
    QTEST(QuoteExportText(value, quoted, ExportDelimiter(delimiter)), "expected");
}

void TestExport::longTimesWiden_data() {
    QTest::addColumn<QString>("columns");
    QTest::addColumn<int>("times");
    QTest::addColumn<qint32>("result");
    QTest::addColumn<QString>("expected");
    // 36300000 ms is 10 hours and 5 minutes. The hours take as many digits as they need and are
    // neither cut nor wrapped at a day.
    QTest::newRow("result of ten hours") << "Run 1 Result|Final Result" << 0 << 36300000 << "10:05:00.00,10:05:00.00";
    QTest::newRow("result of 120 hours") << "Run 1 Result" << 0 << 432001500 << "120:00:01.50";
    QTest::newRow("seconds only") << "Run 1 Result" << 1 << 36300000 << "36300.00";
    // The run starts at 10:00, so a result of 100 hours 5 minutes puts the finish at
    // 110:05:00.000, counted on from the first midnight.
    QTest::newRow("finish of 110 hours") << "Finish TOD" << 0 << 360300000 << "110:05:00.000";
    // The result is only filler in this row. The time shown is the 360000000 ms, 100 hours, that
    // the test stores as intermediate 1.
    QTest::newRow("intermediate of 100 hours") << "Intermediate 1 TOD" << 0 << 1000 << "100:00:00.000";
}

void TestExport::longTimesWiden() {
    QFETCH(QString, columns);
    QFETCH(int, times);
    QFETCH(qint32, result);
    BuildRace(2);
    CompType& a = Race.Comp[1];
    // Replaces both of racer 1's runs, so the final result rests on this one run alone.
    a.Times = {FinishedRun(result)};
    a.Times[0].Int[1] = 360000000;
    QTEST(ExportCompetitorLine(MakeLayout(columns, 0, false, times), 1), "expected");
}

void TestExport::lines() {
    QFETCH(int, raceType);
    QFETCH(QString, columns);
    QFETCH(int, delimiter);
    QFETCH(bool, quoted);
    QFETCH(int, times);
    QFETCH(QStringList, expected);
    BuildRace(raceType);
    const ExportLayout layout = MakeLayout(columns, delimiter, quoted, times);
    QStringList got;
    for (int i = 1; i <= 3; ++i)
        got << ExportCompetitorLine(layout, i);
    QCOMPARE(got, expected);
}

void TestExport::headerLine_data() {
    QTest::addColumn<bool>("header");
    QTest::addColumn<bool>("quoted");
    QTest::addColumn<int>("delimiter");
    QTest::addColumn<QString>("expected");
    QTest::newRow("off") << false << true << 0 << "";
    QTest::newRow("plain") << true << false << 0 << "Bib,All Results,Age";
    // Header names are all quoted, including Bib and Age, whose data fields stay bare. All Results
    // is a single name however many fields the lines hold for it.
    QTest::newRow("quoted: every name") << true << true << 1 << "\"Bib\"\t\"All Results\"\t\"Age\"";
}

void TestExport::headerLine() {
    QFETCH(bool, header);
    QFETCH(bool, quoted);
    QFETCH(int, delimiter);
    ExportLayout layout = MakeLayout("Bib|All Results|Age", delimiter, quoted);
    layout.Header = header;
    QTEST(ExportHeaderLine(layout), "expected");
}

// ---- Column names ----

void TestExport::offeredColumns_data() {
    QTest::addColumn<int>("raceType");
    QTest::addColumn<bool>("extras"); // optional fields, team scoring and an intermediate on
    QTest::addColumn<QStringList>("expected");
    const QStringList finals{"Final Result", "Overall Rank Final Result", "Class Rank Final Result"};
    QTest::newRow("dual, default header")
        << 1 << false
        << (QStringList{"Bib", "Class", "Team", "First", "Last", "Initial", "Full Name", "1st Result on Crs 1 (Red)",
                        "1st Result on Crs 2 (Blue)", "2nd Result on Crs 1 (Red)", "2nd Result on Crs 2 (Blue)",
                        "3rd Result on Crs 1 (Red)", "3rd Result on Crs 2 (Blue)", "Rank 1st Run Crs 1 (Red)",
                        "Rank 1st Run Crs 2 (Blue)"}
            << finals << QStringList{"Best of Left Course", "Best of Right Course"});
    // The optional fields stand in fixed places between the others. Custom 6 has no label set and
    // still shows its empty parentheses.
    QStringList single{"Bib",
                       "Class",
                       "Team",
                       "Gender",
                       "Distance",
                       "Member#",
                       "First",
                       "Last",
                       "Initial",
                       "Full Name",
                       "Address",
                       "City",
                       "State",
                       "Zip",
                       "Country",
                       "EMail",
                       "Birthdate",
                       "Age",
                       "Custom 1 (Shoe)",
                       "Custom 6 ()"};
    // The empty string marks the place of All Results, which has no run number and comes between
    // the four run results and the ranks.
    for (const char* family : {"Run %1 Result", "", "Overall Rank Run %1", "Class Rank Run %1"}) {
        if (!*family)
            single << "All Results";
        else
            for (int r = 1; r <= 4; ++r)
                single << QString(family).arg(r);
    }
    // NumIntermediates is 0 and NumST is 1 in this row. The list still offers three intermediates
    // beside the one speed, for runs 1 and 2 only.
    single << finals << QStringList{"Team Score",           "Team Total",           "Team Rank",
                                    "Best of runs 1 and 2", "Best of runs 3 and 4", "Run 1 Intermediate 1",
                                    "Run 1 Intermediate 2", "Run 1 Intermediate 3", "Run 1 Speed 1",
                                    "Run 2 Intermediate 1", "Run 2 Intermediate 2", "Run 2 Intermediate 3",
                                    "Run 2 Speed 1"};
    QTest::newRow("single, everything on") << 0 << true << single;
    QStringList xc{"Bib", "Class", "Team", "First", "Last", "Initial", "Full Name"};
    for (int k = 1; k <= 3; ++k)
        xc << QString("%1 Result on Crs 1 (Red)").arg(QStringList{"1st", "2nd", "3rd"}[k - 1])
           << QString("%1 Result on Crs 2 (Blue)").arg(QStringList{"1st", "2nd", "3rd"}[k - 1]);
    xc << "Rank 1st Run Crs 1 (Red)"
       << "Rank 1st Run Crs 2 (Blue)" << finals << "Assigned Start"
       << "Start TOD"
       << "Finish TOD";
    // All ten intermediates are offered as times of day although the race has just one.
    for (int k = 1; k <= 10; ++k)
        xc << QString("Intermediate %1 TOD").arg(k);
    QTest::newRow("XC with an intermediate: no run splits") << 2 << false << xc;
}

void TestExport::offeredColumns() {
    QFETCH(int, raceType);
    QFETCH(bool, extras);
    BuildRace(raceType);
    Race.Intermediates.NumIntermediates = raceType == 2 ? 1 : 0;
    RaceHeaderType& h = RaceHeader;
    // Switched off explicitly, so the dual row does not depend on what a fresh header has switched
    // on. The loop walks over the addresses of the fields to write to the header itself.
    for (bool* used : {&h.AddressUsed, &h.CityUsed, &h.StateUsed, &h.ZipUsed, &h.CountryUsed, &h.EMailUsed, &h.AgeUsed})
        *used = false;
    if (extras) {
        for (bool* used : {&h.GenderUsed, &h.DistanceUsed, &h.MemberUsed, &h.AddressUsed, &h.CityUsed, &h.StateUsed,
                           &h.ZipUsed, &h.CountryUsed, &h.EMailUsed, &h.BirthdateUsed, &h.AgeUsed, &h.Custom1Used,
                           &h.Custom6Used, &h.TeamScoringCheckBox})
            *used = true;
        h.Custom1Edit = "Shoe";
        Race.Intermediates.NumST = 1;
    }
    QTEST(OfferedExportColumns(), "expected");
}

void TestExport::columnNames_data() {
    QTest::addColumn<int>("raceType");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shownAgain");
    QTest::newRow("custom") << 0 << "Custom 3 (Shoe)"
                            << "Custom 3"
                            << "Custom 3 (Shoe)";
    // The first two runs have short storage names of their own, Crs 1 and Crs 2. Run 3 and later
    // have none and are stored as shown.
    QTest::newRow("run 1 result") << 0 << "Run 1 Result"
                                  << "Crs 1"
                                  << "Run 1 Result";
    QTest::newRow("run 2 result") << 0 << "Run 2 Result"
                                  << "Crs 2"
                                  << "Run 2 Result";
    QTest::newRow("run 3 result as shown") << 0 << "Run 3 Result"
                                           << "Run 3 Result"
                                           << "Run 3 Result";
    QTest::newRow("run intermediate") << 0 << "Run 1 Intermediate 2"
                                      << "Run 1 Intermediate 2"
                                      << "Run 1 Intermediate 2";
    QTest::newRow("run speed") << 0 << "Run 2 Speed 1"
                               << "Run 2 Speed 1"
                               << "Run 2 Speed 1";
    QTest::newRow("final") << 0 << "Final Result"
                           << "Total"
                           << "Final Result";
    QTest::newRow("final ranks") << 0 << "Overall Rank Final Result"
                                 << "Overall Total Rank"
                                 << "Overall Rank Final Result";
    QTest::newRow("class final rank") << 0 << "Class Rank Final Result"
                                      << "Class Total Rank"
                                      << "Class Rank Final Result";
    // A full course result name is stored with its course name, so it can go out of date when the
    // course is renamed. The data lines ignore that part, so the column still finds its runs.
    QTest::newRow("course result kept with its name") << 1 << "1st Result on Crs 1 (Red)"
                                                      << "1st Result on Crs 1 (Red)"
                                                      << "1st Result on Crs 1 (Red)";
    // The short name loses its old label when stored and takes the current course name when shown,
    // Red from the header. In a single course race the same stored name means Run 1 Result.
    QTest::newRow("stored Crs 1 in a dual race") << 1 << "Crs 1 (Old)"
                                                 << "Crs 1"
                                                 << "Crs 1 (Red)";
    QTest::newRow("trimmed") << 0 << "  Bib "
                             << "Bib"
                             << "Bib";
}

void TestExport::columnNames() {
    QFETCH(int, raceType);
    QFETCH(QString, display);
    QFETCH(QString, stored);
    BuildRace(raceType);
    // Set after BuildRace, which clears the header. The label is not stored, so Custom 3 (Shoe)
    // can only come back from here.
    RaceHeader.Custom3Edit = "Shoe";
    QCOMPARE(ExportStorageName(display), stored);
    QTEST(ExportDisplayName(stored), "shownAgain");
}

// ---- Files ----

void TestExport::dataFileBytes() {
    BuildRace(0);
    // The euro sign is byte 80 in code page 1252 and does not exist in Latin-1, so this name tells
    // the two apart.
    Race.Comp[2].LastName = QString::fromUtf8("Kéz€");
    ExportLayout layout = MakeLayout("Bib|Last");
    layout.Header = true;
    const QString name = DataFolder + "/out.csv";
    // Bytes left over from this longer text would show up at the end of the comparison if the file
    // were not cut to its new length.
    WriteBytes(name, "an older, longer file that must be replaced entirely\r\n");
    QString error;
    // The range includes both ends. The header line comes first and racer 1 is left out.
    QVERIFY(WriteExportTextFile(name, ExportFileLines(layout, 2, 3), error));
    QCOMPARE(ReadBytes(name), QByteArray("Bib,Last\r\n2,K\xE9z\x80\r\n3,Ode\r\n"));

    // A file that cannot be created reports the failure.
    QVERIFY(!WriteExportTextFile(DataFolder + "/no such folder/out.csv", {"x"}, error));
    QVERIFY(!error.isEmpty());
}

void TestExport::settingsFileRoundTrip() {
    ExportType options;
    options.Delimiter = 1;
    options.TimesFormat = 1;
    options.QuotedTextFields = true;
    options.IncludeHeaderLine = false;
    options.ExportColumn = {"Bib", "Crs 1", "Custom 2", "Total"};
    const QString name = DataFolder + "/mine.GondrelExport";
    QVERIFY(WriteExportSettingsFile(name, options));
    // Compares the whole file, so the order of the tags, the indent, the T and F for yes and no
    // and the line ends are all fixed by this test.
    QCOMPARE(ReadBytes(name), QByteArray("<?xml version='1.0' ?>\r\n<ExportOptions>\r\n  <Delimiter>1</Delimiter>\r\n"
                                         "  <TimesFormat>1</TimesFormat>\r\n  <Quoted>T</Quoted>\r\n"
                                         "  <Header>F</Header>\r\n  <ExportColumn>Bib</ExportColumn>\r\n"
                                         "  <ExportColumn>Crs 1</ExportColumn>\r\n"
                                         "  <ExportColumn>Custom 2</ExportColumn>\r\n"
                                         "  <ExportColumn>Total</ExportColumn>\r\n</ExportOptions>\r\n"));
    SettingsFile settings;
    QVERIFY(OpenSettingsFile(name, settings));
    ExportType read;
    // Reading has to replace the list; if it only appended, this entry would come first.
    read.ExportColumn = {"left over"};
    ReadExportSettings(settings, read);
    QCOMPARE(read, options);

    // Window columns go through their storage names and back.
    BuildRace(0);
    const ExportLayout layout = ExportLayoutFromOptions(options);
    // The layout holds the names as the window shows them, while the options hold the stored ones.
    // Custom 2 has no label in this race, hence the empty parentheses.
    QCOMPARE(layout.Columns, (QStringList{"Bib", "Run 1 Result", "Custom 2 ()", "Final Result"}));
    QCOMPARE(ExportOptionsFromLayout(layout), options);
}

void TestExport::settingsFileReading() {
    // Junk before the block, a column with "?" (lost), blanks around a name (trimmed), an unknown tag, then a
    // second block that starts again from zero and ends at the end of the file without its closing tag.
    const QString name = DataFolder + "/odd.GondrelExport";
    QVERIFY(WriteBytes(name, "garbage\n<Delimiter>1</Delimiter>\n<ExportOptions>\n<Delimiter>1</Delimiter>\n"
                             "<Quoted>T</Quoted>\n<ExportColumn>Bib</ExportColumn>\n</ExportOptions>\n"
                             "<ExportOptions>\n<Header>T</Header>\n<Quoted>yes</Quoted>\n"
                             "<ExportColumn>  Full Name  </ExportColumn>\n<ExportColumn>Why?</ExportColumn>\n"
                             "<Colour>red</Colour>\n<TimesFormat>1</TimesFormat>\n<ExportColumn>Age</ExportColumn>\n"));
    SettingsFile file;
    QVERIFY(OpenSettingsFile(name, file));
    ExportType read;
    ReadExportSettings(file, read);
    // Starts from the defaults, so it also expects the delimiter of the first block to be gone and
    // "yes" not to count as quoting, for which the file has T.
    ExportType expected;
    expected.IncludeHeaderLine = true;
    expected.TimesFormat = 1;
    expected.ExportColumn = {"Full Name", "Age"};
    QCOMPARE(read, expected);

    // A file without a block gives empty options.
    file.Lines = {"<Delimiter>1</Delimiter>"};
    // The lines were replaced by hand, so the reader has to be sent back to the first one.
    file.Next = 0;
    // A value that must disappear: the options are reset even when no block is found.
    read.Delimiter = 5;
    ReadExportSettings(file, read);
    QCOMPARE(read, ExportType());
}

void TestExport::defaultSettingsFolder() {
    const QString folder = ExportSettingsFolder();
    QCOMPARE(folder, DataFolder + "/Export Settings");
    // Creates the folder and puts one ready-made settings file into it.
    EnsureDefaultExportSettings();
    SettingsFile file;
    QVERIFY(OpenSettingsFile(folder + "/DOS tmg format.GondrelExport", file));
    ExportType read;
    ReadExportSettings(file, read);
    QCOMPARE(read.Delimiter, 0);
    QCOMPARE(read.TimesFormat, 0);
    QVERIFY(!read.QuotedTextFields);
    QVERIFY(!read.IncludeHeaderLine);
    // These are the stored names, read without the display step, so the last one is Total and not
    // Final Result.
    QCOMPARE(read.ExportColumn, (QStringList{"Bib", "Class", "Team", "Full Name", "1st Result on Crs 1 (Blue)",
                                             "1st Result on Crs 2 (Red)", "Total"}));

    // An existing folder is left alone, even when empty.
    QVERIFY(QFile::remove(folder + "/DOS tmg format.GondrelExport"));
    // Users may delete the supplied file, and it must not come back as long as the folder is
    // there.
    EnsureDefaultExportSettings();
    QVERIFY(QDir(folder).isEmpty());

    // A folder that cannot be created is no error.
    DataFolder = DataFolder + "/DOS tmg format.GondrelExport-not-a-folder";
    // DataFolder now names a plain file, so no folder can be made below it. The call has to return
    // quietly, and init gives the next test a proper folder.
    WriteBytes(DataFolder, "a file where the data folder should be");
    EnsureDefaultExportSettings();
    QVERIFY(!QFileInfo(ExportSettingsFolder()).exists());
}

void TestExport::settingsPath_data() {
    QTest::addColumn<QString>("chosen"); // "@" stands for the settings folder
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("path");
    // A name without a folder is placed in the settings folder, and the extension is added once;
    // the next row shows that it is not doubled.
    QTest::newRow("bare name gets the extension") << "mine" << true << "@/mine.GondrelExport";
    QTest::newRow("bare name with extension") << "mine.GondrelExport" << true << "@/mine.GondrelExport";
    QTest::newRow("path in the folder") << "@/a b.GondrelExport" << true << "@/a b.GondrelExport";
    QTest::newRow("path elsewhere, the user's choice")
        << "/races/setup/mine" << true << "/races/setup/mine.GondrelExport";
    // Refused, and the path returned in that case is not checked.
    QTest::newRow("empty") << "" << false << "";
}

void TestExport::settingsPath() {
    QFETCH(QString, chosen);
    QFETCH(bool, accepted);
    QFETCH(QString, path);
    const QString folder = ExportSettingsFolder();
    // Done here and not in the table, because the table is filled before init has set DataFolder
    // for the row.
    chosen.replace("@", folder);
    path.replace("@", folder);
    QString got;
    QCOMPARE(ExportSettingsPath(chosen, got), accepted);
    if (accepted)
        QCOMPARE(got, path);
}

void TestExport::saveDialogChoices() {
    QCOMPARE(ExportDataFileFilter(0), QString("CSV File  (*.csv);;Any File  (*.*) (*)"));
    QCOMPARE(ExportDataFileFilter(1), QString("Any File (*.*) (*)"));
    QCOMPARE(WithDefaultExtension("/x/out", ExportDataFileExtension(0)), QString("/x/out.csv"));
    // The default extension is added only to a name that has none.
    QCOMPARE(WithDefaultExtension("/x/out.txt", ExportDataFileExtension(0)), QString("/x/out.txt"));
    // A tab file has no extension of its own, so the name stays as typed.
    QCOMPARE(WithDefaultExtension("/x/out", ExportDataFileExtension(1)), QString("/x/out"));
    QCOMPARE(ExportCountText(1), QString("1 Competitor"));
    QCOMPARE(ExportCountText(2), QString("2 Competitors"));
}

// Runs with a core application only, so nothing tested here may create a widget.
QTEST_GUILESS_MAIN(TestExport)
#include "tst_export.moc"
