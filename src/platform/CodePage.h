#pragma once
// Windows-1252 text files with CR LF line ends, as the race, settings and report files are stored.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

// Each character to its Windows-1252 byte; a character outside the code page becomes "?".
QByteArray ToCp1252(const QString& text);
// The same into a buffer with room for text.size() bytes from out on; returns where the bytes end.
// For writers that build a large file in one buffer.
char* PutCp1252(QStringView text, char* out);
// Each byte to its character (the five unassigned bytes map to the C1 control of the same value).
QString FromCp1252(const QByteArray& bytes);

// The lines joined with CR LF, each line ended with CR LF, in Windows-1252.
QByteArray Cp1252Lines(const QStringList& lines);
// Splits Windows-1252 text into lines; accepts CR LF, LF and lone CR line ends.
QStringList SplitCp1252Lines(const QByteArray& bytes);
// Reads a whole Windows-1252 text file into lines; false when it cannot be read.
bool ReadCp1252File(const QString& fileName, QStringList& lines);
