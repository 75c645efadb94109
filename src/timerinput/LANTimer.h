#pragma once
// The network timer's TCP client, without the window. Connecting runs in the background: up to 5 attempts,
// each given up after the connect time-out, while the status reads "Connecting..."; then "Connected", or
// "Not Connected" after the fifth failed attempt. Nothing here blocks the UI thread: the socket works from the
// event loop, and the lines that arrive wait in it until the set-up window's one-second tick reads them.
//
// A connection that drops (the far end closes it, the read side fails, or TCP keep-alive finds the timer gone)
// shows "Not Connected" at once and is announced by ConnectionLost; the timing log says so. The client then
// connects again by itself, with the attempts Connect makes, every ReconnectIntervalMS until it is back (the
// timing log says that too). Disconnect ends that.
//
// A line is at most MaxLineBytes long: a longer one, or that much without a line end, is dropped up to its
// end.

#include "platform/ByteSinks.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpSocket>
#include <QTimer>

class LANTimerConnection : public QObject {
    Q_OBJECT
public:
    LANTimerConnection();
    ~LANTimerConnection() override;

    static constexpr int Attempts = 5;
    static constexpr int MaxLineBytes = 1024;
    // The time one attempt may take (10 s; tests shorten it).
    int ConnectTimeoutMS = 10000;
    // The wait before connecting again after a drop, and between rounds of attempts (10 s; tests shorten it).
    int ReconnectIntervalMS = 10000;
    // True from a drop until the connection is back or the operator disconnects.
    bool Reconnecting() const { return reconnecting; }

    // Starts connecting to the host and port; refused (false) while a connection is being made.
    bool Connect(const QString& host, quint16 port);
    // Closes the connection or stops the attempts; the status becomes "Not Connected".
    void Disconnect();
    bool Connected() const;
    bool Connecting() const { return attempt > 0; }
    // "Not Connected", "Connecting..." or "Connected".
    QString Status() const { return status; }

    // Every complete line waiting (up to its LF, without it; a CR before it stays); empty lines are skipped.
    // A partial line waits for the next read.
    QList<QByteArray> ReadLines();
    // Writes a line and CR LF through the connection's sink while connected; false otherwise.
    bool WriteLine(const QByteArray& line);
    // The connection's byte sink (its socket while connected); a test puts a recording sink in its place.
    ByteSink& Sink() { return replacedSink ? *replacedSink : socketSink; }
    void SetSinkForTest(ByteSink* sink) { replacedSink = sink; }

signals:
    void StatusChanged(const QString& status);
    // Attempt n (1..5) of a connection starts.
    void AttemptStarted(int n);
    // An established connection was closed by the far end or failed.
    void ConnectionLost();
    // The connection is back after a drop.
    void ConnectionBack();

private:
    void TryOnce();
    void AttemptFailed();
    void SetStatus(const QString& text);
    void Lost();
    void ApplyKeepAlive();
    QTcpSocket socket;
    TcpSocketSink socketSink{socket};
    ByteSink* replacedSink = nullptr;
    QTimer attemptTimer;
    QTimer reconnectTimer;
    bool reconnecting = false;
    bool discarding = false; // the rest of an overlong line is dropped up to its end
    QString host;
    quint16 port = 0;
    int attempt = 0;           // the attempt under way, 0 = none
    quint64 attemptSerial = 0; // counts every attempt begun or ended, so a late error finds its attempt gone
    QString status = QStringLiteral("Not Connected");
    bool closing = false;
};

// The program's network timer client (created on first use).
LANTimerConnection& LANTimerClient();
// Closes the connection and puts the client back to its start (program reset and tests).
void ResetLANTimerClient();

// The checks of a typed timer address: every character a digit or "." and exactly three "."; the numbers
// between the points are not tested. An empty text when the address is taken, else the error message.
QString CheckTimerIP(const QString& ip);
