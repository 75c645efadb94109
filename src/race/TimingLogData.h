#pragma once
// The in-memory timing log: every line the timing screens log, in order. The race file writes it, the timing
// log window shows it (the window sets the hooks below when it is created).

#include <QString>
#include <QStringList>
#include <functional>

// Number of lines; line i (1..TimingLogCount) is TimingLogLines[i - 1].
extern qint32 TimingLogCount;
extern QStringList TimingLogLines;

// Each added line is told through Events().TimingLogLineAdded. printPage is true when the new count is a multiple
// of 55, the caller allowed automatic printing and it is chosen in the race options: the window then prints the
// page it showed last. While the window shows its last page it adds the line to its text. Emptying the log is
// told through Events().TimingLogCleared.

constexpr int TimingLogLinesPerPage = 55;

void AddToLog(const QString& line, bool allowAutoPrint);
// Empties the log; never fails.
void ClearLog();
