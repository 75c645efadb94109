#pragma once
// "Dual Course Timing": the window of the dual course model. Each side (left course 1, right course 2) shows
// its start line, its on-course list and its finished list; the DNF list is shared. The window polls the
// impulse queue every 200 ms through the model and carries out the operator's clicks, keys and buttons.

#include "timing/DualCourseModel.h"

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QMenu;
class QPushButton;
class QStatusBar;
class QTimer;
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

class TDualCourseForm : public QWidget {
    Q_OBJECT
public:
    explicit TDualCourseForm(QWidget* parent = nullptr);
    ~TDualCourseForm() override;

    DualCourseModel& Model() { return *model; }
    // Tests: a model of their own (the form takes ownership).
    void SetModel(DualCourseModel* replacement);

    // ---- Handlers ----
    void FormShow();
    void DualCourseTimerTimer();
    void SecondTimerTimer();
    void StartGridExit(int side);
    bool StartGridKeyDown(int side, QKeyEvent* event);
    bool ListKeyDown(QKeyEvent* event);
    void StartGridClick(int side, int col);
    void OnCourseGridClick(int side, int row);
    void FinishedGridClick(int side, int row);
    void CompClicked(int gridCode, int y, const QString& bib, int row);
    void TrashGridClick(int row);
    void MinMaxTimeButtonClick();
    void LookupEditButtonClick();
    void DakFreezeButtonClick();
    void ShowColumnsClick();
    void FormResize();
    void SetColors();
    void SetActiveControl();
    void ShowMinMaxTimes();

    // Draws every list from the model (cells written only when they change); in a tick the finished lists
    // are drawn after an impulse and every third tick.
    void DrawAll(bool tick = false);
    void DrawSide(int side, bool finished);
    void DrawTrash();

    // ---- Controls ----
    QTimer* DualCourseTimer;
    QTimer* SecondTimer;
    OneBased<DualSideControls, 2, 0> Side;
    QGroupBox* TrashBox;
    TStringGrid* TrashGrid;
    QStatusBar* StatusBar;
    QLabel* StatusPanel1;
    QLabel* StatusPanel2;
    QLabel* StatusPanel3;
    QLabel* StartMessageLabel;
    QLabel* Label1;
    QLabel* Label4;
    QLabel* PressEnterLabel;
    QLabel* MinimumTimeLabel;
    QLabel* MaximumTimeLabel;
    QPushButton* SpeedButton1;
    QPushButton* SpeedButton2;
    QPushButton* LookupEditButton;
    QPushButton* NotesButton;
    QPushButton* Results2RunsUnlimited;
    QPushButton* ResultsUnlimitedButton;
    QPushButton* BVMessageButton;
    QPushButton* DakControlButton;
    QPushButton* DakFreezeButton;
    QPushButton* LeadersToDakButton;
    QPushButton* DigitalSBButton;
    QMenu* DigitalScoreboardPopup;
    QCheckBox* ShowClassCheckbox;
    QCheckBox* ShowTeamCheckbox;
    QCheckBox* LargeTextCheckBox;
    QPushButton* CloseButton;
    QWidget* BottomPanel;
    bool IgnoreFinishedGridClick = false;
    bool inTick = false;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    template <typename F> void Handle(int line, F&& body);
    void BuildControls();
    void BuildSide(int side);
    void ConnectModel();
    void SetStartHintsVisible(int side, bool visible);
    DualCourseModel* model = nullptr;
};

extern TDualCourseForm* DualCourseForm;
