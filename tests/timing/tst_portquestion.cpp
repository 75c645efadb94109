// The timer port's "Try again?" while a single course screen times: the question does not hold up the timer's
// 100 ms tick, so the screen's poll and the other ticks go on while it shows; when the adapter is plugged in again
// while it shows (a pty re-plug), the port is opened and the question closes by itself. The clocks are set.

#include "SingleCourseFixture.h"

#include "platform/PortCatalog.h"
#include "race/GeneralLib.h"
#include "race/TimingLogData.h"
#include "support/DialogScript.h"
#include "support/PtyPair.h"
#include "support/TimerPortEnv.h"
#include "timerinput/Recorder.h"
#include "timerinput/TimeQueue.h"
#include "timerinput/TimerConnection.h"
#include "timerinput/TimerHeartbeat.h"
#include "timerinput/TimerModels.h"
#include "timerinput/TimerSettings.h"

#include <QSignalSpy>
#include <QTest>

namespace {
constexpr qint32 TenAM = 36000000;
const QString Question = QStringLiteral("Serial Port for Timer (3) could not be opened.\r\rTry again?");
} // namespace

class TestPortQuestion : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void pollGoesOnAndReplugClosesTheQuestion();
    void answeredWhileItShows();

private:
    // Ticks the heartbeat n times, 100 ms apart; with an impulse, it goes to the queue first and the screen polls.
    void Tick(int n, bool impulse = false);
    // Opens the timer on a pty listed as port 3 and pulls the adapter out.
    void OpenThenUnplug();

    std::unique_ptr<TimerPortEnv> env;
    std::unique_ptr<PtyPair> pty;
    std::unique_ptr<SetClock> clock;
    std::unique_ptr<RecordingModel> model;
    std::unique_ptr<ModelScreen> screen;
    int ticked = 0;
    int queued = 0; // impulses waiting for the screen's poll, summed over the ticks
    QObject tickContext;
};

void TestPortQuestion::init() {
    env = std::make_unique<TimerPortEnv>();
    clock = std::make_unique<SetClock>(TenAM);
    TimingScreens::Clear();
    for (int c = 1; c <= 4; ++c)
        TimerSettings().SetMappedInput(1, c, c);
    TimerSettings().SetLockout(1, 1, 10);
    model = std::make_unique<RecordingModel>();
    screen = std::make_unique<ModelScreen>(*model);
    model->Show();
    ticked = 0;
    Heartbeat().AddTick(&tickContext, [this](qint64) { ++ticked; });
}

void TestPortQuestion::cleanup() {
    ResetTimerLink();
    screen.reset();
    model.reset();
    TimingScreens::Clear();
    pty.reset();
    clock.reset();
    env.reset();
}

void TestPortQuestion::Tick(int n, bool impulse) {
    for (int i = 0; i < n; ++i) {
        clock->Advance(100);
        if (impulse)
            Recorder().TimeFromTimer(1, 0, 1, clock->tod, QString(), 0);
        queued += TimeQueueWaiting();
        Heartbeat().Tick100(clock->mono);
        model->PollTick();
        QCOMPARE(TimeQueueWaiting(), 0);
    }
}

void TestPortQuestion::OpenThenUnplug() {
    pty = std::make_unique<PtyPair>();
    QVERIFY(pty->ListAs(env->Data(), 3, "timer"));
    Ports().Reload();
    PortChoices c;
    c.TimerPort = 3;
    c.Model = TimerModel::TIMY;
    TimerLink().ConfigurePorts(c);
    QVERIFY(TimerLink().TimerSerial.Active());
    pty->Unplug(env->Data(), "timer");
    QTRY_VERIFY_WITH_TIMEOUT(!TimerLink().TimerSerial.Active(), 3000);
}

void TestPortQuestion::pollGoesOnAndReplugClosesTheQuestion() {
    DialogScript script;
    OpenThenUnplug();
    script.Hold(Question);
    Tick(1);
    QCOMPARE(script.Seen().size(), 1);
    QCOMPARE(script.HeldOpen(), 1);
    QVERIFY(TimerLink().TimerQuestionOpen());

    // While it shows: asked once, every tick runs to its end, and the screen takes each impulse on its poll.
    queued = 0;
    Tick(25, true);
    QCOMPARE(script.Seen().size(), 1);
    QCOMPARE(ticked, 26);
    QCOMPARE(queued, 25);
    QCOMPARE(TimerLink().TimerStatusText(), QString("Timer: COM3 closed"));

    // Plugged in again while it shows: opened within a second, and the question is gone without an answer.
    QSignalSpy shown(&TimerLink(), &TimerConnection::TimerConnectionChanged);
    PtyPair again;
    QVERIFY(again.ListAs(env->Data(), 3, "timer"));
    Tick(10);
    QVERIFY(TimerLink().TimerSerial.Active());
    QCOMPARE(script.HeldOpen(), 0);
    QVERIFY(!TimerLink().TimerQuestionOpen());
    QVERIFY(!shown.isEmpty());
    QVERIFY(shown.last()[0].toBool());
    QCOMPARE(TimerLink().TimerStatusText(), QString());
    QVERIFY(Recorder().TimerSet());
    // Nothing more is asked, and the timer's bytes arrive.
    Tick(30);
    QCOMPARE(script.Seen().size(), 1);
    QVERIFY(again.Send("X"));
    QTRY_VERIFY_WITH_TIMEOUT(TimerLink().RawDataText.contains("X"), 3000);
    QCOMPARE(script.Unexpected(), 0);
}

// The operator answers while the question shows: No leaves the port closed and asks again once it is back; Yes
// then opens it.
void TestPortQuestion::answeredWhileItShows() {
    DialogScript script;
    OpenThenUnplug();
    script.Hold(Question);
    Tick(3);
    QCOMPARE(script.HeldOpen(), 1);
    script.AnswerHeld(mrNo);
    QVERIFY(!TimerLink().TimerQuestionOpen());
    Tick(30);
    QCOMPARE(script.Seen().size(), 1);
    QCOMPARE(TimerLink().TimerStatusText(), QString("Timer: COM3 closed"));

    PtyPair again;
    QVERIFY(again.ListAs(env->Data(), 3, "timer"));
    script.Hold(Question);
    Tick(10);
    QCOMPARE(script.Seen().size(), 2);
    QCOMPARE(script.HeldOpen(), 1);
    script.AnswerHeld(mrYes);
    QVERIFY(TimerLink().TimerSerial.Active());
    Tick(30);
    QCOMPARE(script.Seen().size(), 2);
    QCOMPARE(script.Unexpected(), 0);
}

QTEST_GUILESS_MAIN(TestPortQuestion)
#include "tst_portquestion.moc"
