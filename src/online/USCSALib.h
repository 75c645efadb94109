#pragma once
// The collegiate association's member list and its look-ups. The list is loaded from the downloaded member
// file; the competitor editor and the import search it to check member numbers and fill names.

#include "platform/OneBased.h"

#include <QString>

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
