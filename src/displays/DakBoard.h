#pragma once
// The Daktronics board without its window: up to two serial ports and three UDP targets that receive every
// frame, the display type chosen once a second (blank, time of day, test message, a single page, a series
// of pages shown in turn, a custom text on a custom frame), the series and the memo the window shows.
//
// Every interval (seconds per page) is measured on the monotonic clock; the time of day in front of a page
// comes from the wall clock. A target that fails (a port that vanished, a UDP target that cannot be reached)
// is noted in the memo and stops none of the others.

#include "platform/ByteSinks.h"
#include "platform/SerialLink.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <array>

struct CompType;

// The display types in the order of the window's radio group.
enum DakDisplayType { DakBlank = 0, DakTime = 1, DakTest = 2, DakSinglePage = 3, DakSeries = 4, DakCustom = 5 };
constexpr int DakUdpTargetCount = 3;
constexpr int DakSerialTextWidth = 220;
constexpr int DakUdpTextWidth = 280;

// The serial frame: CR, "0", the frame in two digits, four blanks, the text padded or cut to 220, CR.
QString DakSerialFrame(int frame, const QString& text);
// The UDP datagram of a target: CR, its sequence digit, the frame in two digits (three for the third target),
// four blanks, the text padded or cut to 280, CR.
QString DakUdpFrame(int sequence, int frame, int frameDigits, const QString& text);
// Bytes of a UDP datagram: plain ASCII, any other character sent as "?".
QByteArray DakUdpBytes(const QString& text);

// The competitor's page (frame 3): bib, custom field 1, names, class, home town and, by run, its running time
// (run 1) or its results (a later run); run 0 gives the start line's page.
QString CompToDakText(const CompType& comp, int slot, int run);
// The start list of competitors first..last as pages of five, each competitor 30 characters.
QStringList DakStartListPages(int first, int last);

class DakBoard : public QObject {
    Q_OBJECT
public:
    DakBoard();
    ~DakBoard() override;

    // ---- State the window shows ----
    int DisplayType = DakTime;
    int CustomFrame = 1;
    QString CustomText;
    int SecondsPerPage = 10;
    QStringList SeriesPages; // one text per grid row, row 1 first; empty: the grid's one empty row
    QString SeriesFrameLabel;
    int SeriesFrameNum = 0;
    int CurrentSeriesPage = 0; // the row shown, 0 before the first
    std::array<int, DakUdpTargetCount> UDPChangeFlag{};
    // The memo: the ruler (lines 1..3), the last text sent, where it went, the custom setting, and the
    // targets that failed on the last send (empty when none did).
    QStringList MemoLines() const;
    QString LastSent;   // line 4
    QString SentWhere;  // line 5
    QString CustomLine; // line 6
    QString FailedLine; // line 7

    // ---- Ports and targets ----
    SerialLink& Serial(int which) { return which == 2 ? serial2 : serial1; }
    // Closes that port, then opens it as port number portNum (0: stays closed); false when it would not open.
    bool SetPort(int which, int portNum);
    // Checks or unchecks a UDP target (1..3); checking needs an address and a port other than 0, else the
    // target stays unchecked and false is returned.
    bool SetUdpTarget(int target, const QString& host, const QString& port, bool checked);
    bool UdpChecked(int target) const { return udpChecked[target - 1]; }
    // Tests and the window: the sink behind a target.
    UdpSink& Udp(int target) { return udp[target - 1]; }

    // ---- What callers send ----
    void SendToDak(int frame, const QString& text);
    void ClearSeries();
    void AddToSeries(const QString& text);
    // Starts the series in the frame, when it holds a page: the first page goes out at once.
    void StartSeries(int frame);
    // The operator's choice of display type: single page and series are refused (false), the type stays.
    bool ChooseDisplayType(int type);
    // Shows this row of the series now and starts its time again.
    void ShowSeriesRow(int row);
    void SetCustom();

    // ---- The once-a-second tick ----
    void Tick();
    void SeriesStep();

signals:
    void Changed();

private:
    SerialLink serial1;
    SerialLink serial2;
    std::array<UdpSink, DakUdpTargetCount> udp;
    std::array<bool, DakUdpTargetCount> udpChecked{};
    std::array<QString, DakUdpTargetCount> udpTarget; // "host:port", for the memo
    qint64 seriesPageTime = 0;
    bool seriesPageDue = true; // the next step takes the next page whatever the time
};

// The board the timing screens and the main window send to (null while the control window does not exist).
DakBoard* TheDakBoard();
void SetDakBoard(DakBoard* board);
