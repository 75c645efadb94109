/*
 * Finds a ZIP code by binary search straight in the file, reading one record per probe rather than
 * loading it all. LookupZipCode turns the text into a number, halves the range of record indexes
 * and decodes the two texts only on a match. This relies on the records being sorted by ZIP;
 * ZipCodeRecordBytes builds the same layout.
 */
#include "mainwindow/ZipCodes.h"

#include "platform/CodePage.h"

#include <QFile>
#include <QtEndian>

QString ZipCodeFolder;

namespace {

// The key of a ZIP text: its decimal value when all five characters are digits, else 0.
qint32 ZipKey(const QString& zipText) {
    qint32 key = 0;
    for (QChar c : zipText) {
        if (c < u'0' || c > u'9')
            return 0;
        // "02134" runs 0, 2, 21, 213, 2134, so leading zeros vanish as they do in the stored
        // integer.
        key = key * 10 + (c.unicode() - u'0');
    }
    return key;
}

// A length-prefixed text; bytes past the length (held to the field's size) are ignored.
QString FieldText(const QByteArray& record, int lengthAt, int size) {
    // quint8 keeps a length byte of 200 from reading as -56; qMin then holds it to the field.
    int length = qMin(int(quint8(record.at(lengthAt))), size);
    return FromCp1252(record.mid(lengthAt + 1, length));
}

} // namespace

bool LookupZipCode(const QString& zipText, QString& city, QString& state) {
    if (zipText.length() != 5)
        return false;
    QFile file(ZipCodeFolder + QStringLiteral("/ZipCodes.dat"));
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return false;
    const qint32 key = ZipKey(zipText);
    qint64 low = 0;
    // 360 bytes give high = 9; an empty file gives -1 and skips the loop.
    qint64 high = file.size() / ZipCodeRecordSize - 1;
    while (low <= high) {
        qint64 mid = (low + high) / 2;
        if (!file.seek(mid * ZipCodeRecordSize))
            return false;
        QByteArray record = file.read(ZipCodeRecordSize);
        if (record.size() != ZipCodeRecordSize)
            return false;
        qint32 zip = qFromLittleEndian<qint32>(record.constData());
        if (zip < key) {
            low = mid + 1;
        } else if (zip > key) {
            high = mid - 1;
        } else {
            city = FieldText(record, 7, 28);
            state = FieldText(record, 4, 2);
            return true;
        }
    }
    return false;
}

QByteArray ZipCodeRecordBytes(const ZipCodeType& record) {
    QByteArray bytes(ZipCodeRecordSize, '\0');
    qToLittleEndian<qint32>(record.Zip, bytes.data());
    QByteArray state = ToCp1252(record.State).left(2);
    QByteArray city = ToCp1252(record.City).left(28);
    // The length is taken after the cut, so it never exceeds the field.
    bytes[4] = char(state.size());
    bytes.replace(5, state.size(), state);
    bytes[7] = char(city.size());
    bytes.replace(8, city.size(), city);
    return bytes;
}
