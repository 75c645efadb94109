#pragma once
// "Dual "rolling" Drag Race Timing": the window of the drag race model. Each lane (left course 1, right course 2)
// shows its start line, its on-course list and its finished list with the start speed, the E.T. and the finish
// speed; the DNF list is shared. The window polls the impulse queue every 200 ms through the model and carries out
// the operator's clicks, keys and buttons.

#include "timing/DualCourse.h" // DualSideControls, the controls of one side
#include "timing/DualDragCourseModel.h"

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTimer;
class TStringGrid;

class TDualDragCourseForm : public QWidget {
    Q_OBJECT
public:
    explicit TDualDragCourseForm(QWidget* parent = nullptr);
    ~TDualDragCourseForm() override;

    DualDragCourseModel& Model() { return *model; }
    // Tests: a model of their own (the form takes ownership).
    void SetModel(DualDragCourseModel* replacement);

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
    void LaneClickMenu(int gridCode, int y, const QString& bib, int row);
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
    void DrawLane(int side, bool finished);
    void DrawTrash();

    // ---- Controls ----
    QTimer* DualCourseTimer;
    QTimer* SecondTimer;
    OneBased<DualSideControls, 2, 0> Lane;
    QGroupBox* TrashBox;
    TStringGrid* TrashGrid;
    QStatusBar* StatusBar;
    QLabel* StatusPanel1;
    QLabel* StatusPanel2;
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
    QPushButton* DigitalSBButton;
    QMenu* DigitalScoreboardPopup;
    QAction* SwapLeftRight1;
    QGroupBox* PrintingRadioGroup;
    QRadioButton* OneCopyRadio;
    QRadioButton* TwoCopiesRadio;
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
    void BuildLane(int side);
    void SetStartHintsVisible(int side, bool visible);
    DualDragCourseModel* model = nullptr;
};

extern TDualDragCourseForm* DualDragCourseForm;
