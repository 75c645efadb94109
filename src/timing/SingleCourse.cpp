/*
 * Draws the single course timing window and turns clicks, keys and timer ticks into calls on a
 * SingleCourseModel, which holds the lists. FormShow resets the grids and starts a 200 ms poll; a
 * tick lets the model work and then redraws from it, while a change outside the tick redraws
 * through the Changed signal. Clicks in the start, on-course and finished lists go through
 * CompClicked or IntervalClicked, which show a menu and leave the choice to the model. closeEvent
 * stops the poll before it closes the model. The window owns its model and deletes it.
 */
#include "timing/SingleCourse.h"

#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "platform/ShowModal.h"
#include "platform/StringGrid.h"
#include "race/Defaults.h"
#include "race/GeneralLib.h"
#include "race/Lib.h"
#include "race/RaceEvents.h"
#include "race/RaceHeader.h"
#include "race/UndoLists.h"
#include "timerinput/LANTimer.h"
#include "timerinput/Recorder.h"
#include "timerinput/TimerConnection.h"
#include "timerinput/TimerModels.h"
#include "timerinput/TimerSettings.h"
#include "timing/EditIntervalMinTimes.h"
#include "timing/IntervalPopUp.h"
#include "timing/SetMinimumTime.h"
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
#include <QRadioButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

TSingleCourseForm* SingleCourseForm = nullptr;

namespace {
const char* const Unit = "SingleCourse";
// The sixth heading is blank here because FormShow sets it to Home when RaceHeader.CityUsed is
// set.
const QStringList Headings = {"Bib", "Timing", "Class",  "Team",      "Name",
                              "",    " Run 1", " Run 2", " Next Run", " Final Result"};

const auto Button = TimingButton;

QLabel* Label(QWidget* parent, const QString& name, const QString& text) {
    return TimingLabel(parent, name, text, false);
}

// rows includes the fixed rows: the start grid's 2 rows are the heading and one competitor.
TStringGrid* Grid(QWidget* parent, const QString& name, int cols, int rows, int fixedRows) {
    auto* g = new TStringGrid(parent);
    g->setObjectName(name);
    g->SetColCount(cols);
    g->SetRowCount(rows);
    g->SetFixedRows(fixedRows);
    g->verticalHeader()->hide();
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return g;
}

const auto WriteRow = WriteGridRow;
} // namespace

// Runs a handler's body through Guarded under this unit's name and the given line. It is a
// template so that lambdas with different captures can be passed without a wrapper type.
template <typename F> void TSingleCourseForm::Handle(int line, F&& body) {
    Guarded(Unit, line, std::forward<F>(body));
}

TSingleCourseForm::TSingleCourseForm(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), TimingFormView(this) {
    setObjectName(QStringLiteral("SingleCourseForm"));
    setWindowTitle(QStringLiteral("Single Course Timing"));
    setMinimumSize(800, 550);
    // The order matters: the grids must exist before ConnectModel, as Changed draws into them, and
    // the model gets its view and its place in TimingScreens once the controls are complete.
    model = new SingleCourseModel;
    BuildControls();
    ConnectModel();
    SingleCourseTimer = new QTimer(this);
    SingleCourseTimer->setInterval(200);
    connect(SingleCourseTimer, &QTimer::timeout, this, [this] { SingleCourseTimerTimer(); });
    // This timer runs from construction on, whether the window is shown or not; SecondTimerTimer
    // does nothing while the window is hidden.
    SecondTimer = new QTimer(this);
    SecondTimer->setInterval(1000);
    connect(SecondTimer, &QTimer::timeout, this, [this] { SecondTimerTimer(); });
    SecondTimer->start();
    connect(&Events(), &RaceEvents::UndoButtonVisibleChanged, this, [this](UndoButton button, bool visible) {
        model->ButtonsLaidOut(); // the buttons of the column may move
        // The signal carries the button it is meant for. Values other than the two handled here
        // change nothing in this window.
        if (button == UndoButton::SingleUndoFS)
            UndoFSButton->setVisible(visible);
        else if (button == UndoButton::SingleUndoFF)
            UndoFFButton->setVisible(visible);
    });
    // The registry holds the model; the window only shows it.
    model->SetView(this);
    TimingScreens::Register(model);
    resize(1000, 640);
}

TSingleCourseForm::~TSingleCourseForm() {
    // Unregistering comes first, so that TimingScreens does not list the model when it is deleted.
    // The global form pointers are then cleared if the forms are children of this window: Qt
    // deletes them with it, and a cleared pointer makes the next use build a new form.
    TimingScreens::Unregister(model);
    // The menus made for this window go with it.
    if (TimingPopUpForm && TimingPopUpForm->parent() == this)
        TimingPopUpForm = nullptr;
    if (IntervalPopUpForm && IntervalPopUpForm->parent() == this)
        IntervalPopUpForm = nullptr;
    if (EditIntervalMinTimesForm && EditIntervalMinTimesForm->parent() == this)
        EditIntervalMinTimesForm = nullptr;
    if (SingleCourseForm == this)
        SingleCourseForm = nullptr;
    // The model is also a child of the window. Deleting it here takes it out of the children, so
    // Qt does not delete it a second time.
    delete model;
}

// Takes ownership of replacement, which must come from new because this method and the destructor
// delete the model. The old model's signal connections end with it, so ConnectModel has to run
// again. The control handlers read the model member when they run and so follow the change by
// themselves.
void TSingleCourseForm::SetModel(SingleCourseModel* replacement) {
    delete model;
    model = replacement;
    model->SetView(this);
    TimingScreens::Register(model);
    ConnectModel();
}

void TSingleCourseForm::ConnectModel() {
    // The displays find the model among the window's children.
    model->setParent(this);
    connect(model, &SingleCourseModel::Changed, this, [this] {
        // The model may report changes while PollTick runs. They are not drawn one by one, since
        // the tick draws once at its end.
        if (!inTick)
            DrawAll();
    });
}

void TSingleCourseForm::BuildControls() {
    // Controls are created first and connected further down, and all of this must be done before
    // anything draws. FormResize places the boxes, their lists and the right-hand column by hand,
    // while layouts arrange what stands inside that column and inside NetTimesPanel.
    StartBox = new QGroupBox(QStringLiteral("Start"), this);
    StartGrid = Grid(StartBox, QStringLiteral("StartGrid"), SingleCourseColumns, 2, 1);
    StartGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The filter sees this grid lose the focus, which ends the typing of a bib in eventFilter.
    StartGrid->installEventFilter(this);
    OnCourseBox = new QGroupBox(QStringLiteral("On Course"), this);
    // A slot has one row, and slots from 8 up have an intermediate line below as well. Those lines
    // fall on rows 8, 10 and 12, so ten slots and three lines make 13 rows.
    OnCourseGrid = Grid(OnCourseBox, QStringLiteral("OnCourseGrid"), SingleCourseColumns, 13, 0);
    OnCourseGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    OnCourseGrid->horizontalHeader()->hide();
    NetTimesPanel = new QFrame(OnCourseBox);
    NetTimesPanel->setObjectName(QStringLiteral("NetTimesPanel"));
    NetTimesPanel->setAutoFillBackground(true);
    auto* net = new QVBoxLayout(NetTimesPanel);
    Timerlabel = Label(NetTimesPanel, QStringLiteral("Timerlabel"), QString());
    net->addWidget(Timerlabel);
    for (const char* t : {"Timing managed on timer : The software will accept only net times from the timer.",
                          "There is no need to do anything on this screen except wait for times to appear",
                          "below in the 'Finished' or 'DNF' section."})
        net->addWidget(new QLabel(QString::fromLatin1(t), NetTimesPanel));
    auto* runRow = new QHBoxLayout;
    runRow->addWidget(new QLabel(QStringLiteral("Run"), NetTimesPanel));
    RunRadio1 = new QRadioButton(QStringLiteral("1"), NetTimesPanel);
    RunRadio2 = new QRadioButton(QStringLiteral("2"), NetTimesPanel);
    RunRadio1->setChecked(true);
    runRow->addWidget(RunRadio1);
    runRow->addWidget(RunRadio2);
    runRow->addStretch();
    net->addLayout(runRow);
    NetTimesPanel->hide();
    // One connection covers both runs. The two radios exclude each other, so RunRadio1 toggles
    // whichever is picked, and RunRadio2 then tells the run: picking 2 unchecks RunRadio1 and
    // gives run 2.
    connect(RunRadio1, &QRadioButton::toggled, this, [this] { model->SetNetTimeRun(RunRadio2->isChecked() ? 2 : 1); });

    // The lower panel holds the finished list and the close button, which keeps its own place in it.
    LowerPanel = new QWidget(this);
    LowerPanel->setObjectName(QStringLiteral("LowerPanel"));
    FinishedBox = new QGroupBox(QStringLiteral("Finished"), LowerPanel);
    FinishedGrid = Grid(FinishedBox, QStringLiteral("FinishedGrid"), SingleCourseColumns, 2, 1);
    LeadersGrid = Grid(FinishedBox, QStringLiteral("LeadersGrid"), SingleCourseColumns, 11, 0);
    LeadersGrid->horizontalHeader()->hide();

    RightColumn = new QWidget(this);
    auto* right = new QVBoxLayout(RightColumn);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(2);
    StartMessageLabel = Label(RightColumn, QStringLiteral("StartMessageLabel"),
                              QStringLiteral("Key in Bib Number to change Comp at start. "));
    Label1 =
        Label(RightColumn, QStringLiteral("Label1"), QStringLiteral("Forerunners start with 'F' and will be removed"));
    PressEnterLabel =
        Label(RightColumn, QStringLiteral("PressEnterLabel"), QStringLiteral("Press [Enter]  when finished"));
    PressEnterLabel->hide();
    for (QLabel* l : {StartMessageLabel, Label1, PressEnterLabel}) {
        l->setWordWrap(true);
        right->addWidget(l);
    }
    PracticeStartButton =
        Button(RightColumn, QStringLiteral("PracticeStartButton"), QStringLiteral("Practice Start [F11]"));
    PracticeFinishButton =
        Button(RightColumn, QStringLiteral("PracticeFinishButton"), QStringLiteral("Practice Finish [F12]"));
    // Both stay hidden until FormShow finds the model in practice mode.
    for (QPushButton* b : {PracticeStartButton, PracticeFinishButton}) {
        b->setStyleSheet(QStringLiteral("background-color: #d02020; color: white; font-weight: bold;"));
        b->hide();
        right->addWidget(b);
    }
    auto pair = [this, right](QPushButton* a, QPushButton* b) {
        auto* row = new QHBoxLayout;
        row->addWidget(a);
        row->addWidget(b);
        right->addLayout(row);
    };
    FalseStartButton = Button(RightColumn, QStringLiteral("FalseStartButton"), QStringLiteral("False Start"));
    UndoFSButton = Button(RightColumn, QStringLiteral("UndoFSButton"), QStringLiteral("Undo False Start"));
    FalseFinishButton = Button(RightColumn, QStringLiteral("FalseFinishButton"), QStringLiteral("False Finish"));
    UndoFFButton = Button(RightColumn, QStringLiteral("UndoFFButton"), QStringLiteral("Undo False Finish"));
    pair(FalseStartButton, UndoFSButton);
    pair(FalseFinishButton, UndoFFButton);
    // The undo buttons appear when the UndoButtonVisibleChanged signal, handled in the
    // constructor, says so.
    UndoFSButton->hide();
    UndoFFButton->hide();
    MinMaxTimeButton =
        Button(RightColumn, QStringLiteral("MinMaxTimeButton"), QStringLiteral("Minimum / Maximum Time"));
    right->addWidget(MinMaxTimeButton);
    MinimumTimeLabel = Label(RightColumn, QStringLiteral("MinimumTimeLabel"), QString());
    MaximumTimeLabel = Label(RightColumn, QStringLiteral("MaximumTimeLabel"), QString());
    right->addWidget(MinimumTimeLabel);
    right->addWidget(MaximumTimeLabel);
    NumIntermediatesLabel = Label(RightColumn, QStringLiteral("NumIntermediatesLabel"), QString());
    IntermediatesMinTimesLabel1 = Label(RightColumn, QStringLiteral("IntermediatesMinTimesLabel1"), QString());
    IntermediatesMinTimesLabel2 = Label(RightColumn, QStringLiteral("IntermediatesMinTimesLabel2"), QString());
    IntermediatesMinTimesButton =
        Button(RightColumn, QStringLiteral("IntermediatesMinTimesButton"), QStringLiteral("&Int / Sp Trp Settings"));
    for (QWidget* w :
         {static_cast<QWidget*>(NumIntermediatesLabel), static_cast<QWidget*>(IntermediatesMinTimesLabel1),
          static_cast<QWidget*>(IntermediatesMinTimesLabel2), static_cast<QWidget*>(IntermediatesMinTimesButton)})
        right->addWidget(w);
    Label4 =
        Label(RightColumn, QStringLiteral("Label4"),
              QStringLiteral("Clicking on a racer anywhere on the left will  give options for DNF, Pass, Edit etc."));
    Label5 = Label(RightColumn, QStringLiteral("Label5"),
                   QStringLiteral("Clicking a competitor in the DNF list will give you the option to put them back on "
                                  "course."));
    for (QLabel* l : {Label4, Label5}) {
        l->setWordWrap(true);
        right->addWidget(l);
    }
    TrashBox = new QGroupBox(QStringLiteral("Trash (DNF)"), RightColumn);
    auto* trash = new QVBoxLayout(TrashBox);
    trash->setContentsMargins(2, 2, 2, 2);
    TrashGrid = Grid(TrashBox, QStringLiteral("TrashGrid"), 3, 2, 1);
    TrashGrid->setMinimumHeight(70);
    trash->addWidget(TrashGrid);
    right->addWidget(TrashBox, 1);
    SpeedButton3 = Button(RightColumn, QStringLiteral("SpeedButton3"), QStringLiteral("Lookup / Edit"));
    SpeedButton1 = Button(RightColumn, QStringLiteral("SpeedButton1"), QStringLiteral("Timing Log"));
    pair(SpeedButton3, SpeedButton1);
    NotesButton = Button(RightColumn, QStringLiteral("NotesButton"), QStringLiteral("Notes"));
    LeadersCheckBox = new QCheckBox(QStringLiteral("Display Top 10"), RightColumn);
    LeadersCheckBox->setObjectName(QStringLiteral("LeadersCheckBox"));
    // Checked before its handler is connected further down, so building the window neither calls
    // the model nor draws.
    LeadersCheckBox->setChecked(true);
    auto* notesRow = new QHBoxLayout;
    notesRow->addWidget(NotesButton);
    notesRow->addWidget(LeadersCheckBox);
    right->addLayout(notesRow);
    Results2RunsUnlimited =
        Button(RightColumn, QStringLiteral("Results2RunsUnlimited"), QStringLiteral("Results (2 runs)"));
    ResultsUnlimitedButton =
        Button(RightColumn, QStringLiteral("ResultsUnlimitedButton"), QStringLiteral("Results (unlimited)"));
    pair(Results2RunsUnlimited, ResultsUnlimitedButton);
    DigitalSBButton =
        Button(RightColumn, QStringLiteral("DigitalSBButton"), QStringLiteral("Announcer / Digital Scoreboards"));
    right->addWidget(DigitalSBButton);
    DakControlButton = Button(RightColumn, QStringLiteral("DakControlButton"), QStringLiteral("Dak Control"));
    DakFreezeButton = Button(RightColumn, QStringLiteral("DakFreezeButton"), QStringLiteral("Dak Finish Freeze (10)"));
    pair(DakControlButton, DakFreezeButton);
    LeadersToDakButton = Button(RightColumn, QStringLiteral("LeadersToDakButton"), QStringLiteral("Leaders to Dak"));
    Run1ToDakRadio = new QRadioButton(QStringLiteral("Run1"), RightColumn);
    Run1ToDakRadio->setObjectName(QStringLiteral("Run1ToDakRadio"));
    // Radio buttons with the same parent exclude each other, so this one and TotalToDakRadio form
    // a pair. RunRadio1 and RunRadio2 have NetTimesPanel as their parent and form a separate pair.
    Run1ToDakRadio->setChecked(true);
    TotalToDakRadio = new QRadioButton(QStringLiteral("Tot"), RightColumn);
    TotalToDakRadio->setObjectName(QStringLiteral("TotalToDakRadio"));
    auto* dakRow = new QHBoxLayout;
    dakRow->addWidget(LeadersToDakButton);
    dakRow->addWidget(Run1ToDakRadio);
    dakRow->addWidget(TotalToDakRadio);
    right->addLayout(dakRow);
    LargeTextCheckBox = new QCheckBox(QStringLiteral("Larger Text"), RightColumn);
    LargeTextCheckBox->setObjectName(QStringLiteral("LargeTextCheckBox"));
    LargeTextCheckBox->setChecked(true);
    LargeTextCheckBox->setToolTip(QStringLiteral("(only available if screen is wide enough)"));
    right->addWidget(LargeTextCheckBox);
    right->addStretch();
    CloseButton = Button(LowerPanel, QStringLiteral("CloseButton"), QStringLiteral("&Close"));
    // The right-hand column lies over the lower panel's right part and takes its clicks.
    LowerPanel->lower();

    StatusBar = new QStatusBar(this);
    StatusPanel1 = new QLabel(StatusBar);
    StatusPanel2 = new QLabel(StatusBar);
    StatusPanel3 = new QLabel(StatusBar);
    StatusPanel1->setFixedWidth(324);
    StatusPanel2->setFixedWidth(140);
    StatusPanel3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    StatusBar->addWidget(StatusPanel1);
    StatusBar->addWidget(StatusPanel2);
    StatusBar->addPermanentWidget(StatusPanel3);

    // Handlers.
    for (TStringGrid* g : {StartGrid, OnCourseGrid, FinishedGrid, TrashGrid, LeadersGrid})
        g->OnKeyDown = [this, g](QKeyEvent* e) {
            bool taken = false;
            // Bib typing belongs to the start grid; the other four grids react to the practice
            // keys alone.
            Handle(__LINE__, [&] { taken = g == StartGrid ? StartGridKeyDown(e) : ListKeyDown(e); });
            return taken;
        };
    StartGrid->OnClickCell = [this](int col, int row) {
        // Row 0 is the heading, so a click there does nothing.
        if (row >= 1)
            Handle(__LINE__, [&] { StartGridClick(col); });
    };
    OnCourseGrid->OnClickCell = [this](int, int row) { Handle(__LINE__, [&] { OnCourseGridClick(row); }); };
    FinishedGrid->OnClickCell = [this](int, int row) {
        if (row >= 1)
            Handle(__LINE__, [&] { FinishedGridClick(); });
    };
    LeadersGrid->OnClickCell = [this](int, int) { Handle(__LINE__, [&] { FinishedGridClick(); }); };
    TrashGrid->OnClickCell = [this](int, int row) { Handle(__LINE__, [&] { TrashGridClick(row); }); };
    // f is copied into the connection and runs long after this method has returned. The lambdas
    // passed below therefore capture this and no local variables; a reference to a local would
    // dangle.
    const auto click = [this](QPushButton* b, auto f) {
        connect(b, &QPushButton::clicked, this, [this, f] { Handle(__LINE__, f); });
    };
    click(PracticeStartButton, [this] { model->PracticeStart(); });
    click(PracticeFinishButton, [this] { model->PracticeFinish(); });
    click(FalseStartButton, [this] { FalseStartButtonClick(); });
    click(UndoFSButton, [this] { UndoFSButtonClick(); });
    click(FalseFinishButton, [this] { FalseFinishButtonClick(); });
    click(UndoFFButton, [this] { UndoFFButtonClick(); });
    click(MinMaxTimeButton, [this] { MinMaxTimeButtonClick(); });
    click(IntermediatesMinTimesButton, [this] { IntermediatesMinTimesButtonClick(); });
    click(SpeedButton3, [this] { SpeedButton3Click(); });
    click(SpeedButton1, [this] {
        // The log form may not exist yet. The focus goes back to the start grid either way, so
        // that the next bib can be keyed in.
        if (TimingLogForm)
            TimingLogForm->ShowLog();
        StartGrid->setFocus();
    });
    click(NotesButton, [] { TimingHostRegistry::Get().ShowNotes(); });
    click(Results2RunsUnlimited, [] { TimingHostRegistry::Get().RaceResult2Runs(); });
    click(ResultsUnlimitedButton, [] { TimingHostRegistry::Get().RaceResultsUnlimited(); });
    click(DakControlButton, [] { TimingHostRegistry::Get().ShowDakControl(); });
    click(DakFreezeButton, [this] { DakFreezeButtonClick(); });
    click(LeadersToDakButton, [this] { LeadersToDakButtonClick(); });
    click(CloseButton, [this] { close(); });
    // The display menu: the display windows join it as they are built; until then their entries are disabled.
    DigitalScoreboardPopup = new QMenu(this);
    DigitalScoreboardPopup->setObjectName(QStringLiteral("DigitalScoreboardPopup"));
    // Each entry is named after its window and item (AnnouncerScreenDisplay, PostingBoardExtra, ...), so that the
    // displays can install their handlers behind them.
    const auto displayMenu = [this](const QString& name, const QString& title, const QString& extra) {
        QMenu* sub = DigitalScoreboardPopup->addMenu(title);
        sub->setObjectName(name);
        QStringList items{QStringLiteral("Display"), QStringLiteral("Hide")};
        // The third item has its own text in each menu but a fixed object name: 'Team instead of
        // Class' is found as PostingBoardExtra. An empty extra leaves two items, as for the
        // Announcer Screen.
        if (!extra.isEmpty())
            items << extra;
        const QStringList names{QStringLiteral("Display"), QStringLiteral("Hide"), QStringLiteral("Extra")};
        for (int i = 0; i < items.size(); ++i) {
            QAction* action = sub->addAction(items[i]);
            action->setObjectName(name + names[i]);
            action->setEnabled(false);
        }
    };
    displayMenu(QStringLiteral("AnnouncerScreen"), QStringLiteral("Announcer Screen"), QString());
    displayMenu(QStringLiteral("DigitalScoreboard"), QStringLiteral("Digital Scoreboard"),
                QStringLiteral("Display Image instead of Rankings"));
    displayMenu(QStringLiteral("PostingBoard"), QStringLiteral("Posting Board"),
                QStringLiteral("Team instead of Class"));
    displayMenu(QStringLiteral("TimeOfDay"), QStringLiteral("Time of Day (with optional text)"),
                QStringLiteral("Edit Text on Display"));
    click(DigitalSBButton, [this] {
        // popup() wants screen coordinates, so the window's position is added to the offsets of
        // the column in the window and of the button in the column.
        DigitalScoreboardPopup->popup(QPoint(x() + RightColumn->x() + DigitalSBButton->x() + 8,
                                             y() + RightColumn->y() + DigitalSBButton->y() - 65));
    });
    // The model must hear of the switch before DrawLeaders, which returns early when both the grid
    // and the model say hidden. Switching on thus fills the rows at once instead of at the next
    // tick.
    connect(LeadersCheckBox, &QCheckBox::toggled, this, [this](bool on) {
        LeadersGrid->setVisible(on);
        model->SetLeadersVisible(on);
        DrawLeaders();
    });
    // Choosing Tot switches Run1 off, which arrives here as false, so TotalToDakRadio needs no
    // connection of its own.
    connect(Run1ToDakRadio, &QRadioButton::toggled, this, [this](bool on) { model->SetRun1ToDak(on); });
    connect(LargeTextCheckBox, &QCheckBox::clicked, this, [this] { Handle(__LINE__, [this] { FormResize(); }); });
}

// ---------------------------------------------------------------------------------------------------------
// Show, poll and close

void TSingleCourseForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, for example when a minimised window is
    // restored. FormShow would then clear the lists and reset the view in the middle of timing, so
    // it runs for shows made by the program.
    if (!event->spontaneous())
        Handle(__LINE__, [this] { FormShow(); });
}

void TSingleCourseForm::FormShow() {
    // The model is shown before its mode, labels and lists are read below. After that come the
    // empty grids, the layout and a first full draw; the poll starts near the end, so that it
    // meets a prepared window.
    model->Show();
    if (model->PracticeMode())
        MessageDlg(QStringLiteral("No timer has been set up in 'Setup and Test Timing'.\r\r"
                                  "Starts and finishes are made with the red practice buttons or the keys F11 "
                                  "(start) and F12 (finish).\rPractice times are always to the whole second.\r\r"
                                  "Never use practice times as real times!"),
                   mtInformation, mbOK);
    PracticeStartButton->setVisible(model->PracticeMode());
    PracticeFinishButton->setVisible(model->PracticeMode());
    // In net time mode this panel lies over the on-course list, with its notice and the choice of
    // run.
    NetTimesPanel->setVisible(model->NetTimesShown());
    if (model->NetTimesShown()) {
        const TimingDataType& d = TimerSettings().Saved();
        // The index is checked before it is used on ExternalTimers(). SerialLAN other than 0, or
        // an index outside 0 to ExternalTimerCount - 1, gets the fixed text instead.
        if (d.SerialLAN == 0 && d.Index >= 0 && d.Index < ExternalTimerCount)
            Timerlabel->setText(ExternalTimers()[d.Index].Name);
        else
            Timerlabel->setText(QStringLiteral("TAG Heuer CP 540/545  Net Times Only"));
    }
    IgnoreFinishedGridClick = false;
    ShowMinMaxTimes();
    const bool city = RaceHeader.CityUsed;
    // Both sets of widths add up to 530. With cities the name gives up 20 and the last four
    // columns 5 each, 40 in all, and the sixth column grows by that from 10 to 50. FormResize adds
    // the spare width to these, so they must be stored before it is called.
    const int widths[SingleCourseColumns] = {30,
                                             50,
                                             40,
                                             40,
                                             city ? 100 : 120,
                                             city ? 50 : 10,
                                             city ? 55 : 60,
                                             city ? 55 : 60,
                                             city ? 55 : 60,
                                             city ? 55 : 60};
    for (int c = 0; c < SingleCourseColumns; ++c)
        ColWidthsDefault[c] = widths[c];
    QStringList headings = Headings;
    headings[5] = city ? QStringLiteral("Home") : QString();
    for (TStringGrid* g : {StartGrid, FinishedGrid}) {
        g->SetRowTexts(0, headings);
        for (int r = 1; r < g->RowCount(); ++r)
            g->ClearRow(r);
    }
    // This leaves the heading and one empty row; DrawFinished adds rows as the list grows.
    FinishedGrid->SetRowCount(2);
    for (int r = 0; r < OnCourseGrid->RowCount(); ++r)
        OnCourseGrid->ClearRow(r);
    TrashGrid->SetRowCount(2);
    TrashGrid->SetRowTexts(0, {QStringLiteral("Bib"), QStringLiteral("Run"), QStringLiteral("Name")});
    TrashGrid->ClearRow(1);
    TrashGrid->SetColWidth(0, 30);
    TrashGrid->SetColWidth(1, 50);
    TrashGrid->SetColWidth(2, 105);
    setWindowTitle(TimingHostRegistry::Get().MainCaption().isEmpty() ? QStringLiteral("Single Course Timing")
                                                                     : TimingHostRegistry::Get().MainCaption());
    // The column shows either the two help texts or the intermediate controls. A race with speed
    // traps and no intermediates gets the controls too, with a count of 0 in the label.
    const bool intermediates = Race.Intermediates.NumIntermediates > 0 || Race.Intermediates.NumST > 0;
    Label4->setVisible(!intermediates);
    Label5->setVisible(!intermediates);
    for (QWidget* w :
         {static_cast<QWidget*>(NumIntermediatesLabel), static_cast<QWidget*>(IntermediatesMinTimesLabel1),
          static_cast<QWidget*>(IntermediatesMinTimesLabel2), static_cast<QWidget*>(IntermediatesMinTimesButton)})
        w->setVisible(intermediates);
    if (intermediates) {
        const int n = Race.Intermediates.NumIntermediates;
        NumIntermediatesLabel->setText(QString::number(n) + Pluralize(QStringLiteral(" Intermediate"), n));
        ShowIntermediateLabels();
    }
    SingleCourseModel::SendTimerOpenCode();
    for (QWidget* w : {static_cast<QWidget*>(DakControlButton), static_cast<QWidget*>(DakFreezeButton),
                       static_cast<QWidget*>(LeadersToDakButton), static_cast<QWidget*>(Run1ToDakRadio),
                       static_cast<QWidget*>(TotalToDakRadio)})
        w->setVisible(true);
    // Row 0 serves as this grid's heading, and DrawLeaders writes from row 1 down.
    LeadersGrid->SetCell(1, 0, QStringLiteral("Leaders"));
    // Needed even if resizeEvent has already laid the window out, because the default column
    // widths have been set since then.
    FormResize();
    DrawAll();
    SingleCourseTimer->start();
    // Keys typed from now on reach StartGridKeyDown, so a bib can be entered without a click
    // first.
    StartGrid->setFocus();
    StartGrid->setCurrentCell(0, 0);
}

void TSingleCourseForm::closeEvent(QCloseEvent* event) {
    // The lambda answers whether the window may close. CanClose is asked first, so a refused close
    // brings no question about practice runs and leaves the poll running.
    CloseTimingWindow(event, Unit, __LINE__, [this] {
        if (!model->CanClose()) {
            ShowStillOnCourse();
            return false;
        }
        if (model->PracticeMode()) {
            // Practice runs must never become real runs of the race.
            const int runs = model->PracticeRunCount();
            // With no practice runs the question is skipped. Answering No keeps the runs, and the
            // window closes all the same.
            if (runs > 0 &&
                MessageDlg(QStringLiteral("Practice mode\r\rClear the ") + QString::number(runs) +
                               Pluralize(QStringLiteral(" practice run"), runs) +
                               QStringLiteral(" timed in this session?\r\r(Practice times must never be used as "
                                              "real times)"),
                           mtConfirmation, mbYesNo) == mrYes)
                model->ClearPracticeRuns();
        }
        // The poll has to stop first; otherwise a later tick could call PollTick on a model that
        // is already closed.
        SingleCourseTimer->stop();
        model->Close();
        return true;
    });
}

// The timer's connection state (the network client's, or a closed timer port) shows in the middle panel, so a
// dropped connection is seen while timing and not only in the hidden set-up window.
void TSingleCourseForm::ShowNetworkTimerStatus() {
    const QString text = TimerLink().TimerStatusText();
    // This runs with the poll, up to five times a second, so the label is touched only when the
    // text has changed.
    if (StatusPanel2->text() != text)
        StatusPanel2->setText(text);
}

void TSingleCourseForm::SingleCourseTimerTimer() {
    Handle(__LINE__, [this] {
        // A busy model makes the whole tick drop out, clock included. Nothing is queued; the next
        // tick comes 200 ms later.
        if (model->BusyWorking())
            return;
        StatusPanel3->setText(StatusClockText());
        ShowNetworkTimerStatus();
        // While this flag is set, Changed does not call DrawAll. The draw after PollTick covers
        // the whole tick and passes true, so that the model can leave out the finished rows in
        // some ticks.
        inTick = true;
        model->PollTick();
        inTick = false;
        DrawAll(true);
    });
}

void TSingleCourseForm::SecondTimerTimer() {
    Handle(__LINE__, [this] {
        // The timer keeps running behind a closed window, so the test keeps the model from being
        // ticked outside a session.
        if (isVisible())
            model->SecondTick();
    });
}

void TSingleCourseForm::PausePoll() {
    // Stopping the timer also turns off the start row's menu, because StartGridClick checks that
    // the timer is active.
    SingleCourseTimer->stop();
}

void TSingleCourseForm::ResumePoll() {
    // A hidden window must not start polling; FormShow starts the timer when the window is shown
    // again.
    if (isVisible())
        SingleCourseTimer->start();
    StartGrid->setFocus();
}

// ---------------------------------------------------------------------------------------------------------
// Drawing

void TSingleCourseForm::DrawAll(bool tick) {
    DrawStartRow();
    DrawOnCourse();
    // In the poll the finished rows are drawn after every impulse and otherwise every third tick.
    if (model->FinishedRedrawDue(tick))
        DrawFinished();
    DrawTrash();
    DrawLeaders();
    // Both buttons follow the model on each draw, those inside the poll included, so they need no
    // signal of their own.
    FalseStartButton->setEnabled(model->FalseStartEnabled());
    FalseFinishButton->setEnabled(model->FalseFinishEnabled());
}

void TSingleCourseForm::DrawStartRow() {
    QStringList cells = model->RowCells(SingleCourseList::Start, model->StartBibKeep());
    // While a bib is being typed, the first cell shows the typed text instead of the stored bib.
    // Without this the poll would overwrite the entry within 200 ms.
    if (model->StartLineTyping())
        cells[0] = model->StartCell();
    WriteRow(StartGrid, 1, cells);
}

void TSingleCourseForm::DrawOnCourse() {
    // Slots count from 1. From slot 8 up, the row below the competitor shows the intermediates: a
    // competitor in row 9 has them in row 10.
    for (int slot = 1; slot <= OnCourseSlots; ++slot) {
        WriteRow(OnCourseGrid, OnCourseGridRow(slot), model->OnCourseCells(slot));
        if (slot >= 8)
            WriteRow(OnCourseGrid, OnCourseGridRow(slot) + 1, model->IntermediateLineCells(slot));
    }
}

void TSingleCourseForm::DrawFinished() {
    // One row stays under the heading even when nobody has finished: 0 finished gives 2 rows, the
    // second blank, and 3 finished give 4. Entry i of the list goes to row i + 1.
    const int rows = 1 + std::max<int>(1, model->Finished().size());
    if (FinishedGrid->RowCount() != rows)
        FinishedGrid->SetRowCount(rows);
    if (model->Finished().isEmpty())
        WriteRow(FinishedGrid, 1, QStringList(SingleCourseColumns));
    for (int i = 0; i < model->Finished().size(); ++i)
        WriteRow(FinishedGrid, i + 1, model->RowCells(SingleCourseList::Finished, model->Finished()[i].Bib));
}

void TSingleCourseForm::DrawTrash() {
    // The row count follows the same rule as in DrawFinished, but the cells come straight from the
    // TrashRow, because this grid has three columns of its own.
    const int rows = 1 + std::max<int>(1, model->Trash().size());
    if (TrashGrid->RowCount() != rows)
        TrashGrid->SetRowCount(rows);
    if (model->Trash().isEmpty())
        WriteRow(TrashGrid, 1, QStringList(3));
    for (int i = 0; i < model->Trash().size(); ++i) {
        const TrashRow& t = model->Trash()[i];
        WriteRow(TrashGrid, i + 1, {t.Bib, t.RunText, t.Name});
    }
}

void TSingleCourseForm::DrawLeaders() {
    // Rows are skipped only if the grid is hidden and the model also says so. isVisible() is false
    // in a hidden window too, and then the rows are still filled as long as the model wants
    // leaders.
    if (!LeadersGrid->isVisible() && !model->LeadersVisible())
        return;
    for (int row = 1; row <= LeaderRows; ++row) {
        // Leaders() holds indexes into Race.Comp and counts from 0, while the rows start at 1.
        // With 4 leaders, row 4 takes entry 3 and the rows from 5 on are blanked, so that names
        // from a longer list do not stay.
        if (row <= model->Leaders().size())
            WriteRow(LeadersGrid, row,
                     model->RowCells(SingleCourseList::Leaders, Race.Comp[model->Leaders()[row - 1]].Bib));
        else
            WriteRow(LeadersGrid, row, QStringList(SingleCourseColumns));
    }
}

void TSingleCourseForm::ShowMinMaxTimes() {
    // The texts come from the model and not from the dialog, so the labels show the times in force
    // after OK and after Cancel.
    MinimumTimeLabel->setText(model->MinimumTimeLabel());
    MaximumTimeLabel->setText(model->MaximumTimeLabel());
}

void TSingleCourseForm::ShowIntermediateLabels() {
    IntermediatesMinTimesLabel1->setText(SingleCourseModel::IntermediatesLabel1());
    IntermediatesMinTimesLabel2->setText(SingleCourseModel::IntermediatesLabel2());
}

// ---------------------------------------------------------------------------------------------------------
// Start line and keys

void TSingleCourseForm::SetStartHelpVisible(bool visible) {
    if (FalseStartButton->isVisible() != visible)
        model->ButtonsLaidOut(); // False Start comes back under the pointer
    // False Start goes away with the help texts while a bib is typed and comes back with them.
    // PressEnterLabel has the opposite state, so one of the two sets is on display.
    StartMessageLabel->setVisible(visible);
    Label1->setVisible(visible);
    FalseStartButton->setVisible(visible);
    PressEnterLabel->setVisible(!visible);
}

bool TSingleCourseForm::ListKeyDown(QKeyEvent* e) {
    // Outside practice mode F11 and F12 are reported as not used and make no times. True tells the
    // caller that the key has been dealt with.
    if (!model->PracticeMode())
        return false;
    if (e->key() == Qt::Key_F11) {
        model->PracticeStart();
        return true;
    }
    if (e->key() == Qt::Key_F12) {
        model->PracticeFinish();
        return true;
    }
    return false;
}

bool TSingleCourseForm::StartGridKeyDown(QKeyEvent* e) {
    // The practice keys are tried before typing, so a start or finish can be made even with a
    // half-typed bib in the cell.
    if (ListKeyDown(e))
        return true;
    const int key = e->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        StartGridExit();
        return true;
    }
    const QString text = e->text();
    // A key counts as typing if it gives exactly one character. Keys such as the arrows give none
    // and become a null character, which is neither letter nor digit. The ranges cover a to z, A
    // to Z and 0 to 9, so accented letters are dropped.
    const QChar c = text.size() == 1 ? text[0] : QChar();
    const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    const bool digit = c >= u'0' && c <= u'9';
    if (key == Qt::Key_Backspace || key == Qt::Key_Tab || letter || digit) {
        // Tab goes in as a null character and Backspace is told by the flag. The model keeps the
        // typed text; the grid just shows StartCell after each key, so the two cannot drift apart.
        model->StartLineKey(key == Qt::Key_Tab ? QChar() : c, key == Qt::Key_Backspace);
        SetStartHelpVisible(false);
        StartGrid->SetCell(0, 1, model->StartCell());
        return true;
    }
    return true; // any other key is dropped
}

void TSingleCourseForm::StartGridExit() {
    SetStartHelpVisible(true);
    // The bib is taken from the grid cell, so this must come before DrawStartRow, which rewrites
    // that cell from the model.
    model->StartLineConfirm(StartGrid->Cell(0, 1));
    DrawStartRow();
}

bool TSingleCourseForm::eventFilter(QObject* watched, QEvent* event) {
    // Leaving the grid with a bib half typed counts as Enter, so a click elsewhere does not leave
    // the entry open. The event is still passed on, because the grid needs it to handle the loss
    // of focus.
    if (watched == StartGrid && event->type() == QEvent::FocusOut && model->StartLineTyping())
        Handle(__LINE__, [this] { StartGridExit(); });
    return QWidget::eventFilter(watched, event);
}

void TSingleCourseForm::StartGridClick(int col) {
    // The bib is typed in column 0, so a click there just brings the focus back. While the poll is
    // stopped no menu opens in the other columns either.
    if (SingleCourseTimer->isActive() && col != 0)
        CompClicked(MenuGrid::Start, 50, StartGrid->Cell(0, 1));
    StartGrid->setFocus();
    StartGrid->setCurrentCell(0, 0);
}

// ---------------------------------------------------------------------------------------------------------
// Click menus

void TSingleCourseForm::OnCourseGridClick(int row) {
    // Slot 0 means that the row belongs to no slot. Rows 8, 10 and 12 are the intermediate lines,
    // and their bib stands one row higher: a click on row 10 reads it from row 9.
    const int slot = OnCourseSlotOfRow(row);
    if (slot != 0) {
        CompClicked(MenuGrid::OnCourse, 100, OnCourseGrid->Cell(0, row), row);
        OnCourseGrid->setCurrentCell(0, 0);
        StartGrid->setFocus();
    } else if (row == 8 || row == 10 || row == 12) {
        IntervalClicked(OnCourseGrid->Cell(0, row - 1));
    }
}

void TSingleCourseForm::FinishedGridClick() {
    // CompClicked sets this flag while it clears the selection, so that the change of cell is not
    // taken for a new click.
    if (IgnoreFinishedGridClick)
        return;
    const int row = FinishedGrid->Row();
    // Values above 0 leave out the heading and the case where no row is chosen.
    if (row > 0)
        CompClicked(MenuGrid::Finished, 250, FinishedGrid->Cell(0, row));
    StartGrid->setFocus();
}

void TSingleCourseForm::CompClicked(MenuGrid grid, int y, const QString& clicked, int row) {
    // The model works out the state of the menu and calls the lambda to show it, so it needs no
    // knowledge of the form. y differs by list, 50 for the start, 100 for on course and 250 for
    // finished, and is handed on to ShowCompMenu.
    model->CompClick(grid, row, clicked, [&](const CompMenuState& m) { return ShowCompMenu(this, m, y, model); });
    // The selection is cleared so that no finished row stays chosen, since FinishedGridClick goes
    // by the current row. The flag must be down again before the next real click.
    IgnoreFinishedGridClick = true;
    FinishedGrid->setCurrentCell(-1, -1);
    IgnoreFinishedGridClick = false;
    DrawAll();
}

void TSingleCourseForm::IntervalClicked(const QString& clicked) {
    const QString bib = clicked.trimmed();
    // An intermediate line with no competitor above it has a blank bib and opens no menu.
    if (bib.isEmpty())
        return;
    // The menu is built once and kept, so its captions and enabled states last from one use to the
    // next. They have to be set again below before Popup.
    if (!IntervalPopUpForm)
        IntervalPopUpForm = new TIntervalPopUpForm(this);
    TIntervalPopUpForm& menu = *IntervalPopUpForm;
    const IntervalMenuState m = model->IntervalMenu(bib);
    menu.setWindowTitle(m.caption);
    menu.move(x() + 370, y() + 100);
    for (int n = 2; n <= 6; ++n)
        menu.FalseIntLabel[n]->setEnabled(m.falseInt[n]);
    // falseInt1 has three cases: 1 enables the first entry, 0 disables it, and a negative value
    // leaves it as the last use left it. That is why the loop above starts at 2.
    if (m.falseInt1 >= 0)
        menu.FalseIntLabel[1]->setEnabled(m.falseInt1 == 1);
    for (int n = 1; n <= 6; ++n) {
        menu.IntMissedLabel[n]->setEnabled(m.missed[n]);
        menu.IntMissedLabel[n]->setText(m.missedCaption[n]);
    }
    for (int k = 1; k <= 3; ++k)
        menu.FalseSpeedLabel[k]->setEnabled(m.falseSpeed[k]);
    // puInt and puSpeed are both passed on, and the code tells which of them counts. Cancel
    // matches none of the three codes and changes nothing, though the lists are redrawn all the
    // same.
    const auto code = IntervalMenuCode(menu.Popup(model));
    if (code == IntervalMenuCode::FalseInt || code == IntervalMenuCode::IntMissed ||
        code == IntervalMenuCode::FalseSpeed)
        model->IntervalMenuAction(bib, code, menu.puInt, menu.puSpeed);
    DrawAll();
}

// ---------------------------------------------------------------------------------------------------------
// Buttons

void TSingleCourseForm::FalseStartButtonClick() {
    model->FalseStartPressed();
    // The click moved the focus to the button, so it is given back for the next bib.
    StartGrid->setFocus();
}

void TSingleCourseForm::UndoFSButtonClick() {
    model->UndoFalseStart();
}

void TSingleCourseForm::FalseFinishButtonClick() {
    model->FalseFinishPressed();
}

void TSingleCourseForm::UndoFFButtonClick() {
    model->UndoFalseFinish();
}

void TSingleCourseForm::TrashGridClick(int row) {
    // The model gets a function that asks the user and returns true for Yes, so the question
    // itself stays in the window. The row is passed on as clicked, row 0 of the heading included.
    model->TrashClick(row, [](const QString& bib) {
        return MessageDlg(QStringLiteral("Bib ") + bib + QStringLiteral("\r\r") +
                              QStringLiteral("Undo DNF and put back on course ?"),
                          mtInformation, mbYesNo) == mrYes;
    });
    DrawAll();
    StartGrid->setFocus();
}

void TSingleCourseForm::MinMaxTimeButtonClick() {
    TSetMinimumTimeForm dialog(this);
    // The values in force, so that OK keeps them.
    dialog.MinimumTimeEdit->setText(SingleCourseModel::MinMaxMSToText(model->MinimumTime()));
    dialog.MaximumTimeEdit->setText(SingleCourseModel::MinMaxMSToText(model->MaximumTime()));
    // The edits are read while the dialog still exists, as it is a local object and goes away at
    // the end of this method. On Cancel the model keeps its times.
    if (ShowModalForm(dialog) == QDialog::Accepted)
        model->SetMinMaxTimes(dialog.MinimumTimeEdit->text(), dialog.MaximumTimeEdit->text());
    ShowMinMaxTimes();
    StartGrid->setFocus();
}

void TSingleCourseForm::IntermediatesMinTimesButtonClick() {
    // The form is kept for later calls and is a child of this window, whose destructor clears the
    // pointer.
    if (!EditIntervalMinTimesForm)
        EditIntervalMinTimesForm = new TEditIntervalMinTimesForm(this);
    // On OK this writes straight into the race's settings, so the labels are refreshed afterwards;
    // after Cancel the refresh shows the same settings again.
    EditIntervalMinTimesForm->Edit(Race.Intermediates);
    ShowIntermediateLabels();
}

// The dual screens' "Lookup / Edit" is this one.
void TSingleCourseForm::SpeedButton3Click() {
    // The focus moves to the start grid only if the call returns true; otherwise it stays where it
    // is.
    if (FindAndEditCompetitor())
        StartGrid->setFocus();
}

void TSingleCourseForm::DakFreezeButtonClick() {
    const int seconds = AskDakFreezeTime(model->DakFreezeTime());
    // 0 leaves both the stored time and the caption as they are. The dialog is offered the present
    // time, and any other answer replaces it and renames the button.
    if (seconds == 0)
        return;
    model->SetDakFreezeTime(seconds);
    DakFreezeButton->setText(DakFreezeCaption(seconds));
}

void TSingleCourseForm::LeadersToDakButtonClick() {
    model->LeadersToDak();
}

// ---------------------------------------------------------------------------------------------------------
// Layout

void TSingleCourseForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Handle(__LINE__, [this] { FormResize(); });
}

void TSingleCourseForm::FormResize() {
    // A click that lands on a button just moved under the pointer is not taken for a press.
    model->ButtonsLaidOut();
    // The window is laid out by hand for 800 pixels, and whatever is wider goes to the left side.
    // At 1000, extra is 200: the boxes are 768 wide and end at 772, and the column, 212 wide at
    // any size, starts at 780.
    const int extra = std::max(0, width() - 800);
    // Disabling the box does not uncheck it. At 1200 pixels or less the small text is used, and a
    // wider window brings the user's choice back.
    LargeTextCheckBox->setEnabled(width() > 1200);
    const bool large = LargeTextCheckBox->isEnabled() && LargeTextCheckBox->isChecked();
    const int rowHeight = large ? 19 : 16;
    const int startHeight = large ? 70 : 58;
    const int upperHeight = large ? 286 : 241;
    QFont f = font();
    f.setPointSize(large ? 11 : 8);
    for (TStringGrid* g : {StartGrid, OnCourseGrid, FinishedGrid, TrashGrid, LeadersGrid}) {
        g->setFont(f);
        g->SetDefaultRowHeight(rowHeight);
        g->horizontalHeader()->setFixedHeight(rowHeight + 2);
    }
    // The spare width is shared evenly, and the remainder goes one pixel each to the first
    // columns. With ten columns and extra 207, the first seven get 21 and the others 20. TrashGrid
    // is left out because FormShow gives its three columns fixed widths.
    for (TStringGrid* g : {StartGrid, OnCourseGrid, FinishedGrid, LeadersGrid})
        for (int c = 0; c < SingleCourseColumns; ++c)
            g->SetColWidth(c, ColWidthsDefault[c] + extra / SingleCourseColumns + (c < extra % SingleCourseColumns));
    const int statusHeight = StatusBar->sizeHint().height();
    StatusBar->setGeometry(0, height() - statusHeight, width(), statusHeight);
    // The lower panel is at least 80 high, so in a low window it can reach into the status bar's
    // strip; raising the bar keeps it readable.
    StatusBar->raise();
    // The lists hold their rows without scrolling: the start row under its heading, the thirteen on-course rows.
    const int title = 18;
    // The fixed height is a lower limit. If the style or font makes the heading and the row
    // taller, the grid grows with them and the boxes below move down.
    const int startGridHeight =
        std::max(startHeight, StartGrid->horizontalHeader()->height() + StartGrid->rowHeight(0) + 4);
    StartBox->setGeometry(4, 0, 568 + extra, startGridHeight + title + 2);
    StartGrid->setGeometry(2, title, 564 + extra, startGridHeight);
    const int onTop = StartBox->geometry().bottom() + 2;
    // The rows decide if they need more than the fixed share. With small text and rows of 16, 13 *
    // 16 + 4 = 212 is more than 241 - 58 = 183, so the height is 212.
    const int onCourseHeight = std::max(upperHeight - startHeight, 13 * OnCourseGrid->rowHeight(0) + 4);
    OnCourseBox->setGeometry(4, onTop, 568 + extra, onCourseHeight + title + 2);
    OnCourseGrid->setGeometry(2, title, 564 + extra, onCourseHeight);
    // Grid and panel are both children of OnCourseBox, so the grid's geometry fits the panel
    // unchanged and covers the list.
    NetTimesPanel->setGeometry(OnCourseGrid->geometry());
    const int finTop = OnCourseBox->geometry().bottom() + 2;
    // The finished list gets the height that is left above the status bar, but not less than 80,
    // so it keeps some room in a low window.
    const int finHeight = std::max(80, height() - statusHeight - finTop - 2);
    LowerPanel->setGeometry(0, finTop, width(), finHeight);
    FinishedBox->setGeometry(4, 0, 568 + extra, finHeight);
    // The leaders get half of the lower panel, at most 192. With finHeight 300 they get 150, which
    // leaves 300 - 18 - 2 - 150 = 130 for the finished list. That list ends at 148, just where the
    // leaders start.
    const int leadersHeight = std::min(192, finHeight / 2);
    const bool leaders = LeadersCheckBox->isChecked();
    FinishedGrid->setGeometry(2, title, 564 + extra, finHeight - title - 2 - (leaders ? leadersHeight : 0));
    LeadersGrid->setGeometry(2, finHeight - leadersHeight - 2, 564 + extra, leadersHeight);
    // The close button stands at 336 in a high lower panel, else 30 pixels above its bottom; the column's
    // other controls end above it.
    const int closeTop = finHeight > 364 ? 336 : finHeight - 30;
    CloseButton->setGeometry(580 + extra, closeTop, 212, CloseButton->sizeHint().height());
    // closeTop counts from the top of LowerPanel, but the column is placed in the window, so
    // finTop is added. With finHeight 300, closeTop is 270 and the column ends two pixels above
    // the button, leaving it free for clicks.
    RightColumn->setGeometry(580 + extra, 0, 212, finTop + closeTop - 2);
}
