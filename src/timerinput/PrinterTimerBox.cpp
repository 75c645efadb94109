/*
 * Keeps the one open printer-timer box and passes each operation to the library that PTBLibrary
 * selects. OpenPrinterTimerBox sets the shared handle, flag and port, and ClosePrinterTimerBox
 * clears them; polling and the sink test this state before they call the library. Incoming
 * messages become lines in PollPrinterTimerBox, and outgoing bytes become fixed-length lines in
 * MakePTBLine.
 */
#include "timerinput/PrinterTimerBox.h"

#include "platform/DebugLog.h"

#include <QList>

qint32 PTBHandle = 0;
bool PTBConnected = false;
int PTBPort = 0;

PrinterTimerBoxLibrary::~PrinterTimerBoxLibrary() = default;

namespace {

// This build reaches no box: every open fails, and nothing else is ever called with a handle.
class NoPrinterTimerBox final : public PrinterTimerBoxLibrary {
public:
    bool Available() const override { return false; }
    qint32 PTB_Open(int) override { return 0; }
    void PTB_EnableMessage(qint32, qint32) override {}
    void PTB_Close(qint32) override {}
    qint32 PTB_GetMessageCount(qint32) override { return 0; }
    bool PTB_GetMessage(qint32, PTBMessageBuffer&) override { return false; }
    void PTB_WriteToPrinter(qint32, const PTBLine&) override {}
    void PTB_WriteToLine(qint32, const PTBLine&) override {}
    void PTB_SetDateTime(qint32, const PTBDateTime&) override {}
    void PTB_ClearMemory(qint32) override {}
};

NoPrinterTimerBox noBox;
PrinterTimerBoxLibrary* installed = nullptr;

} // namespace

// The blanks go in first, so a short text needs no padding step: "AB" becomes A, B, 22 blanks and
// the NUL at index 24. A text of 30 characters loses its last 6.
PTBLine MakePTBLine(const QString& text) {
    PTBLine line;
    line.Bytes.fill(' ');
    for (int i = 0; i < 24 && i < text.size(); ++i)
        line.Bytes[std::size_t(i)] = char(text[i].unicode() & 0xFF);
    line.Bytes[24] = '\0';
    return line;
}

PrinterTimerBoxLibrary& PTBLibrary() {
    return installed ? *installed : noBox;
}

// The library is not owned here: the caller keeps it alive while installed and can pass the
// returned pointer back to restore the former one.
PrinterTimerBoxLibrary* SetPrinterTimerBoxForTest(PrinterTimerBoxLibrary* library) {
    PrinterTimerBoxLibrary* previous = installed;
    installed = library;
    return previous;
}

bool OpenPrinterTimerBox(int port) {
    PTBHandle = PTBLibrary().PTB_Open(port);
    if (PTBHandle == 0)
        return false;
    PTBLibrary().PTB_EnableMessage(PTBHandle, -1);
    PTBConnected = true;
    PTBPort = port;
    return true;
}

// PTB_Close runs only while connected, so a second call makes no library call.
void ClosePrinterTimerBox() {
    if (PTBConnected)
        PTBLibrary().PTB_Close(PTBHandle);
    PTBConnected = false;
    PTBHandle = 0;
    PTBPort = 0;
}

// False is kept for a failed read; no open box or no message waiting counts as success. Messages
// read before a failure stay in lines.
bool PollPrinterTimerBox(QList<QByteArray>& lines) {
    if (PTBHandle == 0)
        return true;
    PrinterTimerBoxLibrary& box = PTBLibrary();
    if (box.PTB_GetMessageCount(PTBHandle) <= 0)
        return true;
    // The count is fixed before the loop, so a message that arrives during it waits for the next
    // poll.
    const qint32 count = box.PTB_GetMessageCount(PTBHandle);
    for (qint32 i = 0; i < count; ++i) {
        PTBMessageBuffer buffer{};
        if (!box.PTB_GetMessage(PTBHandle, buffer)) {
            WriteDebugLog(QStringLiteral("TimingTest"), __LINE__, QStringLiteral("PTB_GetMessage failed."));
            return false;
        }
        buffer.back() = '\0'; // a message that fills the buffer still ends inside it
        const QByteArray text(buffer.data());
        // The text ends at the first NUL, so at most 39 characters come out of the buffer, of
        // which 32 are kept.
        lines.append(text.left(PTBMessageChars));
    }
    return true;
}

bool PrinterTimerBoxSink::IsOpen() const {
    return PTBConnected && PTBHandle != 0;
}

// The box takes one line per call at any time.
qint64 PrinterTimerBoxSink::FreeSpace() const {
    return IsOpen() ? 1 << 16 : 0;
}

// Each call makes one line, so the caller must pass a whole line at a time; bytes after the 24th
// are cut. True means the line was handed over, as the library call reports nothing back.
bool PrinterTimerBoxSink::Write(const QByteArray& bytes) {
    if (!IsOpen())
        return false;
    // Latin-1 keeps each byte as the low byte of its character, which is what the box's line takes.
    PTBLibrary().PTB_WriteToLine(PTBHandle, MakePTBLine(QString::fromLatin1(bytes)));
    return true;
}
