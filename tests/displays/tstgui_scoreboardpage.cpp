// The Scoreboard page of the timer set-up window in the running program: the type's own controls, the options
// into the working settings, the test pattern on the window's tick and a result reaching a pty board.

#include "displays/Microgate.h"
#include "displays/Scoreboard.h"
#include "displays/ScoreboardTimingOutputs.h"
#include "mainwindow/Main.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/NetSettings.h"
#include "platform/ShowModal.h"
#include "race/Defaults.h"
#include "support/DialogScript.h"
#include "support/PtyPair.h"
#include "support/TestEnv.h"
#include "support/gui/RunningProgram.h"
#include "support/gui/SetupWindowScript.h"
#include "timerinput/Recorder.h"
#include "timerinput/TimerConnection.h"
#include "timerinput/TimingTest.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QtTest>

namespace {

// The lookup goes by the widget's object name and type, through children of children too. It
// returns null when nothing matches, so a renamed control shows up as a null pointer here and not
// as a compile error.
template <typename T> T* Child(QWidget& w, const char* name) {
    return w.findChild<T*>(name);
}
} // namespace

class TestScoreboardPage : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void pageFollowsTheTypeAndRunsTheTest();

private:
    // Goes through env, so it can be called only between init and cleanup.
    QString DataFolder() const { return env->Documents() + "/Tarnwick/Gondrel"; }
    std::unique_ptr<TestEnv> env;
    RunningProgram program;
    // The test's clock in milliseconds. The lambda given to SetMonotonicMSForTest reads it on each
    // call, and only the tick lambda moves it on.
    qint64 mono = 5000000;
};

void TestScoreboardPage::init() {
    env = std::make_unique<TestEnv>();
    ResetNetSettings();
    QDir().mkpath(DataFolder());
}

// Runs after a failed check as well, which is why program and env are members. The program stops
// first, while its clock and its data folder still exist, and env goes last.
void TestScoreboardPage::cleanup() {
    program.Stop();
    SetMonotonicMSForTest({});
    env.reset();
}

void TestScoreboardPage::pageFollowsTheTypeAndRunsTheTest() {
    PtyPair board;
    // The pty takes port number 4, the entry chosen in SBPort further down.
    QVERIFY(board.ListAs(DataFolder(), 4, "scoreboard-adapter"));
    DialogScript script;
    program.Start(script, true);
    QVERIFY(TimingTestForm);
    // With the timer stopped, the test calls its handler by hand and decides what time each tick
    // sees.
    TimingTestForm->Timer1->stop();
    TimingTestForm->PortManagerTimer->stop();
    script.Clear();
    // The timing screens' results and running times reach the scoreboards.
    QVERIFY(dynamic_cast<ScoreboardTimingOutputs*>(&TimingOutputs::Scoreboards()));
    // The window's ticks on a set monotonic clock (after the start-up, which runs its own fast clock).
    SetMonotonicMSForTest([this] { return mono; });

    // A failing check in here returns from the lambda only, so the checks after the call still
    // run.
    WhileSetupShown([&](TTimingTestForm& w) {
        // Calls the window's handler once for each 100 ms of clock. A length that is not a
        // multiple of 100 rounds up: 250 gives three ticks and moves the clock by 300.
        const auto tick = [&](int ms) {
            for (int t = 0; t < ms; t += 100) {
                mono += 100;
                w.Timer1Timer();
            }
        };
        w.PageControl1->setCurrentWidget(w.ScoreboardPage);
        ChooseItem(w.SBPort, "4");
        QVERIFY(TimerLink().SBSerial.Active());
        QVERIFY(w.SBType->isEnabled());
        ChooseItem(w.SBType, "ALGE");
        // isVisibleTo asks whether the control would show if the window did, so the answer depends
        // on the page and the type and not on the screen.
        QVERIFY(w.ALGEradio->isVisibleTo(&w));
        w.ALGEAlternateRadio->setChecked(true);
        QCOMPARE(w.TimingData.SBAlgeFormat, 1);
        ChooseItem(w.SBType, "Microgate Brisvane Display");
        QVERIFY(!w.ALGEradio->isVisibleTo(&w));
        QVERIFY(w.MicrotabSBScrollSpeedCombo->isVisibleTo(&w));
        QCOMPARE(w.SBBaud->currentText(), QString("1200"));
        QCOMPARE(w.MicrotabSBScrollSpeedCombo->count(), 22);
        ChooseItem(w.MicrotabSBScrollSpeedCombo, "15");
        QCOMPARE(DefaultsControls.MicrotabSBScrollSpeedCombo, QString("15"));
        // The message button scrolls a text on the display.
        script.AnswerText("Hello", "Message to send");
        // The answer has to be queued before the click, because the click opens the prompt that
        // uses it.
        Child<QPushButton>(w, "MicrotabButton")->click();
        // The expected bytes come from the program's own MicrotabScroll, so this checks the text,
        // the chosen speed 15 and the delivery to the port, not the frame layout itself.
        const QByteArray frames = ToCp1252(MicrotabScroll("Hello", "1", "15"));
        QCOMPARE(board.Receive(frames.size()), frames);

        ChooseItem(w.SBType, "TAG HL 980 (Alpha Numeric)");
        auto* tag = Child<QPushButton>(w, "TAG980Button");
        QVERIFY(tag->isVisibleTo(&w));
        // Stands in for the user in the intensity dialog. The previous handler is kept and put
        // back after the click, so later dialogs reach it again.
        const ShowModalHandler outer = SetShowModalHandler([](QDialog& dialog) {
            auto* brightness = dialog.findChildren<QComboBox*>().value(1);
            brightness->setCurrentIndex(2);
            // setCurrentIndex does not emit activated, which Qt sends only for a choice by the
            // user, so the signal is sent by hand.
            emit brightness->activated(2);
            return int(mrOk);
        });
        tag->click();
        SetShowModalHandler(outer);
        QCOMPARE(w.TimingData.TAG980intensity, 2);

        ChooseItem(w.SBType, "Infomaster (1 line of 8 characters)");
        QVERIFY(!tag->isVisibleTo(&w));
        QVERIFY(!w.MicrotabSBScrollSpeedCombo->isVisibleTo(&w));
        w.UpDown1->setValue(12);
        QCOMPARE(w.TimingData.SBDT, quint16(12));
        w.WorldCupCheckBox->setChecked(true);
        QVERIFY(w.TimingData.SBWC);

        // The test pattern on the window's tick.
        auto* test = Child<QPushButton>(w, "TestSB");
        auto* stop = Child<QPushButton>(w, "StopTestButton");
        auto* panel = Child<QGroupBox>(w, "SBDisplayingPanel");
        QVERIFY(test && stop && panel);
        test->click();
        QVERIFY(Scoreboards().TestingScoreboard());
        QVERIFY(panel->isVisibleTo(&w));
        QVERIFY(!w.OKButton->isEnabled());
        QCOMPARE(Child<QLabel>(w, "SB1Label")->text(), QString("12:34.56"));
        // Each line on the wire is eight characters and a carriage return, hence the nine bytes
        // asked for.
        QCOMPARE(board.Receive(9), QByteArray("12:34.56\r"));
        // Makes 31 ticks, which take the clock 3.1 seconds on and the pattern to its next text.
        tick(3100);
        QCOMPARE(board.Receive(9), QByteArray("Testing \r"));
        QCOMPARE(Child<QLabel>(w, "SB1Label")->text(), QString("Testing "));
        stop->click();
        QVERIFY(!Scoreboards().TestingScoreboard());
        QVERIFY(w.OKButton->isEnabled());
        QVERIFY(!panel->isVisibleTo(&w));
        // Stopping sends eight blanks, so the board does not keep the last test text.
        QCOMPARE(board.Receive(9), QByteArray("        \r"));

        // A result from a timing screen reaches the board on the next tick.
        Scoreboards().ResultToScoreboard(1, "7", 1, 61230, 0, false);
        // One tick is enough. 61230 ms is 1 minute 1.23 seconds, and its seven characters are
        // padded on the left to the eight of the line.
        tick(100);
        QCOMPARE(board.Receive(9), QByteArray(" 1:01.23\r"));
    });
    // Read from Defaults after the window has gone, so this checks that the choices outlive the
    // window and not just its own TimingData.
    QCOMPARE(Defaults.TimingData.SBIndex, 21);
    QCOMPARE(Defaults.TimingData.SBDT, quint16(12));
    QCOMPARE(script.Unexpected(), 0);
}

QTEST_MAIN(TestScoreboardPage)
#include "tstgui_scoreboardpage.moc"
