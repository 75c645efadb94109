#include "platform/CodePage.h"

#include <QFile>
#include <array>

namespace {
// Characters of bytes 0x80..0x9F; 0 marks the bytes the code page leaves unassigned.
const char16_t High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char16_t ByteToChar(unsigned char b) {
    if (b >= 0x80 && b <= 0x9F && High[b - 0x80] != 0)
        return High[b - 0x80];
    return char16_t(b);
}

// One byte for every UTF-16 code unit: a flat table is far faster than a lookup per character on large files.
const std::array<char, 65536>& CharToByte() {
    static const std::array<char, 65536> table = [] {
        std::array<char, 65536> t;
        t.fill('?');
        for (int b = 0; b < 256; ++b)
            t[ByteToChar(static_cast<unsigned char>(b))] = static_cast<char>(b);
        return t;
    }();
    return table;
}

// The byte of each UTF-16 code unit, 0 for a unit the code page lacks (only U+0000 has the byte 0).
const std::array<unsigned char, 65536>& CharToByteOrZero() {
    static const std::array<unsigned char, 65536> table = [] {
        std::array<unsigned char, 65536> t{};
        for (int b = 1; b < 256; ++b)
            t[ByteToChar(static_cast<unsigned char>(b))] = static_cast<unsigned char>(b);
        return t;
    }();
    return table;
}

bool InTable(char32_t c) {
    return c == 0 || (c < 0x10000 && CharToByteOrZero()[c] != 0);
}

bool IsSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

// The code point of the reference "&#N;" at i (no leading zero, at most 7 digits) and its length, when it is one
// that is read back: "&#38;", a character of extra, or a character outside the code page.
bool RefAt(QStringView text, qsizetype i, QStringView extra, char32_t& c, qsizetype& length) {
    const qsizetype n = text.size();
    if (i + 3 >= n || text[i] != u'&' || text[i + 1] != u'#')
        return false;
    qsizetype j = i + 2;
    if (text[j] < u'1' || text[j] > u'9')
        return false;
    char32_t value = 0;
    while (j < n && j - (i + 2) < 7 && text[j] >= u'0' && text[j] <= u'9')
        value = value * 10 + char32_t(text[j++].unicode() - u'0');
    if (j >= n || text[j] != u';')
        return false;
    const bool wanted = value == u'&' || (value < 0x10000 && extra.contains(QChar(char16_t(value)))) ||
                        (value <= 0x10FFFF && !IsSurrogate(value) && !InTable(value));
    if (!wanted)
        return false;
    c = value;
    length = j + 1 - i;
    return true;
}

// Appends the reference of c to out (a QString or a char buffer through put).
template <typename Put> void PutRef(char32_t c, Put&& put) {
    char digits[12];
    int k = 0;
    do {
        digits[k++] = char('0' + c % 10);
        c /= 10;
    } while (c != 0);
    put('&');
    put('#');
    while (k > 0)
        put(digits[--k]);
    put(';');
}

// The text through the reference rule, each resulting character or byte handed to the two callbacks: plain(c)
// for a character of the code page kept as it is, ref(c) for a character written as its reference.
template <typename Plain, typename Ref> void WalkRefs(QStringView text, QStringView extra, Plain&& plain, Ref&& ref) {
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = text[i].unicode();
        if (u == u'&') {
            char32_t c;
            qsizetype length;
            if (RefAt(text, i, extra, c, length))
                ref(U'&');
            else
                plain(u);
            continue;
        }
        if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode())) {
            ref(QChar::surrogateToUcs4(u, text[i + 1].unicode()));
            ++i;
            continue;
        }
        if (IsSurrogate(u)) {
            plain(u'?'); // half a pair is no character
            continue;
        }
        if (!InTable(u) || (!extra.isEmpty() && extra.contains(QChar(u))))
            ref(u);
        else
            plain(u);
    }
}

} // namespace

bool InCp1252(char32_t c) {
    return InTable(c);
}

QString EncodeCharRefs(QStringView text, QStringView extra) {
    QString out;
    out.reserve(text.size());
    WalkRefs(
        text, extra, [&out](char16_t c) { out += QChar(c); },
        [&out](char32_t c) { PutRef(c, [&out](char d) { out += QLatin1Char(d); }); });
    return out;
}

QString DecodeCharRefs(QStringView text, QStringView extra) {
    const qsizetype first = text.indexOf(u'&');
    if (first < 0)
        return text.toString();
    QString out;
    out.reserve(text.size());
    out += text.left(first);
    const qsizetype n = text.size();
    for (qsizetype i = first; i < n; ++i) {
        char32_t c;
        qsizetype length;
        if (text[i] == u'&' && RefAt(text, i, extra, c, length)) {
            if (c >= 0x10000) {
                out += QChar(QChar::highSurrogate(c));
                out += QChar(QChar::lowSurrogate(c));
            } else {
                out += QChar(char16_t(c));
            }
            i += length - 1;
        } else {
            out += text[i];
        }
    }
    return out;
}

char* PutCp1252Refs(QStringView text, char* out) {
    const auto& table = CharToByteOrZero();
    WalkRefs(
        text, {}, [&out, &table](char16_t c) { *out++ = char(table[c]); },
        [&out](char32_t c) { PutRef(c, [&out](char d) { *out++ = d; }); });
    return out;
}

char* PutCp1252(QStringView text, char* out) {
    const auto& table = CharToByte();
    for (QChar c : text)
        *out++ = table[c.unicode()];
    return out;
}

QByteArray ToCp1252(const QString& text) {
    QByteArray out(text.size(), Qt::Uninitialized);
    PutCp1252(text, out.data());
    return out;
}

QString FromCp1252(const QByteArray& bytes) {
    QString out;
    out.resize(bytes.size());
    QChar* d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        d[i] = QChar(ByteToChar(static_cast<unsigned char>(bytes[i])));
    return out;
}

QByteArray Cp1252Lines(const QStringList& lines) {
    qsizetype total = 0;
    for (const QString& line : lines)
        total += line.size() + 2;
    QByteArray out(total, Qt::Uninitialized);
    char* d = out.data();
    for (const QString& line : lines) {
        d = PutCp1252(line, d);
        *d++ = '\r';
        *d++ = '\n';
    }
    return out;
}

QStringList SplitCp1252Lines(const QByteArray& bytes) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            lines.append(FromCp1252(bytes.mid(start, i - start)));
            if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines.append(FromCp1252(bytes.mid(start)));
    return lines;
}

bool ReadCp1252File(const QString& fileName, QStringList& lines) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    lines = SplitCp1252Lines(file.readAll());
    return file.error() == QFile::NoError;
}
