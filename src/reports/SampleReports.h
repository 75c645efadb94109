#pragma once
// The four sample custom reports the program offers in a new data folder: their names and the lines of their
// files, and the routine that writes the missing ones.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// Name (without the extension) and file lines of each sample, in the order they are written.
QList<QPair<QString, QStringList>> SampleCustomReports();
// Writes the samples into DataFolder where they are missing.
void WriteSampleCustomReports();
