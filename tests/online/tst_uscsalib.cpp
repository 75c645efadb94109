// The collegiate member list look-ups and the random live-results keys.

#include "online/USCSALib.h"
#include "platform/Clock.h"
#include "race/RandomIds.h"

#include <QTest>

namespace {

// Replaces the whole member list with rows of id, last name, first name and school. USCSACount is
// raised before it serves as the index, so the rows fill slots 1 to USCSACount and index 0 stays
// free to mean "not found". A row needs at least four columns, because r[3] is read without a
// check.
void SetMembers(const QList<QStringList>& rows) {
    ClearUSCSAList();
    for (const QStringList& r : rows) {
        ++USCSACount;
        USCSACompType& m = USCSAList[USCSACount];
        m.ID = r[0];
        m.LastName = r[1];
        m.FirstName = r[2];
        m.SchoolAbbreviation = r[3];
    }
}

} // namespace

class TestUSCSALib : public QObject {
    Q_OBJECT
private slots:
    void init();
    void findMember_data();
    void findMember();
    void searchByLastNameOrdersStably_data();
    void searchByLastNameOrdersStably();
    void matchMember_data();
    void matchMember();
    void randomLettersAreFiveOfTheFiftyTwo();
};

// Qt Test calls this before each data row as well, so a row that refills the list cannot affect
// the next one. The id 100 sits in slots 1 and 5, and the two members named Lee in slots 1 and 4.
void TestUSCSALib::init() {
    SetMembers({{"100", "Lee", "Ann", "UNR"},
                {"abc", "Smith", "Zed", "UVM"},
                {"200", "leeds", "Bo", "UNR"},
                {"300", "Lee", "Amy", "MSU"},
                {"100", "Dup", "Later", "X"}});
}

void TestUSCSALib::findMember_data() {
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("index");
    QTest::newRow("found") << "200" << 3;
    QTest::newRow("trimmed") << " 300 " << 4;
    QTest::newRow("first of equal ids") << "100" << 1;
    QTest::newRow("case counts") << "ABC" << 0;
    QTest::newRow("exact case") << "abc" << 2;
    // The blanks are trimmed away, and an empty number must give 0 rather than match a member.
    QTest::newRow("empty") << "  " << 0;
    QTest::newRow("none") << "999" << 0;
}

void TestUSCSALib::findMember() {
    QFETCH(QString, number);
    QFETCH(int, index);
    QCOMPARE(FindUSCSAMember(number), index);
}

void TestUSCSALib::searchByLastNameOrdersStably_data() {
    QTest::addColumn<QList<QStringList>>("members"); // id, last, first, school
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<qint32>>("matches");
    const QList<QStringList> list{{"100", "Lee", "Ann", "UNR"},
                                  {"abc", "Smith", "Zed", "UVM"},
                                  {"200", "leeds", "Bo", "UNR"},
                                  {"300", "Lee", "Amy", "MSU"},
                                  {"100", "Dup", "Later", "X"}};
    // "lee" is trimmed and matches the start of Lee, leeds and Lee. Slot 1 (Ann) stays ahead of
    // slot 4 (Amy), and the longer leeds in slot 3 comes last.
    QTest::newRow("equal last names keep list order, not first-name order")
        << list << " lee " << QList<qint32>{1, 4, 3};
    QTest::newRow("one match") << list << "LEEDS" << QList<qint32>{3};
    QTest::newRow("empty text") << list << "" << QList<qint32>{};
    QTest::newRow("no match") << list << "Q" << QList<qint32>{};
    // LEE, Lee and lee count as equal, so they keep list order 1, 3, 4. Sorting on first names too
    // would give 3, 4, 1.
    QTest::newRow("case does not part equal names") << QList<QStringList>{{"1", "LEE", "Zoe", "A"},
                                                                          {"2", "Kim", "Al", "A"},
                                                                          {"3", "Lee", "Abe", "B"},
                                                                          {"4", "lee", "Ann", "C"}}
                                                    << "l" << QList<qint32>{1, 3, 4};
    // A sort that minded case would put mills after Moss and give 2, 4, 1, 3.
    QTest::newRow("ordered by last name") << QList<QStringList>{{"1", "Moss", "A", "A"},
                                                                {"2", "Marsh", "B", "A"},
                                                                {"3", "mills", "C", "B"},
                                                                {"4", "Marsh", "A", "C"}}
                                          << "m" << QList<qint32>{2, 4, 3, 1};
}

void TestUSCSALib::searchByLastNameOrdersStably() {
    QFETCH(QList<QStringList>, members);
    QFETCH(QString, text);
    QFETCH(QList<qint32>, matches);
    SetMembers(members);
    // A wrong count ends the test here, so the loop below reads only slots the search has reported
    // as filled. USCSAMatches counts from 1, like the list.
    QCOMPARE(SearchUSCSAByLastName(text), qint32(matches.size()));
    QList<qint32> got;
    for (int j = 1; j <= matches.size(); ++j)
        got << USCSAMatches[j];
    QCOMPARE(got, matches);
}

void TestUSCSALib::matchMember_data() {
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("school");
    QTest::addColumn<bool>("matched");
    QTest::addColumn<QString>("number");
    QTest::newRow("any case") << "LEE"
                              << "ann"
                              << "unr" << true << "100";
    QTest::newRow("other school") << "Lee"
                                  << "Ann"
                                  << "MSU" << false << "keep";
    // The last name alone would stop at Ann in slot 1. First name and school must take part to
    // reach Amy in slot 4.
    QTest::newRow("second Lee") << "lee"
                                << "AMY"
                                << "msu" << true << "300";
    QTest::newRow("empty first name") << "Lee"
                                      << ""
                                      << "UNR" << false << "keep";
    QTest::newRow("empty school") << "Lee"
                                  << "Ann"
                                  << "" << false << "keep";
}

void TestUSCSALib::matchMember() {
    QFETCH(QString, last);
    QFETCH(QString, first);
    QFETCH(QString, school);
    QFETCH(bool, matched);
    QFETCH(QString, number);
    // The preset value shows that a failed match leaves the caller's number untouched.
    QString member = "keep";
    QCOMPARE(MatchUSCSAMember(last, first, school, member), matched);
    QCOMPARE(member, number);
}

void TestUSCSALib::randomLettersAreFiveOfTheFiftyTwo() {
    // A fixed seed keeps the coverage check below from depending on chance. The 400 keys give 2000
    // letters, about 38 for each of the 52.
    SetRandomSeed(1);
    QSet<QChar> seen;
    for (int i = 0; i < 400; ++i) {
        const QString letters = RandomLetters();
        QCOMPARE(letters.size(), 5);
        for (QChar c : letters) {
            QVERIFY2((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'), qPrintable(letters));
            seen.insert(c);
        }
    }
    QCOMPARE(seen.size(), 52); // both cases, every letter drawn
}

QTEST_GUILESS_MAIN(TestUSCSALib)
#include "tst_uscsalib.moc"
