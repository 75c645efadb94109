#include "race/TimingLogData.h"

#include "race/RaceHeader.h"

qint32 TimingLogCount = 0;
QStringList TimingLogLines;
std::function<void(const QString&, bool)> TimingLogLineAddedHook;
std::function<void()> TimingLogClearedHook;

void AddToLog(const QString& line, bool allowAutoPrint) {
    ++TimingLogCount;
    TimingLogLines.append(line);
    const bool printPage =
        allowAutoPrint && RaceHeader.AutoPrintCheckBox && TimingLogCount % TimingLogLinesPerPage == 0;
    if (TimingLogLineAddedHook)
        TimingLogLineAddedHook(line, printPage);
}

void ClearLog() {
    TimingLogCount = 0;
    TimingLogLines.clear();
    if (TimingLogClearedHook)
        TimingLogClearedHook();
}
