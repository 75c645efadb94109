#pragma once
// A pseudo-terminal pair in raw mode standing in for a serial device: the test plays the device on the master
// side, the program opens the slave. ListAs() writes the slave (through a link in the data folder, as a
// /dev/serial/by-id name would be) into "SerialPorts.ini" under a port number.

#include <QByteArray>
#include <QString>

class PtyPair {
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool Valid() const { return master >= 0; }
    QString SlaveName() const { return slaveName; }
    bool Send(const QByteArray& bytes) const;
    // Reads what the program wrote, waiting up to timeoutMS for wantBytes.
    QByteArray Receive(int wantBytes, int timeoutMS = 3000) const;
    // The device goes away: both ends of the test are closed (the program's open slave then fails).
    void Vanish();
    // The adapter is unplugged: the device goes away and so does its link in the data folder, as a
    // /dev/serial/by-id name does. (A pty's own name may soon be taken by another pty, of another test.)
    void Unplug(const QString& dataFolder, const QString& linkName);

    // Lists the slave as port number n in the data folder's "SerialPorts.ini" through the link linkName there
    // (the link is replaced when it exists; the file line is added once).
    bool ListAs(const QString& dataFolder, int number, const QString& linkName);

private:
    int master = -1;
    int slave = -1;
    QString slaveName;
};

// Points the link in the data folder at a device (or removes it when device is empty).
bool RelinkPort(const QString& dataFolder, const QString& linkName, const QString& device);
