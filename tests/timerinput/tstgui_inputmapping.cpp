// The input-mapping dialog and the Summit key pads: what the dialog shows for a model, that Cancel writes
// nothing and that values the lists cannot show pass through; the key pads' initialisation steps, their
// records becoming impulses and the clock synchronisation.

#include "platform/Clock.h"
#include "race/Defaults.h"
#include "race/RaceHeader.h"
#include "race/SetDataPath.h"
#include "support/DialogScript.h"
#include "support/SimulatedKeyPads.h"
#include "support/TestEnv.h"
#include "support/gui/ModalScript.h"
#include "timerinput/InputMapping.h"
#include "timerinput/InputMappingData.h"
#include "timerinput/Recorder.h"
#include "timerinput/SRT1000Options.h"
#include "timerinput/SummitSRT1000.h"
#include "timerinput/TimeQueue.h"
#include "timerinput/TimerConnection.h"
#include "timerinput/TimerModels.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QtTest>

namespace {
// Qt emits activated only when a user picks an item, not when code calls setCurrentIndex. The
// signal is therefore sent by hand, so that handlers connected to either signal run as they would
// for a real choice.
void Choose(QComboBox* box, int index) {
    box->setCurrentIndex(index);
    emit box->activated(index);
}
} // namespace

// The dialogs work on program-wide state (the working timer settings, Defaults, the recorder, the
// time queue), so a case must set the model and mapping it relies on and must not lean on what an
// earlier one left behind.
class TestInputMapping : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void captionByConnectionKind_data();
    void captionByConnectionKind();
    void rowsFollowTheModel_data();
    void rowsFollowTheModel();
    void cancelWritesNothing();
    void okKeepsWhatTheListsCannotShow();
    void keysChangeNoList();

    void keyPadInitialisation_data();
    void keyPadInitialisation();
    void keyPadRecords_data();
    void keyPadRecords();
    void keyPadClockSync();

private:
    // Built anew at each call, so it follows the folder that init() puts into DefaultFolder.
    QString DefaultsFile() const { return DefaultFolder + "/Defaults.xml"; }
    std::unique_ptr<TestEnv> env;
};

// Qt Test runs this before each test function and again before each data row. The environment
// comes first because it supplies the folder, and DefaultFolder is redirected before any test can
// store settings, so Defaults.xml is written there.
void TestInputMapping::init() {
    env = std::make_unique<TestEnv>();
    DefaultFolder = env->MakeFolder("data");
    InitDefaults(Defaults);
    ResetRecorder();
    TimeQueueClear();
}

void TestInputMapping::cleanup() {
    env.reset();
}

void TestInputMapping::captionByConnectionKind_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("caption");
    QTest::newRow("serial") << 0 << "Input Mapping for ALGE TIMY  (default 9600)";
    QTest::newRow("network") << 1 << "Input Mapping for LAN Microgate RTPro and REIPro";
    QTest::newRow("usb") << 2 << "Input Mapping for USB ALGE Timy";
}

// All three model indices are filled in for every row, so SerialLAN alone decides which of the
// three names the caption takes.
void TestInputMapping::captionByConnectionKind() {
    QFETCH(int, kind);
    QFETCH(QString, caption);
    TimingDataType t = TimerSettings().Working();
    t.SerialLAN = kind;
    t.Index = TimerModel::TIMY;
    t.LANTimerIndex = 3;
    t.USBTimerIndex = 1;
    TimerSettings().LoadWorking(t);
    ModalScript forms;
    // The callback is queued before the dialog is opened, because the modal call returns only
    // after the form is closed; the callback must therefore end by clicking a button.
    forms.Then<TInputMappingForm>([&](TInputMappingForm& f) {
        QCOMPARE(f.windowTitle(), caption);
        f.CancelButton->click();
    });
    ShowInputMappingDialog(nullptr);
    // Proves that the dialog really appeared; without it the checks inside the callback could be
    // skipped unnoticed.
    QCOMPARE(forms.Pending(), 0);
}

void TestInputMapping::rowsFollowTheModel_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("inputs");
    QTest::newRow("none") << int(TimerModel::None) << 0;
    QTest::newRow("TIMY, eight") << int(TimerModel::TIMY) << 8;
    QTest::newRow("TdC8000, ten") << 5 << 10;
    QTest::newRow("CP 520, sixteen") << int(TimerModel::CP520) << 16;
}

void TestInputMapping::rowsFollowTheModel() {
    QFETCH(int, model);
    QFETCH(int, inputs);
    TimerSettings().SetTimerModel(qint8(model));
    // The model decides which rows are shown and the mapping decides what they have selected, so
    // the test sets both from the same model entry.
    TimerSettings().SetMapping(ExternalTimers()[model].Map);
    RaceHeader.Course1Edit = "Red";
    RaceHeader.Course2Edit = "Blue";
    ModalScript forms;
    forms.Then<TInputMappingForm>([&](TInputMappingForm& f) {
        QCOMPARE(f.PageControl->currentIndex(), 0);
        // The two labels belong to the inputs above 8: shown for the models with 10 and 16 inputs,
        // hidden for those with 0 and 8.
        QCOMPARE(f.Label19->isVisibleTo(&f), inputs > 8);
        QCOMPARE(f.Label20->isVisibleTo(&f), inputs > 8);
        for (int i = 1; i <= 16; ++i) {
            // Rows past the model's inputs stay hidden: with 10 inputs, rows 1 to 10 show and 11
            // to 16 do not.
            QCOMPARE(f.MyComboBox[i][1]->isVisibleTo(&f), i <= inputs);
            // isHidden() reads only the widget's own flag, whereas isVisibleTo() also fails when a
            // parent in between is hidden, such as a tab page that is not in front.
            QCOMPARE(!f.MyLabel[i][2]->isHidden(), i <= inputs);
        }
        if (inputs > 0) {
            QCOMPARE(f.MyLabel[1][1]->text(), ExternalTimers()[model].InputDescription[1]);
            // In the mapping lists the item index is the mapped value. Set 1 has the values 0 to
            // 8, hence 9 items, with 1 as the start and 8 as intermediate 6; set 2 has 0 to 4,
            // hence 5 items, and its texts carry the course names from the race header.
            QCOMPARE(f.MyComboBox[1][1]->count(), 9);
            QCOMPARE(f.MyComboBox[1][1]->currentText(), QString("Start"));
            QCOMPARE(f.MyComboBox[2][1]->itemText(8), QString("Intermediate 6"));
            QCOMPARE(f.MyComboBox[1][2]->count(), 5);
            QCOMPARE(f.MyComboBox[4][2]->itemText(4), QString("Right (Blue) Finish"));
        }
        // Item k of a speed-trap list is physical channel k.
        QCOMPARE(f.STCombo1Start->count(), inputs + 1);
        // One item more than the inputs because item 0 means "not used": 9 items for eight inputs,
        // and a single one when there is no timer.
        QCOMPARE(f.DSTComboR2St->count(), inputs + 1);
        QCOMPARE(f.STCombo1Start->itemText(0), QString("not used"));
        QVERIFY(f.DSTComboL1St->isHidden() && !f.DSTComboL1Fini->isHidden());
        QVERIFY(f.DSTComboR2Fini->isHidden() && !f.DSTComboR2St->isHidden());
        f.CancelButton->click();
    });
    ShowInputMappingDialog(nullptr);
}

void TestInputMapping::cancelWritesNothing() {
    TimingDataType t = TimerSettings().Working();
    t.Index = TimerModel::TIMY;
    t.Map = ExternalTimers()[TimerModel::TIMY].Map;
    // Differs from the 5 chosen below, so a value leaking through Cancel would show in the
    // comparison.
    t.STStart[1] = 3;
    TimerSettings().LoadWorking(t);
    const TimingDataType before = t;
    const TimingDataType storedBefore = Defaults.TimingData;
    ModalScript forms;
    forms.Then<TInputMappingForm>([](TInputMappingForm& f) {
        Choose(f.MyComboBox[1][1], 2);
        Choose(f.MyComboBox[3][2], 4);
        Choose(f.STCombo1Start, 5);
        f.CancelButton->click();
    });
    ShowInputMappingDialog(nullptr);
    QCOMPARE(forms.Pending(), 0);
    QVERIFY(TimerSettings().Working() == before);
    QVERIFY(Defaults.TimingData == storedBefore);
    // Also requires that LoadWorking() alone writes no file, since it was called in this test too.
    QVERIFY(!QFile::exists(DefaultsFile()));
}

// Each loaded value is one its list cannot offer or that has no visible list, apart from STEnd[2].
// OK must write back what the user changed and leave the rest, not copy every list's current index
// into the settings.
void TestInputMapping::okKeepsWhatTheListsCannotShow() {
    TimingDataType t = TimerSettings().Working();
    t.Index = TimerModel::TIMY; // 8 inputs
    t.Map = ExternalTimers()[TimerModel::TIMY].Map;
    t.Map[1][3] = 11;  // outside the set-1 list
    t.Map[2][5] = -2;  // outside the set-2 list
    t.Map[1][12] = 5;  // an input the model does not have
    t.STStart[1] = 12; // a channel above the model's inputs
    t.STEnd[2] = 4;
    t.DSTLSt[1] = 7; // a hidden list
    TimerSettings().LoadWorking(t);
    ModalScript forms;
    forms.Then<TInputMappingForm>([](TInputMappingForm& f) {
        QCOMPARE(f.MyComboBox[3][1]->currentText(), QString("- other (11) -"));
        // A mapping value outside its list gets an item of its own, but a speed-trap channel above
        // the model's inputs merely reads "not used". Storing that index would turn 12 into 0,
        // which the check after OK rules out.
        QCOMPARE(f.STCombo1Start->currentText(), QString("not used"));
        QCOMPARE(f.STCombo2End->currentIndex(), 4);
        // The user's choices.
        Choose(f.MyComboBox[1][1], 2);
        Choose(f.STCombo3End, 8);
        Choose(f.DSTComboR1Fini, 6);
        f.OKButton->click();
    });
    ShowInputMappingDialog(nullptr);
    // OK has to reach both the working settings and the stored copy in Defaults, so the same
    // values are checked in each.
    for (const TimingDataType* copy :
         std::initializer_list<const TimingDataType*>{&TimerSettings().Working(), &Defaults.TimingData}) {
        QCOMPARE(int(copy->Map[1][1]), 2);
        QCOMPARE(int(copy->Map[1][2]), 2);
        QCOMPARE(int(copy->Map[1][3]), 11);
        QCOMPARE(int(copy->Map[2][5]), -2);
        QCOMPARE(int(copy->Map[1][12]), 5);
        QCOMPARE(copy->STStart[1], 12);
        QCOMPARE(copy->STEnd[2], 4);
        QCOMPARE(copy->STEnd[3], 8);
        QCOMPARE(copy->DSTLSt[1], 7);
        QCOMPARE(copy->DSTRFini[1], 6);
    }
    QVERIFY(QFile::exists(DefaultsFile()));
    // The next impulse uses the new mapping: channel 1 is now a finish in set 1.
    Recorder().TimeFromChannel(1, 36000000, QString(), 0);
    // The cell gives the set 1 input, then the set 2 input. Only set 1 was changed for channel 1,
    // so the second number is still 1.
    QCOMPARE(Recorder().TestRows().last()[TestCol::Input], QString("2 / 1"));
}

// A plain combo box moves to the next item on Down and jumps to a matching item on a letter, so a
// stray key could alter the mapping unnoticed. Here both keys must leave the index at 1, and OK
// must then store 1.
void TestInputMapping::keysChangeNoList() {
    TimerSettings().SetTimerModel(TimerModel::TIMY);
    TimerSettings().SetMapping(ExternalTimers()[TimerModel::TIMY].Map);
    ModalScript forms;
    forms.Then<TInputMappingForm>([](TInputMappingForm& f) {
        QComboBox* box = f.MyComboBox[1][1];
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Down);
        QTest::keyClick(box, Qt::Key_F);
        QCOMPARE(box->currentIndex(), 1);
        f.OKButton->click();
    });
    ShowInputMappingDialog(nullptr);
    QCOMPARE(int(TimerSettings().Working().Map[1][1]), 1);
}

// The steps run in order and stop at the first failure, so failStep n leaves the first n calls:
// step 3 failing still shows "port 4" but no "start". The reset comes last and only when its box
// is ticked.
void TestInputMapping::keyPadInitialisation_data() {
    QTest::addColumn<bool>("reset");
    QTest::addColumn<int>("failStep");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QString>("caption");
    const QStringList four{"initialize 0", "timers 3", "port 4", "start"};
    QTest::newRow("with reset") << true << 0 << (four + QStringList{"reset"}) << "Running";
    QTest::newRow("without reset") << false << 0 << four << "Running";
    QTest::newRow("no driver answers") << true << 1 << QStringList{"initialize 0"} << "Initialize SRT 1000 Timer(s)";
    QTest::newRow("port fails") << true << 3 << QStringList{"initialize 0", "timers 3", "port 4"}
                                << "Initialize SRT 1000 Timer(s)";
}

void TestInputMapping::keyPadInitialisation() {
    QFETCH(bool, reset);
    QFETCH(int, failStep);
    QFETCH(QStringList, calls);
    QFETCH(QString, caption);
    SimulatedKeyPads pads;
    pads.failStep = failStep;
    DialogScript script;
    // The failure message must have its answer queued before the button is clicked.
    if (failStep != 0)
        script.Answer(mrOk, "could not be initialized");
    TSummitSRT1000Form form;
    QCOMPARE(form.NumDevicesCombo->currentText(), QString("1"));
    QVERIFY(form.ResetCheckBox->isChecked());
    QVERIFY(!form.OKButton->isEnabled());
    form.FormShow();
    QCOMPARE(form.windowTitle(), QString("Gondrel, Version 6.05"));
    // The lists count from 1, so index 2 gives "timers 3" and index 3 in the port list gives port
    // 4. The port is in the working settings as soon as it is chosen, before the initialisation
    // starts.
    form.NumDevicesCombo->setCurrentIndex(2);
    Choose(form.ComPortCombo, 3);
    QCOMPARE(int(TimerSettings().Working().Port), 4);
    form.ResetCheckBox->setChecked(reset);
    form.SpeedButton1->click();
    QCOMPARE(pads.calls, calls);
    QCOMPARE(form.SpeedButton1->text(), caption);
    // Success frees OK and locks the way to another timer; failure does the reverse, leaving the
    // operator able to choose a different one.
    QCOMPARE(form.OKButton->isEnabled(), failStep == 0);
    QCOMPARE(form.DifferentTimerButton->isEnabled(), failStep != 0);
    QCOMPARE(script.Pending(), 0);
}

// The driver's time text ends at the X, which is not part of the time. An input without a channel
// still leaves its raw-data line but makes no impulse, while an unreadable time leaves neither.
void TestInputMapping::keyPadRecords_data() {
    QTest::addColumn<int>("device");
    QTest::addColumn<int>("input");
    QTest::addColumn<QByteArray>("time");
    QTest::addColumn<QString>("inputs"); // the grid's input cell, empty for no impulse
    QTest::addColumn<QString>("raw");    // the raw-data line, empty for none
    QTest::newRow("device 1 input 1") << 1 << 1 << QByteArray("10:00:01.250X") << "1 / 1"
                                      << "Device 1 Input 1 at 10:00:01.250\r\n";
    QTest::newRow("device 2 input 5: no channel") << 2 << 5 << QByteArray("10:00:01.250X") << ""
                                                  << "Device 2 Input 5 at 10:00:01.250\r\n";
    QTest::newRow("device 3 input 2: no channel") << 3 << 2 << QByteArray("10:00:01.250X") << ""
                                                  << "Device 3 Input 2 at 10:00:01.250\r\n";
    QTest::newRow("empty time: lost") << 1 << 2 << QByteArray("X") << ""
                                      << "";
    QTest::newRow("not a time: lost") << 1 << 2 << QByteArray("abc:xyX") << ""
                                      << "";
}

void TestInputMapping::keyPadRecords() {
    QFETCH(int, device);
    QFETCH(int, input);
    QFETCH(QByteArray, time);
    QFETCH(QString, inputs);
    QFETCH(QString, raw);
    SimulatedKeyPads pads;
    ResetTimerLink();
    TimerSettings().SetTimerModel(TimerModel::SRT1000);
    TimerSettings().SetMapping(ExternalTimers()[TimerModel::SRT1000].Map);
    pads.presses << SimulatedKeyPads::Press{device, input, time};
    TimerLink().PollSummitKeyPads();
    QCOMPARE(Recorder().TestRows().first()[TestCol::Input], inputs);
    QCOMPARE(TimerLink().RawDataText, raw);
    // Nothing waiting: nothing happens.
    TimerLink().PollSummitKeyPads();
    // An empty poll neither repeats the line nor clears it.
    QCOMPARE(TimerLink().RawDataText, raw);
}

void TestInputMapping::keyPadClockSync() {
    SimulatedKeyPads pads;
    SetClockForTest([] { return QDateTime(QDate(2026, 3, 4), QTime(7, 8, 9)); });
    TSRT1000OptionsForm form;
    form.FormShow();
    QCOMPARE(form.HourEdit->text(), QString("7"));
    QCOMPARE(form.MinuteEdit->text(), QString("8"));
    form.HourEdit->setValue(9);
    form.MinuteEdit->setValue(5);
    form.SendButton->click();
    form.SyncToComputerButton->click();
    // The typed time goes out without padding and with the seconds as 00, so 9 and 5 become
    // 9:5:00. The clock was fixed at 7:08, which shows that the edited values are sent and not the
    // ones first displayed.
    QCOMPARE(pads.calls, (QStringList{"sync 1 9:5:00", "sync 0 "}));
    // A text longer than the driver's buffer is refused.
    QVERIFY(SyncTimers(1, QString(202, u'1')));
    QVERIFY(!SyncTimers(1, QString(203, u'1')));
    // Two button clicks and the 202-character text make three calls; the text of 203 was turned
    // away before it reached the driver.
    QCOMPARE(pads.calls.size(), 3);
    // The replaced clock is shared by the whole program and would otherwise stay fixed for
    // whatever runs next.
    SetClockForTest(nullptr);
}

// Widgets need a QApplication, which this macro creates when the test includes the widgets module.
QTEST_MAIN(TestInputMapping)
#include "tstgui_inputmapping.moc"
