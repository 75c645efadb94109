#include "displays/DisplaySources.h"

#include "race/GeneralLib.h"
#include "race/GeneralLibResults.h"
#include "race/Lib.h"
#include "race/RaceHeader.h"
#include "timerinput/TimingScreen.h"
#include "timing/DualCourseLists.h"
#include "timing/SingleCourseModel.h"

#include <QObject>

SingleCourseModel* SingleCourseModelOf(TimingScreen* screen) {
    if (!screen)
        return nullptr;
    if (auto* model = dynamic_cast<SingleCourseModel*>(screen))
        return model;
    if (auto* object = dynamic_cast<QObject*>(screen))
        return object->findChild<SingleCourseModel*>(QString(), Qt::FindDirectChildrenOnly);
    return nullptr;
}

SingleCourseModel* ShowingSingleCourse() {
    TimingScreen* screen = TimingScreens::Get(TimingScreenKind::SingleCourse);
    return screen && screen->IsShowing() ? SingleCourseModelOf(screen) : nullptr;
}

DualCourseLists* ShowingDualCourse() {
    TimingScreen* screen = TimingScreens::Get(TimingScreenKind::DualCourse);
    if (!screen || !screen->IsShowing())
        return nullptr;
    if (auto* lists = dynamic_cast<DualCourseLists*>(screen))
        return lists;
    if (auto* object = dynamic_cast<QObject*>(screen))
        for (QObject* child : object->children())
            if (auto* lists = dynamic_cast<DualCourseLists*>(child))
                return lists;
    return nullptr;
}

qint64 ResultAgeHalfSeconds(const CompType& comp) {
    const int n = TimeEntryCount(comp);
    if (n == 0)
        return 99999;
    const TimeType& run = comp.Times[n - 1];
    qint64 since = qint64(NowMS()) - (qint64(run.SystemStart) + EntryResultTime(run));
    if (since < -43200000)
        since += 86400000; // finished before midnight
    return since / 500;
}

quint32 ResultAgeColour(qint64 age) {
    if (age < 122)
        return 0x00FFFF;
    if (age < 150)
        return (quint32(0x11 * ((age - 120) / 2)) << 16) | 0xFFFF;
    return 0xFFFFFF;
}

qint64 RaceResultsKey() {
    const RaceHeaderType& h = RaceHeader;
    const size_t options =
        qHashMulti(0, h.RaceTypeRadio, h.SingleCourseOptionsRadio, h.RanksByRunRadio, h.RankByClassRadio, h.GenderUsed,
                   h.DistanceUsed, h.TeamScoringCheckBox, h.TeamScoringMethodCombo, Race.NumComps);
    return LastChangeStamp ^ qint64(options);
}

QString DisplayPageLabel(int page, int pages) {
    if (pages < 10)
        return QStringLiteral(" Page ") + QString::number(page) + QStringLiteral(" / ") + QString::number(pages);
    return QStringLiteral("Page ") + QString::number(page) + u'/' + QString::number(pages);
}
