#include "timerinput/LANTimer.h"

#include "platform/DebugLog.h"

LANTimerConnection::LANTimerConnection() {
    attemptTimer.setSingleShot(true);
    connect(&attemptTimer, &QTimer::timeout, this, [this] {
        if (attempt > 0 && socket.state() != QAbstractSocket::ConnectedState)
            AttemptFailed();
    });
    connect(&socket, &QTcpSocket::connected, this, [this] {
        attemptTimer.stop();
        attempt = 0;
        SetStatus(QStringLiteral("Connected"));
    });
    connect(&socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        // An error while an attempt runs costs that attempt; errors of single attempts are not shown.
        // The attempt ends after the socket has finished reporting; a second error of the same attempt, or one
        // that arrives after the next attempt started, counts nothing.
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
        const bool wasConnected = status == QStringLiteral("Connected");
        SetStatus(QStringLiteral("Not Connected"));
        if (wasConnected)
            emit ConnectionLost();
    });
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
        return;
    }
    ++attempt;
    TryOnce();
}

void LANTimerConnection::Disconnect() {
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
    while (socket.canReadLine()) {
        QByteArray line = socket.readLine();
        if (line.endsWith('\n'))
            line.chop(1);
        if (!line.isEmpty())
            lines << line;
    }
    return lines;
}

bool LANTimerConnection::WriteLine(const QByteArray& line) {
    if (!Connected())
        return false;
    return socket.write(line + "\r\n") == line.size() + 2;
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
