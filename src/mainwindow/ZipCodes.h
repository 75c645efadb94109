#pragma once
// City and state from a ZIP code, looked up in "ZipCodes.dat": fixed records of 36 bytes sorted by ZIP code
// (a little-endian int32 ZIP, then a length byte and two state bytes, then a length byte and 28 city bytes,
// both texts in Windows-1252). The file comes with the installation and is only ever read.

#include <QString>

// The folder of "ZipCodes.dat", without a trailing "/"; the main window sets it to the default folder at start.
extern QString ZipCodeFolder;

constexpr int ZipCodeRecordSize = 36;

struct ZipCodeType {
    qint32 Zip = 0;
    QString State;
    QString City;
};

// True when a record carries the five-character ZIP text; city and state are set only then.
// A missing file, a text that is not five characters long or an unreadable file finds nothing.
bool LookupZipCode(const QString& zipText, QString& city, QString& state);

// One record as stored (used by tests and tools that build a file).
QByteArray ZipCodeRecordBytes(const ZipCodeType& record);
