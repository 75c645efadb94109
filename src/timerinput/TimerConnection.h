#pragma once
// The timer's and the scoreboard's serial ports of the set-up window, without the window: how the window's
// choices (timer port, model, scoreboard port and its settings) are applied to the ports, the printer-timer box
// of model 16 opened instead of a serial port, the receive path (each byte to the raw-data text and to the
// model's parser, each impulse to the recorder), the port watch's comparison of the listed and the present
// ports, and the 100 ms tick's work: the box poll and the question to re-open a port that is closed.
//
// The receive path never processes events and never waits. Closing a port releases it at once on this
// system, so no wait follows a close.

#include "platform/ByteSinks.h"
#include "platform/Dialogs.h"
#include "platform/SerialLink.h"
#include "timerinput/TimerByteParser.h"

#include <QList>
#include <QObject>
#include <initializer_list>
#include <memory>

// The ports were configured at least once (false at program start).
extern bool PortsConfigured;

// What the window's controls hold when the ports are configured. Port numbers: 0 = "none".
struct PortChoices {
    int TimerPort = 0;
    int Model = 0;
    int SBPort = 0;
    int SBBaud = 0;
    bool SBEvenParity = false;
    bool SBWC = false;
    bool SBOnly2nd = false;
    int SBDT = 0;
    // A stored port that is not plugged in (start-up): kept and waited for, not reported as missing.
    bool KeepAbsentTimerPort = false;
};

// What the window shows afterwards.
struct PortOutcome {
    bool TimerRefused = false; // the timer port could not be opened: the port box shows "none"
    bool SBRefused = false;    // the same for the scoreboard port
    bool TimerOpen = false;    // the timer connection is open (serial port or box)
    bool SBOpen = false;
    bool TimerAbsentKept = false; // the stored port is not present: kept, waited for
    bool SummitModel = false;     // model 19: the key pads' set-up dialog is shown
    bool ModelChanged = false;
};

// "605/520/705 &Options" (models 1, 2, 16), "Change S4 Baud Rate" (6, 7), "SRT 1000 &Options" (19), else empty.
QString PTBOptionsCaption(int model);

class TimerConnection : public QObject {
    Q_OBJECT
public:
    TimerConnection();
    ~TimerConnection() override;

    SerialLink TimerSerial;
    SerialLink SBSerial;
    // Every write to the timer's serial port (printer lines, DC1, the clock, the S4's baud switch, "C") goes
    // through this sink; tests put a recording sink in its place (nullptr restores the port's).
    ByteSink& TimerPortSink();
    void SetTimerPortSinkForTest(ByteSink* sink) { replacedTimerSink = sink; }
    // A timing screen that opens sends DC1 to the timers that want it before they send: the chosen model's index
    // is one of models and the serial port is open.
    void SendOpenCode(std::initializer_list<int> models);

    // What the timer sent, escaped: its last lines (about RawDataLines; a line grows to at most
    // RawDataLineLength characters, then a line break is put in). The window appends each piece it is told of.
    QString RawDataText;
    // Characters taken from the front of RawDataText since it was last emptied.
    qsizetype RawDataDropped = 0;
    static constexpr int RawDataLines = 2000;
    static constexpr int RawDataLineLength = 1000;

    // Applies the choices to the ports and the working copy of the timer settings (Port, Index, Map and the
    // scoreboard fields). Errors are shown here (beep and message); the outcome says what the window shows.
    PortOutcome ConfigurePorts(const PortChoices& choices);
    // Opens the timer connection for the configured port and model (the box for model 16, nothing for 19).
    bool OpenTimerPort();
    bool OpenScoreboardPort();
    // The parser for the configured model again (after a connection-kind or model change).
    void RenewParser();
    // Replaces the model's parser until the next model change (tests feed the receive path their own).
    void UseParser(std::unique_ptr<TimerByteParser> replacement);
    TimerByteParser* Parser() const { return parser.get(); }

    // The receive event: every waiting byte to the raw data and the parser.
    void TimerSerialRxChar();
    // Appends to the raw-data text and tells the window.
    void AddRawData(const QString& text);
    void ClearRawData();

    // The printer-timer box's messages through the parser (model 16 with an open box). False when reading a
    // message failed: the rest of the tick is skipped.
    bool PollBox();
    // The Summit key pads (model 19): at most one record per tick becomes an impulse and a raw-data line.
    void PollSummitKeyPads();
    // A whole line of the network timer or the USB timer through the parser; its impulses to the recorder.
    void ProcessWholeLine(const QByteArray& line);
    // One network timer line (without its LF): to the raw data, then through the network model's parser.
    void ProcessNetworkLine(const QByteArray& line);

    // The re-open question of the 100 ms tick, for the timer port shown in the window (0 = none) and the
    // scoreboard port. It is asked once a configured port is found closed; after No, only again when the port
    // has been seen missing and then present, or the port was configured again. Never while configuring.
    // The timer's question does not wait: the tick returns while it shows (the timing screens' polls and the
    // other ticks go on), and when the port is there again while it shows, the port is opened and the question
    // closes by itself. No scoreboard question is asked while it shows.
    void CheckReopen(int shownTimerPort, int shownSBPort);
    // The timer's re-open question shows.
    bool TimerQuestionOpen() const;
    // True when the configured timer is reached through its serial port and that port is closed (after No on
    // the re-open question, or before it is asked).
    bool TimerPortClosed() const;
    // What a timing screen's status bar says of the timer: "Timer: " + the network client's status for a
    // network timer, "Timer: COM<n> closed" for a closed timer port, else empty.
    QString TimerStatusText() const;
    // A stored timer port that is not plugged in: the question comes once it appears.
    void WaitForTimerPort();
    void ForgetReopenState();
    bool Configuring() const { return configuring; }
    void SetConfiguring(bool on) { configuring = on; }

signals:
    void RawDataAppended(const QString& text);
    // A line of the raw data is complete (without its line end).
    void RawLineCompleted(const QString& line);
    // A line the timer's parser wrote about what it read, while the diagnostics capture is on.
    void DiagnosticsLine(const QString& line);
    void RawDataCleared();
    // The timer connection opened or closed (the window enables its labels).
    void TimerConnectionChanged(bool open);

private:
    struct ReopenState {
        bool declined = false;    // the user said No
        bool seenMissing = false; // since then the port was seen missing
        int ticks = 0;
    };
    // true: ask now.
    bool ShouldAsk(ReopenState& state, int port);
    void TimerReopenAnswered(int answer, int port, bool missingWhenAsked);
    void CloseTimerQuestion();
    void ApplyTimerLineSettings(int model);
    // The working copy's parser options ("Capture Bib Numbers") to the parser.
    void PushParserOptions();
    void UpdateConnectionFlag();
    // The parser's diagnostics lines go out as DiagnosticsLine.
    void PassDiagnostics();
    int rawLines = 0;      // line ends in RawDataText
    int rawLineLength = 0; // characters after its last line end
    QString rawLine;       // those characters
    std::unique_ptr<TimerByteParser> parser;
    SerialLinkSink timerPortSink{TimerSerial};
    ByteSink* replacedTimerSink = nullptr;
    ReopenState timerReopen;
    ReopenState sbReopen;
    bool configuring = false;
    bool asking = false;
    std::shared_ptr<OpenQuestion> timerQuestion; // the timer's re-open question while it shows
    int questionTicks = 0;
};

// The program's timer connection (created on first use).
TimerConnection& TimerLink();
// Closes every port, the box and the network timer's connection, empties the raw data and the printer queue,
// forgets the re-open state (program reset and tests).
void ResetTimerLink();

// The port watch's comparison: the numbers that were present and are gone, and those that are new.
struct PortWatchChanges {
    QList<int> Removed;
    QList<int> Added;
    bool Any() const { return !Removed.isEmpty() || !Added.isEmpty(); }
};
PortWatchChanges ComparePorts(const QList<int>& before, const QList<int>& now);
