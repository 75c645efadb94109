/*
 * Builds the main window and runs the program's life from start to close. The constructor makes
 * menus, pages, status bar and timers, FormShow sets up folders and starts the work, and FormClose
 * stops the timers and saves the race. Header settings take one path: SetStuffBasedOnHeader
 * derives a HeaderView from RaceHeader, applies it to page, menus and grid, then announces it by
 * signal. Other parts join by installing entries, following signals or registering objects, and
 * UpdateWindowEntries enables what is served. Timer1 drives the clock, the counts, the automatic
 * save and the backup.
 */
#include "mainwindow/Main.h"

#include "mainwindow/About.h"
#include "mainwindow/CompetitorGrid.h"
#include "mainwindow/CompetitorList.h"
#include "mainwindow/DiagnosticsCapture.h"
#include "mainwindow/FileMenu.h"
#include "mainwindow/FocusHooks.h"
#include "mainwindow/HeaderPage.h"
#include "mainwindow/Improvements.h"
#include "mainwindow/IntermediatesPage.h"
#include "mainwindow/MenuBarKeys.h"
#include "mainwindow/Move.h"
#include "mainwindow/ResizeHooks.h"
#include "mainwindow/SoftwareUpdate.h"
#include "mainwindow/ZipCodes.h"
#include "online/MyHTTPPostThreaded.h"
#include "online/UploadQueue.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/DialogParts.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "platform/NetSettings.h"
#include "platform/PortCatalog.h"
#include "platform/ProcessMessages.h"
#include "platform/ShowModal.h"
#include "platform/StringGrid.h"
#include "platform/Version.h"
#include "race/Defaults.h"
#include "race/GeneralLib.h"
#include "race/ImportExportTypes.h"
#include "race/Lib.h"
#include "race/RaceEvents.h"
#include "race/RaceHeader.h"
#include "race/RandomIds.h"
#include "race/SetDataPath.h"
#include "race/XMLFiles.h"
#include "reports/SampleReports.h"
#include "reports/TeamScoring.h"
#include "timerinput/TimerSettings.h"
#include "timerinput/TimerSetupWindow.h"

#include "race/Notes.h"
#include "race/Options.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMetaMethod>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <chrono>
#include <thread>

// The destructor sets this back to null, but only if it still points to the window being
// destroyed.
TMainForm* MainForm = nullptr;

namespace {

const char* const UnitName = "Main";

} // namespace

// ---------------------------------------------------------------------------------------------------------
// Construction

template <typename F> void TMainForm::Handle(int line, F&& body) {
    // Callers pass __LINE__ themselves, because written here it would give this same line for
    // every handler.
    Guarded(UnitName, line, std::forward<F>(body));
}

// The order matters: HeaderToControls and UpdateWindowEntries near the end reach into menu
// entries, the header page and the competitor page's buttons, so all of these must have been made
// before.
TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent), WindowInstallHost(this, UnitName) {
    setObjectName(QStringLiteral("MainForm"));
    // With its title bar, menu and status bar the window fits a 1366 x 768 screen that also shows a task bar.
    setMinimumSize(1100, 600);
    resize(1100, 660);
    BuildMenus();
    new TMenuBarKeys(this);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    setCentralWidget(PageControl1);
    BuildCompetitorPage();
    HeaderPage = new THeaderPage;
    TabSheet1 = new TIntermediatesPage;
    BrisvanePage = new QWidget;
    BrisvanePage->setObjectName(QStringLiteral("BrisvanePage"));
    // The page gets an empty layout, which belongs to it from here on; nothing in this constructor
    // fills it.
    new QVBoxLayout(BrisvanePage);
    // The pages were made without a parent; addTab hands them to the tab widget, which then
    // deletes them with itself.
    PageControl1->addTab(CompetitorPage, QStringLiteral("Competitors"));
    // A doubled ampersand shows as one. A single one would turn the character after it into the
    // tab's shortcut key.
    PageControl1->addTab(HeaderPage, QStringLiteral("Race Header && Options"));
    PageControl1->addTab(TabSheet1, QStringLiteral("Intermediates / Speed Traps"));
    PageControl1->addTab(BrisvanePage, QStringLiteral("Brisvane"));
    // Connected after the tabs are in, because adding the first tab already emits currentChanged,
    // at a time when the status panels do not exist yet.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });

    BuildStatusBar();
    BuildTimers();
    // What a change on the header page means for the rest of the window.
    connect(HeaderPage, &THeaderPage::OptionsChanged, this,
            [this] { Handle(__LINE__, [this] { SetStuffBasedOnHeader(); }); });
    connect(HeaderPage, &THeaderPage::CaptionFieldLeft, this, [this] { Handle(__LINE__, [this] { SetCaption(); }); });
    connect(HeaderPage, &THeaderPage::RefreshWanted, this, [this] { HeaderToControls(); });
    connect(HeaderPage, &THeaderPage::RollingDragRaceClicked, this,
            [this] { Handle(__LINE__, [this] { RollingDragRaceCheckBoxClick(); }); });

    // The window follows the race's notices.
    RaceEvents& events = Events();
    connect(&events, &RaceEvents::HeaderOptionsChanged, this, [this] { SetStuffBasedOnHeader(); });
    connect(&events, &RaceEvents::HeaderChanged, this, [this] { HeaderToControls(); });
    connect(&events, &RaceEvents::IntermediatesToShow, this,
            [this](const IntermediatesDataType& s) { TabSheet1->ShowIntermediates(s); });
    connect(&events, &RaceEvents::RecentRacesChanged, this,
            [this](const QStringList& captions) { RebuildRecentRaceMenu(captions); });
    // A save restarts the interval that Timer1Timer measures, so the automatic save does not
    // follow right behind one made by hand.
    connect(&events, &RaceEvents::RaceFileSaving, this, [this] { TimeSaved = ClockNow(); });
    connect(&events, &RaceEvents::RaceFileRead, this, [this] { SetCaption(); });
    connect(&events, &RaceEvents::OpenRaceRequested, this, [this] { Open1Click(false); });

    HeaderToControls();
    UpdateWindowEntries();
    FormCreate();

    // Centred on the screen at start.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TMainForm::~TMainForm() {
    if (MainForm == this)
        MainForm = nullptr;
}

// Every entry comes from one of two helpers: item() ties it to a handler of this window, served()
// leaves it disabled for another part to take over. UpdateWindowEntries later decides which of
// them can be used, so a new served entry has to be added there as well.
void TMainForm::BuildMenus() {
    QMenuBar* bar = menuBar();
    auto entry = [](QMenu* menu, const QString& name, const QString& caption,
                    const QKeySequence& shortcut = QKeySequence()) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(name);
        if (!shortcut.isEmpty())
            action->setShortcut(shortcut);
        return action;
    };
    // An entry of this window: its handler runs inside the handler boundary.
    auto item = [this, entry](QMenu* menu, const QString& name, const QString& caption, auto handler,
                              const QKeySequence& shortcut = QKeySequence()) {
        QAction* action = entry(menu, name, caption, shortcut);
        // The handler is copied into the connection and so outlives this function. With the window
        // as context, the connection ends when the window goes.
        connect(action, &QAction::triggered, this, [handler] { Guarded(UnitName, __LINE__, handler); });
        return action;
    };
    // An entry another part of the program serves (InstallEntry); disabled until then.
    auto served = [entry](QMenu* menu, const QString& name, const QString& caption,
                          const QKeySequence& shortcut = QKeySequence()) {
        QAction* action = entry(menu, name, caption, shortcut);
        action->setEnabled(false);
        return action;
    };

    FileRace1 = bar->addMenu(QStringLiteral("&File (Race)"));
    FileRace1->setObjectName(QStringLiteral("FileRace1"));
    New1 = item(FileRace1, "New1", "&New", [this] { New1Click(); });
    Open1 = item(
        FileRace1, "Open1", "&Open...", [this] { Open1Click(true); }, QKeySequence(Qt::CTRL | Qt::Key_O));
    Save2 = item(
        FileRace1, "Save2", "&Save", [this] { Save2Click(); }, QKeySequence(Qt::CTRL | Qt::Key_S));
    SaveAs1 = item(FileRace1, "SaveAs1", "Save &As", [this] { SaveAs1Click(); });
    Save1 = FileRace1->addMenu(QStringLiteral("&Copy Race"));
    Save1->setObjectName(QStringLiteral("Save1"));
    Tospecify1 = item(Save1, "Tospecify1", "To... (specify)", [this] { Tospecify1Click(); });
    // Copying from a race runs the same handler with the same argument as File > Open.
    Fromspecify1 = item(Save1, "Fromspecify1", "From... (specify)", [this] { Open1Click(true); });
    FileRace1->addSeparator();
    Import1 = served(FileRace1, "Import1", "&Import", QKeySequence(Qt::CTRL | Qt::Key_I));
    Export1 = served(FileRace1, "Export1", "&Export", QKeySequence(Qt::CTRL | Qt::Key_E));
    RmailRaceFile1 = served(FileRace1, "RmailRaceFile1", "Email Race File");
    FileRace1->addSeparator();
    Print1 = FileRace1->addMenu(QStringLiteral("&Print"));
    Print1->setObjectName(QStringLiteral("Print1"));
    ReportsToTimerMenuItem2 = served(Print1, "ReportsToTimerMenuItem2", "Reports to Timer");
    PrinterSetup1 = served(FileRace1, "PrinterSetup1", "P&rinter Setup");
    RecentSeparator = FileRace1->addSeparator();
    Exit1 = item(
        FileRace1, "Exit1", "E&xit", [this] { Exit1Click(); }, QKeySequence(Qt::CTRL | Qt::Key_Q));

    Edit1 = bar->addMenu(QStringLiteral("&Edit"));
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Notes1 = item(
        Edit1, "Notes1", "&Notes", [this] { Notes1Click(); }, QKeySequence(Qt::CTRL | Qt::Key_N));
    Options1 = item(Edit1, "Options1", "&Options", [this] { Options1Click(); });

    Timing1 = bar->addMenu(QStringLiteral("&Timing"));
    Timing1->setObjectName(QStringLiteral("Timing1"));
    SingleCourseTiming1 =
        item(Timing1, "SingleCourseTiming1", "&Single Course Timing", [this] { SingleCourseTiming1Click(); });
    DualCourseTiming1 = item(Timing1, "DualCourseTiming1", "&Dual Course Timing", [this] { DualCourseTiming1Click(); });
    XCTiming1 = item(Timing1, "XCTiming1", "XC/MTB/Running Timing", [this] { XCTiming1Click(); });
    DifferentialTiming2 =
        item(Timing1, "DifferentialTiming2", "D&ifferential Timing", [this] { DifferentialTiming2Click(); });
    DualrollingDragRaceTiming1 = item(Timing1, "DualrollingDragRaceTiming1", "Dual \"rolling\" Drag Race Timing",
                                      [this] { DualrollingDragRaceTiming1Click(); });
    Timing1->addSeparator();
    SetupTest1 = item(Timing1, "SetupTest1", "Setup && &Test...", [this] { SetupTest1Click(); });
    TimingLog1 = Timing1->addMenu(QStringLiteral("Timing &Log..."));
    TimingLog1->setObjectName(QStringLiteral("TimingLog1"));
    View2 = served(TimingLog1, "View2", "&View");
    Clear1 = item(TimingLog1, "Clear1", "&Clear", [this] { Clear1Click(); });
    OutputtoSerialPort1 =
        item(TimingLog1, "OutputtoSerialPort1", "&Output to Serial Port", [this] { OutputtoSerialPort1Click(); });
    DigitalScoreboards1 = Timing1->addMenu(QStringLiteral("Digital Scoreboards"));
    DigitalScoreboards1->setObjectName(QStringLiteral("DigitalScoreboards1"));
    QMenu* timeOfDay = DigitalScoreboards1->addMenu(QStringLiteral("Time of Day (with optional text)"));
    // Display and Hide are one toggle: the scoreboards' subsystem installs the same handler behind both.
    Display1 = served(timeOfDay, "Display1", "Display");
    Hide1 = served(timeOfDay, "Hide1", "Hide");
    EditTextonDisplay1 = served(timeOfDay, "EditTextonDisplay1", "Edit Text on Display");

    Help1 = bar->addMenu(QStringLiteral("&Help"));
    Help1->setObjectName(QStringLiteral("Help1"));
    About1 = item(Help1, "About1", "&About Gondrel Quorvale!", [this] { About1Click(); });
    ListofImprovements1 =
        item(Help1, "ListofImprovements1", "List of &Improvements", [this] { ShowListOfImprovements(this); });
    CaptureDiagnostics1 =
        item(Help1, "CaptureDiagnostics1", "&Capture Diagnostics", [this] { CaptureDiagnostics1Click(); });

    PrintMenu = new QMenu(this);
    PrintMenu->setObjectName(QStringLiteral("PrintMenu"));
    ReportsToTimerMenuItem = served(PrintMenu, "ReportsToTimerMenuItem", "Reports to Timer");

    // This menu is not on the menu bar. OtherButton opens it as a popup, and the window owns it as
    // parent.
    OtherMenu = new QMenu(this);
    OtherMenu->setObjectName(QStringLiteral("OtherMenu"));
    ReassignBibs1 = served(OtherMenu, "ReassignBibs1", "&Assign Bibs");
    ManualTimeEntry1 = served(OtherMenu, "ManualTimeEntry1", "&Manual Time Entry");
    DeleteAllHiddenCompetitors1 = served(OtherMenu, "DeleteAllHiddenCompetitors1", "Delete All Hidden Competitors");
    PublishedStartTimes1 = served(OtherMenu, "PublishedStartTimes1", "Assigned (Published) Start Times");
    CopyPublishedtoActualStartTime1 =
        served(OtherMenu, "CopyPublishedtoActualStartTime1", "Copy Published to Actual Start Time");
    ClearTimes1 = item(OtherMenu, "ClearTimes1", "Clear &Times", [this] { ClearTimes1Click(); });
    // The entries are brought up to date just before the menu shows, since the number of hidden
    // competitors may have changed since the last time.
    connect(OtherMenu, &QMenu::aboutToShow, this, [this] { OtherMenuPopup(); });
}

void TMainForm::EntryBecameUsable(QObject* entry) {
    // A menu entry a subsystem added and served is usable now; the skeleton's own entries then follow its rules.
    if (auto* action = qobject_cast<QAction*>(entry))
        action->setEnabled(true);
    // This can switch an entry off again that was enabled just above: deleting the hidden
    // competitors stays disabled while none is hidden, even with its handler installed.
    UpdateWindowEntries();
}

// Tells whether anything is connected to one of this window's signals. That is how the window
// knows that a command which it only announces has somebody to carry it out.
template <typename Signal> bool TMainForm::Followed(Signal signal) const {
    return isSignalConnected(QMetaMethod::fromSignal(signal));
}

void TMainForm::BuildCompetitorPage() {
    CompetitorPage = new QWidget;
    CompetitorPage->setObjectName(QStringLiteral("CompetitorPage"));
    auto* layout = new QVBoxLayout(CompetitorPage);
    // An empty place until SetCompetitorGrid puts the grid in. Its stretch of 1 gives the grid the
    // spare height, while the strip below keeps its own.
    CompetitorGridPlace = new QVBoxLayout;
    layout->addLayout(CompetitorGridPlace, 1);

    auto* strip = new QHBoxLayout;
    NumCompetitorsLabel = new QLabel(CompetitorPage);
    NumCompetitorsLabel->setObjectName(QStringLiteral("NumCompetitorsLabel"));
    HiddenLabel = new QLabel(CompetitorPage);
    HiddenLabel->setObjectName(QStringLiteral("HiddenLabel"));
    HiddenLabel->hide();
    ExposeButton = NamedButton(CompetitorPage, QStringLiteral("ExposeButton"), QStringLiteral("Expose"));
    // Timer1Timer enables this button once there are hidden competitors and a handler is
    // installed.
    ExposeButton->setEnabled(false);
    OtherButton = NamedButton(CompetitorPage, QStringLiteral("OtherButton"), QStringLiteral("&Other..."));
    connect(OtherButton, &QPushButton::clicked, this, [this] { Handle(__LINE__, [this] { OtherButtonClick(); }); });
    TODFixButton = NamedButton(CompetitorPage, QStringLiteral("TODFixButton"), QStringLiteral("TOD Fix"));
    connect(TODFixButton, &QPushButton::clicked, this, [this] { Handle(__LINE__, [this] { TODFixButtonClick(); }); });
    DakButton2 = NamedButton(CompetitorPage, QStringLiteral("DakButton2"), QStringLiteral("Dak Control"));
    DakButton2->setEnabled(false);
    ToDakButton = NamedButton(CompetitorPage, QStringLiteral("ToDakButton"), QStringLiteral("To Dak"));
    ToDakButton->setEnabled(false);
    LargeTextCheckBox = new QCheckBox(QStringLiteral("Larger Text"), CompetitorPage);
    LargeTextCheckBox->setObjectName(QStringLiteral("LargeTextCheckBox"));
    connect(LargeTextCheckBox, &QCheckBox::clicked, this, [this] { Handle(__LINE__, [this] { FormResize(); }); });
    SendUSCSAButton =
        NamedButton(CompetitorPage, QStringLiteral("SendUSCSAButton"), QStringLiteral("Send Race to USCSA"));
    SendUSCSAButton->hide();
    USCSAGhostLabel = new QLabel(CompetitorPage);
    USCSAGhostLabel->setObjectName(QStringLiteral("USCSAGhostLabel"));
    strip->addWidget(NumCompetitorsLabel);
    strip->addSpacing(20);
    strip->addWidget(HiddenLabel);
    strip->addWidget(ExposeButton);
    strip->addStretch(1);
    strip->addWidget(SendUSCSAButton);
    strip->addWidget(LargeTextCheckBox);
    strip->addWidget(DakButton2);
    strip->addWidget(ToDakButton);
    strip->addWidget(TODFixButton);
    strip->addWidget(OtherButton);
    // This label must stay the last item of the strip, because PlaceUSCSAGhostLabel gives it the
    // whole width up to the strip's end.
    strip->addWidget(USCSAGhostLabel);
    layout->addLayout(strip);
    OnResize(CompetitorPage, [this] { PlaceUSCSAGhostLabel(); });
}

void TMainForm::BuildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    bar->setSizeGripEnabled(true);
    for (int i = 0; i < 3; ++i) {
        StatusPanel[std::size_t(i)] = new QLabel(bar);
        StatusPanel[std::size_t(i)]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        StatusPanel[std::size_t(i)]->setFrameShape(QFrame::Panel);
        StatusPanel[std::size_t(i)]->setFrameShadow(QFrame::Sunken);
    }
    // 500 is the width for a window of 800 pixels; FormResize adds whatever the window has beyond
    // that. The third panel takes the rest of the bar.
    StatusPanel[0]->setFixedWidth(500);
    StatusPanel[1]->setFixedWidth(100);
    bar->addWidget(StatusPanel[0]);
    bar->addWidget(StatusPanel[1]);
    bar->addWidget(StatusPanel[2], 1);
}

void TMainForm::BuildTimers() {
    // The helper only names a timer and sets its interval. Apart from BVTimer3, the timers wait
    // for FormShow, so that housekeeping does not tick before the folders are set up.
    auto timer = [this](const char* name, int ms) {
        auto* t = new QTimer(this);
        t->setObjectName(QString::fromLatin1(name));
        t->setInterval(ms);
        return t;
    };
    Timer1 = timer("Timer1", 100);
    Timer2 = timer("Timer2", 30);
    TeamTimer = timer("TeamTimer", 1000);
    BVTimer = timer("BVTimer", 1000);
    BVTimer2 = timer("BVTimer2", 10);
    BVTimer3 = timer("BVTimer3", 1000);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    // The competitor page connects its own refresh to Timer2.
    // Team scoring and the live results connect their own ticks to TeamTimer and the BV timers.
    // BVTimer3 runs always.
    BVTimer3->start();
}

// ---------------------------------------------------------------------------------------------------------
// Header page from the model

void TMainForm::HeaderToControls() {
    Handle(__LINE__, [this] {
        // The controls take their values first; the rules derived from the same header are applied
        // to them afterwards.
        HeaderPage->HeaderToControls();
        SetStuffBasedOnHeader();
    });
}

// ---------------------------------------------------------------------------------------------------------
// Applying the header to the window

void TMainForm::SetStuffBasedOnHeader() {
    const TimerSetupWindow* timerSetup = TimerSetup::Get();
    // Without a timer setup window the header rules are worked out as for a timer that does not
    // print.
    const bool printing = timerSetup && timerSetup->IsAPrintingTimer();
    // The view is kept as a member because UpdateWindowEntries and the rolling drag race click use
    // it again without deriving it anew.
    headerView = HeaderRulesFor(RaceHeader, printing);
    ApplyHeaderView();
    if (competitorGrid) {
        competitorGrid->SetUpCompGrid();
        competitorGrid->ApplyHeader(headerView);
    }
    // Sent last, so that whoever follows the signal finds the page, the menus and the grid already
    // changed.
    emit HeaderApplied(headerView);
}

// Applies the stored view without deriving it again. UpdateWindowEntries calls it too, so a timing
// screen that was registered later gets its entry enabled without any change to the header.
void TMainForm::ApplyHeaderView() {
    const HeaderView& v = headerView;
    HeaderPage->ApplyHeaderView(v);
    // A timing entry is usable when the header allows it and its screen exists.
    SingleCourseTiming1->setEnabled(v.SingleCourseTiming1Enabled &&
                                    TimingScreens::Get(TimingScreenKind::SingleCourse) != nullptr);
    DualCourseTiming1->setEnabled(v.DualCourseTiming1Enabled &&
                                  TimingScreens::Get(TimingScreenKind::DualCourse) != nullptr);
    XCTiming1->setEnabled(v.XCTiming1Enabled && TimingScreens::Get(TimingScreenKind::XC) != nullptr);
    // Differential timing depends on its screen alone; the header has no say in it.
    DifferentialTiming2->setEnabled(TimingScreens::Get(TimingScreenKind::Differential) != nullptr);
    DualrollingDragRaceTiming1->setVisible(v.DualrollingDragRaceTiming1Visible);
    DualrollingDragRaceTiming1->setEnabled(TimingScreens::Get(TimingScreenKind::DualDragCourse) != nullptr);

    PublishedStartTimes1->setVisible(v.XCControlsVisible);
    CopyPublishedtoActualStartTime1->setVisible(v.XCControlsVisible);

    // These two entries follow the header alone; UpdateWindowEntries does not ask whether a
    // handler is installed for them.
    ReportsToTimerMenuItem->setEnabled(v.ReportsToTimerEnabled);
    ReportsToTimerMenuItem2->setEnabled(v.ReportsToTimerEnabled);
}

void TMainForm::RollingDragRaceCheckBoxClick() {
    // Works on the stored view instead of deriving a new one. Only the two timing entries and the
    // grid's setup are refreshed afterwards, and HeaderApplied is not sent.
    ApplyRollingDragRaceClick(headerView, RaceHeader);
    DualrollingDragRaceTiming1->setVisible(headerView.DualrollingDragRaceTiming1Visible);
    DualCourseTiming1->setEnabled(headerView.DualCourseTiming1Enabled &&
                                  TimingScreens::Get(TimingScreenKind::DualCourse) != nullptr);
    if (competitorGrid)
        competitorGrid->SetUpCompGrid();
}

void TMainForm::SetAvailableSerialPorts() {
    Ports().Reload(); // SerialPorts.ini as it is now
    QStringList names;
    for (int number : Ports().PresentPortNumbers())
        names.append(PortCatalog::PortName(number));
    const QStringList items = SerialPortItems(names);
    if (TimerSetupWindow* timerSetup = TimerSetup::Get())
        timerSetup->SetSerialPortItems(items);
}

void TMainForm::PageControl1Change() {
    Handle(__LINE__, [this] {
        // The move window closes on every page change, also on one that leads to the competitors
        // page.
        if (MoveForm)
            MoveForm->close();
        if (PageControl1->currentWidget() == CompetitorPage) {
            if (competitorGrid)
                competitorGrid->CompGrid->setFocus();
        } else {
            // Leaving the competitors page clears the first status panel, so no text from there
            // stays behind under another page.
            SetStatusPanel(0, QString());
        }
    });
}

// ---------------------------------------------------------------------------------------------------------
// Life cycle

void TMainForm::FormCreate() {
    // Set here already and cleared only at the end of FormShow, so the whole time from
    // construction to the finished start counts as start-up.
    DoingMainFormShow = true;
    RandomizeSeed();
    LastChangeStamp = 0;
    LastBackupStamp = 0;
}

void TMainForm::AppException(const QString& className) {
    WriteDebugLog(QString::fromLatin1(UnitName), __LINE__, QStringLiteral(" Global Exception!!! ") + className);
}

// Returns false when the program is to end: the default folder failed its check, or the user chose
// an update. The early returns leave only the inner function, so DoingMainFormShow is cleared on
// those ways out too.
bool TMainForm::FormShow() {
    bool carryOn = true;
    DoingMainFormShow = true;
    Handle(__LINE__, [this, &carryOn] {
        UpdateWindowEntries();
        // The folders come first, because the steps below read DataFolder and DefaultFolder.
        SetUpDataPath();
        SetPortCatalogFolder(DataFolder);
        WriteSampleCustomReports();
        ImportOptions = ImportType();
        ExportOptions = ExportType();
        if (competitorGrid)
            competitorGrid->ClearGrid();
        RaceHeader.RaceDatePicker = ClockNow().date();
        HeaderPage->SetRaceDate(RaceHeader.RaceDatePicker);
        if (competitorGrid)
            competitorGrid->SetUpCompGrid();
        // An unwritable default folder ends the program once the user has been told.
        if (!CheckDefaultDataPath()) {
            carryOn = false;
            return;
        }
        SetAvailableSerialPorts();
        SetCaption();
        // Both intervals start now, so the first automatic save and the first backup come a full
        // interval after the start and not on the first tick.
        TimeSaved = ClockNow();
        BackupTime = ClockNow();
        ZipCodeFolder = DefaultFolder;
        OpenDialogFolder = DefaultFolder;
        PageControl1->setCurrentWidget(HeaderPage);

        // The About box alone, as a splash.
        if (AboutBox) {
            AboutBox->OKButton->hide();
            AboutBox->show();
        }
        RaceLoadedAt = ClockNow();
        SplashStartMS = ClockMonotonicMS();
        // Lets the splash paint itself before the steps below keep this thread busy.
        ProcessMessages();

        // Ticks are delivered only while events are processed, so none arrives during the sleeping
        // wait for the splash below.
        Timer1->start();
        Timer2->start();
        emit DakFormToCreate(Defaults.DakPortNum, Defaults.DakPort2Num);
        SetStuffBasedOnHeader();
        ImportDataPath = DefaultFolder;
        ExportDataPath = DefaultFolder;

        const bool updateChosen = CheckForUpdates();
        // The time the update check took counts towards the splash: after a check of 2 seconds
        // about 1 second of waiting is left. A chosen update skips the wait.
        if (!updateChosen) {
            // The splash stays up 3 seconds in all; nothing else of the program runs meanwhile.
            // The wait reads the program's clock; it never outlasts the splash time on the real clock either.
            QElapsedTimer real;
            real.start();
            while (ClockMonotonicMS() - SplashStartMS < SplashMS && real.elapsed() < SplashMS)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // Done before the return for a chosen update, so the splash closes either way. The OK
        // button comes back because Help > About shows this same box.
        if (AboutBox) {
            AboutBox->close();
            AboutBox->OKButton->show();
        }
        if (updateChosen) {
            carryOn = false;
            return;
        }
        ImportDialogFolder = DefaultFolder;
        if (TimerSetupWindow* timerSetup = TimerSetup::Get())
            timerSetup->Initialize();
        // Applied a second time because the timer setup window has been initialized since, and the
        // header rules depend on whether its timer prints.
        SetStuffBasedOnHeader();
        DoingTeamCalculation = false;
        TeamTimer->start();
        ClearUploadQueue();
        USCSAGhostLabel->clear();
        if (TimerSetupWindow* timerSetup = TimerSetup::Get()) {
            const TimingDataType& timing = TimerSettings().Working();
            // The connection is made at start only if the settings have SerialLAN at 1 and a timer
            // index other than 0.
            if (timing.SerialLAN == 1 && timing.LANTimerIndex != 0)
                timerSetup->LANConnect();
        }
        if (competitorGrid)
            competitorGrid->SetCurrentRow(1);
        if (DiagnosticsCapture* diagnostics = Diagnostics::Get(); diagnostics && diagnostics->CaptureOn())
            diagnostics->SaveInitialDiagnostics();
        SelectPDFDialogFolder = DefaultFolder;
        // Either sign is enough: a race ID, or the header's check box for sending data. BVTimer3
        // is left out here because it runs in both cases.
        const bool liveResults = Race.RTRaceID != 0 || RaceHeader.BVSendDataCheckbox;
        if (liveResults) {
            BVTimer->start();
            BVTimer2->start();
        } else {
            BVTimer->stop();
            BVTimer2->stop();
        }
        emit Events().LiveResultsChanged();
    });
    DoingMainFormShow = false;
    return carryOn;
}

// The offer to save a race that could not be read comes only when no timing screen is showing, and
// its answer decides whether the window may close.
bool TMainForm::FormCloseQuery() {
    if (TimingScreens::AnyShowing()) {
        MessageDlg(QStringLiteral("Timing being used\r\rCannot close the program while timing"), mtError, mbOK);
        return false;
    }
    return OfferSaveAsForUnreadableRace();
}

void TMainForm::closeEvent(QCloseEvent* event) {
    // Starts as true, so the window still closes if the handler ends without giving an answer.
    bool canClose = true;
    Handle(__LINE__, [this, &canClose] { canClose = FormCloseQuery(); });
    if (!canClose) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

void TMainForm::FormClose() {
    // The closing steps run once, even if the window receives a further close event.
    if (closing)
        return;
    closing = true;
    Handle(__LINE__, [this] {
        // The timers stop first, so that no tick can start an automatic save or a backup while the
        // final save is running or showing a message.
        Timer1->stop();
        Timer2->stop();
        TeamTimer->stop();
        BVTimer->stop();
        BVTimer2->stop();
        BVTimer3->stop();
        emit DakFormToFree();
        SaveRaceInItsFolder();
        if (DiagnosticsCapture* diagnostics = Diagnostics::Get())
            diagnostics->SendDiagnosticsAtClose();
        PostErrorLog();
    });
}

// The debug log goes to the maker's error-log page without asking; nothing is sent while its host is not set.
void TMainForm::PostErrorLog() {
    if (DebugLog.isEmpty())
        return;
    const QString url = MakerUrl(QStringLiteral("SoftwareErrorLogCapture.php"));
    if (!url.isEmpty()) {
        auto encode = [](const QString& value) {
            // Form encoding: the third argument has the tilde encoded too, and blanks then become
            // "+". A plus sign in the text is already "%2B" by that time, so the two cannot be
            // confused.
            QString text = QString::fromLatin1(QUrl::toPercentEncoding(value, QByteArray(), "~"));
            text.replace(QStringLiteral("%20"), QStringLiteral("+"));
            return text;
        };
        const QString log = DebugLog + "\r" + QString::number(DebugLogLines) + " errors" + "\r" +
                            "Closing software at " + ClockNow().toString(QStringLiteral("hh:mm:ss"));
        const QString params = "&software=Gondrel&ver=" + GondrelVersion + "&rev=" + GondrelRevision +
                               "&subRev=" + GondrelSubRevision + "&cname=" + encode(ComputerName().trimmed()) +
                               "&cuser=" + encode(UserName().trimmed()) + "&SWdate=" + GondrelBuildDate +
                               "&log=" + encode(log);
        QString reply;
        // The call waits for the answer, as the program is about to end; the reply itself is not
        // looked at.
        HTTPPostAndWait(url, params, reply);
    }
    // The log is emptied whether or not it was sent.
    DebugLog.clear();
}

void TMainForm::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    Handle(__LINE__, [this] { FormResize(); });
}

// The ghost time stands at the window's width - 150: the last item of the strip below the grid, as wide as the room
// from there to the strip's end. Also run when the competitors page gets its size, which a hidden page gets only
// when it is shown.
void TMainForm::PlaceUSCSAGhostLabel() {
    // The 150 pixels count from the window's right edge, while the label lies inside the page, so
    // the point is translated into the page's coordinates before the width is taken.
    const int left = CompetitorPage->mapFrom(this, QPoint(width() - 150, 0)).x();
    const int stripEnd = CompetitorPage->width() - CompetitorPage->layout()->contentsMargins().right();
    // A page that has not been laid out yet can give a negative width, which is held to 0 here.
    USCSAGhostLabel->setFixedWidth(std::max(0, stripEnd - left));
}

void TMainForm::FormResize() {
    const int extra = width() - 800;
    // The base widths are fetched afresh each time, so the extra pixels do not add up over several
    // resizes. At a width of 1100 there are 300 to share: seven columns get 42 each, and the first
    // six one more.
    QList<int> widths = competitorGrid ? competitorGrid->BaseColumnWidths() : QList<int>();
    // The width beyond 800 pixels goes to the columns one pixel at a time, in turn.
    if (extra > 0 && !widths.isEmpty())
        for (int i = 0; i < extra; ++i)
            ++widths[i % widths.size()];
    // At a width of 1100 the first panel becomes 800 pixels wide.
    StatusPanel[0]->setFixedWidth(std::max(0, extra + 500));
    PlaceUSCSAGhostLabel();
    LargeTextCheckBox->setEnabled(width() > 1200);
    // The tick survives while the window is too narrow for it: the box is disabled and ignored at
    // 1200 pixels or less, and counts again above that.
    const bool largeText = LargeTextCheckBox->isEnabled() && LargeTextCheckBox->isChecked();
    if (competitorGrid)
        competitorGrid->ApplyColumns(widths, largeText);
}

// ---------------------------------------------------------------------------------------------------------
// Housekeeping timer

void TMainForm::Timer1Timer() {
    // A save can show a message, and this timer ticks inside it: the tick never runs inside itself.
    if (housekeepingDepth > 0)
        return;
    // Stays raised until the end of the method, so it also covers RunTicks.
    ++housekeepingDepth;
    Handle(__LINE__, [this] {
        // A race that has neither kind of ID is given one of the second kind before anything is
        // written below.
        if (Race.RTRaceID == 0 && Race.RTRaceIDtwo.isEmpty())
            EnsureRaceIdTwo(Race);
        const QDateTime now = ClockNow();
        const QString clock = QLocale().toString(now, QStringLiteral("MMM d, yyyy  hh:mm:ss"));
        // The text changes once a second while the timer ticks ten times, so the counts and labels
        // below are worked out on about one tick in ten. Labels are set only when their text
        // differs, which spares needless repainting.
        if (clock != StatusPanel[2]->text()) {
            StatusPanel[2]->setText(clock);
            const QString counts = CompetitorCountText(RaceHeader.RaceTypeRadio == RaceTypeXC);
            if (RaceHeader.RaceTypeRadio == RaceTypeXC && TimingScreens::Showing(TimingScreenKind::XC))
                emit XCStatusText(counts);
            if (NumCompetitorsLabel->text() != counts)
                NumCompetitorsLabel->setText(counts);
            if (Race.NumHiddenComps < 1) {
                ExposeButton->setEnabled(false);
                HiddenLabel->hide();
            } else {
                // Hidden competitors alone do not enable the button; its handler must be installed
                // as well.
                ExposeButton->setEnabled(EntryInstalled(ExposeButton));
                HiddenLabel->show();
                const QString hidden = QString::number(Race.NumHiddenComps) +
                                       Pluralize(QStringLiteral(" competitor"), Race.NumHiddenComps) + " hidden";
                if (HiddenLabel->text() != hidden)
                    HiddenLabel->setText(hidden);
            }
            HeaderPage->SetFileNameLabel(RaceHeader.FileNameLabel);
        }
        // Neither the automatic save nor the backup writes while a race file is being read, while a list
        // operation is rearranging the list, or while the race in memory is not what its file holds.
        const bool mayWrite = !LoadingRaceFile && !TListOperation::InProgress() && !RaceFileLoadFailed();
        if (!mayWrite)
            return;
        // 0 or less turns the automatic save off. With 60, a save stamped at 12:00:00 is followed
        // by the next on the first tick after 12:01:00. The product is taken in 64 bits so that a
        // large setting cannot overflow.
        const qint32 seconds = Defaults.SecondsPerSave;
        // The periodic save writes on the worker thread, so the window does not wait for the disk.
        if (seconds > 0 && TimeSaved.msecsTo(now) > qint64(seconds) * 1000)
            SaveRaceFileInBackground(FolderOf(RaceHeader.FileNameLabel), {}, [](bool saved) {
                // Runs when the background save is over. A failed save leaves the list of recent
                // races and the stored defaults as they were.
                if (!saved)
                    return;
                AddRecentRace(Defaults, RaceHeader.FileNameLabel);
                SaveDefaults();
            });
        // Works like the save interval, in minutes: 0 or less means no backup.
        const qint32 minutes = Defaults.MinutesPerBackup;
        if (minutes > 0 && BackupTime.msecsTo(now) > qint64(minutes) * 60000)
            BackupWhenChanged();
    });
    // Outside the handler above, so it runs on each tick that gets this far, even when writing is
    // not allowed at the moment.
    RunTicks(ClockMonotonicMS());
    --housekeepingDepth;
}

void TMainForm::SetStatusPanel(int panel, const QString& text) {
    // Panels are numbered 0 to 2. Other numbers are ignored here and give an empty text in
    // StatusPanelText.
    if (panel >= 0 && panel < 3)
        StatusPanel[std::size_t(panel)]->setText(text);
}

QString TMainForm::StatusPanelText(int panel) const {
    return panel >= 0 && panel < 3 ? StatusPanel[std::size_t(panel)]->text() : QString();
}

// ---------------------------------------------------------------------------------------------------------
// Caption, course names, timing screens

void TMainForm::SetCaption() {
    QString revision = QStringLiteral(" rev ") + GondrelRevision;
    if (AboutBox)
        AboutBox->RevisionString2(revision);
    const QString blanks = QStringLiteral("     ");
    // Without a web address set, the caption starts with the product name.
    const QString address = Net().MakerWebAddress;
    // The title ends with the file's name without its folder. It is not bound to FileNameLabel, so
    // this method has to run again whenever that changes, as it does after a race file has been
    // read.
    setWindowTitle((address.isEmpty() ? QString() : address + blanks) + "Gondrel Quorvale!" + blanks + "version " +
                   GondrelVersion + revision + blanks + QFileInfo(RaceHeader.FileNameLabel).fileName());
    HeaderPage->SetFileNameLabel(RaceHeader.FileNameLabel);
}

void TMainForm::Course1Name(QString& Name) const {
    // The leading :: calls the free function; the plain name would find this member instead.
    Name = ::Course1Name();
}
void TMainForm::Course2Name(QString& Name) const {
    Name = ::Course2Name();
}

// Tells the user itself when it returns true, so a caller only has to give up and needs no message
// of its own.
bool TMainForm::CheckIfTiming() {
    if (!TimingScreens::AnyShowing())
        return false;
    MessageDlg(QStringLiteral("Sorry, the following options cannot be used while timing:\r\rDelete\rReassign "
                              "Bibs\rEdit or Clear Times\rCreate a New Race\rOpen a different Race\rCopy from a "
                              "Race\rExit the Software"),
               mtWarning, mbOK);
    return true;
}

// Lets one timing screen be open at a time. A kind without a registered screen does nothing,
// another screen in use refuses the request, and a screen already open is not opened twice.
void TMainForm::OpenTimingScreen(TimingScreenKind kind) {
    TimingScreen* own = TimingScreens::Get(kind);
    if (!own)
        return;
    for (int k = 0; k < TimingScreenCount; ++k) {
        if (TimingScreenKind(k) == kind || !TimingScreens::Showing(TimingScreenKind(k)))
            continue;
        MessageDlg(QStringLiteral("Timing already being used"), mtError, mbOK);
        // For single course timing the screen in the way may be a minimized dual course one, which
        // is brought back so the user sees what is in use.
        if (kind == TimingScreenKind::SingleCourse) {
            TimingScreen* dual = TimingScreens::Get(TimingScreenKind::DualCourse);
            if (dual && dual->IsMinimized())
                dual->ShowScreen();
        }
        return;
    }
    if (own->IsShowing()) {
        MessageDlg(QStringLiteral("Already Timing!"), mtInformation, mbOK);
        // The request still helps here: a minimized screen of the wanted kind comes back after the
        // message.
        if (own->IsMinimized())
            own->ShowScreen();
        return;
    }
    own->ShowScreen();
}

void TMainForm::SingleCourseTiming1Click() {
    OpenTimingScreen(TimingScreenKind::SingleCourse);
}
void TMainForm::DualCourseTiming1Click() {
    OpenTimingScreen(TimingScreenKind::DualCourse);
}
void TMainForm::XCTiming1Click() {
    OpenTimingScreen(TimingScreenKind::XC);
}
void TMainForm::DifferentialTiming2Click() {
    OpenTimingScreen(TimingScreenKind::Differential);
}
void TMainForm::DualrollingDragRaceTiming1Click() {
    OpenTimingScreen(TimingScreenKind::DualDragCourse);
}

void TMainForm::SetCompetitorGrid(TCompetitorGrid* grid) {
    // The old grid is deleted only once control is back in the event loop, so a handler of its own
    // may still be running now. The new grid must not be the current one, which would then be
    // deleted while in use. Null leaves the page without a grid, a case the other methods test
    // for.
    if (competitorGrid)
        competitorGrid->deleteLater();
    competitorGrid = grid;
    if (grid)
        CompetitorGridPlace->addWidget(grid);
}

// Brings the entries in line with what is present now. There are three tests: a handler installed
// for the entry, a follower of the signal it sends, or a registered object such as the timer setup
// window. It can be called at any time after the constructor has made the controls.
void TMainForm::UpdateWindowEntries() {
    for (QAction* served : {Import1, Export1, RmailRaceFile1, PrinterSetup1, View2, Display1, Hide1, EditTextonDisplay1,
                            ReassignBibs1, ManualTimeEntry1, PublishedStartTimes1, CopyPublishedtoActualStartTime1})
        served->setEnabled(EntryInstalled(served));
    for (QPushButton* served : {HeaderPage->DakButton1, DakButton2, ToDakButton})
        served->setEnabled(EntryInstalled(served));
    // Needs two things, the installed handler and at least one hidden competitor, so it stands
    // apart from the loop above.
    DeleteAllHiddenCompetitors1->setEnabled(EntryInstalled(DeleteAllHiddenCompetitors1) && Race.NumHiddenComps >= 1);
    SetupTest1->setEnabled(TimerSetup::Get() != nullptr);
    TabSheet1->MappingButton->setEnabled(EntryInstalled(TabSheet1->MappingButton));
    Clear1->setEnabled(Followed(&TMainForm::TimingLogClearRequested));
    OutputtoSerialPort1->setEnabled(Followed(&TMainForm::LogSerialOutputRequested));
    CaptureDiagnostics1->setEnabled(Diagnostics::Get() != nullptr);
    TODFixButton->setEnabled(Followed(&TMainForm::TODFixRequested));
    About1->setEnabled(AboutBox != nullptr);
    Notes1->setEnabled(NotesForm != nullptr);
    Options1->setEnabled(true);
    ApplyHeaderView();
}

void TMainForm::Options1Click() {
    const QString before = DataFolder;
    ShowOptionsDialog(this);
    // A confirmed new data folder: File > Open and Save As start in it from now on.
    if (DataFolder != before) {
        OpenDialogFolder = DataFolder;
        SaveDialogFolder = DataFolder;
    }
}

namespace {
// The racer slots of the rows selected in the competitor grid, held to the list (which is not empty).
void SelectedCompetitors(int& top, int& bottom) {
    // Without a grid the values passed in stay, which is why callers start both at 1.
    if (CompetitorGrid)
        CompetitorGrid->Selection(top, bottom);
    // The top is held first because it is the lower bound for the bottom: in a list of 10, rows 8
    // to 12 become 8 to 10, and 12 to 15 become 10 to 10. An empty list would give std::clamp a
    // lower bound above the upper one, which it does not allow.
    top = std::clamp(top, 1, Race.NumComps);
    bottom = std::clamp(bottom, top, Race.NumComps);
}
} // namespace

void TMainForm::ClearTimes1Click() {
    // Comes before all else, since results must not be removed under a running timing screen.
    if (CheckIfTiming())
        return;
    if (Race.NumComps < 1) {
        MessageDlg(QStringLiteral("Clear Times\r\rNo competitors in race yet!"), mtWarning, mbOK);
        return;
    }
    int top = 1;
    int bottom = 1;
    SelectedCompetitors(top, bottom);
    // Several rows are confirmed with a list, a single one by bib and name. In both cases nothing
    // is cleared without a Yes.
    if (bottom > top) {
        // The list names the selected competitors only, at most ten of them.
        const QString text = CompetitorLinesText(top, bottom, 10, 16);
        if (MessageDlg(text + "\r\r" + "Remove all results for these competitors?", mtConfirmation, mbYesNo) != mrYes)
            return;
        for (int i = top; i <= bottom; ++i)
            ClearCompetitorTimes(Race.Comp[i]);
        return;
    }
    CompType& comp = Race.Comp[top];
    if (MessageDlg("Bib " + comp.Bib + ", " + CompetitorName(comp) + "\r\r" + "Remove all results for this competitor?",
                   mtConfirmation, mbYesNo) == mrYes)
        ClearCompetitorTimes(comp);
}

// Showing the menu triggers aboutToShow, so OtherMenuPopup has refreshed the entries before the
// user sees them.
void TMainForm::OtherButtonClick() {
    // At the window's left + the button's left + 8 and the window's top + the button's top + 96 (screen pixels).
    OtherMenu->popup(pos() + OtherButton->pos() + QPoint(8, 96));
}

void TMainForm::OtherMenuPopup() {
    UpdateWindowEntries();
    DeleteAllHiddenCompetitors1->setEnabled(EntryInstalled(DeleteAllHiddenCompetitors1) && Race.NumHiddenComps >= 1);
}

// ---------------------------------------------------------------------------------------------------------
// Timing, Edit and Help entries

void TMainForm::SetupTest1Click() {
    TimerSetupWindow* timerSetup = TimerSetup::Get();
    if (!timerSetup)
        return;
    SetAvailableSerialPorts(); // the port lists as the ports and SerialPorts.ini are now
    // Modal, so the lines below run only after the window has closed and its changes are in the
    // working copy.
    timerSetup->ShowSetupModal();
    // What the window changed is kept: the working copy becomes the saved one.
    TimerSettings().StoreWorking();
    // The choice of timer may have changed whether it prints, and the header rules depend on that.
    SetStuffBasedOnHeader();
}

// A true result makes FormShow end the start-up. The logo is passed on as a signal, so the check
// needs to know nothing about who shows it.
bool TMainForm::CheckForUpdates() {
    return RunSoftwareUpdateCheck([this](const QString& logo) { emit UpdateLogoOffered(logo); });
}

void TMainForm::Notes1Click() {
    if (NotesForm) {
        NotesForm->show();
        // The notes window is not modal and may already be open behind this one; raising it brings
        // it to the front.
        NotesForm->raise();
    }
}

void TMainForm::About1Click() {
    if (AboutBox)
        ShowModalForm(*AboutBox);
}

void TMainForm::Clear1Click() {
    // Tested again although the entry is normally disabled without a follower, because otherwise
    // the closing message would report a clearing that nobody did.
    if (!Followed(&TMainForm::TimingLogClearRequested))
        return;
    if (MessageDlg(QStringLiteral("Clear the timing log and the raw data list?\r\r(this cannot be undone!)"),
                   mtConfirmation, mbOKCancel) != mrOk)
        return;
    // Followers connected directly have finished when this returns, so the message after it comes
    // once the log is cleared.
    emit TimingLogClearRequested();
    MessageDlg(QStringLiteral("Timing Log Cleared"), mtInformation, mbOK);
}

void TMainForm::OutputtoSerialPort1Click() {
    if (!Followed(&TMainForm::LogSerialOutputRequested))
        return;
    emit LogSerialOutputRequested();
    // Stored after the signal, so that changes its followers make to the defaults are written too.
    SaveDefaults();
}

void TMainForm::CaptureDiagnostics1Click() {
    DiagnosticsCapture* diagnostics = Diagnostics::Get();
    if (!diagnostics)
        return;
    diagnostics->ShowCaptureDiagnostics();
    SaveDefaults();
    // Decided by the state after the dialog: with capture on, the first set of diagnostics is
    // saved at once; with it off, what was collected is cleared.
    if (diagnostics->CaptureOn())
        diagnostics->SaveInitialDiagnostics();
    else
        diagnostics->ClearDiagnostics();
}

void TMainForm::TODFixButtonClick() {
    // This check also keeps the empty list away from SelectedCompetitors, which cannot handle one.
    if (Race.NumComps < 1) {
        MessageDlg(QStringLiteral("TOD Fix\r\rNo competitors in race yet!"), mtWarning, mbOK);
        return;
    }
    int top = 1;
    int bottom = 1;
    SelectedCompetitors(top, bottom);
    // Only the first selected row counts; the rest of a larger selection is ignored.
    if (Race.Comp[top].Times.isEmpty()) {
        MessageDlg(QStringLiteral("This competitor doesn't have any results to 'fix'!"), mtError, mbOK);
        return;
    }
    // Passes the slot number, counted from 1. The follower of the signal does the work, and the
    // button is enabled only while there is one.
    emit TODFixRequested(top);
}
