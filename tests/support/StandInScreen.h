#pragma once
// A timing screen for tests: registered under its kind, showing when the test says so, recording the
// speed-trap impulses handed to it.

#include "timerinput/TimingScreen.h"

#include <QList>
#include <QString>

class StandInScreen : public TimingScreen {
public:
    explicit StandInScreen(TimingScreenKind kind, bool showing = true);

    TimingScreenKind Kind() const override { return kind; }
    bool IsShowing() const override { return showing; }
    void ShowScreen() override { showing = true; }

    void SpeedTrapStartReceived(int trap, qint32 timeMs) override;
    void SpeedTrapEndReceived(int trap, qint32 timeMs) override;
    void LeftSpeedTrapStartReceived(int trap, qint64 microTime) override;
    void LeftSpeedTrapEndReceived(int trap, qint64 microTime) override;
    void RightSpeedTrapStartReceived(int trap, qint64 microTime) override;
    void RightSpeedTrapEndReceived(int trap, qint64 microTime) override;

    bool showing = true;
    // "Start 1 36000000", "LeftEnd 2 123", ... in the order received.
    QStringList speedCalls;

private:
    TimingScreenKind kind;
};
