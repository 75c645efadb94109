/*
 * Supplies the USB control through one factory function. When a maker is installed its object is
 * returned, otherwise an implementation that does nothing and whose Init reports failure, so that
 * the owner can give it up. The maker is a single setting for the whole program and affects only
 * the controls created after it is set.
 */
#include "timerinput/TimyUSB.h"

TTimyUSB::~TTimyUSB() = default;

namespace {
// No USB control on this system: initialisation fails and no device is ever listed.
class NoTimyUSB final : public TTimyUSB {
public:
    using TTimyUSB::TTimyUSB;
    bool Init() override { return false; }
    int NumDevices() const override { return 0; }
    int OpenConnection(int) override { return -1; }
    int CloseConnection() override { return -1; }
    bool ConnectionStateDeviceIsConnected() const override { return false; }
    QString ConnectionStateAsString() const override { return QStringLiteral("no USB control"); }
    QString FlashStateAsString() const override { return QString(); }
    bool FlashStateIsUpdated() const override { return false; }
    bool FlashStateIsUndefined() const override { return true; }
    QString Version() const override { return QString(); }
    QString DriverInfoAPIVersionAsString() const override { return QString(); }
    QString DriverInfoDriverVersionAsString() const override { return QString(); }
    QString DriverInfoDriverBuildNumberAsString() const override { return QString(); }
    QString DriverInfoFlagsAsString() const override { return QString(); }
    void SendCommand(const QByteArray&) override {}
    int FlashUpdate(const QString&) override { return -1; }
    void LogSwitchOn() override {}
    void LogSwitchOff() override {}
    QString RawChunk() const override { return QString(); }
};

// Built on first use, so a maker can be set whatever the initialisation order of the other source
// files.
TimyUSBMaker& Maker() {
    static TimyUSBMaker maker;
    return maker;
}
} // namespace

std::unique_ptr<TTimyUSB> CreateTimyUSB(QObject* owner) {
    if (Maker())
        return Maker()(owner);
    return std::make_unique<NoTimyUSB>(owner);
}

TimyUSBMaker SetTimyUSBMakerForTest(TimyUSBMaker maker) {
    // Copied out before it is overwritten, so that the caller can put it back later.
    TimyUSBMaker previous = Maker();
    Maker() = std::move(maker);
    return previous;
}
