#pragma once
// A pseudo-terminal pair standing in for a serial device: the program opens the slave side as its port,
// the test plays the device on the master side. Both sides are in raw mode before a byte is written, so
// no line discipline changes the bytes (no echo, no CR/LF mapping, no signals). A device can be listed in
// the data folder's "SerialPorts.ini" under a port number through a link there, as a /dev/serial/by-id
// name would be.

#include <QByteArray>
#include <QString>

class PtyPair {
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool IsOpen() const { return master >= 0 && !slaveName.isEmpty(); }
    bool Valid() const { return master >= 0; }
    // The device the program opens ("/dev/pts/N").
    QString SlaveName() const { return slaveName; }
    // The two ends as descriptors: a simulated device writes on the master; a test that reads the line without
    // a port reads the slave.
    int MasterFd() const { return master; }
    int SlaveFd() const { return slave; }

    // A stable name for the device: a link `name` in `folder` to the slave. Empty when it cannot be made.
    QString MakeLink(const QString& folder, const QString& name = "usb-Timer_Adapter-if00") const;
    // Makes port number `portNumber` mean this device: a link in the data folder and its line "n=<link>"
    // added to "SerialPorts.ini" there. The link's path; empty on failure.
    QString AddToPortCatalog(const QString& dataFolder, int portNumber) const;
    // Lists the slave as port number n through the link linkName in the data folder (the link is replaced
    // when it exists; the file line is added once).
    bool ListAs(const QString& dataFolder, int number, const QString& linkName);

    // Writes all the bytes to the program, waiting (while events are processed) for room up to the
    // time-out; false when they did not all go.
    bool Send(const QByteArray& bytes, int timeoutMS = 3000) const;
    // What the program wrote, until `wantBytes` bytes have come or the time-out has passed.
    QByteArray Receive(int wantBytes, int timeoutMS = 3000) const;

    // The device goes away: the master closes, and reads on the slave fail.
    void CloseMaster();
    // The test's own copy of the slave closes, so that only the program holds the device.
    void CloseSlave();
    // Both ends of the test close (the program's open slave then fails).
    void Vanish();
    // The adapter is unplugged: the device goes away and so does its link in the data folder, as a
    // /dev/serial/by-id name does. (A pty's own name may soon be taken by another pty, of another test.)
    void Unplug(const QString& dataFolder, const QString& linkName);

private:
    int master = -1;
    int slave = -1;
    QString slaveName;
};

// Points the link in the data folder at a device (or removes it when device is empty).
bool RelinkPort(const QString& dataFolder, const QString& linkName, const QString& device);
