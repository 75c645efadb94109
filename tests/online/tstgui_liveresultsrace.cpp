// A race timed in the running program and followed by the live results: a simulated timer on a pty starts and
// finishes competitors on the single course screen, and the loopback stand-in of the service receives, record by
// record, the header, the competitors, their results, the on-course record while they run, and the results again.

#include "mainwindow/HeaderPage.h"
#include "mainwindow/Main.h"
#include "online/LiveResultsPage.h"
#include "online/LiveResultsRecords.h"
#include "platform/NetSettings.h"
#include "race/GeneralLib.h"
#include "race/GeneralLibResults.h"
#include "race/Lib.h"
#include "race/SetDataPath.h"
#include "support/DialogScript.h"
#include "support/LiveResultsStandIn.h"
#include "support/LoopbackHttpServer.h"
#include "support/PtyPair.h"
#include "support/RaceFixtures.h"
#include "support/TestEnv.h"
#include "support/TimerPortEnv.h"
#include "support/TimerSimulator.h"
#include "support/gui/RunningProgram.h"
#include "timerinput/Recorder.h"
#include "timerinput/TimerConnection.h"
#include "timerinput/TimerModels.h"
#include "timing/SingleCourse.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTime>
#include <QTimer>

namespace {
constexpr qint32 Multiplier = 104729;

QString Sent(const RecordedRequest& request) {
    return QString::fromLatin1(request.body.mid(request.body.indexOf("&s=") + 3));
}

QStringList SentTexts(const LoopbackHttpServer& server) {
    QStringList texts;
    for (const RecordedRequest& r : server.Requests())
        texts << Sent(r);
    return texts;
}

// The first record from `from` on that satisfies the test; -1 when none does.
template <typename F> int IndexOf(const QStringList& texts, int from, F&& test) {
    for (int i = std::max(0, from); i < texts.size(); ++i)
        if (test(texts[i]))
            return i;
    return -1;
}

QString Id(const QString& bib) {
    int slot = 0;
    return FindCompetitor(bib, slot) ? Race.Comp[slot].BVID : QString();
}

qint32 TimeOfDay() {
    return QTime::currentTime().msecsSinceStartOfDay();
}
} // namespace

class TestLiveResultsRace : public QObject {
    Q_OBJECT
private slots:
    void raceTimedFromTheSimulatorIsSentRecordByRecord();
};

void TestLiveResultsRace::raceTimedFromTheSimulatorIsSentRecordByRecord() {
    if (QTime::currentTime() > QTime(23, 58))
        QSKIP("the run would cross midnight");
    TestEnv env;
    ResetNetSettings();
    LoopbackHttpServer server;
    AnswerLiveResultsPosts(server, Multiplier);
    RunningProgram program;
    DialogScript script;
    program.Start(script);
    QVERIFY(!QTest::currentTestFailed());
    PointLiveResultsAt(server, Multiplier);

    // The timer: an ALGE TIMY on a pty listed as port 3.
    PtyPair pty;
    QVERIFY(ConnectTimerOnPty(pty, DataFolder, TimerModel::TIMY));
    Recorder().TimerConnectionOpen = true;
    const TimerSimulator timer(TimerSimulator::Serial, TimerModel::TIMY);

    // A registered race of three racers.
    MainForm->HeaderPage->RTCountryCombo->setEditText("USA");
    MainForm->HeaderPage->RTStateCombo->setEditText("Vermont");
    MainForm->HeaderPage->BVResortEdit->setText("Pine Hill");
    MainForm->HeaderPage->HeaderLine1->setText("Club Race");
    AddRacers(3);
    if (!LiveResultsPage->BVSendDataCheckbox->isChecked())
        LiveResultsPage->BVSendDataCheckbox->click();
    else
        LiveResultsPage->HideAndShowBV();
    QVERIFY(MainForm->BVTimer->isActive());

    script.Clear();
    MainForm->SingleCourseTiming1Click();
    QVERIFY(SingleCourseForm->isVisible());
    SingleCourseModel& model = SingleCourseForm->Model();
    QVERIFY(!model.PracticeMode());

    // Nobody on course yet: the on-course record is empty.
    QTRY_VERIFY_WITH_TIMEOUT(SentTexts(server).contains("*=OC"), 20000);
    const int beforeStarts = int(server.Requests().size());

    // Bibs 1 and 2 start; both run, 1 the longest, so it comes first in the on-course record.
    QVERIFY(pty.Send(timer.Line(1, TimeOfDay(), "1")));
    QTRY_VERIFY_WITH_TIMEOUT(model.BibOnCourse("1"), 3000);
    // Past the channel's lockout: an impulse within 2.5 s of the last one on its channel is dropped.
    const int lockout = TimerSettings().Working().Delay[1][1];
    QTest::qWait(lockout + 200);
    QVERIFY(pty.Send(timer.Line(1, TimeOfDay(), "2")));
    QTRY_VERIFY_WITH_TIMEOUT(model.BibOnCourse("2"), 3000);
    const QString id1 = Id("1");
    const QString id2 = Id("2");
    QVERIFY(!id1.isEmpty() && !id2.isEmpty());
    const QString bothOnCourse = "*=OC" + UploadField("q", id1) + UploadField("q", id2);
    QTRY_VERIFY_WITH_TIMEOUT(SentTexts(server).contains(bothOnCourse), 20000);
    // Their result records say so.
    const auto resultRecord = [](const QString& id, const QString& run) {
        return [id, run](const QString& t) {
            for (const QString& record : t.split(u'~'))
                if (record.startsWith("*=R" + UploadField("I", id)) && record.contains(run))
                    return true;
            return false;
        };
    };
    QTRY_VERIFY2_WITH_TIMEOUT(IndexOf(SentTexts(server), beforeStarts, resultRecord(id1, "r=0=On Course")) >= 0 &&
                                  IndexOf(SentTexts(server), beforeStarts, resultRecord(id2, "r=0=On Course")) >= 0,
                              qPrintable(SentTexts(server).join('\n')), 20000);

    // Bib 1 finishes: it leaves the record and its result follows; then bib 2.
    // The count is taken before the finish goes out: the send cycle may post the new record before the screen is
    // seen to change.
    const int afterFinish1 = int(server.Requests().size());
    QVERIFY(pty.Send(timer.Line(2, TimeOfDay())));
    QTRY_VERIFY_WITH_TIMEOUT(!model.BibOnCourse("1"), 3000);
    const QString twoOnCourse = "*=OC" + UploadField("q", id2);
    QTRY_VERIFY_WITH_TIMEOUT(
        IndexOf(SentTexts(server), afterFinish1, [&](const QString& t) { return t == twoOnCourse; }) >= 0, 20000);
    QTest::qWait(TimerSettings().Working().Delay[1][2] + 200);
    const int afterFinish2 = int(server.Requests().size());
    QVERIFY(pty.Send(timer.Line(2, TimeOfDay())));
    QTRY_VERIFY_WITH_TIMEOUT(!model.BibOnCourse("2"), 3000);
    int slot1 = 0, slot2 = 0;
    QVERIFY(FindCompetitor("1", slot1) && FindCompetitor("2", slot2));
    QVERIFY(ResultTime(Race.Comp[slot1], 1) > 0 && ResultTime(Race.Comp[slot2], 1) > 0);
    const QString result1 = "r=0=" + ResultTimeText(Race.Comp[slot1], 1).trimmed();
    const QString result2 = "r=0=" + ResultTimeText(Race.Comp[slot2], 1).trimmed();
    QTRY_VERIFY_WITH_TIMEOUT(
        IndexOf(SentTexts(server), afterFinish2, [](const QString& t) { return t == "*=OC"; }) >= 0, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(
        IndexOf(SentTexts(server), beforeStarts, [&](const QString& t) { return t.contains(result2); }) >= 0, 20000);

    // The whole log in the protocol's order.
    const QStringList texts = SentTexts(server);
    const int header = IndexOf(texts, 0, [](const QString& t) { return t.contains("~*=H|"); });
    const int comps = IndexOf(texts, 0, [](const QString& t) { return t.startsWith("~*=C"); });
    const int results = IndexOf(texts, 0, [](const QString& t) { return t.startsWith("*=R"); });
    const int emptyBefore = IndexOf(texts, 0, [](const QString& t) { return t == "*=OC"; });
    const int onCourseBoth = texts.indexOf(bothOnCourse);
    const int onCourseTwo = texts.indexOf(twoOnCourse);
    const int emptyAfter = IndexOf(texts, onCourseTwo, [](const QString& t) { return t == "*=OC"; });
    const int finished1 = IndexOf(texts, onCourseBoth, resultRecord(id1, result1));
    const int finished2 = IndexOf(texts, onCourseBoth, resultRecord(id2, result2));
    QVERIFY2(header == 0, qPrintable(texts.join('\n')));
    QVERIFY2(header < comps && comps < results && results < emptyBefore, qPrintable(texts.join('\n')));
    QVERIFY2(emptyBefore < onCourseBoth && onCourseBoth < onCourseTwo && onCourseTwo < emptyAfter,
             qPrintable(texts.join('\n')));
    QVERIFY2(finished1 > onCourseBoth && finished2 > onCourseTwo, qPrintable(texts.join('\n')));
    // Racer 3 never started: every on-course record leaves it out.
    for (const QString& t : texts)
        if (t.startsWith("*=OC"))
            QVERIFY(!t.contains(Id("3")));
    for (const RecordedRequest& r : server.Requests())
        QCOMPARE(r.Path(), QByteArray("/SoftwareGondrel2020.php"));

    SingleCourseForm->close();
    QVERIFY(!SingleCourseForm->isVisible());
    QCOMPARE(script.Unexpected(), 0);
    ResetTimerLink();
    program.Stop();
    ResetNetSettings();
}

QTEST_MAIN(TestLiveResultsRace)
#include "tstgui_liveresultsrace.moc"
