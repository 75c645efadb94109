/*
 * Turns timer ticks, clicks and keys into calls on one DualLanesModel and draws the result into
 * two mirrored lanes and a DNF list. A screen attaches the model, builds the lanes, then the
 * bottom, and joins them with FinishLayout; all this must come before the window is shown, since
 * drawing and resizing use the controls and the model unchecked. Showing the window runs FormShow;
 * OpenLaneGrids empties the grids and StartPolling starts the poll. A tick lets the model take its
 * impulses first and draws once afterwards, while changes outside a tick redraw through the
 * Changed signal. Text being typed on a start line lives in the model's StartCell, and StartTyping
 * decides whether it is drawn.
 */
#include "timing/DualLanes.h"

#include "platform/ShowModal.h"
#include "platform/StringGrid.h"
#include "race/GeneralLib.h"
#include "race/Lib.h"
#include "race/RaceEvents.h"
#include "timing/SetMinimumTime.h"
#include "timing/SingleCourseModel.h"
#include "timing/TimingFormParts.h"
#include "timing/TimingHost.h"
#include "timing/TimingLog.h"
#include "timing/TimingPopUp.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// The prefix of a lane's object names, so that the two start grids become LeftStartGrid and
// RightStartGrid. Any value other than DualLeft counts as right.
QString SideName(int side) {
    return side == DualLeft ? QStringLiteral("Left") : QStringLiteral("Right");
}

TStringGrid* LaneGrid(QWidget* parent, const QString& name, int rows, int fixedRows, int columns) {
    TStringGrid* g = TimingGrid(parent, name, rows, fixedRows);
    if (columns > 0)
        g->SetColCount(columns);
    // The bar would take width from the columns that FormResize fits to the viewport; BuildBottom
    // turns it back on for the DNF list.
    g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return g;
}

// The colour of a lane by its course name; captions on it are black on the face colour and on yellow.
QColor CourseColour(const QString& name, const QPalette& palette, bool& blackText) {
    const QColor named = NamedLaneColour(name);
    // An invalid colour means the name was not recognised and the button colour of the palette is
    // used. The comparison with yellow is exact: FFFF00 gets black text, while FFFF01 would get
    // white.
    blackText = !named.isValid() || named == QColor(0xFF, 0xFF, 0x00);
    return named.isValid() ? named : palette.color(QPalette::Button);
}
} // namespace

// The unit text is kept as a pointer, not copied, so it must outlive the window. Of the two timers
// just the one-second timer starts here; the poll waits for StartPolling, when the grids and the
// model are ready.
TDualLanesForm::TDualLanesForm(QWidget* parent, Qt::WindowFlags flags, const char* unit)
    : QWidget(parent, flags), TimingFormView(this), unit(unit) {
    setMinimumSize(800, 550);
    DualCourseTimer = new QTimer(this);
    DualCourseTimer->setInterval(200);
    connect(DualCourseTimer, &QTimer::timeout, this, [this] { DualCourseTimerTimer(); });
    SecondTimer = new QTimer(this);
    SecondTimer->setInterval(1000);
    connect(SecondTimer, &QTimer::timeout, this, [this] { SecondTimerTimer(); });
    SecondTimer->start();
    // The undo lists show and hide their buttons.
    connect(&Events(), &RaceEvents::UndoButtonVisibleChanged, this, [this](UndoButton button, bool visible) {
        // The buttons exist once BuildLanes has run, so this signal must not arrive earlier.
        // Values for other undo buttons fall through to the default and leave both lanes alone.
        switch (button) {
        case UndoButton::LeftUndoFS:
            Side[DualLeft].UndoFSButton->setVisible(visible);
            break;
        case UndoButton::LeftUndoFF:
            Side[DualLeft].UndoFFButton->setVisible(visible);
            break;
        case UndoButton::RightUndoFS:
            Side[DualRight].UndoFSButton->setVisible(visible);
            break;
        case UndoButton::RightUndoFF:
            Side[DualRight].UndoFFButton->setVisible(visible);
            break;
        default:
            break;
        }
    });
}

// The click menu is made on the first click, as a child of the screen clicked: it goes with that screen.
TDualLanesForm::~TDualLanesForm() {
    // A child widget is deleted by the base class after this body, which would leave the pointer
    // dangling. A menu whose parent is another window is left as it is.
    if (TimingPopUpForm && TimingPopUpForm->parent() == this)
        TimingPopUpForm = nullptr;
}

// To be called once, with a model that is not null: a second call would add another connection
// without removing the first.
void TDualLanesForm::AttachModel(DualLanesModel* model) {
    lanes = model;
    lanes->SetView(this);
    connect(lanes, &DualLanesModel::Changed, this, [this] {
        // Changes signalled during PollTick are not drawn one by one; DualCourseTimerTimer draws
        // them together when the poll has returned.
        if (!inTick)
            DrawAll();
    });
}

// ---------------------------------------------------------------------------------------------------------
// Building

void TDualLanesForm::BuildLane(int side, const QString& panelName, int columns) {
    DualSideControls& c = Side[side];
    const QString n = SideName(side);
    c.TopPanel = new QGroupBox(this);
    c.TopPanel->setObjectName(panelName);
    c.TopPanel->setAutoFillBackground(true);
    auto* v = new QVBoxLayout(c.TopPanel);
    v->setContentsMargins(2, 2, 2, 2);
    v->setSpacing(2);
    // Makes one titled box with its grid and stores the grid through the reference, so the member
    // of the side is set before the handlers below use it.
    const auto box = [&](const QString& name, const QString& title, TStringGrid*& grid, int rows, int fixed) {
        auto* b = new QGroupBox(title, c.TopPanel);
        b->setObjectName(n + name + QStringLiteral("Box"));
        auto* l = new QVBoxLayout(b);
        l->setContentsMargins(1, 1, 1, 1);
        grid = LaneGrid(b, n + name + QStringLiteral("Grid"), rows, fixed, columns);
        l->addWidget(grid);
        // The finished list alone has a stretch factor, so it takes the spare height of the lane.
        v->addWidget(b, name == QStringLiteral("Finished") ? 1 : 0);
        return b;
    };
    // Two rows, one of them fixed: row 0 is the heading and row 1 the start line, which is why the
    // code below reads and writes Cell(0, 1).
    c.StartBox = box(QStringLiteral("Start"), QStringLiteral("Start"), c.StartGrid, 2, 1);
    // No fixed row here, so the on-course rows count from 0, unlike those of the other lists.
    c.OnCourseBox = box(QStringLiteral("OnCourse"), QStringLiteral("On Course"), c.OnCourseGrid, DualOnCourseRows, 0);
    c.OnCourseGrid->horizontalHeader()->hide();
    auto* buttons = new QHBoxLayout;
    c.FalseStartButton =
        TimingButton(c.TopPanel, n + QStringLiteral("FalseStartButton"), QStringLiteral("False Start"));
    c.UndoFSButton = TimingButton(c.TopPanel, n + QStringLiteral("UndoFSButton"), QStringLiteral("Undo FS"));
    c.FalseFinishButton =
        TimingButton(c.TopPanel, n + QStringLiteral("FalseFinishButton"), QStringLiteral("False Finish"));
    c.UndoFFButton = TimingButton(c.TopPanel, n + QStringLiteral("UndoFFButton"), QStringLiteral("Undo FF"));
    for (QPushButton* b : {c.FalseStartButton, c.UndoFSButton, c.FalseFinishButton, c.UndoFFButton})
        buttons->addWidget(b);
    // The undo buttons appear when UndoButtonVisibleChanged says there is something to undo.
    c.UndoFSButton->hide();
    c.UndoFFButton->hide();
    v->addLayout(buttons);
    c.FinishedBox = box(QStringLiteral("Finished"), QStringLiteral("Finished"), c.FinishedGrid, 2, 1);
    auto* practice = new QHBoxLayout;
    const bool left = side == DualLeft;
    c.PracticeStartButton =
        TimingButton(c.TopPanel, n + QStringLiteral("PracticeStartButton"),
                     left ? QStringLiteral("Practice Start [F9]") : QStringLiteral("Practice Start [F11]"));
    c.PracticeFinishButton =
        TimingButton(c.TopPanel, n + QStringLiteral("PracticeFinishButton"),
                     left ? QStringLiteral("Practice Finish [F10]") : QStringLiteral("Practice Finish [F12]"));
    for (QPushButton* b : {c.PracticeStartButton, c.PracticeFinishButton}) {
        b->setStyleSheet(QStringLiteral("background-color: #d02020; color: white; font-weight: bold;"));
        // Hidden until OpenLaneGrids finds the model in practice mode.
        b->hide();
        practice->addWidget(b);
    }
    v->addLayout(practice);

    // The filter watches for the loss of focus, which ends typing on the start line just as Enter
    // does.
    c.StartGrid->installEventFilter(this);
    for (TStringGrid* g : {c.StartGrid, c.OnCourseGrid, c.FinishedGrid})
        g->OnKeyDown = [this, side, g](QKeyEvent* e) {
            bool taken = false;
            // Handle returns nothing, so the answer comes out through the captured variable; it
            // stays false if the body ends before setting it.
            Handle(__LINE__, [&] { taken = g == Side[side].StartGrid ? StartGridKeyDown(side, e) : ListKeyDown(e); });
            return taken;
        };
    c.StartGrid->OnClickCell = [this, side](int col, int row) {
        // Row 0 is the heading and does nothing.
        if (row >= 1)
            Handle(__LINE__, [&] { StartGridClick(side, col); });
    };
    c.OnCourseGrid->OnClickCell = [this, side](int, int row) {
        Handle(__LINE__, [&] { OnCourseGridClick(side, row); });
    };
    c.FinishedGrid->OnClickCell = [this, side](int, int row) {
        Handle(__LINE__, [&] { FinishedGridClick(side, row); });
    };
    // After each lane button the focus goes back to the start line, so the operator can go on
    // typing bib numbers without a click.
    const auto click = [this](QPushButton* b, auto f) {
        connect(b, &QPushButton::clicked, this, [this, f] {
            Handle(__LINE__, f);
            SetActiveControl();
        });
    };
    click(c.FalseStartButton, [this, side] { lanes->FalseStart(side); });
    click(c.UndoFSButton, [this, side] { lanes->UndoFalseStart(side); });
    click(c.FalseFinishButton, [this, side] { lanes->FalseFinish(side); });
    click(c.UndoFFButton, [this, side] { lanes->UndoFalseFinish(side); });
    click(c.PracticeStartButton, [this, side] { lanes->PracticeStart(side); });
    click(c.PracticeFinishButton, [this, side] { lanes->PracticeFinish(side); });
}

// Creates MainLayout, which FinishLayout later extends, so this must run first. Equal stretch
// factors keep the lanes equally wide.
void TDualLanesForm::BuildLanes(const QString& leftPanel, const QString& rightPanel, int columns) {
    MainLayout = new QVBoxLayout(this);
    MainLayout->setContentsMargins(2, 2, 2, 0);
    MainLayout->setSpacing(2);
    auto* row = new QHBoxLayout;
    BuildLane(DualLeft, leftPanel, columns);
    BuildLane(DualRight, rightPanel, columns);
    row->addWidget(Side[DualLeft].TopPanel, 1);
    row->addWidget(Side[DualRight].TopPanel, 1);
    MainLayout->addLayout(row, 1);
}

// Leaves BottomLayout open for the buttons of the screen. The buttons are created here but not
// placed, and the status bar is a child of the window, not of the panel; FinishLayout puts it
// below.
void TDualLanesForm::BuildBottom(const QString& panelName, const QString& label1, const QString& label4) {
    BottomPanel = new QWidget(this);
    BottomPanel->setObjectName(panelName);
    BottomLayout = new QHBoxLayout(BottomPanel);
    BottomLayout->setContentsMargins(0, 0, 0, 0);
    TrashBox = new QGroupBox(QStringLiteral("Trash (DNF)"), BottomPanel);
    auto* trash = new QVBoxLayout(TrashBox);
    trash->setContentsMargins(1, 1, 1, 1);
    TrashGrid = LaneGrid(TrashBox, QStringLiteral("TrashGrid"), 2, 1, 3);
    TrashGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    TrashGrid->setMinimumSize(130, 90);
    trash->addWidget(TrashGrid);
    BottomLayout->addWidget(TrashBox);
    auto* hints = new QVBoxLayout;
    StartMessageLabel = TimingLabel(BottomPanel, QStringLiteral("StartMessageLabel"),
                                    QStringLiteral("Key in Bib Number to change Comp at start. "), true);
    Label1 = TimingLabel(BottomPanel, QStringLiteral("Label1"), label1, true);
    Label4 = TimingLabel(BottomPanel, QStringLiteral("Label4"), label4, true);
    PressEnterLabel = TimingLabel(BottomPanel, QStringLiteral("PressEnterLabel"),
                                  QStringLiteral("Press [Enter]  when finished"), true);
    // The opposite of the other hints: SetStartHintsVisible shows it while a start line is being
    // typed and hides it otherwise.
    PressEnterLabel->hide();
    MinimumTimeLabel = TimingLabel(BottomPanel, QStringLiteral("MinimumTimeLabel"), QString(), true);
    MaximumTimeLabel = TimingLabel(BottomPanel, QStringLiteral("MaximumTimeLabel"), QString(), true);
    for (QLabel* l : {StartMessageLabel, Label1, Label4, PressEnterLabel, MinimumTimeLabel, MaximumTimeLabel})
        hints->addWidget(l);
    hints->addStretch();
    BottomLayout->addLayout(hints, 1);

    SpeedButton1 = TimingButton(BottomPanel, QStringLiteral("SpeedButton1"), QStringLiteral("Timing Log"));
    SpeedButton2 = TimingButton(BottomPanel, QStringLiteral("SpeedButton2"), QStringLiteral("Min. / Max Time"));
    LookupEditButton = TimingButton(BottomPanel, QStringLiteral("LookupEditButton"), QStringLiteral("Lookup / Edit"));
    NotesButton = TimingButton(BottomPanel, QStringLiteral("NotesButton"), QStringLiteral("Notes"));
    Results2RunsUnlimited =
        TimingButton(BottomPanel, QStringLiteral("Results2RunsUnlimited"), QStringLiteral("Results (2 runs)"));
    ResultsUnlimitedButton =
        TimingButton(BottomPanel, QStringLiteral("ResultsUnlimitedButton"), QStringLiteral("Results (unlimited)"));
    DigitalSBButton =
        TimingButton(BottomPanel, QStringLiteral("DigitalSBButton"), QStringLiteral("Digital Scoreboards"));
    CloseButton = TimingButton(BottomPanel, QStringLiteral("CloseButton"), QStringLiteral("&Close"));
    LargeTextCheckBox = new QCheckBox(QStringLiteral("Larger Text"), BottomPanel);
    LargeTextCheckBox->setObjectName(QStringLiteral("LargeTextCheckBox"));
    // Ticked from the start, but without effect until the window is wide enough for FormResize to
    // enable the box.
    LargeTextCheckBox->setChecked(true);
    StatusBar = new QStatusBar(this);

    TrashGrid->OnClickCell = [this](int, int row) { Handle(__LINE__, [&] { TrashGridClick(row); }); };
    TrashGrid->OnKeyDown = [this](QKeyEvent* e) {
        bool taken = false;
        Handle(__LINE__, [&] { taken = ListKeyDown(e); });
        return taken;
    };
    // Unlike the helper in BuildLane this one leaves the focus where it is; the handlers that want
    // it on the start line call SetActiveControl themselves.
    const auto click = [this](QPushButton* b, auto f) {
        connect(b, &QPushButton::clicked, this, [this, f] { Handle(__LINE__, f); });
    };
    click(SpeedButton1, [this] {
        if (TimingLogForm)
            TimingLogForm->ShowLog();
        SetActiveControl();
    });
    click(SpeedButton2, [this] { MinMaxTimeButtonClick(); });
    click(LookupEditButton, [this] { LookupEditButtonClick(); });
    click(NotesButton, [] { TimingHostRegistry::Get().ShowNotes(); });
    click(Results2RunsUnlimited, [] { TimingHostRegistry::Get().RaceResult2Runs(); });
    click(ResultsUnlimitedButton, [] { TimingHostRegistry::Get().RaceResultsUnlimited(); });
    // Goes through closeEvent, so the button is refused like the window's own close while
    // competitors are on course.
    click(CloseButton, [this] { close(); });
    // The clicked signal answers the user alone; a setChecked in code would not lay the window out
    // again.
    connect(LargeTextCheckBox, &QCheckBox::clicked, this, [this] { Handle(__LINE__, [this] { FormResize(); }); });
    // The display windows' entries join as the windows are built.
    DigitalScoreboardPopup = new QMenu(this);
    DigitalScoreboardPopup->setObjectName(QStringLiteral("DigitalScoreboardPopup"));
}

// Needs the status bar from BuildBottom. Permanent panels sit at the right and are not covered by
// temporary messages; the others share the remaining width.
QLabel* TDualLanesForm::AddStatusPanel(bool permanent) {
    auto* panel = new QLabel(StatusBar);
    if (permanent)
        StatusBar->addPermanentWidget(panel);
    else
        StatusBar->addWidget(panel, 1);
    return panel;
}

// Needs the popup made in BuildBottom. The entries start disabled, and the submenu is returned so
// that the caller can reach them.
QMenu* TDualLanesForm::AddDisplayMenu(const QString& title, const QStringList& extras) {
    QMenu* sub = DigitalScoreboardPopup->addMenu(title);
    for (const QString& item : QStringList{QStringLiteral("Display"), QStringLiteral("Hide")} + extras)
        sub->addAction(item)->setEnabled(false);
    return sub;
}

void TDualLanesForm::FinishLayout() {
    MainLayout->addWidget(BottomPanel);
    MainLayout->addWidget(StatusBar);
}

// ---------------------------------------------------------------------------------------------------------
// Show, poll and close

void TDualLanesForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, for example when a minimised window is
    // restored. Running FormShow then would open the screen again in the middle of a race; a show
    // after hide() is not spontaneous and does run it.
    if (!event->spontaneous())
        Handle(__LINE__, [this] { FormShow(); });
}

void TDualLanesForm::OpenLaneGrids(const QString& practiceMessage, const QStringList& trashHeadings) {
    // The message is modal, so the lanes are emptied after it has been answered.
    if (lanes->PracticeMode)
        MessageDlg(practiceMessage, mtInformation, mbOK);
    for (int side : {DualLeft, DualRight}) {
        DualSideControls& c = Side[side];
        c.PracticeStartButton->setVisible(lanes->PracticeMode);
        c.PracticeFinishButton->setVisible(lanes->PracticeMode);
        // Typing left over from an earlier show would otherwise put the old StartCell over the
        // start line.
        c.StartTyping = false;
        // Starts at 1 to keep the heading; the on-course list below has none and is cleared from
        // row 0.
        for (int r = 1; r < c.StartGrid->RowCount(); ++r)
            c.StartGrid->ClearRow(r);
        for (int r = 0; r < c.OnCourseGrid->RowCount(); ++r)
            c.OnCourseGrid->ClearRow(r);
        // A heading and one blank line, the same size DrawSide gives an empty list.
        c.FinishedGrid->SetRowCount(2);
        c.FinishedGrid->ClearRow(1);
    }
    TrashGrid->SetRowCount(2);
    TrashGrid->SetRowTexts(0, trashHeadings);
    TrashGrid->ClearRow(1);
    TrashGrid->SetColWidth(0, 10);
    TrashGrid->SetColWidth(1, 25);
    TrashGrid->SetColWidth(2, 80);
}

// Sizes and draws before the first tick can come. clockPanel must be set by now, because the tick
// writes to it without a check.
void TDualLanesForm::StartPolling() {
    FormResize();
    DrawAll();
    DualCourseTimer->start();
    SetActiveControl();
}

void TDualLanesForm::closeEvent(QCloseEvent* event) {
    CloseTimingWindow(event, unit, __LINE__, [this] {
        // The model is asked just while the poll runs: a window whose polling has not started can
        // close at once. A refusal returns before anything is stopped, so timing goes on.
        if (DualCourseTimer->isActive() && !lanes->CanClose()) {
            ShowStillOnCourse();
            return false;
        }
        // The timer stops before the model closes, so that no tick polls a closed model.
        DualCourseTimer->stop();
        lanes->Close();
        return true;
    });
}

// No window messages are processed in the tick: the poll takes the impulses and the lists are drawn after it.
void TDualLanesForm::DualCourseTimerTimer() {
    Handle(__LINE__, [this] {
        // A click menu or the DNF question keeps the event loop running, so ticks still arrive
        // while it is open. They are skipped whole, and the clock text waits too.
        if (lanes->BusyWorking())
            return;
        clockPanel->setText(StatusClockText());
        // The flag must be cleared before DrawAll and the next user action, or the redraw on
        // Changed would stay switched off.
        inTick = true;
        lanes->PollTick();
        inTick = false;
        DrawAll(true);
    });
}

void TDualLanesForm::SecondTimerTimer() {
    Handle(__LINE__, [this] {
        EverySecond();
        // The model's second tick is left out while the window is hidden; EverySecond is not.
        if (isVisible())
            lanes->SecondTick();
    });
}

// ---------------------------------------------------------------------------------------------------------
// Drawing

void TDualLanesForm::DrawAll(bool tick) {
    // Outside a tick the finished lists are drawn and the counter is left alone. In a tick they
    // are drawn when it stands at 2; it then falls to 1 and 0, and at 0 RedrawFinishedLists is
    // called before the decrement. A 3 set by that call would thus be 2 on the next tick and draw
    // the lists.
    const bool finished = !tick || lanes->RefreshCounter == 2;
    DrawSide(DualLeft, finished);
    DrawSide(DualRight, finished);
    if (tick) {
        if (lanes->RefreshCounter <= 0)
            lanes->RedrawFinishedLists();
        --lanes->RefreshCounter;
    }
    DrawTrash();
}

// With finished false the finished list is skipped, which spares rewriting the longest list on
// most ticks; the other lists and the two buttons are always brought up to date.
void TDualLanesForm::DrawSide(int side, bool finished) {
    DualSideControls& c = Side[side];
    QStringList start = lanes->ListCells(DualList::Start, side, lanes->Sides[side].StartBibKeep);
    // The poll redraws this row several times a second. Without this the bib of the kept
    // competitor would overwrite the text half typed.
    if (c.StartTyping)
        start[0] = lanes->Sides[side].StartCell;
    WriteGridRow(c.StartGrid, 1, start);
    for (int row = 0; row < DualOnCourseRows; ++row)
        WriteGridRow(c.OnCourseGrid, row, lanes->OnCourseCells(side, row));
    if (finished) {
        const QStringList& list = lanes->Sides[side].Finished;
        // One heading plus at least one line: an empty list gives 2 rows, three finishers give 4.
        const int rows = 1 + std::max<int>(1, list.size());
        if (c.FinishedGrid->RowCount() != rows)
            c.FinishedGrid->SetRowCount(rows);
        // When the last entry goes, its row stays as the blank line, so its old text must be
        // written over.
        if (list.isEmpty())
            WriteGridRow(c.FinishedGrid, 1, QStringList(lanes->ColumnCount()));
        for (int i = 0; i < list.size(); ++i)
            WriteGridRow(c.FinishedGrid, i + 1, lanes->ListCells(DualList::Finished, side, list[i]));
    }
    c.FalseStartButton->setEnabled(lanes->FalseStartEnabled(side));
    c.FalseFinishButton->setEnabled(lanes->FalseFinishEnabled(side));
}

void TDualLanesForm::DrawTrash() {
    const int rows = 1 + std::max<int>(1, lanes->Trash.size());
    if (TrashGrid->RowCount() != rows)
        TrashGrid->SetRowCount(rows);
    if (lanes->Trash.isEmpty())
        WriteGridRow(TrashGrid, 1, QStringList(3));
    // Entry i stands in grid row i + 1, below the heading; TrashGridClick takes the 1 off again.
    for (int i = 0; i < lanes->Trash.size(); ++i) {
        const DualTrashRow& t = lanes->Trash[i];
        WriteGridRow(TrashGrid, i + 1, {t.Side, t.Bib, t.Name});
    }
}

void TDualLanesForm::ShowMinMaxTimes() {
    MinimumTimeLabel->setText(lanes->MinimumTimeLabel());
    MaximumTimeLabel->setText(lanes->MaximumTimeLabel());
}

void TDualLanesForm::SetColors() {
    for (int side : {DualLeft, DualRight}) {
        DualSideControls& c = Side[side];
        bool black = false;
        const QColor colour = CourseColour(lanes->CourseName(side), palette(), black);
        const QString css = QStringLiteral("QGroupBox { background-color: %1; color: %2; }")
                                .arg(colour.name(), black ? QStringLiteral("black") : QStringLiteral("white"));
        // A style sheet also reaches the boxes inside the panel. They get their own below, so they
        // keep their caption colour even when the panel sets none.
        c.TopPanel->setStyleSheet(
            topPanelCaptionColour ? css : QStringLiteral("QGroupBox { background-color: %1; }").arg(colour.name()));
        for (QGroupBox* b : {c.StartBox, c.OnCourseBox, c.FinishedBox})
            b->setStyleSheet(css);
        // The captions of these two buttons take the lane's colour; the undo and practice buttons
        // are not touched.
        for (QPushButton* b : {c.FalseStartButton, c.FalseFinishButton})
            b->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
    }
}

// The start line of the active course, its one row and column 0.
void TDualLanesForm::SetActiveControl() {
    // Any active course other than 2 means the left lane.
    TStringGrid* start = Side[lanes->ActiveCourse == 2 ? DualRight : DualLeft].StartGrid;
    start->setFocus();
    // setCurrentCell is Qt's own and does not count the heading, so row 0 here is the line that
    // Cell and SetCell call row 1.
    start->setCurrentCell(0, 0);
}

// ---------------------------------------------------------------------------------------------------------
// Start lines and keys

void TDualLanesForm::SetStartHintsVisible(int side, bool visible) {
    // The labels are shared by both lanes, but the False Start button is hidden just for the lane
    // being typed in.
    StartMessageLabel->setVisible(visible);
    Label1->setVisible(visible);
    Label4->setVisible(visible);
    Side[side].FalseStartButton->setVisible(visible);
    PressEnterLabel->setVisible(!visible);
}

// Returns true when the key was used. Outside practice mode F9 to F12 do nothing here, so they
// can't create practice times in a timed race.
bool TDualLanesForm::ListKeyDown(QKeyEvent* e) {
    if (!lanes->PracticeMode)
        return false;
    switch (e->key()) {
    case Qt::Key_F9:
        lanes->PracticeStart(DualLeft);
        return true;
    case Qt::Key_F10:
        lanes->PracticeFinish(DualLeft);
        return true;
    case Qt::Key_F11:
        lanes->PracticeStart(DualRight);
        return true;
    case Qt::Key_F12:
        lanes->PracticeFinish(DualRight);
        return true;
    default:
        return false;
    }
}

bool TDualLanesForm::StartGridKeyDown(int side, QKeyEvent* e) {
    // The practice keys come first, because the end of this method takes every other key.
    if (ListKeyDown(e))
        return true;
    DualSideControls& c = Side[side];
    const int key = e->key();
    const bool arrow = key == Qt::Key_Left || key == Qt::Key_Right;
    if (key == Qt::Key_Return || key == Qt::Key_Enter || (arrowsConfirmStartLine && arrow)) {
        // The exit must come before the change of focus. It clears StartTyping, so the FocusOut
        // caused by SetActiveControl does not check the same line a second time.
        StartGridExit(side);
        // Confirming one lane passes the focus to the other: left goes to course 2, right to
        // course 1.
        lanes->SetActiveCourse(side == DualLeft ? 2 : 1);
        SetActiveControl();
        return true;
    }
    const QString text = e->text();
    // Keys that give no text or more than one character leave a null QChar, which fails both tests
    // below.
    const QChar ch = text.size() == 1 ? text[0] : QChar();
    // Plain A to Z only; an accented letter is dropped.
    const bool letter = (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z');
    const bool digit = ch >= u'0' && ch <= u'9';
    if (key == Qt::Key_Backspace || key == Qt::Key_Tab || letter || digit) {
        QString& cell = lanes->Sides[side].StartCell;
        // The first key replaces the line instead of adding to it: with 12 shown, typing 7 gives
        // 7, and then a gives 7A. A first Backspace or Tab just empties the line.
        if (!c.StartTyping) {
            c.StartTyping = true;
            cell.clear();
        }
        if (key == Qt::Key_Backspace)
            cell.chop(1);
        else if (key != Qt::Key_Tab)
            cell += ch.toUpper();
        SetStartHintsVisible(side, false);
        // Shows the text at once; later draws take the same text from StartCell.
        c.StartGrid->SetCell(0, 1, cell);
        return true;
    }
    return true; // any other key is dropped
}

void TDualLanesForm::StartGridExit(int side) {
    DualSideControls& c = Side[side];
    SetStartHintsVisible(side, true);
    // Typed text is already in StartCell. If nothing was typed, the bib shown in the grid is
    // handed to the model, so the check works on what the operator sees.
    if (!c.StartTyping)
        lanes->SetStartCell(side, c.StartGrid->Cell(0, 1));
    // Cleared before the check: a loss of focus during it then can't enter here again, and the
    // draws that follow show the kept competitor's cells instead of the typed text.
    c.StartTyping = false;
    lanes->StartLineCheck(side);
    DrawSide(side, false);
}

bool TDualLanesForm::eventFilter(QObject* watched, QEvent* event) {
    // Keys on these extra widgets are swallowed only if ListKeyDown used them; the others go on to
    // the widget.
    if (event->type() == QEvent::KeyPress && practiceKeyWidgets.contains(qobject_cast<QWidget*>(watched))) {
        bool taken = false;
        Handle(__LINE__, [&] { taken = ListKeyDown(static_cast<QKeyEvent*>(event)); });
        if (taken)
            return true;
    }
    // Leaving a half-typed line with the mouse confirms it as Enter does, but without changing the
    // active course.
    if (event->type() == QEvent::FocusOut)
        for (int side : {DualLeft, DualRight})
            if (watched == Side[side].StartGrid && Side[side].StartTyping)
                Handle(__LINE__, [this, side] { StartGridExit(side); });
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------------------
// Click menus

void TDualLanesForm::StartGridClick(int side, int col) {
    // Column 0 is where bibs are typed, so a click there just picks the lane. Other columns open
    // the menu for the bib on the line, provided the poll is running.
    if (DualCourseTimer->isActive() && col != 0)
        LaneClickMenu(DualLanesModel::GridOf(side, DualList::Start), Side[side].StartGrid->Cell(0, 1), 1);
    // The clicked lane itself becomes active, the reverse of Enter, which moves on to the other
    // one.
    lanes->SetActiveCourse(side == DualLeft ? 1 : 2);
    SetActiveControl();
}

void TDualLanesForm::OnCourseGridClick(int side, int row) {
    LaneClickMenu(DualLanesModel::GridOf(side, DualList::OnCourse), Side[side].OnCourseGrid->Cell(0, row), row);
    // Takes the highlight off, as the row may hold another competitor after the menu.
    Side[side].OnCourseGrid->setCurrentCell(-1, -1);
    SetActiveControl();
}

void TDualLanesForm::FinishedGridClick(int side, int row) {
    // The flag is set while LaneClickMenu clears the current cell, so that this change does not
    // open a second menu.
    if (row > 0 && !IgnoreFinishedGridClick)
        LaneClickMenu(DualLanesModel::GridOf(side, DualList::Finished), Side[side].FinishedGrid->Cell(0, row), row);
    SetActiveControl();
}

void TDualLanesForm::LaneClickMenu(DualMenuGrid grid, const QString& clicked, int row) {
    const int side = DualLanesModel::SideOfGrid(grid);
    // The menu opens beside the list clicked.
    const DualList list = DualLanesModel::ListOfGrid(grid);
    // The offset handed to the menu grows down the lane: 50 for the start line, 150 for on course,
    // 250 for finished.
    const int top = list == DualList::Start ? 50 : list == DualList::OnCourse ? 150 : 250;
    // The model decides whether there is a menu and fills its state; the callback just shows it.
    // If the click is not taken, the grids stay as they are.
    const bool taken =
        lanes->CompClick(grid, row, clicked, [&](const CompMenuState& m) { return ShowCompMenu(this, m, top, lanes); });
    if (!taken)
        return;
    IgnoreFinishedGridClick = true;
    Side[side].FinishedGrid->setCurrentCell(-1, -1);
    IgnoreFinishedGridClick = false;
    DrawAll();
}

void TDualLanesForm::TrashGridClick(int row) {
    if (lanes->CanUndoDNF(row)) {
        // Taken as a copy, so the texts of the question do not depend on the list. Grid row 1 is
        // entry 0.
        const DualTrashRow t = lanes->Trash[row - 1];
        // No is the answer until the dialog gives another, so an interrupted question undoes
        // nothing.
        int answer = mrNo;
        {
            // While the question is open no impulse is taken: a DNF by the maximum time would move the rows of
            // the list, and the row asked about would then hold another competitor.
            lanes->WhileBusy([&] {
                answer = MessageDlg(QStringLiteral("Bib ") + t.Bib + QStringLiteral("\r\r") +
                                        QStringLiteral("Undo DNF and put back on course ?"),
                                    UndoDNFQuestionType(t.Side), mbYesNo);
            });
        }
        // The row number still fits, because no impulse could move the list while the question was
        // open.
        if (answer == mrYes)
            lanes->UndoDNF(row);
    }
    SetActiveControl();
}

// ---------------------------------------------------------------------------------------------------------
// Buttons

void TDualLanesForm::MinMaxTimeButtonClick() {
    TSetMinimumTimeForm dialog(this);
    // The dialog opens blank, not with the limits in force. OK sends both fields to the model, so
    // a field left empty also goes through MinMaxTextToMS and is passed on.
    dialog.MinimumTimeEdit->clear();
    dialog.MaximumTimeEdit->clear();
    if (ShowModalForm(dialog) == QDialog::Accepted) {
        lanes->SetMinMaxTime(SingleCourseModel::MinMaxTextToMS(dialog.MinimumTimeEdit->text()),
                             SingleCourseModel::MinMaxTextToMS(dialog.MaximumTimeEdit->text()));
    }
    // Runs after Cancel too; the labels are read back from the model, so they show what it holds.
    ShowMinMaxTimes();
    SetActiveControl();
}

// The single course screen's look-up and edit.
void TDualLanesForm::LookupEditButtonClick() {
    // The focus returns to the start line only if FindAndEditCompetitor reports success.
    if (FindAndEditCompetitor())
        SetActiveControl();
}

// ---------------------------------------------------------------------------------------------------------
// Layout: the extra width goes to the lanes, and to the columns one pixel at a time from column 0.

void TDualLanesForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Handle(__LINE__, [this] { FormResize(); });
}

// Reads the width afresh each time and starts from the default column widths, so repeated calls do
// not add up.
void TDualLanesForm::FormResize() {
    // Half of the width beyond the 800 minimum, one half for each lane: a 1000 pixel window gives
    // 100.
    const int h = std::max(0, (width() - 800) / 2);
    LargeTextCheckBox->setEnabled(width() > 1200);
    // The tick is kept when the window gets narrow, so large text comes back once it is wider than
    // 1200 again.
    const bool large = LargeTextCheckBox->isEnabled() && LargeTextCheckBox->isChecked();
    const int rowHeight = large ? 22 : 16;
    QFont f = font();
    f.setPointSize(large ? 13 : 8);
    const QVector<int> widths = DefaultColWidths();
    const int columns = int(widths.size());
    for (int side : {DualLeft, DualRight}) {
        DualSideControls& c = Side[side];
        for (TStringGrid* g : {c.StartGrid, c.OnCourseGrid, c.FinishedGrid}) {
            g->setFont(f);
            g->SetDefaultRowHeight(rowHeight);
            g->horizontalHeader()->setFixedHeight(rowHeight + 2);
            // Shares h + 30 among the columns. With h = 100 and four columns, 130 / 4 is 32 with 2
            // left over, so columns 0 and 1 get 33 and the other two 32, together 130.
            for (int col = 0; col < columns && col < g->ColCount(); ++col)
                g->SetColWidth(col, widths[col] + (h + 30) / columns + (col < (h + 30) % columns ? 1 : 0));
            // A wider font makes the same widths wider: the columns shrink together to stay in view.
            int total = 0;
            for (int col = 0; col < g->ColCount(); ++col)
                total += g->columnWidth(col);
            const int room = g->viewport()->width();
            // A very narrow viewport, as before the first layout, is left alone. Otherwise every
            // column is scaled by the same total taken beforehand: 200, 100 and 100 in a room of
            // 300 become 150, 75 and 75. The division rounds down, so the sum can't exceed the
            // room.
            if (room > 100 && total > room)
                for (int col = 0; col < g->ColCount(); ++col)
                    g->setColumnWidth(col, g->columnWidth(col) * room / total);
        }
    }
    // Comes after the row heights are set, as the box heights depend on them.
    SizeLaneBoxes(large, rowHeight);
    // The DNF list follows the text size but keeps the column widths from OpenLaneGrids.
    TrashGrid->setFont(f);
    TrashGrid->SetDefaultRowHeight(rowHeight);
}
