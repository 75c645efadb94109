/*
 * Declares the Qt window that sits over a DifferentialShortModel. The finish times, the queue and
 * the decided pairs belong to the model, while the window holds the widgets, two timers and a
 * pointer to the model. That pointer can be exchanged through SetModel, so race state should not
 * be kept in the widgets alone.
 */
#pragma once
// "Differential": the window of the differential model. The pair on course with its bib boxes, DNF and false
// finish buttons, the two next pairs, the decided pairs and the Daktronics controls.

#include "timing/DifferentialShortModel.h"
#include "timing/TimingFormParts.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTimer;
class TStringGrid;

// One set of widgets per lane. The pointers start null, so they can be used only after the
// controls have been created.
struct DiffLaneControls {
    QLabel* LaneLabel = nullptr;
    QLineEdit* BibEdit = nullptr;
    QLabel* BibLabel = nullptr;
    QLabel* CompLabel = nullptr;
    QLabel* TimeLabel = nullptr;
    QPushButton* DNFButton = nullptr;
    QPushButton* FalseFinishButton = nullptr;
    QLineEdit* Next1BibEdit = nullptr;
    QLabel* CompNext1Label = nullptr;
    QLineEdit* Next2BibEdit = nullptr;
    QLabel* CompNext2Label = nullptr;
    QLabel* DakLabel = nullptr;
};

class TDifferentialShortForm : public QWidget, public TimingFormView {
    Q_OBJECT
public:
    explicit TDifferentialShortForm(QWidget* parent = nullptr);
    ~TDifferentialShortForm() override;

    // Dereferences the pointer without a test. It starts null, so a model must be set before the
    // first call.
    DifferentialShortModel& Model() { return *model; }
    void SetModel(DifferentialShortModel* replacement);

    void FormShow();
    void DifferentialTimerTimer();
    void DrawAll();

    // Unlike the lane controls, the pointers from here on have no initial value and must be
    // assigned before they are read.
    QTimer* DifferentialTimer;
    QTimer* DakTimer;
    DiffLaneControls Lane[2];
    QLabel* ReadyLabel;
    QLabel* Next1Label;
    QLabel* Next2Label;
    QLabel* PressEnterLabel;
    TStringGrid* FinishedGrid;
    QComboBox* DisplayTimeCombo;
    QCheckBox* DakSendCheckBox;
    QPushButton* ClearBoardsButton;
    QPushButton* DakClearTimeButton;
    QPushButton* DakControlButton;
    QPushButton* TimingLogButton;
    QPushButton* NotesButton;
    QPushButton* CloseButton;
    QStatusBar* StatusBar;
    QLabel* StatusPanel1;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void FocusBack();
    DifferentialShortModel* model = nullptr;
    int ActiveCourse = 1;
};

extern TDifferentialShortForm* DifferentialShortForm;
