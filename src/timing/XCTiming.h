#pragma once
// "Cross Country Timing": the window of the XC model. The start and finish groups show their queue, bib box,
// buttons and done list; the leaders with their class choice, the canoe-slalom penalty buttons and the
// scoreboard options sit beside them. The window polls the impulse queue every 200 ms through the model and
// refreshes the leaders every 2 s.
//
// The window is an install door (InstallHost): the custom reports put their menu behind "CustomReportButton"
// (the window's "CustomReportPopup" is theirs to fill and show), and the custom scoreboard makes the page
// "CustomSBRadio" (its radios "CustomSBCompetitor" and "CustomSBLeaders") choose its display.

#include "platform/WindowInstallHost.h"
#include "timing/TimingFormParts.h"
#include "timing/XCTimingModel.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTimer;
class TStringGrid;

class TXCTimingForm : public QWidget, public WindowInstallHost, public TimingFormView {
    Q_OBJECT
public:
    explicit TXCTimingForm(QWidget* parent = nullptr);
    ~TXCTimingForm() override;

    XCTimingModel& Model() { return *model; }
    void SetModel(XCTimingModel* replacement);

    // ---- TimingScreenView (showing, bringing up: TimingFormView) ----
    void PausePoll() override;
    void ResumePoll() override;

    // ---- Handlers ----
    void FormShow();
    void Timer1Timer();
    void Timer2Timer();
    void StartBibEditExit();
    void FinishBibEditExit();
    void StartInsertBottomButtonClick();
    void FinishInsertBottomButtonClick();
    void LoadAllButtonClick();
    void EditCompetitorFromGrid(TStringGrid* grid, int column);
    bool KeyDown(QKeyEvent* event);
    void DrawAll();

    // ---- Controls ----
    QTimer* Timer1;
    QTimer* Timer2;
    TStringGrid* StartQueueGrid;
    TStringGrid* FinishQueueGrid;
    TStringGrid* StartDoneGrid;
    TStringGrid* FinishDoneGrid;
    TStringGrid* LeadersGrid;
    QComboBox* ClassCombo;
    QLineEdit* StartBibEdit;
    QLineEdit* FinishBibEdit;
    QLabel* StartBibLabel;
    QLabel* FinishBibLabel;
    QPushButton* PracticeStartButton;
    QPushButton* PracticeFinishButton;
    QPushButton* StartRemoveTop;
    QPushButton* StartRemoveBottom;
    QPushButton* UndoStartButton;
    QPushButton* StartDupButton;
    QPushButton* StartDupPlusButton;
    QPushButton* StartInsertBottomButton;
    QPushButton* FalseStartButton;
    QPushButton* FinishRemoveTop;
    QPushButton* FinishRemoveBottom;
    QPushButton* UndoFinishButton;
    QPushButton* FinishDupButton;
    QPushButton* FinishDupPlusButton;
    QPushButton* FinishInsertBottomButton;
    QPushButton* FalseFinishButton;
    QGroupBox* CanoeSlalomPanel;
    QLabel* CanoeSlalomBibLabel;
    QLabel* CanoeSlalomPenaltyLabel;
    QPushButton* CanoeSlalomPlus2Button;
    QPushButton* CanoeSlalomPlus50Button;
    QPushButton* CanoeSlalomMinus2Button;
    QPushButton* CanoeSlalomMinus50Button;
    QPushButton* LoadAllButton;
    QPushButton* TimingLobButton;
    QPushButton* CustomReportButton;
    QMenu* CustomReportPopup;
    QPushButton* NotesButton;
    QPushButton* CloseButton;
    QCheckBox* SBCountCheckBox;
    QCheckBox* SBStopOnIntermediateCheckBox;
    QRadioButton* CustomSBCompetitor;
    QRadioButton* CustomSBLeaders;
    QStatusBar* StatusBar;
    QLabel* StatusPanel1;
    QLabel* StatusPanel2;
    QLabel* StatusPanel3;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    template <typename F> void Handle(int line, F&& body);
    void BuildControls();
    void SetActiveBibLabel(bool start);
    void ButtonAction(QPushButton* button, std::function<void()> action);
    XCTimingModel* model = nullptr;
    bool inTick = false;
};

extern TXCTimingForm* XCTimingForm;
