/*
 * Keeps a ring of waiting live-results items between the code that queues them and the sender.
 * AddToUploadQueue fills the entry at the write index; the sender handles the one at the read
 * index, then calls AdvanceUploadQueueRead. DropUploadQueueEntriesNotFor clears another race's
 * entries from the head first. Indices run from 1, and the count must change with them.
 */
#include "online/UploadQueue.h"

#include "race/GeneralLib.h"

// The array is allocated once and not deleted here, so it stays usable while static objects are
// destroyed at exit.
UploadQueueType& UploadQueue = *new UploadQueueType;
qint32 UploadQueueWrite = 1;
qint32 UploadQueueRead = 1;
qint32 UploadQueueCount = 0;

qint32 NextUploadQueueIndex(qint32 index) {
    ++index;
    return index > UploadQueueSize ? 1 : index;
}

bool AddToUploadQueue(QChar kind, qint32 number, const QString& text, const QString& reportName,
                      const QString& reportText) {
    if (kind != QLatin1Char('M') && kind != QLatin1Char('R'))
        return false;
    if (UploadQueueCount >= UploadQueueSize) {
        // Every entry waits unsent: writing here would overwrite the oldest of them.
        WriteDebugLog(QStringLiteral("UploadQueue"), __LINE__,
                      QStringLiteral("Upload queue full: '%1' item refused").arg(kind));
        return false;
    }
    RTQueueType& entry = UploadQueue[UploadQueueWrite];
    entry.RTTask = kind;
    entry.RTWho = number;
    entry.RTToSend = text;
    entry.RaceID = Race.RTRaceID;
    // For 'M' the slot's RTReport is left as it was, so read it only when RTTask is 'R'.
    if (kind == QLatin1Char('R')) {
        entry.RTReport.RTName = reportName;
        entry.RTReport.RTLine = reportText;
    }
    UploadQueueWrite = NextUploadQueueIndex(UploadQueueWrite);
    UploadQueueCount += 1;
    return true;
}

void ClearUploadQueue() {
    UploadQueue.fill(RTQueueType{});
    UploadQueueWrite = 1;
    UploadQueueRead = 1;
    UploadQueueCount = 0;
}

int UploadQueueWaiting() {
    return UploadQueueCount;
}

void AdvanceUploadQueueRead() {
    if (UploadQueueCount <= 0)
        return;
    UploadQueueRead = NextUploadQueueIndex(UploadQueueRead);
    UploadQueueCount -= 1;
}

int DropUploadQueueEntriesNotFor(qint32 raceId) {
    int dropped = 0;
    // Stops at the first match: with races 7, 7, 9, 7 waiting and raceId 9, two leave and the last
    // 7 stays behind the 9.
    while (UploadQueueCount > 0 && UploadQueue[UploadQueueRead].RaceID != raceId) {
        const RTQueueType& entry = UploadQueue[UploadQueueRead];
        WriteDebugLog(QStringLiteral("UploadQueue"), __LINE__,
                      QStringLiteral("'%1' item of race %2 not sent: race %3 is open")
                          .arg(entry.RTTask)
                          .arg(entry.RaceID)
                          .arg(raceId));
        AdvanceUploadQueueRead();
        ++dropped;
    }
    return dropped;
}
