#pragma once
// Live-results messages and attached reports waiting for the live-results sender: a ring of 2000 entries.
// UploadQueueWrite is the next entry to fill, UploadQueueRead the next one to send. Equal indices mean either an
// empty or a full ring, so the number of entries waiting is kept beside them (UploadQueueCount).

#include "platform/OneBased.h"

#include <QChar>
#include <QString>

struct RTReportType {
    QString RTName; // the report's name
    QString RTLine; // the report's text
    bool operator==(const RTReportType&) const = default;
};

struct RTQueueType {
    QChar RTTask;          // 'M' message, 'R' attached report
    qint32 RTWho = 0;      // the number given with the item
    QString RTToSend;      // the text given with the item
    RTReportType RTReport; // set for 'R' only
    // The live-results id of the race the entry was queued for: it goes to that race's page or nowhere, even
    // when another race is open by the time the send cycle reaches it.
    qint32 RaceID = 0;
    bool operator==(const RTQueueType&) const = default;
};

constexpr int UploadQueueSize = 2000;
using UploadQueueType = OneBased<RTQueueType, UploadQueueSize>;

extern UploadQueueType& UploadQueue;
extern qint32 UploadQueueWrite;
extern qint32 UploadQueueRead;
extern qint32 UploadQueueCount; // entries waiting between the read and the write index, 0..2000

// Queues a message ('M': kind, number, text) or an attached report ('R': also its name and text) for the race open
// now (its live-results id is kept with the entry); any other kind is ignored. A full queue (2000 entries waiting)
// refuses the new entry and logs it: the entries waiting are never overwritten. True when queued.
bool AddToUploadQueue(QChar kind, qint32 number, const QString& text, const QString& reportName = QString(),
                      const QString& reportText = QString());
// The index after this one, 2000 wrapping to 1.
qint32 NextUploadQueueIndex(qint32 index);
// Start-up: every entry empty, both indices 1.
void ClearUploadQueue();
// Number of entries waiting between the read and the write index.
int UploadQueueWaiting();
// The sender has sent the entry at UploadQueueRead: the read index moves on (2000 wrapping to 1) and one entry
// fewer waits. Nothing happens when none waits.
void AdvanceUploadQueueRead();
// Entries at the head of the queue that were queued for another race than raceId leave it unsent (each is logged),
// up to the first one of raceId or the end. Returns how many left.
int DropUploadQueueEntriesNotFor(qint32 raceId);
