// The XC screen's install door in the running program: the custom reports put their menu behind its "Custom
// Report" button (the reports of the races folder, New, Edit), and the custom scoreboard makes its radio choose
// the board's display, with the set-up window's radio following.

#include "displays/CustomScoreboard.h"
#include "displays/CustomScoreboardInstall.h"
#include "platform/NetSettings.h"
#include "race/SetDataPath.h"
#include "race/XMLFiles.h"
#include "reports/CustomReportsInstall.h"
#include "support/DialogScript.h"
#include "support/TestEnv.h"
#include "support/gui/RunningProgram.h"
#include "timing/XCTiming.h"

#include <QAction>
#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

class TestXCDoor : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void customReportMenu();
    void customScoreboardRadio();

private:
    std::unique_ptr<TestEnv> env;
    RunningProgram program;
};

void TestXCDoor::init() {
    env = std::make_unique<TestEnv>();
    ResetNetSettings();
    QDir().mkpath(env->Documents() + "/Tarnwick/Gondrel");
    DialogScript script;
    program.Start(script, true);
    QVERIFY(XCTimingForm);
}

void TestXCDoor::cleanup() {
    program.Stop();
    env.reset();
}

namespace {
QStringList Texts(const QMenu* menu) {
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts << action->text();
    return texts;
}
} // namespace

void TestXCDoor::customReportMenu() {
    // The races folder's reports (the sample reports of a first start among them) are the Print and Edit lists.
    QMenu* popup = XCTimingForm->CustomReportPopup;
    XCTimingForm->CustomReportButton->click();
    QCOMPARE(Texts(popup), (QStringList{"&Print", "New", "Edit"}));
    QVERIFY(popup->actions()[0]->menu());
    const QStringList before = Texts(popup->actions()[0]->menu());
    QCOMPARE(before, CustomReportNames());
    QVERIFY(!before.contains("Split Times"));
    popup->hide();

    // A report added to the races folder is listed at the next click, in both lists.
    QFile report(DataFolder + "/Split Times" + CustomReportExtension);
    QVERIFY(report.open(QIODevice::WriteOnly));
    report.close();
    XCTimingForm->CustomReportButton->click();
    QVERIFY(Texts(popup->actions()[0]->menu()).contains("Split Times"));
    QVERIFY(Texts(popup->actions()[2]->menu()).contains("Split Times"));
    popup->hide();

    // Without a report the lists say so.
    for (const QString& name : CustomReportNames())
        QVERIFY(QFile::remove(DataFolder + "/" + name + CustomReportExtension));
    XCTimingForm->CustomReportButton->click();
    QCOMPARE(Texts(popup->actions()[0]->menu()), QStringList{"none found (use 'New')"});
    QVERIFY(!popup->actions()[0]->menu()->actions()[0]->isEnabled());
    popup->hide();
}

void TestXCDoor::customScoreboardRadio() {
    QVERIFY(CustomSBPage.CustomSBRadio);
    QVERIFY(!CustomScoreboard().LeaderBoard());
    XCTimingForm->CustomSBLeaders->click();
    QVERIFY(CustomScoreboard().LeaderBoard());
    QVERIFY(CustomSBPage.CustomSBRadio->button(1)->isChecked());
    XCTimingForm->CustomSBCompetitor->click();
    QVERIFY(!CustomScoreboard().LeaderBoard());
    QVERIFY(CustomSBPage.CustomSBRadio->button(0)->isChecked());
}

QTEST_MAIN(TestXCDoor)
#include "tstgui_xcdoor.moc"
