#pragma once
// The frames of the Microgate boards: the text displays (scoreboard types 17 and 18) and the graphic
// Micrograph boards (types 23 to 25). Every command goes out wrapped in one checksummed frame. The texts are
// program text whose characters are the Windows-1252 characters of the bytes that go on the wire.

#include <QString>

// The one-character text of one byte of the Windows-1252 code page (0x80 is the euro sign).
QString ByteChar(int byte);

// ESC + text + ETX + the checksum character: the sum of the byte values of ESC, the text and ETX, less 128
// each time the running sum goes above 127.
QString MicrogateFrame(const QString& text);

// The display's width code: "09" for one board wide (or anything but "2" and "3"), "18" for 2, "27" for 3.
QString MicrotabWidthCode(const QString& boardsWide);
// The scroll pause in hundredths, two digits.
QString MicrotabSpeedCode(const QString& speed);

// The display commands; the caller keeps the reset marks (a scroll sets one, a reset clears it).
QString MicrotabScroll(const QString& text, const QString& boardsWide, const QString& speed);
QString MicrotabStatic(const QString& text);
QString MicrotabReset();
// Letter "B" or "C" (two boards) or "A" (one board).
QString MicrotabBoardScroll(const QString& letter, const QString& text, const QString& boardsWide,
                            const QString& speed);
QString MicrotabBoardStatic(const QString& letter, const QString& text);
QString MicrogateReset2Frame(const QString& letter);

// The Micrograph commands.
QString MicrographField(int column, int rowOffset, const QString& text);
QString MicrographLine(int line, const QString& text);
// A row of the "2 High 2 Wide" board: place, bib, name and time fields.
QString MicrographRow(int row, int place, const QString& bib, const QString& name, const QString& timeText,
                      bool running);
// A board's row on the "2 Boards" (type 24) and "Single Board" (25) layouts: bib, time and place fields.
QString MicrographBoardRow(int type, int board, const QString& bib, const QString& timeText, const QString& placeText);
QString MicrographBoardName(int board, const QString& name);
