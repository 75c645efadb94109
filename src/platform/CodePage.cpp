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

} // namespace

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
