/*
 * Gathers diagnostics as text in one shared buffer and turns it into a form post. AddToDiagnostics
 * is the gate: it drops lines while capture is off. SaveInitialDiagnostics puts its heading in
 * through that gate, and DiagnosticsBody and PostDiagnostics encode and send the result.
 */
#include "online/Diagnostics.h"

#include "online/MyHTTPPostThreaded.h"
#include "platform/Http.h"
#include "platform/NetSettings.h"
#include "race/Defaults.h"
#include "race/RaceHeader.h"

#include <QFile>
#include <sys/sysinfo.h>

QString DiagnosticsBuffer;

void AddToDiagnostics(const QString& Line) {
    if (DefaultsControls.CaptureCheckBox)
        DiagnosticsBuffer += Line + u'\r';
}

void PhysicalMemory(quint64& total, quint64& available) {
    total = 0;
    available = 0;
    struct sysinfo info {};
    if (sysinfo(&info) != 0)
        return;
    // sysinfo counts in units of mem_unit bytes: 2097152 units of 4096 are 8589934592 bytes.
    // Widening first keeps the product from overflowing where long has 32 bits.
    total = quint64(info.totalram) * info.mem_unit;
    available = quint64(info.freeram + info.bufferram) * info.mem_unit;
}

void SaveInitialDiagnostics() {
    // Call this before other lines are added; once the buffer holds anything, the heading is left
    // out.
    if (!DefaultsControls.CaptureCheckBox || !DiagnosticsBuffer.isEmpty())
        return;
    quint64 total = 0;
    quint64 available = 0;
    PhysicalMemory(total, available);
    AddToDiagnostics(QStringLiteral("Ver 6.05  Rev 5  Sub Rev 2"));
    AddToDiagnostics(QStringLiteral("Header 1: ") + RaceHeader.HeaderLine1);
    AddToDiagnostics(QStringLiteral("Header 2: ") + RaceHeader.HeaderLine2);
    AddToDiagnostics(QStringLiteral("Header 3: ") + RaceHeader.HeaderLine3);
    AddToDiagnostics(QStringLiteral("Total memory: ") + QString::number(total) + QStringLiteral(" Bytes"));
    AddToDiagnostics(QStringLiteral("Available memory: ") + QString::number(available) + QStringLiteral(" Bytes"));
}

QString DiagnosticsFieldText(const QString& text) {
    QString out = text;
    // "O'Neil, Bob" becomes "O`Neil - Bob".
    out.replace(u',', QStringLiteral(" -"));
    out.replace(u'\'', QChar(96));
    return out;
}

QByteArray DiagnosticsBody(const QString& Software, const QString& name, const QString& email, const QString& comments,
                           const QString& data) {
    return "&software=" + FormEncode(Software) + "&name=" + FormEncode(name) + "&email=" + FormEncode(email) +
           "&comment=" + FormEncode(comments) + "&data=" + FormEncode(data);
}

QString PostDiagnostics(const QByteArray& body) {
    QString reply;
    // reply stays empty unless the post fills it.
    HTTPPostAndWait(MakerUrl(QStringLiteral("PexlundDiagnosticsCapture.php")), QString::fromLatin1(body), reply);
    return reply;
}
