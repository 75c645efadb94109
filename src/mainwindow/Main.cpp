#include "mainwindow/Main.h"

#include "mainwindow/About.h"
#include "mainwindow/CompetitorList.h"
#include "mainwindow/FocusHooks.h"
#include "mainwindow/Improvements.h"
#include "mainwindow/MenuBarKeys.h"
#include "mainwindow/RadioGroup.h"
#include "mainwindow/ResizeHooks.h"
#include "mainwindow/SoftwareUpdate.h"
#include "mainwindow/ZipCodes.h"
#include "online/MyHTTPPostThreaded.h"
#include "online/UploadQueue.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "platform/NetSettings.h"
#include "platform/PortCatalog.h"
#include "platform/ProcessMessages.h"
#include "platform/ShowModal.h"
#include "platform/Version.h"
#include "race/Defaults.h"
#include "race/GeneralLib.h"
#include "race/HeaderHandlers.h"
#include "race/ImportExportTypes.h"
#include "race/Lib.h"
#include "race/RaceHeader.h"
#include "race/RandomIds.h"
#include "race/SetDataPath.h"
#include "race/XMLFiles.h"

#include "race/Notes.h"
#include "race/Options.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <chrono>
#include <thread>

TMainForm* MainForm = nullptr;
MainWindowHooks MainHooks;
CompetitorGridHooks GridHooks;

namespace {

const char* const UnitName = "Main";

const QString ProductWord = QStringLiteral("Gondrel");

// The folder part of a path, without its trailing "/".
QString FolderOf(const QString& path) {
    if (path.isEmpty())
        return QString();
    return QFileInfo(path).absolutePath();
}

QString NameOf(const QString& path) {
    return QFileInfo(path).fileName();
}

// Swallows every key, so a pick list can only be changed with the mouse. Tab and Shift+Tab still move the
// focus on, as they never reach such a box's own key handling.
class KeyBlocker : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease ||
            event->type() == QEvent::ShortcutOverride) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            return key != Qt::Key_Tab && key != Qt::Key_Backtab;
        }
        return QObject::eventFilter(watched, event);
    }
};

QToolButton* HelpButton(QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(QStringLiteral("?"));
    button->setAutoRaise(true);
    return button;
}

QStringList RTCountryItems() {
    return {"USA",      "Canada",      "------",   "Argentina",     "Australia",      "Austria",      "Belgium",
            "Bulgaria", "Chile",       "China",    "Croatia",       "Czech Republic", "Denmark",      "England",
            "Estonia",  "Finland",     "France",   "Germany",       "Great Britain",  "Iceland",      "Ireland",
            "Italy",    "Japan",       "Korea",    "Liechtenstein", "Netherlands",    "New Zealand",  "Norway",
            "Poland",   "Russia",      "Scotland", "Slovakia",      "Slovenia",       "South Africa", "Spain",
            "Sweden",   "Switzerland", "Turkey",   "Wales"};
}

// The race file in use is one whose last load failed: the race in memory is not what it holds.
bool RaceFileLoadFailed() {
    return LastLoadFailed && !RaceHeader.FileNameLabel.isEmpty() &&
           QFileInfo(RaceHeader.FileNameLabel) == QFileInfo(LastFailedRaceFile);
}

// The race file in use was read whole but cannot be saved where it is (read-only): the race in memory is that
// file's race, kept from saves over it as a failed load is.
bool RaceFileInUseIsReadOnly() {
    return !ReadOnlyRaceFile.isEmpty() && !RaceHeader.FileNameLabel.isEmpty() &&
           QFileInfo(RaceHeader.FileNameLabel) == QFileInfo(ReadOnlyRaceFile);
}

// Only a changed text is written, so a refresh never moves the caret of a box being typed into.
void SetText(QLineEdit* edit, const QString& text) {
    if (edit->text() != text)
        edit->setText(text);
}

void SetText(QLabel* label, const QString& text) {
    if (label->text() != text)
        label->setText(text);
}

void SetComboText(QComboBox* combo, const QString& text) {
    if (combo->currentText() != text)
        combo->setCurrentText(text);
}

} // namespace

// ---------------------------------------------------------------------------------------------------------
// Free helpers

QString RaceFileFilter() {
    return QStringLiteral("Gondrel Race  (Gondrel *.xml) (*.xml);;All Files  (*.*) (*)");
}

QString NewRaceFileName(const QString& chosenPath) {
    const QString name = NameOf(chosenPath);
    if (name.left(ProductWord.size()).compare(ProductWord, Qt::CaseInsensitive) == 0)
        return name;
    return ProductWord + QStringLiteral(" ") + name;
}

// ---------------------------------------------------------------------------------------------------------
// Construction

template <typename F> void TMainForm::Handle(int line, F&& body) {
    Guarded(UnitName, line, std::forward<F>(body));
}

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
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
    BuildHeaderPage();
    BuildIntermediatesPage();
    BrisvanePage = new QWidget;
    BrisvanePage->setObjectName(QStringLiteral("BrisvanePage"));
    new QVBoxLayout(BrisvanePage);
    PageControl1->addTab(CompetitorPage, QStringLiteral("Competitors"));
    PageControl1->addTab(HeaderPage, QStringLiteral("Race Header && Options"));
    PageControl1->addTab(TabSheet1, QStringLiteral("Intermediates / Speed Traps"));
    PageControl1->addTab(BrisvanePage, QStringLiteral("Brisvane"));
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });

    BuildStatusBar();
    BuildTimers();
    ConnectHeaderControls();

    // The core reaches the window through these.
    SetStuffBasedOnHeaderHook = [this] { SetStuffBasedOnHeader(); };
    RaceHeaderChangedHook = [this] { HeaderToControls(); };
    ShowIntermediateSettingsHook = [this](const IntermediatesDataType& s) { ShowIntermediates(s); };
    RecentRaceMenuHook = [this](const QStringList& captions) { RebuildRecentRaceMenu(captions); };

    HeaderToControls();
    UpdateWindowEntries();
    FormCreate();

    // Centred on the screen at start.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TMainForm::~TMainForm() {
    SetStuffBasedOnHeaderHook = nullptr;
    RaceHeaderChangedHook = nullptr;
    ShowIntermediateSettingsHook = nullptr;
    RecentRaceMenuHook = nullptr;
    RaceFileSaveClockHook = nullptr;
    SetCaptionHook = nullptr;
    OpenRaceDialogHook = nullptr;
    SelectFirstCompetitorRowHook = nullptr;
    if (MainForm == this)
        MainForm = nullptr;
}

void TMainForm::BuildMenus() {
    QMenuBar* bar = menuBar();
    auto item = [this](QMenu* menu, const QString& name, const QString& caption, auto handler,
                       const QKeySequence& shortcut = QKeySequence()) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(name);
        if (!shortcut.isEmpty())
            action->setShortcut(shortcut);
        // Every menu command runs inside the handler boundary, also those that call another window's hook.
        connect(action, &QAction::triggered, this, [this, handler] { Handle(__LINE__, handler); });
        return action;
    };
    auto placeholder = [](QMenu* menu, const QString& name, const QString& caption,
                          const QKeySequence& shortcut = QKeySequence()) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(name);
        if (!shortcut.isEmpty())
            action->setShortcut(shortcut);
        action->setEnabled(false);
        return action;
    };

    FileRace1 = bar->addMenu(QStringLiteral("&File (Race)"));
    FileRace1->setObjectName(QStringLiteral("FileRace1"));
    New1 = item(FileRace1, "New1", "&New", [this] { Handle(__LINE__, [this] { New1Click(); }); });
    Open1 = item(
        FileRace1, "Open1", "&Open...", [this] { Handle(__LINE__, [this] { Open1Click(true); }); },
        QKeySequence(Qt::CTRL | Qt::Key_O));
    Save2 = item(
        FileRace1, "Save2", "&Save", [this] { Handle(__LINE__, [this] { Save2Click(); }); },
        QKeySequence(Qt::CTRL | Qt::Key_S));
    SaveAs1 = item(FileRace1, "SaveAs1", "Save &As", [this] { Handle(__LINE__, [this] { SaveAs1Click(); }); });
    Save1 = FileRace1->addMenu(QStringLiteral("&Copy Race"));
    Save1->setObjectName(QStringLiteral("Save1"));
    Tospecify1 =
        item(Save1, "Tospecify1", "To... (specify)", [this] { Handle(__LINE__, [this] { Tospecify1Click(); }); });
    Fromspecify1 =
        item(Save1, "Fromspecify1", "From... (specify)", [this] { Handle(__LINE__, [this] { Open1Click(true); }); });
    FileRace1->addSeparator();
    Import1 = item(
        FileRace1, "Import1", "&Import",
        [] {
            if (MainHooks.Import1Click)
                MainHooks.Import1Click();
        },
        QKeySequence(Qt::CTRL | Qt::Key_I));
    Export1 = item(
        FileRace1, "Export1", "&Export",
        [] {
            if (MainHooks.Export1Click)
                MainHooks.Export1Click();
        },
        QKeySequence(Qt::CTRL | Qt::Key_E));
    RmailRaceFile1 = item(FileRace1, "RmailRaceFile1", "Email Race File", [] {
        if (MainHooks.ShowEmailRaceFile)
            MainHooks.ShowEmailRaceFile();
    });
    FileRace1->addSeparator();
    Print1 = FileRace1->addMenu(QStringLiteral("&Print"));
    Print1->setObjectName(QStringLiteral("Print1"));
    ReportsToTimerMenuItem2 = placeholder(Print1, "ReportsToTimerMenuItem2", "Reports to Timer");
    PrinterSetup1 = item(FileRace1, "PrinterSetup1", "P&rinter Setup", [] {
        if (MainHooks.ShowPrinterSetup)
            MainHooks.ShowPrinterSetup();
    });
    RecentSeparator = FileRace1->addSeparator();
    Exit1 = item(
        FileRace1, "Exit1", "E&xit", [this] { Handle(__LINE__, [this] { Exit1Click(); }); },
        QKeySequence(Qt::CTRL | Qt::Key_Q));

    Edit1 = bar->addMenu(QStringLiteral("&Edit"));
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Notes1 = item(
        Edit1, "Notes1", "&Notes", [this] { Handle(__LINE__, [this] { Notes1Click(); }); },
        QKeySequence(Qt::CTRL | Qt::Key_N));
    Options1 = item(Edit1, "Options1", "&Options", [this] { Handle(__LINE__, [this] { Options1Click(); }); });

    Timing1 = bar->addMenu(QStringLiteral("&Timing"));
    Timing1->setObjectName(QStringLiteral("Timing1"));
    SingleCourseTiming1 = item(Timing1, "SingleCourseTiming1", "&Single Course Timing",
                               [this] { Handle(__LINE__, [this] { SingleCourseTiming1Click(); }); });
    DualCourseTiming1 = item(Timing1, "DualCourseTiming1", "&Dual Course Timing",
                             [this] { Handle(__LINE__, [this] { DualCourseTiming1Click(); }); });
    XCTiming1 =
        item(Timing1, "XCTiming1", "XC/MTB/Running Timing", [this] { Handle(__LINE__, [this] { XCTiming1Click(); }); });
    DifferentialTiming2 = item(Timing1, "DifferentialTiming2", "D&ifferential Timing",
                               [this] { Handle(__LINE__, [this] { DifferentialTiming2Click(); }); });
    DualrollingDragRaceTiming1 = item(Timing1, "DualrollingDragRaceTiming1", "Dual \"rolling\" Drag Race Timing",
                                      [this] { Handle(__LINE__, [this] { DualrollingDragRaceTiming1Click(); }); });
    Timing1->addSeparator();
    SetupTest1 =
        item(Timing1, "SetupTest1", "Setup && &Test...", [this] { Handle(__LINE__, [this] { SetupTest1Click(); }); });
    TimingLog1 = Timing1->addMenu(QStringLiteral("Timing &Log..."));
    TimingLog1->setObjectName(QStringLiteral("TimingLog1"));
    View2 = item(TimingLog1, "View2", "&View", [] {
        if (MainHooks.ShowTimingLog)
            MainHooks.ShowTimingLog();
    });
    Clear1 = item(TimingLog1, "Clear1", "&Clear", [this] { Handle(__LINE__, [this] { Clear1Click(); }); });
    OutputtoSerialPort1 = item(TimingLog1, "OutputtoSerialPort1", "&Output to Serial Port",
                               [this] { Handle(__LINE__, [this] { OutputtoSerialPort1Click(); }); });
    DigitalScoreboards1 = Timing1->addMenu(QStringLiteral("Digital Scoreboards"));
    DigitalScoreboards1->setObjectName(QStringLiteral("DigitalScoreboards1"));
    QMenu* timeOfDay = DigitalScoreboards1->addMenu(QStringLiteral("Time of Day (with optional text)"));
    auto toggleTOD = [] {
        if (MainHooks.ToggleTODDisplay)
            MainHooks.ToggleTODDisplay();
    };
    Display1 = item(timeOfDay, "Display1", "Display", toggleTOD);
    Hide1 = item(timeOfDay, "Hide1", "Hide", toggleTOD);
    EditTextonDisplay1 = item(timeOfDay, "EditTextonDisplay1", "Edit Text on Display", [] {
        if (MainHooks.ShowTODEdit)
            MainHooks.ShowTODEdit();
    });

    Help1 = bar->addMenu(QStringLiteral("&Help"));
    Help1->setObjectName(QStringLiteral("Help1"));
    About1 = item(Help1, "About1", "&About Gondrel Quorvale!", [this] { Handle(__LINE__, [this] { About1Click(); }); });
    ListofImprovements1 =
        item(Help1, "ListofImprovements1", "List of &Improvements", [this] { ShowListOfImprovements(this); });
    CaptureDiagnostics1 = item(Help1, "CaptureDiagnostics1", "&Capture Diagnostics",
                               [this] { Handle(__LINE__, [this] { CaptureDiagnostics1Click(); }); });

    PrintMenu = new QMenu(this);
    PrintMenu->setObjectName(QStringLiteral("PrintMenu"));
    ReportsToTimerMenuItem = placeholder(PrintMenu, "ReportsToTimerMenuItem", "Reports to Timer");

    OtherMenu = new QMenu(this);
    OtherMenu->setObjectName(QStringLiteral("OtherMenu"));
    auto hooked = [](std::function<void()> MainWindowHooks::*hook) {
        return [hook] {
            if (MainHooks.*hook)
                (MainHooks.*hook)();
        };
    };
    ReassignBibs1 = item(OtherMenu, "ReassignBibs1", "&Assign Bibs", hooked(&MainWindowHooks::ReassignBibs1Click));
    ManualTimeEntry1 =
        item(OtherMenu, "ManualTimeEntry1", "&Manual Time Entry", hooked(&MainWindowHooks::ManualTimeEntry1Click));
    DeleteAllHiddenCompetitors1 = item(OtherMenu, "DeleteAllHiddenCompetitors1", "Delete All Hidden Competitors",
                                       hooked(&MainWindowHooks::DeleteAllHiddenCompetitors1Click));
    PublishedStartTimes1 = item(OtherMenu, "PublishedStartTimes1", "Assigned (Published) Start Times",
                                hooked(&MainWindowHooks::PublishedStartTimes1Click));
    CopyPublishedtoActualStartTime1 =
        item(OtherMenu, "CopyPublishedtoActualStartTime1", "Copy Published to Actual Start Time",
             hooked(&MainWindowHooks::CopyPublishedtoActualStartTime1Click));
    ClearTimes1 =
        item(OtherMenu, "ClearTimes1", "Clear &Times", [this] { Handle(__LINE__, [this] { ClearTimes1Click(); }); });
    connect(OtherMenu, &QMenu::aboutToShow, this, [this] { OtherMenuPopup(); });
}

void TMainForm::BuildCompetitorPage() {
    CompetitorPage = new QWidget;
    CompetitorPage->setObjectName(QStringLiteral("CompetitorPage"));
    auto* layout = new QVBoxLayout(CompetitorPage);
    CompetitorGridPlace = new QVBoxLayout;
    layout->addLayout(CompetitorGridPlace, 1);

    auto* strip = new QHBoxLayout;
    NumCompetitorsLabel = new QLabel(CompetitorPage);
    NumCompetitorsLabel->setObjectName(QStringLiteral("NumCompetitorsLabel"));
    HiddenLabel = new QLabel(CompetitorPage);
    HiddenLabel->setObjectName(QStringLiteral("HiddenLabel"));
    HiddenLabel->hide();
    ExposeButton = new QPushButton(QStringLiteral("Expose"), CompetitorPage);
    ExposeButton->setObjectName(QStringLiteral("ExposeButton"));
    ExposeButton->setEnabled(false);
    connect(ExposeButton, &QPushButton::clicked, this, [] {
        if (MainHooks.ExposeButtonClick)
            MainHooks.ExposeButtonClick();
    });
    OtherButton = new QPushButton(QStringLiteral("&Other..."), CompetitorPage);
    OtherButton->setObjectName(QStringLiteral("OtherButton"));
    connect(OtherButton, &QPushButton::clicked, this, [this] { Handle(__LINE__, [this] { OtherButtonClick(); }); });
    TODFixButton = new QPushButton(QStringLiteral("TOD Fix"), CompetitorPage);
    TODFixButton->setObjectName(QStringLiteral("TODFixButton"));
    connect(TODFixButton, &QPushButton::clicked, this, [this] { Handle(__LINE__, [this] { TODFixButtonClick(); }); });
    LargeTextCheckBox = new QCheckBox(QStringLiteral("Larger Text"), CompetitorPage);
    LargeTextCheckBox->setObjectName(QStringLiteral("LargeTextCheckBox"));
    connect(LargeTextCheckBox, &QCheckBox::clicked, this, [this] { Handle(__LINE__, [this] { FormResize(); }); });
    USCSAGhostLabel = new QLabel(CompetitorPage);
    USCSAGhostLabel->setObjectName(QStringLiteral("USCSAGhostLabel"));
    strip->addWidget(NumCompetitorsLabel);
    strip->addSpacing(20);
    strip->addWidget(HiddenLabel);
    strip->addWidget(ExposeButton);
    strip->addStretch(1);
    strip->addWidget(LargeTextCheckBox);
    strip->addWidget(TODFixButton);
    strip->addWidget(OtherButton);
    strip->addWidget(USCSAGhostLabel);
    layout->addLayout(strip);
    OnResize(CompetitorPage, [this] { PlaceUSCSAGhostLabel(); });
}

void TMainForm::BuildHeaderPage() {
    HeaderPage = new QWidget;
    HeaderPage->setObjectName(QStringLiteral("HeaderPage"));
    auto* outer = new QVBoxLayout(HeaderPage);
    auto* scroll = new QScrollArea(HeaderPage);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    auto* page = new QWidget;
    scroll->setWidget(page);
    auto* columns = new QHBoxLayout(page);

    // Left column: file, race identity and header lines, race type and its options.
    auto* left = new QVBoxLayout;
    columns->addLayout(left, 3);
    auto* form = new QFormLayout;
    left->addLayout(form);
    FileNameLabel = new QLabel(page);
    FileNameLabel->setObjectName(QStringLiteral("FileNameLabel"));
    FileNameLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(QStringLiteral("File Name"), FileNameLabel);
    RTCountryCombo = new QComboBox(page);
    RTCountryCombo->setObjectName(QStringLiteral("RTCountryCombo"));
    RTCountryCombo->setEditable(true);
    RTCountryCombo->addItems(RTCountryItems());
    RTCountryCombo->lineEdit()->setMaxLength(15);
    RTCountryCombo->setCurrentIndex(-1);
    form->addRow(QStringLiteral("Country*"), RTCountryCombo);
    RTStateCombo = new QComboBox(page);
    RTStateCombo->setObjectName(QStringLiteral("RTStateCombo"));
    RTStateCombo->setEditable(true);
    for (const auto& [name, abbreviation] : StateTable())
        RTStateCombo->addItem(name);
    RTStateCombo->lineEdit()->setMaxLength(30);
    RTStateCombo->setCurrentIndex(-1);
    form->addRow(QStringLiteral("State/Province*"), RTStateCombo);
    BVResortEdit = new QLineEdit(page);
    BVResortEdit->setObjectName(QStringLiteral("BVResortEdit"));
    BVResortEdit->setMaxLength(60);
    form->addRow(QStringLiteral("Ski Area Name*"), BVResortEdit);
    RaceDatePicker = new QDateEdit(page);
    RaceDatePicker->setObjectName(QStringLiteral("RaceDatePicker"));
    RaceDatePicker->setCalendarPopup(true);
    RaceDatePicker->setDisplayFormat(QStringLiteral("M/d/yyyy"));
    form->addRow(QStringLiteral("Race Date*"), RaceDatePicker);
    StartTimePicker = new QTimeEdit(page);
    StartTimePicker->setObjectName(QStringLiteral("StartTimePicker"));
    StartTimePicker->setDisplayFormat(QStringLiteral("h:mm:ss AP"));
    form->addRow(QStringLiteral("Start Time*"), StartTimePicker);
    auto headerLine = [page](const char* name) {
        auto* edit = new QLineEdit(page);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setMaxLength(80);
        return edit;
    };
    HeaderLine1 = headerLine("HeaderLine1");
    HeaderLine2 = headerLine("HeaderLine2");
    HeaderLine3 = headerLine("HeaderLine3");
    form->addRow(QStringLiteral("Race Name*"), HeaderLine1);
    form->addRow(QStringLiteral("Header Line 2"), HeaderLine2);
    form->addRow(QStringLiteral("3"), HeaderLine3);
    left->addWidget(new QLabel(QStringLiteral("* used for Brisvane"), page));

    auto* typeRow = new QHBoxLayout;
    left->addLayout(typeRow);
    RaceTypeRadio = new TRadioGroup(QStringLiteral("Race Type"), RaceTypeItems(), page);
    RaceTypeRadio->setObjectName(QStringLiteral("RaceTypeRadio"));
    typeRow->addWidget(RaceTypeRadio, 0, Qt::AlignTop);
    // The options groups of the race types, and right below the one shown the labels that go with it.
    auto* optionsPanel = new QWidget(page);
    auto* optionsColumn = new QVBoxLayout(optionsPanel);
    optionsColumn->setContentsMargins(0, 0, 0, 0);
    optionsColumn->setSpacing(0);
    typeRow->addWidget(optionsPanel, 1);
    SingleCourseOptionsRadio = new TRadioGroup(QStringLiteral("Final Result is "), SingleCourseOptionsItems(), page);
    SingleCourseOptionsRadio->setObjectName(QStringLiteral("SingleCourseOptionsRadio"));
    DualCourseOptionsRadio = new TRadioGroup(QStringLiteral("Final Result is "), DualCourseOptionsItems(), page);
    DualCourseOptionsRadio->setObjectName(QStringLiteral("DualCourseOptionsRadio"));
    XCCourseOptionsRadio = new TRadioGroup(QStringLiteral("Final Result is "), XCCourseOptionsItems(), page);
    XCCourseOptionsRadio->setObjectName(QStringLiteral("XCCourseOptionsRadio"));
    XCCourseOptionsRadio->hide();
    optionsColumn->addWidget(SingleCourseOptionsRadio);
    optionsColumn->addWidget(DualCourseOptionsRadio);
    optionsColumn->addWidget(XCCourseOptionsRadio);
    BVDisplayLabel1 = new QLabel(QStringLiteral("<a href=\"#\">Click here</a>"), page);
    BVDisplayLabel1->setObjectName(QStringLiteral("BVDisplayLabel1"));
    BVDisplayLabel2 =
        new QLabel(QStringLiteral("to see what is displayed on Brisvane for each \"Final Result\" option"), page);
    BVDisplayLabel2->setObjectName(QStringLiteral("BVDisplayLabel2"));
    connect(BVDisplayLabel1, &QLabel::linkActivated, this, [] {
        if (MainHooks.BVDisplayLabelClick)
            MainHooks.BVDisplayLabelClick();
    });
    auto* bvLabels = new QWidget(optionsPanel);
    bvLabels->setObjectName(QStringLiteral("BVDisplayLabels"));
    auto* bvRow = new QHBoxLayout(bvLabels);
    bvRow->setContentsMargins(0, 0, 0, 0);
    bvRow->addWidget(BVDisplayLabel1);
    bvRow->addWidget(BVDisplayLabel2, 1);
    optionsColumn->addWidget(bvLabels);
    optionsColumn->addStretch(1);

    auto* rankRow = new QHBoxLayout;
    left->addLayout(rankRow);
    RanksByRunRadio = new TRadioGroup(QString(), RanksByRunItems(), page);
    RanksByRunRadio->setObjectName(QStringLiteral("RanksByRunRadio"));
    RankByClassRadio = new TRadioGroup(QString(), RankByClassItems(), page);
    RankByClassRadio->setObjectName(QStringLiteral("RankByClassRadio"));
    NameFormatRadio = new TRadioGroup(QStringLiteral("Names Displayed As:"), NameFormatItems(), page);
    NameFormatRadio->setObjectName(QStringLiteral("NameFormatRadio"));
    rankRow->addWidget(RanksByRunRadio);
    auto* rankByClass = new QVBoxLayout;
    rankByClass->addWidget(RankByClassRadio);
    auto* note = new QLabel(QStringLiteral("Note:\nRanks are always within Gender and Distance if used!"), page);
    note->setWordWrap(true);
    rankByClass->addWidget(note);
    rankRow->addLayout(rankByClass);
    rankRow->addWidget(NameFormatRadio, 0, Qt::AlignTop);

    CourseDescriptionsBox = new QGroupBox(QStringLiteral("Course Descriptions"), page);
    CourseDescriptionsBox->setObjectName(QStringLiteral("CourseDescriptionsBox"));
    auto* courses = new QGridLayout(CourseDescriptionsBox);
    Course1Label = new QLabel(QStringLiteral("Left Course"), CourseDescriptionsBox);
    Course1Label->setObjectName(QStringLiteral("Course1Label"));
    Course1Edit = new QLineEdit(CourseDescriptionsBox);
    Course1Edit->setObjectName(QStringLiteral("Course1Edit"));
    Course2Label = new QLabel(QStringLiteral("Right Course"), CourseDescriptionsBox);
    Course2Label->setObjectName(QStringLiteral("Course2Label"));
    Course2Edit = new QLineEdit(CourseDescriptionsBox);
    Course2Edit->setObjectName(QStringLiteral("Course2Edit"));
    SwapCourseColorsButton = new QPushButton(QStringLiteral("Swap"), CourseDescriptionsBox);
    SwapCourseColorsButton->setObjectName(QStringLiteral("SwapCourseColorsButton"));
    courses->addWidget(Course1Label, 0, 0);
    courses->addWidget(Course1Edit, 0, 1);
    courses->addWidget(Course2Label, 1, 0);
    courses->addWidget(Course2Edit, 1, 1);
    courses->addWidget(SwapCourseColorsButton, 0, 2, 2, 1);
    left->addWidget(CourseDescriptionsBox);
    left->addStretch(1);

    // Right column: optional fields, options, the collegiate association and team scoring.
    auto* right = new QVBoxLayout;
    columns->addLayout(right, 2);
    OptionalFieldsBox = new QGroupBox(QStringLiteral("Optional Fields used in Competitor Edit:"), page);
    OptionalFieldsBox->setObjectName(QStringLiteral("OptionalFieldsBox"));
    auto* fields = new QGridLayout(OptionalFieldsBox);
    auto box = [this](const char* name, const char* caption) {
        auto* check = new QCheckBox(QString::fromLatin1(caption), OptionalFieldsBox);
        check->setObjectName(QString::fromLatin1(name));
        return check;
    };
    ClassUsed = box("ClassUsed", "Class");
    TeamUsed = box("TeamUsed", "Team");
    AddressUsed = box("AddressUsed", "Address");
    CityUsed = box("CityUsed", "City");
    StateUsed = box("StateUsed", "State");
    ZipUsed = box("ZipUsed", "Zip");
    CountryUsed = box("CountryUsed", "Country");
    EMailUsed = box("EMailUsed", "EMail");
    AgeUsed = box("AgeUsed", "Age");
    GenderUsed = box("GenderUsed", "Gender");
    DistanceUsed = box("DistanceUsed", "Distance");
    BirthdateUsed = box("BirthdateUsed", "Birthdate");
    MemberUsed = box("MemberUsed", "Member#");
    const QList<QCheckBox*> plain = {ClassUsed,    TeamUsed,      AddressUsed, CityUsed, StateUsed,
                                     ZipUsed,      CountryUsed,   EMailUsed,   AgeUsed,  GenderUsed,
                                     DistanceUsed, BirthdateUsed, MemberUsed};
    for (int i = 0; i < plain.size(); ++i)
        fields->addWidget(plain[i], i % 7, i / 7);
    fields->addWidget(new QLabel(QStringLiteral("description for custom fields"), OptionalFieldsBox), 0, 2, 1, 2);
    for (int n = 1; n <= 6; ++n) {
        CustomUsed[n - 1] =
            box(qPrintable(QStringLiteral("Custom%1Used").arg(n)), qPrintable(QStringLiteral("Custom %1").arg(n)));
        CustomEdit[n - 1] = new QLineEdit(OptionalFieldsBox);
        CustomEdit[n - 1]->setObjectName(QStringLiteral("Custom%1Edit").arg(n));
        CustomEdit[n - 1]->setMaxLength(20);
        fields->addWidget(CustomUsed[n - 1], n, 2);
        fields->addWidget(CustomEdit[n - 1], n, 3);
    }
    right->addWidget(OptionalFieldsBox);

    auto* options = new QGridLayout;
    right->addLayout(options);
    AutoPrintCheckBox = new QCheckBox(QStringLiteral("Automatically print log as each page is full"), page);
    AutoPrintCheckBox->setObjectName(QStringLiteral("AutoPrintCheckBox"));
    AutoAssignBibButton = new QCheckBox(QStringLiteral("Automatically put bibs in start while timing"), page);
    AutoAssignBibButton->setObjectName(QStringLiteral("AutoAssignBibButton"));
    AutoAssignHelpButton = HelpButton(page);
    AutoAssignHelpButton->setObjectName(QStringLiteral("AutoAssignHelpButton"));
    CanoeSlalomCheckBox = new QCheckBox(QStringLiteral("Canoe Slalom"), page);
    CanoeSlalomCheckBox->setObjectName(QStringLiteral("CanoeSlalomCheckBox"));
    CanoeSlalomHelpSpeedButton = HelpButton(page);
    CanoeSlalomHelpSpeedButton->setObjectName(QStringLiteral("CanoeSlalomHelpSpeedButton"));
    RollingDragRaceCheckBox = new QCheckBox(QStringLiteral("Dual \"rolling\" Drag Race"), page);
    RollingDragRaceCheckBox->setObjectName(QStringLiteral("RollingDragRaceCheckBox"));
    RollingDragRaceHelpSpeedButton = HelpButton(page);
    RollingDragRaceHelpSpeedButton->setObjectName(QStringLiteral("RollingDragRaceHelpSpeedButton"));
    IntermediatesComboBox = new QComboBox(page);
    IntermediatesComboBox->setObjectName(QStringLiteral("IntermediatesComboBox"));
    IntermediatesComboBox->addItems(IntermediatesComboItems());
    IntermediatesLabel = new QLabel(QStringLiteral("(default value)"), page);
    IntermediatesLabel->setObjectName(QStringLiteral("IntermediatesLabel"));
    IntermediatesHelpButton = HelpButton(page);
    IntermediatesHelpButton->setObjectName(QStringLiteral("IntermediatesHelpButton"));
    options->addWidget(AutoPrintCheckBox, 0, 0, 1, 3);
    options->addWidget(AutoAssignBibButton, 1, 0, 1, 2);
    options->addWidget(AutoAssignHelpButton, 1, 2);
    options->addWidget(CanoeSlalomCheckBox, 2, 0, 1, 2);
    options->addWidget(CanoeSlalomHelpSpeedButton, 2, 2);
    options->addWidget(RollingDragRaceCheckBox, 3, 0, 1, 2);
    options->addWidget(RollingDragRaceHelpSpeedButton, 3, 2);
    options->addWidget(IntermediatesComboBox, 4, 0);
    options->addWidget(IntermediatesLabel, 4, 1);
    options->addWidget(IntermediatesHelpButton, 4, 2);
    options->setColumnStretch(3, 1);

    auto* uscsa = new QGridLayout;
    right->addLayout(uscsa);
    USCSACheckBox = new QCheckBox(QStringLiteral("USCSA Event"), page);
    USCSACheckBox->setObjectName(QStringLiteral("USCSACheckBox"));
    USCSAShowNumCheckBox = new QCheckBox(QStringLiteral("Show USCSA# in the Hometown column"), page);
    USCSAShowNumCheckBox->setObjectName(QStringLiteral("USCSAShowNumCheckBox"));
    USCSALabel1 = new QLabel(QStringLiteral("USCSA Competitor List"), page);
    USCSALabel1->setObjectName(QStringLiteral("USCSALabel1"));
    USCSALabel2 = new QLabel(QStringLiteral("List downloaded :  N/A"), page);
    USCSALabel2->setObjectName(QStringLiteral("USCSALabel2"));
    USCSADownloadButton = new QPushButton(QStringLiteral("Download USCSA List"), page);
    USCSADownloadButton->setObjectName(QStringLiteral("USCSADownloadButton"));
    USCSADownloadButton->setEnabled(false);
    USCSADownloadHelpButton = HelpButton(page);
    USCSADownloadHelpButton->setObjectName(QStringLiteral("USCSADownloadHelpButton"));
    USCSADownloadHelpButton->setEnabled(false);
    uscsa->addWidget(USCSACheckBox, 0, 0);
    uscsa->addWidget(USCSAShowNumCheckBox, 0, 1, 1, 2);
    uscsa->addWidget(USCSALabel1, 1, 0);
    uscsa->addWidget(USCSALabel2, 1, 1, 1, 2);
    uscsa->addWidget(USCSADownloadButton, 2, 0);
    uscsa->addWidget(USCSADownloadHelpButton, 2, 1);

    TeamScoringBox = new QGroupBox(QStringLiteral("Team Scoring"), page);
    TeamScoringBox->setObjectName(QStringLiteral("TeamScoringBox"));
    new QVBoxLayout(TeamScoringBox);
    right->addWidget(TeamScoringBox);
    right->addStretch(1);

    connect(AutoAssignHelpButton, &QToolButton::clicked, this, [this] { AutoAssignHelpButtonClick(); });
    connect(RollingDragRaceHelpSpeedButton, &QToolButton::clicked, this,
            [this] { RollingDragRaceHelpSpeedButtonClick(); });
    connect(CanoeSlalomHelpSpeedButton, &QToolButton::clicked, this, [this] { CanoeSlalomHelpSpeedButtonClick(); });
    connect(IntermediatesHelpButton, &QToolButton::clicked, this, [this] { IntermediatesHelpButtonClick(); });
    connect(SwapCourseColorsButton, &QPushButton::clicked, this,
            [this] { Handle(__LINE__, [this] { SwapCourseColorsButtonClick(); }); });
}

void TMainForm::BuildIntermediatesPage() {
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    auto* layout = new QVBoxLayout(TabSheet1);
    auto wrapped = [this](const QString& text) {
        auto* label = new QLabel(text, TabSheet1);
        label->setWordWrap(true);
        return label;
    };
    auto* noteLabel = wrapped(QStringLiteral("NOTE: These settings apply to Single Course events only!"));
    QFont bold = noteLabel->font();
    bold.setBold(true);
    noteLabel->setFont(bold);
    layout->addWidget(noteLabel);

    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    NumIntermediatesCombo = new QComboBox(TabSheet1);
    NumIntermediatesCombo->setObjectName(QStringLiteral("NumIntermediatesCombo"));
    NumIntermediatesCombo->addItems({"none", "1", "2", "3", "4", "5", "6"});
    NumSTCombo = new QComboBox(TabSheet1);
    NumSTCombo->setObjectName(QStringLiteral("NumSTCombo"));
    NumSTCombo->addItems({"none", "1", "2", "3"});
    NumIntermediatesCombo->setMaximumWidth(100);
    NumSTCombo->setMaximumWidth(100);
    grid->setColumnStretch(2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Number of Intermediates"), TabSheet1), 0, 0);
    grid->addWidget(NumIntermediatesCombo, 0, 1);
    grid->addWidget(wrapped(QStringLiteral(
                        "Intermediates:  You can have up to 6 intermediates in a single course race. Once this is "
                        "set to something other than 'none' you will see additional options in the timing screen, "
                        "be able to edit competitor's intermediate times and there will be new report options.")),
                    0, 2, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Number of Speed Traps"), TabSheet1), 1, 0);
    grid->addWidget(NumSTCombo, 1, 1);
    grid->addWidget(wrapped(QStringLiteral(
                        "Speed Traps are based on 2 inputs (photocells) set a specific distance apart. The inputs "
                        "are defined in 'Input Mapping' and may or may not be the same inputs as an Intermediate, "
                        "Start or Finish. A longer speed trap will result in a more accurate speed.")),
                    1, 2, 1, 3);

    auto* traps = new QGridLayout;
    layout->addLayout(traps);
    traps->addWidget(new QLabel(QStringLiteral("Speed Trap Length"), TabSheet1), 0, 1);
    traps->addWidget(new QLabel(QStringLiteral("Description"), TabSheet1), 0, 3);
    for (int n = 1; n <= 3; ++n) {
        STLengthEdit[n - 1] = new QLineEdit(TabSheet1);
        STLengthEdit[n - 1]->setObjectName(QStringLiteral("STLength%1Edit").arg(n));
        STDescriptionEdit[n - 1] = new QLineEdit(TabSheet1);
        STDescriptionEdit[n - 1]->setObjectName(QStringLiteral("STDescription%1Edit").arg(n));
        STDescriptionEdit[n - 1]->setMaxLength(50);
        traps->addWidget(new QLabel(QStringLiteral("Speed Trap %1").arg(n), TabSheet1), n, 0);
        traps->addWidget(STLengthEdit[n - 1], n, 1);
        traps->addWidget(STDescriptionEdit[n - 1], n, 3);
    }
    STDistanceUnitsCombo = new QComboBox(TabSheet1);
    STDistanceUnitsCombo->setObjectName(QStringLiteral("STDistanceUnitsCombo"));
    STDistanceUnitsCombo->addItems({"Feet", "Meters"});
    traps->addWidget(STDistanceUnitsCombo, 1, 2);
    STSpeedUnitsCombo = new QComboBox(TabSheet1);
    STSpeedUnitsCombo->setObjectName(QStringLiteral("STSpeedUnitsCombo"));
    STSpeedUnitsCombo->addItems({"Miles per hour", "KM per hour"});
    for (int n = 0; n < 3; ++n) {
        STLengthEdit[std::size_t(n)]->setMaximumWidth(100);
        STDescriptionEdit[std::size_t(n)]->setMinimumWidth(320);
    }
    traps->setColumnStretch(4, 1);
    traps->addWidget(new QLabel(QStringLiteral("Speeds Reported In"), TabSheet1), 4, 0);
    traps->addWidget(STSpeedUnitsCombo, 4, 1);

    MappingButton = new QPushButton(QStringLiteral("&Input Mapping"), TabSheet1);
    MappingButton->setObjectName(QStringLiteral("MappingButton"));
    connect(MappingButton, &QPushButton::clicked, this, [this] { Handle(__LINE__, [this] { MappingButtonClick(); }); });
    auto* mappingRow = new QHBoxLayout;
    mappingRow->addWidget(MappingButton);
    mappingRow->addWidget(
        wrapped(QStringLiteral("Input mapping is used to set which inputs are used for start/finish/intermediates and "
                               "speed traps. Note that speed trap inputs are set on a separate tab")),
        1);
    layout->addLayout(mappingRow);
    layout->addWidget(wrapped(QStringLiteral(
        "The typical setting for a speed trap is to use the same input as an intermediate as the beginning of the "
        "speed trap. If done this way the management of intermediates will apply to the corresponding speed trap "
        "(minimum time, false int, int missed)")));
    layout->addWidget(wrapped(QStringLiteral(
        "If a description is given for a speed trap it will be listed at the top of Intermediate Reports. An "
        "example would be 'speed at bottom of first steep'")));
    layout->addStretch(1);

    // The two counts and the default number of intermediates can only be picked from their lists.
    auto* blocker = new KeyBlocker(this);
    NumIntermediatesCombo->installEventFilter(blocker);
    NumSTCombo->installEventFilter(blocker);
    IntermediatesComboBox->installEventFilter(blocker);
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
    StatusPanel[0]->setFixedWidth(500);
    StatusPanel[1]->setFixedWidth(100);
    bar->addWidget(StatusPanel[0]);
    bar->addWidget(StatusPanel[1]);
    bar->addWidget(StatusPanel[2], 1);
}

void TMainForm::BuildTimers() {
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
    connect(Timer2, &QTimer::timeout, this, [] {
        Guarded(UnitName, __LINE__, [] {
            if (GridHooks.RefreshNextCompRow)
                for (int i = 0; i < 5; ++i)
                    GridHooks.RefreshNextCompRow();
        });
    });
    auto hooked = [](std::function<void()> MainWindowHooks::*hook, int line) {
        return [hook, line] {
            Guarded(UnitName, line, [hook] {
                if (MainHooks.*hook)
                    (MainHooks.*hook)();
            });
        };
    };
    connect(TeamTimer, &QTimer::timeout, this, hooked(&MainWindowHooks::TeamTimerTick, __LINE__));
    connect(BVTimer, &QTimer::timeout, this, hooked(&MainWindowHooks::BVTimerTick, __LINE__));
    connect(BVTimer2, &QTimer::timeout, this, hooked(&MainWindowHooks::BVTimer2Tick, __LINE__));
    connect(BVTimer3, &QTimer::timeout, this, hooked(&MainWindowHooks::BVTimer3Tick, __LINE__));
    // BVTimer3 runs always.
    BVTimer3->start();
}

// Every header control writes its value into the model as it changes; some also apply the header.
void TMainForm::ConnectHeaderControls() {
    RaceHeaderType& h = RaceHeader;
    auto apply = [this] { Handle(__LINE__, [this] { SetStuffBasedOnHeader(); }); };
    auto text = [this](QLineEdit* edit, QString RaceHeaderType::*field, std::function<void()> after = {}) {
        connect(edit, &QLineEdit::textChanged, this, [this, field, after](const QString& value) {
            if (refreshingControls)
                return;
            RaceHeader.*field = value;
            if (after)
                after();
        });
    };
    auto combo = [this](QComboBox* box, QString RaceHeaderType::*field) {
        connect(box, &QComboBox::currentTextChanged, this, [this, field](const QString& value) {
            if (!refreshingControls)
                RaceHeader.*field = value;
        });
    };
    auto check = [this](QCheckBox* box, bool RaceHeaderType::*field, std::function<void()> after = {}) {
        connect(box, &QCheckBox::toggled, this, [this, field, after](bool value) {
            if (refreshingControls)
                return;
            RaceHeader.*field = value;
            if (after)
                after();
        });
    };
    auto radio = [this](TRadioGroup* group, int RaceHeaderType::*field, std::function<void()> after = {}) {
        connect(group, &TRadioGroup::Changed, this, [this, field, after](int index) {
            if (refreshingControls)
                return;
            RaceHeader.*field = index;
            if (after)
                after();
        });
    };
    Q_UNUSED(h);

    combo(RTCountryCombo, &RaceHeaderType::RTCountryCombo);
    combo(RTStateCombo, &RaceHeaderType::RTStateCombo);
    text(BVResortEdit, &RaceHeaderType::BVResortEdit);
    connect(RaceDatePicker, &QDateEdit::dateChanged, this, [this](const QDate& date) {
        if (!refreshingControls)
            RaceHeader.RaceDatePicker = date;
    });
    connect(StartTimePicker, &QTimeEdit::timeChanged, this, [this](const QTime& time) {
        if (!refreshingControls)
            SetStartTimeSeconds(time.msecsSinceStartOfDay() / 1000);
    });
    text(HeaderLine1, &RaceHeaderType::HeaderLine1);
    text(HeaderLine2, &RaceHeaderType::HeaderLine2);
    text(HeaderLine3, &RaceHeaderType::HeaderLine3);
    // Leaving the date or a header line renews the caption.
    auto* focus = new FocusHooks(this);
    for (QWidget* w : std::initializer_list<QWidget*>{RaceDatePicker, HeaderLine1, HeaderLine2, HeaderLine3})
        focus->OnExit(w, [this] { Handle(__LINE__, [this] { SetCaption(); }); });

    radio(RaceTypeRadio, &RaceHeaderType::RaceTypeRadio, apply);
    radio(SingleCourseOptionsRadio, &RaceHeaderType::SingleCourseOptionsRadio, apply);
    radio(DualCourseOptionsRadio, &RaceHeaderType::DualCourseOptionsRadio, apply);
    radio(XCCourseOptionsRadio, &RaceHeaderType::XCCourseOptionsRadio);
    radio(RanksByRunRadio, &RaceHeaderType::RanksByRunRadio);
    radio(RankByClassRadio, &RaceHeaderType::RankByClassRadio);
    radio(NameFormatRadio, &RaceHeaderType::NameFormatRadio);

    text(Course1Edit, &RaceHeaderType::Course1Edit);
    text(Course2Edit, &RaceHeaderType::Course2Edit);
    focus->OnExit(Course1Edit, apply);
    focus->OnExit(Course2Edit, apply);

    check(ClassUsed, &RaceHeaderType::ClassUsed, apply);
    check(TeamUsed, &RaceHeaderType::TeamUsed, apply);
    check(AddressUsed, &RaceHeaderType::AddressUsed, apply);
    check(CityUsed, &RaceHeaderType::CityUsed, apply);
    check(StateUsed, &RaceHeaderType::StateUsed, apply);
    check(ZipUsed, &RaceHeaderType::ZipUsed, apply);
    check(CountryUsed, &RaceHeaderType::CountryUsed, apply);
    check(EMailUsed, &RaceHeaderType::EMailUsed, apply);
    check(AgeUsed, &RaceHeaderType::AgeUsed, apply);
    check(GenderUsed, &RaceHeaderType::GenderUsed, apply);
    check(DistanceUsed, &RaceHeaderType::DistanceUsed, apply);
    check(BirthdateUsed, &RaceHeaderType::BirthdateUsed, apply);
    check(MemberUsed, &RaceHeaderType::MemberUsed, apply);
    for (int n = 1; n <= 6; ++n) {
        connect(CustomUsed[std::size_t(n - 1)], &QCheckBox::toggled, this, [this, n, apply](bool value) {
            if (refreshingControls)
                return;
            RaceHeader.CustomUsed(n) = value;
            apply();
        });
        connect(CustomEdit[std::size_t(n - 1)], &QLineEdit::textChanged, this, [this, n, apply](const QString& value) {
            if (refreshingControls)
                return;
            RaceHeader.CustomEdit(n) = value;
            apply();
        });
    }
    check(AutoPrintCheckBox, &RaceHeaderType::AutoPrintCheckBox, apply);
    check(AutoAssignBibButton, &RaceHeaderType::AutoAssignBibButton, apply);
    // The association box sets the race up after asking; a refusal switches it off again.
    check(USCSACheckBox, &RaceHeaderType::USCSACheckBox, [this] {
        Handle(__LINE__, [this] {
            USCSACheckBoxChanged(HandlerMode::Interactive);
            HeaderToControls();
        });
    });
    check(USCSAShowNumCheckBox, &RaceHeaderType::USCSAShowNumCheckBox);
    check(CanoeSlalomCheckBox, &RaceHeaderType::CanoeSlalomCheckBox);
    check(RollingDragRaceCheckBox, &RaceHeaderType::RollingDragRaceCheckBox,
          [this] { Handle(__LINE__, [this] { RollingDragRaceCheckBoxClick(); }); });
    connect(IntermediatesComboBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!refreshingControls)
            RaceHeader.IntermediatesComboBox = index;
    });

    // The intermediates page reaches the race record as each control changes, not only when it loses the
    // focus, so a save right after a change keeps it.
    auto intermediates = [this] {
        if (!refreshingControls)
            Handle(__LINE__, [this] { NumIntermediatesComboExit(); });
    };
    for (QComboBox* c : {NumIntermediatesCombo, NumSTCombo, STDistanceUnitsCombo, STSpeedUnitsCombo})
        connect(c, &QComboBox::currentIndexChanged, this, intermediates);
    for (int n = 0; n < 3; ++n) {
        connect(STLengthEdit[std::size_t(n)], &QLineEdit::textChanged, this, intermediates);
        connect(STDescriptionEdit[std::size_t(n)], &QLineEdit::textChanged, this, intermediates);
        focus->OnExit(STLengthEdit[std::size_t(n)], intermediates);
        focus->OnExit(STDescriptionEdit[std::size_t(n)], intermediates);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Header controls from the model

void TMainForm::HeaderToControls() {
    Handle(__LINE__, [this] {
        const RaceHeaderType& h = RaceHeader;
        {
            BusyGuard refreshing(refreshingControls);
            SetText(FileNameLabel, h.FileNameLabel);
            SetComboText(RTCountryCombo, h.RTCountryCombo);
            SetComboText(RTStateCombo, h.RTStateCombo);
            SetText(BVResortEdit, h.BVResortEdit);
            if (h.RaceDatePicker.isValid())
                RaceDatePicker->setDate(h.RaceDatePicker);
            StartTimePicker->setTime(QTime(0, 0).addSecs(StartTimeSeconds()));
            SetText(HeaderLine1, h.HeaderLine1);
            SetText(HeaderLine2, h.HeaderLine2);
            SetText(HeaderLine3, h.HeaderLine3);
            RaceTypeRadio->SetItemIndex(h.RaceTypeRadio);
            SingleCourseOptionsRadio->SetItemIndex(h.SingleCourseOptionsRadio);
            DualCourseOptionsRadio->SetItemIndex(h.DualCourseOptionsRadio);
            XCCourseOptionsRadio->SetItemIndex(h.XCCourseOptionsRadio);
            RanksByRunRadio->SetItemIndex(h.RanksByRunRadio);
            RankByClassRadio->SetItemIndex(h.RankByClassRadio);
            NameFormatRadio->SetItemIndex(h.NameFormatRadio);
            SetText(Course1Edit, h.Course1Edit);
            SetText(Course2Edit, h.Course2Edit);
            ClassUsed->setChecked(h.ClassUsed);
            TeamUsed->setChecked(h.TeamUsed);
            AddressUsed->setChecked(h.AddressUsed);
            CityUsed->setChecked(h.CityUsed);
            StateUsed->setChecked(h.StateUsed);
            ZipUsed->setChecked(h.ZipUsed);
            CountryUsed->setChecked(h.CountryUsed);
            EMailUsed->setChecked(h.EMailUsed);
            AgeUsed->setChecked(h.AgeUsed);
            GenderUsed->setChecked(h.GenderUsed);
            DistanceUsed->setChecked(h.DistanceUsed);
            BirthdateUsed->setChecked(h.BirthdateUsed);
            MemberUsed->setChecked(h.MemberUsed);
            for (int n = 1; n <= 6; ++n) {
                CustomUsed[std::size_t(n - 1)]->setChecked(h.CustomUsed(n));
                SetText(CustomEdit[std::size_t(n - 1)], h.CustomEdit(n));
            }
            AutoPrintCheckBox->setChecked(h.AutoPrintCheckBox);
            AutoAssignBibButton->setChecked(h.AutoAssignBibButton);
            USCSACheckBox->setChecked(h.USCSACheckBox);
            USCSAShowNumCheckBox->setChecked(h.USCSAShowNumCheckBox);
            CanoeSlalomCheckBox->setChecked(h.CanoeSlalomCheckBox);
            RollingDragRaceCheckBox->setChecked(h.RollingDragRaceCheckBox);
            if (h.IntermediatesComboBox >= 0 && h.IntermediatesComboBox < IntermediatesComboBox->count())
                IntermediatesComboBox->setCurrentIndex(h.IntermediatesComboBox);
        }
        SetStuffBasedOnHeader();
    });
}

void TMainForm::ShowIntermediates(const IntermediatesDataType& settings) {
    IntermediateSettingsFields fields;
    fields.NumIntermediatesCombo = NumIntermediatesCombo->currentIndex();
    fields.NumSTCombo = NumSTCombo->currentIndex();
    fields.STDistanceUnitsCombo = STDistanceUnitsCombo->currentIndex();
    fields.STSpeedUnitsCombo = STSpeedUnitsCombo->currentIndex();
    IntermediateSettingsToFields(settings, fields);
    // Filling one control must not copy the others, not yet filled, back into the race.
    BusyGuard refreshing(refreshingControls);
    NumIntermediatesCombo->setCurrentIndex(fields.NumIntermediatesCombo);
    NumSTCombo->setCurrentIndex(fields.NumSTCombo);
    STDistanceUnitsCombo->setCurrentIndex(fields.STDistanceUnitsCombo);
    STSpeedUnitsCombo->setCurrentIndex(fields.STSpeedUnitsCombo);
    for (int n = 1; n <= 3; ++n) {
        STLengthEdit[std::size_t(n - 1)]->setText(fields.STLengthEdit[n]);
        STDescriptionEdit[std::size_t(n - 1)]->setText(fields.STDescriptionEdit[n]);
    }
}

void TMainForm::NumIntermediatesComboExit() {
    IntermediatesDataType& s = Race.Intermediates;
    s.NumIntermediates = NumIntermediatesCombo->currentIndex();
    s.NumST = NumSTCombo->currentIndex();
    s.STDistanceUnits = STDistanceUnitsCombo->currentIndex();
    s.STSpeedUnits = STSpeedUnitsCombo->currentIndex();
    for (int n = 1; n <= 3; ++n) {
        s.STLength[n] = TextToHundredths(STLengthEdit[std::size_t(n - 1)]->text());
        s.STDescription[n] = STDescriptionEdit[std::size_t(n - 1)]->text();
    }
}

// ---------------------------------------------------------------------------------------------------------
// Applying the header to the window

void TMainForm::SetStuffBasedOnHeader() {
    const bool printing = MainHooks.IsAPrintingTimer ? MainHooks.IsAPrintingTimer() : false;
    headerView = HeaderRulesFor(RaceHeader, printing);
    ApplyHeaderView();
    if (GridHooks.SetUpCompGrid)
        GridHooks.SetUpCompGrid();
    if (GridHooks.ApplyHeader)
        GridHooks.ApplyHeader(headerView);
    emit HeaderApplied(headerView);
}

void TMainForm::ApplyHeaderView() {
    const HeaderView& v = headerView;
    Course1Label->setText(v.Course1Label);
    Course2Label->setText(v.Course2Label);
    Course1Edit->setVisible(v.CourseEditsVisible);
    Course2Edit->setVisible(v.CourseEditsVisible);
    SwapCourseColorsButton->setVisible(v.CourseEditsVisible);
    // A timing entry is usable when the header allows it and its screen exists.
    SingleCourseTiming1->setEnabled(v.SingleCourseTiming1Enabled && TimingScreen(TimingScreenKind::SingleCourse));
    DualCourseTiming1->setEnabled(v.DualCourseTiming1Enabled && TimingScreen(TimingScreenKind::DualCourse));
    XCTiming1->setEnabled(v.XCTiming1Enabled && TimingScreen(TimingScreenKind::XC));
    DifferentialTiming2->setEnabled(TimingScreen(TimingScreenKind::Differential) != nullptr);
    DualrollingDragRaceTiming1->setVisible(v.DualrollingDragRaceTiming1Visible);
    DualrollingDragRaceTiming1->setEnabled(TimingScreen(TimingScreenKind::DualDragCourse) != nullptr);

    const bool bvLabels = v.BVDisplayLabels != BVLabelPlace::Hidden;
    BVDisplayLabel1->setVisible(bvLabels);
    BVDisplayLabel2->setVisible(bvLabels);
    // Their top is the bottom of the options group they explain.
    QWidget* explained =
        v.BVDisplayLabels == BVLabelPlace::BelowDualCourseOptions ? DualCourseOptionsRadio : SingleCourseOptionsRadio;
    if (auto* column = qobject_cast<QBoxLayout*>(explained->parentWidget()->layout())) {
        QWidget* labels = BVDisplayLabel1->parentWidget();
        if (column->indexOf(labels) != column->indexOf(explained) + 1) {
            column->removeWidget(labels);
            column->insertWidget(column->indexOf(explained) + 1, labels);
        }
    }

    PublishedStartTimes1->setVisible(v.XCControlsVisible);
    CopyPublishedtoActualStartTime1->setVisible(v.XCControlsVisible);
    IntermediatesComboBox->setVisible(v.XCControlsVisible);
    IntermediatesHelpButton->setVisible(v.XCControlsVisible);
    IntermediatesLabel->setVisible(v.XCControlsVisible);

    ReportsToTimerMenuItem->setEnabled(v.ReportsToTimerEnabled);
    ReportsToTimerMenuItem2->setEnabled(v.ReportsToTimerEnabled);

    CourseDescriptionsBox->setVisible(v.CourseDescriptionsBoxVisible);
    SingleCourseOptionsRadio->setVisible(v.SingleCourseOptionsRadioVisible);
    DualCourseOptionsRadio->setVisible(v.DualCourseOptionsRadioVisible);
    XCCourseOptionsRadio->setVisible(v.XCCourseOptionsRadioVisible);
    RanksByRunRadio->setVisible(v.RanksByRunRadioVisible);
    RanksByRunRadio->setTitle(v.RanksByRunRadioCaption);

    for (QWidget* w : std::initializer_list<QWidget*>{USCSALabel1, USCSALabel2, USCSAShowNumCheckBox,
                                                      USCSADownloadButton, USCSADownloadHelpButton})
        w->setVisible(v.USCSAControlsVisible);
    CanoeSlalomCheckBox->setVisible(v.CanoeSlalomVisible);
    CanoeSlalomHelpSpeedButton->setVisible(v.CanoeSlalomVisible);
    RollingDragRaceCheckBox->setVisible(v.RollingDragRaceVisible);
    RollingDragRaceHelpSpeedButton->setVisible(v.RollingDragRaceVisible);
}

void TMainForm::RollingDragRaceCheckBoxClick() {
    ApplyRollingDragRaceClick(headerView, RaceHeader);
    DualrollingDragRaceTiming1->setVisible(headerView.DualrollingDragRaceTiming1Visible);
    DualCourseTiming1->setEnabled(headerView.DualCourseTiming1Enabled && TimingScreen(TimingScreenKind::DualCourse));
    if (GridHooks.SetUpCompGrid)
        GridHooks.SetUpCompGrid();
}

void TMainForm::SwapCourseColorsButtonClick() {
    std::swap(RaceHeader.Course1Edit, RaceHeader.Course2Edit);
    {
        BusyGuard refreshing(refreshingControls);
        Course1Edit->setText(RaceHeader.Course1Edit);
        Course2Edit->setText(RaceHeader.Course2Edit);
    }
    SetStuffBasedOnHeader();
}

void TMainForm::SetAvailableSerialPorts() {
    QStringList names;
    for (int number : Ports().PresentPortNumbers())
        names.append(PortCatalog::PortName(number));
    const QStringList items = SerialPortItems(names);
    if (MainHooks.SetSerialPortItems)
        MainHooks.SetSerialPortItems(items);
}

void TMainForm::MappingButtonClick() {
    if (MainHooks.ShowInputMapping)
        MainHooks.ShowInputMapping();
}

void TMainForm::PageControl1Change() {
    Handle(__LINE__, [this] {
        if (MainHooks.CloseMoveForm)
            MainHooks.CloseMoveForm();
        if (PageControl1->currentWidget() == CompetitorPage) {
            if (GridHooks.FocusGrid)
                GridHooks.FocusGrid();
        } else {
            SetStatusPanel(0, QString());
        }
    });
}

void TMainForm::AutoAssignHelpButtonClick() {
    MessageDlg(
        QStringLiteral("Automatically put bibs in start while timing\r\rIf checked will automatically put the next "
                       "competitor\rinto the start gate who doesn't have a result for\rsingle course and every 2nd "
                       "competitor for dual timing.\r\rIf it's not checked it will always fill in with a\rforerunner"),
        mtInformation, mbOK);
}

void TMainForm::RollingDragRaceHelpSpeedButtonClick() {
    MessageDlg(QStringLiteral(
                   "Dual \"rolling\" Drag Race:\r\rThis is a very specific format designed for Automotive \"Rolling\" "
                   "Drag Racing.\r\r - You must have the race type set to Dual\r - Once set you will see a different "
                   "layout and information on the Competitors tab.\r - On Intermediates/Speed Traps tab it should be "
                   "set to 2 Speed Traps.\r - Speed Trap length and mph/kph should be set accordingly.\r - The Input "
                   "Mapping on the Timing|Setup and Test screen must be set for Dual\r   and Dual Speed Traps must be "
                   "set for both courses.\r - There is a specific timing screen available via the Timing menu.\r - "
                   "There are options to sort by speed.\r - There is a specific Graphics Report.\r"),
               mtInformation, mbOK);
}

void TMainForm::CanoeSlalomHelpSpeedButtonClick() {
    MessageDlg(
        QStringLiteral(
            "Canoe Slalom:\r\r - This option is only available when XC/MTB/Running is selected\r - It adds a "
            "field for Time Penalty which in in whole seconds.\r - The value of the Penalty for a time is always "
            "included as part\r   of the elapsed time.\r - Penalty may be edited via the Edit Time Of Day "
            "screen\r - Times are displayed and sent to the scoreboard in seconds\r - In the XC/MTB/Running "
            "timing screen:\r   - There are additional options to adjust the penalty.\r     Options are +2, "
            "+50, -2, and -50 seconds. There are also\r     function key options available to make the "
            "process\r     quicker/simpler.\r   - When a finish is received but assigned to an intermediate\r "
            "    time (because the number of intermediates was set) it doesn't\r     drop the bib down to the "
            "finished area.\r   - If the scoreboard is set to `ALGE` it sends A,B,C as part of\r     the data "
            "output to indicate Intermediate 1, 2 or Finish\r - Negative Penalty values are not permitted."),
        mtInformation, mbOK);
}

void TMainForm::IntermediatesHelpButtonClick() {
    MessageDlg(QStringLiteral(
                   "Intermediates for XC/MTB/Running:\r\rWhen a finish input is received in the XC/MTB/Running timing "
                   "screen\rit will be allocated as an intermediate time or a finish time\rdepending on the number of "
                   "intermediates expected for that competitor\rand the number of intermediates already assigned.\r\r"
                   "Once all the Intermediates have been assigned the next finish input\rfor that competitor will be "
                   "allocated as a finish.\r\rThe number of intermediates expected may be set for all competitors\rvia "
                   "the option on the Header tab. This value is considered the default\rnumber of intermediates and "
                   "will be used unless a value other than\r'No Intermediates' is set in the Edit Competitors screen. "
                   "The value\rfor the number of intermediates may be set via the Block Edit feature.\r\rThe "
                   "combination of these options will allow the management of different\rclasses doing different "
                   "numbers of laps (if needed).\r\rNote that the number of intermediates is different than the "
                   "number of\rlegs/laps. For example, a triathlon with 3 legs (swim/bike/run) would\ronly have 2 "
                   "intermediates."),
               mtInformation, mbOK);
}

// ---------------------------------------------------------------------------------------------------------
// Life cycle

void TMainForm::FormCreate() {
    DoingMainFormShow = true;
    RandomizeSeed();
    LastChangeStamp = 0;
    LastBackupStamp = 0;
    // The race-file code reaches the window through these.
    RaceFileSaveClockHook = [this] { TimeSaved = ClockNow(); };
    SetCaptionHook = [this] { SetCaption(); };
    OpenRaceDialogHook = [this] { Open1Click(false); };
    SelectFirstCompetitorRowHook = [] {
        if (GridHooks.SetCurrentRow)
            GridHooks.SetCurrentRow(1);
    };
}

void TMainForm::AppException(const QString& className) {
    WriteDebugLog(QString::fromLatin1(UnitName), __LINE__, QStringLiteral(" Global Exception!!! ") + className);
}

bool TMainForm::FormShow() {
    bool carryOn = true;
    DoingMainFormShow = true;
    Handle(__LINE__, [this, &carryOn] {
        UpdateWindowEntries();
        SetUpDataPath();
        SetPortCatalogFolder(DataFolder);
        WriteSampleCustomReports();
        ImportOptions = ImportType();
        ExportOptions = ExportType();
        if (GridHooks.ClearGrid)
            GridHooks.ClearGrid();
        RaceHeader.RaceDatePicker = ClockNow().date();
        {
            BusyGuard refreshing(refreshingControls);
            RaceDatePicker->setDate(RaceHeader.RaceDatePicker);
        }
        if (GridHooks.SetUpCompGrid)
            GridHooks.SetUpCompGrid();
        // An unwritable default folder ends the program once the user has been told.
        if (!CheckDefaultDataPath()) {
            carryOn = false;
            return;
        }
        SetAvailableSerialPorts();
        SetCaption();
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
        ProcessMessages();

        Timer1->start();
        Timer2->start();
        if (MainHooks.CreateDakForm)
            MainHooks.CreateDakForm(Defaults.DakPortNum, Defaults.DakPort2Num);
        SetStuffBasedOnHeader();
        ImportDataPath = DefaultFolder;
        ExportDataPath = DefaultFolder;

        const bool updateChosen = CheckForUpdates();
        if (!updateChosen) {
            // The splash stays up 3 seconds in all; nothing else of the program runs meanwhile.
            // The wait reads the program's clock; it never outlasts the splash time on the real clock either.
            QElapsedTimer real;
            real.start();
            while (ClockMonotonicMS() - SplashStartMS < SplashMS && real.elapsed() < SplashMS)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (AboutBox) {
            AboutBox->close();
            AboutBox->OKButton->show();
        }
        if (updateChosen) {
            carryOn = false;
            return;
        }
        ImportDialogFolder = DefaultFolder;
        if (MainHooks.TimingTestInitialize)
            MainHooks.TimingTestInitialize();
        SetStuffBasedOnHeader();
        DoingTeamCalculation = false;
        TeamTimer->start();
        ClearUploadQueue();
        USCSAGhostLabel->clear();
        const TimingDataType& timing = MainHooks.TimingTestData ? MainHooks.TimingTestData() : Defaults.TimingData;
        if (timing.SerialLAN == 1 && timing.LANTimerIndex != 0 && MainHooks.LANConnect)
            MainHooks.LANConnect();
        if (GridHooks.SetCurrentRow)
            GridHooks.SetCurrentRow(1);
        if (MainHooks.CaptureOn && MainHooks.CaptureOn() && MainHooks.SaveInitialDiagnostics)
            MainHooks.SaveInitialDiagnostics();
        SelectPDFDialogFolder = DefaultFolder;
        const bool liveResults = Race.RTRaceID != 0 || RaceHeader.BVSendDataCheckbox;
        if (liveResults) {
            BVTimer->start();
            BVTimer2->start();
        } else {
            BVTimer->stop();
            BVTimer2->stop();
        }
        if (HideAndShowBVHook)
            HideAndShowBVHook();
    });
    DoingMainFormShow = false;
    return carryOn;
}

bool TMainForm::FormCloseQuery() {
    if (AnyTimingScreenShowing()) {
        MessageDlg(QStringLiteral("Timing being used\r\rCannot close the program while timing"), mtError, mbOK);
        return false;
    }
    return OfferSaveAsForUnreadableRace();
}

void TMainForm::closeEvent(QCloseEvent* event) {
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
    if (closing)
        return;
    closing = true;
    Handle(__LINE__, [this] {
        Timer1->stop();
        Timer2->stop();
        TeamTimer->stop();
        BVTimer->stop();
        BVTimer2->stop();
        BVTimer3->stop();
        if (MainHooks.FreeDakForm) {
            int port1 = Defaults.DakPortNum;
            int port2 = Defaults.DakPort2Num;
            MainHooks.FreeDakForm(port1, port2);
            Defaults.DakPortNum = port1;
            Defaults.DakPort2Num = port2;
        }
        SaveRaceInItsFolder();
        if (MainHooks.SendDiagnosticsAtClose)
            MainHooks.SendDiagnosticsAtClose();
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
        HTTPPostAndWait(url, params, reply);
    }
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
    const int left = CompetitorPage->mapFrom(this, QPoint(width() - 150, 0)).x();
    const int stripEnd = CompetitorPage->width() - CompetitorPage->layout()->contentsMargins().right();
    USCSAGhostLabel->setFixedWidth(std::max(0, stripEnd - left));
}

void TMainForm::FormResize() {
    const int extra = width() - 800;
    QList<int> widths = GridHooks.BaseColumnWidths ? GridHooks.BaseColumnWidths() : QList<int>();
    // The width beyond 800 pixels goes to the columns one pixel at a time, in turn.
    if (extra > 0 && !widths.isEmpty())
        for (int i = 0; i < extra; ++i)
            ++widths[i % widths.size()];
    StatusPanel[0]->setFixedWidth(std::max(0, extra + 500));
    PlaceUSCSAGhostLabel();
    LargeTextCheckBox->setEnabled(width() > 1200);
    const bool largeText = LargeTextCheckBox->isEnabled() && LargeTextCheckBox->isChecked();
    if (GridHooks.ApplyColumns)
        GridHooks.ApplyColumns(widths, largeText);
}

// ---------------------------------------------------------------------------------------------------------
// Housekeeping timer

void TMainForm::Timer1Timer() {
    // A save can show a message, and this timer ticks inside it: the tick never runs inside itself.
    if (housekeepingDepth > 0)
        return;
    ++housekeepingDepth;
    Handle(__LINE__, [this] {
        if (Race.RTRaceID == 0 && Race.RTRaceIDtwo.isEmpty())
            EnsureRaceIdTwo(Race);
        const QDateTime now = ClockNow();
        const QString clock = QLocale().toString(now, QStringLiteral("MMM d, yyyy  hh:mm:ss"));
        if (clock != StatusPanel[2]->text()) {
            StatusPanel[2]->setText(clock);
            const QString counts = CompetitorCountText(RaceHeader.RaceTypeRadio == RaceTypeXC);
            if (RaceHeader.RaceTypeRadio == RaceTypeXC && TimingScreenShowing(TimingScreenKind::XC) &&
                MainHooks.XCStatusText)
                MainHooks.XCStatusText(counts);
            if (NumCompetitorsLabel->text() != counts)
                NumCompetitorsLabel->setText(counts);
            if (Race.NumHiddenComps < 1) {
                ExposeButton->setEnabled(false);
                HiddenLabel->hide();
            } else {
                ExposeButton->setEnabled(bool(MainHooks.ExposeButtonClick));
                HiddenLabel->show();
                const QString hidden = QString::number(Race.NumHiddenComps) +
                                       Pluralize(QStringLiteral(" competitor"), Race.NumHiddenComps) + " hidden";
                if (HiddenLabel->text() != hidden)
                    HiddenLabel->setText(hidden);
            }
            if (FileNameLabel->text() != RaceHeader.FileNameLabel)
                FileNameLabel->setText(RaceHeader.FileNameLabel);
        }
        // Neither the automatic save nor the backup writes while a race file is being read, while a list
        // operation is rearranging the list, or while the race in memory is not what its file holds.
        const bool mayWrite = !LoadingRaceFile && !TListOperation::InProgress() && !RaceFileLoadFailed();
        if (!mayWrite)
            return;
        const qint32 seconds = Defaults.SecondsPerSave;
        if (seconds > 0 && TimeSaved.msecsTo(now) > qint64(seconds) * 1000)
            SaveRaceInItsFolder();
        const qint32 minutes = Defaults.MinutesPerBackup;
        if (minutes > 0 && BackupTime.msecsTo(now) > qint64(minutes) * 60000)
            BackupWhenChanged();
    });
    --housekeepingDepth;
}

void TMainForm::SetStatusPanel(int panel, const QString& text) {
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
    setWindowTitle((address.isEmpty() ? QString() : address + blanks) + "Gondrel Quorvale!" + blanks + "version " +
                   GondrelVersion + revision + blanks + NameOf(RaceHeader.FileNameLabel));
    if (FileNameLabel->text() != RaceHeader.FileNameLabel)
        FileNameLabel->setText(RaceHeader.FileNameLabel);
}

void TMainForm::Course1Name(QString& Name) const {
    Name = ::Course1Name();
}
void TMainForm::Course2Name(QString& Name) const {
    Name = ::Course2Name();
}

void TMainForm::SetTimingScreen(TimingScreenKind kind, QWidget* screen, std::function<void()> beforeShow) {
    timingScreens[std::size_t(kind)] = {screen, std::move(beforeShow)};
    ApplyHeaderView();
}

QWidget* TMainForm::TimingScreen(TimingScreenKind kind) const {
    return timingScreens[std::size_t(kind)].screen;
}

bool TMainForm::TimingScreenShowing(TimingScreenKind kind) const {
    QWidget* screen = TimingScreen(kind);
    return screen && screen->isVisible();
}

bool TMainForm::AnyTimingScreenShowing() const {
    for (int k = 0; k < TimingScreenCount; ++k)
        if (TimingScreenShowing(TimingScreenKind(k)))
            return true;
    return false;
}

bool TMainForm::CheckIfTiming() {
    if (!AnyTimingScreenShowing())
        return false;
    MessageDlg(QStringLiteral("Sorry, the following options cannot be used while timing:\r\rDelete\rReassign "
                              "Bibs\rEdit or Clear Times\rCreate a New Race\rOpen a different Race\rCopy from a "
                              "Race\rExit the Software"),
               mtWarning, mbOK);
    return true;
}

void TMainForm::OpenTimingScreen(TimingScreenKind kind) {
    QWidget* own = TimingScreen(kind);
    if (!own)
        return;
    for (int k = 0; k < TimingScreenCount; ++k) {
        if (TimingScreenKind(k) == kind || !TimingScreenShowing(TimingScreenKind(k)))
            continue;
        MessageDlg(QStringLiteral("Timing already being used"), mtError, mbOK);
        if (kind == TimingScreenKind::SingleCourse) {
            QWidget* dual = TimingScreen(TimingScreenKind::DualCourse);
            if (dual && dual->isMinimized())
                dual->showNormal();
        }
        return;
    }
    if (own->isVisible()) {
        MessageDlg(QStringLiteral("Already Timing!"), mtInformation, mbOK);
        if (own->isMinimized())
            own->showNormal();
        return;
    }
    if (const auto& before = timingScreens[std::size_t(kind)].beforeShow)
        before();
    own->show();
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

void TMainForm::SetCompetitorGrid(QWidget* grid) {
    if (competitorGrid)
        competitorGrid->deleteLater();
    competitorGrid = grid;
    if (grid)
        CompetitorGridPlace->addWidget(grid);
}

void TMainForm::UpdateWindowEntries() {
    const MainWindowHooks& h = MainHooks;
    Import1->setEnabled(bool(h.Import1Click));
    Export1->setEnabled(bool(h.Export1Click));
    RmailRaceFile1->setEnabled(bool(h.ShowEmailRaceFile));
    PrinterSetup1->setEnabled(bool(h.ShowPrinterSetup));
    SetupTest1->setEnabled(bool(h.ShowTimingTestModal));
    View2->setEnabled(bool(h.ShowTimingLog));
    Clear1->setEnabled(bool(h.ClearTimingLog));
    OutputtoSerialPort1->setEnabled(bool(h.ShowLogSerialOutput));
    Display1->setEnabled(bool(h.ToggleTODDisplay));
    Hide1->setEnabled(bool(h.ToggleTODDisplay));
    EditTextonDisplay1->setEnabled(bool(h.ShowTODEdit));
    CaptureDiagnostics1->setEnabled(bool(h.ShowCaptureDiagnostics));
    MappingButton->setEnabled(bool(h.ShowInputMapping));
    TODFixButton->setEnabled(bool(h.ShowTODFix));
    ReassignBibs1->setEnabled(bool(h.ReassignBibs1Click));
    ManualTimeEntry1->setEnabled(bool(h.ManualTimeEntry1Click));
    DeleteAllHiddenCompetitors1->setEnabled(bool(h.DeleteAllHiddenCompetitors1Click) && Race.NumHiddenComps >= 1);
    PublishedStartTimes1->setEnabled(bool(h.PublishedStartTimes1Click));
    CopyPublishedtoActualStartTime1->setEnabled(bool(h.CopyPublishedtoActualStartTime1Click));
    About1->setEnabled(AboutBox != nullptr);
    Notes1->setEnabled(NotesForm != nullptr);
    Options1->setEnabled(true);
    ApplyHeaderView();
}

// ---------------------------------------------------------------------------------------------------------
// File menu

bool TMainForm::SaveRaceInItsFolder() {
    return SaveRaceFile(FolderOf(RaceHeader.FileNameLabel));
}

bool TMainForm::SaveBeforeReplacing() {
    if (RaceHeader.FileNameLabel.isEmpty())
        return true;
    if (RaceFileLoadFailed())
        return OfferSaveAsForUnreadableRace();
    return SaveRaceInItsFolder();
}

// A race whose file could not be read is never saved over that file, so whatever it holds now (what was read
// of a cut-short file, or what was typed since) would be lost without a word when the race is closed or
// replaced. The user may keep it under a new name first.
bool TMainForm::OfferSaveAsForUnreadableRace() {
    if (!RaceFileLoadFailed())
        return true;
    if (Race.NumComps == 0 && Race.NumHiddenComps == 0 && Race.Comp[MaxCompSlots].Bib.isEmpty())
        return true;
    // A read-only file was read whole: the reason is that it cannot be written, not that it could not be read.
    const QString why = RaceFileInUseIsReadOnly()
                            ? ReadOnlyRaceFileMessage(RaceHeader.FileNameLabel)
                            : "The race file '" + RaceHeader.FileNameLabel +
                                  "' could not be read when it was opened, so this race is not saved over it.";
    const int answer =
        MessageDlg(why + "\r\r" + "Save this race under a new name first?", mtConfirmation, mbYesNoCancel);
    if (answer == mrNo)
        return true;
    if (answer != mrYes)
        return false;
    SaveAs1Click();
    return !RaceFileLoadFailed();
}

void TMainForm::OpenRaceFile(const QString& fileName) {
    ClearRace(Race);
    // A file that failed to open is not one of the races used last.
    if (!LoadRaceFile(fileName))
        return;
    AddRecentRace(Defaults, fileName);
    BuildRecentRaceMenu();
}

namespace {
// A name typed without an extension gets ".xml", as the race dialogs' default extension.
QString WithRaceExtension(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + QStringLiteral(".xml");
}
} // namespace

void TMainForm::New1Click() {
    if (CheckIfTiming())
        return;
    QString finalPath;
    for (;;) {
        QString chosen;
        // Always offered in the default folder (which Save As may have moved), as File > Open does.
        if (!SaveFileDialog(QStringLiteral("New Gondrel Race"), DefaultFolder, RaceFileFilter(), chosen))
            return;
        chosen = WithRaceExtension(chosen);
        // The name the race will finally have, with the product word in front, is the one that must be new:
        // otherwise the empty race would be written over an existing race file of that name.
        finalPath = FolderOf(chosen) + "/" + NewRaceFileName(chosen);
        QString existing;
        if (QFileInfo::exists(chosen))
            existing = chosen;
        else if (QFileInfo::exists(finalPath))
            existing = finalPath;
        if (existing.isEmpty())
            break;
        if (MessageDlg("File '" + existing + "' already exists" + "\r\r" +
                           "You need to give a unique name for the race",
                       mtWarning, mbOKCancel) != mrOk)
            return;
    }
    // A race that could not be written is kept rather than emptied.
    if (!SaveBeforeReplacing())
        return;
    ClearRace(Race);
    RaceHeader.FileNameLabel = finalPath;
    RaceHeader.RaceDatePicker = ClockNow().date();
    HeaderToControls();
    SaveRaceFile(FolderOf(finalPath));
    AddRecentRace(Defaults, finalPath);
    BuildRecentRaceMenu();
    PageControl1->setVisible(true);
    PageControl1->setCurrentWidget(HeaderPage);
    OpenDialogFolder = FolderOf(finalPath);
    SetCaption();
    RaceDatePicker->setFocus();
}

void TMainForm::Open1Click(bool fromMenu) {
    if (CheckIfTiming())
        return;
    QString chosen;
    if (!OpenFileDialog(QStringLiteral("Open Gondrel Race File"), DefaultFolder,
                        QStringLiteral("Gondrel Race File (*.xml)"), chosen))
        return;
    // A file that is not a race file is found out while the open race is still in the window.
    if (!CheckRaceFileBeforeOpen(chosen))
        return;
    if (fromMenu && !SaveBeforeReplacing())
        return;
    OpenRaceFile(chosen);
}

void TMainForm::Reopen1Click(QAction* item) {
    if (!item)
        return;
    const int n = StrToIntSafe(item->text().mid(1, 1));
    if (n < 1 || n > 5)
        return;
    const QString entry = Defaults.RecentRace[n + 1];
    if (entry.isEmpty())
        return;
    if (CheckIfTiming())
        return;
    if (!QFileInfo::exists(entry)) {
        MessageDlg(entry + "\r\r" + "File not found!", mtWarning, mbOK);
        return;
    }
    if (!CheckRaceFileBeforeOpen(entry))
        return;
    if (!SaveBeforeReplacing())
        return;
    OpenRaceFile(entry);
}

void TMainForm::RebuildRecentRaceMenu(const QStringList& captions) {
    for (QAction* a : recentItems) {
        FileRace1->removeAction(a);
        a->deleteLater();
    }
    recentItems.clear();
    delete recentLeadSeparator;
    // The races used last stand after "P&rinter Setup" behind a separator of their own, before the fixed separator
    // and "E&xit".
    if (!captions.isEmpty()) {
        recentLeadSeparator = new QAction(FileRace1);
        recentLeadSeparator->setSeparator(true);
        FileRace1->insertAction(RecentSeparator, recentLeadSeparator);
    }
    for (const QString& caption : captions) {
        // The path may hold "&": doubled so that only the number is the access key.
        QString shown = caption;
        const int blanks = int(shown.indexOf(QStringLiteral("  ")));
        if (blanks > 0)
            shown = shown.left(blanks + 2) + shown.mid(blanks + 2).replace(QStringLiteral("&"), QStringLiteral("&&"));
        auto* action = new QAction(shown, FileRace1);
        action->setObjectName(QStringLiteral("RecentRace%1").arg(recentItems.size() + 1));
        FileRace1->insertAction(RecentSeparator, action);
        connect(action, &QAction::triggered, this,
                [this, action] { Handle(__LINE__, [this, action] { Reopen1Click(action); }); });
        recentItems.append(action);
    }
}

void TMainForm::Save2Click() {
    if (!SaveRaceFile(FolderOf(RaceHeader.FileNameLabel))) {
        // Refused without a message of its own: the file is read-only, or it could not be read whole when it was
        // opened, so the race here is not all of that file's race. Writing it there would lose the rest; Save As
        // keeps both.
        if (!RaceFileLoadFailed())
            return;
        const QString why =
            RaceFileInUseIsReadOnly()
                ? ReadOnlyRaceFileMessage(RaceHeader.FileNameLabel)
                : "The race was not saved to " + RaceHeader.FileNameLabel + "\r\r" +
                      "That file could not be read whole when it was opened, so the race here is only what" + "\r" +
                      "could be read of it, and saving it there would replace the rest of that file's race.";
        if (MessageDlg(why + "\r\r" + "Save this race under a different name now (Save As)?", mtWarning, mbYesNo) ==
            mrYes)
            SaveAs1Click();
        return;
    }
    MessageDlg("Race Saved as : " + RaceHeader.FileNameLabel + "\r\r" +
                   "Note: To reduce the risk of losing data the current" + "\r" +
                   "Race is automatically saved every minute and when " + "\r" + "exiting the software",
               mtInformation, mbOK);
}

void TMainForm::SaveAs1Click() {
    int keepRegistration = mrYes;
    if (Race.RTRaceID != 0) {
        keepRegistration = MessageDlg(
            QStringLiteral("Should the New Race keep the Brisvane Registration?\r\rIn other words if you are using "
                           "'save as' to move the race to a different\rcomputer choose 'Yes', and if you are using "
                           "'save as' to make a\rdifferent race, choose 'No'"),
            mtConfirmation, mbYesNoCancel);
        if (keepRegistration != mrYes && keepRegistration != mrNo)
            return;
    }
    QString chosen;
    for (;;) {
        chosen.clear();
        if (!SaveFileDialog(QStringLiteral("Save As . ."), DataFolder, RaceFileFilter(), chosen))
            return;
        chosen = WithRaceExtension(chosen);
        if (!QFileInfo::exists(chosen))
            break;
        if (MessageDlg("File '" + chosen + "' already exists" + "\r\r" + "Do you want to replace it ?", mtWarning,
                       mbYesNo) == mrYes)
            break;
    }
    DefaultFolder = FolderOf(chosen);
    RaceHeader.FileNameLabel = chosen;
    SaveRaceFile(DefaultFolder);
    AddRecentRace(Defaults, chosen);
    BuildRecentRaceMenu();
    SetCaption();
    SaveDefaults();
    if (keepRegistration == mrNo) {
        ResetUploadIds(Race);
        SaveRaceFile(DefaultFolder);
    }
}

void TMainForm::Tospecify1Click() {
    const QString name = NameOf(RaceHeader.FileNameLabel);
    QString chosen;
    QString target;
    for (;;) {
        chosen = name;
        if (!SaveFileDialog(QStringLiteral("Save File To (Race)"),
                            SaveDialogFolder.isEmpty() ? DataFolder : SaveDialogFolder, RaceFileFilter(), chosen))
            return;
        // Only the folder of the choice counts: the copy keeps the race's own file name.
        target = FolderOf(chosen) + "/" + name;
        if (!QFileInfo::exists(target) || QFileInfo(target) == QFileInfo(RaceHeader.FileNameLabel))
            break;
        if (MessageDlg("File '" + target + "' already exists" + "\r\r" + "Do you want to replace it ?", mtWarning,
                       mbYesNo) == mrYes)
            break;
    }
    SaveDialogFolder = FolderOf(chosen);
    SaveRaceInItsFolder();
    SaveRaceFile(FolderOf(chosen));
}

void TMainForm::Exit1Click() {
    SaveRaceInItsFolder();
    close();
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
    if (GridHooks.Selection)
        GridHooks.Selection(top, bottom);
    top = std::clamp(top, 1, Race.NumComps);
    bottom = std::clamp(bottom, top, Race.NumComps);
}
} // namespace

void TMainForm::ClearTimes1Click() {
    if (CheckIfTiming())
        return;
    if (Race.NumComps < 1) {
        MessageDlg(QStringLiteral("Clear Times\r\rNo competitors in race yet!"), mtWarning, mbOK);
        return;
    }
    int top = 1;
    int bottom = 1;
    SelectedCompetitors(top, bottom);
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

void TMainForm::OtherButtonClick() {
    // At the window's left + the button's left + 8 and the window's top + the button's top + 96 (screen pixels).
    OtherMenu->popup(pos() + OtherButton->pos() + QPoint(8, 96));
}

void TMainForm::OtherMenuPopup() {
    UpdateWindowEntries();
    DeleteAllHiddenCompetitors1->setEnabled(bool(MainHooks.DeleteAllHiddenCompetitors1Click) &&
                                            Race.NumHiddenComps >= 1);
}

// ---------------------------------------------------------------------------------------------------------
// Timing, Edit and Help entries

void TMainForm::SetupTest1Click() {
    if (!MainHooks.ShowTimingTestModal)
        return;
    MainHooks.ShowTimingTestModal();
    if (MainHooks.TimingTestData)
        Defaults.TimingData = MainHooks.TimingTestData();
    SetStuffBasedOnHeader();
    SaveDefaults();
}

bool TMainForm::CheckForUpdates() {
    return RunSoftwareUpdateCheck([](const QString& logo) {
        if (MainHooks.AddBVLogo)
            MainHooks.AddBVLogo(logo);
    });
}

void TMainForm::Notes1Click() {
    if (NotesForm) {
        NotesForm->show();
        NotesForm->raise();
    }
}

void TMainForm::About1Click() {
    if (AboutBox)
        ShowModalForm(*AboutBox);
}

void TMainForm::Clear1Click() {
    if (!MainHooks.ClearTimingLog)
        return;
    if (MessageDlg(QStringLiteral("Clear the timing log and the raw data list?\r\r(this cannot be undone!)"),
                   mtConfirmation, mbOKCancel) != mrOk)
        return;
    MainHooks.ClearTimingLog();
    MessageDlg(QStringLiteral("Timing Log Cleared"), mtInformation, mbOK);
}

void TMainForm::OutputtoSerialPort1Click() {
    if (!MainHooks.ShowLogSerialOutput)
        return;
    MainHooks.ShowLogSerialOutput();
    SaveDefaults();
}

void TMainForm::CaptureDiagnostics1Click() {
    if (!MainHooks.ShowCaptureDiagnostics)
        return;
    MainHooks.ShowCaptureDiagnostics();
    SaveDefaults();
    if (MainHooks.CaptureOn && MainHooks.CaptureOn()) {
        if (MainHooks.SaveInitialDiagnostics)
            MainHooks.SaveInitialDiagnostics();
    } else if (MainHooks.ClearDiagnostics) {
        MainHooks.ClearDiagnostics();
    }
}

void TMainForm::TODFixButtonClick() {
    if (Race.NumComps < 1) {
        MessageDlg(QStringLiteral("TOD Fix\r\rNo competitors in race yet!"), mtWarning, mbOK);
        return;
    }
    int top = 1;
    int bottom = 1;
    SelectedCompetitors(top, bottom);
    if (Race.Comp[top].Times.isEmpty()) {
        MessageDlg(QStringLiteral("This competitor doesn't have any results to 'fix'!"), mtError, mbOK);
        return;
    }
    if (MainHooks.ShowTODFix)
        MainHooks.ShowTODFix(top);
}

// ---------------------------------------------------------------------------------------------------------
// Sample custom reports

namespace {

const QString Underscores80 = QString(80, QLatin1Char('_'));
const QString SampleDeclaration = QStringLiteral("<?xml version='1.0' ?>");

QStringList BasicResultsFirstLines() {
    return {SampleDeclaration, "<GondrelReport>", "<ToPTopOfFirst>1</ToPTopOfFirst>", "<ToPNumLines>3</ToPNumLines>",
            "<ToPLine1>['',L,10]+[Header1+ '  ' + RaceDate,C,60]+['Page '+PageNumber,R,10]</ToPLine1>"};
}

QStringList BasicResultsTail() {
    return {
        "<HeaderLine1>'Pl  Bib  Class Team    Name                 Run 1         Run 2      Combined'</HeaderLine1>",
        "<HeaderLine2>'" + Underscores80 + "'</HeaderLine2>",
        "<CompNumLines>1</CompNumLines>",
        "<CompLine1>[RankTotal,L,4]+[Bib,L,5]+[Class,L,6]+[Team,L,6]+[FullName,L,20]+[Result1,R,7]+' '+[(Rank1),L,"
        "5]+[Result2,R,7]+' '+[(Rank2),L,5]+[ResultTotal,R,9]+' '+[(RankTotal),L,5]</CompLine1>",
        "<OtherLinesPerPage>64</OtherLinesPerPage>",
        "</GondrelReport>"};
}

QStringList SortAndSelectionTail() {
    return {"<OtherLinesPerPage>64</OtherLinesPerPage>",
            "<SortWanted>T</SortWanted>",
            "<Sort1>Final Ascending</Sort1>",
            "<Sort2></Sort2>",
            "<Sort3></Sort3>",
            "<ISelection1></ISelection1>",
            "<ISelection2></ISelection2>",
            "<ISelection3></ISelection3>",
            "</GondrelReport>"};
}

QList<QPair<QString, QStringList>> SampleCustomReports() {
    QList<QPair<QString, QStringList>> reports;

    QStringList basic = BasicResultsFirstLines();
    basic << "<NClassInsertClass>N</NClassInsertClass>"
          << "<NClassNumLines>0</NClassNumLines>"
          << "<HeaderNumLines>2</HeaderNumLines>" << BasicResultsTail();
    reports.append({QStringLiteral("Sample - Basic Results"), basic});

    QStringList byClass = BasicResultsFirstLines().mid(0, 4);
    byClass << "<ToPLine1>['',L,10]+[RaceType+ '  ' + RaceDate,C,60]+['Page '+PageNumber,R,10]</ToPLine1>"
            << "<NClassInsertClass>Y</NClassInsertClass>"
            << "<NClassNumLines>3</NClassNumLines>"
            << "<NClassLine2>'Class : '+Class</NClassLine2>"
            << "<HeaderNumLines>2</HeaderNumLines>" << BasicResultsTail();
    reports.append({QStringLiteral("Sample - Results By Class"), byClass});

    QStringList dual = BasicResultsFirstLines();
    dual << "<NClassInsertClassTeam>0</NClassInsertClassTeam>"
         << "<NClassNumLines>0</NClassNumLines>"
         << "<HeaderNumLines>3</HeaderNumLines>"
         << "<HeaderLine1>'                                    1st Result          2nd Result'</HeaderLine1>"
         << "<HeaderLine2>'Pl Bib  Class   Name              Left     Right      Left     Right       "
            "Final'</HeaderLine2>"
         << "<HeaderLine3>'" + Underscores80 + "'</HeaderLine3>"
         << "<CompNumLines>1</CompNumLines>"
         << "<CompLine1>[RankTotal,L,3]+[Bib,L,5]+[Class,L,5]+[FullName,L,20]+[ResultL1,R,5]+[(RankL1),L,5]+[ResultR1,"
            "R,5]+[(RankR1),L,5]+[ResultL2,R,5]+[(RankL2),L,5]+[ResultR2,R,5]+[(RankR2),L,5]+[ResultFinal,R,7]</"
            "CompLine1>"
         << SortAndSelectionTail();
    reports.append({QStringLiteral("Sample - 4 Run Dual Crs"), dual});

    QStringList single = BasicResultsFirstLines();
    single << "<NClassInsertClassTeam>0</NClassInsertClassTeam>"
           << "<NClassNumLines>0</NClassNumLines>"
           << "<HeaderNumLines>2</HeaderNumLines>"
           << "<HeaderLine1>'Pl Bib  Class   Name             Run 1     Run 2     Run 3     Run 4       "
              "Final'</HeaderLine1>"
           << "<HeaderLine2>'" + Underscores80 + "'</HeaderLine2>"
           << "<CompNumLines>1</CompNumLines>"
           << "<CompLine1>[RankTotal,L,3]+[Bib,L,5]+[Class,L,5]+[FullName,L,20]+[Result1,R,5]+[(Rank1),L,5]+[Result2,R,"
              "5]+[(Rank2),L,5]+[Result3,R,5]+[(Rank3),L,5]+[Result4,R,5]+[(Rank4),L,5]+[ResultFinal,R,7]</CompLine1>"
           << SortAndSelectionTail();
    reports.append({QStringLiteral("Sample - 4 Run Single Crs"), single});
    return reports;
}

} // namespace

void WriteSampleCustomReports() {
    if (DataFolder.isEmpty())
        return;
    if (!QDir().mkpath(DataFolder)) {
        MessageDlg("Unable to create Default Data Path : " + DataFolder, mtError, mbOK);
        return;
    }
    for (const auto& [name, lines] : SampleCustomReports()) {
        const QString fileName = DataFolder + "/" + name + CustomReportExtension;
        if (QFileInfo::exists(fileName))
            continue;
        QFile file(fileName);
        if (!file.open(QIODevice::WriteOnly)) {
            WriteDebugLog(QString::fromLatin1(UnitName), __LINE__, "cannot write " + fileName);
            continue;
        }
        file.write(Cp1252Lines(lines));
    }
}
