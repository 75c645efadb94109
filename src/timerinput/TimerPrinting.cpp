/*
 * Builds the byte form of a printed line for each printer-timer and sends it by one of three
 * routes: the box library, the network client or the serial port. Serial lines pass through one
 * shared queue, which is drained from its head whenever a line is added or the sender is called,
 * so printing never waits for the port. The clock and memory commands skip that queue and go
 * straight to the box or the port. The list builders at the end only return text and send nothing.
 */
#include "timerinput/TimerPrinting.h"

#include "platform/CodePage.h"
#include "platform/DebugLog.h"
#include "race/Defaults.h"
#include "race/GeneralLib.h"
#include "race/GeneralLibResults.h"
#include "race/Lib.h"
#include "timerinput/LANTimer.h"
#include "timerinput/PrinterTimerBox.h"
#include "timerinput/Recorder.h"
#include "timerinput/TimerConnection.h"
#include "timerinput/TimerSettings.h"

#include <QFileInfo>

namespace {
// One waiting line, with the extra free bytes its timer's rule asks for beyond the line's own
// length.
struct QueuedLine {
    QByteArray bytes;
    int slack = 0;
};
// The single list behind queueing, sending, counting and clearing, created on first use.
QList<QueuedLine>& Queue() {
    static QList<QueuedLine> queue;
    return queue;
}
} // namespace

bool IsAPrintingTimer() {
    const TimerRecorder& r = Recorder();
    return PTBConnected || r.CP540() || (r.TIMY() && TimerSettings().Working().SerialLAN == 0) || r.REI2();
}

// The sum runs over code page bytes, not QString characters, because it has to match what goes
// down the wire. For "PL A" the codes are 80 + 76 + 32 + 65 = 253, which gives "00FD".
QString CP540Checksum(const QString& L) {
    quint32 sum = 0;
    for (char c : ToCp1252(L))
        sum += quint8(c);
    return QStringLiteral("%1").arg(sum % 65536, 4, 16, QLatin1Char('0')).toUpper();
}

// The cut bounds the line at 3 + 99 + 1 = 103 bytes, however long the text is.
QByteArray TIMYPrinterLine(const QString& Text) {
    return "DTP" + ToCp1252(Text.left(99)) + "\r";
}

QByteArray REI2PrinterLine(const QString& Text) {
    return QByteArray(1, char(25)) + ToCp1252(Text) + "\r\n";
}

// The checksum covers "PL " and the text but neither the "#" nor the TAB, so L is built once and
// used for both parts.
QByteArray CP540SerialPrinterLine(const QString& Text) {
    const QString L = QStringLiteral("PL ") + Text;
    return "#" + ToCp1252(L) + "\t" + CP540Checksum(L).toLatin1() + "\r\n";
}

QByteArray CP540NetworkPrinterLine(const QString& Text) {
    return "#PL " + ToCp1252(Text) + "\t";
}

void QueueTimerPrinterBytes(const QByteArray& bytes, int slack) {
    if (!TimerLink().TimerPortSink().IsOpen()) {
        WriteDebugLog(QStringLiteral("TimingTest.cpp"), __LINE__,
                      QStringLiteral("Timer printer line not sent: the timer port is closed"));
        return;
    }
    // The new line goes behind those still waiting, and the send that follows may put it out at
    // once if there is room.
    Queue().append({bytes, slack});
    SendQueuedPrinterLines();
}

void SendQueuedPrinterLines() {
    ByteSink& port = TimerLink().TimerPortSink();
    // Testing for an empty queue first keeps an idle call on a closed port from writing a log
    // entry.
    if (Queue().isEmpty())
        return;
    if (!port.IsOpen()) {
        WriteDebugLog(QStringLiteral("TimingTest.cpp"), __LINE__,
                      QStringLiteral("%1 timer printer lines lost: the timer port closed").arg(Queue().size()));
        // Lines left from the closed connection are dropped, so they are not printed when the port
        // opens again.
        Queue().clear();
        return;
    }
    // The free space is read again for each line, since every write may use some of it. The
    // comparison is strict: a 20-byte line with slack 1 needs at least 22 free bytes. A head line
    // that does not fit also holds back shorter ones behind it, which keeps the order.
    while (!Queue().isEmpty() && port.FreeSpace() > Queue().first().bytes.size() + Queue().first().slack) {
        port.Write(Queue().first().bytes);
        Queue().removeFirst();
    }
}

int QueuedPrinterLines() {
    return int(Queue().size());
}

void ClearPrinterQueue() {
    Queue().clear();
}

void PrintOnTIMY(const QString& Text) {
    // The free space must exceed the cut text's length + 4, which is the line's length.
    QueueTimerPrinterBytes(TIMYPrinterLine(Text), 0);
}

void PrintOnREI2(const QString& Text) {
    // The free space must exceed the text's length + 4, one more than the line's length.
    QueueTimerPrinterBytes(REI2PrinterLine(Text), 1);
}

void PrintOnCP540(const QString& Text) {
    // The network form goes directly to the client, so neither the queue nor the serial port's
    // free space plays a part.
    if (TimerSettings().Working().SerialLAN == 1) {
        LANTimerClient().WriteLine(CP540NetworkPrinterLine(Text));
        return;
    }
    // The whole line must be below the free space.
    QueueTimerPrinterBytes(CP540SerialPrinterLine(Text), 0);
}

// The order of the tests decides when several hold: an open box takes the line whatever timer is
// configured.
void SendToPrinter(const QString& Text) {
    if (!DefaultsControls.TimerPrinterCheckBox)
        return;
    if (PTBConnected)
        PTBLibrary().PTB_WriteToPrinter(PTBHandle, MakePTBLine(Text));
    else if (Recorder().TIMY())
        PrintOnTIMY(Text);
    else if (Recorder().REI2())
        PrintOnREI2(Text);
    else
        PrintOnCP540(Text);
}

void ClearTimerMemory() {
    if (PTBConnected)
        PTBLibrary().PTB_ClearMemory(PTBHandle);
    else
        TimerLink().TimerPortSink().Write("C");
}

// 5 March 2024 at 9:07 gives "BDMY05.03.24 09h07" and CR, 19 bytes. The zero padding keeps hour
// and minute two digits wide.
QByteArray TimerClockText(const QDate& date, int hour, int minute) {
    return "BDMY" + date.toString(QStringLiteral("dd.MM.yy")).toLatin1() + " " +
           QByteArray::number(hour).rightJustified(2, '0') + "h" + QByteArray::number(minute).rightJustified(2, '0') +
           "\r";
}

bool SetTimerClock(const QDate& date, int hour, int minute) {
    if (PTBConnected) {
        // The record holds each value in one byte, so 256 would wrap to 0 without this test.
        if (hour < 0 || hour > 255 || minute < 0 || minute > 255) {
            WriteDebugLog(QStringLiteral("PTBOptions.cpp"), __LINE__,
                          QStringLiteral("Clock %1:%2 refused for the box").arg(hour).arg(minute));
            return false;
        }
        PTBDateTime record;
        // Only the last two digits of the year are sent: 2024 becomes 24.
        record.Year = quint8(date.year() % 100);
        record.Month = quint8(date.month());
        record.Day = quint8(date.day());
        record.Hour = quint8(hour);
        record.Minute = quint8(minute);
        PTBLibrary().PTB_SetDateTime(PTBHandle, record);
        return true;
    }
    const QByteArray text = TimerClockText(date, hour, minute);
    ByteSink& port = TimerLink().TimerPortSink();
    // The text must be shorter than the free space, so 19 bytes need at least 20. Unlike a printed
    // line it is not kept for later: false tells the caller that nothing was sent.
    if (text.size() >= port.FreeSpace())
        return false;
    return port.Write(text);
}

QString OtherS4Baud(const QString& current) {
    return current == QStringLiteral("2400") ? QStringLiteral("4800") : QStringLiteral("2400");
}

QByteArray S4BaudSwitchBytes(const QString& current) {
    QByteArray bytes;
    bytes += char(current == QStringLiteral("4800") ? 138 : 137);
    bytes += char(13);
    return bytes;
}

namespace {
// Four lines: a blank, the file name without its folder centred over 24 characters, a blank and
// the column titles.
QStringList Heading(const QString& raceFileName, const QString& columns) {
    return {QString(), CenterText(QFileInfo(raceFileName).fileName(), 24), QString(), columns};
}
} // namespace

QStringList PTBStartListLines(const QString& raceFileName, int First, int Last) {
    QStringList lines = Heading(raceFileName, QStringLiteral("Bib Class   Name"));
    // The range is clamped to the filled slots, which count from 1. An empty range still yields
    // the heading and the two closing blank lines.
    for (int slot = std::max(1, First); slot <= std::min(Last, int(Race.NumComps)); ++slot) {
        const CompType& comp = Race.Comp[slot];
        // The widths add up to the 24 columns: 4 + 4 + 1 + 15.
        lines << PadRight(comp.Bib, 4) + PadRight(comp.Class, 4) + u' ' + PadRight(CompetitorName(comp), 15);
    }
    lines << QString() << QString();
    return lines;
}

QStringList PTBResultLines(const QString& raceFileName, int First, int Last) {
    QStringList lines = Heading(raceFileName, QStringLiteral("Pl Bib  Name  Fin Result"));
    for (int slot = std::max(1, First); slot <= std::min(Last, int(Race.NumComps)); ++slot) {
        const CompType& comp = Race.Comp[slot];
        const QString result = ResultTimeText(comp, 9999).trimmed();
        const int place = CompetitorRank(comp, slot, 9999);
        // A rank of 0 leaves the place column blank instead of printing a zero.
        const QString placeText = place == 0 ? QString() : QString::number(place);
        // The name gets what the result leaves free, so results end at the right edge. With
        // "1:23.45" (7 characters) the name has 10: 3 + 3 + 10 + 1 + 7 = 24. The lower bound of 0
        // keeps a very long result from asking for a negative width.
        lines << PadRight(placeText, 3) + PadRight(comp.Bib, 3) +
                     PadRight(CompetitorName(comp), std::max(0, 17 - int(result.size()))) + u' ' + result;
    }
    lines << QString() << QString();
    return lines;
}
