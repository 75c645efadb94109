#pragma once
// The texts of the timing log window without the window: its 55-line pages, the lines of one bib, the text
// file and the printed pages; and the copy of each line to a serial port.

#include "platform/ByteSinks.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class SerialLink;

// (count - 1) div 55 + 1: an empty log has one page, 55 lines are one page.
int NumPagesInLog();
// The lines of page p that exist.
QStringList LogPageLines(int page);
// The find dialog's text for a bib: "Results of Find for bib " ... or "Sorry, bib not found" ...
QString FindBibText(const QString& bib, bool& found);
// The text file "TarnwickTimingLog.txt": a title with the main window's caption, the time made, every line.
QStringList LogFileLines(const QString& caption, const QDateTime& now);
// A page printed automatically (every 55th line): header, the page's 55 lines, the credit line.
QStringList AutoPrintPageLines(int page, const QString& raceFileName, const QDateTime& now);
// A page printed on request: exactly 55 lines, those beyond the log's end empty.
QStringList PrintPageLines(int page, const QString& caption, const QDateTime& now);
// The long time of the locale without its time zone.
QString LongTimeText(const QTime& time);
// "c": the short date, a blank and the long time.
QString DateTimeText(const QDateTime& now);
// "ddddd, tt": the short date, a comma and a blank, the long time.
QString PrintedStamp(const QDateTime& now);
// The maker's web address printed in the credit lines (a setting).
QString MakerWebAddress();

// The copy of the log to a serial port: 9600 baud, no parity, 8 data bits, one stop bit, no flow control.
class TimingLogSerialCopy : public QObject {
    Q_OBJECT
public:
    TimingLogSerialCopy();
    ~TimingLogSerialCopy() override;
    SerialLink& Port() { return *port; }
    // The lines go through this sink; tests put a recording sink in its place (nullptr restores the port's).
    void SetSinkForTest(ByteSink* replacement) { replaced = replacement; }
    // Writes the line with CR LF in Windows-1252 when the port is open and more than 200 bytes are free in its
    // write buffer; otherwise the line is not sent (it stays in the log).
    void CopyLine(const QString& line);

private:
    SerialLink* port;
    std::unique_ptr<SerialLinkSink> sink;
    ByteSink* replaced = nullptr;
};

TimingLogSerialCopy& LogSerialCopy();
