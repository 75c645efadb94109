/*
 * Overwrites control characters one for one with blanks, so a text keeps its length and positions.
 */
#include "platform/DisplayText.h"

bool IsControlForDisplay(QChar c) {
    const char16_t u = c.unicode();
    return u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0x2028 || u == 0x2029;
}

QString OneLineText(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && !IsControlForDisplay(text[i]))
        ++i;
    // Clean text returns here, sharing its data instead of being copied.
    if (i == text.size())
        return text;
    QString out = text;
    for (; i < out.size(); ++i)
        if (IsControlForDisplay(out[i]))
            out[i] = QLatin1Char(' ');
    return out;
}
