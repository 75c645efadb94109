/*
 * Converts between the stored values of a run and what its edit fields show. Times are whole
 * milliseconds, and an interval whose ends are unreadable or out of order becomes an empty text
 * instead of a negative time. The functions keep no changing state of their own; the two entry
 * functions edit the caller's time list in place.
 */
#include "mainwindow/RunEdit.h"

#include "race/Lib.h"

#include <limits>

int StatusToStatusItem(qint32 status) {
    switch (status) {
    case StatusDNS:
        return 0;
    case StatusFinished:
        return 1;
    case StatusDNF:
        return 2;
    case StatusDSQ:
        return 3;
    default:
        return -1;
    }
}

qint32 StatusItemToStatus(int item) {
    switch (item) {
    case 0:
        return StatusDNS;
    case 1:
        return StatusFinished;
    case 2:
        return StatusDNF;
    case 3:
        return StatusDSQ;
    default:
        return StatusNone;
    }
}

void InsertTimeEntry(TimeArrayType& times, int r) {
    // Positions count from 1; size + 1 is allowed and appends.
    if (r < 1 || r > times.size() + 1)
        return;
    times.insert(r - 1, TimeType());
}

void DeleteTimeEntry(TimeArrayType& times, int r) {
    if (r < 1 || r > times.size())
        return;
    times.remove(r - 1);
}

QString TimeFieldText(qint32 ms) {
    return ms == 0 ? QString() : TrimText(MSToTimeText(ms, 12, 3));
}

QString ElapsedFieldText(qint32 start, qint32 finish) {
    if (start >= finish)
        return QString();
    // Cuts to hundredths without rounding, in 64 bits so that a negative start can't overflow:
    // 1000 to 13456 gives 12456, then 12450.
    qint64 elapsed = (qint64(finish) - start) / 10 * 10;
    if (elapsed > std::numeric_limits<qint32>::max())
        return QString();
    return TrimText(MSToTimeText(qint32(elapsed), 12, 2));
}

QString IntervalText(const QString& a, const QString& b) {
    QString ta = a, tb = b;
    qint32 msA = 0, msB = 0;
    if (!TimeTextToMS(ta, msA, true) || !TimeTextToMS(tb, msB, true) || msB <= msA)
        return QString();
    return MSToTimeText(msB - msA, 12, 3);
}

QStringList IntermediateDisplays(bool xc, int numIntermediates, const QString& start, const QStringList& ints,
                                 const QString& finish) {
    QStringList displays(11);
    auto field = [&](int n) { return ints.value(n - 1); };
    if (!xc) {
        for (int n = 1; n <= 6; ++n)
            displays[n - 1] = IntervalText(start, field(n));
        return displays;
    }
    displays[0] = IntervalText(start, field(1));
    displays[1] = numIntermediates == 1 ? IntervalText(field(1), finish) : IntervalText(field(1), field(2));
    // Entry n holds the leg from intermediate n to the next one, and the last leg runs to the
    // finish: with 3 intermediates, entry 2 is 2 to 3 and entry 3 is 3 to finish.
    for (int n = 2; n <= 10; ++n) {
        if (numIntermediates < n || TrimText(field(n)).isEmpty())
            continue;
        displays[n] = n == numIntermediates ? IntervalText(field(n), finish) : IntervalText(field(n), field(n + 1));
    }
    return displays;
}

bool ResultTextAccepted(const QString& text, bool showMessages) {
    const QString t = UpperCaseAscii(TrimText(text));
    static const QStringList codes = {"DNF", "F", "DNS", "S", "DSQ", "Q", "NONE", "DQ", "DF"};
    if (t.isEmpty() || codes.contains(t))
        return true;
    QString copy = t;
    qint32 ms = 0;
    return TimeTextToMS(copy, ms, showMessages);
}

qint32 PenaltySecondsFromText(const QString& text) {
    const qint64 seconds = StrToInt64Safe(TrimText(text));
    if (seconds <= 0)
        return 0;
    // Caps at 2147483 seconds, so the value times 1000 still fits in 32 bits.
    return qint32(qMin<qint64>(seconds, std::numeric_limits<qint32>::max() / 1000));
}
