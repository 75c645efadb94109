// The "Import" window on the offscreen platform, opened from the main window's File menu: the file choice and
// its closing rule, the column table and the preview, the import of a real file in a temporary folder, the
// "Bib" question, and the import settings files saved and loaded through the window.

#include "mainwindow/Import.h"
#include "mainwindow/ImportLib.h"
#include "mainwindow/Main.h"
#include "mainwindow/Program.h"
#include "mainwindow/RadioGroup.h"
#include "platform/Clock.h"
#include "platform/NetSettings.h"
#include "platform/StringGrid.h"
#include "race/Defaults.h"
#include "race/GeneralLib.h"
#include "race/RaceHeader.h"
#include "race/SetDataPath.h"
#include "support/DialogScript.h"
#include "support/Files.h"
#include "support/TestEnv.h"
#include "support/gui/ModalScript.h"
#include "support/gui/RunningProgram.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <unistd.h>

namespace {

QStringList PreviewRow(const TImportForm& form, int row) {
    QStringList texts;
    for (int col = 0; col < form.Preview->ColCount(); ++col)
        texts << form.Preview->Cell(col, row);
    return texts;
}

// FieldDefineUse counts its rows from 1 while the returned list counts from 0, so entry 0 is the
// use of the first column of the file.
QStringList ColumnUses(const TImportForm& form) {
    QStringList uses;
    for (int row = 1; row <= form.FieldDefineRowCount(); ++row)
        uses << form.FieldDefineUse(row);
    return uses;
}

// The answer to the data-file dialog: the file, or Cancel when there is none.
void QueueFile(DialogScript& dialogs, const QString& file) {
    if (file.isEmpty())
        dialogs.Cancel();
    else
        dialogs.AnswerFile(file);
}

// The window closes itself through its timer.
void ExpectSelfClose(TImportForm& form) {
    // CloseWanted has to be set by the time the step runs, but the hiding comes later from the
    // timer, hence the polling QTRY_VERIFY. A running timer after that could close the window a
    // second time, so it must have stopped. A failed check normally leaves only this helper, and
    // the calling step goes on.
    QVERIFY(form.CloseWanted);
    QTRY_VERIFY(!form.isVisible());
    QCOMPARE(form.result(), int(mrCancel));
    QVERIFY(!form.Timer1->isActive());
}
} // namespace

// One program is started for the whole class and shared by the tests, which all open the window
// through OpenImport. Each test first writes its file and queues the dialog answers and the window
// step, because the menu action runs the whole visit to the window. The results are then read from
// the globals Race and ImportOptions.
class TestImportWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void importFromTheFileMenu();
    void cancelledOrLockedOrEmptyFileClosesTheWindow_data();
    void cancelledOrLockedOrEmptyFileClosesTheWindow();
    void bibQuestionCancelKeepsTheWindowOpen();
    void separatorAndLinesToIgnore();
    void settingsSavedAndLoaded();

private:
    QString DataFile(const QString& name, const QByteArray& bytes) const;
    // File > Import; the file dialog's answer and the window's step are queued first.
    void OpenImport(DialogScript& dialogs, ModalScript& forms);
    // Filled in initTestCase, after the default locale is set. It is declared before the program
    // member, so the program is destroyed first, while the environment still exists.
    std::unique_ptr<TestEnv> env;
    RunningProgram program;
};

// The order matters: the program starts last, when locale, folders and network settings are in
// place. Any dialog answer queued during the start must have been used up when it returns.
void TestImportWindow::initTestCase() {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    env = std::make_unique<TestEnv>();
    ResetNetSettings();
    DialogScript script;
    program.Start(script);
    QCOMPARE(script.Pending(), 0);
    QVERIFY(MainForm->Import1->isEnabled());
}

void TestImportWindow::cleanupTestCase() {
    program.Stop();
}

// Qt Test calls this before each test and before each data row, so nothing imported or stored by
// one leaks into the next. Of the header only the race type is put back; the custom field settings
// are changed by the last test alone.
void TestImportWindow::init() {
    ClearRace(Race);
    RaceHeader.RaceTypeRadio = 0;
    ImportOptions = ImportType();
}

// mkpath also succeeds when the folder is already there, so each test can call this without caring
// about order. The full path is returned because it serves as the answer to the file dialog.
QString TestImportWindow::DataFile(const QString& name, const QByteArray& bytes) const {
    const QString fileName = env->Home() + "/In/" + name;
    QDir().mkpath(env->Home() + "/In");
    WriteBytes(fileName, bytes);
    return fileName;
}

// The trigger returns only after the window has closed, so answers or steps added after this call
// would come too late. A step left over means the window never appeared, and an unexpected dialog
// means that a message came up without a queued answer.
void TestImportWindow::OpenImport(DialogScript& dialogs, ModalScript& forms) {
    MainForm->Import1->trigger();
    QCOMPARE(forms.Pending(), 0);
    QCOMPARE(dialogs.Unexpected(), 0);
}

void TestImportWindow::importFromTheFileMenu() {
    // Competitors are counted from 1. This one has the same bib as the first record of the file,
    // which makes that record a duplicate.
    Race.NumComps = 1;
    Race.Comp[1].Bib = "7";
    Race.Comp[1].FirstName = "Old";
    // One ignored line skips "Bib,Name,Time", so the titles are not taken for a competitor.
    ImportOptions.LinesToIgnore = 1;
    ImportOptions.Overwrite = ImportUpdate;
    // Two stored uses for a file of three columns: the third column has to start as "--".
    ImportOptions.ColumnUse = {"Bib", "First Last"};
    const QString file = DataFile("entries.csv", "Bib,Name,Time\r\n7,Anna Ames,1:02.50\r\n\"8\",Ben Bell,DNF\r\n");
    DialogScript dialogs;
    QueueFile(dialogs, file);
    ModalScript forms;
    forms.Then<TImportForm>([](TImportForm& form) {
        QCOMPARE(form.windowTitle(), QStringLiteral("Import"));
        QCOMPARE(form.LinesToIgnore->text(), QStringLiteral("1"));
        QCOMPARE(form.DuplicatesRadio->ItemIndex(), ImportUpdate);
        QCOMPARE(form.NumColumns, 3);
        QCOMPARE(form.FieldDefineKey(3), QStringLiteral("Column 3"));
        QCOMPARE(ColumnUses(form), (QStringList{"Bib", "First Last", "--"}));
        QCOMPARE(PreviewRow(form, 0), (QStringList{"  Column 1", "  Column 2", "  Column 3"}));
        QCOMPARE(PreviewRow(form, 2), (QStringList{"7", "Anna Ames", "1:02.50"}));
        // The quotes around the 8 in the file are gone in the preview.
        QCOMPARE(PreviewRow(form, 3), (QStringList{"8", "Ben Bell", "DNF"}));
        // The file has only two records after the ignored line, so the next row is blank.
        QVERIFY(PreviewRow(form, 4).join("").isEmpty());
        // The choice counts columns from 1 but the preview from 0, so column 3 shows up in Cell(2,
        // 1), at once and with three leading blanks.
        form.ChooseFieldDefineUse(3, "Result");
        QCOMPARE(form.Preview->Cell(2, 1), QStringLiteral("   Result"));
        // Typing into the column table changes nothing.
        QTest::keyClicks(form.FieldDefine->cellWidget(0, 1), "Last");
        // cellWidget counts rows from 0, so the keys went to the same row that is read here as row
        // 1.
        QCOMPARE(form.FieldDefineUse(1), QStringLiteral("Bib"));
        QTest::mouseClick(form.OKButton, Qt::LeftButton);
        QCOMPARE(form.result(), int(mrOk));
    });
    // Queued behind the file choice, this summary answers the message that follows the click on OK
    // inside the step.
    dialogs.Answer(mrOk, "1 new competitor imported\r1 duplicate updated");
    OpenImport(dialogs, forms);
    // One competitor before, one updated in place and one added: 1 + 1 = 2. Bib 7 keeps position 1
    // and bib 8 goes to position 2.
    QCOMPARE(Race.NumComps, 2);
    // A "First Last" column is split into the two name fields, and the update overwrites the
    // earlier first name "Old".
    QCOMPARE(Race.Comp[1].FirstName, QStringLiteral("Anna"));
    QCOMPARE(Race.Comp[1].LastName, QStringLiteral("Ames"));
    QCOMPARE(int(Race.Comp[1].Times.size()), 1);
    QCOMPARE(Race.Comp[2].Bib, QStringLiteral("8"));
    // A word in the result column becomes a status instead of a time.
    QCOMPARE(Race.Comp[2].Times[0].Status, StatusDNF);
    // OK stores the uses as they were in the window, including the one chosen by hand for column
    // 3.
    QCOMPARE(ImportOptions.ColumnUse, (QStringList{"Bib", "First Last", "Result"}));
    QCOMPARE(MainForm->ImportDataPath, QFileInfo(file).absolutePath());
    // The choices are in "Defaults.xml" for the next run.
    QFile defaults(DefaultFolder + "/Defaults.xml");
    QVERIFY(defaults.open(QIODevice::ReadOnly));
    const QByteArray text = defaults.readAll();
    QVERIFY(text.contains("<ColumnUse>Result</ColumnUse>"));
    QVERIFY(text.contains("<LinesToIgnore>1</LinesToIgnore>"));
}

// The kind picks the branch that prepares the file. An empty message means that no message box may
// appear, and the type of that row is then not looked at.
void TestImportWindow::cancelledOrLockedOrEmptyFileClosesTheWindow_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("type");
    QTest::newRow("cancelled") << "cancel"
                               << "" << 0;
    QTest::newRow("locked") << "locked"
                            << "\r\rFile is locked by another application!" << int(mtWarning);
    QTest::newRow("empty") << "empty"
                           << "File is empty or doesn't contain any data" << int(mtError);
    QTest::newRow("only ignored lines") << "ignored"
                                        << "File is empty or doesn't contain any data" << int(mtError);
    // A picture or a spreadsheet picked by mistake is refused before anything is read into the race.
    QTest::newRow("picture") << "picture"
                             << "\r\rThis file is not a comma or tab separated text file" << int(mtError);
    QTest::newRow("spreadsheet") << "spreadsheet"
                                 << "\r\rThis file is not a comma or tab separated text file" << int(mtError);
}

void TestImportWindow::cancelledOrLockedOrEmptyFileClosesTheWindow() {
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QFETCH(int, type);
    // It stays empty for the kind "cancel", which makes QueueFile press Cancel in the file dialog.
    QString file;
    int fd = -1;
    if (kind == "locked") {
        file = DataFile("locked.csv", "1,Ann\r\n");
        // A flock lock belongs to the open file and not to the process, so the program's own
        // attempt to lock the file is refused even though the test holds the lock in the same
        // process.
        fd = ::open(QFile::encodeName(file).constData(), O_RDWR);
        QVERIFY(fd >= 0 && ::flock(fd, LOCK_EX) == 0);
    } else if (kind == "empty") {
        file = DataFile("empty.csv", "\r\n  \r\n");
    } else if (kind == "picture") {
        // The bytes include zeros, so the length comes from sizeof, less the closing zero of the
        // literal; a plain C string would end at the first zero. Commas and line ends are present
        // too, so having separators is not enough for a file to be accepted.
        const char png[] = "\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\0\x10\0\0\0\x10\x08\x06\0\0\0,,\r\n";
        file = DataFile("photo.png", QByteArray(png, sizeof png - 1));
    } else if (kind == "spreadsheet") {
        const char xlsx[] = "PK\x03\x04\x14\0\x06\0\x08\0\0\0!\0[Content_Types].xml,a,b\r\n";
        file = DataFile("entries.xlsx", QByteArray(xlsx, sizeof xlsx - 1));
    } else if (kind == "ignored") {
        // Both lines of the file are ignored, which leaves no data and must give the same message
        // as an empty file.
        ImportOptions.LinesToIgnore = 2;
        file = DataFile("short.csv", "Title\r\nBib,Name\r\n");
    }
    DialogScript dialogs;
    QueueFile(dialogs, file);
    ModalScript forms;
    forms.Then<TImportForm>([](TImportForm& form) { ExpectSelfClose(form); });
    if (!message.isEmpty())
        dialogs.Answer(mrOk, message);
    OpenImport(dialogs, forms);
    // The lock is held until the window has come and gone; closing the descriptor releases it.
    if (fd >= 0)
        ::close(fd);
    if (!message.isEmpty())
        QCOMPARE(int(dialogs.Seen().last().type), type);
    QCOMPARE(Race.NumComps, 0);
    QVERIFY(ImportOptions.ColumnUse.isEmpty()); // nothing was stored
}

void TestImportWindow::bibQuestionCancelKeepsTheWindowOpen() {
    ImportOptions.ColumnUse = {"Bib", "Last"};
    const QString file = DataFile("nobib.csv", "1,Ames\r\n2,Bell\r\n");
    DialogScript dialogs;
    QueueFile(dialogs, file);
    ModalScript forms;
    // The script is captured by reference so that each answer can be queued right before the click
    // that needs it.
    forms.Then<TImportForm>([&dialogs](TImportForm& form) {
        QTest::mouseClick(form.SpeedButton1, Qt::LeftButton); // "Clear All Columns"
        QCOMPARE(ColumnUses(form), (QStringList{"--", "--"}));
        QCOMPARE(form.Preview->Cell(0, 1), QStringLiteral("   --"));
        form.ChooseFieldDefineUse(2, "Last");
        // Cancel on the question stops the import but leaves the window open with its choices, so
        // OK can be clicked again.
        dialogs.Answer(mrCancel, "A column for 'Bib' was not defined.");
        QTest::mouseClick(form.OKButton, Qt::LeftButton);
        QVERIFY(form.isVisible());
        QCOMPARE(Race.NumComps, 0);
        // This click brings two messages in turn: OK to the question lets the import go ahead
        // without bibs, and the summary follows. With the default options duplicates are counted
        // as "not imported", not as "updated".
        dialogs.Answer(mrOk, "A column for 'Bib' was not defined.");
        dialogs.Answer(mrOk, "2 competitors imported\r0 duplicates not imported");
        QTest::mouseClick(form.OKButton, Qt::LeftButton);
        QVERIFY(!form.isVisible());
    });
    OpenImport(dialogs, forms);
    QCOMPARE(Race.NumComps, 2);
    QVERIFY(Race.Comp[1].Bib.isEmpty());
    QCOMPARE(Race.Comp[2].LastName, QStringLiteral("Bell"));
}

void TestImportWindow::separatorAndLinesToIgnore() {
    // The first line has no separator, the second has two tabs and one comma, and the third has
    // one tab. The widest line sets the number of columns: two when split at commas, three when
    // split at tabs.
    const QString file = DataFile("tabs.txt", "Entries\r\n1\tAnn, Ames\t10\r\n2\tBen\r\n");
    DialogScript dialogs;
    QueueFile(dialogs, file);
    ModalScript forms;
    forms.Then<TImportForm>([](TImportForm& form) {
        // Comma first: the line "1<tab>Ann, Ames<tab>10" has two fields.
        QCOMPARE(form.NumColumns, 2);
        QCOMPARE(form.Preview->Cell(1, 3), QStringLiteral(" Ames\t10"));
        form.ChooseFieldDefineUse(2, "First");
        // Lines to ignore: only the preview rows follow; the table keeps its rows.
        form.UpDown1->setValue(1);
        QCOMPARE(form.LinesToIgnore->text(), QStringLiteral("1"));
        // With one line ignored, the line that stood in row 3 moves up to row 2.
        QCOMPARE(form.Preview->Cell(0, 2), QStringLiteral("1\tAnn"));
        QCOMPARE(form.FieldDefineRowCount(), 2);
        // The separator re-reads the file: one more column, the earlier rows keep their uses.
        form.SeparatorRadioGroup->SetItemIndex(1);
        QCOMPARE(form.NumColumns, 3);
        QCOMPARE(ColumnUses(form), (QStringList{"--", "First", "--"}));
        QCOMPARE(PreviewRow(form, 2), (QStringList{"1", "Ann, Ames", "10"}));
        // A line with fewer fields than the widest one is filled up with empty cells.
        QCOMPARE(PreviewRow(form, 3), (QStringList{"2", "Ben", ""}));
        QTest::mouseClick(form.BitBtn2, Qt::LeftButton);
    });
    OpenImport(dialogs, forms);
    QCOMPARE(Race.NumComps, 0);
    QCOMPARE(ImportOptions, ImportType()); // Cancel stores nothing
}

void TestImportWindow::settingsSavedAndLoaded() {
    // A custom field in use is offered with its header label, here as "Custom 1 (Shirt)".
    RaceHeader.Custom1Used = true;
    RaceHeader.Custom1Edit = "Shirt";
    const QString file = DataFile("three.csv", "1,Ann,L\r\n");
    const QString folder = DataFolder + "/Import Settings";
    // The settings folder is removed first, so the default settings file checked after the save
    // must have been written anew.
    QDir(folder).removeRecursively();
    QDir().mkpath(env->Home() + "/In");
    DialogScript dialogs;
    QueueFile(dialogs, file);
    ModalScript forms;
    forms.Then<TImportForm>([&](TImportForm& form) {
        form.ChooseFieldDefineUse(1, "Bib");
        form.ChooseFieldDefineUse(3, "Custom 1 (Shirt)");
        // A bare name is saved in the settings folder and gets the extension added.
        dialogs.AnswerFile("club");
        QTest::mouseClick(form.SaveButton, Qt::LeftButton);
        QVERIFY(QFile::exists(folder + "/DOS tmg format.GondrelImport"));
        ImportType saved;
        QVERIFY(ReadImportSettingsFile(folder + "/club.GondrelImport", saved));
        // The file holds "Custom 1" without the label, so the settings do not depend on what the
        // race calls that field.
        QCOMPARE(saved.ColumnUse, (QStringList{"Bib", "--", "Custom 1"}));
        QCOMPARE(ImportOptions, saved); // saving stores the window's state first
        // Saving over it and answering No opens the dialog again.
        dialogs.AnswerFile(folder + "/club.GondrelImport");
        // The three answers are used in order by one click: the existing name, No to replacing it,
        // then Cancel in the dialog that opens again.
        dialogs.Answer(mrNo, "File '" + folder + "/club.GondrelImport' already exists\r\rDo you want to replace it ?");
        dialogs.Cancel();
        QTest::mouseClick(form.SaveButton, Qt::LeftButton);
        QCOMPARE(dialogs.Pending(), 0);

        // Loading the default file rebuilds the column table from it.
        dialogs.AnswerFile(folder + "/DOS tmg format.GondrelImport");
        QTest::mouseClick(form.LoadButton, Qt::LeftButton);
        // The default file defines seven columns but the data file has three. The table shows the
        // first three uses, while ImportOptions keeps all seven.
        QCOMPARE(ColumnUses(form), (QStringList{"Bib", "Class", "Team"}));
        QCOMPARE(int(ImportOptions.ColumnUse.size()), 7);
        // Back to the club settings: the stored "Custom 1" is shown with its label.
        dialogs.AnswerFile("club.GondrelImport");
        QTest::mouseClick(form.LoadButton, Qt::LeftButton);
        QCOMPARE(ColumnUses(form), (QStringList{"Bib", "--", "Custom 1 (Shirt)"}));
        // Settings may be kept in any folder the user picks.
        const QString elsewhere = env->Home() + "/In/club";
        dialogs.AnswerFile(elsewhere);
        QTest::mouseClick(form.SaveButton, Qt::LeftButton);
        QVERIFY(QFile::exists(elsewhere + ".GondrelImport"));
        // Loading the other settings in between changes the table, so the uses checked below can
        // only come from the file saved elsewhere.
        dialogs.AnswerFile(folder + "/DOS tmg format.GondrelImport");
        QTest::mouseClick(form.LoadButton, Qt::LeftButton);
        dialogs.AnswerFile(elsewhere + ".GondrelImport");
        QTest::mouseClick(form.LoadButton, Qt::LeftButton);
        QCOMPARE(ColumnUses(form), (QStringList{"Bib", "--", "Custom 1 (Shirt)"}));
        QTest::mouseClick(form.BitBtn2, Qt::LeftButton);
    });
    OpenImport(dialogs, forms);
    QCOMPARE(Race.NumComps, 0);
}

// The .moc file has to be included because the Q_OBJECT class is declared in a source file;
// without it the class would lack its meta-object code.
QTEST_MAIN(TestImportWindow)
#include "tstgui_import.moc"
