/*
 * Builds the window that times two courses side by side and ties its buttons, menus and check
 * boxes to a DualCourseModel, which holds the lists and takes the impulses. The constructor builds
 * the controls before it attaches the first model, and the form owns whichever model it holds.
 * Showing the window tells the model which extra columns are wanted, opens it, lays the grids out
 * from its column count and headings, and starts the poll last. Afterwards a change of the check
 * boxes runs the same column layout again, while the poll timer stops for as long as a click menu
 * is open.
 */
#include "timing/DualCourse.h"

#include "platform/StringGrid.h"
#include "race/GeneralLib.h"
#include "timerinput/TimerConnection.h"
#include "timing/TimingFormParts.h"
#include "timing/TimingHost.h"
#include "timing/TimingOutputs.h"
#include "timing/TimingPopUp.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

TDualCourseForm* DualCourseForm = nullptr;

namespace {
const char* const Unit = "DualCourse";
} // namespace

TDualCourseForm::TDualCourseForm(QWidget* parent)
    : TDualLanesForm(parent, Qt::Window | Qt::WindowStaysOnTopHint, Unit) {
    setObjectName(QStringLiteral("DualCourseForm"));
    setWindowTitle(QStringLiteral("Dual Course Timing"));
    BuildControls();
    SetModel(new DualCourseModel);
    resize(1000, 640);
}

// The global is cleared only when it points at this form, so destroying another instance leaves
// the pointer to the registered one intact.
TDualCourseForm::~TDualCourseForm() {
    if (DualCourseForm == this)
        DualCourseForm = nullptr;
    delete model;
}

void TDualCourseForm::SetModel(DualCourseModel* replacement) {
    // The old model goes first, so a replacement must be a different object from the one held. On
    // the constructor's call the pointer is still null, and deleting null does nothing.
    delete model;
    model = replacement;
    AttachModel(model);
}

// A click menu over this screen stops its poll timer.
void TDualCourseForm::PausePoll() {
    DualCourseTimer->stop();
}

void TDualCourseForm::ResumePoll() {
    // The window may have been hidden while the menu was open, and a hidden screen must not start
    // polling again. The focus is set in either case.
    if (isVisible())
        DualCourseTimer->start();
    SetActiveControl();
}

void TDualCourseForm::BuildControls() {
    BuildLanes(QStringLiteral("LeftPanel"), QStringLiteral("RightPanel"), 0);
    BuildBottom(QStringLiteral("BottomPanel"), QStringLiteral("Forerunners start with 'F' and will be removed"),
                QStringLiteral("Clicking on a racer will give options for DNF, Pass, Edit etc."));
    auto* grid = new QGridLayout;
    grid->setSpacing(2);
    BVMessageButton = TimingButton(BottomPanel, QStringLiteral("BVMessageButton"), QStringLiteral("Brisvane Message"));
    DakControlButton = TimingButton(BottomPanel, QStringLiteral("DakControlButton"), QStringLiteral("Dak Control"));
    DakFreezeButton =
        TimingButton(BottomPanel, QStringLiteral("DakFreezeButton"), QStringLiteral("Dak Finish Freeze (10)"));
    LeadersToDakButton =
        TimingButton(BottomPanel, QStringLiteral("LeadersToDakButton"), QStringLiteral("Leaders to Dak"));
    ShowClassCheckbox = new QCheckBox(QStringLiteral("Show Class"), BottomPanel);
    ShowClassCheckbox->setObjectName(QStringLiteral("ShowClassCheckbox"));
    ShowTeamCheckbox = new QCheckBox(QStringLiteral("Show Team"), BottomPanel);
    ShowTeamCheckbox->setObjectName(QStringLiteral("ShowTeamCheckbox"));
    // The position in this list decides the cell, four to a row: CloseButton has index 11 and
    // lands in row 2, column 3, and the three check boxes fill row 3. Inserting a widget moves all
    // those after it.
    const QList<QWidget*> cells = {SpeedButton1,          SpeedButton2,           LookupEditButton,   NotesButton,
                                   Results2RunsUnlimited, ResultsUnlimitedButton, BVMessageButton,    DigitalSBButton,
                                   DakControlButton,      DakFreezeButton,        LeadersToDakButton, CloseButton,
                                   ShowClassCheckbox,     ShowTeamCheckbox,       LargeTextCheckBox};
    for (int i = 0; i < cells.size(); ++i)
        grid->addWidget(cells[i], i / 4, i % 4);
    BottomLayout->addLayout(grid, 2);
    StatusPanel1 = AddStatusPanel(false);
    StatusPanel2 = AddStatusPanel(false);
    StatusPanel3 = AddStatusPanel(true);
    clockPanel = StatusPanel3;
    FinishLayout();

    const auto click = [this](QPushButton* b, auto f) {
        // The handler is copied into the connection because it runs long after BuildControls has
        // returned. With this form as context object, Qt drops the connection when the form is
        // destroyed.
        connect(b, &QPushButton::clicked, this, [this, f] { Handle(__LINE__, f); });
    };
    click(DakControlButton, [] { TimingHostRegistry::Get().ShowDakControl(); });
    click(DakFreezeButton, [this] { DakFreezeButtonClick(); });
    // The model is looked up at the click, not captured here, so the button keeps working after
    // SetModel has put in another one.
    click(LeadersToDakButton, [this] { model->LeadersToDak(); });
    // The live results' message window; the button is usable while the race is registered there.
    click(BVMessageButton, [] { TimingOutputs::LiveResults().ShowMessageWindow(); });
    BVMessageButton->setEnabled(Race.RTRaceID != 0);
    // The display windows join as they are built.
    QMenu* ds =
        AddDisplayMenu(QStringLiteral("Digital Scoreboard"), {QStringLiteral("Display Image instead of Rankings")});
    // In menu text a doubled ampersand shows as one; a single one would mark a shortcut key.
    QAction* swap = ds->addAction(QStringLiteral("Swap Left && Right"));
    swap->setCheckable(true);
    AddDisplayMenu(QStringLiteral("Announcer Screen"), {});
    AddDisplayMenu(QStringLiteral("Posting Board"), {QStringLiteral("Team instead of Class")});
    AddDisplayMenu(QStringLiteral("Time of Day (with optional text)"), {QStringLiteral("Edit Text on Display")});
    click(DigitalSBButton,
          [this] { DigitalScoreboardPopup->popup(mapToGlobal(DigitalSBButton->geometry().bottomLeft())); });
    // The practice keys work on the check boxes as on the lists.
    practiceKeyWidgets = {ShowClassCheckbox, ShowTeamCheckbox, LargeTextCheckBox};
    for (QWidget* box : practiceKeyWidgets)
        box->installEventFilter(this);
    // The clicked signal comes from the operator only. Setting a box from code does not lay the
    // grids out again, so such code has to call ShowColumnsClick itself.
    for (QCheckBox* box : {ShowClassCheckbox, ShowTeamCheckbox})
        connect(box, &QCheckBox::clicked, this, [this] { Handle(__LINE__, [this] { ShowColumnsClick(); }); });
}

// ---------------------------------------------------------------------------------------------------------
// Show

void TDualCourseForm::FormShow() {
    // The model learns its columns before Show, because Show ends by emitting Changed and rows
    // drawn in answer must already have the right number of cells.
    model->SetExtraColumns(ShowClassCheckbox->isChecked(), ShowTeamCheckbox->isChecked());
    model->Show();
    SetColors();
    ShowMinMaxTimes();
    // This repeats the column setting but also sizes the grids, writes the headings and draws,
    // which needs the lanes the model has just opened.
    ShowColumnsClick();
    OpenLaneGrids(QStringLiteral("No timer has been set up in 'Setup and Test Timing'.\r\r"
                                 "Starts and finishes are made with the red practice buttons or the keys F9 and F10 "
                                 "(left course) and F11 and F12 (right course).\rPractice times are always to the "
                                 "whole second.\r\rNever use practice times as real times!"),
                  {QString(), QStringLiteral("Bib"), QStringLiteral("Name")});
    const QString caption = TimingHostRegistry::Get().MainCaption();
    setWindowTitle(caption.isEmpty() ? QStringLiteral("Dual Course Timing") : caption);
    // The timers that want a DC1 before they send.
    TimerLink().SendOpenCode({0, 1, 15});
    for (QWidget* w : {static_cast<QWidget*>(DakControlButton), static_cast<QWidget*>(DakFreezeButton),
                       static_cast<QWidget*>(LeadersToDakButton)})
        w->setVisible(true);
    BVMessageButton->setEnabled(Race.RTRaceID != 0);
    // Polling comes last, so impulses arrive only after the model, the grids and the timer are
    // ready.
    StartPolling();
}

// ---------------------------------------------------------------------------------------------------------
// Buttons and layout

void TDualCourseForm::ShowColumnsClick() {
    // The model is told first, since the column count and the headings asked for below depend on
    // which boxes are checked.
    model->SetExtraColumns(ShowClassCheckbox->isChecked(), ShowTeamCheckbox->isChecked());
    for (int side : {DualLeft, DualRight}) {
        DualSideControls& c = Side[side];
        for (TStringGrid* g : {c.StartGrid, c.OnCourseGrid, c.FinishedGrid})
            g->SetColCount(model->ColumnCount());
        // Only the start and finished grids carry a heading in row 0. The on-course grid gets the
        // same column count, so that its cells line up with theirs, but no heading.
        c.StartGrid->SetRowTexts(0, model->Headings(side));
        c.FinishedGrid->SetRowTexts(0, model->Headings(side));
    }
    // The resize follows the new column count so that added columns get a width. Drawing waits
    // until both start lines have been checked and so shows their result.
    FormResize();
    for (int side : {DualLeft, DualRight})
        model->StartLineCheck(side);
    DrawAll();
}

void TDualCourseForm::DakFreezeButtonClick() {
    const int seconds = AskDakFreezeTime(model->DakFreezeTime);
    // Zero means no new time was chosen: the model's freeze time and the button's caption both
    // stay as they were.
    if (seconds == 0)
        return;
    model->SetDakFreezeTime(seconds);
    DakFreezeButton->setText(DakFreezeCaption(seconds));
}

void TDualCourseForm::EverySecond() {
    // The race's registration can change while the window is open, so the button is brought up to
    // date each second and not just on show.
    BVMessageButton->setEnabled(Race.RTRaceID != 0);
}

void TDualCourseForm::SizeLaneBoxes(bool large, int rowHeight) {
    for (int side : {DualLeft, DualRight}) {
        // With large text both heights are fixed and rowHeight is ignored. Otherwise the on-course
        // grid is made exactly as tall as its rows plus 4 pixels, so a row height of 20 gives 20
        // for each row and 4 more.
        Side[side].StartGrid->setFixedHeight(large ? 50 : 38);
        Side[side].OnCourseGrid->setFixedHeight(large ? 235 : DualOnCourseRows * rowHeight + 4);
    }
}
