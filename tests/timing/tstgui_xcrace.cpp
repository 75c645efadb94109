// XC, canoe-slalom and differential races timed in the running program: a simulated timer on a pty gives the
// impulses, the operator keys bibs into the screens, the results reach the scoreboard on a second pty, and the
// race file holds the runs and the timing log. Pictures of both screens go to the folder named by
// GONDREL_SCREENSHOTS when it is set.

#include "mainwindow/HeaderPage.h"
#include "mainwindow/Main.h"
#include "mainwindow/RadioGroup.h"
#include "platform/NetSettings.h"
#include "race/GeneralLib.h"
#include "race/GeneralLibResults.h"
#include "race/Lib.h"
#include "race/RaceHeader.h"
#include "race/SetDataPath.h"
#include "race/TimingLogData.h"
#include "race/XMLFiles.h"
#include "support/DialogScript.h"
#include "support/RaceFixtures.h"
#include "support/TestEnv.h"
#include "support/TimerAndBoardPorts.h"
#include "support/TimerSimulator.h"
#include "support/gui/RunningProgram.h"
#include "timerinput/Recorder.h"
#include "timerinput/TimerConnection.h"
#include "timerinput/TimerModels.h"
#include "timing/DifferentialShort.h"
#include "timing/XCTiming.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTime>

namespace {
// An unknown bib gives slot 0, whatever FindCompetitor left in its argument. Callers index
// Race.Comp with the result, so a bib must have been added first or the checks read entry 0.
int Slot(const QString& bib) {
    int slot = 0;
    return FindCompetitor(bib, slot) ? slot : 0;
}

// Milliseconds since midnight, the scale of both the simulated impulses and the stored start
// times. It falls back to 0 at midnight.
qint32 TimeOfDay() {
    return QTime::currentTime().msecsSinceStartOfDay();
}

// Does nothing when the variable is unset or empty. The result of the save is dropped, so a
// picture that can't be written doesn't fail the test.
void Picture(QWidget* w, const QString& name) {
    const QString folder = qEnvironmentVariable("GONDREL_SCREENSHOTS");
    if (!folder.isEmpty())
        w->grab().save(QDir(folder).filePath(name));
}

// Writes the race to disk and reads the bytes back, so the checks see what was really stored. A
// failed save or open gives an empty string, which then fails the caller's contains checks.
QString SavedRaceFile() {
    if (!SaveRaceFile(QString()))
        return QString();
    // The name is read after the save, so it is the one the header holds once saving is done.
    QFile file(RaceHeader.FileNameLabel);
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
}
} // namespace

// Qt Test calls init before and cleanup after each test slot, so every race gets its own
// environment, program, dialog script and pair of ptys. The timing forms, Race and RaceHeader are
// globals that the tests reach directly.
class TestXCRace : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void xcRaceWithAnIntermediate();
    void canoeSlalomWithPenalties();
    void differentialRace();

private:
    TestEnv* env = nullptr;
    RunningProgram* program = nullptr;
    DialogScript* script = nullptr;
    TimerAndBoardPorts* ports = nullptr;
};

void TestXCRace::init() {
    // All times count from midnight, so a finish after it would be smaller than its start. From
    // just past 23:58:00 the test is skipped.
    if (QTime::currentTime() > QTime(23, 58))
        QSKIP("the run would cross midnight");
    env = new TestEnv;
    ResetNetSettings();
    program = new RunningProgram;
    script = new DialogScript;
    program->Start(*script);
    ports = new TimerAndBoardPorts;
}

void TestXCRace::cleanup() {
    // A failed check leaves a screen open: closed without its question, so the program can stop.
    if (XCTimingForm) {
        XCTimingForm->Model().Close();
        XCTimingForm->hide();
    }
    // Hiding sends no close event, so nothing the form does on closing can hold up the cleanup.
    if (DifferentialShortForm)
        DifferentialShortForm->hide();
    delete ports;
    ports = nullptr;
    ResetTimerLink();
    // The program was started with a reference to the script, so it is stopped before the script
    // is deleted.
    if (program)
        program->Stop();
    delete script;
    delete program;
    delete env;
    ResetNetSettings();
}

void TestXCRace::xcRaceWithAnIntermediate() {
    QVERIFY(ports->Open(1));
    const TimerSimulator timer(TimerSimulator::Serial, TimerModel::TIMY);
    // The race type is picked by its position among the group's child buttons, so adding or
    // reordering buttons changes what this selects. A real click lets the program's own handlers
    // run.
    MainForm->HeaderPage->RaceTypeRadio->findChildren<QRadioButton*>().at(2)->click();
    MainForm->HeaderPage->IntermediatesComboBox->setCurrentIndex(1);
    QCOMPARE(RaceHeader.IntermediatesComboBox, 1);
    AddRacers(3);
    script->Clear();
    MainForm->XCTiming1->trigger();
    QVERIFY(XCTimingForm->isVisible());
    XCTimingModel& model = XCTimingForm->Model();
    QVERIFY(!model.PracticeMode());
    XCTimingForm->SBStopOnIntermediateCheckBox->setChecked(true);

    // Two starts arrive before their bibs are keyed; bib 2 is keyed first and gets the older time.
    const qint32 start1 = TimeOfDay() - 6000;
    // start1 lies six seconds back so that the second start, five seconds later, is still one
    // second in the past.
    QVERIFY(ports->timerPty.Send(timer.Line(1, start1)));
    QVERIFY(ports->timerPty.Send(timer.Line(1, start1 + 5000)));
    QTRY_COMPARE_WITH_TIMEOUT(model.StartQueue().Count(), 2, 3000);
    for (const char* bib : {"2", "1"}) {
        XCTimingForm->StartBibEdit->setText(bib);
        QTest::keyClick(XCTimingForm->StartBibEdit, Qt::Key_Return);
    }
    // Checked without waiting: the impulses are already queued, so each Return must take one
    // during the key event itself.
    QVERIFY(model.StartQueue().Empty());
    // Bib 2 keyed at the finish line twice: its intermediate, then its finish.
    for (int passing = 0; passing < 2; ++passing) {
        XCTimingForm->FinishBibEdit->setText("2");
        QTest::keyClick(XCTimingForm->FinishBibEdit, Qt::Key_Return);
        // The bib is keyed first and the impulse time is taken after the wait, which puts the
        // finish at least three seconds behind the intermediate.
        QTest::qWait(passing == 0 ? 300 : 3000);
        QVERIFY(ports->timerPty.Send(timer.Line(2, TimeOfDay())));
        QTRY_VERIFY_WITH_TIMEOUT(model.FinishQueue().Empty(), 3000);
    }
    // The status bar carries the counts the main window's clock tick writes (its timer is off in tests).
    QTest::qWait(1100);
    MainForm->Timer1Timer();
    // Of the three racers, bib 3 never started, bib 1 started without finishing and counts as the
    // DNF, and bib 2 has the time.
    QCOMPARE(XCTimingForm->StatusPanel2->text(), QStringLiteral("3 Competitors,  1 haven't started,  1 DNF,  0 DSQs,  "
                                                                "1 with a time"));
    Picture(XCTimingForm, "xc-timing.png");
    const CompType& c2 = Race.Comp[Slot("2")];
    QCOMPARE(c2.Times[0].Start, start1);
    // A nonzero intermediate shows that the first passing was stored as such and not taken for the
    // finish.
    QVERIFY(c2.Times[0].Int[1] != 0);
    QCOMPARE(c2.Times[0].Status, StatusFinished);
    const QString result = TrimText(MSToTimeText(ResultTime(c2, 1), 8, 2));
    QString board;
    // The macro evaluates its expression again on each try, so the += gathers the board's output.
    // A result split over several reads is still found, and the text so far is printed on failure.
    QTRY_VERIFY2_WITH_TIMEOUT((board += ports->Board()).contains(result), qPrintable(board), 15000);
    // value(0) gives a default entry for an empty list, so missing leaders fail the comparison
    // instead of stopping the program.
    QCOMPARE(model.Leaders().value(0).Bib, QStringLiteral("2"));

    XCTimingForm->close();
    QVERIFY(!XCTimingForm->isVisible());
    const QString saved = SavedRaceFile();
    QVERIFY(saved.contains("Starting XC Timing Session, Run 1"));
    QVERIFY(saved.contains("Start  " + MSToTimeText(start1, 12, 3) + " assigned to Bib 2"));
    QVERIFY(saved.contains("Assigning Intermediate 1 of "));
    const QString path = RaceHeader.FileNameLabel;
    // Clearing the race first proves that the status checked below came from the file. The slot is
    // looked up again because the competitors have been reloaded.
    ClearRace(Race);
    QVERIFY(LoadRaceFile(path));
    QCOMPARE(Race.Comp[Slot("2")].Times[0].Status, StatusFinished);
    QCOMPARE(script->Unexpected(), 0);
}

void TestXCRace::canoeSlalomWithPenalties() {
    QVERIFY(ports->Open(1));
    const TimerSimulator timer(TimerSimulator::Serial, TimerModel::TIMY);
    MainForm->HeaderPage->RaceTypeRadio->findChildren<QRadioButton*>().at(2)->click();
    // A click toggles the box, so it is made only when the box is off.
    if (!MainForm->HeaderPage->CanoeSlalomCheckBox->isChecked())
        MainForm->HeaderPage->CanoeSlalomCheckBox->click();
    QVERIFY(RaceHeader.CanoeSlalomCheckBox);
    AddRacers(2);
    MainForm->XCTiming1->trigger();
    XCTimingModel& model = XCTimingForm->Model();
    QVERIFY(XCTimingForm->CanoeSlalomPanel->isVisible());
    XCTimingForm->StartBibEdit->setText("1");
    QTest::keyClick(XCTimingForm->StartBibEdit, Qt::Key_Return);
    const qint32 start = TimeOfDay();
    QVERIFY(ports->timerPty.Send(timer.Line(1, start)));
    // Here the bib waits for the impulse, the reverse of the XC race, and the queue empties once
    // the two have met.
    QTRY_VERIFY_WITH_TIMEOUT(model.StartQueue().Empty(), 3000);
    XCTimingForm->FinishBibEdit->setText("1");
    QTest::keyClick(XCTimingForm->FinishBibEdit, Qt::Key_Return);
    // Two gate touches (+2 twice) and a missed gate taken back (+50, -50).
    XCTimingForm->CanoeSlalomPlus2Button->click();
    // F2 in the finish field must do the same as the +2 button. The total is then 2 + 2 + 50 - 50
    // = 4, entered while bib 1 still waits for its finish impulse.
    QTest::keyClick(XCTimingForm->FinishBibEdit, Qt::Key_F2);
    XCTimingForm->CanoeSlalomPlus50Button->click();
    XCTimingForm->CanoeSlalomMinus50Button->click();
    QTRY_COMPARE_WITH_TIMEOUT(XCTimingForm->CanoeSlalomPenaltyLabel->text(), QStringLiteral("Penalty: 4"), 2000);
    Picture(XCTimingForm, "xc-canoe-slalom.png");
    QTest::qWait(500);
    const qint32 finish = TimeOfDay();
    QVERIFY(ports->timerPty.Send(timer.Line(2, finish)));
    QTRY_VERIFY_WITH_TIMEOUT(model.FinishQueue().Empty(), 3000);
    const CompType& c1 = Race.Comp[Slot("1")];
    // The penalty is stored in milliseconds, so 4 seconds are 4000.
    QCOMPARE(c1.Times[0].Penalty, 4000);
    // The elapsed time is cut, not rounded, to hundredths before the penalty is added: 1237 ms
    // becomes 1230, and the result 5230.
    QCOMPARE(ResultTime(c1, 1), (finish - start) / 10 * 10 + 4000);
    QCOMPARE(model.CanoeSlalomScoreboardChar(), QChar(u'C'));
    QString board;
    // Any output at all passes here; the text on the board is not compared.
    QTRY_VERIFY2_WITH_TIMEOUT(!(board += ports->Board()).isEmpty(), qPrintable(board), 15000);
    XCTimingForm->close();
    const QString saved = SavedRaceFile();
    QVERIFY(saved.contains("Finish " + MSToTimeText(finish, 12, 3) + " assigned to Bib 1 elapsed of"));
    QCOMPARE(script->Unexpected(), 0);
}

void TestXCRace::differentialRace() {
    QVERIFY(ports->Open(2));
    const TimerSimulator timer(TimerSimulator::Serial, TimerModel::TIMY);
    MainForm->HeaderPage->RaceTypeRadio->findChildren<QRadioButton*>().at(1)->click();
    MainForm->HeaderPage->Course1Edit->setText("Red");
    AddRacers(4);
    MainForm->DifferentialTiming2->trigger();
    QVERIFY(DifferentialShortForm->isVisible());
    DifferentialShortModel& model = DifferentialShortForm->Model();
    QVERIFY(model.LeftIsRed());
    // Both lanes are keyed before any impulse. keyClicks types character by character, so the
    // field's key handling runs, which setText would bypass.
    DifferentialShortForm->Lane[DiffLeft].BibEdit->setFocus();
    QTest::keyClicks(DifferentialShortForm->Lane[DiffLeft].BibEdit, "1");
    QTest::keyClick(DifferentialShortForm->Lane[DiffLeft].BibEdit, Qt::Key_Return);
    QTest::keyClicks(DifferentialShortForm->Lane[DiffRight].BibEdit, "2");
    QTest::keyClick(DifferentialShortForm->Lane[DiffRight].BibEdit, Qt::Key_Return);
    QCOMPARE(model.Lane(DiffLeft).BibLabel, QStringLiteral("1"));
    QCOMPARE(model.Lane(DiffRight).BibLabel, QStringLiteral("2"));
    const qint32 left = TimeOfDay();
    QVERIFY(ports->timerPty.Send(timer.Line(2, left)));
    // Channel 2 stops the left lane and channel 4 the right. The right impulse is 250 ms later, so
    // left wins by 0.250; no start impulse is needed for that margin.
    QVERIFY(ports->timerPty.Send(timer.Line(4, left + 250)));
    QTRY_COMPARE_WITH_TIMEOUT(model.Pairs().size(), 1, 3000);
    // value(3) gives an empty string if the row is too short, which fails the comparison cleanly.
    QCOMPARE(model.Pairs()[0].Left.value(3), QStringLiteral("Wins by 0.250"));
    Picture(DifferentialShortForm, "differential.png");
    QString board;
    QTRY_VERIFY2_WITH_TIMEOUT(!(board += ports->Board()).isEmpty(), qPrintable(board), 15000);
    DifferentialShortForm->close();
    const QString saved = SavedRaceFile();
    QVERIFY(saved.contains("Left/Red (1  Name1) wins by 0.250 beating Right/Blue (2  Name2)"));
    // Opened again: the decided pair is back from the log.
    MainForm->DifferentialTiming2->trigger();
    // The model reference was taken before the form closed, so this relies on closing only hiding
    // the form and keeping its model alive.
    QCOMPARE(model.Pairs().size(), 1);
    DifferentialShortForm->close();
    QCOMPARE(script->Unexpected(), 0);
}

// Supplies main with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestXCRace)
#include "tstgui_xcrace.moc"
