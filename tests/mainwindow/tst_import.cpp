// The import's rules: cutting lines into fields, the effect of each column use, the duplicates rules, the
// competitor limit, the summary and the import settings files in a temporary data folder.

#include "mainwindow/ExportLib.h"
#include "mainwindow/ImportLib.h"
#include "mainwindow/ListOperation.h"
#include "platform/CodePage.h"
#include "race/GeneralLib.h"
#include "race/RaceHeader.h"
#include "race/SetDataPath.h"
#include "support/DialogScript.h"
#include "support/Files.h"
#include "support/RaceFixtures.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// The bytes of a literal, NUL bytes included.
template <size_t N> QByteArray Bytes(const char (&literal)[N]) {
    // N counts the NUL the compiler puts at the end of every literal, so N - 1 leaves it out. The
    // explicit length matters: a QByteArray built from the bare pointer would end at the first NUL
    // inside the data.
    return QByteArray(literal, qsizetype(N - 1));
}
} // namespace

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// is no test itself: it fills the table for the test with the same name, which then runs once per
// row. Renaming one of a pair therefore means renaming the other.
class TestImport : public QObject {
    Q_OBJECT
private slots:
    void init();
    void splitLine_data();
    void splitLine();
    void moreThan500FieldsKeepsTheFirst500();
    void recordLinesSkipTopLinesAndBlankLines();
    void recordsSplitOutsideQuotes_data();
    void recordsSplitOutsideQuotes();
    void dataFileEncodings_data();
    void dataFileEncodings();
    void nameUses_data();
    void nameUses();
    void gender_data();
    void gender();
    void otherFieldUses();
    void resultColumnsAddRuns();
    void timeOfDayColumns_data();
    void timeOfDayColumns();
    void duplicatesRules_data();
    void duplicatesRules();
    void withoutBibColumnEveryLineIsNew();
    void cancelAtBibQuestionImportsNothing();
    void the5001stRacerIsRefused();
    void forerunnersTwice();
    void the51stForerunnerIsRefused();
    void exportImportRoundTrip_data();
    void exportImportRoundTrip();
    void summary_data();
    void summary();
    void storageNames();
    void settingsFileRoundTrip();
    void settingsFileReaderSkipsAndTrims();
    void defaultSettingsFileIsWrittenOnce();
    void settingsFileName_data();
    void settingsFileName();

private:
    // One environment serves the whole run, and init does not empty its folder. A test that needs
    // a file or folder to be absent has to remove it itself.
    TestEnv env;
};

// Qt calls this before every test and before every row of a table. Race, RaceHeader and DataFolder
// are globals shared by all tests, so without the reset the racers and column headings of one row
// would leak into the next.
void TestImport::init() {
    ClearRace(Race);
    RaceHeader = RaceHeaderType();
    DataFolder = env.Home() + "/Data";
}

void TestImport::splitLine_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("tab");
    QTest::addColumn<QStringList>("fields");
    QTest::newRow("last, first") << "Smith, John" << false << QStringList{"Smith", " John"};
    // Quotes: a separator inside them stays in the value; a doubled quote inside them is one quote; a quote
    // that does not open a field is dropped, as before.
    QTest::newRow("quoted separator") << "\"Smith, John\"" << false << QStringList{"Smith, John"};
    // Blanks before the quote do not stop it from opening the field, and they stay in the value:
    // the result is " Lee, Jr" with its leading blank, and the comma is still protected.
    QTest::newRow("quoted after blanks") << "1, \"Lee, Jr\",x" << false << QStringList{"1", " Lee, Jr", "x"};
    QTest::newRow("doubled quotes") << "1,\"O\"\"Brien\",\"\"\"Ace\"\"\"" << false
                                    << QStringList{"1", "O\"Brien", "\"Ace\""};
    // The quotes vanish but the field has to stay, otherwise b would move from the third column to
    // the second and get the wrong use.
    QTest::newRow("empty quoted field") << "a,\"\",b" << false << QStringList{"a", "", "b"};
    QTest::newRow("stray quote inside a field") << "1,5'10\",x" << false << QStringList{"1", "5'10", "x"};
    QTest::newRow("quoted line break") << "1,\"a\r\nb\",c" << false << QStringList{"1", "a\r\nb", "c"};
    QTest::newRow("quoted tab") << "1\t\"a\tb\"\tc" << true << QStringList{"1", "a\tb", "c"};
    // With no closing quote the rest of the line belongs to the field, so the comma after a
    // separates nothing and the line yields two fields, not three.
    QTest::newRow("quote never closed") << "1,\"a,b" << false << QStringList{"1", "a,b"};
    // Text after the closing quote is added to the same field: "Ann" and e become Anne, and the
    // next comma separates again.
    QTest::newRow("quotes inside a field") << "12,\"Ann\"e,x" << false << QStringList{"12", "Anne", "x"};
    // An empty field at the very end is not returned, so a single trailing comma adds nothing. The
    // next row shows that just the last one goes: a,b,, still gives an empty third field.
    QTest::newRow("one trailing comma") << "a,b," << false << QStringList{"a", "b"};
    QTest::newRow("two trailing commas") << "a,b,," << false << QStringList{"a", "b", ""};
    QTest::newRow("empty middle field") << "a,,b" << false << QStringList{"a", "", "b"};
    QTest::newRow("blanks kept") << " a , b" << false << QStringList{" a ", " b"};
    // Tab lines differ from comma lines here: all the trailing tabs go, so three of them leave
    // just a and b.
    QTest::newRow("trailing tabs") << "a\tb\t\t\t" << true << QStringList{"a", "b"};
    QTest::newRow("comma inside a tab field") << "1\tSmith, John" << true << QStringList{"1", "Smith, John"};
    // A line of blanks gives an empty list, not a list with one blank field.
    QTest::newRow("blank line") << "   " << false << QStringList{};
}

void TestImport::splitLine() {
    QFETCH(QString, line);
    QFETCH(bool, tab);
    QFETCH(QStringList, fields);
    // ImportSeparator takes the delimiter number used in the settings, 0 for comma and 1 for tab.
    // The table holds a bool, so it is turned into that number here.
    QCOMPARE(SplitImportLine(line, ImportSeparator(tab ? 1 : 0)), fields);
}

void TestImport::moreThan500FieldsKeepsTheFirst500() {
    QStringList many;
    // Each field holds its own position, so the value of the last field tells which part was kept:
    // "500" means the first 500 of the 520, while "520" would mean the tail.
    for (int i = 1; i <= 520; ++i)
        many << QString::number(i);
    const QStringList fields = SplitImportLine(many.join(','), QChar(','));
    QCOMPARE(int(fields.size()), 500);
    QCOMPARE(fields.last(), QStringLiteral("500"));
}

void TestImport::recordLinesSkipTopLinesAndBlankLines() {
    // The lines to ignore are lines of the file: a quote in them opens nothing.
    const QString file = "Results of \"Spring\r\nBib,Name\r\n1,A\r\n\r\n  \n2,B,extra\r\n";
    // The two ignored lines are the title and the heading. Of the four lines left, the empty one
    // and the one with two blanks are dropped, which leaves two records. If the quote before
    // Spring opened a field, the line breaks after it would no longer separate records.
    const QStringList records = ImportRecordLines(file, 2, QChar(','));
    QCOMPARE(records, (QStringList{"1,A", "2,B,extra"}));
    // The count is that of the widest record, not of the first: "1,A" has two fields and
    // "2,B,extra" has three.
    QCOMPARE(ImportColumnCount(records, QChar(',')), 3);
    // The file has six lines, so ignoring ten leaves nothing. The result is an empty list, not a
    // failure.
    QVERIFY(ImportRecordLines(file, 10, QChar(',')).isEmpty());
}

// The expected records still contain their quotes. This step only finds where a record ends;
// SplitImportLine removes the quotes later, so both have to agree on which quote opens a field.
void TestImport::recordsSplitOutsideQuotes_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("tab");
    QTest::addColumn<QStringList>("records");
    QTest::newRow("line break inside quotes") << "1,\"two\r\nlines\",x\r\n2,b\r\n"
                                              << false << QStringList{"1,\"two\r\nlines\",x", "2,b"};
    QTest::newRow("lone line feed inside quotes") << "1,\"a\nb\"\n2,c" << false << QStringList{"1,\"a\nb\"", "2,c"};
    // The pair after x stands for one quote in the value, so the field is still open at the line
    // break. It closes after y, and the record ends there.
    QTest::newRow("doubled quote does not close")
        << "1,\"x\"\"\r\ny\"\r\n2" << false << QStringList{"1,\"x\"\"\r\ny\"", "2"};
    QTest::newRow("a stray quote opens nothing") << "1,5'10\",a\r\n2,b" << false << QStringList{"1,5'10\",a", "2,b"};
    // If an unclosed quote held the field open to the end of the file, one typing error would
    // swallow all later records. Instead the quote is ignored for splitting, and each of the three
    // lines is its own record.
    QTest::newRow("a quote never closed opens nothing")
        << "1,\"a\r\n2,b\r\n3,c" << false << QStringList{"1,\"a", "2,b", "3,c"};
    QTest::newRow("tab file") << "1\t\"a\r\nb\"\r\n2\tc" << true << QStringList{"1\t\"a\r\nb\"", "2\tc"};
}

void TestImport::recordsSplitOutsideQuotes() {
    QFETCH(QString, text);
    QFETCH(bool, tab);
    QTEST(ImportRecordLines(text, 0, ImportSeparator(tab ? 1 : 0)), "records");
}

void TestImport::dataFileEncodings_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");
    const int ok = int(ImportFileStatus::Ok);
    const int notText = int(ImportFileStatus::NotText);
    const QString mueller = QString::fromUtf8("1,M\u00FCller,\u20AC5\r\n");
    // The literals are cut before the 5 because a hex escape in C++ takes in every hex digit that
    // follows: \xAC5 would be read as one number. The same goes for the 1 after the byte-order
    // mark. The mark itself must not show up in the text.
    QTest::newRow("UTF-8 with byte-order mark") << QByteArray("\xEF\xBB\xBF"
                                                              "1,M\xC3\xBCller,\xE2\x82\xAC"
                                                              "5\r\n")
                                                << ok << mueller;
    QTest::newRow("UTF-8 without mark") << QByteArray("1,M\xC3\xBCller,\xE2\x82\xAC"
                                                      "5\r\n")
                                        << ok << mueller;
    QTest::newRow("Windows-1252") << QByteArray("1,M\xFCller,\x80"
                                                "5\r\n")
                                  << ok << mueller;
    // A byte sequence that merely looks like UTF-8 in part is still Windows-1252 as a whole.
    QTest::newRow("Windows-1252 with a UTF-8 look-alike")
        << QByteArray("\xC3\xBC\xFC") << ok << QString::fromUtf8("\u00C3\u00BC\u00FC");
    QTest::newRow("ASCII") << QByteArray("1,Lee\r\n") << ok << "1,Lee\r\n";
    // A final 0x1A is accepted and stays in the text, unlike the 0x02 in the last row, which makes
    // the file count as not text.
    QTest::newRow("old end-of-file mark") << QByteArray("1,Lee\r\n\x1A") << ok << "1,Lee\r\n\x1A";
    QTest::newRow("empty") << QByteArray() << ok << "";
    // Bytes is needed for the rows with NULs inside. Passed as a plain literal, this one would end
    // at its first NUL.
    QTest::newRow("picture") << Bytes("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\0\x10\0\0\0\x10\x08\x06\0\0\0") << notText
                             << "";
    QTest::newRow("spreadsheet") << Bytes("PK\x03\x04\x14\0\x06\0\x08\0\0\0!\0[Content_Types].xml") << notText << "";
    QTest::newRow("NUL in a text") << Bytes("1,Lee\r\n2,K\0m\r\n") << notText << "";
    QTest::newRow("control byte in a text") << QByteArray("1,Lee\x02\r\n") << notText << "";
}

void TestImport::dataFileEncodings() {
    QFETCH(QByteArray, bytes);
    const QString name = env.Home() + "/data.csv";
    QVERIFY(WriteBytes(name, bytes));
    QFETCH(int, status);
    // The variable starts with a value no row expects. The rows with NotText expect an empty text,
    // so they also prove that a refused file leaves no old content behind.
    QString text = "stale";
    QCOMPARE(int(ReadImportDataFile(name, text)), status);
    QTEST(text, "text");
    // A missing file has a status of its own, so the caller can tell it from a file that was read
    // but is not text.
    QCOMPARE(int(ReadImportDataFile(env.Home() + "/no such file.csv", text)), int(ImportFileStatus::Unreadable));
}

void TestImport::nameUses_data() {
    QTest::addColumn<QString>("use");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    // The competitor starts as "Old" "Name".
    QTest::newRow("First keeps a leading blank") << "First"
                                                 << " John"
                                                 << " John"
                                                 << "Name";
    // The split is at the first blank, wherever it is. For " John" that is position 0, so the
    // first name becomes empty and replaces "Old", and John lands in the last name.
    QTest::newRow("First Last at a leading blank") << "First Last"
                                                   << " John"
                                                   << ""
                                                   << "John";
    QTest::newRow("First Last") << "First Last"
                                << "Mary Ann Lee"
                                << "Mary"
                                << "Ann Lee";
    // Without a blank there is just one name, and it goes to the part named first in the use. The
    // other part keeps its old value and is not cleared.
    QTest::newRow("First Last without a blank") << "First Last"
                                                << "Cher"
                                                << "Cher"
                                                << "Name";
    // Again the first blank decides: Lee is the last name, and everything after it, "Mary Ann", is
    // the first name.
    QTest::newRow("Last First") << "Last First"
                                << "Lee Mary Ann"
                                << "Mary Ann"
                                << "Lee";
    QTest::newRow("Last First without a blank") << "Last First"
                                                << "Lee"
                                                << "Old"
                                                << "Lee";
    // The use is matched without its outer blanks, while the field text of "First" above keeps its
    // own.
    QTest::newRow("Last") << " Last "
                          << "Brown"
                          << "Old"
                          << "Brown";
    // A use that is not known changes nothing in the competitor and raises no error.
    QTest::newRow("unknown use") << "Nickname"
                                 << "Bo"
                                 << "Old"
                                 << "Name";
}

void TestImport::nameUses() {
    QFETCH(QString, use);
    QFETCH(QString, field);
    CompType comp;
    comp.FirstName = "Old";
    comp.LastName = "Name";
    ApplyImportField(comp, use, field);
    QTEST(comp.FirstName, "first");
    QTEST(comp.LastName, "last");
}

// The first letter alone decides, in either case: w, l and f give F, m gives M. The "?" in the
// other rows is the value the test puts in beforehand.
void TestImport::gender_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("gender");
    QTest::newRow("w") << "woman"
                       << "F";
    QTest::newRow("L") << "Ladies"
                       << "F";
    QTest::newRow("f") << "f"
                       << "F";
    QTest::newRow("m") << "men"
                       << "M";
    QTest::newRow("other") << "X"
                           << "?";
    // The field is not trimmed before its first letter is read, so a leading blank hides the M.
    QTest::newRow("blank first") << " M"
                                 << "?";
    QTest::newRow("empty") << ""
                           << "?";
}

void TestImport::gender() {
    QFETCH(QString, field);
    CompType comp;
    comp.Gender = "?";
    ApplyImportField(comp, "Gender", field);
    QTEST(comp.Gender, "gender");
}

void TestImport::otherFieldUses() {
    // The use for a custom field includes the heading from the race header, as in "Custom 3
    // (Shirt)" below, so the heading is set before the fields are applied.
    RaceHeader.Custom3Edit = "Shirt";
    CompType comp;
    // Trimming depends on the use: Class and Team lose their outer blanks, whereas the custom
    // field and the member number keep them.
    ApplyImportField(comp, "Class", " U14 ");
    ApplyImportField(comp, "Team", " Red Team ");
    ApplyImportField(comp, "Initial", "Quincy");
    ApplyImportField(comp, "Age", "17");
    ApplyImportField(comp, "Custom 3 (Shirt)", " L ");
    ApplyImportField(comp, "Custom 4", "kept as stored");
    ApplyImportField(comp, "City", "Aspen");
    ApplyImportField(comp, "Member#", " 123 ");
    ApplyImportField(comp, "Bib", "99");
    QCOMPARE(comp.Class, QStringLiteral("U14"));
    QCOMPARE(comp.Team, QStringLiteral("Red Team"));
    QCOMPARE(comp.Initial, QChar('Q'));
    QCOMPARE(comp.Age, 17);
    QCOMPARE(comp.Custom[3], QStringLiteral(" L "));
    QCOMPARE(comp.Custom[4], QStringLiteral("kept as stored"));
    QCOMPARE(comp.AddressData.City, QStringLiteral("Aspen"));
    QCOMPARE(comp.Member, QStringLiteral(" 123 "));
    QVERIFY(comp.Bib.isEmpty()); // the bib is taken by the import, never by the field step
    // An empty field does not wipe the initial; the Q taken from "Quincy" stays.
    ApplyImportField(comp, "Initial", "");
    QCOMPARE(comp.Initial, QChar('Q'));
}

void TestImport::resultColumnsAddRuns() {
    RaceHeader.RaceTypeRadio = 0;
    CompType comp;
    // Uses and fields are paired by position, and each result column with content adds a run of
    // its own. Five columns give four runs here because the third field is blank; the runs after
    // it move up and leave no gap.
    ApplyImportColumns(comp, {"Result", "Result", "Result", "Crs 1 Result (Red)", "Crs 2 Result (Blue)"},
                       {"1:02.50", "DNF", "  ", "61.5", "DSQ"});
    QCOMPARE(int(comp.Times.size()), 4);
    QCOMPARE(comp.Times[0].Status, StatusFinished);
    // Times are in milliseconds: 1:02.50 is 62.5 seconds, hence 62500. Just the difference is
    // checked, since a result column gives a duration and no time of day.
    QCOMPARE(comp.Times[0].Finish - comp.Times[0].Start, 62500);
    QCOMPARE(comp.Times[1].Status, StatusDNF);
    QCOMPARE(comp.Times[2].Course, 0); // "Crs 1 Result" goes to course 1 in a single course race too
    QCOMPARE(comp.Times[2].Finish - comp.Times[2].Start, 61500);
    // Courses count from 0 in the run but from 1 in the use, so "Crs 2" is course 1.
    QCOMPARE(comp.Times[3].Course, 1);
    QCOMPARE(comp.Times[3].Status, StatusDSQ);
    // Applying columns also has to leave a non-zero change stamp on the competitor.
    QVERIFY(comp.ChangeStamp != 0);
}

void TestImport::timeOfDayColumns_data() {
    QTest::addColumn<QStringList>("uses");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<int>("status");
    QTest::newRow("start then finish") << QStringList{"Start TOD", "Finish TOD"} << QStringList{"09:00:00", "09:01:02"}
                                       << int(StatusFinished);
    // The columns may come in either order, so the status cannot be settled when the finish is
    // read: at that moment the start may still be to come.
    QTest::newRow("finish then start") << QStringList{"Finish TOD", "Start TOD"} << QStringList{"09:01:02", "09:00:00"}
                                       << int(StatusFinished);
    QTest::newRow("no finish") << QStringList{"Start TOD", "Finish TOD"} << QStringList{"09:00:00", ""}
                               << int(StatusNone);
    // A finish earlier than the start does not count as a finished run. The run exists all the
    // same, but its status stays none.
    QTest::newRow("finish before start") << QStringList{"Start TOD", "Finish TOD"}
                                         << QStringList{"09:00:00", "08:59:00"} << int(StatusNone);
    QTest::newRow("not a time") << QStringList{"Start TOD", "Finish TOD"} << QStringList{"soon", "09:01:02"}
                                << int(StatusNone);
}

void TestImport::timeOfDayColumns() {
    QFETCH(QStringList, uses);
    QFETCH(QStringList, fields);
    CompType comp;
    ApplyImportColumns(comp, uses, fields);
    // Start and finish fill one run between them, unlike result columns, which add a run each.
    // Even the rows with a missing or unreadable time end up with exactly one run.
    QCOMPARE(int(comp.Times.size()), 1);
    QTEST(int(comp.Times[0].Status), "status");
    // The other time uses fill the same first run.
    ApplyImportColumns(comp, {"Assigned Start", "Intermediate 10 TOD", "Intermediate 1 TOD"},
                       {"8:59:30", "9:00:30.5", "x"});
    QCOMPARE(int(comp.Times.size()), 1);
    // The time of day is kept as milliseconds since midnight: 8:59:30 is 32370 seconds, so
    // 32370000. The hour may have one digit.
    QCOMPARE(comp.Times[0].AssignedStart, (8 * 3600 + 59 * 60 + 30) * 1000);
    // The number in the use is the index in Int, so "Intermediate 10" must not be taken for
    // "Intermediate 1". 9:00:30.5 is 32430500; the "x" for number 1 is no time and leaves 0 there.
    QCOMPARE(comp.Times[0].Int[10], (9 * 3600 + 30) * 1000 + 500);
    QCOMPARE(comp.Times[0].Int[1], 0);
}

void TestImport::duplicatesRules_data() {
    QTest::addColumn<int>("overwrite");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<int>("runs");
    QTest::addColumn<QString>("summary");
    // Each row states what is left of a racer who had a last name and one run, neither of which is
    // in the file. Don't overwrite keeps everything, update changes just the imported first name,
    // and replace starts from an empty competitor, so the last name and the run are gone.
    QTest::newRow("don't overwrite") << ImportDontOverwrite << "Ann"
                                     << "Old" << 1 << "1 competitor imported\r1 duplicate not imported";
    QTest::newRow("update") << ImportUpdate << "Anna"
                            << "Old" << 1 << "1 new competitor imported\r1 duplicate updated";
    QTest::newRow("replace") << ImportReplace << "Anna"
                             << "" << 0 << "1 new competitor imported\r1 duplicate replaced";
}

void TestImport::duplicatesRules() {
    QFETCH(int, overwrite);
    const int slot = AddNamedRacer("a7", "Ann", "Old");
    Race.Comp[slot].Team = "Old team";
    AddTimeEntry(Race.Comp[slot]);
    DialogScript dialogs;
    // The bib " A7 " has to find "a7": outer blanks and case do not count in the search. The
    // second record has a new bib, so each rule is tried with one duplicate and one new racer.
    const ImportResult result = ImportRecords({" A7 ,Anna", "8,Ben"}, QChar(','), overwrite, {"Bib", "First"});
    QVERIFY(result.Completed);
    QCOMPARE(Race.NumComps, 2);
    QCOMPARE(result.NewRecords, 1);
    QCOMPARE(result.Duplicates, 1);
    const CompType& found = Race.Comp[slot];
    QTEST(found.FirstName, "first");
    QTEST(found.LastName, "last");
    QTEST(int(found.Times.size()), "runs");
    // An update keeps the bib as it was stored. A replace takes it from the file, trimmed but in
    // the file's spelling.
    QCOMPARE(found.Bib, overwrite == ImportReplace ? QStringLiteral("A7") : QStringLiteral("a7"));
    QCOMPARE(Race.Comp[2].Bib, QStringLiteral("8"));
    QCOMPARE(Race.Comp[2].FirstName, QStringLiteral("Ben"));
    QTEST(ImportSummaryText(overwrite, result.NewRecords, result.Duplicates), "summary");
    QCOMPARE(int(dialogs.Seen().size()), 0);
}

void TestImport::withoutBibColumnEveryLineIsNew() {
    AddNamedRacer("1", "Ann", "Old");
    DialogScript dialogs;
    // One answer is scripted for three records: the question belongs to the import as a whole, not
    // to each line.
    dialogs.Answer(mrOk, "A column for 'Bib' was not defined.\r\rA new entry will be created");
    const ImportResult result =
        ImportRecords({"1,Ann", "1,Ann", ",,"}, QChar(','), ImportDontOverwrite, {"--", "First"});
    QVERIFY(result.Completed);
    // With no bib there is nothing to compare, so the two equal lines both become racers, next to
    // the Ann already there. Even ",," counts, though its fields are empty: three new entries plus
    // one old give four.
    QCOMPARE(result.NewRecords, 3);
    QCOMPARE(result.Duplicates, 0);
    QCOMPARE(Race.NumComps, 4);
    QVERIFY(Race.Comp[2].Bib.isEmpty());
    QCOMPARE(Race.Comp[3].FirstName, QStringLiteral("Ann"));
    QCOMPARE(dialogs.Pending(), 0);
}

void TestImport::cancelAtBibQuestionImportsNothing() {
    DialogScript dialogs;
    dialogs.Answer(mrCancel, "A column for 'Bib' was not defined.");
    const ImportResult result = ImportRecords({"Ann", "Ben"}, QChar(','), ImportUpdate, {"First"});
    // Cancel is told through Completed, which the caller has to check before it shows a summary.
    // No racer may have been added by then.
    QVERIFY(!result.Completed);
    QCOMPARE(Race.NumComps, 0);
}

void TestImport::the5001stRacerIsRefused() {
    // The list is filled directly up to one below the limit, leaving room for exactly one new
    // racer. The bibs have to be there because the import looks for duplicates by bib.
    for (int i = 1; i <= MaxRacers - 1; ++i) {
        Race.Comp[i].Bib = QString::number(i);
    }
    Race.NumComps = MaxRacers - 1;
    // The limit is told while the list operation is still held: no automatic save in the middle of an import.
    QStringList seen;
    bool operationHeld = false;
    // A handler of its own is used in place of DialogScript because the test has to look at the
    // list operation at the very moment the message appears. After the import has returned, that
    // state is gone.
    const DialogHandler previous = SetDialogHandler([&](const DialogRequest& request) -> DialogReply {
        seen << (request.type == mtError ? "error: " : "") + request.text;
        operationHeld = TListOperation::InProgress();
        return DialogReply{mrOk, {}};
    });
    // A duplicate at the limit is still updated; the second new racer is refused and the import stops there.
    const ImportResult result =
        ImportRecords({"new1,A", "3,Updated", "new2,B", "4,Not reached"}, QChar(','), ImportUpdate, {"Bib", "First"});
    QVERIFY(result.Completed);
    // Reaching the limit is not the same as a cancel: Completed is true as well, and the records
    // imported before the limit stay in the race.
    QVERIFY(result.LimitReached);
    QCOMPARE(Race.NumComps, MaxRacers);
    QCOMPARE(Race.Comp[MaxRacers].Bib, QStringLiteral("new1"));
    QCOMPARE(Race.Comp[3].FirstName, QStringLiteral("Updated"));
    // Bib 4 exists, so its record would have been an update and needed no room. It is left out
    // because the import ends at the refused racer and does not just skip it.
    QVERIFY(Race.Comp[4].FirstName.isEmpty());
    SetDialogHandler(previous);
    QCOMPARE(seen, QStringList{"error: Import not completed\r\rCan't have more than 5000Competitors!"});
    QVERIFY(operationHeld);
    QVERIFY(!TListOperation::InProgress());
}

void TestImport::forerunnersTwice() {
    AddNamedRacer("7", "Ann", "Old");
    DialogScript dialogs;
    const QStringList records{"F1,Fore", "8,Ben", "f2,Fay"};
    const QStringList uses{"Bib", "First"};
    ImportResult result = ImportRecords(records, QChar(','), ImportDontOverwrite, uses);
    // Forerunners count as new records in the result although they do not count in NumComps: F1, 8
    // and f2 make three, while the race has two racers, Ann and Ben.
    QCOMPARE(result.NewRecords, 3);
    QCOMPARE(result.Duplicates, 0);
    // The forerunners take the forerunner slots from the top down and are no racers.
    QCOMPARE(Race.NumComps, 2);
    QCOMPARE(Race.Comp[MaxCompSlots].Bib, QStringLiteral("F1"));
    QCOMPARE(Race.Comp[MaxCompSlots].FirstName, QStringLiteral("Fore"));
    QCOMPARE(Race.Comp[MaxCompSlots - 1].Bib, QStringLiteral("f2"));
    int slot = 0;
    // The search covers the forerunner slots too and ignores case, so "f1" finds the "F1" in the
    // top slot. The second import below relies on this to recognise its duplicates.
    QVERIFY(FindCompetitor("f1", slot));
    QCOMPARE(slot, MaxCompSlots);

    // Again: every record is found, so nothing is added.
    result = ImportRecords({"f1,Fiona", "8,Ben", "F2,Fay"}, QChar(','), ImportUpdate, uses);
    QCOMPARE(result.NewRecords, 0);
    QCOMPARE(result.Duplicates, 3);
    QCOMPARE(Race.NumComps, 2);
    QCOMPARE(Race.Comp[MaxCompSlots].FirstName, QStringLiteral("Fiona"));
    // The third slot from the top is still empty, so neither forerunner was added a second time
    // under its other spelling.
    QVERIFY(Race.Comp[MaxCompSlots - 2].Bib.isEmpty());
    QVERIFY(dialogs.Seen().isEmpty());
}

void TestImport::the51stForerunnerIsRefused() {
    // Forerunner k sits at MaxCompSlots + 1 - k, from the top slot down, the same places an import
    // would give them. F3 is therefore at MaxCompSlots - 2, which is where its new name is looked
    // up below.
    for (int k = 1; k <= MaxForerunners; ++k)
        Race.Comp[MaxCompSlots + 1 - k].Bib = "F" + QString::number(k);
    DialogScript dialogs;
    dialogs.Answer(mrOk, "Import not completed\r\rMaximum number of forerunners exceeded (50)");
    const ImportResult result =
        ImportRecords({"F3,Known", "F51,New", "9,Not reached"}, QChar(','), ImportUpdate, {"Bib", "First"});
    QVERIFY(result.LimitReached);
    // F3 is known and is updated even though the slots are full. F51 is refused and counts as
    // neither new nor duplicate, and the ordinary racer 9 after it is not reached.
    QCOMPARE(result.Duplicates, 1);
    QCOMPARE(result.NewRecords, 0);
    QCOMPARE(Race.NumComps, 0);
    QCOMPARE(Race.Comp[MaxCompSlots - 2].FirstName, QStringLiteral("Known"));
    QCOMPARE(dialogs.Pending(), 0);
}

void TestImport::exportImportRoundTrip_data() {
    QTest::addColumn<int>("delimiter");
    QTest::addColumn<bool>("quoted");
    // The rows without quoting matter as much as the others: the values below contain separators,
    // quotes and line breaks, and they must come back unchanged with that option off too.
    QTest::newRow("comma") << 0 << false;
    QTest::newRow("comma, quoted") << 0 << true;
    QTest::newRow("tab") << 1 << false;
    QTest::newRow("tab, quoted") << 1 << true;
}

void TestImport::exportImportRoundTrip() {
    QFETCH(int, delimiter);
    QFETCH(bool, quoted);
    RaceHeader.TeamUsed = true;
    RaceHeader.CityUsed = true;
    // Each name tries one thing that could break a record: a comma, quotes, a line break, a tab
    // and a lone quote. The last is plain, for comparison.
    const QStringList firsts{"Lee, Jr", "Ann \"Ace\"", "two\r\nlines", "tab\there", "\"", "Plain"};
    for (int k = 0; k < firsts.size(); ++k) {
        const int slot = AddNamedRacer(QString::number(k + 1), firsts[k], "Last " + QString::number(k + 1));
        // Every other team is empty, so an empty field in the middle of a record has to keep its
        // place. The city has a line break in every record, so records and lines of the file never
        // match one to one.
        Race.Comp[slot].Team = k % 2 ? "A, B" : "";
        Race.Comp[slot].AddressData.City = "line\nfeed";
    }
    ExportLayout layout;
    layout.Columns = QStringList{"Bib", "First", "Team", "City", "Last"};
    layout.Delimiter = delimiter;
    layout.Quoted = quoted;
    layout.Header = true;
    const QString name = env.Home() + "/round trip.csv";
    QString error;
    QVERIFY2(WriteExportTextFile(name, ExportFileLines(layout, 1, Race.NumComps), error), qPrintable(error));
    const int count = Race.NumComps;
    // The racers are copied before the race is cleared; the comparison at the end needs them. The
    // list counts from 0 and the slots from 1, hence slot - 1 there.
    QList<CompType> before;
    for (int slot = 1; slot <= count; ++slot)
        before << Race.Comp[slot];
    ClearRace(Race);

    QString text;
    QCOMPARE(int(ReadImportDataFile(name, text)), int(ImportFileStatus::Ok));
    const QChar separator = ImportSeparator(delimiter);
    // The 1 skips the heading line that layout.Header put at the top. Without it the headings
    // would be imported as a racer.
    const QStringList records = ImportRecordLines(text, 1, separator);
    // The count has to match the racers although each of them takes several lines in the file. A
    // line break taken for the end of a record would show here first.
    QCOMPARE(int(records.size()), count);
    QCOMPARE(ImportColumnCount(records, separator), 5);
    DialogScript dialogs;
    const ImportResult result =
        ImportRecords(records, separator, ImportDontOverwrite, {"Bib", "First", "Team", "City", "Last"});
    QCOMPARE(result.NewRecords, count);
    for (int slot = 1; slot <= count; ++slot) {
        QCOMPARE(Race.Comp[slot].Bib, before[slot - 1].Bib);
        QCOMPARE(Race.Comp[slot].FirstName, before[slot - 1].FirstName);
        QCOMPARE(Race.Comp[slot].Team, before[slot - 1].Team);
        QCOMPARE(Race.Comp[slot].AddressData.City, before[slot - 1].AddressData.City);
        QCOMPARE(Race.Comp[slot].LastName, before[slot - 1].LastName);
    }
}

void TestImport::summary_data() {
    QTest::addColumn<int>("overwrite");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("d");
    QTest::addColumn<QString>("text");
    // Zero takes the plural, like any number but one; the singular texts are in the table of
    // duplicatesRules. The two sentences are parted by a lone carriage return.
    QTest::newRow("none new") << ImportUpdate << 0 << 2 << "0 new competitors imported\r2 duplicates updated";
    QTest::newRow("plural") << ImportDontOverwrite << 5 << 0 << "5 competitors imported\r0 duplicates not imported";
}

void TestImport::summary() {
    QFETCH(int, overwrite);
    QFETCH(int, n);
    QFETCH(int, d);
    QTEST(ImportSummaryText(overwrite, n, d), "text");
}

void TestImport::storageNames() {
    RaceHeader.Custom2Edit = "Shoe size";
    // The heading of a custom field belongs to the race, so just "Custom 2" is stored and the
    // current heading is put back on reading. The "(Red)" of a course result is a fixed part of
    // its name and stays.
    QCOMPARE(ImportStorageName("  Custom 2 (Shoe size) "), QStringLiteral("Custom 2"));
    QCOMPARE(ImportStorageName(" Crs 1 Result (Red) "), QStringLiteral("Crs 1 Result (Red)"));
    QCOMPARE(ImportUseFromStorage("Custom 2"), QStringLiteral("Custom 2 (Shoe size)"));
    QCOMPARE(ImportUseFromStorage("Crs 2 Result (Blue)"), QStringLiteral("Crs 2 Result (Blue)"));
    ImportType options;
    options.ColumnUse = {"Bib", "Custom 2"};
    // Columns count from 1 here, so 2 is the second entry of the list. A column past its end gives
    // "--", the use for a column that is not imported.
    QCOMPARE(ImportColumnUse(options, 2), QStringLiteral("Custom 2 (Shoe size)"));
    QCOMPARE(ImportColumnUse(options, 3), QStringLiteral("--"));

    RaceHeader.RaceTypeRadio = 1;
    RaceHeader.GenderUsed = true;
    RaceHeader.Custom2Used = true;
    // The list follows the race header: with RaceTypeRadio at 1 the two course results replace the
    // plain "Result", and optional fields such as gender appear just when they are in use. City
    // was not switched on, so it is missing.
    const QStringList dual = FieldDefineGetPickList();
    QVERIFY(dual.contains("Crs 1 Result (Red)") && dual.contains("Crs 2 Result (Blue)"));
    QVERIFY(!dual.contains("Result"));
    QVERIFY(dual.contains("Gender") && dual.contains("Custom 2 (Shoe size)") && !dual.contains("City"));
    QCOMPARE(dual.first(), QStringLiteral("--"));
    QCOMPARE(dual.last(), QStringLiteral("Intermediate 10 TOD"));
    RaceHeader.RaceTypeRadio = 0;
    QVERIFY(FieldDefineGetPickList().contains("Result"));
}

void TestImport::settingsFileRoundTrip() {
    QDir().mkpath(ImportSettingsFolder());
    ImportType options;
    options.Delimiter = 1;
    options.LinesToIgnore = 3;
    options.Overwrite = 2;
    options.ColumnUse = {"Bib", "Custom 1", "--"};
    const QString name = ImportSettingsFolder() + "/mine.GondrelImport";
    QVERIFY(WriteImportSettingsFile(name, options));
    // The bytes are compared, not just the values read back, so the order of the elements, the
    // indents and the CR LF line ends are part of the format.
    QCOMPARE(ReadBytes(name), QByteArray("<?xml version='1.0' ?>\r\n<ImportOptions>\r\n  <Delimiter>1</Delimiter>\r\n"
                                         "  <LinesToIgnore>3</LinesToIgnore>\r\n  <Overwrite>2</Overwrite>\r\n"
                                         "  <ColumnUse>Bib</ColumnUse>\r\n  <ColumnUse>Custom 1</ColumnUse>\r\n"
                                         "  <ColumnUse>--</ColumnUse>\r\n</ImportOptions>\r\n"));
    ImportType back;
    // The list is not empty before the read. The reader has to replace it; if it only added to it,
    // "left over" would come first and the comparison would fail.
    back.ColumnUse = {"left over"};
    QVERIFY(ReadImportSettingsFile(name, back));
    QCOMPARE(back, options);
    QVERIFY(!ReadImportSettingsFile(ImportSettingsFolder() + "/missing.GondrelImport", back));
}

void TestImport::settingsFileReaderSkipsAndTrims() {
    QDir().mkpath(ImportSettingsFolder());
    const QString name = ImportSettingsFolder() + "/edited.GondrelImport";
    // The text tries the reader's limits together: options before and after the block, a use that
    // is not known, an unknown element, blanks around a value and plain LF line ends. None of
    // these makes the read fail.
    QVERIFY(WriteBytes(name,
                       "<Overwrite>1</Overwrite>\n<?xml version='1.0' ?>\n<ImportOptions>\n<Delimiter>1</Delimiter>\n"
                       "<ColumnUse>  Bib  </ColumnUse>\n<ColumnUse>What?</ColumnUse>\n<Unknown>5</Unknown>\n"
                       "<ColumnUse>First</ColumnUse>\n</ImportOptions>\n<ColumnUse>After</ColumnUse>\n"));
    ImportType back;
    QVERIFY(ReadImportSettingsFile(name, back));
    QCOMPARE(back.Overwrite, 0); // before the block: skipped
    QCOMPARE(back.Delimiter, 1);
    // The unknown use "What?" is dropped and leaves no empty column, so "First" moves up to second
    // place. The use after the closing tag is not read.
    QCOMPARE(back.ColumnUse, (QStringList{"Bib", "First"}));
}

void TestImport::defaultSettingsFileIsWrittenOnce() {
    // The settings tests before this one have created the folder, and the default file is written
    // just when the folder does not exist.
    QDir(ImportSettingsFolder()).removeRecursively();
    EnsureDefaultImportSettings();
    const QString name = ImportSettingsFolder() + "/DOS tmg format.GondrelImport";
    ImportType back;
    QVERIFY(ReadImportSettingsFile(name, back));
    QCOMPARE(back.ColumnUse,
             (QStringList{"Bib", "Class", "Team", "First Last", "Crs 1 Result (Red)", "Crs 2 Result (Blue)", "--"}));
    QCOMPARE(back.Delimiter + back.LinesToIgnore + back.Overwrite, 0);
    // An existing folder is left alone, even without the default file.
    QFile::remove(name);
    // Someone who deletes the default file does not get it back with the next call; the existing
    // folder is the sign that it was written before.
    EnsureDefaultImportSettings();
    QVERIFY(!QFile::exists(name));
}

void TestImport::settingsFileName_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("path"); // "<folder>" stands for the settings folder; "" = no file
    QTest::newRow("plain name gets the extension") << "club"
                                                   << "<folder>/club.GondrelImport";
    QTest::newRow("plain name with extension") << "club.GondrelImport"
                                               << "<folder>/club.GondrelImport";
    QTest::newRow("full name in the folder") << "<folder>/club.GondrelImport"
                                             << "<folder>/club.GondrelImport";
    // A path to another folder is kept and just gets the extension. The settings folder is put in
    // front of plain names alone.
    QTest::newRow("full name elsewhere, the user's choice") << "/races/setup/club"
                                                            << "/races/setup/club.GondrelImport";
    // An empty name stays empty and does not become a file called just ".GondrelImport".
    QTest::newRow("empty") << ""
                           << "";
}

void TestImport::settingsFileName() {
    QFETCH(QString, chosen);
    QFETCH(QString, path);
    // The folder is filled in here and not in the table because Qt runs the _data function before
    // init, which sets DataFolder for the test.
    chosen.replace("<folder>", ImportSettingsFolder());
    path.replace("<folder>", ImportSettingsFolder());
    QCOMPARE(ImportSettingsPath(chosen), path);
}

QTEST_GUILESS_MAIN(TestImport)
#include "tst_import.moc"
