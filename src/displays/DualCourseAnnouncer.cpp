/*
 * Mirrors the six lists of the dual course screen into six grids, three for each course. The
 * constructor builds the boxes and grids once; after that a timer calls Timer1Timer, which copies
 * the rows and calls FormResize when the number of columns changes. FormResize fits the column
 * widths to the window and takes over the course colours. Both ask ShowingDualCourse at each call
 * and leave the window as it is when that returns null.
 */
#include "displays/DualCourseAnnouncer.h"

#include "displays/DisplaySources.h"
#include "displays/DualCourseLists.h"
#include "displays/PublicDisplays.h"
#include "displays/SingleCourseAnnouncer.h"
#include "platform/Guard.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

TDualCourseAnnouncerForm* DualCourseAnnouncerForm = nullptr;

namespace {
const char* Unit = "DualCourseAnnouncer";
}

TDualCourseAnnouncerForm::TDualCourseAnnouncerForm(QWidget* parent)
    : TDisplayWindow(QStringLiteral("DualCourseAnnouncerForm"), parent) {
    setWindowTitle(QStringLiteral("Dual Course Timing - Announcer Screen"));
    auto* layout = new QHBoxLayout(this);
    const char* sides[2] = {"Left", "Right"};
    const char* lists[3] = {"Start", "OnCourse", "Finished"};
    const char* titles[3] = {"Start", "On Course", "Finished"};
    for (int c = 0; c < 2; ++c) {
        auto* panel = new QWidget(this);
        auto* column = new QVBoxLayout(panel);
        if (c == 0)
            LeftPanel = panel;
        for (int l = 0; l < 3; ++l) {
            const QString name = QString::fromLatin1(sides[c]) + QString::fromLatin1(lists[l]);
            Boxes[c][l] = new QGroupBox(QString::fromLatin1(titles[l]), panel);
            Boxes[c][l]->setObjectName(name + "Box");
            Boxes[c][l]->setAutoFillBackground(true);
            auto* inner = new QVBoxLayout(Boxes[c][l]);
            Grids[c][l] = DisplayGrid(Boxes[c][l], name + "Grid", 1, 1, Qt::white, 13);
            QPalette p = Grids[c][l]->palette();
            p.setColor(QPalette::Text, Qt::black);
            Grids[c][l]->setPalette(p);
            Grids[c][l]->verticalHeader()->setDefaultSectionSize(18);
            inner->addWidget(Grids[c][l]);
            // The start list gets one part of the height, the other two lists three parts each.
            column->addWidget(Boxes[c][l], l == 0 ? 1 : 3);
        }
        layout->addWidget(panel, 1);
    }
    AddTimer(100, [this] { Timer1Timer(); });
    resize(1200, 700);
}

TDualCourseAnnouncerForm::~TDualCourseAnnouncerForm() {
    // Covers deletion by the parent widget: the global turns null, so a later delete in
    // UninstallDisplays does nothing.
    if (DualCourseAnnouncerForm == this)
        DualCourseAnnouncerForm = nullptr;
}

void TDualCourseAnnouncerForm::DisplayShown() {
    // Zero makes the following Timer1Timer see a changed column count, provided the start list has
    // a heading, and call FormResize, which resizeEvent skips while the window is hidden.
    previousNumColumns = 0;
    Timer1Timer();
}

void TDualCourseAnnouncerForm::resizeEvent(QResizeEvent* event) {
    TDisplayWindow::resizeEvent(event);
    if (isVisible())
        FormResize();
}

void TDualCourseAnnouncerForm::FormResize() {
    DualCourseLists* dual = ShowingDualCourse();
    if (!dual)
        return;
    // The window's width beyond 800 pixels, half to each side, spread over the columns from column 1.
    const int w = (width() - 800) / 2;
    // At a width of 1200, w is 200, so the left panel gets at least 596 and 230 is handed to the
    // column widths. Below 800, w is negative, and qMax keeps the minimum width from going below
    // zero.
    LeftPanel->setMinimumWidth(qMax(0, w + 396));
    const QList<int> widths = AnnouncerColumnWidths(dual->ColumnWidths(), 0, 0, 1, w + 30);
    for (int c = 0; c < 2; ++c)
        for (int l = 0; l < 3; ++l) {
            QTableWidget* grid = Grids[c][l];
            for (int col = 0; col < widths.size() && col < grid->columnCount(); ++col)
                grid->setColumnWidth(col, widths[col]);
            QPalette p = Boxes[c][l]->palette();
            if (p.color(QPalette::Window) != dual->CourseColour(c + 1) ||
                p.color(QPalette::WindowText) != dual->CourseTextColour(c + 1)) {
                p.setColor(QPalette::Window, dual->CourseColour(c + 1));
                p.setColor(QPalette::WindowText, dual->CourseTextColour(c + 1));
                Boxes[c][l]->setPalette(p);
            }
        }
}

void TDualCourseAnnouncerForm::Timer1Timer() {
    Guarded(Unit, __LINE__, [this] {
        DualCourseLists* dual = ShowingDualCourse();
        if (!dual)
            return;
        const QList<QStringList> start = dual->ListRows(1, 1);
        // The heading row of the left start list stands for the column count of all six grids.
        const int columns = start.isEmpty() ? 0 : int(start.first().size());
        for (int c = 0; c < 2; ++c)
            for (int l = 0; l < 3; ++l)
                TSingleCourseAnnouncerForm::CopyAnnouncerGrid(Grids[c][l], dual->ListRows(c + 1, l + 1));
        // Comes after the copy, because FormResize sets widths just for columns the grids already
        // have.
        if (columns != previousNumColumns) {
            previousNumColumns = columns;
            FormResize();
        }
        const QString caption = dual->Caption();
        if (!caption.isEmpty() && windowTitle() != caption)
            setWindowTitle(caption);
    });
}
