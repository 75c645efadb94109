// The displays in the running program: a race timed from a simulated timer on a pty, the digital scoreboard and
// the announcer opened from the single course screen's display menu and following it, and the Daktronics
// window created at start-up sending its frames over UDP, the start list from "To Dak" among them.

#include "displays/DSTiming.h"
#include "displays/Dak.h"
#include "displays/DualCourseLists.h"
#include "displays/DualDSTiming.h"
#include "displays/SingleCourseAnnouncer.h"
#include "mainwindow/Main.h"
#include "race/GeneralLib.h"
#include "race/GeneralLibResults.h"
#include "race/Lib.h"
#include "race/SetDataPath.h"
#include "support/DialogScript.h"
#include "support/PtyPair.h"
#include "support/RaceFixtures.h"
#include "support/TestEnv.h"
#include "support/TimerPortEnv.h"
#include "support/TimerSimulator.h"
#include "support/gui/ModalScript.h"
#include "support/gui/RunningProgram.h"
#include "timerinput/Recorder.h"
#include "timerinput/TimerConnection.h"
#include "timerinput/TimerModels.h"
#include "timerinput/TimingTest.h"
#include "timing/DualCourse.h"
#include "timing/SingleCourse.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTime>
#include <QTimer>
#include <QUdpSocket>

namespace {
qint32 TimeOfDay() {
    return QTime::currentTime().msecsSinceStartOfDay();
}

// The next datagram, while the program's timers run.
QByteArray NextDatagram(QUdpSocket& socket, int timeoutMs = 3000) {
    for (int waited = 0; !socket.hasPendingDatagrams() && waited < timeoutMs; waited += 20)
        QTest::qWait(20);
    if (!socket.hasPendingDatagrams())
        return QByteArray();
    QByteArray data(int(socket.pendingDatagramSize()), 0);
    socket.readDatagram(data.data(), data.size());
    return data;
}
} // namespace

class TestDisplaysProgram : public QObject {
    Q_OBJECT
private slots:
    void displaysFollowARaceFromTheSimulator();
};

void TestDisplaysProgram::displaysFollowARaceFromTheSimulator() {
    if (QTime::currentTime() > QTime(23, 58))
        QSKIP("the run would cross midnight");
    TestEnv env;
    RunningProgram program;
    DialogScript script;
    program.Start(script);
    QVERIFY(!QTest::currentTestFailed());
    QVERIFY(DakForm);
    QVERIFY(DakForm->DakTimer->isActive());

    // The Daktronics board on a loopback UDP target: the time of day on frame 1 every second.
    QUdpSocket board;
    QVERIFY(board.bind(QHostAddress::LocalHost, 0));
    QVERIFY(DakForm->Board().SetUdpTarget(1, "127.0.0.1", QString::number(board.localPort()), true));
    const QByteArray timeFrame = NextDatagram(board);
    QCOMPARE(timeFrame.size(), 289);
    QCOMPARE(timeFrame.mid(0, 4), QByteArray("\r001"));

    // The port boxes follow the set-up window's port list.
    TimingTestForm->SetSerialPortItems({"none", "3", "7"});
    QTRY_COMPARE(DakForm->DakPortBox2->findText("7"), 2);
    QCOMPARE(DakForm->DakPortBox2->count(), 3);

    PtyPair pty;
    QVERIFY(ConnectTimerOnPty(pty, DataFolder, TimerModel::TIMY));
    Recorder().TimerConnectionOpen = true;
    const TimerSimulator timer(TimerSimulator::Serial, TimerModel::TIMY);
    AddRacers(3);

    // "To Dak", start list: the three racers as one page of a series on frame 4.
    ModalScript modal;
    modal.Then<TDakCompSelectForm>([](TDakCompSelectForm& form) {
        form.RadioGroup1->button(1)->click();
        form.accept();
    });
    MainForm->ToDakButton->click();
    QCOMPARE(DakForm->Board().SeriesPages.size(), 1);
    QByteArray page;
    for (int i = 0; i < 5 && !page.startsWith("\r"); ++i) {
        page = NextDatagram(board);
        if (page.mid(2, 2) != "04")
            page.clear();
    }
    int first = 0;
    QVERIFY(FindCompetitor("1", first));
    QCOMPARE(QString::fromLatin1(page.mid(18, 30)), PadRight("1", 10) + PadRight(CompetitorName(Race.Comp[first]), 20));

    script.Clear();
    MainForm->SingleCourseTiming1Click();
    QVERIFY(SingleCourseForm->isVisible());
    SingleCourseModel& model = SingleCourseForm->Model();
    QMenu* popup = SingleCourseForm->DigitalScoreboardPopup;
    emit popup->aboutToShow();
    popup->findChild<QAction*>("DigitalScoreboardDisplay")->trigger();
    popup->findChild<QAction*>("AnnouncerScreenDisplay")->trigger();
    QVERIFY(DSTimingForm->isVisible());
    QVERIFY(SingleCourseAnnouncerForm->isVisible());

    // Bib 1 starts: the scoreboard follows it with its running time, the announcer lists it on course.
    QVERIFY(pty.Send(timer.Line(1, TimeOfDay(), "1")));
    QTRY_VERIFY_WITH_TIMEOUT(model.BibOnCourse("1"), 3000);
    int slot = 0;
    QVERIFY(FindCompetitor("1", slot));
    QTRY_COMPARE_WITH_TIMEOUT(DSTimingForm->NameLabel->text(), "1  " + CompetitorName(Race.Comp[slot]), 3000);
    QTRY_COMPARE_WITH_TIMEOUT(CellText(SingleCourseAnnouncerForm->OnCourseGrid, 11, 0), QStringLiteral("1"), 3000);
    QTRY_VERIFY_WITH_TIMEOUT(DSTimingForm->Rows[1].Text().contains("1."), 3000);
    // Its finish: the result with its place, and the leader list.
    QVERIFY(pty.Send(timer.Line(2, TimeOfDay())));
    QTRY_VERIFY_WITH_TIMEOUT(!model.BibOnCourse("1"), 3000);
    QTRY_COMPARE_WITH_TIMEOUT(DSTimingForm->Rows[1].Place->text(), QStringLiteral("(1)"), 3000);
    QCOMPARE(DSTimingForm->Rows[1].Text(), PadLeft(ResultTimeText(Race.Comp[slot], 1).trimmed(), 8));
    QTRY_COMPARE_WITH_TIMEOUT(CellText(DSTimingForm->LeadersGrid, 1, 1), QStringLiteral("1"), 3000);
    QTRY_COMPARE_WITH_TIMEOUT(CellText(SingleCourseAnnouncerForm->FinishedGrid, 1, 0), QStringLiteral("1"), 3000);

    emit popup->aboutToShow();
    popup->findChild<QAction*>("DigitalScoreboardHide")->trigger();
    popup->findChild<QAction*>("AnnouncerScreenHide")->trigger();
    QVERIFY(!DSTimingForm->isVisible());
    SingleCourseForm->close();

    // The dual course screen's menu shows the dual course board and swaps its halves.
    QVERIFY(DualCourseForm);
    QMenu* dualMenu = nullptr;
    for (QMenu* m : DualCourseForm->DigitalScoreboardPopup->findChildren<QMenu*>())
        if (m->title() == "Digital Scoreboard")
            dualMenu = m;
    QVERIFY(dualMenu);
    emit dualMenu->aboutToShow();
    const QList<QAction*> entries = dualMenu->actions();
    QVERIFY(entries[0]->isEnabled());
    entries[0]->trigger();
    QVERIFY(DualDSTimingForm->isVisible());
    QAction* swap = entries.last();
    QCOMPARE(swap->text(), QStringLiteral("Swap Left && Right"));
    swap->trigger();
    QVERIFY(DualDisplaysSwapped());
    DualDSTimingForm->Model().Halves[0].BibText = "L";
    swap->trigger();
    QCOMPARE(DualDSTimingForm->Model().Halves[1].BibText, QStringLiteral("L"));
    QVERIFY(!DualDisplaysSwapped());
    emit dualMenu->aboutToShow();
    entries[1]->trigger();
    QVERIFY(!DualDSTimingForm->isVisible());
    QCOMPARE(script.Unexpected(), 0);
    ResetTimerLink();
    program.Stop();
}

QTEST_MAIN(TestDisplaysProgram)
#include "tstgui_displaysprogram.moc"
