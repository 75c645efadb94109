// A timekeeper's whole evening, through the windows: from a fresh start the race header is set on its page,
// twenty competitors are typed into the competitor editor with their runs entered through the result grid and
// the result-time dialogs, the list is sorted by a heading click and saved with File > Save. After the program
// has been shut down and started again, the race must come back whole: header, order, runs and the places
// the competitor grid shows.

#include "mainwindow/CompetitorGrid.h"
#include "mainwindow/EditComp.h"
#include "mainwindow/EditTOD.h"
#include "mainwindow/EditTime.h"
#include "mainwindow/HeaderPage.h"
#include "mainwindow/IntermediatesPage.h"
#include "mainwindow/Main.h"
#include "mainwindow/Program.h"
#include "mainwindow/RadioGroup.h"
#include "mainwindow/RadioList.h"
#include "mainwindow/TimeOptions.h"
#include "platform/Clock.h"
#include "platform/NetSettings.h"
#include "platform/Registry.h"
#include "platform/StringGrid.h"
#include "race/GeneralLib.h"
#include "race/RaceHeader.h"
#include "race/SetDataPath.h"
#include "race/XMLFiles.h"
#include "reports/Print.h"
#include "reports/PrintOptions.h"
#include "reports/StartListOptions.h"
#include "support/DialogScript.h"
#include "support/Files.h"
#include "support/RaceFixtures.h"
#include "support/TestEnv.h"
#include "support/gui/ModalScript.h"
#include "support/gui/RunningProgram.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>
#include <memory>

namespace {

const QString RaceName = QStringLiteral("Spring Cup Slalom");

// One run as the timekeeper enters it:
//   "1:02.34"              typed into the time edit dialog
//   "DNF", "DNS"           the dialog's DNF or DNS button
//   "menu DNS"             the result grid's right-click menu, entry DNS
//   "tod 10:00:00.000 10:01:04.560"  the time edit dialog handed over to the time-of-day dialog
struct Entry {
    const char* bib;
    const char* first;
    const char* last;
    const char* cls;
    QStringList runs;
};

const QList<Entry>& Entries() {
    static const QList<Entry> entries = {
        {"1", "Anna", "Ames", "U16", {"1:05.12", "1:04.50"}},
        {"2", "Ben", "Bell", "U16", {"1:03.40", "1:06.02"}},
        {"3", "Cara", "Cole", "U18", {"1:07.77", "DNF"}},
        {"4", "Dale", "Dunn", "U18", {"1:02.95", "1:03.11"}},
        {"5", "Ella", "Egan", "U16", {"DNS"}},
        {"6", "Finn", "Fox", "U18", {"tod 10:00:00.000 10:01:04.560", "1:05.90"}},
        {"7", "Gina", "Gray", "U16", {"1:08.31", "1:07.05"}},
        {"8", "Hugo", "Hale", "U18", {"1:04.04", "1:04.40"}},
        {"9", "Iris", "Ivy", "U16", {"1:06.66", "1:05.55"}},
        {"10", "Jack", "Jones", "U18", {"DNF", "1:04.00"}},
        {"11", "Kate", "Kerr", "U16", {"1:03.85", "1:03.95"}},
        {"12", "Leo", "Lund", "U18", {"1:09.10", "1:08.20"}},
        {"13", "Mia", "Moss", "U16", {"1:05.45", "1:06.35"}},
        {"14", "Ned", "Nash", "U18", {"1:02.10", "menu DNS"}},
        {"15", "Olga", "Orr", "U16", {"1:07.20", "tod 10:30:00.000 10:31:06.840"}},
        {"16", "Paul", "Pike", "U18", {"1:06.10", "1:06.95"}},
        {"17", "Quinn", "Quade", "U16", {"1:04.70", "1:05.10"}},
        {"18", "Ray", "Reed", "U18", {"1:08.90", "1:09.45"}},
        {"19", "Sara", "Shaw", "U16", {"1:03.15", "1:02.80"}},
        {"20", "Tom", "Tate", "U18", {"1:07.50", "1:07.90"}},
    };
    return entries;
}

// Best combined time first; those without a final result keep their entry order behind them.
const QStringList SortedBibs = {"19", "4",  "11", "8",  "2",  "1",  "17", "6", "13", "9",
                                "16", "15", "7",  "20", "12", "18", "3",  "5", "10", "14"};

// What a run is once entered: its status and, when finished, its time and its start (a typed time has none, one
// entered as times of day keeps them).
struct RunResult {
    qint32 status = StatusNone;
    qint32 ms = 0;
    qint32 start = 0;
};

qint32 TimeOfDayMS(const QString& text) {
    const QTime t = QTime::fromString(text, QStringLiteral("HH:mm:ss.zzz"));
    return t.msecsSinceStartOfDay();
}

RunResult Expected(const QString& run) {
    if (run.endsWith(QStringLiteral("DNF")))
        return {StatusDNF, 0};
    if (run.endsWith(QStringLiteral("DNS")))
        return {StatusDNS, 0};
    if (run.startsWith(QStringLiteral("tod "))) {
        const QStringList parts = run.split(u' ');
        return {StatusFinished, TimeOfDayMS(parts[2]) - TimeOfDayMS(parts[1]), TimeOfDayMS(parts[1])};
    }
    const QStringList parts = run.split(u':');
    return {StatusFinished, qint32(parts[0].toInt() * 60000 + qRound(parts[1].toDouble() * 1000))};
}

RunResult ExpectedRun(const Entry& e, int run) {
    return run <= e.runs.size() ? Expected(e.runs[run - 1]) : RunResult();
}

// The final result, "Combined of 2 runs": the sum when both runs are finished, else none (0).
qint32 ExpectedFinal(const Entry& e) {
    const RunResult a = ExpectedRun(e, 1), b = ExpectedRun(e, 2);
    return a.status == StatusFinished && b.status == StatusFinished ? a.ms + b.ms : 0;
}

// The place among all competitors: one more than the number with a better time.
int Place(qint32 ms, const std::function<qint32(const Entry&)>& timeOf) {
    int better = 0;
    for (const Entry& other : Entries()) {
        const qint32 t = timeOf(other);
        if (t != 0 && t < ms)
            ++better;
    }
    return better + 1;
}

QString TimeText(qint32 ms) {
    return QStringLiteral("%1:%2.%3")
        .arg(ms / 60000)
        .arg((ms / 1000) % 60, 2, 10, QChar(u'0'))
        .arg((ms % 1000) / 10, 2, 10, QChar(u'0'));
}

// The trimmed text the grid shows for a run of the competitor: time and place, a status, or nothing.
QString RunCellText(const Entry& e, int run) {
    const RunResult r = ExpectedRun(e, run);
    if (r.status == StatusDNF)
        return QStringLiteral("DNF");
    if (r.status == StatusDNS)
        return QStringLiteral("DNS");
    if (r.status != StatusFinished)
        return QString();
    const int place = Place(r.ms, [run](const Entry& other) {
        const RunResult o = ExpectedRun(other, run);
        return o.status == StatusFinished ? o.ms : 0;
    });
    return TimeText(r.ms) + " (" + QString::number(place) + ")";
}

QString FinalCellText(const Entry& e) {
    const qint32 final = ExpectedFinal(e);
    if (final == 0)
        return QString();
    return TimeText(final) + " (" + QString::number(Place(final, ExpectedFinal)) + ")";
}

const Entry& EntryOf(const QString& bib) {
    for (const Entry& e : Entries())
        if (bib == QLatin1String(e.bib))
            return e;
    static const Entry none{};
    return none;
}

QRadioButton* RadioItem(QWidget* group, const QString& text) {
    for (QRadioButton* b : group->findChildren<QRadioButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

// A press and release with a button on a row of a grid, where a person would click it; the pointer moves there
// first, as the result grid follows the pointer.
void ClickRow(TStringGrid* grid, int row, Qt::MouseButton button) {
    const QModelIndex index = grid->model()->index(row - grid->FixedRows(), 0);
    grid->scrollTo(index);
    const QRect cell = grid->visualRect(index);
    QVERIFY2(grid->viewport()->rect().contains(cell.center()), "row out of view");
    // QTest::mouseMove only moves the cursor here; the grid needs the move event a real pointer sends.
    QMouseEvent move(QEvent::MouseMove, QPointF(cell.center()), QPointF(grid->viewport()->mapToGlobal(cell.center())),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(grid->viewport(), &move);
    QTest::mouseClick(grid->viewport(), button, {}, cell.center());
}

void ClickHeading(TStringGrid* grid, int col) {
    grid->scrollTo(grid->model()->index(0, col));
    QHeaderView* header = grid->horizontalHeader();
    const QPoint at(header->sectionViewportPosition(col) + header->sectionSize(col) / 2, header->height() / 2);
    QVERIFY2(header->viewport()->rect().contains(at), "heading out of view");
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

} // namespace

class TestEndToEnd : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void raceBuiltThroughTheWindowsComesBackWhole();
    void startListAndResultsPrintedAndSaved();

private:
    void StartUp(DialogScript& script, bool firstStart);
    void ShutDown();
    void SetHeader();
    // The steps for the editor of one competitor and for the dialogs its runs open, in the order they show.
    void QueueCompetitor(ModalScript& forms, const Entry& e, bool last);
    void QueueRun(ModalScript& forms, const QString& run);
    // Two whole refresh passes of the competitor grid, as Timer2 makes them.
    void RefreshGrid();
    QStringList GridBibs() const;
    void CheckRace(const QString& when);

    std::unique_ptr<TestEnv> env;
    RunningProgram program;
};

void TestEndToEnd::initTestCase() {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    env = std::make_unique<TestEnv>();
    ResetNetSettings();
}

void TestEndToEnd::cleanup() {
    ShutDown();
    SetMonotonicMSForTest({});
}

void TestEndToEnd::StartUp(DialogScript& script, bool firstStart) {
    program.Start(script, firstStart);
    QVERIFY(CompetitorGrid && EditCompForm);
    MainForm->resize(1400, 800);
    QCOMPARE(script.Pending(), 0);
}

void TestEndToEnd::ShutDown() {
    program.Stop();
}

void TestEndToEnd::SetHeader() {
    MainForm->PageControl1->setCurrentWidget(MainForm->HeaderPage);
    MainForm->HeaderPage->HeaderLine1->setFocus();
    MainForm->HeaderPage->HeaderLine1->clear();
    QTest::keyClicks(MainForm->HeaderPage->HeaderLine1, RaceName);
    QRadioButton* single = RadioItem(MainForm->HeaderPage->RaceTypeRadio, QStringLiteral("Single Course"));
    QVERIFY(single);
    QTest::mouseClick(single, Qt::LeftButton);
    QVERIFY(!MainForm->HeaderPage->SingleCourseOptionsRadio->isHidden());
    QRadioButton* combined = RadioItem(MainForm->HeaderPage->SingleCourseOptionsRadio,
                                       QStringLiteral("Combined of 2 runs (first 2 if more than 2)"));
    QVERIFY(combined);
    QTest::mouseClick(combined, Qt::LeftButton);
    QCOMPARE(RaceHeader.HeaderLine1, RaceName);
    QCOMPARE(RaceHeader.RaceTypeRadio, 0);
    QCOMPARE(RaceHeader.SingleCourseOptionsRadio, 1);
}

void TestEndToEnd::QueueRun(ModalScript& forms, const QString& run) {
    if (run == QStringLiteral("menu DNS")) {
        forms.Then<TTimeOptionsForm>([](TTimeOptionsForm& f) { f.Entries[4]->click(); });
        return;
    }
    if (run.startsWith(QStringLiteral("tod "))) {
        const QStringList parts = run.split(u' ');
        forms.Then<TEditTimeForm>([](TEditTimeForm& f) { f.BitBtn3->click(); }); // "TOD Edit"
        forms.Then<TEditTODForm>([parts](TEditTODForm& f) {
            QVERIFY(f.StartEdit->text().isEmpty() && f.FinishEdit->text().isEmpty());
            QTest::keyClicks(f.StartEdit, parts[1]);
            QTest::keyClicks(f.FinishEdit, parts[2]);
            RadioItem(f.StatusRadio, QStringLiteral("TIME"))->click();
            f.OKButton->click();
            QCOMPARE(f.result(), int(mrOk));
        });
        return;
    }
    forms.Then<TEditTimeForm>([run](TEditTimeForm& f) {
        QVERIFY(f.ElapsedEdit->text().isEmpty());
        if (run == QStringLiteral("DNF"))
            f.DNFButton->click();
        else if (run == QStringLiteral("DNS"))
            f.DNSButton->click();
        else {
            QTest::keyClicks(f.ElapsedEdit, run);
            f.OKButton->click();
        }
        QCOMPARE(f.result(), int(mrOk));
    });
}

void TestEndToEnd::QueueCompetitor(ModalScript& forms, const Entry& e, bool last) {
    forms.Then<TEditCompForm>([e, last](TEditCompForm& f) {
        QVERIFY(f.BibEdit->text().isEmpty());
        QTest::keyClicks(f.BibEdit, QString::fromLatin1(e.bib));
        QTest::keyClicks(f.LastNameEdit, QString::fromLatin1(e.last).toLower()); // the editor capitalises
        QTest::keyClicks(f.FirstNameEdit, QString::fromLatin1(e.first));
        QTest::keyClicks(f.ClassCombo, QString::fromLatin1(e.cls)); // the list offers the classes typed so far
        // Each run: a click on the "add" row, answered by the dialog steps queued behind this one.
        for (const QString& run : e.runs) {
            const bool menu = run.startsWith(QStringLiteral("menu "));
            ClickRow(f.ResultGrid, f.AddRow(), menu ? Qt::RightButton : Qt::LeftButton);
        }
        QCOMPARE(f.ResultGrid->RowCount(), int(e.runs.size()) + 2);
        QCOMPARE(f.ResultGrid->Cell(0, f.AddRow()), QStringLiteral("add"));
        (last ? f.OKButton : f.BitBtn3)->click(); // "&New Comp" opens the editor again for the next one
    });
    for (const QString& run : e.runs)
        QueueRun(forms, run);
}

void TestEndToEnd::RefreshGrid() {
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i <= Race.NumComps; ++i)
            CompetitorGrid->RefreshNextCompRow();
}

QStringList TestEndToEnd::GridBibs() const {
    QStringList bibs;
    for (int row = 1; row < CompetitorGrid->CompGrid->RowCount(); ++row)
        bibs << CompetitorGrid->CompGrid->Cell(0, row);
    return bibs;
}

// The race in memory and in the grid: the saved order, each competitor's fields and runs, and the cells with
// their places.
void TestEndToEnd::CheckRace(const QString& when) {
    const QByteArray context = when.toUtf8();
    RefreshGrid();
    TStringGrid* grid = CompetitorGrid->CompGrid;
    QCOMPARE(Race.NumComps, 20);
    QVERIFY2(GridBibs() == SortedBibs, context + ": " + GridBibs().join(u',').toUtf8());
    QCOMPARE(grid->Rows(0).mid(6, 4), (QStringList{" #Runs", " 1st Result", " 2nd Result", " Final Result"}));
    for (int slot = 1; slot <= Race.NumComps; ++slot) {
        const CompType& c = Race.Comp[slot];
        const Entry& e = EntryOf(c.Bib);
        const QByteArray who = context + ", bib " + c.Bib.toUtf8();
        QCOMPARE(c.Bib, SortedBibs[slot - 1]);
        QCOMPARE(c.FirstName, QString::fromLatin1(e.first));
        QCOMPARE(c.LastName, QString::fromLatin1(e.last));
        QCOMPARE(c.Class, QString::fromLatin1(e.cls));
        QVERIFY2(c.Times.size() == e.runs.size(), who);
        for (int run = 1; run <= c.Times.size(); ++run) {
            const RunResult want = ExpectedRun(e, run);
            const TimeType& t = c.Times[run - 1];
            QVERIFY2(t.Status == want.status, who + " run " + QByteArray::number(run));
            if (want.status == StatusFinished)
                QVERIFY2(t.Start == want.start && t.Finish == want.start + want.ms,
                         who + " run " + QByteArray::number(run));
        }
        // The row as the timekeeper reads it.
        QCOMPARE(grid->Cell(0, slot), c.Bib);
        QCOMPARE(grid->Cell(1, slot), QString::fromLatin1(e.cls));
        QVERIFY2(grid->Cell(4, slot) == QString::fromLatin1(e.first) + " " + e.last, who);
        QVERIFY2(grid->Cell(6, slot).trimmed() == QString::number(e.runs.size()), who);
        QVERIFY2(grid->Cell(7, slot).trimmed() == RunCellText(e, 1), who + " run 1: " + grid->Cell(7, slot).toUtf8());
        QVERIFY2(grid->Cell(8, slot).trimmed() == RunCellText(e, 2), who + " run 2: " + grid->Cell(8, slot).toUtf8());
        QVERIFY2(grid->Cell(9, slot).trimmed() == FinalCellText(e), who + " final: " + grid->Cell(9, slot).toUtf8());
    }
    // The winner's row, spelled out.
    QCOMPARE(grid->Cell(9, 1).trimmed(), QStringLiteral("2:05.95 (1)"));
}

void TestEndToEnd::raceBuiltThroughTheWindowsComesBackWhole() {
    QString raceFile;
    QByteArray savedBytes;
    {
        DialogScript script;
        StartUp(script, true);
        raceFile = DataFolder + "/Gondrel Test.xml";
        QCOMPARE(MainForm->HeaderPage->FileNameLabel->text(), raceFile);
        SetHeader();

        // The competitors page, by its tab; Insert with "&New Comp" after each competitor but the last.
        QTabBar* tabs = MainForm->PageControl1->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {},
                          tabs->tabRect(MainForm->PageControl1->indexOf(MainForm->CompetitorPage)).center());
        QCOMPARE(MainForm->PageControl1->currentWidget(), MainForm->CompetitorPage);
        ModalScript forms;
        for (int i = 0; i < Entries().size(); ++i)
            QueueCompetitor(forms, Entries()[i], i + 1 == Entries().size());
        QTest::mouseClick(CompetitorGrid->NewCompButton, Qt::LeftButton);
        QCOMPARE(forms.Pending(), 0);
        QCOMPARE(forms.Shown.count(QStringLiteral("EditCompForm")), 20);
        QCOMPARE(forms.Shown.count(QStringLiteral("EditTODForm")), 2);
        QCOMPARE(forms.Shown.count(QStringLiteral("TimeOptionsForm")), 1);
        QCOMPARE(Race.NumComps, 20);

        // Entered in bib order; one click on "Final Result" puts the best combined time first.
        RefreshGrid();
        QCOMPARE(GridBibs().first(), QStringLiteral("1"));
        QCOMPARE(GridBibs().last(), QStringLiteral("20"));
        ClickHeading(CompetitorGrid->CompGrid, 9);
        CheckRace(QStringLiteral("before the save"));
        if (QTest::currentTestFailed())
            return;

        script.Answer(mrOk, "Race Saved as : " + raceFile);
        MainForm->Save2->trigger();
        QCOMPARE(script.Pending(), 0);
        savedBytes = ReadBytes(raceFile);
        QVERIFY(savedBytes.contains("<Header1>" + RaceName.toUtf8() + "</Header1>"));
        QCOMPARE(int(savedBytes.count("<Bib>")), 20);
        QCOMPARE(script.Unexpected(), 0);
        ShutDown();
    }
    // The close wrote the race again: nothing had changed since File > Save.
    QCOMPARE(ReadBytes(raceFile), savedBytes);

    // Nothing of the first run is left in memory: what comes back is read from the file.
    ClearRace(Race);
    RaceHeader = RaceHeaderType();
    ResetRaceHeader();

    DialogScript script;
    StartUp(script, false);
    QCOMPARE(RaceHeader.FileNameLabel, raceFile);
    QCOMPARE(MainForm->HeaderPage->FileNameLabel->text(), raceFile);
    QCOMPARE(MainForm->HeaderPage->HeaderLine1->text(), RaceName);
    QCOMPARE(MainForm->HeaderPage->RaceTypeRadio->ItemIndex(), 0);
    QCOMPARE(MainForm->HeaderPage->SingleCourseOptionsRadio->ItemIndex(), 1);
    QVERIFY(!MainForm->HeaderPage->SingleCourseOptionsRadio->isHidden());
    CheckRace(QStringLiteral("after the restart"));
    if (QTest::currentTestFailed())
        return;
    MainForm->Timer1Timer();
    QCOMPARE(MainForm->NumCompetitorsLabel->text(), QStringLiteral("20 Competitors,    39 Results"));

    // A double click opens a competitor again: the editor lists the runs, the time-of-day dialog the times of
    // day as typed. Cancel leaves the race as it was.
    const int row = int(SortedBibs.indexOf(QStringLiteral("6"))) + 1;
    const TimeArrayType before = Race.Comp[row].Times;
    ModalScript forms;
    forms.Then<TEditCompForm>([](TEditCompForm& f) {
        QCOMPARE(f.BibEdit->text(), QStringLiteral("6"));
        QCOMPARE(f.LastNameEdit->text(), QStringLiteral("Fox"));
        QCOMPARE(f.ResultGrid->Cell(1, 1).trimmed(), QStringLiteral("1:04.56"));
        QCOMPARE(f.ResultGrid->Cell(1, 2).trimmed(), QStringLiteral("1:05.90"));
        ClickRow(f.ResultGrid, 1, Qt::LeftButton);
        f.BitBtn2->click();
    });
    forms.Then<TEditTimeForm>([](TEditTimeForm& f) {
        QCOMPARE(f.ElapsedEdit->text(), QStringLiteral("1:04.56"));
        f.BitBtn3->click();
    });
    forms.Then<TEditTODForm>([](TEditTODForm& f) {
        QCOMPARE(f.StartEdit->text(), QStringLiteral("10:00:00.000"));
        QCOMPARE(f.FinishEdit->text(), QStringLiteral("10:01:04.560"));
        QCOMPARE(f.StatusRadio->ItemIndex(), 1);
        f.CancelButton->click();
    });
    TStringGrid* grid = CompetitorGrid->CompGrid;
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {},
                       grid->visualRect(grid->model()->index(row - grid->FixedRows(), 4)).center());
    QCOMPARE(forms.Pending(), 0);
    QCOMPARE(Race.Comp[row].Times, before);
    QCOMPARE(script.Unexpected(), 0);
}

// The evening's reports: from the competitor page's Print button and from File > Print, the start list and the
// race results of a timed race are shown in the print preview, saved as a file and printed (into a PDF).
void TestEndToEnd::startListAndResultsPrintedAndSaved() {
    DialogScript script;
    // Run after the test above, the program starts again on its race: that is put aside for a small timed one.
    StartUp(script, !QFile::exists(RegistryFileName()));
    ClearRace(Race);
    AddTimedRace();
    const QString folder = env->MakeFolder("reports");
    MainForm->PageControl1->setCurrentWidget(MainForm->CompetitorPage);
    auto* printButton = MainForm->CompetitorPage->findChild<QPushButton*>("PrintButton");
    QVERIFY(printButton && printButton->isEnabled());
    QTest::mouseClick(printButton, Qt::LeftButton);
    QMenu* printMenu = MainForm->PrintMenu;
    QTRY_VERIFY(printMenu->isVisible());
    QAction* startList = printMenu->findChild<QAction*>("StartList2");
    QVERIFY(startList && startList->isEnabled());

    ModalScript forms;
    forms.Then<TStartListOptionsForm>([](TStartListOptionsForm& f) { f.OKButton->click(); })
        .Then<TPrintForm>([](TPrintForm& f) {
            QVERIFY(f.PrintPreviewEdit->toPlainText().contains("Gus Gray"));
            f.SaveToFileButton->click();
            f.BitBtn2->click();
        })
        .Then<QFileDialog>([folder](QFileDialog& d) {
            d.selectNameFilter(QStringLiteral("Text files (*.txt)"));
            d.selectFile(folder + "/start list");
            d.setResult(QDialog::Accepted);
        });
    printMenu->hide();
    startList->trigger();
    QCOMPARE(forms.Pending(), 0);
    QVERIFY(ReadBytes(folder + "/start list.txt").contains("START LIST"));

    const QString pdf = folder + "/results.pdf";
    forms.Then<TPrintOptionsForm>([](TPrintOptionsForm& f) { f.OKButton->click(); })
        .Then<TPrintForm>([](TPrintForm& f) {
            QVERIFY(f.PrintPreviewEdit->toPlainText().contains("2:06.06 (1)"));
            f.PrintButton->click();
            f.SaveToFileButton->click();
            f.BitBtn2->click();
        })
        .Then<QPrintDialog>([pdf](QPrintDialog& d) {
            d.printer()->setOutputFormat(QPrinter::PdfFormat);
            d.printer()->setOutputFileName(pdf);
            d.setResult(QDialog::Accepted);
        })
        .Then<QFileDialog>([folder](QFileDialog& d) {
            d.selectNameFilter(QStringLiteral("Word file (*.doc)"));
            d.selectFile(folder + "/results.doc");
            d.setResult(QDialog::Accepted);
        });
    MainForm->Print1->findChild<QAction*>("RaceResults1")->trigger();
    QCOMPARE(forms.Pending(), 0);
    QVERIFY(ReadBytes(pdf).startsWith("%PDF"));
    QVERIFY(ReadBytes(folder + "/results.doc").contains("2:06.06 (1)"));
    QCOMPARE(script.Unexpected(), 0);
    ReportPrinter().setOutputFileName(QString());
}

QTEST_MAIN(TestEndToEnd)
#include "tstgui_endtoend.moc"
