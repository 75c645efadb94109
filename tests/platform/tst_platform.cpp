// The platform stand-ins: code page, one-based arrays, dialogs through the script, registry.

#include "platform/CodePage.h"
#include "platform/Dialogs.h"
#include "platform/OneBased.h"
#include "platform/Registry.h"
#include "support/DialogScript.h"
#include "support/TestEnv.h"

#include <QTest>

// Checks the platform layer one group of functions at a time; the class has no fields, so no state
// passes between its tests. The code page and character reference tests run both ways over tables
// of rows, which hold the input and the exact result expected. The dialog and registry tests first
// create a helper object that must stay alive during the calls: the script that supplies the
// answers, or the environment whose home folder holds the registry file.
class TestPlatform : public QObject {
    Q_OBJECT
private slots:
    void codePageRoundTrip_data();
    void codePageRoundTrip();
    void codePageLines();
    void characterReferences_data();
    void characterReferences();
    void oneBasedBounds();
    void scriptedDialogs();
    void registryValues();
};

void TestPlatform::codePageRoundTrip_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("back");
    QTest::newRow("ascii") << "Abc <x>" << QByteArray("Abc <x>") << "Abc <x>";
    // A hex escape takes in every hex digit after it. Here the space and the l end the two
    // escapes; a following letter from a to f would be swallowed.
    QTest::newRow("latin1") << QString::fromUtf8("Zoë Müller") << QByteArray("Zo\xEB M\xFCller")
                            << QString::fromUtf8("Zoë Müller");
    QTest::newRow("euro and quotes") << QString::fromUtf8("€“x”") << QByteArray("\x80\x93x\x94")
                                     << QString::fromUtf8("€“x”");
    // Each character outside the code page becomes one question mark, so the way back cannot
    // restore it. That is why the expected text has its own column.
    QTest::newRow("outside") << QString::fromUtf8("Ωa中") << QByteArray("?a?") << "?a?";
}

void TestPlatform::codePageRoundTrip() {
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, back);
    QCOMPARE(ToCp1252(text), bytes);
    QCOMPARE(FromCp1252(bytes), back);
}

void TestPlatform::codePageLines() {
    QCOMPARE(Cp1252Lines({"a", "", "b"}), QByteArray("a\r\n\r\nb\r\n"));
    // The final line end closes "b" and does not start a fourth, empty line.
    QCOMPARE(SplitCp1252Lines("a\r\n\r\nb\r\n"), QStringList({"a", "", "b"}));
    // A lone LF or CR also ends a line, and the last line counts without one.
    QCOMPARE(SplitCp1252Lines("a\nb\rc"), QStringList({"a", "b", "c"}));
}

void TestPlatform::characterReferences_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("extra");
    QTest::addColumn<QString>("encoded");
    QTest::newRow("code page text unchanged") << QString::fromUtf8("A&B <é> €") << "" << QString::fromUtf8("A&B <é> €");
    QTest::newRow("outside the table") << QString::fromUtf8("Łx") << ""
                                       << "&#321;x";
    QTest::newRow("a pair is one character") << QString::fromUtf8("\U0001F3BF") << ""
                                             << "&#127935;";
    // The typed ampersand becomes &#38;, so decoding gives back the typed text and not the
    // character Ł.
    QTest::newRow("typed reference protected") << "&#321;"
                                               << ""
                                               << "&#38;#321;";
    QTest::newRow("typed &#38; protected") << "&#38;"
                                           << ""
                                           << "&#38;#38;";
    // The code page holds characters 65 and 233 itself, so their references are never needed and
    // stay as typed in both directions.
    QTest::newRow("references of table characters are plain") << "&#65; &#233;"
                                                              << ""
                                                              << "&#65; &#233;";
    QTest::newRow("not references") << "&#0321; &#; &#12345678; &# &#x141;"
                                    << ""
                                    << "&#0321; &#; &#12345678; &# &#x141;";
    // The extra character is written as a reference too, so a typed &#124; would now be ambiguous
    // and its ampersand is protected.
    QTest::newRow("extra character") << "a|b&#124;"
                                     << "|"
                                     << "a&#124;b&#38;#124;";
    QTest::newRow("extra leaves others") << "a&#124;"
                                         << ""
                                         << "a&#124;";
}

void TestPlatform::characterReferences() {
    QFETCH(QString, text);
    QFETCH(QString, extra);
    QFETCH(QString, encoded);
    QCOMPARE(EncodeCharRefs(text, extra), encoded);
    QCOMPARE(DecodeCharRefs(encoded, extra), text);
    for (const QChar c : EncodeCharRefs(text, extra))
        QVERIFY(InCp1252(c.unicode()));
    if (extra.isEmpty()) {
        // Eight bytes per UTF-16 unit is enough: the longest reference for one unit is like
        // &#65535;, and a surrogate pair has sixteen bytes for at most ten.
        QByteArray bytes(8 * text.size(), Qt::Uninitialized);
        // The returned pointer marks the end of the output, so the difference is the length
        // written.
        bytes.truncate(PutCp1252Refs(text, bytes.data()) - bytes.data());
        QCOMPARE(bytes, ToCp1252(encoded));
    }
}

void TestPlatform::oneBasedBounds() {
    OneBased<int, 3> a;
    a[1] = 5;
    a[3] = 7;
    QCOMPARE(a[1], 5);
    QCOMPARE(a[2], 0);
    // Valid indexes are 1 to 3, so both neighbours, 0 and 4, must throw.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, a[0]);
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, a[4]);
}

void TestPlatform::scriptedDialogs() {
    DialogScript script;
    script.Answer(mrNo, "sure").AnswerText("42");
    QCOMPARE(MessageDlg("Are you sure?", mtConfirmation, mbYesNo), int(mrNo));
    QString value = "1";
    QVERIFY(InputQuery("Caption", "Prompt", value));
    QCOMPARE(value, QString("42"));
    // For the input box the script records the prompt, not the caption.
    QCOMPARE(script.Texts(), QStringList({"Are you sure?", "Prompt"}));
    QCOMPARE(script.Pending(), 0);
}

void TestPlatform::registryValues() {
    TestEnv env;
    QVERIFY(!RegistryKeyExists("Software/Tarnwick"));
    QVERIFY(RegistryWriteString("Software/Tarnwick/Gondrel", "Data Folder", "<my documents>/Tarnwick/Gondrel"));
    // Only the subkey was written, yet its parent counts as existing, though it has no value of
    // its own.
    QVERIFY(RegistryKeyExists("Software/Tarnwick"));
    QVERIFY(!RegistryValueExists("Software/Tarnwick", "ID"));
    QString value;
    QVERIFY(RegistryReadString("Software/Tarnwick/Gondrel", "Data Folder", value));
    QCOMPARE(value, QString("<my documents>/Tarnwick/Gondrel"));
    QVERIFY(RegistryFileName().startsWith(env.Home()));
}

QTEST_GUILESS_MAIN(TestPlatform)
#include "tst_platform.moc"
