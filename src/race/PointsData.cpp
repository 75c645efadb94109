#include "race/PointsData.h"

#include "platform/OneBased.h"
#include "race/Lib.h"
#include "race/RaceEvents.h"

#include <cmath>

namespace {

qint32 DefaultPointsOfPlace(int place) {
    // Tan((101 - p) * 0.012994) * 279 - 2, cut toward zero, in extended precision.
    const long double factor = 0.012994L;
    const long double value = std::tan(static_cast<long double>(101 - place) * factor) * 279.0L - 2.0L;
    return qint32(std::trunc(value));
}

OneBased<QString, PointsPlaces>& Table() {
    // The table starts as the points window leaves it when it is created: the default points.
    static OneBased<QString, PointsPlaces>& table = []() -> OneBased<QString, PointsPlaces>& {
        auto* t = new OneBased<QString, PointsPlaces>;
        for (int p = 1; p <= 100; ++p)
            (*t)[p] = QString::number(DefaultPointsOfPlace(p));
        return *t;
    }();
    return table;
}

} // namespace

QString PointsText(int place) {
    return Table()[place];
}

void SetPointsText(int place, const QString& text) {
    Table()[place] = text;
}

qint32 PointsValue(int place) {
    return StrToIntSafe(Table()[place]);
}

void SetDefaultPoints() {
    for (int p = 1; p <= 100; ++p)
        Table()[p] = QString::number(DefaultPointsOfPlace(p));
    NotifyPointsChanged();
}

void SetAllPointsZero() {
    Table().fill(QStringLiteral("0"));
    NotifyPointsChanged();
}

void SetPointsFromAValue(int start) {
    for (int p = 1; p <= PointsPlaces; ++p) {
        const int points = start - (p - 1);
        Table()[p] = QString::number(points >= 1 ? points : 0);
    }
    NotifyPointsChanged();
}

void NotifyPointsChanged() {
    emit Events().PointsChanged();
}
