#pragma once
// What the race header makes the program show: the course captions, which timing entries are usable,
// which options suit the race type, which optional fields the competitor editor and block edit show,
// and the captions of the sort menu. A plain function of the header model, so the main window, the
// competitor editor, block edit and the competitor grid all apply the same answer.

#include "race/RaceHeader.h"

#include <QString>
#include <QStringList>
#include <array>

// One optional field of the competitor editor and block edit.
enum class OptionalField {
    Address,
    City,
    State,
    Zip,
    Country,
    EMail,
    Member,
    Gender,
    Distance,
    Birthdate,
    Age,
    Custom1,
    Custom2,
    Custom3,
    Custom4,
    Custom5,
    Custom6,
    Class,
    Team,
};
constexpr int OptionalFieldCount = 19;

// Where the live-results "Click here" labels sit.
enum class BVLabelPlace { Hidden, BelowSingleCourseOptions, BelowDualCourseOptions };

struct HeaderView {
    // Course captions and the two run-sort entries.
    QString Course1Label;
    QString Course2Label;
    QString SortByRun1Option;
    QString SortByRun2Option;
    bool CourseEditsVisible = false; // Course1Edit, Course2Edit, SwapCourseColorsButton

    // Timing menu.
    bool SingleCourseTiming1Enabled = false;
    bool DualCourseTiming1Enabled = false;
    bool XCTiming1Enabled = false;
    bool DualrollingDragRaceTiming1Visible = false;

    BVLabelPlace BVDisplayLabels = BVLabelPlace::Hidden;

    // XC/MTB/Running only: the Other-menu start-time entries, the default-intermediates box with its
    // label and help, and the same three controls of the competitor editor.
    bool XCControlsVisible = false;

    // Optional fields: shown in the competitor editor, block edit and the sort menu while ticked.
    std::array<bool, OptionalFieldCount> FieldVisible{};
    // The editor's custom-field labels (the caption texts as typed, shown while the field is used).
    std::array<QString, 6> EditorCustomLabel;
    // The sort menu's custom-field entries: the trimmed-non-empty caption, else "Custom1".."Custom6".
    std::array<QString, 6> SortByCustomCaption;
    // Block edit's assigned-start, start-time-of-day and intermediates controls (XC only).
    bool BlockEditXCVisible = false;

    // Sort menu: "Assigned Start Run1" visible, "Start Run 1" enabled (XC only).
    bool AssignedStartRun11Visible = false;
    bool StartRun11Enabled = false;

    // "Reports to Timer" entries of both print menus: only for a timer with a printer.
    bool ReportsToTimerEnabled = false;

    // Race-type options.
    bool CourseDescriptionsBoxVisible = false;
    bool SingleCourseOptionsRadioVisible = false;
    bool DualCourseOptionsRadioVisible = false;
    bool XCCourseOptionsRadioVisible = false; // never shown
    bool RanksByRunRadioVisible = false;
    QString RanksByRunRadioCaption;

    bool USCSAControlsVisible = false;   // the five collegiate-association controls
    bool CanoeSlalomVisible = false;     // the box and its help button
    bool RollingDragRaceVisible = false; // the box, its help button

    bool Visible(OptionalField field) const { return FieldVisible[std::size_t(field)]; }
    bool operator==(const HeaderView&) const = default;
};

// The view of a header. isPrintingTimer: the chosen timer has a printer.
HeaderView HeaderRulesFor(const RaceHeaderType& header, bool isPrintingTimer);

// The two timing entries after a click on the rolling drag race box, until the header is applied again:
// the drag race entry shows exactly while the box is visible and ticked, Dual Course Timing is usable
// exactly while it is not ticked.
void ApplyRollingDragRaceClick(HeaderView& view, const RaceHeaderType& header);

// The port list of the timer set-up window's boxes from the serial-port names the system reports:
// "none" first, then each name's number after its first three characters ("COM3" gives "3")
// when that is a number above 0; other names are skipped.
QStringList SerialPortItems(const QStringList& portNames);

// The competitor-count text of the status bar (XC/MTB/Running counts by the status of the first run).
QString CompetitorCountText(bool xcRace);
