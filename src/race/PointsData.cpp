/*
 * Keeps one table of points texts for places 1..200 and turns it into numbers, default curves and
 * file lines. Each routine that writes the table also raises the generation count, so a reader
 * with kept results can tell they are stale. Bulk routines send one change notice at their end.
 */
#include "race/PointsData.h"

#include "platform/OneBased.h"
#include "race/Lib.h"
#include "race/RaceEvents.h"

#include <cmath>

namespace {

// Place 1 gives tan(1.2994) * 279 - 2, a little over 1000, so 1000; place 100 gives about 1.6, so
// 1. Place 101 would give -2, so callers must stop at 100.
qint32 DefaultPointsOfPlace(int place) {
    // Tan((101 - p) * 0.012994) * 279 - 2, cut toward zero, in extended precision.
    const long double factor = 0.012994L;
    const long double value = std::tan(static_cast<long double>(101 - place) * factor) * 279.0L - 2.0L;
    return qint32(std::trunc(value));
}

// Allocated on the first call and never freed, so the reference stays valid until the program
// ends; places 101..200 start with empty texts.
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

qint64 generation = 0;

} // namespace

QString PointsText(int place) {
    return Table()[place];
}

// Sends no notice, so a caller can set many places and then call NotifyPointsChanged once.
void SetPointsText(int place, const QString& text) {
    Table()[place] = text;
    ++generation;
}

qint32 PointsValue(int place) {
    return StrToIntSafe(Table()[place]);
}

void SetDefaultPoints() {
    ++generation;
    for (int p = 1; p <= 100; ++p)
        Table()[p] = QString::number(DefaultPointsOfPlace(p));
    NotifyPointsChanged();
}

void SetAllPointsZero() {
    ++generation;
    Table().fill(QStringLiteral("0"));
    NotifyPointsChanged();
}

void SetPointsFromAValue(int start) {
    ++generation;
    for (int p = 1; p <= PointsPlaces; ++p) {
        // A start of 3 gives 3, 2, 1 and then 0 for the rest.
        const int points = start - (p - 1);
        Table()[p] = QString::number(points >= 1 ? points : 0);
    }
    NotifyPointsChanged();
}

void NormalizePointsTexts() {
    ++generation;
    for (int p = 1; p <= PointsPlaces; ++p)
        Table()[p] = QString::number(StrToIntSafe(Table()[p]));
    NotifyPointsChanged();
}

qint64 PointsGeneration() {
    return generation;
}

QStringList PointsFileLines() {
    QStringList lines{QStringLiteral("<?xml version='1.0' ?>"), QStringLiteral("<GondrelPoints>")};
    for (int n = 1; n <= PointsPlaces; ++n) {
        const QString tag = "P" + QString::number(n);
        lines << "  <" + tag + ">" + Table()[n] + "</" + tag + ">";
    }
    lines << QStringLiteral("</GondrelPoints>");
    return lines;
}

bool ReadPointsFileLines(const QStringList& lines) {
    bool inRoot = false;
    bool rootSeen = false;
    for (const QString& raw : lines) {
        if (raw.contains(QLatin1Char('?')) || !raw.contains(QLatin1Char('<')))
            continue;
        // For a P5 line holding 640, close is 3, the tag is P5 and the value runs up to the next
        // opening bracket.
        const QString line = TrimText(raw);
        const int close = int(line.indexOf(QLatin1Char('>')));
        const QString tag = close < 0 ? line.mid(1) : line.mid(1, close - 1);
        QString value;
        if (close >= 0) {
            const int next = int(line.indexOf(QLatin1Char('<'), close + 1));
            value = next < 0 ? line.mid(close + 1) : line.mid(close + 1, next - close - 1);
        }
        if (!inRoot) {
            if (tag == QLatin1String("GondrelPoints"))
                inRoot = rootSeen = true;
            continue;
        }
        if (tag == QLatin1String("/GondrelPoints"))
            break;
        if (tag.startsWith(QLatin1Char('P'))) {
            const int n = StrToIntSafe(tag.mid(1));
            if (n >= 1 && n <= PointsPlaces)
                SetPointsText(n, value);
        }
    }
    // Without the root tag SetPointsText was never reached, so no notice is due.
    if (rootSeen)
        NotifyPointsChanged();
    return rootSeen;
}

void NotifyPointsChanged() {
    emit Events().PointsChanged();
}
