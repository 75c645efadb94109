#pragma once
// A pseudo-terminal pair standing in for a serial device: the program opens the slave side as its port,
// the test plays the device on the master side. Both sides are in raw mode before a byte is written, so
// no line discipline changes the bytes (no echo, no CR/LF mapping, no signals).

#include <QByteArray>
#include <QString>

class PtyPair {
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool IsOpen() const { return master >= 0 && !slaveName.isEmpty(); }
    // The device the program opens ("/dev/pts/N").
    QString SlaveName() const { return slaveName; }

    // A stable name for the device, as /dev/serial/by-id gives: a link `name` in `folder` to the slave.
    // Empty when the link cannot be made.
    QString MakeLink(const QString& folder, const QString& name = "usb-Timer_Adapter-if00") const;
    // Makes port number `portNumber` mean this device: a link in the data folder and its line "n=<link>"
    // added to the port catalog file "SerialPorts.ini" there. The link's path; empty on failure.
    QString AddToPortCatalog(const QString& dataFolder, int portNumber) const;

    // Writes all the bytes to the program, waiting (while events are processed) for room up to the
    // time-out; false when they did not all go.
    bool Send(const QByteArray& bytes, int timeoutMS = 3000) const;
    // What the program wrote, until `wantBytes` bytes have come or the time-out has passed.
    QByteArray Receive(int wantBytes, int timeoutMS = 3000) const;

    // The device goes away: the master closes, and reads on the slave fail.
    void CloseMaster();
    // The test's own copy of the slave closes, so that only the program holds the device.
    void CloseSlave();

private:
    int master = -1;
    int slave = -1;
    QString slaveName;
};
