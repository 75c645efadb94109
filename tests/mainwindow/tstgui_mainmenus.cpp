// The main window's menus as a user meets them, on the offscreen platform: the File menu's order with the recent
// races, File > Open and Reopen of a file that is not a race file, File > Save after a load that was cut short,
// the menu bar's access keys on every page, the list of improvements, and the places of the labels and the pop-up
// that follow the window.

#include "mainwindow/HeaderPage.h"
#include "mainwindow/Improvements.h"
#include "mainwindow/IntermediatesPage.h"
#include "mainwindow/Main.h"
#include "mainwindow/RadioGroup.h"
#include "platform/Dialogs.h"
#include "race/Defaults.h"
#include "race/GeneralLib.h"
#include "race/Lib.h"
#include "race/RaceHeader.h"
#include "race/SetDataPath.h"
#include "race/XMLFiles.h"
#include "support/DialogScript.h"
#include "support/Files.h"
#include "support/TestEnv.h"
#include "support/gui/ModalScript.h"
#include "support/gui/RunningProgram.h"

#include <QAction>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>
#include <memory>

namespace {

QStringList MenuTexts(const QMenu* menu) {
    QStringList texts;
    for (QAction* a : menu->actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return texts;
}

QByteArray PictureBytes() {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A race file that ends inside its first competitor, as a copy cut short leaves it.
const QByteArray CutShortRace = "<?xml version='1.0' ?>\r\n<GondrelRace>\r\n<Header>\r\n  <Header1>Cut</Header1>\r\n"
                                "</Header>\r\n<Comp>\r\n  <Bib>31</Bib>\r\n  <LastName>Half</LastName>\r\n";

QStringList RecentRaces() {
    QStringList list;
    for (int i = 1; i <= 6; ++i)
        list << Defaults.RecentRace[i];
    return list;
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
    void openOfNotARaceKeepsTheOpenRace_data();
    void openOfNotARaceKeepsTheOpenRace();
    void failedOpenIsNoRecentRace_data();
    void failedOpenIsNoRecentRace();
    void saveAfterAFailedLoadOffersSaveAs_data();
    void saveAfterAFailedLoadOffersSaveAs();
    void menuKeysOnEveryPage_data();
    void menuKeysOnEveryPage();
    void clickHereLabelsBelowTheirOptions_data();
    void clickHereLabelsBelowTheirOptions();
    void ghostLabelAndOtherMenuFollowTheWindow();

private:
    // Starts the program with "Gondrel Test.xml" holding bib 8 and "Gondrel Older.xml" as the one recent race.
    void StartWithARace(DialogScript& script);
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

void TestMainMenus::StartWithARace(DialogScript& script) {
    program.Start(script);
    script.Clear();
    const QString test = RaceHeader.FileNameLabel;
    RaceHeader.FileNameLabel = DataFolder + "/Gondrel Older.xml";
    QVERIFY(SaveRaceFile(DataFolder));
    RaceHeader.FileNameLabel = test;
    int slot = 0;
    FindOrAddCompetitor(QStringLiteral("8"), slot);
    Race.Comp[slot].LastName = QStringLiteral("Open");
    QVERIFY(SaveRaceFile(DataFolder));
    BuildRecentRaceMenu();
    QCOMPARE(MainForm->RecentRaceItems().size(), 1);
}

void TestMainMenus::openOfNotARaceKeepsTheOpenRace_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    const QStringList commands{"open", "recent"};
    for (const QString& command : commands) {
        const QByteArray c = command.toLatin1();
        QTest::newRow(c + ", text") << command << "text"
                                    << "\r\rNo Gondrel data found in this file!";
        QTest::newRow(c + ", picture") << command << "picture"
                                       << "\r\rNo Gondrel data found in this file!";
        QTest::newRow(c + ", empty") << command << "empty"
                                     << "\r\rNo Gondrel data found in this file!";
        QTest::newRow(c + ", settings file") << command << "settings"
                                             << "\r\rCannot open the defaults file as a Gondrel race!";
    }
    QTest::newRow("open, gone") << "open"
                                << "gone"
                                << "\r\rFile not found!";
}

// File > Open and the recent races find a file that is not a race file out while the open race is still in the
// window: it stays there, named and whole, nothing is written, and the recent races stay as they were.
void TestMainMenus::openOfNotARaceKeepsTheOpenRace() {
    QFETCH(QString, command);
    QFETCH(QString, kind);
    QFETCH(QString, message);
    DialogScript script;
    StartWithARace(script);
    const QString open = RaceHeader.FileNameLabel;
    const QByteArray openBytes = ReadBytes(open);

    QString picked = DataFolder + "/Gondrel Picked.xml";
    if (kind == "text")
        WriteBytes(picked, "Bib,Last,First\r\n1,Lee,Ann\r\n");
    else if (kind == "picture")
        WriteBytes(picked = DataFolder + "/Gondrel Photo.png", PictureBytes());
    else if (kind == "empty")
        WriteBytes(picked, QByteArray());
    else if (kind == "settings")
        picked = DataFolder + "/Defaults.xml";
    const QByteArray pickedBytes = ReadBytes(picked);
    const QStringList recent = RecentRaces();

    if (command == "open") {
        script.AnswerFile(picked).Answer(mrOk, message);
        MainForm->Open1Click(true);
    } else {
        Defaults.RecentRace[2] = picked;
        BuildRecentRaceMenu();
        script.Answer(mrOk, message);
        MainForm->RecentRaceItems().first()->trigger();
    }
    QCOMPARE(script.Texts().last(), picked + message);
    QCOMPARE(script.Seen().last().type, kind == "gone" ? mtWarning : mtError);
    QCOMPARE(RaceHeader.FileNameLabel, open);
    QCOMPARE(MainForm->HeaderPage->FileNameLabel->text(), open);
    QCOMPARE(Race.NumComps, 1);
    QCOMPARE(Race.Comp[1].LastName, QStringLiteral("Open"));
    QVERIFY(!LastLoadFailed);
    QCOMPARE(ReadBytes(picked), pickedBytes);
    QCOMPARE(ReadBytes(open), openBytes);
    if (command == "open")
        QCOMPARE(RecentRaces(), recent);
    else
        QCOMPARE(Defaults.RecentRace[2], picked);
    QCOMPARE(script.Pending(), 0);
    QCOMPARE(script.Unexpected(), 0);
}

void TestMainMenus::failedOpenIsNoRecentRace_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("open") << "open";
    QTest::newRow("recent") << "recent";
}

// A race file that opens only in part (cut short) shows what could be read, but it does not become one of the races
// used last: the list and its menu stay as they were.
void TestMainMenus::failedOpenIsNoRecentRace() {
    QFETCH(QString, command);
    DialogScript script;
    StartWithARace(script);
    const QString cut = DataFolder + "/Gondrel Cut.xml";
    WriteBytes(cut, CutShortRace);
    if (command == "recent") {
        Defaults.RecentRace[2] = cut;
        BuildRecentRaceMenu();
    }
    const QStringList recent = RecentRaces();
    QStringList menu;
    for (QAction* a : MainForm->RecentRaceItems())
        menu << a->text();

    if (command == "open") {
        script.AnswerFile(cut).Answer(mrOk, "cut short");
        MainForm->Open1Click(true);
    } else {
        script.Answer(mrOk, "cut short");
        MainForm->RecentRaceItems().first()->trigger();
    }
    QCOMPARE(RaceHeader.FileNameLabel, cut);
    QVERIFY(LastLoadFailed);
    QCOMPARE(RaceHeader.HeaderLine1, QStringLiteral("Cut"));
    QCOMPARE(RecentRaces(), recent);
    QStringList menuAfter;
    for (QAction* a : MainForm->RecentRaceItems())
        menuAfter << a->text();
    QCOMPARE(menuAfter, menu);
    QCOMPARE(Race.NumComps, 1); // the competitor read before the file ended
    script.Answer(mrNo, "Save this race under a new name first?");
    MainForm->close();
    QCOMPARE(script.Pending(), 0);
    QCOMPARE(script.Unexpected(), 0);
}

void TestMainMenus::saveAfterAFailedLoadOffersSaveAs_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("loadMessage");
    QTest::addColumn<int>("comps");
    QTest::addColumn<bool>("readOnly"); // the file was read whole but cannot be written
    QTest::newRow("cut short") << CutShortRace << "cut short" << 1 << false;
    QByteArray full =
        "<?xml version='1.0' ?>\r\n<GondrelRace>\r\n<Header>\r\n  <Header1>Full</Header1>\r\n</Header>\r\n";
    for (int bib = 1; bib <= MaxRacers + 1; ++bib)
        full += "<Comp>\r\n  <Bib>" + QByteArray::number(bib) + "</Bib>\r\n</Comp>\r\n";
    full += "</GondrelRace>\r\n";
    QTest::newRow("over the racer limit") << full << "competitor list is full" << MaxRacers << false;
    const QByteArray whole = "<?xml version='1.0' ?>\r\n<GondrelRace>\r\n<Header>\r\n  <Header1>Kept</Header1>\r\n"
                             "</Header>\r\n<Comp>\r\n  <Bib>7</Bib>\r\n</Comp>\r\n</GondrelRace>\r\n";
    QTest::newRow("read-only file") << whole << "This race file is read-only" << 1 << true;
}

// After a load that was cut short or met the racer limit, or of a read-only file, File > Save does not write that
// file: it says why and offers Save As, as closing the window does. No leaves everything as it was; Yes keeps the
// race under the new name, which saves from then on.
void TestMainMenus::saveAfterAFailedLoadOffersSaveAs() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, loadMessage);
    QFETCH(int, comps);
    QFETCH(bool, readOnly);
    DialogScript script;
    program.Start(script);
    script.Clear();
    const QString failed = DataFolder + "/Gondrel Failed.xml";
    WriteBytes(failed, bytes);
    if (readOnly)
        QVERIFY(QFile::setPermissions(failed, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    script.AnswerFile(failed).Answer(mrOk, loadMessage);
    MainForm->Open1Click(true);
    QVERIFY(LastLoadFailed);
    QCOMPARE(Race.NumComps, comps);

    // A read-only file was read whole: the reason given is the one shown when it was opened.
    const QString reason = readOnly ? ReadOnlyRaceFileMessage(failed)
                                    : "The race was not saved to " + failed + "\r\r" +
                                          "That file could not be read whole when it was opened, so the race here is "
                                          "only what\r" +
                                          "could be read of it, and saving it there would replace the rest of that "
                                          "file's race.";
    const QString why = reason + "\r\r" + "Save this race under a different name now (Save As)?";
    QCOMPARE(why.contains("could not be read"), !readOnly);
    script.Clear();
    script.Answer(mrNo, "Save As");
    MainForm->Save2Click();
    QCOMPARE(script.Texts(), QStringList{why});
    QCOMPARE(script.Seen().last().type, mtWarning);
    QCOMPARE(ReadBytes(failed), bytes);
    QCOMPARE(RaceHeader.FileNameLabel, failed);

    // Closing the window offers the same; Cancel keeps the window and the race.
    const QString offer =
        (readOnly ? ReadOnlyRaceFileMessage(failed)
                  : "The race file '" + failed +
                        "' could not be read when it was opened, so this race is not saved over it.") +
        "\r\r" + "Save this race under a new name first?";
    script.Clear();
    script.Answer(mrCancel, "Save this race under a new name first?");
    MainForm->close();
    QCOMPARE(script.Texts(), QStringList{offer});
    QVERIFY(MainForm->isVisible());
    QCOMPARE(RaceHeader.FileNameLabel, failed);
    QCOMPARE(ReadBytes(failed), bytes);

    const QString kept = DataFolder + "/Gondrel Kept.xml";
    script.Clear();
    script.Answer(mrYes, "Save As").AnswerFile(kept);
    MainForm->Save2Click();
    QCOMPARE(script.Texts().first(), why);
    QCOMPARE(ReadBytes(failed), bytes);
    QCOMPARE(RaceHeader.FileNameLabel, kept);
    QVERIFY(!LastLoadFailed || RaceHeader.FileNameLabel != LastFailedRaceFile);
    const QByteArray keptBytes = ReadBytes(kept);
    QCOMPARE(keptBytes.count("<Comp>"), comps);

    // The race is now the new file's: File > Save writes it there as usual.
    script.Clear();
    script.Answer(mrOk, "Race Saved as : " + kept);
    MainForm->Save2Click();
    QCOMPARE(script.Seen().last().type, mtInformation);
    QCOMPARE(script.Pending(), 0);
    QCOMPARE(script.Unexpected(), 0);
}

void TestMainMenus::menuKeysOnEveryPage_data() {
    QTest::addColumn<int>("page");
    QTest::newRow("Competitors") << 0;
    QTest::newRow("Race Header && Options") << 1;
    QTest::newRow("Intermediates / Speed Traps") << 2;
    QTest::newRow("Brisvane") << 3;
}

// Alt+F and Alt+E open the File and Edit menus on every page, every time: a button of the page whose access key is
// the same letter ("&Find", "&Edit Comp") yields to the menu bar.
void TestMainMenus::menuKeysOnEveryPage() {
    QFETCH(int, page);
    DialogScript script;
    program.Start(script);
    script.Clear();
    MainForm->PageControl1->setCurrentIndex(page);
    MainForm->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(MainForm));
    QVERIFY(MainForm->PageControl1->currentWidget()->isVisible());

    const QList<QPair<Qt::Key, QMenu*>> keys{{Qt::Key_F, MainForm->FileRace1}, {Qt::Key_E, MainForm->Edit1}};
    for (const auto& [key, menu] : keys) {
        for (int press = 1; press <= 3; ++press) {
            QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : MainForm;
            QTest::keyClick(focus, key, Qt::AltModifier);
            QTRY_VERIFY2_WITH_TIMEOUT(menu->isVisible(), qPrintable(menu->title() + " press " + QString::number(press)),
                                      1000);
            QCOMPARE(MainForm->menuBar()->activeAction(), menu->menuAction());
            QCOMPARE(menu->activeAction(), menu->actions().first());
            menu->hide();
            QTRY_VERIFY(!menu->isVisible());
            MainForm->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(MainForm));
        }
    }
    QCOMPARE(script.Unexpected(), 0);
}

void TestMainMenus::clickHereLabelsBelowTheirOptions_data() {
    QTest::addColumn<int>("raceType");
    QTest::addColumn<QString>("group");
    QTest::newRow("Single Course") << 0 << "SingleCourseOptionsRadio";
    QTest::newRow("Dual Course") << 1 << "DualCourseOptionsRadio";
    QTest::newRow("XC/MTB/Running") << 2 << "";
}

// The "Click here" labels stand right below the options group of the race type: their top is the group's top plus
// its height. An XC/MTB/Running race has neither.
void TestMainMenus::clickHereLabelsBelowTheirOptions() {
    QFETCH(int, raceType);
    QFETCH(QString, group);
    DialogScript script;
    program.Start(script);
    script.Clear();
    MainForm->PageControl1->setCurrentWidget(MainForm->HeaderPage);
    // Through another type first, so the labels have to move to their place.
    for (int type : {(raceType + 1) % 3, raceType}) {
        RaceHeader.RaceTypeRadio = type;
        MainForm->HeaderToControls();
    }
    if (group.isEmpty()) {
        QVERIFY(MainForm->HeaderPage->BVDisplayLabel1->isHidden());
        QVERIFY(MainForm->HeaderPage->BVDisplayLabel2->isHidden());
        return;
    }
    auto* options = MainForm->findChild<TRadioGroup*>(group);
    QVERIFY(options && options->isVisible());
    QVERIFY(MainForm->HeaderPage->BVDisplayLabel1->isVisible() && MainForm->HeaderPage->BVDisplayLabel2->isVisible());
    QWidget* panel = options->parentWidget();
    auto top = [panel](QWidget* w) { return w->mapTo(panel, QPoint(0, 0)).y(); };
    QTRY_COMPARE(top(MainForm->HeaderPage->BVDisplayLabel1), options->y() + options->height());
    QCOMPARE(top(MainForm->HeaderPage->BVDisplayLabel2), options->y() + options->height());
    QVERIFY(MainForm->HeaderPage->BVDisplayLabel2->mapTo(panel, QPoint(0, 0)).x() >
            MainForm->HeaderPage->BVDisplayLabel1->mapTo(panel, QPoint(0, 0)).x());
    QCOMPARE(script.Unexpected(), 0);
}

// The collegiate ghost-time label stands at the window's width - 150 at every width, also when the competitors page
// is shown after a resize on another page; the "Other..." pop-up opens at the window's left + the button's left + 8
// and the window's top + the button's top + 96.
void TestMainMenus::ghostLabelAndOtherMenuFollowTheWindow() {
    DialogScript script;
    program.Start(script);
    script.Clear();
    MainForm->USCSAGhostLabel->setText(QStringLiteral("Ghost Time: 1:05.23"));
    auto ghostLeft = [] { return MainForm->USCSAGhostLabel->mapTo(MainForm, QPoint(0, 0)).x(); };
    MainForm->PageControl1->setCurrentWidget(MainForm->CompetitorPage);
    for (int width : {1100, 1366, 1500}) {
        MainForm->resize(width, 740);
        QTRY_COMPARE(ghostLeft(), width - 150);
        QVERIFY(MainForm->USCSAGhostLabel->isVisible());
        // Clear of the buttons before it.
        QVERIFY(MainForm->OtherButton->mapTo(MainForm, QPoint(MainForm->OtherButton->width(), 0)).x() <= width - 150);
    }
    MainForm->PageControl1->setCurrentWidget(MainForm->HeaderPage);
    MainForm->resize(1250, 740);
    MainForm->PageControl1->setCurrentWidget(MainForm->CompetitorPage);
    QTRY_COMPARE(ghostLeft(), 1250 - 150);

    // The window placed so that the pop-up's place is well inside the screen.
    const QPoint wanted(100, 100);
    MainForm->move(wanted - MainForm->OtherButton->pos() - QPoint(8, 96));
    QTRY_COMPARE(MainForm->pos(), wanted - MainForm->OtherButton->pos() - QPoint(8, 96));
    MainForm->OtherButton->click();
    QTRY_VERIFY(MainForm->OtherMenu->isVisible());
    QCOMPARE(MainForm->OtherMenu->pos(), wanted);
    MainForm->OtherMenu->hide();
    QCOMPARE(script.Unexpected(), 0);
}

QTEST_MAIN(TestMainMenus)
#include "tstgui_mainmenus.moc"
