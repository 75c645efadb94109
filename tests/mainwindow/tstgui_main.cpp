// The main window on the offscreen platform: the start-up sequence and its messages, the single-instance
// rule, the File menu's race files, the automatic save and backup, the timing guard and the close query,
// and the header and intermediates pages writing through to the race.

#include "mainwindow/About.h"
#include "mainwindow/CompetitorGrid.h"
#include "mainwindow/HeaderPage.h"
#include "mainwindow/IntermediatesPage.h"
#include "mainwindow/Main.h"
#include "mainwindow/Program.h"
#include "mainwindow/RadioGroup.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/DebugLog.h"
#include "platform/NetSettings.h"
#include "platform/ShowModal.h"
#include "platform/SingleInstance.h"
#include "platform/StringGrid.h"
#include "race/BackgroundSave.h"
#include "race/Defaults.h"
#include "race/GeneralLib.h"
#include "race/Options.h"
#include "race/RaceHeader.h"
#include "race/SetDataPath.h"
#include "race/XMLFiles.h"
#include "support/DialogScript.h"
#include "support/Files.h"
#include "support/TestEnv.h"
#include "support/gui/ModalScript.h"
#include "support/gui/RunningProgram.h"
#include "support/gui/TimingWindowStandIn.h"
#include "timerinput/TimerSettings.h"
#include "timerinput/TimerSetupWindow.h"
#include "timing/TODFix.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {
// One housekeeping tick of the main window, and the save it may have handed to the writer thread finished.
void Housekeeping() {
    MainForm->Timer1Timer();
    BackgroundSave::WaitIdle(false);
}
} // namespace

namespace {

// A race file that ends in its header, as a copy cut short leaves it.
const QByteArray CutShortRace = "<?xml version='1.0' ?>\r\n<GondrelRace>\r\n<Header>\r\n  <Header1>Cut</Header1>\r\n";

// A wall clock the test moves by hand.
struct TestClock {
    QDateTime now = QDateTime(QDate(2026, 1, 5), QTime(10, 0, 0));
    TestClock() {
        SetClockForTest([this] { return now; });
    }
    ~TestClock() { SetClockForTest({}); }
    void Advance(int seconds) { now = now.addSecs(seconds); }
};

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void firstStartShowsMessagesInOrder();
    void missingLastRaceFallsBackToDefault();
    void secondInstanceIsRefused();
    void newRaceFileName_data();
    void newRaceFileName();
    void newRefusesFinalNameThatExists();
    void saveOpenReopenRoundTrip();
    void saveAsAsksBeforeReplacing();
    void copyToAsksBeforeReplacing();
    void unsavedRaceIsKept_data();
    void unsavedRaceIsKept();
    void automaticSaveAfterSecondsPerSave();
    void housekeepingWaitsForLoadsAndListOperations();
    void failedLoadIsNotWrittenOver();
    void unreadableRaceIsOfferedSaveAs();
    void backupOnlyAfterAChange();
    void closeRefusedWhileTiming();
    void timingMenuRules();
    void headerControlsWriteThroughToModel();
    void intermediatesReachRaceOnChange();
    void statusBarCounts();
    void clearTimesListsTheSelection_data();
    void clearTimesListsTheSelection();
    void resizeRule();
    void fitsASmallScreen();
    void entriesOpeningOtherWindows();
    void servedEntriesFollowTheirSubsystem();
    void closeSavesAndPostsErrorLog();
    void screenshots();

private:
    // Runs the program's start-up in a fresh home; the dialogs it shows are answered from the script.
    void StartUp(DialogScript& script, bool expectRegistryMessage = true, bool clearSeen = true);
    void ShutDown();

    std::unique_ptr<TestEnv> env;
    RunningProgram program;
    std::unique_ptr<SingleInstance> lock; // for the tests that run the start-up step by step
};

void TestMainWindow::initTestCase() {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestMainWindow::init() {
    env = std::make_unique<TestEnv>();
    ResetNetSettings();
    LastLoadFailed = false;
    LastFailedRaceFile.clear();
}

void TestMainWindow::cleanup() {
    ShutDown();
    DestroyStartUpForms();
    SetMonotonicMSForTest({});
    SetClockForTest({});
    lock.reset();
    env.reset();
}

void TestMainWindow::StartUp(DialogScript& script, bool expectRegistryMessage, bool clearSeen) {
    program.Start(script, expectRegistryMessage);
    if (clearSeen)
        script.Clear();
}

void TestMainWindow::ShutDown() {
    program.Stop();
}

void TestMainWindow::firstStartShowsMessagesInOrder() {
    DialogScript script;
    // The splash is up, alone and without its OK button, while the start-up waits out its 3 seconds.
    bool splashSeen = false;
    qint64 fake = 1000000;
    SetMonotonicMSForTest([&] {
        if (AboutBox && AboutBox->isVisible() && !AboutBox->OKButton->isVisible() && MainForm && !MainForm->isVisible())
            splashSeen = true;
        return fake += 500;
    });
    lock = std::make_unique<SingleInstance>();
    QCOMPARE(StartProgram(*lock), -1);
    SetMonotonicMSForTest({});

    // A first start has no registry: the installation number is made without a message, and the start-up
    // shows none of its own.
    QCOMPARE(script.Texts(), QStringList());
    QVERIFY(splashSeen);
    QVERIFY(!AboutBox->isVisible());
    QVERIFY(!AboutBox->OKButton->isHidden());

    const QString dataFolder = env->Documents() + "/Tarnwick/Gondrel";
    QCOMPARE(DataFolder, dataFolder);
    QCOMPARE(DefaultFolder, dataFolder);
    QVERIFY(QFileInfo::exists(dataFolder + "/Defaults.xml"));
    QVERIFY(MainForm->isVisible());
    QCOMPARE(MainForm->PageControl1->currentWidget(), MainForm->HeaderPage);
    QCOMPARE(MainForm->PageControl1->tabText(MainForm->PageControl1->currentIndex()),
             QStringLiteral("Race Header && Options"));
    QCOMPARE(MainForm->HeaderPage->FileNameLabel->text(), dataFolder + "/Gondrel Test.xml");
    QVERIFY(MainForm->windowTitle().endsWith(QStringLiteral("version 6.05 rev 5     Gondrel Test.xml")));
    QVERIFY(MainForm->Timer1->interval() == 100 && MainForm->Timer2->interval() == 30);
    QCOMPARE(MainForm->HeaderPage->RaceDatePicker->date(), ClockNow().date());

    // The four sample custom reports; the first one byte for byte.
    for (const char* name : {"Sample - Basic Results", "Sample - Results By Class", "Sample - 4 Run Dual Crs",
                             "Sample - 4 Run Single Crs"})
        QVERIFY2(QFileInfo::exists(dataFolder + "/" + name + ".GondrelReport"), name);
    const QStringList basic = SplitCp1252Lines(ReadBytes(dataFolder + "/Sample - Basic Results.GondrelReport"));
    QCOMPARE(basic.size(), 14);
    QCOMPARE(basic.first(), QStringLiteral("<?xml version='1.0' ?>"));
    QCOMPARE(basic[9], "<HeaderLine2>'" + QString(80, '_') + "'</HeaderLine2>");
    QCOMPARE(basic.last(), QStringLiteral("</GondrelReport>"));
    QVERIFY(ReadBytes(dataFolder + "/Sample - Basic Results.GondrelReport").contains("</ToPNumLines>\r\n"));
    const QStringList byClass = SplitCp1252Lines(ReadBytes(dataFolder + "/Sample - Results By Class.GondrelReport"));
    QCOMPARE(
        byClass[4],
        QStringLiteral("<ToPLine1>['',L,10]+[RaceType+ '  ' + RaceDate,C,60]+['Page '+PageNumber,R,10]</ToPLine1>"));
    QCOMPARE(byClass[7], QStringLiteral("<NClassLine2>'Class : '+Class</NClassLine2>"));

    // The default race is created by its first save, at the latest when the program closes.
    QVERIFY(!QFileInfo::exists(dataFolder + "/Gondrel Test.xml"));
    MainForm->close();
    QVERIFY(QFileInfo::exists(dataFolder + "/Gondrel Test.xml"));
    QCOMPARE(script.Unexpected(), 0);
}

void TestMainWindow::missingLastRaceFallsBackToDefault() {
    const QString other = env->Documents() + "/Tarnwick/Gondrel/Gondrel Other.xml";
    {
        DialogScript script;
        StartUp(script);
        script.AnswerFile(other);
        MainForm->New1Click();
        QVERIFY(QFileInfo::exists(other));
        ShutDown();
    }
    QVERIFY(QFile::remove(other));
    DialogScript script;
    script.Answer(mrOk, "The last file used cannot be found!");
    StartUp(script, false, false);
    QCOMPARE(script.Texts().size(), 1);
    QCOMPARE(script.Texts().first(),
             "The last file used cannot be found! (or it's the first time using the software)\r\r" + other +
                 "\r\rThe software will use the default file: 'Gondrel Test.xml'");
    QCOMPARE(RaceHeader.FileNameLabel, DataFolder + "/Gondrel Test.xml");
    QVERIFY(MainForm->isVisible());
}

void TestMainWindow::secondInstanceIsRefused() {
    SingleInstance first;
    QVERIFY(first.TryAcquire());
    DialogScript script;
    script.Answer(mrOk, "already running");
    SingleInstance second;
    QCOMPARE(StartProgram(second), 0);
    QCOMPARE(
        script.Texts().last(),
        QStringLiteral("Gondrel Software\r\rProgram is already running. You can not start more than one instance"));
    QCOMPARE(script.Seen().last().type, mtError);
    QVERIFY(!MainForm);
    QVERIFY(first.Held());
    QVERIFY(!second.Held());
}

void TestMainWindow::newRaceFileName_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain name") << "/r/Slalom.xml"
                                << "Gondrel Slalom.xml";
    QTest::newRow("product word in other case") << "/r/gondrel giant.xml"
                                                << "gondrel giant.xml";
    QTest::newRow("product word run on") << "/r/GONDRELX.xml"
                                         << "GONDRELX.xml";
    QTest::newRow("shorter than the word") << "/r/Gondre.xml"
                                           << "Gondrel Gondre.xml";
}

void TestMainWindow::newRaceFileName() {
    QFETCH(QString, chosen);
    QTEST(NewRaceFileName(chosen), "name");
}

void TestMainWindow::newRefusesFinalNameThatExists() {
    DialogScript script;
    StartUp(script);
    const QString folder = DataFolder;
    const QByteArray existing = "<?xml version='1.0' ?>\r\n<GondrelRace>\r\n</GondrelRace>\r\n";
    WriteBytes(folder + "/Gondrel Slalom.xml", existing);
    int slot = 0;
    FindOrAddCompetitor(QStringLiteral("7"), slot);
    Race.Comp[slot].LastName = QStringLiteral("Keep");

    // "Slalom.xml" is new, but the race would be "Gondrel Slalom.xml": asked again, then cancelled.
    script.AnswerFile(folder + "/Slalom.xml").Answer(mrOk, "already exists").Cancel();
    MainForm->New1Click();
    QCOMPARE(script.Texts()[1],
             "File '" + folder + "/Gondrel Slalom.xml' already exists\r\rYou need to give a unique name for the race");
    QCOMPARE(ReadBytes(folder + "/Gondrel Slalom.xml"), existing);
    QCOMPARE(Race.NumComps, 1);
    QVERIFY(!QFileInfo::exists(folder + "/Gondrel Test.xml"));

    // An existing chosen file, then a new name: the open race is saved first, the new one is empty.
    script.Clear();
    script.AnswerFile(folder + "/Gondrel Slalom.xml").Answer(mrOk, "already exists").AnswerFile(folder + "/Downhill");
    MainForm->New1Click();
    QCOMPARE(script.Seen().size(), 3);
    QCOMPARE(ReadBytes(folder + "/Gondrel Slalom.xml"), existing);
    QVERIFY(ReadBytes(folder + "/Gondrel Test.xml").contains("<LastName>Keep</LastName>"));
    QCOMPARE(RaceHeader.FileNameLabel, folder + "/Gondrel Downhill.xml");
    QVERIFY(QFileInfo::exists(folder + "/Gondrel Downhill.xml"));
    QCOMPARE(Race.NumComps, 0);
    QCOMPARE(Defaults.RecentRace[1], folder + "/Gondrel Downhill.xml");
    QCOMPARE(MainForm->PageControl1->currentWidget(), MainForm->HeaderPage);
    QVERIFY(MainForm->windowTitle().endsWith(QStringLiteral("Gondrel Downhill.xml")));
    QCOMPARE(script.Unexpected(), 0);
}

void TestMainWindow::saveOpenReopenRoundTrip() {
    DialogScript script;
    StartUp(script);
    const QString first = DataFolder + "/Gondrel Test.xml";
    int slot = 0;
    FindOrAddCompetitor(QStringLiteral("12"), slot);
    Race.Comp[slot].LastName = QStringLiteral("Ames");
    MarkCompetitorChanged(Race.Comp[slot]);
    MainForm->HeaderPage->HeaderLine1->clear();
    QTest::keyClicks(MainForm->HeaderPage->HeaderLine1, QStringLiteral("Spring Cup"));
    QCOMPARE(RaceHeader.HeaderLine1, QStringLiteral("Spring Cup"));

    script.Answer(mrOk, "Race Saved as : ");
    MainForm->Save2Click();
    QCOMPARE(script.Texts().last().left(18 + first.size()), "Race Saved as : " + first + "\r\r");
    QVERIFY(ReadBytes(first).contains("<Header1>Spring Cup</Header1>"));

    // A second race, then File > Open of the first: the second is saved before it is replaced.
    const QString second = DataFolder + "/Gondrel Second.xml";
    script.AnswerFile(second);
    MainForm->New1Click();
    QCOMPARE(MainForm->HeaderPage->HeaderLine1->text(), QString());
    MainForm->HeaderPage->HeaderLine2->setText(QStringLiteral("second race"));
    script.AnswerFile(first);
    MainForm->Open1Click(true);
    QVERIFY(ReadBytes(second).contains("<Header2>second race</Header2>"));
    QCOMPARE(RaceHeader.FileNameLabel, first);
    QCOMPARE(MainForm->HeaderPage->HeaderLine1->text(), QStringLiteral("Spring Cup"));
    QCOMPARE(MainForm->HeaderPage->FileNameLabel->text(), first);
    QCOMPARE(Race.NumComps, 1);
    QCOMPARE(Race.Comp[1].LastName, QStringLiteral("Ames"));

    // The recent races: "&1  " + the race used before this one.
    const QList<QAction*> items = MainForm->RecentRaceItems();
    QAction* recent = nullptr;
    for (QAction* a : items)
        if (a->text() == "&1  " + second)
            recent = a;
    QVERIFY(recent);
    recent->trigger();
    QCOMPARE(RaceHeader.FileNameLabel, second);
    QCOMPARE(MainForm->HeaderPage->HeaderLine2->text(), QStringLiteral("second race"));

    // A recent race that has gone: its path and "File not found!", nothing changes.
    QVERIFY(QFile::remove(first));
    for (QAction* a : MainForm->RecentRaceItems())
        if (a->text() == "&1  " + first)
            recent = a;
    script.Answer(mrOk, "File not found!");
    recent->trigger();
    QCOMPARE(script.Texts().last(), first + "\r\rFile not found!");
    QCOMPARE(RaceHeader.FileNameLabel, second);

    // The File menu in its order: separators before Import and Print, the recent races behind a separator of their
    // own after "P&rinter Setup", then the fixed separator and Exit.
    QStringList menu;
    for (QAction* a : MainForm->FileRace1->actions())
        menu << (a->isSeparator() ? QStringLiteral("-") : a->text());
    QCOMPARE(menu,
             (QStringList{"&New", "&Open...", "&Save", "Save &As", "&Copy Race", "-", "&Import", "&Export",
                          "Email Race File", "-", "&Print", "P&rinter Setup", "-", "&1  " + first, "-", "E&xit"}));
    QCOMPARE(script.Unexpected(), 0);
}

void TestMainWindow::saveAsAsksBeforeReplacing() {
    DialogScript script;
    StartUp(script);
    const QString elsewhere = env->MakeFolder("Elsewhere");
    WriteBytes(elsewhere + "/Taken.xml", "keep me");
    int slot = 0;
    FindOrAddCompetitor(QStringLiteral("3"), slot);

    // Onto an existing file: No opens the dialog again; Cancel then writes nothing.
    script.AnswerFile(elsewhere + "/Taken.xml").Answer(mrNo, "Do you want to replace it ?").Cancel();
    MainForm->SaveAs1Click();
    QCOMPARE(ReadBytes(elsewhere + "/Taken.xml"), QByteArray("keep me"));
    QCOMPARE(DefaultFolder, DataFolder);

    // A new name: the race moves there and the default folder with it, for the rest of the run.
    script.AnswerFile(elsewhere + "/Moved.xml");
    MainForm->SaveAs1Click();
    QCOMPARE(RaceHeader.FileNameLabel, elsewhere + "/Moved.xml");
    QCOMPARE(DefaultFolder, elsewhere);
    QVERIFY(ReadBytes(elsewhere + "/Moved.xml").contains("<Bib>3</Bib>"));
    QVERIFY(QFileInfo::exists(elsewhere + "/Defaults.xml"));
    QVERIFY(MainForm->windowTitle().endsWith(QStringLiteral("Moved.xml")));
    // File > New and Open start there too, also after a new race was made in another folder.
    {
        QStringList folders;
        DialogHandler scripted = SetDialogHandler(nullptr);
        SetDialogHandler([&](const DialogRequest& request) {
            if (request.kind != DialogKind::Message)
                folders << request.initialDir;
            return scripted(request);
        });
        const QString away = env->MakeFolder("Away");
        script.AnswerFile(away + "/Gondrel Away.xml").AnswerFile(elsewhere + "/Gondrel Next.xml").Cancel();
        MainForm->New1Click();
        MainForm->New1Click();
        MainForm->Open1Click(true);
        SetDialogHandler(scripted);
        QCOMPARE(folders, (QStringList{elsewhere, elsewhere, elsewhere}));
        QVERIFY(QFileInfo::exists(elsewhere + "/Gondrel Next.xml"));
    }

    // A registered race: No gives the copy a new, unregistered identity; Cancel writes nothing.
    Race.RTRaceID = 42;
    script.Answer(mrCancel, "keep the Brisvane Registration?");
    MainForm->SaveAs1Click();
    QVERIFY(!QFileInfo::exists(elsewhere + "/Fresh.xml"));
    script.Answer(mrNo, "keep the Brisvane Registration?").AnswerFile(elsewhere + "/Fresh.xml");
    MainForm->SaveAs1Click();
    QCOMPARE(Race.RTRaceID, 0);
    QVERIFY(ReadBytes(elsewhere + "/Fresh.xml").contains("<RTRaceID>0</RTRaceID>"));
    QCOMPARE(script.Unexpected(), 0);
}

void TestMainWindow::copyToAsksBeforeReplacing() {
    DialogScript script;
    StartUp(script);
    const QString usb = env->MakeFolder("Stick");
    WriteBytes(usb + "/Gondrel Test.xml", "older copy");
    int slot = 0;
    FindOrAddCompetitor(QStringLiteral("5"), slot);

    // Only the folder of the choice counts; the file there is not replaced without asking.
    script.AnswerFile(usb + "/typed name.xml").Answer(mrNo, "already exists").Cancel();
    MainForm->Tospecify1Click();
    QCOMPARE(ReadBytes(usb + "/Gondrel Test.xml"), QByteArray("older copy"));
    QCOMPARE(script.Texts()[1], "File '" + usb + "/Gondrel Test.xml' already exists\r\rDo you want to replace it ?");

    script.AnswerFile(usb + "/typed name.xml").Answer(mrYes, "already exists");
    MainForm->Tospecify1Click();
    QVERIFY(ReadBytes(usb + "/Gondrel Test.xml").contains("<Bib>5</Bib>"));
    QVERIFY(!QFileInfo::exists(usb + "/typed name.xml"));
    QVERIFY(QFileInfo::exists(DataFolder + "/Gondrel Test.xml"));
    QCOMPARE(RaceHeader.FileNameLabel, usb + "/Gondrel Test.xml");
    QCOMPARE(script.Unexpected(), 0);
}

void TestMainWindow::unsavedRaceIsKept_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("new") << "new";
    QTest::newRow("open") << "open";
    QTest::newRow("recent race") << "recent";
}

// New, Open and the recent races write the open race first; when that fails (its folder has gone, say a removed
// memory stick), the race stays open instead of being emptied or replaced.
void TestMainWindow::unsavedRaceIsKept() {
    QFETCH(QString, command);
    DialogScript script;
    StartUp(script);
    const QString test = DataFolder + "/Gondrel Test.xml";
    QVERIFY(SaveRaceFile(DataFolder));
    const QString stick = env->MakeFolder("Stick");
    const QString away = stick + "/Gondrel Away.xml";
    RaceHeader.FileNameLabel = away;
    int slot = 0;
    FindOrAddCompetitor(QStringLiteral("8"), slot);
    QVERIFY(SaveRaceFile(stick));
    BuildRecentRaceMenu();
    QVERIFY(QDir(stick).removeRecursively());

    if (command == "new") {
        script.AnswerFile(DataFolder + "/Gondrel Next.xml").Answer(mrOk, "Unable to Save Race File");
        MainForm->New1Click();
    } else if (command == "open") {
        script.AnswerFile(test).Answer(mrOk, "Unable to Save Race File");
        MainForm->Open1Click(true);
    } else {
        script.Answer(mrOk, "Unable to Save Race File");
        QCOMPARE(MainForm->RecentRaceItems().first()->text(), "&1  " + test);
        MainForm->RecentRaceItems().first()->trigger();
    }
    QCOMPARE(RaceHeader.FileNameLabel, away);
    QCOMPARE(Race.NumComps, 1);
    QCOMPARE(Race.Comp[1].Bib, QStringLiteral("8"));
    QVERIFY(!QFileInfo::exists(DataFolder + "/Gondrel Next.xml"));
    QCOMPARE(script.Pending(), 0);
    QCOMPARE(script.Unexpected(), 0);
    QVERIFY(QDir().mkpath(stick)); // the stick is back: the close saves the race there
}

void TestMainWindow::automaticSaveAfterSecondsPerSave() {
    TestClock clock;
    DialogScript script;
    StartUp(script);
    const QString race = RaceHeader.FileNameLabel;
    Defaults.SecondsPerSave = 60;
    Defaults.MinutesPerBackup = 0;
    MainForm->TimeSaved = ClockNow();

    clock.Advance(60);
    Housekeeping();
    QVERIFY(!QFileInfo::exists(race)); // exactly 60 seconds is not yet "more than"
    clock.Advance(1);
    Housekeeping();
    QVERIFY(QFileInfo::exists(race));
    QCOMPARE(MainForm->TimeSaved, ClockNow());

    // 0 switches the automatic save off.
    QVERIFY(QFile::remove(race));
    Defaults.SecondsPerSave = 0;
    clock.Advance(3600);
    Housekeeping();
    QVERIFY(!QFileInfo::exists(race));
    QCOMPARE(script.Unexpected(), 0);
}

void TestMainWindow::housekeepingWaitsForLoadsAndListOperations() {
    TestClock clock;
    DialogScript script;
    StartUp(script);
    const QString race = RaceHeader.FileNameLabel;
    Defaults.SecondsPerSave = 10;
    MainForm->TimeSaved = ClockNow();
    clock.Advance(11);

    LoadingRaceFile = true;
    Housekeeping();
    LoadingRaceFile = false;
    QVERIFY(!QFileInfo::exists(race));
    {
        TListOperation sorting;
        Housekeeping();
        QVERIFY(!QFileInfo::exists(race));
    }
    Housekeeping();
    QVERIFY(QFileInfo::exists(race));
}

void TestMainWindow::failedLoadIsNotWrittenOver() {
    TestClock clock;
    DialogScript script;
    StartUp(script);
    const QString notARace = DataFolder + "/Gondrel Notes.xml";
    const QByteArray text = CutShortRace;
    WriteBytes(notARace, text);
    script.AnswerFile(notARace).Answer(mrOk, "cut short");
    MainForm->Open1Click(true);
    QVERIFY(LastLoadFailed);

    Defaults.SecondsPerSave = 1;
    Defaults.MinutesPerBackup = 1;
    clock.Advance(120);
    Housekeeping();
    QCOMPARE(ReadBytes(notARace), text);
    QVERIFY(!QDir(BackupFolderFor(notARace)).exists() || QDir(BackupFolderFor(notARace)).isEmpty());

    // File > Save says it did not save, rather than reporting a save that never happened.
    script.Answer(mrNo, "could not be read whole when it was opened");
    MainForm->Save2Click();
    QCOMPARE(script.Seen().last().type, mtWarning);
    QCOMPARE(ReadBytes(notARace), text);

    // A new race is saved automatically again.
    const QString fresh = DataFolder + "/Gondrel Fresh.xml";
    script.AnswerFile(fresh);
    MainForm->New1Click();
    QVERIFY(QFile::remove(fresh));
    clock.Advance(2);
    Housekeeping();
    QVERIFY(QFileInfo::exists(fresh));
    QCOMPARE(ReadBytes(notARace), text);
    QCOMPARE(script.Unexpected(), 0);
}

void TestMainWindow::unreadableRaceIsOfferedSaveAs() {
    DialogScript script;
    StartUp(script);
    const QString notARace = DataFolder + "/Gondrel Notes.xml";
    const QByteArray text = CutShortRace;
    WriteBytes(notARace, text);
    script.AnswerFile(notARace).Answer(mrOk, "cut short");
    MainForm->Open1Click(true);
    QVERIFY(LastLoadFailed);
    QCOMPARE(Race.NumComps, 0);

    // An empty race holds nothing to lose: it closes and is replaced without a question.
    // One that now holds competitors asks first; Cancel keeps the program open.
    int slot = 0;
    FindOrAddCompetitor("7", slot);
    Race.Comp[slot].LastName = "Kept";
    script.Answer(mrCancel, "Save this race under a new name first?");
    MainForm->close();
    QVERIFY(MainForm->isVisible());

    // Yes goes through Save As; the race is then kept in the new file and the old one is left alone.
    const QString kept = DataFolder + "/Gondrel Kept.xml";
    script.Answer(mrYes, "could not be read when it was opened").AnswerFile(kept);
    MainForm->close();
    QVERIFY(!MainForm->isVisible());
    QCOMPARE(ReadBytes(notARace), text);
    QVERIFY(ReadBytes(kept).contains("<LastName>Kept</LastName>"));
    QCOMPARE(script.Pending(), 0);
    QCOMPARE(script.Unexpected(), 0);
}

void TestMainWindow::backupOnlyAfterAChange() {
    TestClock clock;
    DialogScript script;
    StartUp(script);
    Defaults.SecondsPerSave = 0;
    Defaults.MinutesPerBackup = 5;
    const QString race = RaceHeader.FileNameLabel;
    QVERIFY(SaveRaceFile(DataFolder));
    BackupTime = ClockNow();
    LastBackupStamp = LastChangeStamp;
    const QString backups = BackupFolderFor(race);
    const QString firstBackup = backups + "/Gondrel Test00001.xml";

    clock.Advance(5 * 60 + 1);
    Housekeeping();
    QCOMPARE(BackupTime, ClockNow()); // the step ran
    QVERIFY(!QFileInfo::exists(firstBackup));

    int slot = 0;
    FindOrAddCompetitor(QStringLiteral("9"), slot);
    MarkCompetitorChanged(Race.Comp[slot]);
    clock.Advance(60);
    Housekeeping();
    QVERIFY(!QFileInfo::exists(firstBackup)); // not before 5 minutes since the last step
    clock.Advance(4 * 60 + 1);
    Housekeeping();
    QVERIFY(QFileInfo::exists(firstBackup));
    QVERIFY(ReadBytes(firstBackup).contains("<Bib>9</Bib>"));

    // 0 minutes: the backup step never runs.
    MarkCompetitorChanged(Race.Comp[slot]);
    Defaults.MinutesPerBackup = 0;
    clock.Advance(24 * 3600);
    Housekeeping();
    QVERIFY(!QFileInfo::exists(backups + "/Gondrel Test00002.xml"));
    QCOMPARE(script.Unexpected(), 0);
}

void TestMainWindow::closeRefusedWhileTiming() {
    DialogScript script;
    StartUp(script);
    TimingWindowStandIn dragRace(TimingScreenKind::DualDragCourse);
    dragRace.show();

    script.Answer(mrOk, "Timing being used");
    MainForm->close();
    QCOMPARE(script.Texts().last(), QStringLiteral("Timing being used\r\rCannot close the program while timing"));
    QCOMPARE(script.Seen().last().type, mtError);
    QVERIFY(MainForm->isVisible());

    // The list-changing commands are refused too.
    script.Answer(mrOk, "cannot be used while timing");
    MainForm->New1Click();
    QCOMPARE(script.Seen().last().kind, DialogKind::Message);

    dragRace.hide();
    MainForm->close();
    QVERIFY(!MainForm->isVisible());
    QCOMPARE(script.Unexpected(), 0);
}

void TestMainWindow::timingMenuRules() {
    DialogScript script;
    StartUp(script);
    TimingWindowStandIn single(TimingScreenKind::SingleCourse);
    TimingWindowStandIn dual(TimingScreenKind::DualCourse);
    MainForm->UpdateWindowEntries();
    // Dual Course race by default: its entry is usable, the single course one is not.
    QVERIFY(MainForm->DualCourseTiming1->isEnabled());
    QVERIFY(!MainForm->SingleCourseTiming1->isEnabled());
    QVERIFY(!MainForm->XCTiming1->isEnabled()); // no screen yet

    MainForm->DualCourseTiming1Click();
    QVERIFY(dual.isVisible());
    script.Answer(mrOk, "Timing already being used");
    MainForm->SingleCourseTiming1Click();
    QCOMPARE(script.Seen().last().type, mtError);
    QVERIFY(!single.isVisible());

    dual.showMinimized();
    script.Answer(mrOk, "Already Timing!");
    MainForm->DualCourseTiming1Click();
    QCOMPARE(script.Texts().last(), QStringLiteral("Already Timing!"));
    QVERIFY(!dual.isMinimized());

    // Ticking the rolling drag race box disables Dual Course Timing and shows the drag race entry.
    MainForm->HeaderPage->RollingDragRaceCheckBox->setChecked(true);
    QVERIFY(!MainForm->DualCourseTiming1->isEnabled());
    QVERIFY(MainForm->DualrollingDragRaceTiming1->isVisible());
    MainForm->HeaderPage->RollingDragRaceCheckBox->setChecked(false);
    QVERIFY(!MainForm->DualrollingDragRaceTiming1->isVisible());

    dual.hide();
    QCOMPARE(script.Unexpected(), 0);
}

void TestMainWindow::headerControlsWriteThroughToModel() {
    DialogScript script;
    StartUp(script);
    TimingWindowStandIn xc(TimingScreenKind::XC);
    auto* xcButton = MainForm->HeaderPage->RaceTypeRadio->findChildren<QRadioButton*>().at(2);
    QTest::mouseClick(xcButton, Qt::LeftButton);
    QCOMPARE(RaceHeader.RaceTypeRadio, 2);
    QVERIFY(MainForm->XCTiming1->isEnabled());
    QVERIFY(!MainForm->DualCourseTiming1->isEnabled());
    QVERIFY(MainForm->HeaderPage->CourseDescriptionsBox->isHidden());
    QVERIFY(MainForm->HeaderPage->RanksByRunRadio->isHidden());
    QVERIFY(!MainForm->HeaderPage->CanoeSlalomCheckBox->isHidden());
    QVERIFY(MainForm->PublishedStartTimes1->isVisible());
    QCOMPARE(MainForm->HeaderPage->Course1Label->text(), QStringLiteral("Run 1"));
    // The live-results country list: USA and Canada first, then the others from Argentina to Wales.
    QComboBox* country = MainForm->HeaderPage->RTCountryCombo;
    QStringList countries;
    for (int i = 0; i < country->count(); ++i)
        countries << country->itemText(i);
    QCOMPARE(countries,
             QStringList({"USA",     "Canada",   "------",       "Argentina", "Australia",   "Austria",     "Belgium",
                          "Bolivia", "Brazil",   "Chile",        "China",     "Columbia",    "Denmark",     "Egypt",
                          "England", "Finland",  "France",       "Germany",   "Greece",      "Holland",     "India",
                          "Ireland", "Italy",    "Japan",        "Mexico",    "New Zealand", "Norway",      "Peru",
                          "Poland",  "Scotland", "South Africa", "Spain",     "Sweden",      "Switzerland", "Thailand",
                          "Turkey",  "Uruguay",  "Venezuela",    "Wales"}));

    // Dual course: Swap exchanges the course names, the sort captions follow.
    MainForm->HeaderPage->RaceTypeRadio->findChildren<QRadioButton*>().at(1)->click();
    QCOMPARE(MainForm->CurrentHeaderView().SortByRun1Option, QStringLiteral("Red Course"));
    QTest::mouseClick(MainForm->HeaderPage->SwapCourseColorsButton, Qt::LeftButton);
    QCOMPARE(RaceHeader.Course1Edit, QStringLiteral("Blue"));
    QCOMPARE(MainForm->HeaderPage->Course1Edit->text(), QStringLiteral("Blue"));
    QCOMPARE(MainForm->CurrentHeaderView().SortByRun1Option, QStringLiteral("Blue Course"));
    QString name;
    MainForm->Course1Name(name);
    QCOMPARE(name, QStringLiteral("Blue"));

    // Optional fields and custom captions.
    MainForm->HeaderPage->CustomUsed[1]->setChecked(true);
    MainForm->HeaderPage->CustomEdit[1]->setText(QStringLiteral("Club"));
    QVERIFY(RaceHeader.Custom2Used);
    QCOMPARE(RaceHeader.Custom2Edit, QStringLiteral("Club"));
    QCOMPARE(MainForm->CurrentHeaderView().SortByCustomCaption[1], QStringLiteral("Club"));
    QTest::keyClicks(MainForm->HeaderPage->CustomEdit[2], QStringLiteral("x").repeated(25));
    QCOMPARE(RaceHeader.Custom3Edit.size(), 20);

    // And back: the model changed by the core shows in the controls.
    RaceHeader.HeaderLine3 = QStringLiteral("from the model");
    RaceHeader.RaceTypeRadio = 0;
    NotifyRaceHeaderChanged();
    QCOMPARE(MainForm->HeaderPage->HeaderLine3->text(), QStringLiteral("from the model"));
    QCOMPARE(MainForm->HeaderPage->RaceTypeRadio->ItemIndex(), 0);
    QVERIFY(!MainForm->HeaderPage->SingleCourseOptionsRadio->isHidden());
    QVERIFY(MainForm->HeaderPage->DualCourseOptionsRadio->isHidden());

    // The help buttons show their fixed texts.
    script.Answer(mrOk, "Automatically put bibs in start while timing");
    QTest::mouseClick(MainForm->HeaderPage->AutoAssignHelpButton, Qt::LeftButton);
    QCOMPARE(script.Seen().last().type, mtInformation);
    QCOMPARE(script.Unexpected(), 0);
}

void TestMainWindow::intermediatesReachRaceOnChange() {
    DialogScript script;
    StartUp(script);
    MainForm->PageControl1->setCurrentWidget(MainForm->TabSheet1);
    MainForm->TabSheet1->NumSTCombo->setCurrentIndex(2);
    MainForm->TabSheet1->STLengthEdit[0]->setFocus();
    MainForm->TabSheet1->STLengthEdit[0]->clear();
    QTest::keyClicks(MainForm->TabSheet1->STLengthEdit[0], QStringLiteral("12.5"));
    MainForm->TabSheet1->STDescriptionEdit[0]->setText(QStringLiteral("steep"));
    // No control has lost the focus: the race already holds the page.
    QCOMPARE(Race.Intermediates.NumST, 2);
    QCOMPARE(Race.Intermediates.STLength[1], 1250);
    QCOMPARE(Race.Intermediates.STDescription[1], QStringLiteral("steep"));
    QVERIFY(SaveRaceFile(DataFolder));
    const QByteArray saved = ReadBytes(RaceHeader.FileNameLabel);
    QVERIFY(saved.contains("steep"));

    // Typing into the two counts is blocked; Tab still moves on to the next control.
    QTest::keyClick(MainForm->TabSheet1->NumIntermediatesCombo, Qt::Key_Down);
    QCOMPARE(MainForm->TabSheet1->NumIntermediatesCombo->currentIndex(), 0);
    MainForm->activateWindow();
    MainForm->TabSheet1->NumIntermediatesCombo->setFocus();
    QTRY_VERIFY(MainForm->TabSheet1->NumIntermediatesCombo->hasFocus());
    QTest::keyClick(MainForm->TabSheet1->NumIntermediatesCombo, Qt::Key_Tab);
    QVERIFY(!MainForm->TabSheet1->NumIntermediatesCombo->hasFocus());
    QCOMPARE(MainForm->TabSheet1->NumIntermediatesCombo->currentIndex(), 0);

    // Showing stored settings fills the page without copying half-filled controls back.
    IntermediatesDataType stored;
    stored.NumIntermediates = 3;
    stored.NumST = 1;
    stored.STLength[2] = 4000;
    stored.STDescription[3] = QStringLiteral("bottom");
    Race.Intermediates = stored;
    MainForm->TabSheet1->ShowIntermediates(stored);
    QCOMPARE(Race.Intermediates, stored);
    QCOMPARE(MainForm->TabSheet1->NumIntermediatesCombo->currentIndex(), 3);
    QCOMPARE(MainForm->TabSheet1->STLengthEdit[1]->text(), QStringLiteral("40.00"));
    QCOMPARE(MainForm->TabSheet1->STDescriptionEdit[2]->text(), QStringLiteral("bottom"));
}

void TestMainWindow::statusBarCounts() {
    TestClock clock;
    DialogScript script;
    StartUp(script);
    int slot = 0;
    FindOrAddCompetitor(QStringLiteral("1"), slot);
    Housekeeping();
    QCOMPARE(MainForm->StatusPanelText(2), QStringLiteral("Jan 5, 2026  10:00:00"));
    QCOMPARE(MainForm->NumCompetitorsLabel->text(), QStringLiteral("1 Competitor,    0 Results"));
    QVERIFY(MainForm->HiddenLabel->isHidden());
    QVERIFY(!MainForm->ExposeButton->isEnabled());

    FindOrAddCompetitor(QStringLiteral("2"), slot);
    HideCompetitor(Race, 2);
    Housekeeping(); // the same second: the texts wait for the clock to change
    QVERIFY(MainForm->HiddenLabel->isHidden());
    clock.Advance(1);
    Housekeeping();
    QCOMPARE(MainForm->StatusPanelText(2), QStringLiteral("Jan 5, 2026  10:00:01"));
    QCOMPARE(MainForm->HiddenLabel->text(), QStringLiteral("1 competitor hidden"));
    QVERIFY(!MainForm->HiddenLabel->isHidden());
    QCOMPARE(Race.RTRaceIDtwo.size(), 15);
}

void TestMainWindow::clearTimesListsTheSelection_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("listed");
    QTest::addColumn<bool>("total");
    QTest::newRow("3 rows") << 3 << 3 << false;
    QTest::newRow("12 rows") << 12 << 10 << false;
    QTest::newRow("16 rows") << 16 << 10 << true;
}

void TestMainWindow::clearTimesListsTheSelection() {
    QFETCH(int, rows);
    QFETCH(int, listed);
    QFETCH(bool, total);
    DialogScript script;
    StartUp(script);
    for (int i = 1; i <= 20; ++i) {
        int slot = 0;
        FindOrAddCompetitor(QString::number(i), slot);
        AddTimeEntry(Race.Comp[slot]);
    }
    // The grid shows the list, with rows 2..1+rows selected.
    for (int i = 0; i <= Race.NumComps; ++i)
        CompetitorGrid->RefreshNextCompRow();
    CompetitorGrid->CompGrid->SetSelection(2, 1 + rows);
    script.Answer(mrYes, "Remove all results for these competitors?");
    MainForm->ClearTimes1Click();
    const QString text = script.Texts().last();
    QCOMPARE(int(text.count(QStringLiteral("bib  "))), listed);
    QVERIFY(text.startsWith(QStringLiteral("bib  2    ")));
    QCOMPARE(text.contains(".\r.\r.\rA total of " + QString::number(rows) + " Competitors\r"), total);
    for (int i = 1; i <= 20; ++i)
        QCOMPARE(Race.Comp[i].Times.size(), (i >= 2 && i <= 1 + rows) ? 0 : 1);

    // One row: the competitor is named; No keeps the runs.
    CompetitorGrid->CompGrid->SetSelection(1, 1);
    script.Answer(mrNo, "Bib 1, ");
    MainForm->ClearTimes1Click();
    QVERIFY(script.Texts().last().endsWith(QStringLiteral("\r\rRemove all results for this competitor?")));
    QCOMPARE(Race.Comp[1].Times.size(), 1);
    QCOMPARE(script.Unexpected(), 0);
}

void TestMainWindow::resizeRule() {
    DialogScript script;
    StartUp(script);
    TCompetitorGrid* grid = CompetitorGrid;
    QVERIFY(grid);
    const QList<int> base = grid->BaseColumnWidths();
    QVERIFY(base.size() >= 3);
    MainForm->LargeTextCheckBox->setChecked(true);
    MainForm->resize(1200, 800);
    MainForm->FormResize();
    QVERIFY(!MainForm->LargeTextCheckBox->isEnabled());
    QCOMPARE(grid->CompGrid->font().pointSize(), 8);
    // 400 extra pixels over the grid's columns, one at a time from column 0.
    const int n = int(base.size());
    for (int c = 0; c < n; ++c)
        QCOMPARE(grid->CompGrid->ColWidth(c), base[c] + 400 / n + (c < 400 % n ? 1 : 0));
    QCOMPARE(MainForm->StatusPanel[0]->width(), 900);
    MainForm->resize(1201, 800);
    MainForm->FormResize();
    QVERIFY(MainForm->LargeTextCheckBox->isEnabled());
    QCOMPARE(grid->CompGrid->font().pointSize(), 10);
}

void TestMainWindow::fitsASmallScreen() {
    DialogScript script;
    StartUp(script);
    // A 1366 x 768 screen: room for the window's title bar and a task bar beside the window's own size.
    QVERIFY(MainForm->width() <= 1366);
    QVERIFY(MainForm->height() <= 768 - 100);
    QVERIFY(MainForm->minimumHeight() <= MainForm->height());
    // At its smallest the status bar is still in the window, below the competitor grid.
    MainForm->PageControl1->setCurrentWidget(MainForm->CompetitorPage);
    for (int i = 1; i <= 100; ++i) {
        int slot = 0;
        FindOrAddCompetitor(QString::number(i), slot);
        Race.Comp[slot].LastName = QStringLiteral("Racer");
    }
    TStringGrid* grid = CompetitorGrid->CompGrid;
    for (int tick = 0; tick < 20; ++tick)
        CompetitorGrid->Timer2Timer();
    QCOMPARE(grid->RowCount(), 101);
    MainForm->resize(MainForm->minimumSize());
    QCoreApplication::processEvents();
    QVERIFY(MainForm->statusBar()->isVisible());
    QVERIFY(MainForm->statusBar()->geometry().bottom() < MainForm->height());
    QVERIFY(grid->mapTo(MainForm, QPoint(0, grid->height())).y() <= MainForm->statusBar()->geometry().top());
    // 1366 wide with "Larger Text": the horizontal scroll bar reaches every column whole, the last one up to the
    // vertical scroll bar.
    MainForm->resize(1366, MainForm->minimumHeight());
    MainForm->LargeTextCheckBox->click();
    QCoreApplication::processEvents();
    QVERIFY(MainForm->LargeTextCheckBox->isEnabled() && MainForm->LargeTextCheckBox->isChecked());
    QCOMPARE(grid->font().pointSize(), 10);
    QVERIFY(grid->verticalScrollBar()->isVisible());
    QVERIFY(grid->horizontalScrollBar()->isVisible());
    const int view = grid->viewport()->width();
    for (int col = 0; col < grid->ColCount(); ++col) {
        QVERIFY(grid->columnWidth(col) <= view);
        grid->scrollTo(grid->model()->index(0, col));
        QCoreApplication::processEvents();
        const int left = grid->columnViewportPosition(col);
        QVERIFY2(left >= 0 && left + grid->columnWidth(col) <= view, qPrintable(QString::number(col)));
    }
    grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
    const int last = grid->ColCount() - 1;
    QCOMPARE(grid->columnViewportPosition(last) + grid->columnWidth(last), view);
    MainForm->LargeTextCheckBox->click();
}

void TestMainWindow::entriesOpeningOtherWindows() {
    DialogScript script;
    StartUp(script);
    // Entries whose windows are not there yet stay disabled; the timer set-up window and the timing log are there.
    QVERIFY(MainForm->SetupTest1->isEnabled());
    QVERIFY(MainForm->Clear1->isEnabled());
    QVERIFY(MainForm->View2->isEnabled());
    QVERIFY(MainForm->Options1->isEnabled());
    QVERIFY(MainForm->About1->isEnabled());

    // Options: a new dialog each time, freed afterwards; About: the start-up box, shown modally.
    QStringList shown;
    const ShowModalHandler previous = SetShowModalHandler([&](QDialog& form) {
        shown << form.objectName();
        return int(mrCancel);
    });
    MainForm->Options1->trigger();
    MainForm->About1->trigger();
    SetShowModalHandler(previous);
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[1], QStringLiteral("AboutBox"));
    QVERIFY(!OptionsForm);

    // The timing log's Clear asks first and confirms afterwards.
    int cleared = 0;
    QObject timingLog;
    connect(MainForm, &TMainForm::TimingLogClearRequested, &timingLog, [&cleared] { ++cleared; });
    MainForm->UpdateWindowEntries();
    QVERIFY(MainForm->Clear1->isEnabled());
    script.Answer(mrCancel, "Clear the timing log and the raw data list?");
    MainForm->Clear1->trigger();
    QCOMPARE(cleared, 0);
    script.Answer(mrOk, "(this cannot be undone!)").Answer(mrOk, "Timing Log Cleared");
    MainForm->Clear1->trigger();
    QCOMPARE(cleared, 1);

    // TOD Fix needs a competitor with runs.
    script.Answer(mrOk, "TOD Fix\r\rNo competitors in race yet!");
    MainForm->TODFixButtonClick();
    int slot = 0;
    FindOrAddCompetitor(QStringLiteral("4"), slot);
    script.Answer(mrOk, "doesn't have any results to 'fix'!");
    MainForm->TODFixButtonClick();
    int fixed = 0;
    QObject todFix;
    connect(MainForm, &TMainForm::TODFixRequested, &todFix, [&fixed](int who) { fixed = who; });
    AddTimeEntry(Race.Comp[slot]);
    // The request opens the time-of-day fix for that competitor.
    ModalScript modal;
    modal.Then<TTODFixForm>([](TTODFixForm& form) {
        QCOMPARE(form.CompLabel->text().left(8), QStringLiteral("Bib: 4  "));
        form.OKButton->click();
    });
    MainForm->TODFixButtonClick();
    QCOMPARE(fixed, slot);
    QCOMPARE(modal.Pending(), 0);
    QCOMPARE(script.Unexpected(), 0);
}

void TestMainWindow::servedEntriesFollowTheirSubsystem() {
    DialogScript script;
    StartUp(script);
    // The displays serve Edit Text on Display.
    QVERIFY(MainForm->EditTextonDisplay1->isEnabled());
    QCOMPARE(MainForm->EditTextonDisplay1->text(), QStringLiteral("Edit Text on Display"));
    MainForm->UpdateWindowEntries();
    QVERIFY(MainForm->EditTextonDisplay1->isEnabled());
    QVERIFY(MainForm->ToDakButton->isEnabled());
    // An entry gets its handler once installed.
    QAction* entry = MainForm->DigitalScoreboards1->addAction(QStringLiteral("Probe"));
    QVERIFY(!TMainForm::EntryInstalled(entry));
    int runs = 0;
    MainForm->InstallEntry(entry, [&runs] {
        ++runs;
        throw std::out_of_range("slot 0");
    });
    QVERIFY(TMainForm::EntryInstalled(entry));
    // The handler runs inside the boundary once: the fault is logged and the program goes on.
    DebugLogOn = true;
    entry->trigger();
    QCOMPARE(runs, 1);
    QVERIFY(DebugLog.contains(QStringLiteral("std::out_of_range: slot 0")));
    DebugLogOn = false;

    // Setup & Test asks the registered timer set-up window and keeps the timer settings it changed.
    struct TimerWindow : TimerSetupWindow {
        int shown = 0;
        void SetSerialPortItems(const QStringList&) override {}
        void Initialize() override {}
        bool IsAPrintingTimer() const override { return false; }
        void ShowSetupModal() override {
            ++shown;
            TimerSettings().SetConnectionKind(TimerConnectionKind::Network);
        }
        void LANConnect() override {}
    } timerWindow;
    TimerSetup::Register(&timerWindow);
    MainForm->UpdateWindowEntries();
    QVERIFY(MainForm->SetupTest1->isEnabled());
    QCOMPARE(Defaults.TimingData.SerialLAN, 0);
    MainForm->SetupTest1->trigger();
    QCOMPARE(timerWindow.shown, 1);
    QCOMPARE(Defaults.TimingData.SerialLAN, 1);
    TimerSetup::Unregister(&timerWindow);
    MainForm->UpdateWindowEntries();
    QVERIFY(!MainForm->SetupTest1->isEnabled());
    QCOMPARE(script.Unexpected(), 0);
}

void TestMainWindow::closeSavesAndPostsErrorLog() {
    // A loopback stand-in for the maker's error-log page, recording the one request.
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    QByteArray request;
    connect(&server, &QTcpServer::newConnection, this, [&] {
        QTcpSocket* socket = server.nextPendingConnection();
        connect(socket, &QTcpSocket::readyRead, socket, [&, socket] {
            request += socket->readAll();
            const int headerEnd = int(request.indexOf("\r\n\r\n"));
            if (headerEnd < 0)
                return;
            const QByteArray headers = request.left(headerEnd).toLower();
            const int at = int(headers.indexOf("content-length:"));
            const int length =
                at < 0 ? 0 : headers.mid(at + 15, headers.indexOf("\r\n", at) - at - 15).trimmed().toInt();
            if (request.size() - headerEnd - 4 < length)
                return;
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nOK");
            socket->disconnectFromHost();
        });
    });

    DialogScript script;
    StartUp(script);
    // With no host set nothing is posted, and the log is still emptied.
    DebugLog = QStringLiteral("Main 1 nothing 10:00:00\r");
    MainForm->FormClose();
    QVERIFY(DebugLog.isEmpty());
    QVERIFY(request.isEmpty());
    ShutDown();

    DialogScript again;
    StartUp(again, false);
    Net().MakerBaseUrl = QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort());
    DebugLog = QStringLiteral("Main 7 oops & more 10:00:00\r");
    DebugLogLines = 3;
    MainForm->close();
    QVERIFY(!MainForm->isVisible());
    QVERIFY(DebugLog.isEmpty());
    QVERIFY(request.startsWith("POST /SoftwareErrorLogCapture.php"));
    const QByteArray body = request.mid(request.indexOf("\r\n\r\n") + 4);
    QVERIFY2(body.startsWith("&software=Gondrel&ver=6.05&rev=5&subRev=2&cname="), body.constData());
    QVERIFY(
        body.contains("&SWdate=2/18/2025&log=Main+7+oops+%26+more+10%3A00%3A00%0D%0D3+errors%0DClosing+software+at+"));
    QVERIFY(QFileInfo::exists(DataFolder + "/Gondrel Test.xml"));
}

// Pictures of the two header pages for the documentation. Written only when GONDREL_SCREENSHOTS names a folder
// (best under xvfb-run with a real font setup).
void TestMainWindow::screenshots() {
    const QString folder = qEnvironmentVariable("GONDREL_SCREENSHOTS");
    if (folder.isEmpty())
        QSKIP("GONDREL_SCREENSHOTS not set");
    DialogScript script;
    StartUp(script);
    RaceHeader.HeaderLine1 = QStringLiteral("Spring Cup Giant Slalom");
    RaceHeader.HeaderLine2 = QStringLiteral("Ridge Run, lower course");
    RaceHeader.BVResortEdit = QStringLiteral("Pine Ridge");
    RaceHeader.RTCountryCombo = QStringLiteral("USA");
    NotifyRaceHeaderChanged();
    MainForm->TabSheet1->NumSTCombo->setCurrentIndex(2);
    MainForm->TabSheet1->STLengthEdit[0]->setText(QStringLiteral("100.00"));
    MainForm->TabSheet1->STLengthEdit[1]->setText(QStringLiteral("150.00"));
    MainForm->TabSheet1->STDescriptionEdit[0]->setText(QStringLiteral("speed at bottom of first steep"));
    Housekeeping();
    MainForm->resize(1200, 800);
    MainForm->PageControl1->setCurrentWidget(MainForm->HeaderPage);
    QTest::qWait(200);
    QVERIFY(MainForm->grab().save(folder + "/mainwindow-header.png"));
    MainForm->PageControl1->setCurrentWidget(MainForm->TabSheet1);
    QTest::qWait(200);
    QVERIFY(MainForm->grab().save(folder + "/mainwindow-intermediates.png"));
}

QTEST_MAIN(TestMainWindow)
#include "tstgui_main.moc"
