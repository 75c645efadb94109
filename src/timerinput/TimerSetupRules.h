#pragma once
// The rules of the timer set-up window's Timer and Scoreboard pages, without the window: what a choice of
// connection kind, serial, network or USB model, port or lockout does to the working timer settings and to the
// timer link, which choices are refused, and what the pages show afterwards (enabled controls, captions, the
// port's device text, the scoreboard types' baud rates). The window reads its controls, calls these and applies
// what they return; its messages are shown here, in the order the window showed them.

#include "timerinput/TimerConnection.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// ---- Connection kind and models ----

// What the window does after a choice of connection kind.
struct TimerKindOutcome {
    bool StartNetworkRead = false; // the one-second network read starts
    bool StopNetworkRead = false;  // ... or stops
    bool PortToNone = false;       // the serial port box goes to "none", and that port change is applied
};

// Serial (0), network (1) or USB (2) chosen: the working copy's kind. Leaving the network kind ends the network
// client's connection or its attempts.
TimerKindOutcome ChooseTimerConnectionKind(int kind);
// Then, once the port box went to "none": while the window shows, the mapping becomes the default of the kind's
// model (at start-up the stored one stays); the parser is the kind's one again.
void ApplyConnectionKindMapping(bool windowShowing);
// A network model chosen: its address, port and mapping replace the working copy's, an open connection or
// attempts are ended, the parser follows. True when the one-second read starts (the network kind is chosen and
// the model is not "none").
bool ChooseLANTimerModel(int index, bool networkKindChosen);
// A USB model chosen: its mapping replaces the working copy's, the parser follows.
void ChooseUSBTimerModel(int index);
// The address typed for the network timer: an error text when it is not one (nothing changes), else it is
// stored in the working copy and a connection or its attempts are ended; empty.
QString ChangeLANTimerAddress(const QString& typed);
// "Connect": the client connects to the working copy's address and port (refused while attempts run).
void ConnectLANTimer();
// The "TAG Heuer CP 540" information button shows for the CP 540 network models.
bool LANInfoShown();
// The USB timer's status shows for a USB model, its control for the ALGE Timy.
bool USBStatusShown();
bool USBControlShown();

// ---- Ports ----

// Which port box a change is about.
enum class SetupPortBox { Timer, Scoreboard };

// What the window does with a port change once it is looked at.
enum class PortChangeStep {
    Configure,       // the ports are configured with the window's choices
    ChosenBoxToNone, // refused: the changed box goes back to "none", nothing else
    TimerBoxToNone,  // refused: the timer's box goes back to "none", nothing else
};

// A port box changed (or the model box, for the timer): that port is closed, then the choice is looked at. A
// port kept for the timing log's copy is refused; with the key pads' model (19) configured, another timer needs
// a restart: the timer port and model go to none. The caller holds the link's configuring mark.
PortChangeStep BeginPortChange(SetupPortBox which, int chosenPort, const QString& shownModelText);

// What the Timer and Scoreboard pages show after the ports were configured.
struct TimerPageState {
    bool TimerReachable = false; // the model box and the line settings are enabled
    QString OptionsCaption;      // the options button's caption; empty: the button is disabled
    bool SBNoteShown = false;    // "You have chosen the same port for timing and scoreboard..."
    bool SBTypeEnabled = false;
    bool RaceTime2Shown = false; // "Capture Bib Numbers"
    bool RaceTime2Checked = false;
    bool TIMYGuideShown = false;
    bool TextOutputHelpShown = false;
};
TimerPageState PageStateAfterConfigure(const PortOutcome& out, bool serialKindChosen, const QString& shownTimerPort,
                                       const QString& shownSBPort);

// The text beside the timer port box: empty for none, "COMn  not present", "COMn  closed  (device)" or
// "COMn  (device)".
QString TimerPortDeviceText(int port);

// The stored settings when the window starts, with the items its timer and scoreboard port boxes list: a stored
// timer port that is not listed is kept and waited for (returned, after a warning; 0 otherwise); a scoreboard
// port that is not listed goes to "none" and is stored so; a model or type outside its list becomes "none"; a
// display time of 0 becomes 10 and a lockout of 0 becomes 2.50 s.
int TimerSettingsAtWindowStart(const QStringList& timerPortItems, const QStringList& sbPortItems);

// The lockout typed in an edit: its shown form ("2.50"), or after a beep and an error message "2.50" when it is
// not within 0.1 to 59.9 s.
QString CheckedLockoutText(const QString& typed);
// The start and finish lockouts (set 1) from the edits' texts.
void SetStartFinishLockouts(const QString& startText, const QString& finishText);

// "Show Speed Trap Data" is offered for a single or dual course race with speed traps.
bool SpeedTrapDataOffered();

// The options button's action for a serial model.
enum class TimerOptionsAction { None, PTBOptions, SRT1000Options, S4BaudSwitch };
TimerOptionsAction TimerOptionsFor(int model);

// ---- The port watch ----

// The watch of the ports present, once a second while the window shows: the port list is read again
// (SerialPorts.ini included), and each port gone and each port new is told (one message each). onRemoved runs
// after the message of each port gone (the window puts a box showing it back to "none"). watched: the ports
// the boxes list now.
struct PortWatchResult {
    bool Changed = false;
    QStringList Items; // when changed, the boxes' new items: "none", then the numbers present
};
PortWatchResult WatchPorts(const QList<int>& watched, const std::function<void(int removedPort)>& onRemoved);
// The port numbers listed in items ("none" and other texts left out).
QList<int> ListedPortNumbers(const QStringList& items);

// ---- Scoreboard types ----

// The scoreboard types in the order of the type box.
QStringList ScoreboardTypeNames();
int ScoreboardTypeCount();
// The baud rates a type offers, as the baud box lists them.
QStringList ScoreboardTypeBauds(int type);
// "E" for types 11 and 12, else "N"; 7 data bits for type 12 (Electronumerics), else 8.
QString ScoreboardTypeParity(int type);
int ScoreboardTypeDataBits(int type);
// The text outputs (types 19 and 20) have their help and RTNM screens.
bool IsTextOutputScoreboard(int type);
// The Microgate boards (types 17 and 18) are chosen at 1200 baud.
bool ScoreboardTypeWants1200(int type);
// A type chosen: the scoreboard port's data bits follow it (the port is closed when they change, so the next
// configuration opens it with them).
void ApplyScoreboardTypeLine(int type);
