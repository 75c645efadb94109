// The "Export Competitors" window on the offscreen platform, opened from the main window's File menu: the
// columns and their order, the preview, the data file written into a temporary folder, the overwrite and
// cancel paths, Clear, and the export settings files saved and loaded through the window.

#include "mainwindow/CompetitorGrid.h"
#include "mainwindow/Export.h"
#include "mainwindow/Main.h"
#include "mainwindow/Program.h"
#include "mainwindow/RadioGroup.h"
#include "platform/Clock.h"
#include "platform/NetSettings.h"
#include "platform/StringGrid.h"
#include "race/GeneralLib.h"
#include "race/RaceHeader.h"
#include "race/SetDataPath.h"
#include "support/DialogScript.h"
#include "support/Files.h"
#include "support/TestEnv.h"
#include "support/gui/ModalScript.h"
#include "support/gui/RunningProgram.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <unistd.h>

namespace {

// The texts come back in row order, so comparing them with a literal list checks both what the
// list holds and its order.
QStringList Items(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// The click is handled before this returns, including a modal dialog it opens, so the answers to
// such a dialog have to be queued beforehand.
void Click(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

// Racer i gets bib i, class F when i is odd and M when even, and one finished run of 60 + i
// seconds: racer 5 runs 65000 ms, shown as 1:05.00. The expected files and previews below are
// built on these values.
void AddRacers(int n) {
    for (int i = 1; i <= n; ++i) {
        int slot = 0;
        // The call sets slot, the index into Race.Comp, so the reference below must be taken after
        // it.
        FindOrAddCompetitor(QString::number(i), slot);
        CompType& c = Race.Comp[slot];
        c.FirstName = "First" + QString::number(i);
        c.LastName = "Last" + QString::number(i);
        c.Class = i % 2 ? "F" : "M";
        TimeType run;
        run.Status = StatusFinished;
        run.Start = 36000000;
        run.Finish = 36000000 + 60000 + 1000 * i;
        c.Times = {run};
    }
}
} // namespace

// The tests share one running program and one temporary home. Most trigger File > Export with the
// answers queued beforehand: DialogScript holds those for message and file dialogs, ModalScript
// the steps run inside the Export window. The others build a TExportForm themselves. The race and
// the options are reset before each test, but files in the output folder stay, so a test that
// writes there uses a file name of its own; a reused name would bring up the overwrite question.
class TestExportWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void exportFromTheFileMenu();
    void noCompetitorsWarns();
    void oneCompetitorAndCancelledDialog();
    void selectedBlockIsTheRange();
    void overwriteAnsweredNo();
    void failedWriteIsReported();
    void movingFieldsAndPreview();
    void clearResetsTheOptions();
    void settingsSavedAndLoaded();
    void settingsFilesElsewhereAndRefusals();

private:
    // Usable only once initTestCase has created env.
    QString OutFolder() const { return env->Home() + "/Out"; }
    std::unique_ptr<TestEnv> env;
    // Declared after env, so it is destroyed first, while the environment it ran in still exists.
    RunningProgram program;
};

// The locale and the test environment are set up before the program starts, so that its windows
// are created under them.
void TestExportWindow::initTestCase() {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    env = std::make_unique<TestEnv>();
    ResetNetSettings();
    DialogScript script;
    program.Start(script);
    QCOMPARE(script.Pending(), 0);
    // Triggering a disabled action does nothing, so the tests that go through the menu would get
    // no window at all.
    QVERIFY(MainForm->Export1->isEnabled());
    QDir().mkpath(OutFolder());
}

void TestExportWindow::cleanupTestCase() {
    program.Stop();
}

// Qt Test calls this before each test function, so no test depends on the race, options or grid
// selection another one left.
void TestExportWindow::init() {
    ClearRace(Race);
    // 0 is the single-course race. The field names depend on it: the stored "Crs 1" is offered as
    // "Run 1 Result".
    RaceHeader.RaceTypeRadio = 0;
    ExportOptions = ExportType();
    // A block of several rows left selected would narrow the next export to that block;
    // selectedBlockIsTheRange leaves rows 2 to 3 selected.
    if (CompetitorGrid)
        CompetitorGrid->CompGrid->SetSelection(1, 1);
}

// The whole path once: stored options fill the window, OK leads to the file dialog and the success
// message, and the choices end up in ExportOptions and in the defaults file.
void TestExportWindow::exportFromTheFileMenu() {
    AddRacers(7);
    ExportOptions.ExportColumn = {"Bib", "Crs 1", "Class"};
    ExportOptions.QuotedTextFields = true;
    DialogScript dialogs;
    ModalScript forms;
    // This step runs inside trigger() below, while the window is open. A failing check returns
    // from the lambda alone, not from the test.
    forms.Then<TExportForm>([](TExportForm& form) {
        QCOMPARE(form.windowTitle(), QStringLiteral("Export 7 Competitors"));
        QCOMPARE(form.NumberLabel->text(), QStringLiteral("7 Competitors to Export"));
        // A stored "Crs 1" shows as the single course's run 1 result; the chosen names leave Available.
        QCOMPARE(Items(form.ToExport), (QStringList{"Bib", "Run 1 Result", "Class"}));
        QVERIFY(!Items(form.Available).contains("Class"));
        // Bib leads the full list, but it has been chosen, so another field is now first.
        QCOMPARE(Items(form.Available).first(), QStringLiteral("Team"));
        QVERIFY(form.TextQuoted->isChecked());
        // Six data lines without a header line, five after it.
        QCOMPARE(form.PreviewMemo->toPlainText().split('\n').size(), 6);
        QCOMPARE(form.PreviewMemo->toPlainText().split('\n').first(), QStringLiteral("1,1:01.00,\"F\""));
        // Checking the box refreshes the preview at once. The header takes one of the six lines,
        // so the last line shown is racer 5 instead of racer 6.
        form.HeaderLine->setChecked(true);
        const QStringList preview = form.PreviewMemo->toPlainText().split('\n');
        QCOMPARE(preview.size(), 6);
        QCOMPARE(preview.first(), QStringLiteral("\"Bib\",\"Run 1 Result\",\"Class\""));
        QCOMPARE(preview.last(), QStringLiteral("5,1:05.00,\"F\""));
        Click(form.OKButton);
        QCOMPARE(form.result(), int(mrOk));
    });
    // Chosen without an extension; a comma-delimited export adds ".csv", as the message and the
    // file read below show.
    const QString chosen = OutFolder() + "/entries";
    dialogs.AnswerFile(chosen);
    dialogs.Answer(mrOk, "7 competitors written to:\r\r" + chosen + ".csv");
    MainForm->Export1->trigger();
    // Nothing pending means the queued steps and answers were used; nothing unexpected means no
    // further dialog came up.
    QCOMPARE(forms.Pending(), 0);
    QCOMPARE(dialogs.Pending(), 0);
    QCOMPARE(dialogs.Unexpected(), 0);
    QCOMPARE(dialogs.Seen().first().caption, QStringLiteral("Export to . . ."));

    QByteArray expected = "\"Bib\",\"Run 1 Result\",\"Class\"\r\n";
    for (int i = 1; i <= 7; ++i)
        expected += QByteArray::number(i) + ",1:0" + QByteArray::number(i) + ".00,\"" + (i % 2 ? "F" : "M") + "\"\r\n";
    QCOMPARE(ReadBytes(chosen + ".csv"), expected);
    // The choices are kept under their storage names, and in "Defaults.xml" for the next run.
    QCOMPARE(ExportOptions.ExportColumn, (QStringList{"Bib", "Crs 1", "Class"}));
    QVERIFY(ExportOptions.IncludeHeaderLine);
    // The folder of the chosen file is remembered as the export folder.
    QCOMPARE(MainForm->ExportDataPath, OutFolder());
    const QByteArray defaults = ReadBytes(DefaultFolder + "/Defaults.xml");
    QVERIFY(defaults.contains("<ExportColumn>Crs 1</ExportColumn>"));
    QVERIFY(defaults.contains("<Header>T</Header>"));
}

// The race is empty after init, so the menu entry must stop at the warning; the empty Shown list
// proves that the Export window did not open.
void TestExportWindow::noCompetitorsWarns() {
    DialogScript dialogs;
    ModalScript forms;
    dialogs.Answer(mrOk, "Export\r\rNo competitors in race yet!");
    MainForm->Export1->trigger();
    QCOMPARE(dialogs.Pending(), 0);
    QCOMPARE(dialogs.Seen().first().type, mtWarning);
    QVERIFY(forms.Shown.isEmpty());
}

void TestExportWindow::oneCompetitorAndCancelledDialog() {
    AddRacers(1);
    ExportOptions.ExportColumn = {"Bib"};
    const ExportType before = ExportOptions;
    // Earlier tests may have left files here, so the folder is compared with its own earlier
    // listing instead of being expected empty.
    const QStringList filesBefore = QDir(OutFolder()).entryList(QDir::Files);
    DialogScript dialogs;
    ModalScript forms;
    forms.Then<TExportForm>([](TExportForm& form) {
        QCOMPARE(form.windowTitle(), QStringLiteral("Export 1 Competitor"));
        QCOMPARE(form.NumberLabel->text(), QStringLiteral("1 Competitor to Export"));
        // Changes an option in the window, so that the comparison with the earlier ExportOptions
        // would notice if a cancelled export stored it.
        form.DelimiterRadio->SetItemIndex(1);
        Click(form.OKButton);
    });
    dialogs.Cancel();
    MainForm->Export1->trigger();
    QCOMPARE(forms.Pending(), 0);
    QCOMPARE(dialogs.Pending(), 0);
    // The window closed, nothing was written or stored.
    QCOMPARE(ExportOptions, before);
    QCOMPARE(QDir(OutFolder()).entryList(QDir::Files), filesBefore);
}

void TestExportWindow::selectedBlockIsTheRange() {
    AddRacers(5);
    // The racers were put straight into Race, so the grid is refreshed by hand before rows are
    // selected. One pass takes NumComps + 1 calls, six for five racers.
    for (int i = 0; i <= Race.NumComps; ++i)
        CompetitorGrid->RefreshNextCompRow();
    CompetitorGrid->CompGrid->SetSelection(2, 3);
    ExportOptions.ExportColumn = {"Bib"};
    ExportOptions.Delimiter = 1;
    DialogScript dialogs;
    ModalScript forms;
    forms.Then<TExportForm>([](TExportForm& form) {
        // The range includes both ends: rows 2 and 3 give two competitors.
        QCOMPARE(form.Start, 2);
        QCOMPARE(form.Fini, 3);
        QCOMPARE(form.PreviewBox->title(), QStringLiteral("Preview (columns with tabs may not line up in preview)"));
        // The preview joins its lines with a line feed and has none at the end, while the file
        // below ends each line with CR LF.
        QCOMPARE(form.PreviewMemo->toPlainText(), QStringLiteral("2\n3"));
        Click(form.OKButton);
    });
    // A tab-delimited file gets no extension.
    const QString chosen = OutFolder() + "/block";
    dialogs.AnswerFile(chosen);
    dialogs.Answer(mrOk, "2 competitors written to:\r\r" + chosen);
    MainForm->Export1->trigger();
    QCOMPARE(dialogs.Pending(), 0);
    QCOMPARE(ReadBytes(chosen), QByteArray("2\r\n3\r\n"));
}

// No must keep the old file and end the export, so the menu entry is triggered a second time to
// test Yes.
void TestExportWindow::overwriteAnsweredNo() {
    AddRacers(2);
    ExportOptions.ExportColumn = {"Bib"};
    const QString chosen = OutFolder() + "/old.csv";
    WriteBytes(chosen, "keep me\r\n");
    DialogScript dialogs;
    ModalScript forms;
    forms.Then<TExportForm>([](TExportForm& form) { Click(form.OKButton); });
    dialogs.AnswerFile(chosen);
    dialogs.Answer(mrNo, chosen + " already exists\r\rDo you want to overwrite this file ?");
    MainForm->Export1->trigger();
    QCOMPARE(dialogs.Pending(), 0);
    QCOMPARE(ReadBytes(chosen), QByteArray("keep me\r\n"));
    QCOMPARE(ExportOptions.Delimiter, 0);

    // Yes replaces it.
    forms.Then<TExportForm>([](TExportForm& form) { Click(form.OKButton); });
    // The expected text may be just a part of the message, as here. The answers are queued in the
    // order the dialogs come: file, overwrite question, success.
    dialogs.AnswerFile(chosen).Answer(mrYes, "already exists").Answer(mrOk, "2 competitors written to:");
    MainForm->Export1->trigger();
    QCOMPARE(dialogs.Pending(), 0);
    QCOMPARE(ReadBytes(chosen), QByteArray("1\r\n2\r\n"));
}

void TestExportWindow::failedWriteIsReported() {
    AddRacers(2);
    ExportOptions.ExportColumn = {"Bib"};
    const ExportType before = ExportOptions;
    DialogScript dialogs;
    ModalScript forms;
    forms.Then<TExportForm>([](TExportForm& form) {
        // Differs from the stored options, so the last check would notice if a failed export saved
        // them.
        form.HeaderLine->setChecked(true);
        Click(form.OKButton);
    });
    // A folder that does not exist: the file cannot be created.
    const QString chosen = OutFolder() + "/no such folder/x.csv";
    dialogs.AnswerFile(chosen);
    dialogs.Answer(mrOk, "Unable to write the export file\r\r" + chosen);
    MainForm->Export1->trigger();
    QCOMPARE(dialogs.Pending(), 0);
    QCOMPARE(dialogs.Seen().last().type, mtError);
    // No success message, and the options are not stored.
    QCOMPARE(dialogs.Seen().size(), 2);
    QCOMPARE(ExportOptions, before);
}

// Works on a form of its own, without the menu entry, so the test sets the range and calls
// FormShow itself to fill the lists.
void TestExportWindow::movingFieldsAndPreview() {
    AddRacers(2);
    TExportForm form(MainForm);
    form.Start = 1;
    form.Fini = 2;
    form.FormShow();
    form.show();
    QVERIFY(form.ToExport->count() == 0);
    const QStringList offered = Items(form.Available);
    QCOMPARE(offered.first(), QStringLiteral("Bib"));
    // Nothing selected: nothing moves, the preview is still refreshed (empty columns, empty lines).
    form.Available->setCurrentRow(-1);
    Click(form.Right1Button);
    QCOMPARE(form.ToExport->count(), 0);
    // Two competitors without columns are two empty lines, which leaves just the line feed between
    // them.
    QCOMPARE(form.PreviewMemo->toPlainText(), QStringLiteral("\n"));
    // "Last" is moved before "Bib" so that the result shows fields being added at the end, not
    // sorted into their default order.
    form.Available->setCurrentRow(offered.indexOf("Last"));
    Click(form.Right1Button);
    form.Available->setCurrentRow(0);
    Click(form.Right1Button);
    QCOMPARE(Items(form.ToExport), (QStringList{"Last", "Bib"}));
    QCOMPARE(form.PreviewMemo->toPlainText(), QStringLiteral("Last1,1\nLast2,2"));
    // Down on the last entry does nothing; up moves it and the selection follows.
    form.ToExport->setCurrentRow(1);
    Click(form.DownButton);
    QCOMPARE(Items(form.ToExport), (QStringList{"Last", "Bib"}));
    Click(form.UpButton);
    QCOMPARE(Items(form.ToExport), (QStringList{"Bib", "Last"}));
    QCOMPARE(form.ToExport->currentRow(), 0);
    Click(form.UpButton);
    QCOMPARE(Items(form.ToExport), (QStringList{"Bib", "Last"}));
    Click(form.DownButton);
    QCOMPARE(Items(form.ToExport), (QStringList{"Last", "Bib"}));
    QCOMPARE(form.PreviewMemo->toPlainText(), QStringLiteral("Last1,1\nLast2,2"));
    // Each option control refreshes the preview.
    form.TimesFormatRadio->SetItemIndex(1);
    form.ToExport->setCurrentRow(0);
    // A field sent back goes to the end of Available, not to its old place. Adding it again puts
    // it behind "Bib", which turns the export order round.
    Click(form.Left1Button);
    QCOMPARE(Items(form.Available).last(), QStringLiteral("Last"));
    form.Available->setCurrentRow(form.Available->count() - 1);
    Click(form.Right1Button);
    QCOMPARE(Items(form.ToExport), (QStringList{"Bib", "Last"}));
    form.DelimiterRadio->SetItemIndex(1);
    QCOMPARE(form.PreviewMemo->toPlainText(), QStringLiteral("1\tLast1\n2\tLast2"));
    // Quotes go around text fields such as "Last"; the bib stays bare.
    form.TextQuoted->setChecked(true);
    QCOMPARE(form.PreviewMemo->toPlainText(), QStringLiteral("1\t\"Last1\"\n2\t\"Last2\""));
    // All to the left, in order, then all back to the right.
    Click(form.LeftAllButton);
    QCOMPARE(form.ToExport->count(), 0);
    // Available again holds as many fields as at the start, and the two sent back last, in their
    // export order, are its final two.
    QCOMPARE(Items(form.Available).mid(offered.size() - 2), (QStringList{"Bib", "Last"}));
    Click(form.RightAllButton);
    QCOMPARE(form.Available->count(), 0);
    // The same count as offered at the start: the moves have neither lost nor doubled a field.
    QCOMPARE(form.ToExport->count(), offered.size());
    form.hide();
}

void TestExportWindow::clearResetsTheOptions() {
    AddRacers(1);
    ExportOptions.ExportColumn = {"Bib", "Last"};
    ExportOptions.Delimiter = 1;
    ExportOptions.IncludeHeaderLine = true;
    TExportForm form(MainForm);
    form.Start = form.Fini = 1;
    form.FormShow();
    const QStringList offeredWithoutChosen = Items(form.Available);
    DialogScript dialogs;
    // Cancel must leave both lists untouched; the same button is then answered with OK.
    dialogs.Answer(mrCancel, "This will clear 'Fields to Export' and set the\r'Available Fields' back to their "
                             "default order.\r\rContinue?");
    Click(form.ClearButton);
    QCOMPARE(Items(form.ToExport), (QStringList{"Bib", "Last"}));
    QCOMPARE(Items(form.Available), offeredWithoutChosen);
    dialogs.Answer(mrOk, "Continue?");
    Click(form.ClearButton);
    QCOMPARE(dialogs.Pending(), 0);
    // Clear resets the stored ExportOptions right away, without waiting for the window's OK.
    QCOMPARE(ExportOptions, ExportType());
    QCOMPARE(form.ToExport->count(), 0);
    QCOMPARE(Items(form.Available).first(), QStringLiteral("Bib"));
    QCOMPARE(form.DelimiterRadio->ItemIndex(), 0);
    QVERIFY(!form.HeaderLine->isChecked());
}

void TestExportWindow::settingsSavedAndLoaded() {
    AddRacers(1);
    // With the folder gone, the save below has to create it together with its default settings
    // file, and that file is what brings up the replace question.
    QDir(ExportSettingsFolder()).removeRecursively();
    ExportOptions.ExportColumn = {"Bib"};
    TExportForm form(MainForm);
    form.Start = form.Fini = 1;
    form.FormShow();
    form.Available->setCurrentRow(Items(form.Available).indexOf("Run 1 Result"));
    Click(form.Right1Button);
    form.TextQuoted->setChecked(true);
    form.TimesFormatRadio->SetItemIndex(1);

    // Saving an existing name and answering No opens the dialog again.
    DialogScript dialogs;
    const QString folder = ExportSettingsFolder();
    // One click on Save uses these three answers in turn: the existing default name, No to
    // replacing it, then a new name. The bare "mine" ends up in the settings folder with the
    // .GondrelExport extension.
    dialogs.AnswerFile(folder + "/" + DefaultExportSettingsName);
    dialogs.Answer(mrNo, "File '" + folder + "/" + DefaultExportSettingsName +
                             "' already exists\r\rDo you want to replace it ?");
    dialogs.AnswerFile("mine");
    Click(form.SaveButton);
    QCOMPARE(dialogs.Pending(), 0);
    QCOMPARE(dialogs.Seen().first().caption, QStringLiteral("Save Export Settings"));
    // The settings folder was created with its default file, which the No left alone.
    QVERIFY(ReadBytes(folder + "/" + DefaultExportSettingsName).contains("1st Result on Crs 1 (Blue)"));
    const QByteArray saved = ReadBytes(folder + "/mine.GondrelExport");
    QVERIFY(saved.contains("  <TimesFormat>1</TimesFormat>\r\n  <Quoted>T</Quoted>\r\n"));
    QVERIFY(saved.contains("  <ExportColumn>Bib</ExportColumn>\r\n  <ExportColumn>Crs 1</ExportColumn>\r\n"));
    // Saving settings leaves ExportOptions as it was.
    QCOMPARE(ExportOptions.ExportColumn, QStringList{"Bib"});
    QVERIFY(!ExportOptions.QuotedTextFields);

    // Loading the default file fills the window from it (in a single-course race "Crs 1" is run 1's result;
    // the course results stay under their own names).
    dialogs.AnswerFile(folder + "/" + DefaultExportSettingsName);
    Click(form.LoadButton);
    QCOMPARE(dialogs.Pending(), 0);
    QCOMPARE(Items(form.ToExport), (QStringList{"Bib", "Class", "Team", "Full Name", "1st Result on Crs 1 (Blue)",
                                                "1st Result on Crs 2 (Red)", "Final Result"}));
    QVERIFY(!form.TextQuoted->isChecked());
    QCOMPARE(form.TimesFormatRadio->ItemIndex(), 0);
    // Unlike saving, loading replaces ExportOptions as well as the contents of the window.
    QCOMPARE(ExportOptions, DefaultExportSettings());
    QVERIFY(!Items(form.Available).contains("Class"));

    // And back to the saved one.
    dialogs.AnswerFile("mine.GondrelExport");
    Click(form.LoadButton);
    QCOMPARE(Items(form.ToExport), (QStringList{"Bib", "Run 1 Result"}));
    QVERIFY(form.TextQuoted->isChecked());
    QCOMPARE(form.TimesFormatRadio->ItemIndex(), 1);
    QCOMPARE(dialogs.Unexpected(), 0);
}

void TestExportWindow::settingsFilesElsewhereAndRefusals() {
    AddRacers(1);
    TExportForm form(MainForm);
    form.Start = form.Fini = 1;
    form.FormShow();
    const QString folder = ExportSettingsFolder();
    // Makes sure the settings folder exists, so that the locked file can be written there
    // whichever test ran before.
    EnsureDefaultExportSettings();
    DialogScript dialogs;

    // Settings may be kept in any folder the user picks.
    const QString elsewhere = env->Home() + "/elsewhere";
    dialogs.AnswerFile(elsewhere);
    Click(form.SaveButton);
    QVERIFY(QFileInfo::exists(elsewhere + ".GondrelExport"));
    dialogs.AnswerFile(elsewhere + ".GondrelExport");
    Click(form.LoadButton);

    // A missing file cannot be read; a locked one is reported as locked.
    dialogs.AnswerFile("missing");
    dialogs.Answer(mrOk, "Unable to Read File");
    Click(form.LoadButton);
    const QString locked = folder + "/locked.GondrelExport";
    // The content is a readable settings file with one column, so a load that ignored the lock
    // would show "Last" in the window.
    WriteBytes(locked, "<ExportOptions>\r\n<ExportColumn>Last</ExportColumn>\r\n</ExportOptions>\r\n");
    // The flock belongs to this open file description, so the program's own open of the file
    // conflicts with it even though both are in the same process. The descriptor has to stay open
    // until the Load click has returned, since closing it releases the lock.
    const int fd = ::open(QFile::encodeName(locked).constData(), O_RDWR);
    QVERIFY(fd >= 0 && ::flock(fd, LOCK_EX) == 0);
    dialogs.AnswerFile(locked);
    dialogs.Answer(mrOk, locked + "\r\rFile is locked by another application!");
    Click(form.LoadButton);
    ::close(fd);
    QCOMPARE(dialogs.Pending(), 0);
    QCOMPARE(dialogs.Unexpected(), 0);
    // File dialogs are in the list too; the type is checked for messages alone, and both of them
    // must be errors.
    for (const SeenDialog& seen : dialogs.Seen())
        if (seen.kind == DialogKind::Message)
            QCOMPARE(seen.type, mtError);
    // Cancelling a settings dialog does nothing.
    dialogs.Cancel();
    Click(form.LoadButton);
    // No load here filled the list: the file saved elsewhere came from a window without chosen
    // fields, and the other loads were refused or cancelled.
    QCOMPARE(form.ToExport->count(), 0);
}

QTEST_MAIN(TestExportWindow)
#include "tstgui_export.moc"
