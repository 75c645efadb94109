#pragma once
// The ALGE TIMY's USB control: the operations the USB timer window calls and the events it receives. This
// system has no such control: the build's own fails its initialisation, as a machine without the timer's USB
// driver does, and the program goes on without the USB timer. Tests install a simulated control.
//
// Texts to the control are single-byte text, texts from it wide text; every call runs on the UI thread.

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class TTimyUSB : public QObject {
    Q_OBJECT
public:
    explicit TTimyUSB(QObject* owner = nullptr) : QObject(owner) {}
    ~TTimyUSB() override;

    // Once, right after creation; false when the control or its driver is not there.
    virtual bool Init() = 0;
    virtual int NumDevices() const = 0;
    // 0 = done.
    virtual int OpenConnection(int index) = 0;
    virtual int CloseConnection() = 0;
    virtual bool ConnectionStateDeviceIsConnected() const = 0;
    virtual QString ConnectionStateAsString() const = 0;
    virtual QString FlashStateAsString() const = 0;
    virtual bool FlashStateIsUpdated() const = 0;
    virtual bool FlashStateIsUndefined() const = 0;
    virtual QString Version() const = 0;
    virtual QString DriverInfoAPIVersionAsString() const = 0;
    virtual QString DriverInfoDriverVersionAsString() const = 0;
    virtual QString DriverInfoDriverBuildNumberAsString() const = 0;
    virtual QString DriverInfoFlagsAsString() const = 0;
    virtual void SendCommand(const QByteArray& text) = 0;
    // 0 = the update was accepted.
    virtual int FlashUpdate(const QString& fileName) = 0;
    virtual void LogSwitchOn() = 0;
    virtual void LogSwitchOff() = 0;
    virtual QString RawChunk() const = 0;

signals:
    void OnUSBInput(const QString& data);
    void OnUSBInputRaw();
    void OnConnectionOpen();
    void OnConnectionClosed();
    void OnPnPConnect();
    void OnPnPRemove();
    void OnMessage(const QString& text);
    void OnError(int code, const QString& text);
    void OnProgress(int numBytes, int maxNumBytes);
    void OnUpdateCompleted();
    void OnSendComplete();
};

// Makes the control for its owner: the build's own (no USB timer) unless a test installed a maker.
std::unique_ptr<TTimyUSB> CreateTimyUSB(QObject* owner);
using TimyUSBMaker = std::function<std::unique_ptr<TTimyUSB>(QObject* owner)>;
// Tests: the maker of the next controls (empty restores the build's own). Returns the one it replaces.
TimyUSBMaker SetTimyUSBMakerForTest(TimyUSBMaker maker);
