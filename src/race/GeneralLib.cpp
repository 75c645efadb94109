#include "race/GeneralLib.h"

#include "platform/Clock.h"

RaceType& Race = *new RaceType;
qint32 ChangeSequence = 0;
qint64 LastChangeStamp = 0;
QString DebugLog;
qint32 DebugLogLines = 0;
bool DebugLogOn = false;

void WriteDebugLog(const QString& unitName, int lineNumber, const QString& text) {
    if (!DebugLogOn)
        return;
    ++DebugLogLines;
    if (DebugLog.size() < 1000)
        DebugLog += unitName + " " + QString::number(lineNumber) + " " + text + " " +
                    ClockNow().toString(QStringLiteral("hh:mm:ss")) + "\r";
}
