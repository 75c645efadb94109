// The installation reference number, the update request, the reply's lines and tags, and the
// whole check against a loopback server.

#include "mainwindow/UpdateCheck.h"
#include "platform/Clock.h"
#include "platform/NetSettings.h"
#include "platform/Registry.h"
#include "platform/WebPage.h"
#include "race/GeneralLib.h"
#include "support/DialogScript.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

namespace {
// Records what the reply does to the update window.
struct FakeUpdateWindow {
    QStringList logos;
    QString note;
    QStringList changes;
    int shown = 0;
    bool answerYes = false;
    // This is a copy taken at the moment of the question, so it shows whether the list was
    // complete before the user was asked.
    QStringList changesWhenShown;
    // The hooks hold a pointer to this object, so the window must stay alive and in place for as
    // long as they are used.
    UpdateWindowHooks Hooks() {
        UpdateWindowHooks h;
        h.AddLogo = [this](const QString& v) { logos << v; };
        h.SetNote = [this](const QString& v) { note = v; };
        h.ClearChanges = [this] { changes.clear(); };
        h.AddChange = [this](const QString& v) { changes << v; };
        h.AskDownload = [this] {
            ++shown;
            changesWhenShown = changes;
            return answerYes;
        };
        return h;
    }
};

// A reply is a series of lines ended by <br>, each with one element. The empty Changes element
// opens the list, the Change lines fill it, and the closing tag on a line of its own ends it,
// after which the window asks about the download.
const QString NewVersionReply = "<NewVersion>Y</NewVersion><br><Changes></Changes><br>"
                                "<Change>Faster start lists</Change><br><Change>New scoreboard</Change><br>"
                                "</Changes><br>";
} // namespace

// The tests go from the small parts to the whole: one line, the splitting into lines, the query, a
// complete reply through the window hooks, and finally the check over HTTP. Dialogs are answered
// by a DialogScript and web pages are caught by a handler, so the tests run without a user.
class TestUpdateCheck : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void parseReplyLine_data();
    void parseReplyLine();
    void splitReplyLines_data();
    void splitReplyLines();
    void replyCutAt5000Lines();
    void query_data();
    void query();
    void warningMessage();
    void messageTypesCarryOver();
    void newVersionDeclined();
    void newVersionAccepted();
    void logosAndNoteWithoutVersionChange();
    void checkAgainstServer();
    void failedCheckIsSilent_data();
    void failedCheckIsSilent();
    void noHostNothingSent();
    void installationRefFirstStart();
    void installationRefUnreadableStore();
    void installationRefValueMissing();

private:
    QStringList opened;
    WebPageHandler previousWeb;
};

void TestUpdateCheck::init() {
    ResetNetSettings();
    // The flag must be off beforehand, since later tests tell from it whether a check got its
    // reply.
    DebugLogOn = false;
    InstallationRef = 0;
    opened.clear();
    // The handler notes the address instead of opening a browser, and returns true to report
    // success.
    previousWeb = SetWebPageHandler([this](const QString& url) {
        opened << url;
        return true;
    });
}

// The handler set in init points to this object, so the earlier one is put back after each test,
// including one that failed.
void TestUpdateCheck::cleanup() {
    SetWebPageHandler(previousWeb);
}

// The first character is skipped and the tag runs up to the first ">"; the value runs from there
// to the last "<". That explains the leading blank row: the blank is what gets skipped, so the "<"
// stays in the tag. In "<L>Logo.png" the last "<" stands before the ">", which leaves no value.
void TestUpdateCheck::parseReplyLine_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("number");
    QTest::newRow("element") << "<MessageText>Hello</MessageText>"
                             << "MessageText"
                             << "Hello" << 0;
    QTest::newRow("closing tag alone") << "</Message>"
                                       << "/Message"
                                       << "" << 0;
    QTest::newRow("number") << "<Count>42</Count>"
                            << "Count"
                            << "42" << 42;
    // 1234567890 would still fit into 32 bits, yet 0 is expected: a value of ten digits is refused
    // for its length and not for overflow.
    QTest::newRow("number too long") << "<Count>1234567890</Count>"
                                     << "Count"
                                     << "1234567890" << 0;
    QTest::newRow("value up to last <") << "<Change>a <b>bold</b> fix</Change>"
                                        << "Change"
                                        << "a <b>bold</b> fix" << 0;
    QTest::newRow("no closing tag") << "<L>Logo.png"
                                    << "L"
                                    << "" << 0;
    QTest::newRow("> first") << ">x</y>"
                             << ""
                             << "" << 0;
    QTest::newRow("no element") << "plain text"
                                << ""
                                << "" << 0;
    QTest::newRow("leading blank") << " <MessageText>x</MessageText>"
                                   << "<MessageText"
                                   << "x" << 0;
    QTest::newRow("empty") << ""
                           << ""
                           << "" << 0;
}

void TestUpdateCheck::parseReplyLine() {
    QFETCH(QString, line);
    QFETCH(QString, tag);
    QFETCH(QString, value);
    QFETCH(int, number);
    // The results start with leftovers, so a line without an element must actively clear all three
    // and not just return.
    QString t = "old", v = "old";
    qint32 n = 7;
    ParseReplyLine(line, t, v, n);
    QCOMPARE(t, tag);
    QCOMPARE(v, value);
    QCOMPARE(n, number);
}

// An empty piece between two breaks counts as a line, but a rest of blanks and line ends after the
// last break does not. The break is matched in lower case only.
void TestUpdateCheck::splitReplyLines_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("two") << "a<br>b<br>" << QStringList{"a", "b"};
    QTest::newRow("no final br") << "a<br>b" << QStringList{"a", "b"};
    QTest::newRow("blank rest ends") << "a<br>  \r\n" << QStringList{"a"};
    QTest::newRow("empty line kept") << "a<br><br>b" << QStringList{"a", "", "b"};
    QTest::newRow("empty") << "" << QStringList{};
    QTest::newRow("upper case BR is no break") << "a<BR>b" << QStringList{"a<BR>b"};
}

void TestUpdateCheck::splitReplyLines() {
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    // The old entry must be gone afterwards, because the split replaces the list and does not add
    // to it.
    QStringList got{"old"};
    SplitReplyLines(text, got);
    QCOMPARE(got, lines);
}

void TestUpdateCheck::replyCutAt5000Lines() {
    QString reply;
    // A reply of 6000 lines is cut to its first 5000, so the last line kept is number 5000 and the
    // rest is dropped without an error.
    for (int i = 1; i <= 6000; ++i)
        reply += QString("<L>%1</L><br>").arg(i);
    QStringList lines;
    SplitReplyLines(reply, lines);
    QCOMPARE(lines.size(), 5000);
    QCOMPARE(lines.last(), QString("<L>5000</L>"));

    FakeUpdateWindow window;
    // The same limit must hold when the whole reply is handled. The result is false because no
    // download was accepted.
    QVERIFY(!HandleUpdateReply(reply, window.Hooks()));
    QCOMPARE(window.logos.size(), 5000);
    QCOMPARE(window.logos.last(), QString("5000"));
}

// Blanks at the ends of a name are cut off and inner ones become "_"; other special characters are
// percent-encoded as UTF-8, so ë turns into %C3%AB. A name that is empty or blank loses its whole
// parameter, whereas twid is sent even when it is 0.
void TestUpdateCheck::query_data() {
    QTest::addColumn<QString>("computer");
    QTest::addColumn<int>("ref");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("query");
    QTest::newRow("plain") << "TIMING1" << 1234 << "anna"
                           << "?ver=605&rev=5&subrev=2&CName=TIMING1&twid=1234&CUser=anna";
    QTest::newRow("blanks become _") << " Finish Hut PC " << 7 << "Race Office"
                                     << "?ver=605&rev=5&subrev=2&CName=Finish_Hut_PC&twid=7&CUser=Race_Office";
    QTest::newRow("others encoded") << "pc#1&x" << 7 << QString::fromUtf8("zoë")
                                    << "?ver=605&rev=5&subrev=2&CName=pc%231%26x&twid=7&CUser=zo%C3%AB";
    QTest::newRow("no names") << "" << 0 << "  "
                              << "?ver=605&rev=5&subrev=2&twid=0";
}

void TestUpdateCheck::query() {
    QFETCH(QString, computer);
    QFETCH(int, ref);
    QFETCH(QString, user);
    QFETCH(QString, query);
    QCOMPARE(UpdateCheckQuery(computer, ref, user), query);
}

void TestUpdateCheck::warningMessage() {
    DialogScript script;
    script.Answer(mrOk);
    FakeUpdateWindow window;
    // The closing line has no <br> behind it and must still be handled, since it ends the message.
    QVERIFY(!HandleUpdateReply("<MessageType>Warning</MessageType><br><MessageText>Hello</MessageText><br></Message>",
                               window.Hooks()));
    QCOMPARE(script.Seen().size(), 1);
    QCOMPARE(script.Seen()[0].type, mtWarning);
    QCOMPARE(script.Seen()[0].text, QString("Hello"));
    QCOMPARE(window.shown, 0);
}

void TestUpdateCheck::messageTypesCarryOver() {
    DialogScript script;
    // The answers are used up in order, one for each of the three messages.
    script.Answer(mrOk).Answer(mrOk).Answer(mrOk);
    FakeUpdateWindow window;
    // The first message has no type and is shown as information. The second sets Error, and the
    // third shows that the type is kept from one message to the next within a reply.
    HandleUpdateReply("<MessageText>first</MessageText><br></Message><br>"
                      "<MessageType>Error</MessageType><br><MessageText>second</MessageText><br></Message><br>"
                      "<MessageType>Other</MessageType><br><MessageText>third</MessageText><br></Message>",
                      window.Hooks());
    QCOMPARE(script.Texts(), QStringList({"first", "second", "third"}));
    QCOMPARE(script.Seen()[0].type, mtInformation);
    QCOMPARE(script.Seen()[1].type, mtError);
    QCOMPARE(script.Seen()[2].type, mtError); // an unknown type leaves it as it was
}

void TestUpdateCheck::newVersionDeclined() {
    DialogScript script; // nothing but the window may show
    FakeUpdateWindow window;
    QVERIFY(!HandleUpdateReply(NewVersionReply, window.Hooks()));
    // The question comes once, and a No gives false and opens no page.
    QCOMPARE(window.shown, 1);
    QCOMPARE(window.changesWhenShown, QStringList({"Faster start lists", "New scoreboard"}));
    QCOMPARE(window.note, UpdateNoteShould);
    QVERIFY(opened.isEmpty());
    QCOMPARE(script.Seen().size(), 0);
}

void TestUpdateCheck::newVersionAccepted() {
    // The page address is this base with "software.php" added, so the base has to end in a slash.
    // Nothing is contacted, because the handler from init only records the address.
    Net().MakerBaseUrl = "http://127.0.0.1:9/";
    Net().MakerSiteName = "the maker's site";
    DialogScript script;
    script.Answer(mrOk, "Your browser will now open the maker's site to download the update.");
    FakeUpdateWindow window;
    window.answerYes = true;
    // The added message must not appear: after a Yes the remaining lines are left unhandled, so
    // the one dialog seen is the notice about the browser.
    QVERIFY(HandleUpdateReply(NewVersionReply + "<MessageText>after</MessageText><br></Message>", window.Hooks()));
    QCOMPARE(script.Seen().size(), 1);
    QCOMPARE(script.Seen()[0].type, mtInformation);
    QCOMPARE(opened, QStringList({"http://127.0.0.1:9/software.php"}));
}

// The window also asks when NewVersion is N, but with the milder note. The leftover entry must be
// cleared when the list opens, and the unknown Other line must be passed over without ending it.
void TestUpdateCheck::logosAndNoteWithoutVersionChange() {
    FakeUpdateWindow window;
    window.changes = QStringList{"left over"};
    HandleUpdateReply("<L>Club.png</L><br><L>Sponsor.jpg</L><br><NewVersion>N</NewVersion><br>"
                      "<Changes></Changes><br><Change>one</Change><br><Other>x</Other><br></Changes>",
                      window.Hooks());
    QCOMPARE(window.logos, QStringList({"Club.png", "Sponsor.jpg"}));
    QCOMPARE(window.note, UpdateNoteMayNot);
    QCOMPARE(window.changesWhenShown, QStringList({"one"}));
}

void TestUpdateCheck::checkAgainstServer() {
    LoopbackHttpServer server;
    server.SetReply("/updatesC.php", {200, "<L>Club.png</L><br><MessageText>Hi</MessageText><br></Message><br>"});
    Net().MakerBaseUrl = server.BaseUrl();
    InstallationRef = 4711;
    DialogScript script;
    script.Answer(mrOk, "Hi");
    FakeUpdateWindow window;
    QCOMPARE(RunUpdateCheck(window.Hooks()), UpdateCheckOutcome::Replied);
    // The flag was turned off in init, so it is the answered check that turned it on; a failed or
    // unsent check leaves it off.
    QVERIFY(DebugLogOn);
    QCOMPARE(window.logos, QStringList({"Club.png"}));
    QCOMPARE(server.Requests().size(), 1);
    const QByteArray target = server.Requests()[0].target;
    QCOMPARE(server.Requests()[0].method, QByteArray("GET"));
    // The computer and user names depend on the machine running the test, so the query is checked
    // in pieces around them.
    QVERIFY2(target.startsWith("/updatesC.php?ver=605&rev=5&subrev=2&"), target.constData());
    QVERIFY(target.contains("&twid=4711&CUser="));
    // A raw blank would end the target early in the HTTP request line, so one in a machine or user
    // name must have been replaced.
    QVERIFY(!target.contains(' '));
}

// Both ways of failing must end alike: a server that answers with an error, and one that gives no
// answer until the time limit is reached.
void TestUpdateCheck::failedCheckIsSilent_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("never");
    QTest::newRow("error status") << 500 << false;
    QTest::newRow("no answer") << 200 << true;
}

void TestUpdateCheck::failedCheckIsSilent() {
    QFETCH(int, status);
    QFETCH(bool, never);
    LoopbackHttpServer server;
    // The error reply carries a complete message, which shows that its text is not handled when
    // the status is 500.
    server.SetReply("/updatesC.php", {status, "<MessageText>Hi</MessageText><br></Message>", 0, never});
    Net().MakerBaseUrl = server.BaseUrl();
    // The short limit keeps the unanswered row quick. The bound of 3000 ms below leaves room for a
    // slow machine and still catches a check that goes on waiting.
    Net().UpdateCheckTimeoutMS = 300;
    DialogScript script; // any dialog would fail the test
    FakeUpdateWindow window;
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(RunUpdateCheck(window.Hooks()), UpdateCheckOutcome::Failed);
    QVERIFY(clock.elapsed() < 3000);
    QVERIFY(!DebugLogOn);
    QCOMPARE(script.Seen().size(), 0);
}

void TestUpdateCheck::noHostNothingSent() {
    DialogScript script;
    FakeUpdateWindow window;
    // The reset in init leaves no base address, so the address is empty and the check ends as
    // NotSent, which is kept apart from Failed.
    QCOMPARE(UpdateCheckUrl(), QString());
    QCOMPARE(RunUpdateCheck(window.Hooks()), UpdateCheckOutcome::NotSent);
    QVERIFY(!DebugLogOn);
}

void TestUpdateCheck::installationRefFirstStart() {
    TestEnv env;
    // A fixed seed makes the number repeatable from run to run, although the test asks only for
    // its range, 1 to 99999998.
    SetRandomSeed(99);
    DialogScript script;
    // A first start has no registry yet: the number is made without a word.
    QVERIFY(!QFileInfo::exists(RegistryFileName()));
    GetInstallationRef();
    QCOMPARE(script.Seen().size(), 0);
    QVERIFY(InstallationRef > 0 && InstallationRef < 99999999);
    QString stored;
    QVERIFY(RegistryReadString("Software/Tarnwick", "ID", stored));
    QCOMPARE(stored, QString::number(InstallationRef));

    // Next start: read silently, the same number.
    const qint32 first = InstallationRef;
    // The number is wiped first, so that getting it back proves it was read from the store and not
    // left in memory.
    InstallationRef = 0;
    GetInstallationRef();
    QCOMPARE(InstallationRef, first);
    QCOMPARE(script.Seen().size(), 0);
}

void TestUpdateCheck::installationRefUnreadableStore() {
    TestEnv env;
    // A store that is there but cannot be read: the key that should be in it is reported missing, and so is the
    // write of a new number.
    QVERIFY(QDir().mkpath(RegistryFileName()));
    DialogScript script;
    // The order of the answers is the order of the steps: the read fails, writing the new number
    // fails, and a second read fails as well.
    script.Answer(mrOk, "Error reading from registry: Key does not exist.");
    script.Answer(mrOk, "Error writing to registry");
    script.Answer(mrOk, "Error reading from registry: Key does not exist.");
    GetInstallationRef();
    QCOMPARE(script.Seen().size(), 3);
    QCOMPARE(script.Seen()[0].type, mtError);
    // A number that could not be stored must not stay in use, so it is back at 0.
    QCOMPARE(InstallationRef, 0);
}

void TestUpdateCheck::installationRefValueMissing() {
    TestEnv env;
    // Writing a value in a subkey makes the parent key exist without an "ID" in it. That is a
    // different case from a missing key and has its own message.
    QVERIFY(RegistryWriteString("Software/Tarnwick/Gondrel", "Data Folder", "<my documents>/x"));
    DialogScript script;
    script.Answer(mrOk, "Registry key exists but \"ID\" value is missing.");
    QVERIFY(!ReadInstallationRef());
    QCOMPARE(InstallationRef, 0);

    // A value that is no number counts as missing: a new one is made.
    QVERIFY(RegistryWriteString("Software/Tarnwick", "ID", "12ab"));
    // No answer is queued for this read, and the count of dialogs at the end is still 1, so a
    // value such as "12ab" is turned down silently. GetInstallationRef then makes a new number,
    // also without a dialog.
    QVERIFY(!ReadInstallationRef());
    GetInstallationRef();
    QVERIFY(InstallationRef > 0);
    QCOMPARE(script.Seen().size(), 1);
}

QTEST_GUILESS_MAIN(TestUpdateCheck)
#include "tst_updatecheck.moc"
