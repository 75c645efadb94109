#pragma once
// "Dual Course Timing - Announcer Screen": large-type copies of the dual course screen's six lists, left and
// right, in the colours of the screen's course boxes.

#include "displays/DisplayWindow.h"

class QGroupBox;

class TDualCourseAnnouncerForm : public TDisplayWindow {
    Q_OBJECT
public:
    explicit TDualCourseAnnouncerForm(QWidget* parent = nullptr);
    ~TDualCourseAnnouncerForm() override;
    void Timer1Timer();
    void FormResize();

    // [course - 1][list - 1]: start, on course, finished.
    QGroupBox* Boxes[2][3];
    QTableWidget* Grids[2][3];
    QWidget* LeftPanel;
    int previousNumColumns = 0;

protected:
    void DisplayShown() override;
    void resizeEvent(QResizeEvent* event) override;
};

extern TDualCourseAnnouncerForm* DualCourseAnnouncerForm;
