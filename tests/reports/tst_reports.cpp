// The text-report page engine and the reports built on it: page breaks, footers and page counts; the results,
// results by class, unlimited-runs results and start list of a small timed race compared line by line with
// golden text; the rich-text and text files of a report.

#include "platform/Clock.h"
#include "platform/NetSettings.h"
#include "race/GeneralLib.h"
#include "race/Lib.h"
#include "race/RaceHeader.h"
#include "reports/PrintPreview.h"
#include "reports/RaceResults.h"
#include "reports/ReportsReset.h"
#include "reports/StartList.h"
#include "support/RaceFixtures.h"
#include "support/ReportGolden.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

namespace {

// The bibs of the report's competitor lines (place, then bib; the fixtures' bibs are numbers), in order.
QStringList PrintedBibs(const QStringList& lines) {
    // The place is empty for a racer without a final result.
    static const QRegularExpression racer(QStringLiteral("^(\\d*) +(\\d+) +"));
    // A line counts as a racer's when it starts with an optional place, blanks and a number, and
    // is longer than 40 characters, which keeps out short lines that begin with numbers. "1   46
    // U18 ..." gives bib 46.
    QStringList bibs;
    for (const QString& line : lines) {
        const auto m = racer.match(line);
        if (m.hasMatch() && line.size() > 40)
            bibs << m.captured(2);
    }
    return bibs;
}

// A small reader of the rich text the reports write: paragraphs as lines, a page break as a form feed line.
QStringList ReadRtf(const QByteArray& bytes) {
    const QString rtf = QString::fromLatin1(bytes);
    QStringList lines{QString()};
    int depth = 0;
    // While a font or colour table is being passed over, this holds the depth of its group, and
    // its text is dropped. -1 means that text is kept.
    int skipDepth = -1;
    for (int i = 0; i < rtf.size(); ++i) {
        const QChar c = rtf[i];
        if (c == '{') {
            ++depth;
            // Looked at only when nothing is being skipped yet, so a group nested inside a table
            // does not replace the depth at which skipping has to end.
            if (skipDepth < 0 && (rtf.mid(i + 1, 8) == "\\fonttbl" || rtf.mid(i + 1, 9) == "\\colortbl"))
                skipDepth = depth;
            continue;
        }
        if (c == '}') {
            // Compared before the depth goes down: skipping ends with the bracket that closes the
            // table's own group, not with one nested in it.
            if (depth == skipDepth)
                skipDepth = -1;
            --depth;
            continue;
        }
        // Line ends in the file are only there to break up the source; a paragraph ends with \par.
        if (c == '\r' || c == '\n')
            continue;
        if (c == '\\') {
            const QChar next = i + 1 < rtf.size() ? rtf[i + 1] : QChar();
            // A backslash before something other than a letter escapes that one character, as in
            // "\\", "\{" and "\}". The character is taken as text and stepped over, so an escaped
            // bracket does not change the depth.
            if (!next.isLetter()) {
                if (skipDepth < 0)
                    lines.last() += next;
                ++i;
                continue;
            }
            // A control word is a run of letters, an optional number with sign, and one blank that
            // belongs to the word and is not text. For "\fs16 a" the word is "fs", the number 16,
            // and reading goes on at "a".
            int j = i + 1;
            while (j < rtf.size() && rtf[j].isLetter())
                ++j;
            const QString word = rtf.mid(i + 1, j - i - 1);
            int k = j;
            if (k < rtf.size() && rtf[k] == '-')
                ++k;
            while (k < rtf.size() && rtf[k].isDigit())
                ++k;
            const int number = rtf.mid(j, k - j).toInt();
            if (k < rtf.size() && rtf[k] == ' ')
                ++k;
            i = k - 1;
            if (skipDepth >= 0)
                continue;
            if (word == "par")
                lines << QString();
            else if (word == "page")
                lines.last() += QChar('\f');
            else if (word == "u") {
                // The number is a signed 16-bit value, so codes above 32767 are written as
                // negatives: -10180 stands for 55356, the first half of a surrogate pair. The two
                // halves are added one after the other and make up the character again.
                lines.last() += QChar(ushort(qint16(number)));
                ++i; // the fallback character
            }
            continue;
        }
        if (skipDepth < 0)
            lines.last() += c;
    }
    // "\par" ends a paragraph: nothing follows the last one.
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

class TestReports : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void pagination_data();
    void pagination();
    void closingTheLastPage();
    void pageHeaderLeavesOutEmptyHeaderLines();
    void pageSplitAndTextFile();
    void attachedReportTextAndBack();
    void teamRulesLines_data();
    void teamRulesLines();

    void raceResultsGolden_data();
    void raceResultsGolden();
    void includeChoice_data();
    void includeChoice();
    void placesOfLongLists_data();
    void placesOfLongLists();
    void resultsTitleByRaceType_data();
    void resultsTitleByRaceType();
    void controlCharactersAndLongClassHeading();
    void classChangeNearThePageEndStartsAPage();
    void moreThanTwoResultsQuestion();

    void startListGolden();
    void startListColumns();
    void startListOrderOfLongLists();
    void blockClasses();

    void rtfEscapesAndReadsBack_data();
    void rtfEscapesAndReadsBack();
    void rtfPageBreaks();
};

// Runs once before the tests. Locale, clock and web address all end up in page titles or footers,
// so they are fixed here to let the expected text be compared word for word.
void TestReports::initTestCase() {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    SetClockForTest([] { return QDateTime(QDate(2026, 2, 14), QTime(15, 30, 5)); });
    Net().MakerWebAddress = QStringLiteral("www.example.com");
}

// Race, header and report settings are global, so they are put back before each test and each data
// row. The date is set after the header has been replaced, or it would be lost, and it appears in
// each page title.
void TestReports::init() {
    ClearRace(Race);
    RaceHeader = RaceHeaderType();
    RaceHeader.RaceDatePicker = QDate(2026, 2, 14);
    ResetReports();
}

// Body lines L1..Ln of a start-list page layout (a header of 3 lines + the header lines set, no group heading).
void TestReports::pagination_data() {
    QTest::addColumn<int>("headerLines");
    QTest::addColumn<int>("bodyLines");
    QTest::addColumn<int>("pages");
    QTest::newRow("header only") << 3 << 0 << 1;
    QTest::newRow("one line short of a page") << 3 << 48 << 1;
    QTest::newRow("the 55th counted line") << 3 << 49 << 2;
    QTest::newRow("no header lines, 55th line") << 0 << 52 << 2;
    QTest::newRow("no header lines, 54 lines") << 0 << 51 << 1;
    QTest::newRow("two pages and a bit") << 2 << 101 << 3;
    QTest::newRow("three full pages") << 1 << 153 << 4;
}

void TestReports::pagination() {
    QFETCH(int, headerLines);
    QFETCH(int, bodyLines);
    QFETCH(int, pages);
    const QStringList header{"Race", "Course", "Place"};
    RaceHeader.HeaderLine1 = headerLines > 0 ? header[0] : QString();
    RaceHeader.HeaderLine2 = headerLines > 1 ? header[1] : QString();
    RaceHeader.HeaderLine3 = headerLines > 2 ? header[2] : QString();
    TextReport r;
    r.Begin(3);
    r.PrintPreviewHeader(1);
    for (int i = 1; i <= bodyLines; ++i)
        r.PrintPreviewAddLine("L" + QString::number(i));
    r.ClosePage();

    QCOMPARE(PreviewPageCount(r.Lines), pages);
    // Each page is 60 lines: 55 counted ones, then an empty line, the rule, another empty line,
    // the footer and the page-break marker. The last page is filled up to the same length.
    QCOMPARE(r.Lines.size(), pages * 60);
    const int perPage = CountedLinesPerPage - 3 - headerLines;
    for (int p = 1; p <= pages; ++p) {
        const QStringList page = r.Lines.mid((p - 1) * 60, 60);
        // The title is centred over 80 characters, but the last 10 hold the page number, so 70 are
        // compared here and the other 10 below.
        QVERIFY(page[0].startsWith(CenterText("START LIST  2/14/26", 80).left(70)));
        QCOMPARE(page[0].right(10), PadLeft("Page " + QString::number(p), 10));
        // The 55th counted line is the page's last before the footer.
        const int lastBody = p * perPage;
        QCOMPARE(page[54], lastBody <= bodyLines ? "L" + QString::number(lastBody) : QString());
        QCOMPARE(page[55], QString());
        QCOMPARE(page[56], QString(80, '_'));
        QCOMPARE(page[57], QString());
        QCOMPARE(page[58], PadRight("Gondrel Software from www.example.com", 50) + PadLeft("2/14/26 3:30:05 PM", 30));
        QCOMPARE(page[59], PageBreakMarker);
    }
    // The engine's own counter must agree with the number of pages found by going through the
    // finished lines.
    QCOMPARE(r.PageCount, pages);
}

// ClosePage has to be harmless when called twice, and it must leave alone a report whose lines
// were not laid out by the page engine; a LineCount of 0 tells it so.
void TestReports::closingTheLastPage() {
    TextReport r;
    r.Begin(3);
    r.PrintPreviewHeader(1); // 3 counted lines
    // Stops one line short of a full page: 3 header lines and 51 empty ones make 54 of the 55
    // counted lines.
    r.PrintPreviewBlankLines(51);
    QCOMPARE(r.LineCount, 54);
    r.ClosePage();
    QCOMPARE(r.Lines.size(), 60); // one uncounted empty line and the footer, no further page
    QCOMPARE(r.Lines[54], QString());
    QCOMPARE(r.LineCount, 54);
    r.ClosePage(); // shown again: the page stays closed
    QCOMPARE(r.Lines.size(), 60);

    // A producer that wrote its own lines and set LineCount to 0: nothing is added.
    TextReport own;
    own.Lines = QStringList{"a", "b"};
    own.LineCount = 0;
    own.ClosePage();
    QCOMPARE(own.Lines, QStringList({"a", "b"}));
    QCOMPARE(PageBreakMarker.size(), 80);
}

void TestReports::pageHeaderLeavesOutEmptyHeaderLines() {
    RaceHeader.HeaderLine1 = QStringLiteral("Spring Cup");
    RaceHeader.HeaderLine2 = QStringLiteral("   ");
    RaceHeader.HeaderLine3 = QStringLiteral("Pine Ridge");
    RaceHeader.RaceTypeRadio = 1;
    TextReport r;
    r.Begin(1);
    r.PrintPreviewHeader(1);
    // The second header line holds nothing but blanks and leaves no gap. That makes five counted
    // lines: the title, an empty line, the two header lines that remain and a closing empty line.
    QCOMPARE(r.Lines, QStringList({CenterText("DUAL COURSE RACE  2/14/26", 80).left(70) + "    Page 1", QString(),
                                   CenterText("Spring Cup", 80), CenterText("Pine Ridge", 80), QString()}));
    QCOMPARE(r.LineCount, 5);
}

void TestReports::pageSplitAndTextFile() {
    const QStringList lines{"one", "Zoë", PageBreakMarker, "two", PageBreakMarker, "tail"};
    const QList<QStringList> pages = SplitPreviewPages(lines);
    // Two markers give three pages, because text after the last marker forms a page too. The
    // markers themselves belong to no page.
    QCOMPARE(pages.size(), 3);
    QCOMPARE(pages[0], QStringList({"one", "Zoë"}));
    QCOMPARE(pages[2], QStringList({"tail"}));
    // Two markers in a row close no page of their own: the page after them is the next page by number.
    QCOMPARE(SplitPreviewPages({"one", PageBreakMarker, PageBreakMarker, "two", PageBreakMarker}),
             QList<QStringList>({{"one"}, {"two"}}));
    // The text file is UTF-8 behind its byte-order mark, lines ended with CR LF: every letter of a name survives.
    QCOMPARE(PreviewTextFile(lines), QByteArray("\xEF\xBB\xBFone\r\nZo\xC3\xAB\r\n") + PageBreakMarker.toLatin1() +
                                         "\r\ntwo\r\n" + PageBreakMarker.toLatin1() + "\r\ntail\r\n");
    const QString names = QString::fromUtf8("Łukasz Żółć, Dvořák, Ærø");
    // The first three bytes are the byte-order mark; they are cut off before the names are
    // compared.
    QCOMPARE(QString::fromUtf8(PreviewTextFile({names}).mid(3)), names + "\r\n");
}

void TestReports::attachedReportTextAndBack() {
    // Attached to the live results: every line followed by "^^^", a page end as "*PB*".
    const QStringList lines{"  START LIST", "", "1  Ann", PageBreakMarker, "Page 2", PageBreakMarker};
    // The empty line shows up as two separators in a row, so it is not lost when the text is split
    // again.
    QCOMPARE(AttachedReportText(lines), QString("  START LIST^^^^^^1  Ann^^^*PB*^^^Page 2^^^*PB*^^^"));
    QCOMPARE(AttachedReportText({}), QString());
    // Fetched back (split at "^^^"), the "*PB*" lines are page ends again, and the pages are the same.
    const QStringList back = PreviewLinesOfAttachedReport({"  START LIST", "", "1  Ann", "*PB*", "Page 2", "*PB*"});
    QCOMPARE(back, lines);
    QCOMPARE(SplitPreviewPages(back), SplitPreviewPages(lines));
    // Only a whole line is a page end.
    QCOMPARE(PreviewLinesOfAttachedReport({"x *PB*"}), QStringList{"x *PB*"});
}

void TestReports::teamRulesLines_data() {
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("numComps");
    QTest::addColumn<bool>("include");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("user defined, 3 members")
        << "User Defined Team Scoring"
        << "3" << false << "SINGLE COURSE - TEAM RACE"
        << QStringList{"Each team must have 3 members and is scored by Total Points "};
    // The same row checks both include rules: the first one prints the match text "U1", the second
    // ends after "begins with" because this test sets no text for it.
    QTest::newRow("user defined, all, with a class rule")
        << "User Defined Team Scoring"
        << "ALL" << true << "SINGLE COURSE - TEAM RACE"
        << QStringList{"All team members count and team is scored by Total Points ",
                       "Each team must include at least 1 member whose Class begins with U1",
                       "Each team must also include at least 1 member whose Class begins with "};
    QTest::newRow("Michigan") << "Michigan Team Scoring"
                              << "3" << false << "MI Team Scoring" << QStringList{"Current Class : F"};
    // The ghost time is given to the report in milliseconds: 90000 prints as 1:30.00.
    QTest::newRow("USCSA ghost time") << "USCSA Team Scoring"
                                      << "3" << false << "USCSA Team Scoring"
                                      << QStringList{"Best three 'A' team member's combined times make up a team's "
                                                     "total time.",
                                                     "If needed ghost times of 1:30.00 will be used."};
    QTest::newRow("MN #2: no rules, no group heading") << "MN Team Scoring #2"
                                                       << "3" << false << "MN Team Scoring" << QStringList{};
    QTest::newRow("U.S. Ski & Snowboard") << "U.S. Ski & Snowboard Team Scoring"
                                          << "3" << false << "U.S. Ski and Snowboard Team Scoring"
                                          << QStringList{"Performance Based Format, Best 4 Competitors", ""};
}

// The rules lines come from the page header of report type 2, which takes the method, the member
// count and the include boxes from RaceHeader, and the current sex and the ghost time from the
// report object.
void TestReports::teamRulesLines() {
    QFETCH(QString, method);
    QFETCH(QString, numComps);
    QFETCH(bool, include);
    QFETCH(QString, title);
    QFETCH(QStringList, lines);
    RaceHeader.RaceTypeRadio = 0;
    RaceHeader.TeamScoringMethodCombo = method;
    RaceHeader.TeamScoreNumCompsCombo = numComps;
    // The printed rule carries just the words before the bracket; the note in brackets is left
    // out.
    RaceHeader.TeamScoreTotalAverageCombo = QStringLiteral("Total Points  (see below)");
    RaceHeader.TeamScoreIncludeCheckBox = include;
    // Set in all rows, also in those where the first box is off, to show that the second rule is
    // not printed on its own.
    RaceHeader.TeamScoreInclude2CheckBox = true; // only with the first box
    RaceHeader.TeamScoreMatchEdit = QStringLiteral("U1");
    TextReport r;
    r.Begin(2);
    r.CurrentSex = QStringLiteral("F");
    r.USCSAGhostTime = 90000;
    r.USSAFormatItem = 1;
    r.USSABasedOnItem = 1;
    int headings = 0;
    // PrintPreviewHeader calls this hook for the heading of the group. It writes no lines here and
    // just counts, so the body after the header consists of the rules lines alone.
    r.GroupHeading = [&headings](TextReport&) { ++headings; };
    r.PrintPreviewHeader(1);
    QVERIFY(r.Lines[0].startsWith(CenterText(title + "  2/14/26", 80).left(70)));
    QStringList expected;
    // An empty rules line is an empty line, not a line of blanks.
    for (const QString& line : lines)
        expected << (line.isEmpty() ? QString() : CenterText(line, 80));
    // The first three lines are the title and the empty lines around the header block, which has
    // no lines in this test. The comparison runs to the end, so an extra line after the rules
    // would fail too.
    QCOMPARE(r.Lines.mid(3), expected);
    QCOMPARE(headings, method.startsWith("MN Team Scoring #2") || method.startsWith("U.S.") ? 0 : 1);
}

void TestReports::raceResultsGolden_data() {
    QTest::addColumn<QString>("report");
    QTest::addColumn<int>("raceType");
    QTest::newRow("two runs") << "results" << 0;
    QTest::newRow("by class") << "results-by-class" << 0;
    QTest::newRow("unlimited runs") << "results-unlimited" << 0;
    QTest::newRow("two runs, dual course") << "results" << 1;
    QTest::newRow("unlimited runs, dual course") << "results-unlimited" << 1;
}

// Builds one report from the timed race and compares its lines with a golden file. The file name
// is the report's name, with "-dual" added for race type 1, so a new data row needs a file of that
// name.
void TestReports::raceResultsGolden() {
    QFETCH(QString, report);
    QFETCH(int, raceType);
    AddTimedRace();
    RaceHeader.RaceTypeRadio = raceType;
    if (raceType == 1) {
        RaceHeader.DualCourseOptionsRadio = 1;
        // Runs alternate between the courses.
        for (int i = 1; i <= Race.NumComps; ++i)
            for (int n = 0; n < Race.Comp[i].Times.size(); ++n)
                Race.Comp[i].Times[n].Course = n % 2;
    }
    RaceHeader.Custom1Edit = QStringLiteral("Club");
    Race.Comp[2].Custom[1] = QStringLiteral("RRSC");
    TextReport r;
    if (report == "results")
        RaceResults(r, 1, Race.NumComps, false);
    else if (report == "results-by-class") {
        // U16 racers first, then U18, each in final-result order.
        QStringList order{"1", "2", "5", "7", "3", "4", "6"};
        // The racers are first copied into a second list in the new order and then written back.
        // Moving them directly would overwrite slots that FindCompetitor still has to find.
        CompListType sorted;
        for (int i = 0; i < order.size(); ++i) {
            int slot = 0;
            FindCompetitor(order[i], slot);
            sorted[i + 1] = Race.Comp[slot];
        }
        for (int i = 1; i <= order.size(); ++i)
            Race.Comp[i] = sorted[i];
        SortForResultsByClass(1, Race.NumComps);
        RaceResults(r, 1, Race.NumComps, true);
    } else
        RaceResultsUnlimited(r, 1, Race.NumComps, false);
    // Closing adds the end of the last page, footer included, which is part of the golden text.
    r.ClosePage();
    CompareWithGolden(r.Lines, report + (raceType == 1 ? "-dual" : "") + ".txt");
}

void TestReports::includeChoice_data() {
    QTest::addColumn<int>("include");
    QTest::addColumn<int>("raceType");
    QTest::addColumn<QStringList>("bibs");
    // Bib 3 has a DNF run 2, bib 5 a DNS run only, bib 6 no runs, bib 8 one run without a result.
    // Under the combined final a DNF or DNS run leaves the final result empty.
    QTest::newRow("final result") << 0 << 0 << QStringList{"1", "2", "4", "7"};
    QTest::newRow("any result") << 1 << 0 << QStringList{"1", "2", "3", "4", "5", "7", "8"};
    QTest::newRow("all") << 2 << 0 << QStringList{"1", "2", "3", "4", "5", "6", "7", "8"};
    // For race type 2 the first run decides. Bib 3 is therefore listed in spite of its DNF in run
    // 2, and bib 5 with its DNS as well; bib 8 stays out because its run has no result.
    QTest::newRow("final result, XC: run 1") << 0 << 2 << QStringList{"1", "2", "3", "4", "5", "7"};
}

void TestReports::includeChoice() {
    QFETCH(int, include);
    QFETCH(int, raceType);
    QFETCH(QStringList, bibs);
    AddTimedRace();
    RaceHeader.RaceTypeRadio = raceType;
    int slot = 0;
    FindOrAddCompetitor("8", slot);
    // Adds a run and sets nothing in it, which makes bib 8 a racer who has a run but no result.
    AddTimeEntry(Race.Comp[slot]);
    // The choice is a global setting that RaceResults reads, so it must be set before the call: 0
    // prints racers with a final result, 1 those with any result, 2 the whole list.
    PrintIncludeRadio = include;
    TextReport r;
    RaceResults(r, 1, Race.NumComps, false);
    QCOMPARE(PrintedBibs(r.Lines), bibs);
}

// Racers 1..n, each with two finished runs in bib order, so that every rank is the bib.
void AddRankedRacers(int n) {
    AddRacers(n);
    for (int i = 1; i <= n; ++i)
        for (int run = 0; run < 2; ++run) {
            // The value returned by AddTimeEntry, less one, is the index of the run just added.
            // The reference is taken after the run has been added, so it stays valid while the
            // fields are set.
            TimeType& entry = Race.Comp[i].Times[AddTimeEntry(Race.Comp[i]) - 1];
            entry.Status = StatusFinished;
            entry.Start = 36000000;
            // The times are 10 ms apart, so they still differ in hundredths of a second: bib 1
            // takes 60.01, bib 2 60.02. There are no ties, and each rank equals the bib.
            entry.Finish = entry.Start + 60000 + 10 * i;
        }
}

// The places lie on both sides of the point where a number gains a digit, 99 and 100 or 999 and
// 1000, and at the two ends of the list.
void TestReports::placesOfLongLists_data() {
    QTest::addColumn<int>("racers");
    QTest::addColumn<QList<int>>("places");
    QTest::newRow("three-digit places") << 150 << QList<int>{1, 99, 100, 150};
    QTest::newRow("four-digit places") << 1393 << QList<int>{1, 999, 1000, 1393};
}

// Places and ranks of 100 and more are printed whole, brackets and all, and never run into the bib: the column
// heading and the lines of the places named are compared with the golden text.
void TestReports::placesOfLongLists() {
    QFETCH(int, racers);
    QFETCH(QList<int>, places);
    RaceHeader.RaceTypeRadio = 0;
    RaceHeader.SingleCourseOptionsRadio = 1;
    AddRankedRacers(racers);
    TextReport r;
    RaceResults(r, 1, racers, false);
    r.ClosePage();
    QStringList excerpt;
    for (const QString& line : r.Lines) {
        // The column heading is repeated on later pages; it is taken once, while the excerpt is
        // still empty.
        if (line.startsWith("Pl ") && excerpt.isEmpty())
            excerpt << line;
        // The text before the first blank is read as the place. It gives 0 for headings, rules and
        // empty lines, and 0 is not among the places looked for.
        const int place = line.section(' ', 0, 0).toInt();
        if (places.contains(place) && line.size() > 40)
            excerpt << line;
    }
    CompareWithGolden(excerpt, QStringLiteral("results-%1-racers.txt").arg(racers));
    // Every racer's line: its place, a blank, its bib, and every rank in whole brackets.
    static const QRegularExpression ranks(QStringLiteral("\\((\\d+)\\)"));
    int seen = 0;
    for (const QString& line : r.Lines) {
        const int place = line.section(' ', 0, 0).toInt();
        if (place == 0 || line.size() < 40)
            continue;
        ++seen;
        // simplified() reduces runs of blanks to one, so the second field is the bib, which equals
        // the place here. If the two had run together, the number read as the place would be wrong
        // and the comparison would fail.
        QCOMPARE(line.simplified().section(' ', 1, 1), QString::number(place));
        auto it = ranks.globalMatch(line);
        int found = 0;
        while (it.hasNext()) {
            QCOMPARE(it.next().captured(1), QString::number(place));
            ++found;
        }
        // A rank that was cut and lost a bracket would not match the pattern, so the count would
        // drop below three.
        QCOMPARE(found, 3);
    }
    // Lines that do not look like a racer's are skipped above; this count makes sure that no racer
    // was skipped along with them.
    QCOMPARE(seen, racers);
}

// The title follows the race type and not the kind of results report: types 1 and 4 give the same
// words for the same race.
void TestReports::resultsTitleByRaceType_data() {
    QTest::addColumn<int>("reportType");
    QTest::addColumn<int>("raceType");
    QTest::addColumn<QString>("title");
    QTest::newRow("two runs, single") << 1 << 0 << "SINGLE COURSE RACE";
    QTest::newRow("two runs, dual") << 1 << 1 << "DUAL COURSE RACE";
    QTest::newRow("two runs, XC") << 1 << 2 << "XC/MTB/RUNNING RACE";
    QTest::newRow("unlimited, dual") << 4 << 1 << "DUAL COURSE RACE";
    QTest::newRow("unlimited, XC") << 4 << 2 << "XC/MTB/RUNNING RACE";
}

void TestReports::resultsTitleByRaceType() {
    QFETCH(int, reportType);
    QFETCH(int, raceType);
    QFETCH(QString, title);
    RaceHeader.RaceTypeRadio = raceType;
    TextReport r;
    r.Begin(reportType);
    QCOMPARE(r.Title(), title);
}

void TestReports::controlCharactersAndLongClassHeading() {
    RaceHeader.RaceTypeRadio = 0;
    RaceHeader.SingleCourseOptionsRadio = 1;
    AddRankedRacers(2);
    // Kept by an import from quoted fields: a line break in a name, a tab in a team, a class far too long.
    Race.Comp[1].FirstName = QStringLiteral("Anna\r\nMarie");
    Race.Comp[1].Team = QStringLiteral("N\tS");
    Race.Comp[1].Class = QString(300, QLatin1Char('K'));
    // The two racers share the class, so the report has one class heading and not two.
    Race.Comp[2].Class = Race.Comp[1].Class;
    TextReport r;
    RaceResults(r, 1, 2, true);
    r.ClosePage();
    for (const QString& line : r.Lines) {
        QVERIFY2(line.size() <= 81, qPrintable(line));
        for (const QChar c : line)
            QVERIFY2(c.unicode() >= 32, qPrintable(line));
    }
    // "CLASS : " takes 8 characters, so 72 of the 300 letters fit on an 80-character line.
    QVERIFY(r.Lines.contains("CLASS : " + QString(72, QLatin1Char('K'))));
    const QStringList racer = r.Lines.filter(QStringLiteral("Marie"));
    QCOMPARE(racer.size(), 1);
    QVERIFY2(racer[0].contains(QStringLiteral("N S   Anna  Marie Name1")), qPrintable(racer[0]));
}

void TestReports::classChangeNearThePageEndStartsAPage() {
    RaceHeader.HeaderLine1 = QStringLiteral("Cup");
    RaceHeader.HeaderLine2 = QStringLiteral("Ridge");
    RaceHeader.RaceTypeRadio = 0;
    AddRacers(60);
    for (int i = 1; i <= 60; ++i) {
        // The change of class is placed exactly: 45 racers of U16 bring page 1 to 54 counted
        // lines, where the heading of U18 no longer fits with a racer below it.
        Race.Comp[i].Class = i <= 45 ? QStringLiteral("U16") : QStringLiteral("U18");
        for (int run = 0; run < 2; ++run) {
            TimeType& entry = Race.Comp[i].Times[AddTimeEntry(Race.Comp[i]) - 1];
            entry.Status = StatusFinished;
            entry.Start = 36000000;
            entry.Finish = entry.Start + 60000 + i;
        }
    }
    TextReport r;
    RaceResults(r, 1, 60, true);
    r.ClosePage();
    // Page 1: header (5 lines), class heading (4 lines), 45 racers: 54 counted lines, so U18 goes over.
    const QStringList page1 = r.Lines.mid(0, 60);
    QVERIFY(page1.contains("CLASS : U16"));
    QVERIFY(!page1.contains("CLASS : U18"));
    const QStringList page2 = r.Lines.mid(60, 60);
    QCOMPARE(page2[5], QString());
    QCOMPARE(page2[6], QStringLiteral("CLASS : U18"));
    QVERIFY(page2[9].startsWith("1   46   U18"));
    QCOMPARE(PreviewPageCount(r.Lines), 2);
}

void TestReports::moreThanTwoResultsQuestion() {
    AddTimedRace();
    QCOMPARE(CountMoreThanTwoResults(), 0);
    QCOMPARE(MoreThanTwoResultsQuestion(0), QString());
    // A third run is enough to be counted, even though it has no result yet.
    AddTimeEntry(Race.Comp[1]);
    QCOMPARE(CountMoreThanTwoResults(), 1);
    QCOMPARE(MoreThanTwoResultsQuestion(1),
             QStringLiteral("There is 1 competitor with more than 2 results!\r\rContinue? (only the first 2 results "
                            "will be used)"));
    QVERIFY(MoreThanTwoResultsQuestion(2).startsWith("There are 2 competitors with more than 2 results!\r\r"));
}

// The order of the steps matters: the header flags decide which items StartListItems offers, the
// checked items decide the columns, and the widths are worked out from both before the list is
// printed.
void TestReports::startListGolden() {
    AddTimedRace();
    // Without this flag there would be no gender item to check below.
    RaceHeader.GenderUsed = true;
    Race.Comp[1].Gender = QStringLiteral("F");
    StartListOptionsType options;
    options.Items = StartListItems();
    for (StartListItem& item : options.Items)
        if (item.Kind == StartListItemKind::Team || item.Kind == StartListItemKind::Gender)
            item.Checked = true;
    ComputeStartListWidths(options, 1, Race.NumComps);
    TextReport r;
    StartList(r, options, 1, Race.NumComps);
    r.ClosePage();
    CompareWithGolden(r.Lines, "start-list.txt");
}

void TestReports::startListColumns() {
    AddTimedRace();
    RaceHeader.Custom2Used = true;
    RaceHeader.AgeUsed = true;
    Race.Comp[1].Custom[2] = QStringLiteral("A very long custom value of forty chars!");
    // Asks for the items anew at each call, because the list depends on the race header: columns
    // in use are added, and race type 2 adds the assigned start.
    auto captions = [] {
        QStringList c;
        for (const StartListItem& item : StartListItems())
            c << item.Caption;
        return c;
    };
    QCOMPARE(captions(), QStringList({"Order", "Bib", "Name", "Class", "Team", "Age", "Custom 2"}));
    RaceHeader.RaceTypeRadio = 2;
    QCOMPARE(captions().last(), QStringLiteral("Assigned St"));

    StartListOptionsType options;
    options.Items = StartListItems();
    for (StartListItem& item : options.Items)
        item.Checked = true;
    ComputeStartListWidths(options, 1, Race.NumComps);
    // Order 6, Bib 1+4, Name "Anna Ames" 9+4, Class 3+4, Team 5+4, Age 1+4, Custom 2 40+4, Assigned St 12.
    QCOMPARE(options.SLWidth, QVector<int>({6, 5, 13, 7, 9, 5, 44, 12}));
    bool tooWide = false;
    // The widths add up to 101, which is 21 more than the 80 characters of a line.
    QCOMPARE(StartListWidthText(options, tooWide), QStringLiteral("Too wide by 21"));
    QVERIFY(tooWide);
    TextReport r;
    StartList(r, options, 1, Race.NumComps);
    for (const QString& line : r.Lines)
        QVERIFY(line.size() <= 80);
    QVERIFY(r.Lines.contains(QString(80, '_'))); // the heading's rule, cut to 80 too
    // Item 6 is the custom column with its 44 characters. Without it the widths add up to 57,
    // which leaves 23.
    options.Items[6].Checked = false;
    ComputeStartListWidths(options, 1, Race.NumComps);
    QCOMPARE(StartListWidthText(options, tooWide), QStringLiteral("Character spaces left: 23"));
    QVERIFY(!tooWide);
}

// The order column holds the largest order number: 1000 is not cut to "100".
void TestReports::startListOrderOfLongLists() {
    AddRacers(1000);
    StartListOptionsType options;
    options.Items = StartListItems();
    ComputeStartListWidths(options, 1, 1000);
    // One wider than the 6 that a short list gets in startListColumns, which makes room for the
    // fourth digit.
    QCOMPARE(options.SLWidth[0], 7);
    TextReport r;
    StartList(r, options, 1, 1000);
    const QStringList last = r.Lines.filter("Name1000");
    QCOMPARE(last.size(), 1);
    QVERIFY2(TrimText(last[0]).startsWith("1000      1000 "), qPrintable(last[0]));
}

void TestReports::blockClasses() {
    AddRacers(5);
    const QStringList classes{"U18", "U16", "", "U18", "Open"};
    for (int i = 1; i <= 5; ++i)
        Race.Comp[i].Class = classes[i - 1];
    // Each class is returned once, in sorted order, and racers without a class give an empty entry
    // at the front. The second check limits the slots to 1 and 2, so "Open" from slot 5 is
    // missing.
    QCOMPARE(BlockClasses(1, 5), QStringList({"", "Open", "U16", "U18"}));
    QCOMPARE(BlockClasses(1, 2), QStringList({"U16", "U18"}));
}

void TestReports::rtfEscapesAndReadsBack_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("backslash") << QStringLiteral("C:\\Races\\cup \\par not a paragraph");
    QTest::newRow("braces") << QStringLiteral("{Team} {\\b not bold}");
    QTest::newRow("accents") << QStringLiteral("Zoë Ålund-Müller, Łukasz");
    QTest::newRow("outside the code page") << QStringLiteral("Ωmega Δelta 中文");
    QTest::newRow("surrogate pair") << QStringLiteral("ski \U0001F3BF run");
    // A digit right after a control word would be read as part of its number: "\fs16" followed by
    // "12 Anna" would become size 1612. The blank that ends the word prevents this.
    QTest::newRow("first digit") << QStringLiteral("12 Anna");
}

void TestReports::rtfEscapesAndReadsBack() {
    QFETCH(QString, text);
    // The text is tried as the first line, as an indented line and as the last line, because the
    // file's start and end are written differently from its middle and leading blanks must
    // survive.
    const QStringList lines{text, "  " + text, text};
    const QByteArray rtf = PreviewRtfFile(lines);
    for (char c : rtf)
        QVERIFY2(uchar(c) < 128, "rich text holds only ASCII");
    // Reading the file back must give the same lines, so escaping is checked by its effect and not
    // by the exact codes used.
    QCOMPARE(ReadRtf(rtf), lines);
}

void TestReports::rtfPageBreaks() {
    QStringList lines{"a", PageBreakMarker, "b", "c", "d", "e", PageBreakMarker, "f", "g", PageBreakMarker};
    const QString rtf = QString::fromLatin1(PreviewRtfFile(lines));
    QCOMPARE(rtf.count("\\page "), 1); // the markers among the last three lines give none
    const QStringList records = rtf.split("\r\n", Qt::SkipEmptyParts);
    // Two records come before the text. The first text record sets the font and size, and the
    // blank after the last control word is not part of the line.
    QCOMPARE(records[2], QStringLiteral("\\deflang1033\\pard\\plain\\f2\\fs16 a"));
    QCOMPARE(records[3], QStringLiteral("\\page "));
    QCOMPARE(records.last(), QStringLiteral("\\par }"));
}

// These reports are plain text and draw nothing, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(TestReports)
#include "tst_reports.moc"
