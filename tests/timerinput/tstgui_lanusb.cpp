// The set-up window with a network timer on a loopback server and the USB timer through a simulated control:
// connecting without blocking, lines read on the one-second tick, a dropped connection, the address entry;
// the USB window's device list, its automatic re-open, the timer's lines and its own messages, its console;
// the quick-start guide's links.

#include "platform/NetSettings.h"
#include "platform/WebPage.h"
#include "race/Defaults.h"
#include "race/SetDataPath.h"
#include "support/DialogScript.h"
#include "support/SimulatedTimyUSB.h"
#include "support/TestEnv.h"
#include "support/TimerSimulator.h"
#include "support/gui/ModalScript.h"
#include "timerinput/LANTimer.h"
#include "timerinput/Recorder.h"
#include "timerinput/TimeQueue.h"
#include "timerinput/TimerConnection.h"
#include "timerinput/TimingTest.h"
#include "timerinput/Timy3Guide.h"
#include "timerinput/USBTimy.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtTest>

namespace {
// Picks an entry as a user would: Qt emits activated only for a user's own choice, not for
// setCurrentIndex, so the signal is sent by hand once the index is set.
void Choose(QComboBox* box, int index) {
    box->setCurrentIndex(index);
    emit box->activated(index);
}

// Reads every whole line as an impulse on channel 1, a second apart, and keeps the lines it was given.
class LineRecorder final : public TimerByteParser {
public:
    // Only a reference is kept, because the parser is handed away in a unique_ptr; the list
    // belongs to the test object and has to outlive the parser.
    explicit LineRecorder(QList<QByteArray>& lines) : lines(lines) {}
    void ProcessTimerChar(char, QList<TimerImpulse>&) override {}
    void ProcessLine(const QByteArray& line, QList<TimerImpulse>& impulses) override {
        lines << line;
        TimerImpulse impulse;
        impulse.Channel = 1;
        // The line is appended first, so the count starts at 1: the first line gives 36001000 ms,
        // shown as 10:00:01.000, the second 36002000 ms, shown as 10:00:02.000.
        impulse.TimeMs = 36000000 + 1000 * int(lines.size());
        impulses << impulse;
    }

private:
    QList<QByteArray>& lines;
};
} // namespace

// Qt Test runs init before and cleanup after each test function, and around each row of one with a
// _data partner. A test makes the windows, chooses a kind of timer and sends lines from the far
// side. Network lines wait for a tick, which the test gives by calling LANUSBTimerTimer; USB lines
// arrive by signal.
class TestLANUSB : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void networkLinesOnTheTick();
    void networkModelsEndToEnd_data();
    void networkModelsEndToEnd();
    void usbLineEndToEnd();
    void changeIP_data();
    void changeIP();
    void usbDeviceListAndReopen();
    void usbLines();
    void usbConsole();
    void usbWithoutControl();
    void guideLinks();

private:
    void MakeWindows();
    void ChooseUSB();
    std::unique_ptr<TestEnv> env;
    // Stands in for the USB driver. It has to exist when MakeWindows builds the USB window:
    // usbWithoutControl resets it first and gets no control.
    std::unique_ptr<SimulatedTimyUSBMaker> usb;
    QList<QByteArray> parsedLines;
};

// The settings, recorder, timer link, network client and time queue are program-wide and outlive a
// test; rows or a connection left by the one before would spoil the counts.
void TestLANUSB::init() {
    env = std::make_unique<TestEnv>();
    DefaultFolder = env->MakeFolder("data");
    InitDefaults(Defaults);
    ResetNetSettings();
    ResetRecorder();
    ResetTimerLink();
    ResetLANTimerClient();
    TimeQueueClear();
    parsedLines.clear();
    usb = std::make_unique<SimulatedTimyUSBMaker>();
}

// The windows are deleted first, while the client, link and simulated control they work with still
// exist.
void TestLANUSB::cleanup() {
    delete USBTimyForm;
    delete TimingTestForm;
    ResetLANTimerClient();
    ResetTimerLink();
    usb.reset();
    env.reset();
}

// Timer1 and PortManagerTimer are stopped so that they cannot fire while a test waits in the event
// loop. LANUSBTimer is left alone, as networkLinesOnTheTick checks what starts it.
void TestLANUSB::MakeWindows() {
    TimingTestForm = new TTimingTestForm;
    USBTimyForm = new TUSBTimyForm;
    TimingTestForm->Timer1->stop();
    TimingTestForm->PortManagerTimer->stop();
}

void TestLANUSB::networkLinesOnTheTick() {
    QTcpServer timer;
    QVERIFY(timer.listen(QHostAddress::LocalHost));
    MakeWindows();
    TTimingTestForm& w = *TimingTestForm;
    w.TimerLANRadio->setChecked(true);
    // setChecked does not emit clicked, so the handler is called by hand; ChooseUSB calls the same
    // one.
    w.TimerSerialRadioClick();
    QVERIFY(!w.LANUSBTimer->isActive()); // no network model yet
    Choose(w.LANTimerType, 1);
    QCOMPARE(w.LANTimerIP->text(), QString("192.168.1.50"));
    QCOMPARE(TimerSettings().Working().LANTimerPort, 7000);
    QVERIFY(w.LANInfoButton->isVisibleTo(&w));
    QVERIFY(w.LANUSBTimer->isActive());
    w.LANUSBTimer->stop(); // the test ticks it
    TimerSettings().SetLANTimer(TimerSettings().Working().LANTimerIndex, "127.0.0.1", timer.serverPort());

    w.LANConnectButton->click();
    QCOMPARE(w.LANStatusLabel->text(), QString("Connecting..."));
    QTRY_COMPARE_WITH_TIMEOUT(w.LANStatusLabel->text(), QString("Connected"), 3000);
    QTRY_VERIFY_WITH_TIMEOUT(timer.hasPendingConnections(), 3000);
    // The socket is a child of the server. Declared after it, this pointer deletes the socket
    // first, so the server does not delete it a second time.
    std::unique_ptr<QTcpSocket> far(timer.nextPendingConnection());
    TimerLink().UseParser(std::make_unique<LineRecorder>(parsedLines));

    far->write("TN 0012 M1   10:00:01.2340\r\n\nsecond\nthird, not yet ended");
    far->flush();
    // Gives the bytes time to arrive; without it an empty list would prove nothing.
    QTest::qWait(100);
    // Nothing is read between ticks.
    QVERIFY(parsedLines.isEmpty());
    QCOMPARE(w.RawData->toPlainText(), QString());
    w.LANUSBTimerTimer();
    // Lines are cut at the LF: the parser still gets the CR of the first one, but no empty line
    // and nothing of the unfinished tail. The raw data leaves out the CR too.
    QCOMPARE(parsedLines, (QList<QByteArray>{"TN 0012 M1   10:00:01.2340\r", "second"}));
    QCOMPARE(w.RawData->toPlainText(), QString("TN 0012 M1   10:00:01.2340\nsecond\n"));
    QCOMPARE(Recorder().TestRows().size(), 2);
    QCOMPARE(Recorder().TestRows()[1][TestCol::FromTimer], QString("10:00:02.000"));

    // The timer drops the connection: the status shows it, and whoever follows the client is told.
    QSignalSpy lost(&LANTimerClient(), &LANTimerConnection::ConnectionLost);
    far->close();
    QTRY_COMPARE_WITH_TIMEOUT(w.LANStatusLabel->text(), QString("Not Connected"), 3000);
    QCOMPARE(lost.size(), 1);
    // The third line never got its LF, so a tick after the loss must not hand it on: the count
    // stays at 2.
    w.LANUSBTimerTimer();
    QCOMPARE(parsedLines.size(), 2);
}

// The model is both the entry chosen in LANTimerType and the number given to the simulator. Times
// are in milliseconds: 36001234 is 10 hours (36000000) plus 1.234 s, and 61230 is one minute plus
// 1.230 s.
void TestLANUSB::networkModelsEndToEnd_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("inputs");
    QTest::addColumn<QString>("fromTimer");
    const TimerSimulator cp540(TimerSimulator::Network, 1);
    QTest::newRow("CP 540, channel 2") << 1 << cp540.Line(2, 36001234, "12") << "2 / 2"
                                       << "10:00:01.234";
    QTest::newRow("CP 540, leading LF") << 1 << "\n" + cp540.Line(1, 36001234, "12") << "1 / 1"
                                        << "10:00:01.234";
    QTest::newRow("CP 540 net times") << 2 << TimerSimulator(TimerSimulator::Network, 2).NetTimeLine(7, 61230) << "E7"
                                      << "1:01.230";
    QTest::newRow("RTPro, channel 1") << 3 << TimerSimulator(TimerSimulator::Network, 3).Line(1, 36001234, "5")
                                      << "1 / 1"
                                      << "10:00:01.234";
}

void TestLANUSB::networkModelsEndToEnd() {
    QFETCH(int, model);
    QFETCH(QByteArray, line);
    QFETCH(QString, inputs);
    QFETCH(QString, fromTimer);
    LoopbackTimerServer timer;
    QVERIFY(timer.Listen());
    MakeWindows();
    TTimingTestForm& w = *TimingTestForm;
    w.TimerLANRadio->setChecked(true);
    w.TimerSerialRadioClick();
    Choose(w.LANTimerType, model);
    w.LANUSBTimer->stop();
    TimerSettings().SetLANTimer(TimerSettings().Working().LANTimerIndex, "127.0.0.1", timer.Port());
    w.LANConnectButton->click();
    QVERIFY(timer.WaitForClient());
    QTRY_COMPARE_WITH_TIMEOUT(w.LANStatusLabel->text(), QString("Connected"), 3000);
    QVERIFY(timer.Send(line));
    // Each retry evaluates the whole comma expression: it ticks first, which reads what has
    // arrived, then looks at the Seq cell. Row 0 can be read before any impulse; the first impulse
    // fills that empty row, so the size is 1 afterwards.
    QTRY_VERIFY_WITH_TIMEOUT((w.LANUSBTimerTimer(), !Recorder().TestRows()[0][TestCol::Seq].isEmpty()), 3000);
    QCOMPARE(Recorder().TestRows().size(), 1);
    QCOMPARE(Recorder().TestRows()[0][TestCol::Input], inputs);
    QCOMPARE(Recorder().TestRows()[0][TestCol::FromTimer], fromTimer);
}

void TestLANUSB::usbLineEndToEnd() {
    usb->devicesAtStart = 1;
    MakeWindows();
    ChooseUSB();
    const QByteArray line = TimerSimulator(TimerSimulator::USB, 1).Line(2, 36001234);
    // Neither socket nor tick lies in this path: the handler has run when emit returns, so the row
    // can be checked at once.
    emit usb->Control()->OnUSBInput(QString::fromLatin1(line));
    QCOMPARE(Recorder().TestRows()[0][TestCol::Input], QString("2 / 2"));
    QCOMPARE(Recorder().TestRows()[0][TestCol::FromTimer], QString("10:00:01.234"));
    // A line too short for the rule gives nothing.
    emit usb->Control()->OnUSBInput(QString::fromLatin1(line.right(19)));
    QCOMPARE(Recorder().TestRows().size(), 1);
}

void TestLANUSB::changeIP_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("message");
    QTest::newRow("accepted, trimmed") << " 10.0.0.7 "
                                       << "10.0.0.7"
                                       << "";
    QTest::newRow("first number 999") << "999.0.0.7"
                                      << "999.0.0.7"
                                      << "";
    // The third part is a capital letter O, not a zero. A refused entry leaves the address that
    // the model choice had filled in.
    QTest::newRow("letter") << "10.0.O.7"
                            << "192.168.1.50"
                            << "Invalid characters in IP!";
    QTest::newRow("two points") << "10.0.7"
                                << "192.168.1.50"
                                << "Invalid format for IP!";
}

void TestLANUSB::changeIP() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, message);
    MakeWindows();
    TTimingTestForm& w = *TimingTestForm;
    w.TimerLANRadio->setChecked(true);
    w.TimerSerialRadioClick();
    Choose(w.LANTimerType, 1);
    DialogScript script;
    // The answers are queued before the click, because the dialogs are modal and come up while
    // click() is still running. A refused entry brings a second dialog, so it needs a second
    // answer.
    script.AnswerText(typed, "Enter IP Address of Timer");
    if (!message.isEmpty())
        script.Answer(mrOk, message);
    w.ChangeIPButton->click();
    QCOMPARE(script.Pending(), 0);
    QCOMPARE(w.LANTimerIP->text(), shown);
    QCOMPARE(TimerSettings().Working().LANTimerIP, shown);
}

void TestLANUSB::ChooseUSB() {
    TTimingTestForm& w = *TimingTestForm;
    w.TimerUSBRadio->setChecked(true);
    w.TimerSerialRadioClick();
    Choose(w.USBTimerType, 1);
    w.LANUSBTimer->stop(); // the test ticks it
}

void TestLANUSB::usbDeviceListAndReopen() {
    MakeWindows();
    SimulatedTimyUSB* control = usb->Control();
    QVERIFY(control);
    TUSBTimyForm& u = *USBTimyForm;
    QCOMPARE(u.windowTitle(), QString("USB Timy Control - courtesy of ALGE"));
    QVERIFY(u.Messages->toPlainText().contains("Init done"));
    QCOMPARE(u.ComboBox1->count(), 0);
    QVERIFY(!u.Open->isEnabled());
    ChooseUSB();
    TTimingTestForm& w = *TimingTestForm;
    QVERIFY(w.USBTimyStatusLabel->isVisibleTo(&w));
    QVERIFY(w.USBTimyControl->isVisibleTo(&w));
    QVERIFY(w.TIMY3GuideButton->isVisibleTo(&w));
    QCOMPARE(w.USBTimyStatusLabel->text(), QString("ALGE Timy Status : not connected"));
    // No device listed: nothing to re-open.
    w.LANUSBTimerTimer();
    QVERIFY(!control->calls.contains("open 0"));

    control->Plug();
    QVERIFY(u.Messages->toPlainText().contains("OnPnPConnect"));
    QCOMPARE(u.ComboBox1->currentText(), QString("Timy1"));
    QVERIFY(u.Open->isEnabled());
    // Plugging in only listed the device and enabled Open; it is the tick that opens it, without a
    // click.
    w.LANUSBTimerTimer();
    QVERIFY(control->connected);
    QCOMPARE(w.USBTimyStatusLabel->text(), QString("ALGE Timy Status : connected"));
    QVERIFY(u.Messages->toPlainText().contains("ALGEUSB Version: 2.1"));
    QVERIFY(u.Messages->toPlainText().contains("Driver Version: 4.0 Build:17 Flags:0"));
    QVERIFY(!u.Open->isEnabled());
    QVERIFY(u.Close->isEnabled());

    // Pulled out and plugged in again: opened again on the next tick.
    control->Unplug();
    QCOMPARE(w.USBTimyStatusLabel->text(), QString("ALGE Timy Status : not connected"));
    control->Plug();
    w.LANUSBTimerTimer();
    QVERIFY(control->connected);

    // Closed by the user: no automatic re-open until the timer is switched on again.
    w.LANUSBTimer->start();
    u.Close->click();
    QVERIFY(u.Messages->toPlainText().contains("Close done"));
    // The timer was started again just before the click, so finding it stopped shows that Close
    // did it and not ChooseUSB.
    QVERIFY(!w.LANUSBTimer->isActive());
}

void TestLANUSB::usbLines() {
    usb->devicesAtStart = 1;
    MakeWindows();
    ChooseUSB();
    TimerLink().UseParser(std::make_unique<LineRecorder>(parsedLines));
    SimulatedTimyUSB* control = usb->Control();
    TUSBTimyForm& u = *USBTimyForm;
    emit control->OnUSBInput("TIMY: V 2.1");
    QVERIFY(parsedLines.isEmpty());
    QCOMPARE(u.USBInput->toPlainText(), QString("TIMY: V 2.1"));
    // Any other line is a timer line, a status line of the timer too.
    emit control->OnUSBInput(" 0001 c0  10:00:01.2340000");
    emit control->OnUSBInput("Timy status");
    QCOMPARE(parsedLines, (QList<QByteArray>{" 0001 c0  10:00:01.2340000", "Timy status"}));
    // "Timy status" in mixed case was parsed while "TIMY: V 2.1" in capitals was not; one impulse
    // for each parsed line makes two rows.
    QCOMPARE(Recorder().TestRows().size(), 2);

    for (int n = 4; n <= 35; ++n)
        emit control->OnUSBInput(QStringLiteral("TIMY line %1").arg(n));
    const QStringList shown = u.USBInput->toPlainText().split('\n');
    QCOMPARE(shown.size(), 30);
    QCOMPARE(shown.first(), QString("TIMY line 6"));
    QCOMPARE(shown.last(), QString("TIMY line 35"));

    // The signal carries no data; the handler has to fetch the bytes from the control, so they are
    // put there first.
    control->rawChunk = "raw bytes";
    emit control->OnUSBInputRaw();
    QCOMPARE(u.RawChunk->toPlainText(), QString("raw bytes"));
    emit control->OnError(7, "device error");
    QCOMPARE(u.ErrorMemo->toPlainText(), QString("device error"));
}

void TestLANUSB::usbConsole() {
    usb->devicesAtStart = 1;
    MakeWindows();
    SimulatedTimyUSB* control = usb->Control();
    TUSBTimyForm& u = *USBTimyForm;
    // Not connected: commands are not sent.
    u.SendCommandClick();
    QVERIFY(!control->calls.join(',').contains("send"));
    u.Open->click();
    QVERIFY(control->connected);
    u.WithCR->setChecked(true);
    u.SendCommand->click();
    // The test types no command: NSF? is what the field already holds. The CR added by the check
    // box appears in the log as a backslash and an r, not as the control character.
    QCOMPARE(control->calls.last(), QString("send NSF?\\r"));
    u.TimyLog->click();
    QCOMPARE(u.TimyLog->text(), QString("Timy Log OFF"));
    u.TimyLog->click();
    QCOMPARE(control->calls.mid(control->calls.size() - 2), (QStringList{"log off", "log on"}));

    u.FlashFileEdit->setText(env->Home() + "/missing.bin");
    u.Flash->click();
    QVERIFY(u.Messages->toPlainText().endsWith("Flash File not found!"));
    QVERIFY(u.Flash->isEnabled() && u.Close->isEnabled() && u.SendCommand->isEnabled());

    // A total of 0 gives no percentage, so the bar appears without a value, which QProgressBar
    // reports as its minimum less one, here -1. Next, 50 of 200 gives 50 * 100 / 200 = 25.
    emit control->OnProgress(10, 0);
    QVERIFY(u.ProgressBar1->isVisibleTo(&u));
    QCOMPARE(u.ProgressBar1->value(), -1);
    emit control->OnProgress(50, 200);
    QCOMPARE(u.ProgressBar1->value(), 25);
    emit control->OnUpdateCompleted();
    QVERIFY(!u.ProgressBar1->isVisibleTo(&u));
}

void TestLANUSB::usbWithoutControl() {
    usb.reset(); // the build's own: no USB control on this system
    MakeWindows();
    TUSBTimyForm& u = *USBTimyForm;
    QVERIFY(!u.TimyUSB());
    QCOMPARE(u.Messages->toPlainText(), USBControlNotAvailableText());
    QVERIFY(USBControlNotAvailableText().contains("serial models 15 and 21"));
    QVERIFY(!u.Open->isEnabled());
    // The handlers are called directly, since click() does nothing on a disabled button; with no
    // control both have to return without using it.
    u.OpenClick();
    u.FlashClick();
    QVERIFY(u.Messages->toPlainText().endsWith("No device open!"));
    // The driver link says the same.
    DialogScript script;
    script.Answer(mrOk, USBControlNotAvailableText());
    emit u.Label8->linkActivated("#");
    QCOMPARE(script.Pending(), 0);
}

void TestLANUSB::guideLinks() {
    QStringList opened;
    // Notes the address instead of opening a browser, and returns true as if the page had opened.
    // It refers to the local list, so the previous handler is put back at the end.
    const WebPageHandler previous = SetWebPageHandler([&](const QString& url) {
        opened << url;
        return true;
    });
    // One base address ends in a slash and the other does not; both must be joined to their path
    // with a single slash.
    Net().MakerBaseUrl = "https://maker.invalid/";
    Net().TimerMakerBaseUrl = "https://timer.invalid";
    TTIMY3GuideForm guide;
    QCOMPARE(guide.Page1->currentIndex(), 0);
    QCOMPARE(guide.Page1->count(), 9);
    DialogScript script;
    script.Answer(mrOk, USBControlNotAvailableText()).Answer(mrOk, USBControlNotAvailableText());
    emit guide.Label8->linkActivated("#");
    emit guide.Label18->linkActivated("#");
    QCOMPARE(script.Pending(), 0);
    emit guide.Label7->linkActivated("#");
    guide.FAQClick();
    guide.ResellerClick(); // no address set: nothing opens
    QCOMPARE(opened, (QStringList{"https://maker.invalid/hardware/TIMY3_quickstart_guide_with_Windows_7-23.pdf",
                                  "https://timer.invalid/en/service-and-contact/faq"}));
    SetWebPageHandler(previous);
}

// Creates the QApplication that widgets need and runs the slots. The moc file is included below
// because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_MAIN(TestLANUSB)
#include "tstgui_lanusb.moc"
