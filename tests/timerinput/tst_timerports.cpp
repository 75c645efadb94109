// The timer's and the scoreboard's serial ports over pseudo-terminal pairs listed in "SerialPorts.ini": each
// model's line settings, bytes to the raw data and through the parser into the test grid, ports that cannot be
// opened, the re-open question, a stored port that is not plugged in, a vanishing device, and the
// printer-timer box of model 16.

#include "platform/DebugLog.h"
#include "platform/Dialogs.h"
#include "platform/PortCatalog.h"
#include "support/DialogScript.h"
#include "support/PtyPair.h"
#include "support/SimulatedPrinterTimerBox.h"
#include "support/TimerPortEnv.h"
#include "timerinput/PrinterTimerBox.h"
#include "timerinput/Recorder.h"
#include "timerinput/TimerConnection.h"
#include "timerinput/TimerModels.h"

#include <QSignalSpy>
#include <QTest>
#include <ctime>

namespace {
// Reads lines "<channel>\r" as impulses on that channel at 10:00:00 plus the line's count in seconds.
class LineParser : public TimerByteParser {
public:
    void ProcessTimerChar(char c, QList<TimerImpulse>& impulses) override {
        if (c != '\r') {
            line += c;
            return;
        }
        TimerImpulse impulse;
        impulse.Channel = line.toInt();
        impulse.TimeMs = 36000000 + 1000 * ++count;
        impulses << impulse;
        line.clear();
    }
    QByteArray line;
    int count = 0;
};

PortChoices Timer(int port, int model) {
    PortChoices c;
    c.TimerPort = port;
    c.Model = model;
    return c;
}

double CpuSeconds() {
    return double(std::clock()) / CLOCKS_PER_SEC;
}
} // namespace

class TestTimerPorts : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void modelLineSettings_data();
    void modelLineSettings();
    void bytesReachRawDataAndImpulsesTheGrid();
    void portThatFailsIsNotConfigured();
    void scoreboardPort();
    void reopenQuestionAfterNo();
    void reopenQuestionAfterReplugDuringIt();
    void absentStoredPortIsKept();
    void vanishingDeviceClosesAndIsReported();
    void printerTimerBox();
    void parserKeepsItsBufferOnModelChange();
    void noBoxInThisBuild();

private:
    std::unique_ptr<TimerPortEnv> env;
    QString data;
    TimerConnection& link = TimerLink();
    TimerRecorder& r = Recorder();
};

void TestTimerPorts::init() {
    env = std::make_unique<TimerPortEnv>();
    data = env->Data();
}

void TestTimerPorts::cleanup() {
    env.reset();
}

// Every model reached over a serial line, with the line settings its row gives (the box and the key pads of
// models 16 and 19 are not serial lines).
void TestTimerPorts::modelLineSettings_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("baud");
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("stop");
    const QList<int> bauds{2400, 9600, 9600, 2400, 1200, 9600, 4800, 2400, 2400, 2400, 1200, 2400, 2400,
                           2400, 9600, 9600, 0,    2400, 9600, 0,    9600, 9600, 9600, 9600, 9600, 9600};
    for (int model = 0; model < ExternalTimerCount; ++model) {
        if (model == TimerModel::PrinterTimerBox || model == TimerModel::SRT1000)
            continue;
        const bool s3 = model == TimerModel::S3;
        QTest::addRow("%d %s", model, qPrintable(ExternalTimers()[model].Name))
            << model << bauds[model] << (s3 ? 7 : 8) << (s3 ? 2 : 1);
    }
    QCOMPARE(PTBOptionsCaption(TimerModel::CP520), QString("605/520/705 &Options"));
    QCOMPARE(PTBOptionsCaption(TimerModel::S4), QString("Change S4 Baud Rate"));
    QCOMPARE(PTBOptionsCaption(TimerModel::SRT1000), QString("SRT 1000 &Options"));
    QCOMPARE(PTBOptionsCaption(TimerModel::TIMY), QString());
}

void TestTimerPorts::modelLineSettings() {
    QFETCH(int, model);
    QFETCH(int, baud);
    QFETCH(int, bits);
    QFETCH(int, stop);
    PtyPair pty;
    QVERIFY(pty.ListAs(data, 5, "timer-adapter"));
    Ports().Reload();
    DialogScript script;
    const PortOutcome out = link.ConfigurePorts(Timer(5, model));
    QVERIFY(out.TimerOpen);
    QVERIFY(link.TimerSerial.Active());
    QCOMPARE(link.TimerSerial.Port().baudRate(), baud);
    QCOMPARE(int(link.TimerSerial.Port().dataBits()), bits);
    QCOMPARE(int(link.TimerSerial.Port().stopBits()), stop);
    QCOMPARE(link.TimerSerial.Port().parity(), QSerialPort::NoParity);
    QCOMPARE(TimerSettings().Working().Port, 5);
    QCOMPARE(TimerSettings().Working().Index, model);
    QCOMPARE(TimerSettings().Working().Map[2][4], ExternalTimers()[model].Map[2][4]);
    QVERIFY(PortsConfigured);
    QCOMPARE(r.TimerSet(), model != 0);

    // Another model on the same port: the port is opened again with that model's settings.
    const int other = model == 9 ? 6 : 9;
    link.ConfigurePorts(Timer(5, other));
    QVERIFY(link.TimerSerial.Active());
    QCOMPARE(link.TimerSerial.Port().baudRate(), TimerBaud(ExternalTimers()[other]));
    QCOMPARE(int(link.TimerSerial.Port().dataBits()), TimerDataBits(ExternalTimers()[other]));
    QCOMPARE(script.Seen().size(), 0);
}

void TestTimerPorts::bytesReachRawDataAndImpulsesTheGrid() {
    PtyPair pty;
    QVERIFY(pty.ListAs(data, 3, "timer"));
    Ports().Reload();
    TimerSettings().SetMappedInput(1, 1, 1); // defaults of the model follow below
    link.ConfigurePorts(Timer(3, TimerModel::TIMY));
    QVERIFY(link.TimerSerial.Active());
    auto parser = std::make_unique<LineParser>();
    link.UseParser(std::move(parser));
    QStringList appended;
    // The receiver lives as long as the list: the connection ends with this test.
    QObject listener;
    connect(&link, &TimerConnection::RawDataAppended, &listener, [&](const QString& t) { appended << t; });

    QVERIFY(pty.Send(QByteArray("1\r2\r17\r") + "a.Z: \x01\xff\n"));
    QTRY_VERIFY_WITH_TIMEOUT(link.RawDataText.endsWith("(10)"), 3000);
    QCOMPARE(link.RawDataText, QString("1\r\n2\r\n17\r\n[channel 17 is outside the timer's channels 1..16: no impulse]"
                                       "\r\na.Z: (1)(10)"));
    QCOMPARE(appended.join(QString()), link.RawDataText);
    // Channels 1 and 2 map to inputs 1 and 2 by the model's defaults: two grid rows, no row for 17.
    QCOMPARE(r.TimeSequence, 2);
    QCOMPARE(r.TestRows()[0][1], QString("1 / 1"));
    QCOMPARE(r.TestRows()[1][1], QString("2 / 2"));
    QCOMPARE(r.TestRows()[1][2], QString("10:00:02.000"));
}

void TestTimerPorts::portThatFailsIsNotConfigured() {
    DialogScript script;
    script.Answer(mrOk, "Serial Port 8 for Timer cannot be found");
    const int beeps = MessageBeepCount();
    const PortOutcome out = link.ConfigurePorts(Timer(8, TimerModel::TIMY));
    QVERIFY(out.TimerRefused);
    QVERIFY(!out.TimerOpen);
    QCOMPARE(MessageBeepCount(), beeps + 1);
    QCOMPARE(TimerSettings().Working().Port, 0);
    QVERIFY(!r.TimerSet());
    QCOMPARE(script.Unexpected(), 0);

    // The key pads of model 19 open no serial port, and their timer still counts as set.
    const PortOutcome keyPads = link.ConfigurePorts(Timer(8, TimerModel::SRT1000));
    QVERIFY(keyPads.SummitModel);
    QVERIFY(!keyPads.TimerRefused);
    QVERIFY(r.TimerSet());
    QCOMPARE(script.Unexpected(), 0);
}

void TestTimerPorts::scoreboardPort() {
    PtyPair timer, board;
    QVERIFY(timer.ListAs(data, 3, "timer"));
    QVERIFY(board.ListAs(data, 4, "board"));
    Ports().Reload();
    PortChoices c = Timer(3, TimerModel::TIMY);
    c.SBPort = 4;
    c.SBBaud = 19200;
    c.SBEvenParity = true;
    c.SBDT = 10;
    const PortOutcome out = link.ConfigurePorts(c);
    QVERIFY(out.SBOpen);
    QCOMPARE(link.SBSerial.Port().baudRate(), 19200);
    QCOMPARE(link.SBSerial.Port().parity(), QSerialPort::EvenParity);
    QCOMPARE(TimerSettings().Working().SBPort, 4);
    QCOMPARE(TimerSettings().Working().SBBaud, 19200);
    QVERIFY(link.SBSerial.WriteText(QByteArray("12")));
    QCOMPARE(board.Receive(2), QByteArray("12"));

    // The same port as the timer: the scoreboard port is closed, the timer's stays.
    c.SBPort = 3;
    QVERIFY(!link.ConfigurePorts(c).SBOpen);
    QVERIFY(link.TimerSerial.Active());

    // A scoreboard port that is not there.
    DialogScript script;
    script.Answer(mrOk, "Serial Port 9 for Scoreboard cannot be found");
    c.SBPort = 9;
    QVERIFY(link.ConfigurePorts(c).SBRefused);
    QCOMPARE(TimerSettings().Working().SBPort, 0);
    QCOMPARE(script.Unexpected(), 0);
}

void TestTimerPorts::reopenQuestionAfterNo() {
    auto pty = std::make_unique<PtyPair>();
    QVERIFY(pty->ListAs(data, 3, "timer"));
    Ports().Reload();
    link.ConfigurePorts(Timer(3, TimerModel::TIMY));
    QVERIFY(link.TimerSerial.Active());
    DialogScript script;
    for (int i = 0; i < 20; ++i)
        link.CheckReopen(3, 0); // open: nothing asked
    QCOMPARE(script.Seen().size(), 0);

    // The port closes (the adapter is pulled while the window is hidden).
    pty->Unplug(data, "timer");
    QTRY_VERIFY_WITH_TIMEOUT(!link.TimerSerial.Active(), 3000);
    QVERIFY(!r.TimerSet());
    script.Answer(mrNo, "Serial Port for Timer (3) could not be opened.\r\rTry again?");
    for (int i = 0; i < 50; ++i)
        link.CheckReopen(3, 0);
    QCOMPARE(script.Seen().size(), 1); // asked once, not on every tick

    // Never while a port is being configured.
    link.SetConfiguring(true);
    for (int i = 0; i < 30; ++i)
        link.CheckReopen(3, 0);
    link.SetConfiguring(false);
    QCOMPARE(script.Seen().size(), 1);

    // The adapter comes back: asked again, and Yes opens it.
    PtyPair again;
    QVERIFY(again.ListAs(data, 3, "timer"));
    script.Answer(mrYes, "Serial Port for Timer (3) could not be opened.");
    for (int i = 0; i < 30 && !link.TimerSerial.Active(); ++i)
        link.CheckReopen(3, 0);
    QCOMPARE(script.Seen().size(), 2);
    QVERIFY(link.TimerSerial.Active());
    QVERIFY(r.TimerSet());
    QCOMPARE(script.Unexpected(), 0);
}

// The adapter is plugged in again while the question shows and the answer is No: the closed port is shown,
// and the question comes again now that the port is there; Yes opens it.
void TestTimerPorts::reopenQuestionAfterReplugDuringIt() {
    auto pty = std::make_unique<PtyPair>();
    QVERIFY(pty->ListAs(data, 3, "timer"));
    Ports().Reload();
    link.ConfigurePorts(Timer(3, TimerModel::TIMY));
    QVERIFY(link.TimerSerial.Active());
    QCOMPARE(link.TimerStatusText(), QString());
    pty->Unplug(data, "timer");
    QTRY_VERIFY_WITH_TIMEOUT(!link.TimerSerial.Active(), 3000);
    QCOMPARE(link.TimerStatusText(), QString("Timer: COM3 closed"));

    std::unique_ptr<PtyPair> again;
    QStringList asked;
    const DialogHandler previous = SetDialogHandler([&](const DialogRequest& request) {
        asked << request.text;
        if (asked.size() == 1) {
            // Plugged in while the question shows; the operator says No all the same.
            again = std::make_unique<PtyPair>();
            again->ListAs(data, 3, "timer");
            return DialogReply{mrNo, {}};
        }
        return DialogReply{mrYes, {}};
    });
    QSignalSpy shown(&link, &TimerConnection::TimerConnectionChanged);
    link.CheckReopen(3, 0);
    QCOMPARE(asked.size(), 1);
    QVERIFY(!link.TimerSerial.Active());
    QCOMPARE(link.TimerStatusText(), QString("Timer: COM3 closed"));
    QVERIFY(!shown.isEmpty());
    QVERIFY(!shown.last()[0].toBool());
    for (int i = 0; i < 30 && !link.TimerSerial.Active(); ++i)
        link.CheckReopen(3, 0);
    SetDialogHandler(previous);
    QCOMPARE(asked.size(), 2);
    QVERIFY(asked[1].contains("Try again?"));
    QVERIFY(link.TimerSerial.Active());
    QCOMPARE(link.TimerStatusText(), QString());
}

void TestTimerPorts::absentStoredPortIsKept() {
    DialogScript script;
    PortChoices c = Timer(7, TimerModel::TIMY);
    c.KeepAbsentTimerPort = true;
    TimerSettings().SetTimerModel(TimerModel::TIMY);
    const PortOutcome out = link.ConfigurePorts(c);
    QVERIFY(out.TimerAbsentKept);
    QVERIFY(!out.TimerRefused);
    QCOMPARE(TimerSettings().Working().Port, 7);
    QVERIFY(!r.TimerSet());
    for (int i = 0; i < 30; ++i)
        link.CheckReopen(7, 0);
    QCOMPARE(script.Seen().size(), 0);

    // Plugged in: the question comes, and the port opens.
    PtyPair pty;
    QVERIFY(pty.ListAs(data, 7, "late-adapter"));
    Ports().Reload();
    script.Answer(mrYes, "Serial Port for Timer (7) could not be opened.");
    for (int i = 0; i < 30 && !link.TimerSerial.Active(); ++i)
        link.CheckReopen(7, 0);
    QVERIFY(link.TimerSerial.Active());
    QVERIFY(r.TimerSet());
    QCOMPARE(script.Unexpected(), 0);
}

void TestTimerPorts::vanishingDeviceClosesAndIsReported() {
    auto pty = std::make_unique<PtyPair>();
    QVERIFY(pty->ListAs(data, 4, "timer"));
    Ports().Reload();
    link.ConfigurePorts(Timer(4, TimerModel::TIMY));
    QVERIFY(link.TimerSerial.Active());
    const QList<int> before = Ports().PresentPortNumbers();
    QVERIFY(before.contains(4));

    pty->Unplug(data, "timer");
    QTRY_VERIFY_WITH_TIMEOUT(!link.TimerSerial.Active(), 3000);
    // Closed, it costs nothing: half a second of events takes next to no processor time.
    const double cpu = CpuSeconds();
    QTest::qWait(500);
    QVERIFY2(CpuSeconds() - cpu < 0.2, "the closed port keeps the processor busy");

    // The device path the catalog names for 4 is gone, so 4 no longer counts as present.
    const PortWatchChanges changes = ComparePorts(before, Ports().PresentPortNumbers());
    QCOMPARE(changes.Removed, QList<int>{4});
    QVERIFY(changes.Added.isEmpty());
    QVERIFY(ComparePorts({1}, {1, 5}).Added == QList<int>{5});
}

void TestTimerPorts::printerTimerBox() {
    SimulatedPrinterTimerBox box;
    box.presentPorts = {5, 6};
    link.UseParser(std::make_unique<LineParser>());
    link.ConfigurePorts(Timer(5, TimerModel::PrinterTimerBox));
    QVERIFY(PTBConnected);
    QVERIFY(r.TimerSet());
    QVERIFY(!link.TimerSerial.Active());
    QCOMPARE(box.calls, QStringList({"Open 5", "EnableMessage -1"}));

    // The poll: the count to test, the count to learn n, then n messages, each a line for the parser.
    box.calls.clear();
    link.RenewParser();
    link.UseParser(std::make_unique<LineParser>());
    box.messages = {"1", QByteArray("2").leftJustified(39, ' ')};
    QVERIFY(link.PollBox());
    QCOMPARE(box.calls, QStringList({"GetMessageCount", "GetMessageCount", "GetMessage", "GetMessage"}));
    QVERIFY(link.RawDataText.startsWith("1\r\n2 "));
    QCOMPARE(link.RawDataText.size(), 3 + 32 + 2); // at most 32 characters of a message are used
    QCOMPARE(r.TimeSequence, 2);
    // The raw data shows a message as the box sent it.
    link.ClearRawData();
    box.messages = {"T-0042 +1/2"};
    QVERIFY(link.PollBox());
    QVERIFY(link.RawDataText.startsWith("T-0042 +1/2\r\n"));

    // A failing read is logged and ends the poll.
    DebugLogOn = true;
    box.messages = {"1", "2"};
    box.failGetMessage = true;
    QVERIFY(!link.PollBox());
    QVERIFY(DebugLog.contains("PTB_GetMessage failed."));
    box.failGetMessage = false;
    box.messages.clear();

    // A port change takes effect: the box is closed and opened on the new port.
    box.calls.clear();
    link.ConfigurePorts(Timer(6, TimerModel::PrinterTimerBox));
    QCOMPARE(box.calls, QStringList({"Close", "Open 6", "EnableMessage -1"}));
    QCOMPARE(PTBPort, 6);

    // "none" closes the box too.
    box.calls.clear();
    link.ConfigurePorts(Timer(0, TimerModel::PrinterTimerBox));
    QCOMPARE(box.calls, QStringList({"Close"}));
    QVERIFY(!PTBConnected);
    QCOMPARE(PTBHandle, 0);
    QVERIFY(!r.TimerSet());

    // Another model closes it as well.
    link.ConfigurePorts(Timer(5, TimerModel::PrinterTimerBox));
    QVERIFY(PTBConnected);
    box.calls.clear();
    DialogScript script;
    script.Answer(mrOk, "Serial Port 5 for Timer cannot be found"); // no serial device on 5
    link.ConfigurePorts(Timer(5, TimerModel::TIMY));
    QCOMPARE(box.calls.first(), QString("Close"));
    QVERIFY(!PTBConnected);

    // Lines to the box: 24 characters and a NUL.
    const PTBLine line = MakePTBLine(QStringLiteral("Bib 12  1:02.34 ÿ and more text"));
    QCOMPARE(QByteArray(line.Bytes.data()), QByteArray("Bib 12  1:02.34 \xff and mo"));
    QCOMPARE(MakePTBLine("ab").Bytes[23], ' ');
    QCOMPARE(MakePTBLine("ab").Bytes[24], '\0');
}

// The receive buffer is not emptied when the model changes: the next line end consumes what it holds.
void TestTimerPorts::parserKeepsItsBufferOnModelChange() {
    TimerSettings().SetTimerModel(TimerModel::S4);
    TimerSettings().SetMapping(ExternalTimers()[TimerModel::S4].Map);
    link.RenewParser();
    QList<TimerImpulse> impulses;
    for (const char c : QByteArray("0042 SZ  12:34:56.7"))
        link.Parser()->ProcessTimerChar(c, impulses);
    TimerSettings().SetTimerModel(TimerModel::S3);
    link.RenewParser();
    for (const char c : QByteArray("89\r"))
        link.Parser()->ProcessTimerChar(c, impulses);
    QCOMPARE(impulses.size(), 1);
    QCOMPARE(impulses[0].Channel, 1);
    QCOMPARE(impulses[0].TimeMs, 45296789);
}

// This build has no library for the box: that is said as it is, and the stored port is kept for a system
// that has one. A box that does not answer on its port is a port that cannot be found.
void TestTimerPorts::noBoxInThisBuild() {
    DialogScript script;
    script.Answer(mrOk, "The printer-timer box's library (model 16) is not available on this system");
    const PortOutcome out = link.ConfigurePorts(Timer(5, TimerModel::PrinterTimerBox));
    QVERIFY(!out.TimerRefused);
    QCOMPARE(int(TimerSettings().Working().Port), 5);
    QVERIFY(!PTBConnected);
    QCOMPARE(PTBHandle, 0);
    QVERIFY(!r.TimerSet());

    SimulatedPrinterTimerBox box;
    box.presentPorts = {6};
    script.Answer(mrOk, "Serial Port 5 for Timer cannot be found");
    link.ConfigurePorts(Timer(0, TimerModel::None));
    const PortOutcome absent = link.ConfigurePorts(Timer(5, TimerModel::PrinterTimerBox));
    QVERIFY(absent.TimerRefused);
    QCOMPARE(int(TimerSettings().Working().Port), 0);
    QCOMPARE(script.Pending(), 0);
    QCOMPARE(script.Unexpected(), 0);
}

QTEST_GUILESS_MAIN(TestTimerPorts)
#include "tst_timerports.moc"
