// The line reader shared by the race file, "Defaults.xml" and the custom-report files.

#include "platform/CodePage.h"
#include "race/XMLFiles.h"

#include "support/Files.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QtTest>

class TestXmlLineReader : public QObject {
    Q_OBJECT
private slots:
    void Split_data();
    void Split();
    void MemoryModeAdvancesPastEnd();
    void FileModeDecodesEveryByte();
    void FileModeReadsCrLfAndLf();
};

void TestXmlLineReader::Split_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("value");
    QTest::addColumn<qint64>("number");

    QTest::newRow("element") << "    <Bib>101</Bib>"
                             << "Bib"
                             << "101" << qint64(101);
    QTest::newRow("negative") << "<Course>-1</Course>"
                              << "Course"
                              << "-1" << qint64(-1);
    QTest::newRow("64-bit") << "<MicroStartOfSpeed1>36000123456</MicroStartOfSpeed1>"
                            << "MicroStartOfSpeed1"
                            << "36000123456" << qint64(36000123456LL);
    QTest::newRow("opening block") << "<Comp>"
                                   << "Comp"
                                   << "" << qint64(0);
    QTest::newRow("closing block") << "  </Comp>"
                                   << "/Comp"
                                   << "" << qint64(0);
    QTest::newRow("text is no number") << "<LastName>12abc</LastName>"
                                       << "LastName"
                                       << "12abc" << qint64(0);
    QTest::newRow("angle brackets in value") << "<LastName>a<b>c</LastName>"
                                             << "LastName"
                                             << "a<b>c" << qint64(0);
    QTest::newRow("blanks kept inside value") << "\t <Page1>  two  </Page1> \r"
                                              << "Page1"
                                              << "  two  " << qint64(0);
    QTest::newRow("question mark in value") << "<FirstName>Who?</FirstName>"
                                            << "FirstName"
                                            << "Who?" << qint64(0);
    QTest::newRow("declaration") << "<?xml version='1.0' ?>"
                                 << ""
                                 << "" << qint64(0);
    QTest::newRow("no angle bracket") << "just text"
                                      << ""
                                      << "" << qint64(0);
    QTest::newRow("empty line") << ""
                                << ""
                                << "" << qint64(0);
    QTest::newRow("empty value") << "<BVSent></BVSent>"
                                 << "BVSent"
                                 << "" << qint64(0);
    QTest::newRow("no closing tag") << "<Bib>101"
                                    << "Bib"
                                    << "" << qint64(0);
    QTest::newRow("no closing bracket") << "<Bib"
                                        << "Bib"
                                        << "" << qint64(0);
}

void TestXmlLineReader::Split() {
    QFETCH(QString, line);
    QFETCH(QString, tag);
    QFETCH(QString, value);
    QFETCH(qint64, number);
    SetXmlLinesFromMemory({line});
    QString t = "x", v = "x";
    qint64 n = 99;
    ReadNextTag(t, v, n);
    XmlFromMemory = false;
    QCOMPARE(t, tag);
    QCOMPARE(v, value);
    QCOMPARE(n, number);
}

void TestXmlLineReader::MemoryModeAdvancesPastEnd() {
    SetXmlLinesFromMemory({"<A>1</A>", "<B>2</B>"});
    QString t, v;
    qint64 n = 0;
    QVERIFY(!XmlEof());
    ReadNextTag(t, v, n);
    QCOMPARE(t, QString("A"));
    ReadNextTag(t, v, n);
    QCOMPARE(t, QString("B"));
    QVERIFY(XmlEof());
    ReadNextTag(t, v, n);
    QCOMPARE(t, QString());
    QCOMPARE(XmlLineIndex, 3);
    QVERIFY(XmlEof());
    XmlFromMemory = false;
}

void TestXmlLineReader::FileModeDecodesEveryByte() {
    // Every byte but CR and LF, on lines of different lengths, so that each byte of the code page's upper half
    // falls at every place of an eight-byte block and in the tail after the last whole block.
    TestEnv env;
    const QString name = env.Home() + "/bytes.xml";
    QByteArray all;
    for (int c = 1; c < 256; ++c)
        if (c != '\r' && c != '\n')
            all += char(c);
    QByteArray file;
    QStringList expected;
    for (int k = 0; k < 13; ++k) {
        const QByteArray line = all.mid(k) + all.left(k + 3);
        file += line + (k % 3 == 0 ? "\r\n" : k % 3 == 1 ? "\n" : "\r");
        expected << FromCp1252(line);
    }
    file += all.right(5); // a last line without its end
    expected << FromCp1252(all.right(5));
    QVERIFY(WriteBytes(name, file));
    QVERIFY(XmlFile.OpenRead(name));
    QStringList seen;
    while (!XmlFile.Eof())
        seen << XmlFile.ReadLine().toString();
    XmlFile.Close();
    QCOMPARE(seen, expected);
}

void TestXmlLineReader::FileModeReadsCrLfAndLf() {
    TestEnv env;
    const QString name = env.Home() + "/mixed.xml";
    QVERIFY(WriteBytes(
        name, "<?xml version='1.0' ?>\r\n<Root>\n  <Name>Caf\xe9 \x80\x81</Name>\r<Lone>cr</Lone>\r\n\r\n</Root>"));

    XmlFromMemory = false;
    QVERIFY(XmlFile.OpenRead(name));
    QStringList seen;
    QString t, v;
    qint64 n = 0;
    while (!XmlEof()) {
        ReadNextTag(t, v, n);
        seen << t + "=" + v;
    }
    XmlFile.Close();
    QCOMPARE(seen, QStringList({"=", "Root=", "Name=Caf\u00e9 \u20ac\u0081", "Lone=cr", "=", "/Root="}));
    QVERIFY(!XmlFile.OpenRead(env.Home() + "/missing.xml"));
    QVERIFY(XmlEof());
}

QTEST_GUILESS_MAIN(TestXmlLineReader)
#include "tst_xmllinereader.moc"
