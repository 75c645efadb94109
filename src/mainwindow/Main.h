#pragma once
// The main window: menus, the race header and intermediates pages, the place of the competitor grid,
// the status bar with clock and counts, the housekeeping timer (automatic save and backup), the race
// files of the File menu, the timing launch and the close. The header page writes every change
// straight into the RaceHeader model and is refreshed from it after a race is read or emptied.

#include "mainwindow/HeaderRules.h"
#include "mainwindow/ListOperation.h"
#include "race/GeneralLib.h"
#include "race/TimingData.h"
#include "timerinput/TimingScreen.h"

#include <QDateTime>
#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTimeEdit;
class QTimer;
class QToolButton;
class QVBoxLayout;
class TRadioGroup;

// What the main window asks of windows that other parts of the program build. Each is set by that
// window when it is created; while one is unset, its menu entry stays disabled and its start-up
// step is skipped.
struct MainWindowHooks {
    // Timer set-up window.
    std::function<void(const QStringList& items)> SetSerialPortItems; // TimerPort, SBPort, CustomSBPortCombo
    std::function<void()> TimingTestInitialize;                       // start-up port check and opening
    std::function<bool()> IsAPrintingTimer;
    std::function<void()> ShowTimingTestModal;             // Timing > Setup & Test (modal)
    std::function<const TimingDataType&()> TimingTestData; // its working copy of the timer settings
    std::function<void()> LANConnect;                      // start the network timer connection
    std::function<void()> ShowInputMapping;                // the intermediates page's "&Input Mapping"
    // Daktronics control window: created with the stored ports; freed at close, handing back its ports.
    std::function<void(int port1, int port2)> CreateDakForm;
    std::function<void(int& port1, int& port2)> FreeDakForm;
    // Team scoring (TeamTimer), live results (BVTimer, BVTimer2, BVTimer3).
    std::function<void()> TeamTimerTick;
    std::function<void()> BVTimerTick;
    std::function<void()> BVTimer2Tick;
    std::function<void()> BVTimer3Tick;
    // Diagnostics capture.
    std::function<bool()> CaptureOn;
    std::function<void()> SaveInitialDiagnostics;
    std::function<void()> SendDiagnosticsAtClose; // asks and sends when diagnostics were collected
    std::function<void()> ShowCaptureDiagnostics;
    // Other windows the menus open.
    std::function<void()> ShowTimingLog;
    std::function<void()> ClearTimingLog; // the log and the raw-data text
    std::function<void()> ShowLogSerialOutput;
    std::function<void()> ToggleTODDisplay;
    std::function<void()> ShowTODEdit;
    std::function<void()> ShowEmailRaceFile;
    std::function<void()> ShowPrinterSetup;
    std::function<void(int who)> ShowTODFix;
    std::function<void()> BVDisplayLabelClick;
    std::function<void(const QString& logo)> AddBVLogo; // a logo name the update check offers
    std::function<void()> ClearDiagnostics;
    std::function<void()> CloseMoveForm;                   // an open move window closes when the page changes
    std::function<void(const QString& text)> XCStatusText; // the XC screen's competitor-count panel
    // Entries of the File and Other menus and the competitors page served by the list commands.
    std::function<void()> Import1Click;
    std::function<void()> Export1Click;
    std::function<void()> ReassignBibs1Click;
    std::function<void()> ManualTimeEntry1Click;
    std::function<void()> DeleteAllHiddenCompetitors1Click;
    std::function<void()> PublishedStartTimes1Click;
    std::function<void()> CopyPublishedtoActualStartTime1Click;
    std::function<void()> ExposeButtonClick;
};
extern MainWindowHooks MainHooks;

// What the main window asks of the competitor grid page.
struct CompetitorGridHooks {
    std::function<void()> ClearGrid;                      // heading row and one empty row, refresh cursor 0
    std::function<void()> SetUpCompGrid;                  // columns for the race type
    std::function<void()> RefreshNextCompRow;             // one refresh step (Timer2 runs 5 per tick)
    std::function<void(int& top, int& bottom)> Selection; // selected rows, 1-based; top = bottom for one row
    std::function<void(int row)> SetCurrentRow;
    std::function<QList<int>()> BaseColumnWidths; // the layout's widths for an 800-pixel window
    std::function<void(const QList<int>& widths, bool largeText)> ApplyColumns;
    std::function<void(const HeaderView& view)> ApplyHeader; // sort menu captions and entries
    std::function<void()> FocusGrid;
};
extern CompetitorGridHooks GridHooks;

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // ---- Life cycle ----
    void FormCreate();
    // The start-up sequence; false when the program is to end before the window is shown.
    bool FormShow();
    // The software-update check of the start-up; true when the user chose to download a newer version.
    bool CheckForUpdates();
    // True when the close may go on (no timing screen showing).
    bool FormCloseQuery();
    void FormClose();
    void FormResize();
    void AppException(const QString& className);

    // ---- Caption, course names, timing guard ----
    void SetCaption();
    void Course1Name(QString& Name) const;
    void Course2Name(QString& Name) const;
    bool CheckIfTiming();

    // The timing screens: registered by their windows; tests may register a stand-in widget.
    void SetTimingScreen(TimingScreenKind kind, QWidget* screen, std::function<void()> beforeShow = {});
    QWidget* TimingScreen(TimingScreenKind kind) const;
    bool TimingScreenShowing(TimingScreenKind kind) const;
    bool AnyTimingScreenShowing() const;

    // The competitor grid widget goes on the competitors page.
    void SetCompetitorGrid(QWidget* grid);
    // Refreshes the menu entries whose windows may have been created since.
    void UpdateWindowEntries();

    // ---- File menu ----
    void New1Click();
    // fromMenu false: called by other code, the open race is not saved first.
    void Open1Click(bool fromMenu = true);
    void Reopen1Click(QAction* item);
    void Save2Click();
    void SaveAs1Click();
    void Tospecify1Click();
    void Exit1Click();
    void Options1Click();
    void ClearTimes1Click();
    void OtherButtonClick();
    void OtherMenuPopup();
    void RebuildRecentRaceMenu(const QStringList& captions);
    QList<QAction*> RecentRaceItems() const { return recentItems; }

    // ---- Timing, Edit and Help entries ----
    void SingleCourseTiming1Click();
    void DualCourseTiming1Click();
    void XCTiming1Click();
    void DifferentialTiming2Click();
    void DualrollingDragRaceTiming1Click();
    void SetupTest1Click();
    void Notes1Click();
    void About1Click();
    void Clear1Click();
    void OutputtoSerialPort1Click();
    void CaptureDiagnostics1Click();
    void TODFixButtonClick();

    // ---- Header page ----
    void SetStuffBasedOnHeader();
    void SetAvailableSerialPorts();
    // Header controls from the model (after a race is read or emptied).
    void HeaderToControls();
    void NumIntermediatesComboExit();
    void ShowIntermediates(const IntermediatesDataType& settings);
    void MappingButtonClick();
    void SwapCourseColorsButtonClick();
    void RollingDragRaceCheckBoxClick();
    void PageControl1Change();
    void AutoAssignHelpButtonClick();
    void RollingDragRaceHelpSpeedButtonClick();
    void CanoeSlalomHelpSpeedButtonClick();
    void IntermediatesHelpButtonClick();
    const HeaderView& CurrentHeaderView() const { return headerView; }

    // ---- Timers ----
    void Timer1Timer();
    void SetStatusPanel(int panel, const QString& text);
    QString StatusPanelText(int panel) const;

    // ---- Menus ----
    QMenu* FileRace1;
    QAction* New1;
    QAction* Open1;
    QAction* Save2;
    QAction* SaveAs1;
    QMenu* Save1; // "&Copy Race"
    QAction* Tospecify1;
    QAction* Fromspecify1;
    QAction* Import1;
    QAction* Export1;
    QAction* RmailRaceFile1;
    QMenu* Print1;
    QAction* ReportsToTimerMenuItem2;
    QAction* PrinterSetup1;
    QAction* RecentSeparator;
    QAction* Exit1;

    QMenu* Edit1;
    QAction* Notes1;
    QAction* Options1;

    QMenu* Timing1;
    QAction* SingleCourseTiming1;
    QAction* DualCourseTiming1;
    QAction* XCTiming1;
    QAction* DifferentialTiming2;
    QAction* DualrollingDragRaceTiming1;
    QAction* SetupTest1;
    QMenu* TimingLog1;
    QAction* View2;
    QAction* Clear1;
    QAction* OutputtoSerialPort1;
    QMenu* DigitalScoreboards1;
    QAction* Display1;
    QAction* Hide1;
    QAction* EditTextonDisplay1;

    QMenu* Help1;
    QAction* About1;
    QAction* ListofImprovements1;
    QAction* CaptureDiagnostics1;

    QMenu* PrintMenu; // the competitor page's print menu
    QAction* ReportsToTimerMenuItem;

    QMenu* OtherMenu;
    QAction* ReassignBibs1;
    QAction* ManualTimeEntry1;
    QAction* DeleteAllHiddenCompetitors1;
    QAction* PublishedStartTimes1;
    QAction* CopyPublishedtoActualStartTime1;
    QAction* ClearTimes1;

    // ---- Pages ----
    QTabWidget* PageControl1;
    QWidget* CompetitorPage;
    QWidget* HeaderPage;
    QWidget* TabSheet1;
    QWidget* BrisvanePage;

    // Competitors page around the grid.
    QVBoxLayout* CompetitorGridPlace;
    QLabel* NumCompetitorsLabel;
    QLabel* HiddenLabel;
    QPushButton* ExposeButton;
    QPushButton* OtherButton;
    QPushButton* TODFixButton;
    QCheckBox* LargeTextCheckBox;
    QLabel* USCSAGhostLabel;

    // Header page.
    QLabel* FileNameLabel;
    QComboBox* RTCountryCombo;
    QComboBox* RTStateCombo;
    QLineEdit* BVResortEdit;
    QDateEdit* RaceDatePicker;
    QTimeEdit* StartTimePicker;
    QLineEdit* HeaderLine1;
    QLineEdit* HeaderLine2;
    QLineEdit* HeaderLine3;
    TRadioGroup* RaceTypeRadio;
    TRadioGroup* SingleCourseOptionsRadio;
    TRadioGroup* DualCourseOptionsRadio;
    TRadioGroup* XCCourseOptionsRadio;
    TRadioGroup* RanksByRunRadio;
    TRadioGroup* RankByClassRadio;
    TRadioGroup* NameFormatRadio;
    QGroupBox* CourseDescriptionsBox;
    QLabel* Course1Label;
    QLineEdit* Course1Edit;
    QLabel* Course2Label;
    QLineEdit* Course2Edit;
    QPushButton* SwapCourseColorsButton;
    QGroupBox* OptionalFieldsBox;
    QCheckBox* ClassUsed;
    QCheckBox* TeamUsed;
    QCheckBox* AddressUsed;
    QCheckBox* CityUsed;
    QCheckBox* StateUsed;
    QCheckBox* ZipUsed;
    QCheckBox* CountryUsed;
    QCheckBox* EMailUsed;
    QCheckBox* AgeUsed;
    QCheckBox* GenderUsed;
    QCheckBox* DistanceUsed;
    QCheckBox* BirthdateUsed;
    QCheckBox* MemberUsed;
    std::array<QCheckBox*, 6> CustomUsed{}; // Custom1Used..Custom6Used
    std::array<QLineEdit*, 6> CustomEdit{}; // Custom1Edit..Custom6Edit
    QCheckBox* AutoPrintCheckBox;
    QCheckBox* AutoAssignBibButton;
    QToolButton* AutoAssignHelpButton;
    QCheckBox* USCSACheckBox;
    QCheckBox* USCSAShowNumCheckBox;
    QLabel* USCSALabel1;
    QLabel* USCSALabel2;
    QPushButton* USCSADownloadButton;
    QToolButton* USCSADownloadHelpButton;
    QCheckBox* CanoeSlalomCheckBox;
    QToolButton* CanoeSlalomHelpSpeedButton;
    QCheckBox* RollingDragRaceCheckBox;
    QToolButton* RollingDragRaceHelpSpeedButton;
    QComboBox* IntermediatesComboBox;
    QLabel* IntermediatesLabel;
    QToolButton* IntermediatesHelpButton;
    QGroupBox* TeamScoringBox; // filled by team scoring
    QLabel* BVDisplayLabel1;
    QLabel* BVDisplayLabel2;

    // Intermediates / speed traps page.
    QComboBox* NumIntermediatesCombo;
    QComboBox* NumSTCombo;
    std::array<QLineEdit*, 3> STLengthEdit{}; // STLength1Edit..STLength3Edit
    QComboBox* STDistanceUnitsCombo;
    std::array<QLineEdit*, 3> STDescriptionEdit{}; // STDescription1Edit..STDescription3Edit
    QComboBox* STSpeedUnitsCombo;
    QPushButton* MappingButton;

    // ---- Status bar and timers ----
    std::array<QLabel*, 3> StatusPanel{};
    QTimer* Timer1;
    QTimer* Timer2;
    QTimer* TeamTimer;
    QTimer* BVTimer;
    QTimer* BVTimer2;
    QTimer* BVTimer3;

    // ---- State ----
    QDateTime TimeSaved; // when the race file was last written (the automatic save counts from it)
    bool DoingMainFormShow = false;
    bool DoingTeamCalculation = false;
    QString ImportDataPath;
    QString ExportDataPath;
    // When the splash went up, and how long it stays (tests shorten it).
    qint64 SplashStartMS = 0;
    int SplashMS = 3000;
    // The dialogs' folders, kept between uses.
    QString OpenDialogFolder;
    QString SaveDialogFolder;
    QString ImportDialogFolder;
    QString SelectPDFDialogFolder;

signals:
    // The header was applied to the window (the editor, block edit and the grid's sort menu follow it).
    void HeaderApplied(const HeaderView& view);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildMenus();
    void BuildCompetitorPage();
    void BuildHeaderPage();
    void BuildIntermediatesPage();
    void BuildStatusBar();
    void BuildTimers();
    void ConnectHeaderControls();
    void ApplyHeaderView();
    void PlaceUSCSAGhostLabel();
    void OpenTimingScreen(TimingScreenKind kind);
    // Writes the open race into its own folder (the folder of the race file).
    bool SaveRaceInItsFolder();
    // Writes the open race before another one replaces it in memory; false when that write failed (the user has
    // been told), and the open race must then be kept. A race whose file could not be read is not written and
    // may be replaced.
    bool SaveBeforeReplacing();
    // Before a race whose file could not be read is closed or replaced: offers to keep it under a new name.
    // False when the user cancels.
    bool OfferSaveAsForUnreadableRace();
    void OpenRaceFile(const QString& fileName);
    void PostErrorLog();
    // The run of a handler through the exception guard of this unit.
    template <typename F> void Handle(int line, F&& body);

    struct TimingScreenEntry {
        QPointer<QWidget> screen;
        std::function<void()> beforeShow;
    };
    std::array<TimingScreenEntry, TimingScreenCount> timingScreens;
    HeaderView headerView;
    QList<QAction*> recentItems;
    QPointer<QAction> recentLeadSeparator; // before the recent races, while there are any
    QPointer<QWidget> competitorGrid;
    bool refreshingControls = false;
    bool closeConfirmed = false;
    bool closing = false;
    int housekeepingDepth = 0;
};

extern TMainForm* MainForm;

// The four sample custom reports, written into DataFolder where they are missing.
void WriteSampleCustomReports();
// Where the race files' dialogs start: "Gondrel Race  (Gondrel *.xml)|*.xml|All Files  (*.*)|*.*" as a Qt filter.
QString RaceFileFilter();
// The file name File > New uses: the product word "Gondrel " in front unless the name already starts with it.
QString NewRaceFileName(const QString& chosenPath);
