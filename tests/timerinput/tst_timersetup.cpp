// The set-up window's rules without the window: what a connection kind, a network or USB model, an address, a
// port or a lockout chosen does to the working timer settings and the timer link, which choices are refused,
// what the pages show after the ports were configured, the settings when the window starts, the port watch on
// pseudo-terminal pairs, and the scoreboard types' line settings.

#include "platform/Dialogs.h"
#include "platform/PortCatalog.h"
#include "race/Defaults.h"
#include "race/GeneralLib.h"
#include "race/Lib.h"
#include "race/RaceHeader.h"
#include "support/DialogScript.h"
#include "support/PtyPair.h"
#include "support/TimerPortEnv.h"
#include "timerinput/LANTimer.h"
#include "timerinput/Recorder.h"
#include "timerinput/TimerConnection.h"
#include "timerinput/TimerModels.h"
#include "timerinput/TimerSettings.h"
#include "timerinput/TimerSetupRules.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

class TestTimerSetup : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void connectionKinds_data();
    void connectionKinds();
    void networkAndUSBModels_data();
    void networkAndUSBModels();
    void addressChangeEndsTheConnection();
    void portChangeRefusals();
    void pageState_data();
    void pageState();
    void speedTrapData();
    void settingsAtWindowStart();
    void lockoutTexts_data();
    void lockoutTexts();
    void portWatchAndDeviceText();
    void scoreboardTypes_data();
    void scoreboardTypes();
    void scoreboardTypeLine();

private:
    std::unique_ptr<TimerPortEnv> env;
};

void TestTimerSetup::init() {
    env = std::make_unique<TimerPortEnv>();
}

void TestTimerSetup::cleanup() {
    env.reset();
}

void TestTimerSetup::connectionKinds_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("lanModel");
    QTest::addColumn<bool>("showing");
    QTest::addColumn<bool>("start");
    QTest::addColumn<bool>("stop");
    QTest::addColumn<bool>("portToNone");
    QTest::addColumn<int>("set2Channel5"); // the mapping afterwards: set 2's input for channel 5
    // The serial model is the ALGE TdC8000 (set B maps channel 5), the USB Timy too; the network models map A.
    QTest::newRow("serial, showing") << 0 << 0 << true << false << true << false << 4;
    QTest::newRow("usb, showing") << 2 << 0 << true << true << false << true << 4;
    QTest::newRow("network none: no read") << 1 << 0 << true << false << false << true << 0;
    QTest::newRow("network model: read") << 1 << 3 << true << true << false << true << 0;
    // At start-up (hidden) the stored mapping stays.
    QTest::newRow("network, hidden") << 1 << 3 << false << true << false << true << 7;
}

void TestTimerSetup::connectionKinds() {
    QFETCH(int, kind);
    QFETCH(int, lanModel);
    QFETCH(bool, showing);
    QFETCH(bool, start);
    QFETCH(bool, stop);
    QFETCH(bool, portToNone);
    QFETCH(int, set2Channel5);
    TimerSettingsModel& s = TimerSettings();
    s.SetTimerModel(5);
    s.SetUSBTimer(1);
    s.SetLANTimer(lanModel, LANTimers()[lanModel].IP, LANTimers()[lanModel].Port);
    s.SetMappedInput(2, 5, 7); // a stored mapping of the operator's
    QSignalSpy changed(&s, &TimerSettingsModel::changed);

    const TimerKindOutcome out = ChooseTimerConnectionKind(kind);
    QCOMPARE(out.StartNetworkRead, start);
    QCOMPARE(out.StopNetworkRead, stop);
    QCOMPARE(out.PortToNone, portToNone);
    QCOMPARE(s.Working().SerialLAN, kind);
    ApplyConnectionKindMapping(showing);
    QCOMPARE(int(s.Working().Map[2][5]), set2Channel5);
    if (kind != TimerConnectionKind::Serial)
        QCOMPARE(changed.first()[0].toString(), TimerKey::SerialLAN);
    // The saved copy is not touched until it is stored.
    QCOMPARE(s.Saved().SerialLAN, 0);
}

void TestTimerSetup::networkAndUSBModels_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("networkKind");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QString>("ip");
    QTest::addColumn<int>("port");
    QTest::addColumn<bool>("info");
    QTest::newRow("none") << 0 << true << false << "0.0.0.0" << 0 << false;
    QTest::newRow("CP 540") << 1 << true << true << "192.168.1.50" << 7000 << true;
    QTest::newRow("CP 540 net times") << 2 << true << true << "192.168.1.50" << 7000 << true;
    QTest::newRow("RTPro") << 3 << true << true << "192.168.1.50" << 21968 << false;
    QTest::newRow("RTPro, serial kind chosen") << 3 << false << false << "192.168.1.50" << 21968 << false;
}

void TestTimerSetup::networkAndUSBModels() {
    QFETCH(int, index);
    QFETCH(bool, networkKind);
    QFETCH(bool, read);
    QFETCH(QString, ip);
    QFETCH(int, port);
    QFETCH(bool, info);
    TimerSettingsModel& s = TimerSettings();
    s.SetLANTimerIP("10.0.0.9");
    QCOMPARE(ChooseLANTimerModel(index, networkKind), read);
    QCOMPARE(s.Working().LANTimerIndex, index);
    QCOMPARE(s.Working().LANTimerIP, ip);
    QCOMPARE(s.Working().LANTimerPort, port);
    QCOMPARE(LANInfoShown(), info);
    QCOMPARE(int(s.Working().Map[1][1]), index == 0 ? 0 : 1);

    // The USB models: the Timy's mapping set B, its status and control shown.
    ChooseUSBTimerModel(1);
    QCOMPARE(s.Working().USBTimerIndex, 1);
    QCOMPARE(int(s.Working().Map[2][5]), 4);
    QVERIFY(USBStatusShown());
    QVERIFY(USBControlShown());
    ChooseUSBTimerModel(0);
    QCOMPARE(int(s.Working().Map[2][5]), 0);
    QVERIFY(!USBStatusShown());
    QVERIFY(!USBControlShown());
}

// A connection made to the stored address is ended when another address is typed; a wrong address changes nothing.
void TestTimerSetup::addressChangeEndsTheConnection() {
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    TimerSettings().SetLANTimer(3, "127.0.0.1", server.serverPort());
    ConnectLANTimer();
    QTRY_VERIFY_WITH_TIMEOUT(LANTimerClient().Connected(), 5000);

    const QString error = ChangeLANTimerAddress("192.168.1.x");
    QVERIFY(error.contains("Invalid characters in IP!"));
    QCOMPARE(TimerSettings().Working().LANTimerIP, QString("127.0.0.1"));
    QVERIFY(LANTimerClient().Connected());
    QVERIFY(ChangeLANTimerAddress("10.1.2").contains("Invalid format for IP!"));

    QCOMPARE(ChangeLANTimerAddress("  192.168.1.60 "), QString());
    QCOMPARE(TimerSettings().Working().LANTimerIP, QString("192.168.1.60"));
    QVERIFY(!LANTimerClient().Connected());
    QCOMPARE(LANTimerClient().Status(), QString("Not Connected"));
}

void TestTimerSetup::portChangeRefusals() {
    PtyPair pty;
    QVERIFY(pty.ListAs(env->Data(), 3, "timer"));
    Ports().Reload();
    DialogScript script;
    PortChoices c;
    c.TimerPort = 3;
    c.Model = TimerModel::TIMY;
    TimerLink().ConfigurePorts(c);
    QVERIFY(TimerLink().TimerSerial.Active());

    // Any change first closes the port it is about; an ordinary one is configured.
    QCOMPARE(BeginPortChange(SetupPortBox::Timer, 3, "ALGE TIMY  (default 9600)"), PortChangeStep::Configure);
    QVERIFY(!TimerLink().TimerSerial.Active());

    // The timing log's port is refused for the timer and the scoreboard alike.
    Defaults.SerialPortForLog = 4;
    script.Answer(mrOk, "Sorry, that serial port is already\rassigned to the Timing Log output");
    QCOMPARE(BeginPortChange(SetupPortBox::Scoreboard, 4, "none"), PortChangeStep::ChosenBoxToNone);
    QCOMPARE(BeginPortChange(SetupPortBox::Timer, 0, "none"), PortChangeStep::Configure);

    // Away from the key pads' model only through a restart: the timer is put to none.
    TimerSettings().SetTimerPort(3);
    TimerSettings().SetTimerModel(TimerModel::SRT1000);
    script.Answer(mrOk, "you'll need to restart the");
    QCOMPARE(BeginPortChange(SetupPortBox::Timer, 3, "ALGE TIMY  (default 9600)"), PortChangeStep::TimerBoxToNone);
    QCOMPARE(TimerSettings().Working().Port, 0);
    QCOMPARE(TimerSettings().Working().Index, 0);
    // Choosing "none" as the model is no change of timer.
    TimerSettings().SetTimerModel(TimerModel::SRT1000);
    QCOMPARE(BeginPortChange(SetupPortBox::Timer, 3, "none"), PortChangeStep::Configure);
    QCOMPARE(script.Pending(), 0);
    QCOMPARE(script.Unexpected(), 0);
}

void TestTimerSetup::pageState_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<bool>("timerOpen");
    QTest::addColumn<bool>("sbOpen");
    QTest::addColumn<QString>("timerPort");
    QTest::addColumn<QString>("sbPort");
    QTest::addColumn<bool>("reachable");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("note");
    QTest::addColumn<bool>("sbType");
    QTest::addColumn<bool>("raceTime2");
    QTest::newRow("CP 520 open") << 1 << true << false << "3"
                                 << "none" << true << "605/520/705 &Options" << false << false << false;
    QTest::newRow("CP 520 closed") << 1 << false << false << "3"
                                   << "none" << false << "" << false << false << false;
    // The box and the key pads are reached without a serial line.
    QTest::newRow("box") << 16 << false << false << "3"
                         << "none" << true << "605/520/705 &Options" << false << false << false;
    QTest::newRow("key pads") << 19 << false << false << "3"
                              << "none" << true << "SRT 1000 &Options" << false << false << false;
    QTest::newRow("S4") << 6 << true << true << "3"
                        << "4" << true << "Change S4 Baud Rate" << false << true << false;
    QTest::newRow("same port as the timer") << 15 << true << false << "3"
                                            << "3" << true << "" << true << true << false;
    QTest::newRow("same port, timer closed") << 15 << false << false << "3"
                                             << "3" << false << "" << true << false << false;
    QTest::newRow("RaceTime2 9600") << 23 << true << false << "3"
                                    << "none" << true << "" << false << false << true;
}

void TestTimerSetup::pageState() {
    QFETCH(int, model);
    QFETCH(bool, timerOpen);
    QFETCH(bool, sbOpen);
    QFETCH(QString, timerPort);
    QFETCH(QString, sbPort);
    QFETCH(bool, reachable);
    QFETCH(QString, caption);
    QFETCH(bool, note);
    QFETCH(bool, sbType);
    QFETCH(bool, raceTime2);
    TimerSettings().SetTimerModel(model);
    TimerSettings().SetRaceTime2CaptureStarts(true);
    TimerSettings().SetScoreboardType(19);
    PortOutcome out;
    out.TimerOpen = timerOpen;
    out.SBOpen = sbOpen;
    const TimerPageState state = PageStateAfterConfigure(out, true, timerPort, sbPort);
    QCOMPARE(state.TimerReachable, reachable);
    QCOMPARE(state.OptionsCaption, caption);
    QCOMPARE(state.SBNoteShown, note);
    QCOMPARE(state.SBTypeEnabled, sbType);
    QCOMPARE(state.RaceTime2Shown, raceTime2);
    QVERIFY(state.RaceTime2Checked);
    QVERIFY(state.TextOutputHelpShown);
    // The note is about the serial kind only.
    QVERIFY(!PageStateAfterConfigure(out, false, timerPort, sbPort).SBNoteShown);
}

// The speed-trap data is offered for the single and dual course races that have speed traps.
void TestTimerSetup::speedTrapData() {
    QVERIFY(!SpeedTrapDataOffered());
    Race.Intermediates.NumST = 1;
    QVERIFY(SpeedTrapDataOffered());
    RaceHeader.RaceTypeRadio = RaceTypeDualCourse;
    QVERIFY(SpeedTrapDataOffered());
    RaceHeader.RaceTypeRadio = RaceTypeXC;
    QVERIFY(!SpeedTrapDataOffered());
}

void TestTimerSetup::settingsAtWindowStart() {
    TimerSettingsModel& s = TimerSettings();
    s.SetTimerPort(7);
    s.SetScoreboardPort(8);
    s.StoreWorking();
    s.SetTimerModel(ExternalTimerCount); // outside the model list
    s.SetScoreboardType(99);
    s.SetDisplayTime(0);
    s.SetLockout(1, 1, 0);
    s.SetLockout(1, 2, 1200);
    DialogScript script;
    script.Answer(mrOk, "Serial Port 7\r\rSerial port for Timer not found. It is kept");
    script.Answer(mrOk, "Serial Port 8\r\rSerial port for Scoreboard not found. It will be set to 'none'.");
    const QStringList items{"none", "3", "4"};
    QCOMPARE(TimerSettingsAtWindowStart(items, items), 7);
    QCOMPARE(s.Working().Port, 7); // kept, waited for
    QCOMPARE(s.Working().Index, 0);
    QCOMPARE(s.Working().SBPort, 0);
    QCOMPARE(s.Saved().SBPort, 0); // stored at once
    QCOMPARE(s.Saved().Port, 7);
    QCOMPARE(s.Working().SBIndex, 0);
    QCOMPARE(s.Working().SBDT, 10);
    QCOMPARE(s.Working().Delay[1][1], 2500);
    QCOMPARE(s.Working().Delay[1][2], 1200);
    QCOMPARE(script.Unexpected(), 0);

    // Ports that are listed: nothing said, nothing changed. Each box's own list counts.
    s.SetTimerPort(3);
    s.SetScoreboardPort(4);
    QCOMPARE(TimerSettingsAtWindowStart({"none", "3"}, {"none", "4"}), 0);
    QCOMPARE(s.Working().SBPort, 4);
    QCOMPARE(script.Seen().size(), 2);
}

void TestTimerSetup::lockoutTexts_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("refused");
    QTest::newRow("2.5") << "2.5"
                         << "2.50" << false;
    QTest::newRow("lowest") << "0.1"
                            << "0.10" << false;
    QTest::newRow("highest") << "59.9"
                             << "59.90" << false;
    QTest::newRow("whole seconds") << "3"
                                   << "3.00" << false;
    QTest::newRow("below") << "0.05"
                           << "2.50" << true;
    QTest::newRow("above") << "60"
                           << "2.50" << true;
    QTest::newRow("empty") << ""
                           << "2.50" << true;
}

void TestTimerSetup::lockoutTexts() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(bool, refused);
    DialogScript script;
    if (refused)
        script.Answer(mrOk, typed + " is not a valid lockout\r\rMust be withing the range 0.1 to 59.9 seconds");
    const int beeps = MessageBeepCount();
    QCOMPARE(CheckedLockoutText(typed), shown);
    QCOMPARE(MessageBeepCount(), beeps + (refused ? 1 : 0));
    SetStartFinishLockouts(shown, "0.10");
    QCOMPARE(TimerSettings().Working().Delay[1][1], 10 * TextToHundredths(shown));
    QCOMPARE(TimerSettings().Working().Delay[1][2], 100);
    QCOMPARE(script.Unexpected(), 0);
}

// The watch over pseudo-terminal pairs: a port that goes is told and handed back (its boxes go to "none"), a port
// listed while the program runs is told, and nothing is said while nothing changes. The device text follows.
void TestTimerSetup::portWatchAndDeviceText() {
    auto timer = std::make_unique<PtyPair>();
    QVERIFY(timer->ListAs(env->Data(), 3, "timer"));
    PtyPair other;
    Ports().Reload();
    DialogScript script;
    QCOMPARE(ListedPortNumbers({"none", "3", "x", "12"}), (QList<int>{3, 12}));
    // The ports of this machine (a serial port of its own is listed too) with the timer's.
    QList<int> watched = Ports().PresentPortNumbers();
    QVERIFY(watched.contains(3));
    QList<int> removed;
    const auto onRemoved = [&](int port) {
        QCOMPARE(script.Seen().size(), removed.size() + 1); // after its message
        removed << port;
    };
    QVERIFY(!WatchPorts(watched, onRemoved).Changed);

    PortChoices c;
    c.TimerPort = 3;
    c.Model = TimerModel::TIMY;
    TimerLink().ConfigurePorts(c);
    QVERIFY(TimerPortDeviceText(3).startsWith("COM3  ("));
    QVERIFY(TimerPortDeviceText(3).endsWith("/timer)"));
    TimerLink().TimerSerial.Close();
    QVERIFY(TimerPortDeviceText(3).startsWith("COM3  closed  ("));
    QCOMPARE(TimerPortDeviceText(0), QString());

    timer->Unplug(env->Data(), "timer");
    script.Answer(mrOk, "Serial port 3 has been removed!");
    PortWatchResult result = WatchPorts(watched, onRemoved);
    QVERIFY(result.Changed);
    QCOMPARE(result.Items.first(), QString("none"));
    QVERIFY(!result.Items.contains("3"));
    QCOMPARE(removed, QList<int>{3});
    QCOMPARE(TimerPortDeviceText(3), QString("COM3  not present"));
    watched = ListedPortNumbers(result.Items);

    QVERIFY(other.ListAs(env->Data(), 4, "other"));
    script.Answer(mrOk, "Serial port 4 has been added!");
    result = WatchPorts(watched, onRemoved);
    QVERIFY(result.Items.contains("4"));
    watched = ListedPortNumbers(result.Items);
    QVERIFY(!WatchPorts(watched, onRemoved).Changed);
    QCOMPARE(script.Pending(), 0);
    QCOMPARE(script.Unexpected(), 0);
}

void TestTimerSetup::scoreboardTypes_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("bauds");
    QTest::addColumn<QString>("parity");
    QTest::addColumn<int>("bits");
    QTest::addColumn<bool>("text");
    QTest::newRow("none") << 0 << QStringList{} << "N" << 8 << false;
    QTest::newRow("ALGE") << 2 << QStringList{"2400", "9600"} << "N" << 8 << false;
    QTest::newRow("not used") << 11 << QStringList{"9600"} << "E" << 8 << false;
    QTest::newRow("Electronumerics") << 12 << QStringList{"1200"} << "E" << 7 << false;
    QTest::newRow("Microgate") << 17 << QStringList{"1200", "2400", "4800", "9600"} << "N" << 8 << false;
    QTest::newRow("text output 2") << 20 << QStringList{"2400", "9600"} << "N" << 8 << true;
    QTest::newRow("last") << 26 << QStringList{"9600"} << "N" << 8 << false;
    QTest::newRow("outside") << 27 << QStringList{} << "N" << 8 << false;
}

void TestTimerSetup::scoreboardTypes() {
    QFETCH(int, type);
    QFETCH(QStringList, bauds);
    QFETCH(QString, parity);
    QFETCH(int, bits);
    QFETCH(bool, text);
    QCOMPARE(ScoreboardTypeCount(), 27);
    QCOMPARE(ScoreboardTypeNames().size(), 27);
    QCOMPARE(ScoreboardTypeBauds(type), bauds);
    QCOMPARE(ScoreboardTypeParity(type), parity);
    QCOMPARE(ScoreboardTypeDataBits(type), bits);
    QCOMPARE(IsTextOutputScoreboard(type), text);
    QCOMPARE(ScoreboardTypeWants1200(type), type == 17 || type == 18);
}

// The scoreboard port follows the type's data bits: it is closed when they change, so the next configuration
// opens it with them; a type with the same bits leaves it open.
void TestTimerSetup::scoreboardTypeLine() {
    PtyPair board;
    QVERIFY(board.ListAs(env->Data(), 4, "board"));
    Ports().Reload();
    PortChoices c;
    c.SBPort = 4;
    c.SBBaud = 1200;
    TimerLink().ConfigurePorts(c);
    SerialLink& port = TimerLink().SBSerial;
    QVERIFY(port.Active());
    ApplyScoreboardTypeLine(2);
    QVERIFY(port.Active());
    ApplyScoreboardTypeLine(12);
    QVERIFY(!port.Active());
    QCOMPARE(port.DataBits, QSerialPort::Data7);
    TimerLink().ConfigurePorts(c);
    QVERIFY(port.Active());
    QCOMPARE(port.Port().dataBits(), QSerialPort::Data7);
}

QTEST_GUILESS_MAIN(TestTimerSetup)
#include "tst_timersetup.moc"
