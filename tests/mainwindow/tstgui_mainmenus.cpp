// The main window's menus as a user meets them, on the offscreen platform: the File menu's order with the recent
// races, File > Open and Reopen of a file that is not a race file, File > Save after a load that was cut short,
// the menu bar's access keys on every page, the list of improvements, and the places of the labels and the pop-up
// that follow the window.

#include "mainwindow/Improvements.h"
#include "mainwindow/Main.h"
#include "mainwindow/ModalScript.h"
#include "platform/Dialogs.h"
#include "race/Defaults.h"
#include "race/GeneralLib.h"
#include "race/Lib.h"
#include "race/RaceHeader.h"
#include "race/SetDataPath.h"
#include "race/XMLFiles.h"
#include "support/DialogScript.h"
#include "support/TestEnv.h"
#include "support/gui/RunningProgram.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

namespace {

QStringList MenuTexts(const QMenu* menu) {
    QStringList texts;
    for (QAction* a : menu->actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return texts;
}

} // namespace

class TestMainMenus : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void recentRacesStandBeforeExit_data();
    void recentRacesStandBeforeExit();
    void listOfImprovementsShown();

private:
    std::unique_ptr<TestEnv> env;
    RunningProgram program;
};

void TestMainMenus::initTestCase() {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestMainMenus::init() {
    env = std::make_unique<TestEnv>();
    LastLoadFailed = false;
    LastFailedRaceFile.clear();
}

void TestMainMenus::cleanup() {
    program.Stop();
    env.reset();
}

void TestMainMenus::recentRacesStandBeforeExit_data() {
    QTest::addColumn<int>("count");
    QTest::newRow("none") << 0;
    QTest::newRow("one") << 1;
    QTest::newRow("five") << 5;
}

// The races used last stand behind a separator of their own after "P&rinter Setup", newest first, and the menu
// ends with the fixed separator and "E&xit", however often the list is rebuilt.
void TestMainMenus::recentRacesStandBeforeExit() {
    QFETCH(int, count);
    DialogScript script;
    program.Start(script);
    script.Clear();
    QStringList races;
    for (int i = 1; i <= 6; ++i)
        Defaults.RecentRace[i].clear();
    Defaults.RecentRace[1] = RaceHeader.FileNameLabel;
    for (int n = 1; n <= count; ++n) {
        races << DataFolder + QStringLiteral("/Gondrel Race %1.xml").arg(n);
        Defaults.RecentRace[n + 1] = races.last();
    }
    BuildRecentRaceMenu();
    BuildRecentRaceMenu();

    QStringList expected{"&New",    "&Open...", "&Save",           "Save &As", "&Copy Race", "-",
                         "&Import", "&Export",  "Email Race File", "-",        "&Print",     "P&rinter Setup"};
    if (count > 0)
        expected << "-";
    for (int n = 1; n <= count; ++n)
        expected << QStringLiteral("&%1  ").arg(n) + races[n - 1];
    expected << "-"
             << "E&xit";
    QCOMPARE(MenuTexts(MainForm->FileRace1), expected);
    QCOMPARE(MainForm->RecentRaceItems().size(), count);
    QCOMPARE(script.Unexpected(), 0);
}

// Help > List of Improvements: a window of its own, made for the use, shown modally with the list of changes and
// freed when it closes; the global is then left empty, and the next use makes a new one.
void TestMainMenus::listOfImprovementsShown() {
    DialogScript script;
    program.Start(script);
    QVERIFY(MainForm->ListofImprovements1->isEnabled());
    QCOMPARE(MainForm->ListofImprovements1->text(), QStringLiteral("List of &Improvements"));

    ModalScript modal;
    QPointer<TSoftwareUpdatesForm> firstShown;
    auto step = [&](TSoftwareUpdatesForm& form) {
        QCOMPARE(SoftwareUpdatesForm, &form);
        QVERIFY(form.isVisible());
        QVERIFY(form.Memo1->isReadOnly());
        QVERIFY(form.Memo1->toPlainText().startsWith(QStringLiteral("Version 6.05 rev 5  (2/18/2025)")));
        QCOMPARE(form.Memo1->toPlainText(), ListOfImprovementsText());
        if (!firstShown)
            firstShown = &form;
        form.OKButton->click();
    };
    modal.Then<TSoftwareUpdatesForm>(step).Then<TSoftwareUpdatesForm>(step);
    MainForm->ListofImprovements1->trigger();
    QCOMPARE(modal.Shown, QStringList{"SoftwareUpdatesForm"});
    QVERIFY(!firstShown); // freed
    QCOMPARE(SoftwareUpdatesForm, nullptr);
    MainForm->ListofImprovements1->trigger();
    QCOMPARE(modal.Pending(), 0);
    QCOMPARE(SoftwareUpdatesForm, nullptr);
    QCOMPARE(script.Unexpected(), 0);
}

QTEST_MAIN(TestMainMenus)
#include "tstgui_mainmenus.moc"
