/*
 * Carries messages and attached reports to the live results service and reads its lists back. A
 * message enters the upload queue through QueueLiveResultsMessage; SendNextQueuedItem later turns
 * the entry at the read position into a post with ExtraChannelBody and moves that position only
 * after an acknowledged reply. The attached report and logo requests bypass the queue: they post
 * at once and wait. Separate functions without any network access turn the replies into rows,
 * lines and names.
 */
#include "online/LiveResultsExtra.h"

#include "online/LiveResultsRecords.h"
#include "online/LiveResultsService.h"
#include "online/MyHTTPPostThreaded.h"
#include "platform/Clock.h"
#include "race/GeneralLib.h"
#include "race/Lib.h"

namespace {
// Empty until SetAttachedReportViewer is called; ViewAttachedReport tests it because calling an
// empty std::function throws.
AttachedReportViewer reportViewer;

// The text without its trailing blanks (leading ones stay: the report's columns begin with them).
QString TrimRight(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text[end - 1].isSpace())
        --end;
    return text.left(end);
}
} // namespace

MessageQueueEntry MessageEntryFor(MessageChoice choice, const QString& minutesText, const QString& messageText) {
    switch (choice) {
    case MessageChoice::Clear:
        return {0, QString()};
    case MessageChoice::Send:
        return {0, messageText};
    case MessageChoice::EraseAfter:
        return {StrToIntSafe(minutesText), messageText};
    case MessageChoice::EraseWhenTimingResumes:
        return {-1, messageText};
    }
    // Reached only by a value outside the four choices, which is then treated as a plain send.
    return {0, messageText};
}

bool QueueLiveResultsMessage(MessageChoice choice, const QString& minutesText, const QString& messageText) {
    const MessageQueueEntry entry = MessageEntryFor(choice, minutesText, messageText);
    return AddToUploadQueue(QLatin1Char('M'), entry.mode, entry.text);
}

QString ExtraChannelBody(const RTQueueType& entry, qint32 raceId, qint32 x) {
    QString body = QStringLiteral("R=") + QString::number(raceId) + QStringLiteral("&X=") + QString::number(x) +
                   QStringLiteral("&T=") + entry.RTTask;
    // RTWho has two meanings: the erase mode for a message, the kind of report for a report. Race
    // 12 with x = 77 and a message to erase after 5 minutes starts "R=12&X=77&T=M&min=5&mess=".
    if (entry.RTTask == QLatin1Char('M')) {
        body += QStringLiteral("&min=") + QString::number(entry.RTWho) + QStringLiteral("&mess=") +
                EscapeUploadText(entry.RTToSend.trimmed());
    } else if (entry.RTTask == QLatin1Char('R')) {
        body += QStringLiteral("&w=") + QString::number(entry.RTWho) + QStringLiteral("&h=") +
                EscapeUploadText(entry.RTReport.RTName.trimmed());
        if (entry.RTWho == 2 || entry.RTWho == 9)
            body += QStringLiteral("&l=") + EscapeUploadText(TrimRight(entry.RTReport.RTLine));
    }
    return body;
}

bool SendNextQueuedItem() {
    // Checked before anything is dropped or built: without a registered race there is no page to
    // post to, and a busy connection would only refuse the request.
    if (UploadQueueWaiting() <= 0 || Race.RTRaceID == 0 || HTTPPostBusy.load())
        return false;
    // A message or report queued for another race (the race was changed, or removed from the service and
    // registered again, before it went) never reaches this race's page.
    DropUploadQueueEntriesNotFor(Race.RTRaceID);
    // Dropping the entries of other races may have emptied the queue.
    if (UploadQueueWaiting() <= 0)
        return false;
    const QString url = LiveResultsScriptUrl(LiveResultsPath::Extra);
    if (url.isEmpty())
        return false;
    // Remembered because other code can run during the wait below; the position is compared again
    // before the entry is given up.
    const qint32 read = UploadQueueRead;
    // Adding 1 turns a draw of 0 into 1, so the number expected back is not a product with zero.
    const qint32 x = RandomInt(5000) + 1;
    const QString body = ExtraChannelBody(UploadQueue[read], Race.RTRaceID, x);
    QString reply;
    // A second synchronous request made while this one waits (a tick that runs inside the wait) gets no reply
    // and leaves its entry; so does a failed post.
    if (!HTTPPostAndWait(url, body, reply))
        return false;
    // A page that merely holds a "*" somewhere passes the first test but fails on the number.
    if (!reply.contains(u'*') || !LiveResultsReplyMatches(reply, x, u'*'))
        return false;
    // The entry sent is the one that goes, even if the queue was emptied meanwhile (a new race).
    if (UploadQueueRead != read || UploadQueueWaiting() <= 0)
        return false;
    // The read position is still that of the entry posted, so the step removes this entry and no
    // newer one.
    AdvanceUploadQueueRead();
    return true;
}

QList<AttachedReportRow> AttachedReportRows(const QString& list) {
    QList<AttachedReportRow> rows;
    qsizetype from = 0;
    for (;;) {
        const qsizetype end = list.indexOf(u'\n', from);
        if (end < 0)
            break;
        const QString line = list.mid(from, end - from);
        // Moved on before the comma test: otherwise a line without a comma would be read again
        // without end.
        from = end + 1;
        const qsizetype comma = line.indexOf(u',');
        if (comma < 0)
            continue;
        // Only the first comma separates: "7,Slalom, run 1" gives the id "7" and the name "Slalom,
        // run 1".
        rows.append({line.left(comma), line.mid(comma + 1, 99)});
    }
    // One blank row stands for an empty list, the same state DeleteAttachedReportRow leaves after
    // the last report.
    if (rows.isEmpty())
        rows.append(AttachedReportRow{});
    return rows;
}

void DeleteAttachedReportRow(QList<AttachedReportRow>& rows, int index) {
    if (index < 0 || index >= rows.size())
        return;
    // With rows A, B, C and index 1, B is blanked, C is copied over it and the last row goes,
    // leaving A, C. A sole row is blanked and stays.
    rows[index] = AttachedReportRow{};
    for (int r = index; r + 1 < rows.size(); ++r)
        rows[r] = rows[r + 1];
    if (rows.size() >= 2)
        rows.removeLast();
    else
        rows[0] = AttachedReportRow{};
}

QStringList AttachedReportLines(const QString& reply) {
    QStringList lines;
    qsizetype from = 0;
    for (;;) {
        const qsizetype end = reply.indexOf(u'\n', from);
        if (end < 0)
            break;
        const QString line = reply.mid(from, end - from);
        from = end + 1;
        // "^^^" ends each line of the report: nothing after the last one is a line of its own.
        QStringList parts = line.split(QStringLiteral("^^^"));
        // "a^^^b^^^" splits into "a", "b" and "", and the last part goes. An empty reply line
        // splits into one empty part, which the size test keeps as a blank line.
        if (parts.size() > 1 && parts.last().isEmpty())
            parts.removeLast();
        lines += parts;
    }
    return lines;
}

namespace {
ServiceReply PostAttachedReports(const QString& params, QString& reply) {
    if (!HTTPPostAndWait(LiveResultsScriptUrl(LiveResultsPath::AttachedReports), params, reply))
        return ServiceReply::NoConnect;
    return reply.contains(QLatin1String("**")) ? ServiceReply::Ok : ServiceReply::NoMark;
}
} // namespace

ServiceReply ListAttachedReports(qint32 raceId, QString& reply) {
    return PostAttachedReports(QStringLiteral("?R=") + QString::number(raceId), reply);
}

ServiceReply FetchAttachedReport(qint32 raceId, qint32 reportId, QString& reply) {
    const ServiceReply result = PostAttachedReports(
        QStringLiteral("?R=") + QString::number(raceId) + QStringLiteral("&rp=") + QString::number(reportId), reply);
    // A report's text need not hold the "**" mark, so its absence is no failure here; the caller
    // sees only Ok or NoConnect.
    return result == ServiceReply::NoConnect ? result : ServiceReply::Ok;
}

ServiceReply DeleteAttachedReport(qint32 raceId, qint32 reportId) {
    QString reply;
    return PostAttachedReports(QStringLiteral("?R=") + QString::number(raceId) + QStringLiteral("&rp=") +
                                   QString::number(reportId) + QStringLiteral("&delete=Y"),
                               reply);
}

void SetAttachedReportViewer(AttachedReportViewer viewer) {
    reportViewer = std::move(viewer);
}

void ViewAttachedReport(const QStringList& lines) {
    if (reportViewer)
        reportViewer(lines);
}

QStringList SplitLogoList(const QString& reply) {
    QStringList names;
    QString rest = reply;
    // The cap bounds the list whatever the reply holds; a remainder of blanks ends it early.
    while (names.size() < 5000 && !rest.trimmed().isEmpty()) {
        // Gives the last name an end like the others: "a,b" is read as "a", then "b" becomes "b,"
        // and is read too. "a,,b" keeps an empty name in the middle.
        if (!rest.contains(u','))
            rest += u',';
        const qsizetype comma = rest.indexOf(u',');
        names.append(rest.left(comma));
        rest = rest.mid(comma + 1);
    }
    return names;
}

bool LoadLogoList(QStringList& names) {
    // Cleared before the request, so a failed load leaves the list empty and a caller that wants
    // to keep its old names must pass another list. True means that a reply came, even one without
    // names.
    names.clear();
    QString reply;
    if (!HTTPPostAndWait(LiveResultsScriptUrl(LiveResultsPath::Logos), QString(), reply))
        return false;
    names = SplitLogoList(reply);
    return true;
}

QString LogoUploadPage() {
    return LiveResultsScriptUrl(LiveResultsPath::LogoUpload);
}
