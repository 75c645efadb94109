#pragma once
// The timing screens as the display windows read them: the single course screen's model, and the dual course
// screen through the lists it offers the displays, each only while that screen shows. Times of day and the
// age of a result in half seconds, as the displays colour recent results.

#include <QString>
#include <QtGlobal>

class SingleCourseModel;
class DualCourseLists;
class TimingScreen;
struct CompType;

// The single course model behind a registered screen (the model itself, or the model the screen's window
// holds), or null.
SingleCourseModel* SingleCourseModelOf(TimingScreen* screen);
// The single course screen's model while the screen shows, else null.
SingleCourseModel* ShowingSingleCourse();
// The dual course screen's lists while the screen shows, else null.
DualCourseLists* ShowingDualCourse();

// Half seconds since the competitor's last run finished (or started, while it has no result); large without
// runs. Across midnight the time of day wraps.
qint64 ResultAgeHalfSeconds(const CompType& comp);
// The text colour of a result of that age, as 0xBBGGRR: yellow up to 61 s, fading to white by 75 s.
quint32 ResultAgeColour(qint64 ageHalfSeconds);
// Changes whenever a result, a place or the list may have changed: the change stamp of the competitors and the
// header options that decide places. Displays keep their orders and places while it stays the same.
qint64 RaceResultsKey();
// " Page p / n" below ten pages, "Page p/n" from ten on.
QString DisplayPageLabel(int page, int pages);
