#pragma once
// Serial port numbers as the settings and race files store them, mapped to the devices of this machine.
// The catalog file "SerialPorts.ini" in the data folder holds lines "n=/dev/..." (blank lines and
// lines starting with "#", ";" or "[" are ignored). A number given there always means that device
// (a /dev/serial/by-id name keeps an adapter on its number whatever order it is plugged in).
// Otherwise /dev/ttyS<k> is number k+1, and any other device gets the lowest free number >= 3 when it
// is first seen; that number is added to the file so that it is kept next time.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class PortCatalog {
public:
    // The present serial devices (system paths such as "/dev/ttyUSB0"); the default lists them
    // through QSerialPortInfo. Tests pass their own.
    using DeviceLister = std::function<QStringList()>;

    explicit PortCatalog(const QString& dataFolder, DeviceLister lister = {});

    QString SettingsFileName() const;

    // The device for a port number: its catalog entry, else /dev/ttyS<n-1> when that exists, else
    // the present device that has been given that number; empty when there is none.
    QString DeviceFor(int portNumber);
    // The number of a device (a path; links are followed), giving it one (and storing it) when new.
    // 0 for an empty path.
    int NumberFor(const QString& device);
    // The numbers of the ports present now, ascending, each once (new devices get their numbers).
    QList<int> PresentPortNumbers();
    bool PortPresent(int portNumber);

    // "COM3"
    static QString PortName(int portNumber);
    // "COM3  (/dev/ttyUSB0)", or "COM3" when the number has no device.
    QString PortListText(int portNumber);

    // Rereads the catalog file (done by the constructor).
    void Reload();

private:
    struct Entry {
        int number;
        QString device; // as written in the file
    };
    QStringList PresentDevices() const;
    bool SameDevice(const QString& a, const QString& b) const;
    int FreeNumber(const QStringList& present) const;
    bool Store(int number, const QString& device);

    QString folder;
    DeviceLister lister;
    QList<Entry> entries;
};

// The catalog of the data folder in use, for code that only has a port number. SetPortCatalogFolder
// must be called once the data folder is known (and again when it moves).
void SetPortCatalogFolder(const QString& dataFolder);
PortCatalog& Ports();
