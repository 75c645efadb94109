/*
 * Reads and writes whole files without line-end conversion, and builds fixture paths from a folder
 * fixed at compile time.
 */
#include "support/Files.h"

#include <QFile>
#include <QTest>

QByteArray ReadBytes(const QString& fileName) {
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteBytes(const QString& fileName, const QByteArray& bytes) {
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        QTest::qFail(qPrintable("cannot write " + fileName + ": " + file.errorString()), __FILE__, __LINE__);
        return false;
    }
    // The flush brings out errors of buffered data, such as a full disk, which the destructor's
    // close would not report.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        QTest::qFail(qPrintable("short write to " + fileName + ": " + file.errorString()), __FILE__, __LINE__);
        return false;
    }
    return true;
}

QString Fixture(const QString& name) {
    return QStringLiteral(GONDREL_FIXTURES) + u'/' + name;
}
