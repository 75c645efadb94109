// The custom report editor as a person uses it (offscreen): the definition in its controls and back, saving
// with and without a name, the preview memo, printing through the print preview with and without the class
// selection, and the report menus' lists of the races folder's report files.

#include "reports/EditCustomReport.h"

#include "mainwindow/ProgramState.h"
#include "platform/Clock.h"
#include "platform/NetSettings.h"
#include "race/CustomReportDef.h"
#include "race/GeneralLib.h"
#include "race/RaceHeader.h"
#include "race/SetDataPath.h"
#include "race/XMLFiles.h"
#include "reports/CustomReportExplanation.h"
#include "reports/CustomReportOutput.h"
#include "reports/CustomReportsInstall.h"
#include "reports/Print.h"
#include "reports/PrintClassSelection.h"
#include "reports/PrintPreview.h"
#include "reports/SampleReports.h"
#include "support/DialogScript.h"
#include "support/Files.h"
#include "support/RaceFixtures.h"
#include "support/TestEnv.h"
#include "support/gui/ModalScript.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

// Drives the custom report editor and the code around it through its widgets and checks what
// reaches the global definition, the report files and the print preview. CopyToScreen moves
// CustomReportDef into the controls and CopyFromScreen moves it back, so most tests fill that
// global or the controls first and then press a button. Windows that open during a click are
// handled by steps queued beforehand in a ModalScript, and message boxes by answers queued in a
// DialogScript. Qt Test calls init and cleanup around each test, which gives each one its own data
// folder.
class TestCustomReportEditor : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void WindowAsCreated();
    void ControlsAndDefinitionRoundTrip();
    void SaveNeedsAName();
    void PreviewAndPrintASample();
    void ClassSelectionCancelledRendersNothing();
    void DefinitionErrorShowsNoPreview();
    void IntermediateSortKeyAsksForTheSplit();
    void MenusListTheReportFiles();

private:
    TestEnv env;
    // Built anew for each test and deleted in cleanup. The tests never use these two pointers
    // directly: the ModalScript steps receive the forms as arguments.
    TPrintForm* preview = nullptr;
    TPrintClassSelectionForm* classes = nullptr;
};

void TestCustomReportEditor::init() {
    ResetProgramState();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    SetClockForTest([] { return QDateTime(QDate(2026, 2, 14), QTime(15, 30, 5)); });
    Net().MakerWebAddress = QStringLiteral("www.example.com");
    // A folder named after the running test keeps report files apart. SaveNeedsAName and
    // MenusListTheReportFiles both count on starting with no report files.
    DataFolder = env.MakeFolder(QString("data-") + QTest::currentTestFunction());
    preview = new TPrintForm;
    classes = new TPrintClassSelectionForm;
}

void TestCustomReportEditor::cleanup() {
    delete preview;
    delete classes;
    // The split chooser registered by IntermediateSortKeyAsksForTheSplit is a local of that test
    // and is gone by now. Clearing the registration keeps a later test from calling through a
    // dangling pointer; cleanup also runs when a check has failed halfway.
    IntermediateSortChoosers::Register(nullptr);
}

void TestCustomReportEditor::WindowAsCreated() {
    TEditCustomReportForm form;
    QCOMPARE(form.windowTitle(), QString("Edit Custom Report"));
    QCOMPARE(form.PageControl1->currentIndex(), 0);
    QStringList tabs;
    for (int i = 0; i < form.PageControl1->count(); ++i)
        tabs << form.PageControl1->tabText(i);
    QCOMPARE(tabs, (QStringList{"Top of Page", "Class/Team Header", "Result Header", "Competitor Line(s)", "Sort",
                                "Page Size"}));
    QCOMPARE(form.LinesPerPageCombo->currentText(), QString("60"));
    QCOMPARE(form.LinesPerPageCombo->count(), 90); // 12..100 with 95 twice
    // The control arrays count from 0 while the definition's arrays count from 1, so SortCombo[0]
    // belongs to Sort.Sort[1].
    QCOMPARE(form.SortCombo[0]->itemText(0), QString("- not used -"));
    QCOMPARE(form.ListBox1->item(7)->text(), QString("[field,alignment,length{,start}]"));
    // Keys do not change a pick-only list.
    form.show();
    form.ComboBox3->setCurrentIndex(1);
    // In an ordinary combo box the Down key would move on from index 1; here the text has to stay
    // as it was.
    QTest::keyClick(form.ComboBox3, Qt::Key_Down);
    QCOMPARE(form.ComboBox3->currentText(), QString("1"));
    // The explanation window names its sections.
    for (const char* heading : {"CUSTOM REPORTS", "TEXT AND DATA", "FORMATTING", "PUTTING THE PIECES TOGETHER",
                                "DATA DESCRIPTIONS", "NOTES ABOUT RESULTS AND RANKS",
                                "DATA DESCRIPTIONS - Generic Times", "DATA DESCRIPTIONS - Team Data", "SORTING"})
        QVERIFY2(CustomReportExplanationText().contains(QString::fromLatin1(heading) + "\n"), heading);
    ModalScript modal;
    // The step has to be queued before the click, because the window opens and closes while
    // click() is still running. Pending() at 0 afterwards proves that the step ran.
    modal.Then<TCustomReportExplanationForm>([](TCustomReportExplanationForm& f) {
        QCOMPARE(f.windowTitle(), QString("Custom Report Explanation"));
        f.OKButton->click();
    });
    form.HelpButton->click();
    QCOMPARE(modal.Pending(), 0);
}

void TestCustomReportEditor::ControlsAndDefinitionRoundTrip() {
    // A local copy with a value in every section of the definition, kept as the reference for both
    // comparisons below.
    CustomReportType def;
    InitCustomReportDef(def);
    def.ToP.TopOfFirst = 1;
    def.ToP.Lines.NumLines = 2;
    def.ToP.Lines.Line[1] = "['Page '+PageNumber,R,80]";
    def.NClass.InsertClassTeam = 2;
    def.NClass.Lines.Line[5] = "'Team: ' + Team";
    def.Header.NumLines = 5;
    // Angle brackets and double quotes have a meaning of their own in the tagged report file, so
    // this line shows whether they survive saving and loading.
    def.Header.Line[3] = "'<Bib> \"Name\"'";
    def.Comp.NumLines = 4;
    def.Comp.Line[4] = "Bib + ' ' + FullName";
    // 95 is the value listed twice in the lines-per-page combo; either entry must read back as 95.
    def.OtherLinesPerPage = 95;
    def.FinalResultOnly = true;
    def.Sort.SortWanted = true;
    def.Sort.Sort[1] = "Class Ascending";
    def.Sort.Sort[2] = "Intermediate";
    // The split code belongs to the sort key with the same index, here key 2, and appears in
    // IntermediateLabel[1].
    def.Sort.ISelection[2] = "1S12";
    def.Sort.Sort[3] = "Final Descending";
    CustomReportDef = def;
    TEditCustomReportForm form;
    form.CopyToScreen();
    // The first index is the section, in the order of the tabs, and the second is the line, both
    // from 0: Comp.Line[4] is therefore LineEdit[3][3].
    QCOMPARE(form.LineEdit[3][3]->text(), QString("Bib + ' ' + FullName"));
    QCOMPARE(form.ClassTeamRadio->checkedId(), 2);
    QCOMPARE(form.IntermediateLabel[1]->text(), QString("1S12"));
    // Emptied first, so that equality can only come from what CopyFromScreen reads out of the
    // controls. The same is done before loading the file.
    CustomReportDef = CustomReportType();
    form.CopyFromScreen();
    QVERIFY(CustomReportDef == def);

    // Saved through the editor and loaded back: every field.
    form.ReportNameEdit->setText("Club Results");
    DialogScript script;
    QVERIFY(form.SaveButtonClick());
    CustomReportDef = CustomReportType();
    QVERIFY(LoadCustomReport(DataFolder + "/Club Results.GondrelReport"));
    QVERIFY(CustomReportDef == def);
    QCOMPARE(script.Seen().size(), 0);
}

void TestCustomReportEditor::SaveNeedsAName() {
    TEditCustomReportForm form;
    // A name made of spaces counts as no name.
    form.ReportNameEdit->setText("   ");
    DialogScript script;
    script.Answer(mrOk, "Can't save a Custom Report without a Report Name\r\rPlease give a Report Name at the top "
                        "of the screen.");
    form.BitBtn1->click();
    QCOMPARE(script.Seen().size(), 1);
    QCOMPARE(form.result(), 0); // still open: the definition is not lost
    QVERIFY(QDir(DataFolder).entryList(QDir::Files).isEmpty());

    form.ReportNameEdit->setText("Named");
    // Only a change of the stamp is checked, not its value.
    const qint64 before = LastChangeStamp;
    form.BitBtn1->click();
    QCOMPARE(form.result(), int(mrOk));
    QVERIFY(QFile::exists(DataFolder + "/Named.GondrelReport"));
    QVERIFY(LastChangeStamp != before);
}

void TestCustomReportEditor::PreviewAndPrintASample() {
    WriteSampleCustomReports();
    AddTimedRace();
    const QString name = "Sample - 4 Run Single Crs";
    ModalScript modal;
    QStringList printed;
    // The lines are copied while the preview is open, to be compared with the editor's memo at the
    // end.
    modal.Then<TPrintForm>([&printed](TPrintForm& f) {
        printed = PrintReport.Lines;
        f.BitBtn2->click();
    });
    DialogScript script;
    CustomReportPrintClick(name); // from the menu: not shown, straight to the print preview
    // Exactly one modal window: neither the editor nor the class selection came up on the way to
    // the preview.
    QCOMPARE(modal.Shown.size(), 1);
    QCOMPARE(script.Seen().size(), 0);
    // The sample sorts by the final result first; the preview holds the report's own pages, left as they are.
    QCOMPARE(Bibs().first(), QString("4"));
    QCOMPARE(PreviewPageCount(printed), 1);
    QCOMPARE(printed.size(), 64);
    QVERIFY(printed[5].startsWith("1  4    U18  Dale Dunn"));

    // The editor's preview memo shows the same lines.
    QVERIFY(LoadCustomReport(DataFolder + "/" + name + CustomReportExtension));
    TEditCustomReportForm form;
    form.CopyToScreen();
    form.PreviewButton->click();
    // Whole lists are compared, so blank lines and the number of lines must agree as well as the
    // text.
    QCOMPARE(form.ReportMemo->toPlainText().split('\n'), printed);
}

void TestCustomReportEditor::ClassSelectionCancelledRendersNothing() {
    AddTimedRace();
    CustomReportDef = CustomReportType();
    InitCustomReportDef(CustomReportDef);
    // With a class header in the report, Preview asks for the classes before it renders.
    CustomReportDef.NClass.InsertClassTeam = 1;
    CustomReportDef.Comp.Line[1] = "Bib";
    CustomReportDef.Sort.SortWanted = true;
    CustomReportDef.Sort.Sort[1] = "Bib Descending";
    CustomReportDef.Sort.Sort[2] = "Class Ascending";
    TEditCustomReportForm form;
    form.CopyToScreen();
    // A marker text: if it is still there after the cancel, nothing was written to the memo.
    form.ReportMemo->setPlainText("old");
    ModalScript modal;
    modal.Then<TPrintClassSelectionForm>([](TPrintClassSelectionForm& f) { f.CancelButton->click(); });
    form.PreviewButton->click();
    QCOMPARE(form.ReportMemo->toPlainText(), QString("old"));
    // The sort has run already.
    QCOMPARE(Bibs().first(), QString("7"));

    // With U18 checked and two of each class: only U18's first two.
    modal.Then<TPrintClassSelectionForm>([](TPrintClassSelectionForm& f) {
        for (int i = 0; i < f.ClassSelection->count(); ++i)
            f.ClassSelection->item(i)->setCheckState(f.ClassSelection->item(i)->text() == "U18" ? Qt::Checked
                                                                                                : Qt::Unchecked);
        f.NumToPrintCombo->setCurrentText("2");
        f.OKButton->click();
    });
    form.PreviewButton->click();
    // Each competitor line holds the bib alone, and the bibs expected here have one digit, so a
    // length of 1 picks them out from headings and blank lines. A bib of two digits would be
    // passed over.
    QStringList shown;
    for (const QString& line : form.ReportMemo->toPlainText().split('\n'))
        if (line.size() == 1)
            shown << line;
    // U18's first two in the sorted order, bibs descending, not the two lowest bibs.
    QCOMPARE(shown, (QStringList{"6", "4"}));
}

void TestCustomReportEditor::DefinitionErrorShowsNoPreview() {
    AddTimedRace();
    TEditCustomReportForm form;
    InitCustomReportDef(CustomReportDef);
    form.CopyToScreen();
    form.LineEdit[3][0]->setText("[Bib,R]");
    ModalScript modal; // the print preview is not shown
    DialogScript script;
    script.Answer(mrOk, "Length of Text outside of range of 1 to 200\r\r1,R,\r\rFrom Competitor Line(s) Line 1");
    form.PrintButton->click();
    QCOMPARE(modal.Shown, QStringList());
    // One message for the whole run, although the race has several competitors that would use the
    // faulty line.
    QCOMPARE(script.Seen().size(), 1);
}

void TestCustomReportEditor::IntermediateSortKeyAsksForTheSplit() {
    TEditCustomReportForm form;
    // Stands in for the window that asks for the split: it counts the questions and always answers
    // with the same code.
    struct Chooser : IntermediateSortChooser {
        int asked = 0;
        bool ChooseIntermediateSplit(QString& code) override {
            ++asked;
            code = "1S22";
            return true;
        }
    } chooser;
    IntermediateSortChoosers::Register(&chooser);
    int& asked = chooser.asked;
    form.SortCombo[1]->setCurrentText("Intermediate");
    // QComboBox emits activated only for a user's choice, not for setCurrentText, so the signal is
    // sent by hand.
    emit form.SortCombo[1]->activated(form.SortCombo[1]->currentIndex());
    QCOMPARE(form.IntermediateLabel[1]->text(), QString("1S22"));
    form.SortCombo[1]->setCurrentText("Bib Ascending");
    emit form.SortCombo[1]->activated(form.SortCombo[1]->currentIndex());
    QCOMPARE(form.IntermediateLabel[1]->text(), QString());
    // Changing to a key that needs no split clears the label without asking again.
    QCOMPARE(asked, 1);
}

void TestCustomReportEditor::MenusListTheReportFiles() {
    QMenu menu;
    QMenu* sub =
        AddCustomReportMenu(&menu, nullptr, {"CustomReport1", "CustomReportPrint", "DesignNew1", "CustomReportEdit"});
    auto* print = sub->findChild<QMenu*>("CustomReportPrint");
    auto* edit = sub->findChild<QMenu*>("CustomReportEdit");
    QVERIFY(print && edit);
    // Hidden actions are left out, so the lists hold what a person would see.
    const auto captions = [](QMenu* m) {
        QStringList shown;
        for (QAction* a : m->actions())
            if (a->isVisible())
                shown << a->text();
        return shown;
    };
    // The lists are refreshed when the parent menu is about to show. The menu is never popped up
    // here, so the signal is emitted directly.
    emit menu.aboutToShow();
    QCOMPARE(captions(print), QStringList{"none found (use 'New')"});
    // B is written before A, so the expected order A, B comes from sorting by name and not from
    // the order of creation.
    QVERIFY(WriteBytes(DataFolder + "/B.GondrelReport", "<GondrelReport>\r\n</GondrelReport>\r\n"));
    QVERIFY(WriteBytes(DataFolder + "/A.GondrelReport", "<GondrelReport>\r\n</GondrelReport>\r\n"));
    emit menu.aboutToShow();
    QCOMPARE(captions(print), (QStringList{"A", "B"}));
    QCOMPARE(captions(edit), (QStringList{"A", "B"}));

    // Edit shows the editor with the report loaded; New shows it with a fresh definition.
    ModalScript modal;
    modal.Then<TEditCustomReportForm>([](TEditCustomReportForm& f) {
        QCOMPARE(f.ReportNameEdit->text(), QString("B"));
        f.BitBtn2->click();
    });
    // The last entry is B, which the step above expects to find as the report name.
    edit->actions().last()->trigger();
    modal.Then<TEditCustomReportForm>([](TEditCustomReportForm& f) {
        // Run after B was edited, so an empty name shows that nothing of that report is carried
        // over into a new one.
        QCOMPARE(f.ReportNameEdit->text(), QString());
        QCOMPARE(f.NumToPLinesCombo->currentText(), QString("3"));
        f.BitBtn2->click();
    });
    sub->findChild<QAction*>("DesignNew1")->trigger();
    QCOMPARE(modal.Pending(), 0);
    // The global pointer must be null again once the editor has closed.
    QCOMPARE(EditCustomReportForm, nullptr);
}

QTEST_MAIN(TestCustomReportEditor)
#include "tstgui_customreport.moc"
