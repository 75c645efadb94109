/*
 * Applies the knock-on effects of a changed team-scoring or USCSA option to the shared RaceHeader,
 * then emits Events() signals for some of these changes. Each handler reads the new value from the
 * header, so the caller must store it there first. Switching USCSA on runs through the two
 * team-scoring handlers as well, and its result tells the caller whether the switch was accepted.
 */
#include "race/HeaderHandlers.h"

#include "platform/Dialogs.h"
#include "race/GeneralLib.h"
#include "race/PointsData.h"
#include "race/RaceEvents.h"
#include "race/RaceHeader.h"

namespace {

// Positions in TeamScoringMethodItems(), counted from 0, so reordering that list means changing
// these numbers too.
constexpr int MichiganMethod = 1;
constexpr int MinnesotaMethod = 2;
constexpr int USCSAMethod = 4;
constexpr int MaineMethod = 11;

void SetStuffBasedOnHeaderNow() {
    emit Events().HeaderOptionsChanged();
}

const QString USCSAConfirmText = QStringLiteral(
    "This will set the following:\r\r - Single Course\r - Combined\r - Overall Places\r - Optional Field "
    "'Member#' set\r - USCSA Team Scoring (see note on Team Scoring for further info)\r - Custom1 set for "
    "Seed\r\rAnd the software will have the following changes:\r\r - On the Edit Competitor screen Class may "
    "only be set from the\r   dropdown as 'A',  'B', 'Individual' or 'Unscored/Guest'.\r - If 'Unscored/Guest' "
    "is selected the Team field must be blank.\r - A button will be available on the Competitors Tab to send "
    "Race\r   Results to USCSA. Before doing this the data is verified to meet\r   Class/Team rules listed "
    "above.\r\rContinue?");

} // namespace

void TeamScoringMethodChanged(HandlerMode mode) {
    RaceHeaderType& h = RaceHeader;
    const int method = TeamScoringMethodIndex();
    if ((method == MichiganMethod || method == MinnesotaMethod) && mode == HandlerMode::Interactive)
        h.RankByClassRadio = RankWithinClass;
    if (method == MaineMethod) {
        h.TeamScoreTotalAverageCombo = QStringLiteral("Total Points  (see below)");
        h.TeamScoreNumCompsCombo = QStringLiteral("4");
        h.PointsSystemButtonEnabled = true;
        SetPointsFromAValue(200);
    }
    emit Events().TeamScoringMethodChanged();
}

void TeamScoreTotalAverageChanged() {
    RaceHeader.PointsSystemButtonEnabled = RaceHeader.TeamScoreTotalAverageCombo.contains(QLatin1String("Point"));
}

void TeamScoringCheckBoxChanged() {
    RaceHeaderType& h = RaceHeader;
    // The signal goes out only when the ranking really changes here.
    if (h.TeamScoringCheckBox && TeamScoringMethodIndex() == USCSAMethod && h.RankByClassRadio == RankWithinClass) {
        h.RankByClassRadio = RankOverall;
        SetStuffBasedOnHeaderNow();
    }
    h.TeamScoreOptionsEnabled = h.TeamScoringCheckBox;
    h.PointsSystemButtonEnabled =
        h.TeamScoringCheckBox && h.TeamScoreTotalAverageCombo.contains(QLatin1String("Point"));
}

bool USCSACheckBoxChanged(HandlerMode mode) {
    RaceHeaderType& h = RaceHeader;
    if (!h.USCSACheckBox) {
        emit Events().USCSAEventChanged(false);
        SetStuffBasedOnHeaderNow();
        return true;
    }
    // The question comes before any other header field is written, so a refusal only has to clear
    // the box.
    if (mode == HandlerMode::Interactive && MessageDlg(USCSAConfirmText, mtConfirmation, mbOKCancel) != mrOk) {
        h.USCSACheckBox = false;
        emit Events().USCSAEventChanged(false);
        return false;
    }
    h.RaceTypeRadio = RaceTypeSingleCourse;
    h.RankByClassRadio = RankOverall;
    SetStuffBasedOnHeaderNow();
    h.MemberUsed = true;
    // The old state is kept because the handler should run only on a change from off to on.
    // Ranking is already overall by then, so that call emits no second HeaderOptionsChanged.
    const bool teamScoringWasOn = h.TeamScoringCheckBox;
    h.TeamScoringCheckBox = true;
    if (!teamScoringWasOn)
        TeamScoringCheckBoxChanged();
    h.TeamScoringMethodCombo = TeamScoringMethodItems().at(USCSAMethod);
    // With the method now at index 4, neither the ranking nor the points branch applies, and the
    // call only emits its signal.
    TeamScoringMethodChanged(mode);
    h.ClassUsed = true;
    h.TeamUsed = true;
    h.Custom1Used = true;
    // Only Custom1 stays in use; fields 2 to 6 lose both their flag and their label.
    for (int n = 2; n <= 6; ++n)
        h.CustomUsed(n) = false;
    h.Custom1Edit = QStringLiteral("Seed");
    for (int n = 2; n <= 6; ++n)
        h.CustomEdit(n).clear();
    emit Events().USCSAEventChanged(true);
    return true;
}
