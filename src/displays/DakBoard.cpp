/*
 * Formats race data as fixed-width text and sends it to a scoreboard over two serial links and up
 * to three UDP targets. Tick looks at the display type and passes a frame number and text to
 * SendToDak, directly or through SeriesStep, which turns the pages of a series. SendToDak adds the
 * time, wraps the text once for serial and once per UDP target, and records the outcome in the
 * memo lines. State changes are announced with Changed. Ports or targets have to be set before
 * anything goes out.
 */
#include "displays/DakBoard.h"

#include "platform/ByteSinks.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/Guard.h"
#include "race/GeneralLib.h"
#include "race/GeneralLibResults.h"
#include "race/Lib.h"

namespace {
const char* Unit = "Dak";
DakBoard* board = nullptr;

QString TwoDigits(int n, int digits) {
    return QString::number(n).rightJustified(digits, u'0');
}

// The two leading blanks match the ">>" before the sent text, so ruler column 1 is its first
// character. The tens line shows one digit at each multiple of ten: 1 at column 10, 0 at 100, 2 at
// 120.
QString RulerLine(bool tens) {
    QString line = QStringLiteral("  ");
    for (int i = 1; i <= DakSerialTextWidth + 10; ++i)
        line += tens ? (i % 10 == 0 ? QChar(u'0' + (i / 10) % 10) : QChar(u' ')) : QChar(u'0' + i % 10);
    return line;
}
} // namespace

// Frame 3 starts with a carriage return, "003" and four blanks; the text is padded to a fixed
// width so that a short page also overwrites the end of a longer one.
QString DakSerialFrame(int frame, const QString& text) {
    return u'\r' + QStringLiteral("0") + TwoDigits(frame, 2) + QStringLiteral("    ") +
           PadRight(text, DakSerialTextWidth) + u'\r';
}

// The first digit is the sequence instead of a fixed 0: sequence 7 and frame 3 give "703" with two
// frame digits and "7003" with three.
QString DakUdpFrame(int sequence, int frame, int frameDigits, const QString& text) {
    return u'\r' + QString::number(sequence % 10) + TwoDigits(frame, frameDigits) + QStringLiteral("    ") +
           PadRight(text, DakUdpTextWidth) + u'\r';
}

// One byte goes out per QChar, with "?" for those beyond ASCII, so the columns after such a
// character do not shift.
QByteArray DakUdpBytes(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text)
        out += c.unicode() < 128 ? char(c.unicode()) : '?';
    return out;
}

// A run of 0, or one beyond the competitor's entries, leaves out the time fields altogether. Run 1
// gives the running time, later runs the results with their ranks.
QString CompToDakText(const CompType& comp, int slot, int run) {
    const int entries = TimeEntryCount(comp);
    QString running;
    if (run != 0 && run <= entries) {
        qint32 elapsed = NowMS() - comp.Times[run - 1].SystemStart;
        // A start at 86390000 ms and a time now of 5000 ms give -86385000, which becomes 15000 ms,
        // or 15 seconds.
        if (elapsed < 0)
            elapsed += 86400000; // the run started before midnight
        const qint32 seconds = elapsed / 1000;
        if (seconds < 1)
            running = QStringLiteral("    ");
        else if (seconds >= 60)
            running = PadLeft(MSToTimeText(seconds * 1000, 8, 0).trimmed(), 4);
        else
            running = IntToStrWidth(seconds, 4);
    }
    QString text = PadRight(comp.Bib, 4) + PadRight(comp.Custom[1], 6) + PadRight(comp.FirstName, 15) +
                   PadRight(comp.LastName, 15) + PadRight(CompetitorName(comp), 20) + PadRight(comp.Class, 10) +
                   PadRight(CityStateText(comp.AddressData), 20);
    // Four characters of running time and 26 blanks fill the same 30 columns as the three results
    // below, each 7 plus 3 for the rank.
    if (run == 1 && run <= entries) {
        text += running + Spaces(26);
    } else if (run != 0 && run <= entries) {
        for (int r : {1, 2, FinalRun})
            text += PadLeft(ResultTimeText(comp, r).trimmed(), 7) +
                    PadRight(IntToStrOrBlank(CompetitorRank(comp, slot, r), 0), 3);
    }
    return text;
}

// Each competitor takes 4 + 6 + 20 = 30 characters and each page five of them. The last slot is
// clipped to the number of competitors; first has to be a valid slot.
QStringList DakStartListPages(int first, int last) {
    QStringList pages;
    QString page;
    int onPage = 0;
    for (int i = first; i <= last && i <= Race.NumComps; ++i) {
        const CompType& comp = Race.Comp[i];
        page += PadRight(comp.Bib, 4) + PadRight(comp.Custom[1], 6) + PadRight(CompetitorName(comp), 20);
        if (++onPage == 5) {
            pages << page;
            page.clear();
            onPage = 0;
        }
    }
    // Seven competitors leave two on the second page, which gets 90 blanks to reach the full 150.
    if (onPage > 0)
        pages << page + Spaces(30 * (5 - onPage));
    return pages;
}

DakBoard::DakBoard() {
    for (SerialLink* link : {&serial1, &serial2}) {
        link->BaudRate = 9600;
        link->Parity = QSerialPort::EvenParity;
        link->DataBits = QSerialPort::Data8;
        link->StopBits = QSerialPort::OneStop;
        // A port that vanished says so on the next send.
        connect(link, &SerialLink::LinkLost, this, [this, link](const QString& reason) {
            FailedLine =
                QStringLiteral("  Serial port ") + QString::number(link->PortNum) + QStringLiteral(" lost: ") + reason;
            emit Changed();
        });
    }
    SetCustom();
}

DakBoard::~DakBoard() {
    if (board == this)
        board = nullptr;
}

QStringList DakBoard::MemoLines() const {
    return {
        QStringLiteral("Sent to Dak:"), RulerLine(true), RulerLine(false), LastSent, SentWhere, CustomLine, FailedLine};
}

// The old link is closed in every case, so a portNum of 0 or less simply means no port. A failed
// open is reported in the memo as well as by the return value.
bool DakBoard::SetPort(int which, int portNum) {
    SerialLink& link = Serial(which);
    link.Close();
    if (portNum <= 0)
        return true;
    link.PortNum = portNum;
    link.DeviceName.clear();
    if (link.Open())
        return true;
    FailedLine = QStringLiteral("  Serial port ") + QString::number(portNum) +
                 QStringLiteral(" could not be opened: ") + link.LastError();
    emit Changed();
    return false;
}

bool DakBoard::SetUdpTarget(int target, const QString& host, const QString& port, bool checked) {
    if (target < 1 || target > DakUdpTargetCount)
        return false;
    const int index = target - 1;
    // Unticking also clears the sender's target and counts as success.
    if (!checked) {
        udpChecked[index] = false;
        udp[index].SetTarget(QString(), 0);
        return true;
    }
    const int portNumber = StrToIntSafe(port);
    if (host.trimmed().isEmpty() || portNumber <= 0 || portNumber > 65535) {
        udpChecked[index] = false;
        return false;
    }
    udp[index].SetTarget(host, quint16(portNumber));
    // Kept as text only to name the target in a failure line.
    udpTarget[index] = host.trimmed() + u':' + QString::number(portNumber);
    udpChecked[index] = true;
    return true;
}

// A frame outside 1 to 9 is sent as frame 1. The time is left off for the blank display, whose
// empty text then goes out as padding alone.
void DakBoard::SendToDak(int frame, const QString& text) {
    Guarded(Unit, __LINE__, [&] {
        QString page = text;
        if (DisplayType != DakBlank)
            page = ClockNow().toString(QStringLiteral("hh:mm:ss")) + QStringLiteral("  ") + page;
        const bool anyUdp = udpChecked[0] || udpChecked[1] || udpChecked[2];
        // With the first port closed and no UDP target checked, nothing is written and only the
        // memo lines change.
        if (!serial1.Active() && !anyUdp) {
            LastSent = QStringLiteral(">>");
            SentWhere = QStringLiteral("Serial Port to Dak not Active");
            emit Changed();
            return;
        }
        if (frame < 1 || frame > 9)
            frame = 1;
        LastSent = QStringLiteral(">>") + page;
        SentWhere = QStringLiteral("  Sent to RTD frame: ") + QString::number(frame);
        QStringList failed;
        const QByteArray serialBytes = ToCp1252(DakSerialFrame(frame, page));
        for (SerialLink* link : {&serial1, &serial2}) {
            // A full write buffer drops the frame; the next second sends a fresh one.
            SerialLinkSink sink(*link);
            // A closed link or a full buffer is passed over without a word; only a write that was
            // tried and failed is listed.
            if (sink.IsOpen() && sink.FreeSpace() > 250 && !sink.Write(serialBytes))
                failed << QStringLiteral("serial port ") + QString::number(link->PortNum) + QStringLiteral(" (") +
                              link->LastError() + u')';
        }
        for (int n = 0; n < DakUdpTargetCount; ++n) {
            if (!udpChecked[n])
                continue;
            // The third target takes three frame digits, the others two.
            const QString datagram = DakUdpFrame(UDPChangeFlag[n], frame, n == 2 ? 3 : 2, page);
            if (!udp[n].Write(DakUdpBytes(datagram)))
                failed << QStringLiteral("UDP ") + QString::number(n + 1) + QStringLiteral(" (") + udpTarget[n] + u')';
            // Each target counts its own datagrams, 9 going back to 0, and the count moves on even
            // after a failed write.
            UDPChangeFlag[n] = (UDPChangeFlag[n] + 1) % 10;
        }
        // A send without failures also clears an older message, such as that of a lost port.
        FailedLine =
            failed.isEmpty() ? QString() : QStringLiteral("  Not sent to: ") + failed.join(QStringLiteral(", "));
        emit Changed();
    });
}

void DakBoard::ClearSeries() {
    SeriesPages.clear();
    SeriesFrameLabel.clear();
    emit Changed();
}

void DakBoard::AddToSeries(const QString& text) {
    SeriesPages << text;
    emit Changed();
}

// Page 0 marked as due makes SeriesStep move to page 1 and send it at once. An empty list, or an
// empty first page, leaves the present display as it is.
void DakBoard::StartSeries(int frame) {
    if (SeriesPages.isEmpty() || SeriesPages.first().isEmpty())
        return;
    SeriesFrameNum = frame;
    CurrentSeriesPage = 0;
    seriesPageDue = true;
    DisplayType = DakSeries;
    SeriesStep();
}

bool DakBoard::ChooseDisplayType(int type) {
    if (type == DakSinglePage || type == DakSeries || type < DakBlank || type > DakCustom)
        return false;
    DisplayType = type;
    emit Changed();
    return true;
}

void DakBoard::ShowSeriesRow(int row) {
    if (row < 1 || row > SeriesPages.size())
        return;
    // SeriesStep adds one, so row 4 is stored as 3 and comes out as page 4.
    CurrentSeriesPage = row - 1;
    seriesPageDue = true;
    SeriesStep();
}

void DakBoard::SetCustom() {
    CustomLine = QStringLiteral("  Custom(") + QString::number(CustomFrame) + QStringLiteral(")>") + CustomText;
    emit Changed();
}

// Sends the current page on each call, so the time in front of it stays fresh, but turns the page
// only when it is due. After page 3 of 3 comes page 1.
void DakBoard::SeriesStep() {
    Guarded(Unit, __LINE__, [&] {
        if (SeriesPages.isEmpty())
            return;
        // The monotonic clock keeps the page interval steady when the time of day is changed.
        const qint64 now = ClockMonotonicMS();
        if (seriesPageDue || qint64(SecondsPerPage) * 1000 + seriesPageTime <= now) {
            CurrentSeriesPage = CurrentSeriesPage + 1 > SeriesPages.size() ? 1 : CurrentSeriesPage + 1;
            SeriesFrameLabel = QStringLiteral("Page ") + QString::number(CurrentSeriesPage) + QStringLiteral(" of ") +
                               QString::number(SeriesPages.size()) + QStringLiteral(" to frame ") +
                               QString::number(SeriesFrameNum);
            seriesPageTime = now;
            seriesPageDue = false;
        }
        // The list may have been cleared and refilled since the last page was chosen, so the
        // number is checked again before it is used as an index.
        if (CurrentSeriesPage >= 1 && CurrentSeriesPage <= SeriesPages.size())
            SendToDak(SeriesFrameNum, SeriesPages[CurrentSeriesPage - 1]);
    });
}

void DakBoard::Tick() {
    switch (DisplayType) {
    case DakBlank:
    case DakTime:
        SendToDak(1, QString());
        break;
    case DakTest:
        SendToDak(2, QStringLiteral("Test Message ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz1234567890"));
        break;
    case DakSeries:
        SeriesStep();
        break;
    case DakCustom:
        SendToDak(CustomFrame, CustomText);
        break;
    default: // a single page stays as its sender put it up
        break;
    }
}

DakBoard* TheDakBoard() {
    return board;
}

void SetDakBoard(DakBoard* b) {
    board = b;
}
