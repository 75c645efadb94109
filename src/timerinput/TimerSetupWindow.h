#pragma once
// What the main window asks of the timer set-up window ("Timing > Setup & Test"), whichever form builds it.
//
// The window implements TimerSetupWindow and registers itself when it is created; while none is registered the
// main window's entry for it stays disabled and its start-up steps are skipped. Tests register a stand-in.

#include "platform/SingleRegistry.h"

#include <QStringList>

class TimerSetupWindow {
public:
    virtual ~TimerSetupWindow();

    // The serial ports present, as the port boxes list them (timer, scoreboard, custom scoreboard).
    virtual void SetSerialPortItems(const QStringList& items) = 0;
    // The start-up check of the stored ports, and their opening.
    virtual void Initialize() = 0;
    virtual bool IsAPrintingTimer() const = 0;
    // "Setup & Test": the window shown modally.
    virtual void ShowSetupModal() = 0;
    // Starts the network timer connection.
    virtual void LANConnect() = 0;
};

using TimerSetup = SingleRegistry<TimerSetupWindow>;
