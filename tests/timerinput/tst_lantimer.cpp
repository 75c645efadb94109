// The network timer's client against a loopback server: the connect attempts and their status texts, a
// connection the timer drops and its coming back, lines read whole as they wait and bounded, and the address
// checks.

#include "race/TimingLogData.h"
#include "timerinput/LANTimer.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// A port with nothing listening on loopback: every attempt is refused at once.
quint16 ClosedPort() {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return server.serverPort();
}
// A listener on loopback that never accepts, its queue filled by two connections: a further connect hangs until
// the client gives it up. Returns the port (0 when it could not be set up); the descriptors are closed by the caller.
quint16 HangingListener(QList<int>& fds) {
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    fds << listener;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(listener, 0) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return 0;
    for (int i = 0; i < 2; ++i) {
        // Not waited for: once the queue is full a connect would hang here too.
        const int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        fds << filler;
        ::connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
    }
    return ntohs(address.sin_port);
}
} // namespace

class TestLANTimer : public QObject {
    Q_OBJECT
private slots:
    void init() { ResetLANTimerClient(); }
    void cleanup() { ResetLANTimerClient(); }

    void connectsInTheBackground();
    void fiveRefusedAttemptsEndNotConnected();
    void attemptsGiveUpAfterTheTimeOut();
    void droppedConnectionIsAnnounced();
    void overlongLinesAreDropped();
    void linesAreReadWholeAsTheyWait();
    void printerLineGetsCRLF();
    void addressChecks_data();
    void addressChecks();
};

void TestLANTimer::connectsInTheBackground() {
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    LANTimerConnection& client = LANTimerClient();
    QSignalSpy status(&client, &LANTimerConnection::StatusChanged);
    QVERIFY(client.Connect(QStringLiteral("127.0.0.1"), server.serverPort()));
    // Connect returns at once: the attempt runs from the event loop.
    QCOMPARE(client.Status(), QString("Connecting..."));
    QVERIFY(!client.Connected());
    // A second click while connecting is refused.
    QVERIFY(!client.Connect(QStringLiteral("127.0.0.1"), server.serverPort()));
    QTRY_COMPARE_WITH_TIMEOUT(client.Status(), QString("Connected"), 3000);
    QVERIFY(client.Connected());
    QCOMPARE(status.size(), 2);
    QCOMPARE(status[0][0].toString(), QString("Connecting..."));
    QCOMPARE(status[1][0].toString(), QString("Connected"));
    client.Disconnect();
    QCOMPARE(client.Status(), QString("Not Connected"));
}

void TestLANTimer::fiveRefusedAttemptsEndNotConnected() {
    LANTimerConnection& client = LANTimerClient();
    QSignalSpy attempts(&client, &LANTimerConnection::AttemptStarted);
    QSignalSpy lost(&client, &LANTimerConnection::ConnectionLost);
    QVERIFY(client.Connect(QStringLiteral("127.0.0.1"), ClosedPort()));
    QTRY_COMPARE_WITH_TIMEOUT(client.Status(), QString("Not Connected"), 5000);
    QCOMPARE(attempts.size(), 5);
    QCOMPARE(attempts.last()[0].toInt(), 5);
    QVERIFY(!client.Connecting());
    QCOMPARE(lost.size(), 0);
    // A new click starts new attempts.
    QVERIFY(client.Connect(QStringLiteral("127.0.0.1"), ClosedPort()));
    QTRY_COMPARE_WITH_TIMEOUT(attempts.size(), 10, 5000);
}

void TestLANTimer::attemptsGiveUpAfterTheTimeOut() {
    QList<int> fds;
    const quint16 port = HangingListener(fds);
    if (port == 0)
        QSKIP("no loopback listener");
    LANTimerConnection& client = LANTimerClient();
    client.ConnectTimeoutMS = 150;
    QSignalSpy attempts(&client, &LANTimerConnection::AttemptStarted);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(client.Connect(QStringLiteral("127.0.0.1"), port));
    // The window stays responsive: Connect returned at once, and the attempts run from the event loop.
    QVERIFY(clock.elapsed() < 500);
    QTRY_COMPARE_WITH_TIMEOUT(client.Status(), QString("Not Connected"), 5000);
    QCOMPARE(attempts.size(), 5);
    QVERIFY(clock.elapsed() >= 5 * 150 - 50);
    for (int fd : fds)
        ::close(fd);
}

void TestLANTimer::droppedConnectionIsAnnounced() {
    ClearLog();
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    const quint16 port = server.serverPort();
    LANTimerConnection& client = LANTimerClient();
    client.ReconnectIntervalMS = 300;
    client.ConnectTimeoutMS = 500;
    QSignalSpy lost(&client, &LANTimerConnection::ConnectionLost);
    QSignalSpy back(&client, &LANTimerConnection::ConnectionBack);
    client.Connect(QStringLiteral("127.0.0.1"), port);
    QTRY_COMPARE_WITH_TIMEOUT(client.Status(), QString("Connected"), 3000);
    QTRY_VERIFY_WITH_TIMEOUT(server.hasPendingConnections(), 3000);
    std::unique_ptr<QTcpSocket> timer(server.nextPendingConnection());
    timer->close();
    QTRY_COMPARE_WITH_TIMEOUT(client.Status(), QString("Not Connected"), 3000);
    QCOMPARE(lost.size(), 1);
    QVERIFY(client.Reconnecting());
    QCOMPARE(TimingLogCount, 1);
    QVERIFY(TimingLogLines[0].startsWith("Network timer connection lost at "));
    // Not at once: after the interval the client connects again by itself.
    QTest::qWait(100);
    QVERIFY(!client.Connected());
    QTRY_VERIFY_WITH_TIMEOUT(client.Connected(), 3000);
    QCOMPARE(back.size(), 1);
    QVERIFY(!client.Reconnecting());
    QCOMPARE(TimingLogCount, 2);
    QVERIFY(TimingLogLines[1].startsWith("Network timer connected again at "));

    // The timer goes away altogether: the rounds of attempts go on until it listens again on its port.
    QTRY_VERIFY_WITH_TIMEOUT(server.hasPendingConnections(), 3000);
    timer.reset(server.nextPendingConnection());
    server.close();
    timer->close();
    QTRY_COMPARE_WITH_TIMEOUT(lost.size(), 2, 3000);
    QTest::qWait(1500); // more than one round of five refused attempts
    QVERIFY(!client.Connected());
    QVERIFY(client.Reconnecting());
    QVERIFY(server.listen(QHostAddress::LocalHost, port));
    QTRY_VERIFY_WITH_TIMEOUT(client.Connected(), 5000);
    QCOMPARE(back.size(), 2);
    // The operator's Disconnect ends it: no connection is made behind it.
    client.Disconnect();
    QVERIFY(!client.Reconnecting());
}

void TestLANTimer::overlongLinesAreDropped() {
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    LANTimerConnection& client = LANTimerClient();
    client.Connect(QStringLiteral("127.0.0.1"), server.serverPort());
    QTRY_VERIFY_WITH_TIMEOUT(server.hasPendingConnections() && client.Connected(), 3000);
    std::unique_ptr<QTcpSocket> timer(server.nextPendingConnection());
    // 2 KB without a line end, then its end and a good line.
    timer->write(QByteArray(2048, 'x'));
    timer->flush();
    QTest::qWait(100);
    QVERIFY(client.ReadLines().isEmpty());
    timer->write("xxxx\nTN 0012 M1   10:00:01.2340\n");
    timer->flush();
    QList<QByteArray> lines;
    QTRY_VERIFY_WITH_TIMEOUT((lines += client.ReadLines(), !lines.isEmpty()), 3000);
    QCOMPARE(lines, QList<QByteArray>{"TN 0012 M1   10:00:01.2340"});
    // A whole line above the bound is dropped too.
    timer->write(QByteArray(1500, 'y') + "\nok\n");
    timer->flush();
    lines.clear();
    QTRY_VERIFY_WITH_TIMEOUT((lines += client.ReadLines(), !lines.isEmpty()), 3000);
    QCOMPARE(lines, QList<QByteArray>{"ok"});
}

void TestLANTimer::linesAreReadWholeAsTheyWait() {
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    LANTimerConnection& client = LANTimerClient();
    client.Connect(QStringLiteral("127.0.0.1"), server.serverPort());
    QTRY_VERIFY_WITH_TIMEOUT(server.hasPendingConnections() && client.Connected(), 3000);
    std::unique_ptr<QTcpSocket> timer(server.nextPendingConnection());
    timer->write("TN 0012 M1   10:00:01.2340\r\n\n\nRR second\npart");
    timer->flush();
    QTest::qWait(100);
    const QList<QByteArray> lines = client.ReadLines();
    QCOMPARE(lines, (QList<QByteArray>{"TN 0012 M1   10:00:01.2340\r", "RR second"}));
    QVERIFY(client.ReadLines().isEmpty());
    timer->write("ial\n");
    timer->flush();
    QList<QByteArray> later;
    QTRY_VERIFY_WITH_TIMEOUT((later += client.ReadLines(), !later.isEmpty()), 3000);
    QCOMPARE(later, QList<QByteArray>{"partial"});
}

void TestLANTimer::printerLineGetsCRLF() {
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    LANTimerConnection& client = LANTimerClient();
    QVERIFY(!client.WriteLine("#PL abc\t"));
    client.Connect(QStringLiteral("127.0.0.1"), server.serverPort());
    QTRY_VERIFY_WITH_TIMEOUT(server.hasPendingConnections() && client.Connected(), 3000);
    std::unique_ptr<QTcpSocket> timer(server.nextPendingConnection());
    QVERIFY(client.WriteLine("#PL abc\t"));
    QByteArray got;
    QTRY_VERIFY_WITH_TIMEOUT((got += timer->readAll(), got.size() >= 10), 3000);
    QCOMPARE(got, QByteArray("#PL abc\t\r\n"));
}

void TestLANTimer::addressChecks_data() {
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("error");
    QTest::newRow("default") << "192.168.1.50"
                             << "";
    QTest::newRow("first number 999") << "999.168.1.50"
                                      << "";
    QTest::newRow("letter") << "192.16a.1.50"
                            << "192.16a.1.50\r\rInvalid characters in IP!\r\rMay only contain digits "
                               "and periods";
    QTest::newRow("blank") << "192.168.1. 5"
                           << "192.168.1. 5\r\rInvalid characters in IP!\r\rMay only contain digits "
                              "and periods";
    QTest::newRow("two points") << "192.168.150"
                                << "192.168.150\r\rInvalid format for IP!\r\rmust be nnn.nnn.nnn.nnn";
    QTest::newRow("four points") << "1.2.3.4.5"
                                 << "1.2.3.4.5\r\rInvalid format for IP!\r\rmust be nnn.nnn.nnn.nnn";
}

void TestLANTimer::addressChecks() {
    QFETCH(QString, ip);
    QFETCH(QString, error);
    QCOMPARE(CheckTimerIP(ip), error);
}

QTEST_GUILESS_MAIN(TestLANTimer)
#include "tst_lantimer.moc"
