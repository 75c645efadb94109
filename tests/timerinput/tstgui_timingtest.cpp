// The timer set-up window in the running program: opened from the Timing menu, a model and a pty port chosen,
// the timer's bytes in the raw data and its impulses in the test grid, the settings back in "Defaults.xml";
// a stored port not plugged in at start-up; the lockout edits; the connection kinds; the port watch.

#include "mainwindow/IntermediatesPage.h"
#include "mainwindow/Main.h"
#include "mainwindow/Program.h"
#include "platform/NetSettings.h"
#include "platform/PortCatalog.h"
#include "platform/ShowModal.h"
#include "platform/StringGrid.h"
#include "race/Defaults.h"
#include "race/SetDataPath.h"
#include "support/DialogScript.h"
#include "support/Files.h"
#include "support/PtyPair.h"
#include "support/TestEnv.h"
#include "support/gui/ModalScript.h"
#include "support/gui/RunningProgram.h"
#include "support/gui/SetupWindowScript.h"
#include "timerinput/InputMapping.h"
#include "timerinput/LANTimer.h"
#include "timerinput/Recorder.h"
#include "timerinput/TimerConnection.h"
#include "timerinput/TimerHeartbeat.h"
#include "timerinput/TimerModels.h"
#include "timerinput/TimingTest.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTcpServer>
#include <QtTest>
#include <memory>

// Each test starts the whole program in an environment of its own. What has to last from one start
// to the next goes through Defaults.xml in DataFolder(). StartUp stops two of the window's timers,
// so a test ticks Timer1Timer and PortManagerTimerTimer itself. WhileSetupShown runs its function
// while the set-up window is open, and closing the window stores the working settings. Dialogs are
// answered from a script, which has to be filled before the step that raises them.
class TestTimingTestWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pickModelAndPortFromMainWindow();
    void absentPortAtStartUpIsKept();
    void networkTimerConnectsAtStartUp();
    void bothMappingButtonsEditTheSameCopy();
    void lockoutEdits_data();
    void lockoutEdits();
    void connectionKinds();
    void portWatch();
    void closedPortShownAfterNo();
    void timingLogPortRefused();
    void screenshot();

private:
    QString DataFolder() const { return env->Documents() + "/Tarnwick/Gondrel"; }
    void StartUp(DialogScript& script, bool firstStart = true);

    std::unique_ptr<TestEnv> env;
    RunningProgram program;
};

// Runs once before all tests. The texts compared here, such as 2.50, need a decimal point whatever
// the system's language.
void TestTimingTestWindow::initTestCase() {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestTimingTestWindow::init() {
    env = std::make_unique<TestEnv>();
    ResetNetSettings();
    // ListAs lists ports in this folder before the program starts, so it has to exist by then.
    QDir().mkpath(DataFolder());
}

void TestTimingTestWindow::cleanup() {
    // Stopped before the environment goes, because the program works with the folders in it.
    program.Stop();
    env.reset();
}

// Not for a start whose dialogs matter: the script is cleared at the end, and with it the record
// of what was shown, so such tests call program.Start themselves.
void TestTimingTestWindow::StartUp(DialogScript& script, bool firstStart) {
    program.Start(script, firstStart);
    QVERIFY(TimingTestForm);
    TimingTestForm->Timer1->stop();
    TimingTestForm->PortManagerTimer->stop();
    script.Clear();
}

void TestTimingTestWindow::pickModelAndPortFromMainWindow() {
    PtyPair timer;
    QVERIFY(timer.ListAs(DataFolder(), 3, "timer-adapter"));
    DialogScript script;
    StartUp(script);
    QVERIFY(MainForm->SetupTest1->isEnabled());
    QVERIFY(TimingTestForm->TimerPort->findText("3") >= 0);

    WhileSetupShown([&](TTimingTestForm& w) {
        QCOMPARE(w.windowTitle(), QString("Setup and Test Timing"));
        QCOMPARE(w.PageControl1->currentWidget(), w.TimerPage);
        QCOMPARE(w.TimesGrid->Cell(0, 0), QString("Seq #"));
        QCOMPARE(w.TimesGrid->Cell(4, 0), QString("System Time"));
        QCOMPARE(w.StartDelay->text(), QString("2.50"));
        // The model box waits for an open port.
        QVERIFY(!w.TimerType->isEnabled());
        ChooseItem(w.TimerPort, "3");
        QVERIFY(w.TimerType->isEnabled());
        QCOMPARE(TimerLink().TimerSerial.Port().baudRate(), 2400); // model "none"
        // With the port already open, choosing the model changes its speed from 2400 to 9600 baud.
        ChooseItem(w.TimerType, ExternalTimers()[TimerModel::TIMY].Name);
        QVERIFY(TimerLink().TimerSerial.Active());
        QCOMPARE(TimerLink().TimerSerial.Port().baudRate(), 9600);
        QCOMPARE(w.TimerBaudLabel->text(), QString("9600"));
        QVERIFY(w.TimerPortDeviceLabel->text().contains("timer-adapter"));
        QVERIFY(w.TIMY3GuideButton->isVisibleTo(&w));
        QVERIFY(w.MappingButton->isEnabled());
        QVERIFY(Recorder().TimerSet());

        // The timer's bytes reach the raw data, each piece appended.
        QVERIFY(timer.Send(" 0001 c0  10:00:01.234 00\r"));
        // The bytes may come in several pieces, so the test waits for the end of the text before
        // it compares the whole. A CR is shown as a new line, and the control byte 0x02, sent
        // next, as "(2)".
        QTRY_VERIFY_WITH_TIMEOUT(w.RawData->toPlainText().endsWith("00\n"), 3000);
        QCOMPARE(w.RawData->toPlainText(), QString(" 0001 c0  10:00:01.234 00\n"));
        QVERIFY(timer.Send("\x02"));
        QTRY_VERIFY_WITH_TIMEOUT(w.RawData->toPlainText().endsWith("(2)"), 3000);

        // The TIMY line's impulse: a row of the test grid.
        QTRY_COMPARE_WITH_TIMEOUT(w.TimesGrid->Cell(0, 1), QString("1"), 3000);
        QCOMPARE(w.TimesGrid->Cell(1, 1), QString("1 / 1"));
        QCOMPARE(w.TimesGrid->Cell(2, 1), QString("10:00:01.234"));
        QCOMPARE(w.TimesGrid->Cell(3, 1), QString("           /"));
        // Goes straight to the recorder, past the port: 36002000 ms is 10:00:02.000. The header,
        // the first impulse and this one make three rows, and the selection moves to the newest.
        Recorder().TimeFromChannel(2, 36002000, "", 0);
        QCOMPARE(w.TimesGrid->RowCount(), 3);
        QCOMPARE(w.TimesGrid->Row(), 2);
    });
    // Closed: the working copy is in the settings and in "Defaults.xml".
    QCOMPARE(Defaults.TimingData.Port, 3);
    QCOMPARE(Defaults.TimingData.Index, TimerModel::TIMY);
    // The model is stored by its number, so the file holds 15 and not the name TIMY.
    const QByteArray file = ReadBytes(DataFolder() + "/Defaults.xml");
    QVERIFY(file.contains("<Port>3</Port>"));
    QVERIFY(file.contains("<Index>15</Index>"));
    // The port stays open while the window is hidden.
    QVERIFY(TimerLink().TimerSerial.Active());
    QCOMPARE(script.Unexpected(), 0);
}

void TestTimingTestWindow::bothMappingButtonsEditTheSameCopy() {
    DialogScript script;
    StartUp(script);
    QPushButton* mainButton = MainForm->TabSheet1->MappingButton;
    QVERIFY(mainButton->isEnabled());
    ModalScript forms;
    // Run when the dialog opens during click(). Index 0 of the box stands for no choice, so the 3
    // set below has to survive the OK.
    forms.Then<TInputMappingForm>([](TInputMappingForm& f) {
        f.STCombo1Start->setCurrentIndex(0);
        f.OKButton->click();
    });
    TimerSettings().SetSpeedTrapStart(1, 3);
    mainButton->click();
    QCOMPARE(forms.Pending(), 0);
    // OK with no choice keeps the value, in the working copy and in the stored settings alike.
    QCOMPARE(TimerSettings().Working().STStart[1], 3);
    QCOMPARE(Defaults.TimingData.STStart[1], 3);
    // The set-up window's button: the same dialog on the same copy.
    forms.Then<TInputMappingForm>([](TInputMappingForm& f) {
        QCOMPARE(f.windowTitle(), QString("Input Mapping for none"));
        f.CancelButton->click();
    });
    TimingTestForm->MappingButtonClick();
    QCOMPARE(forms.Pending(), 0);
    QCOMPARE(forms.Shown, (QStringList{"InputMappingForm", "InputMappingForm"}));
}

void TestTimingTestWindow::networkTimerConnectsAtStartUp() {
    QTcpServer timer;
    QVERIFY(timer.listen(QHostAddress::LocalHost));
    {
        DialogScript script;
        StartUp(script);
        // The first run only prepares the file: the settings are filled in and saved and the
        // program is stopped, so that the second run has to read them back as after a real
        // restart.
        Defaults.TimingData.SerialLAN = 1;
        Defaults.TimingData.LANTimerIndex = 1;
        Defaults.TimingData.LANTimerIP = "127.0.0.1";
        Defaults.TimingData.LANTimerPort = timer.serverPort();
        QVERIFY(SaveDefaults());
        program.Stop();
    }
    // Stopping the program also ends its network connection, so one seen later belongs to the
    // second start.
    QCOMPARE(LANTimerClient().Status(), QString("Not Connected"));
    DialogScript script;
    program.Start(script, false);
    TimingTestForm->Timer1->stop();
    QVERIFY(TimingTestForm->TimerLANRadio->isChecked());
    // Started as if "Connect" had been clicked, without waiting for it.
    QVERIFY(LANTimerClient().Connecting() || LANTimerClient().Connected());
    QTRY_COMPARE_WITH_TIMEOUT(TimingTestForm->LANStatusLabel->text(), QString("Connected"), 3000);
    QTRY_VERIFY_WITH_TIMEOUT(timer.hasPendingConnections(), 3000);
    QVERIFY(TimingTestForm->LANUSBTimer->isActive());
}

void TestTimingTestWindow::absentPortAtStartUpIsKept() {
    {
        DialogScript script;
        StartUp(script);
        Defaults.TimingData.Port = 7;
        Defaults.TimingData.Index = TimerModel::TIMY;
        QVERIFY(SaveDefaults());
        program.Stop();
    }
    DialogScript script;
    // The message comes while the program starts, so its answer is queued before that.
    script.Answer(mrOk, "Serial Port 7\r\rSerial port for Timer not found.");
    program.Start(script, false);
    TimingTestForm->Timer1->stop();
    QCOMPARE(script.Unexpected(), 0);
    QCOMPARE(TimingTestForm->TimerPort->currentText(), QString("7"));
    QVERIFY(TimingTestForm->TimerPortDeviceLabel->text().contains("not present"));
    QCOMPARE(TimerSettings().Working().Port, 7);
    QVERIFY(!Recorder().TimerSet());
    QVERIFY(ReadBytes(DataFolder() + "/Defaults.xml").contains("<Port>7</Port>"));
    // No question while the adapter is away.
    script.Clear();
    // Timer1 is stopped, so its ticks are given by hand. Thirty are enough for the question to
    // come once the port is back, as the loop further down shows, so silence here means something.
    for (int i = 0; i < 30; ++i)
        TimingTestForm->Timer1Timer();
    QCOMPARE(script.Seen().size(), 0);
    // Opened and closed again, the window keeps the number.
    WhileSetupShown([](TTimingTestForm&) {});
    // Closing stores the working copy, so 7 has to stay in it though no port is open; falling back
    // to "none" would wipe out the user's choice.
    QVERIFY(ReadBytes(DataFolder() + "/Defaults.xml").contains("<Port>7</Port>"));

    // Plugged in: asked, and opened.
    PtyPair late;
    QVERIFY(late.ListAs(DataFolder(), 7, "late"));
    Ports().Reload();
    script.Answer(mrYes, "Serial Port for Timer (7) could not be opened.");
    // Ends as soon as the port is open; the limit of 30 keeps a failure from looping for ever.
    for (int i = 0; i < 30 && !TimerLink().TimerSerial.Active(); ++i)
        TimingTestForm->Timer1Timer();
    QVERIFY(TimerLink().TimerSerial.Active());
    QVERIFY(Recorder().TimerSet());
    QCOMPARE(script.Unexpected(), 0);
}

void TestTimingTestWindow::lockoutEdits_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("ms");
    QTest::addColumn<bool>("refused");
    QTest::newRow("0.05 refused") << "0.05"
                                  << "2.50" << 2500 << true;
    QTest::newRow("60 refused") << "60"
                                << "2.50" << 2500 << true;
    QTest::newRow("0.1 accepted") << "0.1"
                                  << "0.10" << 100 << false;
    QTest::newRow("59.9 accepted") << "59.9"
                                   << "59.90" << 59900 << false;
    QTest::newRow("3 accepted") << "3"
                                << "3.00" << 3000 << false;
}

void TestTimingTestWindow::lockoutEdits() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, ms);
    QFETCH(bool, refused);
    DialogScript script;
    StartUp(script);
    if (refused)
        script.Answer(mrOk, "Must be withing the range 0.1 to 59.9 seconds");
    // setText does not make the field lose the focus, so the exit handler, which checks and stores
    // the value, is called by hand.
    TimingTestForm->FinishDelay->setText(typed);
    TimingTestForm->FinishDelayExit();
    QCOMPARE(TimingTestForm->FinishDelay->text(), shown);
    // Index 2 is the finish and index 1 the start: the start's delay must keep its 2500 ms.
    QCOMPARE(TimerSettings().Working().Delay[1][2], ms);
    QCOMPARE(TimerSettings().Working().Delay[1][1], 2500);
    QCOMPARE(script.Unexpected(), 0);
    // Letters cannot be typed.
    QTest::keyClicks(TimingTestForm->StartDelay, "a1");
    // Typed keys pass through the field's input check, which setText skips, so the letter was sent
    // as a key press.
    QVERIFY(!TimingTestForm->StartDelay->text().contains('a'));
}

void TestTimingTestWindow::connectionKinds() {
    PtyPair timer;
    QVERIFY(timer.ListAs(DataFolder(), 3, "timer"));
    DialogScript script;
    StartUp(script);
    WhileSetupShown([&](TTimingTestForm& w) {
        ChooseItem(w.TimerPort, "3");
        ChooseItem(w.TimerType, ExternalTimers()[TimerModel::CP520].Name);
        QVERIFY(TimerLink().TimerSerial.Active());
        QCOMPARE(w.PTBOptionsButton->text(), QString("605/520/705 &Options"));
        QVERIFY(w.PTBOptionsButton->isEnabled());
        // Unlike setChecked, click() emits clicked, so the handler runs by itself. Leaving the
        // serial kind closes the port and sets its box to "none".
        w.TimerUSBRadio->click();
        QVERIFY(w.TimerUSBPanel->isVisibleTo(&w));
        QVERIFY(!w.TimerSerialPanel->isVisibleTo(&w));
        QCOMPARE(w.TimerPort->currentText(), QString("none"));
        QVERIFY(!TimerLink().TimerSerial.Active());
        // SerialLAN is 0 for a serial timer, 1 for a network timer and 2 for USB.
        QCOMPARE(TimerSettings().Working().SerialLAN, 2);
        ChooseItem(w.USBTimerType, "ALGE Timy");
        QCOMPARE(TimerSettings().Working().USBTimerIndex, 1);
        QCOMPARE(TimerSettings().Working().Map[2][5], 4); // the USB model's mapping set B
        QVERIFY(Recorder().TimerSet());
        QVERIFY(w.TIMY3GuideButton->isVisibleTo(&w));
        w.TimerSerialRadio->click();
        // Back on the serial kind, the serial model's mapping comes back.
        QCOMPARE(TimerSettings().Working().Map[2][5], 0);
        // Coming back does not open the earlier port again: it stays at "none" until it is chosen
        // anew.
        QCOMPARE(w.TimerPort->currentText(), QString("none"));
        QCOMPARE(TimerSettings().Working().SerialLAN, 0);
        QCOMPARE(TimerSettings().Working().Port, 0);
    });
    // Keys do not change the port and model boxes.
    const QString before = TimingTestForm->TimerType->currentText();
    // In a plain combo box Down would select the next entry and End the last one.
    QTest::keyClick(TimingTestForm->TimerType, Qt::Key_Down);
    QTest::keyClick(TimingTestForm->TimerType, Qt::Key_End);
    QCOMPARE(TimingTestForm->TimerType->currentText(), before);
    // The tick goes on while the window is hidden; the installed ticks (the scoreboard output's) follow it.
    auto ticked = std::make_shared<int>(0);
    // The tick stays installed after this function has returned, so it holds the counter by a
    // shared pointer; a reference to a local variable would dangle.
    TimingTestForm->InstallTick([ticked](qint64) { ++*ticked; });
    TimingTestForm->Timer1Timer();
    QCOMPARE(*ticked, 1);
    // Shown again with the CP 520 on its port: DC1 goes to the timer.
    WhileSetupShown([&](TTimingTestForm& w) { ChooseItem(w.TimerPort, "3"); });
    // The showing before this one only chose the port; this one finds it open from the start.
    WhileSetupShown([&](TTimingTestForm&) {});
    QCOMPARE(timer.Receive(1), QByteArray("\x11"));
    QCOMPARE(script.Unexpected(), 0);
}

void TestTimingTestWindow::portWatch() {
    auto timer = std::make_unique<PtyPair>();
    QVERIFY(timer->ListAs(DataFolder(), 3, "timer"));
    PtyPair other; // made now, so that it does not take the vanished device's name
    DialogScript script;
    StartUp(script);
    WhileSetupShown([&](TTimingTestForm& w) {
        ChooseItem(w.TimerPort, "3");
        ChooseItem(w.TimerType, ExternalTimers()[TimerModel::TIMY].Name);
        QVERIFY(TimerLink().TimerSerial.Active());
        w.PortManagerTimerTimer();
        QCOMPARE(script.Seen().size(), 0);

        timer->Unplug(DataFolder(), "timer");
        // The link finds out by itself that the device is gone, before the port watch has ticked;
        // the watch then gives the message and takes the port out of the box.
        QTRY_VERIFY_WITH_TIMEOUT(!TimerLink().TimerSerial.Active(), 3000);
        script.Answer(mrOk, "Serial port 3 has been removed!");
        w.PortManagerTimerTimer();
        QCOMPARE(w.TimerPort->currentText(), QString("none"));
        QCOMPARE(w.TimerPort->findText("3"), -1);
        QCOMPARE(TimerSettings().Working().Port, 0);

        // A line added to SerialPorts.ini while the program runs is read by the watch itself.
        QVERIFY(other.ListAs(DataFolder(), 4, "other"));
        script.Answer(mrOk, "Serial port 4 has been added!");
        w.PortManagerTimerTimer();
        // A new port has to appear in all three port boxes, not just in the timer's.
        QVERIFY(w.TimerPort->findText("4") >= 0);
        QVERIFY(w.SBPort->findText("4") >= 0);
        QVERIFY(w.CustomSBPortCombo->findText("4") >= 0);
        // Nothing changed since: nothing said.
        w.PortManagerTimerTimer();
    });
    QCOMPARE(script.Pending(), 0);
    QCOMPARE(script.Unexpected(), 0);
}

// The timer's adapter is pulled and plugged in again while the window is hidden, and the operator says No to
// the question: the set-up window then shows the port closed, not as if it were connected.
void TestTimingTestWindow::closedPortShownAfterNo() {
    auto timer = std::make_unique<PtyPair>();
    QVERIFY(timer->ListAs(DataFolder(), 3, "timer"));
    DialogScript script;
    StartUp(script);
    WhileSetupShown([&](TTimingTestForm& w) {
        ChooseItem(w.TimerPort, "3");
        ChooseItem(w.TimerType, ExternalTimers()[TimerModel::TIMY].Name);
        QVERIFY(TimerLink().TimerSerial.Active());
        QVERIFY(!w.TimerPortDeviceLabel->text().contains("closed"));
    });
    timer->Unplug(DataFolder(), "timer");
    QTRY_VERIFY_WITH_TIMEOUT(!TimerLink().TimerSerial.Active(), 3000);
    PtyPair again;
    // A new pair under the old number 3: the adapter is back, but the port stays closed until the
    // operator agrees to open it.
    QVERIFY(again.ListAs(DataFolder(), 3, "timer"));
    script.Answer(mrNo, "Serial Port for Timer (3) could not be opened.");
    // Called directly because the window's own tick is stopped. The loop ends at the first
    // question, and the next check makes sure that there was exactly one.
    for (int i = 0; i < 30 && script.Seen().isEmpty(); ++i)
        TimerLink().CheckReopen(3, 0);
    QCOMPARE(script.Seen().size(), 1);
    QVERIFY(!TimerLink().TimerSerial.Active());
    QCOMPARE(TimerLink().TimerStatusText(), QString("Timer: COM3 closed"));
    WhileSetupShown([&](TTimingTestForm& w) {
        // The number stays chosen although the port is closed, so the label beside it is what has
        // to tell the state.
        QCOMPARE(w.TimerPort->currentText(), QString("3"));
        QVERIFY2(w.TimerPortDeviceLabel->text().startsWith("COM3  closed"), qPrintable(w.TimerPortDeviceLabel->text()));
    });
    QCOMPARE(script.Unexpected(), 0);
}

void TestTimingTestWindow::timingLogPortRefused() {
    PtyPair board;
    QVERIFY(board.ListAs(DataFolder(), 4, "board"));
    DialogScript script;
    StartUp(script);
    // Port 4 is given to the log while the window is closed; the clash has to be found at the
    // moment the port is chosen for the other output.
    Defaults.SerialPortForLog = 4;
    WhileSetupShown([&](TTimingTestForm& w) {
        script.Answer(mrOk, "Sorry, that serial port is already\rassigned to the Timing Log output");
        ChooseItem(w.SBPort, "4");
        // The refused choice is taken back in the box, and the port was not opened.
        QCOMPARE(w.SBPort->currentText(), QString("none"));
        QVERIFY(!TimerLink().SBSerial.Active());
    });
    QCOMPARE(script.Unexpected(), 0);
}

// A picture of the window for the documentation, written when GONDREL_SCREENSHOTS names a folder.
void TestTimingTestWindow::screenshot() {
    const QString folder = qEnvironmentVariable("GONDREL_SCREENSHOTS");
    if (folder.isEmpty())
        QSKIP("GONDREL_SCREENSHOTS not set");
    PtyPair timer;
    QVERIFY(timer.ListAs(DataFolder(), 3, "usb-Timer_Adapter-if00"));
    DialogScript script;
    StartUp(script);
    WhileSetupShown([&](TTimingTestForm& w) {
        ChooseItem(w.TimerPort, "3");
        ChooseItem(w.TimerType, ExternalTimers()[TimerModel::TIMY].Name);
        // Two whole lines, whose CRs become the two line ends that the next step waits for.
        QVERIFY(timer.Send(" 0001 c0  10:00:01.234 00\r 0001 c1  10:00:58.871 00\r"));
        QTRY_VERIFY_WITH_TIMEOUT(w.RawData->toPlainText().count('\n') == 2, 3000);
        // Three more impulses go straight to the recorder, at 10:00:01.234, 10:00:58.871 and
        // 10:00:59.500, so that the grid in the picture has several rows.
        Recorder().TimeFromChannel(1, 36001234, "", 0);
        Recorder().TimeFromChannel(2, 36058871, "", 0);
        Recorder().TimeFromChannel(2, 36059500, "", 0);
        // Lets pending events, such as layout and scrolling, finish before the picture is taken.
        QTest::qWait(200);
        QVERIFY(w.grab().save(folder + "/timing-setup.png"));
    });
}

QTEST_MAIN(TestTimingTestWindow)
#include "tstgui_timingtest.moc"
