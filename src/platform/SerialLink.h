#pragma once
// A serial line over QSerialPort with the operations the timer, scoreboard and log-copy code use:
// port number and line settings, open and close, read a character, write text or a character,
// the free space of the write buffer, and a receive signal delivered on the UI thread.
// The line settings are applied before the port is opened (pseudo-terminals refuse parity and data
// bits once open), DTR and RTS are held off where the device allows it (a pty does not; that is not
// an error), and the port is closed when it reports a resource or read error (an unplugged adapter
// would otherwise flood errors).

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>

class SerialLink : public QObject {
    Q_OBJECT
public:
    explicit SerialLink(QObject* parent = nullptr);
    ~SerialLink() override;

    // The stored port number (resolved through Ports() when no device is set) or an explicit device.
    int PortNum = 0;
    QString DeviceName;
    qint32 BaudRate = 9600;
    QSerialPort::Parity Parity = QSerialPort::NoParity;
    QSerialPort::DataBits DataBits = QSerialPort::Data8;
    QSerialPort::StopBits StopBits = QSerialPort::OneStop;

    // The size of the write buffer that WriteBufFree() measures against.
    static constexpr qint64 WriteBufSize = 4096;

    // Opens with the settings above; false (with LastError()) when the port cannot be opened.
    bool Open();
    void Close();
    bool Active() const;
    // The device in use (or to be used).
    QString Device() const;

    // Characters waiting to be read.
    qint64 Available() const;
    // Reads one character; false when none is waiting.
    bool ReadChar(char& c);
    QByteArray ReadAll();
    // Writes text or one character; false when the port is not open or the write fails.
    bool WriteText(const QByteArray& text);
    bool WriteText(const QString& text); // Latin-1
    bool WriteChar(char c);
    // Free space of the write buffer.
    qint64 WriteBufFree() const;
    // Blocks until everything written has gone out or ms have passed.
    bool Flush(int ms = 1000);

    QString LastError() const { return lastError; }
    QSerialPort& Port() { return port; }

signals:
    // Characters arrived (the receive event).
    void RxChar(qint64 count);
    // The port was closed because the device failed (unplugged); reason is the error text.
    void LinkLost(const QString& reason);

private:
    void OnError(QSerialPort::SerialPortError error);
    QSerialPort port;
    QString lastError;
};
