#pragma once
// A simulated timer for the tests: the line each timer model sends for an impulse (channel, time of day, bib)
// or a net time, written to a pseudo-terminal as the serial timers do, or sent from a loopback TCP server as
// the network timers do. The pty is a PtyPair (support/PtyPair.h): the timer writes on its master.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

class TimerSimulator {
public:
    // The connection kinds, numbered as the timer settings number them.
    enum Kind { Serial = 0, Network = 1, USB = 2 };

    // kind Serial: a serial model 0..25; Network: a network model 1..3; USB: the ALGE TIMY (model 1).
    TimerSimulator(int kind, int model) : kind(kind), model(model) {}

    // The bytes of one impulse line. Channels and bibs the model cannot send are the caller's concern; the
    // extra microseconds go where the model has extra decimals (0..999, the REI2 only hundreds).
    QByteArray Line(int channel, qint32 timeMs, const QString& bib = {}, int extraMicro = 0) const;
    // The bytes of a net-time line (models 12, 22, 25 and the network model 2); netMs -1 is a DNF where the
    // model can send one (model 22).
    QByteArray NetTimeLine(int bib, qint32 netMs) const;
    // The printer-timer box's message for an impulse: the model 16 line without its CR.
    static QByteArray BoxMessage(int channel, qint32 timeMs, int extraMicro = 0);

    // Writes the impulse line to a file descriptor (the timer's end of a pty); false unless all was written.
    bool WriteLine(int fd, int channel, qint32 timeMs, const QString& bib = {}) const;
    static bool WriteAll(int fd, const QByteArray& bytes);

private:
    int kind;
    int model;
};

// A network timer on loopback: it listens on 127.0.0.1 and sends its lines to every connected client.
class LoopbackTimerServer : public QObject {
    Q_OBJECT
public:
    explicit LoopbackTimerServer(QObject* parent = nullptr);
    // Listens on a free port (or the given one).
    bool Listen(quint16 port = 0);
    quint16 Port() const { return server.serverPort(); }
    // Waits (running the event loop) until a client has connected.
    bool WaitForClient(int timeoutMS = 3000);
    int ClientCount() const;
    // Sends the bytes to every client; false when there is none or a write failed.
    bool Send(const QByteArray& bytes);
    // Drops every client connection (the timer switched off).
    void DropClients();

private:
    QTcpServer server;
    QList<QPointer<QTcpSocket>> clients;
};
