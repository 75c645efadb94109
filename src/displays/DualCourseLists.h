#pragma once
// The dual course screen as the displays that follow it read it (the dual course digital scoreboard, the
// announcer and the posting board): per course (1 left, 2 right), the next starter, who is on course longest,
// the finishers newest first, the course colour, and the rows of its six lists. ShowingDualCourse() gives it
// for the dual course screen's model registered in the screen registry; tests give their own.

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

class DualCourseLists {
public:
    virtual ~DualCourseLists() = default;
    // The screen's caption.
    virtual QString Caption() const = 0;
    // "Swap Left && Right" is checked: course 1 shows on the right.
    virtual bool SwapLeftRight() const = 0;
    // The start line's bib and its name cell.
    virtual QString NextStarterBib(int course) const = 0;
    virtual QString NextStarterName(int course) const = 0;
    // The competitor on course longest, empty when nobody is on course.
    virtual QString OldestOnCourseBib(int course) const = 0;
    virtual bool BibOnCourse(int course, const QString& bib) const = 0;
    // Finishers of the course, newest first.
    virtual QStringList FinishedBibs(int course) const = 0;
    // The colour and text colour of the course's start box.
    virtual QColor CourseColour(int course) const = 0;
    virtual QColor CourseTextColour(int course) const = 0;
    // The rows of a list (heading first) as the screen shows them: 1 start, 2 on course, 3 finished.
    virtual QList<QStringList> ListRows(int course, int list) const = 0;
    // The column widths the lists start from.
    virtual QList<int> ColumnWidths() const = 0;
};

class DualCourseModel;

// The lists of the dual course screen's model.
class DualCourseModelLists : public DualCourseLists {
public:
    explicit DualCourseModelLists(const DualCourseModel& model) : model(model) {}
    QString Caption() const override;
    bool SwapLeftRight() const override;
    QString NextStarterBib(int course) const override;
    QString NextStarterName(int course) const override;
    QString OldestOnCourseBib(int course) const override;
    bool BibOnCourse(int course, const QString& bib) const override;
    QStringList FinishedBibs(int course) const override;
    QColor CourseColour(int course) const override;
    QColor CourseTextColour(int course) const override;
    QList<QStringList> ListRows(int course, int list) const override;
    QList<int> ColumnWidths() const override;

private:
    const DualCourseModel& model;
};

// "Swap Left && Right" of the dual course screen's display menu is checked (the displays keep the mark).
bool& DualDisplaysSwapped();
