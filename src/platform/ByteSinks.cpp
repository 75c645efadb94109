/*
 * Puts a serial port, a TCP socket and a UDP target behind one interface, so callers can check
 * state and room before writing without knowing the transport.
 */
#include "platform/ByteSinks.h"

#include "platform/SerialLink.h"

ByteSink::~ByteSink() = default;

bool SerialLinkSink::IsOpen() const {
    return link.Active();
}

qint64 SerialLinkSink::FreeSpace() const {
    return link.Active() ? link.WriteBufFree() : 0;
}

bool SerialLinkSink::Write(const QByteArray& bytes) {
    // Checking the room first is what keeps a long text from being written in part.
    if (!link.Active() || bytes.size() > link.WriteBufFree())
        return false;
    return link.WriteText(bytes);
}

qint64 SerialLinkSink::Capacity() const {
    return SerialLink::WriteBufSize;
}

bool TcpSocketSink::IsOpen() const {
    return socket.state() == QAbstractSocket::ConnectedState;
}

qint64 TcpSocketSink::FreeSpace() const {
    return IsOpen() ? std::numeric_limits<qint64>::max() : 0;
}

bool TcpSocketSink::Write(const QByteArray& bytes) {
    if (!IsOpen())
        return false;
    return socket.write(bytes) == bytes.size();
}

UdpSink::UdpSink() = default;

void UdpSink::SetTarget(const QString& host, quint16 targetPort) {
    // QHostAddress parses numeric addresses only and looks up no host names; a name gives a null
    // address, which closes the sink.
    address = QHostAddress(host.trimmed());
    port = address.isNull() ? 0 : targetPort;
}

bool UdpSink::IsOpen() const {
    return port != 0 && !address.isNull();
}

qint64 UdpSink::FreeSpace() const {
    // The largest IPv4 datagram payload: 65535 less 20 header bytes for IP and 8 for UDP.
    return IsOpen() ? 65507 : 0;
}

bool UdpSink::Write(const QByteArray& bytes) {
    if (!IsOpen() || bytes.size() > 65507)
        return false;
    return socket.writeDatagram(bytes, address, port) == bytes.size();
}
