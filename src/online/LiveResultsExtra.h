#pragma once
// The live results' second channel and what rides on it: messages to the public and reports attached from the
// print preview wait in the upload queue and go out one per idle send step (SendNextQueuedItem) as synchronous
// posts to "SoftwareGondrel2020Extra.php"; the attached reports of a race are listed, fetched back and deleted
// through "rtattachedreports.php"; the service's logo names come from "rtlogos.php".
//
// A queue entry counts as sent only when the reply begins with the request's random number times the shared
// multiplier, then "*": any other reply (none, an error page, a wrong number) leaves it where it is, and the next
// idle step sends it again.

#include "online/UploadQueue.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// ---- The message window ----

// The choices of the message window, in the order it shows them.
enum class MessageChoice {
    Clear,                 // "Clear any Message"
    Send,                  // "Send Message"
    EraseAfter,            // "Send Message and then erase after " N " minutes"
    EraseWhenTimingResumes // "Send Message, erase when timing resumes"
};

// What a message entry carries: the erase mode (minutes above 0, 0 until replaced, -1 when timing resumes) and
// the text.
struct MessageQueueEntry {
    qint32 mode = 0;
    QString text;
    bool operator==(const MessageQueueEntry&) const = default;
};

// The entry for the window's choice: EraseAfter takes the minutes box's number, EraseWhenTimingResumes -1, the
// others 0. "Clear any Message" always sends an empty text (it clears whatever the service shows).
MessageQueueEntry MessageEntryFor(MessageChoice choice, const QString& minutesText, const QString& messageText);
// Queues the message ('M'); false when the queue refused it.
bool QueueLiveResultsMessage(MessageChoice choice, const QString& minutesText, const QString& messageText);

// ---- The extra channel ----

// The body posted for one queue entry with the random number x: "R=" id "&X=" x "&T=" kind, then for a message
// "&min=" mode "&mess=" the text (trimmed, escaped), for a report "&w=" kind "&h=" its name (trimmed, escaped)
// and, for kinds 2 and 9, "&l=" its lines (trailing blanks removed, escaped).
QString ExtraChannelBody(const RTQueueType& entry, qint32 raceId, qint32 x);

// Sends the entry at UploadQueueRead, if any, while the race is registered, and waits for the reply (the window
// stays alive meanwhile). The entry leaves the queue only when the reply passes the check. Entries queued for
// another race than the one open leave the queue unsent first. True when an entry was sent and acknowledged.
bool SendNextQueuedItem();

// ---- Attached reports ----

struct AttachedReportRow {
    QString id;   // the service's report id (the grid's hidden column)
    QString name; // at most 99 characters
    bool operator==(const AttachedReportRow&) const = default;
};

// The rows of the list the service returned: one per line holding a "," (id before it, name after it); lines end
// with a line feed and the text after the last one is not read. At least one (empty) row.
QList<AttachedReportRow> AttachedReportRows(const QString& list);
// Deleting the row at index (0 = the first report): it is emptied, the rows below move up by one, and the last
// row goes while more than one remains. An index outside the rows changes nothing.
void DeleteAttachedReportRow(QList<AttachedReportRow>& rows, int index);
// The lines of a fetched report: each line of the reply (ended by a line feed) split at every "^^^", which ends
// each line of the report (so a final "^^^" adds no empty line). Page ends
// stay "*PB*" lines, as the print preview attached them (the preview turns them back into page ends).
QStringList AttachedReportLines(const QString& reply);

enum class ServiceReply {
    Ok,        // a reply with the success mark
    NoMark,    // a reply without it
    NoConnect, // no reply at all (no host set, no connection, a time-out, another request in flight)
};
// "?R=" id to "rtattachedreports.php": the list (a reply holding "**").
ServiceReply ListAttachedReports(qint32 raceId, QString& reply);
// "?R=" id "&rp=" report: one report's text. Ok for any reply.
ServiceReply FetchAttachedReport(qint32 raceId, qint32 reportId, QString& reply);
// "?R=" id "&rp=" report "&delete=Y": Ok when the reply holds "**".
ServiceReply DeleteAttachedReport(qint32 raceId, qint32 reportId);

// Shows a fetched report's lines in the print preview, modally. Installed at start-up by the program; none in a
// program without the print preview (the view then does nothing).
using AttachedReportViewer = std::function<void(const QStringList& lines)>;
void SetAttachedReportViewer(AttachedReportViewer viewer);
void ViewAttachedReport(const QStringList& lines);

// ---- Logos ----

// The service's comma-separated logo list: names in order, untrimmed, at most 5000; a trailing "," or blanks add
// no name.
QStringList SplitLogoList(const QString& reply);
// An empty post to "rtlogos.php"; false when no reply came.
bool LoadLogoList(QStringList& names);
// The service's logo upload page, opened in the browser.
QString LogoUploadPage();

// The message shown when a request of this channel got no usable reply.
inline const QString ErrorConnectingToSite = QStringLiteral("Error connecting to site");
