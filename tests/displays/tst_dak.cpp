// The Daktronics board: its frames byte for byte on the far end of a pty and in loopback UDP datagrams for each
// display type, a series turning pages under a set clock, the operator's choices, the competitor and start-list
// pages, and targets that fail without stopping the others.

#include "displays/DakBoard.h"
#include "displays/DisplayOutputs.h"
#include "platform/Clock.h"
#include "platform/PortCatalog.h"
#include "race/Defaults.h"
#include "race/GeneralLib.h"
#include "race/Lib.h"
#include "race/RaceHeader.h"
#include "support/PtyPair.h"
#include "support/TestEnv.h"

#include <QTest>
#include <QUdpSocket>

namespace {
constexpr qint32 Tod0 = 13 * 3600000 + 5 * 60000 + 9000; // 13:05:09

QByteArray Serial(const QByteArray& frame, const QByteArray& text) {
    return "\r0" + frame + "    " + text.leftJustified(220, ' ', true) + "\r";
}
QByteArray Udp(char seq, const QByteArray& frame, const QByteArray& text) {
    return "\r" + QByteArray(1, seq) + frame + "    " + text.leftJustified(280, ' ', true) + "\r";
}
} // namespace

class TestDak : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void serialFramesByDisplayType_data();
    void serialFramesByDisplayType();
    void udpTargetsAndTheirSequenceDigits();
    void seriesTurnsPagesOnTheClock();
    void operatorCannotPickSinglePageOrSeries();
    void competitorAndStartListPages();
    void failingTargetsStopNothingElse();

private:
    QByteArray ReadDatagram(QUdpSocket& socket);
    std::unique_ptr<TestEnv> env;
    std::unique_ptr<DakBoard> board;
    qint64 mono = 5000000;
    qint32 tod = Tod0;
};

void TestDak::init() {
    env = std::make_unique<TestEnv>();
    SetPortCatalogFolder(env->MakeFolder("data"));
    InitDefaults(Defaults);
    ClearRace(Race);
    RaceHeader.NameFormatRadio = NameFormatFirstLast;
    mono = 5000000;
    tod = Tod0;
    SetMonotonicMSForTest([this] { return mono; });
    SetClockForTest([this] { return QDateTime(QDate(2026, 1, 10), QTime::fromMSecsSinceStartOfDay(tod)); });
    board = std::make_unique<DakBoard>();
    SetDakBoard(board.get());
}

void TestDak::cleanup() {
    board.reset();
    SetMonotonicMSForTest({});
    SetClockForTest({});
    SetPortCatalogFolder(QString());
    env.reset();
}

QByteArray TestDak::ReadDatagram(QUdpSocket& socket) {
    if (!socket.hasPendingDatagrams() && !socket.waitForReadyRead(2000))
        return QByteArray();
    QByteArray data(int(socket.pendingDatagramSize()), 0);
    socket.readDatagram(data.data(), data.size());
    return data;
}

void TestDak::serialFramesByDisplayType_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("frame");
    QTest::newRow("blank: frame 1, empty") << int(DakBlank) << Serial("01", "");
    QTest::newRow("time: frame 1, the time of day") << int(DakTime) << Serial("01", "13:05:09  ");
    QTest::newRow("test: frame 2")
        << int(DakTest)
        << Serial("02", "13:05:09  Test Message ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz1234567890");
    // Custom frame 0 is not a frame: it goes to frame 1 with the time in front.
    QTest::newRow("custom frame 0") << int(DakCustom) << Serial("01", "13:05:09  X\xC9");
}

void TestDak::serialFramesByDisplayType() {
    QFETCH(int, type);
    QFETCH(QByteArray, frame);
    PtyPair pty;
    QVERIFY(pty.IsOpen());
    QVERIFY(pty.ListAs(env->Home() + "/data", 7, "usb-Dak-if00"));
    Ports().Reload();
    QVERIFY(board->SetPort(1, 7));
    QCOMPARE(board->Serial(1).Parity, QSerialPort::EvenParity);
    board->CustomFrame = 0;
    board->CustomText = QStringLiteral("X\u00C9"); // É goes out as Windows-1252
    QVERIFY(board->ChooseDisplayType(type));
    board->Tick();
    QCOMPARE(pty.Receive(frame.size()), frame);
    QCOMPARE(frame.size(), 229);
    QCOMPARE(board->SentWhere, QStringLiteral("  Sent to RTD frame: ") + QString::number(frame.mid(2, 2).toInt()));
    // A single page stays as its sender put it up: the tick sends nothing.
    board->DisplayType = DakSinglePage;
    board->Tick();
    QCOMPARE(pty.Receive(1, 300), QByteArray());
}

void TestDak::udpTargetsAndTheirSequenceDigits() {
    QUdpSocket receivers[3];
    for (QUdpSocket& r : receivers)
        QVERIFY(r.bind(QHostAddress::LocalHost, 0));
    for (int n = 1; n <= 3; ++n)
        QVERIFY(board->SetUdpTarget(n, "127.0.0.1", QString::number(receivers[n - 1].localPort()), true));
    board->DisplayType = DakTime;
    for (int i = 0; i < 11; ++i) {
        board->Tick();
        const char seq = char('0' + i % 10);
        QCOMPARE(ReadDatagram(receivers[0]), Udp(seq, "01", "13:05:09  "));
        QCOMPARE(ReadDatagram(receivers[1]), Udp(seq, "01", "13:05:09  "));
        // The third target takes the frame in three digits.
        QCOMPARE(ReadDatagram(receivers[2]), Udp(seq, "001", "13:05:09  "));
    }
    // Each target counts on its own: target 2 unchecked and checked again keeps its digit.
    QVERIFY(board->SetUdpTarget(2, "", "", false));
    board->Tick();
    QCOMPARE(ReadDatagram(receivers[0]).mid(1, 1), QByteArray("1"));
    QVERIFY(board->SetUdpTarget(2, "127.0.0.1", QString::number(receivers[1].localPort()), true));
    board->Tick();
    QCOMPARE(ReadDatagram(receivers[1]).mid(1, 1), QByteArray("1"));
    QCOMPARE(ReadDatagram(receivers[0]).mid(1, 1), QByteArray("2"));
    // Checking a target needs an address and a port.
    QVERIFY(!board->SetUdpTarget(3, "127.0.0.1", "0", true));
    QVERIFY(!board->UdpChecked(3));
    QVERIFY(!board->SetUdpTarget(3, "  ", "5000", true));
}

void TestDak::seriesTurnsPagesOnTheClock() {
    QUdpSocket receiver;
    QVERIFY(receiver.bind(QHostAddress::LocalHost, 0));
    QVERIFY(board->SetUdpTarget(1, "127.0.0.1", QString::number(receiver.localPort()), true));
    board->ClearSeries();
    for (const char* page : {"page one", "page two", "page three"})
        board->AddToSeries(QString::fromLatin1(page));
    board->StartSeries(5);
    QCOMPARE(board->DisplayType, int(DakSeries));
    const auto pageSent = [&] { return ReadDatagram(receiver).mid(18).trimmed(); };
    QCOMPARE(pageSent(), QByteArray("page one"));
    QCOMPARE(board->SeriesFrameLabel, QStringLiteral("Page 1 of 3 to frame 5"));
    // Pages 1, 2, 3, 1 each stay 10 s, and the page showing is sent again every second.
    QStringList shown;
    for (int second = 1; second <= 40; ++second) {
        mono += 1000;
        tod += 1000;
        board->Tick();
        shown << QString::fromLatin1(pageSent());
    }
    const char* pages[] = {"page one", "page two", "page three", "page one", "page two"};
    for (int second = 1; second <= 40; ++second)
        QCOMPARE(shown[second - 1], QString::fromLatin1(pages[second / 10]));
    // A click on row 3 shows page 3 at once and starts its time again.
    board->ShowSeriesRow(3);
    QCOMPARE(pageSent(), QByteArray("page three"));
    for (int i = 0; i < 9; ++i) {
        mono += 1000;
        board->Tick();
        QCOMPARE(pageSent(), QByteArray("page three"));
    }
    mono += 1000;
    board->Tick();
    QCOMPARE(pageSent(), QByteArray("page one"));
    // An empty series does not start.
    board->ClearSeries();
    board->DisplayType = DakTime;
    board->StartSeries(4);
    QCOMPARE(board->DisplayType, int(DakTime));
}

void TestDak::operatorCannotPickSinglePageOrSeries() {
    QVERIFY(!board->ChooseDisplayType(DakSeries));
    QVERIFY(!board->ChooseDisplayType(DakSinglePage));
    QCOMPARE(board->DisplayType, int(DakTime));
    QVERIFY(board->ChooseDisplayType(DakCustom));
    QCOMPARE(board->DisplayType, int(DakCustom));
}

void TestDak::competitorAndStartListPages() {
    for (int i = 1; i <= 7; ++i) {
        int slot = 0;
        FindOrAddCompetitor(QString::number(i), slot);
        Race.Comp[slot].FirstName = "Anna";
        Race.Comp[slot].LastName = "Lee" + QString::number(i);
        Race.Comp[slot].Class = "U16";
        Race.Comp[slot].Custom[1] = "C" + QString::number(i);
    }
    const QStringList pages = DakStartListPages(1, 7);
    QCOMPARE(pages.size(), 2);
    QCOMPARE(pages[0].size(), 150);
    QCOMPARE(pages[0].left(30), QStringLiteral("1   C1    Anna Lee1           "));
    // The last page is filled with 30 blanks for each of the three missing competitors.
    QCOMPARE(pages[1].size(), 150);
    QCOMPARE(pages[1].right(90), QString(90, u' '));

    // Run 1 on course: the running time in seconds after the names, class and home town.
    int slot = 0;
    FindCompetitor("3", slot);
    CompType& comp = Race.Comp[slot];
    const int run = AddTimeEntry(comp);
    comp.Times[run - 1].Start = tod - 42000;
    comp.Times[run - 1].SystemStart = tod - 42000;
    comp.Times[run - 1].Status = 2;
    const QString text = CompToDakText(comp, slot, 1);
    QCOMPARE(text.left(4), QStringLiteral("3   "));
    QCOMPARE(text.mid(90, 4), QStringLiteral("  42"));
    QCOMPARE(text.size(), 120);
    // The start line's page carries no time; an unknown bib sends nothing.
    QCOMPARE(CompToDakText(comp, slot, 0).size(), 90);
    QUdpSocket receiver;
    QVERIFY(receiver.bind(QHostAddress::LocalHost, 0));
    QVERIFY(board->SetUdpTarget(1, "127.0.0.1", QString::number(receiver.localPort()), true));
    DakReceiver().CompToDak("99", 0);
    QVERIFY(!receiver.waitForReadyRead(200));
    DakReceiver().CompToDak("3", 1);
    QCOMPARE(board->DisplayType, int(DakSinglePage));
    QCOMPARE(ReadDatagram(receiver).mid(2, 2), QByteArray("03"));
    // The start list goes to frame 4 as a series.
    DakStartList(1, 7);
    QCOMPARE(board->SeriesPages, pages);
    QCOMPARE(board->SeriesFrameNum, 4);
    QCOMPARE(ReadDatagram(receiver).mid(18, 30), pages[0].left(30).toLatin1());
}

void TestDak::failingTargetsStopNothingElse() {
    // Nothing open: only the memo says so.
    board->Tick();
    QCOMPARE(board->MemoLines().value(4), QStringLiteral("Serial Port to Dak not Active"));
    QCOMPARE(board->MemoLines().value(3), QStringLiteral(">>"));
    // Target 1 cannot be reached (its address is no address); target 2 still gets its frame.
    QUdpSocket receiver;
    QVERIFY(receiver.bind(QHostAddress::LocalHost, 0));
    QVERIFY(board->SetUdpTarget(1, "300.1.1.1", "9", true));
    QVERIFY(board->SetUdpTarget(2, "127.0.0.1", QString::number(receiver.localPort()), true));
    board->Tick();
    QCOMPARE(ReadDatagram(receiver), Udp('0', "01", "13:05:09  "));
    QVERIFY2(board->FailedLine.contains("UDP 1"), qPrintable(board->FailedLine));
    // A serial port that vanishes: the UDP target goes on, the memo names the port.
    PtyPair pty;
    QVERIFY(pty.ListAs(env->Home() + "/data", 8, "usb-Dak2-if00"));
    Ports().Reload();
    QVERIFY(board->SetPort(1, 8));
    QVERIFY(board->SetUdpTarget(1, "", "", false));
    board->Tick();
    QCOMPARE(pty.Receive(229).size(), 229);
    ReadDatagram(receiver);
    pty.Vanish();
    for (int i = 0; i < 3; ++i) {
        QTest::qWait(50);
        board->Tick();
        QCOMPARE(ReadDatagram(receiver).size(), 289);
    }
    // A port number that names no device is refused with its reason in the memo.
    QVERIFY(!board->SetPort(2, 55));
    QVERIFY(board->FailedLine.contains("55"));
}

QTEST_MAIN(TestDak)
#include "tst_dak.moc"
