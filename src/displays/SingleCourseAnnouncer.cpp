/*
 * Shows large-type copies of four lists of the single course timing screen, with the time of day
 * and the minimum time label below them. Nothing is pushed from the timing side: a 100 ms timer
 * fetches the rows from the model and writes them into the grids. The window keeps no race data of
 * its own, so a missed tick is made good by the next one. Column widths are handled apart from the
 * contents, when the window is shown or resized.
 */
#include "displays/SingleCourseAnnouncer.h"

#include "displays/DisplaySources.h"
#include "displays/PublicDisplays.h"
#include "platform/Guard.h"
#include "race/Lib.h"
#include "timerinput/TimingScreen.h"
#include "timing/SingleCourseModel.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QTime>
#include <QVBoxLayout>

TSingleCourseAnnouncerForm* SingleCourseAnnouncerForm = nullptr;

namespace {
const char* Unit = "SingleCourseAnnouncer";
// One base width per column, in column order; they add up to 530 and go to AnnouncerColumnWidths
// together with the window's width.
const QList<int> DefaultWidths = {30, 50, 40, 40, 120, 10, 60, 60, 60, 60};
} // namespace

TSingleCourseAnnouncerForm::TSingleCourseAnnouncerForm(QWidget* parent)
    : TDisplayWindow(QStringLiteral("SingleCourseAnnouncerForm"), parent) {
    setWindowTitle(QStringLiteral("Single Course Timing - Announcer Screen"));
    auto* layout = new QVBoxLayout(this);
    // Builds one titled group with its grid. The stretch decides how spare height is shared: On
    // Course takes 3 parts, Finished and Leaders 2 each, Start none. The group itself is handed
    // back through out when the caller wants to keep it.
    const auto box = [this, layout](const QString& title, const QString& name, int rows, int stretch,
                                    QGroupBox** out = nullptr) {
        auto* group = new QGroupBox(title, this);
        auto* inner = new QVBoxLayout(group);
        QTableWidget* grid = DisplayGrid(group, name, SingleCourseColumns, rows, Qt::white, 19);
        QPalette p = grid->palette();
        p.setColor(QPalette::Text, Qt::black);
        grid->setPalette(p);
        grid->verticalHeader()->setDefaultSectionSize(24);
        inner->addWidget(grid);
        layout->addWidget(group, stretch);
        if (out)
            *out = group;
        return grid;
    };
    StartGrid = box(QStringLiteral("Start"), QStringLiteral("StartGrid"), 2, 0);
    StartGrid->setFixedHeight(52);
    OnCourseGrid = box(QStringLiteral("On Course"), QStringLiteral("OnCourseGrid"), 13, 3);
    FinishedGrid = box(QStringLiteral("Finished"), QStringLiteral("FinishedGrid"), 2, 2, &FinishedBox);
    LeadersGrid = box(QStringLiteral("Leaders"), QStringLiteral("LeadersGrid"), 11, 2);
    StatusPanel = new QLabel(this);
    StatusPanel->setObjectName(QStringLiteral("StatusPanel"));
    layout->addWidget(StatusPanel);
    // The copies run every 100 ms while the window shows, and not at all while it is hidden.
    AddTimer(100, [this] { Timer1Timer(); });
    resize(1000, 800);
}

// Clears the global pointer just when it refers to this window, so destroying another instance
// leaves it alone.
TSingleCourseAnnouncerForm::~TSingleCourseAnnouncerForm() {
    if (SingleCourseAnnouncerForm == this)
        SingleCourseAnnouncerForm = nullptr;
}

// The first row sets the column count, and an empty list shrinks the grid to 0 by 0. A row shorter
// than the first gives empty texts for its missing cells, because value(c) tolerates an index past
// the end.
void TSingleCourseAnnouncerForm::CopyAnnouncerGrid(QTableWidget* target, const QList<QStringList>& rows) {
    const int cols = rows.isEmpty() ? 0 : rows.first().size();
    if (target->columnCount() != cols)
        target->setColumnCount(cols);
    if (target->rowCount() != rows.size())
        target->setRowCount(rows.size());
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < cols; ++c)
            SetCellText(target, r, c, rows[r].value(c));
}

// Fills the grids at once, so the window does not wait for the first timer tick.
void TSingleCourseAnnouncerForm::DisplayShown() {
    FormResize();
    Timer1Timer();
}

void TSingleCourseAnnouncerForm::resizeEvent(QResizeEvent* event) {
    TDisplayWindow::resizeEvent(event);
    // Resize events can arrive before the window is visible; DisplayShown sets the widths then.
    if (isVisible())
        FormResize();
}

void TSingleCourseAnnouncerForm::FormResize() {
    const QList<int> widths = AnnouncerColumnWidths(DefaultWidths, width());
    for (QTableWidget* grid : {StartGrid, OnCourseGrid, FinishedGrid, LeadersGrid})
        for (int c = 0; c < widths.size() && c < grid->columnCount(); ++c)
            grid->setColumnWidth(c, widths[c]);
}

void TSingleCourseAnnouncerForm::Timer1Timer() {
    Guarded(Unit, __LINE__, [this] {
        TimingScreen* screen = TimingScreens::Get(TimingScreenKind::SingleCourse);
        const SingleCourseModel* model = SingleCourseModelOf(screen);
        // Without a single course model the grids and the status line keep what they showed last.
        if (!model)
            return;
        CopyAnnouncerGrid(StartGrid, SingleCourseListRows(*model, SingleCourseList::Start));
        CopyAnnouncerGrid(OnCourseGrid, SingleCourseListRows(*model, SingleCourseList::OnCourse));
        CopyAnnouncerGrid(FinishedGrid, SingleCourseListRows(*model, SingleCourseList::Finished));
        CopyAnnouncerGrid(LeadersGrid, SingleCourseListRows(*model, SingleCourseList::Leaders));
        SetLabelText(StatusPanel, QTime::fromMSecsSinceStartOfDay(NowMS()).toString(QStringLiteral("h:mm:ss ap")) +
                                      QStringLiteral("      ") + model->MinimumTimeLabel());
    });
}
