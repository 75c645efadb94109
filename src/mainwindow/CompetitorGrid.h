#pragma once
// The "Competitors" page: the competitor grid CompGrid, refreshed a few rows at a time by the main window's
// Timer2 (RefreshNextCompRow), the buttons above it, its popup menu and keys, the sort menu, and the
// list commands (insert, edit with next/previous, delete, hide, expose, find, sort, copy the published
// starts). The main window embeds it (InstallCompetitorGrid) and connects its own menu entries to the
// public handlers. None of the commands refreshes the grid: its next pass shows what changed.

#include "mainwindow/CompetitorList.h"
#include "mainwindow/HeaderRules.h"
#include "race/GeneralLibResults.h"
#include "race/RaceHeader.h"

#include <QHash>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;
class TStringGrid;
struct TGridMouse;

class TCompetitorGrid : public QWidget, public CompetitorBlock {
    Q_OBJECT
public:
    explicit TCompetitorGrid(QWidget* parent = nullptr);
    ~TCompetitorGrid() override;

    // ---- The grid ----
    void SetUpCompGrid();
    // One refresh step: the next row of the pass, or the end-of-pass step. A pass starts only when something
    // the grid shows may have changed since the last one began; it writes the rows in view first, then the
    // others in list order.
    void RefreshNextCompRow();
    // One Timer2 tick: the rows in view of a new pass, then refresh steps until RefreshBudgetMS is used, at
    // least five of them; it ends early when there is nothing to write.
    void Timer2Timer();
    static constexpr int RefreshBudgetMS = 8;
    // Starts the refresh over with the rows in view, as soon as the next step (the grid's own sorts and list
    // commands call it, so their result shows at once).
    void RefreshSoon();
    // Heading row and one empty row, cursor 0.
    void ClearGrid();
    int StartOfBlock() const override;
    int EndOfBlock() const override;
    void BlockRowsRemoved(int rows) override;
    // The selected rows (top = bottom for one row).
    void Selection(int& top, int& bottom) const;
    void SetCurrentRow(int row);
    void ApplyColumns(const QList<int>& widths, bool largeText);
    QList<int> BaseColumnWidths() const;
    // Sort menu captions and entries for the header.
    void ApplyHeader(const HeaderView& view);

    // ---- Grid events ----
    void CompGridClick();
    bool CompGridKeyDown(int key);
    void CompGridMouseMove(const TGridMouse& mouse);
    void CompGridMouseUp(const TGridMouse& mouse);
    void CompGridClickCell(int col, int row);

    // ---- List commands ----
    void NewCompButtonClick();
    void EditCompClick();
    // After the editor closed with a request for the next or previous competitor: moves the current row
    // and edits again (a new competitor past the last one, the same one again before the first).
    void EditNextOrPrevious();
    void DeleteButtonClick();
    void SortButtonClick();
    void SortMenuPopup();
    void FindButtonClick();
    void MoveButtonClick();
    void HideButtonClick();
    void HideHelpButtonClick();
    void ExposeButtonClick();
    void DeleteAllHiddenCompetitors1Click();
    void CopyPublishedtoActualStartTime1Click();
    // A sort menu entry by its handler's name ("Ascending1Click", "WorsttoBest1Click", ...).
    QAction* SortMenuEntry(const QString& handlerName) const;

    // ---- Controls ----
    QPushButton* NewCompButton;
    QPushButton* EditComp;
    QPushButton* DeleteButton;
    QPushButton* SortButton;
    QPushButton* FindButton;
    QPushButton* MoveButton;
    QPushButton* HideButton;
    QToolButton* HideHelpButton;
    QWidget* TimingSuspendedPanel;
    QLabel* TimingSuspendedLabel;
    QCheckBox* DoUpdatesCheckBox;
    TStringGrid* CompGrid;
    QMenu* CompPopUpMenu;
    QMenu* SortMenu;
    QMenu* SpeedTrap1; // the "Speed Trap" submenu
    QAction* Intermediate1;
    QAction* TODFix1; // "T&OD Fix" of the popup menu: usable once the page is installed in the main window

    // The refresh cursor: the slot whose row was written last in list order.
    int CompDisplayed = 0;
    // Rows whose texts a refresh computed, since the grid was made (for the tests and the benchmark).
    qint64 RowsRefreshed = 0;

signals:
    // The text for the first status-bar panel.
    void StatusText(const QString& text);
    // The columns were set up again: the main window's resize rule applies their widths.
    void ColumnsChanged();
    // The popup menu's "T&OD Fix" on the current row.
    void TODFixRequested();
    // A list command changed the list (the window entries that depend on it follow).
    void ListChanged();

private:
    // What a pass depends on besides the racers themselves.
    struct PassKey {
        qint64 ChangeStamp = 0;
        int NumComps = 0;
        int Layout = 0;
        RaceHeaderType Header;
        IntermediatesDataType Intermediates;
        bool operator==(const PassKey&) const = default;
    };
    PassKey CurrentPassKey() const;
    // True when a pass is to start: the key differs from the last pass's, or (checked every half second, for
    // changes made without a change mark) a racer differs from the one its row shows.
    bool PassDue();
    bool ShownDiffers() const;
    void StartPass();
    // The end-of-pass step (also run between passes): the hold while timing, the panel, the row count.
    void EndOfPass();
    // One refresh step; false when it wrote no row.
    bool RefreshStep();
    void WriteRow(int r);
    bool InViewPhase() const { return viewNext <= viewLast; }

    bool passRunning = false;
    std::unique_ptr<CompGridPlaces> passPlaces;
    qint64 placesStamp = 0; // LastChangeStamp and NumComps when passPlaces was made
    int placesNumComps = 0;
    // The rows in view at the start of the pass, written first; viewNext is the next of them to write.
    int viewFirst = 1;
    int viewLast = 0;
    int viewNext = 1;
    // The pass adds more than one row (a load, an import): its new rows do not become the current row.
    bool fillingPass = false;
    PassKey lastPass;
    bool lastPassValid = false;
    int layoutGeneration = 0;
    qint64 lastContentCheckMS = 0;
    // A digest of each row's racer as the row was last written (index = slot).
    std::vector<quint64> shown;

    void BuildControls();
    void BuildSortMenu();
    void SortBlock(const std::function<void(int first, int last)>& ordering);
    // Edit's checks and one editor session on the current row; true when the editor asked for the next or
    // previous competitor.
    bool EditCompetitor();
    bool EditOne(int slot);
    int CurrentSlot() const;
    QString TrimmedHeading(int col) const;
    QList<QAction*> sortEntries;
    QHash<QString, QMenu*> sortSubmenus;
    bool editing = false;
};

extern TCompetitorGrid* CompetitorGrid;

class TMainForm;
// Creates the competitor page, puts it on the main window's competitors page and connects it: the grid
// hooks of the main window (Timer2's refresh, layout, columns, selection, sort menu captions), the Other
// menu's list entries and the Expose button, the timing-screen test and the status bar. Call once, after
// the main window and before its FormShow.
TCompetitorGrid* InstallCompetitorGrid(TMainForm* form);
