// The Custom Scoreboard page of the timer set-up window in the running program: the port choice with its
// refusals, the templates into the working settings, the test buttons on a pty, the UDP box, the leader board's
// timer and the explanation window.

#include "displays/CustomScoreboard.h"
#include "displays/CustomScoreboardInstall.h"
#include "mainwindow/Main.h"
#include "platform/NetSettings.h"
#include "platform/ShowModal.h"
#include "race/Defaults.h"
#include "race/GeneralLib.h"
#include "support/DialogScript.h"
#include "support/PtyPair.h"
#include "support/TestEnv.h"
#include "support/gui/RunningProgram.h"
#include "support/gui/SetupWindowScript.h"
#include "timerinput/TimingTest.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

class TestCustomScoreboardPage : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void PageSendsAndRefuses();

private:
    QString DataFolder() const { return env->Documents() + "/Tarnwick/Gondrel"; }
    std::unique_ptr<TestEnv> env;
    RunningProgram program;
};

void TestCustomScoreboardPage::init() {
    env = std::make_unique<TestEnv>();
    ResetNetSettings();
    QDir().mkpath(DataFolder());
}

void TestCustomScoreboardPage::cleanup() {
    program.Stop();
    env.reset();
}

void TestCustomScoreboardPage::PageSendsAndRefuses() {
    PtyPair board;
    QVERIFY(board.ListAs(DataFolder(), 6, "custom-board"));
    // Port 3 carries the timing-log copy; port 9's adapter is unplugged once the window lists it.
    PtyPair logPort;
    QVERIFY(logPort.ListAs(DataFolder(), 3, "log-adapter"));
    auto unplugged = std::make_unique<PtyPair>();
    QVERIFY(unplugged->ListAs(DataFolder(), 9, "unplugged-adapter"));
    DialogScript script;
    program.Start(script, true);
    QVERIFY(TimingTestForm);
    TimingTestForm->Timer1->stop();
    TimingTestForm->PortManagerTimer->stop();
    script.Clear();
    if (Race.NumComps == 0) {
        int slot = 0;
        FindOrAddCompetitor("42", slot);
    }

    WhileSetupShown([&](TTimingTestForm& w) {
        w.PageControl1->setCurrentWidget(w.CustomScoreboardPage);
        QVERIFY(!w.CustomSBDisplayTimeEdit->isVisibleTo(&w));
        QVERIFY(!w.CustomSBWorldCupCheckBox->isVisibleTo(&w));

        // Ports the other outputs use are refused; a port without a device is reported.
        Defaults.SerialPortForLog = 3;
        script.Answer(mrOk, "Sorry, that serial port is already\rassigned to the Timing Log output");
        ChooseItem(w.CustomSBPortCombo, "3");
        QCOMPARE(w.CustomSBPortCombo->currentText(), QString("none"));
        unplugged.reset();
        script.Answer(mrOk, "Serial Port 9 for Custom Scoreboard cannot be found");
        ChooseItem(w.CustomSBPortCombo, "9");
        QCOMPARE(w.CustomSBPortCombo->currentText(), QString("none"));
        QCOMPARE(w.TimingData.CustomSBPort, 0);

        ChooseItem(w.CustomSBPortCombo, "6");
        QVERIFY(CustomScoreboard().CustomSBSerial.Active());
        QCOMPARE(w.TimingData.CustomSBPort, 6);

        // The templates go into the working settings when an edit is left; the test buttons send them.
        w.CustomSBTimeEdit->setText("'#2.'+[Bib,R,4]+[Time,R,11]+'#13.'");
        emit w.CustomSBTimeEdit->editingFinished();
        w.CustomSBClearEdit->setText("'$0C.'");
        emit w.CustomSBClearEdit->editingFinished();
        QCOMPARE(w.TimingData.CustomSBClear, QString("'$0C.'"));
        CustomSBPage.TestCustomSBTimeButton->click();
        const QByteArray bib = Race.Comp[1].Bib.rightJustified(4).left(4).toLatin1();
        QCOMPARE(board.Receive(17), "\x02" + bib + " 1:23:45.67\r");
        CustomSBPage.TestCustomSBClearButton->click();
        QCOMPARE(board.Receive(1), QByteArray("\x0C"));

        // UDP needs an address and a port.
        script.Answer(mrOk, "IP and Port number must be entered first!");
        CustomSBPage.UDPCheckBox1->click();
        QVERIFY(!CustomSBPage.UDPCheckBox1->isChecked());
        CustomSBPage.UDPIPEdit1->setText("127.0.0.1");
        CustomSBPage.UDPPortEdit1->setText("9123");
        CustomSBPage.UDPCheckBox1->click();
        QVERIFY(CustomSBPage.UDPCheckBox1->isChecked());
        QVERIFY(w.TimingData.CustomSBUDPChecked);
        QCOMPARE(w.TimingData.CustomSBUDPPort, QString("9123"));

        // The leader board runs on its own one-second timer.
        CustomSBPage.CustomSBRadio->button(1)->click();
        QVERIFY(CustomSBPage.CustomSBTimer->isActive());
        QVERIFY(CustomScoreboard().LeaderBoard());
        CustomSBPage.CustomSBRadio->button(0)->click();
        QVERIFY(!CustomSBPage.CustomSBTimer->isActive());

        const ShowModalHandler outer = SetShowModalHandler([](QDialog& dialog) {
            [&] { QCOMPARE(dialog.windowTitle(), QString("Custom Scoreboard Instructions")); }();
            return int(mrOk);
        });
        CustomSBPage.SpeedButton1->click();
        SetShowModalHandler(outer);
    });
    QCOMPARE(script.Pending(), 0);
}

QTEST_MAIN(TestCustomScoreboardPage)
#include "tstgui_customscoreboardpage.moc"
