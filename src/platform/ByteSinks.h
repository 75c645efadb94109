#pragma once
// Where the program's output bytes go: a serial port (the timer's, the scoreboard's, the timing log's copy),
// a UDP target, a TCP connection (the network timer's printer), the printer-timer box's line output (beside the box, in
// timerinput/PrinterTimerBox.h). Every sink says whether it is open and how much it takes now, and writes all of a text
// or none of it; the caller decides what to do with a text that does not fit. Tests put a recording sink in a sink's
// place.

#include <QByteArray>
#include <QHostAddress>
#include <QString>
#include <QTcpSocket>
#include <QUdpSocket>
#include <limits>

class SerialLink;

class ByteSink {
public:
    virtual ~ByteSink();
    virtual bool IsOpen() const = 0;
    // Bytes the sink takes now.
    virtual qint64 FreeSpace() const = 0;
    // All of the bytes, or none (false).
    virtual bool Write(const QByteArray& bytes) = 0;
    // The most the sink ever takes at once (a stream's whole write buffer); a text that long can only go out in
    // pieces. Unbounded for a sink whose writes are whole messages (datagrams, lines).
    virtual qint64 Capacity() const { return std::numeric_limits<qint64>::max(); }
};

// A serial port: open while the port is, free space is that of its write buffer.
class SerialLinkSink : public ByteSink {
public:
    explicit SerialLinkSink(SerialLink& link) : link(link) {}
    bool IsOpen() const override;
    qint64 FreeSpace() const override;
    bool Write(const QByteArray& bytes) override;
    qint64 Capacity() const override;

private:
    SerialLink& link;
};

// A TCP connection: open while connected; the socket buffers what it is given, so a write takes all of it.
class TcpSocketSink : public ByteSink {
public:
    explicit TcpSocketSink(QTcpSocket& socket) : socket(socket) {}
    bool IsOpen() const override;
    qint64 FreeSpace() const override;
    bool Write(const QByteArray& bytes) override;

private:
    QTcpSocket& socket;
};

// One datagram per write to a host and port.
class UdpSink : public ByteSink {
public:
    UdpSink();
    // An empty address or port 0 closes the sink.
    void SetTarget(const QString& host, quint16 port);
    bool IsOpen() const override;
    qint64 FreeSpace() const override;
    bool Write(const QByteArray& bytes) override;

private:
    QUdpSocket socket;
    QHostAddress address;
    quint16 port = 0;
};
