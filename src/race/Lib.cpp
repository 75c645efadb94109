/*
 * Holds the helpers for text, numbers, times, place codes and files that other code builds on.
 * Times are mostly 32-bit milliseconds, with microseconds in one pair of functions; the parsers
 * trim the typed text, check its characters, add up the parts with overflow checks and then
 * rewrite the text through the matching formatter. Failures are reported by return value, and in
 * places by a log entry or a dialog as well. The scrambling functions at the end share one key,
 * taken from a setting or from a default.
 */
#include "race/Lib.h"

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "platform/SysInfo.h"
#include "race/GeneralLib.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/file.h>
#include <unistd.h>

namespace {

const QString UnitName = QStringLiteral("Lib");

// Only the ASCII digits count. QChar::isDigit would also accept digits of other scripts, and
// ParseDigits could not convert those by subtracting "0".
bool IsDigitChar(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Empty text passes, so a caller that needs at least one digit has to test for that itself, as
// ParseDigits does.
bool AllDigits(const QString& text) {
    for (QChar c : text)
        if (!IsDigitChar(c))
            return false;
    return true;
}

// True when every character is a digit, ":" or "." (the characters of a typed time).
bool TimeChars(const QString& text) {
    // Empty text passes here too, which lets TimeTextToMS accept an empty entry as 0 ms.
    for (QChar c : text)
        if (!IsDigitChar(c) && c != u':' && c != u'.')
            return false;
    return true;
}

// Unsigned decimal digits of at most 18 characters to a value; false when empty or not all digits.
bool ParseDigits(const QString& digits, qint64& value) {
    // Eighteen digits stay below 10^18, well inside 64 bits, so the loop below needs no overflow
    // check.
    if (digits.isEmpty() || digits.size() > 18 || !AllDigits(digits))
        return false;
    value = 0;
    for (QChar c : digits)
        value = value * 10 + (c.unicode() - u'0');
    return true;
}

// Adds a * factor to total, false when the 64-bit sum would overflow.
bool AddScaled(qint64& total, qint64 a, qint64 factor) {
    qint64 product = 0;
    // The sum is stored in total even when the addition overflows, so total has no meaning once
    // this returns false. Callers keep the result in a flag and skip the later additions with
    // "fits &&".
    return !__builtin_mul_overflow(a, factor, &product) && !__builtin_add_overflow(total, product, &total);
}

// The line number comes from the caller, so that the log points at the check that failed and not
// at this helper.
void LogOverflow(int line, const QString& what, const QString& text) {
    WriteDebugLog(UnitName, line, what + QStringLiteral(" out of range: ") + text);
}

// The text cut so that `decimals` of its three trailing decimals remain (no point at all for 0).
QString CutDecimals(const QString& text, int decimals) {
    // The text must end in a point and three digits. "12.345" gives "12.3" for 1 decimal and "12"
    // for 0, where the point goes as well: digits are cut, not rounded.
    decimals = qBound(0, decimals, 3);
    return text.left(text.size() - (decimals == 0 ? 4 : 3 - decimals));
}

QString TwoDigits(qint64 n) {
    return IntToStrZeroPad(n, 2);
}

// Gives -1 for a character that is no hex digit, which DecodeScrambled takes as the end of the
// data.
int HexValue(QChar c) {
    if (IsDigitChar(c))
        return c.unicode() - u'0';
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    return -1;
}

// The key of the stored password's scrambling is a setting ("Scramble Key" under the program's registry key),
// so that it is not fixed in the program. When the setting is missing or is not 20 printable ASCII characters,
// this default applies. A settings file written with another key cannot be read back, so an installation
// keeps its key for the life of its settings file.
const QString DefaultScrambleKey = QStringLiteral("k7Rw#Tq2xM9!pZ4vL&cH");

QString ScrambleKey() {
    QString key;
    if (!RegistryReadString(QStringLiteral("Software/Tarnwick/Gondrel"), QStringLiteral("Scramble Key"), key) ||
        key.size() != DefaultScrambleKey.size())
        return DefaultScrambleKey;
    // The accepted codes run from 0x21 to 0x7E, so a key with a blank in it is turned down too.
    for (QChar c : key)
        if (c.unicode() < 0x21 || c.unicode() > 0x7E)
            return DefaultScrambleKey;
    return key;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------
// Text and numbers

QString TrimText(const QString& text) {
    // Everything up to code 32 is trimmed, control characters included, but not wider Unicode
    // blanks such as the no-break space. For text of blanks alone, first ends one past last, the
    // length comes to 0 and the result is empty.
    qsizetype first = 0;
    qsizetype last = text.size() - 1;
    while (first <= last && text[first].unicode() <= 32)
        ++first;
    while (last >= first && text[last].unicode() <= 32)
        --last;
    return text.mid(first, last - first + 1);
}

// Letters outside a to z stay as they are, so the result does not depend on the locale and keeps
// its length.
QString UpperCaseAscii(const QString& text) {
    QString out = text;
    for (QChar& c : out)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    return out;
}

// The counterpart of UpperCaseAscii, with the same limit to ASCII letters. StateAbbreviation
// compares names through it.
QString LowerCaseAscii(const QString& text) {
    QString out = text;
    for (QChar& c : out)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    return out;
}

// Never fails openly: whatever cannot be converted gives 0, so a caller cannot tell a bad text
// from a real zero.
qint32 StrToIntSafe(const QString& text) {
    const QString t = TrimText(text);
    qint64 value = 0;
    // A number without a sign may have up to nine characters, leading zeros included, which keeps
    // it inside 32 bits: "999999999" converts, while "1000000000" falls through to the 0 at the
    // end.
    if (!t.isEmpty() && t.size() <= 9 && AllDigits(t))
        return ParseDigits(t, value) ? qint32(value) : 0;
    if (t.size() >= 2 && t[0] == u'-' && AllDigits(TrimText(t.mid(1)))) {
        // Blanks between the sign and the digits make the conversion fail.
        if (!ParseDigits(t.mid(1), value) || value > qint64(std::numeric_limits<qint32>::max()) + 1)
            return 0;
        // The magnitude may be one more than the largest 32-bit value, so "-2147483648" converts.
        // The sign is applied in 64 bits, where that magnitude still fits.
        return qint32(-value);
    }
    return 0;
}

// Like StrToIntSafe, but with the full 64-bit range: toLongLong reports a number that does not fit
// through ok, and the result is then 0. Testing for digits first keeps out forms toLongLong would
// accept by itself, such as a leading "+".
qint64 StrToInt64Safe(const QString& text) {
    const QString t = TrimText(text);
    bool ok = false;
    if (!t.isEmpty() && AllDigits(t)) {
        const qint64 value = t.toLongLong(&ok);
        return ok ? value : 0;
    }
    if (t.size() >= 2 && t[0] == u'-' && AllDigits(TrimText(t.mid(1))) && AllDigits(t.mid(1))) {
        const qint64 value = t.toLongLong(&ok);
        return ok ? value : 0;
    }
    return 0;
}

// Blanks around the digits are allowed, and empty or blank text counts as digits as well.
bool IsDigits(const QString& text) {
    return AllDigits(TrimText(text));
}

// Looks at the characters alone, not at their order or number, so "1-2" and empty text pass. True
// does not mean that the text converts to a number.
bool IsNumericText(const QString& text) {
    for (QChar c : TrimText(text))
        if (!IsDigitChar(c) && c != u'-' && c != u'.')
            return false;
    return true;
}

// The result has exactly width characters: longer text loses its right end, and a width below 0
// counts as 0.
QString PadRight(const QString& text, int width) {
    if (text.size() >= width)
        return text.left(qMax(width, 0));
    return text + Spaces(width - int(text.size()));
}

// Pads on the left, but longer text is still cut on the right: "12345" in a width of 3 gives
// "123".
QString PadLeft(const QString& text, int width) {
    if (text.size() >= width)
        return text.left(qMax(width, 0));
    return Spaces(width - int(text.size())) + text;
}

QString CenterText(const QString& text, int width) {
    if (text.size() >= width)
        return text.left(qMax(width, 0));
    // An odd blank goes to the right: "abc" in a width of 6 has 3 blanks to share, 1 before and 2
    // after.
    const int d = width - int(text.size());
    return Spaces(d / 2) + text + Spaces(d / 2 + d % 2);
}

// A width of 0 means as wide as needed. With any other width PadLeft applies, so a longer number
// is cut to its first digits.
QString IntToStrWidth(qint64 n, int width) {
    const QString digits = QString::number(n);
    return width == 0 ? digits : PadLeft(digits, width);
}

// Zero becomes a blank field of the same width, which keeps columns aligned. With width 0 it
// becomes empty text.
QString IntToStrOrBlank(qint64 n, int width) {
    return n == 0 ? Spaces(width) : IntToStrWidth(n, width);
}

// 7 in a width of 3 gives "007". A number with more digits than the width keeps its first ones,
// which NormalizeResultText relies on to cut long entries to eight digits.
QString IntToStrZeroPad(qint64 n, int width) {
    const QString digits = QString::number(n);
    if (digits.size() >= width)
        return digits.left(qMax(width, 0));
    return QString(width - digits.size(), u'0') + digits;
}

// A count of 0 or below gives empty text, so callers can pass a computed difference without
// checking it.
QString Spaces(int n) {
    return n > 0 ? QString(n, u' ') : QString();
}

// The count is held between 0 and 200, so a longer request gives 200 characters.
QString RepeatChar(QChar c, int n) {
    return QString(qBound(0, n, 200), c);
}

// The result fits in 64 bits up to n = 18, and callers have to stay within that. For n of 0 or
// below it is 1.
qint64 PowerOf10(int n) {
    qint64 p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

// Takes value as a whole number of units of the last decimal and places the point by integer
// division, with no floating-point rounding: 12345 with 2 decimals gives "123.45".
QString FixedPointText(qint64 value, int width, int decimals) {
    decimals = qBound(0, decimals, 18);
    // The magnitude as unsigned, so that the smallest 64-bit value has one too.
    const quint64 magnitude = value < 0 ? quint64(0) - quint64(value) : quint64(value);
    const quint64 scale = quint64(PowerOf10(decimals));
    QString text = QString::number(magnitude / scale);
    // The remainder is filled with zeros on the left, otherwise 5 with 2 decimals would read "0.5"
    // and not "0.05".
    if (decimals > 0)
        text += u'.' + QString::number(magnitude % scale).rightJustified(decimals, u'0');
    // The sign is put on as text, because a whole part of 0 cannot carry it: -5 with 2 decimals
    // has to give "-0.05".
    if (value < 0)
        text = u'-' + text;
    if (width == 0)
        return text;
    // A number too long for its field is shown as a row of stars, so that a cut number cannot be
    // mistaken for a real one. Width 0 has no limit and was dealt with above.
    return text.size() <= width ? PadLeft(text, width) : QString(qMax(width, 0), u'*');
}

// Everything but exactly 1 takes the "s", 0 and negative numbers included.
QString Pluralize(const QString& word, qint64 n) {
    return n == 1 ? word : word + u's';
}

// Raises the first letter of each part of a name and leaves the others alone: "o'brien-smith"
// gives "O'Brien-Smith", and capitals inside a name such as "McKay" survive. Only a to z are
// raised.
QString ProperCaseName(const QString& text) {
    QString out = text;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const bool starts =
            i == 0 || out[i - 1] == u' ' || out[i - 1] == u'-' || out[i - 1] == u'\'' || out[i - 1] == u'`';
        if (starts && out[i] >= u'a' && out[i] <= u'z')
            out[i] = QChar(out[i].unicode() - 32);
    }
    return out;
}

// ReadOption compares with this exact "T", so a change here must be made there as well.
QString BoolToTF(bool flag) {
    return flag ? QStringLiteral("T") : QStringLiteral("F");
}
QString BoolToYN(bool flag) {
    return flag ? QStringLiteral("Y") : QStringLiteral("N");
}

// ---------------------------------------------------------------------------------------------------------
// Times to text

QString MSToTimeText(qint32 ms, int width, int decimals) {
    // Zero stands for no time and gives a blank field, not "0.000".
    if (ms == 0)
        return Spaces(width);
    const bool negative = ms < 0;
    // Widened to 64 bits before the sign is turned, because the smallest 32-bit value has no
    // positive counterpart in 32 bits.
    qint64 rest = negative ? -qint64(ms) : qint64(ms);
    const qint64 h = rest / 3600000;
    rest %= 3600000;
    const qint64 m = rest / 60000;
    rest %= 60000;
    const qint64 s = rest / 1000;
    const qint64 f = rest % 1000;

    // 32-bit milliseconds reach no further than 596 hours, so every positive time is handled in
    // this block and the code after it serves the negative ones. Both must keep the same layout.
    if (!negative && h <= 999) {
        // The common case, written straight into a buffer: the race file writes this text for every run.
        char16_t buf[16];
        // n counts the characters written so far. The longest form, "hhh:mm:ss.fff", takes 13 of
        // the 16 places.
        int n = 0;
        const auto digit = [&buf, &n](qint64 v) { buf[n++] = char16_t(u'0' + v); };
        const auto blankOrDigit = [&buf, &n](qint64 v) { buf[n++] = v == 0 ? u' ' : char16_t(u'0' + v); };
        const auto blanks = [&buf, &n](int count) {
            for (int i = 0; i < count; ++i)
                buf[n++] = u' ';
        };
        // The hours take three places with blanks for leading zeros, and below an hour blanks
        // stand in their place. 3723456 ms becomes two blanks and "1:02:03.456".
        if (h > 0) {
            blankOrDigit(h / 100);
            // The tens digit is tested through h and not by its own value, so that 105 hours keeps
            // its inner zero while 5 hours gets a blank.
            if (h >= 10)
                digit(h / 10 % 10);
            else
                blanks(1);
            digit(h % 10);
            buf[n++] = u':';
            digit(m / 10);
            digit(m % 10);
            buf[n++] = u':';
            digit(s / 10);
            digit(s % 10);
        } else if (m > 0) {
            blanks(3);
            blankOrDigit(m / 10);
            digit(m % 10);
            buf[n++] = u':';
            digit(s / 10);
            digit(s % 10);
        } else if (decimals > 0) {
            // With decimals, seconds stand alone, as in "5.250"; without them the branch below
            // puts a colon in front, as in ":05", so that the number still reads as a time.
            blanks(6);
            blankOrDigit(s / 10);
            digit(s % 10);
        } else {
            blanks(5);
            buf[n++] = u':';
            digit(s / 10);
            digit(s % 10);
        }
        buf[n++] = u'.';
        digit(f / 100);
        digit(f / 10 % 10);
        digit(f % 10);
        // The three decimals are always written and the surplus is then dropped from the end, 4
        // characters for no decimals since the point goes too. The time is cut, not rounded: 5678
        // ms with 1 decimal gives "5.6".
        const int kept = qBound(0, decimals, 3);
        n -= kept == 0 ? 4 : 3 - kept;
        if (n < width) {
            QString text(width - n, u' ');
            text.append(reinterpret_cast<const QChar*>(buf), n);
            return text;
        }
        // Text longer than the field keeps its right end, so the hours side is what gets lost, and
        // a width of 0 gives empty text. MSToTimeTextWide avoids the loss.
        const int take = qMax(width, 0);
        return QString(reinterpret_cast<const QChar*>(buf + n - take), take);
    }

    QString text;
    if (h > 0)
        text = IntToStrWidth(h, 3) + u':' + TwoDigits(m) + u':' + TwoDigits(s);
    else if (m > 0)
        text = Spaces(3) + IntToStrWidth(m, 2) + u':' + TwoDigits(s);
    else if (decimals > 0)
        text = Spaces(6) + IntToStrWidth(s, 2);
    else
        text = Spaces(5) + u':' + TwoDigits(s);
    text = CutDecimals(text + u'.' + IntToStrZeroPad(f, 3), decimals);
    // The padding is removed before the sign goes on, so that the "-" stands directly before the
    // first character: -5250 ms gives "-5.250", which is then padded again to the width.
    if (negative)
        text = u'-' + TrimText(text);
    if (text.size() < width)
        return PadLeft(text, width);
    return text.right(qMax(width, 0));
}

// For callers that would rather have a field grow than lose leading digits. The time is first
// written with room for any value and trimmed; if that is longer than width it is returned whole,
// otherwise the normal text of that width is used.
QString MSToTimeTextWide(qint32 ms, int width, int decimals) {
    // The longest time text is "-596:31:23.647".
    const QString whole = TrimText(MSToTimeText(ms, 16, decimals));
    return whole.size() > width ? whole : MSToTimeText(ms, width, decimals);
}

// Writes the whole time in seconds without splitting off minutes: 75250 ms with 2 decimals gives
// "75.25". Zero gives blanks.
QString SecondsTimeText(qint32 ms, int width, int decimals) {
    if (ms == 0)
        return Spaces(width);
    const qint64 magnitude = ms < 0 ? -qint64(ms) : qint64(ms);
    QString text =
        CutDecimals(QString::number(magnitude / 1000) + u'.' + IntToStrZeroPad(magnitude % 1000, 3), decimals);
    if (ms < 0)
        text = u'-' + TrimText(text);
    if (text.size() < width)
        return PadLeft(text, width);
    // A width of 0 returns the full text here, unlike MSToTimeText, where it returns none.
    return width == 0 ? text : text.right(qMax(width, 0));
}

QString MicrosecondsToTimeText(int width, qint64 us) {
    // The upper limit keeps us / 1000 inside 32 bits for the call below. Zero, negative and larger
    // values give empty text.
    if (us <= 0 || us >= 2147483647000LL)
        return QString();
    // The milliseconds are written by MSToTimeText in a field three places shorter, and the last
    // three microsecond digits are appended: 1234567 gives "1.234" and "567", together "1.234567".
    if (us >= 1000)
        return MSToTimeText(qint32(us / 1000), width - 3, 3) + IntToStrZeroPad(us % 1000, 3);
    // Below a millisecond MSToTimeText would get 0 and return blanks, so the text is built here:
    // 500 gives "0.000500". It is not padded to width.
    return QStringLiteral("0.000") + IntToStrZeroPad(us, 3);
}

qint32 NowMS() {
    return ClockTimeOfDayMS();
}

// ---------------------------------------------------------------------------------------------------------
// Text to times

namespace {
QString TooLongTimeMessage(const QString& text) {
    return QStringLiteral("Invalid time '") + text + u'\'' + u'\r' + QStringLiteral("Must be less than 100 hours");
}
} // namespace

// Reads a typed time, either with punctuation or as plain digits grouped from the right. The text
// is both input and output: it comes back trimmed, and after success in the standard form, so
// "1:02.5" gives 62500 ms and "1:02.500". On failure ms is 0. showMessages governs the dialogs; a
// time too large for 32 bits is logged without one.
bool TimeTextToMS(QString& text, qint32& ms, bool showMessages) {
    ms = 0;
    text = TrimText(text);
    if (!TimeChars(text)) {
        if (showMessages)
            MessageDlg(QStringLiteral("Invalid characters in Time\r'") + text + u'\'', mtWarning, mbOK);
        return false;
    }
    QString rest = text;
    // A point without a colon means seconds and a fraction. The added "0:" sends "12.5" down the
    // path for punctuated times, where it reads as 0 minutes and 12.5 seconds.
    if (!rest.contains(u':') && rest.contains(u'.'))
        rest = QStringLiteral("0:") + rest;
    const qsizetype colons = rest.count(u':');
    if (colons > 2) {
        if (showMessages)
            MessageDlg(QStringLiteral("Invalid format for time '") + text + u'\'' + u'\r' +
                           QStringLiteral("Must be either hh:mm:ss.hh or hhmmsshh or a subset"),
                       mtWarning, mbOK);
        return false;
    }

    qint64 total = 0;
    bool fits = true;
    if (colons > 0) {
        if (colons == 2) {
            // Once the hours are taken off, the rest has the form mm:ss.fff, the same as a time
            // typed with a single colon.
            const qsizetype p = rest.indexOf(u':');
            fits = AddScaled(total, StrToIntSafe(rest.left(p)), 3600000);
            rest = rest.mid(p + 1);
        }
        const qsizetype p = rest.indexOf(u':');
        // Minutes and seconds are not held below 60: "90:00" counts as 90 minutes and comes back
        // as "1:30:00.000".
        fits = fits && AddScaled(total, StrToIntSafe(rest.left(p)), 60000);
        rest = rest.mid(p + 1);
        const qsizetype dot = rest.indexOf(u'.');
        if (dot >= 0) {
            const QString fraction = rest.mid(dot + 1, 3);
            // The scale turns the digits into milliseconds by their count: "5" is 500, "05" is 50
            // and "005" is 5. Digits after the third were cut off above.
            const qint64 scale = fraction.size() == 1 ? 100 : fraction.size() == 2 ? 10 : 1;
            fits = fits && AddScaled(total, StrToIntSafe(fraction), scale);
            rest = rest.left(dot);
        }
        fits = fits && AddScaled(total, StrToIntSafe(rest), 1000);
    } else {
        // hhmmsshh: hundredths, seconds and minutes are the last three digit pairs, the rest is hours.
        const qsizetype n = rest.size();
        const qint64 hundredths = StrToIntSafe(rest.right(qMin<qsizetype>(2, n)));
        // The start and length are bounded so that an incomplete leading pair still counts. For
        // "12345" the hundredths are "45", the seconds "23" and the minutes the single "1", which
        // makes 83450 ms. A single typed digit is hundredths.
        const qint64 seconds = n > 2 ? StrToIntSafe(rest.mid(qMax<qsizetype>(0, n - 4), qMin<qsizetype>(2, n - 2))) : 0;
        const qint64 minutes = n > 4 ? StrToIntSafe(rest.mid(qMax<qsizetype>(0, n - 6), qMin<qsizetype>(2, n - 4))) : 0;
        qint64 hours = 0;
        // Over 1000 hours is beyond 32-bit milliseconds anyway; the bound keeps the sum below from overflowing.
        if (n > 6 && (!ParseDigits(rest.left(n - 6), hours) || hours > 1000))
            fits = false;
        // The sum is in hundredths of a second, and the factor of 10 turns it into milliseconds.
        fits = fits && AddScaled(total, ((hours * 60 + minutes) * 60 + seconds) * 100 + hundredths, 10);
    }
    // This check has to come before the limit below, because total is unreliable after an
    // overflow.
    if (!fits || total > std::numeric_limits<qint32>::max()) {
        LogOverflow(__LINE__, QStringLiteral("Time"), text);
        return false;
    }
    if (total >= TimeTextLimitMS) {
        if (showMessages)
            MessageDlg(TooLongTimeMessage(text), mtWarning, mbOK);
        return false;
    }
    ms = qint32(total);
    // A time of 0 leaves the text empty. Twelve places are enough for "99:59:59.999", so nothing
    // is cut before trimming.
    text = ms >= 1 ? TrimText(MSToTimeText(ms, 12, 3)) : QString();
    return true;
}

// The microsecond counterpart of TimeTextToMS, with up to six decimals. It has no switch for its
// dialogs: bad characters, a bad format and a time over the limit are all shown, while an overflow
// is just logged. On failure us is 0 and the text stays trimmed as typed.
bool USSATimeTextToMS(QString& text, qint64& us) {
    us = 0;
    text = TrimText(text);
    if (!TimeChars(text)) {
        MessageDlg(QStringLiteral("Invalid characters in Time\r'") + text + u'\'', mtWarning, mbOK);
        return false;
    }
    // Digits without ":" are grouped from the right into hh:mm:ss.ff.
    QString t = text;
    if (!t.contains(u':')) {
        // For "123456" the point goes in first, giving "1234.56", then a colon two places before
        // it, giving "12:34.56", and then a second colon, giving ":12:34.56". Each step finds its
        // place from the mark set before it, so the order matters. The empty hours part reads as
        // 0.
        if (!t.contains(u'.') && t.size() > 2)
            t.insert(t.size() - 2, u'.');
        if (t.contains(u'.')) {
            t.insert(qMax<qsizetype>(0, t.indexOf(u'.') - 2), u':');
            t.insert(qMax<qsizetype>(0, t.indexOf(u':') - 2), u':');
        }
    }
    const qsizetype colons = t.count(u':');
    // One or two digits without punctuation got no colon above and are refused here, as is empty
    // text, which TimeTextToMS accepts.
    if (colons == 0 || colons >= 3) {
        MessageDlg(QStringLiteral("Invalid format for time '") + text + u'\'' + u'\r' +
                       QStringLiteral("Must be hh:mm:ss.xxxxxx or a subset including punctuation"),
                   mtWarning, mbOK);
        return false;
    }

    qint64 total = 0;
    bool fits = true;
    if (colons == 2) {
        const qsizetype p = t.indexOf(u':');
        // The factors are microseconds: 3600000000 to the hour, 60000000 to the minute and 1000000
        // to the second.
        fits = AddScaled(total, StrToInt64Safe(t.left(p)), 3600000000LL);
        t = t.mid(p + 1);
    }
    const qsizetype p = t.indexOf(u':');
    fits = fits && AddScaled(total, StrToInt64Safe(t.left(p)), 60000000LL);
    t = t.mid(p + 1);
    const qsizetype dot = t.indexOf(u'.');
    if (dot >= 0) {
        const QString fraction = t.mid(dot + 1, 6);
        // The fraction is scaled by its number of digits: "5" is multiplied by 10^5 and gives
        // 500000, and six digits are taken as they are. Further digits were cut off above.
        fits = fits && AddScaled(total, StrToInt64Safe(fraction), PowerOf10(6 - int(fraction.size())));
        t = t.left(dot);
    }
    fits = fits && AddScaled(total, StrToInt64Safe(t), 1000000LL);
    if (!fits) {
        LogOverflow(__LINE__, QStringLiteral("Time"), text);
        return false;
    }
    // The same limit as in TimeTextToMS, brought from milliseconds to microseconds.
    if (total >= TimeTextLimitMS * 1000) {
        MessageDlg(TooLongTimeMessage(text), mtWarning, mbOK);
        return false;
    }
    us = total;
    // The field of 15 places leaves 12 for the milliseconds part, and the padding is trimmed off
    // again. Zero gives empty text.
    text = us > 0 ? TrimText(MicrosecondsToTimeText(15, us)) : QString();
    return true;
}

qint32 TextToHundredths(const QString& text) {
    if (text.isEmpty())
        return 0;
    QString t = text;
    // The sign is taken off first and put back at the end, because the whole part alone would lose
    // it: "-0.5" has the whole part 0 and must still give -50.
    const bool negative = t[0] == u'-';
    if (negative)
        t = t.mid(1);
    qint64 value = 0;
    const qsizetype dot = t.indexOf(u'.');
    bool fits = true;
    if (dot >= 0) {
        const QString after = t.mid(dot + 1);
        fits = AddScaled(value, StrToIntSafe(t.left(dot)), 100);
        // A single decimal counts tenths and is multiplied by 10; of more than two, the first two
        // are used. "1.5" gives 150 and "12.345" gives 1234, cut and not rounded.
        value += after.size() <= 1 ? StrToIntSafe(after) * 10 : StrToIntSafe(after.left(2));
    } else {
        fits = AddScaled(value, StrToIntSafe(t), 100);
    }
    // The largest result is 2147483647, which stands for 21474836.47. Anything above is logged and
    // gives 0, the same as empty text.
    if (!fits || value > std::numeric_limits<qint32>::max()) {
        LogOverflow(__LINE__, QStringLiteral("Number"), text);
        return 0;
    }
    return qint32(negative ? -value : value);
}

// Brings a typed result to one of four forms: "DSQ", "DNF", a time as milliseconds in plain
// digits, or empty text when it cannot be read. Short forms such as "DQ" and "F" are accepted in
// either case, and no dialog is shown.
QString NormalizeResultText(const QString& text) {
    const QString t = UpperCaseAscii(TrimText(text));
    if (t == u"DSQ" || t == u"DQ" || t == u"Q")
        return QStringLiteral("DSQ");
    if (t == u"DNF" || t == u"DF" || t == u"F")
        return QStringLiteral("DNF");
    if (t.isEmpty() || !TimeChars(t))
        return QString();

    qint64 total = 0;
    bool fits = true;
    if (!t.contains(u'.') && !t.contains(u':')) {
        // hhmmsshh: the number with leading zeros to eight digits (cut to eight when longer).
        qint64 number = 0;
        if (!ParseDigits(t, number)) {
            LogOverflow(__LINE__, QStringLiteral("Result"), t);
            return QString();
        }
        // "12345" becomes "00012345": 00 hours, 01 minute and 2345 hundredths of a second,
        // together 83450 ms. The last four digits can be taken as one number because seconds and
        // hundredths differ by a factor of 100.
        const QString digits = IntToStrZeroPad(number, 8);
        total = StrToIntSafe(digits.left(2)) * 3600000LL + StrToIntSafe(digits.mid(2, 2)) * 60000LL +
                StrToIntSafe(digits.mid(4, 4)) * 10LL;
    } else {
        QString rest = t;
        const qsizetype colons = rest.count(u':');
        if (colons > 2)
            return QString();
        // The parts are taken off from the left, hours only when there are two colons, until
        // seconds and fraction remain. "1:02:03.4" adds up to 3723400.
        if (colons == 2) {
            const qsizetype p = rest.indexOf(u':');
            fits = AddScaled(total, StrToIntSafe(rest.left(p)), 3600000);
            rest = rest.mid(p + 1);
        }
        if (colons >= 1) {
            const qsizetype p = rest.indexOf(u':');
            fits = fits && AddScaled(total, StrToIntSafe(rest.left(p)), 60000);
            rest = rest.mid(p + 1);
        }
        const qsizetype dots = rest.count(u'.');
        if (dots > 1)
            return QString();
        const qsizetype dot = rest.indexOf(u'.');
        const QString fraction = dot >= 0 ? rest.mid(dot + 1) : QString();
        fits = fits && AddScaled(total, StrToIntSafe(dot >= 0 ? rest.left(dot) : rest), 1000);
        // One to three digits are scaled to milliseconds, so "4" adds 400 and "04" adds 40.
        if (fraction.size() >= 1 && fraction.size() <= 3)
            total += StrToIntSafe(fraction) * PowerOf10(3 - int(fraction.size()));
    }
    if (!fits || total > std::numeric_limits<qint32>::max()) {
        LogOverflow(__LINE__, QStringLiteral("Result"), t);
        return QString();
    }
    // A time of zero gives "0", which differs from the empty text for an unreadable result.
    return QString::number(total);
}

QString OrdinalSuffix(const QString& text) {
    // Text that is no number also reads as 0, and both give empty text. A negative number comes
    // back without a suffix.
    const qint32 n = StrToIntSafe(TrimText(text));
    if (n == 0)
        return QString();
    if (n < 0)
        return QString::number(n);
    const int lastTwo = n % 100;
    const char* suffix = "th";
    // 11, 12 and 13 take "th" in spite of their last digit. The last two digits decide, so 111
    // gives "111th" but 121 gives "121st".
    if (lastTwo < 11 || lastTwo > 13) {
        switch (n % 10) {
        case 1:
            suffix = "st";
            break;
        case 2:
            suffix = "nd";
            break;
        case 3:
            suffix = "rd";
            break;
        default:
            break;
        }
    }
    return QString::number(n) + QLatin1String(suffix);
}

// ---------------------------------------------------------------------------------------------------------
// State/province and country tables

const QList<QPair<QString, QString>>& StateTable() {
    // Built once, at the first call, and returned by reference, so the entries stay valid for the
    // rest of the run. The states are alphabetical down the left column and then the right, so the
    // list in memory is not sorted; the Canadian provinces follow them.
    static const QList<QPair<QString, QString>> table = {
        {"Alabama", "AL"},       {"Montana", "MT"},
        {"Alaska", "AK"},        {"Nebraska", "NE"},
        {"Arizona", "AZ"},       {"Nevada", "NV"},
        {"Arkansas", "AR"},      {"New Hampshire", "NH"},
        {"California", "CA"},    {"New Jersey", "NJ"},
        {"Colorado", "CO"},      {"New Mexico", "NM"},
        {"Connecticut", "CT"},   {"New York", "NY"},
        {"Delaware", "DE"},      {"North Carolina", "NC"},
        {"Florida", "FL"},       {"North Dakota", "ND"},
        {"Georgia", "GA"},       {"Ohio", "OH"},
        {"Hawaii", "HI"},        {"Oklahoma", "OK"},
        {"Idaho", "ID"},         {"Oregon", "OR"},
        {"Illinois", "IL"},      {"Pennsylvania", "PA"},
        {"Indiana", "IN"},       {"Rhode Island", "RI"},
        {"Iowa", "IA"},          {"South Carolina", "SC"},
        {"Kansas", "KS"},        {"South Dakota", "SD"},
        {"Kentucky", "KY"},      {"Tennessee", "TN"},
        {"Louisiana", "LA"},     {"Texas", "TX"},
        {"Maine", "ME"},         {"Utah", "UT"},
        {"Maryland", "MD"},      {"Vermont", "VT"},
        {"Massachusetts", "MA"}, {"Virginia", "VA"},
        {"Michigan", "MI"},      {"Washington", "WA"},
        {"Minnesota", "MN"},     {"West Virginia", "WV"},
        {"Mississippi", "MS"},   {"Wisconsin", "WI"},
        {"Missouri", "MO"},      {"Wyoming", "WY"},
        {"Alberta", "AB"},       {"British Columbia", "BC"},
        {"Manitoba", "MB"},      {"New Brunswick", "NB"},
        {"Newfoundland", "NL"},  {"Nova Scotia", "NS"},
        {"Ontario", "ON"},       {"Prince Edward Island", "PE"},
        {"Quebec", "QC"},        {"Saskatchewan", "SK"},
    };
    return table;
}

const QList<QPair<QString, QString>>& CountryTable() {
    // USA and Canada stand first, ahead of the alphabetical rest. Codes such as GER and SUI are
    // not those of ISO 3166 (DEU and CHE), so the table cannot be replaced by an ISO list without
    // changing results.
    static const QList<QPair<QString, QString>> table = {
        {"USA", "USA"},
        {"Canada", "CAN"},
        {"Afghanistan", "AFG"},
        {"Albania", "ALB"},
        {"Algeria", "ALG"},
        {"Andorra", "AND"},
        {"Angola", "ANG"},
        {"Antigua and Barbuda", "ANT"},
        {"Argentina", "ARG"},
        {"Armenia", "ARM"},
        {"Australia", "AUS"},
        {"Austria", "AUT"},
        {"Azerbaijan", "AZE"},
        {"Bahamas", "BAH"},
        {"Bahrain", "BRN"},
        {"Bangladesh", "BAN"},
        {"Barbados", "BAR"},
        {"Belarus", "BLR"},
        {"Belgium", "BEL"},
        {"Belize", "BIZ"},
        {"Benin", "BEN"},
        {"Bhutan", "BHU"},
        {"Bolivia", "BOL"},
        {"Bosnia and Herzegovina", "BIH"},
        {"Botswana", "BOT"},
        {"Brazil", "BRA"},
        {"Brunei", "BRU"},
        {"Bulgaria", "BUL"},
        {"Burkina Faso", "BUR"},
        {"Burundi", "BDI"},
        {"Cabo Verde", "CPV"},
        {"Cambodia", "CAM"},
        {"Cameroon", "CMR"},
        {"Central African Republic", "CAF"},
        {"Chad", "CHA"},
        {"Chile", "CHI"},
        {"China", "CHN"},
        {"Colombia", "COL"},
        {"Comoros", "COM"},
        {"Congo, Democratic Republic of the", "COD"},
        {"Congo, Republic of the", "CGO"},
        {"Costa Rica", "CRC"},
        {"Croatia", "CRO"},
        {"Cuba", "CUB"},
        {"Cyprus", "CYP"},
        {"Czech Republic", "CZE"},
        {"Denmark", "DEN"},
        {"Djibouti", "DJI"},
        {"Dominica", "DMA"},
        {"Dominican Republic", "DOM"},
        {"East Timor (Timor-Leste)", "TLS"},
        {"Ecuador", "ECU"},
        {"Egypt", "EGY"},
        {"El Salvador", "ESA"},
        {"England", "ENG"},
        {"Equatorial Guinea", "GEQ"},
        {"Eritrea", "ERI"},
        {"Estonia", "EST"},
        {"Eswatini", "SWZ"},
        {"Ethiopia", "ETH"},
        {"Fiji", "FIJ"},
        {"Finland", "FIN"},
        {"France", "FRA"},
        {"Gabon", "GAB"},
        {"Gambia", "GAM"},
        {"Georgia", "GEO"},
        {"Germany", "GER"},
        {"Ghana", "GHA"},
        {"Greece", "GRE"},
        {"Grenada", "GRN"},
        {"Guatemala", "GUA"},
        {"Guinea", "GUI"},
        {"Guinea-Bissau", "GBS"},
        {"Guyana", "GUY"},
        {"Haiti", "HAI"},
        {"Honduras", "HON"},
        {"Hungary", "HUN"},
        {"Iceland", "ISL"},
        {"India", "IND"},
        {"Indonesia", "INA"},
        {"Iran", "IRI"},
        {"Iraq", "IRQ"},
        {"Ireland", "IRL"},
        {"Israel", "ISR"},
        {"Italy", "ITA"},
        {"Ivory Coast", "CIV"},
        {"Jamaica", "JAM"},
        {"Japan", "JPN"},
        {"Jordan", "JOR"},
        {"Kazakhstan", "KAZ"},
        {"Kenya", "KEN"},
        {"Kiribati", "KIR"},
        {"Korea, North", "PRK"},
        {"Korea, South", "KOR"},
        {"Kosovo", "KOS"},
        {"Kuwait", "KUW"},
        {"Kyrgyzstan", "KGZ"},
        {"Laos", "LAO"},
        {"Latvia", "LAT"},
        {"Lebanon", "LIB"},
        {"Lesotho", "LES"},
        {"Liberia", "LBR"},
        {"Libya", "LBA"},
        {"Liechtenstein", "LIE"},
        {"Lithuania", "LTU"},
        {"Luxembourg", "LUX"},
        {"Madagascar", "MAD"},
        {"Malawi", "MAW"},
        {"Malaysia", "MAS"},
        {"Maldives", "MDV"},
        {"Mali", "MLI"},
        {"Malta", "MLT"},
        {"Marshall Islands", "MHL"},
        {"Mauritania", "MTN"},
        {"Mauritius", "MRI"},
        {"Mexico", "MEX"},
        {"Micronesia", "FSM"},
        {"Moldova", "MDA"},
        {"Monaco", "MON"},
        {"Mongolia", "MGL"},
        {"Montenegro", "MNE"},
        {"Morocco", "MAR"},
        {"Mozambique", "MOZ"},
        {"Myanmar", "MYA"},
        {"Namibia", "NAM"},
        {"Nauru", "NRU"},
        {"Nepal", "NEP"},
        {"Netherlands", "NED"},
        {"New Zealand", "NZL"},
        {"Nicaragua", "NCA"},
        {"Niger", "NIG"},
        {"Nigeria", "NGR"},
        {"North Macedonia", "MKD"},
        {"Northern Ireland", "NIR"},
        {"Norway", "NOR"},
        {"Oman", "OMA"},
        {"Pakistan", "PAK"},
        {"Palau", "PLW"},
        {"Palestine", "PLE"},
        {"Panama", "PAN"},
        {"Papua New Guinea", "PNG"},
        {"Paraguay", "PAR"},
        {"Peru", "PER"},
        {"Philippines", "PHI"},
        {"Poland", "POL"},
        {"Portugal", "POR"},
        {"Qatar", "QAT"},
        {"Romania", "ROU"},
        {"Russia", "RUS"},
        {"Rwanda", "RWA"},
        {"Saint Kitts and Nevis", "SKN"},
        {"Saint Lucia", "LCA"},
        {"Saint Vincent and the Grenadines", "VIN"},
        {"Samoa", "SAM"},
        {"San Marino", "SMR"},
        {"Sao Tome and Principe", "STP"},
        {"Saudi Arabia", "KSA"},
        {"Scotland", "SCO"},
        {"Senegal", "SEN"},
        {"Serbia", "SRB"},
        {"Seychelles", "SEY"},
        {"Sierra Leone", "SLE"},
        {"Singapore", "SIN"},
        {"Slovakia", "SVK"},
        {"Slovenia", "SLO"},
        {"Solomon Islands", "SOL"},
        {"Somalia", "SOM"},
        {"South Africa", "RSA"},
        {"South Sudan", "SSD"},
        {"Spain", "ESP"},
        {"Sri Lanka", "SRI"},
        {"Sudan", "SUD"},
        {"Suriname", "SUR"},
        {"Sweden", "SWE"},
        {"Switzerland", "SUI"},
        {"Syria", "SYR"},
        {"Taiwan", "TPE"},
        {"Tajikistan", "TJK"},
        {"Tanzania", "TAN"},
        {"Thailand", "THA"},
        {"Togo", "TOG"},
        {"Tonga", "TGA"},
        {"Trinidad and Tobago", "TTO"},
        {"Tunisia", "TUN"},
        {"Turkey", "TUR"},
        {"Turkmenistan", "TKM"},
        {"Tuvalu", "TUV"},
        {"Uganda", "UGA"},
        {"Ukraine", "UKR"},
        {"United Arab Emirates", "UAE"},
        {"United Kingdom", "GBR"},
        {"Uruguay", "URU"},
        {"Uzbekistan", "UZB"},
        {"Vanuatu", "VAN"},
        {"Vatican City", "VAT"},
        {"Venezuela", "VEN"},
        {"Vietnam", "VIE"},
        {"Yemen", "YEM"},
        {"Zambia", "ZAM"},
        {"Zimbabwe", "ZIM"},
    };
    return table;
}

QString StateAbbreviation(const QString& name) {
    // Upper and lower case make no difference here, so "new york" gives "NY". A name that is not
    // in the table comes back unchanged, and so does an abbreviation passed in.
    const QString lower = LowerCaseAscii(name);
    for (const auto& [state, abbreviation] : StateTable())
        if (LowerCaseAscii(state) == lower)
            return abbreviation;
    return name;
}

QString CountryCode(const QString& name) {
    // Unlike the state lookup this one compares exactly: "Canada" gives "CAN", while "canada" is
    // not found and comes back as it is.
    for (const auto& [country, code] : CountryTable())
        if (country == name)
            return code;
    return name;
}

// ---------------------------------------------------------------------------------------------------------
// File checks

bool CopyFileChecked(const QString& source, const QString& target) {
    // The conditions are tested one by one before either file is opened, so that the log names the
    // actual reason and the target is still untouched.
    if (!QFileInfo::exists(source)) {
        WriteDebugLog(UnitName, __LINE__, QStringLiteral("Source file not found: ") + source);
        return false;
    }
    const QFileInfo targetInfo(target);
    const QString folder = targetInfo.absolutePath();
    if (!QFileInfo(folder).isDir()) {
        WriteDebugLog(UnitName, __LINE__, QStringLiteral("Target folder does not exist: ") + folder);
        return false;
    }
    // The owner's write permission is what marks a file as read-only here. A target that does not
    // exist yet passes and is created below.
    if (targetInfo.exists() && !(targetInfo.permissions() & QFileDevice::WriteOwner)) {
        WriteDebugLog(UnitName, __LINE__, QStringLiteral("Target file is read-only: ") + target);
        return false;
    }
    QFile in(source);
    QFile out(target);
    // The source is opened before the target, because opening the target empties it: a source that
    // cannot be read must not cost the old target.
    if (!in.open(QIODevice::ReadOnly)) {
        WriteDebugLog(UnitName, __LINE__, QStringLiteral("Cannot read ") + source + ": " + in.errorString());
        return false;
    }
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        WriteDebugLog(UnitName, __LINE__, QStringLiteral("Cannot write ") + target + ": " + out.errorString());
        return false;
    }
    char buffer[65536];
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
        // A negative count is a read error, and a write that takes fewer bytes than it was given
        // counts as a failure too. The target then holds just the part copied so far.
        if (n < 0 || (n > 0 && out.write(buffer, n) != n)) {
            WriteDebugLog(UnitName, __LINE__, QStringLiteral("Copy failed: ") + source + " -> " + target);
            return false;
        }
        if (n == 0)
            break;
    }
    // QFile buffers what it writes, so an error such as a full disk may first show up here.
    // Without this step the file would be closed on return with nobody looking at the outcome.
    if (!out.flush()) {
        WriteDebugLog(UnitName, __LINE__, QStringLiteral("Copy failed: ") + source + " -> " + target);
        return false;
    }
    return true;
}

// Answers whether the file can be written and, unlike a plain check, may change its permissions to
// get there. A file that does not exist counts as writable; its folder is not looked at.
bool EnsureWritable(const QString& fileName) {
    const QFileInfo info(fileName);
    if (!info.exists())
        return true;
    const QByteArray path = QFile::encodeName(fileName);
    const QFileDevice::Permissions permissions = info.permissions();
    // Both tests are needed: the permission bit describes the file's owner, while access() answers
    // for the user running the program and also reports a read-only medium.
    if ((permissions & QFileDevice::WriteOwner) && ::access(path.constData(), W_OK) == 0)
        return true;
    // The read-only file is made writable for its owner; this fails on a read-only medium or for a file
    // that belongs to someone else.
    if (QFile::setPermissions(fileName, permissions | QFileDevice::WriteOwner | QFileDevice::WriteUser) &&
        ::access(path.constData(), W_OK) == 0)
        return true;
    MessageDlg(QStringLiteral("Unable to write to file:\r\r") + fileName + QStringLiteral("\r\r") +
                   QStringLiteral("Either the file is on a read-only medium such as a CD,") + QStringLiteral("\r") +
                   QStringLiteral("or the file is locked by another application."),
               mtError, mbOK);
    return false;
}

bool FileInUse(const QString& fileName) {
    if (!QFileInfo::exists(fileName))
        return false;
    // The system calls below take the name as bytes in the file system's encoding, not as a
    // QString.
    const QByteArray path = QFile::encodeName(fileName);
    int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        // Refused for its permissions or a read-only medium, the file is not held by anyone: its locks are asked
        // through a descriptor for reading, and a file that cannot even be read is left to the reader to report.
        // Any other failure (a folder of that name) counts as held, as before.
        if (errno != EACCES && errno != EPERM && errno != EROFS)
            return true;
        fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
    }
    // Another open file holding an flock() lock (this process or another), or another process holding a
    // POSIX record lock, means the file is in use. F_GETLK only asks, so no lock of ours is taken or lost.
    bool inUse = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    // The two kinds of lock are separate on Linux, so the record locks are asked for as well when
    // no flock() lock was found.
    if (!inUse) {
        // The word struct is required, because the function flock() hides the type of the same
        // name.
        struct flock query {};
        // A write lock conflicts with read locks as well as write locks, and a length of 0 from
        // the start covers the whole file, so a lock on any part of it is found.
        query.l_type = F_WRLCK;
        query.l_whence = SEEK_SET;
        query.l_start = 0;
        query.l_len = 0;
        // The kernel sets the type to F_UNLCK when nothing would block the lock, and otherwise
        // describes the lock in the way. A failed query counts as not in use.
        inUse = ::fcntl(fd, F_GETLK, &query) == 0 && query.l_type != F_UNLCK;
    }
    ::close(fd); // also releases the flock() taken above
    return inUse;
}

// ---------------------------------------------------------------------------------------------------------
// Scrambler

QString ScrambleText(int keyPosition, const QString& text) {
    // Each character is XORed with a character of the key, starting at keyPosition. Applying the
    // same step again with the same position and key restores the text, which is why
    // DecodeScrambled ends in this function too.
    QString out;
    out.reserve(text.size());
    const QString key = ScrambleKey();
    // Positions count from 1. With a key of 20 characters, position 21 starts at 1 again and
    // position 0 at 20: (-1 % 20 + 20) % 20 + 1.
    const int keyLength = int(key.size());
    // Positions wrap round the key; below 1 they wrap the same way.
    int k = ((keyPosition - 1) % keyLength + keyLength) % keyLength + 1;
    for (QChar c : text) {
        // Characters above 255 are left out and do not move the key on. What remains stays within
        // one byte after the XOR, so EncodeScrambled can write it as two hex digits.
        if (c.unicode() > 255)
            continue;
        out += QChar(c.unicode() ^ key[k - 1].unicode());
        k = k % keyLength + 1;
    }
    return out;
}

// The scrambled text may hold control characters, so it is written as hex. Every character takes
// exactly two digits, 5 becoming "05", because DecodeScrambled reads the text in fixed pairs.
QString EncodeScrambled(int keyPosition, const QString& text) {
    QString out;
    for (QChar c : ScrambleText(keyPosition, text))
        out += QString::number(c.unicode(), 16).toUpper().rightJustified(2, u'0');
    return out;
}

// Undoes EncodeScrambled when given the same keyPosition. An odd last digit is ignored, and a pair
// that is not hex ends the reading, with the text up to there still returned.
QString DecodeScrambled(int keyPosition, const QString& hexText) {
    QString scrambled;
    for (qsizetype i = 0; i + 1 < hexText.size(); i += 2) {
        const int high = HexValue(hexText[i]);
        const int low = HexValue(hexText[i + 1]);
        if (high < 0 || low < 0)
            break;
        // Two hex digits give at most 255, so ScrambleText drops none of these characters and the
        // key stays in step.
        scrambled += QChar(char16_t(high * 16 + low));
    }
    return ScrambleText(keyPosition, scrambled);
}

// ---------------------------------------------------------------------------------------------------------
// Computer and user

QString ComputerName() {
    return MachineName().left(256);
}

QString UserName() {
    const QString name = LoginName();
    // An empty login name is replaced, so the result always has some text in it.
    return name.isEmpty() ? QStringLiteral("Unknown") : name.left(255);
}
