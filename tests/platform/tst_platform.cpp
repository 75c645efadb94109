// The platform stand-ins: code page, one-based arrays, dialogs through the script, registry.

#include "platform/CodePage.h"
#include "platform/Dialogs.h"
#include "platform/OneBased.h"
#include "platform/Registry.h"
#include "support/DialogScript.h"
#include "support/TestEnv.h"

#include <QTest>

class TestPlatform : public QObject {
    Q_OBJECT
private slots:
    void codePageRoundTrip_data();
    void codePageRoundTrip();
    void codePageLines();
    void oneBasedBounds();
    void scriptedDialogs();
    void registryValues();
};

void TestPlatform::codePageRoundTrip_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("back");
    QTest::newRow("ascii") << "Abc <x>" << QByteArray("Abc <x>") << "Abc <x>";
    QTest::newRow("latin1") << QString::fromUtf8("Zoë Müller") << QByteArray("Zo\xEB M\xFCller") << QString::fromUtf8("Zoë Müller");
    QTest::newRow("euro and quotes") << QString::fromUtf8("€“x”") << QByteArray("\x80\x93x\x94") << QString::fromUtf8("€“x”");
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
    QCOMPARE(SplitCp1252Lines("a\r\n\r\nb\r\n"), QStringList({"a", "", "b"}));
    QCOMPARE(SplitCp1252Lines("a\nb\rc"), QStringList({"a", "b", "c"}));
}

void TestPlatform::oneBasedBounds() {
    OneBased<int, 3> a;
    a[1] = 5;
    a[3] = 7;
    QCOMPARE(a[1], 5);
    QCOMPARE(a[2], 0);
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
    QCOMPARE(script.Texts(), QStringList({"Are you sure?", "Prompt"}));
    QCOMPARE(script.Pending(), 0);
}

void TestPlatform::registryValues() {
    TestEnv env;
    QVERIFY(!RegistryKeyExists("Software/Tarnwick"));
    QVERIFY(RegistryWriteString("Software/Tarnwick/Gondrel", "Data Folder", "<my documents>/Tarnwick/Gondrel"));
    QVERIFY(RegistryKeyExists("Software/Tarnwick"));
    QVERIFY(!RegistryValueExists("Software/Tarnwick", "ID"));
    QString value;
    QVERIFY(RegistryReadString("Software/Tarnwick/Gondrel", "Data Folder", value));
    QCOMPARE(value, QString("<my documents>/Tarnwick/Gondrel"));
    QVERIFY(RegistryFileName().startsWith(env.Home()));
}

QTEST_GUILESS_MAIN(TestPlatform)
#include "tst_platform.moc"
