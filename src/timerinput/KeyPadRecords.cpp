/*
 * Translates key presses into timer channels and impulses. The channel lookup and the time
 * conversion are independent, and the record function expects a time already converted to
 * milliseconds.
 */
#include "timerinput/KeyPadRecords.h"

#include "race/Lib.h"

#include <algorithm>

int SummitKeyPadChannel(int device, int input) {
    if (device == 1 && input >= 1 && input <= 8)
        return input;
    if (device == 2 && input >= 1 && input <= 4)
        return 8 + input;
    // Device 3 gives 10 + 3 = 13 and device 6 gives 16, following on from channel 12.
    if (device >= 3 && device <= 6 && input == 1)
        return 10 + device;
    return 0;
}

std::optional<qint32> SummitKeyPadTime(const QString& text) {
    QString time = text;
    // A text of separators alone (":", ".") holds no time: it would read as midnight.
    if (TrimText(time).isEmpty() || std::none_of(time.cbegin(), time.cend(), [](QChar c) { return c.isDigit(); }))
        return std::nullopt;
    qint32 ms = 0;
    if (!TimeTextToMS(time, ms, false))
        return std::nullopt;
    return ms;
}

KeyPadRecordResult SummitKeyPadRecord(int device, int input, qint32 timeMs) {
    KeyPadRecordResult result;
    result.RawDataLine =
        QStringLiteral("Device %1 Input %2 at ").arg(device).arg(input) + MSToTimeText(timeMs, 12, 3).trimmed();
    const int channel = SummitKeyPadChannel(device, input);
    // Widened before multiplying: noon is 43,200,000 ms, and a thousand times that does not fit in
    // 32 bits.
    if (channel != 0)
        result.Impulse = TimerImpulse{channel, timeMs, QString(), qint64(timeMs) * 1000, 0};
    return result;
}
