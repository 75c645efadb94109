#pragma once
// The collegiate association's results file (root USCSAResults), the class check before it is made, and its
// passive FTP send to the association's results server.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

// What the send window holds: the race code, the race type as chosen ("GS", "CL  (Classic - XC)"; only its
// first two characters are sent) and the person submitting the results.
struct USCSASendFields {
    QString RaceCode;
    QString RaceType;
    QString Name;
    QString Email;
    QString Phone;
};

// "A", "B", "Individual", "Unscored/Guest": the only classes an association race may have.
const QStringList& USCSAValidClasses();
// True when every competitor has one of them; otherwise shows the bibs that do not and gives false.
bool VerifyUSCSAClasses();

// A value with "&", the double quote, "'", "<" and ">" as their entity references.
QString EscapeUSCSAText(const QString& text);
// The file's lines as text, indented two blanks per level.
QStringList USCSAResultsLines(const USCSASendFields& fields);
// The file's bytes: ISO-8859-1 with CR LF line ends; a character outside that set is written as a numeric
// character reference and control characters are left out, so the file is valid XML in the encoding it declares.
QByteArray USCSAResultsBytes(const USCSASendFields& fields);
// Writes the file (a safe save: an existing file is replaced whole or kept); true when it is in place.
bool WriteUSCSAResultsFile(const QString& fileName, const USCSASendFields& fields);

// The name the file gets on the server and as the save dialog's suggestion: race code + ".xml", with any
// character that would make it a path ("/", "\", a control character) replaced by "_".
QString USCSARemoteFileName(const QString& raceCode);
// Where Send writes the file before it is put: the default folder's "USCSA.txt".
QString USCSASendFileName();

// Send: writes the file to USCSASendFileName(), puts it on the association's server by passive FTP and lists
// each step through progress. On success the local file is deleted; on failure it is kept and named in the last
// progress line. True when the server took the file.
bool SendUSCSAResults(const USCSASendFields& fields, const std::function<void(const QString&)>& progress);
