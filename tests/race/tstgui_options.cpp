// The Options dialog: what it shows, the range of the save time, backups and a new data folder.

#include "mainwindow/Main.h"
#include "platform/Registry.h"
#include "race/Defaults.h"
#include "race/Options.h"
#include "race/RaceHeader.h"
#include "race/SetDataPath.h"
#include "support/DialogScript.h"
#include "support/Files.h"
#include "support/TestEnv.h"
#include "support/gui/ModalScript.h"

#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <sys/stat.h>

// Opens the Options dialog under script control and checks what its buttons do to the global
// settings. A test prepares Defaults, DataFolder or RaceHeader, queues replies for the message
// boxes it expects, and hands Run a step that works the controls while the dialog is open.
// Afterwards it compares the globals and, for a new data folder, the registry, the copied file and
// the main window's folders. Replies must be queued before Run, because the messages appear while
// the step is pressing buttons.
class TestOptions : public QObject {
    Q_OBJECT

    // Shows the dialog the way Edit > Options does (through the main window's menu handler when one is
    // given); the step fills it and presses its buttons.
    int Run(const std::function<void(TOptionsForm&)>& step, TMainForm* main = nullptr) {
        ModalScript forms;
        forms.Then<TOptionsForm>(step);
        // The menu handler returns no result, so a call with a main window gives back mrNone
        // whichever button was pressed.
        int result = mrNone;
        if (main)
            main->Options1Click();
        else
            result = ShowOptionsDialog(nullptr);
        // If the dialog never opened, the checks inside the step would not run and the test could
        // pass unnoticed. QFAIL cannot be used here, since it expands to a return without a value;
        // qFail records the failure and lets Run return its result.
        if (forms.Pending() != 0)
            QTest::qFail("the Options dialog was not shown", __FILE__, __LINE__);
        return result;
    }

private slots:
    void init() {
        // The environment comes first because DataFolder is built from its documents folder.
        // InitDefaults then undoes what an earlier row stored in Defaults.
        env.reset(new TestEnv);
        GetMyDocumentsPath();
        DataFolder = env->Documents() + "/Tarnwick/Gondrel";
        InitDefaults(Defaults);
    }
    void cleanup() { env.reset(); }

    void showsTheSettings_data() {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("keep");
        QTest::addColumn<QString>("minutesShown");
        QTest::addColumn<QString>("keepShown");
        QTest::newRow("defaults") << 5 << 10 << "5"
                                  << "10";
        // Two stored numbers are shown as words: 0 minutes as "never" and 999 backups as
        // "Unlimited". A stored count of 0 is shown as 10 instead, as the next row checks.
        QTest::newRow("never and unlimited") << 0 << 999 << "never"
                                             << "Unlimited";
        QTest::newRow("zero kept shows 10") << 60 << 0 << "60"
                                            << "10";
        QTest::newRow("typed count") << 15 << 7 << "15"
                                     << "7";
    }
    void showsTheSettings() {
        QFETCH(int, minutes);
        QFETCH(int, keep);
        QFETCH(QString, minutesShown);
        QFETCH(QString, keepShown);
        Defaults.MinutesPerBackup = minutes;
        Defaults.BackupsToKeep = keep;
        Defaults.SecondsPerSave = 45;
        // A failing QCOMPARE returns from the function it stands in, here the lambda, so the test
        // goes on after Run.
        Run([&](TOptionsForm& f) {
            QCOMPARE(f.windowTitle(), QString("Options"));
            QCOMPARE(f.PageControl1->currentIndex(), 0);
            QCOMPARE(f.PageControl1->tabText(0), QString("Default Folder"));
            QCOMPARE(f.PageControl1->tabText(1), QString("Save / Backup Time"));
            QCOMPARE(f.Label2->text(), DataFolder);
            QCOMPARE(f.SecondsPerSaveEdit->text(), QString("45"));
            QCOMPARE(f.ComboBox2->currentText(), minutesShown);
            QCOMPARE(f.ComboBox3->currentText(), keepShown);
            f.BitBtn2->click();
        });
        QCOMPARE(Defaults.MinutesPerBackup, minutes); // Cancel takes nothing
    }

    void saveTimeRange_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("rangeError");
        QTest::addColumn<int>("stored");
        // Both ends of the range are accepted, 1 and 3600. Anything outside it, or text that is
        // not a number, is replaced by 60, while surrounding blanks are ignored.
        QTest::newRow("zero") << "0" << true << 60;
        QTest::newRow("above an hour") << "4000" << true << 60;
        QTest::newRow("negative") << "-5" << true << 60;
        QTest::newRow("not a number") << "abc" << true << 60;
        QTest::newRow("lowest") << "1" << false << 1;
        QTest::newRow("highest") << "3600" << false << 3600;
        QTest::newRow("blanks around") << " 30 " << false << 30;
    }
    void saveTimeRange() {
        QFETCH(QString, typed);
        QFETCH(bool, rangeError);
        QFETCH(int, stored);
        DialogScript script;
        if (rangeError)
            script.Answer(mrOk, "Save time must be in the range of 1 to 3600 seconds!");
        QString shownAfter;
        const int result = Run([&](TOptionsForm& f) {
            f.PageControl1->setCurrentIndex(1);
            f.SecondsPerSaveEdit->setText(typed);
            f.ComboBox2->setCurrentText("never");
            f.ComboBox3->setCurrentText("Unlimited");
            QTest::mouseClick(f.BitBtn1, Qt::LeftButton);
            // Read inside the step, while the dialog is certain to exist.
            shownAfter = f.SecondsPerSaveEdit->text();
        });
        // A bad save time does not keep the dialog open: after the message it still closes with
        // mrOk and stores 60.
        QCOMPARE(result, int(mrOk));
        QCOMPARE(script.Unexpected(), 0);
        QCOMPARE(script.Seen().size(), rangeError ? 1 : 0);
        if (rangeError)
            QCOMPARE(script.Seen().first().type, mtError);
        QCOMPARE(Defaults.SecondsPerSave, stored);
        if (rangeError)
            QCOMPARE(shownAfter, QString("60"));
        // The other settings are taken either way.
        QCOMPARE(Defaults.MinutesPerBackup, 0);
        QCOMPARE(Defaults.BackupsToKeep, 999);
    }

    void backupMinutesCannotBeTyped() {
        Run([&](TOptionsForm& f) {
            f.PageControl1->setCurrentIndex(1);
            f.ComboBox2->setFocus();
            QTest::keyClicks(f.ComboBox2, "2");
            QTest::keyClick(f.ComboBox2, Qt::Key_Down);
            // Neither the typed 2 nor the Down key moves the list from 5, the value InitDefaults
            // set.
            QCOMPARE(f.ComboBox2->currentText(), QString("5"));
            // On an editable combo box setCurrentText puts in the text whether or not the list has
            // such an item, just as typing would.
            f.ComboBox3->setCurrentText("25"); // this one takes typing
            f.BitBtn1->click();
        });
        QCOMPARE(Defaults.MinutesPerBackup, 5);
        QCOMPARE(Defaults.BackupsToKeep, 25);
    }

    void aboutBackups_data() {
        // Qt Test calls this function before init, when DataFolder is not yet set for the rows.
        // The "@" stands in for it until the test itself runs.
        QTest::addColumn<QString>("raceFolder"); // "@" the data folder; empty: no race file open
        QTest::addColumn<QString>("backups");    // where the message says this race's backups are
        QTest::newRow("race in the data folder") << "@"
                                                 << "@/Backups";
        // The backup folder's name starts with the race folder's last part, here "Races-". The
        // text is searched for this beginning only, so what follows the dash is left open.
        QTest::newRow("race outside the data folder") << "/elsewhere/Races"
                                                      << "@/Backups/Races-";
        QTest::newRow("no race open") << ""
                                      << "";
    }
    void aboutBackups() {
        QFETCH(QString, raceFolder);
        QFETCH(QString, backups);
        RaceHeader.FileNameLabel =
            raceFolder.isEmpty() ? QString() : QString(raceFolder).replace("@", DataFolder) + "/Slalom.xml";
        DialogScript script;
        script.Answer(mrOk, "Automatic Backups:\r\rThis option will periodically make a backup");
        Run([&](TOptionsForm& f) {
            f.SpeedButton1->click();
            f.BitBtn2->click();
        });
        // init does not reset RaceHeader, so the label is cleared here, ahead of the checks, as a
        // failing one would leave the function at once.
        RaceHeader.FileNameLabel.clear();
        QCOMPARE(script.Unexpected(), 0);
        QCOMPARE(script.Seen().first().type, mtInformation);
        const QString text = script.Seen().first().text;
        QVERIFY(text.contains("A race kept outside the Default Folder has its backups in a folder of\rits own "
                              "inside 'Backups'"));
        const QString where = "Backups of the race in use are in:\r";
        // The sentence must appear exactly when a race is open; with no race file there is no
        // folder to name.
        QCOMPARE(text.contains(where), !backups.isEmpty());
        if (!backups.isEmpty())
            QVERIFY2(text.contains(where + backups.replace("@", DataFolder)), qPrintable(text));
    }

    void newDataFolder_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("confirmed") << int(mrOk);
        QTest::newRow("cancelled") << int(mrCancel);
    }
    void newDataFolder() {
        QFETCH(int, answer);
        const QString oldFolder = DataFolder;
        // The old folder needs a Defaults.xml, or there would be nothing to copy to the new one.
        QVERIFY(QDir().mkpath(oldFolder));
        QVERIFY(WriteBytes(oldFolder + "/Defaults.xml", "<GondrelDefaults>\r\n"));
        const QString newFolder = env->Documents() + "/Races";
        // The main window's Open and Save As dialogs follow the data folder.
        TMainForm main;
        // Both start at the old folder, so a change shows that the main window followed, and no
        // change that it did not.
        main.OpenDialogFolder = oldFolder;
        main.SaveDialogFolder = oldFolder;
        DialogScript script;
        // The replies are queued in the order the dialogs appear: the folder chooser, the
        // question, and, only if confirmed, the note about the copy.
        script.AnswerFile(newFolder); // the folder chooser
        script.Answer(answer,
                      "Change the data folder from:\r\r" + oldFolder + "\r\rto:\r\r" + newFolder + "\r\rAre you sure?");
        if (answer == mrOk)
            script.Answer(mrOk, "Defaults file has been copied to the new data location");
        Run(
            [&](TOptionsForm& f) {
                f.ChangeButton->click();
                // The label shows the chosen folder in both rows, before anything is known to be
                // stored.
                QCOMPARE(f.Label2->text(), newFolder);
                f.BitBtn1->click();
            },
            &main);
        // Unexpected catches a message nobody queued, such as the copy note after a cancel;
        // Pending catches a queued one that never came.
        QCOMPARE(script.Unexpected(), 0);
        QCOMPARE(script.Pending(), 0);
        QString stored;
        if (answer == mrOk) {
            QCOMPARE(DataFolder, newFolder);
            QVERIFY(RegistryReadString("Software/Tarnwick/Gondrel", "Data Folder", stored));
            // The part of the path that is the documents folder is stored as a placeholder, so
            // Documents()/Races becomes "<my documents>/Races".
            QCOMPARE(stored, QString("<my documents>/Races"));
            QVERIFY(QFile::exists(newFolder + "/Defaults.xml"));
            // The copy holds the password as the original does: its owner only.
            struct stat st {};
            QCOMPARE(::stat(QFile::encodeName(newFolder + "/Defaults.xml").constData(), &st), 0);
            // The mask keeps the permission bits and drops the file type; 0600 is read and write
            // for the owner alone.
            QCOMPARE(int(st.st_mode & 0777), 0600);
            QCOMPARE(main.OpenDialogFolder, newFolder);
            QCOMPARE(main.SaveDialogFolder, newFolder);
        } else {
            // Cancelling must leave no trace: the same folders, no registry value and no copied
            // file.
            QCOMPARE(DataFolder, oldFolder);
            QCOMPARE(main.OpenDialogFolder, oldFolder);
            QVERIFY(!RegistryReadString("Software/Tarnwick/Gondrel", "Data Folder", stored));
            QVERIFY(!QFile::exists(newFolder + "/Defaults.xml"));
        }
    }

private:
    // Held by pointer so that init can build a new environment for every row and cleanup can
    // remove it.
    std::unique_ptr<TestEnv> env;
};

QTEST_MAIN(TestOptions)
#include "tstgui_options.moc"
