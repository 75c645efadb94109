#include "race/XMLFiles.h"

#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/Dialogs.h"
#include "platform/Version.h"
#include "race/BackgroundSave.h"
#include "race/HeaderHandlers.h"
#include "race/Lib.h"
#include "race/PointsData.h"
#include "race/RaceEvents.h"
#include "race/RaceHeader.h"
#include "race/RandomIds.h"
#include "race/SetDataPath.h"
#include "race/TimingLogData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <initializer_list>
#include <limits>
#include <memory>
#include <mutex>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <typeinfo>
#include <unistd.h>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using namespace Qt::Literals::StringLiterals;

XmlFileType XmlFile;
bool XmlFromMemory = false;
QStringList XmlLines;
qint32 XmlLineCount = 0;
qint32 XmlLineIndex = 0;
bool LoadingRaceFile = false;
int ListOperationsInProgress = 0;
QDateTime RaceLoadedAt;
qsizetype RaceFileThreadsFromBytes = 512 * 1024;

// ---- Line reader ----

namespace {

// Each byte of the code page as its character: Latin-1 outside 0x80..0x9F.
const std::array<char16_t, 256>& Cp1252Chars() {
    static const std::array<char16_t, 256> table = [] {
        QByteArray all(256, '\0');
        for (int b = 0; b < 256; ++b)
            all[b] = char(b);
        const QString chars = FromCp1252(all);
        std::array<char16_t, 256> t;
        for (int b = 0; b < 256; ++b)
            t[b] = chars.at(b).unicode();
        return t;
    }();
    return table;
}

// Windows-1252 text to characters. Outside 0x80..0x9F the code page is Latin-1, which Qt converts quickly; the few
// bytes in that range are mapped through the code page table. The bytes are looked at eight at a time: a block
// without a byte above 0x7F (the whole of most race files) needs nothing more.
QString DecodeCp1252(const QByteArray& bytes) {
    QString text = QString::fromLatin1(bytes);
    const auto& chars = Cp1252Chars();
    const char* b = bytes.constData();
    const qsizetype n = bytes.size();
    QChar* d = nullptr;
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        quint64 block;
        std::memcpy(&block, b + i, 8);
        if ((block & 0x8080808080808080ULL) == 0)
            continue;
        for (qsizetype k = i; k < i + 8; ++k) {
            const uchar c = uchar(b[k]);
            if (c >= 0x80 && c <= 0x9F) {
                if (!d)
                    d = text.data();
                d[k] = QChar(chars[c]);
            }
        }
    }
    for (; i < n; ++i) {
        const uchar c = uchar(b[i]);
        if (c >= 0x80 && c <= 0x9F) {
            if (!d)
                d = text.data();
            d[i] = QChar(chars[c]);
        }
    }
    return text;
}

// A piece of the file's bytes as text (null for a null view, as a view of the decoded text would give).
QString Cp1252Text(std::string_view bytes) {
    if (!bytes.data())
        return QString();
    if (bytes.empty())
        return QString::fromLatin1(bytes.data(), 0);
    QString text(qsizetype(bytes.size()), Qt::Uninitialized);
    const auto& chars = Cp1252Chars();
    char16_t* d = reinterpret_cast<char16_t*>(text.data());
    for (const char c : bytes)
        *d++ = chars[uchar(c)];
    return text;
}

// The first CR or LF in [p, end), or end. Sixteen bytes are looked at in one step where the processor has the
// instructions for it (every x86-64 does).
const char* LineEndIn(const char* p, const char* end) {
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    while (end - p >= 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const unsigned mask =
            unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(block, cr), _mm_cmpeq_epi8(block, lf))));
        if (mask != 0)
            return p + std::countr_zero(mask);
        p += 16;
    }
#endif
    while (p < end && *p != '\r' && *p != '\n')
        ++p;
    return p;
}

} // namespace

bool XmlFileType::OpenRead(const QString& fileName) {
    Close();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = file.readAll();
    if (file.error() != QFile::NoError)
        return false;
    Raw = std::move(bytes);
    IsOpen = true;
    return true;
}

void XmlFileType::Close() {
    Text.clear();
    Raw.clear();
    Pos = 0;
    IsOpen = false;
    TextDecoded = false;
}

QByteArrayView XmlFileType::ReadRawLine() {
    if (Eof())
        return QByteArrayView();
    // A line ends at LF, CR LF or a lone CR.
    const char* begin = Raw.constData();
    const char* last = begin + Raw.size();
    const char* start = begin + Pos;
    const char* end = LineEndIn(start, last);
    const QByteArrayView line(start, end - start);
    if (end < last && *end == '\r' && end + 1 < last && end[1] == '\n')
        ++end;
    Pos = end + 1 - begin;
    return line;
}

QStringView XmlFileType::ReadLine() {
    if (Eof())
        return QStringView();
    if (!TextDecoded) {
        Text = DecodeCp1252(Raw);
        TextDecoded = true;
    }
    const qsizetype start = Pos;
    const QByteArrayView line = ReadRawLine();
    return QStringView(Text.constData() + start, line.size());
}

namespace {

unsigned CodeOf(char c) {
    return uchar(c);
}
unsigned CodeOf(char16_t c) {
    return c;
}

// Where a line's tag and value are (null: none).
template <typename Char> struct LineParts {
    const Char* Tag = nullptr;
    qsizetype TagSize = 0;
    const Char* Value = nullptr;
    qsizetype ValueSize = 0;
};

// The race file's rule (XmlLineRule::RaceFile) over a line, as decoded characters or as the file's bytes. The
// rule looks only at blanks, control characters and ASCII marks, and every byte is one character, so both give
// the same places.
template <typename Char> LineParts<Char> SplitRaceFileLine(const Char* d, qsizetype n) {
    LineParts<Char> parts;
    // Blanks and control characters (everything up to the blank) are trimmed at both ends.
    qsizetype first = 0;
    qsizetype last = n - 1;
    while (first <= last && CodeOf(d[first]) <= 32)
        ++first;
    while (last >= first && CodeOf(d[last]) <= 32)
        --last;
    d += first;
    n = last - first + 1;
    // A line without "<" gives no tag, nor does the declaration, recognised by its opening "<?" only, so that
    // a value holding "?" still reads.
    qsizetype open = 0;
    while (open < n && d[open] != Char('<'))
        ++open;
    if (open == n || (n >= 2 && d[0] == Char('<') && d[1] == Char('?')))
        return parts;
    // The tag runs from the second character to the first ">" (to the end of the line without one, or with
    // the ">" first).
    qsizetype close = 0;
    while (close < n && d[close] != Char('>'))
        ++close;
    parts.Tag = d + 1;
    parts.TagSize = close == n || close == 0 ? n - 1 : close - 1;
    if (close == n)
        return parts;
    // The value runs from there to the last "<".
    qsizetype lastOpen = n - 1;
    while (lastOpen > close && d[lastOpen] != Char('<'))
        --lastOpen;
    if (lastOpen > close) {
        parts.Value = d + close + 1;
        parts.ValueSize = lastOpen - close - 1;
    }
    return parts;
}

// A value as a number by the rule of StrToInt64Safe: plain digits (the common case) are converted here, the
// rest by fallback().
template <typename Char, typename Fallback> qint64 NumberOf(const Char* d, qsizetype n, Fallback fallback) {
    if (n == 0)
        return 0;
    const bool negative = d[0] == Char('-');
    qsizetype i = negative ? 1 : 0;
    if (i == n || n - i > 18)
        return fallback();
    qint64 v = 0;
    for (; i < n; ++i) {
        const unsigned c = CodeOf(d[i]);
        if (c < '0' || c > '9')
            return c <= 32 || (negative && i == 1) ? fallback() : 0;
        v = v * 10 + (c - '0');
    }
    return negative ? -v : v;
}

qint64 ValueNumber(QStringView value) {
    return NumberOf(value.utf16(), value.size(), [value] { return StrToInt64Safe(value.toString()); });
}

// Eight bytes that are all digits as their number, or -1. The eight are converted at once, as one 64-bit word.
qint64 EightDigits(const char* d) {
    if constexpr (std::endian::native != std::endian::little) {
        qint64 v = 0;
        for (int i = 0; i < 8; ++i) {
            if (d[i] < '0' || d[i] > '9')
                return -1;
            v = v * 10 + (d[i] - '0');
        }
        return v;
    }
    quint64 x;
    std::memcpy(&x, d, 8);
    // Each byte's upper half is 3, and its lower half stays below 10 when 6 is added.
    if ((x & 0xF0F0F0F0F0F0F0F0ULL) != 0x3030303030303030ULL ||
        ((x + 0x0606060606060606ULL) & 0xF0F0F0F0F0F0F0F0ULL) != 0x3030303030303030ULL)
        return -1;
    // Pairs of digits, then groups of four, then the eight.
    x = ((x & 0x0F0F0F0F0F0F0F0FULL) * 2561) >> 8;
    x = ((x & 0x00FF00FF00FF00FFULL) * 6553601) >> 16;
    return qint64(((x & 0x0000FFFF0000FFFFULL) * 42949672960001ULL) >> 32);
}

qint64 ValueNumber(std::string_view value) {
    const char* d = value.data();
    const qsizetype n = qsizetype(value.size());
    // The file's times of day and other long plain numbers: their first eight digits at once.
    if (n >= 8 && n <= 18) {
        if (qint64 v = EightDigits(d); v >= 0) {
            qsizetype i = 8;
            while (i < n && d[i] >= '0' && d[i] <= '9')
                v = v * 10 + (d[i++] - '0');
            if (i == n)
                return v;
        }
    }
    return NumberOf(d, n, [value] { return StrToInt64Safe(Cp1252Text(value)); });
}

// Trims blanks and control characters (everything up to the blank) at both ends.
QStringView TrimLine(QStringView s) {
    qsizetype first = 0;
    qsizetype last = s.size() - 1;
    while (first <= last && s[first].unicode() <= 32)
        ++first;
    while (last >= first && s[last].unicode() <= 32)
        --last;
    return s.mid(first, last - first + 1);
}

// The settings files' rule (see XmlLineRule). Their values are capped at 999 characters, and a line without
// a ">" after its first character gives no tag.
void SplitSettingsLineView(QStringView line, QStringView& tag, QStringView& value) {
    if (line.contains(u'?') || !line.contains(u'<'))
        return;
    const QStringView s = TrimLine(line);
    const qsizetype close = s.indexOf(u'>');
    if (close >= 1)
        tag = s.mid(1, close - 1);
    const QStringView rest = s.mid(close + 1, 999);
    const qsizetype open = rest.lastIndexOf(u'<');
    if (open >= 0)
        value = rest.left(open);
}

// The split itself, over views of the line: tag, value (empty without a value) and number.
void SplitXmlLineView(QStringView line, QStringView& tag, QStringView& value, qint64& number,
                      XmlLineRule rule = XmlLineRule::RaceFile) {
    tag = QStringView();
    value = QStringView();
    number = 0;
    if (rule == XmlLineRule::SettingsFile) {
        SplitSettingsLineView(line, tag, value);
        number = StrToIntSafe(value.toString());
        return;
    }
    const LineParts<char16_t> parts = SplitRaceFileLine(line.utf16(), line.size());
    tag = QStringView(parts.Tag, parts.TagSize);
    value = QStringView(parts.Value, parts.ValueSize);
    if (parts.Value)
        number = ValueNumber(value);
}

// The same over the file's bytes (views into them; the number is left to the caller).
void SplitXmlLineBytes(QByteArrayView line, std::string_view& tag, std::string_view& value) {
    const LineParts<char> parts = SplitRaceFileLine(line.data(), line.size());
    tag = std::string_view(parts.Tag, size_t(parts.TagSize));
    value = std::string_view(parts.Value, size_t(parts.ValueSize));
}

// Reads the next line of the file and splits it, as ReadRawLine and SplitXmlLineBytes do together, in one look
// at its bytes: the places of the line end, of every "<" and ">" and of the bytes above the blank are found for
// 16 bytes at a time, and the rule is worked out on those marks. It takes a line shorter than 64 bytes that
// does not reach within 64 bytes of the file's end (nearly every line of a race file); false for any other, with
// nothing read.
bool ReadAndSplitShortLine(XmlFileType& file, std::string_view& tag, std::string_view& value) {
#if defined(__SSE2__)
    constexpr int Window = 64;
    const qsizetype size = file.Raw.size();
    if (!file.IsOpen || size - file.Pos < Window)
        return false;
    const char* p = file.Raw.constData() + file.Pos;
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i lessThan = _mm_set1_epi8('<');
    const __m128i greaterThan = _mm_set1_epi8('>');
    const __m128i blank = _mm_set1_epi8(' ');
    quint64 ends = 0, opens = 0, closes = 0, printable = 0;
    for (int k = 0; k < Window; k += 16) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k));
        const auto bits = [k](__m128i m) { return quint64(unsigned(_mm_movemask_epi8(m))) << k; };
        opens |= bits(_mm_cmpeq_epi8(b, lessThan));
        closes |= bits(_mm_cmpeq_epi8(b, greaterThan));
        // A byte at or below the blank is its own minimum with the blank.
        printable |= ~bits(_mm_cmpeq_epi8(_mm_min_epu8(b, blank), b)) & (quint64(0xFFFF) << k);
        ends |= bits(_mm_or_si128(_mm_cmpeq_epi8(b, cr), _mm_cmpeq_epi8(b, lf)));
        if (ends != 0)
            break;
    }
    if (ends == 0)
        return false;
    const int length = std::countr_zero(ends);
    qsizetype next = file.Pos + length + 1;
    if (p[length] == '\r' && next < size && p[length + 1] == '\n')
        ++next;
    file.Pos = next;
    tag = std::string_view();
    value = std::string_view();
    // The line trimmed of blanks and control characters: its bytes first..last.
    const quint64 text = printable & ((quint64(1) << length) - 1);
    if (text == 0)
        return true;
    const int first = std::countr_zero(text);
    const int last = 63 - std::countl_zero(text);
    const quint64 inside = (~quint64(0) << first) & (~quint64(0) >> (63 - last));
    opens &= inside;
    closes &= inside;
    // No "<", or the declaration: no tag.
    if (opens == 0 || (last > first && p[first] == '<' && p[first + 1] == '?'))
        return true;
    // The tag runs from the second character to the first ">" (to the end without one, or with ">" first).
    const int close = closes != 0 ? std::countr_zero(closes) : -1;
    tag = std::string_view(p + first + 1, size_t(close > first ? close - first - 1 : last - first));
    if (close < 0)
        return true;
    // The value runs from there to the last "<".
    const quint64 later = opens & (~quint64(0) << close << 1);
    if (later != 0) {
        const int lastOpen = 63 - std::countl_zero(later);
        value = std::string_view(p + close + 1, size_t(lastOpen - close - 1));
    }
    return true;
#else
    Q_UNUSED(file);
    Q_UNUSED(tag);
    Q_UNUSED(value);
    return false;
#endif
}

// The next line of the file split as ReadNextTag splits it; false at the end.
bool ReadAndSplitLine(XmlFileType& file, std::string_view& tag, std::string_view& value) {
    if (file.Eof())
        return false;
    if (!ReadAndSplitShortLine(file, tag, value))
        SplitXmlLineBytes(file.ReadRawLine(), tag, value);
    return true;
}

// Tags compared with names written in the code (the comparison is made inline, byte for byte).
template <size_t N> bool StartsWith(std::string_view s, const char (&name)[N]) {
    if (s.size() < N - 1)
        return false;
    for (size_t i = 0; i < N - 1; ++i)
        if (s[i] != name[i])
            return false;
    return true;
}
template <size_t N> bool Is(std::string_view s, const char (&name)[N]) {
    return s.size() == N - 1 && StartsWith(s, name);
}

} // namespace

void SplitXmlLine(QStringView line, QString& Tag, QString& Value, qint64& Number, XmlLineRule Rule) {
    QStringView tag, value;
    SplitXmlLineView(line, tag, value, Number, Rule);
    Tag = tag.toString();
    Value = value.toString();
}

void ReadNextTag(QString& Tag, QString& Value, qint64& Number) {
    if (XmlFromMemory) {
        QStringView line;
        if (XmlLineIndex >= 0 && XmlLineIndex < XmlLineCount && XmlLineIndex < XmlLines.size())
            line = XmlLines[XmlLineIndex];
        ++XmlLineIndex;
        SplitXmlLine(line, Tag, Value, Number);
        return;
    }
    // The file's bytes are split as they are; only the tag and the value are decoded.
    std::string_view tag, value;
    if (!ReadAndSplitLine(XmlFile, tag, value))
        tag = value = std::string_view();
    Tag = Cp1252Text(tag);
    Value = Cp1252Text(value);
    Number = value.data() ? ValueNumber(value) : 0;
}

bool XmlEof() {
    if (XmlFromMemory)
        return XmlLineIndex >= XmlLineCount;
    return XmlFile.Eof();
}

void SetXmlLinesFromMemory(const QStringList& lines) {
    XmlLines = lines;
    XmlLineCount = qint32(lines.size());
    XmlLineIndex = 0;
    XmlFromMemory = true;
}

// ---- Writing elements ----

namespace {

// One element stays one line: a line break inside a value would split the record on reading.
QString SingleLine(const QString& value) {
    const QChar* d = value.constData();
    const qsizetype n = value.size();
    qsizetype i = 0;
    while (i < n && d[i] != u'\r' && d[i] != u'\n')
        ++i;
    if (i == n)
        return value;
    QString s = value;
    s.replace(u'\r', u' ');
    s.replace(u'\n', u' ');
    return s;
}

// Where the writers put the lines: a list of lines, or the bytes of the file itself (Windows-1252, each line
// ended with CR LF), which saves a text per line on the race file's hundreds of thousands of lines.
// The race file keeps every character: its values go through the numeric character references of the code page
// (References); the other files written through these lines keep the code page's "?" for a missing character.
class XmlOutput {
public:
    enum class Values { AsTyped, References };
    explicit XmlOutput(QStringList& lines, Values values = Values::AsTyped)
        : Lines(&lines), References(values == Values::References) {}
    // Appends to bytes, always with references.
    explicit XmlOutput(QByteArray& bytes) : Bytes(&bytes), References(true), Used(bytes.size()) {
        // The reserved room is used as it is; Room() grows the buffer beyond it.
        Bytes->resize(std::max(Bytes->capacity(), Used));
        Base = Bytes->data();
    }
    ~XmlOutput() {
        if (Bytes)
            Bytes->resize(Used);
    }
    XmlOutput(const XmlOutput&) = delete;
    XmlOutput& operator=(const XmlOutput&) = delete;

    // A line of fixed text (the declaration).
    void Text(int level, QStringView text) {
        if (Bytes) {
            char* d = Blanks(Room(2 * level + text.size() + 2), level);
            d = PutCp1252(text, d);
            End(d);
        } else {
            Line(level, {text});
        }
    }
    // "<tag>" or, closing, "</tag>".
    void Tag(int level, QLatin1StringView tag, bool closing) {
        if (Bytes) {
            char* d = Blanks(Room(2 * level + tag.size() + 5), level);
            *d++ = '<';
            if (closing)
                *d++ = '/';
            d = Ascii(tag, d);
            *d++ = '>';
            End(d);
        } else {
            const QString wide = tag;
            Line(level, {closing ? QStringView(u"</") : QStringView(u"<"), wide, u">"});
        }
    }
    // "<tag>value</tag>"; a line break inside the value becomes a blank, so one element stays one line.
    void Element(int level, QLatin1StringView tag, const QString& value) {
        if (Bytes) {
            char* d = OpenElement(level, tag, 8 * value.size());
            d = PutValue(value, d);
            CloseElement(tag, d);
        } else {
            const QString wide = tag;
            const QString single = SingleLine(value);
            if (References)
                Line(level, {u"<", wide, u">", EncodeCharRefs(single), u"</", wide, u">"});
            else
                Line(level, {u"<", wide, u">", single, u"</", wide, u">"});
        }
    }
    // An element whose value is already in the file's form (one line, every character in the code page).
    void EncodedElement(int level, QLatin1StringView tag, QStringView value) {
        if (Bytes) {
            char* d = OpenElement(level, tag, value.size());
            d = PutCp1252(value, d);
            CloseElement(tag, d);
        } else {
            const QString wide = tag;
            Line(level, {u"<", wide, u">", value, u"</", wide, u">"});
        }
    }
    // "<tag>n</tag>" without a temporary text for the number (the race file is mostly numbers).
    void Number(int level, QLatin1StringView tag, qint64 n) {
        if (Bytes) {
            char* d = OpenElement(level, tag, 20);
            // Nearly every number is a time of day or a small count: the 32-bit conversion is the quicker one.
            if (n >= 0 && n <= std::numeric_limits<quint32>::max())
                d = std::to_chars(d, d + 20, quint32(n)).ptr;
            else
                d = std::to_chars(d, d + 20, n).ptr;
            CloseElement(tag, d);
        } else {
            char digits[24];
            const qsizetype length = std::to_chars(digits, digits + sizeof digits, n).ptr - digits;
            char16_t wide[24];
            std::copy_n(digits, length, wide);
            const QString wideTag = tag;
            Line(level, {u"<", wideTag, u">", QStringView(wide, length), u"</", wideTag, u">"});
        }
    }

private:
    // One line of the list: 2 x level blanks, then the pieces.
    void Line(int level, std::initializer_list<QStringView> pieces) {
        const qsizetype blanks = 2 * qsizetype(level);
        qsizetype size = blanks;
        for (QStringView piece : pieces)
            size += piece.size();
        QString line(size, Qt::Uninitialized);
        QChar* d = std::fill_n(line.data(), blanks, QChar(u' '));
        for (QStringView piece : pieces)
            d = std::copy(piece.begin(), piece.end(), d);
        Lines->append(std::move(line));
    }

    // Room for n more bytes (and a few to spare); where they go.
    char* Room(qsizetype n) {
        n += 16; // the few bytes the short copies may write past the line
        if (Used + n > Bytes->size()) {
            Bytes->resize(std::max(2 * Bytes->size(), Used + n + 65536));
            Base = Bytes->data();
        }
        return Base + Used;
    }
    // Ends the line at d with CR LF.
    void End(char* d) {
        d[0] = '\r';
        d[1] = '\n';
        Used = d + 2 - Base;
    }
    // The line's room always holds these few bytes more than are kept, so the short copies below may write
    // whole words past what they keep; the next piece writes over it.
    static char* Blanks(char* d, int level) {
        if (level <= 2) {
            std::memcpy(d, "    ", 4);
            return d + 2 * level;
        }
        return std::fill_n(d, 2 * level, ' ');
    }
    // Tags are plain ASCII, held as such; most are 4 to 16 characters, copied as two overlapping words.
    static char* Ascii(QLatin1StringView text, char* d) {
        const char* s = text.data();
        const size_t n = size_t(text.size());
        if (n >= 8 && n <= 16) {
            std::memcpy(d, s, 8);
            std::memcpy(d + n - 8, s + n - 8, 8);
        } else if (n >= 4 && n < 8) {
            std::memcpy(d, s, 4);
            std::memcpy(d + n - 4, s + n - 4, 4);
        } else {
            std::memcpy(d, s, n);
        }
        return d + n;
    }
    char* OpenElement(int level, QLatin1StringView tag, qsizetype valueRoom) {
        char* d = Blanks(Room(2 * level + 2 * tag.size() + valueRoom + 7), level);
        *d++ = '<';
        d = Ascii(tag, d);
        *d++ = '>';
        return d;
    }
    void CloseElement(QLatin1StringView tag, char* d) {
        *d++ = '<';
        *d++ = '/';
        d = Ascii(tag, d);
        *d++ = '>';
        End(d);
    }
    // A value: printable ASCII other than "&" (nearly every value) goes straight to its byte; from the first
    // other character on, the rest goes through the code page with its references.
    static char* PutValue(QStringView value, char* d) {
        const char16_t* s = value.utf16();
        const qsizetype n = value.size();
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = s[i];
            if (c >= 0x20 && c < 0x7F && c != u'&') {
                *d++ = char(c);
                continue;
            }
            const QStringView rest = value.mid(i);
            if (rest.contains(u'\r') || rest.contains(u'\n'))
                return PutCp1252Refs(SingleLine(rest.toString()), d);
            return PutCp1252Refs(rest, d);
        }
        return d;
    }

    QStringList* Lines = nullptr;
    QByteArray* Bytes = nullptr;
    bool References = false;
    char* Base = nullptr;
    qsizetype Used = 0;
};

// The forms of a line: the text, "<Tag>", "</Tag>", "<Tag>value</Tag>".

void XmlLine(XmlOutput& out, int level, QStringView text) {
    out.Text(level, text);
}

void OpenTag(XmlOutput& out, int level, QLatin1StringView tag) {
    out.Tag(level, tag, false);
}

void CloseTag(XmlOutput& out, int level, QLatin1StringView tag) {
    out.Tag(level, tag, true);
}

void Element(XmlOutput& out, int level, QLatin1StringView tag, const QString& value) {
    out.Element(level, tag, value);
}

void Element(XmlOutput& out, int level, const QByteArray& tag, const QString& value) {
    out.Element(level, QLatin1StringView(tag), value);
}

void Number(XmlOutput& out, int level, QLatin1StringView tag, qint64 n) {
    out.Number(level, tag, n);
}

void Number(XmlOutput& out, int level, const QByteArray& tag, qint64 n) {
    out.Number(level, QLatin1StringView(tag), n);
}

// A tag with a number in it: "Custom%1Used" with 3 gives "Custom3Used".
QByteArray NumberedTag(const char* pattern, int n) {
    return QByteArray(pattern).replace("%1", QByteArray::number(n));
}

void WriteNumber(QStringList& lines, int Level, const QString& Tag, qint64 n) {
    XmlOutput out(lines);
    Number(out, Level, Tag.toLatin1(), n);
}

} // namespace

void WriteXmlLine(QStringList& lines, int Level, const QString& Text) {
    XmlOutput out(lines);
    XmlLine(out, Level, Text);
}

void WriteOpenTag(QStringList& lines, int Level, const QString& Tag) {
    XmlOutput out(lines);
    const QByteArray tag = Tag.toLatin1();
    OpenTag(out, Level, QLatin1StringView(tag));
}

void WriteCloseTag(QStringList& lines, int Level, const QString& Tag) {
    XmlOutput out(lines);
    const QByteArray tag = Tag.toLatin1();
    CloseTag(out, Level, QLatin1StringView(tag));
}

void WriteElement(QStringList& lines, int Level, const QString& Tag, const QString& Value) {
    XmlOutput out(lines);
    Element(out, Level, Tag.toLatin1(), Value);
}

bool LastLoadFailed = false;
QString LastFailedRaceFile;
QString ReadOnlyRaceFile;

bool RaceFileIsReadOnly(const QString& fileName) {
    const QByteArray path = QFile::encodeName(fileName);
    struct stat st {};
    if (::stat(path.constData(), &st) != 0)
        return false;
    // The file's own read-only mark counts for every user (the program never clears it on a file it opened);
    // beyond it, the file must be writable and its folder must take the temporary file of the safe save.
    const QByteArray folder = QFile::encodeName(QFileInfo(fileName).absolutePath());
    return !(st.st_mode & S_IWUSR) || ::access(path.constData(), W_OK) != 0 ||
           ::access(folder.constData(), W_OK | X_OK) != 0;
}

QString ReadOnlyRaceFileMessage(const QString& fileName) {
    return fileName + QStringLiteral("\r\r") +
           QStringLiteral("This race file is read-only, so the race cannot be saved there.\r"
                          "It has been opened, and it will not be saved over while it stays read-only.\r"
                          "Use 'Save As' to keep your work under another name or in another folder.");
}

namespace {

const QString XmlDeclaration = QStringLiteral("<?xml version='1.0' ?>");
const QDate DayZero(1899, 12, 30);

QString FileNamePart(const QString& path) {
    return QFileInfo(path).fileName();
}

QString WithTrailingSlash(const QString& folder) {
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

bool SamePath(const QString& a, const QString& b) {
    return QDir::cleanPath(a) == QDir::cleanPath(b);
}

QString ClassNameOf(const std::exception& e) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status),
                                                std::free);
    QString text = QString::fromUtf8(status == 0 && name ? name.get() : typeid(e).name());
    const QString message = QString::fromUtf8(e.what());
    if (!message.isEmpty())
        text += QStringLiteral(": ") + message;
    return text;
}

void MarkLoadFailed(const QString& fileName) {
    LastLoadFailed = true;
    LastFailedRaceFile = fileName;
}

// Numbers that go into 32-bit fields: a value beyond them leaves the element out.
bool Fits32(qint64 n) {
    return n >= std::numeric_limits<qint32>::min() && n <= std::numeric_limits<qint32>::max();
}

// The number after a tag's name ("Int7" -> 7) by the rule of StrToIntSafe, or 0 when the rest is not a number.
int TagNumber(std::string_view tag, int nameLength) {
    const std::string_view rest = tag.substr(size_t(nameLength));
    if (rest.size() > 9)
        return StrToIntSafe(Cp1252Text(rest));
    return int(ValueNumber(rest));
}

// The single character after a tag's name as a number 1..max ("StartOfSpeed2" -> 2), or 0.
int TagDigit(QStringView tag, int nameLength, int max) {
    if (tag.size() != nameLength + 1)
        return 0;
    const int n = tag.at(nameLength).unicode() - '0';
    return n >= 1 && n <= max ? n : 0;
}
int TagDigit(std::string_view tag, int nameLength, int max) {
    if (tag.size() != size_t(nameLength) + 1)
        return 0;
    const int n = int(uchar(tag[size_t(nameLength)])) - '0';
    return n >= 1 && n <= max ? n : 0;
}

// ---- Notes pages on one line ----
// A page's line breaks are stored as "|". So that a "|" typed into a note comes back as "|" rather than as a
// line break, it is stored as its reference "&#124;"; the page's other characters are written as typed, those
// outside the code page as their references, like every value of the file.

const QString NotesExtra = QStringLiteral("|");

// The page in the file's form: references first (which takes every typed "|" out of the way), then each line
// break (CR LF, a lone CR or LF) as "|".
QString NotesPageToLine(const QString& page) {
    const QString encoded = EncodeCharRefs(page, NotesExtra);
    QString s;
    s.reserve(encoded.size());
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        const QChar c = encoded.at(i);
        if (c == u'\r') {
            s += u'|';
            if (i + 1 < encoded.size() && encoded.at(i + 1) == u'\n')
                ++i;
        } else if (c == u'\n') {
            s += u'|';
        } else {
            s += c;
        }
    }
    return s;
}

// Every "|" is a line break; then the references, "&#124;" among them, become their characters.
QString NotesLineToPage(QStringView line) {
    QString s;
    s.reserve(line.size() + 16);
    for (const QChar c : line) {
        if (c == u'|')
            s += QLatin1String("\r\n");
        else
            s += c;
    }
    return DecodeCharRefs(s, NotesExtra);
}

// ---- Writer ----

// Tag names with a number after them ("Int1" .. "Int10"), made once.
struct NumberedTags {
    NumberedTags(const char* name, int count) {
        for (int n = 1; n <= count; ++n)
            tags.append(QByteArray(name) + QByteArray::number(n));
    }
    QLatin1StringView operator[](int n) const { return QLatin1StringView(tags.at(n - 1)); }
    QList<QByteArray> tags;
};

const NumberedTags IntTags("Int", 10);
const NumberedTags StartOfSpeedTags("StartOfSpeed", 3);
const NumberedTags EndOfSpeedTags("EndOfSpeed", 3);
const NumberedTags MicroStartOfSpeedTags("MicroStartOfSpeed", 3);
const NumberedTags MicroEndOfSpeedTags("MicroEndOfSpeed", 3);
const NumberedTags PointTags("P", 200);

// ---- The header's elements ----
// Every element of the Header block in file order. A plain element is one field of the header (or of the race
// record) written and read the same way as every other of its kind; the special ones are written and read by
// hand below (HeaderSpecial). The points and intermediates blocks follow the elements.

enum class HeaderSpecial {
    None,
    SoftwareVersion,    // written only
    DateI,              // the race date as a day number
    LegacyDate,         // older files' Date, read only
    RaceType,           // read: the header's dependent settings follow it
    XCNumIntermediates, // an item of its list, or -1
    TeamScoringMethod,  // stored as the index of the method's text
    TeamTotal,          // read: its change handler runs
    RTRaceID,           // read: a registered race is sent
    RTTime,             // the start time as seconds
};

struct HeaderElementDef {
    QLatin1StringView Tag; // held as Latin-1 so that the writer copies it whole
    HeaderSpecial Special = HeaderSpecial::None;
    QString RaceHeaderType::*Text = nullptr;
    bool RaceHeaderType::*Flag = nullptr;    // "Y" or "N"
    int RaceHeaderType::*Index = nullptr;    // a radio group's item index
    const QStringList& (*Items)() = nullptr; // Index: its items; a stored index from -1 to the last is taken
    QString RaceType::*RaceText = nullptr;
    bool RaceType::*RaceFlag = nullptr;
    void (*Clicked)() = nullptr; // Flag: the box's handler, run when reading changes the box
    bool OmitEmpty = false;      // RaceText: not written when empty
    bool ReadOnly = false;       // an older tag read into the field of another
};

constexpr HeaderElementDef HeaderText(QLatin1StringView tag, QString RaceHeaderType::*field) {
    return {.Tag = tag, .Text = field};
}
constexpr HeaderElementDef HeaderFlag(QLatin1StringView tag, bool RaceHeaderType::*field, void (*clicked)() = nullptr) {
    return {.Tag = tag, .Flag = field, .Clicked = clicked};
}
constexpr HeaderElementDef HeaderIndex(QLatin1StringView tag, int RaceHeaderType::*field,
                                       const QStringList& (*items)()) {
    return {.Tag = tag, .Index = field, .Items = items};
}
constexpr HeaderElementDef RaceText(QLatin1StringView tag, QString RaceType::*field, bool omitEmpty = false,
                                    bool readOnly = false) {
    return {.Tag = tag, .RaceText = field, .OmitEmpty = omitEmpty, .ReadOnly = readOnly};
}
constexpr HeaderElementDef RaceFlag(QLatin1StringView tag, bool RaceType::*field) {
    return {.Tag = tag, .RaceFlag = field};
}
constexpr HeaderElementDef Special(QLatin1StringView tag, HeaderSpecial special, bool readOnly = false) {
    return {.Tag = tag, .Special = special, .ReadOnly = readOnly};
}

void TeamScoringClicked() {
    TeamScoringCheckBoxChanged();
}

const QList<HeaderElementDef>& HeaderElements() {
    using H = RaceHeaderType;
    using S = HeaderSpecial;
    static const QList<HeaderElementDef> elements{
        Special("SoftwareVersion"_L1, S::SoftwareVersion),
        Special("DateI"_L1, S::DateI),
        Special("Date"_L1, S::LegacyDate, true),
        Special("RaceType"_L1, S::RaceType),
        HeaderFlag("CanoeSL"_L1, &H::CanoeSlalomCheckBox),
        HeaderFlag("RollingDR"_L1, &H::RollingDragRaceCheckBox),
        HeaderFlag("USCSA"_L1, &H::USCSACheckBox, [] { USCSACheckBoxChanged(HandlerMode::Loading); }),
        HeaderText("Course1Name"_L1, &H::Course1Edit),
        HeaderText("Course2Name"_L1, &H::Course2Edit),
        HeaderIndex("SingleOption"_L1, &H::SingleCourseOptionsRadio, &SingleCourseOptionsItems),
        HeaderIndex("DualOption"_L1, &H::DualCourseOptionsRadio, &DualCourseOptionsItems),
        HeaderIndex("XCOption"_L1, &H::XCCourseOptionsRadio, &XCCourseOptionsItems),
        HeaderIndex("RankByClass"_L1, &H::RankByClassRadio, &RankByClassItems),
        HeaderText("Header1"_L1, &H::HeaderLine1),
        HeaderText("Header2"_L1, &H::HeaderLine2),
        HeaderText("Header3"_L1, &H::HeaderLine3),
        HeaderFlag("ClassUsed"_L1, &H::ClassUsed),
        HeaderFlag("TeamUsed"_L1, &H::TeamUsed),
        HeaderFlag("GenderUsed"_L1, &H::GenderUsed),
        HeaderFlag("DistanceUsed"_L1, &H::DistanceUsed),
        HeaderFlag("MemberUsed"_L1, &H::MemberUsed),
        HeaderFlag("BirthdateUsed"_L1, &H::BirthdateUsed),
        HeaderFlag("AddressUsed"_L1, &H::AddressUsed),
        HeaderFlag("CityUsed"_L1, &H::CityUsed),
        HeaderFlag("StateUsed"_L1, &H::StateUsed),
        HeaderFlag("ZipUsed"_L1, &H::ZipUsed),
        HeaderFlag("CountryUsed"_L1, &H::CountryUsed),
        HeaderFlag("EMailUsed"_L1, &H::EMailUsed),
        HeaderFlag("AgeUsed"_L1, &H::AgeUsed),
        HeaderFlag("Custom1Used"_L1, &H::Custom1Used),
        HeaderFlag("Custom2Used"_L1, &H::Custom2Used),
        HeaderFlag("Custom3Used"_L1, &H::Custom3Used),
        HeaderFlag("Custom4Used"_L1, &H::Custom4Used),
        HeaderFlag("Custom5Used"_L1, &H::Custom5Used),
        HeaderFlag("Custom6Used"_L1, &H::Custom6Used),
        HeaderText("Custom1"_L1, &H::Custom1Edit),
        HeaderText("Custom2"_L1, &H::Custom2Edit),
        HeaderText("Custom3"_L1, &H::Custom3Edit),
        HeaderText("Custom4"_L1, &H::Custom4Edit),
        HeaderText("Custom5"_L1, &H::Custom5Edit),
        HeaderText("Custom6"_L1, &H::Custom6Edit),
        Special("XCNumIntermediates"_L1, S::XCNumIntermediates),
        HeaderIndex("NameFormat"_L1, &H::NameFormatRadio, &NameFormatItems),
        HeaderIndex("RanksByRun"_L1, &H::RanksByRunRadio, &RanksByRunItems),
        HeaderFlag("TeamScoring"_L1, &H::TeamScoringCheckBox, &TeamScoringClicked),
        Special("TeamScoringMethod"_L1, S::TeamScoringMethod),
        Special("TeamTotal"_L1, S::TeamTotal),
        HeaderText("TeamBest"_L1, &H::TeamScoreNumCompsCombo),
        HeaderFlag("TeamInclude1"_L1, &H::TeamScoreIncludeCheckBox, &TeamScoringClicked),
        HeaderText("TeamInclude1Num"_L1, &H::TeamScoreAtLeastCompsCombo),
        HeaderText("TeamInclude1Option"_L1, &H::TeamScoreClassOptionCombo),
        HeaderText("TeamInclude1Match"_L1, &H::TeamScoreMatchEdit),
        HeaderFlag("TeamInclude2"_L1, &H::TeamScoreInclude2CheckBox, &TeamScoringClicked),
        HeaderText("TeamInclude2Num"_L1, &H::TeamScoreAtLeastComps2Combo),
        HeaderText("TeamInclude2Option"_L1, &H::TeamScoreClassOption2Combo),
        HeaderText("TeamInclude2Match"_L1, &H::TeamScoreMatch2Edit),
        RaceText("USCSARaceCode"_L1, &RaceType::USCSARaceCode, true),
        RaceText("USCSARaceType"_L1, &RaceType::USCSARaceType, true),
        RaceFlag("RTSendRace"_L1, &RaceType::RTSendRace),
        Special("RTRaceID"_L1, S::RTRaceID),
        HeaderFlag("RTSuspendSending"_L1, &H::BVSuspendSending),
        RaceText("RTRaceIDtwo"_L1, &RaceType::RTRaceIDtwo),
        RaceText("BVRaceIDtwo"_L1, &RaceType::RTRaceIDtwo, false, true),
        RaceText("BVRaceSent"_L1, &RaceType::BVRaceSent),
        HeaderText("RTCountry"_L1, &H::RTCountryCombo),
        HeaderText("RTState"_L1, &H::RTStateCombo),
        HeaderText("RTResort"_L1, &H::BVResortEdit),
        Special("RTTime"_L1, S::RTTime),
        HeaderText("RTLLogo"_L1, &H::BVLeftLogoCombo),
        HeaderText("RTRLogo"_L1, &H::BVRightLogoCombo),
        HeaderText("RTTeamColumn"_L1, &H::BVTeamColumnCombo),
        HeaderText("RTClassColumn"_L1, &H::BVClassColumnCombo),
    };
    return elements;
}

// A table's elements by tag, for the reader, which holds each tag as the file's bytes. The table is an open
// hash on the tag's length and its first and last characters, which tell nearly every tag of a table apart.
template <typename Def> class ElementsByTag {
public:
    explicit ElementsByTag(const QList<Def>& elements) {
        Q_ASSERT(elements.size() < qsizetype(Size / 2));
        for (const Def& e : elements) {
            const std::string_view tag(e.Tag.data(), size_t(e.Tag.size()));
            size_t slot = Slot(tag);
            // A tag named twice is found as its last element.
            while (Slots[slot] && TagOf(*Slots[slot]) != tag)
                slot = (slot + 1) & (Size - 1);
            Slots[slot] = &e;
        }
    }
    // The element of the tag, or null.
    const Def* Find(std::string_view tag) const {
        for (size_t slot = Slot(tag);; slot = (slot + 1) & (Size - 1)) {
            const Def* e = Slots[slot];
            if (!e || SameTag(TagOf(*e), tag))
                return e;
        }
    }

private:
    static constexpr size_t Size = 256;
    // Tags are short: a loop of byte comparisons is quicker than a call.
    static bool SameTag(std::string_view a, std::string_view b) {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i])
                return false;
        return true;
    }
    static std::string_view TagOf(const Def& e) { return std::string_view(e.Tag.data(), size_t(e.Tag.size())); }
    static size_t Slot(std::string_view tag) {
        if (tag.empty())
            return 0;
        return (tag.size() * 29 + size_t(uchar(tag.front())) * 7 + size_t(uchar(tag.back()))) & (Size - 1);
    }
    std::array<const Def*, Size> Slots{};
};

const ElementsByTag<HeaderElementDef>& HeaderElementsByTag() {
    static const ElementsByTag<HeaderElementDef> byTag(HeaderElements());
    return byTag;
}

void WriteHeaderElement(XmlOutput& out, const HeaderElementDef& e) {
    const RaceHeaderType& h = RaceHeader;
    if (e.ReadOnly)
        return;
    if (e.Text) {
        Element(out, 1, e.Tag, h.*e.Text);
    } else if (e.Flag) {
        Element(out, 1, e.Tag, BoolToYN(h.*e.Flag));
    } else if (e.Index) {
        Number(out, 1, e.Tag, h.*e.Index);
    } else if (e.RaceText) {
        if (!e.OmitEmpty || !(Race.*e.RaceText).isEmpty())
            Element(out, 1, e.Tag, Race.*e.RaceText);
    } else if (e.RaceFlag) {
        Element(out, 1, e.Tag, BoolToYN(Race.*e.RaceFlag));
    } else {
        switch (e.Special) {
        case HeaderSpecial::SoftwareVersion:
            Element(out, 1, e.Tag, GondrelVersion);
            break;
        case HeaderSpecial::DateI:
            Number(out, 1, e.Tag, h.RaceDatePicker.isValid() ? DayZero.daysTo(h.RaceDatePicker) : 0);
            break;
        case HeaderSpecial::RaceType:
            Number(out, 1, e.Tag, h.RaceTypeRadio);
            break;
        case HeaderSpecial::XCNumIntermediates: {
            const int xcItems = int(IntermediatesComboItems().size());
            Number(out, 1, e.Tag,
                   h.IntermediatesComboBox >= 0 && h.IntermediatesComboBox < xcItems ? h.IntermediatesComboBox : -1);
            break;
        }
        case HeaderSpecial::TeamScoringMethod:
            Number(out, 1, e.Tag, TeamScoringMethodIndex());
            break;
        case HeaderSpecial::TeamTotal:
            Element(out, 1, e.Tag, h.TeamScoreTotalAverageCombo);
            break;
        case HeaderSpecial::RTRaceID:
            Number(out, 1, e.Tag, Race.RTRaceID);
            break;
        case HeaderSpecial::RTTime:
            Number(out, 1, e.Tag, StartTimeSeconds());
            break;
        case HeaderSpecial::None:
        case HeaderSpecial::LegacyDate:
            break;
        }
    }
}

void WriteHeader(XmlOutput& out) {
    OpenTag(out, 0, "Header"_L1);
    for (const HeaderElementDef& e : HeaderElements())
        WriteHeaderElement(out, e);

    OpenTag(out, 1, "GondrelPoints"_L1);
    for (int i = 1; i <= PointsPlaces; ++i)
        Element(out, 2, PointTags[i], PointsText(i));
    CloseTag(out, 1, "GondrelPoints"_L1);

    const IntermediatesDataType& in = Race.Intermediates;
    OpenTag(out, 1, "Intermediates"_L1);
    if (in.NumIntermediates > 0)
        Number(out, 2, "NumIntermediates"_L1, in.NumIntermediates);
    for (int n = 1; n <= 10; ++n)
        if (in.IntermediateMinTime[n] != 0)
            Number(out, 2, NumberedTag("IntermediateMinTime%1", n), in.IntermediateMinTime[n]);
    if (in.NumST > 0)
        Number(out, 2, "NumST"_L1, in.NumST);
    if (in.STDistanceUnits > 0)
        Number(out, 2, "STDistanceUnits"_L1, in.STDistanceUnits);
    if (in.STSpeedUnits > 0)
        Number(out, 2, "STSpeedUnits"_L1, in.STSpeedUnits);
    for (int n = 1; n <= 3; ++n) {
        if (in.STLength[n] > 0)
            Number(out, 2, NumberedTag("STLength%1", n), in.STLength[n]);
        if (!in.STDescription[n].isEmpty())
            Element(out, 2, NumberedTag("STDescription%1", n), in.STDescription[n]);
        if (in.STMinTime[n] != 0)
            Number(out, 2, NumberedTag("STMinTime%1", n), in.STMinTime[n]);
        if (in.STMinSpeed[n] != 0)
            Number(out, 2, NumberedTag("STMinSpeed%1", n), in.STMinSpeed[n]);
        if (in.STMaxSpeed[n] != 0)
            Number(out, 2, NumberedTag("STMaxSpeed%1", n), in.STMaxSpeed[n]);
    }
    CloseTag(out, 1, "Intermediates"_L1);
    CloseTag(out, 0, "Header"_L1);
}

// ---- A competitor's elements ----
// Every element of a Comp block in file order. Texts and numbers are plain; the bib, the initial, the
// live-results id, the runs and the hidden mark are written and read by hand.

enum class CompValue {
    Text,       // written when not empty
    TextAlways, // written even when empty
    Number,     // written when not 0; read when it fits 32 bits
    Bib,        // a text read trimmed
    Initial,    // one character, written when set
    BVID,       // a text; an older placeholder "{...}" is replaced on reading
    Runs,       // one Time block per run
    Hidden,     // "Y" for a competitor of the hidden list
};

struct CompElementDef {
    QLatin1StringView Tag; // as HeaderElementDef::Tag
    CompValue Kind;
    QString& (*Text)(CompType&) = nullptr;
    const QString& (*TextOf)(const CompType&) = nullptr;
    qint32& (*Number)(CompType&) = nullptr;
    qint32 (*NumberOf)(const CompType&) = nullptr;
};

// Where a field lives in the record, for the table's accessors (one for reading and writing, one for reading).
template <QString CompType::*M> struct CompField {
    static QString& Of(CompType& c) { return c.*M; }
    static const QString& OfConst(const CompType& c) { return c.*M; }
};
template <QString AddressType::*M> struct AddressField {
    static QString& Of(CompType& c) { return c.AddressData.*M; }
    static const QString& OfConst(const CompType& c) { return c.AddressData.*M; }
};
template <int N> struct CustomField {
    static QString& Of(CompType& c) { return c.Custom[N]; }
    static const QString& OfConst(const CompType& c) { return c.Custom[N]; }
};
template <qint32 CompType::*M> struct CompNumberField {
    static qint32& Of(CompType& c) { return c.*M; }
    static qint32 Value(const CompType& c) { return c.*M; }
};

template <typename F> CompElementDef CompText(QLatin1StringView tag, CompValue kind = CompValue::Text) {
    return {tag, kind, &F::Of, &F::OfConst};
}
template <typename F> CompElementDef CompNumber(QLatin1StringView tag) {
    return {tag, CompValue::Number, nullptr, nullptr, &F::Of, &F::Value};
}

const QList<CompElementDef>& CompElements() {
    using C = CompType;
    using A = AddressType;
    static const QList<CompElementDef> elements{
        CompText<CompField<&C::Bib>>("Bib"_L1, CompValue::Bib),
        CompText<CompField<&C::LastName>>("LastName"_L1),
        CompText<CompField<&C::FirstName>>("FirstName"_L1),
        {"Initial"_L1, CompValue::Initial},
        CompText<AddressField<&A::Address>>("Address"_L1),
        CompText<AddressField<&A::Zip>>("Zip"_L1),
        CompText<AddressField<&A::City>>("City"_L1),
        CompText<AddressField<&A::State>>("State"_L1),
        CompText<AddressField<&A::Country>>("Country"_L1),
        CompText<AddressField<&A::EMail>>("EMail"_L1),
        CompNumber<CompNumberField<&C::Age>>("Age"_L1),
        CompText<CompField<&C::Class>>("Class"_L1),
        CompText<CompField<&C::Team>>("Team"_L1),
        CompText<CompField<&C::Gender>>("Gender"_L1),
        CompText<CompField<&C::Distance>>("Distance"_L1),
        CompText<CompField<&C::Member>>("Member"_L1),
        CompText<CompField<&C::Birthdate>>("Birthdate"_L1),
        CompText<CustomField<1>>("Custom1"_L1),
        CompText<CustomField<2>>("Custom2"_L1),
        CompText<CustomField<3>>("Custom3"_L1),
        CompText<CustomField<4>>("Custom4"_L1),
        CompText<CustomField<5>>("Custom5"_L1),
        CompText<CustomField<6>>("Custom6"_L1),
        CompNumber<CompNumberField<&C::NumIntermediates>>("NumIntermediates"_L1),
        CompText<CompField<&C::BVSent>>("BVSent"_L1, CompValue::TextAlways),
        CompText<CompField<&C::BVRSent>>("BVRSent"_L1, CompValue::TextAlways),
        CompText<CompField<&C::BVID>>("BVID"_L1, CompValue::BVID),
        CompText<CompField<&C::BVLoginName>>("BVLoginName"_L1),
        CompNumber<CompNumberField<&C::BVLoginID>>("BVLoginID"_L1),
        {"Time"_L1, CompValue::Runs},
        {"Hidden"_L1, CompValue::Hidden},
    };
    return elements;
}

// The competitor's elements by tag, for the reader.
const ElementsByTag<CompElementDef>& CompElementsByTag() {
    static const ElementsByTag<CompElementDef> byTag(CompElements());
    return byTag;
}

void WriteRun(XmlOutput& out, const TimeType& t) {
    OpenTag(out, 1, "Time"_L1);
    Number(out, 2, "Course"_L1, t.Course);
    Element(out, 2, "Result"_L1, TrimText(TimeEntryText(t)));
    Number(out, 2, "Status"_L1, t.Status);
    if (t.AssignedStart != 0)
        Number(out, 2, "AssignedStart"_L1, t.AssignedStart);
    if (t.Start != 0)
        Number(out, 2, "Start"_L1, t.Start);
    if (t.Finish != 0)
        Number(out, 2, "Finish"_L1, t.Finish);
    Number(out, 2, "SystemStart"_L1, t.SystemStart);
    for (int n = 1; n <= 10; ++n)
        if (t.Int[n] != 0)
            Number(out, 2, IntTags[n], t.Int[n]);
    for (int n = 1; n <= 3; ++n) {
        if (t.StartOfSpeed[n] != 0)
            Number(out, 2, StartOfSpeedTags[n], t.StartOfSpeed[n]);
        if (t.EndOfSpeed[n] != 0)
            Number(out, 2, EndOfSpeedTags[n], t.EndOfSpeed[n]);
        if (t.MicroStartOfSpeed[n] != 0)
            Number(out, 2, MicroStartOfSpeedTags[n], t.MicroStartOfSpeed[n]);
        if (t.MicroEndOfSpeed[n] != 0)
            Number(out, 2, MicroEndOfSpeedTags[n], t.MicroEndOfSpeed[n]);
    }
    if (t.Penalty != 0)
        Number(out, 2, "Penalty"_L1, t.Penalty);
    CloseTag(out, 1, "Time"_L1);
}

void WriteCompetitor(XmlOutput& out, const CompType& comp, bool hidden) {
    OpenTag(out, 0, "Comp"_L1);
    for (const CompElementDef& e : CompElements()) {
        switch (e.Kind) {
        case CompValue::Text:
        case CompValue::Bib:
            if (const QString& text = e.TextOf(comp); !text.isEmpty())
                Element(out, 1, e.Tag, text);
            break;
        case CompValue::TextAlways:
        case CompValue::BVID:
            Element(out, 1, e.Tag, e.TextOf(comp));
            break;
        case CompValue::Number:
            if (const qint32 n = e.NumberOf(comp); n != 0)
                Number(out, 1, e.Tag, n);
            break;
        case CompValue::Initial:
            if (!comp.Initial.isNull())
                Element(out, 1, e.Tag, QString(comp.Initial));
            break;
        case CompValue::Runs:
            for (const TimeType& run : comp.Times)
                if (!TimeEntryIsEmpty(run))
                    WriteRun(out, run);
            break;
        case CompValue::Hidden:
            if (hidden)
                Element(out, 1, e.Tag, QStringLiteral("Y"));
            break;
        }
    }
    CloseTag(out, 0, "Comp"_L1);
}

void WriteRaceFile(XmlOutput& out) {
    XmlLine(out, 0, XmlDeclaration);
    OpenTag(out, 0, "GondrelRace"_L1);
    WriteHeader(out);
    for (int i = 1; i <= Race.NumComps; ++i)
        WriteCompetitor(out, Race.Comp[i], false);
    for (int i = 1; i <= Race.NumHiddenComps; ++i)
        WriteCompetitor(out, Race.HiddenComp[i], true);
    OpenTag(out, 0, "TimingLog"_L1);
    for (int i = 1; i <= TimingLogCount && i <= TimingLogLines.size(); ++i)
        Element(out, 1, "L"_L1, TrimText(TimingLogLines[i - 1]));
    CloseTag(out, 0, "TimingLog"_L1);
    OpenTag(out, 0, "Notes"_L1);
    Number(out, 1, "CurrentPage"_L1, Race.Notes.CurrentPage);
    for (int n = 1; n <= 5; ++n)
        if (!Race.Notes.Page[n].isEmpty())
            out.EncodedElement(1, QLatin1StringView(NumberedTag("Page%1", n)), NotesPageToLine(Race.Notes.Page[n]));
    CloseTag(out, 0, "Notes"_L1);
    CloseTag(out, 0, "GondrelRace"_L1);
}

} // namespace

void WriteCompetitorXml(QStringList& lines, const CompType& comp, bool Hidden) {
    XmlOutput out(lines, XmlOutput::Values::References);
    WriteCompetitor(out, comp, Hidden);
}

QStringList RaceFileLines() {
    QStringList lines;
    lines.reserve(1000 + 40 * (Race.NumComps + Race.NumHiddenComps) + TimingLogCount);
    XmlOutput out(lines, XmlOutput::Values::References);
    WriteRaceFile(out);
    return lines;
}

QByteArray RaceFileBytes() {
    // Room for the whole file at once, from the number of competitors and runs; the writer grows it if needed.
    qsizetype runs = 0;
    for (int i = 1; i <= Race.NumComps; ++i)
        runs += Race.Comp[i].Times.size();
    for (int i = 1; i <= Race.NumHiddenComps; ++i)
        runs += Race.HiddenComp[i].Times.size();
    QByteArray bytes;
    bytes.reserve(16384 + 320 * qsizetype(Race.NumComps + Race.NumHiddenComps) + 400 * runs + 80 * TimingLogCount);
    {
        XmlOutput out(bytes);
        WriteRaceFile(out);
    }
    return bytes;
}

QString DefaultRaceFile() {
    return DataFolder + u'/' + DefaultRaceFileName;
}

namespace {
// The checks every save of the race file makes before writing: the target (Folder's file of the race's name), not
// a read-only file, not a file whose last load failed, writable. False (with the reason in the debug log) when the
// race must not be written there.
bool RaceFileSaveTarget(const QString& Folder, QString& target) {
    const QString folder = WithTrailingSlash(Folder.isEmpty() ? DataFolder : Folder);
    const QString fileName = FileNamePart(RaceHeader.FileNameLabel);
    if (fileName.isEmpty()) {
        WriteDebugLog(QStringLiteral("XMLFiles"), __LINE__, QStringLiteral("SaveRaceFile: no race file name"));
        return false;
    }
    target = folder + fileName;
    if (!ReadOnlyRaceFile.isEmpty() && SamePath(target, ReadOnlyRaceFile) && QFileInfo::exists(target)) {
        if (RaceFileIsReadOnly(target)) {
            WriteDebugLog(QStringLiteral("XMLFiles"), __LINE__,
                          QStringLiteral("SaveRaceFile: not written over a read-only race file: ") + target);
            return false;
        }
        // Made writable since it was opened: it is saved as usual.
        ReadOnlyRaceFile.clear();
        if (LastLoadFailed && SamePath(target, LastFailedRaceFile))
            LastLoadFailed = false;
    }
    if (LastLoadFailed && SamePath(target, LastFailedRaceFile) && QFileInfo::exists(target)) {
        // The race in memory is not what that file holds: writing it would replace the file's race.
        WriteDebugLog(QStringLiteral("XMLFiles"), __LINE__,
                      QStringLiteral("SaveRaceFile: not written over a file that failed to load: ") + target);
        return false;
    }
    if (!EnsureWritable(target)) {
        SaveDefaults();
        return false;
    }
    return true;
}

bool BackgroundSaveFailedShown = false; // the failure of a background save was told; told again after a success
} // namespace

bool SaveRaceFile(const QString& Folder) {
    emit Events().RaceFileSaving();
    // A background save still out holds an older race: it is written first, so this newer one lands last (the
    // files it carries with it, such as the timing screens' record of who is on course, are kept).
    BackgroundSave::WaitIdle(false);
    QString target;
    if (!RaceFileSaveTarget(Folder, target))
        return false;
    bool saved = false;
    bool threw = false;
    try {
        if (RaceHeader.FileNameLabel != target) {
            RaceHeader.FileNameLabel = target;
            NotifyRaceHeaderChanged();
        }
        emit Events().RaceFileWriting();
        saved = SafeSaveBytes(RaceFileBytes(), target, SaveKindRaceFile);
    } catch (const std::exception& e) {
        WriteDebugLog(QStringLiteral("XMLFiles"), __LINE__, ClassNameOf(e));
        saved = false;
        threw = true;
    }
    if (!saved && !threw && SafeSaveLastError.startsWith(QLatin1String("IsWriting Set!")))
        return false; // a save already running further up has been reported to the file-error endpoint
    if (!saved) {
        MessageDlg(QStringLiteral("Unable to Save Race File\r\r- File may be open by another application\r- Media "
                                  "(such as Memory Stick) may have been removed\r\rOr, you may need to use "
                                  "'Save As' and save under a different name."),
                   mtError, mbOK);
        return false;
    }
    // This race is now what the file holds.
    if (LastLoadFailed && SamePath(target, LastFailedRaceFile))
        LastLoadFailed = false;
    AddRecentRace(Defaults, target);
    SaveDefaults();
    return true;
}

bool SaveRaceFileInBackground(const QString& Folder, QList<BackgroundSave::File> after,
                              std::function<void(bool saved)> done) {
    // Not while a file is being read or the list rearranged: the race in memory is not whole.
    if (LoadingRaceFile || ListOperationsInProgress > 0)
        return false;
    emit Events().RaceFileSaving();
    if (SaveGuardSet(SaveKindRaceFile))
        return false; // a synchronous save runs further up: it writes the race itself
    QString target;
    if (!RaceFileSaveTarget(Folder, target))
        return false;
    QByteArray bytes;
    try {
        if (RaceHeader.FileNameLabel != target) {
            RaceHeader.FileNameLabel = target;
            NotifyRaceHeaderChanged();
        }
        emit Events().RaceFileWriting();
        bytes = RaceFileBytes();
    } catch (const std::exception& e) {
        WriteDebugLog(QStringLiteral("XMLFiles"), __LINE__, ClassNameOf(e));
        return false;
    }
    QList<BackgroundSave::File> files{BackgroundSave::File{target, std::move(bytes)}};
    files += after;
    BackgroundSave::Queue(std::move(files), [target, done = std::move(done)](const BackgroundSave::Result& result) {
        const bool raceSaved = result.ok || result.file != target;
        if (!result.ok)
            ReportFileError(result.error, SaveKindRaceFile);
        if (!raceSaved && !BackgroundSaveFailedShown) {
            BackgroundSaveFailedShown = true;
            MessageDlg(QStringLiteral("Unable to Save Race File\r\r- File may be open by another application\r- Media "
                                      "(such as Memory Stick) may have been removed\r\rOr, you may need to use "
                                      "'Save As' and save under a different name."),
                       mtError, mbOK);
        }
        if (raceSaved) {
            BackgroundSaveFailedShown = false;
            if (LastLoadFailed && SamePath(target, LastFailedRaceFile))
                LastLoadFailed = false;
        }
        if (done)
            done(raceSaved);
    });
    return true;
}

// ---- Reader ----

namespace {

// A competitor as its block reads, before it joins the race. Its random identifiers are drawn when it joins,
// so that blocks read apart draw them in the file's order.
struct CompRead {
    CompType Comp;
    bool Hidden = false;
    int RandomDraws = 0;     // "BVID" values asking for a new identifier
    bool RandomBVID = false; // the last "BVID" asked for one
};

class RaceFileReader {
public:
    explicit RaceFileReader(const QString& fileName, XmlFileType& file = XmlFile) : fileName(fileName), file(file) {}
    void Read();
    // Reads the competitor blocks from after the open tag of one (where the file is) on, as Read does, up to the
    // first other element of the race's level; the lines in between are left out as Read leaves them out.
    // `stopAt` (when not negative) is where another reader starts, after another open tag: the blocks must end
    // there exactly. False when they do not, or another element comes first; the blocks read are then of no use.
    bool ReadCompRun(std::vector<CompRead>& comps, qsizetype stopAt, bool& closed, qsizetype& handoff);

    bool rootSeen = false;
    bool complete = false; // "/GondrelRace" reached, every block closed
    int droppedComps = 0;  // competitors that found their list full

private:
    // The next line of the file, split as ReadNextTag splits it. The tag and the value are views into the file's
    // bytes, which stay open for the whole read: a value is decoded only where the race keeps it.
    bool Next() { return ReadAndSplitLine(file, tag, value); }
    // The value as a number, as ReadNextTag gives it.
    qint64 Number() const { return value.data() ? ValueNumber(value) : 0; }
    // The value as the race keeps it, its character references read back.
    QString Text() const {
        QString text = Cp1252Text(value);
        return value.find('&') != std::string_view::npos ? DecodeCharRefs(text) : text;
    }
    // Reads the lines of a block up to its closing tag; false when the file ended first.
    template <size_t N, typename F> bool Block(const char (&closing)[N], F&& element) {
        while (Next()) {
            if (Is(tag, closing))
                return true;
            element();
        }
        return false;
    }
    bool YN() const { return Is(value, "Y"); }
    bool Int32(qint32& target) const {
        const qint64 number = Number();
        if (!Fits32(number))
            return false;
        target = qint32(number);
        return true;
    }
    // A radio group's item index: -1 (none) up to the last item; anything else is left out.
    void Index(int& target, int count) const {
        const qint64 number = Number();
        if (number >= -1 && number < count)
            target = int(number);
    }
    void SetBox(bool& box, bool on, const std::function<void()>& clicked) {
        if (box == on)
            return;
        box = on;
        clicked();
    }

    bool ReadHeader();
    void HeaderElement();
    bool ReadPoints();
    bool ReadIntermediates();
    bool ReadComps();
    bool ReadCompsOnThreads(bool& closed);
    bool ReadComp(CompRead& read);
    bool ReadRun(TimeType& run);
    // Where the competitor goes in the race (null: its list is full), with all else its joining does; the
    // record itself is left where it is.
    CompType* PlaceComp(CompRead& read);
    void CommitComp(CompRead& read);
    bool ReadTimingLog();
    bool ReadNotes();
    bool ReadRawData();

    QString fileName;
    XmlFileType& file;
    bool threadsTried = false;
    std::string_view tag;
    std::string_view value;
    // The runs of the competitor being read: kept from one competitor to the next, so that each competitor's
    // runs take one allocation of their own.
    TimeArrayType runs;
};

void RaceFileReader::Read() {
    bool closed = true;
    while (Next()) {
        if (!rootSeen) {
            if (Is(tag, "GondrelRace"))
                rootSeen = true;
            continue;
        }
        if (Is(tag, "/GondrelRace")) {
            complete = closed;
            return;
        }
        bool ok = true;
        if (Is(tag, "Header"))
            ok = ReadHeader();
        else if (Is(tag, "Comp"))
            ok = ReadComps();
        else if (Is(tag, "TimingLog"))
            ok = ReadTimingLog();
        else if (Is(tag, "Notes"))
            ok = ReadNotes();
        else if (Is(tag, "RawData"))
            ok = ReadRawData();
        closed = closed && ok;
    }
}

bool RaceFileReader::ReadHeader() {
    return Block("/Header", [this] { HeaderElement(); });
}

void RaceFileReader::HeaderElement() {
    RaceHeaderType& h = RaceHeader;
    const std::string_view t = tag;
    if (Is(t, "GondrelPoints")) {
        if (!ReadPoints())
            throw std::runtime_error("file ends inside GondrelPoints");
        return;
    }
    if (Is(t, "Intermediates")) {
        if (!ReadIntermediates())
            throw std::runtime_error("file ends inside Intermediates");
        return;
    }
    const HeaderElementDef* found = HeaderElementsByTag().Find(t);
    if (!found)
        return;
    const HeaderElementDef& e = *found;
    if (e.Text) {
        h.*e.Text = Text();
    } else if (e.Flag) {
        if (e.Clicked)
            SetBox(h.*e.Flag, YN(), e.Clicked);
        else
            h.*e.Flag = YN();
    } else if (e.Index) {
        Index(h.*e.Index, int(e.Items().size()));
    } else if (e.RaceText) {
        Race.*e.RaceText = Text();
    } else if (e.RaceFlag) {
        Race.*e.RaceFlag = YN();
    } else {
        const qint64 number = Number();
        switch (e.Special) {
        case HeaderSpecial::DateI:
            if (Fits32(number))
                h.RaceDatePicker = DayZero.addDays(number);
            break;
        case HeaderSpecial::LegacyDate:
            FixLegacyRaceDate(Text());
            break;
        case HeaderSpecial::RaceType:
            if (number >= 0 && number < RaceTypeItems().size()) {
                h.RaceTypeRadio = int(number);
                emit Events().HeaderOptionsChanged();
            }
            break;
        case HeaderSpecial::XCNumIntermediates:
            if (number >= 0 && number <= 10 && number < IntermediatesComboItems().size())
                h.IntermediatesComboBox = int(number);
            break;
        case HeaderSpecial::TeamScoringMethod:
            if (number >= 0 && number < TeamScoringMethodItems().size()) {
                h.TeamScoringMethodCombo = TeamScoringMethodItems().at(int(number));
                TeamScoringMethodChanged(HandlerMode::Loading);
            }
            break;
        case HeaderSpecial::TeamTotal:
            h.TeamScoreTotalAverageCombo = Text();
            TeamScoreTotalAverageChanged();
            break;
        case HeaderSpecial::RTRaceID:
            if (number > 0 && Fits32(number)) {
                Race.RTRaceID = qint32(number);
                Race.RTSendRace = true;
                h.BVSendDataCheckbox = true;
            }
            break;
        case HeaderSpecial::RTTime:
            if (Fits32(number))
                SetStartTimeSeconds(int(number));
            break;
        case HeaderSpecial::None:
        case HeaderSpecial::SoftwareVersion:
            break;
        }
    }
}

bool RaceFileReader::ReadPoints() {
    const bool closed = Block("/GondrelPoints", [this] {
        if (tag.size() < 2 || tag[0] != 'P')
            return;
        const int place = TagNumber(tag, 1);
        if (place >= 1 && place <= PointsPlaces)
            SetPointsText(place, Text());
    });
    NotifyPointsChanged();
    return closed;
}

bool RaceFileReader::ReadIntermediates() {
    IntermediatesDataType& in = Race.Intermediates;
    const bool closed = Block("/Intermediates", [this, &in] {
        const std::string_view t = tag;
        // A description is text: a value that happens to be a long number is still taken.
        if (const int n = TagDigit(t, 13, 3); n > 0 && StartsWith(t, "STDescription")) {
            in.STDescription[n] = Text();
            return;
        }
        qint32 n32 = 0;
        if (!Int32(n32))
            return;
        if (Is(t, "NumIntermediates")) {
            if (n32 >= 0 && n32 <= 6)
                in.NumIntermediates = n32;
        } else if (StartsWith(t, "IntermediateMinTime")) {
            const int n = TagNumber(t, 19);
            if (n >= 1 && n <= 6)
                in.IntermediateMinTime[n] = n32;
        } else if (Is(t, "NumST")) {
            if (n32 >= 0 && n32 <= 3)
                in.NumST = n32;
        } else if (Is(t, "STDistanceUnits")) {
            if (n32 >= 0 && n32 <= 1)
                in.STDistanceUnits = n32;
        } else if (Is(t, "STSpeedUnits")) {
            if (n32 >= 0 && n32 <= 1)
                in.STSpeedUnits = n32;
        } else if (int n = TagDigit(t, 8, 3); n > 0 && StartsWith(t, "STLength")) {
            in.STLength[n] = n32;
        } else if (int n = TagDigit(t, 9, 3); n > 0 && StartsWith(t, "STMinTime")) {
            in.STMinTime[n] = n32;
        } else if (int n = TagDigit(t, 10, 3); n > 0 && StartsWith(t, "STMinSpeed")) {
            in.STMinSpeed[n] = n32;
        } else if (int n = TagDigit(t, 10, 3); n > 0 && StartsWith(t, "STMaxSpeed")) {
            in.STMaxSpeed[n] = n32;
        }
    });
    if (closed)
        ShowIntermediateSettings(Race.Intermediates);
    return closed;
}

bool RaceFileReader::ReadComp(CompRead& read) {
    CompType& comp = read.Comp;
    runs.clear();
    bool closed = false;
    while (Next()) {
        if (Is(tag, "/Comp")) {
            closed = true;
            break;
        }
        const CompElementDef* found = CompElementsByTag().Find(tag);
        if (!found)
            continue;
        const CompElementDef& e = *found;
        qint32 n32 = 0;
        switch (e.Kind) {
        case CompValue::Text:
        case CompValue::TextAlways:
            e.Text(comp) = Text();
            break;
        case CompValue::Bib:
            e.Text(comp) = TrimText(Text());
            break;
        case CompValue::Number:
            if (Int32(n32))
                e.Number(comp) = n32;
            break;
        case CompValue::Initial:
            if (const QString initial = Text(); !initial.isEmpty())
                comp.Initial = initial.front();
            else
                comp.Initial = QChar();
            break;
        case CompValue::BVID:
            read.RandomBVID = value.find('{') != std::string_view::npos;
            if (read.RandomBVID)
                read.RandomDraws += 1;
            else
                e.Text(comp) = Text();
            break;
        case CompValue::Runs:
            runs.append(TimeType{});
            if (!ReadRun(runs.back())) {
                comp.Times = TimeArrayType(runs.cbegin(), runs.cend());
                return false;
            }
            break;
        case CompValue::Hidden:
            read.Hidden = YN();
            break;
        }
    }
    // A competitor cut off by the end of the file is kept as far as it was read.
    if (!runs.isEmpty())
        comp.Times = TimeArrayType(runs.cbegin(), runs.cend());
    return closed;
}

bool RaceFileReader::ReadComps() {
    bool closed = true;
    if (ReadCompsOnThreads(closed))
        return closed;
    CompRead read;
    closed = ReadComp(read);
    CommitComp(read);
    return closed;
}

bool RaceFileReader::ReadCompRun(std::vector<CompRead>& comps, qsizetype stopAt, bool& closed, qsizetype& handoff) {
    closed = true;
    for (;;) {
        comps.emplace_back();
        if (!ReadComp(comps.back())) {
            // Only the end of the file cuts a block short.
            closed = false;
            handoff = file.Raw.size();
            return stopAt < 0;
        }
        if (stopAt >= 0 && file.Pos >= stopAt)
            return false;
        // The lines up to the next element of the race's level.
        for (;;) {
            const qsizetype lineStart = file.Pos;
            if (!Next()) {
                handoff = file.Raw.size();
                return stopAt < 0;
            }
            if (Is(tag, "Comp")) {
                if (stopAt >= 0 && file.Pos >= stopAt)
                    return file.Pos == stopAt;
                break;
            }
            if (Is(tag, "Header") || Is(tag, "TimingLog") || Is(tag, "Notes") || Is(tag, "RawData") ||
                Is(tag, "/GondrelRace")) {
                handoff = lineStart;
                return stopAt < 0;
            }
            if (stopAt >= 0 && file.Pos >= stopAt)
                return false;
        }
    }
}

// Runs work(k) for k = 0 .. count - 1 on this thread and on up to `threads` - 1 more, and returns when all are
// done. work must not throw.
template <typename Work> void ForEachOnThreads(qsizetype count, unsigned threads, const Work& work) {
    std::atomic<qsizetype> next{0};
    const auto take = [&next, count, &work] {
        for (qsizetype k = next++; k < count; k = next++)
            work(k);
    };
    std::vector<std::jthread> helpers;
    for (unsigned t = 1; t < threads && qsizetype(t) < count; ++t) {
        try {
            helpers.emplace_back(take);
        } catch (...) {
            // No more threads to be had (none left, or no memory for one): those there are do the rest. Were
            // it let through, the threads started would still fill slots while the load failed.
            break;
        }
    }
    take();
}

// A large race's competitor blocks are read on several threads: the rest of the file is cut into pieces at
// competitor open tags, each piece is read into records of its own, and the records join the race in the
// file's order. A piece that does not end where the next one starts (a cut that fell inside a block, another
// element in between) makes the whole try of no use, and the blocks are read one after the other as usual.
// A piece joins once it and all before it are read: whichever thread finds it so works out its slots from the
// counts of the pieces before it and moves its records there, so that no thread waits for the others until
// the end. Reading a block touches nothing but its record, and a joining piece writes only its own slots; the
// rest of what joining does (the lists' counts, the change numbers, random identifiers, a list that is full)
// is done here after.
bool RaceFileReader::ReadCompsOnThreads(bool& closed) {
    const qsizetype first = file.Pos;
    const qsizetype rest = file.Raw.size() - first;
    // Tried once in a load at most: where it fails, the rest of the file is read as usual.
    if (threadsTried || &file != &XmlFile || rest < RaceFileThreadsFromBytes)
        return false;
    threadsTried = true;
    constexpr unsigned MostThreads = 16;
    const unsigned threads = std::min(MostThreads, std::thread::hardware_concurrency());
    if (threads < 2)
        return false;
    constexpr qsizetype MostPieces = 32;
    // A piece of at least an eighth of that size.
    const qsizetype pieces =
        std::min<qsizetype>(MostPieces, rest / std::max<qsizetype>(1, RaceFileThreadsFromBytes / 8));
    // How far the pieces up to one have joined.
    enum class Joined {
        All,     // every record so far is in its slot
        Stopped, // a list became full: the records from the piece that found it full on join here one by one
        Failed,  // a piece did not fit: the records are of no use
    };
    struct Counts {
        Joined joined = Joined::All;
        int shown = 0, hidden = 0; // the slots taken in the main and the hidden list
        qint32 seq = 0;            // the next change number
    };
    // A record that draws random identifiers, and the slot it went to.
    struct Draw {
        CompType* comp = nullptr;
        int draws = 0;
        bool randomBVID = false;
    };
    struct Piece {
        qsizetype start = 0, stopAt = -1; // after an open tag; where the next piece starts (-1: none)
        std::vector<CompRead> comps;      // kept where the piece does not join
        bool fits = false;
        bool closed = true;
        qsizetype handoff = 0;
        int shown = 0, hidden = 0; // its records of the main and of the hidden list
        bool read = false;
        Counts from, after; // the counts before and after it
        std::vector<Draw> draws;
    };
    // Where each piece starts: after the first competitor open tag from an even cut on.
    std::vector<qsizetype> starts{first};
    for (qsizetype k = 1; k < pieces; ++k) {
        XmlFileType probe;
        probe.Raw = file.Raw;
        probe.IsOpen = true;
        const char* begin = probe.Raw.constData();
        const char* cut = LineEndIn(begin + first + rest * k / pieces, begin + probe.Raw.size());
        probe.Pos = cut - begin + 1;
        if (cut[0] == '\r' && probe.Pos < probe.Raw.size() && cut[1] == '\n')
            probe.Pos += 1;
        std::string_view t, v;
        while (ReadAndSplitLine(probe, t, v) && !Is(t, "Comp")) {
        }
        if (probe.Eof())
            break;
        if (probe.Pos > starts.back())
            starts.push_back(probe.Pos);
    }
    if (starts.size() < 2)
        return false;
    std::vector<Piece> read(starts.size());
    for (size_t k = 0; k < read.size(); ++k) {
        read[k].start = starts[k];
        read[k].stopAt = k + 1 < starts.size() ? starts[k + 1] : -1;
    }
    const Counts before{Joined::All, Race.NumComps, Race.NumHiddenComps, ChangeSequence};
    const qint64 stamp = PerformanceCounterNow();
    std::mutex joining;
    size_t nextToJoin = 0;
    std::atomic<bool> trouble{false};
    CompElementsByTag(); // made before the threads look it up
    ForEachOnThreads(qsizetype(read.size()), threads, [&](qsizetype k) {
        Piece& piece = read[size_t(k)];
        try {
            XmlFileType own;
            own.Raw = file.Raw;
            own.IsOpen = true;
            own.Pos = piece.start;
            RaceFileReader reader(fileName, own);
            piece.fits = reader.ReadCompRun(piece.comps, piece.stopAt, piece.closed, piece.handoff);
        } catch (...) {
            piece.fits = false;
        }
        for (const CompRead& comp : piece.comps)
            (comp.Hidden ? piece.hidden : piece.shown) += 1;
        // The pieces that can join now (this one, and those after it that waited for it), with their counts.
        size_t joinFrom = 0, joinTo = 0;
        {
            const std::lock_guard lock(joining);
            piece.read = true;
            joinFrom = nextToJoin;
            for (; nextToJoin < read.size() && read[nextToJoin].read; ++nextToJoin) {
                Piece& next = read[nextToJoin];
                next.from = nextToJoin > 0 ? read[nextToJoin - 1].after : before;
                Counts& after = next.after;
                after = next.from;
                if (!next.fits)
                    after.joined = Joined::Failed;
                else if (after.joined == Joined::All &&
                         (after.shown + next.shown > MaxRacers || after.hidden + next.hidden > MaxCompSlots))
                    after.joined = Joined::Stopped;
                if (after.joined == Joined::All) {
                    after.shown += next.shown;
                    after.hidden += next.hidden;
                    after.seq += next.shown + next.hidden;
                }
            }
            joinTo = nextToJoin;
        }
        try {
            for (size_t j = joinFrom; j < joinTo; ++j) {
                Piece& one = read[j];
                if (one.after.joined != Joined::All)
                    continue;
                Counts at = one.from;
                for (CompRead& comp : one.comps) {
                    CompType& slot = comp.Hidden ? Race.HiddenComp[++at.hidden] : Race.Comp[++at.shown];
                    // As MarkCompetitorChanged marks a record read anew.
                    comp.Comp.ChangeSeq = at.seq++;
                    comp.Comp.ChangeStamp = stamp;
                    slot = std::move(comp.Comp);
                    if (comp.RandomDraws > 0)
                        one.draws.push_back({&slot, comp.RandomDraws, comp.RandomBVID});
                }
                one.comps = {};
            }
        } catch (...) {
            trouble = true; // no memory left: what was read is of no use
        }
    });
    const Joined joined = trouble || nextToJoin != read.size() ? Joined::Failed : read.back().after.joined;
    if (joined == Joined::Failed) {
        // What went into slots (or may have) goes again; the blocks are read once more one after the other.
        const Counts* placed = &before;
        for (const Piece& piece : read)
            if (piece.read && piece.after.joined == Joined::All)
                placed = &piece.after;
        for (int i = before.shown + 1; i <= placed->shown; ++i)
            Race.Comp[i] = CompType{};
        for (int i = before.hidden + 1; i <= placed->hidden; ++i)
            Race.HiddenComp[i] = CompType{};
        return false;
    }
    // The pieces that joined, then the others one by one; random identifiers are drawn in the file's order.
    for (Piece& piece : read) {
        // On success every piece that joined had its records placed in their slots.
        if (piece.after.joined != Joined::All) {
            for (CompRead& comp : piece.comps)
                CommitComp(comp);
            continue;
        }
        Race.NumComps = piece.after.shown;
        Race.NumHiddenComps = piece.after.hidden;
        ChangeSequence = piece.after.seq;
        if (piece.shown + piece.hidden > 0)
            LastChangeStamp = stamp;
        for (const Draw& d : piece.draws) {
            for (int k = 0; k < d.draws; ++k) {
                QString letters = RandomLetters();
                if (k + 1 == d.draws && d.randomBVID)
                    d.comp->BVID = std::move(letters);
            }
        }
    }
    closed = true;
    for (const Piece& piece : read)
        closed = closed && piece.closed;
    file.Pos = read.back().handoff;
    return true;
}

CompType* RaceFileReader::PlaceComp(CompRead& read) {
    CompType& comp = read.Comp;
    const bool hidden = read.Hidden;
    for (int k = 0; k < read.RandomDraws; ++k) {
        QString letters = RandomLetters();
        if (k + 1 == read.RandomDraws && read.RandomBVID)
            comp.BVID = std::move(letters);
    }
    // A hidden competitor goes straight to the end of the hidden list, which is where passing through the
    // main list and hiding it would put it; so a full main list never turns it away.
    if (hidden && Race.NumHiddenComps < MaxCompSlots) {
        MarkCompetitorChanged(comp);
        Race.NumHiddenComps += 1;
        return &Race.HiddenComp[Race.NumHiddenComps];
    }
    if (Race.NumComps < MaxRacers) {
        MarkCompetitorChanged(comp);
        Race.NumComps += 1;
        return &Race.Comp[Race.NumComps];
    }
    droppedComps += 1;
    WriteDebugLog(QStringLiteral("XMLFiles"), __LINE__, QStringLiteral("competitor list full, left out: ") + comp.Bib);
    return nullptr;
}

void RaceFileReader::CommitComp(CompRead& read) {
    if (CompType* slot = PlaceComp(read))
        *slot = std::move(read.Comp);
}

bool RaceFileReader::ReadRun(TimeType& run) {
    return Block("/Time", [this, &run] {
        const std::string_view t = tag;
        if (t.empty())
            return;
        const qint64 number = Number();
        // Every element but the course and the microsecond times needs a number of 32 bits.
        const bool fits = Fits32(number);
        const qint32 n32 = qint32(number);
        // Told apart by the first letter, then by the whole tag.
        switch (t[0]) {
        case 'C':
            if (Is(t, "Course") && (number == 0 || number == 1))
                run.Course = qint32(number);
            break;
        case 'M':
            if (StartsWith(t, "MicroStartOfSpeed")) {
                if (const int n = TagDigit(t, 17, 3))
                    run.MicroStartOfSpeed[n] = number;
            } else if (StartsWith(t, "MicroEndOfSpeed")) {
                if (const int n = TagDigit(t, 15, 3))
                    run.MicroEndOfSpeed[n] = number;
            }
            break;
        case 'S':
            if (!fits)
                break;
            if (Is(t, "Start")) {
                run.Start = n32;
            } else if (Is(t, "Status")) {
                run.Status = n32;
            } else if (Is(t, "SystemStart")) {
                run.SystemStart = n32;
            } else if (StartsWith(t, "StartOfSpeed")) {
                if (const int n = TagDigit(t, 12, 3)) {
                    run.StartOfSpeed[n] = n32;
                    run.MicroStartOfSpeed[n] = qint64(n32) * 1000;
                }
            }
            break;
        case 'F':
            if (fits && Is(t, "Finish"))
                run.Finish = n32;
            break;
        case 'A':
            if (fits && Is(t, "AssignedStart"))
                run.AssignedStart = n32;
            break;
        case 'P':
            if (fits && Is(t, "Penalty"))
                run.Penalty = n32;
            break;
        case 'E':
            if (fits && StartsWith(t, "EndOfSpeed")) {
                if (const int n = TagDigit(t, 10, 3)) {
                    run.EndOfSpeed[n] = n32;
                    run.MicroEndOfSpeed[n] = qint64(n32) * 1000;
                }
            }
            break;
        case 'I':
            if (fits && StartsWith(t, "Int") && t.size() > 3) {
                // "Int1" to "Int10" directly; any other form by the rule of the tag's number.
                int n = 0;
                if (t.size() == 4 && t[3] >= '1' && t[3] <= '9')
                    n = t[3] - '0';
                else if (Is(t, "Int10"))
                    n = 10;
                else
                    n = TagNumber(t, 3);
                if (n >= 1 && n <= 10)
                    run.Int[n] = n32;
            }
            break;
        default:
            break;
        }
    });
}

bool RaceFileReader::ReadTimingLog() {
    ClearLog();
    return Block("/TimingLog", [this] {
        if (Is(tag, "L"))
            AddToLog(Text(), false);
    });
}

bool RaceFileReader::ReadNotes() {
    return Block("/Notes", [this] {
        if (Is(tag, "CurrentPage")) {
            qint32 n32 = 0;
            if (Int32(n32))
                Race.Notes.CurrentPage = n32;
        } else if (StartsWith(tag, "Page")) {
            if (const int n = TagDigit(tag, 4, 5))
                Race.Notes.Page[n] = NotesLineToPage(Cp1252Text(value));
        }
    });
}

bool RaceFileReader::ReadRawData() {
    emit Events().TimerRawDataCleared();
    return Block("/RawData", [this] {
        if (Is(tag, "L"))
            emit Events().TimerRawDataLineRead(Text());
    });
}

} // namespace

bool LoadRaceFile(const QString& FileName) {
    LastLoadFailed = false;
    LastFailedRaceFile.clear();
    ReadOnlyRaceFile.clear();
    RaceHeaderType& h = RaceHeader;

    if (FileNamePart(FileName) == QLatin1String("Defaults.xml")) {
        MessageDlg(FileName + QStringLiteral("\r\r") +
                       QStringLiteral("Cannot open the defaults file as a Gondrel race!"),
                   mtError, mbOK);
        h.FileNameLabel = DefaultRaceFile();
        // The race is empty and not that file's race.
        MarkLoadFailed(h.FileNameLabel);
        NotifyRaceHeaderChanged();
        return false;
    }
    h.FileNameLabel = FileName;
    if (!QFileInfo::exists(FileName)) {
        if (SamePath(FileName, DefaultRaceFile())) {
            // A first start: the race stays empty and the first save creates the file.
            NotifyRaceHeaderChanged();
            return false;
        }
        MessageDlg(
            QStringLiteral("The last file used cannot be found! (or it's the first time using the software)\r\r") +
                FileName + QStringLiteral("\r\r") +
                QStringLiteral("The software will use the default file: 'Gondrel Test.xml'"),
            mtWarning, mbOK);
        return LoadRaceFile(DefaultRaceFile());
    }
    if (FileInUse(FileName)) {
        MessageDlg(FileName + QStringLiteral("\r\r") + QStringLiteral("Race File is locked by another application!"),
                   mtError, mbOK);
        MarkLoadFailed(FileName);
        NotifyRaceHeaderChanged();
        emit Events().OpenRaceRequested();
        return false;
    }
    // What a save of this file that was cut short (a kill, a failed rename) left beside it goes now.
    RemoveUnfinishedSave(FileName);
    XmlFromMemory = false;
    if (!XmlFile.OpenRead(FileName)) {
        MessageDlg(QStringLiteral("Unable to Read Race File\r\r") + FileName, mtError, mbOK);
        MarkLoadFailed(FileName);
        NotifyRaceHeaderChanged();
        return false;
    }

    RaceFileReader reader(FileName);
    bool failed = false;
    {
        // However the load ends, the file is closed and the loading mode ends.
        struct LoadingScope {
            LoadingScope() { LoadingRaceFile = true; }
            ~LoadingScope() {
                LoadingRaceFile = false;
                XmlFile.Close();
            }
        } loading;
        h.SingleCourseOptionsRadio = SingleFinalCombinedFirst2;
        h.DualCourseOptionsRadio = DualFinalCombinedFirstEach;
        h.XCCourseOptionsRadio = XCFinalNone;
        h.BVSendDataCheckbox = false;
        try {
            reader.Read();
        } catch (const std::exception& e) {
            WriteDebugLog(QStringLiteral("XMLFiles"), __LINE__, ClassNameOf(e));
            failed = true;
        }
        // The window takes the header while LoadingRaceFile still holds, so its handlers run in loading mode.
        NotifyRaceHeaderChanged();
        emit Events().RaceFileRead();
        emit Events().LiveResultsChanged();
    }
    RaceLoadedAt = ClockNow();

    bool whole = true;
    if (!reader.rootSeen) {
        MessageDlg(FileName + QStringLiteral("\r\r") + QStringLiteral("No Gondrel data found in this file!"), mtError,
                   mbOK);
        whole = false;
    } else if (failed || !reader.complete) {
        MessageDlg(FileName + QStringLiteral("\r\r") +
                       QStringLiteral("This race file could not be read to its end: it may have been cut short.\r"
                                      "The race has been opened as far as it could be read. The file will not be "
                                      "saved over,\rso use 'Save As' to keep this race under another name."),
                   mtError, mbOK);
        whole = false;
    } else if (reader.droppedComps > 0) {
        MessageDlg(FileName + QStringLiteral("\r\r") +
                       QStringLiteral("%1 competitor(s) could not be read because the competitor list is full "
                                      "(at most %2).\rThe file will not be saved over, so use 'Save As' to keep "
                                      "this race under another name.")
                           .arg(reader.droppedComps)
                           .arg(MaxRacers),
                   mtWarning, mbOK);
        whole = false;
    }
    if (!whole) {
        MarkLoadFailed(FileName);
    } else if (RaceFileIsReadOnly(FileName)) {
        // Read whole, but no save can go there: said once now, rather than by every automatic save. It is kept
        // from saves as a file whose load failed is (the windows keep their automatic save and backup away from
        // such a file and offer 'Save As' before another race replaces it); ReadOnlyRaceFile tells the reason.
        MarkLoadFailed(FileName);
        ReadOnlyRaceFile = FileName;
        MessageDlg(ReadOnlyRaceFileMessage(FileName), mtWarning, mbOK);
    }

    emit Events().NotesToShow(Race.Notes);
    emit Events().CompetitorListReplaced();
    return whole;
}

// ---- Legacy date ----

namespace {
QString TestShortDateFormat;
QChar TestDateSeparator;
} // namespace

QString SystemShortDateFormat() {
    if (!TestShortDateFormat.isEmpty())
        return TestShortDateFormat;
    return QLocale::system().dateFormat(QLocale::ShortFormat);
}

QChar SystemDateSeparator() {
    if (!TestShortDateFormat.isEmpty())
        return TestDateSeparator;
    // The first character of the short format that is no part of a day, month or year field.
    for (const QChar c : QLocale::system().dateFormat(QLocale::ShortFormat))
        if (!c.isLetter() && c != u'\'')
            return c;
    return u'/';
}

void SetDateFormatForTest(const QString& shortDateFormat, QChar separator) {
    TestShortDateFormat = shortDateFormat;
    TestDateSeparator = separator;
}

namespace {
// The short date format with a two-digit year field written as its four-digit form: desktops whose dates run
// month/day/year mostly show the year in two digits ("M/d/yy"), and a date read under either form is the same.
QString WithFourDigitYear(const QString& format) {
    QString out;
    for (qsizetype i = 0; i < format.size();) {
        qsizetype run = 1;
        while (i + run < format.size() && format.at(i + run) == format.at(i))
            ++run;
        if (format.at(i) == u'y' && run == 2)
            out += QLatin1String("yyyy");
        else
            out += format.mid(i, run);
        i += run;
    }
    return out;
}
} // namespace

void FixLegacyRaceDate(const QString& Text) {
    RaceHeaderType& h = RaceHeader;
    if (WithFourDigitYear(SystemShortDateFormat()) != QLatin1String("M/d/yyyy")) {
        h.RaceDatePicker = ClockNow().date();
        MessageDlg(
            QStringLiteral("Date: ") + Text + QStringLiteral("\r\r") +
                QStringLiteral("The Date in the race you are opening has an older date format") + QStringLiteral("\r") +
                QStringLiteral("and doesn't match the regional settings for your computer.") + QStringLiteral("\r") +
                QStringLiteral("The date in the header has been set to today. Please correct") + QStringLiteral("\r") +
                QStringLiteral("as needed."),
            mtWarning, mbOK);
        return;
    }
    const QChar sep = SystemDateSeparator();
    QString text = Text;
    QChar fileSep;
    for (int i = text.size() - 1; i >= 0; --i) {
        const QChar c = text.at(i);
        if (c != u' ' && !(c >= u'0' && c <= u'9')) {
            fileSep = c;
            break;
        }
    }
    if (!fileSep.isNull() && fileSep != sep)
        text.replace(fileSep, sep);
    // The short format "M/d/yyyy": month, day and year, a two-digit year in the century window of 1950..2049.
    const QStringList parts = TrimText(text).split(sep);
    bool okM = false, okD = false, okY = false;
    const int month = parts.size() == 3 ? parts[0].trimmed().toInt(&okM) : 0;
    const int day = parts.size() == 3 ? parts[1].trimmed().toInt(&okD) : 0;
    int year = parts.size() == 3 ? parts[2].trimmed().toInt(&okY) : 0;
    if (okY && parts[2].trimmed().size() <= 2)
        year += year < 50 ? 2000 : 1900;
    const QDate date(year, month, day);
    if (!okM || !okD || !okY || !date.isValid()) {
        // Not a date: the race keeps the date it has and the rest of the file is read.
        WriteDebugLog(QStringLiteral("XMLFiles"), __LINE__, QStringLiteral("legacy date is no date: ") + Text);
        return;
    }
    h.RaceDatePicker = date;
}

// ---- Custom-report files ----

void WriteReportSection(QStringList& lines, const QString& Prefix, const CustomReportLinesType& Section) {
    WriteNumber(lines, 0, Prefix + QLatin1String("NumLines"), Section.NumLines);
    for (int n = 1; n <= CustomReportMaxLines; ++n)
        if (!TrimText(Section.Line[n]).isEmpty())
            WriteElement(lines, 0, Prefix + QLatin1String("Line") + QString::number(n), Section.Line[n]);
}

QStringList CustomReportLines(const CustomReportType& def) {
    QStringList lines;
    lines.append(XmlDeclaration);
    WriteOpenTag(lines, 0, QStringLiteral("GondrelReport"));
    WriteNumber(lines, 0, QStringLiteral("ToPTopOfFirst"), def.ToP.TopOfFirst);
    WriteReportSection(lines, QStringLiteral("ToP"), def.ToP.Lines);
    WriteNumber(lines, 0, QStringLiteral("NClassInsertClassTeam"), def.NClass.InsertClassTeam);
    WriteReportSection(lines, QStringLiteral("NClass"), def.NClass.Lines);
    WriteReportSection(lines, QStringLiteral("Header"), def.Header);
    WriteReportSection(lines, QStringLiteral("Comp"), def.Comp);
    WriteNumber(lines, 0, QStringLiteral("OtherLinesPerPage"), def.OtherLinesPerPage);
    WriteElement(lines, 0, QStringLiteral("FinalResultOnly"), BoolToYN(def.FinalResultOnly));
    WriteElement(lines, 0, QStringLiteral("SortWanted"), BoolToTF(def.Sort.SortWanted));
    for (int n = 1; n <= 3; ++n)
        WriteElement(lines, 0, QStringLiteral("Sort%1").arg(n), def.Sort.Sort[n]);
    for (int n = 1; n <= 3; ++n)
        WriteElement(lines, 0, QStringLiteral("ISelection%1").arg(n), def.Sort.ISelection[n]);
    WriteCloseTag(lines, 0, QStringLiteral("GondrelReport"));
    return lines;
}

bool SaveCustomReport(const QString& Folder, const QString& ReportName) {
    // The report name becomes a file name in the data folder: it may not lead out of that folder.
    if (ReportName.contains(u'/') || ReportName.contains(u'\\') || ReportName.contains(QLatin1String(".."))) {
        MessageDlg(QStringLiteral("Unable to Save Custom Report\r\r") + QStringLiteral("The report name \"") +
                       ReportName +
                       QStringLiteral("\" may not contain \"/\", \"\\\" or \"..\".\rPlease choose another name."),
                   mtError, mbOK);
        return false;
    }
    const QString target =
        WithTrailingSlash(Folder.isEmpty() ? DataFolder : Folder) + ReportName + CustomReportExtension;
    if (!EnsureWritable(target))
        return false;
    if (!SafeSaveStrings(CustomReportLines(CustomReportDef), target, SaveKindNotSpecified)) {
        MessageDlg(QStringLiteral("Unable to Save Custom Report\r\r") + QFileInfo(target).absoluteFilePath(), mtError,
                   mbOK);
        return false;
    }
    return true;
}

namespace {

void ReadReportLines(CustomReportLinesType& section, const QString& suffix, const QString& value, qint64 number) {
    if (suffix == QLatin1String("NumLines")) {
        // The editor and the renderer rely on 0..5 lines.
        if (number >= 0 && number <= CustomReportMaxLines)
            section.NumLines = qint32(number);
    } else if (suffix.startsWith(QLatin1String("Line"))) {
        if (const int n = TagDigit(suffix, 4, CustomReportMaxLines))
            section.Line[n] = value;
    }
}

} // namespace

bool LoadCustomReport(const QString& FileName) {
    InitCustomReportDef(CustomReportDef);
    if (!QFileInfo::exists(FileName)) {
        MessageDlg(QStringLiteral("Custom Report Not Found\r\r") + FileName, mtError, mbOK);
        return false;
    }
    XmlFromMemory = false;
    if (!XmlFile.OpenRead(FileName)) {
        MessageDlg(QStringLiteral("Unable to Read Custom Report\r\r") + FileName, mtError, mbOK);
        return false;
    }
    CustomReportType& def = CustomReportDef;
    try {
        QString tag, value;
        qint64 number = 0;
        bool inReport = false;
        while (!XmlEof()) {
            ReadNextTag(tag, value, number);
            if (tag == QLatin1String("GondrelReport")) {
                InitCustomReportDef(def);
                inReport = true;
                continue;
            }
            if (!inReport)
                continue;
            if (tag == QLatin1String("/GondrelReport")) {
                inReport = false;
            } else if (tag == QLatin1String("ToPTopOfFirst")) {
                if (Fits32(number))
                    def.ToP.TopOfFirst = qint32(number);
            } else if (tag == QLatin1String("NClassInsertClassTeam")) {
                if (Fits32(number))
                    def.NClass.InsertClassTeam = qint32(number);
            } else if (tag == QLatin1String("NClassInsertClass")) {
                def.NClass.InsertClassTeam = value == QLatin1String("Y") ? 1 : 0;
            } else if (tag == QLatin1String("OtherLinesPerPage")) {
                if (Fits32(number))
                    def.OtherLinesPerPage = qint32(number);
            } else if (tag == QLatin1String("FinalResultOnly")) {
                def.FinalResultOnly = value == QLatin1String("Y");
            } else if (tag == QLatin1String("SortWanted")) {
                def.Sort.SortWanted = value == QLatin1String("T");
            } else if (const int n = TagDigit(tag, 4, 3); n > 0 && tag.startsWith(QLatin1String("Sort"))) {
                def.Sort.Sort[n] = value;
            } else if (const int n = TagDigit(tag, 10, 3); n > 0 && tag.startsWith(QLatin1String("ISelection"))) {
                def.Sort.ISelection[n] = value;
            } else if (tag.startsWith(QLatin1String("ToP"))) {
                ReadReportLines(def.ToP.Lines, tag.mid(3), value, number);
            } else if (tag.startsWith(QLatin1String("NClass"))) {
                ReadReportLines(def.NClass.Lines, tag.mid(6), value, number);
            } else if (tag.startsWith(QLatin1String("Header"))) {
                ReadReportLines(def.Header, tag.mid(6), value, number);
            } else if (tag.startsWith(QLatin1String("Comp"))) {
                ReadReportLines(def.Comp, tag.mid(4), value, number);
            }
        }
    } catch (const std::exception& e) {
        WriteDebugLog(QStringLiteral("XMLFiles"), __LINE__, ClassNameOf(e));
    }
    XmlFile.Close();
    return true;
}

// ---- Looking at a file before it replaces the open race ----

bool CheckRaceFileBeforeOpen(const QString& FileName) {
    if (QFileInfo(FileName).fileName() == QLatin1String("Defaults.xml")) {
        MessageDlg(FileName + QStringLiteral("\r\r") +
                       QStringLiteral("Cannot open the defaults file as a Gondrel race!"),
                   mtError, mbOK);
        return false;
    }
    if (!QFileInfo::exists(FileName)) {
        MessageDlg(FileName + QStringLiteral("\r\r") + QStringLiteral("File not found!"), mtWarning, mbOK);
        return false;
    }
    // The lines are read by the rules of the race-file reader, which takes the race from the "GondrelRace"
    // element on; a file without one holds no race.
    XmlFileType file;
    if (!file.OpenRead(FileName)) {
        MessageDlg(QStringLiteral("Unable to Read Race File\r\r") + FileName, mtError, mbOK);
        return false;
    }
    std::string_view tag;
    std::string_view value;
    while (ReadAndSplitLine(file, tag, value)) {
        if (Is(tag, "GondrelRace"))
            return true;
    }
    MessageDlg(FileName + QStringLiteral("\r\r") + QStringLiteral("No Gondrel data found in this file!"), mtError,
               mbOK);
    return false;
}
