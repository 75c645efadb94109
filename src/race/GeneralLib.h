#pragma once
// The race record: the open race with its competitor lists, runs, notes and intermediate settings,
// and the accessors every part of the program uses to find, add, name, hide, swap and clear competitors.

#include "platform/DebugLog.h"
#include "platform/OneBased.h"

#include <QChar>
#include <QString>
#include <QVector>
#include <functional>

constexpr int MaxRacers = 5000;
constexpr int MaxCompSlots = 5050;
constexpr int FirstForerunnerSlot = 5001;
constexpr int MaxForerunners = MaxCompSlots - FirstForerunnerSlot + 1; // 50
constexpr int MaxHiddenComps = MaxCompSlots;

// Result status codes of a run.
constexpr qint32 StatusNone = 0;
constexpr qint32 StatusFinished = 1;
constexpr qint32 StatusDNF = 2;
constexpr qint32 StatusDNS = 3;
constexpr qint32 StatusDSQ = 4;

struct AddressType {
    QString Address;
    QString City;
    QString State;
    QString Zip;
    QString Country;
    QString EMail;
    bool operator==(const AddressType&) const = default;
};

// One run of a competitor.
struct TimeType {
    qint32 Status = 0;        // 0 none, 1 finished, 2 DNF, 3 DNS, 4 DSQ
    qint32 Course = 0;        // 0 = course 1 (left), 1 = course 2 (right)
    qint32 Start = 0;         // time of day in ms, 0 = none
    qint32 Finish = 0;        // time of day in ms, 0 = none
    qint32 AssignedStart = 0; // scheduled start, time of day in ms, 0 = none
    qint32 SystemStart = 0;   // PC time of day in ms at the start
    OneBased<qint32, 10> Int; // intermediate times of day in ms, 0 = none
    OneBased<qint32, 3> StartOfSpeed;
    OneBased<qint32, 3> EndOfSpeed;
    OneBased<qint64, 3> MicroStartOfSpeed; // microseconds (timers with six decimals)
    OneBased<qint64, 3> MicroEndOfSpeed;
    qint32 Penalty = 0; // ms, added to the run's result
    bool operator==(const TimeType&) const = default;
};

// A competitor's runs, indexed from 0; entry k (counted from 1) is element k - 1.
using TimeArrayType = QVector<TimeType>;

struct TeamScoreType {
    qint32 Score = 0;
    qint32 TeamTotal = 0;
    qint32 TeamRank = 0;
    bool Run1Counts = false;
    bool Run2Counts = false;
    qint32 NumUsed = 0;
    qint32 USCSAPlacePoints = 0;
    qint32 RankInTeam = 0;
    bool operator==(const TeamScoreType&) const = default;
};

struct CompType {
    QString Bib;
    QString FirstName;
    QString LastName;
    QChar Initial; // 0 = none
    AddressType AddressData;
    QString Gender;
    QString Distance;
    QString Birthdate;
    QString Member;
    qint32 Age = 0;
    QString Class;
    QString Team;
    OneBased<QString, 6> Custom;
    qint32 NumIntermediates = 0;
    TimeArrayType Times;
    TeamScoreType TeamScore;
    qint32 ChangeSeq = 0;
    qint64 ChangeStamp = 0;
    qint32 LeaderPicked = 0;
    qint32 USSAPlace = 0;
    qint32 USSATeamTotal = 0;
    qint32 USSATeamRank = 0;
    bool USSACounted = false;
    QString BVSent;
    QString BVCompRecord;
    QString BVRSent;
    QString BVResultRecord;
    QString BVID;
    QString BVLoginName;
    qint32 BVLoginID = 0;
    bool operator==(const CompType&) const = default;
};

struct NotesType {
    OneBased<QString, 5> Page;
    qint32 CurrentPage = 0; // counted from 0; -1 = none
    bool operator==(const NotesType&) const = default;
};

struct IntermediatesDataType {
    qint32 NumIntermediates = 0;              // 0..6
    OneBased<qint32, 10> IntermediateMinTime; // whole seconds from the start, 0 = none
    qint32 NumST = 0;                         // 0..3
    qint32 STDistanceUnits = 0;               // 0 feet, 1 metres
    qint32 STSpeedUnits = 0;                  // 0 mph, 1 km/h
    OneBased<qint32, 3> STLength;             // hundredths of the distance unit
    OneBased<QString, 3> STDescription;
    OneBased<qint32, 3> STMinTime; // whole seconds
    OneBased<qint32, 3> STMinSpeed;
    OneBased<qint32, 3> STMaxSpeed;
    bool operator==(const IntermediatesDataType&) const = default;
};

using CompListType = OneBased<CompType, MaxCompSlots>;

struct RaceType {
    CompListType Comp;
    qint32 NumComps = 0;
    CompListType HiddenComp;
    qint32 NumHiddenComps = 0;
    QString USCSARaceCode;
    QString USCSARaceType;
    NotesType Notes;
    IntermediatesDataType Intermediates;
    bool RTSendRace = false;
    qint32 RTRaceID = 0;
    QString RTRaceIDtwo;
    QString BVRaceSent;
    QString BVOnCourseSent;
    QString BVPendingDelete;
};

// The open race. Large: lives for the whole run, never copied.
extern RaceType& Race;
extern qint32 ChangeSequence;
// The stamp of the latest change to any competitor (MarkCompetitorChanged). Who follows it: the competitor grid
// (rows and places are drawn again when it moves), the backup (a backup is written only when it differs from
// LastBackupStamp), the single and dual course screens' results (recomputed when it moves) and the save while
// a timing screen shows (TimingSave: written within a second of a move). The live results do not follow it
// (each competitor's built record is compared with the one sent), nor does the periodic automatic save (it runs
// every SecondsPerSave whatever changed).
extern qint64 LastChangeStamp;

// ---- Competitor list accessors ----

// True and the slot when a competitor has that bib (case-insensitive for a..z, never trimmed).
bool FindCompetitor(const QString& bib, int& index);
// The slot of the found or newly added competitor; index 0 when nothing was added.
void FindOrAddCompetitor(const QString& bib, int& index);
// True when the bib is a forerunner's (its first character "F" or "f").
bool IsForerunnerBib(const QString& bib);
// The slot a new forerunner takes (the first empty one from 5050 downwards); 0 when all 50 are taken.
int FreeForerunnerSlot();
QString CompetitorName(const CompType& comp);
QString ShortCompetitorName(const CompType& comp, int maxLength);
QString CityStateText(const AddressType& address);
void ClearCompetitorTimes(CompType& comp);
void BlankCompetitor(CompType& comp);
// Appends a zero-filled run; returns its entry number (the new count).
int AddTimeEntry(CompType& comp);
int TimeEntryCount(const CompType& comp);
int RunEntryCount(const CompType& comp, int course);
int CourseRunEntryIndex(const CompType& comp, int course, int k);
// The run's number on its own course; entry counted from 0.
int EntryRunNumber(const CompType& comp, int entry);
void ClearTimeEntry(TimeType& run);
bool TimeEntryIsEmpty(const TimeType& run);
qint64 PerformanceCounterNow();
// Notes a change to the competitor: its first change number and its stamp, and LastChangeStamp (see there for
// who follows it). Every routine that changes a competitor's data calls it.
void MarkCompetitorChanged(CompType& comp);
void MarkCompetitorsChanged(CompListType& list, int first, int last);
void SwapCompetitors(CompListType& list, int i, int j);
void HideCompetitor(RaceType& race, int index);
void ExposeCompetitor(RaceType& race, int hiddenIndex);
void ExposeAllCompetitors(RaceType& race);
bool ClassesAreGrouped(const CompListType& list, int first, int last);
int CountTeamMembers(const CompListType& list, const QString& team);
void ClearRace(RaceType& race);
void ResetUploadIds(RaceType& race);
void ShowIntermediateSettings(const IntermediatesDataType& settings);
void ClearTeamScoreRecord(TeamScoreType& record);

// ---- Transfer to and from the windows' controls, as plain values ----

// The controls of the main window's intermediates page: combo boxes by item index, edits by text.
struct IntermediateSettingsFields {
    int NumIntermediatesCombo = -1;
    int NumSTCombo = -1;
    int STDistanceUnitsCombo = -1;
    int STSpeedUnitsCombo = -1;
    OneBased<QString, 3> STLengthEdit;
    OneBased<QString, 3> STDescriptionEdit;
};
// Puts the settings into the fields; a combo whose value is out of its range keeps what it showed.
void IntermediateSettingsToFields(const IntermediatesDataType& settings, IntermediateSettingsFields& fields);

// The notes window's five memos and its selected page (counted from 0; -1 = none).
struct NotesFormFields {
    OneBased<QString, 5> Memo;
    int PageIndex = -1;
};
constexpr int NotesPageCount = 5;
// The window then puts the caret at the end of Memo1 and refreshes its tab captions.
void NotesToForm(const NotesType& notes, NotesFormFields& fields);
void NotesFromForm(NotesType& notes, const NotesFormFields& fields);

// The competitor editor's controls, as texts, plus its working copies.
struct EditCompFields {
    QString OriginalBib;
    QString BibEdit;
    QString LastNameEdit;
    QString FirstNameEdit;
    QString InitialEdit;
    QString AddressEdit;
    QString ZipEdit;
    QString CityEdit;
    QString StateCombo;
    QString CountryCombo;
    QString EMailEdit;
    QString GenderCombo;
    QString DistanceCombo;
    QString MemberEdit;
    QString BirthdateEdit;
    QString AgeEdit;
    QString ClassCombo;
    QString TeamCombo;
    OneBased<QString, 6> CustomEdit; // Custom1Edit..Custom6Edit
    QString IntermediatesComboBox;   // the box's text: one of IntermediatesComboItems()
    TimeArrayType TimeData;          // the editor's working copy of the runs
    QString BVIDEdit;
    qint32 BVLoginIDSave = 0;
};
// Fills the editor's fields from the competitor (the intermediates box keeps its text for a value beyond 0..10).
void CompetitorToEditor(const CompType& comp, EditCompFields& fields);
// Takes the editor's fields back into the competitor; the competitor is not marked changed here.
void CompetitorFromEditor(CompType& comp, const EditCompFields& fields);
// Takes back only what the operator changed in the editor: before holds the fields as the editor was filled,
// after as it was closed. A change made to the competitor meanwhile (a finish recorded while the editor was
// open) is kept; runs the timing added meanwhile stay after the editor's runs.
void CompetitorFromEditorChanges(CompType& comp, const EditCompFields& before, const EditCompFields& after);

// Results, places and result texts of the race record.
#include "race/GeneralLibResults.h"
