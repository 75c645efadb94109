// The live results in the running program: the page sits on the main window, and a race registered there is sent
// record by record to a loopback stand-in of the service by the main window's own timers.

#include "mainwindow/HeaderPage.h"
#include "mainwindow/Main.h"
#include "online/LiveResultsPage.h"
#include "online/LiveResultsSender.h"
#include "platform/NetSettings.h"
#include "race/GeneralLib.h"
#include "race/GeneralLibResults.h"
#include "race/RaceHeader.h"
#include "support/DialogScript.h"
#include "support/LiveResultsStandIn.h"
#include "support/LoopbackHttpServer.h"
#include "support/RaceFixtures.h"
#include "support/TestEnv.h"
#include "support/gui/RunningProgram.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace {
constexpr qint32 Multiplier = 104729;

QString Sent(const RecordedRequest& request) {
    return QString::fromLatin1(request.body.mid(request.body.indexOf("&s=") + 3));
}
} // namespace

class TestLiveResultsProgram : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void raceIsSentRecordByRecord();

private:
    std::unique_ptr<TestEnv> env;
    RunningProgram program;
};

void TestLiveResultsProgram::initTestCase() {
    env = std::make_unique<TestEnv>();
}

void TestLiveResultsProgram::cleanup() {
    program.Stop();
    ResetNetSettings();
}

void TestLiveResultsProgram::raceIsSentRecordByRecord() {
    LoopbackHttpServer server;
    AnswerLiveResultsPosts(server, Multiplier);
    DialogScript script;
    program.Start(script);
    PointLiveResultsAt(server, Multiplier);
    QVERIFY(LiveResultsPage);
    QVERIFY(MainForm->BrisvanePage->isAncestorOf(LiveResultsPage->BVSendDataCheckbox));
    // A fresh race sends nothing until registration is asked for and its criteria hold.
    QTest::qWait(1200);
    QVERIFY(server.Requests().isEmpty());

    MainForm->HeaderPage->RTCountryCombo->setEditText("USA");
    MainForm->HeaderPage->RTStateCombo->setEditText("Vermont");
    MainForm->HeaderPage->BVResortEdit->setText("Pine Hill");
    MainForm->HeaderPage->HeaderLine1->setText("Club Race");
    AddRacers(2);
    TimeType run;
    run.Status = 1;
    run.Start = 36000000;
    run.Finish = 36061230;
    Race.Comp[1].Times.push_back(run);
    if (!LiveResultsPage->BVSendDataCheckbox->isChecked())
        LiveResultsPage->BVSendDataCheckbox->click();
    else
        LiveResultsPage->HideAndShowBV();
    QVERIFY(MainForm->BVTimer->isActive());

    // Header (registration), the two competitors, their results, the on-course record: one request each second.
    QTRY_VERIFY_WITH_TIMEOUT(server.Requests().size() >= 4, 15000);
    const QList<RecordedRequest>& log = server.Requests();
    QVERIFY(Sent(log[0]).contains("~*=H|r=Pine+Hill|"));
    QVERIFY(log[0].body.contains("&id=0&idtwo="));
    QCOMPARE(Race.RTRaceID, 777);
    QVERIFY(log[1].body.contains("&id=777&s="));
    QCOMPARE(Sent(log[1]), "~" + Race.Comp[1].BVCompRecord + "~" + Race.Comp[2].BVCompRecord);
    QCOMPARE(Sent(log[2]), Race.Comp[1].BVResultRecord + "~" + Race.Comp[2].BVResultRecord + "~");
    QVERIFY(Race.Comp[1].BVResultRecord.contains("|r=0=" + ResultTimeText(Race.Comp[1], 1).trimmed()));
    QCOMPARE(Sent(log[3]), QString("*=OC"));
    QTest::qWait(1200);
    QCOMPARE(server.Requests().size(), 4);
    QVERIFY(LiveResultsPage->BVLinkLabel2->text().endsWith("race2.php?r=777"));
}

QTEST_MAIN(TestLiveResultsProgram)
#include "tstgui_liveresultsprogram.moc"
