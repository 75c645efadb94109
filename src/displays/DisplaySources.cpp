/*
 * Finds the timing screens that are showing and turns their data into what the display windows
 * draw. A lookup starts at the TimingScreens registry and works out by dynamic casts whether the
 * screen itself or one of its children supplies the data. For the dual course, an adapter
 * translates the displays' 1-based course numbers into the model's 0-based sides and builds its
 * lists from the model when asked. The remaining functions derive a result's age and colour, a key
 * for noticing changes, and page labels.
 */
#include "displays/DisplaySources.h"

#include "displays/DualCourseLists.h"
#include "race/GeneralLib.h"
#include "race/GeneralLibResults.h"
#include "race/Lib.h"
#include "race/RaceHeader.h"
#include "timerinput/TimingScreen.h"
#include "timing/DualCourseModel.h"
#include "timing/SingleCourseModel.h"
#include "timing/TimingHost.h"

#include <QObject>
#include <memory>

SingleCourseModel* SingleCourseModelOf(TimingScreen* screen) {
    if (!screen)
        return nullptr;
    if (auto* model = dynamic_cast<SingleCourseModel*>(screen))
        return model;
    // A screen that is a window is searched among its direct children only; a model nested deeper
    // is not found.
    if (auto* object = dynamic_cast<QObject*>(screen))
        return object->findChild<SingleCourseModel*>(QString(), Qt::FindDirectChildrenOnly);
    return nullptr;
}

SingleCourseModel* ShowingSingleCourse() {
    TimingScreen* screen = TimingScreens::Get(TimingScreenKind::SingleCourse);
    return screen && screen->IsShowing() ? SingleCourseModelOf(screen) : nullptr;
}

// The sources are tried in order: the screen offering the lists itself, then a dual course model
// wrapped in the adapter, then the first child that offers the lists.
DualCourseLists* ShowingDualCourse() {
    TimingScreen* screen = TimingScreens::Get(TimingScreenKind::DualCourse);
    if (!screen || !screen->IsShowing())
        return nullptr;
    if (auto* lists = dynamic_cast<DualCourseLists*>(screen))
        return lists;
    // The screen's model: its lists are read through one adapter kept for the model last seen.
    if (auto* model = dynamic_cast<DualCourseModel*>(screen)) {
        // The adapter is owned here and replaced when another model turns up, which ends the life
        // of the one returned before. Callers should ask again rather than keep the pointer.
        static const DualCourseModel* seen = nullptr;
        static std::unique_ptr<DualCourseModelLists> lists;
        if (seen != model || !lists) {
            lists = std::make_unique<DualCourseModelLists>(*model);
            seen = model;
        }
        return lists.get();
    }
    if (auto* object = dynamic_cast<QObject*>(screen))
        for (QObject* child : object->children())
            if (auto* lists = dynamic_cast<DualCourseLists*>(child))
                return lists;
    return nullptr;
}

// Works in milliseconds of the day on the last run only. Without runs, 99999 half seconds is
// nearly 14 hours, which ResultAgeColour paints white.
qint64 ResultAgeHalfSeconds(const CompType& comp) {
    const int n = TimeEntryCount(comp);
    if (n == 0)
        return 99999;
    const TimeType& run = comp.Times[n - 1];
    // A finish at 23:59:50 (86390000) read at 00:00:05 (5000) gives -86385000; adding a day makes
    // it 15000, or 30 half seconds. Only differences beyond minus twelve hours count as a passed
    // midnight, so a slightly negative one stays negative.
    qint64 since = qint64(NowMS()) - (qint64(run.SystemStart) + EntryResultTime(run));
    if (since < -43200000)
        since += 86400000; // finished before midnight
    return since / 500;
}

// Red and green stay at FF while blue climbs by 0x11 every two half seconds: age 122 gives 0x11,
// age 148 gives 0xEE, and 150 is white.
quint32 ResultAgeColour(qint64 age) {
    if (age < 122)
        return 0x00FFFF;
    if (age < 150)
        return (quint32(0x11 * ((age - 120) / 2)) << 16) | 0xFFFF;
    return 0xFFFFFF;
}

// Useful only for comparing with an earlier key, as the value has no order. With the options
// unchanged, a different stamp gives a different key.
qint64 RaceResultsKey() {
    const RaceHeaderType& h = RaceHeader;
    const size_t options =
        qHashMulti(0, h.RaceTypeRadio, h.SingleCourseOptionsRadio, h.RanksByRunRadio, h.RankByClassRadio, h.GenderUsed,
                   h.DistanceUsed, h.TeamScoringCheckBox, h.TeamScoringMethodCombo, Race.NumComps);
    return LastChangeStamp ^ qint64(options);
}

// The total decides the form, so it does not change while paging: page 3 of 8 gives " Page 3 / 8",
// page 3 of 12 gives "Page 3/12".
QString DisplayPageLabel(int page, int pages) {
    if (pages < 10)
        return QStringLiteral(" Page ") + QString::number(page) + QStringLiteral(" / ") + QString::number(pages);
    return QStringLiteral("Page ") + QString::number(page) + u'/' + QString::number(pages);
}

// Returns a reference to the one shared flag, so callers can set it as well as read it;
// SwapLeftRight reports the same flag.
bool& DualDisplaysSwapped() {
    static bool swapped = false;
    return swapped;
}

QString DualCourseModelLists::Caption() const {
    return TimingHostRegistry::Get().MainCaption();
}

bool DualCourseModelLists::SwapLeftRight() const {
    return DualDisplaysSwapped();
}

// Course must be 1 or 2 here and in the methods below, since course - 1 indexes the sides
// unchecked.
QString DualCourseModelLists::NextStarterBib(int course) const {
    return model.Sides[course - 1].StartBibKeep;
}

// Takes the second cell of the starter's row; value() gives an empty text when the row is shorter.
QString DualCourseModelLists::NextStarterName(int course) const {
    return model.RowCells(DualList::Start, course - 1, NextStarterBib(course)).value(1);
}

QString DualCourseModelLists::OldestOnCourseBib(int course) const {
    return model.Sides[course - 1].OnCourse[7].Bib;
}

// Looks only at the odd on-course rows. An empty bib is refused, as it would otherwise match a row
// whose bib is empty.
bool DualCourseModelLists::BibOnCourse(int course, const QString& bib) const {
    for (int row : {1, 3, 5, 7})
        if (!bib.isEmpty() && model.Sides[course - 1].OnCourse[row].Bib == bib)
            return true;
    return false;
}

QStringList DualCourseModelLists::FinishedBibs(int course) const {
    return model.Sides[course - 1].Finished;
}

// A course name that is no known lane colour gives light grey.
QColor DualCourseModelLists::CourseColour(int course) const {
    const QColor named = NamedLaneColour(model.CourseName(course - 1));
    return named.isValid() ? named : QColor(0xF0, 0xF0, 0xF0);
}

QColor DualCourseModelLists::CourseTextColour(int course) const {
    const QString n = model.CourseName(course - 1).toUpper();
    return n == QStringLiteral("RED") || n == QStringLiteral("BLUE") || n == QStringLiteral("GREEN") ? Qt::white
                                                                                                     : Qt::black;
}

// List 2 is the on-course grid and has no heading row; list 1 is the headings and the next
// starter; any other number gives the headings and the finishers.
QList<QStringList> DualCourseModelLists::ListRows(int course, int list) const {
    const int side = course - 1;
    QList<QStringList> rows;
    if (list == 2) {
        for (int row = 0; row < DualOnCourseRows; ++row)
            rows << model.OnCourseCells(side, row);
    } else {
        rows << model.Headings(side);
        if (list == 1) {
            rows << model.RowCells(DualList::Start, side, model.Sides[side].StartBibKeep);
        } else {
            for (const QString& bib : model.Sides[side].Finished)
                rows << model.RowCells(DualList::Finished, side, bib);
            // With no finishers one row of blank cells still follows the headings.
            if (model.Sides[side].Finished.isEmpty())
                rows << QStringList(model.ColumnCount());
        }
    }
    // Short rows are padded so that a reader may index every column; longer rows are not cut.
    for (QStringList& row : rows)
        while (row.size() < model.ColumnCount())
            row << QString();
    return rows;
}

QList<int> DualCourseModelLists::ColumnWidths() const {
    const QVector<int> widths = model.DefaultColWidths();
    return QList<int>(widths.begin(), widths.end());
}
