// The printing windows: the report preview's copies on the printer-timer box and on a timer's serial port,
// the printer-timer options, the set-up window's printer controls and test message, and the S4's baud switch.

#include "platform/Clock.h"
#include "race/Defaults.h"
#include "race/GeneralLib.h"
#include "race/RaceHeader.h"
#include "race/SetDataPath.h"
#include "support/DialogScript.h"
#include "support/PtyPair.h"
#include "support/SimulatedPrinterTimerBox.h"
#include "support/TestEnv.h"
#include "support/TimerPrintingFixture.h"
#include "support/gui/ModalScript.h"
#include "timerinput/PTBOptions.h"
#include "timerinput/PTBReport.h"
#include "timerinput/PrinterTimerBox.h"
#include "timerinput/Recorder.h"
#include "timerinput/TimerConnection.h"
#include "timerinput/TimerModels.h"
#include "timerinput/TimerPrinting.h"
#include "timerinput/TimingTest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

class TestTimerPrintingWindows : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void copiesOnTheBox();
    void reportOnTheSerialPrinter();
    void boxOptions();
    void setupWindowPrinterControls();
    void s4BaudSwitch();

private:
    std::unique_ptr<TestEnv> env;
    // Empty until a test opens a timer port on it; the tests of the printer-timer box use a
    // simulated box of their own instead.
    std::unique_ptr<PtyPair> pty;
};

void TestTimerPrintingWindows::init() {
    env = std::make_unique<TestEnv>();
    DefaultFolder = env->MakeFolder("data");
    ResetForTimerPrinting();
}

// The link is reset before pty, so the port is let go while its other end still exists. The clock
// is set back because boxOptions fixes it for the whole program.
void TestTimerPrintingWindows::cleanup() {
    delete TimingTestForm;
    ClearPrinterQueue();
    ResetTimerLink();
    SetClockForTest(nullptr);
    pty.reset();
    env.reset();
}

void TestTimerPrintingWindows::copiesOnTheBox() {
    SimulatedPrinterTimerBox box;
    TimerSettings().SetTimerModel(TimerModel::PrinterTimerBox);
    QVERIFY(OpenPrinterTimerBox(5));
    // Drops whatever opening the box has recorded, so that the count below is of printed lines
    // only.
    box.calls.clear();
    // The box prints the report also while timer printing is off.
    DefaultsControls.TimerPrinterCheckBox = false;
    TPTBReportForm form;
    QStringList ten;
    for (int n = 1; n <= 10; ++n)
        ten << QStringLiteral("line %1").arg(n);
    form.PTBMemo->setPlainText(ten.join('\n'));
    // ShowModal does not return until the form is closed, so the steps for the preview are queued
    // before it.
    ModalScript forms;
    forms.Then<TPTBReportForm>([](TPTBReportForm& f) {
        QCOMPARE(f.windowTitle(), QString("Report to Timer - Preview"));
        QCOMPARE(f.CopiesEdit->value(), 1);
        QCOMPARE(f.LinesLabel->text(), QString("10 lines per copy"));
        f.CopiesEdit->setValue(3);
        f.OKButton->click();
    });
    QCOMPARE(form.ShowModal(), int(mrOk));
    QCOMPARE(box.calls.size(), 30);
    QCOMPARE(box.calls[0], QString("WriteToPrinter line 1                  "));
    QCOMPARE(box.calls[29], QString("WriteToPrinter line 10                 "));
    ClosePrinterTimerBox();
}

void TestTimerPrintingWindows::reportOnTheSerialPrinter() {
    QVERIFY(OpenTimerPortOnPty(pty, TimerModel::REI2));
    RaceHeader.FileNameLabel = "/races/Cup.xml";
    CompType comp;
    comp.Bib = "12";
    comp.LastName = "Smith";
    comp.Times.append(TimeType());
    Race.Comp[1] = comp;
    Race.NumComps = 1;
    ModalScript forms;
    forms.Then<TPTBReportForm>([](TPTBReportForm& f) {
        QCOMPARE(f.LinesLabel->text(), QString("7 lines per copy"));
        // The preview may be edited before printing.
        f.PTBMemo->setPlainText("edited");
        f.CopiesEdit->setValue(2);
        f.OKButton->click();
    });
    ShowPTBStartList(nullptr, 1, 1);
    QCOMPARE(forms.Pending(), 0);
    // Each copy is one 0x19 byte, six letters and CR LF, 9 bytes, so two copies make 18. The
    // literals are split after the 0x19 because a hex escape takes in all hex digits that follow
    // it, here the e and d of "edited".
    QCOMPARE(pty->Receive(18), QByteArray("\x19"
                                          "edited\r\n\x19"
                                          "edited\r\n"));
}

void TestTimerPrintingWindows::boxOptions() {
    SetClockForTest([] { return QDateTime(QDate(2026, 3, 4), QTime(9, 5, 0)); });
    SimulatedPrinterTimerBox box;
    TimerSettings().SetTimerModel(TimerModel::PrinterTimerBox);
    QVERIFY(OpenPrinterTimerBox(5));
    box.calls.clear();
    TPTBOptionsForm form;
    // Called by hand because the form is never shown here; it fills in the hour and minute checked
    // below.
    form.FormShow();
    QCOMPARE(form.windowTitle(), QString("PTB605 / CP705"));
    QCOMPARE(form.HourEdit->text(), QString("9"));
    QCOMPARE(form.MinuteEdit->text(), QString("5"));
    form.SpeedButton1->click();
    form.MinuteEdit->setValue(30);
    form.SpeedButton2->click();
    // The date comes from the fixed clock, with a two-digit year; the hour is the one filled in,
    // the minute the one edited.
    QCOMPARE(box.calls, (QStringList{"ClearMemory", "SetDateTime 26 3 4 9 30 255"}));
    ClosePrinterTimerBox();
}

void TestTimerPrintingWindows::setupWindowPrinterControls() {
    TimingTestForm = new TTimingTestForm;
    TTimingTestForm& w = *TimingTestForm;
    // With no port open there is no timer that could print, so the check box is hidden; once the
    // TIMY port is open the same call shows it.
    w.UpdatePrinterControls();
    QVERIFY(!w.TimerPrinterCheckBox->isVisibleTo(&w));
    QVERIFY(OpenTimerPortOnPty(pty, TimerModel::TIMY));
    w.UpdatePrinterControls();
    QVERIFY(w.TimerPrinterLabel->isVisibleTo(&w));
    QVERIFY(w.TimerPrinterCheckBox->isChecked());
    QVERIFY(w.TimerPrinterButton->isEnabled());

    DialogScript script;
    script.AnswerText("Hello", "To send :");
    w.TimerPrinterButton->click();
    // The three letters DTP, the five typed ones and a CR make 9 bytes.
    QCOMPARE(pty->Receive(9), QByteArray("DTPHello\r"));

    w.TimerPrinterCheckBox->click();
    QVERIFY(!DefaultsControls.TimerPrinterCheckBox);
    QVERIFY(!w.TimerPrinterButton->isEnabled());
    SendToPrinter("not printed");
    // Asks for one byte, gives up after a short wait and must get an empty array.
    QCOMPARE(pty->Receive(1, 200), QByteArray());
}

void TestTimerPrintingWindows::s4BaudSwitch() {
    TimingTestForm = new TTimingTestForm;
    TTimingTestForm& w = *TimingTestForm;
    QVERIFY(OpenTimerPortOnPty(pty, TimerModel::S4));
    w.TimerBaudLabel->setText("4800");
    DialogScript script;
    // Cancelled at the question, the switch must send nothing. The second round answers both the
    // question and the notice that follows, and there the two bytes are expected.
    script.Cancel();
    w.PTBOptionsButtonClick();
    QCOMPARE(pty->Receive(1, 200), QByteArray());
    script.Answer(mrOk, "from 4800 to 2400.").Answer(mrOk, "The S4 should now be at 2400");
    w.PTBOptionsButtonClick();
    QCOMPARE(pty->Receive(2), QByteArray("\x8a\r"));
    QCOMPARE(script.Pending(), 0);
    // The model itself stays.
    QCOMPARE(int(TimerSettings().Working().Index), int(TimerModel::S4));
}

QTEST_MAIN(TestTimerPrintingWindows)
#include "tstgui_timerprinting.moc"
