// Printing on the timers' printers: which timers print, each model's bytes as the far end of a pty receives
// them, bulk printing that waits for room in the write buffer, the clock and memory commands, the S4's baud
// switch, and the start-list and result lines for the timer's printer.

#include "race/Defaults.h"
#include "race/GeneralLib.h"
#include "race/GeneralLibResults.h"
#include "race/RaceHeader.h"
#include "support/PtyPair.h"
#include "support/RecordingSink.h"
#include "support/SimulatedPrinterTimerBox.h"
#include "support/TestEnv.h"
#include "support/TimerPrintingFixture.h"
#include "timerinput/LANTimer.h"
#include "timerinput/PrinterTimerBox.h"
#include "timerinput/Recorder.h"
#include "timerinput/TimerConnection.h"
#include "timerinput/TimerModels.h"
#include "timerinput/TimerPrinting.h"
#include "timerinput/TimerSettings.h"

#include <QTimer>
#include <QtTest>

// Drives printing through the program's own functions and compares what reaches one of three ends:
// a pty, a simulated printer box or a recording sink. The settings pick the timer, SendToPrinter
// shapes the text for that model and writes or queues it, and SendQueuedPrinterLines empties the
// queue as room appears. Queue, settings, link and race are shared state, so init and cleanup run
// around each test and each data row. The start-list and result layouts are checked on the
// returned strings, with no timer involved.
class TestTimerPrinting : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void printingTimers_data();
    void printingTimers();
    void lineBytesOnThePort_data();
    void lineBytesOnThePort();
    void printingOffSendsNothing();
    void boxPrintsItsLine();
    void bulkPrintingWaitsForRoom();
    void closedPortQueuesNothing();
    void clockAndMemory();
    void s4BaudSwitch();
    void portWritesGoThroughTheSink();
    void startListLines();
    void resultLines();

private:
    std::unique_ptr<TestEnv> env;
    // Filled by OpenTimerPortOnPty; it stays null in tests that open no port, and resetting it
    // then does nothing.
    std::unique_ptr<PtyPair> pty;
};

void TestTimerPrinting::init() {
    env = std::make_unique<TestEnv>();
    ResetForTimerPrinting();
}

// Lines left in the queue would be counted by the next test, so the queue is emptied first. The
// link is reset before the pty goes, and the environment, made first, goes last.
void TestTimerPrinting::cleanup() {
    ClearPrinterQueue();
    ResetTimerLink();
    pty.reset();
    env.reset();
}

void TestTimerPrinting::printingTimers_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("port");
    QTest::addColumn<bool>("printing");
    QTest::newRow("none") << 0 << 0 << 3 << false;
    QTest::newRow("TIMY serial") << 0 << int(TimerModel::TIMY) << 3 << true;
    QTest::newRow("TIMY serial without a port") << 0 << int(TimerModel::TIMY) << 0 << false;
    QTest::newRow("TIMY dual") << 0 << int(TimerModel::TIMYDual) << 3 << true;
    QTest::newRow("REI2") << 0 << int(TimerModel::REI2) << 3 << true;
    // Port 0 stops a serial TIMY from printing but not a serial CP 540.
    QTest::newRow("CP 540 serial") << 0 << int(TimerModel::CP540) << 0 << true;
    QTest::newRow("CP 540 net times serial") << 0 << int(TimerModel::CP540NetTimes) << 3 << true;
    QTest::newRow("CP 520") << 0 << int(TimerModel::CP520) << 3 << false;
    // A model number means something only together with its kind: 1 is the CP 540 on the network
    // (kind 1) but the TIMY on USB (kind 2).
    QTest::newRow("CP 540 network") << 1 << 1 << 0 << true;
    QTest::newRow("CP 540 network net times") << 1 << 2 << 0 << true;
    QTest::newRow("RTPro network") << 1 << 3 << 0 << false;
    QTest::newRow("TIMY on USB does not print") << 2 << 1 << 0 << false;
}

void TestTimerPrinting::printingTimers() {
    QFETCH(int, kind);
    QFETCH(int, model);
    QFETCH(int, port);
    QFETCH(bool, printing);
    TimingDataType t = TimerSettings().Working();
    t.SerialLAN = kind;
    t.Port = qint8(port);
    if (kind == 0)
        t.Index = qint8(model);
    else if (kind == 1)
        t.LANTimerIndex = model;
    else
        t.USBTimerIndex = model;
    TimerSettings().LoadWorking(t);
    QCOMPARE(IsAPrintingTimer(), printing);
}

void TestTimerPrinting::lineBytesOnThePort_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    // The checksum adds the character codes between the # and the tab: P, L and the blank give
    // 188, abc gives 294, and 482 is 01E2 in hex.
    QTest::newRow("CP 540: checksum 01E2") << int(TimerModel::CP540) << "abc" << QByteArray("#PL abc\t01E2\r\n");
    // Two different halves show where the cut falls: 60 a's and 39 b's remain.
    const QString long120 = QString(60, u'a') + QString(60, u'b');
    QTest::newRow("TIMY: first 99 characters")
        << int(TimerModel::TIMY) << long120 << "DTP" + long120.left(99).toLatin1() + "\r";
    // The control byte is a literal of its own because the text starts with a digit, which a \x
    // escape would take as a further hex digit.
    QTest::newRow("REI2") << int(TimerModel::REI2) << "1  12 Smith  1:02.34"
                          << "\x19" + QByteArray("1  12 Smith  1:02.34\r\n");
    // Windows-1252 is expected: ü is FC and € is 80. Latin-1 has no euro sign and UTF-8 would send
    // several bytes for each.
    QTest::newRow("code page") << int(TimerModel::TIMY) << QString::fromUtf8("Müller €")
                               << QByteArray("DTPM\xfcller \x80\r");
}

void TestTimerPrinting::lineBytesOnThePort() {
    QFETCH(int, model);
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QVERIFY(OpenTimerPortOnPty(pty, model));
    QVERIFY(IsAPrintingTimer());
    SendToPrinter(text);
    QCOMPARE(pty->Receive(int(bytes.size())), bytes);
    // The first read stops at the expected length, so a short second read is needed to catch
    // surplus bytes.
    QCOMPARE(pty->Receive(1, 100), QByteArray());
}

void TestTimerPrinting::printingOffSendsNothing() {
    QVERIFY(OpenTimerPortOnPty(pty, TimerModel::CP540));
    DefaultsControls.TimerPrinterCheckBox = false;
    SendToPrinter("abc");
    QCOMPARE(pty->Receive(1, 200), QByteArray());
    // The line must be dropped, not held, or it would come out once printing is switched on again.
    QCOMPARE(QueuedPrinterLines(), 0);
}

void TestTimerPrinting::boxPrintsItsLine() {
    SimulatedPrinterTimerBox box;
    TimerSettings().SetTimerModel(TimerModel::PrinterTimerBox);
    QVERIFY(OpenPrinterTimerBox(5));
    QVERIFY(IsAPrintingTimer());
    box.calls.clear();
    SendToPrinter("1  12 Smith  1:02.34 and more");
    // The box's line holds 24 characters, so " more" is cut off.
    QCOMPARE(box.calls, QStringList{"WriteToPrinter 1  12 Smith  1:02.34 and"});
    ClosePrinterTimerBox();
}

void TestTimerPrinting::bulkPrintingWaitsForRoom() {
    QVERIFY(OpenTimerPortOnPty(pty, TimerModel::TIMY));
    // 300 lines of 64 bytes: far more than the write buffer holds at once.
    QByteArray expected;
    for (int n = 1; n <= 300; ++n) {
        const QString text = QStringLiteral("line %1 ").arg(n, 3, 10, QLatin1Char('0')) + QString(51, u'x');
        SendToPrinter(text);
        expected += "DTP" + text.toLatin1() + "\r";
    }
    QVERIFY(expected.size() > 4 * SerialLink::WriteBufSize);
    QVERIFY(QueuedPrinterLines() > 0);
    // The window's tick sends what fits.
    QTimer tick;
    // The timer fires only while events are processed, which happens during the Receive below.
    connect(&tick, &QTimer::timeout, [] { SendQueuedPrinterLines(); });
    tick.start(20);
    const QByteArray got = pty->Receive(int(expected.size()), 15000);
    QCOMPARE(got.size(), expected.size());
    QCOMPARE(got, expected);
    QCOMPARE(QueuedPrinterLines(), 0);
}

// Model and port make this a printing timer, yet no port is open. A line kept here would be
// printed late, when the port opens.
void TestTimerPrinting::closedPortQueuesNothing() {
    TimerSettings().SetTimerModel(TimerModel::TIMY);
    TimerSettings().SetTimerPort(3);
    SendToPrinter("abc");
    QCOMPARE(QueuedPrinterLines(), 0);
}

void TestTimerPrinting::clockAndMemory() {
    const QDate date(2026, 3, 4);
    QCOMPARE(TimerClockText(date, 7, 5), QByteArray("BDMY04.03.26 07h05\r"));
    // The CP 520 does not print, but it still takes the clock and memory commands.
    QVERIFY(OpenTimerPortOnPty(pty, TimerModel::CP520));
    QVERIFY(SetTimerClock(date, 7, 5));
    QCOMPARE(pty->Receive(19), QByteArray("BDMY04.03.26 07h05\r"));
    ClearTimerMemory();
    QCOMPARE(pty->Receive(1), QByteArray("C"));

    SimulatedPrinterTimerBox box;
    // From here the box takes the commands although the serial port is still open; the last read
    // on the pty proves it gets nothing more.
    QVERIFY(OpenPrinterTimerBox(5));
    box.calls.clear();
    QVERIFY(SetTimerClock(date, 23, 59));
    // An hour of 256 does not fit in a byte. The call is refused before it reaches the box, so the
    // list below holds a single SetDateTime.
    QVERIFY(!SetTimerClock(date, 256, 0));
    ClearTimerMemory();
    QCOMPARE(box.calls, (QStringList{"SetDateTime 26 3 4 23 59 255", "ClearMemory"}));
    QCOMPARE(pty->Receive(1, 100), QByteArray());
    ClosePrinterTimerBox();
}

void TestTimerPrinting::s4BaudSwitch() {
    QCOMPARE(OtherS4Baud("2400"), QString("4800"));
    QCOMPARE(OtherS4Baud("4800"), QString("2400"));
    QCOMPARE(S4BaudSwitchBytes("4800"), QByteArray("\x8a\r"));
    QCOMPARE(S4BaudSwitchBytes("2400"), QByteArray("\x89\r"));
}

namespace {
// Appends a racer with one run and returns the slot. A result of 0 leaves the run unfinished;
// otherwise it starts at 10:00:00 in milliseconds and finishes resultMs later.
int AddRacer(const QString& bib, const QString& cls, const QString& last, qint32 resultMs) {
    CompType comp;
    comp.Bib = bib;
    comp.Class = cls;
    comp.LastName = last;
    comp.FirstName = "Al";
    TimeType run;
    if (resultMs > 0) {
        run.Status = StatusFinished;
        run.Start = 36000000;
        run.Finish = 36000000 + resultMs;
    }
    comp.Times.append(run);
    // Slots count from 1, so the number is raised before it is used. Callers ask for slots 1 to 2
    // or 3 and therefore need an empty race at the start.
    const int slot = ++Race.NumComps;
    Race.Comp[slot] = comp;
    return slot;
}
} // namespace

// Every write to the timer's port goes through its sink: a recording sink in its place sees the printer line,
// the clock and the memory command; a full sink leaves the printer line queued until there is room.
void TestTimerPrinting::portWritesGoThroughTheSink() {
    RecordingSink sink;
    TimerLink().SetTimerPortSinkForTest(&sink);
    TimerSettings().SetTimerModel(TimerModel::TIMY);
    TimerSettings().SetTimerPort(3);
    DefaultsControls.TimerPrinterCheckBox = true;
    SendToPrinter("abc");
    QVERIFY(SetTimerClock(QDate(2026, 12, 27), 9, 5));
    ClearTimerMemory();
    QCOMPARE(sink.writes, (QList<QByteArray>{"DTPabc\r", "BDMY27.12.26 09h05\r", "C"}));
    sink.writes.clear();
    // "DTPabcdef" and its carriage return need ten bytes. With five free the whole line waits; no
    // part of it is sent.
    sink.free = 5;
    SendToPrinter("abcdef");
    QVERIFY(sink.writes.isEmpty());
    QCOMPARE(QueuedPrinterLines(), 1);
    sink.free = 4096;
    SendQueuedPrinterLines();
    QCOMPARE(sink.writes, (QList<QByteArray>{"DTPabcdef\r"}));
    QCOMPARE(QueuedPrinterLines(), 0);
    // The network timer's printer line goes through the connection's sink.
    RecordingSink network;
    LANTimerClient().SetSinkForTest(&network);
    TimerSettings().SetConnectionKind(TimerConnectionKind::Network);
    TimerSettings().SetTimerModel(TimerModel::CP540);
    sink.writes.clear();
    SendToPrinter("abc");
    // Unlike on the serial port, no checksum follows the tab.
    QCOMPARE(network.writes, QList<QByteArray>{"#PL abc\t\r\n"});
    QVERIFY(sink.writes.isEmpty());
}

void TestTimerPrinting::startListLines() {
    AddRacer("1234", "U16", "Smith", 60000);
    AddRacer("7", "Masters", "Averyveryverylongname", 0);
    // Each line fills 24 characters: bib 4, class 4, a blank, name 15. Thus Masters becomes Mast,
    // and the file name, stripped of its folder, is centred with five blanks on either side.
    const QStringList lines = PTBStartListLines("/races/Spring Cup.xml", 1, 2);
    QCOMPARE(lines, (QStringList{"", "     Spring Cup.xml     ", "", "Bib Class   Name", "1234U16  Al Smith       ",
                                 "7   Mast Al Averyveryver", "", ""}));
}

void TestTimerPrinting::resultLines() {
    RaceHeader.RaceTypeRadio = 0;
    RaceHeader.SingleCourseOptionsRadio = 3;
    AddRacer("1234", "", "Smith", 61230);
    AddRacer("7", "", "Averyveryverylongname", 60000);
    AddRacer("8", "", "Jones", 0);
    const QStringList lines = PTBResultLines("Spring Cup.xml", 1, 3);
    // Four heading lines, one line for each racer and two blank lines at the end. Racers stay in
    // slot order, so place 2 is listed before place 1.
    QCOMPARE(lines.size(), 4 + 3 + 2);
    QCOMPARE(lines[3], QString("Pl Bib  Name  Fin Result"));
    // The expected time comes from the same function the program offers, so this test pins the
    // layout and not the time format.
    const QString r1 = ResultTimeText(Race.Comp[1], 9999).trimmed();
    const QString r2 = ResultTimeText(Race.Comp[2], 9999).trimmed();
    // An empty time would let the comparisons below pass without any result printed.
    QVERIFY(!r1.isEmpty() && !r2.isEmpty());
    // Bib cut to three; the name padded or cut to fill the 24 characters.
    QCOMPARE(lines[4], "2  123" + QString("Al Smith").leftJustified(17 - r1.size(), u' ') + ' ' + r1);
    QCOMPARE(lines[5], "1  7  " + QString("Al Averyveryverylongname").left(17 - r2.size()) + ' ' + r2);
    // No result: a blank place, the name padded to 17 and a closing blank.
    QCOMPARE(lines[6], QString("   8  Al Jones          "));
    // Place and bib take six characters; name, blank and time share the other 18. A
    // seven-character time therefore leaves ten for the name.
    for (int i = 4; i <= 6; ++i)
        QCOMPARE(lines[i].size(), 24);
}

QTEST_GUILESS_MAIN(TestTimerPrinting)
#include "tst_timerprinting.moc"
