#include "online/USCSALib.h"

#include "race/GeneralLib.h"
#include "race/Lib.h"

#include <algorithm>
#include <vector>

USCSAListType& USCSAList = *new USCSAListType;
qint32 USCSACount = 0;
USCSAMatchesType& USCSAMatches = *new USCSAMatchesType;

namespace {
// The entries in use, never more than the list holds.
int MembersInUse() {
    return qBound(0, int(USCSACount), USCSAMaxMembers);
}
} // namespace

void ClearUSCSAList() {
    USCSAList.fill(USCSACompType{});
    USCSACount = 0;
}

qint32 FindUSCSAMember(const QString& memberNumber) {
    const QString wanted = TrimText(memberNumber);
    if (wanted.isEmpty())
        return 0;
    for (int i = 1; i <= MembersInUse(); ++i)
        if (USCSAList[i].ID == wanted)
            return i;
    return 0;
}

qint32 SearchUSCSAByLastName(const QString& text) {
    const QString wanted = UpperCaseAscii(TrimText(text));
    if (wanted.isEmpty())
        return 0;
    int count = 0;
    for (int i = 1; i <= MembersInUse() && count < USCSAMaxMembers; ++i) {
        if (UpperCaseAscii(USCSAList[i].LastName).startsWith(wanted))
            USCSAMatches[++count] = i;
    }
    // Ordered by the last name in capitals alone; a stable sort, so equal last names keep list order (the same
    // order as an exchange sort that swaps only neighbours out of order).
    struct Match {
        QString last;
        qint32 index;
    };
    std::vector<Match> matches;
    matches.reserve(std::size_t(count));
    for (int j = 1; j <= count; ++j)
        matches.push_back({UpperCaseAscii(USCSAList[USCSAMatches[j]].LastName), USCSAMatches[j]});
    std::stable_sort(matches.begin(), matches.end(), [](const Match& a, const Match& b) { return a.last < b.last; });
    for (int j = 1; j <= count; ++j)
        USCSAMatches[j] = matches[std::size_t(j - 1)].index;
    return count;
}

bool MatchUSCSAMember(const QString& lastName, const QString& firstName, const QString& school, QString& memberNumber) {
    if (lastName.isEmpty() || firstName.isEmpty() || school.isEmpty())
        return false;
    const QString last = UpperCaseAscii(lastName);
    const QString first = UpperCaseAscii(firstName);
    const QString abbreviation = UpperCaseAscii(school);
    for (int i = 1; i <= MembersInUse(); ++i) {
        const USCSACompType& m = USCSAList[i];
        if (UpperCaseAscii(m.LastName) == last && UpperCaseAscii(m.FirstName) == first &&
            m.SchoolAbbreviation == abbreviation) {
            memberNumber = m.ID;
            return true;
        }
    }
    return false;
}
