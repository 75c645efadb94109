#include "platform/SerialLink.h"

#include "platform/PortCatalog.h"

#include <QDeadlineTimer>

SerialLink::SerialLink(QObject* parent) : QObject(parent) {
    connect(&port, &QSerialPort::readyRead, this, [this] { emit RxChar(port.bytesAvailable()); });
    connect(&port, &QSerialPort::errorOccurred, this, &SerialLink::OnError);
}

SerialLink::~SerialLink() {
    Close();
}

QString SerialLink::Device() const {
    if (!DeviceName.isEmpty())
        return DeviceName;
    return PortNum > 0 ? Ports().DeviceFor(PortNum) : QString();
}

bool SerialLink::Open() {
    Close();
    lastError.clear();
    const QString device = Device();
    if (device.isEmpty()) {
        lastError = QStringLiteral("Serial port %1 not found").arg(PortCatalog::PortName(PortNum));
        return false;
    }
    port.setPortName(device);
    // Line settings go in before open(): a pseudo-terminal refuses parity and data bits once open.
    port.setBaudRate(BaudRate);
    port.setParity(Parity);
    port.setDataBits(DataBits);
    port.setStopBits(StopBits);
    port.setFlowControl(QSerialPort::NoFlowControl);
    if (!port.open(QIODevice::ReadWrite)) {
        lastError = port.errorString();
        port.clearError();
        return false;
    }
    // DTR and RTS held off. A pty has no modem lines: the failure is expected and harmless.
    port.setDataTerminalReady(false);
    port.setRequestToSend(false);
    port.clearError();
    return true;
}

void SerialLink::Close() {
    if (port.isOpen())
        port.close();
}

bool SerialLink::Active() const {
    return port.isOpen();
}

qint64 SerialLink::Available() const {
    return port.isOpen() ? port.bytesAvailable() : 0;
}

bool SerialLink::ReadChar(char& c) {
    if (!port.isOpen() || port.bytesAvailable() <= 0)
        return false;
    return port.getChar(&c);
}

QByteArray SerialLink::ReadAll() {
    return port.isOpen() ? port.readAll() : QByteArray();
}

bool SerialLink::WriteText(const QByteArray& text) {
    if (!port.isOpen())
        return false;
    return port.write(text) == text.size();
}

bool SerialLink::WriteText(const QString& text) {
    return WriteText(text.toLatin1());
}

bool SerialLink::WriteChar(char c) {
    return port.isOpen() && port.putChar(c);
}

qint64 SerialLink::WriteBufFree() const {
    if (!port.isOpen())
        return 0;
    return std::max<qint64>(0, WriteBufSize - port.bytesToWrite());
}

bool SerialLink::Flush(int ms) {
    if (!port.isOpen())
        return false;
    QDeadlineTimer deadline(ms);
    while (port.bytesToWrite() > 0 && !deadline.hasExpired()) {
        if (!port.waitForBytesWritten(int(std::max<qint64>(1, deadline.remainingTime()))))
            break;
    }
    return port.bytesToWrite() == 0;
}

void SerialLink::OnError(QSerialPort::SerialPortError error) {
    switch (error) {
    case QSerialPort::NoError:
    case QSerialPort::UnsupportedOperationError: // modem lines of a pty
    case QSerialPort::TimeoutError:
        return;
    case QSerialPort::ResourceError:
    case QSerialPort::ReadError: {
        // The device has gone (adapter unplugged, the other end of a pty closed): a read that was
        // signalled found nothing. Close it, or every poll reports the error again.
        const QString reason = port.errorString();
        lastError = reason;
        port.clearError();
        Close();
        emit LinkLost(reason);
        return;
    }
    default:
        lastError = port.errorString();
        return;
    }
}
