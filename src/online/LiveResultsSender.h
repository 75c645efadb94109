#pragma once
// The live-results send cycle and the registration state of the race.
//
// BVTimer2Timer (every 10 ms) rebuilds the two records of one competitor per tick, cycling through the list.
// BVTimerTimer (every second) sends what differs from the copies the service last acknowledged, one request at a
// time: the header, then the deletions, then up to 1000 competitor records, then up to 1000 result records, then
// the on-course record, and, when none of these is due, the next queued message or attached report on the extra
// channel (SendNextQueuedItem). A reply acknowledges the batch only when it begins with the request's random number
// times the shared multiplier; what is acknowledged is the record as it was sent, so a change made while the request
// was in flight differs again and goes out in a later step.
//
// The main window's live-results page shows the state and runs the two timers; the core keeps whether they are to
// run and tells the page through LiveResultsEvents().

#include <QObject>
#include <QString>

class LiveResultsNotifier : public QObject {
    Q_OBJECT
signals:
    // The registration state or the timers' state may have changed: the page refreshes itself.
    void PageRefresh();
};
LiveResultsNotifier& LiveResultsEvents();

// The registration criteria and what follows from them.
struct BVCriteriaState {
    bool registered = false;   // RTRaceID not 0
    bool panelVisible = false; // registration wanted, not yet registered
    bool criteria1 = false;    // country, state or province and ski area set
    bool criteria2 = false;    // race name filled in
    bool criteria3 = false;    // at least one competitor
    bool met = false;
    bool timersOn = false; // BVTimer and BVTimer2 run
};

// Computes the criteria, mirrors RTSendRace into the header's check box and sets whether the timers run.
BVCriteriaState HideAndShowBVCriteria();
BVCriteriaState CurrentBVCriteria();
bool BVTimerEnabled();
// Tests and the page's removal step switch the timers directly.
void SetBVTimerEnabled(bool on);

// A password in the header record would travel readable: it is set and the service's host is plain HTTP.
bool PasswordTravelsInClear();

void BVTimerTimer();
void BVTimer2Timer();
void SendUploadText(const QString& Text);
void HTTP2025CallCompleted(const QString& Result, const QString& Error);

// "Resend All Data": forget every acknowledged copy.
void BVResendAllData();

// The removal of a registered race from the service: posts "?R=" + id to "rtdelete.php" and waits.
enum class RaceRemoval { Removed, NotDeleted, OtherReply };
RaceRemoval RemoveRaceFromService(qint32 raceId, QString& reply);
// After a removal the service confirmed: new upload ids, every acknowledged copy forgotten.
void ForgetRegistration();

// Back to the start values (program start, tests).
void ResetLiveResultsSender();
