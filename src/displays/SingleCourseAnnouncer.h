#pragma once
// "Single Course Timing - Announcer Screen": large-type copies of the single course screen's start,
// on-course, finished and leaders lists, its status texts and caption.

#include "displays/DisplayWindow.h"

class QGroupBox;
class QStatusBar;

class TSingleCourseAnnouncerForm : public TDisplayWindow {
    Q_OBJECT
public:
    explicit TSingleCourseAnnouncerForm(QWidget* parent = nullptr);
    ~TSingleCourseAnnouncerForm() override;
    void Timer1Timer();
    void FormResize();
    // Makes the target a copy of the rows: counts set when they differ, then each changed cell.
    static void CopyAnnouncerGrid(QTableWidget* target, const QList<QStringList>& rows);

    QGroupBox* FinishedBox;
    QTableWidget* StartGrid;
    QTableWidget* OnCourseGrid;
    QTableWidget* FinishedGrid;
    QTableWidget* LeadersGrid;
    QLabel* StatusPanel;

protected:
    void DisplayShown() override;
    void resizeEvent(QResizeEvent* event) override;
};

extern TSingleCourseAnnouncerForm* SingleCourseAnnouncerForm;
