/*
 * Works out from the race header alone what the rest of the window may show, and builds the texts
 * that depend on it. HeaderRulesFor starts from a HeaderView whose defaults hide or disable
 * everything, then fills it from the race type and the ticked boxes. ApplyRollingDragRaceClick
 * later adjusts two entries of such a view, so it needs one that HeaderRulesFor has filled. The
 * two text helpers at the end stand apart from the view: one turns port names into list items, the
 * other counts the competitors and results held in Race.
 */
#include "mainwindow/HeaderRules.h"

#include "race/GeneralLib.h"
#include "race/Lib.h"

#include <utility>

namespace {
// The enum value itself is the index, so OptionalFieldCount must stay equal to the number of
// OptionalField members, or this writes past the array.
void SetField(HeaderView& view, OptionalField field, bool visible) {
    view.FieldVisible[std::size_t(field)] = visible;
}
} // namespace

HeaderView HeaderRulesFor(const RaceHeaderType& header, bool isPrintingTimer) {
    HeaderView view;
    const int raceType = header.RaceTypeRadio;
    // Both of these types count runs instead of courses. Any other race type value takes the
    // left/right branch below.
    const bool runsRace = raceType == RaceTypeSingleCourse || raceType == RaceTypeXC;

    // Course captions and which course timing is usable.
    if (runsRace) {
        view.Course1Label = QStringLiteral("Run 1");
        view.Course2Label = QStringLiteral("Run 2");
        view.SortByRun1Option = QStringLiteral("Run &1");
        view.SortByRun2Option = QStringLiteral("Run &2");
        view.CourseEditsVisible = false;
        view.SingleCourseTiming1Enabled = raceType == RaceTypeSingleCourse;
        view.DualCourseTiming1Enabled = false;
    } else {
        view.Course1Label = QStringLiteral("Left Course");
        view.Course2Label = QStringLiteral("Right Course");
        // The sort entries follow the course names in the header: a Course1Edit of "Red" gives
        // "Red Course". The labels above stay "Left Course" and "Right Course" because they
        // caption the boxes where those names are typed.
        view.SortByRun1Option = header.Course1Edit + QStringLiteral(" Course");
        view.SortByRun2Option = header.Course2Edit + QStringLiteral(" Course");
        view.CourseEditsVisible = true;
        view.SingleCourseTiming1Enabled = false;
        view.DualCourseTiming1Enabled = !header.RollingDragRaceCheckBox;
    }

    // XC and any unknown race type match neither test and keep the default, Hidden.
    if (raceType == RaceTypeSingleCourse)
        view.BVDisplayLabels = BVLabelPlace::BelowSingleCourseOptions;
    else if (raceType == RaceTypeDualCourse)
        view.BVDisplayLabels = BVLabelPlace::BelowDualCourseOptions;

    const bool xc = raceType == RaceTypeXC;
    view.XCTiming1Enabled = xc;
    view.XCControlsVisible = xc;

    SetField(view, OptionalField::Address, header.AddressUsed);
    SetField(view, OptionalField::City, header.CityUsed);
    SetField(view, OptionalField::State, header.StateUsed);
    SetField(view, OptionalField::Zip, header.ZipUsed);
    SetField(view, OptionalField::Country, header.CountryUsed);
    SetField(view, OptionalField::EMail, header.EMailUsed);
    SetField(view, OptionalField::Member, header.MemberUsed);
    SetField(view, OptionalField::Gender, header.GenderUsed);
    SetField(view, OptionalField::Distance, header.DistanceUsed);
    SetField(view, OptionalField::Birthdate, header.BirthdateUsed);
    SetField(view, OptionalField::Age, header.AgeUsed);
    SetField(view, OptionalField::Class, header.ClassUsed);
    SetField(view, OptionalField::Team, header.TeamUsed);
    for (int n = 1; n <= 6; ++n) {
        // The enum arithmetic relies on Custom1 to Custom6 being consecutive: Custom1 has the
        // value 11, so n = 3 gives 11 + 3 - 1 = 13, which is Custom3.
        SetField(view, OptionalField(int(OptionalField::Custom1) + n - 1), header.CustomUsed(n));
        const QString& caption = header.CustomEdit(n);
        // The editor's label takes the caption only while the field is used; otherwise it keeps its own.
        if (header.CustomUsed(n))
            view.EditorCustomLabel[std::size_t(n - 1)] = caption;
        // A caption of blanks counts as none, so for n = 2 the menu shows "Custom2". Trimming
        // serves only the test: a caption with text in it is shown with its spaces.
        view.SortByCustomCaption[std::size_t(n - 1)] =
            caption.trimmed().isEmpty() ? QStringLiteral("Custom") + QString::number(n) : caption;
    }
    view.BlockEditXCVisible = xc;

    view.AssignedStartRun11Visible = xc;
    view.StartRun11Enabled = xc;

    view.ReportsToTimerEnabled = isPrintingTimer;

    view.CourseDescriptionsBoxVisible = raceType == RaceTypeDualCourse;
    view.SingleCourseOptionsRadioVisible = raceType == RaceTypeSingleCourse;
    view.DualCourseOptionsRadioVisible = raceType == RaceTypeDualCourse;
    view.XCCourseOptionsRadioVisible = false;
    view.RanksByRunRadioVisible = !xc;
    view.RanksByRunRadioCaption =
        raceType == RaceTypeSingleCourse ? QString() : QStringLiteral("Within each course... ");

    view.USCSAControlsVisible = header.USCSACheckBox;
    view.CanoeSlalomVisible = xc;
    view.RollingDragRaceVisible = raceType == RaceTypeDualCourse;
    // Here the entry depends on the race type only. The tick is taken into account by
    // ApplyRollingDragRaceClick, whose result lasts until the view is worked out again.
    view.DualrollingDragRaceTiming1Visible = raceType == RaceTypeDualCourse;
    return view;
}

void ApplyRollingDragRaceClick(HeaderView& view, const RaceHeaderType& header) {
    view.DualrollingDragRaceTiming1Visible = view.RollingDragRaceVisible && header.RollingDragRaceCheckBox;
    view.DualCourseTiming1Enabled = !header.RollingDragRaceCheckBox;
}

// The items keep the order of portNames and are neither sorted nor freed of duplicates: COM10
// followed by COM3 gives "none", "10", "3".
QStringList SerialPortItems(const QStringList& portNames) {
    QStringList items{QStringLiteral("none")};
    for (const QString& name : portNames) {
        const qint32 number = StrToIntSafe(name.mid(3));
        if (number > 0)
            items.append(QString::number(number));
    }
    return items;
}

QString CompetitorCountText(bool xcRace) {
    const int count = Race.NumComps;
    const QString competitors = QString::number(count) + Pluralize(QStringLiteral(" Competitor"), count);
    if (xcRace) {
        int notStarted = 0, withTime = 0, dnf = 0, dsq = 0;
        // Competitors are numbered from 1 to NumComps, so the list needs at least NumComps + 1
        // elements.
        for (int i = 1; i <= count; ++i) {
            const CompType& comp = std::as_const(Race.Comp)[i];
            // Only the first run decides. A competitor without any run counts as not started, and
            // first() may not be called on an empty list.
            const qint32 status = comp.Times.isEmpty() ? StatusNone : comp.Times.first().Status;
            switch (status) {
            case StatusNone:
            case StatusDNS:
                ++notStarted;
                break;
            case StatusFinished:
                ++withTime;
                break;
            case StatusDNF:
                ++dnf;
                break;
            case StatusDSQ:
                ++dsq;
                break;
            // Other statuses are in the competitor total but in none of the four groups, so the
            // groups can add up to less than the total.
            default:
                break;
            }
        }
        return competitors + ",  " + QString::number(notStarted) + " haven't started" + ",  " + QString::number(dnf) +
               Pluralize(QStringLiteral(" DNF"), dnf) + ",  " + QString::number(dsq) +
               Pluralize(QStringLiteral(" DSQ"), dsq) + ",  " + QString::number(withTime) + " with a time";
    }
    int results = 0;
    // Read through a const view: a loop over the list's own arrays would make each shared one copy itself.
    const CompListType& comps = std::as_const(Race.Comp);
    // Each run with a status counts, not each competitor: two competitors with 3 runs and 0 runs
    // give 3 results.
    for (int i = 1; i <= count; ++i)
        for (const TimeType& run : comps[i].Times)
            if (run.Status != StatusNone)
                ++results;
    return competitors + ",    " + QString::number(results) + Pluralize(QStringLiteral(" Result"), results);
}
