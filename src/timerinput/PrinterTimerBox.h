#pragma once
// The printer-timer box of timer model 16, reached only through its library. The library is an interface with
// the box's operations; this build has no box (every open fails, as the callers expect), and tests install a
// simulated one. All calls run on the UI thread.
//
// Calling order: PTB_Open, PTB_EnableMessage (once, right after every successful open, before any message is
// read), then any of the others; per poll PTB_GetMessageCount once to test and once more to learn the number
// n, then PTB_GetMessage n times; PTB_Close last.

#include "platform/ByteSinks.h"

#include <QByteArray>
#include <QString>
#include <array>

// A line passed to the box: the text blank-padded or cut to 24 characters, one byte per character (the low
// byte of each), followed by a NUL.
struct PTBLine {
    std::array<char, 25> Bytes{};
};
PTBLine MakePTBLine(const QString& text);

// The box's clock: year (two digits), month, day, hour, minute, and 255.
struct PTBDateTime {
    quint8 Year = 0;
    quint8 Month = 0;
    quint8 Day = 0;
    quint8 Hour = 0;
    quint8 Minute = 0;
    quint8 Last = 255;
};

// The buffer PTB_GetMessage copies one NUL-terminated message into.
using PTBMessageBuffer = std::array<char, 40>;
// Of a message, at most the first 32 characters make one timer line.
constexpr int PTBMessageChars = 32;

class PrinterTimerBoxLibrary {
public:
    virtual ~PrinterTimerBoxLibrary();
    // False when this system has no library for the box at all (the build's own).
    virtual bool Available() const { return true; }
    // The handle of the box on that serial port; 0 = failure.
    virtual qint32 PTB_Open(int port) = 0;
    virtual void PTB_EnableMessage(qint32 handle, qint32 value) = 0;
    virtual void PTB_Close(qint32 handle) = 0;
    virtual qint32 PTB_GetMessageCount(qint32 handle) = 0;
    // True when a message was copied into the buffer.
    virtual bool PTB_GetMessage(qint32 handle, PTBMessageBuffer& buffer) = 0;
    virtual void PTB_WriteToPrinter(qint32 handle, const PTBLine& line) = 0;
    virtual void PTB_WriteToLine(qint32 handle, const PTBLine& line) = 0;
    virtual void PTB_SetDateTime(qint32 handle, const PTBDateTime& dateTime) = 0;
    virtual void PTB_ClearMemory(qint32 handle) = 0;
};

// The library in use: the build's own (no box) unless a test installed another.
PrinterTimerBoxLibrary& PTBLibrary();
// Tests: installs a simulated box (nullptr restores the build's own). Returns the one it replaces.
PrinterTimerBoxLibrary* SetPrinterTimerBoxForTest(PrinterTimerBoxLibrary* library);

// The open box: its handle (0 = not open), whether it is connected, and the port it was opened on.
extern qint32 PTBHandle;
extern bool PTBConnected;
extern int PTBPort;

// PTB_Open, and on success PTB_EnableMessage(handle, -1) and PTBConnected; false when the box cannot be opened.
bool OpenPrinterTimerBox(int port);
// PTB_Close when connected; the handle and the flag are cleared.
void ClosePrinterTimerBox();
// One poll: every waiting message, each as its line of at most 32 characters, appended to lines. False when
// PTB_GetMessage failed ("PTB_GetMessage failed." is logged and the poll ends).
bool PollPrinterTimerBox(QList<QByteArray>& lines);

// The box's line output: each write is one line of 24 bytes (blank-padded or cut) and a NUL.
class PrinterTimerBoxSink : public ByteSink {
public:
    bool IsOpen() const override;
    qint64 FreeSpace() const override;
    bool Write(const QByteArray& bytes) override;
};
