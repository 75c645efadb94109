// E-mailing the race file and the diagnostics capture: the relay's escaping, the checks of the fields, the file
// reader, the diagnostics buffer and the bodies posted to a loopback stand-in of the maker's pages.

#include "online/Diagnostics.h"
#include "online/EMailRaceFileLib.h"
#include "online/MyHTTPPostThreaded.h"
#include "platform/NetSettings.h"
#include "race/Defaults.h"
#include "race/RaceHeader.h"
#include "support/Files.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QTest>
#include <QUrlQuery>

namespace {
// The named fields of a body (a body may begin with "&").
int FieldCount(const QUrlQuery& query) {
    // A name that stands twice counts twice, so a field forged inside another field's text raises
    // the number.
    int n = 0;
    for (const auto& item : query.queryItems())
        n += item.first.isEmpty() ? 0 : 1;
    return n;
}
} // namespace

// The net settings, the busy mark, the diagnostics buffer and the capture option are globals that
// the tests change. Qt Test calls init before each test function and each data row, so a test
// starts from the same state whatever ran before it.
class TestEmailDiagnostics : public QObject {
    Q_OBJECT
private slots:
    void init();
    void encode_data();
    void encode();
    void checks_data();
    void checks();
    void readWholeFile();
    void emailBodyKeepsEveryField();
    void initialDiagnostics();
    void diagnosticsFieldsCannotForgeFields();

private:
    TestEnv env;
};

void TestEmailDiagnostics::init() {
    ResetNetSettings();
    ClearHTTPPostBusy();
    DiagnosticsBuffer.clear();
    DefaultsControls.CaptureCheckBox = false;
}

// A code is "#" and the character's value in upper-case hexadecimal with at least two digits: a
// blank is 0x20 and goes as "#20", a line feed is 0x0A and goes as "#0A".
void TestEmailDiagnostics::encode_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("sent");
    QTest::newRow("blank, ampersand") << "a b&c"
                                      << "a#20b#26c";
    QTest::newRow("underscore") << "x_y"
                                << "x#5Fy";
    // The mark that begins a code is not escaped itself, so a typed "#20" goes out just as a blank
    // does.
    QTest::newRow("number sign kept") << "#20"
                                      << "#20";
    QTest::newRow("line break") << "a\r\nb"
                                << "a#0D#0Ab";
    QTest::newRow("angle brackets") << "<b>"
                                    << "#3Cb#3E";
    QTest::newRow("e acute") << QString::fromUtf8("é") << "#E9";
    // The euro sign is U+20AC, so its code has four digits: the length follows the value.
    QTest::newRow("above 255") << QString::fromUtf8("€") << "#20AC";
    // The form decoding would change these: they go escaped.
    QTest::newRow("form marks") << "5%+1=6"
                                << "5#25#2B1#3D6";
}

void TestEmailDiagnostics::encode() {
    QFETCH(QString, text);
    QFETCH(QString, sent);
    QCOMPARE(EmailMyEncode(text), sent);
}

// The texts are compared to the last character, blanks included. Each message ends with its own
// CR, so several errors run together in one string, and valid fields give an empty one.
void TestEmailDiagnostics::checks_data() {
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("errors");
    QTest::newRow("two valid") << "a@b.c; d@e.f"
                               << "me@x.org"
                               << "S"
                               << "";
    QTest::newRow("valid ; x") << "a@b.c;x"
                               << "me@x.org"
                               << "S"
                               << "Invalid 'To' Email: x\r";
    // The wording depends on where the bad address stands: ahead of a ";" two blanks follow 'To',
    // at the end of the list one.
    QTest::newRow("x ; valid") << "x;a@b.c"
                               << "me@x.org"
                               << "S"
                               << "Invalid 'To'  Email: x\r";
    // A ";" in first place does not divide the list: the text is reported as one address, with the
    // ";" in it.
    QTest::newRow("leading ;") << ";x"
                               << "me@x.org"
                               << "S"
                               << "Invalid 'To' Email: ;x\r";
    // A blank counts as missing, as an empty text does, and the check goes on after the first
    // error.
    QTest::newRow("all missing") << " "
                                 << ""
                                 << " "
                                 << "Missing 'To' Email address\rMissing 'From' Email address\rMissing 'Subject'\r";
    QTest::newRow("bad from") << "a@b.c"
                              << "me"
                              << "S"
                              << "Invalid 'From Email: me\r";
}

void TestEmailDiagnostics::checks() {
    QFETCH(QString, to);
    QFETCH(QString, from);
    QFETCH(QString, subject);
    QFETCH(QString, errors);
    QCOMPARE(CheckEmailFields(to, from, subject), errors);
}

void TestEmailDiagnostics::readWholeFile() {
    const QString name = env.MakeFolder("f") + "/race.xml";
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("\r\nA\r\n\r\nB\r\n");
    // QFile buffers what is written, so the file has to be closed before it is read back by name.
    file.close();
    // Line breaks at both ends are dropped; the empty line between A and B stays.
    QCOMPARE(EmailReadWholeFile(name), QString("A\r\n\r\nB"));
}

void TestEmailDiagnostics::emailBodyKeepsEveryField() {
    LoopbackHttpServer server;
    server.SetReply("/EmailFromSoftware.php", {200, "Email sent"});
    Net().MakerBaseUrl = server.BaseUrl();
    const QString body =
        EmailBody("a@b.c; d@e.f", "me@x.org", "Jo & Co", "Race=1 100%", "Hi+\r\nbye", "Race.xml", "<Name>A&B</Name>");
    QString reply;
    QVERIFY(HTTPPostAndWait(MakerUrl("EmailFromSoftware.php"), body, reply));
    QCOMPARE(reply, QString("Email sent"));
    // value(0) gives an empty request when none arrived, so the comparisons fail instead of
    // reading past the end of the list.
    const QByteArray sent = server.Requests().value(0).body;
    QCOMPARE(server.Requests().value(0).headers.value("content-type"), QByteArray("application/x-www-form-urlencoded"));
    // The relay's view: form-decoded fields, then its "#" codes turned back.
    const QUrlQuery query(QString::fromLatin1(sent).replace('+', "%2B"));
    // Takes off two layers: the percent codes through QUrlQuery, then the "#" codes. For "#26" the
    // two digits are read as hexadecimal, 38, which is "&". A "#" with fewer than two characters
    // behind it is copied as it stands.
    auto field = [&](const char* key) {
        QString v = query.queryItemValue(key, QUrl::FullyDecoded);
        QString out;
        for (qsizetype i = 0; i < v.size(); ++i) {
            // Two digits are enough for these texts.
            if (v[i] == '#' && i + 2 < v.size() + 0) {
                out += QChar(v.mid(i + 1, 2).toInt(nullptr, 16));
                // The loop's own step passes the "#", these two pass the digits.
                i += 2;
            } else {
                out += v[i];
            }
        }
        return out;
    };
    // The subject holds "=" and the file text "&"; if one of them went out bare, the fields would
    // be cut differently and the number or the texts below would change.
    QCOMPARE(FieldCount(query), 8);
    QCOMPARE(field("to"), QString("a@b.c; d@e.f"));
    QCOMPARE(field("sendTo"), QString("a@b.c; d@e.f"));
    QCOMPARE(field("FromName"), QString("Jo & Co"));
    QCOMPARE(field("Subject"), QString("Race=1 100%"));
    QCOMPARE(field("Body"), QString("Hi+\r\nbye"));
    QCOMPARE(field("file"), QString("<Name>A&B</Name>"));
}

void TestEmailDiagnostics::initialDiagnostics() {
    RaceHeader.HeaderLine1 = "Cup";
    SaveInitialDiagnostics();
    QVERIFY(DiagnosticsBuffer.isEmpty()); // capture off
    AddToDiagnostics("line");
    QVERIFY(DiagnosticsBuffer.isEmpty());
    DefaultsControls.CaptureCheckBox = true;
    SaveInitialDiagnostics();
    const QStringList lines = DiagnosticsBuffer.split('\r');
    QCOMPARE(lines.value(0), QString("Ver 6.05  Rev 5  Sub Rev 2"));
    QCOMPARE(lines.value(1), QString("Header 1: Cup"));
    // The figures depend on the machine, so just the words around them are compared.
    QVERIFY(lines.value(4).startsWith("Total memory: ") && lines.value(4).endsWith(" Bytes"));
    QVERIFY(lines.value(5).startsWith("Available memory: "));
    QCOMPARE(lines.size(), 7); // six lines, each ended by CR
    // A second call with a buffer that holds something adds nothing.
    const QString before = DiagnosticsBuffer;
    SaveInitialDiagnostics();
    QCOMPARE(DiagnosticsBuffer, before);
}

void TestEmailDiagnostics::diagnosticsFieldsCannotForgeFields() {
    QCOMPARE(DiagnosticsFieldText("Smith, O'Neil's"), QString("Smith - O`Neil`s"));
    LoopbackHttpServer server;
    server.SetReply("/PexlundDiagnosticsCapture.php", {200, "Thanks"});
    Net().MakerBaseUrl = server.BaseUrl();
    // Posted bare, this name would end at the "&" and add a second "software" field.
    const QString name = DiagnosticsFieldText("Jo&software=Evil");
    const QString data = "TimerInString :a+b=c&d%\r";
    QCOMPARE(PostDiagnostics(DiagnosticsBody("Gondrel", name, "j@x.org", "slow 50%", data)), QString("Thanks"));
    // Here a "+" is read as a blank, as form decoding does, so the "+" inside the data comes back
    // only if it was sent as a percent code.
    const QUrlQuery query(QString::fromLatin1(server.Requests().value(0).body).replace('+', ' '));
    QCOMPARE(FieldCount(query), 5);
    // queryItemValue returns the first field of that name, so a forged one further back would go
    // unseen here; the count above catches it.
    QCOMPARE(query.queryItemValue("software", QUrl::FullyDecoded), QString("Gondrel"));
    QCOMPARE(query.queryItemValue("name", QUrl::FullyDecoded), name);
    QCOMPARE(query.queryItemValue("comment", QUrl::FullyDecoded), QString("slow 50%"));
    QCOMPARE(query.queryItemValue("data", QUrl::FullyDecoded), data);
}

QTEST_GUILESS_MAIN(TestEmailDiagnostics)
#include "tst_emaildiagnostics.moc"
