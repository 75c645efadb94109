/*
 * Registers a screen of a chosen kind and turns each speed-trap impulse into one line of text in a
 * shared list, which keeps the order across all six handlers. Times are written as received,
 * without conversion, and impulses are recorded even while the screen is not showing.
 */
#include "support/StandInScreen.h"

StandInScreen::StandInScreen(TimingScreenKind kind, bool showing) : showing(showing), kind(kind) {
    // Both members are set before this body runs, so Kind() and IsShowing() already answer
    // correctly.
    TimingScreens::Register(this);
}

void StandInScreen::SpeedTrapStartReceived(int trap, qint32 timeMs) {
    speedCalls << QStringLiteral("Start %1 %2").arg(trap).arg(timeMs);
}

void StandInScreen::SpeedTrapEndReceived(int trap, qint32 timeMs) {
    speedCalls << QStringLiteral("End %1 %2").arg(trap).arg(timeMs);
}

void StandInScreen::LeftSpeedTrapStartReceived(int trap, qint64 microTime) {
    speedCalls << QStringLiteral("LeftStart %1 %2").arg(trap).arg(microTime);
}

void StandInScreen::LeftSpeedTrapEndReceived(int trap, qint64 microTime) {
    speedCalls << QStringLiteral("LeftEnd %1 %2").arg(trap).arg(microTime);
}

void StandInScreen::RightSpeedTrapStartReceived(int trap, qint64 microTime) {
    speedCalls << QStringLiteral("RightStart %1 %2").arg(trap).arg(microTime);
}

void StandInScreen::RightSpeedTrapEndReceived(int trap, qint64 microTime) {
    speedCalls << QStringLiteral("RightEnd %1 %2").arg(trap).arg(microTime);
}
