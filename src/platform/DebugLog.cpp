/*
 * Collects log lines in one in-memory string, stamped from the replaceable wall clock.
 */
#include "platform/DebugLog.h"

#include "platform/Clock.h"

QString DebugLog;
qint32 DebugLogLines = 0;
bool DebugLogOn = false;

namespace {
constexpr int DebugLogLimit = 1000;
}

void WriteDebugLog(const QString& unitName, int lineNumber, const QString& text) {
    if (!DebugLogOn)
        return;
    ++DebugLogLines;
    // Tested before appending, so a line begun at 999 characters is still added whole.
    if (DebugLog.size() < DebugLogLimit)
        DebugLog += unitName + " " + QString::number(lineNumber) + " " + text + " " +
                    ClockNow().toString(QStringLiteral("hh:mm:ss")) + "\r";
}
