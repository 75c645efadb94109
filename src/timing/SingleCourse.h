#pragma once
// "Single Course Timing": the window of the single course model. It shows the start line, the ten on-course
// slots with their intermediate lines, the finished, trash and leaders lists, polls the impulse queue every
// 200 ms and carries out the operator's clicks, keys and buttons through the model.

#include "timing/SingleCourseModel.h"
#include "timing/TimingFormParts.h"

#include <QWidget>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTimer;
class QMenu;
class QKeyEvent;
class TStringGrid;

class TSingleCourseForm : public QWidget, public TimingFormView {
    Q_OBJECT
public:
    explicit TSingleCourseForm(QWidget* parent = nullptr);
    ~TSingleCourseForm() override;

    SingleCourseModel& Model() { return *model; }
    // Tests: a model of their own (the form takes ownership).
    void SetModel(SingleCourseModel* replacement);

    // ---- TimingScreenView (showing, bringing up: TimingFormView) ----
    void PausePoll() override;
    void ResumePoll() override;

    // ---- Handlers ----
    void FormShow();
    void ShowNetworkTimerStatus();
    void SingleCourseTimerTimer();
    void SecondTimerTimer();
    void StartGridExit();
    void StartGridClick(int col);
    void OnCourseGridClick(int row);
    void FinishedGridClick();
    void TrashGridClick(int row);
    void CompClicked(MenuGrid grid, int y, const QString& bib, int row = -1);
    void IntervalClicked(const QString& bib);
    void FalseStartButtonClick();
    void UndoFSButtonClick();
    void FalseFinishButtonClick();
    void UndoFFButtonClick();
    void MinMaxTimeButtonClick();
    void IntermediatesMinTimesButtonClick();
    void SpeedButton3Click();
    void DakFreezeButtonClick();
    void LeadersToDakButtonClick();
    void FormResize();
    // F11 / F12 in any list, and the start line's typing; true when the key was taken.
    bool ListKeyDown(QKeyEvent* event);
    bool StartGridKeyDown(QKeyEvent* event);

    // Draws every list from the model (cells written only when they change).
    void DrawAll(bool tick = false);
    void DrawStartRow();
    void DrawOnCourse();
    void DrawFinished();
    void DrawTrash();
    void DrawLeaders();
    void ShowMinMaxTimes();
    void ShowIntermediateLabels();

    // ---- Controls ----
    QTimer* SingleCourseTimer;
    QTimer* SecondTimer;
    QGroupBox* StartBox;
    TStringGrid* StartGrid;
    QGroupBox* OnCourseBox;
    TStringGrid* OnCourseGrid;
    QFrame* NetTimesPanel;
    QLabel* Timerlabel;
    QRadioButton* RunRadio1;
    QRadioButton* RunRadio2;
    QWidget* LowerPanel;
    QGroupBox* FinishedBox;
    TStringGrid* FinishedGrid;
    TStringGrid* LeadersGrid;
    QGroupBox* TrashBox;
    TStringGrid* TrashGrid;
    QStatusBar* StatusBar;
    QLabel* StatusPanel1;
    QLabel* StatusPanel2;
    QLabel* StatusPanel3;
    QLabel* StartMessageLabel;
    QLabel* Label1;
    QLabel* PressEnterLabel;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* MinimumTimeLabel;
    QLabel* MaximumTimeLabel;
    QLabel* NumIntermediatesLabel;
    QLabel* IntermediatesMinTimesLabel1;
    QLabel* IntermediatesMinTimesLabel2;
    QPushButton* PracticeStartButton;
    QPushButton* PracticeFinishButton;
    QPushButton* FalseStartButton;
    QPushButton* UndoFSButton;
    QPushButton* FalseFinishButton;
    QPushButton* UndoFFButton;
    QPushButton* MinMaxTimeButton;
    QPushButton* IntermediatesMinTimesButton;
    QPushButton* SpeedButton3;
    QCheckBox* LeadersCheckBox;
    QPushButton* DakControlButton;
    QPushButton* DakFreezeButton;
    QPushButton* LeadersToDakButton;
    QRadioButton* Run1ToDakRadio;
    QRadioButton* TotalToDakRadio;
    QPushButton* SpeedButton1;
    QPushButton* NotesButton;
    QPushButton* Results2RunsUnlimited;
    QPushButton* ResultsUnlimitedButton;
    QPushButton* DigitalSBButton;
    QMenu* DigitalScoreboardPopup;
    QCheckBox* LargeTextCheckBox;
    QPushButton* CloseButton;
    QWidget* RightColumn;

    OneBased<int, SingleCourseColumns, 0> ColWidthsDefault;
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
    void SetStartHelpVisible(bool visible);
    void ConnectModel();
    SingleCourseModel* model = nullptr;
};

extern TSingleCourseForm* SingleCourseForm;
