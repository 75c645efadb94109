/*
 * Turns the shared log lines into the texts that are shown, searched, saved and printed, and
 * copies single lines to a serial port. Both kinds of printed page take their body from
 * LogPageLines and add their own header and credit line; the caller passes the time in. The log
 * itself is only read here. CopyLine works apart from the pages, on the one object that
 * LogSerialCopy hands out.
 */
#include "timing/TimingLogText.h"

#include "platform/CodePage.h"
#include "platform/NetSettings.h"
#include "platform/SerialLink.h"
#include "platform/Version.h"
#include "race/TimingLogData.h"

#include <QLocale>

int NumPagesInLog() {
    // Integer division drops the fraction toward zero, so an empty log gives -1 / 55 + 1 = 1, 55
    // lines give 54 / 55 + 1 = 1 and 56 lines give 2.
    return (TimingLogCount - 1) / TimingLogLinesPerPage + 1;
}

QStringList LogPageLines(int page) {
    const int first = (page - 1) * TimingLogLinesPerPage;
    // Pages count from 1, so page 2 starts at index 55. A page outside the log gives an empty
    // list, and mid() cuts the last one short: of 60 lines, page 2 holds 5.
    if (page < 1 || first >= TimingLogLines.size())
        return {};
    return TimingLogLines.mid(first, TimingLogLinesPerPage);
}

QString FindBibText(const QString& bib, bool& found) {
    // The blank after the bib ends the number, so a search for 1 does not pick up "bib 12 ".
    const QString lower = QStringLiteral("bib ") + bib + u' ';
    const QString upper = QStringLiteral("Bib ") + bib + u' ';
    QString result;
    found = false;
    for (const QString& line : TimingLogLines) {
        if (line.contains(lower) || line.contains(upper)) {
            result += u'\r' + line.trimmed();
            found = true;
        }
    }
    if (!found)
        return QStringLiteral("Sorry, bib not found") + u'\r' + bib;
    return QStringLiteral("Results of Find for bib ") + bib + QStringLiteral("\r\r") + result;
}

QString LongTimeText(const QTime& time) {
    // The locale's long time without the time zone, as the system's long time format reads.
    QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    // A bare QTime has no zone to show. Trimming then removes the blank the letter leaves:
    // "h:mm:ss AP t" becomes "h:mm:ss AP".
    format.remove(u't');
    return QLocale::system().toString(time, format.trimmed());
}

QString DateTimeText(const QDateTime& now) {
    return QLocale::system().toString(now.date(), QLocale::ShortFormat) + u' ' + LongTimeText(now.time());
}

QString PrintedStamp(const QDateTime& now) {
    return QLocale::system().toString(now.date(), QLocale::ShortFormat) + QStringLiteral(", ") +
           LongTimeText(now.time());
}

QString MakerWebAddress() {
    return Net().MakerWebAddress;
}

QStringList LogFileLines(const QString& caption, const QDateTime& now) {
    QStringList lines{QStringLiteral("Timing Log for ") + caption, QStringLiteral("Created ") + PrintedStamp(now),
                      QString()};
    lines += TimingLogLines;
    return lines;
}

QStringList AutoPrintPageLines(int page, const QString& raceFileName, const QDateTime& now) {
    QStringList lines{
        QStringLiteral("Timing Log for Gondrel ") + GondrelVersion + QStringLiteral(" - ") + raceFileName,
        QStringLiteral("Printed ") + PrintedStamp(now) + QStringLiteral(" - Page ") + QString::number(page), QString()};
    lines += LogPageLines(page);
    lines << QString() << QString()
          << QStringLiteral("Timing and Scoring Software by Tarnwick, Inc.") + QStringLiteral("   ") +
                 MakerWebAddress();
    return lines;
}

QStringList PrintPageLines(int page, const QString& caption, const QDateTime& now) {
    QStringList lines{QStringLiteral("Timing Log for Gondrel Software ") + GondrelVersion, caption,
                      QStringLiteral("Printed ") + PrintedStamp(now) + QStringLiteral(" - Page ") +
                          QString::number(page) + QStringLiteral(" of ") + QString::number(NumPagesInLog()),
                      QString()};
    QStringList body = LogPageLines(page);
    // Padding keeps the credit line at the same height: 4 header lines, 55 of body and 3 at the
    // foot make 62, even for a last page with 5 entries.
    while (body.size() < TimingLogLinesPerPage)
        body << QString();
    lines += body;
    lines << QString() << QString() << QStringLiteral("Timing and Scoring Software by ") + MakerWebAddress();
    return lines;
}

// The port is a child of this object and is deleted by QObject after the members are gone, so the
// sink built on it goes first.
TimingLogSerialCopy::TimingLogSerialCopy() : port(new SerialLink(this)), sink(new SerialLinkSink(*port)) {
    port->BaudRate = 9600;
    port->Parity = QSerialPort::NoParity;
    port->DataBits = QSerialPort::Data8;
    port->StopBits = QSerialPort::OneStop;
}

TimingLogSerialCopy::~TimingLogSerialCopy() = default;

void TimingLogSerialCopy::CopyLine(const QString& line) {
    ByteSink& out = replaced ? *replaced : *sink;
    // The limit is strict: with exactly 200 bytes free the line is dropped, with 201 it is
    // written.
    if (!out.IsOpen() || out.FreeSpace() <= 200)
        return;
    out.Write(ToCp1252(line + QStringLiteral("\r\n")));
}

TimingLogSerialCopy& LogSerialCopy() {
    // Built at first use and kept until the program ends, so whoever opens the port and whoever
    // copies lines work on the same one.
    static TimingLogSerialCopy copy;
    return copy;
}
