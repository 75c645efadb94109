/*
 * Keeps the service in step with the race by sending what differs from the copy last acknowledged.
 * BVTimer2Timer rebuilds the records one competitor at a time, and BVTimerTimer picks the most
 * urgent difference and sends it as one request. HTTP2025CallCompleted then copies the batch into
 * the sent fields. A failed or foreign reply changes nothing, so the same data is found due again
 * at a later tick. The batch, its nonce and the race identity belong to the request in flight and
 * must stay untouched until it ends.
 */
#include "online/LiveResultsSender.h"

#include "online/LiveResultsExtra.h"
#include "online/LiveResultsRecords.h"
#include "online/LiveResultsService.h"
#include "online/MyHTTPPost2025.h"
#include "online/MyHTTPPostThreaded.h"
#include "platform/Clock.h"
#include "race/GeneralLib.h"
#include "race/Lib.h"
#include "race/RaceHeader.h"

namespace {
bool timersOn = false;
BVCriteriaState lastState;
// The race identity the request in flight was sent for: a reply to it counts only while the race is still that one
// (not another race opened meanwhile, nor the same race removed from the service).
qint32 sentRaceId = 0;
QString sentRaceIdTwo;
} // namespace

LiveResultsNotifier& LiveResultsEvents() {
    static LiveResultsNotifier notifier;
    return notifier;
}

// Works the state out afresh from Race and RaceHeader and overwrites timersOn, so a value set
// through SetBVTimerEnabled lasts only until the next call.
BVCriteriaState HideAndShowBVCriteria() {
    BVCriteriaState s;
    RaceHeader.BVSendDataCheckbox = Race.RTSendRace;
    s.registered = Race.RTRaceID != 0;
    s.panelVisible = Race.RTSendRace && Race.RTRaceID == 0;
    if (s.panelVisible) {
        s.criteria1 = !RaceHeader.RTCountryCombo.trimmed().isEmpty() && !RaceHeader.RTStateCombo.trimmed().isEmpty() &&
                      !RaceHeader.BVResortEdit.trimmed().isEmpty();
        s.criteria2 = !RaceHeader.HeaderLine1.trimmed().isEmpty();
        s.criteria3 = Race.NumComps > 0;
    }
    s.met = s.panelVisible && s.criteria1 && s.criteria2 && s.criteria3;
    // A registered race keeps the timers on even with sending unticked. An unregistered one needs
    // all three criteria, so with 0 competitors they stay off.
    s.timersOn = s.registered || (RaceHeader.BVSendDataCheckbox && s.met);
    timersOn = s.timersOn;
    lastState = s;
    return s;
}

BVCriteriaState CurrentBVCriteria() {
    return lastState;
}

bool BVTimerEnabled() {
    return timersOn;
}

void SetBVTimerEnabled(bool on) {
    timersOn = on;
}

// An empty password is no concern, since the header record then carries no "pw" field.
bool PasswordTravelsInClear() {
    return !RaceHeader.BVPasswordEdit.isEmpty() && LiveResultsHostIsPlain();
}

// Text must already be escaped, as it is appended to the form body unchanged. When the call
// returns early nothing is queued; the records stay unacknowledged and a later tick collects them
// again.
void SendUploadText(const QString& Text) {
    if (HTTPPost2025Busy() || !timersOn)
        return;
    const QString url = LiveResultsScriptUrl(LiveResultsPath::Records);
    if (url.isEmpty())
        return; // no host set: nothing is sent
    UploadNonce = RandomInt(99) + 1;
    sentRaceId = Race.RTRaceID;
    sentRaceIdTwo = Race.RTRaceIDtwo;
    QString body =
        QStringLiteral("r=") + QString::number(UploadNonce) + QStringLiteral("&id=") + QString::number(Race.RTRaceID);
    // The second id identifies the race only until the service has given it a number.
    if (Race.RTRaceID == 0 && !Race.RTRaceIDtwo.isEmpty())
        body += QStringLiteral("&idtwo=") + Race.RTRaceIDtwo;
    body += QStringLiteral("&s=") + Text;
    StartHTTPPost2025(url, body, &HTTP2025CallCompleted);
}

namespace {
// Adds the changed records of slots 1..NumComps to the batch; the separator goes before each competitor record
// and after each result record, as the service reads them.
QString CollectChanged(QString CompType::*built, QString CompType::*sent, bool separatorFirst) {
    QString text;
    for (int i = 1; i <= Race.NumComps; ++i) {
        const CompType& comp = Race.Comp[i];
        const QString& record = comp.*built;
        // An empty record has not been built by BVTimer2Timer yet, so there is nothing to send for
        // that slot.
        if (record.isEmpty() || record == comp.*sent)
            continue;
        // The rest still differs from its sent copy and follows in a later batch.
        if (UploadRecordCount >= UploadBatchSize)
            break;
        // Two records A and B give "~A~B" for competitors and "A~B~" for results.
        text += separatorFirst ? u'~' + record : record + u'~';
        ++UploadRecordCount;
        // The copy is what gets acknowledged. If BVTimer2Timer rebuilds the record meanwhile, the
        // newer text still differs and is sent next.
        UploadRecords[UploadRecordCount] = record;
        UploadRecordComp[UploadRecordCount] = i;
    }
    return text;
}
} // namespace

void BVTimerTimer() {
    // Has to come first: clearing the queue below would wipe the batch the pending reply refers
    // to.
    if (HTTPPost2025Busy())
        return;
    HideAndShowBVCriteria();
    emit LiveResultsEvents().PageRefresh();
    if (!timersOn)
        return;
    // Suspending holds back registered races only; an unregistered one still sends its header to
    // obtain a number.
    if (Race.RTRaceID != 0 && RaceHeader.BVSuspendSending)
        return;
    ClearUploadRecordQueue();

    const QString header = UploadHeaderRecord(Race);
    // While the race has no number the header is sent at each free tick and nothing else gets past
    // this point.
    if (Race.RTRaceID == 0 || header != Race.BVRaceSent) {
        UploadState = UploadHeader;
        UploadRecords[1] = header;
        SendUploadText(header);
        return;
    }
    if (!Race.BVPendingDelete.isEmpty()) {
        UploadState = UploadDeletes;
        // The deletions as sent: the acknowledgement takes off only these, not one made meanwhile.
        UploadRecords[1] = Race.BVPendingDelete;
        SendUploadText(UploadDeleteRecord(Race));
        return;
    }
    QString batch = CollectChanged(&CompType::BVCompRecord, &CompType::BVSent, true);
    if (UploadRecordCount > 0) {
        UploadState = UploadCompetitors;
        SendUploadText(batch);
        return;
    }
    batch = CollectChanged(&CompType::BVResultRecord, &CompType::BVRSent, false);
    if (UploadRecordCount > 0) {
        UploadState = UploadResults;
        SendUploadText(batch);
        return;
    }
    const QString onCourse = UploadOnCourseRecords(Race);
    if (onCourse != Race.BVOnCourseSent) {
        UploadState = UploadOnCourse;
        UploadRecords[1] = onCourse;
        SendUploadText(onCourse);
        return;
    }
    // Nothing else is due: the next waiting message or attached report takes the extra channel.
    SendNextQueuedItem();
}

// Takes one slot per tick to spread the work: with 3 competitors the cursor runs 1, 2, 3, 1. With
// none it rests at 1 and the second test prevents access to the slot.
void BVTimer2Timer() {
    ++UploadRecordCursor;
    if (UploadRecordCursor > Race.NumComps)
        UploadRecordCursor = 1;
    if (Race.NumComps >= UploadRecordCursor) {
        UploadCompetitorRecord(Race.Comp[UploadRecordCursor]);
        UploadResultRecord(Race.Comp[UploadRecordCursor]);
    }
}

void HTTP2025CallCompleted(const QString& Result, const QString& Error) {
    if (!Error.isEmpty() || Result.isEmpty() || Result.startsWith(QLatin1String("Error")) || !Result.contains(u'~'))
        return;
    if (!LiveResultsReplyMatches(Result, UploadNonce, u'~'))
        return;
    if (Race.RTRaceID != sentRaceId || Race.RTRaceIDtwo != sentRaceIdTwo)
        return;
    // "42~1234" registers the race as 1234.
    if (Race.RTRaceID == 0)
        Race.RTRaceID = StrToIntSafe(Result.mid(Result.indexOf(u'~') + 1, 99));
    switch (UploadState) {
    case UploadHeader:
        Race.BVRaceSent = UploadRecords[1];
        break;
    // If "AB" was sent and "ABC" is pending now, "C" remains.
    case UploadDeletes:
        // Deletions made while the request was in flight stay pending.
        if (Race.BVPendingDelete.startsWith(UploadRecords[1]))
            Race.BVPendingDelete.remove(0, UploadRecords[1].size());
        break;
    // Batch positions are not slots: entry 2 may belong to slot 7 when the slots between had no
    // changes.
    case UploadCompetitors:
        for (int i = 1; i <= UploadRecordCount; ++i)
            Race.Comp[UploadRecordComp[i]].BVSent = UploadRecords[i];
        break;
    case UploadResults:
        for (int i = 1; i <= UploadRecordCount; ++i)
            Race.Comp[UploadRecordComp[i]].BVRSent = UploadRecords[i];
        break;
    case UploadOnCourse:
        Race.BVOnCourseSent = UploadRecords[1];
        break;
    default:
        break;
    }
    // The batch is done with: a second reply to it acknowledges nothing.
    UploadState = UploadNothing;
}

// Sends nothing itself. With the sent copies empty, the following ticks find the header, then the
// competitors, then the results due; 2300 competitors take three batches.
void BVResendAllData() {
    Race.BVRaceSent.clear();
    for (int i = 1; i <= Race.NumComps; ++i) {
        Race.Comp[i].BVSent.clear();
        Race.Comp[i].BVRSent.clear();
    }
}

// Judged by the reply text alone: without "*" it is OtherReply, even if it contains "deleted".
// Race is left as it is; dropping the local registration is up to ForgetRegistration.
RaceRemoval RemoveRaceFromService(qint32 raceId, QString& reply) {
    HTTPPostAndWait(LiveResultsScriptUrl(LiveResultsPath::Delete), QStringLiteral("?R=") + QString::number(raceId),
                    reply);
    if (!reply.contains(u'*'))
        return RaceRemoval::OtherReply;
    if (!reply.contains(QLatin1String("deleted")))
        return RaceRemoval::NotDeleted;
    return RaceRemoval::Removed;
}

// Emptying the sent copies makes a later registration send all competitors and results anew.
void ForgetRegistration() {
    ResetUploadIds(Race);
    for (int i = 1; i <= Race.NumComps; ++i) {
        Race.Comp[i].BVSent.clear();
        Race.Comp[i].BVRSent.clear();
    }
}

// Race keeps its data. A late reply finds UploadNothing and marks no record as sent, and the
// cursor at 0 makes the next round start with slot 1.
void ResetLiveResultsSender() {
    timersOn = false;
    lastState = BVCriteriaState();
    ClearUploadRecordQueue();
    UploadNonce = 0;
    UploadRecordCursor = 0;
}
