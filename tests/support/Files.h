#pragma once
// Files in tests: read and write whole files as bytes, and the path of a fixture under tests/fixtures/.

#include <QByteArray>
#include <QString>

// The bytes of a file; empty when it cannot be read (a missing file reads empty).
QByteArray ReadBytes(const QString& fileName);
// Writes the bytes over the file (created or truncated). A file that cannot be written fails the running
// test and gives false.
bool WriteBytes(const QString& fileName, const QByteArray& bytes);
// The path of a fixture file.
QString Fixture(const QString& name);
