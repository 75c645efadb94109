// The single course screen's middle status panel follows the network timer's connection, so a dropped
// connection is seen while timing: a loopback server stands in for the timer.

#include "race/Defaults.h"
#include "race/GeneralLib.h"
#include "support/TestEnv.h"
#include "timerinput/LANTimer.h"
#include "timerinput/Recorder.h"
#include "timing/SingleCourse.h"

#include <QLabel>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

class TestSingleCourseStatus : public QObject {
    Q_OBJECT
private slots:
    void networkTimerStatusShowsWhileTiming();
};

void TestSingleCourseStatus::networkTimerStatusShowsWhileTiming() {
    TestEnv env;
    ClearRace(Race);
    InitDefaults(Defaults);
    ResetRecorder();
    ResetLANTimerClient();
    auto* form = new TSingleCourseForm;

    // A serial timer leaves the panel empty.
    TimerSettings().SetConnectionKind(0);
    form->ShowNetworkTimerStatus();
    QCOMPARE(form->StatusPanel2->text(), QString());

    QTcpServer timer;
    QVERIFY(timer.listen(QHostAddress::LocalHost));
    TimerSettings().SetConnectionKind(1);
    form->ShowNetworkTimerStatus();
    QCOMPARE(form->StatusPanel2->text(), QStringLiteral("Timer: Not Connected"));

    QVERIFY(LANTimerClient().Connect(QStringLiteral("127.0.0.1"), timer.serverPort()));
    QTRY_VERIFY(LANTimerClient().Connected());
    form->ShowNetworkTimerStatus();
    QCOMPARE(form->StatusPanel2->text(), QStringLiteral("Timer: Connected"));

    // The timer goes away: the screen says so on its next tick.
    QTcpSocket* peer = timer.nextPendingConnection();
    QVERIFY(peer);
    peer->close();
    QTRY_VERIFY(!LANTimerClient().Connected());
    form->ShowNetworkTimerStatus();
    QCOMPARE(form->StatusPanel2->text(), QStringLiteral("Timer: Not Connected"));

    delete form;
    ResetLANTimerClient();
}

QTEST_MAIN(TestSingleCourseStatus)
#include "tstgui_singlecoursestatus.moc"
