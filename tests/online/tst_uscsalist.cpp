// The collegiate association's member list file (split, load, download) and the results file and its send.

#include "online/USCSALib.h"
#include "online/USCSAResults.h"
#include "platform/DebugLog.h"
#include "platform/NetSettings.h"
#include "race/GeneralLib.h"
#include "race/RaceEvents.h"
#include "race/RaceHeader.h"
#include "race/SetDataPath.h"
#include "support/DialogScript.h"
#include "support/Files.h"
#include "support/LoopbackFtpServer.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <QtTest>
#include <memory>

namespace {

// The loader does not count this line as a member: three member lines below it load as a
// USCSACount of 3.
const QByteArray Heading = "ID,USSAID,LastName,FirstName,Gender,School,Abbrev,Conference,Division\r\n";

// Puts a list where LoadUSCSAList reads it, replacing an earlier one. A failing QVERIFY returns
// only from this helper, so the calling test carries on with the failure recorded.
void WriteList(const QByteArray& members) {
    QDir().mkpath(USCSAListFolder());
    QVERIFY(WriteBytes(USCSAListFileName(), Heading + members));
}

// One competitor with up to two runs: status and, for a finished run, its time in ms.
struct RunSpec {
    int status;
    qint32 ms;
};

// Enters a competitor under the given bib and adds the runs in order. The returned reference
// points into Race.Comp, and callers use it to set fields not passed here, such as Member or
// AddressData.
CompType& AddComp(const QString& bib, const QString& first, const QString& last, const QString& cls,
                  const QString& team, const QList<RunSpec>& runs) {
    int index = 0;
    FindOrAddCompetitor(bib, index);
    CompType& c = Race.Comp[index];
    c.FirstName = first;
    c.LastName = last;
    c.Class = cls;
    c.Team = team;
    c.Gender = QStringLiteral("F");
    for (const RunSpec& r : runs) {
        // AddTimeEntry gives a run number that counts from 1, while Times is indexed from 0.
        const int k = AddTimeEntry(c);
        TimeType& t = c.Times[k - 1];
        t.Status = r.status;
        // Only status 1 gets a finish time: 83450 ms gives Start 36000000 and Finish 36083450.
        // Statuses 2 and 4 have a start but a Finish of 0, and for 0 and 3 both times stay as
        // AddTimeEntry left them.
        if (r.status == 1 || r.status == 2 || r.status == 4) {
            t.Start = 36000000;
            t.Finish = r.status == 1 ? t.Start + r.ms : 0;
        }
    }
    return c;
}

} // namespace

// The code under test works on global state (the member list, Race, RaceHeader, Net() and
// DefaultFolder), so each test relies on init for a new environment and reset settings.
// DialogScript supplies the expected answers to message boxes, and the transfers run against local
// HTTP and FTP servers started by the test itself.
class TestUSCSAList : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void splitLine_data();
    void splitLine();
    void loadStoresFieldsInOrder();
    void loadKeepsTheLimitAndWarns_data();
    void loadKeepsTheLimitAndWarns();
    void listDate();
    void download_data();
    void download();
    void downloadWithoutServerKeepsTheList();
    void verifyClasses_data();
    void verifyClasses();
    void resultsFileGolden();
    void resultsFileParsesBack();
    void sendToFtpServer();
    void sendWithRefusedLogin();
    void sendWithoutServer();
    void settingsFileKeptPrivate();

private:
    // Held by pointer so that init can build a new environment for each data row and cleanup can
    // destroy it before the next.
    std::unique_ptr<TestEnv> env;
};

// The environment has to exist before DefaultFolder is set, because it makes the folder. The reset
// leaves no server set, which the tests without a server depend on.
void TestUSCSAList::init() {
    env = std::make_unique<TestEnv>();
    DefaultFolder = env->MakeFolder("Gondrel");
    ResetNetSettings();
}

// Qt Test also calls this after a failed test, so a server address or password set there does not
// reach the next one.
void TestUSCSAList::cleanup() {
    ResetNetSettings();
    env.reset();
}

void TestUSCSAList::splitLine_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("fields");
    QTest::newRow("plain") << "1,2,Lee" << QStringList{"1", "2", "Lee"};
    QTest::newRow("quotes removed") << "\"1\",\"Lee\"" << QStringList{"1", "Lee"};
    QTest::newRow("comma in quotes kept") << "7,\"University of Vermont, Burlington\",UVM"
                                          << QStringList{"7", "University of Vermont, Burlington", "UVM"};
    QTest::newRow("empty fields kept") << "1,,3" << QStringList{"1", "", "3"};
    // The opening quote is dropped, and the comma after it no longer separates: "a,b" is one
    // field.
    QTest::newRow("unclosed quote runs to the end") << "1,\"a,b" << QStringList{"1", "a,b"};
    QTest::newRow("a lone quote stays") << "\"" << QStringList{"\""};
    // A comma at the very end opens no further field, so this gives two fields and not three. An
    // empty field between two commas, as in the row "empty fields kept", does count.
    QTest::newRow("trailing comma") << "a,b," << QStringList{"a", "b"};
    QTest::newRow("blank rest ends") << "a,  " << QStringList{"a"};
    QStringList many;
    QString line;
    // The line holds 25 numbers, but only the first 20 are expected back. The rest are dropped
    // without an error.
    for (int i = 1; i <= 25; ++i) {
        line += QString::number(i) + ',';
        if (i <= 20)
            many << QString::number(i);
    }
    QTest::newRow("at most 20 fields") << line << many;
}

void TestUSCSAList::splitLine() {
    QFETCH(QString, line);
    QFETCH(QStringList, fields);
    QCOMPARE(SplitUSCSALine(line), fields);
}

void TestUSCSAList::loadStoresFieldsInOrder() {
    // Each line strains the format in its own way: a letter before the number and a comma inside
    // quotes, two fields too many, a blank line that must not count, and a line with only four
    // fields that ends in a bare line feed.
    WriteList("101,E1234567,Smith,Ann,F,\"University of Vermont, Burlington\",uvm,East,I\r\n"
              "102,1234567,Small,Bo,M,Middlebury,Midd,East,II,extra,fields\r\n"
              "\r\n"
              "103,,Short,Line\n");
    DialogScript script;
    LoadUSCSAList();
    QCOMPARE(USCSACount, 3);
    const USCSACompType first{"101", "1234567", "Smith", "Ann", "F", "University of Vermont, Burlington",
                              "UVM", "East",    "I"};
    QCOMPARE(USCSAList[1], first);
    QCOMPARE(USCSAList[2].USSAID, QString("1234567"));
    QCOMPARE(USCSAList[2].SchoolAbbreviation, QString("MIDD"));
    QCOMPARE(USCSAList[2].Division, QString("II"));
    // Missing fields stay empty.
    QCOMPARE(USCSAList[3].FirstName, QString("Line"));
    QCOMPARE(USCSAList[3].Division, QString());
    QCOMPARE(FindUSCSAMember("102"), 2);
    QCOMPARE(script.Seen().size(), 0);

    // A second load starts from an empty list.
    WriteList("9,,Only,One,M,S,S,C,D\r\n");
    LoadUSCSAList();
    QCOMPARE(USCSACount, 1);
    // The slots past the new count must be emptied too, not just USCSACount lowered. Slot 2 held
    // member 102 after the first load.
    QCOMPARE(USCSAList[2], USCSACompType{});
}

void TestUSCSAList::loadKeepsTheLimitAndWarns_data() {
    QTest::addColumn<int>("members");
    QTest::addColumn<int>("kept");
    QTest::addColumn<bool>("warned");
    QTest::newRow("14500 quiet") << 14500 << 14500 << false;
    QTest::newRow("14501 warned") << 14501 << 14501 << true;
    // The warning starts at 14501 members, while the list itself stops at 15000. The last three of
    // these 15003 are dropped, and the message names the 15000 kept, not the number in the file.
    QTest::newRow("over the limit") << 15003 << 15000 << true;
}

void TestUSCSAList::loadKeepsTheLimitAndWarns() {
    QFETCH(int, members);
    QFETCH(int, kept);
    QFETCH(bool, warned);
    QByteArray lines;
    for (int i = 1; i <= members; ++i)
        lines += QByteArray::number(i) + ",,Last" + QByteArray::number(i) + ",First,F,School,SC,Conf,Div\r\n";
    WriteList(lines);
    DialogScript script;
    if (warned)
        script.Answer(mrOk,
                      QString("Please let Tarnwick know that there are %1\r with a current limit of 15000").arg(kept));
    LoadUSCSAList();
    QCOMPARE(USCSACount, kept);
    // Ids run from 1 in file order, so slot n holds id n. With 15003 lines, slot 15000 holding
    // 15000 shows that the surplus was cut from the end.
    QCOMPARE(USCSAList[kept].ID, QString::number(kept));
    QCOMPARE(script.Seen().size(), warned ? 1 : 0);
    QCOMPARE(script.Unexpected(), 0);
}

void TestUSCSAList::listDate() {
    QString shown;
    QObject context;
    // The text arrives through a signal, not as a return value. context is declared after shown
    // and so is destroyed first, which ends the connection before the captured string goes away.
    QObject::connect(&Events(), &RaceEvents::USCSAListDateShown, &context, [&](const QString& text) { shown = text; });
    ShowUSCSAListDate();
    QCOMPARE(shown, QString("List Downloaded: File Not Found"));
    WriteList("1,,A,B,F,S,S,C,D\r\n");
    ShowUSCSAListDate();
    QVERIFY2(shown.startsWith("List Downloaded: ") && shown != "List Downloaded: File Not Found", qPrintable(shown));
    // The last two digits of the year are found in a short and in a long date alike: 26 is in both
    // "26" and "2026".
    QVERIFY(shown.contains(QString::number(QDate::currentDate().year() % 100)));
}

void TestUSCSAList::download_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("cutAfter");
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<int>("members");
    const QByteArray good =
        Heading + "501,,New,Member,F,School,SC,Conf,Div\r\n502,,Two,Member,M,School,SC,Conf,Div\r\n";
    QTest::newRow("good list") << 200 << good << -1 << true << 2;
    QTest::newRow("error status") << 500 << good << -1 << false << 1;
    // Status 200 alone does not make a reply a list. The content must be checked before the old
    // file is replaced.
    QTest::newRow("error page") << 200 << QByteArray("<html>\r\n<body>Service unavailable</body>\r\n</html>\r\n") << -1
                                << false << 1;
    QTest::newRow("empty reply") << 200 << QByteArray() << -1 << false << 1;
    // Headings without a member would leave an empty list, so this counts as a failed download and
    // the one old member stays.
    QTest::newRow("headings only") << 200 << Heading << -1 << false << 1;
    // The connection closes ten bytes into the first member line. The headings have arrived whole
    // by then, so they cannot serve as proof of a complete list.
    QTest::newRow("closed early") << 200 << good << int(Heading.size() + 10) << false << 1;
    // A large association's list is longer than a service's short reply (1 MB): it is taken whole.
    QByteArray large = Heading + "501,,New,Member,F,School,SC,Conf,Div\r\n";
    // With the member already in the text this makes 12000. That is below the 14501 at which
    // loading warns, so the download message remains the only dialog.
    for (int m = 2; m <= 12000; ++m)
        large += "1" + QByteArray::number(m) + ",E" + QByteArray::number(7000000 + m) + ",Lastname" +
                 QByteArray::number(m) + ",Firstname,M,University of the Northern Mountains,UNM,Eastern Collegiate " +
                 "Conference,Division I\r\n";
    QVERIFY(large.size() > 1024 * 1024);
    QTest::newRow("large list") << 200 << large << -1 << true << 12000;
    // A reply beyond any list's size is refused.
    QTest::newRow("beyond a list's size") << 200 << good + QByteArray(int(USCSAListMaxBytes), ' ') << -1 << false << 1;
}

void TestUSCSAList::download() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(int, cutAfter);
    QFETCH(bool, replaced);
    QFETCH(int, members);
    // An old list is on disk and in memory before the download starts. A refused reply must leave
    // both as they were, and an accepted one must replace both.
    WriteList("1,,Old,Member,F,School,SC,Conf,Div\r\n");
    const QByteArray old = ReadBytes(USCSAListFileName());
    LoadUSCSAList();

    LoopbackHttpServer server;
    CannedReply reply{status, body};
    reply.cutAfter = cutAfter;
    server.SetReply("/RaceNetData/CompetitorList/", reply);
    Net().CollegiateBaseUrl = server.BaseUrl();
    QString label;
    QList<bool> downloading;
    QObject context;
    // Connected only after the first load, so a text in label can come only from the download.
    // After a refused reply it stays empty.
    QObject::connect(&Events(), &RaceEvents::USCSAListDateShown, &context, [&](const QString& text) { label = text; });
    QObject::connect(&Events(), &RaceEvents::USCSAListDownloading, &context, [&](bool on) { downloading << on; });

    DialogScript script;
    script.Answer(mrOk,
                  replaced ? "USCSA Competitor List Downloaded" : "Sorry, unable to download USCSA Competitor List");
    QCOMPARE(DownloadUSCSAList(), replaced);
    QCOMPARE(script.Unexpected(), 0);
    QCOMPARE(script.Seen().value(0).type, replaced ? mtInformation : mtError);
    QCOMPARE(server.Requests().size(), 1);
    QCOMPARE(server.Requests()[0].method, QByteArray("GET"));
    // The signal must go on once and off once, on failure as well, or a listener showing a busy
    // state would never leave it.
    QCOMPARE(downloading, (QList<bool>{true, false}));
    // The file holds either the reply byte for byte or the old list byte for byte, not a mixture.
    QVERIFY(ReadBytes(USCSAListFileName()) == (replaced ? body : old));
    QCOMPARE(USCSACount, members);
    QCOMPARE(USCSAList[1].LastName, QString(replaced ? "New" : "Old"));
    QCOMPARE(label.startsWith("List Downloaded: "), replaced);
    // No temporary file is left beside the list.
    QCOMPARE(QDir(USCSAListFolder()).entryList(QDir::Files), QStringList{"USCSACompetitorList.txt"});
}

void TestUSCSAList::downloadWithoutServerKeepsTheList() {
    // Nothing set: nothing is sent, the list stays. A set host without a port is asked on port 8080.
    WriteList("1,,Old,Member,F,School,SC,Conf,Div\r\n");
    DialogScript script;
    script.Answer(mrOk, "Sorry, unable to download USCSA Competitor List");
    QVERIFY(!DownloadUSCSAList());
    // The file was written but not loaded, and a failed download does not load it either. The
    // count is also 0 only if no list from an earlier test is left in memory.
    QCOMPARE(USCSACount, 0);
    QVERIFY(ReadBytes(USCSAListFileName()).contains("Old"));
    // A bare host name gets the http scheme as well as the port.
    Net().CollegiateBaseUrl = "results.example.org";
    QCOMPARE(USCSAListUrl(), QString("http://results.example.org:8080/RaceNetData/CompetitorList/"));
}

void TestUSCSAList::verifyClasses_data() {
    QTest::addColumn<QStringList>("classes");
    QTest::addColumn<QString>("bibs");
    QTest::newRow("all valid") << QStringList{"A", "B", "Individual", "Unscored/Guest"} << QString();
    // Class names must match exactly, case included. Bib 1 passes with "A"; "a", the empty class
    // and "Unscored/guest" give bibs 2, 3 and 4, listed in that order.
    QTest::newRow("small letter and empty") << QStringList{"A", "a", "", "Unscored/guest"} << "2, 3, 4";
}

void TestUSCSAList::verifyClasses() {
    QFETCH(QStringList, classes);
    QFETCH(QString, bibs);
    for (int i = 0; i < classes.size(); ++i)
        AddComp(QString::number(i + 1), "F", "L", classes[i], "T", {});
    DialogScript script;
    if (!bibs.isEmpty())
        script.Answer(mrOk, "This must be\rcorrected before sending.\r\rBibs: " + bibs +
                                "\r\rAcceptable values for Class are:\r'A'  'B'  'Individual'  'Unscored/Guest'");
    QCOMPARE(VerifyUSCSAClasses(), bibs.isEmpty());
    QCOMPARE(script.Seen().size(), bibs.isEmpty() ? 0 : 1);
    QCOMPARE(script.Unexpected(), 0);
}

namespace {
// Builds the race that the results and send tests share. It holds markup characters, letters
// outside ISO-8859-1, a tab, missing runs, an empty team and an empty class. It writes to the
// global RaceHeader, Race and Net(), so call it once per test, after init has reset the settings.
USCSASendFields SmallRace() {
    RaceHeader.RaceDatePicker = QDate(2026, 2, 7);
    RaceHeader.HeaderLine1 = "Eastern GS & \"Finals\"";
    RaceHeader.HeaderLine2.clear();
    RaceHeader.HeaderLine3 = "Day <2>";
    Net().CollegiateSchemaNamespace = "urn:example:results";
    CompType& a = AddComp("1", "Zoë", "O'Brien", "A", "UVM", {{1, 83450}, {1, 125300}});
    a.Member = "1001";
    a.AddressData.City = "Stowe";
    a.AddressData.State = "VT";
    CompType& b = AddComp("2", "Łukasz", "Nowak €", "B", "MIDD", {{1, 61000}});
    b.AddressData.Address = "1 Main\tSt";
    AddComp("3", "Cy", "Guest", "Unscored/Guest", "UNH", {{2, 0}, {4, 0}});
    AddComp("4", "Di", "NoTeam", "Individual", "", {{3, 0}, {0, 0}});
    AddComp("5", "Ed", "NoClass", "", "UVM", {});
    // The blanks around the values are deliberate: " R123 " has to arrive on the server as
    // R123.xml.
    return {" R123 ", "GS", " Pat Smith ", "pat@example.org", " 555-0100 "};
}
} // namespace

void TestUSCSAList::resultsFileGolden() {
    const USCSASendFields fields = SmallRace();
    const QString fileName = DefaultFolder + "/R123.xml";
    QVERIFY(WriteUSCSAResultsFile(fileName, fields));
    const QByteArray written = ReadBytes(fileName);
    const QByteArray golden = ReadBytes(Fixture("uscsa_results_golden.xml"));
    // QCOMPARE leaves the test on a mismatch, so the written bytes are saved first, to be compared
    // with the golden file by hand.
    if (written != golden)
        WriteBytes(QDir::tempPath() + "/uscsa_results_written.xml", written);
    QCOMPARE(written, golden);
}

void TestUSCSAList::resultsFileParsesBack() {
    // The file is valid XML in the encoding it declares; names come back whole, with the characters outside
    // ISO-8859-1 and the escaped ones, and the control character left out.
    const QByteArray bytes = USCSAResultsBytes(SmallRace());
    // The reader gets the raw bytes, not a decoded string, so it has to follow the encoding the
    // file declares. A wrong declaration would show up as damaged names.
    QXmlStreamReader xml(bytes);
    QStringList lastNames, statuses, times, teams;
    QString root, ns, address, description1, encoding;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartDocument)
            encoding = xml.documentEncoding().toString();
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QString name = xml.name().toString();
        // The first start element is the root. Its name and namespace are kept, and the loop then
        // moves on to the elements inside it.
        if (root.isEmpty()) {
            root = name;
            ns = xml.namespaceUri().toString();
            continue;
        }
        // readElementText also consumes the end tag, so the next readNext continues after the
        // element. It raises an error if the element has children, which the hasError check would
        // report.
        if (name == "LastName")
            lastNames << xml.readElementText();
        else if (name == "Status")
            statuses << xml.readElementText();
        else if (name == "Time")
            times << xml.readElementText();
        else if (name == "Team")
            teams << xml.readElementText();
        else if (name == "Address")
            address = xml.readElementText();
        else if (name == "Description1")
            description1 = xml.readElementText();
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(encoding, QString("ISO-8859-1"));
    QCOMPARE(root, QString("USCSAResults"));
    QCOMPARE(ns, QString("urn:example:results"));
    QCOMPARE(lastNames, (QStringList{"O'Brien", "Nowak €", "Guest", "NoTeam", "NoClass"}));
    // Two entries for each of the five competitors, in bib order. Bib 2 has one run and is filled
    // up with DNS, and bib 5 has none and gets two. For bib 3, status 2 becomes DNF and 4 becomes
    // DSQ; for bib 4, both 3 and 0 become DNS.
    QCOMPARE(statuses, (QStringList{"Time", "Time", "Time", "DNS", "DNF", "DSQ", "DNS", "DNS", "DNS", "DNS"}));
    // Times are in seconds with two decimals, also past a minute: 125300 ms is 125.30, not
    // 2:05.30. Runs without a finish write no Time element.
    QCOMPARE(times, (QStringList{"83.45", "125.30", "61.00"}));
    // Bib 3 gives NONE although its team is UNH, as the one competitor in class Unscored/Guest.
    // Bib 4 gives NONE because its team is empty.
    QCOMPARE(teams, (QStringList{"UVM", "MIDD", "NONE", "NONE", "UVM"}));
    // The tab is dropped without a space in its place, so "Main" and "St" run together.
    QCOMPARE(address, QString("1 MainSt"));
    QCOMPARE(description1, QString("Eastern GS & \"Finals\""));
}

void TestUSCSAList::sendToFtpServer() {
    LoopbackFtpServer ftp;
    if (!ftp.Start("tarnwick", "Abc123def456"))
        QSKIP("python3-pyftpdlib is not available");
    // Only host and password are set. The user name stays at its value after the reset, which has
    // to be the one the server was started with.
    Net().CollegiateFtpHost = ftp.Host();
    Net().CollegiateFtpPassword = "Abc123def456";
    const USCSASendFields fields = SmallRace();
    QStringList progress;
    QVERIFY(SendUSCSAResults(fields, [&](const QString& line) { progress << line; }));
    QCOMPARE(progress, (QStringList{"Connecting to USCSA...", "", "Sending", "", "Race successfully sent to USCSA", "",
                                    "Thank You"}));
    // The upload must match what USCSAResultsBytes builds for the same fields. The local copy is
    // gone after a successful send; it stays only when sending fails.
    QCOMPARE(ReadBytes(ftp.Root() + "/R123.xml"), USCSAResultsBytes(fields));
    QVERIFY(!QFile::exists(USCSASendFileName()));
}

void TestUSCSAList::sendWithRefusedLogin() {
    LoopbackFtpServer ftp;
    if (!ftp.Start("tarnwick", "Abc123def456"))
        QSKIP("python3-pyftpdlib is not available");
    Net().CollegiateFtpHost = ftp.Host();
    Net().CollegiateFtpPassword = "Wrong0password";
    const USCSASendFields fields = SmallRace();
    QStringList progress;
    QVERIFY(!SendUSCSAResults(fields, [&](const QString& line) { progress << line; }));
    QCOMPARE(progress.first(), QString("Connecting to USCSA..."));
    QVERIFY(!progress.contains("Race successfully sent to USCSA"));
    // Only the fixed start of the message is checked, since the reason that follows it depends on
    // how the login was refused.
    QVERIFY2(progress.join('\n').contains("Unable to send to USCSA: "), qPrintable(progress.join('\n')));
    QCOMPARE(progress.last(), "The results file is saved as " + USCSASendFileName());
    // After a failure the local file must be complete, because the last progress line points the
    // user to it.
    QCOMPARE(ReadBytes(USCSASendFileName()), USCSAResultsBytes(fields));
    QVERIFY(!QFile::exists(ftp.Root() + "/R123.xml"));
    // The password is shown nowhere and logged nowhere.
    QVERIFY(!progress.join('\n').contains("Wrong0password"));
    QVERIFY(!DebugLog.contains("Wrong0password"));
}

// No host is set after init, so the send fails, yet the results file is still written and its name
// reported.
void TestUSCSAList::sendWithoutServer() {
    const USCSASendFields fields = SmallRace();
    QStringList progress;
    QVERIFY(!SendUSCSAResults(fields, [&](const QString& line) { progress << line; }));
    QVERIFY(progress.join('\n').contains("the USCSA results server is not set"));
    QCOMPARE(progress.last(), "The results file is saved as " + USCSASendFileName());
    QVERIFY(QFile::exists(USCSASendFileName()));
}

void TestUSCSAList::settingsFileKeptPrivate() {
    const QString fileName = NetSettingsFileName();
    QDir().mkpath(QFileInfo(fileName).path());
    QVERIFY(WriteBytes(fileName, "[Network]\nCollegiateFtpHost=ftp.example.org\nCollegiateFtpPassword=Abc123def456\n"
                                 "CollegiateSchemaNamespace=urn:example:results\n"));
    // The file is first opened to group and others, so that the permission check at the end proves
    // LoadNetSettings took those rights away.
    QFile::setPermissions(fileName, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    QVERIFY(LoadNetSettings());
    QCOMPARE(Net().CollegiateFtpHost, QString("ftp.example.org"));
    // The file has no line for the user, so this is the default, which loading must not blank out.
    QCOMPARE(Net().CollegiateFtpUser, QString("tarnwick"));
    QCOMPARE(Net().CollegiateFtpPassword, QString("Abc123def456"));
    QCOMPARE(Net().CollegiateSchemaNamespace, QString("urn:example:results"));
    // The mask picks out the four group and other bits, and none may remain. The owner's own
    // rights are not part of the check.
    QCOMPARE(QFile::permissions(fileName) &
                 (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
             QFile::Permissions());
}

// A QCoreApplication is enough here, because the dialogs are answered by DialogScript and no
// window is opened.
QTEST_GUILESS_MAIN(TestUSCSAList)
#include "tst_uscsalist.moc"
