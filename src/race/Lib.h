#pragma once
// Small stateless helpers used everywhere: safe text-to-number conversion, blank-filled and fixed-width
// texts, times between milliseconds (or microseconds) and their texts, typed results, ordinal suffixes,
// file copy and write checks, the state/province and country tables, the computer and user name, and the
// scrambler of the stored live-results password.
//
// "Blank" is the space character; "trim" removes leading and trailing blanks and control characters
// (codes up to 32); upper-casing changes only a..z. Indices and key positions count from 1.

#include <QChar>
#include <QList>
#include <QPair>
#include <QString>

// Safe integers: 0 when the text is no number (see Lib.cpp for the exact rule).
qint32 StrToIntSafe(const QString& text);
qint64 StrToInt64Safe(const QString& text);
// True when the trimmed text holds only "0".."9" (true for an empty text).
bool IsDigits(const QString& text);
// True when the trimmed text holds only "0".."9", "-" and "." (true for an empty text).
bool IsNumericText(const QString& text);
QString TrimText(const QString& text);
// Only a..z become A..Z; every other character stays.
QString UpperCaseAscii(const QString& text);
QString LowerCaseAscii(const QString& text);

// Blank filling; a longer text is cut to its first width characters.
QString PadRight(const QString& text, int width);
QString PadLeft(const QString& text, int width);
QString CenterText(const QString& text, int width);
// Decimal n right-aligned in width (width 0: as it is); a longer text is cut to its first width characters.
QString IntToStrWidth(qint64 n, int width);
// IntToStrWidth, or width blanks when n is 0.
QString IntToStrOrBlank(qint64 n, int width);
// Decimal n with leading "0" up to width; a longer text is cut to its first width characters.
QString IntToStrZeroPad(qint64 n, int width);
QString Spaces(int n);
// The character n times, n held to 0..200.
QString RepeatChar(QChar c, int n);
qint64 PowerOf10(int n);
// value / 10^decimals with that many decimals; width 0 leaves it as it is, otherwise right-aligned in width,
// or width asterisks when it does not fit.
QString FixedPointText(qint64 value, int width, int decimals);
// The word with "s" appended unless n is 1.
QString Pluralize(const QString& word, qint64 n);
QString ProperCaseName(const QString& text);
QString BoolToTF(bool flag);
QString BoolToYN(bool flag);

// Time of day (or duration) in ms as h:mm:ss.fff text, decimals 0..3 (cut, never rounded).
QString MSToTimeText(qint32 ms, int width, int decimals);
// MSToTimeText, except that a time whose text is longer than width is given whole (trimmed) rather than
// losing its leading digits: for fields that widen to their value (exports, team totals).
QString MSToTimeTextWide(qint32 ms, int width, int decimals);
// Seconds only: s.fff, decimals 0..3 (cut, never rounded).
QString SecondsTimeText(qint32 ms, int width, int decimals);
// Time text with six decimals; empty for us <= 0 or us >= 2147483647000.
QString MicrosecondsToTimeText(int width, qint64 us);
// The time texts hold at most 99 hours: a read time of 100 hours or more is refused (with the warning
// "Invalid time '...'\rMust be less than 100 hours" where messages are shown), since its normalised text would
// lose its leading digit and read back as another time.
constexpr qint64 TimeTextLimitMS = 100LL * 3600000;
// Reads a typed time (hh:mm:ss.fff, hhmmsshh or a subset); the text is trimmed and, on success, replaced by
// its normalised form. The warnings are shown only when showMessages is true.
bool TimeTextToMS(QString& text, qint32& ms, bool showMessages);
// Reads a time with up to six decimals (hh:mm:ss.xxxxxx, or digits grouped from the right); always warns.
bool USSATimeTextToMS(QString& text, qint64& us);
// The PC's local time of day in ms since midnight.
qint32 NowMS();
// A decimal number in hundredths (2.5 gives 250, -1.2 gives -120).
qint32 TextToHundredths(const QString& text);
// A typed result: "DSQ", "DNF", the number of ms as decimal text, or empty.
QString NormalizeResultText(const QString& text);
// "1st", "2nd", "11th", ...; empty for 0 or no number; a negative number gets no suffix.
QString OrdinalSuffix(const QString& text);

// Two-letter abbreviation of a US state or Canadian province (any case), or the name unchanged.
QString StateAbbreviation(const QString& name);
// Three-letter code of a country name (exact case), or the name unchanged.
QString CountryCode(const QString& name);
// The tables themselves, in their order: (name, abbreviation) and (name, code).
const QList<QPair<QString, QString>>& StateTable();
const QList<QPair<QString, QString>>& CountryTable();

// Copies source over target; problems go to the debug log only. True when the whole file was copied.
bool CopyFileChecked(const QString& source, const QString& target);
// True when the file is missing or can be written; a read-only file is made writable, and when that fails an
// error dialog is shown and the result is false.
bool EnsureWritable(const QString& fileName);
// True when the file exists and another open file holds a lock on it (flock or a POSIX record lock), or it cannot
// be opened for another reason than its permissions or a read-only medium (a folder of that name). A read-only or
// unreadable file is not in use: it is opened for reading, or its reader reports that it cannot be read.
bool FileInUse(const QString& fileName);

// The scrambler of one stored setting: each character (codes above 255 are dropped) exclusive-or the key
// character at position k (1..20, wrapping), k moving on by one. Applying it twice gives the text back.
QString ScrambleText(int keyPosition, const QString& text);
// The scrambled text as two upper-case hexadecimal digits per character.
QString EncodeScrambled(int keyPosition, const QString& text);
// Hexadecimal pairs back to the plain text (stops at the first pair that is not hexadecimal).
QString DecodeScrambled(int keyPosition, const QString& hexText);

// The computer's name, empty when it cannot be read.
QString ComputerName();
// The user's login name, "Unknown" when it cannot be read.
QString UserName();
