// The whole program: Timing > Single Course Timing opens the screen through the timing screens' registry, a
// second choice says it is already timing, and Timing > Timing Log > View shows the log.

#include "mainwindow/Main.h"
#include "platform/Dialogs.h"
#include "platform/NetSettings.h"
#include "race/TimingLogData.h"
#include "support/DialogScript.h"
#include "support/TestEnv.h"
#include "support/gui/RunningProgram.h"
#include "timing/SingleCourse.h"
#include "timing/TimingLog.h"

#include <QAction>
#include <QLabel>
#include <QTest>
#include <QTimer>

class TestSingleCourseMenu : public QObject {
    Q_OBJECT
private slots:
    void openedFromTheTimingMenu();
};

void TestSingleCourseMenu::openedFromTheTimingMenu() {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    TestEnv env;
    ResetNetSettings();
    RunningProgram program;
    DialogScript script;
    program.Start(script);
    QVERIFY(!QTest::currentTestFailed());
    QVERIFY(SingleCourseForm && TimingLogForm);
    QCOMPARE(TimingScreens::Get(TimingScreenKind::SingleCourse), static_cast<TimingScreen*>(SingleCourseForm));
    script.Clear();
    script.Answer(mrOk, "Never use practice times as real times!");
    MainForm->SingleCourseTiming1Click();
    QVERIFY(SingleCourseForm->isVisible());
    QVERIFY(SingleCourseForm->SingleCourseTimer->isActive());
    QVERIFY(TimingLogLines.last().isEmpty());
    QVERIFY(TimingLogLines[TimingLogCount - 2].endsWith(QStringLiteral(" Starting Timing - Single Course")));
    script.Answer(mrOk, "Already Timing!");
    MainForm->SingleCourseTiming1Click();
    QVERIFY(MainForm->View2->isEnabled());
    MainForm->View2->trigger();
    QVERIFY(TimingLogForm->isVisible());
    QCOMPARE(TimingLogForm->PageLabel->text(), QStringLiteral("Page 1 of 1"));
    SingleCourseForm->close();
    TimingLogForm->close();
    QCOMPARE(script.Unexpected(), 0);
    QCOMPARE(script.Pending(), 0);
}

QTEST_MAIN(TestSingleCourseMenu)
#include "tstgui_singlecoursemenu.moc"
