#pragma once
// Printing on the timers that carry a printer: which configured timers can print, the bytes of one line for
// each kind, and the commands of the printer-timers (clear memory, set the clock, the S4's baud switch).
//
// Lines for the timer's serial port wait in a queue until the port's write buffer has room for them; the set-up
// window's 100 ms tick sends what fits. So a start list or a result list printed at once loses no line, and no
// wait ever holds up the window.

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

// The printer-timer box is open, or a CP 540 (serial or network), a TIMY on the serial port or an REI2 is
// configured. A TIMY on USB does not print.
bool IsAPrintingTimer();

// The sum of the character codes of L, modulo 65536, as four upper-case hexadecimal digits.
QString CP540Checksum(const QString& L);

// The bytes of one printed line on the timer's serial port (single-byte text in the program's code page).
QByteArray TIMYPrinterLine(const QString& Text);        // "DTP" + the first 99 characters + CR
QByteArray REI2PrinterLine(const QString& Text);        // character 25 + text + CR LF
QByteArray CP540SerialPrinterLine(const QString& Text); // "#" + L + TAB + checksum + CR LF, L = "PL " + text
// The network form: "#PL " + text + TAB; the client adds CR LF.
QByteArray CP540NetworkPrinterLine(const QString& Text);

// One line on the timer's printer, only while "Enable Timer Printing" is on: the box, a TIMY, an REI2, else
// a CP 540 (serial or network).
void SendToPrinter(const QString& Text);
void PrintOnTIMY(const QString& Text);
void PrintOnREI2(const QString& Text);
void PrintOnCP540(const QString& Text);

// Queues bytes for the timer's serial port. A line goes once the free space of the write buffer exceeds its
// length + slack; lines go in order. Nothing is queued while the port is closed (the line is lost, and logged).
void QueueTimerPrinterBytes(const QByteArray& bytes, int slack);
// Sends what fits now (called on every 100 ms tick and right after a line is queued).
void SendQueuedPrinterLines();
int QueuedPrinterLines();
void ClearPrinterQueue();

// The printer-timers' commands of the options dialog.
void ClearTimerMemory();
// With the box open: its clock record (hours or minutes above 255 are refused: false, nothing sent). Else the
// text "BDMY" + "dd.mm.yy" + " " + "hh" + "h" + "mm" + CR on the serial port when it fits the write buffer.
bool SetTimerClock(const QDate& date, int hour, int minute);
QByteArray TimerClockText(const QDate& date, int hour, int minute);

// The S4's baud switch: the rate shown now ("2400" or "4800") and the other one.
QString OtherS4Baud(const QString& current);
// The bytes that switch the S4 from the rate shown: 138 at 4800, else 137, then 13.
QByteArray S4BaudSwitchBytes(const QString& current);

// The start list and the results for the timer's printer: 24-character lines for list slots First..Last.
QStringList PTBStartListLines(const QString& raceFileName, int First, int Last);
QStringList PTBResultLines(const QString& raceFileName, int First, int Last);
