#pragma once
// Diagnostics capture: while the switch is on, a text buffer collects the version, the race header, memory
// figures and the raw timer lines; at close the user may send it to the maker's diagnostics page.

#include <QString>

// The buffer, lines each ended by a CR.
// The capture window's Diagnostics buffer.
extern QString DiagnosticsBuffer;

// While capture is on (the settings' CaptureCheckBox): DiagnosticsBuffer += Line + CR.
void AddToDiagnostics(const QString& Line);
// Only with capture on and an empty buffer: the version, the three header lines and the memory figures.
void SaveInitialDiagnostics();
// Total and available physical memory in bytes (0 when the system does not say).
void PhysicalMemory(quint64& total, quint64& available);

// What the send window's fields become before they are sent: "," -> " -", then "'" -> "`".
QString DiagnosticsFieldText(const QString& text);
// The form-encoded body of a send: every value encoded, so no value can add a field of its own.
QByteArray DiagnosticsBody(const QString& Software, const QString& name, const QString& email, const QString& comments,
                           const QString& data);
// Posts the body to the maker's diagnostics page and waits; the reply text (empty when none came).
QString PostDiagnostics(const QByteArray& body);
