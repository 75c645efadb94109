#pragma once
// The main window: the frame that holds the menu skeleton, the pages (competitors, race header, intermediates,
// live results), the status bar with clock and counts, the housekeeping timer (automatic save and backup), the
// timing launch and the close. The pages are units of their own (HeaderPage, IntermediatesPage, the competitor
// grid), as are the File menu's race-file commands (FileMenu.cpp); other subsystems install their entries into
// the skeleton at start-up (InstallEntry) and follow the window's steps through its signals.

#include "mainwindow/FileMenu.h"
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
class TCompetitorGrid;
class THeaderPage;
class TIntermediatesPage;
class TRadioGroup;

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
    // The timing guard of the commands that change the list or the race: while a timing screen shows (asked of
    // the TimingScreens registry), warns and returns true.
    static bool CheckIfTiming();

    // The competitor page goes on the competitors tab.
    void SetCompetitorGrid(TCompetitorGrid* grid);
    // Refreshes the menu entries whose windows may have been created since.
    void UpdateWindowEntries();

    // ---- Entries served by other parts of the program ----
    // A subsystem puts its handler behind one of the skeleton's entries at start-up: a menu entry (triggered), a
    // button (clicked) or a link label (link activated). The handler runs inside the handler boundary; the entry is
    // usable from then on. Until then it stays disabled.
    void InstallEntry(QObject* entry, std::function<void()> handler);
    static bool EntryInstalled(const QObject* entry);

    // ---- File menu (FileMenu.cpp) ----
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

    // ---- The header applied to the window ----
    void SetStuffBasedOnHeader();
    void SetAvailableSerialPorts();
    // The header page from the model (after a race is read or emptied), then the header applied.
    void HeaderToControls();
    void RollingDragRaceCheckBoxClick();
    void PageControl1Change();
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
    THeaderPage* HeaderPage;
    TIntermediatesPage* TabSheet1; // "Intermediates / Speed Traps"
    QWidget* BrisvanePage;

    // Competitors page around the grid.
    QVBoxLayout* CompetitorGridPlace;
    QLabel* NumCompetitorsLabel;
    QLabel* HiddenLabel;
    QPushButton* ExposeButton;
    QPushButton* OtherButton;
    QPushButton* TODFixButton;
    QPushButton* DakButton2;  // "Dak Control", served by the displays
    QPushButton* ToDakButton; // "To Dak"
    QCheckBox* LargeTextCheckBox;
    QLabel* USCSAGhostLabel;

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

    // The steps of the main window's own handlers that other windows carry out. An entry whose step nobody
    // follows stays disabled.
    // "TOD Fix" for the competitor in this slot (after the checks).
    void TODFixRequested(int who);
    // "Timing Log > Clear", confirmed: the log and the raw-data text are emptied.
    void TimingLogClearRequested();
    // "Timing Log > Output to Serial Port": its window, shown modally.
    void LogSerialOutputRequested();
    // The start-up creates the Daktronics control window with the stored ports; the close frees it, and the
    // window hands its ports back into Defaults.
    void DakFormToCreate(int port1, int port2);
    void DakFormToFree();
    // The competitor counts, for the XC screen's panel (while it shows an XC race).
    void XCStatusText(const QString& text);
    // A logo name the update check offers.
    void UpdateLogoOffered(const QString& logo);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildMenus();
    void BuildCompetitorPage();
    void BuildStatusBar();
    void BuildTimers();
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
    // True when some window follows the signal.
    template <typename Signal> bool Followed(Signal signal) const;

    HeaderView headerView;
    QList<QAction*> recentItems;
    QPointer<QAction> recentLeadSeparator; // before the recent races, while there are any
    QPointer<TCompetitorGrid> competitorGrid;
    bool closing = false;
    int housekeepingDepth = 0;
};

extern TMainForm* MainForm;
