#pragma once
// What the windows of the dual course screen and of the dual rolling drag race screen share: each lane (left
// course 1, right course 2) shows its start line, its on-course list and its finished list with the false start
// and finish buttons, their undo buttons and the practice buttons; below them the DNF list, the start hints and
// the buttons both screens have. The window polls the impulse queue every 200 ms through its DualLanesModel and
// carries out the clicks, keys and buttons the two screens have in common; each screen adds its own buttons,
// columns and texts.

#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "platform/OneBased.h"
#include "timing/DualLanesModel.h"
#include "timing/TimingFormParts.h"

#include <QWidget>
#include <utility>

class QCheckBox;
class QGroupBox;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QMenu;
class QPushButton;
class QStatusBar;
class QTimer;
class QVBoxLayout;
class TStringGrid;

// The controls of one side.
struct DualSideControls {
    QGroupBox* TopPanel = nullptr;
    QGroupBox* StartBox = nullptr;
    TStringGrid* StartGrid = nullptr;
    QGroupBox* OnCourseBox = nullptr;
    TStringGrid* OnCourseGrid = nullptr;
    QGroupBox* FinishedBox = nullptr;
    TStringGrid* FinishedGrid = nullptr;
    QPushButton* FalseStartButton = nullptr;
    QPushButton* UndoFSButton = nullptr;
    QPushButton* FalseFinishButton = nullptr;
    QPushButton* UndoFFButton = nullptr;
    QPushButton* PracticeStartButton = nullptr;
    QPushButton* PracticeFinishButton = nullptr;
    bool StartTyping = false;
};

class TDualLanesForm : public QWidget, public TimingFormView {
    Q_OBJECT
public:
    ~TDualLanesForm() override;

    // ---- Handlers ----
    virtual void FormShow() = 0;
    void DualCourseTimerTimer();
    void SecondTimerTimer();
    void StartGridExit(int side);
    bool StartGridKeyDown(int side, QKeyEvent* event);
    bool ListKeyDown(QKeyEvent* event);
    void StartGridClick(int side, int col);
    void OnCourseGridClick(int side, int row);
    void FinishedGridClick(int side, int row);
    // The click menu for a competitor of the grid's list, prepared as the model says; the model holds
    // BusyWorking while it is open, so the poll takes no impulses.
    void LaneClickMenu(DualMenuGrid grid, const QString& bib, int row);
    void TrashGridClick(int row);
    void MinMaxTimeButtonClick();
    void LookupEditButtonClick();
    void FormResize();
    void SetColors();
    void SetActiveControl();
    void ShowMinMaxTimes();

    // Draws every list from the model (cells written only when they change); in a tick the finished lists are
    // drawn after an impulse and every third tick.
    void DrawAll(bool tick = false);
    void DrawSide(int side, bool finished);
    void DrawTrash();

    // ---- Controls ----
    QTimer* DualCourseTimer;
    QTimer* SecondTimer;
    OneBased<DualSideControls, 2, 0> Side;
    QGroupBox* TrashBox = nullptr;
    TStringGrid* TrashGrid = nullptr;
    QStatusBar* StatusBar = nullptr;
    QLabel* StatusPanel1 = nullptr;
    QLabel* StatusPanel2 = nullptr;
    QLabel* StartMessageLabel = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* PressEnterLabel = nullptr;
    QLabel* MinimumTimeLabel = nullptr;
    QLabel* MaximumTimeLabel = nullptr;
    QPushButton* SpeedButton1 = nullptr;
    QPushButton* SpeedButton2 = nullptr;
    QPushButton* LookupEditButton = nullptr;
    QPushButton* NotesButton = nullptr;
    QPushButton* Results2RunsUnlimited = nullptr;
    QPushButton* ResultsUnlimitedButton = nullptr;
    QPushButton* DigitalSBButton = nullptr;
    QMenu* DigitalScoreboardPopup = nullptr;
    QCheckBox* LargeTextCheckBox = nullptr;
    QPushButton* CloseButton = nullptr;
    QWidget* BottomPanel = nullptr;
    bool IgnoreFinishedGridClick = false;
    bool inTick = false;

protected:
    TDualLanesForm(QWidget* parent, Qt::WindowFlags flags, const char* unit);

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    template <typename F> void Handle(int line, F&& body);

    // ---- Building (in this order) ----
    // The two lanes, their panels named as given; columns: the lane grids' first column count (0 leaves it to
    // the show).
    void BuildLanes(const QString& leftPanel, const QString& rightPanel, int columns);
    // The bottom panel with the DNF list, the start hints (label1, label4: the screen's texts) and the buttons
    // both screens have; the screen then lays out its buttons into BottomLayout and its panels into the status bar.
    void BuildBottom(const QString& panelName, const QString& label1, const QString& label4);
    QLabel* AddStatusPanel(bool permanent);
    QMenu* AddDisplayMenu(const QString& title, const QStringList& extras);
    // The bottom panel and the status bar join the window.
    void FinishLayout();
    // The model's view, and the redraw after each change.
    void AttachModel(DualLanesModel* model);

    // ---- Show ----
    // The practice message when no timer is set, the practice buttons, all the lane grids and the DNF list
    // (with these headings) emptied.
    void OpenLaneGrids(const QString& practiceMessage, const QStringList& trashHeadings);
    // The layout, the lists drawn, the poll started, the focus on the start line.
    void StartPolling();

    // ---- What differs ----
    // Every second, also while hidden, before the model's second tick.
    virtual void EverySecond() {}
    virtual QVector<int> DefaultColWidths() const = 0;
    // The heights of the start and on-course boxes and grids for the text size.
    virtual void SizeLaneBoxes(bool large, int rowHeight) = 0;
    // The dialog type of the question before a DNF is taken back.
    virtual TMsgDlgType UndoDNFQuestionType(const QString& sideCode) const {
        Q_UNUSED(sideCode);
        return mtConfirmation;
    }

    DualLanesModel* lanes = nullptr;
    QLabel* clockPanel = nullptr;        // the status-bar panel that shows the time of day
    bool arrowsConfirmStartLine = false; // Left and Right confirm the start line like Enter
    bool topPanelCaptionColour = true;   // the lane's panel takes the boxes' caption colour besides their colour
    QList<QWidget*> practiceKeyWidgets;  // besides the lists, the widgets on which F9..F12 work
    QHBoxLayout* BottomLayout = nullptr; // the bottom panel's row: the DNF list, the hints, then the buttons
    QVBoxLayout* MainLayout = nullptr;

private:
    void BuildLane(int side, const QString& panelName, int columns);
    void SetStartHintsVisible(int side, bool visible);
    const char* unit;
};

template <typename F> void TDualLanesForm::Handle(int line, F&& body) {
    Guarded(unit, line, std::forward<F>(body));
}
