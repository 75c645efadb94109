/*
 * Simulates a USB timer control whose device count and connection state drive its answers and
 * events. The maker installs a factory that builds such controls, copies its settings into each,
 * and keeps a pointer to the latest for the test.
 */
#include "support/SimulatedTimyUSB.h"

bool SimulatedTimyUSB::Init() {
    calls << QStringLiteral("init");
    return !failInit;
}

int SimulatedTimyUSB::OpenConnection(int index) {
    calls << QStringLiteral("open %1").arg(index);
    if (index < 0 || index >= devices)
        return 1;
    // State changes before the event, so a slot that asks for the connection state sees the new
    // one.
    connected = true;
    emit OnConnectionOpen();
    return 0;
}

int SimulatedTimyUSB::CloseConnection() {
    calls << QStringLiteral("close");
    if (!connected)
        return 1;
    connected = false;
    emit OnConnectionClosed();
    return 0;
}

QString SimulatedTimyUSB::ConnectionStateAsString() const {
    return connected ? QStringLiteral("connected") : QStringLiteral("not connected");
}

void SimulatedTimyUSB::SendCommand(const QByteArray& text) {
    calls << QStringLiteral("send ") + QString::fromLatin1(text);
}

int SimulatedTimyUSB::FlashUpdate(const QString& fileName) {
    calls << QStringLiteral("flash ") + fileName;
    return 0;
}

void SimulatedTimyUSB::Plug() {
    ++devices;
    emit OnPnPConnect();
}

void SimulatedTimyUSB::Unplug() {
    if (devices > 0)
        --devices;
    // The connection drops only with the last device: with two plugged in, one Unplug leaves it
    // open. The closed event comes before the removal event.
    if (connected && devices == 0) {
        connected = false;
        emit OnConnectionClosed();
    }
    emit OnPnPRemove();
}

SimulatedTimyUSBMaker::SimulatedTimyUSBMaker() {
    previous = SetTimyUSBMakerForTest([this](QObject* owner) {
        auto control = std::make_unique<SimulatedTimyUSB>(owner);
        // Settings are copied at creation, so changing the maker later affects only controls made
        // afterwards.
        control->devices = devicesAtStart;
        control->failInit = failInit;
        last = control.get();
        return std::unique_ptr<TTimyUSB>(std::move(control));
    });
}

SimulatedTimyUSBMaker::~SimulatedTimyUSBMaker() {
    SetTimyUSBMakerForTest(previous);
}
