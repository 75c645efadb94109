#pragma once
// The program's debug log: lines written at the handler boundaries and by routines that note a failure,
// kept in memory and posted to the maker's error-log endpoint when the program closes.
#include <QString>
#include <QtGlobal>

extern QString DebugLog;
extern qint32 DebugLogLines;
extern bool DebugLogOn;

// Adds "unit line text hh:mm:ss" + CR while the log is on and below its size limit; counts every line.
void WriteDebugLog(const QString& unitName, int lineNumber, const QString& text);
