#pragma once
// The timer side's heartbeat, without the window. Tick() is the 100 ms tick: the printer-timer box's
// messages, the key pads, the timer printer's queue, then the ticks that later subsystems joined (the
// scoreboards), then the question to re-open a timer or scoreboard port found closed. NetworkRead() is the
// one-second read: the network timer's waiting lines when the stored connection kind is the network, or the
// USB timer opened again when that is the kind and its connection is closed. The set-up window's timers only
// call them; tests call them with a set clock. Both run on the UI thread and never wait.

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class TimerHeartbeat : public QObject {
    Q_OBJECT
public:
    using Tick = std::function<void(qint64 nowMono)>;

    void Tick100(qint64 nowMono);
    void NetworkRead(qint64 nowMono);

    // A tick run on every 100 ms tick after the timer's own work, while its context lives.
    void AddTick(QObject* context, Tick tick);

    // The USB timer's connection: the window that owns its control says when it opens and closes, and opens it
    // when asked.
    void SetUSBTimerOpen(bool open) { usbOpen = open; }
    bool USBTimerOpen() const { return usbOpen; }
    void SetUSBTimerOpener(QObject* context, std::function<void()> opener);

    // The USB timer closed (program reset and tests). The ticks stay: they leave with their windows.
    void Reset();

private:
    struct Entry {
        QPointer<QObject> context;
        Tick tick;
    };
    QList<Entry> ticks;
    bool usbOpen = false;
    QPointer<QObject> usbOpenerContext;
    std::function<void()> usbOpener;
};

// The program's heartbeat (created on first use).
TimerHeartbeat& Heartbeat();
