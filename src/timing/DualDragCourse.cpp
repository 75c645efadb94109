/*
 * Builds the window of the dual rolling drag race screen and ties it to its model. The constructor
 * lays out the controls first and then attaches a model, which the form owns and deletes. FormShow
 * hands over the copies choice, opens the model, prepares the two lanes' grids and starts the poll
 * as its last step. The race state stays in the model; the window passes the number of copies to
 * it and shows its refusals in the status panel.
 */
#include "timing/DualDragCourse.h"

#include "platform/StringGrid.h"
#include "timerinput/TimerConnection.h"
#include "timing/TimingHost.h"
#include "timing/TimingOutputs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

TDualDragCourseForm* DualDragCourseForm = nullptr;

namespace {
const char* const Unit = "DualDragCourse";
const QString DefaultCaption = QStringLiteral("Dual \"rolling\"Drag Race Timing - ");
} // namespace

TDualDragCourseForm::TDualDragCourseForm(QWidget* parent) : TDualLanesForm(parent, Qt::Window, Unit) {
    setObjectName(QStringLiteral("DualDragCourseForm"));
    setWindowTitle(DefaultCaption);
    // The arrow keys left and right confirm the start line like Enter.
    arrowsConfirmStartLine = true;
    // The lane's panel takes the lane colour only; the captions' colour is the three boxes'.
    topPanelCaptionColour = false;
    // The controls come before the model, because SetModel connects a signal whose handler writes
    // to StatusPanel1, which is created here.
    BuildControls();
    SetModel(new DualDragCourseModel);
    resize(1000, 660);
}

TDualDragCourseForm::~TDualDragCourseForm() {
    // When several forms exist, as in tests, destroying another one leaves the global pointer
    // alone.
    if (DualDragCourseForm == this)
        DualDragCourseForm = nullptr;
    delete model;
}

void TDualDragCourseForm::SetModel(DualDragCourseModel* replacement) {
    // The old model goes first and takes its signal connections with it; on the first call the
    // pointer is null and the delete does nothing. The replacement belongs to the form from here
    // on, so the caller must neither delete it nor pass the current model again.
    delete model;
    model = replacement;
    AttachModel(model);
    connect(model, &DualDragCourseModel::Refused, this,
            [this](const QString& message) { StatusPanel1->setText(message); });
}

void TDualDragCourseForm::BuildControls() {
    BuildLanes(QStringLiteral("Panel1"), QStringLiteral("Panel2"), 6);
    BuildBottom(QStringLiteral("Panel3"), QStringLiteral("Forerunners start with 'F'"),
                QStringLiteral("Clicking on a competitor will  give options for DNF, Pass, Edit etc."));
    auto* grid = new QGridLayout;
    grid->setSpacing(2);
    PrintingRadioGroup = new QGroupBox(QStringLiteral("Copies to print"), BottomPanel);
    PrintingRadioGroup->setObjectName(QStringLiteral("PrintingRadioGroup"));
    auto* copies = new QHBoxLayout(PrintingRadioGroup);
    OneCopyRadio = new QRadioButton(QStringLiteral("1 Copy"), PrintingRadioGroup);
    TwoCopiesRadio = new QRadioButton(QStringLiteral("2 Copies"), PrintingRadioGroup);
    // Checked before the toggled signals are connected below, because model is still null while
    // the controls are built.
    TwoCopiesRadio->setChecked(true);
    copies->addWidget(OneCopyRadio);
    copies->addWidget(TwoCopiesRadio);
    const QList<QWidget*> cells = {SpeedButton1,          SpeedButton2,           LookupEditButton, NotesButton,
                                   Results2RunsUnlimited, ResultsUnlimitedButton, DigitalSBButton,  CloseButton,
                                   PrintingRadioGroup,    LargeTextCheckBox};
    // Four controls to a row: index 5, ResultsUnlimitedButton, lands in row 1, column 1.
    for (int i = 0; i < cells.size(); ++i)
        grid->addWidget(cells[i], i / 4, i % 4);
    BottomLayout->addLayout(grid, 2);
    StatusPanel1 = AddStatusPanel(false);
    StatusPanel2 = AddStatusPanel(true);
    clockPanel = StatusPanel2;
    FinishLayout();

    // One click toggles both radios. The handler reads OneCopyRadio instead of the signal's
    // argument, so both calls give the model the same number.
    for (QRadioButton* r : {OneCopyRadio, TwoCopiesRadio})
        connect(r, &QRadioButton::toggled, this, [this] { model->SetCopies(OneCopyRadio->isChecked() ? 1 : 2); });
    // The swap goes to the dual digital scoreboard.
    QMenu* ds = AddDisplayMenu(QStringLiteral("Digital Scoreboard"), {});
    SwapLeftRight1 = ds->addAction(QStringLiteral("Swap Left && Right"));
    SwapLeftRight1->setObjectName(QStringLiteral("SwapLeftRight1"));
    SwapLeftRight1->setCheckable(true);
    connect(SwapLeftRight1, &QAction::triggered, this,
            [this] { Handle(__LINE__, [] { TimingOutputs::DigitalScoreboards().DualDSSwapSides(); }); });
    AddDisplayMenu(QStringLiteral("Announcer Screen"), {});
    AddDisplayMenu(QStringLiteral("Posting Board"), {QStringLiteral("Team instead of Class")});
    AddDisplayMenu(QStringLiteral("Time of Day (with optional text)"), {QStringLiteral("Edit Text on Display")});
    connect(DigitalSBButton, &QPushButton::clicked, this, [this] {
        Handle(__LINE__, [this] {
            DigitalScoreboardPopup->popup(
                QPoint(x() + DigitalSBButton->x() + 8, y() + BottomPanel->y() + DigitalSBButton->y() - 65));
        });
    });
}

// ---------------------------------------------------------------------------------------------------------
// Show

void TDualDragCourseForm::FormShow() {
    // The default choice never went through the toggled handler, and a model given to SetModel
    // brings its own count, so the choice is handed over at each show.
    model->SetCopies(OneCopyRadio->isChecked() ? 1 : 2);
    model->Show();
    IgnoreFinishedGridClick = false;
    OpenLaneGrids(QStringLiteral("No timer has been set up in 'Setup and Test Timing'.\r\r"
                                 "Starts and finishes are made with the red practice buttons or the keys F9 and F10 "
                                 "(left lane) and F11 and F12 (right lane).\rPractice times are always to the "
                                 "whole second.\r\rNever use practice times as real times!"),
                  {QString(), QStringLiteral("Number"), QStringLiteral("Driver")});
    for (int side : {DualLeft, DualRight}) {
        Side[side].StartGrid->SetRowTexts(0, DualDragCourseModel::Headings());
        Side[side].FinishedGrid->SetRowTexts(0, DualDragCourseModel::Headings());
    }
    SetColors();
    ShowMinMaxTimes();
    setWindowTitle(DefaultCaption + TimingHostRegistry::Get().MainCaption());
    // The timers that want a DC1 before they send.
    TimerLink().SendOpenCode({1, 2, 16});
    StartPolling();
}

// The start box and its grid change height together: 70 and 50 for large text, 56 and 38
// otherwise. The row height passed in is not used.
void TDualDragCourseForm::SizeLaneBoxes(bool large, int) {
    for (int side : {DualLeft, DualRight}) {
        Side[side].StartBox->setFixedHeight(large ? 70 : 56);
        Side[side].StartGrid->setFixedHeight(large ? 50 : 38);
        Side[side].OnCourseBox->setFixedHeight(large ? 235 : 175);
    }
}
