#pragma once
// The race header and options: race name and date, header lines, race type, course names, optional fields,
// name format, ranking and final-result options, team scoring, the collegiate association's fields and the
// live-results fields. The main window's header page shows these values and writes every change straight back
// here; results, files and reports read this model, never a widget. Each field is named after the control that
// shows it: radio groups and pick lists by item index, edits and free combo boxes by text, check boxes as bools.

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

// The item indices of the header's race type and result options (the radio groups' items listed below), as the
// race file stores them.
// RaceTypeRadio:
constexpr int RaceTypeSingleCourse = 0;
constexpr int RaceTypeDualCourse = 1;
constexpr int RaceTypeXC = 2; // XC/MTB/Running
// SingleCourseOptionsRadio: the final result of a single course race.
constexpr int SingleFinalNone = 0;
constexpr int SingleFinalCombinedFirst2 = 1; // combined of 2 runs (first 2 if more than 2)
constexpr int SingleFinalBestOfFirst2 = 2;   // best of 2 runs (first 2)
constexpr int SingleFinalBestOfAll = 3;      // best out of all runs
constexpr int SingleFinalCombinedBest2 = 4;  // 4..9: combined (even) or average (odd) of the best 2, 3 or 4
constexpr int SingleFinalAverageBest2 = 5;
constexpr int SingleFinalCombinedBest3 = 6;
constexpr int SingleFinalAverageBest3 = 7;
constexpr int SingleFinalCombinedBest4 = 8;
constexpr int SingleFinalAverageBest4 = 9;
constexpr int SingleFinalBestPairs = 10; // best of runs 1 and 2 + best of runs 3 and 4
// DualCourseOptionsRadio: the final result of a dual course race.
constexpr int DualFinalNone = 0;
constexpr int DualFinalCombinedFirstEach = 1;   // combined of the first run on each course
constexpr int DualFinalCombinedBestEach = 2;    // combined of the best run on each course
constexpr int DualFinalCombinedBest2Each = 3;   // combined of the best 2 on each course
constexpr int DualFinalBestEither = 4;          // best result from either course
constexpr int DualFinalCombinedBest2Either = 5; // combined of the best 2 on either course
// XCCourseOptionsRadio: the final result of an XC/MTB/Running race.
constexpr int XCFinalNone = 0;
constexpr int XCFinalCombinedFirst2 = 1;
constexpr int XCFinalBestOfFirst2 = 2;
constexpr int XCFinalCombinedFirst3 = 3;
// RanksByRunRadio, RankByClassRadio, NameFormatRadio.
constexpr int RanksWithinEachRun = 0;
constexpr int RanksAcrossAllRuns = 1;
constexpr int RankOverall = 0;
constexpr int RankWithinClass = 1;
constexpr int NameFormatFirstLast = 0;
constexpr int NameFormatLastFirst = 1;

struct RaceHeaderType {
    // ---- File and live-results identity ----
    QString FileNameLabel;                       // full path of the race file
    QString RTCountryCombo;                      // "Country*", at most 15 characters
    QString RTStateCombo;                        // "State/Province*", at most 30 characters
    QString BVResortEdit;                        // "Ski Area Name*", at most 60 characters
    QDate RaceDatePicker = QDate::currentDate(); // "Race Date*" (today until a race sets it)
    double StartTimePicker = 0.5;                // "Start Time*": fraction of a day (0.5 = 12:00:00)

    // ---- Header lines ----
    QString HeaderLine1; // race name, at most 80 characters
    QString HeaderLine2;
    QString HeaderLine3;

    // ---- Race type and result options (item indices) ----
    int RaceTypeRadio = RaceTypeDualCourse;
    int SingleCourseOptionsRadio = SingleFinalCombinedFirst2;
    int DualCourseOptionsRadio = DualFinalCombinedFirstEach;
    int XCCourseOptionsRadio = XCFinalNone; // never shown
    int RanksByRunRadio = RanksWithinEachRun;
    int RankByClassRadio = RankOverall;
    int NameFormatRadio = NameFormatFirstLast; // "First Last" or "Last First"
    bool CanoeSlalomCheckBox = false;
    bool RollingDragRaceCheckBox = false;
    int IntermediatesComboBox = 0; // default intermediates of XC competitors: item 0..10, -1 = no item

    // ---- Course descriptions ----
    QString Course1Edit = QStringLiteral("Red");
    QString Course2Edit = QStringLiteral("Blue");

    // ---- Optional fields used in the competitor editor ----
    bool ClassUsed = true;
    bool TeamUsed = true;
    bool AddressUsed = false;
    bool CityUsed = false;
    bool StateUsed = false;
    bool ZipUsed = false;
    bool CountryUsed = false;
    bool EMailUsed = false;
    bool AgeUsed = false;
    bool GenderUsed = false;
    bool DistanceUsed = false;
    bool BirthdateUsed = false;
    bool MemberUsed = false;
    bool Custom1Used = false;
    bool Custom2Used = false;
    bool Custom3Used = false;
    bool Custom4Used = false;
    bool Custom5Used = false;
    bool Custom6Used = false;
    // Captions of the six custom fields, at most 20 characters each.
    QString Custom1Edit;
    QString Custom2Edit;
    QString Custom3Edit;
    QString Custom4Edit;
    QString Custom5Edit;
    QString Custom6Edit;

    // ---- Options stored in the settings file ----
    bool AutoPrintCheckBox = false;   // print the timing log as each page is full
    bool AutoAssignBibButton = false; // put bibs in the start automatically while timing

    // ---- Collegiate association ----
    bool USCSACheckBox = false;
    bool USCSAShowNumCheckBox = false; // member number in the Hometown column

    // ---- Team scoring ----
    bool TeamScoringCheckBox = false;
    QString TeamScoringMethodCombo = QStringLiteral("User Defined Team Scoring");
    QString TeamScoreTotalAverageCombo = QStringLiteral("Total Time");
    QString TeamScoreNumCompsCombo = QStringLiteral("2");
    bool TeamScoreIncludeCheckBox = false;
    QString TeamScoreAtLeastCompsCombo = QStringLiteral("1");
    QString TeamScoreClassOptionCombo = QStringLiteral("begins with");
    QString TeamScoreMatchEdit;
    bool TeamScoreInclude2CheckBox = false;
    QString TeamScoreAtLeastComps2Combo = QStringLiteral("1");
    QString TeamScoreClassOption2Combo = QStringLiteral("begins with");
    QString TeamScoreMatch2Edit;
    // The team-scoring option controls and their labels (Label10..Label16) are enabled.
    bool TeamScoreOptionsEnabled = false;
    bool PointsSystemButtonEnabled = false; // "Points System" button

    // ---- Live results ----
    bool BVSendDataCheckbox = true; // "Register Race with ..."
    bool BVSuspendSending = false;
    QString BVLeftLogoCombo;
    QString BVRightLogoCombo;
    QString BVTeamColumnCombo;
    QString BVClassColumnCombo;
    QString BVPasswordEdit; // live-results account password (held in memory only)

    // Custom field n (1..6): its "used" box and its caption. A bad n throws std::out_of_range.
    bool& CustomUsed(int n);
    bool CustomUsed(int n) const;
    QString& CustomEdit(int n);
    const QString& CustomEdit(int n) const;
    bool operator==(const RaceHeaderType&) const = default;
};

extern RaceHeaderType RaceHeader;

// Called after a routine of the core changes the header (reset, file read, handler side effects):
// emits Events().HeaderChanged, on which the main window refreshes its header controls.
void NotifyRaceHeaderChanged();

// The header values that emptying the race resets, then the change notification.
void ResetRaceHeader();

// Course names as shown everywhere: "Run 1"/"Run 2" for single course and XC/MTB/Running races,
// the course description texts otherwise.
QString Course1Name();
QString Course2Name();

// The start time as whole seconds since midnight (rounded), and back.
int StartTimeSeconds();
void SetStartTimeSeconds(int seconds);

// Item lists of the header's radio groups and pick lists, in their order.
const QStringList& RaceTypeItems();
const QStringList& SingleCourseOptionsItems();
const QStringList& DualCourseOptionsItems();
const QStringList& XCCourseOptionsItems();
const QStringList& RanksByRunItems();
const QStringList& RankByClassItems();
const QStringList& NameFormatItems();
const QStringList& IntermediatesComboItems(); // "No Intermediates", "1 Intermediate" .. "10 Intermediates"
const QStringList& TeamScoringMethodItems();
const QStringList& TeamScoreTotalAverageItems();
const QStringList& TeamScoreNumCompsItems();     // "2".."30", "ALL"
const QStringList& TeamScoreAtLeastCompsItems(); // "1".."30"
const QStringList& TeamScoreClassOptionItems();
// Position of the team-scoring method's text in its list, -1 when it is not there.
int TeamScoringMethodIndex();
