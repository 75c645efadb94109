#include "timing/DualCourse.h"

#include "platform/DebugLog.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "platform/ShowModal.h"
#include "platform/StringGrid.h"
#include "race/GeneralLib.h"
#include "race/Lib.h"
#include "race/RaceEvents.h"
#include "race/RaceHeader.h"
#include "race/UndoLists.h"
#include "timerinput/Recorder.h"
#include "timerinput/TimerConnection.h"
#include "timerinput/TimerSettings.h"
#include "timing/SetMinimumTime.h"
#include "timing/SingleCourseModel.h"
#include "timing/TimingHost.h"
#include "timing/TimingLog.h"
#include "timing/TimingOutputs.h"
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
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

TDualCourseForm* DualCourseForm = nullptr;

namespace {
const char* const Unit = "DualCourse";

QPushButton* Button(QWidget* parent, const QString& name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QLabel* Label(QWidget* parent, const QString& name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setWordWrap(true);
    return l;
}

TStringGrid* Grid(QWidget* parent, const QString& name, int rows, int fixedRows) {
    auto* g = new TStringGrid(parent);
    g->setObjectName(name);
    g->SetRowCount(rows);
    g->SetFixedRows(fixedRows);
    g->verticalHeader()->hide();
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return g;
}

void WriteRow(TStringGrid* grid, int row, const QStringList& cells) {
    if (row >= grid->RowCount())
        return;
    for (int col = 0; col < cells.size() && col < grid->ColCount(); ++col)
        grid->SetCellIfChanged(col, row, cells[col]);
}

QString SideName(int side) {
    return side == DualLeft ? QStringLiteral("Left") : QStringLiteral("Right");
}

// The colour of a course by its name, and whether captions on it are written black.
QColor CourseColour(const QString& name, const QPalette& palette, bool& blackText) {
    const QString n = name.toUpper();
    blackText = false;
    if (n == QStringLiteral("RED"))
        return QColor(0xFF, 0x00, 0x00);
    if (n == QStringLiteral("BLUE"))
        return QColor(0x00, 0x00, 0xFF);
    if (n == QStringLiteral("GREEN"))
        return QColor(0x00, 0x80, 0x00);
    blackText = true;
    if (n == QStringLiteral("YELLOW"))
        return QColor(0xFF, 0xFF, 0x00);
    return palette.color(QPalette::Button);
}
} // namespace

template <typename F> void TDualCourseForm::Handle(int line, F&& body) {
    Guarded(Unit, line, std::forward<F>(body));
}

TDualCourseForm::TDualCourseForm(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("DualCourseForm"));
    setWindowTitle(QStringLiteral("Dual Course Timing"));
    setMinimumSize(800, 550);
    BuildControls();
    DualCourseTimer = new QTimer(this);
    DualCourseTimer->setInterval(200);
    connect(DualCourseTimer, &QTimer::timeout, this, [this] { DualCourseTimerTimer(); });
    SecondTimer = new QTimer(this);
    SecondTimer->setInterval(1000);
    connect(SecondTimer, &QTimer::timeout, this, [this] { SecondTimerTimer(); });
    SecondTimer->start();
    connect(&Events(), &RaceEvents::UndoButtonVisibleChanged, this, [this](UndoButton button, bool visible) {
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
    SetModel(new DualCourseModel);
    resize(1000, 640);
}

TDualCourseForm::~TDualCourseForm() {
    if (TimingPopUpForm && TimingPopUpForm->parent() == this)
        TimingPopUpForm = nullptr;
    if (DualCourseForm == this)
        DualCourseForm = nullptr;
    delete model;
}

void TDualCourseForm::SetModel(DualCourseModel* replacement) {
    delete model;
    model = replacement;
    model->ShowingHook = [this] { return isVisible(); };
    model->MinimizedHook = [this] { return isMinimized(); };
    model->ShowScreenHook = [this] {
        if (isMinimized())
            showNormal();
        else
            show();
        raise();
        activateWindow();
    };
    model->PauseHook = [this] { DualCourseTimer->stop(); };
    model->ResumeHook = [this] {
        if (isVisible())
            DualCourseTimer->start();
        SetActiveControl();
    };
    ConnectModel();
}

void TDualCourseForm::ConnectModel() {
    connect(model, &DualCourseModel::Changed, this, [this] {
        if (!inTick)
            DrawAll();
    });
}

void TDualCourseForm::BuildSide(int side) {
    DualSideControls& c = Side[side];
    const QString n = SideName(side);
    c.TopPanel = new QGroupBox(this);
    c.TopPanel->setObjectName(n + QStringLiteral("Panel"));
    c.TopPanel->setAutoFillBackground(true);
    auto* v = new QVBoxLayout(c.TopPanel);
    v->setContentsMargins(2, 2, 2, 2);
    v->setSpacing(2);
    const auto box = [&](const QString& name, const QString& title, TStringGrid*& grid, int rows, int fixed) {
        auto* b = new QGroupBox(title, c.TopPanel);
        b->setObjectName(n + name + QStringLiteral("Box"));
        auto* l = new QVBoxLayout(b);
        l->setContentsMargins(1, 1, 1, 1);
        grid = Grid(b, n + name + QStringLiteral("Grid"), rows, fixed);
        l->addWidget(grid);
        v->addWidget(b, name == QStringLiteral("Finished") ? 1 : 0);
        return b;
    };
    c.StartBox = box(QStringLiteral("Start"), QStringLiteral("Start"), c.StartGrid, 2, 1);
    c.OnCourseBox = box(QStringLiteral("OnCourse"), QStringLiteral("On Course"), c.OnCourseGrid, DualOnCourseRows, 0);
    c.OnCourseGrid->horizontalHeader()->hide();
    auto* buttons = new QHBoxLayout;
    c.FalseStartButton = Button(c.TopPanel, n + QStringLiteral("FalseStartButton"), QStringLiteral("False Start"));
    c.UndoFSButton = Button(c.TopPanel, n + QStringLiteral("UndoFSButton"), QStringLiteral("Undo FS"));
    c.FalseFinishButton = Button(c.TopPanel, n + QStringLiteral("FalseFinishButton"), QStringLiteral("False Finish"));
    c.UndoFFButton = Button(c.TopPanel, n + QStringLiteral("UndoFFButton"), QStringLiteral("Undo FF"));
    for (QPushButton* b : {c.FalseStartButton, c.UndoFSButton, c.FalseFinishButton, c.UndoFFButton})
        buttons->addWidget(b);
    c.UndoFSButton->hide();
    c.UndoFFButton->hide();
    v->addLayout(buttons);
    c.FinishedBox = box(QStringLiteral("Finished"), QStringLiteral("Finished"), c.FinishedGrid, 2, 1);
    auto* practice = new QHBoxLayout;
    const bool left = side == DualLeft;
    c.PracticeStartButton =
        Button(c.TopPanel, n + QStringLiteral("PracticeStartButton"),
               left ? QStringLiteral("Practice Start [F9]") : QStringLiteral("Practice Start [F11]"));
    c.PracticeFinishButton =
        Button(c.TopPanel, n + QStringLiteral("PracticeFinishButton"),
               left ? QStringLiteral("Practice Finish [F10]") : QStringLiteral("Practice Finish [F12]"));
    for (QPushButton* b : {c.PracticeStartButton, c.PracticeFinishButton}) {
        b->setStyleSheet(QStringLiteral("background-color: #d02020; color: white; font-weight: bold;"));
        b->hide();
        practice->addWidget(b);
    }
    v->addLayout(practice);

    c.StartGrid->installEventFilter(this);
    for (TStringGrid* g : {c.StartGrid, c.OnCourseGrid, c.FinishedGrid})
        g->OnKeyDown = [this, side, g](QKeyEvent* e) {
            bool taken = false;
            Handle(__LINE__, [&] { taken = g == Side[side].StartGrid ? StartGridKeyDown(side, e) : ListKeyDown(e); });
            return taken;
        };
    c.StartGrid->OnClickCell = [this, side](int col, int row) {
        if (row >= 1)
            Handle(__LINE__, [&] { StartGridClick(side, col); });
    };
    c.OnCourseGrid->OnClickCell = [this, side](int, int row) {
        Handle(__LINE__, [&] { OnCourseGridClick(side, row); });
    };
    c.FinishedGrid->OnClickCell = [this, side](int, int row) {
        Handle(__LINE__, [&] { FinishedGridClick(side, row); });
    };
    const auto click = [this](QPushButton* b, auto f) {
        connect(b, &QPushButton::clicked, this, [this, f] {
            Handle(__LINE__, f);
            SetActiveControl();
        });
    };
    click(c.FalseStartButton, [this, side] { model->FalseStart(side); });
    click(c.UndoFSButton, [this, side] { model->UndoFalseStart(side); });
    click(c.FalseFinishButton, [this, side] { model->FalseFinish(side); });
    click(c.UndoFFButton, [this, side] { model->UndoFalseFinish(side); });
    click(c.PracticeStartButton, [this, side] { model->PracticeStart(side); });
    click(c.PracticeFinishButton, [this, side] { model->PracticeFinish(side); });
}

void TDualCourseForm::BuildControls() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 0);
    layout->setSpacing(2);
    auto* courses = new QHBoxLayout;
    BuildSide(DualLeft);
    BuildSide(DualRight);
    courses->addWidget(Side[DualLeft].TopPanel, 1);
    courses->addWidget(Side[DualRight].TopPanel, 1);
    layout->addLayout(courses, 1);

    BottomPanel = new QWidget(this);
    BottomPanel->setObjectName(QStringLiteral("BottomPanel"));
    auto* bottom = new QHBoxLayout(BottomPanel);
    bottom->setContentsMargins(0, 0, 0, 0);
    TrashBox = new QGroupBox(QStringLiteral("Trash (DNF)"), BottomPanel);
    auto* trash = new QVBoxLayout(TrashBox);
    trash->setContentsMargins(1, 1, 1, 1);
    TrashGrid = Grid(TrashBox, QStringLiteral("TrashGrid"), 2, 1);
    TrashGrid->SetColCount(3);
    TrashGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    TrashGrid->setMinimumSize(130, 90);
    trash->addWidget(TrashGrid);
    bottom->addWidget(TrashBox);
    auto* hints = new QVBoxLayout;
    StartMessageLabel = Label(BottomPanel, QStringLiteral("StartMessageLabel"),
                              QStringLiteral("Key in Bib Number to change Comp at start. "));
    Label1 =
        Label(BottomPanel, QStringLiteral("Label1"), QStringLiteral("Forerunners start with 'F' and will be removed"));
    Label4 = Label(BottomPanel, QStringLiteral("Label4"),
                   QStringLiteral("Clicking on a racer will give options for DNF, Pass, Edit etc."));
    PressEnterLabel =
        Label(BottomPanel, QStringLiteral("PressEnterLabel"), QStringLiteral("Press [Enter]  when finished"));
    PressEnterLabel->hide();
    MinimumTimeLabel = Label(BottomPanel, QStringLiteral("MinimumTimeLabel"), QString());
    MaximumTimeLabel = Label(BottomPanel, QStringLiteral("MaximumTimeLabel"), QString());
    for (QLabel* l : {StartMessageLabel, Label1, Label4, PressEnterLabel, MinimumTimeLabel, MaximumTimeLabel})
        hints->addWidget(l);
    hints->addStretch();
    bottom->addLayout(hints, 1);
    auto* grid = new QGridLayout;
    grid->setSpacing(2);
    SpeedButton1 = Button(BottomPanel, QStringLiteral("SpeedButton1"), QStringLiteral("Timing Log"));
    SpeedButton2 = Button(BottomPanel, QStringLiteral("SpeedButton2"), QStringLiteral("Min. / Max Time"));
    LookupEditButton = Button(BottomPanel, QStringLiteral("LookupEditButton"), QStringLiteral("Lookup / Edit"));
    NotesButton = Button(BottomPanel, QStringLiteral("NotesButton"), QStringLiteral("Notes"));
    Results2RunsUnlimited =
        Button(BottomPanel, QStringLiteral("Results2RunsUnlimited"), QStringLiteral("Results (2 runs)"));
    ResultsUnlimitedButton =
        Button(BottomPanel, QStringLiteral("ResultsUnlimitedButton"), QStringLiteral("Results (unlimited)"));
    BVMessageButton = Button(BottomPanel, QStringLiteral("BVMessageButton"), QStringLiteral("Brisvane Message"));
    DakControlButton = Button(BottomPanel, QStringLiteral("DakControlButton"), QStringLiteral("Dak Control"));
    DakFreezeButton = Button(BottomPanel, QStringLiteral("DakFreezeButton"), QStringLiteral("Dak Finish Freeze (10)"));
    LeadersToDakButton = Button(BottomPanel, QStringLiteral("LeadersToDakButton"), QStringLiteral("Leaders to Dak"));
    DigitalSBButton = Button(BottomPanel, QStringLiteral("DigitalSBButton"), QStringLiteral("Digital Scoreboards"));
    CloseButton = Button(BottomPanel, QStringLiteral("CloseButton"), QStringLiteral("&Close"));
    ShowClassCheckbox = new QCheckBox(QStringLiteral("Show Class"), BottomPanel);
    ShowClassCheckbox->setObjectName(QStringLiteral("ShowClassCheckbox"));
    ShowTeamCheckbox = new QCheckBox(QStringLiteral("Show Team"), BottomPanel);
    ShowTeamCheckbox->setObjectName(QStringLiteral("ShowTeamCheckbox"));
    LargeTextCheckBox = new QCheckBox(QStringLiteral("Larger Text"), BottomPanel);
    LargeTextCheckBox->setObjectName(QStringLiteral("LargeTextCheckBox"));
    LargeTextCheckBox->setChecked(true);
    const QList<QWidget*> cells = {SpeedButton1,          SpeedButton2,           LookupEditButton,   NotesButton,
                                   Results2RunsUnlimited, ResultsUnlimitedButton, BVMessageButton,    DigitalSBButton,
                                   DakControlButton,      DakFreezeButton,        LeadersToDakButton, CloseButton,
                                   ShowClassCheckbox,     ShowTeamCheckbox,       LargeTextCheckBox};
    for (int i = 0; i < cells.size(); ++i)
        grid->addWidget(cells[i], i / 4, i % 4);
    bottom->addLayout(grid, 2);
    layout->addWidget(BottomPanel);

    StatusBar = new QStatusBar(this);
    StatusPanel1 = new QLabel(StatusBar);
    StatusPanel2 = new QLabel(StatusBar);
    StatusPanel3 = new QLabel(StatusBar);
    StatusBar->addWidget(StatusPanel1, 1);
    StatusBar->addWidget(StatusPanel2, 1);
    StatusBar->addPermanentWidget(StatusPanel3);
    layout->addWidget(StatusBar);

    TrashGrid->OnClickCell = [this](int, int row) { Handle(__LINE__, [&] { TrashGridClick(row); }); };
    TrashGrid->OnKeyDown = [this](QKeyEvent* e) {
        bool taken = false;
        Handle(__LINE__, [&] { taken = ListKeyDown(e); });
        return taken;
    };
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
    click(DakControlButton, [] { TimingHostRegistry::Get().ShowDakControl(); });
    click(DakFreezeButton, [this] { DakFreezeButtonClick(); });
    click(LeadersToDakButton, [this] { model->LeadersToDak(); });
    click(CloseButton, [this] { close(); });
    // The live results' message window; the button is usable while the race is registered there.
    click(BVMessageButton, [] { TimingOutputs::LiveResults().ShowMessageWindow(); });
    BVMessageButton->setEnabled(Race.RTRaceID != 0);
    DigitalScoreboardPopup = new QMenu(this);
    DigitalScoreboardPopup->setObjectName(QStringLiteral("DigitalScoreboardPopup"));
    const auto displayMenu = [this](const QString& title, const QStringList& extras) {
        QMenu* sub = DigitalScoreboardPopup->addMenu(title);
        for (const QString& item : QStringList{QStringLiteral("Display"), QStringLiteral("Hide")} + extras)
            sub->addAction(item)->setEnabled(false);
        return sub;
    };
    QMenu* ds =
        displayMenu(QStringLiteral("Digital Scoreboard"), {QStringLiteral("Display Image instead of Rankings")});
    QAction* swap = ds->addAction(QStringLiteral("Swap Left && Right"));
    swap->setCheckable(true);
    displayMenu(QStringLiteral("Announcer Screen"), {});
    displayMenu(QStringLiteral("Posting Board"), {QStringLiteral("Team instead of Class")});
    displayMenu(QStringLiteral("Time of Day (with optional text)"), {QStringLiteral("Edit Text on Display")});
    click(DigitalSBButton,
          [this] { DigitalScoreboardPopup->popup(mapToGlobal(DigitalSBButton->geometry().bottomLeft())); });
    // The practice keys work on the check boxes as on the lists.
    for (QCheckBox* box : {ShowClassCheckbox, ShowTeamCheckbox, LargeTextCheckBox})
        box->installEventFilter(this);
    for (QCheckBox* box : {ShowClassCheckbox, ShowTeamCheckbox})
        connect(box, &QCheckBox::clicked, this, [this] { Handle(__LINE__, [this] { ShowColumnsClick(); }); });
    connect(LargeTextCheckBox, &QCheckBox::clicked, this, [this] { Handle(__LINE__, [this] { FormResize(); }); });
}

// ---------------------------------------------------------------------------------------------------------
// Show, poll and close

void TDualCourseForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous())
        Handle(__LINE__, [this] { FormShow(); });
}

void TDualCourseForm::FormShow() {
    model->ShowClass = ShowClassCheckbox->isChecked();
    model->ShowTeam = ShowTeamCheckbox->isChecked();
    model->Show();
    if (model->PracticeMode)
        MessageDlg(QStringLiteral("No timer has been set up in 'Setup and Test Timing'.\r\r"
                                  "Starts and finishes are made with the red practice buttons or the keys F9 and F10 "
                                  "(left course) and F11 and F12 (right course).\rPractice times are always to the "
                                  "whole second.\r\rNever use practice times as real times!"),
                   mtInformation, mbOK);
    for (int side : {DualLeft, DualRight}) {
        Side[side].PracticeStartButton->setVisible(model->PracticeMode);
        Side[side].PracticeFinishButton->setVisible(model->PracticeMode);
        Side[side].StartTyping = false;
    }
    SetColors();
    ShowMinMaxTimes();
    ShowColumnsClick();
    for (int side : {DualLeft, DualRight}) {
        DualSideControls& c = Side[side];
        for (int r = 1; r < c.StartGrid->RowCount(); ++r)
            c.StartGrid->ClearRow(r);
        for (int r = 0; r < c.OnCourseGrid->RowCount(); ++r)
            c.OnCourseGrid->ClearRow(r);
        c.FinishedGrid->SetRowCount(2);
        c.FinishedGrid->ClearRow(1);
    }
    TrashGrid->SetRowCount(2);
    TrashGrid->SetRowTexts(0, {QString(), QStringLiteral("Bib"), QStringLiteral("Name")});
    TrashGrid->ClearRow(1);
    TrashGrid->SetColWidth(0, 10);
    TrashGrid->SetColWidth(1, 25);
    TrashGrid->SetColWidth(2, 80);
    const QString caption = TimingHostRegistry::Get().MainCaption();
    setWindowTitle(caption.isEmpty() ? QStringLiteral("Dual Course Timing") : caption);
    // The timers that want a DC1 before they send.
    TimerLink().SendOpenCode({0, 1, 15});
    for (QWidget* w : {static_cast<QWidget*>(DakControlButton), static_cast<QWidget*>(DakFreezeButton),
                       static_cast<QWidget*>(LeadersToDakButton)})
        w->setVisible(true);
    BVMessageButton->setEnabled(Race.RTRaceID != 0);
    FormResize();
    DrawAll();
    DualCourseTimer->start();
    SetActiveControl();
}

void TDualCourseForm::closeEvent(QCloseEvent* event) {
    bool ok = true;
    Handle(__LINE__, [&] {
        if (DualCourseTimer->isActive() && !model->CanClose()) {
            MessageDlg(QStringLiteral("There are still competitors on course\r\rYou cannot exit the timing screen "
                                      "until the course is cleared"),
                       mtError, mbOK);
            ok = false;
            return;
        }
        DualCourseTimer->stop();
        model->Close();
    });
    if (ok)
        event->accept();
    else
        event->ignore();
}

void TDualCourseForm::DualCourseTimerTimer() {
    Handle(__LINE__, [this] {
        if (model->BusyWorking)
            return;
        StatusPanel3->setText(QTime::fromMSecsSinceStartOfDay(NowMS()).toString(QStringLiteral("h:mm:ss ap")) +
                              QStringLiteral("      "));
        inTick = true;
        model->PollTick();
        inTick = false;
        DrawAll(true);
    });
}

void TDualCourseForm::SecondTimerTimer() {
    Handle(__LINE__, [this] {
        BVMessageButton->setEnabled(Race.RTRaceID != 0);
        if (isVisible())
            model->SecondTick();
    });
}

// ---------------------------------------------------------------------------------------------------------
// Drawing

void TDualCourseForm::DrawAll(bool tick) {
    const bool finished = !tick || model->RefreshCounter == 2;
    DrawSide(DualLeft, finished);
    DrawSide(DualRight, finished);
    if (tick) {
        if (model->RefreshCounter <= 0)
            model->RefreshCounter = 3;
        --model->RefreshCounter;
    }
    DrawTrash();
}

void TDualCourseForm::DrawSide(int side, bool finished) {
    DualSideControls& c = Side[side];
    QStringList start = model->RowCells(DualList::Start, side, model->Sides[side].StartBibKeep);
    if (c.StartTyping)
        start[0] = model->Sides[side].StartCell;
    WriteRow(c.StartGrid, 1, start);
    for (int row = 0; row < DualOnCourseRows; ++row)
        WriteRow(c.OnCourseGrid, row, model->OnCourseCells(side, row));
    if (finished) {
        const QStringList& list = model->Sides[side].Finished;
        const int rows = 1 + std::max<int>(1, list.size());
        if (c.FinishedGrid->RowCount() != rows)
            c.FinishedGrid->SetRowCount(rows);
        if (list.isEmpty())
            WriteRow(c.FinishedGrid, 1, QStringList(model->ColumnCount()));
        for (int i = 0; i < list.size(); ++i)
            WriteRow(c.FinishedGrid, i + 1, model->RowCells(DualList::Finished, side, list[i]));
    }
    c.FalseStartButton->setEnabled(model->FalseStartEnabled(side));
    c.FalseFinishButton->setEnabled(model->FalseFinishEnabled(side));
}

void TDualCourseForm::DrawTrash() {
    const int rows = 1 + std::max<int>(1, model->Trash.size());
    if (TrashGrid->RowCount() != rows)
        TrashGrid->SetRowCount(rows);
    if (model->Trash.isEmpty())
        WriteRow(TrashGrid, 1, QStringList(3));
    for (int i = 0; i < model->Trash.size(); ++i) {
        const DualTrashRow& t = model->Trash[i];
        WriteRow(TrashGrid, i + 1, {t.Side, t.Bib, t.Name});
    }
}

void TDualCourseForm::ShowMinMaxTimes() {
    MinimumTimeLabel->setText(model->MinimumTimeLabel());
    MaximumTimeLabel->setText(model->MaximumTimeLabel());
}

void TDualCourseForm::SetColors() {
    for (int side : {DualLeft, DualRight}) {
        DualSideControls& c = Side[side];
        bool black = false;
        const QColor colour = CourseColour(model->CourseName(side), palette(), black);
        const QString css = QStringLiteral("QGroupBox { background-color: %1; color: %2; }")
                                .arg(colour.name(), black ? QStringLiteral("black") : QStringLiteral("white"));
        for (QGroupBox* b : {c.TopPanel, c.StartBox, c.OnCourseBox, c.FinishedBox})
            b->setStyleSheet(css);
        for (QPushButton* b : {c.FalseStartButton, c.FalseFinishButton})
            b->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
    }
}

void TDualCourseForm::ShowColumnsClick() {
    model->ShowClass = ShowClassCheckbox->isChecked();
    model->ShowTeam = ShowTeamCheckbox->isChecked();
    for (int side : {DualLeft, DualRight}) {
        DualSideControls& c = Side[side];
        for (TStringGrid* g : {c.StartGrid, c.OnCourseGrid, c.FinishedGrid})
            g->SetColCount(model->ColumnCount());
        c.StartGrid->SetRowTexts(0, model->Headings(side));
        c.FinishedGrid->SetRowTexts(0, model->Headings(side));
    }
    FormResize();
    for (int side : {DualLeft, DualRight})
        model->StartLineCheck(side);
    DrawAll();
}

void TDualCourseForm::SetActiveControl() {
    TStringGrid* start = Side[model->ActiveCourse == 2 ? DualRight : DualLeft].StartGrid;
    start->setFocus();
    start->setCurrentCell(0, 0);
}

// ---------------------------------------------------------------------------------------------------------
// Start lines and keys

void TDualCourseForm::SetStartHintsVisible(int side, bool visible) {
    StartMessageLabel->setVisible(visible);
    Label1->setVisible(visible);
    Label4->setVisible(visible);
    Side[side].FalseStartButton->setVisible(visible);
    PressEnterLabel->setVisible(!visible);
}

bool TDualCourseForm::ListKeyDown(QKeyEvent* e) {
    if (!model->PracticeMode)
        return false;
    switch (e->key()) {
    case Qt::Key_F9:
        model->PracticeStart(DualLeft);
        return true;
    case Qt::Key_F10:
        model->PracticeFinish(DualLeft);
        return true;
    case Qt::Key_F11:
        model->PracticeStart(DualRight);
        return true;
    case Qt::Key_F12:
        model->PracticeFinish(DualRight);
        return true;
    default:
        return false;
    }
}

bool TDualCourseForm::StartGridKeyDown(int side, QKeyEvent* e) {
    if (ListKeyDown(e))
        return true;
    DualSideControls& c = Side[side];
    const int key = e->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        StartGridExit(side);
        model->ActiveCourse = side == DualLeft ? 2 : 1;
        SetActiveControl();
        return true;
    }
    const QString text = e->text();
    const QChar ch = text.size() == 1 ? text[0] : QChar();
    const bool letter = (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z');
    const bool digit = ch >= u'0' && ch <= u'9';
    if (key == Qt::Key_Backspace || key == Qt::Key_Tab || letter || digit) {
        QString& cell = model->Sides[side].StartCell;
        if (!c.StartTyping) {
            c.StartTyping = true;
            cell.clear();
        }
        if (key == Qt::Key_Backspace)
            cell.chop(1);
        else if (key != Qt::Key_Tab)
            cell += ch.toUpper();
        SetStartHintsVisible(side, false);
        c.StartGrid->SetCell(0, 1, cell);
        return true;
    }
    return true; // any other key is dropped
}

void TDualCourseForm::StartGridExit(int side) {
    DualSideControls& c = Side[side];
    SetStartHintsVisible(side, true);
    if (!c.StartTyping)
        model->Sides[side].StartCell = c.StartGrid->Cell(0, 1);
    c.StartTyping = false;
    model->StartLineCheck(side);
    DrawSide(side, false);
}

bool TDualCourseForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress &&
        (watched == ShowClassCheckbox || watched == ShowTeamCheckbox || watched == LargeTextCheckBox)) {
        bool taken = false;
        Handle(__LINE__, [&] { taken = ListKeyDown(static_cast<QKeyEvent*>(event)); });
        if (taken)
            return true;
    }
    if (event->type() == QEvent::FocusOut)
        for (int side : {DualLeft, DualRight})
            if (watched == Side[side].StartGrid && Side[side].StartTyping)
                Handle(__LINE__, [this, side] { StartGridExit(side); });
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------------------
// Click menus

void TDualCourseForm::StartGridClick(int side, int col) {
    if (DualCourseTimer->isActive() && col != 0)
        CompClicked(side == DualLeft ? 1 : 4, 50, Side[side].StartGrid->Cell(0, 1), 1);
    model->ActiveCourse = side == DualLeft ? 1 : 2;
    SetActiveControl();
}

void TDualCourseForm::OnCourseGridClick(int side, int row) {
    CompClicked(side == DualLeft ? 2 : 5, 150, Side[side].OnCourseGrid->Cell(0, row), row);
    Side[side].OnCourseGrid->setCurrentCell(-1, -1);
    SetActiveControl();
}

void TDualCourseForm::FinishedGridClick(int side, int row) {
    if (row > 0 && !IgnoreFinishedGridClick)
        CompClicked(side == DualLeft ? 3 : 6, 250, Side[side].FinishedGrid->Cell(0, row), row);
    SetActiveControl();
}

void TDualCourseForm::CompClicked(int gridCode, int y, const QString& clicked, int row) {
    const QString bib = clicked.trimmed();
    if (model->BusyWorking || bib.isEmpty())
        return;
    const int side = DualCourseModel::SideOfGrid(gridCode);
    {
        BusyGuard busy(model->BusyWorking);
        Guarded(Unit, __LINE__, [&] {
            if (!TimingPopUpForm)
                TimingPopUpForm = new TTimingPopUpForm(this);
            TTimingPopUpForm& menu = *TimingPopUpForm;
            int index = 0;
            const bool found = FindCompetitor(bib, index);
            const auto& rows = model->Sides[side].OnCourse;
            PrepareDualCompMenu(
                menu, *this, gridCode, y, bib, row, [&rows](int r) { return rows[r].Bib; },
                model->FinishedBib(side, 1).isEmpty());
            const int code = menu.Popup(model);
            if (code == 2 && found) {
                TimingHost& host = TimingHostRegistry::Get();
                const int result = host.EditCompetitor(index);
                if (result == mrAll)
                    host.NewCompetitors();
                int again = 0;
                if (FindCompetitor(bib, again))
                    MarkCompetitorChanged(Race.Comp[again]);
                model->StartLineCheck(side);
            } else if (code == 10 && found) {
                TimingHostRegistry::Get().ShowTODFix(index);
                int again = 0;
                if (FindCompetitor(bib, again))
                    MarkCompetitorChanged(Race.Comp[again]);
                model->StartLineCheck(side);
            } else {
                model->CompMenuAction(code, gridCode, row, bib);
            }
        });
    }
    IgnoreFinishedGridClick = true;
    Side[side].FinishedGrid->setCurrentCell(-1, -1);
    IgnoreFinishedGridClick = false;
    DrawAll();
}

void TDualCourseForm::TrashGridClick(int row) {
    if (model->CanUndoDNF(row)) {
        const DualTrashRow t = model->Trash[row - 1];
        const TMsgDlgType type = t.Side == QStringLiteral("R") ? mtInformation : mtConfirmation;
        int answer = mrNo;
        {
            // While the question is open no impulse is taken: a DNF by the maximum time would move the rows of
            // the list, and the row asked about would then hold another competitor.
            BusyGuard busy(model->BusyWorking);
            answer = MessageDlg(QStringLiteral("Bib ") + t.Bib + QStringLiteral("\r\r") +
                                    QStringLiteral("Undo DNF and put back on course ?"),
                                type, mbYesNo);
        }
        if (answer == mrYes)
            model->UndoDNF(row);
    }
    SetActiveControl();
}

// ---------------------------------------------------------------------------------------------------------
// Buttons

void TDualCourseForm::MinMaxTimeButtonClick() {
    TSetMinimumTimeForm dialog(this);
    dialog.MinimumTimeEdit->clear();
    dialog.MaximumTimeEdit->clear();
    if (ShowModalForm(dialog) == QDialog::Accepted) {
        model->MinimumTime = SingleCourseModel::MinMaxTextToMS(dialog.MinimumTimeEdit->text());
        model->MaximumTime = SingleCourseModel::MinMaxTextToMS(dialog.MaximumTimeEdit->text());
    }
    ShowMinMaxTimes();
    SetActiveControl();
}

void TDualCourseForm::LookupEditButtonClick() {
    if (Race.NumComps < 1) {
        MessageDlg(QStringLiteral("Find\r\rNo competitors in race yet!"), mtWarning, mbOK);
        return;
    }
    QString answer;
    if (!InputQuery(QStringLiteral("Find"), QStringLiteral("Give Bib or Name to Find and Edit/View"), answer))
        return;
    answer = answer.toUpper();
    if (answer.isEmpty())
        return;
    int hit = 0;
    for (int i = 1; i <= Race.NumComps && hit == 0; ++i)
        if (Race.Comp[i].Bib.toUpper() == answer)
            hit = i;
    for (int i = 1; i <= Race.NumComps && hit == 0; ++i)
        if (CompetitorName(Race.Comp[i]).toUpper().left(answer.size()) == answer)
            hit = i;
    if (hit == 0)
        MessageDlg(answer + QStringLiteral("\r\r") + QStringLiteral("Bib or Name not found"), mtInformation, mbOK);
    else
        TimingHostRegistry::Get().EditInCompetitorGrid(hit);
    SetActiveControl();
}

void TDualCourseForm::DakFreezeButtonClick() {
    QString value = QString::number(model->DakFreezeTime);
    if (!InputQuery(QStringLiteral("Dak Freeze Time"),
                    QStringLiteral("How many seconds should Dak stop for a finisher?"), value))
        return;
    const int seconds = StrToIntSafe(value);
    if (seconds == 0)
        return;
    model->DakFreezeTime = seconds;
    DakFreezeButton->setText(QStringLiteral("Dak Finish Freeze(") + QString::number(seconds) + u')');
}

// ---------------------------------------------------------------------------------------------------------
// Layout

void TDualCourseForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Handle(__LINE__, [this] { FormResize(); });
}

void TDualCourseForm::FormResize() {
    const int h = std::max(0, (width() - 800) / 2);
    LargeTextCheckBox->setEnabled(width() > 1200);
    const bool large = LargeTextCheckBox->isEnabled() && LargeTextCheckBox->isChecked();
    const int rowHeight = large ? 22 : 16;
    QFont f = font();
    f.setPointSize(large ? 13 : 8);
    const QVector<int> widths = model->DefaultColWidths();
    const int columns = int(widths.size());
    for (int side : {DualLeft, DualRight}) {
        DualSideControls& c = Side[side];
        for (TStringGrid* g : {c.StartGrid, c.OnCourseGrid, c.FinishedGrid}) {
            g->setFont(f);
            g->SetDefaultRowHeight(rowHeight);
            g->horizontalHeader()->setFixedHeight(rowHeight + 2);
            // The extra width goes to the columns one pixel at a time, from column 0.
            for (int col = 0; col < columns && col < g->ColCount(); ++col)
                g->SetColWidth(col, widths[col] + (h + 30) / columns + (col < (h + 30) % columns ? 1 : 0));
            // A wider font makes the same widths wider: the columns shrink together to stay in view.
            int total = 0;
            for (int col = 0; col < g->ColCount(); ++col)
                total += g->columnWidth(col);
            const int room = g->viewport()->width();
            if (room > 100 && total > room)
                for (int col = 0; col < g->ColCount(); ++col)
                    g->setColumnWidth(col, g->columnWidth(col) * room / total);
        }
        c.StartGrid->setFixedHeight(large ? 50 : 38);
        c.OnCourseGrid->setFixedHeight(large ? 235 : DualOnCourseRows * rowHeight + 4);
    }
    TrashGrid->setFont(f);
    TrashGrid->SetDefaultRowHeight(rowHeight);
}
