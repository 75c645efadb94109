/*
 * Turns each choice made on the set-up pages into changes of the working timer settings and of the
 * timer link, and hands back small results for the window to act on. A choice of kind goes through
 * ChooseTimerConnectionKind and then, with the port box at "none", through
 * ApplyConnectionKindMapping; a port choice goes through BeginPortChange, then the configuring by
 * the caller, then PageStateAfterConfigure. No changing state is kept here between calls: it lives
 * in the settings, the timer link, the port catalog and the network client that these functions
 * share. The scoreboard rules at the end rest on one table of types.
 */
#include "timerinput/TimerSetupRules.h"

#include "platform/Dialogs.h"
#include "platform/PortCatalog.h"
#include "race/Defaults.h"
#include "race/GeneralLib.h"
#include "race/Lib.h"
#include "race/RaceHeader.h"
#include "timerinput/LANTimer.h"
#include "timerinput/Recorder.h"
#include "timerinput/TimerModels.h"
#include "timerinput/TimerSettings.h"

#include <algorithm>

namespace {

// Does nothing on an idle client, so callers run it without asking which kind was in use; a client
// that is still connecting is stopped like a connected one.
void EndNetworkConnection() {
    if (LANTimerClient().Connected() || LANTimerClient().Connecting())
        LANTimerClient().Disconnect();
}

// The scoreboard types in the order of the type box, with the baud rates each offers.
struct ScoreboardTypeRow {
    const char* name;
    // Empty for "none", which leaves the baud list empty too.
    QList<int> bauds;
};
// A row's position is the type number held in SBIndex, so rows must not be moved, removed or
// inserted between others; even the unused row 11 holds a place. The parity, data bits, text
// output and 1200 baud rules test these numbers directly: Electronumerics is 12, the text outputs
// are 19 and 20. A new type goes at the end.
const QList<ScoreboardTypeRow>& ScoreboardTypes() {
    static const QList<ScoreboardTypeRow> rows{
        {"none", {}},
        {"TAG Heuer 502/503/505", {1200, 2400, 9600}},
        {"ALGE", {2400, 9600}},
        {"Tarnwick", {1200, 2400, 9600}},
        {"Two x Tarnwick", {1200, 2400, 9600}},
        {"Southern Cross", {1200, 2400}},
        {"2 x Southern Cross", {1200, 2400}},
        {"TAG Heuer CP705's Alge Output", {1200, 2400, 9600}},
        {"TAG HL 990 (mode 801)", {9600}},
        {"Dual ALGE (chan. 2/4)", {2400, 9600}},
        {"Phoenix A", {2400, 9600}},
        {"--option not used--", {9600}},
        {"Electronumerics", {1200}},
        {"TAG Heuer mode \"000\"", {9600}},
        {"Phoenix C", {1200, 2400}},
        {"RaceAmerica / Chronomix", {9600}},
        {"TAG HL 980 (Alpha Numeric)", {9600}},
        {"Microgate Brisvane Display", {1200, 2400, 4800, 9600}},
        {"Microgate Brisvane Display2", {1200, 2400, 4800, 9600}},
        {"Text Output 1 (ALGE RTNM)", {2400, 9600}},
        {"Text Output 2 (ALGE RTNM)", {2400, 9600}},
        {"Infomaster (1 line of 8 characters)", {9600}},
        {"Infomaster (3 lines of 8 characters)", {9600}},
        {"Microgate Micrograph 2 High 2 Wide", {1200, 2400, 4800, 9600}},
        {"Microgate Micrograph 2 Boards", {1200, 2400, 4800, 9600}},
        {"Microgate Micrograph Single Board", {1200, 2400, 4800, 9600}},
        {"Dual TAG HL 980 (Alpha Numeric)", {9600}},
    };
    return rows;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------
// Connection kind and models

TimerKindOutcome ChooseTimerConnectionKind(int kind) {
    TimerSettingsModel& settings = TimerSettings();
    // A reference to the live working copy, not a snapshot, so a read after a setter sees the new
    // value.
    const TimingDataType& timing = settings.Working();
    TimerKindOutcome out;
    if (kind == TimerConnectionKind::USB) {
        // Leaving the network kind also stops attempts still under way, so no connection is made behind it.
        EndNetworkConnection();
        settings.SetConnectionKind(TimerConnectionKind::USB);
        out.StartNetworkRead = true;
        out.PortToNone = true;
    } else if (kind == TimerConnectionKind::Network) {
        settings.SetConnectionKind(TimerConnectionKind::Network);
        // Model 0 is "none" and gives nothing to read; ChooseLANTimerModel asks for the read once
        // another model is picked.
        out.StartNetworkRead = timing.LANTimerIndex != 0;
        out.PortToNone = true;
    } else {
        settings.SetConnectionKind(TimerConnectionKind::Serial);
        EndNetworkConnection();
        out.StopNetworkRead = true;
    }
    return out;
}

bool ChooseLANTimerModel(int index, bool networkKindChosen) {
    // The connection in use belongs to the address about to be replaced, so it ends before the
    // settings change.
    EndNetworkConnection();
    // Keeps the table lookup in range: -1, as from a box with nothing chosen, becomes model 0.
    index = qBound(0, index, LANTimerCount - 1);
    const LANTimerType& row = LANTimers()[index];
    TimerSettings().SetLANTimer(index, row.IP, row.Port);
    TimerSettings().SetMapping(row.Map);
    TimerLink().RenewParser();
    // The lines are read from now on, not only from the next choice of the network kind.
    return networkKindChosen && TimerSettings().Working().LANTimerIndex != 0;
}

void ChooseUSBTimerModel(int index) {
    index = qBound(0, index, USBTimerCount - 1);
    // Model and mapping are stored before the parser is renewed, so that the parser follows the
    // new choice. A mapping edited by hand is overwritten with the model's default.
    TimerSettings().SetUSBTimer(index);
    TimerSettings().SetMapping(USBTimers()[index].Map);
    TimerLink().RenewParser();
}

QString ChangeLANTimerAddress(const QString& typed) {
    const QString address = typed.trimmed();
    const QString error = CheckTimerIP(address);
    if (!error.isEmpty())
        return error;
    // Only the stored address changes here. ConnectLANTimer reads it afresh, so a new connection
    // has to be asked for afterwards.
    TimerSettings().SetLANTimerIP(address);
    EndNetworkConnection();
    return QString();
}

void ConnectLANTimer() {
    const TimingDataType& timing = TimerSettings().Working();
    // A click while the attempts run is refused: one connection at a time uses the client.
    LANTimerClient().Connect(timing.LANTimerIP, quint16(timing.LANTimerPort));
}

bool LANInfoShown() {
    const int index = TimerSettings().Working().LANTimerIndex;
    return index == 1 || index == 2;
}

bool USBStatusShown() {
    return TimerSettings().Working().USBTimerIndex != 0;
}

bool USBControlShown() {
    return TimerSettings().Working().USBTimerIndex == 1;
}

void ApplyConnectionKindMapping(bool windowShowing) {
    const TimingDataType& timing = TimerSettings().Working();
    if (windowShowing) {
        // The bounds protect only the lookup: a stored model number past the end takes the last
        // row's mapping and a negative one takes row 0, while the number in the settings stays as
        // it is.
        if (timing.SerialLAN == TimerConnectionKind::USB)
            TimerSettings().SetMapping(USBTimers()[qBound(0, timing.USBTimerIndex, USBTimerCount - 1)].Map);
        else if (timing.SerialLAN == TimerConnectionKind::Network)
            TimerSettings().SetMapping(LANTimers()[qBound(0, timing.LANTimerIndex, LANTimerCount - 1)].Map);
        else
            TimerSettings().SetMapping(ExternalTimers()[qBound<int>(0, timing.Index, ExternalTimerCount - 1)].Map);
    }
    TimerLink().RenewParser();
}

// ---------------------------------------------------------------------------------------------------------
// Ports

PortChangeStep BeginPortChange(SetupPortBox which, int chosenPort, const QString& shownModelText) {
    TimerConnection& link = TimerLink();
    // The port is closed before the choice is judged, so a refused choice leaves it closed as
    // well.
    if (which == SetupPortBox::Timer)
        link.TimerSerial.Close();
    else
        link.SBSerial.Close();
    // Choosing "none" (0) has to pass even when SerialPortForLog is 0 too; without the first test
    // the two zeros would match and be refused.
    if (chosenPort != 0 && chosenPort == Defaults.SerialPortForLog) {
        MessageDlg(QStringLiteral("Sorry, that serial port is already\rassigned to the Timing Log output"), mtWarning,
                   mbOK);
        return PortChangeStep::ChosenBoxToNone;
    }
    // The working copy still holds the model configured before, while the text is what the box
    // shows now. The test does not ask which box changed, so a new scoreboard port also ends here
    // while the SRT1000 is configured, unless the model box shows "none".
    if (TimerSettings().Working().Index == TimerModel::SRT1000 && shownModelText != QStringLiteral("none")) {
        TimerSettings().SetTimerPort(0);
        TimerSettings().SetTimerModel(0);
        MessageDlg(QStringLiteral("Because of the way the SRT1000 Timer interfaces\rwith the software you'll need "
                                  "to restart the\rsoftware to change to a different timer.\rThe timer has "
                                  "settings have been disabled for now..."),
                   mtWarning, mbOK);
        return PortChangeStep::TimerBoxToNone;
    }
    return PortChangeStep::Configure;
}

TimerPageState PageStateAfterConfigure(const PortOutcome& out, bool serialKindChosen, const QString& shownTimerPort,
                                       const QString& shownSBPort) {
    const TimingDataType& timing = TimerSettings().Working();
    const int model = timing.Index;
    TimerPageState state;
    // The first two models count as reachable without an open serial port; the others need
    // TimerOpen.
    state.TimerReachable = model == TimerModel::PrinterTimerBox || model == TimerModel::SRT1000 || out.TimerOpen;
    if (state.TimerReachable)
        state.OptionsCaption = PTBOptionsCaption(model);
    // Two boxes that both show "none" do not share a port. With both at "3", TimerOpen true and
    // SBOpen false, the type box is still enabled, because the timer's open port is enough; the
    // note needs the serial kind as well.
    const bool samePort = shownSBPort != QStringLiteral("none") && shownSBPort == shownTimerPort;
    state.SBNoteShown = serialKindChosen && samePort;
    state.SBTypeEnabled = out.SBOpen || (samePort && out.TimerOpen);
    state.RaceTime2Shown = model == TimerModel::RaceTime2_1200 || model == TimerModel::RaceTime2_2400 ||
                           model == TimerModel::RaceTime2_9600;
    state.RaceTime2Checked = timing.RaceTime2CaptureStarts;
    state.TIMYGuideShown = Recorder().TIMY();
    state.TextOutputHelpShown = IsTextOutputScoreboard(timing.SBIndex);
    return state;
}

QString TimerPortDeviceText(int port) {
    if (port == 0)
        return QString();
    const QString device = Ports().DeviceFor(port);
    // Absence is tested before the closed state, so an unplugged port reads "not present" and not
    // "closed". The closed state below is the timer link's and is not looked up by number, so port
    // has to be the timer's own.
    if (device.isEmpty() || !Ports().PortPresent(port))
        return PortCatalog::PortName(port) + QStringLiteral("  not present");
    if (TimerLink().TimerPortClosed())
        return PortCatalog::PortName(port) + QStringLiteral("  closed  (") + device + u')';
    return PortCatalog::PortName(port) + QStringLiteral("  (") + device + u')';
}

int TimerSettingsAtWindowStart(const QStringList& timerPortItems, const QStringList& sbPortItems) {
    TimerSettingsModel& settings = TimerSettings();
    const TimingDataType& timing = settings.Working();
    // A stored timer port that is not plugged in is kept: the adapter may come later, and the settings keep its
    // number. It is listed, shown as not present, and opened once it appears.
    int keptAbsent = 0;
    // The box items are numbers as text, so port 5 is looked for as "5"; 0 means "none" and gives
    // no warning.
    if (timing.Port != 0 && !timerPortItems.contains(QString::number(timing.Port))) {
        MessageDlg(QStringLiteral("Serial Port %1").arg(timing.Port) + QStringLiteral("\r\r") +
                       QStringLiteral("Serial port for Timer not found. It is kept, and opened when it is "
                                      "plugged in."),
                   mtWarning, mbOK);
        keptAbsent = timing.Port;
    }
    if (timing.Index < 0 || timing.Index >= ExternalTimerCount)
        settings.SetTimerModel(0);
    if (timing.SBPort != 0 && !sbPortItems.contains(QString::number(timing.SBPort))) {
        MessageDlg(QStringLiteral("Serial Port %1").arg(timing.SBPort) + QStringLiteral("\r\r") +
                       QStringLiteral("Serial port for Scoreboard not found. It will be set to 'none'."),
                   mtWarning, mbOK);
        // The setter comes first because the store takes the port from the working copy. The
        // absent timer port above is handled differently: its setting is left alone.
        settings.SetScoreboardPort(0);
        settings.StoreScoreboardPort();
    }
    if (timing.SBIndex < 0 || timing.SBIndex >= ScoreboardTypeCount())
        settings.SetScoreboardType(0);
    // Zero counts as not set for the display time and for both lockouts; other values are kept.
    // The lockouts are in ms, so 2500 is the 2.50 s default. Unlike the scoreboard port, these
    // corrections are not stored at once.
    if (timing.SBDT == 0)
        settings.SetDisplayTime(10);
    if (timing.Delay[1][1] == 0)
        settings.SetLockout(1, 1, 2500);
    if (timing.Delay[1][2] == 0)
        settings.SetLockout(1, 2, 2500);
    return keptAbsent;
}

QString CheckedLockoutText(const QString& typed) {
    const qint32 hundredths = TextToHundredths(typed);
    // Both limits are accepted. An entry of 2.5 s is 250 hundredths, becomes 2500 ms and comes
    // back as "2.50"; 0.05 s is 5 hundredths and is refused.
    if (hundredths >= 10 && hundredths <= 5990)
        return MSToTimeText(hundredths * 10, 11, 2).trimmed();
    MessageBeep();
    MessageDlg(typed + QStringLiteral(" is not a valid lockout") + QStringLiteral("\r\r") +
                   QStringLiteral("Must be withing the range 0.1 to 59.9 seconds"),
               mtError, mbOK);
    return QStringLiteral("2.50");
}

void SetStartFinishLockouts(const QString& startText, const QString& finishText) {
    // Hundredths times 10 give the ms that SetLockout takes: "2.50" is 250 and is stored as 2500.
    // The range is not tested here, so the texts should have come through CheckedLockoutText.
    // Input 1 is the start, input 2 the finish.
    TimerSettings().SetLockout(1, 1, 10 * TextToHundredths(startText));
    TimerSettings().SetLockout(1, 2, 10 * TextToHundredths(finishText));
}

bool SpeedTrapDataOffered() {
    return (RaceHeader.RaceTypeRadio == RaceTypeSingleCourse || RaceHeader.RaceTypeRadio == RaceTypeDualCourse) &&
           Race.Intermediates.NumST > 0;
}

TimerOptionsAction TimerOptionsFor(int model) {
    // A model without a case gets no action, so a new model with options needs one here.
    switch (model) {
    case TimerModel::CP520:
    case TimerModel::PTB605:
    case TimerModel::PrinterTimerBox:
        return TimerOptionsAction::PTBOptions;
    case TimerModel::SRT1000:
        return TimerOptionsAction::SRT1000Options;
    case TimerModel::S4:
    case TimerModel::S4Modified:
        return TimerOptionsAction::S4BaudSwitch;
    default:
        return TimerOptionsAction::None;
    }
}

// ---------------------------------------------------------------------------------------------------------
// The port watch

QList<int> ListedPortNumbers(const QStringList& items) {
    QList<int> ports;
    // Keeps positive numbers only, in the order of the items and with duplicates, ready to be
    // passed to WatchPorts as the watched ports.
    for (const QString& item : items)
        if (const int n = StrToIntSafe(item); n > 0)
            ports << n;
    return ports;
}

PortWatchResult WatchPorts(const QList<int>& watched, const std::function<void(int removedPort)>& onRemoved) {
    // SerialPorts.ini is read again each time: a mapping added while the program runs is used at once.
    Ports().Reload();
    // One reading serves both the comparison and the new items, so the two agree. With 3 and 4
    // watched and 4 and 5 present, 3 is told as removed, 5 as added, and the items become "none",
    // "4", "5".
    const QList<int> present = Ports().PresentPortNumbers();
    const PortWatchChanges changes = ComparePorts(watched, present);
    for (int port : changes.Removed) {
        MessageDlg(QStringLiteral("Serial port %1 has been removed!").arg(port), mtInformation, mbOK);
        // The callback may be left empty; calling an empty std::function would throw.
        if (onRemoved)
            onRemoved(port);
    }
    for (int port : changes.Added)
        MessageDlg(QStringLiteral("Serial port %1 has been added!").arg(port), mtInformation, mbOK);
    PortWatchResult result;
    // Items stays empty when nothing changed, so the caller must look at Changed before refilling
    // its boxes.
    if (!changes.Any())
        return result;
    result.Changed = true;
    result.Items << QStringLiteral("none");
    for (int port : present)
        result.Items << QString::number(port);
    return result;
}

// ---------------------------------------------------------------------------------------------------------
// Scoreboard types

QStringList ScoreboardTypeNames() {
    QStringList names;
    for (const ScoreboardTypeRow& row : ScoreboardTypes())
        names << QString::fromLatin1(row.name);
    return names;
}

int ScoreboardTypeCount() {
    return int(ScoreboardTypes().size());
}

QStringList ScoreboardTypeBauds(int type) {
    QStringList bauds;
    // A number outside the table gives an empty list, the same answer as type 0.
    if (type < 0 || type >= ScoreboardTypeCount())
        return bauds;
    for (int baud : ScoreboardTypes()[type].bauds)
        bauds << QString::number(baud);
    return bauds;
}

QString ScoreboardTypeParity(int type) {
    // Together with the data bits, type 12 runs with 7 bits and even parity, type 11 with 8 bits
    // and even parity, and the others with 8 bits and no parity.
    return type == 11 || type == 12 ? QStringLiteral("E") : QStringLiteral("N");
}

int ScoreboardTypeDataBits(int type) {
    return type == 12 ? 7 : 8;
}

bool IsTextOutputScoreboard(int type) {
    return type == 19 || type == 20;
}

bool ScoreboardTypeWants1200(int type) {
    // The Micrograph boards, types 23 to 25, also list 1200 but are not included.
    return type == 17 || type == 18;
}

void ApplyScoreboardTypeLine(int type) {
    // 7 data bits for Electronumerics; the port is opened again when its settings change.
    SerialLink& port = TimerLink().SBSerial;
    const QSerialPort::DataBits bits = ScoreboardTypeDataBits(type) == 7 ? QSerialPort::Data7 : QSerialPort::Data8;
    // Going from type 2 to 3 keeps 8 bits and leaves the port open; going from 2 to 12, or back,
    // changes them and closes it.
    if (port.DataBits != bits) {
        port.DataBits = bits;
        port.Close();
    }
}
