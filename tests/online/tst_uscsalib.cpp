// The collegiate member list look-ups and the random live-results keys.

#include "online/USCSALib.h"
#include "platform/Clock.h"
#include "race/RandomIds.h"

#include <QTest>

namespace {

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
    void searchByLastNameOrdersStably();
    void matchMember_data();
    void matchMember();
    void randomLettersAreFiveOfTheFiftyTwo();
};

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
    QTest::newRow("empty") << "  " << 0;
    QTest::newRow("none") << "999" << 0;
}

void TestUSCSALib::findMember() {
    QFETCH(QString, number);
    QFETCH(int, index);
    QCOMPARE(FindUSCSAMember(number), index);
}

void TestUSCSALib::searchByLastNameOrdersStably() {
    QCOMPARE(SearchUSCSAByLastName(" lee "), 3);
    // Lee Amy (4) sorts before Lee Ann (1); leeds (3) after both.
    QCOMPARE(QList<qint32>({USCSAMatches[1], USCSAMatches[2], USCSAMatches[3]}), QList<qint32>({4, 1, 3}));
    QCOMPARE(SearchUSCSAByLastName("LEEDS"), 1);
    QCOMPARE(USCSAMatches[1], 3);
    QCOMPARE(SearchUSCSAByLastName(""), 0);
    QCOMPARE(SearchUSCSAByLastName("Q"), 0);

    // Equal names keep list order.
    SetMembers({{"1", "Lee", "Ann", "A"}, {"2", "Kim", "Al", "A"}, {"3", "LEE", "ann", "B"}});
    QCOMPARE(SearchUSCSAByLastName("l"), 2);
    QCOMPARE(QList<qint32>({USCSAMatches[1], USCSAMatches[2]}), QList<qint32>({1, 3}));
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
    QString member = "keep";
    QCOMPARE(MatchUSCSAMember(last, first, school, member), matched);
    QCOMPARE(member, number);
}

void TestUSCSALib::randomLettersAreFiveOfTheFiftyTwo() {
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
