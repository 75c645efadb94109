// The live-results records and the send cycle against a loopback stand-in of the service.

#include "online/LiveResultsRecords.h"
#include "online/LiveResultsSender.h"
#include "online/LiveResultsService.h"
#include "online/MyHTTPPost2025.h"
#include "online/MyHTTPPostThreaded.h"
#include "platform/Clock.h"
#include "platform/NetSettings.h"
#include "race/GeneralLib.h"
#include "race/RaceHeader.h"
#include "support/LoopbackHttpServer.h"
#include "support/RaceFixtures.h"
#include "support/TestEnv.h"
#include "timerinput/TimingScreen.h"

#include <QRegularExpression>
#include <QTest>
#include <QUrlQuery>
#include <limits>

namespace {
// The registration test expects a request number of one or two digits, so the largest product is
// 99 * 7919 = 783981, far inside 32 bits.
constexpr qint32 Multiplier = 7919;

// A timing screen that shows some bibs on course.
class OnCourseScreen : public TimingScreen {
public:
    explicit OnCourseScreen(TimingScreenKind kind) : kind(kind) {}
    TimingScreenKind Kind() const override { return kind; }
    bool IsShowing() const override { return showing; }
    void ShowScreen() override { showing = true; }
    // Answers from onCourse, while OnCourseRows answers from rows: the two lists are not tied
    // together, and a test fills the one that the record it builds asks for.
    bool BibOnCourse(const QString& bib) const override { return onCourse.contains(bib); }
    QList<OnCourseRow> OnCourseRows() const override { return rows; }
    TimingScreenKind kind;
    bool showing = true;
    QStringList onCourse;
    QList<OnCourseRow> rows;
};

// The body's fields as the service reads them (form decoding).
QString Field(const QByteArray& body, const QString& key) {
    // QUrlQuery leaves a "+" alone, so it is made a blank first. A plus sign that was typed is not
    // harmed: it arrives as "{43}".
    return QUrlQuery(QString::fromLatin1(body).replace('+', ' ')).queryItemValue(key, QUrl::FullyDecoded);
}

// The reply that acknowledges a request: its number times the multiplier, "~", and the race id.
CannedReply Acknowledge(const RecordedRequest& request, const QByteArray& id = "4321", int delayMS = 0) {
    // For request number 7 the reply is 7 * 7919 = 55433, so "55433~4321". A delay holds the reply
    // back, which gives a test time to change the race while the request is in flight.
    const qint32 r = Field(request.body, "r").toInt();
    return {200, QByteArray::number(r * Multiplier) + "~" + id, delayMS};
}

void RebuildAll() {
    // Competitors are numbered from 1, so the loop runs up to and including NumComps. The
    // competitor's record is built first, because it gives out the BVID that the result record
    // repeats.
    for (int i = 1; i <= Race.NumComps; ++i) {
        UploadCompetitorRecord(Race.Comp[i]);
        UploadResultRecord(Race.Comp[i]);
    }
}

void AddRun(CompType& comp, qint32 start, qint32 finish, int course = 0) {
    TimeType run;
    // A finish of 0 stands for a run without a finish and gets status 2 instead of 1.
    run.Status = finish ? 1 : 2;
    run.Start = start;
    run.Finish = finish;
    run.Course = course;
    comp.Times.push_back(run);
}
} // namespace

// The tests drive the sender by hand: HideAndShowBVCriteria decides whether the timers run,
// BVTimerTimer makes one send step, and the reply is handled later in the event loop. Race,
// RaceHeader, the net settings and the list of timing screens are globals, so init builds them
// anew and cleanup leaves nothing in flight.
class TestLiveResults : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void escape_data();
    void escape();
    void headerRecord();
    void competitorAndResultRecords();
    void onCourseRecord();
    void deleteRecord();
    void replyCheck_data();
    void replyCheck();
    void registration();
    void precedenceAndBatches();
    void changeDuringRequestIsResent();
    void deletionDuringRequestStaysPending();
    void wrongAndErrorRepliesAcknowledgeNothing_data();
    void wrongAndErrorRepliesAcknowledgeNothing();
    void busyFlagPreventsOverlap();
    void replyForAnotherRaceIsIgnored();
    void standInThatNeverAnswers();
    void noHostSendsNothing();
    void suspendedAndUnwanted();

private:
    // One send step, then the wait for its reply (the completion runs through the event loop).
    void Step();
    TestEnv env;
    std::unique_ptr<LoopbackHttpServer> server;
    // A member and not a local, because the list of timing screens is handed a bare pointer: the
    // screen has to live until cleanup has emptied that list, also when a check fails and leaves
    // the test early.
    std::unique_ptr<OnCourseScreen> single;
};

void TestLiveResults::init() {
    // A new server for each test starts with an empty request list, which the counts and indexes
    // of the tests rely on.
    server = std::make_unique<LoopbackHttpServer>();
    // The reset comes before the assignments below, which it would otherwise undo.
    ResetNetSettings();
    Net().LiveResultsBaseUrl = server->BaseUrl();
    Net().LiveResultsReplyMultiplier = Multiplier;
    Net().TotalTimeoutMS = 10000;
    ClearRace(Race);
    RaceHeader = RaceHeaderType();
    // The sender keeps its state and request number in globals between steps, so they are put back
    // along with the race.
    ResetLiveResultsSender();
    TimingScreens::Clear();
    // A fixed seed makes the drawn numbers the same on each run, so a failure can be repeated.
    SetRandomSeed(17);
    // With country, state, resort, race name and the wish to send all filled in, the timers may
    // run. suspendedAndUnwanted takes some of them away again.
    RaceHeader.RTCountryCombo = "USA";
    RaceHeader.RTStateCombo = "Vermont";
    RaceHeader.BVResortEdit = "Pine Hill";
    RaceHeader.HeaderLine1 = "Club Race";
    Race.RTSendRace = true;
    // The second key, which identifies the race as "idtwo" until the service has given it an id.
    Race.RTRaceIDtwo = "ABCDEFGHIJKLMNO";
    AddRacers(3);
    server->SetResponder("/SoftwareGondrel2020.php", [](const RecordedRequest& r) { return Acknowledge(r); });
}

void TestLiveResults::cleanup() {
    // Waits before anything is torn down: a reply that came later would find the server gone or
    // change the next test's race. The 15 seconds are longer than the 10 seconds init allows a
    // request, so one that times out has ended too.
    QTRY_VERIFY_WITH_TIMEOUT(!HTTPPost2025Busy(), 15000);
    // The list is emptied before the screen it points to is freed.
    TimingScreens::Clear();
    single.reset();
    server.reset();
    ResetNetSettings();
}

void TestLiveResults::Step() {
    const int before = int(server->Requests().size());
    BVTimerTimer();
    // A step with nothing to send starts no request, and then there is nothing to wait for.
    if (HTTPPost2025Busy())
        QTRY_VERIFY_WITH_TIMEOUT(!HTTPPost2025Busy(), 15000);
    // One step sends one request at most. A failed check in here returns from Step but not from
    // the test that called it.
    QVERIFY(server->Requests().size() <= before + 1);
}

// A code is the character's value in decimal between braces, "&" being {38}, and a blank goes as
// "+". The bar is removed without a substitute, so the blanks on both sides of it meet and give
// "B++C".
void TestLiveResults::escape_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("sent");
    QTest::newRow("ampersand and bar") << "A & B | C"
                                       << "A+{38}+B++C";
    QTest::newRow("umlaut") << QString::fromUtf8("Müller") << "M{252}ller";
    QTest::newRow("apostrophe") << "O'Brien"
                                << "O`Brien";
    // A typed plus sign needs a code because a bare "+" would be read as a blank.
    QTest::newRow("form marks") << "50% + 1 = x"
                                << "50{37}+{43}+1+{61}+x";
    QTest::newRow("quote, question") << "\"Why?\""
                                     << "{34}Why{63}{34}";
    // These characters divide records and fields, so one typed into a name would break the record
    // up.
    QTest::newRow("separators removed") << "a~b#c|d"
                                        << "abcd";
    QTest::newRow("kept marks") << "a-b.c/d:e_f(g)!@$*,[\\]^"
                                << "a-b.c/d:e_f(g)!@$*,[\\]^";
    QTest::newRow("above 255") << QString::fromUtf8("5€") << "5{8364}";
    QTest::newRow("line break") << "a\r\nb"
                                << "a{13}{10}b";
}

void TestLiveResults::escape() {
    QFETCH(QString, text);
    QFETCH(QString, sent);
    QCOMPARE(EscapeUploadText(text), sent);
    // What the service reads after the form decoding, with its "{n}" codes turned back, is what was typed
    // (less the record's own separators).
    static const QRegularExpression code("\\{(\\d+)\\}");
    // An "&" left bare would end the field "v" at this point, and the comparison below would fail.
    QString decoded = QUrlQuery("v=" + EscapeUploadText(text).replace('+', "%20")).queryItemValue("v");
    // Each replacement shortens the text and moves what follows, so the search starts again from
    // the front until no code is left.
    for (auto m = code.match(decoded); m.hasMatch(); m = code.match(decoded))
        decoded.replace(m.capturedStart(), m.capturedLength(), QChar(m.captured(1).toInt()));
    // The apostrophe is the one character that is changed for good: it arrives as a backquote,
    // character 96.
    QString expected = text;
    expected.remove('|').remove('~').remove('#').replace('\'', QChar(96));
    QCOMPARE(decoded, expected);
}

void TestLiveResults::headerRecord() {
    RaceHeader.RaceTypeRadio = RaceTypeSingleCourse;
    RaceHeader.SingleCourseOptionsRadio = SingleFinalBestOfAll;
    RaceHeader.RaceDatePicker = QDate(2026, 2, 7);
    // 34200 seconds after midnight, which ends the "st" field as "09:30".
    SetStartTimeSeconds(9 * 3600 + 30 * 60);
    RaceHeader.Course1Edit = "Red";
    // The blanks around this text and around the state below must not reach the record.
    RaceHeader.Course2Edit = " Blue ";
    // "Custom1" names a column; the record carries that column's own heading, "Ski Club".
    RaceHeader.BVTeamColumnCombo = "Custom1";
    RaceHeader.Custom1Edit = "Ski Club";
    RaceHeader.BVClassColumnCombo = "Gender+Age";
    RaceHeader.RTStateCombo = " Vermont ";
    RaceHeader.HeaderLine1 = "Slalom & GS";
    RaceHeader.BVPasswordEdit = "abc1";
    RaceHeader.BVLeftLogoCombo = "PineHill";
    // The column headings stand before "~*=H" and the race's fields after it. The empty right logo
    // is still sent as "rg=", unlike an empty password, whose field is left out.
    const QString expected = "|hLC=Red|hRC=Blue|hTmC=Ski+Club|hCsC=Gender+Age~*=H|r=Pine+Hill|st=2026/02/07+09:30"
                             "|rn=Slalom+{38}+GS|co=USA|pr=VT|rt=Single+Course|fi=" +
                             EscapeUploadText(SingleCourseOptionsItems()[SingleFinalBestOfAll].trimmed()) +
                             "|pw=abc1|lg=PineHill|rg=~";
    QCOMPARE(UploadHeaderRecord(Race), expected);
    // Without a password there is no "pw" field; another race type names itself.
    RaceHeader.BVPasswordEdit.clear();
    RaceHeader.RaceTypeRadio = RaceTypeXC;
    const QString xc = UploadHeaderRecord(Race);
    QVERIFY(!xc.contains("|pw="));
    QVERIFY(xc.contains("|rt=XC/MTB/Running|"));
    // A caption's "&&" is the one "&" it shows.
    RaceHeader.RaceTypeRadio = RaceTypeSingleCourse;
    // This caption also holds a plus sign, which goes as {43}, while its blanks go as "+".
    RaceHeader.SingleCourseOptionsRadio = 10;
    QVERIFY(UploadHeaderRecord(Race).contains("|fi=Best+of+runs+1+{38}+2+{43}+best+of+runs+3+{38}+4|"));
}

void TestLiveResults::competitorAndResultRecords() {
    CompType& c = Race.Comp[1];
    c.FirstName = "Anna";
    c.LastName = QString::fromUtf8("Müller");
    c.Team = "A & B | C";
    c.Class = "U16";
    c.BVLoginID = 42;
    c.BVID.clear();
    UploadCompetitorRecord(c);
    // The id was cleared above, so building the record has to make a new one, five characters
    // long.
    QCOMPARE(c.BVID.size(), 5);
    QCOMPARE(c.BVCompRecord, "*=C|I=" + c.BVID + "|b=1|n=Anna+M{252}ller|c=U16|t=A+{38}+B++C|L=42|");
    // A competitor keeps the id it has.
    const QString id = c.BVID;
    UploadResultRecord(c);
    QCOMPARE(c.BVID, id);

    RaceHeader.RaceTypeRadio = RaceTypeSingleCourse;
    // The first run has a finish, the second has none and is on course 1.
    AddRun(c, 36000000, 36061230);
    AddRun(c, 37000000, 0, 1);
    UploadResultRecord(c);
    // The expected times come from ResultTimeText itself, so this test checks how the record is
    // put together and not how a time is written.
    const QString run1 = ResultTimeText(c, 1).trimmed();
    const QString run2 = ResultTimeText(c, 2).trimmed();
    const QString final = ResultTimeText(c, 9999).trimmed();
    QCOMPARE(c.BVResultRecord, "*=R|I=" + id + "|r=0=" + run1 + "|r=1=" + run2 + "|f=" + final);

    // On the single course screen's course, the last run is "On Course"; the XC screen does not count.
    OnCourseScreen xc(TimingScreenKind::XC);
    xc.onCourse = {"1"};
    TimingScreens::Register(&xc);
    UploadResultRecord(c);
    QVERIFY(!c.BVResultRecord.contains("On Course"));
    single = std::make_unique<OnCourseScreen>(TimingScreenKind::SingleCourse);
    single->onCourse = {"1"};
    TimingScreens::Register(single.get());
    UploadResultRecord(c);
    // Just the last run's text is replaced; the first run and the final time stay as they were.
    QCOMPARE(c.BVResultRecord, "*=R|I=" + id + "|r=0=" + run1 + "|r=1=On Course|f=" + final);
    // A screen that is registered but not showing no longer counts.
    single->showing = false;
    UploadResultRecord(c);
    QVERIFY(!c.BVResultRecord.contains("On Course"));
    // The XC screen is a local, and the list still holds its address. It has to go before the
    // function ends, since cleanup runs after the local is gone.
    TimingScreens::Clear();
}

void TestLiveResults::onCourseRecord() {
    // No timing screen showing: the record lists nobody.
    QCOMPARE(UploadOnCourseRecords(Race), QString("*=OC"));
    single = std::make_unique<OnCourseScreen>(TimingScreenKind::SingleCourse);
    // Four rows for two results: there is no competitor with bib 99, and bib 3 has no time. The
    // text after the time of bib 1 does not keep it out.
    single->rows = {{"2", 1, "0:12.3"}, {"99", 1, "0:20.0"}, {"3", 1, ""}, {"1", 1, "0:31.4 x"}};
    TimingScreens::Register(single.get());
    // Ids set by hand, so that the expected record can be written out.
    for (int i = 1; i <= 3; ++i)
        Race.Comp[i].BVID = QString("ID00%1").arg(i);
    // Unknown bibs and rows without a time are left out, newest first.
    QCOMPARE(UploadOnCourseRecords(Race), QString("*=OC|q=ID002|q=ID001"));
}

void TestLiveResults::deleteRecord() {
    // The pending list already has a bar ahead of each id, so the record is "*=D" with the list
    // put behind it unchanged.
    Race.BVPendingDelete = "|abcde|fghij";
    QCOMPARE(UploadDeleteRecord(Race), QString("*=D|abcde|fghij"));
}

void TestLiveResults::replyCheck_data() {
    QTest::addColumn<QString>("reply");
    QTest::addColumn<int>("nonce");
    QTest::addColumn<qint32>("multiplier");
    QTest::addColumn<bool>("matches");
    // 7 * 7919 = 55433. The three rows around this number differ in one point each: the number
    // itself, the "~", or nothing.
    QTest::newRow("right") << "55433~12" << 7 << Multiplier << true;
    QTest::newRow("wrong number") << "55434~12" << 7 << Multiplier << false;
    QTest::newRow("no separator") << "55433" << 7 << Multiplier << false;
    // With the multiplier at 0 the product is 0 and the reply's number would equal it, yet it must
    // not count as an acknowledgement.
    QTest::newRow("multiplier unset") << "0~12" << 7 << 0 << false;
    // 99 * 2000000000 is 198000000000, which does not fit; its low 32 bits are 431504384, and that
    // is the number expected. The product is formed unsigned because signed overflow is undefined
    // in C++.
    QTest::newRow("32-bit product") << QString::number(qint32(quint32(99) * quint32(2000000000))) + "~1" << 99
                                    << 2000000000 << true;
    // 2000000000 is still below the 32-bit limit of 2147483647, so ten digits have to be read
    // exactly; the next row is off by one.
    QTest::newRow("ten-digit product") << "2000000000~1" << 2 << 1000000000 << true;
    QTest::newRow("ten-digit, wrong") << "2000000001~1" << 2 << 1000000000 << false;
    // A product that is 0 in 32 bits: only the number 0 answers it, never a text that is no number.
    const qint32 wraps = std::numeric_limits<qint32>::min();
    // Twice the smallest 32-bit number is -4294967296, whose low 32 bits are 0. A failed
    // QString::toInt also gives 0, so a reply without a number would match if the conversion's
    // success were not looked at.
    QTest::newRow("product 0, web page") << "<html>~5" << 2 << wraps << false;
    QTest::newRow("product 0, empty number") << "~5" << 2 << wraps << false;
    QTest::newRow("product 0, number and text") << "0abc~5" << 2 << wraps << false;
    QTest::newRow("product 0, the number 0") << "0~5" << 2 << wraps << true;
}

void TestLiveResults::replyCheck() {
    QFETCH(QString, reply);
    QFETCH(int, nonce);
    QFETCH(qint32, multiplier);
    QFETCH(bool, matches);
    Net().LiveResultsReplyMultiplier = multiplier;
    QCOMPARE(LiveResultsReplyMatches(reply, nonce, '~'), matches);
}

void TestLiveResults::registration() {
    // The send step is called by hand in these tests; this call brings the timers' state in line
    // with the race first.
    HideAndShowBVCriteria();
    QVERIFY(BVTimerEnabled());
    Step();
    QCOMPARE(server->Requests().size(), 1);
    const RecordedRequest& r = server->Requests()[0];
    QCOMPARE(r.method, QByteArray("POST"));
    QCOMPARE(r.Path(), QByteArray("/SoftwareGondrel2020.php"));
    QCOMPARE(r.headers.value("content-type"), QByteArray("application/x-www-form-urlencoded"));
    const QString header = UploadHeaderRecord(Race);
    QVERIFY2(
        QRegularExpression("^r=\\d{1,2}&id=0&idtwo=ABCDEFGHIJKLMNO&s=").match(QString::fromLatin1(r.body)).hasMatch(),
        r.body.constData());
    // The 3 skips "&s=", so the record alone is compared, in the form in which it went over the
    // line.
    QCOMPARE(QString::fromLatin1(r.body.mid(r.body.indexOf("&s=") + 3)), header);
    // The reply gives the race its id; the header is acknowledged.
    QCOMPARE(Race.RTRaceID, 4321);
    // BVRaceSent keeps the header as it was acknowledged. A header record that differs from it
    // later is sent again.
    QCOMPARE(Race.BVRaceSent, header);
    // Registered: the second key is no longer sent.
    RebuildAll();
    Step();
    QVERIFY(server->Requests()[1].body.contains("&id=4321&s="));
    QVERIFY(!server->Requests()[1].body.contains("idtwo"));

    // A reply with no usable id leaves the race unregistered: registering goes on.
    ClearRace(Race);
    AddRacers(1);
    Race.RTSendRace = true;
    // The number in this reply is right, and just the id is useless, so the refusal below is due
    // to the id.
    server->SetResponder("/SoftwareGondrel2020.php", [](const RecordedRequest& r) { return Acknowledge(r, "x"); });
    HideAndShowBVCriteria();
    Step();
    QCOMPARE(Race.RTRaceID, 0);
}

// Walks through the order of sending: header, deletions, competitors, results, on course. A step
// sends one kind of record, and a later kind waits until the earlier ones are acknowledged.
void TestLiveResults::precedenceAndBatches() {
    Race.RTRaceID = 4321;
    ClearRace(Race);
    // Set after ClearRace, which leaves the race without an id.
    Race.RTRaceID = 4321;
    Race.RTSendRace = true;
    // More than the 1000 records that go into one request, so competitors and results need two
    // requests each.
    AddRacers(1500);
    RebuildAll();
    HideAndShowBVCriteria();
    auto sent = [this](int i) {
        return QString::fromLatin1(server->Requests()[i].body.mid(server->Requests()[i].body.indexOf("&s=") + 3));
    };
    Step(); // header
    QVERIFY(sent(0).contains("*=H"));
    Step(); // competitors 1..1000
    // In a competitor batch a "~" stands ahead of each record, the first included. Result records
    // have it between them, so they are counted below without it.
    QCOMPARE(sent(1).count("~*=C"), 1000);
    QVERIFY(sent(1).startsWith("~*=C|I=" + Race.Comp[1].BVID));
    Step(); // the other 500
    QCOMPARE(sent(2).count("~*=C"), 500);
    // The first 1000 were acknowledged by the step before, so the batch goes on at 1001.
    QVERIFY(sent(2).startsWith("~" + Race.Comp[1001].BVCompRecord));
    Step(); // results
    QCOMPARE(sent(3).count("*=R"), 1000);
    QVERIFY(sent(3).startsWith(Race.Comp[1].BVResultRecord + "~"));
    Step();
    QCOMPARE(sent(4).count("*=R"), 500);
    Step(); // on course: nobody
    QCOMPARE(sent(5), QString("*=OC"));
    Step(); // nothing left
    // One header, two competitor batches, two result batches and one on-course record make six.
    // The unchanged on-course record is not sent again.
    QCOMPARE(server->Requests().size(), 6);

    // A race name change goes first; then a deletion; then the changed competitor.
    RaceHeader.HeaderLine1 = "Renamed";
    Race.BVPendingDelete = "|" + Race.Comp[5].BVID;
    Race.Comp[7].FirstName = "Changed";
    // Builds 1500 records anew, but just that of competitor 7 differs from what was acknowledged,
    // and so it alone is sent below.
    RebuildAll();
    Step();
    QVERIFY(sent(6).contains("|rn=Renamed|"));
    Step();
    QCOMPARE(sent(7), "*=D|" + Race.Comp[5].BVID);
    QVERIFY(Race.BVPendingDelete.isEmpty());
    Step();
    QCOMPARE(sent(8), "~" + Race.Comp[7].BVCompRecord);
}

void TestLiveResults::changeDuringRequestIsResent() {
    Race.RTRaceID = 4321;
    // Marks the header as sent, so the first step goes straight to the competitors.
    Race.BVRaceSent = UploadHeaderRecord(Race);
    RebuildAll();
    HideAndShowBVCriteria();
    server->SetResponder("/SoftwareGondrel2020.php", [](const RecordedRequest& r) { return Acknowledge(r, "1", 300); });
    BVTimerTimer();
    QVERIFY(HTTPPost2025Busy());
    // Copied now, because the record is overwritten while its request is still in flight.
    const QString sentRecord = Race.Comp[2].BVCompRecord;
    // The record builder runs while the request is in flight.
    Race.Comp[2].LastName = "Newname";
    UploadCompetitorRecord(Race.Comp[2]);
    QTRY_VERIFY(!HTTPPost2025Busy());
    // The acknowledgement is for the text that went out. If the current record were marked as sent
    // instead, the new name would not be sent again.
    QCOMPARE(Race.Comp[2].BVSent, sentRecord);
    QCOMPARE(Race.Comp[1].BVSent, Race.Comp[1].BVCompRecord);
    Step();
    const QByteArray body = server->Requests().last().body;
    QCOMPARE(QString::fromLatin1(body.mid(body.indexOf("&s=") + 3)), "~" + Race.Comp[2].BVCompRecord);
    QVERIFY(body.contains("Newname"));
}

void TestLiveResults::deletionDuringRequestStaysPending() {
    Race.RTRaceID = 4321;
    Race.BVRaceSent = UploadHeaderRecord(Race);
    Race.BVPendingDelete = "|aaaaa";
    HideAndShowBVCriteria();
    server->SetResponder("/SoftwareGondrel2020.php", [](const RecordedRequest& r) { return Acknowledge(r, "1", 300); });
    BVTimerTimer();
    QVERIFY(HTTPPost2025Busy());
    // The request in flight carries "|aaaaa" alone, so its reply may take just that part off the
    // list.
    Race.BVPendingDelete += "|bbbbb";
    QTRY_VERIFY(!HTTPPost2025Busy());
    QCOMPARE(Race.BVPendingDelete, QString("|bbbbb"));
    // The list emptied meanwhile: "|AllDeleted" replaces whatever was pending and stays until it is sent.
    BVTimerTimer();
    // The request in flight now carries "|bbbbb", which is no longer in the list; its reply must
    // leave the new text alone.
    Race.BVPendingDelete = "|AllDeleted";
    QTRY_VERIFY(!HTTPPost2025Busy());
    QCOMPARE(Race.BVPendingDelete, QString("|AllDeleted"));
    Step();
    QVERIFY(server->Requests().last().body.endsWith("&s=*=D|AllDeleted"));
    QVERIFY(Race.BVPendingDelete.isEmpty());
}

void TestLiveResults::wrongAndErrorRepliesAcknowledgeNothing_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reply");
    // The right form but the wrong number: 12 is not a multiple of 7919.
    QTest::newRow("wrong number") << 200 << QByteArray("12~99");
    QTest::newRow("error text") << 200 << QByteArray("Error~no such race");
    QTest::newRow("no tilde") << 200 << QByteArray("OK");
    QTest::newRow("empty") << 200 << QByteArray();
    QTest::newRow("server error") << 500 << QByteArray("oops");
}

void TestLiveResults::wrongAndErrorRepliesAcknowledgeNothing() {
    QFETCH(int, status);
    QFETCH(QByteArray, reply);
    Race.RTRaceID = 4321;
    Race.BVRaceSent = UploadHeaderRecord(Race);
    RebuildAll();
    HideAndShowBVCriteria();
    server->SetResponder("/SoftwareGondrel2020.php", [=](const RecordedRequest&) {
        return CannedReply{status, reply};
    });
    Step();
    Step();
    QCOMPARE(server->Requests().size(), 2);
    // The same batch is sent again, nothing was acknowledged.
    const auto s = [this](int i) { return server->Requests()[i].body.mid(server->Requests()[i].body.indexOf("&s=")); };
    // Compared from "&s=" on, since the request number ahead of it may differ from one attempt to
    // the next.
    QCOMPARE(s(1), s(0));
    for (int i = 1; i <= Race.NumComps; ++i)
        QVERIFY(Race.Comp[i].BVSent.isEmpty());
    // Then the right answer: acknowledged.
    server->SetResponder("/SoftwareGondrel2020.php", [](const RecordedRequest& r) { return Acknowledge(r); });
    Step();
    QCOMPARE(Race.Comp[3].BVSent, Race.Comp[3].BVCompRecord);
}

void TestLiveResults::busyFlagPreventsOverlap() {
    HideAndShowBVCriteria();
    server->SetResponder("/SoftwareGondrel2020.php", [](const RecordedRequest& r) { return Acknowledge(r, "5", 400); });
    BVTimerTimer();
    QVERIFY(HTTPPost2025Busy());
    // The reply is checked against this number, so a step that drew a new one in the meantime
    // would make the right reply look wrong.
    const int nonce = UploadNonce;
    // Steps and sends while the request is in flight do nothing and keep its batch.
    BVTimerTimer();
    SendUploadText("*=X");
    // Asked directly, the post refuses as well and says so with false. Its address is the server's
    // own, so a second request would show up in the count below.
    QVERIFY(!StartHTTPPost2025(server->BaseUrl() + "SoftwareGondrel2020.php", "x=1", {}));
    QCOMPARE(UploadNonce, nonce);
    QCOMPARE(UploadState, int(UploadHeader));
    QTRY_VERIFY(!HTTPPost2025Busy());
    QCOMPARE(server->Requests().size(), 1);
    QCOMPARE(Race.RTRaceID, 5);
}

void TestLiveResults::replyForAnotherRaceIsIgnored() {
    HideAndShowBVCriteria();
    server->SetResponder("/SoftwareGondrel2020.php", [](const RecordedRequest& r) { return Acknowledge(r, "5", 300); });
    BVTimerTimer();
    QVERIFY(HTTPPost2025Busy());
    // Another race is opened while the registration is in flight: the reply must not register it.
    ClearRace(Race);
    // The new race has the same global object as the old one, so the reply has to be told apart by
    // more than where it would be stored.
    AddRacers(1);
    QTRY_VERIFY(!HTTPPost2025Busy());
    QCOMPARE(Race.RTRaceID, 0);
    QVERIFY(Race.BVRaceSent.isEmpty());
}

void TestLiveResults::standInThatNeverAnswers() {
    // Replaces the 10 seconds of init. The limits below are far larger than half a second, so a
    // slow machine does not fail the test, but still less than 10 seconds.
    Net().TotalTimeoutMS = 500;
    LoopbackHttpServer silent;
    silent.SetReply("/SoftwareGondrel2020.php", {200, "", 0, true});
    silent.SetReply("/rtdelete.php", {200, "", 0, true});
    Net().LiveResultsBaseUrl = silent.BaseUrl();
    HideAndShowBVCriteria();
    QElapsedTimer clock;
    clock.start();
    BVTimerTimer();
    QVERIFY(HTTPPost2025Busy());
    QTRY_VERIFY_WITH_TIMEOUT(!HTTPPost2025Busy(), 5000);
    QVERIFY(clock.elapsed() < 4000);
    QCOMPARE(Race.RTRaceID, 0);
    QVERIFY(Race.BVRaceSent.isEmpty());
    // The post-and-wait gives up the same way, with an empty reply.
    QString reply = "stale";
    clock.restart();
    // The reply starts out as "stale", which shows that a failed post empties it instead of
    // leaving the old text.
    QVERIFY(!HTTPPostAndWait(silent.BaseUrl() + "rtdelete.php", "?R=1", reply));
    QVERIFY(reply.isEmpty());
    QVERIFY(clock.elapsed() < 4000);
    // A busy mark left standing after the timeout would hold up later posts.
    QVERIFY(!HTTPPostBusy);
}

void TestLiveResults::noHostSendsNothing() {
    // The criteria are met and the server is running, so the empty address is the one thing that
    // keeps the step from sending.
    Net().LiveResultsBaseUrl.clear();
    HideAndShowBVCriteria();
    BVTimerTimer();
    QVERIFY(!HTTPPost2025Busy());
    QVERIFY(server->Requests().isEmpty());
}

void TestLiveResults::suspendedAndUnwanted() {
    // Criteria not met: the timers stay off.
    RaceHeader.BVResortEdit.clear();
    // The missing resort fails the first criterion alone; the panel stays visible while the timers
    // are off.
    BVCriteriaState s = HideAndShowBVCriteria();
    QVERIFY(s.panelVisible && !s.criteria1 && s.criteria2 && s.criteria3 && !s.timersOn);
    // Registered: sending goes on whatever the criteria say, but suspending stops it.
    Race.RTRaceID = 9;
    RaceHeader.HeaderLine1.clear();
    s = HideAndShowBVCriteria();
    QVERIFY(!s.panelVisible && s.timersOn);
    RaceHeader.BVSuspendSending = true;
    // The timers are on at this point, so it is the step itself that has to heed the suspension.
    BVTimerTimer();
    QVERIFY(!HTTPPost2025Busy());
    QVERIFY(server->Requests().isEmpty());
    // Not wanted, not registered: off.
    Race.RTRaceID = 0;
    Race.RTSendRace = false;
    s = HideAndShowBVCriteria();
    QVERIFY(!s.panelVisible && !s.timersOn);
}

// Runs without a GUI but with an event loop, in which the replies are handled while the QTRY
// macros wait.
QTEST_GUILESS_MAIN(TestLiveResults)
#include "tst_liveresults.moc"
