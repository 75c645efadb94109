#pragma once
// "Dual "rolling" Drag Race Timing": the window of the drag race model. Each lane (left course 1, right course 2)
// shows its start line, its on-course list and its finished list with the start speed, the E.T. and the finish
// speed; the DNF list is shared. The lanes, the poll and the actions both dual screens have are TDualLanesForm's;
// this window adds the copies of the pair result to print.

#include "timing/DualDragCourseModel.h"
#include "timing/DualLanes.h"

class QRadioButton;

class TDualDragCourseForm : public TDualLanesForm {
    Q_OBJECT
public:
    explicit TDualDragCourseForm(QWidget* parent = nullptr);
    ~TDualDragCourseForm() override;

    DualDragCourseModel& Model() { return *model; }
    // Tests: a model of their own (the form takes ownership).
    void SetModel(DualDragCourseModel* replacement);

    // ---- Handlers ----
    void FormShow() override;

    // ---- Controls ----
    OneBased<DualSideControls, 2, 0>& Lane = Side;
    QAction* SwapLeftRight1;
    QGroupBox* PrintingRadioGroup;
    QRadioButton* OneCopyRadio;
    QRadioButton* TwoCopiesRadio;

protected:
    QVector<int> DefaultColWidths() const override { return DualDragCourseModel::DefaultColWidths(); }
    // The start and on-course boxes take the heights, and the start grids.
    void SizeLaneBoxes(bool large, int rowHeight) override;

private:
    void BuildControls();
    DualDragCourseModel* model = nullptr;
};

extern TDualDragCourseForm* DualDragCourseForm;
