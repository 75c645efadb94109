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

// ---- Numeric character references ----
// Text files that must keep every character (the race file) store a character the code page lacks as the
// numeric character reference "&#N;" (N its code point in decimal, "&#321;" for "\u0141"). Only such references,
// "&#38;" and the references of the characters a caller names in `extra` are read back; every other "&"
// stands for itself, so text written before keeps its meaning. A "&" that would read back as the start of a
// reference is written "&#38;", so every text comes back exactly.

// True when the character has a byte of its own in the code page.
bool InCp1252(char32_t c);
// The text with each character outside the code page, each character of extra and each "&" that starts a
// reference written as references; every character of the result is in the code page.
QString EncodeCharRefs(QStringView text, QStringView extra = {});
// The references that EncodeCharRefs writes (with the same extra) turned back into their characters.
QString DecodeCharRefs(QStringView text, QStringView extra = {});
// EncodeCharRefs (no extra) and the code page in one step, into a buffer with room for 8 x text.size() bytes
// from out on; returns where the bytes end. For writers that build a large file in one buffer.
char* PutCp1252Refs(QStringView text, char* out);

// The lines joined with CR LF, each line ended with CR LF, in Windows-1252.
QByteArray Cp1252Lines(const QStringList& lines);
// Splits Windows-1252 text into lines; accepts CR LF, LF and lone CR line ends.
QStringList SplitCp1252Lines(const QByteArray& bytes);
// Reads a whole Windows-1252 text file into lines; false when it cannot be read.
bool ReadCp1252File(const QString& fileName, QStringList& lines);
