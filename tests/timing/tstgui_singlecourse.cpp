// The single course window and the timing log window on the offscreen platform: a practice race with the keys
// alone, the start line's typing, the click menu pausing the poll, closing with competitors on course; the log's
// pages, find, the text file, automatic printing outside the impulse path and the copy to a serial port (a pty).

#include "SingleCourseFixture.h"

#include "platform/Dialogs.h"
#include "platform/GuiDialogs.h"
#include "platform/ProgramPrinter.h"
#include "platform/SerialLink.h"
#include "platform/ShowModal.h"
#include "platform/StringGrid.h"
#include "platform/WebPage.h"
#include "race/Defaults.h"
#include "race/GeneralLib.h"
#include "race/RaceHeader.h"
#include "race/SetDataPath.h"
#include "race/TimingLogData.h"
#include "support/DialogScript.h"
#include "support/PtyPair.h"
#include "support/RaceFixtures.h"
#include "support/TestEnv.h"
#include "timing/EditIntervalMinTimes.h"
#include "timing/IntervalPopUp.h"
#include "timing/SetMinimumTime.h"
#include "timing/SingleCourse.h"
#include "timing/TimingLog.h"
#include "timing/TimingLogText.h"
#include "timing/TimingPopUp.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {
// Ten o'clock in milliseconds since midnight (10 × 3,600,000), the unit of the clock and of the
// start and finish times passed to the model. A clock that stands at a round hour makes the
// expected log texts easy to work out: 60,000 ms later is 10:01:00.000.
constexpr qint32 TenAM = 36000000;
const char* const PracticeText = "Never use practice times as real times!";
} // namespace

// Each test gets its own environment, clock, model and pair of windows from init and loses them in
// cleanup. The tests drive the windows by keys, clicks or direct calls of their slots, and reach
// the model behind them when a start or finish is only preparation. Questions are answered by a
// DialogScript queued beforehand, and modal forms by a handler that works on the form in place of
// the operator. Times come from a clock the tests move by hand, so results can be compared
// exactly.
class TestSingleCourseWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void practiceRaceWithTheKeysAlone();
    void startLineTyping();
    void clickMenuPausesItsCaller();
    void closingWithCompetitorsOnCourseIsRefused();
    void undoButtonsFollowTheirLists();
    void practiceRunsOfferedForClearingAtClose();
    void logPagesAndFind();
    void logTextFileInTheDocumentsFolder();
    void automaticPrintingOutsideTheImpulse();
    void automaticPrintGoesToThePrinterChosen();
    void minMaxDialogKeepsTheValuesOnOK();
    void dialogsOpenAboveTheTimingScreen();
    void logLinesToASerialPort();
    void printingPagesFromTheDialog();
    void menuClosedWithItsCloseBoxChangesNothing();
    void intermediateMinimumTimesDialog();
    void intervalMenuPreparation();
    void layoutRules_data();
    void layoutRules();
    void screenshots();

private:
    void ShowForm(DialogScript& script);
    TestEnv* env = nullptr;
    SetClock* clock = nullptr;
    RecordingModel* model = nullptr;
};

// The race, the log, the defaults, the recorder and the list of timing screens are shared by the
// whole process, so whatever one test leaves in them would be seen by the next. They are reset
// before the two windows are made.
void TestSingleCourseWindow::init() {
    env = new TestEnv;
    ClearRace(Race);
    ClearLog();
    InitDefaults(Defaults);
    ResetRecorder();
    TimingScreens::Clear();
    RaceHeader.RaceTypeRadio = 0;
    clock = new SetClock(TenAM);
    TimingLogForm = new TTimingLogForm;
    SingleCourseForm = new TSingleCourseForm;
    model = new RecordingModel;
    // The tests run without a timer: ShowForm counts on the practice warning that comes up when
    // the window opens, and screenshots checks PracticeMode() itself.
    model->timerSet = false;
    SingleCourseForm->SetModel(model);
}

// The windows go first, while the clock and the environment still exist. The printer and modal
// form handlers set by the tests capture local variables by reference, so they must be emptied
// before another test can set them off.
void TestSingleCourseWindow::cleanup() {
    delete SingleCourseForm;
    delete TimingLogForm;
    SetLogPagePrinter({});
    SetShowModalHandler({});
    TimingScreens::Clear();
    delete clock;
    delete env;
}

// The answer is queued before show() because the practice warning comes up while the window opens.
// A failed QVERIFY in here leaves only this helper, and the calling test runs on.
void TestSingleCourseWindow::ShowForm(DialogScript& script) {
    script.Answer(mrOk, PracticeText);
    SingleCourseForm->show();
    QVERIFY(QTest::qWaitForWindowExposed(SingleCourseForm));
}

// Bib 7 starts at 10:00:00.000 and FA at 10:00:10.400; both finish at 10:01:00.400. Practice times
// go into the log as whole seconds, so the log has 10:00:10.000 and 10:01:00.000, and bib 7's
// result is exactly 1:00.00.
void TestSingleCourseWindow::practiceRaceWithTheKeysAlone() {
    DialogScript script;
    ShowForm(script);
    QVERIFY(SingleCourseForm->PracticeStartButton->isVisible());
    QVERIFY(SingleCourseForm->SingleCourseTimer->isActive());
    QCOMPARE(SingleCourseForm->StartGrid->Cell(0, 1), QStringLiteral("FA"));
    TStringGrid* start = SingleCourseForm->StartGrid;
    // Racer 7 typed on the start line, started with F11; FA next, started with F11; two F12 finishes.
    QTest::keyClicks(start, "7");
    // Typing alone only fills the cell; Return makes bib 7 the one on the start line, and F11 then
    // starts it.
    QTest::keyClick(start, Qt::Key_Return);
    QTest::keyClick(start, Qt::Key_F11);
    clock->Advance(10400);
    QTest::keyClick(start, Qt::Key_F11);
    // The on-course list fills from the bottom. Each competitor takes two grid rows, so the first
    // starter is at row 11 and the second at row 9.
    QCOMPARE(SingleCourseForm->OnCourseGrid->Cell(0, 11), QStringLiteral("7"));
    QCOMPARE(SingleCourseForm->OnCourseGrid->Cell(0, 9), QStringLiteral("FA"));
    QCOMPARE(SingleCourseForm->OnCourseGrid->Cell(1, 11), QStringLiteral("Run 1"));
    clock->Advance(50000);
    // The poll tick is called directly, so the running time is redrawn at a known moment: 60.4 s
    // after bib 7's start, shown as 1:00.
    SingleCourseForm->SingleCourseTimerTimer();
    QCOMPARE(SingleCourseForm->OnCourseGrid->Cell(6, 11).trimmed(), QStringLiteral("1:00"));
    // The live results read the list from the bottom slot up.
    const QList<OnCourseRow> rows = SingleCourseForm->Model().OnCourseRows();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].bib, QStringLiteral("7"));
    QCOMPARE(rows[0].timeText, QStringLiteral("1:00"));
    QCOMPARE(rows[1].bib, QStringLiteral("FA"));
    // One F12 goes to the finished list and the next to the start line, as the key has to work
    // whichever grid has the focus.
    QTest::keyClick(SingleCourseForm->FinishedGrid, Qt::Key_F12);
    QTest::keyClick(start, Qt::Key_F12);
    QCOMPARE(SingleCourseForm->FinishedGrid->Cell(0, 1), QStringLiteral("FA"));
    QCOMPARE(SingleCourseForm->FinishedGrid->Cell(0, 2), QStringLiteral("7"));
    // The (1) is bib 7's rank. FA's run from 10:00:10 to 10:01:00 is 50 s and thus faster, yet it
    // does not push bib 7 to second place.
    QCOMPARE(SingleCourseForm->FinishedGrid->Cell(6, 2).trimmed(), QStringLiteral("1:00.00 (1)"));
    QVERIFY(TimingLogLines.contains(QStringLiteral("Start 10:00:00.000 bib 7    run 1")));
    QVERIFY(TimingLogLines.contains(QStringLiteral("Finish 10:01:00.000 bib 7    run 1")));
    QVERIFY(TimingLogLines.contains(QStringLiteral("Start 10:00:10.000 bib FA   run 1")));
    // The leaders follow on the next poll tick; forerunners are no leaders.
    SingleCourseForm->SingleCourseTimerTimer();
    QCOMPARE(SingleCourseForm->LeadersGrid->Cell(0, 1), QStringLiteral("7"));
    QCOMPARE(SingleCourseForm->LeadersGrid->Cell(0, 2), QString());
    // Nobody on course: the window closes (the practice runs kept) and the forerunners leave the race.
    script.Answer(mrNo, "Clear the 2 practice runs timed in this session?");
    // The count of 2 includes the forerunner's run. The answer is queued before close(), which
    // asks the question while it runs.
    SingleCourseForm->close();
    QVERIFY(!SingleCourseForm->isVisible());
    int index = 0;
    QVERIFY(!FindCompetitor("FA", index));
    QVERIFY(FindCompetitor("7", index));
    QCOMPARE(script.Unexpected(), 0);
}

// The letters f, 1 and 2 are typed here, not the F12 function key, and the cell shows them in
// capitals. The two labels tell the operator whether the typed bib has been taken yet.
void TestSingleCourseWindow::startLineTyping() {
    DialogScript script;
    ShowForm(script);
    TStringGrid* start = SingleCourseForm->StartGrid;
    QTest::keyClicks(start, "f12");
    QCOMPARE(start->Cell(0, 1), QStringLiteral("F12"));
    QVERIFY(SingleCourseForm->PressEnterLabel->isVisible());
    QVERIFY(!SingleCourseForm->StartMessageLabel->isVisible());
    QTest::keyClick(start, Qt::Key_Return);
    QVERIFY(SingleCourseForm->StartMessageLabel->isVisible());
    QCOMPARE(model->StartBibKeep(), QStringLiteral("F12"));
    int index = 0;
    // The race was emptied in init, so finding F12 shows that entering an unknown bib on the start
    // line adds it as a competitor.
    QVERIFY(FindCompetitor("F12", index));
    // An emptied cell puts the previous competitor back.
    QTest::keyClick(start, Qt::Key_Backspace);
    QTest::keyClick(start, Qt::Key_Return);
    QCOMPARE(start->Cell(0, 1), QStringLiteral("F12"));
}

void TestSingleCourseWindow::clickMenuPausesItsCaller() {
    DialogScript script;
    ShowForm(script);
    model->PracticeStart();
    // The start was given to the model directly, so the grid is drawn here before the test clicks
    // a row of it.
    SingleCourseForm->DrawAll();
    bool pausedWhileOpen = true;
    QString caption;
    // The handler runs at the point where the menu would be waiting for the operator, so it can
    // look at the state of the window behind the open menu.
    SetShowModalHandler([&](QDialog& form) {
        // Both have to hold while the menu is open: the poll timer is stopped and the model is
        // marked busy. A tick in between could move the on-course list under the row that was
        // clicked.
        pausedWhileOpen = !SingleCourseForm->SingleCourseTimer->isActive() && model->BusyWorking();
        caption = form.windowTitle();
        auto* menu = qobject_cast<TTimingPopUpForm*>(&form);
        menu->DNFLabel->click();
        return int(QDialog::Accepted);
    });
    SingleCourseForm->OnCourseGridClick(11);
    QVERIFY(pausedWhileOpen);
    QCOMPARE(caption, QStringLiteral("Bib - FA"));
    // The pause must end with the menu. With the timer left stopped or the model left busy, the
    // screen would take no more ticks or impulses.
    QVERIFY(SingleCourseForm->SingleCourseTimer->isActive());
    QVERIFY(!model->BusyWorking());
    QCOMPARE(SingleCourseForm->TrashGrid->Cell(0, 1), QStringLiteral("FA"));
    QCOMPARE(SingleCourseForm->OnCourseGrid->Cell(0, 11), QString());
    // The trash list puts it back after the question.
    SetShowModalHandler({});
    script.Answer(mrYes, "Undo DNF and put back on course ?");
    SingleCourseForm->TrashGridClick(1);
    QCOMPARE(SingleCourseForm->OnCourseGrid->Cell(0, 11), QStringLiteral("FA"));
    QCOMPARE(script.Unexpected(), 0);
}

// The same window is closed twice: first with FA on course, which is refused, then after the
// finish, when only the question about the practice run remains.
void TestSingleCourseWindow::closingWithCompetitorsOnCourseIsRefused() {
    DialogScript script;
    ShowForm(script);
    model->PracticeStart();
    script.Answer(mrOk, "There are still competitors on course");
    SingleCourseForm->close();
    QVERIFY(SingleCourseForm->isVisible());
    // A refused close must leave the poll running, as the race goes on in the same window.
    QVERIFY(SingleCourseForm->SingleCourseTimer->isActive());
    QCOMPARE(script.Unexpected(), 0);
    model->PracticeFinish();
    // The practice run made here is offered for clearing; No keeps it.
    script.Answer(mrNo, "Clear the 1 practice run timed in this session?");
    // The clock has not moved between start and finish, so this run has a length of zero; it is
    // still counted and offered, and the question uses the singular.
    SingleCourseForm->close();
    QVERIFY(!SingleCourseForm->isVisible());
    QCOMPARE(script.Unexpected(), 0);
}

// FA gets a run of 28 s and bib 3 one of 3 s. Answering Yes removes the times but not the
// competitor: bib 3 is still found, with no time entries left, and the log records how many runs
// were cleared.
void TestSingleCourseWindow::practiceRunsOfferedForClearingAtClose() {
    DialogScript script;
    ShowForm(script);
    model->PracticeStart();
    clock->Advance(28000);
    model->PracticeFinish();
    model->PutOnStartLine("3");
    model->PracticeStart();
    clock->Advance(3000);
    model->PracticeFinish();
    script.Answer(mrYes, "Clear the 2 practice runs timed in this session?");
    SingleCourseForm->close();
    QVERIFY(!SingleCourseForm->isVisible());
    QCOMPARE(script.Unexpected(), 0);
    int index = 0;
    QVERIFY(FindCompetitor("3", index));
    QCOMPARE(TimeEntryCount(Race.Comp[index]), 0);
    QVERIFY(TimingLogLines.contains(QStringLiteral("2 practice runs cleared")));
}

// An undo button shows only while there is something to take back. Undoing a false start uses the
// button up at once, while the one for a false finish also goes away by itself after a time.
void TestSingleCourseWindow::undoButtonsFollowTheirLists() {
    DialogScript script;
    ShowForm(script);
    QVERIFY(!SingleCourseForm->UndoFSButton->isVisible());
    model->PracticeStart();
    SingleCourseForm->DrawAll();
    QVERIFY(SingleCourseForm->FalseStartButton->isEnabled());
    clock->Advance(1000); // a press a moment after the window was laid out
    SingleCourseForm->FalseStartButton->click();
    QVERIFY(SingleCourseForm->UndoFSButton->isVisible());
    QCOMPARE(SingleCourseForm->OnCourseGrid->Cell(0, 11), QString());
    SingleCourseForm->UndoFSButton->click();
    QVERIFY(!SingleCourseForm->UndoFSButton->isVisible());
    QCOMPARE(SingleCourseForm->OnCourseGrid->Cell(0, 11), QStringLiteral("FA"));
    model->PracticeFinish();
    SingleCourseForm->DrawAll();
    QVERIFY(SingleCourseForm->FalseFinishButton->isEnabled());
    clock->Advance(1000);
    SingleCourseForm->FalseFinishButton->click();
    QVERIFY(SingleCourseForm->UndoFFButton->isVisible());
    // Thirty direct calls of the one-second tick stand for half a minute, after which the false
    // finish can no longer be undone.
    for (int s = 0; s < 30; ++s)
        SingleCourseForm->SecondTimerTimer();
    QVERIFY(!SingleCourseForm->UndoFFButton->isVisible());
    model->PracticeFinish();
}

// A log page holds 55 lines. The loop fills page 1 exactly, and the next line opens page 2 while
// the window stays on the page being read.
void TestSingleCourseWindow::logPagesAndFind() {
    TimingLogForm->ShowLog();
    QCOMPARE(TimingLogForm->PageLabel->text(), QStringLiteral("Page 1 of 1"));
    QVERIFY(!TimingLogForm->PreviousPageButton->isEnabled());
    QVERIFY(!TimingLogForm->NextPageButton->isEnabled());
    // The seconds repeat the bib number, so the search for bib 12 below must bring up the line
    // stamped 10:00:12.000.
    for (int i = 1; i <= 55; ++i)
        AddToLog(QStringLiteral("Start 10:00:%1.000 bib %2 run 1").arg(i % 60, 2, 10, QChar(u'0')).arg(i), true);
    QCOMPARE(TimingLogForm->Memo->toPlainText().split(u'\n').size(), 55);
    AddToLog(QStringLiteral("Bib 12 passed bib 123"), true);
    QCOMPARE(TimingLogForm->PageLabel->text(), QStringLiteral("Page 1 of 2"));
    QVERIFY(!TimingLogForm->Memo->toPlainText().contains(QStringLiteral("passed")));
    QVERIFY(TimingLogForm->NextPageButton->isEnabled());
    TimingLogForm->NextPageButton->click();
    QCOMPARE(TimingLogForm->Memo->toPlainText(), QStringLiteral("Bib 12 passed bib 123"));
    // Here the bib stands at the very end of the line with no blank after it, so this line must be
    // missing from the search result.
    AddToLog(QStringLiteral("Elapsed bib 12"), true);
    bool found = false;
    const QString text = FindBibText(QStringLiteral("12"), found);
    QVERIFY(found);
    // bib 12 followed by a blank, in either case; not bib 123, not bib 12 at the end of a line.
    QCOMPARE(text,
             QStringLiteral("Results of Find for bib 12\r\r\rStart 10:00:12.000 bib 12 run 1\rBib 12 passed bib 123"));
    QCOMPARE(FindBibText(QStringLiteral("99"), found), QStringLiteral("Sorry, bib not found\r99"));
    DialogScript script;
    // The answers are used in the order asked: first the input box for the bib, then the message
    // with the lines found.
    script.AnswerText(QStringLiteral("12"), "Bib to find :").Answer(mrOk, "Results of Find for bib 12");
    TimingLogForm->FindButtonClick();
    QCOMPARE(script.Unexpected(), 0);
    // A printed page has exactly 55 lines of the log, empty ones past its end.
    const QStringList page2 = PrintPageLines(2, QStringLiteral("Caption"), ClockNow());
    // Four lines stand above the log lines and three below, 62 in all. Page 2 has only two log
    // lines, at index 4 and 5, so index 6 is the first empty one.
    QCOMPARE(page2.size(), 4 + 55 + 3);
    QCOMPARE(page2[4], QStringLiteral("Bib 12 passed bib 123"));
    QCOMPARE(page2[6], QString());
}

void TestSingleCourseWindow::logTextFileInTheDocumentsFolder() {
    QDir().mkpath(env->Documents());
    MyDocumentsPath = env->Documents();
    QString opened;
    // The handler takes the address instead of letting a program open the file. It writes to a
    // local variable, so it is removed again as soon as the button has been handled.
    SetWebPageHandler([&](const QString& url) {
        opened = url;
        return true;
    });
    AddToLog(QStringLiteral("Start 10:00:00.000 bib 1    run 1"), true);
    TimingLogForm->OpenInNotepadButtonClick();
    SetWebPageHandler({});
    const QString file = env->Documents() + QStringLiteral("/TarnwickTimingLog.txt");
    QCOMPARE(QUrl(opened).toLocalFile(), file);
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The file has CR LF line ends. The log itself begins at index 3, below the heading lines.
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    QVERIFY(lines[0].startsWith(QStringLiteral("Timing Log for ")));
    QVERIFY(lines[1].startsWith(QStringLiteral("Created ")));
    QCOMPARE(lines[3], QStringLiteral("Start 10:00:00.000 bib 1    run 1"));
    DialogScript script;
    // With no documents folder known, the same button must give a message instead of writing a
    // file.
    MyDocumentsPath.clear();
    script.Answer(mrOk, "Unable to determine 'My Documents' path");
    TimingLogForm->OpenInNotepadButtonClick();
    QCOMPARE(script.Unexpected(), 0);
}

// The 55th line fills the page and asks for the print, but the print runs later from the event
// loop, so taking an impulse never waits for a printer.
void TestSingleCourseWindow::automaticPrintingOutsideTheImpulse() {
    RaceHeader.AutoPrintCheckBox = true;
    QStringList titles;
    int firstLineCount = 0;
    SetLogPagePrinter([&](const QStringList& lines, const QString& title) {
        titles << title;
        firstLineCount = int(lines.size());
    });
    for (int i = 1; i <= 54; ++i)
        AddToLog(QStringLiteral("line %1").arg(i), true);
    AddToLog(QStringLiteral("line 55"), true);
    QVERIFY(titles.isEmpty()); // not inside the call that added the line
    // QTRY_COMPARE runs the event loop, which is what gives the postponed print its turn.
    QTRY_COMPARE(titles, QStringList{QStringLiteral("Gondrel Software Page 1")});
    // An automatic page has three lines above the log lines, one fewer than the 62-line page
    // printed from the dialog.
    QCOMPARE(firstLineCount, 3 + 55 + 3);
    // Lines read back from a race file never print.
    ClearLog();
    // 110 lines are two full pages, enough to print twice if the second argument did not say that
    // these lines are not new.
    for (int i = 1; i <= 110; ++i)
        AddToLog(QStringLiteral("line %1").arg(i), false);
    // A print is postponed to the event loop, so the loop has to run for a moment before an
    // unchanged count proves anything.
    QTest::qWait(20);
    QCOMPARE(titles.size(), 1);
    RaceHeader.AutoPrintCheckBox = false;
}

// No log page printer is set here, so the page takes the real way through the program's printer.
void TestSingleCourseWindow::automaticPrintGoesToThePrinterChosen() {
    // File > Printer Setup chose printing into a PDF file: the full page goes there.
    const QString pdf = env->MakeFolder(QStringLiteral("print")) + QStringLiteral("/page.pdf");
    QPrinter& printer = ProgramPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    RaceHeader.AutoPrintCheckBox = true;
    for (int i = 1; i <= 55; ++i)
        AddToLog(QStringLiteral("line %1").arg(i), true);
    // The file appears only after the postponed print has run. Until then QFileInfo gives a size
    // of 0, and the check is repeated.
    QTRY_VERIFY(QFileInfo(pdf).size() > 0);
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.read(5) == "%PDF-");
    RaceHeader.AutoPrintCheckBox = false;
    // ProgramPrinter() hands out the shared printer by reference, so the file name set here would
    // otherwise stay in force for later tests.
    printer.setOutputFileName(QString());
}

// The dialog opens with the model's values, and OK without a change must give the same ones back:
// 45 is 45,000 ms and 2:30 is 150 s, or 150,000 ms.
void TestSingleCourseWindow::minMaxDialogKeepsTheValuesOnOK() {
    DialogScript script;
    ShowForm(script);
    model->SetMinMaxTimes("45", "2:30");
    QStringList shown;
    SetShowModalHandler([&](QDialog& form) {
        auto& d = static_cast<TSetMinimumTimeForm&>(form);
        shown << d.MinimumTimeEdit->text() << d.MaximumTimeEdit->text();
        return int(QDialog::Accepted); // Enter
    });
    SingleCourseForm->MinMaxTimeButtonClick();
    SetShowModalHandler({});
    QCOMPARE(shown, QStringList({"45", "2:30"}));
    QCOMPARE(model->MinimumTime(), 45000);
    QCOMPARE(model->MaximumTime(), 150000);
    QCOMPARE(SingleCourseForm->MaximumTimeLabel->text(), model->MaximumTimeLabel());
}

void TestSingleCourseWindow::dialogsOpenAboveTheTimingScreen() {
    DialogScript script;
    ShowForm(script);
    // The timing screen stays on top: a dialog opened from another window belongs over it and stays on top too.
    QWidget other;
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    // The other window was shown last, yet the parent for dialogs is still the timing screen, as a
    // dialog under any other window could disappear behind it.
    QCOMPARE(DialogParent(), static_cast<QWidget*>(SingleCourseForm));
    QDialog dialog(&other);
    PlaceDialogOnTop(dialog);
    QVERIFY(dialog.windowFlags() & Qt::WindowStaysOnTopHint);

    // A form shown modally (Setup & Test, the editors) is on top while it shows, and only then.
    QDialog form(&other);
    bool formOnTop = false;
    const ShowModalHandler previousForms = SetShowModalHandler([&](QDialog& shown) {
        formOnTop = shown.windowFlags() & Qt::WindowStaysOnTopHint;
        return int(QDialog::Accepted);
    });
    ShowModalForm(form);
    // The handler saw the form with the on-top flag; the checks below make sure that ShowModalForm
    // took the flag off again when the form was done.
    SetShowModalHandler(previousForms);
    QVERIFY(formOnTop);
    QVERIFY(!(form.windowFlags() & Qt::WindowStaysOnTopHint));

    // A real message box over the timing screen (a question that does not block, so the test need not answer it):
    // a window of the timing screen, on top, and it has the keyboard.
    const DialogHandler previousDialogs = SetDialogHandler({});
    // Both handlers are emptied so that InstallGuiDialogs can put the real message boxes in place.
    // The previous ones are kept and put back below, which returns the questions to the script.
    const OpenQuestionHandler previousQuestions = SetOpenQuestionHandler({});
    InstallGuiDialogs();
    // The other window is made the active one first, so the box has to win the keyboard by itself.
    other.activateWindow();
    const auto question = AskOpenQuestion(QStringLiteral("Close the timing screen first"), mtWarning, mbOK, [](int) {});
    QMessageBox* box = nullptr;
    // The question object does not give out its widget, so the box is looked for among the
    // top-level windows. A message box is a window of its own even when it has a parent.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible())
            box = b;
    QVERIFY(box);
    QCOMPARE(box->parentWidget(), static_cast<QWidget*>(SingleCourseForm));
    QVERIFY(box->windowFlags() & Qt::WindowStaysOnTopHint);
    // The window system activates a window some time after it is shown, so the check is repeated
    // until it holds.
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(box));
    question->Close();
    SetOpenQuestionHandler(previousQuestions);
    SetDialogHandler(previousDialogs);

    // hide() leaves out the questions that close() asks. Once the timing screen is out of sight,
    // dialogs no longer need to be on top.
    SingleCourseForm->hide();
    QDialog later(&other);
    PlaceDialogOnTop(later);
    QVERIFY(!(later.windowFlags() & Qt::WindowStaysOnTopHint));
}

void TestSingleCourseWindow::logLinesToASerialPort() {
    PtyPair pty;
    QVERIFY(pty.IsOpen());
    SerialLink& port = LogSerialCopy().Port();
    AddToLog(QStringLiteral("before the port"), true); // no port: nothing is touched
    port.DeviceName = pty.SlaveName();
    QVERIFY(port.Open());
    AddToLog(QStringLiteral("Finish 10:01:00.000 bib 7    run 1 \u00e9"), true);
    // The accented letter goes out as the single Latin-1 byte E9, and each line ends with CR LF.
    // As these are the first bytes received, the line logged before the port was opened was not
    // held back and sent later.
    const QByteArray expected = QByteArray("Finish 10:01:00.000 bib 7    run 1 \xe9\r\n");
    QCOMPARE(pty.Receive(expected.size()), expected);
    // The port belongs to the log and outlives this test, while the pty ends with it. Left open,
    // it would get the log lines of the tests that follow.
    port.Close();
    port.DeviceName.clear();
}

// Closing the menu without a choice must leave no action behind, write nothing to the log, keep FA
// on course and start the poll again.
void TestSingleCourseWindow::menuClosedWithItsCloseBoxChangesNothing() {
    DialogScript script;
    ShowForm(script);
    model->PracticeStart();
    SingleCourseForm->DrawAll();
    const int lines = TimingLogCount;
    SetShowModalHandler([](QDialog& form) {
        form.reject();
        return int(QDialog::Rejected);
    });
    SingleCourseForm->OnCourseGridClick(11);
    QCOMPARE(TimingPopUpForm->puAction, 0);
    QCOMPARE(TimingLogCount, lines);
    QCOMPARE(SingleCourseForm->OnCourseGrid->Cell(0, 11), QStringLiteral("FA"));
    QVERIFY(SingleCourseForm->SingleCourseTimer->isActive());
}

void TestSingleCourseWindow::intermediateMinimumTimesDialog() {
    Race.Intermediates.NumIntermediates = 2;
    Race.Intermediates.NumST = 1;
    Race.Intermediates.IntermediateMinTime[1] = 30;
    Race.Intermediates.STMinTime[1] = 4;
    TEditIntervalMinTimesForm dialog;
    // This copy is compared after the rejected dialog, to prove that edits made before Cancel do
    // not reach the race.
    const IntermediatesDataType stored = Race.Intermediates;
    bool statesRight = false;
    QString typed;
    SetShowModalHandler([&](QDialog& form) {
        auto& d = static_cast<TEditIntervalMinTimesForm&>(form);
        // The race has two intermediates and one speed trap, so the third interval box and the
        // second speed box must be disabled.
        statesRight = d.IntEdit[2]->isEnabled() && !d.IntEdit[3]->isEnabled() && !d.MinSpeedEdit[2]->isEnabled() &&
                      d.SpeedUnitsLabel->text() == QStringLiteral("Miles per hour");
        d.IntEdit[1]->clear();
        // The keys go through the box's input check one by one: a and x are dropped, 1, 2 and 3
        // are taken, and 4 is refused because the box is full.
        QTest::keyClicks(d.IntEdit[1], "a1x234");
        typed = d.IntEdit[1]->text();
        d.MinSpeedEdit[1]->setText("40");
        return int(QDialog::Rejected);
    });
    QVERIFY(!dialog.Edit(Race.Intermediates));
    QVERIFY(statesRight);
    QCOMPARE(typed, QStringLiteral("123")); // no letters, no fourth digit
    QVERIFY(Race.Intermediates == stored);
    SetShowModalHandler([](QDialog& form) {
        auto& d = static_cast<TEditIntervalMinTimesForm&>(form);
        d.IntEdit[1]->setText("45");
        // An emptied box is stored as 0, which the label on the timing screen shows as "none".
        d.IntEdit[2]->clear();
        d.MinSpeedEdit[1]->setText("40");
        return int(QDialog::Accepted);
    });
    QVERIFY(dialog.Edit(Race.Intermediates));
    QCOMPARE(Race.Intermediates.IntermediateMinTime[1], 45);
    QCOMPARE(Race.Intermediates.IntermediateMinTime[2], 0);
    QCOMPARE(Race.Intermediates.STMinSpeed[1], 40);
    QCOMPARE(Race.Intermediates.STMinTime[1], 4); // the hidden edit carries it through
    QCOMPARE(SingleCourseModel::IntermediatesLabel1(), QStringLiteral("Int: 45,none"));
    QCOMPARE(SingleCourseModel::IntermediatesLabel2(), QStringLiteral("Spd: 40-0"));
}

// The menu has labels for six intermediates and must be set up for the competitor clicked: those
// the race uses are enabled, and one marked as missed offers to undo that.
void TestSingleCourseWindow::intervalMenuPreparation() {
    DialogScript script;
    Race.Intermediates.NumIntermediates = 3;
    ShowForm(script);
    model->PutOnStartLine("5");
    model->StartReceived(0, TenAM, TenAM);
    // Bib 5 has a time for intermediate 1, 20 s after the start, and the mark -1 for a missed
    // intermediate 2. Intermediate 3 has neither yet but is still offered.
    Race.Comp[1].Times.last().Int[1] = TenAM + 20000;
    Race.Comp[1].Times.last().Int[2] = -1;
    SingleCourseForm->DrawAll();
    QStringList enabled;
    QString missed2;
    bool paused = false;
    SetShowModalHandler([&](QDialog& form) {
        auto& menu = static_cast<TIntervalPopUpForm&>(form);
        for (int n = 1; n <= 6; ++n)
            if (menu.FalseIntLabel[n]->isEnabled())
                enabled << QString::number(n);
        missed2 = menu.IntMissedLabel[2]->text();
        paused = !SingleCourseForm->SingleCourseTimer->isActive();
        menu.IntMissedLabel[2]->click();
        return int(QDialog::Accepted);
    });
    // Row 12 is the lower of the bottom competitor's two rows and opens the interval menu, while
    // row 11 above it opens the menu with the DNF.
    SingleCourseForm->OnCourseGridClick(12);
    QVERIFY(paused);
    QCOMPARE(enabled, (QStringList{"1", "2", "3"}));
    // The ampersand marks the shortcut letter in Qt texts, so it is part of text() but not drawn
    // as a character. The click on this label sets the -1 back to 0.
    QCOMPARE(missed2, QStringLiteral("undo I&nt 2 missed"));
    QCOMPARE(Race.Comp[1].Times.last().Int[2], 0);
    QCOMPARE(TimingLogLines.last(), QStringLiteral("Bib 5    undo missed interval 2 run 1"));
    QVERIFY(SingleCourseForm->SingleCourseTimer->isActive());
    model->FinishReceived(0, TenAM + 60000);
}

void TestSingleCourseWindow::printingPagesFromTheDialog() {
    // 120 lines make three pages of 55, 55 and 10. The last is filled up with empty lines, so the
    // handler can expect the same 62 lines on each.
    for (int i = 1; i <= 120; ++i)
        AddToLog(QStringLiteral("line %1").arg(i), false);
    QStringList titles;
    bool waitShown = true;
    SetLogPagePrinter([&](const QStringList& lines, const QString& title) {
        titles << title;
        // One page printed without the panel turns waitShown false for good. isHidden() is asked
        // because the log window is not shown in this test, and isVisible() would then be false
        // for the panel in any case.
        waitShown = waitShown && !TimingLogForm->PleaseWaitPanel->isHidden();
        QCOMPARE(lines.size(), 4 + 55 + 3);
    });
    // Cancel in the print dialog must print nothing; the same button with OK then prints the three
    // pages.
    SetShowModalHandler([](QDialog&) { return int(QDialog::Rejected); });
    TimingLogForm->PrintButtonClick();
    QVERIFY(titles.isEmpty());
    SetShowModalHandler([](QDialog&) { return int(QDialog::Accepted); });
    TimingLogForm->PrintButtonClick();
    QCOMPARE(titles.size(), 3);
    QVERIFY(titles[2].endsWith(QStringLiteral(" Page 3")));
    // "Printing, please wait . ." stands over the log for every page and goes when the print ends.
    QVERIFY(waitShown);
    QCOMPARE(TimingLogForm->PleaseWaitPanel->text(), QStringLiteral("Printing, please wait . ."));
    QVERIFY(TimingLogForm->PleaseWaitPanel->isHidden());
}

// The rows lie on both sides of the two limits: the height of the lower panel decides where the
// close button goes, and only the last row is wider than 1200 pixels.
void TestSingleCourseWindow::layoutRules_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("closeAt336");
    QTest::newRow("smallest window") << 800 << 550 << false;
    QTest::newRow("1000 wide, lower panel just under 365") << 1000 << 640 << false;
    QTest::newRow("tall window") << 1000 << 1000 << true;
    QTest::newRow("wide and tall") << 1300 << 900 << true;
}

void TestSingleCourseWindow::layoutRules() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, closeAt336);
    DialogScript script;
    ShowForm(script);
    SingleCourseForm->resize(width, height);
    // The layout is worked out by a direct call, so the checks do not depend on when the resize
    // event arrives.
    SingleCourseForm->FormResize();
    QWidget* panel = SingleCourseForm->LowerPanel;
    QPushButton* close = SingleCourseForm->CloseButton;
    QCOMPARE(close->parentWidget(), panel);
    QCOMPARE(panel->height() > 364, closeAt336);
    // In a panel above 364 pixels the button stays at 336; in a lower one it keeps 30 pixels from
    // the bottom edge. A panel of 364 would put it at 334.
    QCOMPARE(close->y(), closeAt336 ? 336 : panel->height() - 30);
    // The right-hand column ends above the close button, which stays inside its panel and takes its click.
    QVERIFY(SingleCourseForm->RightColumn->geometry().bottom() < panel->y() + close->y());
    QVERIFY(close->geometry().bottom() < panel->height());
    // childAt gives the widget that would get a click at that point, so this fails if anything
    // covers the button. The centre is in panel coordinates and has to be turned into those of the
    // window.
    QCOMPARE(SingleCourseForm->childAt(panel->mapTo(SingleCourseForm, close->geometry().center())), close);
    // Every column gets its share of the width beyond 800 pixels; larger text only above 1200.
    const int extra = width - 800;
    // The first column gets a tenth of the extra width, plus one pixel if the division leaves a
    // remainder. At 1300 pixels the extra is 500 and the column grows by 50.
    QCOMPARE(SingleCourseForm->FinishedGrid->ColWidth(0),
             SingleCourseForm->ColWidthsDefault[0] + extra / 10 + (extra % 10 > 0));
    QCOMPARE(SingleCourseForm->LargeTextCheckBox->isEnabled(), width > 1200);
    QTest::mouseClick(close, Qt::LeftButton);
    QVERIFY(!SingleCourseForm->isVisible());
}

// This one makes pictures rather than checks and is skipped unless the environment names a folder.
// The clock is set by hand, so the times in the pictures are the same on each run.
void TestSingleCourseWindow::screenshots() {
    const QString folder = qEnvironmentVariable("GONDREL_SCREENSHOTS");
    if (folder.isEmpty())
        QSKIP("GONDREL_SCREENSHOTS names the folder for the screenshots");
    DialogScript script;
    AddRacers(12);
    for (int i = 1; i <= 12; ++i) {
        Race.Comp[i].FirstName = QStringList{"Anna", "Ben", "Cara", "Dan", "Eva", "Finn"}[i % 6];
        Race.Comp[i].Class = i % 2 ? "U16" : "U18";
        Race.Comp[i].Team = i % 3 ? "North" : "Lake";
    }
    ShowForm(script);
    SingleCourseForm->resize(1000, 640);
    QVERIFY(model->PracticeMode());
    for (int i = 1; i <= 9; ++i) {
        model->PutOnStartLine(QString::number(i));
        // The first time is cut to the whole second and the second one is the clock's own. The
        // second starter, at 10:00:13.700, thus gets 10:00:13.000 and 10:00:13.700.
        model->StartReceived(0, clock->tod / 1000 * 1000, clock->tod);
        clock->Advance(13700);
    }
    for (int i = 0; i < 5; ++i) {
        model->FinishReceived(0, clock->tod);
        clock->Advance(6300);
    }
    model->SetDNF("7");
    model->PutOnStartLine("10");
    // The tick brings the running times and the leaders up to date before the window is drawn and
    // photographed.
    SingleCourseForm->SingleCourseTimerTimer();
    SingleCourseForm->DrawAll();
    QVERIFY(SingleCourseForm->grab().save(folder + "/singlecourse.png"));
    TimingLogForm->ShowLog();
    TimingLogForm->resize(640, 520);
    QVERIFY(TimingLogForm->grab().save(folder + "/timinglog.png"));
    QVERIFY(!model->BusyWorking());
    // Nine starts less five finishes and the DNF still leave competitors on course, and the window
    // refuses to close until they have finished.
    for (int i = 0; i < 4; ++i)
        model->FinishReceived(0, clock->tod + i * 5000);
    SingleCourseForm->close();
}

QTEST_MAIN(TestSingleCourseWindow)
#include "tstgui_singlecourse.moc"
