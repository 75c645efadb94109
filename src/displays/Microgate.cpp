/*
 * Builds the command texts for the Microgate text displays and the graphic Micrograph boards. The
 * builders lay out their fields and hand them to MicrogateFrame, which adds the control characters
 * and the checksum; a command of several steps is simply several frames joined in one string.
 * Nothing is sent and no state is kept here, so the caller sends the text and remembers when a
 * reset is due.
 */
#include "displays/Microgate.h"

#include "platform/CodePage.h"
#include "race/Lib.h"

QString ByteChar(int byte) {
    return FromCp1252(QByteArray(1, char(byte & 0xFF)));
}

QString MicrogateFrame(const QString& text) {
    // For "Ar" the running sum is 27, 92, then 206 less 128 = 78, and 81 with ETX, so the frame
    // ends in "Q".
    const QString body = QChar(0x1B) + text + QChar(0x03);
    int sum = 0;
    for (unsigned char b : ToCp1252(body)) {
        sum += b;
        if (sum > 127)
            sum -= 128;
    }
    return body + ByteChar(sum);
}

QString MicrotabWidthCode(const QString& boardsWide) {
    if (boardsWide == QLatin1String("2"))
        return QStringLiteral("18");
    if (boardsWide == QLatin1String("3"))
        return QStringLiteral("27");
    return QStringLiteral("09");
}

QString MicrotabSpeedCode(const QString& speed) {
    return IntToStrZeroPad(StrToIntSafe(speed), 2);
}

QString MicrotabScroll(const QString& text, const QString& boardsWide, const QString& speed) {
    return MicrogateFrame(QStringLiteral("Ar")) +
           MicrogateFrame(QStringLiteral("AO00") + MicrotabWidthCode(boardsWide) + "0" + MicrotabSpeedCode(speed) +
                          text + Spaces(3));
}

QString MicrotabStatic(const QString& text) {
    return MicrogateFrame(QStringLiteral("AS00") + PadRight(text, 20));
}

QString MicrotabReset() {
    return MicrogateFrame(QStringLiteral("Ar"));
}

QString MicrotabBoardScroll(const QString& letter, const QString& text, const QString& boardsWide,
                            const QString& speed) {
    const QString message = "O00" + MicrotabWidthCode(boardsWide) + "0" + MicrotabSpeedCode(speed) + text + Spaces(3);
    // Only the "A" scroll brings its own reset frame; for "B" and "C" the caller sends
    // MicrogateReset2Frame when one is due.
    if (letter == QLatin1String("B") || letter == QLatin1String("C"))
        return MicrogateFrame(letter + message);
    return MicrogateFrame(QStringLiteral("AR")) + MicrogateFrame("A" + message);
}

QString MicrotabBoardStatic(const QString& letter, const QString& text) {
    return MicrogateFrame(letter + "S00" + PadRight(text, 20));
}

QString MicrogateReset2Frame(const QString& letter) {
    return MicrogateFrame(letter + "R");
}

QString MicrographField(int column, int rowOffset, const QString& text) {
    return MicrogateFrame(QStringLiteral("@S") + ByteChar(column) + QChar(0) + ByteChar(rowOffset) + QChar(0) +
                          QChar(0) + QChar(0x02) + text);
}

QString MicrographLine(int line, const QString& text) {
    return MicrogateFrame(QString(QChar(64 + line)) + "S00" + PadRight(text, 25));
}

QString MicrographRow(int row, int place, const QString& bib, const QString& name, const QString& timeText,
                      bool running) {
    const int offset = (row - 1) * 16;
    const QString placeText = place == 0 ? Spaces(2) : PadRight(QString::number(std::min(place, 99)), 2);
    QString t = timeText.trimmed();
    // Times with a decimal point are brought to seven characters: "9.58" gets three in front,
    // "59.58" two, and "1:02.35" already fits. While running, the last three characters (".58")
    // give way to 0xFF and two blanks, which keeps the width.
    if (t.contains('.')) {
        if (t.size() == 4)
            t = " " + ByteChar(0xFF) + " " + t;
        else if (t.size() == 5)
            t = " " + ByteChar(0xFF) + t;
        if (running && t.size() >= 3)
            t = t.left(t.size() - 3) + ByteChar(0xFF) + Spaces(2);
    } else {
        t = " " + t + Spaces(2);
    }
    return MicrographField(0, offset, placeText) + MicrographField(26, offset, PadLeft(bib, 3)) +
           MicrographField(60, offset, PadRight(name, 20)) + MicrographField(199, offset, t);
}

QString MicrographBoardRow(int type, int board, const QString& bib, const QString& timeText, const QString& placeText) {
    // On type 24 board 2 uses row 3 (offset 32), because MicrographBoardName puts board 1's name
    // at offset 16 and board 2's at 48.
    const int row = type == 24 && board == 2 ? 3 : board;
    const int offset = (row - 1) * 16;
    return MicrographField(0, offset, PadRight(bib, 3)) + MicrographField(40, offset, PadRight(timeText, 7)) +
           MicrographField(107, offset, PadLeft(placeText, 2));
}

QString MicrographBoardName(int board, const QString& name) {
    return MicrographField(0, (2 * board - 1) * 16, PadRight(name, 20));
}
