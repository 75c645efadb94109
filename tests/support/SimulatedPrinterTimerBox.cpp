/*
 * Plays the printer-timer box library from public fields that a test sets and reads. The
 * constructor installs the object and the destructor restores the one before it, so nested
 * instances must end in reverse order. A successful open yields the handle that message calls are
 * checked against; the printer, line, clock and memory calls are logged whatever handle they
 * carry.
 */
#include "support/SimulatedPrinterTimerBox.h"

#include <cstring>

SimulatedPrinterTimerBox::SimulatedPrinterTimerBox() {
    previous = SetPrinterTimerBoxForTest(this);
}

SimulatedPrinterTimerBox::~SimulatedPrinterTimerBox() {
    SetPrinterTimerBoxForTest(previous);
}

qint32 SimulatedPrinterTimerBox::PTB_Open(int port) {
    calls << QStringLiteral("Open %1").arg(port);
    if (!presentPorts.contains(port))
        return 0;
    // Handles are not reused: the first open gives 100, the next 101, so one kept from an earlier
    // open no longer matches. 0 means no box.
    openHandle = nextHandle++;
    return openHandle;
}

void SimulatedPrinterTimerBox::PTB_EnableMessage(qint32 handle, qint32 value) {
    calls << QStringLiteral("EnableMessage %1").arg(value);
}

void SimulatedPrinterTimerBox::PTB_Close(qint32 handle) {
    calls << QStringLiteral("Close");
    // A close with an outdated handle is logged but leaves the current connection open.
    if (handle == openHandle)
        openHandle = 0;
}

qint32 SimulatedPrinterTimerBox::PTB_GetMessageCount(qint32 handle) {
    calls << QStringLiteral("GetMessageCount");
    return handle == openHandle ? qint32(messages.size()) : 0;
}

bool SimulatedPrinterTimerBox::PTB_GetMessage(qint32 handle, PTBMessageBuffer& buffer) {
    calls << QStringLiteral("GetMessage");
    // Checked before takeFirst, so a refused call leaves the message queued.
    if (failGetMessage || handle != openHandle || messages.isEmpty())
        return false;
    // One byte is kept for the terminator. The tail of a longer message is lost, as the whole
    // message has left the queue.
    const QByteArray message = messages.takeFirst().left(int(buffer.size()) - 1);
    buffer.fill('\0');
    std::memcpy(buffer.data(), message.constData(), size_t(message.size()));
    return true;
}

void SimulatedPrinterTimerBox::PTB_WriteToPrinter(qint32 handle, const PTBLine& line) {
    calls << QStringLiteral("WriteToPrinter ") + QString::fromLatin1(line.Bytes.data());
}

void SimulatedPrinterTimerBox::PTB_WriteToLine(qint32 handle, const PTBLine& line) {
    calls << QStringLiteral("WriteToLine ") + QString::fromLatin1(line.Bytes.data());
}

void SimulatedPrinterTimerBox::PTB_SetDateTime(qint32 handle, const PTBDateTime& dateTime) {
    calls << QStringLiteral("SetDateTime %1 %2 %3 %4 %5 %6")
                 .arg(dateTime.Year)
                 .arg(dateTime.Month)
                 .arg(dateTime.Day)
                 .arg(dateTime.Hour)
                 .arg(dateTime.Minute)
                 .arg(dateTime.Last);
}

void SimulatedPrinterTimerBox::PTB_ClearMemory(qint32 handle) {
    calls << QStringLiteral("ClearMemory");
}
