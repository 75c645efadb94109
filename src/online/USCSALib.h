#pragma once
// The collegiate association's member list and its look-ups. The list is loaded from the downloaded member
// file; the competitor editor and the import search it to check member numbers and fill names.

#include "platform/OneBased.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

struct USCSACompType {
    QString ID;     // member number
    QString USSAID; // national federation id
    QString LastName;
    QString FirstName;
    QString Gender;
    QString School;
    QString SchoolAbbreviation; // held in capitals
    QString Conference;
    QString Division;
    bool operator==(const USCSACompType&) const = default;
};

constexpr int USCSAMaxMembers = 15000;
// The largest member list a download takes: a heading and every member the list holds at a generous 1 KB a line
// (a member's line is about 100 bytes). A reply beyond it is refused and the list on this computer kept.
constexpr qint64 USCSAListMaxBytes = qint64(USCSAMaxMembers + 1) * 1024;
using USCSAListType = OneBased<USCSACompType, USCSAMaxMembers>;
using USCSAMatchesType = OneBased<qint32, USCSAMaxMembers>;

// Entries 1..USCSACount are in use; 0 means the list is not loaded.
extern USCSAListType& USCSAList;
extern qint32 USCSACount;
// List indices found by SearchUSCSAByLastName, entries 1..its result.
extern USCSAMatchesType& USCSAMatches;

// Every entry empty, count 0 (before each load).
void ClearUSCSAList();

// The index of the first entry whose ID equals the trimmed number exactly (case counts); 0 for none or an
// empty number.
qint32 FindUSCSAMember(const QString& memberNumber);
// Notes in USCSAMatches every entry whose last name in capitals begins with the trimmed text in capitals, then
// orders them by the last name in capitals alone (equal last names keep list order); returns the count.
qint32 SearchUSCSAByLastName(const QString& text);
// False, the member number unchanged, when a text is empty or nothing matches; otherwise true with the ID of the
// first entry whose last and first names in capitals equal the first two and whose abbreviation equals the
// third in capitals.
bool MatchUSCSAMember(const QString& lastName, const QString& firstName, const QString& school, QString& memberNumber);

// ---- The member list file ----

// The list folder (in the default folder) and the list file in it.
QString USCSAListFolder();
QString USCSAListFileName();
// Splits one line of the list into at most 20 fields at the commas outside double quotes; a field loses one
// leading and one trailing double quote.
QStringList SplitUSCSALine(const QString& line);
// Loads the list file when it exists: its first line (the headings) is skipped, at most USCSAMaxMembers members
// are kept, and above USCSAWarnMembers the user is asked to report the count.
void LoadUSCSAList();
constexpr int USCSAWarnMembers = 14500;
// "List Downloaded: " + the file's date and time, or "List Downloaded: File Not Found".
QString USCSAListDateText();
// Shows that text (the race notifier's USCSAListDateShown).
void ShowUSCSAListDate();
// True when the bytes look like a member list: a heading line and at least one member line of nine fields.
bool IsUSCSAMemberList(const QByteArray& bytes);
// The member list's address on the association's server (port 8080 unless the setting names one); empty when
// the server is not set.
QString USCSAListUrl();
// Fetches the list; a reply that is a member list replaces the file (never a failed or foreign one), then the
// date is shown and the list loaded. Tells the user what happened; true when the list was replaced.
bool DownloadUSCSAList();
// Creates the list folder when it is missing.
void EnsureUSCSAListFolder();
