// The line reader shared by the race file, "Defaults.xml" and the custom-report files.

#include "platform/CodePage.h"
#include "race/XMLFiles.h"

#include "support/Files.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QRandomGenerator>
#include <QtTest>

// Checks how ReadNextTag() splits a line into tag, value and number, and how lines are read from
// disk. XmlFromMemory picks the source: lines given to SetXmlLinesFromMemory(), or the open
// XmlFile, whose bytes are decoded from code page 1252. Both sources must give the same result, so
// the odd and the random lines go through both. The flag and XmlFile are globals shared by the
// tests, so a test that calls ReadNextTag() on a file sets the flag to false first.
class TestXmlLineReader : public QObject {
    Q_OBJECT
private slots:
    void Split_data();
    void Split();
    void MemoryModeAdvancesPastEnd();
    void FileModeDecodesEveryByte();
    void FileModeReadsCrLfAndLf();
    void OddLinesFromFileAndMemory_data();
    void OddLinesFromFileAndMemory();
    void RandomLinesFromFileAndMemory();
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
    // The number is above 2^32 (4294967296), so 32 bits would not hold it.
    QTest::newRow("64-bit") << "<MicroStartOfSpeed1>36000123456</MicroStartOfSpeed1>"
                            << "MicroStartOfSpeed1"
                            << "36000123456" << qint64(36000123456LL);
    QTest::newRow("opening block") << "<Comp>"
                                   << "Comp"
                                   << "" << qint64(0);
    // The slash stays in the tag, which lets a caller tell the end of a block from its start.
    QTest::newRow("closing block") << "  </Comp>"
                                   << "/Comp"
                                   << "" << qint64(0);
    // The whole value has to be a number; the leading 12 is not taken on its own.
    QTest::newRow("text is no number") << "<LastName>12abc</LastName>"
                                       << "LastName"
                                       << "12abc" << qint64(0);
    // The tag ends at the first > and the value at the last <, so brackets between the two stay in
    // the value.
    QTest::newRow("angle brackets in value") << "<LastName>a<b>c</LastName>"
                                             << "LastName"
                                             << "a<b>c" << qint64(0);
    // Blanks and the carriage return are dropped at the ends of the line, but not at the ends of
    // the value.
    QTest::newRow("blanks kept inside value") << "\t <Page1>  two  </Page1> \r"
                                              << "Page1"
                                              << "  two  " << qint64(0);
    // A ? inside the value must not make the line a declaration, which would give an empty tag.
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
    // The last < is the opening one, ahead of the >, so the value has no end and 101 is not
    // returned.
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
    // No row expects these start values, so an output that ReadNextTag() leaves unset fails the
    // comparison.
    QString t = "x", v = "x";
    qint64 n = 99;
    ReadNextTag(t, v, n);
    // Reset before the comparisons, since a failing QCOMPARE returns at once and would leave
    // memory mode on for later tests.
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
    // Reading past the end is allowed: it gives an empty tag and still moves the index, so two
    // lines and three reads end at 3.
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
        // mid(k) gives 253 - k bytes and left(k + 3) gives k + 3, so a line has 256 bytes and
        // starts one byte value later each time. For k = 1 it starts at 0x02 and ends with 0x01 to
        // 0x04.
        const QByteArray line = all.mid(k) + all.left(k + 3);
        // The three line ends take turns. No line starts with LF, so a lone CR can't pair up with
        // the first byte of the next line.
        file += line + (k % 3 == 0 ? "\r\n" : k % 3 == 1 ? "\n" : "\r");
        expected << FromCp1252(line);
    }
    file += all.right(5); // a last line without its end
    expected << FromCp1252(all.right(5));
    QVERIFY(WriteBytes(name, file));
    QVERIFY(XmlFile.OpenRead(name));
    QStringList seen;
    // Reads XmlFile directly instead of through ReadNextTag(), so whole lines are compared, before
    // any trimming or splitting.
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
    // CR LF counts as one line end, while the blank line is a line of its own with an empty tag.
    // Byte 0x80 is the euro sign, U+20AC, in code page 1252; 0x81 has no character there and is
    // expected as U+0081.
    QCOMPARE(seen, QStringList({"=", "Root=", "Name=Caf\u00e9 \u20ac\u0081", "Lone=cr", "=", "/Root="}));
    // A failed open must leave the reader at its end, so that a loop on XmlEof() stops at once.
    QVERIFY(!XmlFile.OpenRead(env.Home() + "/missing.xml"));
    QVERIFY(XmlEof());
}

void TestXmlLineReader::OddLinesFromFileAndMemory_data() {
    QTest::addColumn<QByteArray>("line"); // the file's bytes
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("value");
    QTest::addColumn<qint64>("number");

    const QByteArray longValue(100, 'x');
    QTest::newRow("plain") << QByteArray("<Bib>101</Bib>") << "Bib"
                           << "101" << qint64(101);
    // Control characters are trimmed from the ends of the line like blanks; the next row keeps one
    // inside the value.
    QTest::newRow("tabs, blanks and controls around") << QByteArray("\t \x01 <Bib>7</Bib> \t\x02") << "Bib"
                                                      << "7" << qint64(7);
    QTest::newRow("control inside the value") << QByteArray("<A>x\x01y</A>") << "A"
                                              << "x\x01y" << qint64(0);
    // The length, 3 + 1 + 4 = 8 bytes, is given because QByteArray would otherwise stop at the
    // NUL.
    QTest::newRow("NUL value") << QByteArray("<A>\0</A>", 8) << "A" << QString(QChar(0)) << qint64(0);
    QTest::newRow("blank line") << QByteArray(" \t ") << ""
                                << "" << qint64(0);
    QTest::newRow("lone <") << QByteArray("<") << ""
                            << "" << qint64(0);
    QTest::newRow("empty tag") << QByteArray("<>") << ""
                               << "" << qint64(0);
    // The value is still taken from between the > and the last <, and read as a number, when the
    // tag is empty.
    QTest::newRow("empty tag with a value") << QByteArray("<>5<") << ""
                                            << "5" << qint64(5);
    // This > comes before any tag text, so it doesn't end a tag; the rest of the line becomes the
    // tag.
    QTest::newRow("> first") << QByteArray("><a>") << "<a>"
                             << "" << qint64(0);
    // The first character is dropped whatever it is: x goes, and the tag runs from there to the
    // first >.
    QTest::newRow("text before the tag") << QByteArray("x<y>z</y>") << "<y"
                                         << "z" << qint64(0);
    // The ? is the first character here, not the second, so it is dropped like the x above and the
    // line is no declaration.
    QTest::newRow("? before the tag") << QByteArray("?<a>") << "<a"
                                      << "" << qint64(0);
    QTest::newRow("indented declaration") << QByteArray("  <?xml version='1.0' ?>") << ""
                                          << "" << qint64(0);
    QTest::newRow("bare <?") << QByteArray("<?") << ""
                             << "" << qint64(0);
    QTest::newRow("markup in the value") << QByteArray("<a>b<c>d</a>") << "a"
                                         << "b<c>d" << qint64(0);
    QTest::newRow("> as the value") << QByteArray("<a>></a>") << "a"
                                    << ">" << qint64(0);
    // Blanks around the digits don't stop the number from being read, although the value keeps
    // them.
    QTest::newRow("blanks around the number") << QByteArray("<Bib>  7 </Bib>") << "Bib"
                                              << "  7 " << qint64(7);
    QTest::newRow("negative") << QByteArray("<N>-12</N>") << "N"
                              << "-12" << qint64(-12);
    QTest::newRow("sign alone") << QByteArray("<N>-</N>") << "N"
                                << "-" << qint64(0);
    QTest::newRow("blank after the sign") << QByteArray("<N>- 5</N>") << "N"
                                          << "- 5" << qint64(0);
    // Eight digits fill one eight-byte block exactly; the nearby rows put a letter or a blank just
    // before or after that boundary.
    QTest::newRow("eight digits") << QByteArray("<Start>36010000</Start>") << "Start"
                                  << "36010000" << qint64(36010000);
    QTest::newRow("seven digits and a letter") << QByteArray("<N>1234567a</N>") << "N"
                                               << "1234567a" << qint64(0);
    QTest::newRow("nine digits and a letter") << QByteArray("<N>123456789a</N>") << "N"
                                              << "123456789a" << qint64(0);
    QTest::newRow("eight digits and a blank") << QByteArray("<N>12345678 </N>") << "N"
                                              << "12345678 " << qint64(12345678);
    QTest::newRow("eighteen digits") << QByteArray("<N>123456789012345678</N>") << "N"
                                     << "123456789012345678" << qint64(123456789012345678LL);
    // This still fits: the largest qint64 is 9223372036854775807, which also has nineteen digits.
    QTest::newRow("nineteen digits") << QByteArray("<N>1234567890123456789</N>") << "N"
                                     << "1234567890123456789" << qint64(1234567890123456789LL);
    // Twenty digits don't fit, and the number is then 0, not a wrapped or cut value.
    QTest::newRow("beyond 64 bits") << QByteArray("<N>99999999999999999999</N>") << "N"
                                    << "99999999999999999999" << qint64(0);
    QTest::newRow("leading zeros") << QByteArray("<N>0000000000000000042</N>") << "N"
                                   << "0000000000000000042" << qint64(42);
    // Byte 0xB9 is a superscript one, which must not pass as a digit. The literal is split because
    // the 678 would otherwise be read as part of the hex escape.
    QTest::newRow("digit from the upper half") << QByteArray("<N>1234\xb9"
                                                             "678</N>")
                                               << "N"
                                               << "1234\u00b9678" << qint64(0);
    QTest::newRow("code page letters") << QByteArray("<Name>Caf\xe9 \x80\x81</Name>") << "Name"
                                       << "Caf\u00e9 \u20ac\u0081" << qint64(0);
    QTest::newRow("code page letter in the tag") << QByteArray("<T\x80>v</T\x80>") << "T\u20ac"
                                                 << "v" << qint64(0);
    QTest::newRow("references kept as written") << QByteArray("<L>a|b &#38; c</L>") << "L"
                                                << "a|b &#38; c" << qint64(0);
    QTest::newRow("long value") << "<LastName>" + longValue + "</LastName>"
                                << "LastName" << QString(longValue) << qint64(0);
    // The tags add 3 and 4 bytes to the 56 digits, which makes 63; the next row has one digit more
    // and reaches 64. Both values are far too long for a qint64, so the number is 0.
    QTest::newRow("63 bytes") << "<A>" + QByteArray(56, '1') + "</A>"
                              << "A" << QString(QByteArray(56, '1')) << qint64(0);
    QTest::newRow("64 bytes") << "<A>" + QByteArray(57, '2') + "</A>"
                              << "A" << QString(QByteArray(57, '2')) << qint64(0);
    QTest::newRow("no closing tag") << QByteArray("<Bib>101") << "Bib"
                                    << "" << qint64(0);
    // Without a > the tag runs to the end of the line, after the blanks there have been trimmed.
    QTest::newRow("no closing bracket") << QByteArray("  <Bib  ") << "Bib"
                                        << "" << qint64(0);
}

void TestXmlLineReader::OddLinesFromFileAndMemory() {
    // The line is read from a file with each line end, first among other lines (the reader's quick way for a
    // short line) and as the file's last line (its careful way), and from memory.
    QFETCH(QByteArray, line);
    QFETCH(QString, tag);
    QFETCH(QString, value);
    QFETCH(qint64, number);
    TestEnv env;
    const QString name = env.Home() + "/odd.xml";
    // Ten lines of 16 bytes put 160 bytes behind the tested line, which keeps it well away from
    // the end of the file.
    QByteArray more;
    for (int i = 0; i < 10; ++i)
        more += "<More>" + QByteArray::number(i) + "</More>\r\n";
    // QVERIFY returns only from the lambda, so after a failure the remaining line ends are still
    // tried.
    const auto check = [&](const QByteArray& file, const char* how) {
        QVERIFY(WriteBytes(name, file));
        XmlFromMemory = false;
        QVERIFY(XmlFile.OpenRead(name));
        QString t = "x", v = "x";
        qint64 n = 99;
        ReadNextTag(t, v, n);
        QString nextTag;
        // If the tested line is the last one, nextTag stays empty. Otherwise the following line is
        // read too, and a tag with text other than More would mean that the first read stopped in
        // the wrong place.
        if (!XmlEof()) {
            QString nv;
            qint64 nn = 0;
            ReadNextTag(nextTag, nv, nn);
        }
        XmlFile.Close();
        QVERIFY2(t == tag && v == value && n == number, how);
        QVERIFY2(nextTag.isEmpty() || nextTag == "More", how);
    };
    for (const char* end : {"\r\n", "\n", "\r"}) {
        check(line + end + more, end);
        check(line + end, end);
    }
    check(line, "no line end");

    // Memory mode takes decoded text, so the bytes go through the code page first; the same row
    // then has to give the same three results.
    SetXmlLinesFromMemory({FromCp1252(line)});
    QString t = "x", v = "x";
    qint64 n = 99;
    ReadNextTag(t, v, n);
    XmlFromMemory = false;
    QCOMPARE(t, tag);
    QCOMPARE(v, value);
    QCOMPARE(n, number);
}

void TestXmlLineReader::RandomLinesFromFileAndMemory() {
    // Lines made of the characters the rules look at, and of others, with every line end, give the same from
    // the file's bytes as from the decoded lines in memory.
    TestEnv env;
    const QString name = env.Home() + "/random.xml";
    // The fixed seed gives the same lines on every run, so a failure can be repeated.
    QRandomGenerator random(20);
    // Brackets are repeated so that they come up more often than most others. There is no | here,
    // because it separates the parts of a result below.
    const QByteArray alphabet("<<<>>>//?-?- \t\r\n\r\n01234567890123456789ab\x80\xe9\x9f&{\x01");
    const char* const tags[] = {"Bib", "Start", "/Time", "", "?xml", "Int10", "LastName"};
    for (int round = 0; round < 300; ++round) {
        QByteArray file;
        for (int k = random.bounded(1, 60); k > 0; --k) {
            // About one piece in four is a run of up to 89 random characters. No line end is
            // added, so it can run on into the next piece.
            if (random.bounded(4) == 0) {
                for (int i = random.bounded(90); i > 0; --i)
                    file += alphabet.at(random.bounded(int(alphabet.size())));
                continue;
            }
            const QByteArray tag = tags[random.bounded(int(std::size(tags)))];
            file += QByteArray(random.bounded(6), random.bounded(2) ? ' ' : '\t') + '<' + tag;
            // One tag in ten lacks its >, and further down one piece in ten lacks its closing tag,
            // to give incomplete lines.
            if (random.bounded(10) > 0)
                file += '>';
            // The limit is 79 or 21 characters, so that both short lines and lines beyond 64 bytes
            // come up. About two in three characters are digits picked directly, which gives long
            // runs of them.
            for (int i = random.bounded(random.bounded(2) ? 80 : 22); i > 0; --i)
                file += random.bounded(3) > 0 ? char('0' + random.bounded(10))
                                              : alphabet.at(random.bounded(int(alphabet.size())));
            if (random.bounded(10) > 0)
                file += "</" + tag + '>';
            file += QByteArray(random.bounded(3), ' ');
            // CR, LF and no line end have one chance in six each, and CR LF has the other three.
            // With no end, two pieces share a line.
            const int end = random.bounded(6);
            file += end == 0 ? "\r" : end == 1 ? "\n" : end == 2 ? "" : "\r\n";
        }
        QVERIFY(WriteBytes(name, file));
        XmlFromMemory = false;
        QVERIFY(XmlFile.OpenRead(name));
        QStringList fromFile;
        while (!XmlEof()) {
            QString t, v;
            qint64 n = 0;
            ReadNextTag(t, v, n);
            // No generated text contains |, so a character that moves from the tag to the value
            // changes the joined string.
            fromFile << t + u'|' + v + u'|' + QString::number(n);
        }
        XmlFile.Close();
        // This has to split at the same line ends as XmlFile, or the two lists would already
        // differ in length.
        SetXmlLinesFromMemory(SplitCp1252Lines(file));
        QStringList fromMemory;
        while (!XmlEof()) {
            QString t, v;
            qint64 n = 0;
            ReadNextTag(t, v, n);
            fromMemory << t + u'|' + v + u'|' + QString::number(n);
        }
        // Back to file mode before the comparison, which leaves the function when it fails.
        XmlFromMemory = false;
        QCOMPARE(fromFile, fromMemory);
    }
}

// The .moc file is included below because the Q_OBJECT class is defined in a .cpp file, and its
// generated code needs the full class definition.
QTEST_GUILESS_MAIN(TestXmlLineReader)
#include "tst_xmllinereader.moc"
