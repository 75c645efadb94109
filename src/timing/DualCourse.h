#pragma once
// "Dual Course Timing": the window of the dual course model. Each side (left course 1, right course 2) shows
// its start line, its on-course list and its finished list; the DNF list is shared. The lanes, the poll and the
// actions both dual screens have are TDualLanesForm's; this window adds the class and team columns, the
// Daktronics buttons and the live-results message.

#include "timing/DualCourseModel.h"
#include "timing/DualLanes.h"

class TDualCourseForm : public TDualLanesForm {
    Q_OBJECT
public:
    explicit TDualCourseForm(QWidget* parent = nullptr);
    ~TDualCourseForm() override;

    DualCourseModel& Model() { return *model; }
    // Tests: a model of their own (the form takes ownership).
    void SetModel(DualCourseModel* replacement);

    // ---- Handlers ----
    void FormShow() override;
    void DakFreezeButtonClick();
    void ShowColumnsClick();
    // A click menu over this screen stops its poll timer; the focus goes back to the start line after it.
    void PausePoll() override;
    void ResumePoll() override;

    // ---- Controls ----
    QLabel* StatusPanel3;
    QPushButton* BVMessageButton;
    QPushButton* DakControlButton;
    QPushButton* DakFreezeButton;
    QPushButton* LeadersToDakButton;
    QCheckBox* ShowClassCheckbox;
    QCheckBox* ShowTeamCheckbox;

protected:
    // The live results' message button follows the race's registration there.
    void EverySecond() override;
    QVector<int> DefaultColWidths() const override { return model->DefaultColWidths(); }
    // The start grids and the on-course grids take the heights; the boxes follow them.
    void SizeLaneBoxes(bool large, int rowHeight) override;
    // The right course asks with an information dialog, the left with a confirmation.
    TMsgDlgType UndoDNFQuestionType(const QString& sideCode) const override {
        return sideCode == QStringLiteral("R") ? mtInformation : mtConfirmation;
    }

private:
    void BuildControls();
    DualCourseModel* model = nullptr;
};

extern TDualCourseForm* DualCourseForm;
