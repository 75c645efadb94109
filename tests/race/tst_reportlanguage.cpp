// The custom report language: definition lines for one competitor, the errors and their single dialog,
// competitors' own texts taken as data, lines that would break the evaluator, and a line read once and
// evaluated for a whole race giving what the line gives for each competitor.

#include "race/CustomReportLanguage.h"

#include "mainwindow/ProgramState.h"
#include "race/GeneralLib.h"
#include "race/RaceHeader.h"
#include "support/DialogScript.h"
#include "support/RaceFixtures.h"
#include "support/TestEnv.h"

#include <QtTest>

namespace {

// Gives 0 for a bib that is not in the race. The loops in these tests count slots from 1, so 0
// stands for no competitor; BuildRace writes through the result and therefore must name only bibs
// that the fixture adds.
int SlotOf(const QString& bib) {
    int slot = 0;
    return FindCompetitor(bib, slot) ? slot : 0;
}

// The timed two-run race, bib 4 with custom field 1 "7", bib 1's second run on the right course, and bib 30
// whose own texts look like definition: an apostrophe in the name, a "+" in the team, brackets and a comma in
// the class.
void BuildRace(int raceType) {
    // Starts each data row from the same state. A row of Errors leaves CustomReportDefError set,
    // and the next row expects a dialog again, which OneDialogUntilTheNextRun shows cannot happen
    // while the flag is up; the rebuild has to clear it.
    ResetProgramState();
    AddTimedRace();
    RaceHeader.RaceTypeRadio = raceType;
    Race.Comp[SlotOf("4")].Custom[1] = "7";
    // Times counts from 0, so this is run 2, and Course 1 is the right course. On a dual course
    // race bib 1 then has one run on each side: ResultL1 is 1:05.12, ResultR1 is 1:04.50 and
    // ResultL2 is empty.
    Race.Comp[SlotOf("1")].Times[1].Course = 1;
    Race.Comp[SlotOf("1")].AddressData.City = "Bend";
    const int slot = AddNamedRacer("30", "Sean", "O'Brien");
    CompType& comp = Race.Comp[slot];
    comp.Team = "A + B";
    comp.Class = "[U,1]";
    comp.AddressData.City = "Bend";
    comp.AddressData.State = "OR";
    comp.Initial = QChar('J');
    comp.Age = 14;
}

// Expands one line for one competitor and takes off the outer pair of quotes, if there is one, so
// the rows can state the bare text. Quotes further inside stay, as the row with 'it''s' shows.
QString Line(const QString& expr, const QString& bib) {
    return StripSingleQuotes(ExpandReportFields(expr, QString(), QString(), QString(), SlotOf(bib)));
}

} // namespace

class TestReportLanguage : public QObject {
    Q_OBJECT
private slots:
    void Lines_data();
    void Lines();
    void Errors_data();
    void Errors();
    void OneDialogUntilTheNextRun();
    void SplitRunNumber_data();
    void SplitRunNumber();
    void StripSingleQuotes_data();
    void StripSingleQuotes();
    void LinesThatMustNotBreakTheEvaluator_data();
    void LinesThatMustNotBreakTheEvaluator();
    void CompiledLineGivesTheSameTextForEveryCompetitor();

private:
    // As a member it is built before the first test function runs and lives until the last one is
    // done. QTEST_GUILESS_MAIN creates the application object before this class.
    TestEnv env;
};

// The values of a row must follow the order of the columns: race type, line, bib, expected text.
// Lines also demands that no row here raises an error, so lines that end in a dialog belong in
// Errors_data.
void TestReportLanguage::Lines_data() {
    QTest::addColumn<int>("raceType");
    QTest::addColumn<QString>("expr");
    QTest::addColumn<QString>("bib");
    QTest::addColumn<QString>("expected");
    const int single = RaceTypeSingleCourse;
    const int dual = RaceTypeDualCourse;
    // Texts, brackets, alignment, length and start.
    QTest::newRow("text and bib") << single << "'Bib: ' + Bib"
                                  << "30"
                                  << "Bib: 30";
    QTest::newRow("right") << single << "[Bib,R,5]"
                           << "30"
                           << "   30";
    QTest::newRow("left cut") << single << "['Hello World',L,4]"
                              << "30"
                              << "Hell";
    // The fourth part is the start position, counted from 1: from the second character on, four
    // characters are "ello". A start behind the end, as in the next row, leaves nothing, and the
    // field is filled with blanks to its length.
    QTest::newRow("start") << single << "['Hello World',L,4,2]"
                           << "30"
                           << "ello";
    QTest::newRow("start beyond end") << single << "['abc',L,3,9]"
                                      << "30"
                                      << "   ";
    // Two characters in a field of five leave three blanks: one goes to the left and the odd one
    // to the right. The small "c" also shows that the alignment letter may be in either case.
    QTest::newRow("centre odd blank right") << single << "['ab',c,5]"
                                            << "30"
                                            << " ab  ";
    // Without an alignment letter the value is neither padded nor cut, so the 5 has no effect.
    QTest::newRow("no alignment ignores length") << single << "[Bib,,5]"
                                                 << "30"
                                                 << "30";
    QTest::newRow("empty expression") << single << "[,L,10]"
                                      << "30"
                                      << "          ";
    QTest::newRow("empty line") << single << ""
                                << "30"
                                << "";
    QTest::newRow("brackets in a join") << single << "[Bib,L,4]+'|'+[Bib + '!',R,4]"
                                        << "30"
                                        << "30  | 30!";
    QTest::newRow("comma inside quotes") << single << "['a,b',R,4]"
                                         << "30"
                                         << " a,b";
    // The inner bracket has already made the field "  30", four wide. The outer L,8 does not pad
    // it to eight.
    QTest::newRow("bracket ignores the outer field") << single << "[[Bib,R,4],L,8]"
                                                     << "30"
                                                     << "  30";
    QTest::newRow("unclosed quote kept") << single << "'abc"
                                         << "30"
                                         << "'abc";
    // Sums and differences: "+" binds first, chains group from the right.
    QTest::newRow("difference chain") << single << "'10' -- '3' -- '2'"
                                      << "30"
                                      << "9";
    // The join gives "34" first, then 2 + 34 = 36. Adding from left to right would give 5 and then
    // "54". In the row above, grouping from the right makes 10 - (3 - 2) = 9, where grouping from
    // the left would give 5.
    QTest::newRow("join before sum") << single << "'2' ++ '3' + '4'"
                                     << "30"
                                     << "36";
    QTest::newRow("negative") << single << "'5' -- '8'"
                              << "30"
                              << "-3";
    // RankFinal of bib 4 is 1 and its custom field is "7", so the sum 8 stands right in five
    // places. The operator needs no blanks around it.
    QTest::newRow("sum of data") << single << "[RankFinal++Custom1,R,5]"
                                 << "4"
                                 << "    8";
    // A text that is no number counts as 0 in a sum, so this is 0 + 30, without an error.
    QTest::newRow("text is no number") << single << "'x' ++ Bib"
                                       << "30"
                                       << "30";
    // Competitor fields; the competitor's own texts come out as typed.
    QTest::newRow("apostrophe and plus as data") << single << "LastName + ' / ' + Team"
                                                 << "30"
                                                 << "O'Brien / A + B";
    // The class is five characters long and gets one blank. Its own brackets and comma must not be
    // read as a second field definition, so the value has to be kept apart from the text of the
    // line.
    QTest::newRow("brackets and comma as data") << single << "[Class,L,6]+'|'"
                                                << "30"
                                                << "[U,1] |";
    QTest::newRow("full name") << single << "FullName"
                               << "30"
                               << "Sean J O'Brien";
    QTest::newRow("city and state") << single << "CityState"
                                    << "30"
                                    << "Bend, OR";
    // Bib 1 has a city but no state, and the comma between them is then left out too.
    QTest::newRow("city alone") << single << "CityState"
                                << "1"
                                << "Bend";
    QTest::newRow("initial and age") << single << "Initial + Age"
                                     << "30"
                                     << "J14";
    QTest::newRow("age 0 empty") << single << "'<' + Age + '>'"
                                 << "1"
                                 << "<>";
    QTest::newRow("any case") << single << "bIb + cLaSs"
                              << "1"
                              << "1U16";
    // Header names.
    QTest::newRow("race type") << single << "RaceType"
                               << "1"
                               << "Single Course";
    QTest::newRow("race type dual") << dual << "RaceType"
                                    << "1"
                                    << "Dual Course";
    QTest::newRow("header lines") << single << "Header1 + '/' + Header2 + '/' + Header3"
                                  << "1"
                                  << "Spring Cup Slalom//Pine Ridge";
    QTest::newRow("page number") << single << "'Page ' + PageNumber"
                                 << "1"
                                 << "Page 1";
    // Runs: run 1 is 62.95 (bib 4), 63.40 (2), 64.62 (7), 65.12 (1), 67.77 (3); finals 126.06 (4), 129.42 (2),
    // 129.62 for bibs 1 and 7 (a shared third place).
    QTest::newRow("result") << single << "Result1"
                            << "1"
                            << "1:05.12";
    QTest::newRow("rank") << single << "Rank1"
                          << "1"
                          << "4";
    // The run digit is taken out of the name wherever it stands, so both spellings become the same
    // name. Bib 1 is third in its class but fourth overall, which tells this row from the next
    // one.
    QTest::newRow("rank anywhere in the name") << single << "RankClass1 + '/' + Rank1Class"
                                               << "1"
                                               << "3/3";
    QTest::newRow("rank overall") << single << "Rank1Overall"
                                  << "1"
                                  << "4";
    QTest::newRow("rank in brackets") << single << "(Rank1)"
                                      << "4"
                                      << "(1)";
    // The parentheses belong to the rank: without a rank they vanish with it, and the field is
    // four plain blanks instead of "()".
    QTest::newRow("no rank: blank field") << single << "[(Rank1),R,4]+'|'"
                                          << "6"
                                          << "    |";
    QTest::newRow("no rank: empty") << single << "'<' + Rank1 + '>'"
                                    << "6"
                                    << "<>";
    QTest::newRow("ordinal") << single << "Rank1Text + ' ' + RankFinalText"
                             << "2"
                             << "2nd 2nd";
    // The two places are joined as text, 3 and 3, not added. Bibs 1 and 7 both have 129.62, and so
    // share place 3.
    QTest::newRow("shared place") << single << "RankTotal + RankFinal"
                                  << "7"
                                  << "33";
    QTest::newRow("final result") << single << "ResultFinal + '|' + ResultTotal"
                                  << "4"
                                  << "2:06.06|2:06.06";
    QTest::newRow("dnf") << single << "Result2"
                         << "3"
                         << "DNF";
    // Bib 1 needed 65.12 and the best of its class, bib 2, 63.40, which leaves 1.72. Bib 4 was
    // faster still but is in another class; against it the overall row gets 65.12 - 62.95 = 2.17,
    // shown in whole seconds as ":02".
    QTest::newRow("time back in class") << single << "TimeBack1Class"
                                        << "1"
                                        << "1.72";
    QTest::newRow("time back leader") << single << "'<' + TimeBack1Class + '>'"
                                      << "2"
                                      << "<>";
    QTest::newRow("time back overall whole") << single << "TimeBack1OverallSeconds"
                                             << "1"
                                             << ":02";
    // A run that does not exist is an empty value, not an error, so the column keeps its width and
    // what follows stays aligned.
    QTest::newRow("assigned start of a missing run") << single << "[AssignedStart3Seconds,L,6]+'|'"
                                                     << "1"
                                                     << "      |";
    QTest::newRow("speed of a missing run") << single << "[Speed11,L,4]+'|'"
                                            << "6"
                                            << "    |";
    QTest::newRow("split without intermediates") << single << "'<' + Time1S10 + Place1S12 + '>'"
                                                 << "1"
                                                 << "<>";
    QTest::newRow("team texts off") << single << "'<' + TeamScore + TeamTotal + TeamRank + '>'"
                                    << "1"
                                    << "<>";
    // Courses: on a dual course race run n is the n-th run on the course.
    QTest::newRow("left and right") << dual << "ResultL1 + '|' + ResultR1 + '|' + ResultL2 + '|'"
                                    << "1"
                                    << "1:05.12|1:04.50||";
    // On a single course the run number is the place of the entry in the list, whatever its Course
    // says: bib 1's second run still counts as run 2 here.
    QTest::newRow("single: entries") << single << "Result1 + '|' + Result2"
                                     << "1"
                                     << "1:05.12|1:04.50";
}

void TestReportLanguage::Lines() {
    QFETCH(int, raceType);
    QFETCH(QString, expr);
    QFETCH(QString, bib);
    QFETCH(QString, expected);
    BuildRace(raceType);
    DialogScript script;
    QCOMPARE(Line(expr, bib), expected);
    QVERIFY(!CustomReportDefError);
    // The script is created before the line is evaluated, so a dialog raised on the way would be
    // recorded and fail the row, even if the text came out right.
    QCOMPARE(script.Seen().size(), 0);
}

// The dialog column holds a part of the message, not all of it: "Comma Expected" alone is enough
// in OneDialogUntilTheNextRun.
void TestReportLanguage::Errors_data() {
    QTest::addColumn<QString>("expr");
    QTest::addColumn<QString>("dialog");
    QTest::newRow("no comma") << "[Bib]"
                              << "Comma Expected in []\r\rBib\r\r";
    // The message shows "30" where the missing comma above shows "Bib": the value is already
    // worked out when length and alignment are checked, while the comma is looked for in the raw
    // text.
    QTest::newRow("no length") << "[Bib,R]"
                               << "Length of Text outside of range of 1 to 200\r\r30,R,\r\r";
    // One above the upper limit of 200, so the limit itself is tested and not just some large
    // number.
    QTest::newRow("length 201") << "[Bib,L,201]"
                                << "Length of Text outside of range of 1 to 200\r\r30,L,201";
    QTest::newRow("justification") << "[Bib,X,5]"
                                   << "Justification must be L, R or C\r\r30,X,5\r\r";
    QTest::newRow("no closing bracket") << "[Bib,R,5"
                                        << "']' Expected in Report Definition\r\r[Bib,R,5\r\r";
    QTest::newRow("bare number") << "5"
                                 << "Invalid Text in Report Definition\r\r5\r\r";
    // Time1S10 in Lines is a known name that merely has no value and gives an empty text. With run
    // 3 the name itself is unknown, and that is an error.
    QTest::newRow("unknown split run") << "Time3S10"
                                       << "Invalid Text in Report Definition\r\rTime3S10";
    // Only the part that failed is quoted in the message, not the whole line.
    QTest::newRow("unknown name in a join") << "Bib + Nmae"
                                            << "Invalid Text in Report Definition\r\rNmae\r\r";
    QTest::newRow("names section and line") << "Bib + ,"
                                            << "\r\rFrom Competitor Line(s) Line 2";
}

void TestReportLanguage::Errors() {
    QFETCH(QString, expr);
    QFETCH(QString, dialog);
    BuildRace(RaceTypeSingleCourse);
    // These two only tell the message where the line came from; the last row of Errors_data looks
    // for them.
    CustomReportSection = "Competitor Line(s)";
    CustomReportLine = 2;
    DialogScript script;
    // The answer must be waiting before Line is called, because the dialog comes up during the
    // evaluation.
    script.Answer(mrOk, dialog);
    // One bad part empties the whole line: "Bib + Nmae" does not give the "30" that could be
    // worked out.
    QCOMPARE(Line(expr, "30"), QString());
    QVERIFY(CustomReportDefError);
    QCOMPARE(script.Seen().size(), 1);
    QCOMPARE(script.Seen().front().type, mtError);
}

// CustomReportDefError acts as a latch. Once the first error has set it, even the correct line
// "Bib" gives an empty text, and the second faulty line opens no further dialog, so a report over
// many competitors asks the user once.
void TestReportLanguage::OneDialogUntilTheNextRun() {
    BuildRace(RaceTypeSingleCourse);
    DialogScript script;
    script.Answer(mrOk, "Comma Expected");
    QCOMPARE(Line("[Bib]", "1"), QString());
    QCOMPARE(Line("Bib", "1"), QString());
    QCOMPARE(Line("[Bib,X,3]", "1"), QString());
    QCOMPARE(script.Seen().size(), 1);
    CustomReportDefError = false; // what a report run does first
    QCOMPARE(Line("Bib", "1"), QString("1"));
}

void TestReportLanguage::SplitRunNumber_data() {
    QTest::addColumn<QString>("expr");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("course");
    QTest::addColumn<int>("run");
    QTest::newRow("right course") << "ResultR2"
                                  << "RESULT" << 2 << 2;
    QTest::newRow("left course") << "ResultL3"
                                 << "RESULT" << 1 << 3;
    // What stands before and after the digit is joined again, in capitals. Without an L or R
    // before the digit the course is 1.
    QTest::newRow("digit inside") << "Rank1Class"
                                  << "RANKCLASS" << 1 << 1;
    // The digits are tried from 1 upwards, not from left to right: the 1 is taken as the run, and
    // the 3 stays in the name.
    QTest::newRow("lowest digit first") << "Result31"
                                        << "RESULT3" << 1 << 1;
    // 0 is not taken for a run digit; it stays in the name, and run 0 means that none was found.
    QTest::newRow("no zero") << "Result0"
                             << "RESULT0" << 1 << 0;
}

void TestReportLanguage::SplitRunNumber() {
    QFETCH(QString, expr);
    // The test function has the same name and hides the free function inside the class, so the
    // leading :: is needed. The same holds for StripSingleQuotes.
    const SplitRunName split = ::SplitRunNumber(expr);
    QTEST(split.Name, "name");
    QTEST(split.Course, "course");
    QTEST(split.Run, "run");
}

void TestReportLanguage::StripSingleQuotes_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("quoted") << "'abc'"
                            << "abc";
    QTest::newRow("empty quotes") << "''"
                                  << "";
    // The single character is both first and last, so a pair needs at least two characters.
    QTest::newRow("one quote") << "'"
                               << "'";
    QTest::newRow("only outer") << "''x''"
                                << "'x'";
    QTest::newRow("open") << "'abc"
                          << "'abc";
}

void TestReportLanguage::StripSingleQuotes() {
    QFETCH(QString, text);
    QTEST(::StripSingleQuotes(text), "expected");
}

void TestReportLanguage::LinesThatMustNotBreakTheEvaluator_data() {
    QTest::addColumn<QString>("expr");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("dialog"); // empty: none
    // 5000 levels make a line of 30,003 characters. It has to end in the error dialog, not in an
    // exhausted stack.
    QString nested = "Bib";
    for (int i = 0; i < 5000; ++i)
        nested = "[" + nested + ",L,3]";
    QString open(100000, u'[');
    QString joins;
    for (int i = 0; i < 20000; ++i)
        joins += "'a' -- ";
    QTest::newRow("deep nesting") << nested << "" << InvalidTextError;
    QTest::newRow("unbalanced brackets") << open << "" << BracketExpectedError;
    // A closing bracket too many is reported as invalid text, an opening one too many as a missing
    // bracket.
    QTest::newRow("unbalanced closing") << "Bib]]] + 'x'"
                                        << "" << InvalidTextError;
    QTest::newRow("length 100,000") << "[Bib,L,100000]"
                                    << "" << LengthRangeError;
    // With nothing in front of the comma the length is cut to 200 instead of being refused, unlike
    // in the row above.
    QTest::newRow("blank field cut to 200") << "[,L,100000]" << QString(200, u' ') << "";
    // 20,001 operands, each a text that counts as 0, so the difference is 0 however the chain is
    // grouped.
    QTest::newRow("long chain") << joins + "'a'"
                                << "0"
                                << "";
    QTest::newRow("quote inside quotes") << "'it''s'"
                                         << "it''s"
                                         << "";
}

void TestReportLanguage::LinesThatMustNotBreakTheEvaluator() {
    QFETCH(QString, expr);
    QFETCH(QString, dialog);
    BuildRace(RaceTypeSingleCourse);
    DialogScript script;
    if (!dialog.isEmpty())
        script.Answer(mrOk, dialog);
    QTEST(Line(expr, "30"), "expected");
    // A row without a dialog text has no answer prepared and must not open a dialog at all; the
    // others must open exactly one.
    QCOMPARE(script.Seen().size(), dialog.isEmpty() ? 0 : 1);
}

void TestReportLanguage::CompiledLineGivesTheSameTextForEveryCompetitor() {
    BuildRace(RaceTypeSingleCourse);
    // Set after BuildRace, which builds the header anew. Ranking within the class makes plain and
    // class places differ from the overall ones, so a mix-up between them would show.
    RaceHeader.RankByClassRadio = RankWithinClass;
    const QStringList lines{
        "[RankTotal,L,4]+[Bib,L,5]+[Class,L,6]+[FullName,L,20]+[Result1,R,7]+' '+[(Rank1),L,5]+[(RankTotal),L,5]",
        "Rank1Class + '/' + Rank2Overall + '/' + (RankFinalClass) + '/' + RankFinalText",
        "TimeBack1Class + '|' + TimeBack2Overall + '|' + TimeBackFinalClassSeconds + '|' + TimeBackTotalOverall",
        "[Rank1 ++ Rank2 -- RankFinal,R,4]"};
    // One cache serves all lines and all competitors, so a value kept for one run, class or
    // overall ranking must not turn up under another. The race is not changed while the cache is
    // in use.
    ReportResultCache cache;
    for (const QString& text : lines) {
        // The line is read once here and then only filled in for each slot, while the other side
        // reads the text anew each time. Both results are compared as they come, without taking
        // quotes off.
        const CompiledReportLine compiled(text);
        for (int slot = 1; slot <= Race.NumComps; ++slot)
            QCOMPARE(compiled.Expand(slot, &cache), ExpandReportFields(text, QString(), QString(), QString(), slot));
    }
    // Needed for the comparisons to mean something: after an error lines come out empty, and two
    // empty texts would be equal.
    QVERIFY(!CustomReportDefError);
}

// The main function creates a QCoreApplication, without a GUI. The class with Q_OBJECT stands in
// this .cpp, so the generated .moc has to be included below it.
QTEST_GUILESS_MAIN(TestReportLanguage)
#include "tst_reportlanguage.moc"
