#include "timerinput/LANTimer.h"

#include "platform/DebugLog.h"
#include "race/GeneralLib.h"
#include "race/TimingLogData.h"

#include <QTime>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace {
QString Now() {
    return QTime::currentTime().toString(QStringLiteral("hh:mm:ss"));
}
} // namespace

LANTimerConnection::LANTimerConnection() {
    attemptTimer.setSingleShot(true);
    reconnectTimer.setSingleShot(true);
    connect(&reconnectTimer, &QTimer::timeout, this, [this] {
        if (reconnecting && !Connected() && attempt == 0)
            Connect(host, port);
    });
    // The buffer between two reads is bounded: a flood without line ends waits in the timer, not here.
    socket.setReadBufferSize(64 * 1024);
    connect(&attemptTimer, &QTimer::timeout, this, [this] {
        if (attempt > 0 && socket.state() != QAbstractSocket::ConnectedState)
            AttemptFailed();
    });
    connect(&socket, &QTcpSocket::connected, this, [this] {
        attemptTimer.stop();
        attempt = 0;
        discarding = false;
        ApplyKeepAlive();
        SetStatus(QStringLiteral("Connected"));
        if (reconnecting) {
            reconnecting = false;
            const QString line = QStringLiteral("Network timer connected again at ") + Now();
            AddToLog(line, false);
            WriteDebugLog(QStringLiteral("TimingTest.cpp"), __LINE__, line);
            emit ConnectionBack();
        }
    });
    connect(&socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        // An error while an attempt runs costs that attempt; errors of single attempts are not shown.
        // The attempt ends after the socket has finished reporting; a second error of the same attempt, or one
        // that arrives after the next attempt started, counts nothing.
        if (attempt == 0 && !closing && status == QStringLiteral("Connected")) {
            // The read side failed (or keep-alive found the timer gone): the connection is over.
            QTimer::singleShot(0, this, [this] {
                if (status == QStringLiteral("Connected") && attempt == 0) {
                    closing = true;
                    socket.abort();
                    closing = false;
                    Lost();
                }
            });
            return;
        }
        if (attempt > 0 && socket.state() != QAbstractSocket::ConnectedState) {
            const quint64 failed = attemptSerial;
            QTimer::singleShot(0, this, [this, failed] {
                if (attempt > 0 && failed == attemptSerial && socket.state() != QAbstractSocket::ConnectedState)
                    AttemptFailed();
            });
        }
    });
    connect(&socket, &QTcpSocket::disconnected, this, [this] {
        if (closing || attempt > 0)
            return;
        if (status == QStringLiteral("Connected"))
            Lost();
        else
            SetStatus(QStringLiteral("Not Connected"));
    });
}

void LANTimerConnection::Lost() {
    SetStatus(QStringLiteral("Not Connected"));
    const QString line = QStringLiteral("Network timer connection lost at ") + Now();
    AddToLog(line, false);
    WriteDebugLog(QStringLiteral("TimingTest.cpp"), __LINE__, line);
    reconnecting = true;
    reconnectTimer.start(ReconnectIntervalMS);
    emit ConnectionLost();
}

// Keep-alive probes after 10 s of silence, every 5 s, 3 unanswered: a timer gone without a word is noticed
// within about 25 s, also while it sends nothing.
void LANTimerConnection::ApplyKeepAlive() {
    socket.setSocketOption(QAbstractSocket::KeepAliveOption, 1);
    const qintptr fd = socket.socketDescriptor();
    if (fd < 0)
        return;
    const int idle = 10, interval = 5, count = 3;
    ::setsockopt(int(fd), IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle);
    ::setsockopt(int(fd), IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval);
    ::setsockopt(int(fd), IPPROTO_TCP, TCP_KEEPCNT, &count, sizeof count);
}

LANTimerConnection::~LANTimerConnection() {
    closing = true;
    socket.abort();
}

bool LANTimerConnection::Connect(const QString& toHost, quint16 toPort) {
    if (attempt > 0)
        return false;
    if (socket.state() != QAbstractSocket::UnconnectedState) {
        closing = true;
        socket.abort();
        closing = false;
    }
    host = toHost;
    port = toPort;
    attempt = 1;
    SetStatus(QStringLiteral("Connecting..."));
    TryOnce();
    return true;
}

void LANTimerConnection::TryOnce() {
    ++attemptSerial;
    emit AttemptStarted(attempt);
    socket.connectToHost(host, port, QIODevice::ReadWrite, QAbstractSocket::IPv4Protocol);
    attemptTimer.start(ConnectTimeoutMS);
}

void LANTimerConnection::AttemptFailed() {
    attemptTimer.stop();
    ++attemptSerial;
    closing = true;
    socket.abort();
    closing = false;
    if (attempt >= Attempts) {
        attempt = 0;
        WriteDebugLog(QStringLiteral("TimingTest.cpp"), __LINE__,
                      QStringLiteral("LAN timer %1:%2 not reached in %3 attempts").arg(host).arg(port).arg(Attempts));
        SetStatus(QStringLiteral("Not Connected"));
        // After a drop the next round follows: the timer may come back at any time.
        if (reconnecting)
            reconnectTimer.start(ReconnectIntervalMS);
        return;
    }
    ++attempt;
    TryOnce();
}

void LANTimerConnection::Disconnect() {
    reconnecting = false;
    reconnectTimer.stop();
    attemptTimer.stop();
    attempt = 0;
    closing = true;
    socket.abort();
    closing = false;
    SetStatus(QStringLiteral("Not Connected"));
}

bool LANTimerConnection::Connected() const {
    return socket.state() == QAbstractSocket::ConnectedState;
}

QList<QByteArray> LANTimerConnection::ReadLines() {
    QList<QByteArray> lines;
    for (;;) {
        if (!socket.canReadLine()) {
            // No line end within the bound: what waits is dropped, and so is the rest up to the next line end.
            if (socket.bytesAvailable() > MaxLineBytes) {
                socket.read(socket.bytesAvailable());
                if (!discarding)
                    WriteDebugLog(QStringLiteral("TimingTest.cpp"), __LINE__,
                                  QStringLiteral("LAN timer line longer than %1 bytes dropped").arg(MaxLineBytes));
                discarding = true;
                continue;
            }
            break;
        }
        QByteArray line = socket.readLine();
        if (std::exchange(discarding, false))
            continue;
        if (line.endsWith('\n'))
            line.chop(1);
        if (line.size() > MaxLineBytes) {
            WriteDebugLog(QStringLiteral("TimingTest.cpp"), __LINE__,
                          QStringLiteral("LAN timer line longer than %1 bytes dropped").arg(MaxLineBytes));
            continue;
        }
        if (!line.isEmpty())
            lines << line;
    }
    return lines;
}

bool LANTimerConnection::WriteLine(const QByteArray& line) {
    // The socket's sink is open only while connected.
    return Sink().Write(line + "\r\n");
}

void LANTimerConnection::SetStatus(const QString& text) {
    if (status == text)
        return;
    status = text;
    emit StatusChanged(status);
}

LANTimerConnection& LANTimerClient() {
    static LANTimerConnection client;
    return client;
}

void ResetLANTimerClient() {
    LANTimerConnection& client = LANTimerClient();
    client.Disconnect();
    client.ConnectTimeoutMS = 10000;
    client.ReconnectIntervalMS = 10000;
    client.SetSinkForTest(nullptr);
}

QString CheckTimerIP(const QString& ip) {
    for (QChar c : ip)
        if ((c < u'0' || c > u'9') && c != u'.')
            return ip + QStringLiteral("\r\r") + QStringLiteral("Invalid characters in IP!") + QStringLiteral("\r\r") +
                   QStringLiteral("May only contain digits and periods");
    if (ip.count(u'.') != 3)
        return ip + QStringLiteral("\r\r") + QStringLiteral("Invalid format for IP!") + QStringLiteral("\r\r") +
               QStringLiteral("must be nnn.nnn.nnn.nnn");
    return QString();
}
