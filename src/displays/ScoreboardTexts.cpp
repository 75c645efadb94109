/*
 * Builds the character frames that each scoreboard type expects for results, running times, bibs,
 * names and blank boards. Times arrive in milliseconds, ResultParts or RunningParts splits them,
 * and the small helpers turn the parts into fixed-width fields that a switch on the context's type
 * joins into a frame. Where a layout needs more than the bib, the competitor is looked up in the
 * global Race. Nothing is sent from here and no state is kept between calls: the caller gets the
 * strings, and an empty one carries no text for the board. The result, running and blank layouts
 * of a type share their columns, so a change to one usually has to be made in the others.
 */
#include "displays/ScoreboardTexts.h"

#include "displays/Microgate.h"
#include "race/GeneralLib.h"
#include "race/GeneralLibResults.h"
#include "race/Lib.h"

#include <algorithm>

namespace {
// NUL is a string of size one, not an empty one; the frames of types 5 and 6 need it at both ends.
const QString NUL(QChar(0x00)), STX(QChar(0x02)), TAB(QChar(0x09)), LF(QChar(0x0A)), CR(QChar(0x0D));

QString w(qint64 n, int width) {
    return IntToStrWidth(n, width);
}
QString z(qint64 n, int width) {
    return IntToStrZeroPad(n, width);
}
QString b(qint64 n, int width) {
    return IntToStrOrBlank(n, width);
}
QString sp(int n) {
    return Spaces(n);
}
// The position counts from 0. A position past the end gives a blank, which keeps the frame's width
// and avoids reading outside the string.
QString Ch(const QString& text, int pos) {
    return pos < text.size() ? QString(text.at(pos)) : QString(" ");
}

// The layouts below treat a value of 0 as no bib number.
int BibNum(const QString& bib) {
    return StrToIntSafe(bib);
}
QString B3(const QString& bib) {
    return b(BibNum(bib), 3);
}

// comp points into Race.Comp and is not owned. It is null when the bib is unknown, and index means
// something only when comp is set, so callers test comp first.
struct Found {
    const CompType* comp = nullptr;
    int index = 0;
};
Found Find(const QString& bib) {
    Found f;
    if (FindCompetitor(bib, f.index))
        f.comp = &Race.Comp[f.index];
    return f;
}

// The running time's minutes (or hundreds of seconds in a canoe-slalom race) and seconds.
TimeParts RunningParts(qint32 e, bool canoe) {
    TimeParts p;
    // There is no hour part, so long times stay in M: 3725000 ms gives M = 62 and S = 5. In a
    // canoe-slalom race 125000 ms gives M = 1 and S = 25, which reads as 125 seconds. The fraction
    // is dropped.
    const int unit = canoe ? 100000 : 60000;
    p.M = e / unit;
    p.S = (e % unit) / 1000;
    return p;
}

// The match is exact, "Red" with a capital; every other name or course number gives "b".
QString CourseLetter(const ScoreboardContext& ctx, int course) {
    if ((course == 1 && ctx.Course1Edit == QLatin1String("Red")) ||
        (course == 2 && ctx.Course2Edit == QLatin1String("Red")))
        return QStringLiteral("r");
    return QStringLiteral("b");
}

// The frequent "mm:ss" layouts: M = 0 gives pad + ":" + S w2, else M in mw + ":" + S z2.
QString MinSec(const TimeParts& p, const QString& zeroMinutes, int mw) {
    // The colon keeps its column only if zeroMinutes is mw characters long. With two blanks and mw
    // = 2, seven seconds give "  : 7" and 2:07 gives " 2:07".
    return p.M == 0 ? zeroMinutes + ":" + w(p.S, 2) : w(p.M, mw) + ":" + z(p.S, 2);
}

QString TagHeuerZeros(QString text, std::initializer_list<int> positions) {
    // The given 1-based positions turn from "0" into "?" from the left while they are "0".
    for (int pos : positions) {
        if (text.at(pos - 1) != QLatin1Char('0'))
            break;
        text[pos - 1] = QLatin1Char('?');
    }
    return text;
}

// The board takes the digits last first: 1:23.45 arrives as "123450" and leaves as "054321". Ten
// minutes or more make seven digits, and any length but six gives the zeros that BlankTexts also
// sends.
QString Reverse6(const QString& digits) {
    if (digits.size() != 6)
        return QStringLiteral("000000");
    QString r = digits;
    std::reverse(r.begin(), r.end());
    return r;
}

// Fills four columns with a gap after the first digit: 123 becomes "1 23", and no bib becomes four
// blanks.
QString Phoenix10Bib(const QString& bib) {
    if (BibNum(bib) == 0)
        return sp(4);
    const QString t = w(BibNum(bib), 3);
    return t.left(1) + " " + t.right(2);
}

// Five columns in both cases, with no colon while there are no minutes. The dot and two more
// characters added by the callers make up the line of eight.
QString Infomaster8(const TimeParts& p) {
    return p.M == 0 ? sp(3) + w(p.S, 2) : w(p.M, 2) + ":" + z(p.S, 2);
}

// An unknown bib still fills the eight columns, so the third line of the board is overwritten.
QString LastNameOr8(const Found& f) {
    return f.comp ? PadRight(f.comp->LastName, 8) : sp(8);
}
} // namespace

// The row index is the type number that the switches here and in the test pattern use, so a row
// can't be moved or inserted without changing their cases. A number out of range is clamped to the
// nearest end, so -1 gives "none". The table is static, so the reference stays valid.
const ScoreboardTypeInfo& ScoreboardType(int type) {
    static const ScoreboardTypeInfo rows[ScoreboardTypeCount] = {
        {"none", 1, {}},
        {"TAG Heuer 502/503/505", 1, {1200, 2400, 9600}},
        {"ALGE", 1, {2400, 9600}},
        {"Tarnwick", 1, {1200, 2400, 9600}},
        {"Two x Tarnwick", 2, {1200, 2400, 9600}},
        {"Southern Cross", 1, {1200, 2400}},
        {"2 x Southern Cross", 2, {1200, 2400}},
        {"TAG Heuer CP705's Alge Output", 1, {1200, 2400, 9600}},
        {"TAG HL 990 (mode 801)", 1, {9600}},
        {"Dual ALGE (chan. 2/4)", 2, {2400, 9600}},
        {"Phoenix A", 2, {2400, 9600}},
        {"--option not used--", 1, {9600}},
        {"Electronumerics", 1, {1200}},
        {"TAG Heuer mode \"000\"", 1, {9600}},
        {"Phoenix C", 2, {1200, 2400}},
        {"RaceAmerica / Chronomix", 1, {9600}},
        {"TAG HL 980 (Alpha Numeric)", 1, {9600}},
        {"Microgate Brisvane Display", 1, {1200, 2400, 4800, 9600}},
        {"Microgate Brisvane Display2", 2, {1200, 2400, 4800, 9600}},
        {"Text Output 1 (ALGE RTNM)", 1, {2400, 9600}},
        {"Text Output 2 (ALGE RTNM)", 1, {2400, 9600}},
        {"Infomaster (1 line of 8 characters)", 1, {9600}},
        {"Infomaster (3 lines of 8 characters)", 1, {9600}},
        {"Microgate Micrograph 2 High 2 Wide", 2, {1200, 2400, 4800, 9600}},
        {"Microgate Micrograph 2 Boards", 2, {1200, 2400, 4800, 9600}},
        {"Microgate Micrograph Single Board", 2, {1200, 2400, 4800, 9600}},
        {"Dual TAG HL 980 (Alpha Numeric)", 2, {9600}},
    };
    return rows[std::clamp(type, 0, ScoreboardTypeCount - 1)];
}

int BoardsOfType(int type) {
    return ScoreboardType(type).Boards;
}

// Splits a time down to milliseconds, unlike RunningParts, with hours apart and a negative time
// taken as zero. 83750 ms gives M = 1, S = 23, X = 750. With plainSeconds M counts hundreds of
// seconds, so 123450 ms gives M = 1, S = 23, X = 450. Callers divide X by 10 for hundredths, which
// cuts off and does not round.
TimeParts ResultParts(qint32 t, bool plainSeconds) {
    TimeParts p;
    const qint32 hourUnit = plainSeconds ? 10000000 : 3600000;
    const qint32 minuteUnit = plainSeconds ? 100000 : 60000;
    qint32 rest = std::max<qint32>(t, 0);
    if (rest >= hourUnit) {
        p.H = rest / hourUnit;
        rest %= hourUnit;
    }
    if (rest >= minuteUnit) {
        p.M = rest / minuteUnit;
        rest %= minuteUnit;
    }
    if (rest >= 1000) {
        p.S = rest / 1000;
        rest %= 1000;
    }
    p.X = rest;
    return p;
}

// Gives a board that counts by itself the time to start from, in whole seconds. 83750 ms on board
// 1 becomes "T1 0H 01M 23.000S" before the bytes are shifted. Hours stay 0, so an hour or more is
// sent as 60 minutes and up.
QString CountFromText(int board, qint32 elapsedMs) {
    const int m = elapsedMs / 60000, s = (elapsedMs % 60000) / 1000;
    QString counted = "T" + QString::number(board) + " 0H " + z(m, 2) + "M " + z(s, 2) + ".000S";
    // Each character is raised by 0x80, so "T" (0x54) goes out as 0xD4. The NUL and LF around the
    // text are added afterwards because they must stay as they are.
    for (QChar& c : counted)
        c = ByteChar(c.unicode() + 0x80).at(0);
    return NUL + counted + LF + NUL;
}

// The bib and 22 blanks fill the 25 columns of the frame, so an earlier time is wiped as well.
QString SouthernCrossBibText(int board, const QString& bib) {
    return NUL + "S" + QString::number(board) + B3(bib) + sp(22) + LF + NUL;
}

// Gives the ten characters of the board with only the bib filled in, or an empty string for a bib
// outside 1 to 999, which would not fit its three columns.
QString TarnwickBibText(const QString& bib) {
    const int n = BibNum(bib);
    if (n < 1 || n > 999)
        return QString();
    return w(n, 3) + sp(7);
}

// Addresses one character on one board. Boards count from 1 here but from 0 on the wire, so board
// 2, position 9 and "7" give "197" and CR. The letters R, B and p have no plain character on the
// board and go out as special bytes.
QString TarnwickUpdate(int board, int position, QChar c) {
    QString out = QString::number(board - 1) + QString::number(position);
    if (c.isDigit() || c == QLatin1Char(' '))
        out += c;
    else if (c == QLatin1Char('R') || c == QLatin1Char('r'))
        out += ByteChar(0xD0);
    else if (c == QLatin1Char('B') || c == QLatin1Char('b'))
        out += ByteChar(0xFC);
    else if (c == QLatin1Char('p'))
        out += ByteChar(0xF3);
    return out + CR;
}

// Builds the frame of a finished time. Queued holds the text for the board's queue and Immediate a
// text to send besides it. Types 19, 20 and 23 need the competitor's data, so an unknown bib
// leaves Queued empty for them.
ScoreboardResult ResultText(const ScoreboardContext& ctx, int board, const QString& bib, int place, qint32 timeMs,
                            int course, bool winMargin) {
    ScoreboardResult r;
    // Canoe slalom and drag races show plain seconds, so there M counts hundreds of seconds and
    // not minutes.
    const TimeParts p = ResultParts(timeMs, ctx.CanoeSlalom || ctx.DragShowing);
    const QString canoe5 = ctx.CanoeSlalom ? QString(ctx.CanoeSlalomChar) + sp(3) : sp(5);
    // An alias, so that setting q in a case fills the result that is returned.
    QString& q = r.Queued;
    switch (ctx.Type) {
    case 0:
        break;
    case 1:
        q = TagHeuerZeros(ByteChar(0xFF) + (BibNum(bib) == 0 ? QStringLiteral("000") : z(BibNum(bib), 3)) + "0" +
                              (p.M == 0 ? "00" + z(p.S, 2) : z(p.M, 2) + z(p.S, 2)) + z(p.X / 10, 2) + w(place, 3) + CR,
                          {2, 3});
        q = TagHeuerZeros(q, {6, 7, 8});
        break;
    case 2:
        if (ctx.AlgeFormat == 1) {
            q = B3(bib) + (ctx.CanoeSlalom ? QString(ctx.CanoeSlalomChar) + sp(8) : sp(9)) + MinSec(p, " ", 1) + "." +
                z(p.X / 10, 2) + sp(3) + CR;
        } else if (winMargin) {
            // A margin is shown one place further left, with the course letter in front while it
            // is below ten seconds: 3.45 s goes out as "34.500" with the colon before the 3. From
            // ten seconds on, the tens digit takes the letter's column.
            q = CR + B3(bib) + canoe5 + b(p.H, 2) + ":" + " " +
                (p.S >= 10 ? QString::number(p.S / 10) : CourseLetter(ctx, course)) + ":" + w(p.S % 10, 1) +
                QString::number(p.X / 100) + "." + z(p.X % 100, 2) + "0  " + CR;
        } else {
            // The course letter takes the column of the minutes' tens digit, so both forms are
            // five characters wide and the dot stays in place.
            q = CR + B3(bib) + canoe5 + b(p.H, 2) + ":" +
                (ctx.DualShowing() ? CourseLetter(ctx, course) + MinSec(p, " ", 1) : MinSec(p, "  ", 2)) + "." +
                z(p.X, 3) + w(place, 2) + CR;
        }
        break;
    case 3:
    case 4: {
        const int n = BibNum(bib);
        // Ten characters, one for each position of the board, without colon or dot. Bib 12 in
        // place 3 with 1:02.34 gives " 12 310234". Places above 99 show as 99, and only the last
        // digit of the minutes fits.
        q = (n >= 1 && n <= 999 ? w(n, 3) : sp(3)) +
            (place == 0   ? sp(2)
             : place > 99 ? QStringLiteral("99")
                          : w(place, 2)) +
            (p.M == 0 ? QStringLiteral(" ") : w(p.M % 10, 1)) +
            (p.M == 0 && p.S < 10 ? QStringLiteral(" ") : w(p.S / 10, 1)) + w(p.S % 10, 1) + z(p.X / 10, 2);
        break;
    }
    case 5:
    case 6:
        // Multiplying the minutes by 1000 puts a 0 in the column between minutes and seconds:
        // 1:23.45 is sent as " 1023.45". The fields between the board number and LF add up to 25
        // columns.
        q = NUL + "S" + QString::number(board) + (BibNum(bib) != 0 ? w(BibNum(bib), 3) + sp(3) : sp(6)) + w(place, 3) +
            sp(6) + w(p.M * 1000 + p.S, 5) + "." + z(p.X / 10, 2) + sp(2) + LF + NUL;
        break;
    case 7: {
        const QString name = course == 1 ? ctx.Course1Name : ctx.Course2Name;
        // An empty name gives a null character, which matches neither letter below, so no at(0) is
        // done on an empty string.
        const QChar first = name.isEmpty() ? QChar() : name.at(0).toUpper();
        // With both courses showing, a name starting with R gets one marker and any other name the
        // other. In a drag race a name that starts with neither B nor R leaves the blank.
        QString marker = QStringLiteral(" ");
        if (ctx.DualCourseShowing || (ctx.DragShowing && (first == 'B' || first == 'R')))
            marker = QChar(first == 'R' ? 0x0B : 0x0C);
        q = "A" + B3(bib) + sp(8) + marker + MinSec(p, " ", 1) + "." + z(p.X, 3) + w(place, 2) + CR;
        break;
    }
    case 8:
        q = STX + "L0" + TAB + "A" + B3(bib) + TAB + sp(3) + MinSec(p, "  ", 2) + "." + z(p.X, 3) + TAB + CR + LF;
        // The same text is handed over twice, to go out at once and to be queued.
        r.Immediate = q;
        break;
    case 9:
        q = CR + (board == 2 ? "D" : "B") + B3(bib) + sp(5) + b(p.H, 2) + ":" + (p.M == 0 ? sp(2) : w(p.M, 2)) +
            (ctx.DragShowing ? "0" : ":") + (p.M == 0 ? w(p.S, 2) : z(p.S, 2)) + "." + z(p.X, 3) + w(place, 2) + CR;
        break;
    case 10:
        // The dot follows the tens digit of the seconds, so 23.45 is sent as "2.345". There is no
        // column for minutes.
        q = CR + (board == 2 ? "B" : "A") + sp(9) + Phoenix10Bib(bib) + sp(2) + Ch(w(p.S, 2), 0) + "." +
            Ch(w(p.S, 2), 1) + z(p.X, 3).left(2) + CR;
        break;
    case 11:
        // This type has no result text, so the caller is told not to queue anything.
        r.Queue = false;
        break;
    case 12:
        q = "#" + B3(bib) + (p.M == 0 ? " " + w(p.S, 2) : w(p.M, 1) + z(p.S, 2)) + z(p.X / 10, 2) + CR;
        break;
    case 13:
        q = STX + "L0" + TAB + "A" + B3(bib) + (ctx.DualShowing() ? QString::number(course) : QStringLiteral(" ")) +
            (p.M == 0 ? " " + w(p.S, 2) : w(p.M, 1) + z(p.S, 2)) + z(p.X / 10, 2) + TAB + CR + LF;
        break;
    case 14: {
        // The place uses the four columns where RunningText has the bib, with the gap after the
        // first digit: 12 becomes "1 2 " and 7 becomes "7" with three blanks.
        QString placePart = sp(4);
        if (place != 0) {
            const QString pp = PadRight(QString::number(place), 3);
            placePart = pp.left(1) + " " + pp.mid(1, 2);
        }
        q = CR + (board == 2 ? "B" : "A") + sp(9) + placePart + " " + (p.M == 0 ? QStringLiteral(" ") : w(p.M, 1)) +
            (p.M > 0 || p.S >= 10 ? Ch(z(p.S, 2), 0) : QStringLiteral(" ")) + "." + Ch(w(p.S, 2), 1) +
            z(p.X, 3).left(2) + CR;
        break;
    }
    case 15:
        q = ByteChar(0x80) + Reverse6(z(p.M, 1) + z(p.S, 2) + z(p.X / 10, 2) + "0") + CR + LF;
        break;
    case 16:
    case 26:
        // Type 16 has one board and always addresses number 1; type 26 puts the board number
        // there.
        q = STX + (ctx.Type == 16 ? QStringLiteral("1") : QString::number(board)) +
            QString::number(3 - ctx.TAG980Intensity) +
            (ctx.DragShowing ? SecondsTimeText(timeMs, 8, 2) : MSToTimeText(timeMs, 8, 2)) + LF;
        break;
    case 17: {
        const Found f = Find(bib);
        // A scrolling text needs no fixed columns, so the parts are simply joined. An unknown bib
        // still scrolls with its time and place, only without the further result and the name.
        QString text = PadRight(bib, 4) + (p.M == 0 ? z(p.S, 2) : QString::number(p.M) + ":" + z(p.S, 2)) + "." +
                       z(p.X / 10, 2) + " (" + QString::number(place) + ")";
        if (f.comp && ResultTime(*f.comp, 9999) != 0)
            text += sp(2) + ResultTimeText(*f.comp, 9999).trimmed() + " (" +
                    b(CompetitorRank(*f.comp, f.index, 9999), 0) + ")";
        if (!ctx.MicrotabNumericOnly && f.comp)
            text += sp(2) + f.comp->LastName;
        q = MicrotabScroll(text, ctx.MicrotabBoardsWide, ctx.MicrotabSpeed);
        // Tells the caller that the board is now scrolling, whereas RunningText sends this type a
        // static text.
        r.ScrollSent = true;
        break;
    }
    case 18: {
        const Found f = Find(bib);
        // The differential is shown to the thousandth, other times to the hundredth.
        QString text = PadRight(bib, 4) + (p.M == 0 ? QString::number(p.S) : QString::number(p.M) + ":" + z(p.S, 2)) +
                       (ctx.DifferentialShowing ? "." + z(p.X, 3) : "." + z(p.X / 10, 2));
        if (place > 0)
            text += " (" + QString::number(place) + ")  ";
        if (!ctx.MicrotabNumericOnly && f.comp)
            text += sp(2) + f.comp->LastName;
        q = MicrotabBoardScroll(board == 2 ? "C" : "B", text, ctx.MicrotabBoardsWide, ctx.MicrotabSpeed);
        r.ScrollSent = true;
        break;
    }
    case 19: {
        const Found f = Find(bib);
        // The 49 blanks cover the columns that the test pattern fills with the margin and the
        // leader's name and time.
        if (f.comp)
            q = PadLeft(f.comp->Bib, 4) + PadRight(CompetitorName(*f.comp), 20) + PadRight(f.comp->Team, 3) +
                MSToTimeText(timeMs, 11, 2) + sp(49) + b(place, 4) + PadRight(f.comp->Class, 5) + CR;
        break;
    }
    case 20: {
        const Found f = Find(bib);
        if (!f.comp)
            break;
        const CompType& c = *f.comp;
        q = PadLeft(c.Bib, 4) + PadRight(CompetitorName(c), 20) + PadRight(c.Team, 5) + PadRight(c.Class, 5) +
            PadLeft(ResultTimeText(c, 1).trimmed(), 10) + b(CompetitorRank(c, f.index, 1), 5);
        // A run without a time still takes its 15 columns, ten for the time and five for the rank,
        // so that what follows stays in place.
        for (int run : {2, 9999})
            q += ResultTime(c, run) != 0
                     ? PadLeft(ResultTimeText(c, run).trimmed(), 10) + b(CompetitorRank(c, f.index, run), 5)
                     : sp(15);
        q += CR;
        break;
    }
    case 21:
        q = Infomaster8(p) + "." + z(p.X / 10, 2) + CR;
        break;
    case 22:
        // Three lines of eight characters in one text: the time, then bib and place behind "B" and
        // "R", then the last name.
        q = Infomaster8(p) + "." + z(p.X / 10, 2) + "B" + PadLeft(bib, 3) + " " + "R" + w(place, 2) +
            LastNameOr8(Find(bib)) + CR;
        break;
    case 23: {
        const Found f = Find(bib);
        if (f.comp)
            q = MicrographRow(2 * board - 1, place, bib, CompetitorName(*f.comp), MSToTimeText(timeMs, 8, 2), false);
        break;
    }
    case 24:
    case 25: {
        // Seven characters in each form. From ten minutes on, the hundredths make way for the
        // second minute digit: "12:34.5" against "1:23.45" and "  23.45".
        const QString tt = p.M > 9    ? w(p.M, 2) + ":" + z(p.S, 2) + "." + z(p.X / 100, 1)
                           : p.M == 0 ? sp(2) + w(p.S, 2) + "." + z(p.X / 10, 2)
                                      : w(p.M, 1) + ":" + z(p.S, 2) + "." + z(p.X / 10, 2);
        q = MicrographBoardRow(ctx.Type, board, bib, tt, place > 0 ? w(place, 2) : QString());
        const Found f = Find(bib);
        if (ctx.Type == 24 && f.comp)
            q += MicrographBoardName(board, CompetitorName(*f.comp));
        // On a single course the name line belongs to the racer running on board 1, so it is
        // cleared at once when a result goes to board 2.
        if (ctx.Type == 25 && ctx.SingleShowing && board == 2)
            r.Immediate = MicrographBoardName(1, QString());
        break;
    }
    default:
        break;
    }
    return r;
}

// Builds the frame of a clock that is still running, with whole seconds and the fraction left
// blank or filled up. An empty string comes back for types that count by themselves and, for types
// 19, 20 and 23, for an unknown bib. Only types 3 and 4 use toSend.
QString RunningText(const ScoreboardContext& ctx, int board, const QString& bib, qint32 e, const QString& toSend) {
    const TimeParts p = RunningParts(e, ctx.CanoeSlalom);
    switch (ctx.Type) {
    case 0:
    case 2:
        if (ctx.Type == 2 && ctx.AlgeFormat == 1)
            return B3(bib) + sp(9) + MinSec(p, " ", 1) + "." + sp(5) + CR;
        return CR + B3(bib) + sp(7) + ":" + MinSec(p, "  ", 2) + "." + CR;
    case 1:
        // While the clock runs there is no bib, so its three zeros all turn into "?", as do the
        // hundredths. The time's leading zeros are handled by the outer call, for the reason given
        // in ResultText.
        return TagHeuerZeros(TagHeuerZeros(ByteChar(0xFF) + "000" + "0" +
                                               (p.M == 0 ? "00" + z(p.S, 2) : z(p.M, 2) + z(p.S, 2)) + "??" + "000" +
                                               CR,
                                           {2, 3, 4}),
                             {6, 7, 8});
    case 3:
    case 4:
        // The first five characters, bib and place, are kept from the text the board already has,
        // and only the five columns of the time are new.
        return PadRight(toSend, 10).left(5) + (p.M == 0 ? QStringLiteral(" ") : w(p.M % 10, 1)) +
               (p.M == 0 && p.S < 10 ? QStringLiteral(" ") : w(p.S / 10, 1)) + w(p.S % 10, 1) + sp(2);
    case 7:
        return "A" + B3(bib) + sp(8) + MinSec(p, "  ", 2) + "." + sp(5) + CR;
    case 8:
        return STX + "L0" + TAB + "A" + B3(bib) + TAB + sp(3) + MinSec(p, "  ", 2) + "." + sp(3) + TAB + CR + LF;
    case 9:
        return CR + (board == 2 ? "D" : "B") + B3(bib) + sp(7) + ":" + MinSec(p, "  ", 2) + "." + CR;
    case 10:
        return CR + (board == 2 ? "B" : "A") + sp(9) + Phoenix10Bib(bib) + sp(2) + Ch(w(p.S, 2), 0) + "." +
               Ch(w(p.S, 2), 1) + sp(2) + CR;
    case 12:
        return "#" + B3(bib) + (p.M == 0 ? " " + w(p.S, 2) : w(p.M, 1) + z(p.S, 2)) + sp(2) + CR;
    case 13:
        // The column that holds the course number in a result is used here for the tens of the
        // minutes.
        return STX + "L0" + TAB + "A" + B3(bib) + (p.M == 0 ? sp(2) + w(p.S, 2) : w(p.M, 2) + z(p.S, 2)) + sp(2) + TAB +
               CR + LF;
    case 14:
        // The running racer's bib stands where the result later shows the place.
        return CR + (board == 2 ? "B" : "A") + sp(9) + Phoenix10Bib(bib) + " " +
               (p.M == 0 ? QStringLiteral(" ") : w(p.M, 1)) +
               (p.M > 0 || p.S >= 10 ? Ch(z(p.S, 2), 0) : QStringLiteral(" ")) + "." + Ch(w(p.S, 2), 1) + sp(2) + CR;
    case 15:
        // The hundredths go out as zeros: 1:23 gives "123000", sent as "000321".
        return ByteChar(0x80) + Reverse6(z(p.M, 1) + z(p.S, 2) + "000") + CR + LF;
    case 16:
    case 26:
        return STX + (ctx.Type == 16 ? QStringLiteral("1") : QString::number(board)) +
               QString::number(3 - ctx.TAG980Intensity) +
               (p.M == 0 ? PadLeft(QString::number(p.S), 5) : MSToTimeText(e, 5, 0)) + sp(3) + LF;
    case 17:
        // A static text, because a clock that is renewed all the time could not be read while
        // scrolling.
        return MicrotabStatic(PadRight(bib, 4) + (p.M == 0 ? "  :" + z(p.S, 2) : w(p.M, 2) + ":" + z(p.S, 2)));
    case 18:
        return MicrotabBoardStatic(board == 2 ? "C" : "B",
                                   PadRight(bib, 4) + (p.M == 0 ? "  :" + z(p.S, 2) : w(p.M, 2) + ":" + z(p.S, 2)));
    case 19:
    case 20: {
        const Found f = Find(bib);
        if (!f.comp)
            return QString();
        const CompType& c = *f.comp;
        // These outputs count in seconds throughout, without a colon. The blanks below stand in
        // for the rank and, with type 20, for the two further times, so the frame is as wide as a
        // result's.
        const QString secs = SecondsTimeText(e, 8, 0).trimmed();
        if (ctx.Type == 19)
            return PadLeft(c.Bib, 4) + PadRight(CompetitorName(c), 20) + PadRight(c.Team, 3) + PadLeft(secs, 8) +
                   ".  " + sp(49) + sp(4) + PadRight(c.Class, 5) + CR;
        return PadLeft(c.Bib, 4) + PadRight(CompetitorName(c), 20) + PadRight(c.Team, 5) + PadRight(c.Class, 5) +
               PadLeft(secs, 7) + ".  " + sp(5) + sp(30) + CR;
    }
    case 21:
        return Infomaster8(p) + ".  " + CR;
    case 22:
        return Infomaster8(p) + ".  " + "B" + PadLeft(bib, 3) + sp(4) + LastNameOr8(Find(bib)) + CR;
    case 23: {
        const Found f = Find(bib);
        if (!f.comp)
            return QString();
        // Place 0 is passed as there is none yet, and the last argument is true for a running time
        // where ResultText passes false.
        return MicrographRow(2 * board - 1, 0, bib, CompetitorName(*f.comp), MSToTimeText(e, 8, 2), true);
    }
    case 24:
    case 25: {
        // The same seven columns as in ResultText, with blanks where the decimals will appear.
        const QString t = p.M > 9    ? w(p.M, 2) + ":" + z(p.S, 2) + ". "
                          : p.M == 0 ? sp(2) + w(p.S, 2) + ".  "
                                     : w(p.M, 1) + ":" + z(p.S, 2) + ".  ";
        return MicrographBoardRow(ctx.Type, board, bib, t, QString());
    }
    default: // 5, 6 and 11 count by themselves
        return QString();
    }
}

// The name that goes with a running time, for the types that take it in a frame of its own. Type
// 24 has a name on each board; type 25 has one name line, used only on a single course and for
// board 1. Otherwise the string is empty.
QString RunningNameText(const ScoreboardContext& ctx, int board, const QString& bib) {
    if (ctx.Type != 24 && ctx.Type != 25)
        return QString();
    const Found f = Find(bib);
    if (f.comp && (ctx.Type == 24 || (ctx.SingleShowing && board == 1)))
        return MicrographBoardName(ctx.Type == 24 ? board : 1, CompetitorName(*f.comp));
    return QString();
}

// Gives the frames that clear a board. It is a list because some types need several frames, one
// for each address, row or name line.
QStringList BlankTexts(const ScoreboardContext& ctx, int board) {
    // Colons and dot are sent in their usual columns, and only the digits become blanks.
    const QString algeBlank = sp(10) + ":" + sp(2) + ":" + sp(2) + "." + sp(3) + CR;
    switch (ctx.Type) {
    case 0:
    case 5:
    case 6:
        return {NUL + "S" + QString::number(board) + sp(25) + LF + NUL};
    case 1:
        // For this type "?" is the blank digit, as in TagHeuerZeros.
        return {ByteChar(0xFF) + QString(13, '?') + CR};
    case 2:
        if (ctx.AlgeFormat == 1)
            return {sp(13) + ":" + sp(2) + "." + sp(5) + CR};
        return {algeBlank};
    case 3:
    case 4:
        return {sp(10)};
    case 7:
        return {"A" + sp(22) + CR};
    case 8:
        return {STX + "L0" + TAB + "A" + sp(3) + TAB + sp(5) + ":" + sp(2) + "." + sp(3) + TAB + CR + LF};
    case 9:
        return {(board == 2 ? "D" : "B") + algeBlank};
    case 10:
    case 14:
        return {(board == 2 ? "B" : "A") + algeBlank};
    case 12:
        return {"#" + sp(8) + CR};
    case 13:
        return {STX + "L0" + TAB + "A" + sp(9) + TAB + CR + LF};
    case 15:
        // This board is cleared with zeros, not with blanks.
        return {ByteChar(0x80) + "000000" + CR + LF};
    case 16:
    case 26: {
        // The nine addresses are cleared whichever board was asked for.
        QStringList out;
        for (int a = 1; a <= 9; ++a)
            out << STX + QString::number(a) + "1" + sp(8) + LF;
        return out;
    }
    case 17:
        return {MicrotabReset()};
    case 18:
        return {MicrogateReset2Frame(board == 2 ? "C" : "B")};
    case 19:
    case 20:
        return {sp(98) + CR};
    case 21:
        return {sp(8) + CR};
    case 22:
        return {sp(24) + CR};
    case 23: {
        // The four rows are cleared together, so the rows of the other board go blank as well.
        QStringList out;
        for (int n = 1; n <= 4; ++n)
            out << MicrographLine(n, QString());
        return out;
    }
    case 24:
        return {MicrographBoardRow(24, board, {}, {}, {}), MicrographBoardName(board, {})};
    case 25: {
        QStringList out{MicrographBoardRow(25, board, {}, {}, {})};
        // On a single course the name line and the second row belong to the same display and are
        // cleared along with the board.
        if (ctx.SingleShowing)
            out << MicrographBoardName(1, {}) << MicrographBoardRow(25, 2, {}, {}, {});
        return out;
    }
    default: // 11 sends nothing
        return {};
    }
}
