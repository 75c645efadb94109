#pragma once
// The custom scoreboard: texts the operator defines with the custom report language and control-character
// codes, sent to a serial port of its own and/or one UDP target. It shows the current competitor (following
// board 1 of the scoreboard output: its running time while it counts, each result, the clear text when it is
// blanked) or pages of a leader board sent in turn, one page every few seconds.
//
// The settings are the timer settings' working copy (the CustomSB fields, TimerSettings().Working()). Bytes go out
// through byte sinks: the serial port in Windows-1252, UDP datagrams in ASCII ("?" for any other character).

#include "platform/ByteSinks.h"
#include "platform/SerialLink.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <optional>

struct TimingDataType;

// "#" with one to three decimal digits and a ".", or "$" with one to three hexadecimal digits and a ".", become
// the one character of that code ("#13." and "$0D." give CR); any other "#" or "$" stays. Nothing when a "$"
// code is not a hexadecimal number.
std::optional<QString> ExpandControlCodes(const QString& text);

class CustomScoreboardOutput : public QObject {
    Q_OBJECT
public:
    CustomScoreboardOutput();
    ~CustomScoreboardOutput() override;

    // The port (line settings from the settings, applied by ApplyCustomSBPort).
    SerialLink CustomSBSerial;

    // "Display Competitor" (false) or "Display Leader Board Data" (true).
    bool LeaderBoard() const { return leaderBoard; }
    // The radio's choice: the leader board starts a new cycle at the top of the list; the competitor display
    // stops it.
    void ChooseDisplay(bool leaderBoardData);
    // The UDP box: checked only with an address and a port other than 0; false (and unchecked) otherwise.
    bool SetUdpChecked(bool checked);
    bool UdpChecked() const { return udpChecked; }
    // In use: the port is open or the UDP box is checked.
    bool InUse() const;

    // Closes the port and opens it again with the stored settings; false when a port is chosen but cannot be
    // opened (the caller reports it and chooses "none").
    bool ApplyCustomSBPort();

    // The competitor text with the "Elapsed / Time to Scoreboard" template, for CustomSBCompIndex and
    // CustomSBTimeValue.
    void SendCustomScoreboardTime();
    // The clear text ("Clear Scoreboard" template).
    void SendClearText();
    // The test button: 1:23:45.678 for the competitor in slot 1.
    void SendTestTime();
    // Board 1 shows a competitor's result or running time: it becomes the custom scoreboard's competitor, and
    // with "Display Competitor" its text goes out.
    void FollowBoard(const QString& bib, qint32 timeMs);

    // Every second while the leader board is chosen: a page every CustomSBLFreeze seconds.
    void LeaderBoardTick();
    int LeaderPos = 1;  // slot of the first competitor of the next page
    int LeaderTick = 0; // seconds counted since the leader board was chosen

    // Tests: replaces the serial or UDP sink (nullptr restores the production one). The caller keeps ownership.
    void SetSerialSinkForTest(ByteSink* sink) { serialReplaced = sink; }
    void SetUdpSinkForTest(ByteSink* sink) { udpReplaced = sink; }

signals:
    // The leader board was chosen or left (the set-up window's CustomSBTimer follows it).
    void LeaderBoardChanged(bool on);

private:
    const TimingDataType& Settings() const;
    // The template expanded for the slot, its outer quotes removed and its codes replaced; nothing when a code
    // fails.
    std::optional<QString> Piece(const QString& templ, int slot) const;
    void SendTemplate(const QString& templ);
    ByteSink& Serial();
    ByteSink& Udp();

    bool leaderBoard = false;
    bool udpChecked = false;
    SerialLinkSink serialSink{CustomSBSerial};
    UdpSink udpSink;
    ByteSink* serialReplaced = nullptr;
    ByteSink* udpReplaced = nullptr;
};

// The program's custom scoreboard (created on first use).
CustomScoreboardOutput& CustomScoreboard();
// Back to the start state: port closed, competitor display, UDP off, production sinks.
void ResetCustomScoreboard();
// The UDP form of a text: ASCII, "?" for every other character.
QByteArray UdpText(const QString& text);
