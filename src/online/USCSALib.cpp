/*
 * Keeps the association's member list in memory, searches it, and renews it from the server. A
 * download is checked for the look of a member list before it replaces the file, and loading then
 * reads that file back into the global array. Searches scan the array from entry 1 up to the count
 * and use 0 for no match. The last-name search leaves its hits in a second global array, so they
 * hold only until the next search, and their indices only until the next load. Progress and the
 * list's date go out as race events, while failures are shown in message boxes.
 */
#include "online/USCSALib.h"

#include "race/RaceEvents.h"

#include "race/GeneralLib.h"
#include "race/Lib.h"

#include <algorithm>
#include <vector>

// Allocated once and never deleted, so no destructor runs for the array at program exit.
USCSAListType& USCSAList = *new USCSAListType;
qint32 USCSACount = 0;
USCSAMatchesType& USCSAMatches = *new USCSAMatchesType;

namespace {
// The entries in use, never more than the list holds.
int MembersInUse() {
    // The count is a public variable, so it is clamped before it bounds a loop: -1 gives 0 and
    // 20000 gives 15000.
    return qBound(0, int(USCSACount), USCSAMaxMembers);
}
} // namespace

void ClearUSCSAList() {
    USCSAList.fill(USCSACompType{});
    USCSACount = 0;
}

qint32 FindUSCSAMember(const QString& memberNumber) {
    const QString wanted = TrimText(memberNumber);
    // Without this an empty number would match the first member whose ID is empty, which a line
    // with missing fields can produce.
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
        // The count is raised before the store because the matches start at entry 1.
        if (UpperCaseAscii(USCSAList[i].LastName).startsWith(wanted))
            USCSAMatches[++count] = i;
    }
    // Ordered by the last name in capitals alone; a stable sort, so equal last names keep list order (the same
    // order as an exchange sort that swaps only neighbours out of order).
    struct Match {
        QString last;
        qint32 index;
    };
    // The capitals are worked out once for each match rather than in every comparison. With Smith,
    // Smart and smith as entries 1 to 3, the text "sm" finds all three and the sort leaves 2, 1,
    // 3.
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
    // Members can have empty fields, so an empty text could otherwise count as equal. The texts
    // are not trimmed here, so blanks around a name prevent a match.
    if (lastName.isEmpty() || firstName.isEmpty() || school.isEmpty())
        return false;
    const QString last = UpperCaseAscii(lastName);
    const QString first = UpperCaseAscii(firstName);
    // Only the sought abbreviation needs capitals; the stored one was put in capitals by the load.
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

// ---- The member list file ----

#include "platform/CodePage.h"
#include "platform/DebugLog.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "platform/Http.h"
#include "platform/NetSettings.h"
#include "platform/ProcessMessages.h"
#include "race/SetDataPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTextStream>
#include <QUrl>

namespace {
const char* const UnitName = "USCSALib";
constexpr int MaxFields = 20;
constexpr int MemberFields = 9;
constexpr int ListPort = 8080;

// The list file's text: UTF-8 when it is valid UTF-8, otherwise the Windows code page the list is kept in.
QString ListText(const QByteArray& bytes) {
    QString text = QString::fromUtf8(bytes);
    // The decoder puts the replacement character where bytes are not valid UTF-8, so finding one
    // means the text must be decoded again from the original bytes.
    if (text.contains(QChar::ReplacementCharacter))
        text = FromCp1252(bytes);
    return text;
}

void Downloading(bool on) {
    emit Events().USCSAListDownloading(on);
}
} // namespace

QString USCSAListFolder() {
    return DefaultFolder + QStringLiteral("/USCSA Competitor List");
}

QString USCSAListFileName() {
    return USCSAListFolder() + QStringLiteral("/USCSACompetitorList.txt");
}

void EnsureUSCSAListFolder() {
    QDir().mkpath(USCSAListFolder());
}

QStringList SplitUSCSALine(const QString& line) {
    QStringList fields;
    QString rest = line;
    // Ends when only blanks are left, so an empty field after the last comma is not counted:
    // "A1,,Smith," gives the three fields A1, empty and Smith.
    while (fields.size() < MaxFields && !rest.trimmed().isEmpty()) {
        int comma = -1;
        bool inQuotes = false;
        // Finds the first comma outside quotes; "Smith, Jr" within double quotes therefore stays
        // one field.
        for (int i = 0; i < rest.size() && comma < 0; ++i) {
            if (rest[i] == '"')
                inQuotes = !inQuotes;
            else if (rest[i] == ',' && !inQuotes)
                comma = i;
        }
        // The last field has no comma, so one is added and the code below can cut it like the
        // others. An unclosed quote also ends here, with the rest of the line as one field.
        if (comma < 0) {
            rest += ',';
            comma = int(rest.size()) - 1;
        }
        QString field = rest.left(comma);
        if (field.size() > 1 && field.startsWith('"'))
            field.remove(0, 1);
        if (field.size() > 1 && field.endsWith('"'))
            field.chop(1);
        fields << field;
        rest = rest.mid(comma + 1);
    }
    return fields;
}

void LoadUSCSAList() {
    const QString fileName = USCSAListFileName();
    if (!QFileInfo::exists(fileName))
        return;
    // Cleared only once the file is known to exist, so a missing file leaves the loaded list
    // alone. A file that exists but cannot be opened leaves the list empty.
    ClearUSCSAList();
    Guarded(UnitName, __LINE__, [&] {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly))
            return;
        const QStringList lines = ListText(file.readAll()).split('\n');
        // Line 0 holds the headings.
        for (int n = 1; n < lines.size() && USCSACount < USCSAMaxMembers; ++n) {
            QString line = lines[n];
            // Splitting at the line feed leaves the carriage return of a Windows line end, which
            // would otherwise stick to the last field.
            if (line.endsWith('\r'))
                line.chop(1);
            if (line.trimmed().isEmpty())
                continue;
            QStringList f = SplitUSCSALine(line);
            // The splitter drops an empty last field and a line may be short, so the list is
            // padded to nine before f[0] to f[8] are read.
            while (f.size() < MemberFields)
                f << QString();
            USCSACompType& m = USCSAList[++USCSACount];
            m.ID = f[0];
            m.USSAID = f[1];
            // Drops one leading ASCII letter from the federation id, so "E123456" is kept as
            // "123456"; a second letter would stay.
            if (!m.USSAID.isEmpty() && m.USSAID[0].unicode() < 128 && m.USSAID[0].isLetter())
                m.USSAID.remove(0, 1);
            m.LastName = f[2];
            m.FirstName = f[3];
            m.Gender = f[4];
            m.School = f[5];
            // MatchUSCSAMember compares this field without changing its case, so the capitals must
            // be made here.
            m.SchoolAbbreviation = UpperCaseAscii(f[6]);
            m.Conference = f[7];
            m.Division = f[8];
        }
    });
    // Loading stops at 15000, so this warns from 14501 up to that limit, and a longer file still
    // reports 15000.
    if (USCSACount > USCSAWarnMembers)
        MessageDlg(QStringLiteral("Please let Tarnwick know that there are ") + QString::number(USCSACount) +
                       QStringLiteral("\r with a current limit of ") + QString::number(USCSAMaxMembers),
                   mtWarning, mbOK);
}

QString USCSAListDateText() {
    const QFileInfo info(USCSAListFileName());
    if (!info.exists())
        return QStringLiteral("List Downloaded: File Not Found");
    const QLocale locale;
    const QDateTime changed = info.lastModified();
    return QStringLiteral("List Downloaded: ") + locale.toString(changed.date(), QLocale::ShortFormat) + ' ' +
           locale.toString(changed.time(), QLocale::LongFormat);
}

void ShowUSCSAListDate() {
    emit Events().USCSAListDateShown(USCSAListDateText());
}

bool IsUSCSAMemberList(const QByteArray& bytes) {
    const QStringList lines = ListText(bytes).split('\n');
    if (lines.size() < 2 || lines[0].trimmed().isEmpty())
        return false;
    // One full line is enough. Not every line can be required to have nine fields, because a
    // member with an empty last field splits into fewer.
    for (int n = 1; n < lines.size(); ++n)
        if (SplitUSCSALine(lines[n].trimmed()).size() >= MemberFields)
            return true;
    return false;
}

QString USCSAListUrl() {
    const QString base = Net().CollegiateBaseUrl.trimmed();
    if (base.isEmpty())
        return QString();
    QUrl url(base.contains(QStringLiteral("://")) ? base : QStringLiteral("http://") + base);
    if (url.port() < 0)
        url.setPort(ListPort);
    // Replaces any path the setting carries.
    url.setPath(QStringLiteral("/RaceNetData/CompetitorList/"));
    return url.toString();
}

bool DownloadUSCSAList() {
    // The request waits in an event loop: a second click meanwhile does nothing.
    static bool downloading = false;
    if (downloading)
        return false;
    BusyGuard busy(downloading);
    Downloading(true);
    ProcessMessages();
    EnsureUSCSAListFolder();
    HttpRequest request = HttpGetRequest(USCSAListUrl());
    request.maxReplyBytes = USCSAListMaxBytes; // a full list is longer than a service's short reply
    const HttpResult reply = HttpRunAndWait(request);
    // Holds the first failure, empty on success. The tests run in this order so that the file is
    // written only after the reply has arrived and passed as a member list.
    QString why;
    if (!reply.ok)
        why = reply.error.isEmpty() ? QStringLiteral("The server did not answer.") : reply.error;
    else if (!IsUSCSAMemberList(reply.body))
        why = QStringLiteral("The server's reply is not a competitor list.");
    else if (!SafeSaveBytes(reply.body, USCSAListFileName(), SaveKindNotSpecified))
        why = QStringLiteral("The list could not be saved: ") + SafeSaveLastError;
    // Switched off before either message box, so the downloading label does not stay up behind it.
    Downloading(false);
    if (!why.isEmpty()) {
        WriteDebugLog(QString::fromLatin1(UnitName), __LINE__, QStringLiteral("List download failed: ") + why);
        MessageDlg(QStringLiteral("Sorry, unable to download USCSA Competitor List\r\r") + why +
                       QStringLiteral("\rThe list already on this computer is kept."),
                   mtError, mbOK);
        return false;
    }
    ShowUSCSAListDate();
    // Reads back the file just saved, so the list in memory comes from the same text that the next
    // start will load.
    LoadUSCSAList();
    MessageDlg(QStringLiteral("USCSA Competitor List Downloaded"), mtInformation, mbOK);
    return true;
}
