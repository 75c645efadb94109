/*
 * Holds the race's one header model with numbered access to its custom fields, its reset, the
 * displayed course names, the start time in seconds and the pick lists' texts. Radio fields store
 * an item's index while the team-scoring combos store its text, so the order of the former and the
 * wording of the latter must stay stable. Callers write fields directly; of the routines here that
 * change the header, only ResetRaceHeader sends the change notice.
 */
#include "race/RaceHeader.h"

#include "race/RaceEvents.h"

#include <cmath>
#include <stdexcept>

RaceHeaderType RaceHeader;

namespace {

// The six custom fields' boxes and captions, in order.
constexpr bool RaceHeaderType::*CustomUsedFields[] = {&RaceHeaderType::Custom1Used, &RaceHeaderType::Custom2Used,
                                                      &RaceHeaderType::Custom3Used, &RaceHeaderType::Custom4Used,
                                                      &RaceHeaderType::Custom5Used, &RaceHeaderType::Custom6Used};
// Entry n - 1 belongs to custom field n, in step with CustomUsedFields; a swapped entry would pair
// a box with another field's caption.
constexpr QString RaceHeaderType::*CustomEditFields[] = {&RaceHeaderType::Custom1Edit, &RaceHeaderType::Custom2Edit,
                                                         &RaceHeaderType::Custom3Edit, &RaceHeaderType::Custom4Edit,
                                                         &RaceHeaderType::Custom5Edit, &RaceHeaderType::Custom6Edit};

// Turns 1..6 into an array index 0..5 and throws before the array is read, so 0 and 7 never reach
// it.
int CustomFieldIndex(int n) {
    if (n < 1 || n > 6)
        throw std::out_of_range("custom field " + std::to_string(n) + " outside 1..6");
    return n - 1;
}

QStringList NumberItems(int first, int last) {
    QStringList items;
    for (int i = first; i <= last; ++i)
        items << QString::number(i);
    return items;
}

} // namespace

bool& RaceHeaderType::CustomUsed(int n) {
    return this->*CustomUsedFields[CustomFieldIndex(n)];
}
bool RaceHeaderType::CustomUsed(int n) const {
    return this->*CustomUsedFields[CustomFieldIndex(n)];
}
QString& RaceHeaderType::CustomEdit(int n) {
    return this->*CustomEditFields[CustomFieldIndex(n)];
}
const QString& RaceHeaderType::CustomEdit(int n) const {
    return this->*CustomEditFields[CustomFieldIndex(n)];
}

void NotifyRaceHeaderChanged() {
    emit Events().HeaderChanged();
}

// Resets only the fields listed: the race date, the course descriptions, the name format and the
// team-scoring method, among others, keep their values. The address to age boxes come out on,
// while a fresh RaceHeaderType has them off. The notice comes last, because connected windows read
// the header before the emit returns.
void ResetRaceHeader() {
    RaceHeaderType& h = RaceHeader;
    h.FileNameLabel.clear();
    h.RaceTypeRadio = RaceTypeDualCourse;
    h.SingleCourseOptionsRadio = SingleFinalCombinedFirst2;
    h.DualCourseOptionsRadio = DualFinalCombinedFirstEach;
    h.XCCourseOptionsRadio = XCFinalNone;
    h.RanksByRunRadio = RanksWithinEachRun;
    h.USCSACheckBox = false;
    h.HeaderLine1.clear();
    h.HeaderLine2.clear();
    h.HeaderLine3.clear();
    h.ClassUsed = true;
    h.TeamUsed = true;
    h.AddressUsed = true;
    h.CityUsed = true;
    h.StateUsed = true;
    h.ZipUsed = true;
    h.CountryUsed = true;
    h.EMailUsed = true;
    h.AgeUsed = true;
    for (int n = 1; n <= 6; ++n) {
        h.CustomUsed(n) = false;
        h.CustomEdit(n).clear();
    }
    h.TeamScoringCheckBox = false;
    // These combos hold texts, so they take the first item's wording: "Total Time", "2", "1" and
    // "begins with".
    h.TeamScoreTotalAverageCombo = TeamScoreTotalAverageItems().first();
    h.TeamScoreNumCompsCombo = TeamScoreNumCompsItems().first();
    h.TeamScoreAtLeastCompsCombo = TeamScoreAtLeastCompsItems().first();
    h.TeamScoreClassOptionCombo = TeamScoreClassOptionItems().first();
    h.TeamScoreAtLeastComps2Combo = TeamScoreAtLeastCompsItems().first();
    h.TeamScoreClassOption2Combo = TeamScoreClassOptionItems().first();
    h.TeamScoreIncludeCheckBox = false;
    h.TeamScoreInclude2CheckBox = false;
    h.TeamScoreMatchEdit.clear();
    h.TeamScoreMatch2Edit.clear();
    h.TeamScoreOptionsEnabled = false;
    h.StartTimePicker = 0.5;
    h.BVSendDataCheckbox = true;
    h.BVSuspendSending = false;
    NotifyRaceHeaderChanged();
}

// Course1Edit keeps its text while a single course or XC race shows "Run 1", so switching back to
// a dual course brings it back.
QString Course1Name() {
    if (RaceHeader.RaceTypeRadio == RaceTypeSingleCourse || RaceHeader.RaceTypeRadio == RaceTypeXC)
        return QStringLiteral("Run 1");
    return RaceHeader.Course1Edit;
}

QString Course2Name() {
    if (RaceHeader.RaceTypeRadio == RaceTypeSingleCourse || RaceHeader.RaceTypeRadio == RaceTypeXC)
        return QStringLiteral("Run 2");
    return RaceHeader.Course2Edit;
}

int StartTimeSeconds() {
    // Drops whole days, so 1.25 and 0.25 both mean 06:00; floor makes -0.25 count as 0.75.
    double fraction = RaceHeader.StartTimePicker - std::floor(RaceHeader.StartTimePicker);
    // Rounded because a second stored as a fraction may come back slightly low: cutting could turn
    // 45000 into 44999.
    return int(std::lround(fraction * 86400.0));
}

// Replaces any whole-day part and sends no notice. The divisor must be a double: integer division
// would give 0 for every second of the day.
void SetStartTimeSeconds(int seconds) {
    RaceHeader.StartTimePicker = seconds / 86400.0;
}

const QStringList& RaceTypeItems() {
    static const QStringList items{"Single Course", "Dual Course", "XC/MTB/Running"};
    return items;
}

const QStringList& SingleCourseOptionsItems() {
    // Positions match the SingleFinal constants 0..10, so reordering would change what a stored
    // index means. Qt shows "&&" in a button's text as one ampersand; a single one would mark a
    // shortcut key.
    static const QStringList items{"none",
                                   "Combined of 2 runs (first 2 if more than 2)",
                                   "Best of 2 runs (first 2)",
                                   "Best out of all runs",
                                   "Combined of best 2",
                                   "Average of best 2",
                                   "Combined of best 3",
                                   "Average of best 3",
                                   "Combined of best 4",
                                   "Average of best 4",
                                   "Best of runs 1 && 2 + best of runs 3 && 4"};
    return items;
}

const QStringList& DualCourseOptionsItems() {
    static const QStringList items{"none",
                                   "Combined of first run on each course",
                                   "Combined of best run on each course",
                                   "Combined of best 2 on each course",
                                   "Best result from either course",
                                   "Combined of best 2 on either course"};
    return items;
}

const QStringList& XCCourseOptionsItems() {
    static const QStringList items{"none", "Combined of first 2 results", "Best of first 2 results",
                                   "Combined of first 3 results"};
    return items;
}

const QStringList& RanksByRunItems() {
    static const QStringList items{"Rank calculated within each run", "Rank calculated across all runs"};
    return items;
}

const QStringList& RankByClassItems() {
    static const QStringList items{"Overall Rank", "Rank by Class"};
    return items;
}

const QStringList& NameFormatItems() {
    static const QStringList items{"First Last", "Last First"};
    return items;
}

const QStringList& IntermediatesComboItems() {
    // The index is the number of intermediates; the loop starts at 2 because items 0 and 1 are
    // worded differently.
    static const QStringList items = [] {
        QStringList list{"No Intermediates", "1 Intermediate"};
        for (int i = 2; i <= 10; ++i)
            list << QString::number(i) + " Intermediates";
        return list;
    }();
    return items;
}

const QStringList& TeamScoringMethodItems() {
    // The header stores this wording, so rewording an item makes TeamScoringMethodIndex return -1
    // for a header holding the old text.
    static const QStringList items{"User Defined Team Scoring",
                                   "Michigan Team Scoring",
                                   "Minnesota Team Scoring",
                                   "Oregon Team Scoring (OISRA)",
                                   "USCSA Team Scoring",
                                   "REDOZU Scoring",
                                   "New Hampshire HS Scoring",
                                   "Colorado HS Scoring",
                                   "New York Sec. 2 Scoring",
                                   "MN Team Scoring #2",
                                   "U.S. Ski & Snowboard Team Scoring",
                                   "Maine HS Team Scoring"};
    return items;
}

const QStringList& TeamScoreTotalAverageItems() {
    static const QStringList items{"Total Time", "Average Time", "Total Points  (see below)",
                                   "Average Points  (see below)", "Lowest Total of Place"};
    return items;
}

const QStringList& TeamScoreNumCompsItems() {
    // Gives 30 items: "2" at position 0 to "30" at 28, then "ALL" at 29, which a reader must
    // handle before converting to a number.
    static const QStringList items = NumberItems(2, 30) << QStringLiteral("ALL");
    return items;
}

const QStringList& TeamScoreAtLeastCompsItems() {
    static const QStringList items = NumberItems(1, 30);
    return items;
}

const QStringList& TeamScoreClassOptionItems() {
    static const QStringList items{"begins with", "ends with", "is", "includes"};
    return items;
}

// Compares the whole text, letter case included: "USCSA Team Scoring" gives 4. Test for -1 before
// using the result as an index.
int TeamScoringMethodIndex() {
    return int(TeamScoringMethodItems().indexOf(RaceHeader.TeamScoringMethodCombo));
}
