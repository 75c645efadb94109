#pragma once
// A USB timer control for tests: while a SimulatedTimyUSBMaker lives, the USB timer window gets a simulated
// control. It lists the devices it is told of, opens and closes as a working control does (with its connection
// events), records every call ("open 0", "close", "send NSF?\r", "flash x.bin", "log off"), and the test fires
// the control's other events itself (emit control->OnUSBInput(...)).

#include "timerinput/TimyUSB.h"

#include <QPointer>
#include <QStringList>

class SimulatedTimyUSB : public TTimyUSB {
public:
    using TTimyUSB::TTimyUSB;
    bool Init() override;
    int NumDevices() const override { return devices; }
    int OpenConnection(int index) override;
    int CloseConnection() override;
    bool ConnectionStateDeviceIsConnected() const override { return connected; }
    QString ConnectionStateAsString() const override;
    QString FlashStateAsString() const override { return QStringLiteral(" (flash updated)"); }
    bool FlashStateIsUpdated() const override { return true; }
    bool FlashStateIsUndefined() const override { return false; }
    QString Version() const override { return QStringLiteral("2.1"); }
    QString DriverInfoAPIVersionAsString() const override { return QStringLiteral("3"); }
    QString DriverInfoDriverVersionAsString() const override { return QStringLiteral("4.0"); }
    QString DriverInfoDriverBuildNumberAsString() const override { return QStringLiteral("17"); }
    QString DriverInfoFlagsAsString() const override { return QStringLiteral("0"); }
    void SendCommand(const QByteArray& text) override;
    int FlashUpdate(const QString& fileName) override;
    void LogSwitchOn() override { calls << QStringLiteral("log on"); }
    void LogSwitchOff() override { calls << QStringLiteral("log off"); }
    QString RawChunk() const override { return rawChunk; }

    // A device is plugged in or out (the plug-and-play events follow).
    void Plug();
    void Unplug();

    int devices = 0;
    bool connected = false;
    bool failInit = false;
    QString rawChunk;
    QStringList calls;
};

class SimulatedTimyUSBMaker {
public:
    SimulatedTimyUSBMaker();
    ~SimulatedTimyUSBMaker();
    // The control the window made last (none yet: null).
    SimulatedTimyUSB* Control() const { return last; }
    int devicesAtStart = 0;
    bool failInit = false;

private:
    QPointer<SimulatedTimyUSB> last;
    TimyUSBMaker previous;
};
