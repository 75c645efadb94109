#pragma once
// What the dual course screen offers the displays that follow it (the dual course digital scoreboard and the
// announcer): per course (1 left, 2 right), the next starter, who is on course longest, the finishers newest
// first, the course colour, and the rows of its six lists. The dual course screen's model implements it next
// to TimingScreen; the displays find it through the screen registry.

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
