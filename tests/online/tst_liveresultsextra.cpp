// The live results' second channel: messages and attached reports from the queue, the attached-report list, its
// view and delete, and the logo list, against a loopback stand-in of the service.

#include "online/LiveResultsExtra.h"
#include "online/LiveResultsRecords.h"
#include "online/LiveResultsSender.h"
#include "online/MyHTTPPost2025.h"
#include "online/MyHTTPPostThreaded.h"
#include "online/UploadQueue.h"
#include "platform/Clock.h"
#include "platform/NetSettings.h"
#include "race/GeneralLib.h"
#include "race/RaceHeader.h"
#include "support/LoopbackHttpServer.h"
#include "support/RaceFixtures.h"
#include "support/TestEnv.h"

#include <QTest>
#include <QTimer>
#include <QUrlQuery>

namespace {
constexpr qint32 Multiplier = 7919;
const QByteArray ExtraPath = "/SoftwareGondrel2020Extra.php";
const QByteArray ReportsPath = "/rtattachedreports.php";

// The body's fields as the service reads them (form decoding).
QString Field(const QByteArray& body, const QString& key) {
    // QUrlQuery leaves a plus sign as it is, so the form encoding's plus is turned into a blank
    // first, before the percent decoding. A key that is absent gives an empty string, which the
    // responders below use to tell requests apart.
    return QUrlQuery(QString::fromLatin1(body).replace('+', ' ')).queryItemValue(key, QUrl::FullyDecoded);
}

// The service's acknowledgement of an extra-channel request: X times the multiplier, then "*".
CannedReply AcknowledgeExtra(const RecordedRequest& request) {
    // X=77 gives "609763*ok". The number is worked out from the request itself, so the reply is
    // right whatever X the sender drew.
    return {200, QByteArray::number(Field(request.body, "X").toInt() * Multiplier) + "*ok"};
}

// Builds the expected rows from a flat list of number, name, number, name. An odd string at the
// end is dropped by the loop's bound.
QList<AttachedReportRow> Rows(const QStringList& pairs) {
    QList<AttachedReportRow> rows;
    for (int i = 0; i + 1 < pairs.size(); i += 2)
        rows.append({pairs[i], pairs[i + 1]});
    return rows;
}
} // namespace

// QFETCH and addColumn carry values through the meta-type system, so both types must be declared
// here, at global scope and ahead of their first use in a data table.
Q_DECLARE_METATYPE(MessageChoice)
Q_DECLARE_METATYPE(QList<AttachedReportRow>)

class TestLiveResultsExtra : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs init() and cleanup() around each test function, and around each row of a
    // data-driven one, so no row sees the queue or requests of the row before. A slot ending in
    // _data fills the table for the slot of the same name.
    void init();
    void cleanup();
    void messageEntry_data();
    void messageEntry();
    void extraChannelBody_data();
    void extraChannelBody();
    void attachedReportRows_data();
    void attachedReportRows();
    void deleteRow_data();
    void deleteRow();
    void attachedReportLines_data();
    void attachedReportLines();
    void logoList_data();
    void logoList();

    void messageIsSentAndLeavesTheQueue();
    void twoMessagesGoInOrder();
    void failingReplyKeepsTheEntry_data();
    void failingReplyKeepsTheEntry();
    void reportsCarryTheirLines();
    void clearMessageSendsAnEmptyText();
    void sendCycleUsesTheChannelOnlyWhenIdle();
    void secondRequestWhileOneWaitsLeavesTheEntry();
    void unregisteredRaceSendsNothing();
    void queuedItemsReachOnlyTheirRace();

    void attachedReportRequests();
    void attachedReportErrors();
    void logosFromTheService();

private:
    TestEnv env;
    // Made anew in init(), so the list of recorded requests starts empty and tests can check exact
    // counts and indexes.
    std::unique_ptr<LoopbackHttpServer> server;
};

// Puts the global race, queue, settings and sender state back to a known start: a registered race
// 4321 with sending on, an empty queue and a service that acknowledges correctly. A test changes
// only what it is about.
void TestLiveResultsExtra::init() {
    server = std::make_unique<LoopbackHttpServer>();
    // The reset comes before the three settings below, which it would otherwise undo. The base URL
    // is taken from the new server, so that has to exist already.
    ResetNetSettings();
    Net().LiveResultsBaseUrl = server->BaseUrl();
    Net().LiveResultsReplyMultiplier = Multiplier;
    Net().TotalTimeoutMS = 10000;
    ClearRace(Race);
    RaceHeader = RaceHeaderType();
    ClearUploadQueue();
    ResetLiveResultsSender();
    SetRandomSeed(23);
    // Set after ClearRace. The race needs a nonzero ID for the queue to be sent at all, and each
    // queued entry takes this ID with it.
    Race.RTRaceID = 4321;
    Race.RTSendRace = true;
    // The default answer is the good one; tests of failing or slow replies replace it for this
    // path.
    server->SetResponder(ExtraPath, AcknowledgeExtra);
}

void TestLiveResultsExtra::cleanup() {
    // The server must outlive a request still under way. The wait of 15 seconds is longer than the
    // total timeout of 10 seconds set in init(), so a request that gets no reply can run out by
    // itself first.
    QTRY_VERIFY_WITH_TIMEOUT(!HTTPPost2025Busy(), 15000);
    server.reset();
    ResetNetSettings();
}

// ---- Core rules ----

void TestLiveResultsExtra::messageEntry_data() {
    QTest::addColumn<MessageChoice>("choice");
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("sent");
    // Clearing ignores both the minutes and the text still in the box: the entry is mode 0 with an
    // empty text.
    QTest::newRow("clear, text left in the box") << MessageChoice::Clear << "5"
                                                 << "Course hold" << 0 << "";
    // A plain send also has mode 0, and the "5" is ignored. Only the text tells it from a clear.
    QTest::newRow("send") << MessageChoice::Send << "5"
                          << "First run is complete" << 0 << "First run is complete";
    QTest::newRow("erase after 45") << MessageChoice::EraseAfter << "45"
                                    << "Hold" << 45 << "Hold";
    QTest::newRow("erase after 120") << MessageChoice::EraseAfter << "120"
                                     << "Hold" << 120 << "Hold";
    // Minus one stands in place of a number of minutes, and the minutes given are ignored again.
    QTest::newRow("erase when timing resumes") << MessageChoice::EraseWhenTimingResumes << "5"
                                               << "Hold" << -1 << "Hold";
}

void TestLiveResultsExtra::messageEntry() {
    QFETCH(MessageChoice, choice);
    QFETCH(QString, minutes);
    QFETCH(QString, text);
    QFETCH(int, mode);
    QFETCH(QString, sent);
    // Checks the mapping alone first, then that queueing stores the same pair: the mode goes into
    // RTWho and the text into RTToSend.
    QCOMPARE(MessageEntryFor(choice, minutes, text), (MessageQueueEntry{mode, sent}));
    QVERIFY(QueueLiveResultsMessage(choice, minutes, text));
    QCOMPARE(UploadQueueWaiting(), 1);
    // The queue counts from 1: after ClearUploadQueue() the first entry lies at index 1.
    QCOMPARE(UploadQueue[1].RTTask, QChar('M'));
    QCOMPARE(UploadQueue[1].RTWho, mode);
    QCOMPARE(UploadQueue[1].RTToSend, sent);
}

void TestLiveResultsExtra::extraChannelBody_data() {
    QTest::addColumn<QChar>("task");
    QTest::addColumn<int>("who");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("lines");
    QTest::addColumn<QString>("body");
    // Blanks at both ends of the message go, inner ones become plus signs, and the comma is sent
    // as it is.
    QTest::newRow("message") << QChar('M') << 15 << "  Course hold, racing will resume shortly "
                             << ""
                             << ""
                             << "R=4321&X=77&T=M&min=15&mess=Course+hold,+racing+will+resume+shortly";
    // Characters that would break up the form body are sent as their decimal code in braces: 38
    // for the ampersand, 63 for the question mark, 37 for the percent sign. A bare ampersand would
    // end the mess field early.
    QTest::newRow("message, escaped") << QChar('M') << -1 << "A & B? 50%"
                                      << ""
                                      << ""
                                      << "R=4321&X=77&T=M&min=-1&mess=A+{38}+B{63}+50{37}";
    // The name loses the blanks at both ends and the lines lose those at the end. The two blanks
    // inside "A  1" stay two plus signs, which keeps the columns of the report, and the ^^^
    // separators and *PB* go unescaped.
    QTest::newRow("report of kind 9") << QChar('R') << 9 << ""
                                      << " Results: Run 1 "
                                      << "A  1^^^*PB*^^^   "
                                      << "R=4321&X=77&T=R&w=9&h=Results:+Run+1&l=A++1^^^*PB*^^^";
    QTest::newRow("report of kind 2") << QChar('R') << 2 << ""
                                      << "Teams"
                                      << "T^^^"
                                      << "R=4321&X=77&T=R&w=2&h=Teams&l=T^^^";
    // Just the kinds 9 and 2 carry lines in this table. For kind 5 the l field is left out
    // altogether, not sent empty, although the entry holds lines.
    QTest::newRow("report of another kind has no lines") << QChar('R') << 5 << ""
                                                         << "Other"
                                                         << "X^^^"
                                                         << "R=4321&X=77&T=R&w=5&h=Other";
}

void TestLiveResultsExtra::extraChannelBody() {
    QFETCH(QChar, task);
    QFETCH(int, who);
    QFETCH(QString, text);
    QFETCH(QString, name);
    QFETCH(QString, lines);
    QFETCH(QString, body);
    RTQueueType entry;
    entry.RTTask = task;
    entry.RTWho = who;
    entry.RTToSend = text;
    entry.RTReport = {name, lines};
    // The number 77 is passed in, so the whole body can be compared as fixed text. When an entry
    // is really sent, X is drawn by the sender.
    QCOMPARE(ExtraChannelBody(entry, 4321, 77), body);
}

void TestLiveResultsExtra::attachedReportRows_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<QList<AttachedReportRow>>("rows");
    // Each row is a line of number, comma, name. The leading "**" line is the mark of a good reply
    // and gives no row.
    QTest::newRow("two") << "**\n11,Results\n12,Start List\n" << Rows({"11", "Results", "12", "Start List"});
    // An empty list still gives one row with empty fields, so callers must not take the row count
    // for the number of reports.
    QTest::newRow("none") << "**\n" << QList<AttachedReportRow>{AttachedReportRow{}};
    // A line counts only once its line feed has come, so the unfinished "12,B" is dropped.
    QTest::newRow("text after the last line feed is not read") << "**\n11,A\n12,B" << Rows({"11", "A"});
    // The line is split at its first comma alone: "13,A, B" gives number 13 and the name "A, B",
    // its inner comma and blank kept.
    QTest::newRow("lines without a comma are skipped") << "**\nnote\n13,A, B\n" << Rows({"13", "A, B"});
    QTest::newRow("name cut to 99") << "**\n1," + QString(120, 'n') + "\n" << Rows({"1", QString(99, 'n')});
    // Sixty rows, from 101 "Report 1" to 160 "Report 60", show that the list is not cut short at
    // this length.
    QString sixty = "**\n";
    QList<AttachedReportRow> sixtyRows;
    for (int i = 1; i <= 60; ++i) {
        sixty += QString::number(100 + i) + ",Report " + QString::number(i) + "\n";
        sixtyRows.append({QString::number(100 + i), "Report " + QString::number(i)});
    }
    QTest::newRow("sixty reports") << sixty << sixtyRows;
}

void TestLiveResultsExtra::attachedReportRows() {
    QFETCH(QString, list);
    QFETCH(QList<AttachedReportRow>, rows);
    QCOMPARE(AttachedReportRows(list), rows);
}

void TestLiveResultsExtra::deleteRow_data() {
    QTest::addColumn<QList<AttachedReportRow>>("rows");
    QTest::addColumn<int>("index");
    QTest::addColumn<QList<AttachedReportRow>>("after");
    // Deleting keeps the same rule as reading the list: there is at least one row, an empty one
    // when no report is left.
    QTest::newRow("the only one leaves one empty row")
        << Rows({"1", "A"}) << 0 << QList<AttachedReportRow>{AttachedReportRow{}};
    QTest::newRow("the first of three") << Rows({"1", "A", "2", "B", "3", "C"}) << 0 << Rows({"2", "B", "3", "C"});
    QTest::newRow("the middle one") << Rows({"1", "A", "2", "B", "3", "C"}) << 1 << Rows({"1", "A", "3", "C"});
    QTest::newRow("the last one") << Rows({"1", "A", "2", "B"}) << 1 << Rows({"1", "A"});
    // An index past the end, here 3 with one row, changes nothing.
    QTest::newRow("no such row") << Rows({"1", "A"}) << 3 << Rows({"1", "A"});
}

void TestLiveResultsExtra::deleteRow() {
    QFETCH(QList<AttachedReportRow>, rows);
    QFETCH(int, index);
    QFETCH(QList<AttachedReportRow>, after);
    // The rows are changed in place, so the fetched copy itself is compared afterwards.
    DeleteAttachedReportRow(rows, index);
    QCOMPARE(rows, after);
}

void TestLiveResultsExtra::attachedReportLines_data() {
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QStringList>("lines");
    // The ^^^ ends a line rather than standing between two, so nothing follows the last one. Two
    // in a row give an empty line, and the blanks that indent the title are kept.
    QTest::newRow("as attached") << "  Title^^^^^^Row 1^^^*PB*^^^\n" << QStringList{"  Title", "", "Row 1", "*PB*"};
    // Line feeds part the reply as well: the first reply line gives A and B, and the second gives
    // C without needing a ^^^.
    QTest::newRow("two reply lines") << "A^^^B\nC\n" << QStringList{"A", "B", "C"};
    // The first reply line holds one ended, empty line, and the second is itself empty, so two
    // empty lines result.
    QTest::newRow("an empty line") << "^^^\n\n" << QStringList{"", ""};
    // As in the report list, text without a closing line feed is not read, even where it contains
    // ^^^.
    QTest::newRow("nothing after the last line feed") << "A^^^B" << QStringList{};
    QTest::newRow("empty") << "" << QStringList{};
}

void TestLiveResultsExtra::attachedReportLines() {
    QFETCH(QString, reply);
    QFETCH(QStringList, lines);
    QCOMPARE(AttachedReportLines(reply), lines);
}

void TestLiveResultsExtra::logoList_data() {
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("three") << "Club,Sponsor,Mountain" << QStringList{"Club", "Sponsor", "Mountain"};
    QTest::newRow("names are not trimmed") << "Club, Sponsor" << QStringList{"Club", " Sponsor"};
    // An empty or blank rest after the last comma is no name, while an empty name between two
    // commas keeps its place in the list.
    QTest::newRow("trailing comma") << "Club,Sponsor," << QStringList{"Club", "Sponsor"};
    QTest::newRow("trailing blanks") << "Club,  " << QStringList{"Club"};
    QTest::newRow("empty name inside") << "Club,,Sponsor" << QStringList{"Club", "", "Sponsor"};
    QTest::newRow("one") << "Club" << QStringList{"Club"};
    QTest::newRow("none") << "  " << QStringList{};
}

void TestLiveResultsExtra::logoList() {
    QFETCH(QString, reply);
    QFETCH(QStringList, names);
    QCOMPARE(SplitLogoList(reply), names);
}

// ---- The extra channel against the stand-in ----

void TestLiveResultsExtra::messageIsSentAndLeavesTheQueue() {
    QVERIFY(QueueLiveResultsMessage(MessageChoice::EraseAfter, "10", "Course hold, racing will resume shortly"));
    // The call returns only when the reply has been judged, so the request and the queue can be
    // checked straight after it.
    QVERIFY(SendNextQueuedItem());
    QCOMPARE(server->Requests().size(), 1);
    const RecordedRequest& r = server->Requests()[0];
    QCOMPARE(r.Path(), ExtraPath);
    QCOMPARE(r.headers.value("content-type"), QByteArray("application/x-www-form-urlencoded"));
    QCOMPARE(Field(r.body, "R"), QString("4321"));
    const int x = Field(r.body, "X").toInt();
    // X is drawn for each request, so only its range can be checked. It is never 0, which would
    // make the expected product 0 as well.
    QVERIFY(x >= 1 && x <= 5000);
    QCOMPARE(Field(r.body, "T"), QString("M"));
    QCOMPARE(Field(r.body, "min"), QString("10"));
    QCOMPARE(Field(r.body, "mess"), QString("Course hold, racing will resume shortly"));
    QCOMPARE(UploadQueueWaiting(), 0);
    // UploadQueueRead is the index of the next entry to send; it moves from 1 to 2 only because
    // the reply was accepted.
    QCOMPARE(UploadQueueRead, 2);
    // Nothing waits: nothing is sent.
    QVERIFY(!SendNextQueuedItem());
    QCOMPARE(server->Requests().size(), 1);
}

void TestLiveResultsExtra::twoMessagesGoInOrder() {
    QVERIFY(QueueLiveResultsMessage(MessageChoice::Send, "5", "First run is complete"));
    QVERIFY(QueueLiveResultsMessage(MessageChoice::EraseWhenTimingResumes, "5", "Second run will start shortly"));
    QVERIFY(SendNextQueuedItem());
    // Each call sends a single entry, so two messages take two calls.
    QVERIFY(SendNextQueuedItem());
    QCOMPARE(server->Requests().size(), 2);
    QCOMPARE(Field(server->Requests()[0].body, "mess"), QString("First run is complete"));
    QCOMPARE(Field(server->Requests()[0].body, "min"), QString("0"));
    QCOMPARE(Field(server->Requests()[1].body, "mess"), QString("Second run will start shortly"));
    QCOMPARE(Field(server->Requests()[1].body, "min"), QString("-1"));
    QCOMPARE(UploadQueueWaiting(), 0);
}

void TestLiveResultsExtra::failingReplyKeepsTheEntry_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reply");
    // The smallest possible product is 1 times 7919, so 12 is wrong for every X the sender can
    // draw.
    QTest::newRow("wrong number") << 200 << QByteArray("12*ok");
    QTest::newRow("no star") << 200 << QByteArray("OK");
    QTest::newRow("empty") << 200 << QByteArray();
    // The star alone is not enough: what stands before it must be the expected number.
    QTest::newRow("a page of the web server") << 200 << QByteArray("<html>*</html>");
    QTest::newRow("server error") << 500 << QByteArray("oops");
}

void TestLiveResultsExtra::failingReplyKeepsTheEntry() {
    QFETCH(int, status);
    QFETCH(QByteArray, reply);
    server->SetResponder(ExtraPath, [=](const RecordedRequest&) { return CannedReply{status, reply}; });
    QVERIFY(QueueLiveResultsMessage(MessageChoice::Send, "5", "Hold"));
    QVERIFY(!SendNextQueuedItem());
    QCOMPARE(UploadQueueWaiting(), 1);
    // The read index has not moved, so the entry is still first in line for the next attempt.
    QCOMPARE(UploadQueueRead, 1);
    // The good reply takes it: the same entry goes again, with a new number.
    server->SetResponder(ExtraPath, AcknowledgeExtra);
    QVERIFY(SendNextQueuedItem());
    QCOMPARE(server->Requests().size(), 2);
    QCOMPARE(Field(server->Requests()[1].body, "mess"), QString("Hold"));
    QCOMPARE(UploadQueueWaiting(), 0);
}

void TestLiveResultsExtra::reportsCarryTheirLines() {
    // Kinds 9 and 2 send their lines; kind 4 below sends only its name.
    QVERIFY(AddToUploadQueue('R', 9, "", "Results: Run 1", "  RESULTS^^^1  Ann^^^*PB*^^^"));
    QVERIFY(AddToUploadQueue('R', 2, "", "Team", "T 1^^^"));
    QVERIFY(AddToUploadQueue('R', 4, "", "Other", "X^^^"));
    QVERIFY(SendNextQueuedItem());
    QVERIFY(SendNextQueuedItem());
    QVERIFY(SendNextQueuedItem());
    const auto& req = server->Requests();
    QCOMPARE(req.size(), 3);
    QCOMPARE(Field(req[0].body, "T"), QString("R"));
    QCOMPARE(Field(req[0].body, "w"), QString("9"));
    // The colon of the name is kept as it is.
    QVERIFY(req[0].body.contains("&h=Results:+Run+1&"));
    QCOMPARE(Field(req[0].body, "h"), QString("Results: Run 1"));
    QCOMPARE(Field(req[0].body, "l"), QString("  RESULTS^^^1  Ann^^^*PB*^^^"));
    QCOMPARE(Field(req[1].body, "w"), QString("2"));
    QCOMPARE(Field(req[1].body, "l"), QString("T 1^^^"));
    QVERIFY(!req[2].body.contains("&l="));
}

void TestLiveResultsExtra::clearMessageSendsAnEmptyText() {
    QVERIFY(QueueLiveResultsMessage(MessageChoice::Clear, "30", "left in the box"));
    QVERIFY(SendNextQueuedItem());
    const QByteArray& body = server->Requests()[0].body;
    // The mess field is present but empty, which is what clears the message, and min is 0 in spite
    // of the "30" given.
    QVERIFY(body.endsWith("&T=M&min=0&mess="));
}

void TestLiveResultsExtra::sendCycleUsesTheChannelOnlyWhenIdle() {
    // Registered race, one competitor whose records wait: the cycle sends them first.
    AddRacers(1);
    RaceHeader.HeaderLine1 = "Club Race";
    // The main channel answers in another form: the field is a small r, and the product is
    // followed by a tilde and the race ID instead of a star.
    server->SetResponder("/SoftwareGondrel2020.php", [](const RecordedRequest& r) {
        return CannedReply{200, QByteArray::number(Field(r.body, "r").toInt() * Multiplier) + "~4321"};
    });
    UploadCompetitorRecord(Race.Comp[1]);
    UploadResultRecord(Race.Comp[1]);
    HideAndShowBVCriteria();
    QVERIFY(QueueLiveResultsMessage(MessageChoice::Send, "5", "Hold"));
    QVERIFY(QueueLiveResultsMessage(MessageChoice::Send, "5", "Go"));
    // One tick of the send timer, then a wait until its request is done. Without the wait the next
    // tick could find the sender busy, and the count of one request per step would not hold.
    auto step = [] {
        BVTimerTimer();
        QTRY_VERIFY_WITH_TIMEOUT(!HTTPPost2025Busy(), 15000);
    };
    QStringList paths;
    // Six steps: four for the records that wait on the main channel, two for the queued messages.
    // The paths are read anew each time from all requests so far, so the last pass holds the full
    // order.
    for (int i = 0; i < 6; ++i) {
        step();
        paths.clear();
        for (const RecordedRequest& r : server->Requests())
            paths << QString::fromLatin1(r.Path());
    }
    // Header, competitor, result, on-course record, then one queued entry per step.
    QCOMPARE(paths, (QStringList{"/SoftwareGondrel2020.php", "/SoftwareGondrel2020.php", "/SoftwareGondrel2020.php",
                                 "/SoftwareGondrel2020.php", QString(ExtraPath), QString(ExtraPath)}));
    QCOMPARE(Field(server->Requests()[4].body, "mess"), QString("Hold"));
    QCOMPARE(Field(server->Requests()[5].body, "mess"), QString("Go"));
    QCOMPARE(UploadQueueWaiting(), 0);
    // Suspended: the queue waits.
    QVERIFY(QueueLiveResultsMessage(MessageChoice::Send, "5", "Later"));
    // Suspending stops the extra channel too: the count stays at six requests and the entry stays
    // queued.
    RaceHeader.BVSuspendSending = true;
    step();
    QCOMPARE(server->Requests().size(), 6);
    QCOMPARE(UploadQueueWaiting(), 1);
}

void TestLiveResultsExtra::secondRequestWhileOneWaitsLeavesTheEntry() {
    // The first request's reply is slow; a step that runs inside its wait sends nothing and takes nothing.
    bool nestedSent = true;
    // Both start with values the nested call must replace, so the checks below also fail if the
    // timer never fired.
    int nestedWaiting = -1;
    server->SetResponder(ExtraPath, [](const RecordedRequest& r) {
        CannedReply reply = AcknowledgeExtra(r);
        // The reply takes 400 ms and the timer fires after 100 ms, so the nested call falls inside
        // the first one's wait. That works only because the wait keeps the event loop running.
        reply.delayMS = 400;
        return reply;
    });
    QVERIFY(QueueLiveResultsMessage(MessageChoice::Send, "5", "One"));
    QVERIFY(QueueLiveResultsMessage(MessageChoice::Send, "5", "Two"));
    QTimer::singleShot(100, [&] {
        nestedSent = SendNextQueuedItem();
        nestedWaiting = UploadQueueWaiting();
    });
    QVERIFY(SendNextQueuedItem());
    QVERIFY(!nestedSent);
    // Still two: an entry leaves the queue after its good reply, not when its request goes out.
    QCOMPARE(nestedWaiting, 2);
    QCOMPARE(server->Requests().size(), 1);
    QCOMPARE(UploadQueueWaiting(), 1);
    QCOMPARE(UploadQueue[UploadQueueRead].RTToSend, QString("Two"));
}

void TestLiveResultsExtra::unregisteredRaceSendsNothing() {
    QVERIFY(QueueLiveResultsMessage(MessageChoice::Send, "5", "Hold"));
    // The entry was queued under race 4321. With no race ID, and then with the ID back but no
    // service address, sending is refused before any request and the entry stays.
    Race.RTRaceID = 0;
    QVERIFY(!SendNextQueuedItem());
    Race.RTRaceID = 4321;
    Net().LiveResultsBaseUrl.clear();
    QVERIFY(!SendNextQueuedItem());
    QVERIFY(server->Requests().isEmpty());
    QCOMPARE(UploadQueueWaiting(), 1);
}

void TestLiveResultsExtra::queuedItemsReachOnlyTheirRace() {
    // A message and a report queued for race 4321; another race (5555) is opened before the send cycle is idle.
    QVERIFY(QueueLiveResultsMessage(MessageChoice::Send, "5", "Course hold at 4321"));
    QVERIFY(AddToUploadQueue('R', 9, "", "Results 4321", "1  Ann^^^"));
    // The race ID is stored when the entry is queued, so opening another race later does not
    // change where the entry belongs.
    QCOMPARE(UploadQueue[1].RaceID, 4321);
    Race.RTRaceID = 5555;
    QVERIFY(QueueLiveResultsMessage(MessageChoice::Send, "5", "First run is complete"));
    // The first step sends the new race's own message; the other race's entries leave the queue unsent.
    QVERIFY(SendNextQueuedItem());
    QCOMPARE(server->Requests().size(), 1);
    QCOMPARE(Field(server->Requests()[0].body, "R"), QString("5555"));
    QCOMPARE(Field(server->Requests()[0].body, "mess"), QString("First run is complete"));
    // One call emptied the queue of three entries: the two of race 4321 were passed over, and the
    // one of race 5555 was sent.
    QCOMPARE(UploadQueueWaiting(), 0);
    QVERIFY(!SendNextQueuedItem());
    QCOMPARE(server->Requests().size(), 1);

    // Only other races' entries wait: nothing is sent, nothing stays.
    QVERIFY(QueueLiveResultsMessage(MessageChoice::Send, "5", "Hold at 5555"));
    Race.RTRaceID = 4321;
    // False here means that nothing was sent, not that the queue is unchanged: the entry for 5555
    // has been dropped.
    QVERIFY(!SendNextQueuedItem());
    QCOMPARE(UploadQueueWaiting(), 0);
    QCOMPARE(server->Requests().size(), 1);

    // A race that is not registered sends nothing and drops nothing: back to the race, its entry goes, to it.
    QVERIFY(QueueLiveResultsMessage(MessageChoice::Send, "5", "Second run will start shortly"));
    // Race ID 0 is handled apart from a different race. If it were compared like any other ID, the
    // entry for 4321 would be dropped here.
    Race.RTRaceID = 0;
    QVERIFY(!SendNextQueuedItem());
    QCOMPARE(UploadQueueWaiting(), 1);
    Race.RTRaceID = 4321;
    QVERIFY(SendNextQueuedItem());
    QCOMPARE(Field(server->Requests()[1].body, "R"), QString("4321"));
    QCOMPARE(Field(server->Requests()[1].body, "mess"), QString("Second run will start shortly"));
}

// ---- Attached reports and logos against the stand-in ----

void TestLiveResultsExtra::attachedReportRequests() {
    // One address serves three requests, told apart by their fields: no rp asks for the list, rp
    // with delete=Y deletes, and rp alone fetches the report. The list and the delete answer with
    // the "**" mark; the fetched report has none.
    server->SetResponder(ReportsPath, [](const RecordedRequest& r) {
        const QString rp = Field(r.body, "rp");
        if (rp.isEmpty())
            return CannedReply{200, "**\n11,Results: Run 1\n12,Start List\n"};
        if (Field(r.body, "delete") == "Y")
            return CannedReply{200, "**deleted"};
        return CannedReply{200, "  RESULTS^^^1  Ann^^^*PB*^^^\n"};
    });
    QString reply;
    QCOMPARE(ListAttachedReports(4321, reply), ServiceReply::Ok);
    QCOMPARE(AttachedReportRows(reply), Rows({"11", "Results: Run 1", "12", "Start List"}));
    QCOMPARE(FetchAttachedReport(4321, 11, reply), ServiceReply::Ok);
    QCOMPARE(AttachedReportLines(reply), (QStringList{"  RESULTS", "1  Ann", "*PB*"}));
    QCOMPARE(DeleteAttachedReport(4321, 12), ServiceReply::Ok);
    const auto& req = server->Requests();
    QCOMPARE(req.size(), 3);
    // The whole body is compared, including the ampersand it starts with. These requests carry no
    // X, so the text is fixed.
    QCOMPARE(req[0].body, QByteArray("&R=4321"));
    QCOMPARE(req[1].body, QByteArray("&R=4321&rp=11"));
    QCOMPARE(req[2].body, QByteArray("&R=4321&rp=12&delete=Y"));
    for (const RecordedRequest& r : req)
        QCOMPARE(r.Path(), ReportsPath);
}

void TestLiveResultsExtra::attachedReportErrors() {
    // A reply without the mark: no reports listed, the delete failed.
    server->SetReply(ReportsPath, {200, "none"});
    QString reply;
    // The list and the delete both depend on the mark, so any reply without it gives NoMark even
    // with status 200.
    QCOMPARE(ListAttachedReports(4321, reply), ServiceReply::NoMark);
    QCOMPARE(DeleteAttachedReport(4321, 3), ServiceReply::NoMark);
    // An error status is no reply.
    server->SetReply(ReportsPath, {500, "**"});
    // The body does hold the mark here, which shows that the status is judged before the text.
    QCOMPARE(ListAttachedReports(4321, reply), ServiceReply::NoConnect);
    QCOMPARE(FetchAttachedReport(4321, 3, reply), ServiceReply::NoConnect);
    QCOMPARE(DeleteAttachedReport(4321, 3), ServiceReply::NoConnect);
    // No service at all.
    const QString address = server->BaseUrl();
    // With the server gone nothing listens at the copied address, so the connection itself fails.
    // This gives the same result as an error status.
    server.reset();
    Net().LiveResultsBaseUrl = address;
    QCOMPARE(ListAttachedReports(4321, reply), ServiceReply::NoConnect);
    // Filled beforehand to show that a failed load empties the list rather than leaving the old
    // names in it.
    QStringList names{"kept"};
    QVERIFY(!LoadLogoList(names));
    QVERIFY(names.isEmpty());
    server = std::make_unique<LoopbackHttpServer>();
}

void TestLiveResultsExtra::logosFromTheService() {
    server->SetReply("/rtlogos.php", {200, "Club,Sponsor,Mountain Resort"});
    QStringList names;
    QVERIFY(LoadLogoList(names));
    QCOMPARE(names, (QStringList{"Club", "Sponsor", "Mountain Resort"}));
    // The logo request has no fields at all, not even the race ID, so the list is not tied to a
    // race.
    QCOMPARE(server->Requests()[0].body, QByteArray());
    // The page name is put straight after the base URL with no slash added, so the base URL has to
    // end in one.
    QCOMPARE(LogoUploadPage(), server->BaseUrl() + "logoupload.php");
}

// Runs the tests with a core application and no GUI. That still gives the event loop which the
// timers, the waits and the loopback server need.
QTEST_GUILESS_MAIN(TestLiveResultsExtra)
#include "tst_liveresultsextra.moc"
