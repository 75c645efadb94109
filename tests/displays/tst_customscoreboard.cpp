// The custom scoreboard: control codes, the competitor text on a pty (from the test button, from board 1's
// results, running times and blanking), the leader board's pages in turn as loopback UDP datagrams, and the
// texts that must not go out (no room on the port, a bad code, a definition error).

#include "displays/CustomScoreboard.h"

#include "displays/Scoreboard.h"
#include "mainwindow/ProgramState.h"
#include "platform/Clock.h"
#include "platform/PortCatalog.h"
#include "race/CustomReportLanguage.h"
#include "race/Defaults.h"
#include "race/GeneralLib.h"
#include "race/RaceHeader.h"
#include "support/DialogScript.h"
#include "support/PtyPair.h"
#include "support/TestEnv.h"
#include "timerinput/TimerSettings.h"

#include <QNetworkDatagram>
#include <QUdpSocket>
#include <QtTest>

namespace {

// A sink that keeps what it is given, with a chosen free space.
class RecordingSink : public ByteSink {
public:
    bool IsOpen() const override { return true; }
    qint64 FreeSpace() const override { return free; }
    bool Write(const QByteArray& bytes) override {
        writes << bytes;
        return true;
    }
    qint64 free = 4096;
    QList<QByteArray> writes;
};

// One field of the timer settings' working copy.
template <typename T, typename V> void Set(T TimingDataType::*field, const V& value) {
    TimingDataType data = TimerSettings().Working();
    data.*field = T(value);
    TimerSettings().LoadWorking(data);
}

const TimingDataType& Settings() {
    return TimerSettings().Working();
}

// Racers with bibs 11..17 and two finished runs each, finals in bib order (bib 11 fastest).
void AddRankedRacers(int n) {
    RaceHeader.RaceTypeRadio = RaceTypeSingleCourse;
    RaceHeader.SingleCourseOptionsRadio = 1;
    for (int i = 0; i < n; ++i) {
        int slot = 0;
        FindOrAddCompetitor(QString::number(17 - i), slot); // listed slowest first
        CompType& comp = Race.Comp[slot];
        for (int r = 0; r < 2; ++r) {
            TimeType& run = comp.Times[AddTimeEntry(comp) - 1];
            run.Status = StatusFinished;
            run.Start = 36000000;
            run.Finish = run.Start + 60000 + (n - i) * 1000;
        }
    }
}

QList<QByteArray> Datagrams(QUdpSocket& socket, int want) {
    QList<QByteArray> got;
    QElapsedTimer timer;
    timer.start();
    while (got.size() < want && timer.elapsed() < 3000) {
        if (!socket.hasPendingDatagrams())
            socket.waitForReadyRead(100);
        while (socket.hasPendingDatagrams())
            got << socket.receiveDatagram().data();
    }
    return got;
}

} // namespace

class TestCustomScoreboard : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void ControlCodes_data();
    void ControlCodes();
    void CompetitorTextOnAPty();
    void BoardOneFeedsTheCustomScoreboard();
    void LeaderPagesInTurnOverUdp();
    void UdpNeedsAnAddressAndAPort();
    void TextsThatDoNotGoOut();
    void DefinitionErrorInATemplateShowsOnce();

private:
    std::unique_ptr<TestEnv> env;
    qint64 mono = 1000000;
};

void TestCustomScoreboard::init() {
    env = std::make_unique<TestEnv>();
    SetPortCatalogFolder(env->MakeFolder("data"));
    SetMonotonicMSForTest([this] { return mono; });
    SetClockForTest([] { return QDateTime(QDate(2026, 1, 10), QTime(10, 0, 30)); });
    Defaults.TimingData.SBDT = 10;
    int slot = 0;
    FindOrAddCompetitor("7", slot);
    Race.Comp[slot].LastName = "O'Brien";
}

void TestCustomScoreboard::cleanup() {
    ResetCustomScoreboard();
    ResetScoreboards();
    SetMonotonicMSForTest({});
    SetClockForTest({});
    SetPortCatalogFolder(QString());
    env.reset();
}

void TestCustomScoreboard::ControlCodes_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("sent");
    QTest::newRow("decimal CR") << "#13."
                                << "\r" << true;
    QTest::newRow("hex CR") << "$0D."
                            << "\r" << true;
    QTest::newRow("hex letter") << "a$41.b"
                                << "aAb" << true;
    QTest::newRow("three digits") << "#065."
                                  << "A" << true;
    QTest::newRow("four digits stay") << "#1234."
                                      << "#1234." << true;
    QTest::newRow("no period stays") << "#13"
                                     << "#13" << true;
    QTest::newRow("codes in a row") << "#13.#10.$02."
                                    << "\r\n\x02" << true;
    QTest::newRow("blank counts as a digit place") << "#1 ."
                                                   << "\x01" << true;
    QTest::newRow("dollar without period") << "$5 each"
                                           << "$5 each" << true;
    QTest::newRow("not hexadecimal") << "$zz."
                                     << "" << false;
}

void TestCustomScoreboard::ControlCodes() {
    QFETCH(QString, text);
    QFETCH(bool, sent);
    const std::optional<QString> out = ExpandControlCodes(text);
    QCOMPARE(out.has_value(), sent);
    if (sent)
        QTEST(*out, "expected");
}

void TestCustomScoreboard::CompetitorTextOnAPty() {
    PtyPair pty;
    QVERIFY(pty.IsOpen());
    const QString data = env->MakeFolder("data");
    QVERIFY(!pty.AddToPortCatalog(data, 5).isEmpty());
    SetPortCatalogFolder(data); // read again with the new line
    Set(&TimingDataType::CustomSBPort, 5);
    Set(&TimingDataType::CustomSBParity, "None");
    QVERIFY(CustomScoreboard().ApplyCustomSBPort());
    QVERIFY(CustomScoreboard().InUse());

    Set(&TimingDataType::CustomSBTime, "'#13.'+[BIB,L,3]+[TIME,R,16]+'   #13.'");
    CustomScoreboard().FollowBoard("7", 83400);
    QCOMPARE(pty.Receive(24), QByteArray("\r7           1:23.40   \r"));

    // The test button: 1:23:45.678 for slot 1, also while the leader board is chosen; the name as typed.
    Set(&TimingDataType::CustomSBTime, "LastName + '|' + Time + '#10.'");
    CustomScoreboard().ChooseDisplay(true);
    CustomScoreboard().SendTestTime();
    QCOMPARE(pty.Receive(19), QByteArray("O'Brien|1:23:45.67\n"));
    // A result while the leader board shows is not sent.
    CustomScoreboard().FollowBoard("7", 83400);
    QCOMPARE(pty.Receive(1, 300), QByteArray());
}

void TestCustomScoreboard::BoardOneFeedsTheCustomScoreboard() {
    RecordingSink sink;
    CustomScoreboard().SetSerialSinkForTest(&sink);
    Set(&TimingDataType::SBIndex, 0);
    Set(&TimingDataType::CustomSBTime, "Bib + '=' + [Time,R,10]");
    Set(&TimingDataType::CustomSBClear, "'CLEAR'");
    ScoreboardOutput& board = Scoreboards();
    // Running time in whole seconds on every tick while board 1 counts, once the lead-in is over.
    board.ScoreboardCountFrom(1, "7", 36000000 + 30000 - 12300); // started 12.3 s ago
    board.CheckScoreboard(mono);
    QVERIFY(sink.writes.isEmpty());
    mono += 10000;
    board.CheckScoreboard(mono);
    QCOMPARE(sink.writes, QList<QByteArray>{"7=     22.00"});

    // Each result on board 1.
    sink.writes.clear();
    board.ResultToScoreboard(1, "7", 1, 62500, 0, false);
    board.ResultToScoreboard(1, "99", 1, 62500, 0, false); // no such competitor
    QCOMPARE(sink.writes, QList<QByteArray>{"7=   1:02.50"});

    sink.writes.clear();
    board.BlankScoreboards(1);
    QCOMPARE(sink.writes, QList<QByteArray>{"CLEAR"});
}

void TestCustomScoreboard::LeaderPagesInTurnOverUdp() {
    ClearRace(Race);
    AddRankedRacers(7);
    QUdpSocket receiver;
    QVERIFY(receiver.bind(QHostAddress::LocalHost, 0));
    Set(&TimingDataType::CustomSBUDPIP, "127.0.0.1");
    Set(&TimingDataType::CustomSBUDPPort, QString::number(receiver.localPort()));
    QVERIFY(CustomScoreboard().SetUdpChecked(true));
    Set(&TimingDataType::CustomSBLStart, "'<'");
    Set(&TimingDataType::CustomSBLData, "RankFinal + ':' + Bib + ' '");
    Set(&TimingDataType::CustomSBLAlt, "'- '");
    Set(&TimingDataType::CustomSBLEnd, "'>#13.'");
    Set(&TimingDataType::CustomSBLNum, 5);
    Set(&TimingDataType::CustomSBLFreeze, 10);
    CustomScoreboard().ChooseDisplay(true);
    for (int second = 0; second <= 20; ++second)
        CustomScoreboard().LeaderBoardTick();
    const QList<QByteArray> pages = Datagrams(receiver, 3);
    QCOMPARE(pages, (QList<QByteArray>{"<1:11 2:12 3:13 4:14 5:15 >\r", "<6:16 7:17 - - - >\r",
                                       "<1:11 2:12 3:13 4:14 5:15 >\r"}));
    // The list itself was put in final-result order.
    QCOMPARE(Race.Comp[1].Bib, QString("11"));

    // The current competitor as one datagram, in ASCII.
    CustomScoreboard().ChooseDisplay(false);
    Set(&TimingDataType::CustomSBTime, "Bib + ' G\u00e9rard ' + [Time,R,10] + '#13.'");
    CustomScoreboard().FollowBoard("12", 61500);
    QCOMPARE(Datagrams(receiver, 1), QList<QByteArray>{"12 G?rard    1:01.50\r"});
}

void TestCustomScoreboard::UdpNeedsAnAddressAndAPort() {
    Set(&TimingDataType::CustomSBUDPIP, "127.0.0.1");
    Set(&TimingDataType::CustomSBUDPPort, "0");
    QVERIFY(!CustomScoreboard().SetUdpChecked(true));
    QVERIFY(!Settings().CustomSBUDPChecked);
    Set(&TimingDataType::CustomSBUDPIP, "  ");
    Set(&TimingDataType::CustomSBUDPPort, "5000");
    QVERIFY(!CustomScoreboard().SetUdpChecked(true));
    QVERIFY(!CustomScoreboard().InUse());
}

void TestCustomScoreboard::TextsThatDoNotGoOut() {
    RecordingSink sink;
    CustomScoreboard().SetSerialSinkForTest(&sink);
    Set(&TimingDataType::CustomSBTime, "'x'");
    sink.free = 200; // 200 bytes free or fewer: dropped
    CustomScoreboard().SendTestTime();
    QVERIFY(sink.writes.isEmpty());
    sink.free = 201;
    Set(&TimingDataType::CustomSBTime, "'$zz.'"); // not a hexadecimal code: that text is not sent
    CustomScoreboard().SendTestTime();
    QVERIFY(sink.writes.isEmpty());
    Set(&TimingDataType::CustomSBTime, "'x'");
    CustomScoreboard().SendTestTime();
    QCOMPARE(sink.writes, QList<QByteArray>{"x"});

    // A leader page longer than the free space is dropped.
    ClearRace(Race);
    AddRankedRacers(2);
    Set(&TimingDataType::CustomSBLStart, "['',L,200]");
    Set(&TimingDataType::CustomSBLData, "Bib");
    Set(&TimingDataType::CustomSBLNum, 2);
    Set(&TimingDataType::CustomSBLFreeze, 3);
    sink.writes.clear();
    sink.free = 204;
    CustomScoreboard().ChooseDisplay(true);
    CustomScoreboard().LeaderBoardTick();
    QVERIFY(sink.writes.isEmpty());
    sink.free = 205;
    CustomScoreboard().LeaderPos = 1;
    CustomScoreboard().LeaderTick = 0;
    CustomScoreboard().LeaderBoardTick();
    QCOMPARE(sink.writes.size(), 1);
    QCOMPARE(sink.writes.front().size(), 204);
}

void TestCustomScoreboard::DefinitionErrorInATemplateShowsOnce() {
    RecordingSink sink;
    CustomScoreboard().SetSerialSinkForTest(&sink);
    Set(&TimingDataType::CustomSBTime, "[Bib,X,3]");
    DialogScript script;
    script.Answer(mrOk, "Justification must be L, R or C\r\r7,X,3\r\rFrom  Line 0");
    CustomScoreboard().FollowBoard("7", 1000);
    CustomScoreboard().FollowBoard("7", 2000);
    Set(&TimingDataType::CustomSBTime, "Bib");
    CustomScoreboard().FollowBoard("7", 3000);
    QCOMPARE(script.Seen().size(), 1);
    // Empty texts, so nothing at all, until a custom report runs.
    QVERIFY(sink.writes.isEmpty());
}

QTEST_GUILESS_MAIN(TestCustomScoreboard)
#include "tst_customscoreboard.moc"
