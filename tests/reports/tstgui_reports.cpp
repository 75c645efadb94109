// The reports as a person reaches them: the report entries of the competitor page's Print menu and of
// File > Print on the main window (offscreen), the options dialogs, the print preview with its print and save
// buttons, and the printed pages read back from a PDF with pdftotext (each page's first and last line, on A4
// and Letter paper, all pages or a page range).

#include "mainwindow/CompetitorGrid.h"
#include "mainwindow/Main.h"
#include "platform/Clock.h"
#include "platform/NetSettings.h"
#include "race/GeneralLib.h"
#include "race/Lib.h"
#include "race/RaceHeader.h"
#include "reports/CustomReportOutput.h"
#include "reports/Print.h"
#include "reports/PrintClassSelection.h"
#include "reports/PrintOptions.h"
#include "reports/RaceResults.h"
#include "reports/ReportsInstall.h"
#include "reports/StartList.h"
#include "reports/StartListOptions.h"
#include "support/DialogScript.h"
#include "support/RaceFixtures.h"
#include "support/TestEnv.h"
#include "support/gui/ModalScript.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>

namespace {

// The text of page n of a PDF, as pdftotext lays it out; its lines without the empty ones.
QStringList PdfPageLines(const QString& pdf, int page) {
    // Runs the external pdftotext and reads its standard output. The result is an empty list when
    // the page has no text or the tool gives none, so check the size before taking first() or
    // last().
    QProcess p;
    // Giving -f and -l the same number limits the output to one page, -layout keeps columns side
    // by side, and the last argument "-" sends the text to standard output.
    p.start(QStringLiteral("pdftotext"),
            {"-layout", "-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
    p.waitForFinished(30000);
    QStringList lines;
    // Dropping blank lines and margins makes first() and last() the first and last printed lines,
    // so callers can test how those begin and end.
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n'))
        if (!line.trimmed().isEmpty() && line.trimmed() != "\f")
            lines << line.trimmed().remove('\f');
    return lines;
}

// The rightmost and lowest word edges of page n against the page's size (pdftotext -bbox), in points: every word
// of a page that fits its sheet lies inside it.
bool WordsInsidePage(const QString& pdf, int page, QString& why) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {"-bbox", "-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
    p.waitForFinished(30000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    // The page element carries the sheet size in points. No match means the PDF has no such page
    // or the tool gave no output, and both count as failure.
    const auto size = QRegularExpression(QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\"")).match(html);
    if (!size.hasMatch()) {
        why = "no page";
        return false;
    }
    const double width = size.captured(1).toDouble();
    const double height = size.captured(2).toDouble();
    double right = 0, bottom = 0;
    int words = 0;
    auto it = QRegularExpression(QStringLiteral("xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\"")).globalMatch(html);
    while (it.hasNext()) {
        const auto m = it.next();
        // The two maxima are kept apart and may come from different words; together they give the
        // far corner of the printed area.
        right = qMax(right, m.captured(1).toDouble());
        bottom = qMax(bottom, m.captured(2).toDouble());
        ++words;
    }
    // Filled in on success too, so that a caller can hand it straight to QVERIFY2 as the failure
    // message.
    why = QStringLiteral("%1 words, right %2 of %3, bottom %4 of %5")
              .arg(words)
              .arg(right)
              .arg(width)
              .arg(bottom)
              .arg(height);
    // Without the word count a blank page would pass, since both maxima would still be 0.
    return words > 0 && right <= width && bottom <= height;
}

// printedPages reads two things from this text: the number of pages and the paper name in
// brackets.
QString PdfInfo(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Looks the action up by object name, not caption, since captions such as "Start List" can occur
// more than once. The result is null for an unknown name; menuEntries checks the names that the
// other tests trigger.
QAction* Action(const char* name) {
    return MainForm->findChild<QAction*>(QString::fromLatin1(name));
}

// The bibs of the preview's competitor lines of a results report.
QStringList PreviewBibs() {
    // Depends on the column layout of the results report: a competitor line starts with a digit
    // and is longer than 40 characters, and the bib lies in the five characters from index 4.
    // Titles and shorter lines drop out.
    QStringList bibs;
    for (const QString& line : PrintForm->PrintPreviewEdit->toPlainText().split('\n'))
        if (line.size() > 40 && line[0].isDigit())
            bibs << line.mid(4, 5).trimmed();
    return bibs;
}

// Goes through real mouse events, so the button's own signal wiring is tested as well as the code
// behind it.
void Click(QPushButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

// Qt Test runs the private slots in the order declared, with initTestCase once at the start and
// init before each test. The tests share the global forms, the race, the header and the report
// printer, so a test that changes something init does not reset must allow for the tests after it.
class TestReportsGui : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void menuEntries();
    void startListPrintedAndSavedFromTheMenu();
    void resultsFromTheMenus();
    void resultsByClassAsksToSort();
    void moreThanTwoResultsCancelled();
    void saveChecksTheExtensionAndAsksBeforeReplacing();
    void printedPages_data();
    void printedPages();
    void printerSetup();
    void printedLongCustomPages();
    void startListOptionsWidthBudget();
    void classSelection();
    void screenshots();

private:
    TestEnv env;
    TCompetitorGrid* grid = nullptr;
};

void TestReportsGui::initTestCase() {
    // The expected texts hold US-style dates and times, so the default locale is pinned instead of
    // being taken from the machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // A fixed clock makes the printed stamps predictable: this moment appears as 2/14/26 in titles
    // and as 2/14/26 3:30:05 PM in the footer.
    SetClockForTest([] { return QDateTime(QDate(2026, 2, 14), QTime(15, 30, 5)); });
    Net().MakerWebAddress = QStringLiteral("www.example.com");
    MainForm = new TMainForm;
    grid = InstallCompetitorGrid(MainForm);
    InstallReports(*MainForm);
    MainForm->show();
    // A widget on a tab that is not current counts as not visible, and menuEntries checks that the
    // Print button of this page is visible.
    MainForm->PageControl1->setCurrentWidget(MainForm->CompetitorPage);
    // A failure in initTestCase keeps Qt Test from running the tests at all, so a missing tool
    // gives one clear message instead of many odd mismatches.
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        QFAIL("pdftotext is missing (poppler-utils)");
}

void TestReportsGui::cleanupTestCase() {
    delete MainForm;
    MainForm = nullptr;
}

// Puts the shared globals back to a known state, so that no test starts with the racers, header or
// print choices of the one before.
void TestReportsGui::init() {
    ClearRace(Race);
    RaceHeader = RaceHeaderType();
    ResetRaceHeader();
    // The choice is held twice, in this global and in the form's radio buttons, so both are set.
    // resultsFromTheMenus, for one, changes it to 0.
    PrintIncludeRadio = 2;
    PrintOptionsForm->SetIncludeChoice(2);
    PrintOptionsForm->SortCheckBox->setChecked(true);
    grid->ClearGrid();
}

void TestReportsGui::menuEntries() {
    for (const char* name :
         {"StartList2", "RaceResult1", "RaceResultsunlimitedruns1", "ResultsbyClass1", "StartList3", "RaceResults1",
          "RaceResultsunlimitedruns2", "ResultsbyClass2", "StartList4", "N2Columns1", "N3Columns1", "N4Columns1",
          "RaceResults2results1", "ResultsbyClass3", "DualrollingDragRaceReport1", "N2Intermediates1", "Other1"}) {
        QVERIFY2(Action(name), name);
        QVERIFY2(Action(name)->isEnabled(), name);
    }
    // Entries installed by team scoring (not installed here) are there, disabled, and so is the user PDF upload
    // until a registered race opens the menu.
    for (const char* name : {"TeamResults1", "TeamResults2", "UploadUserPDFtoBrisvane1"}) {
        QVERIFY2(Action(name), name);
        QVERIFY2(!Action(name)->isEnabled(), name);
    }
    auto* print = MainForm->findChild<QMenu*>("PrintMenu");
    QStringList captions;
    for (QAction* a : print->actions())
        captions << a->text();
    // An offset of 2 means that exactly one action stands between the heading and the first "Start
    // List". Separators count too, because actions() returns them along with the entries.
    QCOMPARE(captions.indexOf("Start List"), captions.indexOf("__________ Original \"Text\" Reports __________") + 2);
    QVERIFY(captions.indexOf("Reports to Timer") > captions.indexOf("Results by Class"));
    QCOMPARE(captions.last(), QStringLiteral("Upload User PDF to Brisvane"));
    QVERIFY(!Action("MNTeamResults1")->isVisible());
    // The drag race report shows only for a dual "rolling" drag race.
    RaceHeader.RollingDragRaceCheckBox = true;
    // Visibility is worked out when the menu is about to open, so sending the signal by hand
    // updates it without a popup on the screen.
    emit print->aboutToShow();
    QVERIFY(Action("DualrollingDragRaceReport1")->isVisible());
    RaceHeader.RollingDragRaceCheckBox = false;
    emit print->aboutToShow();
    QVERIFY(!Action("DualrollingDragRaceReport1")->isVisible());

    // The competitor page's Print button pops the menu up.
    auto* button = MainForm->CompetitorPage->findChild<QPushButton*>("PrintButton");
    QVERIFY(button);
    QVERIFY(button->isVisible());
    Click(button);
    // Polls for a while instead of checking once, as the popup need not be up the moment the click
    // returns.
    QTRY_VERIFY(print->isVisible());
    print->hide();
}

void TestReportsGui::startListPrintedAndSavedFromTheMenu() {
    AddTimedRace();
    const QString folder = env.MakeFolder("startlist");
    const QString pdf = folder + "/start.pdf";
    ModalScript modal;
    // The steps are queued before anything opens and are used up in order, one for each modal
    // window. The file and print dialogs open from clicks inside the preview's step, so their
    // steps run nested within it and stand after it in the queue.
    modal
        .Then<TStartListOptionsForm>([](TStartListOptionsForm& f) {
            QCOMPARE(f.Options->count(), 8); // Order, Bib, Name, Class, Team, City, State, Age
            // Index 4 is Team, counting from 0. Ticking it is what brings "North" into Gus Gray's
            // line of the preview.
            f.Options->item(4)->setCheckState(Qt::Checked);
            QVERIFY(f.Label3->text().startsWith("Character spaces left: "));
            Click(f.OKButton);
        })
        .Then<TPrintForm>([](TPrintForm& f) {
            const QStringList lines = f.PrintPreviewEdit->toPlainText().split('\n');
            QVERIFY(lines[0].contains("START LIST  2/14/26"));
            QVERIFY(lines.filter("Gus Gray").value(0).contains("North"));
            QCOMPARE(lines.size(), 60);
            QVERIFY(!f.AttachRTButton->isEnabled());
            Click(f.SaveToFileButton);
            Click(f.PrintButton);
            Click(f.BitBtn2);
        })
        .Then<QFileDialog>([folder](QFileDialog& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Save as . . ."));
            d.selectNameFilter(QStringLiteral("Word file (*.doc)"));
            d.selectFile(folder + "/start");
            // Only records the result code; the dialog's own accept() handling, with its checks on
            // the chosen file, is not run.
            d.setResult(QDialog::Accepted);
        })
        .Then<QPrintDialog>([pdf](QPrintDialog& d) {
            QCOMPARE(d.printer()->fromPage(), 1);
            // Turns the printer behind the dialog into a PDF writer, so the pages can be read back
            // and no real printer is needed.
            d.printer()->setOutputFormat(QPrinter::PdfFormat);
            d.printer()->setOutputFileName(pdf);
            d.printer()->setPrintRange(QPrinter::AllPages);
            d.setResult(QDialog::Accepted);
        });
    // Blocks until the whole chain of dialogs has closed, so the checks below see the finished
    // result.
    Action("StartList3")->trigger();
    QCOMPARE(modal.Pending(), 0);
    QCOMPARE(modal.Shown, QStringList({"StartListOptionsForm", "PrintForm", "SaveDialog1", "PrintDialog1"}));

    QFile doc(folder + "/start.doc"); // the Word filter's extension was added
    QVERIFY(doc.open(QIODevice::ReadOnly));
    const QByteArray rtf = doc.readAll();
    QVERIFY(rtf.startsWith("{\\rtf1\\ansi"));
    // In the RTF file a line of the report is written as a \par, the text and a CRLF, so the
    // preview's own line is looked for in that form.
    QVERIFY(rtf.contains("\\par " + PrintReport.Lines.filter("Gus Gray").value(0).toLatin1() + "\r\n"));
    const QStringList page = PdfPageLines(pdf, 1);
    QVERIFY(page.first().startsWith("START LIST 2/14/26") || page.first().contains("START LIST"));
    QVERIFY(page.first().endsWith("Page 1"));
    QVERIFY(page.last().startsWith("Gondrel Software from www.example.com"));
    // The report printer outlives this test, so the PDF output set in the dialog is undone for the
    // tests that follow.
    ReportPrinter().setOutputFileName(QString());
    ReportPrinter().setOutputFormat(QPrinter::NativeFormat);
}

void TestReportsGui::resultsFromTheMenus() {
    AddTimedRace();
    ModalScript modal;
    modal
        .Then<TPrintOptionsForm>([](TPrintOptionsForm& f) {
            QCOMPARE(f.SortCheckBox->text(), QStringLiteral("Sort by Final Result before printing"));
            QVERIFY(f.SortCheckBox->isChecked());
            // Button 0 limits the report to final results, and OK stores the choice in
            // PrintIncludeRadio, checked below. Button 2, used in the second round, brings in the
            // single runs.
            f.IncludeButtons[0]->setChecked(true);
            Click(f.OKButton);
        })
        .Then<TPrintForm>([](TPrintForm& f) {
            // Sorted by the final result; the tie of bibs 1 and 7 ordered by run 2. Only final results.
            QCOMPARE(PreviewBibs(), QStringList({"4", "2", "1", "7"}));
            Click(f.BitBtn2);
        })
        .Then<TPrintOptionsForm>([](TPrintOptionsForm& f) {
            f.SortCheckBox->setChecked(false);
            f.IncludeButtons[2]->setChecked(true);
            Click(f.OKButton);
        })
        .Then<TPrintForm>([](TPrintForm& f) {
            const QString text = f.PrintPreviewEdit->toPlainText();
            QVERIFY(text.contains("Course     Result    Final Result"));
            QVERIFY(text.contains("Run 2   1:04.50 (2)"));
            Click(f.BitBtn2);
        });
    Action("RaceResult1")->trigger();
    QCOMPARE(PrintIncludeRadio, 0);
    // Sorting reorders the race itself, not just the report. Bibs 3, 5 and 6, which the preview
    // did not list as competitor lines, go to the end.
    QCOMPARE(Bibs(), QStringList({"4", "2", "1", "7", "3", "5", "6"}));
    Action("RaceResultsunlimitedruns2")->trigger();
    QCOMPARE(modal.Pending(), 0);
    QCOMPARE(Bibs(), QStringList({"4", "2", "1", "7", "3", "5", "6"})); // the box was not ticked: no sort
}

void TestReportsGui::resultsByClassAsksToSort() {
    AddTimedRace();
    DialogScript script;
    // DialogScript answers message boxes and can check their text, while ModalScript handles the
    // forms; this entry needs both.
    script.Answer(mrYes, "Competitors are not currently sorted by Class!\r\rSort now?");
    ModalScript modal;
    modal
        .Then<TPrintOptionsForm>([](TPrintOptionsForm& f) {
            QCOMPARE(f.SortCheckBox->text(), QStringLiteral("Sort by Final Result within each class"));
            Click(f.OKButton);
        })
        .Then<TPrintForm>([](TPrintForm& f) {
            const QStringList lines = f.PrintPreviewEdit->toPlainText().split('\n');
            QVERIFY(lines.contains("CLASS : U16"));
            QVERIFY(lines.contains("CLASS : U18"));
            Click(f.BitBtn2);
        });
    Action("ResultsbyClass1")->trigger();
    QCOMPARE(modal.Pending(), 0);
    QCOMPARE(script.Pending(), 0);
    // Class comes before result: bib 4, first when sorted by final result alone, is only fifth
    // here.
    QCOMPARE(Bibs(), QStringList({"2", "1", "7", "5", "4", "3", "6"}));
    // Answering No ends the entry.
    std::swap(Race.Comp[1], Race.Comp[7]);
    // The swap puts bib 6 first and bib 2 last, which breaks the class order, so the question
    // comes up again.
    script.Answer(mrNo);
    Action("ResultsbyClass2")->trigger();
    // Still the two forms of the first entry: No opened neither the options dialog nor the
    // preview.
    QCOMPARE(modal.Shown.size(), 2);
}

void TestReportsGui::moreThanTwoResultsCancelled() {
    AddTimedRace();
    // One more time on top of the fixture's gives this racer more than two results, hence the "1
    // competitor" in the message.
    AddTimeEntry(Race.Comp[1]);
    DialogScript script;
    script.Answer(mrCancel, "There is 1 competitor with more than 2 results!");
    ModalScript modal;
    Action("RaceResult1")->trigger();
    QCOMPARE(script.Pending(), 0);
    // The warning comes before the options dialog, so Cancel leaves no form shown at all.
    QVERIFY(modal.Shown.isEmpty());
}

void TestReportsGui::saveChecksTheExtensionAndAsksBeforeReplacing() {
    AddTimedRace();
    PrintForm->RaceResults(1, Race.NumComps, false);
    // The form is never shown here, so the work that normally runs on showing is called by hand.
    PrintForm->FormShow();
    const QString folder = env.MakeFolder("save");
    DialogScript script;
    // Retry opens the file dialog a second time, which is why two save steps are queued for a
    // single click below. The second name has no extension and is saved as list.txt.
    script.Answer(mrRetry, "list.doc\r\rInvalid extension for type of file selected");
    ModalScript modal;
    // Only queues a step; the dialog itself opens later, from SaveToFileButtonClick. The names are
    // captured by value because the step runs after this call has returned.
    auto save = [&modal, folder](const QString& name, const QString& filter) {
        modal.Then<QFileDialog>([folder, name, filter](QFileDialog& d) {
            d.selectNameFilter(filter);
            d.selectFile(folder + "/" + name);
            d.setResult(QDialog::Accepted);
        });
    };
    save("list.doc", "Text files (*.txt)");
    save("list", "Text files (*.txt)");
    PrintForm->SaveToFileButtonClick();
    QCOMPARE(modal.Pending(), 0);
    QCOMPARE(script.Pending(), 0);
    QFile file(folder + "/list.txt");
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), PreviewTextFile(PrintReport.Lines));
    file.close();

    // Saving over it asks first; No leaves the file as it was.
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Short marker text that no report would produce, so an overwritten file could not be mistaken
    // for an untouched one.
    file.write("kept");
    file.close();
    script.Answer(mrNo, "list.txt already exists\r\rDo you want to overwrite this file ?");
    save("list.txt", "Text files (*.txt)");
    PrintForm->SaveToFileButtonClick();
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("kept"));
    QCOMPARE(script.Pending(), 0);
}

void TestReportsGui::printedPages_data() {
    QTest::addColumn<int>("paper");
    // A from of 0 means all pages; the range is set on the printer only when it is not 0.
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("A4, all pages") << int(QPageSize::A4) << 0 << 0;
    QTest::newRow("Letter, all pages") << int(QPageSize::Letter) << 0 << 0;
    QTest::newRow("Letter, pages 2 to 3") << int(QPageSize::Letter) << 2 << 3;
}

// Every printed page holds its whole preview page: the title line first, the footer's product line last.
void TestReportsGui::printedPages() {
    QFETCH(int, paper);
    QFETCH(int, from);
    QFETCH(int, to);
    AddRacers(150);
    RaceHeader.HeaderLine1 = QStringLiteral("Spring Cup Slalom");
    StartListOptions.Items = StartListItems();
    // No options dialog runs in this test, so the items and their column widths are set up
    // directly before the report is built.
    ComputeStartListWidths(StartListOptions, 1, Race.NumComps);
    PrintForm->StartList(1, Race.NumComps, 1);
    PrintForm->FormShow();
    const int pages = PreviewPageCount(PrintReport.Lines);
    QCOMPARE(pages, 4);
    const QList<QStringList> preview = SplitPreviewPages(PrintReport.Lines);

    // The row's name becomes the file name, which keeps the rows from writing over each other's
    // PDF.
    const QString pdf = env.MakeFolder("pdf") + "/" + QString::fromLatin1(QTest::currentDataTag()) + ".pdf";
    // A local printer, so paper and page range do not carry over into the shared report printer.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::PageSizeId(paper)));
    if (from) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(from, to);
    }
    PrintForm->PrintPages(printer);

    // With pages 2 to 3, first is 2 and last is 3, and the PDF must have 3 - 2 + 1 = 2 pages.
    const int first = from ? from : 1;
    const int last = from ? to : pages;
    const QString info = PdfInfo(pdf);
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(last - first + 1))),
             qPrintable(info));
    QVERIFY(info.contains(paper == int(QPageSize::A4) ? "(A4)" : "(letter)"));
    for (int n = first; n <= last; ++n) {
        // The PDF counts from 1 whatever the range: for pages 2 to 3, report page 3 is PDF page 3
        // - 2 + 1 = 2, yet its title must still end in "Page 3".
        const QStringList lines = PdfPageLines(pdf, n - first + 1);
        // Also guards the first() and last() calls below, which need a list that is not empty.
        QVERIFY2(lines.size() >= 4, qPrintable(lines.join('\n')));
        QString why;
        QVERIFY2(WordsInsidePage(pdf, n - first + 1, why), qPrintable(why));
        QVERIFY2(lines.first().startsWith("START LIST") && lines.first().endsWith("Page " + QString::number(n)),
                 qPrintable(lines.first()));
        QVERIFY2(lines.last().startsWith("Gondrel Software from www.example.com") &&
                     lines.last().endsWith("2/14/26 3:30:05 PM"),
                 qPrintable(lines.last()));
        // The page's last racer is on the same sheet.
        QString lastRacer;
        for (const QString& line : preview[n - 1])
            if (line.contains("Name"))
                lastRacer = line.trimmed();
        // The column heading also contains "Name" and starts with "Order", so a page without
        // racers is skipped. Only the last word is compared, as the spacing between columns can
        // differ in the PDF text.
        if (!lastRacer.isEmpty() && !lastRacer.startsWith("Order"))
            QVERIFY2(lines.join('\n').contains(lastRacer.split(' ', Qt::SkipEmptyParts).last()), qPrintable(lastRacer));
    }
}

// A custom report of 100 lines per page prints each page whole on its sheet, at a smaller size.
void TestReportsGui::printedLongCustomPages() {
    AddRacers(150);
    CustomReportType def;
    InitCustomReportDef(def);
    // The definition starts from the defaults, and only what this test needs is changed. Its line
    // arrays are filled from index 1.
    def.ToP.TopOfFirst = 1;
    def.ToP.Lines.NumLines = 1;
    // Text in single quotes is literal and PageNumber is replaced, so the pages begin with "Top 1"
    // and "Top 2".
    def.ToP.Lines.Line[1] = "'Top ' + PageNumber";
    def.Header.NumLines = 0;
    def.Comp.Line[1] = "'Racer ' + Bib";
    // At 100 lines a page the 150 racers need two pages.
    def.OtherLinesPerPage = 100;
    // PrintPages takes only the printer, so the report reaches it through this global, which is
    // cleared first of anything an earlier report left.
    PrintReport = TextReport();
    PrintReport.Lines = RenderCustomReport(def, 1, Race.NumComps).Lines;
    QCOMPARE(PreviewPageCount(PrintReport.Lines), 2);

    const QString pdf = env.MakeFolder("pdf") + "/custom.pdf";
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    PrintForm->PrintPages(printer);
    for (int n = 1; n <= 2; ++n) {
        const QStringList lines = PdfPageLines(pdf, n);
        QString why;
        QVERIFY2(WordsInsidePage(pdf, n, why), qPrintable(why));
        QCOMPARE(lines.first(), QString("Top %1").arg(n));
        QVERIFY2(lines.last().startsWith("Gondrel Quorvale! Software from"), qPrintable(lines.last()));
    }
}

void TestReportsGui::printerSetup() {
    ModalScript modal;
    modal.Then<QPrintDialog>([](QPrintDialog& d) {
        // Compares addresses: the setup dialog must work on the shared report printer itself, so
        // that the choice holds for later prints.
        QCOMPARE(d.printer(), &ReportPrinter());
        QCOMPARE(d.windowTitle(), QStringLiteral("Printer Setup"));
        d.printer()->setPageSize(QPageSize(QPageSize::A4));
        d.setResult(QDialog::Accepted);
    });
    PrinterSetup1Click();
    QCOMPARE(modal.Pending(), 0);
    QCOMPARE(ReportPrinter().pageLayout().pageSize().id(), QPageSize::A4);
}

void TestReportsGui::startListOptionsWidthBudget() {
    RaceHeader = RaceHeaderType(); // class and team used
    AddTimedRace();
    // The list offers only fields the header marks as used. With Class, Team and City ahead of it,
    // Custom 2 lands at index 6.
    RaceHeader.Custom2Used = true;
    RaceHeader.CityUsed = true;
    // 53 characters make a column of 57. With Order 6, Bib 5 and Name 13 the sum is 81, one more
    // than the 80 that fit.
    Race.Comp[3].Custom[2] = QString(53, 'x');
    TStartListOptionsForm& f = *StartListOptionsForm;
    f.FormShow();
    QCOMPARE(f.Options->item(6)->text(), QStringLiteral("Custom 2"));
    QCOMPARE(f.Options->item(0)->checkState(), Qt::Checked);
    QCOMPARE(f.Options->item(3)->checkState(), Qt::Unchecked);
    f.Options->item(6)->setCheckState(Qt::Checked);
    QCOMPARE(f.Label3->text(), QStringLiteral("Too wide by 1")); // Order 6, Bib 5, Name 13, Custom 2 57
    QVERIFY(f.Label3->styleSheet().contains("red"));
    f.Options->item(6)->setCheckState(Qt::Unchecked);
    QVERIFY(f.Label3->text().startsWith("Character spaces left: "));
    QVERIFY(f.Label3->styleSheet().isEmpty());
    // Every show starts again from the first three items.
    f.Options->item(4)->setCheckState(Qt::Checked);
    f.FormShow();
    QCOMPARE(f.Options->item(4)->checkState(), Qt::Unchecked);
}

void TestReportsGui::classSelection() {
    AddTimedRace();
    // An empty class is an entry of its own and sorts first, so the list is empty, U16, U18.
    Race.Comp[6].Class = QString();
    TPrintClassSelectionForm& f = *PrintClassSelectionForm;
    f.FormShow();
    QCOMPARE(f.ClassSelection->count(), 3);
    QCOMPARE(f.ClassSelection->item(0)->text(), QString());
    QCOMPARE(f.ClassSelection->item(1)->text(), QStringLiteral("U16"));
    QVERIFY(!f.PrintClass("U16"));
    f.ClassSelection->item(2)->setCheckState(Qt::Checked);
    QVERIFY(f.PrintClass("U18"));
    QVERIFY(!f.PrintClass("Masters")); // not in the list
    // SpeedButton1 ticks every class, the empty one included, and SpeedButton2 clears them again.
    Click(f.SpeedButton1);
    QVERIFY(f.PrintClass("U16") && f.PrintClass(QString()));
    Click(f.SpeedButton2);
    QVERIFY(!f.PrintClass("U18"));
    QCOMPARE(f.NumToPrintCombo->currentText(), QStringLiteral("All"));
    QCOMPARE(f.NumToPrintCombo->count(), 24);
}

// Screenshots for the documentation, written only when GONDREL_SCREENSHOTS names a folder.
void TestReportsGui::screenshots() {
    const QString folder = qEnvironmentVariable("GONDREL_SCREENSHOTS");
    if (folder.isEmpty())
        QSKIP("GONDREL_SCREENSHOTS not set");
    AddTimedRace();
    ModalScript modal;
    modal.Then<TPrintForm>([folder](TPrintForm& f) {
        f.resize(760, 640);
        // Runs the event loop briefly so that the resize and repaint are done before the window is
        // grabbed.
        QTest::qWait(100);
        QVERIFY(f.grab().save(folder + "/print-preview-results.png"));
        Click(f.BitBtn2);
    });
    PrintForm->RaceResults(1, Race.NumComps, false);
    PrintForm->ShowModal();
    // The same script is used again: its first step was used up by the preview above, so these
    // steps apply to the next two windows.
    modal
        .Then<TStartListOptionsForm>([folder](TStartListOptionsForm& f) {
            f.Options->item(3)->setCheckState(Qt::Checked);
            f.Options->item(4)->setCheckState(Qt::Checked);
            QTest::qWait(100);
            QVERIFY(f.grab().save(folder + "/start-list-options.png"));
            Click(f.OKButton);
        })
        .Then<TPrintForm>([folder](TPrintForm& f) {
            QTest::qWait(100);
            QVERIFY(f.grab().save(folder + "/print-preview-start-list.png"));
            Click(f.BitBtn2);
        });
    StartList2Click();
    QCOMPARE(modal.Pending(), 0);
}

// Supplies main() with the application object. The .moc include is needed because a Q_OBJECT class
// is defined in a source file here, not in a header.
QTEST_MAIN(TestReportsGui)
#include "tstgui_reports.moc"
