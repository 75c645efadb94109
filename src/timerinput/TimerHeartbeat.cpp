/*
 * Drives the timer side's periodic work through two entry points that read the working timer
 * settings afresh on each call. Followers and the USB opener are held with a guarded context
 * pointer, so a destroyed window's callback is not called.
 */
#include "timerinput/TimerHeartbeat.h"

#include "timerinput/LANTimer.h"
#include "timerinput/TimerConnection.h"
#include "timerinput/TimerPrinting.h"
#include "timerinput/TimerSettings.h"

void TimerHeartbeat::Tick100(qint64 nowMono) {
    if (!TimerLink().PollBox())
        return;
    TimerLink().PollSummitKeyPads();
    SendQueuedPrinterLines();
    // A follower may be gone (its window closed): it is dropped, the others still run.
    ticks.removeIf([](const Entry& e) { return e.context.isNull(); });
    // Runs over a copy, so a tick that calls AddTick cannot disturb this loop; the newcomer first
    // runs on the next tick.
    const QList<Entry> current = ticks;
    for (const Entry& e : current)
        if (!e.context.isNull())
            e.tick(nowMono);
    const TimingDataType& timing = TimerSettings().Working();
    // Port 0 means none, so a network or USB timer raises no serial question.
    const int shownTimerPort = timing.SerialLAN == TimerConnectionKind::Serial ? timing.Port : 0;
    TimerLink().CheckReopen(shownTimerPort, timing.SBPort);
}

void TimerHeartbeat::NetworkRead(qint64) {
    const TimingDataType& timing = TimerSettings().Working();
    if (timing.SerialLAN == TimerConnectionKind::Network && LANTimerClient().Connected()) {
        for (const QByteArray& line : LANTimerClient().ReadLines())
            TimerLink().ProcessNetworkLine(line);
        return;
    }
    // usbOpen changes only through SetUSBTimerOpen or Reset, so until success is reported the
    // opener is called on every read.
    if (timing.SerialLAN == TimerConnectionKind::USB && timing.USBTimerIndex == 1 && !usbOpen && usbOpener &&
        !usbOpenerContext.isNull())
        usbOpener();
}

void TimerHeartbeat::AddTick(QObject* context, Tick tick) {
    ticks.append({context, std::move(tick)});
}

void TimerHeartbeat::SetUSBTimerOpener(QObject* context, std::function<void()> opener) {
    usbOpenerContext = context;
    usbOpener = std::move(opener);
}

void TimerHeartbeat::Reset() {
    usbOpen = false;
}

TimerHeartbeat& Heartbeat() {
    static TimerHeartbeat heartbeat;
    return heartbeat;
}
