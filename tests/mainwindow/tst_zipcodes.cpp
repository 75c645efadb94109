// ZIP-code lookup over small "ZipCodes.dat" files built by the test.

#include "mainwindow/ZipCodes.h"
#include "support/Files.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QTest>

// Checks a lookup that turns a five-character ZIP string into a city and state by reading
// fixed-size binary records. Before a test or data row runs, init points the global ZipCodeFolder
// at a folder named after that row. The test then writes ZipCodes.dat there through WriteFile, or
// leaves it out, and calls LookupZipCode. Folder first, file second, lookup last is the order the
// tests depend on, because the lookup is given no path of its own.
class TestZipCodes : public QObject {
    Q_OBJECT
private slots:
    void init();
    void lookup_data();
    void lookup();
    void recordFieldsAreHeldToTheirLengths();
    void unusableFiles_data();
    void unusableFiles();

private:
    void WriteFile(const QByteArray& bytes);
    TestEnv env;
};

namespace {
// Joins the records in list order and does not sort them, so the lists passed in are already in
// ascending ZIP order.
QByteArray Records(const QList<ZipCodeType>& records) {
    QByteArray bytes;
    for (const ZipCodeType& r : records)
        bytes += ZipCodeRecordBytes(r);
    return bytes;
}

// Ascending by number, with a record for 0 at the front that the non-numeric row can hit. 5401
// stands for "05401", as leading zeros are not stored.
const QList<ZipCodeType> SampleRecords = {
    {0, "XX", "Nowhere"},     {1001, "MA", "Agawam"},    {5401, "VT", "Burlington"}, {12345, "NY", "Schenectady"},
    {30301, "GA", "Atlanta"}, {59801, "MT", "Missoula"}, {80202, "CO", "Denver"},    {99950, "AK", "Ketchikan"},
};
} // namespace

void TestZipCodes::WriteFile(const QByteArray& bytes) {
    WriteBytes(ZipCodeFolder + "/ZipCodes.dat", bytes);
}

void TestZipCodes::init() {
    // Spaces are dropped from the row's tag, so "leading zero" gives "zipleadingzero". A test
    // without data rows has no tag and gets plain "zip".
    ZipCodeFolder = env.MakeFolder(QString("zip%1").arg(QTest::currentDataTag()).remove(' '));
}

void TestZipCodes::lookup_data() {
    QTest::addColumn<QString>("zip");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("city");
    QTest::addColumn<QString>("state");
    QTest::newRow("leading zero") << "05401" << true << "Burlington"
                                  << "VT";
    QTest::newRow("first record after zero") << "01001" << true << "Agawam"
                                             << "MA";
    QTest::newRow("middle") << "30301" << true << "Atlanta"
                            << "GA";
    QTest::newRow("last") << "99950" << true << "Ketchikan"
                          << "AK";
    QTest::newRow("five letters read as 0") << "abcde" << true << "Nowhere"
                                            << "XX";
    QTest::newRow("not present") << "30302" << false << ""
                                 << "";
    QTest::newRow("above the last") << "99999" << false << ""
                                    << "";
    QTest::newRow("nine-digit form is not five characters") << "12345-6789" << false << ""
                                                            << "";
    QTest::newRow("four characters") << "1234" << false << ""
                                     << "";
    QTest::newRow("empty") << "" << false << ""
                           << "";
}

void TestZipCodes::lookup() {
    QFETCH(QString, zip);
    QFETCH(bool, found);
    QFETCH(QString, city);
    QFETCH(QString, state);
    WriteFile(Records(SampleRecords));
    // Marker values show that a failed lookup leaves both output strings as they were instead of
    // clearing them.
    QString gotCity = "keep", gotState = "kp";
    QCOMPARE(LookupZipCode(zip, gotCity, gotState), found);
    QCOMPARE(gotCity, found ? city : QString("keep"));
    QCOMPARE(gotState, found ? state : QString("kp"));
}

void TestZipCodes::recordFieldsAreHeldToTheirLengths() {
    // Lengths shorter than the stored bytes, a length byte above the field's size and an 8-bit city name.
    QByteArray rec(ZipCodeRecordSize, 'Z');
    QByteArray zip = ZipCodeRecordBytes({2000, "", ""}).left(4);
    rec.replace(0, 4, zip);
    // A length of 1 over the stored "QC" must give "Q".
    rec[4] = 1;
    rec.replace(5, 2, "QC");
    // 200 is more than the 28 city bytes, so the result must stop at 28 characters: 8 of the name
    // and 20 of filler.
    rec[7] = char(200);
    // The literal is split after \xE9 because the following "a" is a hex digit and would otherwise
    // be read as part of the escape.
    rec.replace(8, 28,
                QByteArray("Montr\xE9"
                           "al") +
                    QByteArray(20, 'x'));
    QByteArray bytes = ZipCodeRecordBytes({1000, "NJ", "Edison"}) + rec + ZipCodeRecordBytes({3000, "NY", "Tiny"});
    WriteFile(bytes);
    QString city, state;
    QVERIFY(LookupZipCode("02000", city, state));
    QCOMPARE(state, QString("Q"));
    QCOMPARE(city, QString::fromUtf8("Montréal") + QString(20, 'x'));
}

void TestZipCodes::unusableFiles_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("create");
    QTest::addColumn<QString>("zip");
    QTest::addColumn<bool>("found");
    QByteArray two = Records({{1001, "MA", "Agawam"}, {5401, "VT", "Burlington"}});
    QTest::newRow("missing file") << QByteArray() << false << "05401" << false;
    QTest::newRow("empty file") << QByteArray() << true << "00000" << false;
    QTest::newRow("shorter than one record") << QByteArray(35, '\x01') << true << "00000" << false;
    // A cut-off record at the end is never read, also when the key lies above every whole record.
    QTest::newRow("cut-off tail, above") << two + ZipCodeRecordBytes({9999, "ZZ", "Tail"}).left(20) << true << "09999"
                                         << false;
    // The key is the last whole record, so the 20 stray bytes behind it must not disturb the
    // search.
    QTest::newRow("cut-off tail, whole record") << two + QByteArray(20, '\x7f') << true << "05401" << true;
}

void TestZipCodes::unusableFiles() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, create);
    QFETCH(QString, zip);
    QFETCH(bool, found);
    // The "missing file" row skips the write and so looks up in a folder without ZipCodes.dat.
    if (create)
        WriteFile(bytes);
    QString city, state;
    QCOMPARE(LookupZipCode(zip, city, state), found);
}

QTEST_GUILESS_MAIN(TestZipCodes)
#include "tst_zipcodes.moc"
