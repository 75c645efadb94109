/*
 * Keeps the log's lines and their count in step, and announces each change only after it is made.
 */
#include "race/TimingLogData.h"

#include "race/RaceEvents.h"
#include "race/RaceHeader.h"

qint32 TimingLogCount = 0;
QStringList TimingLogLines;

void AddToLog(const QString& line, bool allowAutoPrint) {
    ++TimingLogCount;
    TimingLogLines.append(line);
    const bool printPage =
        allowAutoPrint && RaceHeader.AutoPrintCheckBox && TimingLogCount % TimingLogLinesPerPage == 0;
    emit Events().TimingLogLineAdded(line, printPage);
}

void ClearLog() {
    TimingLogCount = 0;
    TimingLogLines.clear();
    emit Events().TimingLogCleared();
}
