#pragma once
// The report tests' golden files (tests/fixtures/reports/).

#include <QFile>
#include <QStringList>
#include <QtTest>

inline QString Golden(const QString& name) {
    return QStringLiteral(GONDREL_FIXTURES) + "/reports/" + name;
}

// Compares the report with its golden file line by line; GONDREL_WRITE_GOLDEN=1 writes the file instead.
inline void CompareWithGolden(const QStringList& lines, const QString& name) {
    QFile file(Golden(name));
    if (qEnvironmentVariableIntValue("GONDREL_WRITE_GOLDEN")) {
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write((lines.join('\n') + '\n').toUtf8());
        return;
    }
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    QStringList golden = QString::fromUtf8(file.readAll()).split('\n');
    if (!golden.isEmpty() && golden.last().isEmpty())
        golden.removeLast();
    for (int i = 0; i < qMin(lines.size(), golden.size()); ++i)
        QVERIFY2(
            lines[i] == golden[i],
            qPrintable(
                QStringLiteral("%1 line %2:\n got '%3'\nwant '%4'").arg(name).arg(i + 1).arg(lines[i], golden[i])));
    QCOMPARE(lines.size(), golden.size());
}
