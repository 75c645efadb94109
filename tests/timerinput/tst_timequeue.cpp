// The impulse ring and its lockout, the inputs each timing screen takes, the recorder's routing, the test grid
// with its lockout marks, net times read back from the grid, speed traps and the model tables.

#include "race/GeneralLib.h"
#include "race/Lib.h"
#include "race/RaceHeader.h"
#include "race/TimingLogData.h"
#include "support/StandInScreen.h"
#include "timerinput/Recorder.h"
#include "timerinput/TimeQueue.h"
#include "timerinput/TimerModels.h"

#include <QSignalSpy>
#include <QTest>

namespace {
// Times of day are milliseconds since midnight: 10 * 3600 * 1000.
constexpr qint32 TenAM = 36000000;

// What the tests compare of an impulse taken from the ring; the PC time and the microseconds are
// left out.
struct Taken {
    qint32 input = 0;
    qint32 time = 0;
    QString bib;
};

// Empties the ring and keeps the order in which the impulses come out. Tests also call it just to
// make room, so calling it on an empty ring is fine and gives an empty list.
QList<Taken> TakeAll() {
    QList<Taken> taken;
    while (TimeQueueNotEmpty()) {
        Taken t;
        qint32 pc = 0;
        qint64 micro = 0;
        TimeQueueGet(t.input, t.time, pc, t.bib, micro);
        taken << t;
    }
    return taken;
}
} // namespace

class TestTimeQueue : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void lockout_data();
    void lockout();
    void screenInputs_data();
    void screenInputs();
    void ringHolds399AndRefusesThe400th();
    void ringWrapsAround();
    void routingByShowingScreen();
    void testGridRowsAndMarks();
    void channelOutsideTheMappingTable_data();
    void channelOutsideTheMappingTable();
    void netTimesReadBack_data();
    void netTimesReadBack();
    void setTimeAction();
    void emptyGridOffersNothing_data();
    void emptyGridOffersNothing();
    void speedTraps();
    void modelTables();

private:
    // Bound once for the whole run, so ResetRecorder has to keep this object and reset it in
    // place.
    TimerRecorder& r = Recorder();
};

// Runs before each data row too, not just before each test. The race type and the number of speed
// traps are set here because speedTraps changes both and the recorder reset is not relied on for
// them.
void TestTimeQueue::init() {
    ResetRecorder();
    TimingScreens::Clear();
    ClearLog();
    RaceHeader.RaceTypeRadio = 0;
    Race.Intermediates.NumST = 0;
}

void TestTimeQueue::cleanup() {
    TimingScreens::Clear();
    ClearLog();
}

void TestTimeQueue::lockout_data() {
    QTest::addColumn<int>("input");
    QTest::addColumn<int>("startLockout");
    QTest::addColumn<int>("finishLockout");
    QTest::addColumn<int>("second"); // ms after the first impulse (negative: before it)
    QTest::addColumn<bool>("queued");
    QTest::newRow("equal time") << 1 << 2500 << 2500 << 0 << false;
    QTest::newRow("1 s later") << 1 << 2500 << 2500 << 1000 << false;
    // The end of the lockout is exclusive: with 2500 ms, an impulse after 2499 ms is dropped and
    // one after 2500 ms is queued.
    QTest::newRow("just inside") << 1 << 2500 << 2500 << 2499 << false;
    QTest::newRow("exactly the lockout later") << 1 << 2500 << 2500 << 2500 << true;
    // An impulse with an earlier time than the last one is let through: the lockout holds back
    // just differences from 0 up to its length.
    QTest::newRow("earlier") << 1 << 2500 << 2500 << -1 << true;
    // A lockout of 0 switches the check off, so even a difference of 0 ms is queued.
    QTest::newRow("zero lockout, equal time") << 2 << 2500 << 0 << 0 << true;
    // The two lockouts lie on either side of the 1000 ms gap, so using the wrong one turns the
    // result round. Input 3 is dropped by the 5000 of the start, while input 4 passes the 100 of
    // the finish.
    QTest::newRow("input 3 uses the start lockout") << 3 << 5000 << 100 << 1000 << false;
    QTest::newRow("input 4 uses the finish lockout") << 4 << 5000 << 100 << 1000 << true;
    QTest::newRow("input 8 uses the finish lockout") << 8 << 100 << 5000 << 1000 << false;
}

void TestTimeQueue::lockout() {
    QFETCH(int, input);
    QFETCH(int, startLockout);
    QFETCH(int, finishLockout);
    QFETCH(int, second);
    QFETCH(bool, queued);
    StandInScreen single(TimingScreenKind::SingleCourse);
    // The second argument picks the lockout: 1 for the start, 2 for the finish.
    TimerSettings().SetLockout(1, 1, startLockout);
    TimerSettings().SetLockout(1, 2, finishLockout);
    QCOMPARE(r.TimeQueueAdd(input, TenAM, "", 0), TimeQueueResult::Queued);
    QCOMPARE(r.TimeQueueAdd(input, TenAM + second, "", 0) == TimeQueueResult::Queued, queued);
    QCOMPARE(TimeQueueWaiting(), queued ? 2 : 1);
    // Another input has its own last time.
    QCOMPARE(r.TimeQueueAdd(input == 1 ? 5 : 1, TenAM, "", 0), TimeQueueResult::Queued);
}

void TestTimeQueue::screenInputs_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QList<int>>("taken");
    QTest::newRow("single course") << int(TimingScreenKind::SingleCourse) << QList<int>{1, 2, 3, 4, 5, 6, 7, 8};
    QTest::newRow("XC") << int(TimingScreenKind::XC) << QList<int>{1, 2};
    QTest::newRow("dual course") << int(TimingScreenKind::DualCourse) << QList<int>{1, 2, 3, 4};
    QTest::newRow("dual drag race") << int(TimingScreenKind::DualDragCourse) << QList<int>{1, 2, 3, 4};
    QTest::newRow("differential") << int(TimingScreenKind::Differential) << QList<int>{2, 4};
}

void TestTimeQueue::screenInputs() {
    QFETCH(int, kind);
    QFETCH(QList<int>, taken);
    // Nothing shows: nothing is queued.
    QCOMPARE(r.TimeQueueAdd(1, TenAM, "", 0), TimeQueueResult::NoScreen);
    // The braces matter: with round brackets the compiler would read this line as the declaration
    // of a function, and no screen would exist.
    StandInScreen screen{TimingScreenKind(kind)};
    QList<int> queued;
    // Each input comes once, so no lockout gets in the way. Input 1 was already tried above at the
    // same time; it is queued now because a refusal for want of a screen leaves its last time
    // alone. 0, 9 and 1001 lie outside the eight inputs and no screen takes them.
    for (int input : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 1001})
        if (r.TimeQueueAdd(input, TenAM, "", 0) == TimeQueueResult::Queued)
            queued << input;
    QCOMPARE(queued, taken);
}

// The ring has 400 places but holds 399 impulses: equal read and write positions mean empty, so a
// full ring must keep one place free.
void TestTimeQueue::ringHolds399AndRefusesThe400th() {
    StandInScreen single(TimingScreenKind::SingleCourse);
    // Steps of 3 s keep the impulses outside the start lockout, so that a refusal can come from
    // the full ring alone. The bib carries the running number to prove the order later.
    for (int i = 0; i < 399; ++i)
        QCOMPARE(r.TimeQueueAdd(1, TenAM + i * 3000, QString::number(i), 0), TimeQueueResult::Queued);
    QCOMPARE(TimeQueueWaiting(), 399);
    // The time of the 399th impulse: 36000000 + 398 * 3000 = 37194000.
    const qint32 last = TenAM + 398 * 3000;
    QCOMPARE(r.TimeQueueAdd(1, last + 3000, "x", 0), TimeQueueResult::Full);
    // A lost impulse must leave a trace for the operator: one line in the timing log.
    QCOMPARE(TimingLogCount, 1);
    QVERIFY2(TimingLogLines[0].contains("refused"), qPrintable(TimingLogLines[0]));
    QCOMPARE(TimeQueueWaiting(), 399);
    // The refused impulse did not move the input's lockout time.
    QCOMPARE(LastInputTime[1], last);

    const QList<Taken> taken = TakeAll();
    QCOMPARE(taken.size(), 399);
    for (int i = 0; i < 399; ++i) {
        QCOMPARE(taken[i].time, TenAM + i * 3000);
        QCOMPARE(taken[i].bib, QString::number(i));
    }
    // 1 s after the refused one is 4 s after the last accepted one: outside the lockout.
    QCOMPARE(r.TimeQueueAdd(1, last + 4000, "", 0), TimeQueueResult::Queued);
}

void TestTimeQueue::ringWrapsAround() {
    StandInScreen single(TimingScreenKind::SingleCourse);
    // The impulses below are 1 ms apart, so the lockout has to be off.
    TimerSettings().SetLockout(1, 1, 0);
    for (int i = 0; i < 400; ++i) {
        QCOMPARE(r.TimeQueueAdd(1, TenAM + i, "", 0), TimeQueueResult::Queued);
        QCOMPARE(TakeAll().size(), 1);
    }
    // 400 steps are one full round, which brings both positions back to 1.
    QCOMPARE(TimeQueueWrite, 1);
    QCOMPARE(TimeQueueRead, 1);
    QVERIFY(!TimeQueueNotEmpty());

    // 399 waiting across the end of the ring come out whole and in order.
    for (int i = 0; i < 300; ++i)
        r.TimeQueueAdd(1, TenAM + i, "", 0);
    // Both positions now stand at 301. The next 399 impulses fill places 301 to 400 and then 1 to
    // 299, so they cross the end of the ring.
    TakeAll();
    for (int i = 0; i < 399; ++i)
        QCOMPARE(r.TimeQueueAdd(1, TenAM + 1000 + i, "", 0), TimeQueueResult::Queued);
    QCOMPARE(r.TimeQueueAdd(1, TenAM + 5000, "", 0), TimeQueueResult::Full);
    const QList<Taken> taken = TakeAll();
    QCOMPARE(taken.size(), 399);
    QCOMPARE(taken.first().time, TenAM + 1000);
    QCOMPARE(taken.last().time, TenAM + 1398);

    // An empty ring gives zeros.
    Taken t{7, 7, "x"};
    // The values are not 0 beforehand, so the zeros checked below must have been written by
    // TimeQueueGet.
    qint32 pc = 7;
    qint64 micro = 7;
    TimeQueueGet(t.input, t.time, pc, t.bib, micro);
    QCOMPARE(t.input, 0);
    QCOMPARE(t.time, 0);
    QVERIFY(t.bib.isEmpty());
    TimeQueueClear();
    // Clearing also forgets the last times, or the first impulse of a new run could fall into an
    // old lockout.
    QCOMPARE(LastInputTime[1], 0);
}

void TestTimeQueue::routingByShowingScreen() {
    TimerSettings().SetMappedInput(1, 3, 3); // channel 3: input 3 of set 1, input 2 of set 2
    TimerSettings().SetMappedInput(2, 3, 2);
    {
        // The block ends this screen's life before the dual course screen is made, so the two
        // never compete for the impulse.
        StandInScreen single(TimingScreenKind::SingleCourse);
        r.TimeFromChannel(3, TenAM, "12", 5);
        const QList<Taken> taken = TakeAll();
        QCOMPARE(taken.size(), 1);
        QCOMPARE(taken[0].input, 3);
        QCOMPARE(taken[0].bib, QString("12"));
    }
    {
        StandInScreen dual(TimingScreenKind::DualCourse);
        r.TimeFromChannel(3, TenAM, "", 0);
        // The same channel now gives 2 instead of 3: the dual course screen reads mapping set 2,
        // the single course screen set 1.
        QCOMPARE(TakeAll().first().input, 2);
        QCOMPARE(r.TimeSequence, 0); // nothing went to the grid
        // A net-time timer writes the grid even while a screen shows.
        TimerSettings().SetTimerModel(TimerModel::CP520NetTimes);
        r.NetTimeFromTimer(42, 83456, 0);
        QVERIFY(!TimeQueueNotEmpty());
        QCOMPARE(r.TimeSequence, 1);
    }
}

// No screen shows here, so impulses go to the test grid. Each carries an input for set 1 and one
// for set 2, and the Action cell has a half for each, before and after the slash.
void TestTimeQueue::testGridRowsAndMarks() {
    QSignalSpy changed(&r, &TimerRecorder::TestRowChanged);
    // The last times start at 0, so 500 ms is within 2.5 s of them in both sets and both halves
    // read "Ignored".
    r.TimeFromTimer(1, 1, 1, 500, "", 0); // half a second after midnight: inside the first lockout
    r.TimeFromTimer(2, 2, 2, TenAM, "7", 0);
    // Input 2 of set 1 comes 1 s after the row before and is marked. Input 4 of set 2 has had no
    // impulse yet, so its half stays free.
    r.TimeFromTimer(2, 4, 2, TenAM + 1000, "", 0);
    r.TimeFromTimer(0, 0, 9, TenAM, "", 0); // mapped nowhere: dropped
    r.TimeFromTimer(5, 0, 5, TenAM, "", 0);
    // Five impulses were sent and the one without any input made no row, nor did it use up a
    // number.
    QCOMPARE(r.TimeSequence, 4);
    QCOMPARE(changed.count(), 4);
    const QVector<QStringList>& rows = r.TestRows();
    QCOMPARE(rows.size(), 4); // the empty first row was used
    // The system time depends on the clock, so the cell is compared with itself here; its length
    // is checked on the last row.
    QCOMPARE(rows[0], QStringList({"1", "1 / 1", MSToTimeText(500, 12, 3).trimmed(), "Ignored/Ignored",
                                   rows[0][TestCol::SystemTime], ""}));
    QCOMPARE(rows[1][TestCol::Input], QString("2 / 2"));
    QCOMPARE(rows[1][TestCol::FromTimer], QString("10:00:00.000"));
    QCOMPARE(rows[1][TestCol::Action], QString("           /"));
    QCOMPARE(rows[1][TestCol::Bib], QString("7"));
    QCOMPARE(rows[2][TestCol::Action], QString("Ignored/"));
    QCOMPARE(rows[3][TestCol::Action], QString("           /"));
    QCOMPARE(rows[3][TestCol::SystemTime].size(), 8);
}

void TestTimeQueue::channelOutsideTheMappingTable_data() {
    QTest::addColumn<int>("channel");
    QTest::newRow("0") << 0;
    QTest::newRow("17") << 17;
    QTest::newRow("negative") << -3;
    QTest::newRow("large") << 1000;
}

// A channel from 1 to 16 has a place in the mapping table. Any other number must be reported as a
// raw data line that names it, without a grid row.
void TestTimeQueue::channelOutsideTheMappingTable() {
    QFETCH(int, channel);
    QSignalSpy raw(&r, &TimerRecorder::RawDataLine);
    r.TimeFromChannel(channel, TenAM, "", 0);
    QCOMPARE(raw.count(), 1);
    QVERIFY(raw.first().first().toString().contains(QString::number(channel)));
    QCOMPARE(r.TimeSequence, 0);
    r.TimeFromChannel(16, TenAM, "", 0); // the last channel is in the table (mapped nowhere by default)
    // Mapping the channel afterwards makes the next impulse count. The sequence of 1 below shows
    // that the unmapped one left no row.
    TimerSettings().SetMappedInput(1, 16, 1);
    r.TimeFromChannel(16, TenAM, "", 0);
    QCOMPARE(r.TimeSequence, 1);
}

// Impulses written to the grid of a net-time timer, then what TimeAvailable hands out for a course mode.
// An impulse "E42:-1" is a net time for bib 42 (DNF); "1/1:36000000" inputs 1 / 1 at that time.
void TestTimeQueue::netTimesReadBack_data() {
    QTest::addColumn<QStringList>("impulses");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("expected"); // "input time" per impulse handed out
    // A net time is handed out as input 1000 plus the bib, so bib 42 gives 1042, and a DNF keeps
    // its time of -1.
    QTest::newRow("DNF") << QStringList{"E42:-1"} << 1 << QStringList{"1042 -1"};
    QTest::newRow("net times in order") << QStringList{"E1:83456", "E2:90010", "E3:61000"} << 1
                                        << QStringList{"1001 83456", "1002 90010", "1003 61000"};
    // The second impulse is 1 s after the first on the same input, inside the lockout. Its row is
    // in the grid but is passed over.
    QTest::newRow("Ignored row skipped") << QStringList{"1/1:36000000", "1/1:36001000", "E7:65000"} << 1
                                         << QStringList{"1 36000000", "1007 65000"};
    // The mode picks the mapping set: of "1/3", mode 2 hands out the 3.
    QTest::newRow("set 2 input read") << QStringList{"1/3:36000000", "E5:61500"} << 2
                                      << QStringList{"3 36000000", "1005 61500"};
    // Both impulses have input 2 in set 2, so the later one is marked there. Set 1 sees inputs 2
    // and 1, which are free, so mode 1 gets both.
    QTest::newRow("Ignored in set 2 only")
        << QStringList{"2/2:36000000", "1/2:36001000"} << 1 << QStringList{"2 36000000", "1 36001000"};
}

void TestTimeQueue::netTimesReadBack() {
    QFETCH(QStringList, impulses);
    QFETCH(int, mode);
    QFETCH(QStringList, expected);
    TimerSettings().SetTimerModel(TimerModel::CP540NetTimes);
    QVERIFY(r.IsNetTimeTimer());
    for (const QString& impulse : impulses) {
        // "E42:-1" splits into "E42" and -1, and "1/3:36000000" into "1/3" and the time.
        const QString inputs = impulse.section(':', 0, 0);
        const qint32 time = impulse.section(':', 1).toInt();
        if (inputs.startsWith('E'))
            r.NetTimeFromTimer(inputs.mid(1).toInt(), time, 0);
        else
            r.TimeFromTimer(inputs.section('/', 0, 0).toInt(), inputs.section('/', 1).toInt(), 1, time, "", 0);
    }
    qint32 lastSeq = 0;
    QStringList got;
    for (int guard = 0; guard < 10; ++guard) {
        qint32 input = 0, time = 0, pc = 0;
        QString bib;
        qint64 micro = 0;
        // TimeAvailable may return false and still move lastSeq past an Ignored row. The rows are
        // at an end when it returns false and lastSeq stays put; the guard of 10 rounds stops a
        // loop that would not end.
        const qint32 before = lastSeq;
        if (r.TimeAvailable(mode, lastSeq, input, time, pc, bib, micro)) {
            got << QStringLiteral("%1 %2").arg(input).arg(time);
            // lastSeq counts from 1 and the rows from 0, hence the minus 1.
            QCOMPARE(r.TestRows()[lastSeq - 1][TestCol::Action], QString("used"));
            QVERIFY(pc > 0);
        } else if (lastSeq == before) {
            break;
        }
    }
    QCOMPARE(got, expected);
    // Nothing is offered twice, and a new row is offered next.
    qint32 input = 0, time = 0, pc = 0;
    QString bib;
    qint64 micro = 0;
    QVERIFY(!r.TimeAvailable(mode, lastSeq, input, time, pc, bib, micro));
    r.NetTimeFromTimer(99, 70000, 0);
    QVERIFY(r.TimeAvailable(mode, lastSeq, input, time, pc, bib, micro));
    QCOMPARE(input, 1099);
    QCOMPARE(lastSeq, r.TimeSequence);
}

void TestTimeQueue::setTimeAction() {
    TimerSettings().SetTimerModel(TimerModel::CP520NetTimes);
    r.NetTimeFromTimer(42, -1, 0);
    r.NetTimeFromTimer(43, 61000, 0);
    QCOMPARE(r.TestRows()[0][TestCol::Input], QString("E42"));
    QCOMPARE(r.TestRows()[0][TestCol::FromTimer], QString("DNF"));
    // The first argument is the sequence number, counted from 1, so 2 is the second row. The three
    // calls after it lie outside the two rows and must change nothing.
    r.SetTimeAction(2, "Net 43");
    r.SetTimeAction(-1, "nothing");
    r.SetTimeAction(0, "nothing");
    r.SetTimeAction(9, "nothing");
    QCOMPARE(r.TestRows()[1][TestCol::Action], QString("Net 43"));
    QCOMPARE(r.TestRows()[0][TestCol::Action].trimmed(), QString("/"));
    // A queued impulse reports LastSeq -1.
    TimerSettings().SetTimerModel(TimerModel::TIMY);
    StandInScreen single(TimingScreenKind::SingleCourse);
    r.TimeFromTimer(1, 1, 1, TenAM, "", 0);
    // Starts at 5 so that the -1 below is seen to be set by the call.
    qint32 seq = 5, input = 0, time = 0, pc = 0;
    QString bib;
    qint64 micro = 0;
    QVERIFY(r.TimeAvailable(1, seq, input, time, pc, bib, micro));
    QCOMPARE(seq, -1);
    QVERIFY(!r.TimeAvailable(1, seq, input, time, pc, bib, micro));
    // A net time without a bib is no impulse.
    const qint32 rows = r.TimeSequence;
    TimerSettings().SetTimerModel(TimerModel::CP520NetTimes);
    r.NetTimeFromTimer(0, 61000, 0);
    QCOMPARE(r.TimeSequence, rows);
}

// A read from the ring leaves lastSeq at -1, so a net-time timer chosen after that starts from -1
// instead of 0. Both have to lead to the first row of the grid.
void TestTimeQueue::emptyGridOffersNothing_data() {
    QTest::addColumn<int>("lastSeq");
    QTest::addColumn<int>("mode");
    QTest::newRow("after a queued impulse, set 1") << -1 << 1;
    QTest::newRow("after a queued impulse, set 2") << -1 << 2;
    QTest::newRow("from the start") << 0 << 1;
}

// A net-time timer with nothing in the grid offers no impulse (not input 0 at time 0).
void TestTimeQueue::emptyGridOffersNothing() {
    QFETCH(int, lastSeq);
    QFETCH(int, mode);
    TimerSettings().SetTimerModel(TimerModel::CP520NetTimes);
    qint32 seq = lastSeq, input = 7, time = 7, pc = 7;
    QString bib;
    qint64 micro = 0;
    QVERIFY(!r.TimeAvailable(mode, seq, input, time, pc, bib, micro));
    QCOMPARE(input, 7);
    // The first net time is then offered.
    r.NetTimeFromTimer(5, 61000, 0);
    // The refused call may have moved seq, so it is set back and the first row is sought from the
    // value under test.
    seq = lastSeq;
    QVERIFY(r.TimeAvailable(mode, seq, input, time, pc, bib, micro));
    QCOMPARE(input, 1005);
    QCOMPARE(time, 61000);
}

// A channel can serve as a mapped input and as an eye of several speed traps at once. Each hit is
// listed in the speed rows; the screen is told just of traps the race has.
void TestTimeQueue::speedTraps() {
    Race.Intermediates.NumST = 2;
    TimerSettings().SetMappedInput(1, 3, 3);
    TimerSettings().SetSpeedTrapStart(1, 3);
    TimerSettings().SetSpeedTrapEnd(1, 4);
    TimerSettings().SetSpeedTrapStart(3, 3); // trap 3 is past the race's two traps: listed, not handed on
    TimerSettings().SetSpeedTrapStart(2, 1); // channel 1 is also the start input
    StandInScreen single(TimingScreenKind::SingleCourse);
    r.TimeFromChannel(3, TenAM, "", 9);
    r.TimeFromChannel(4, TenAM + 5, "", 9);
    QCOMPARE(single.speedCalls, QStringList({"Start 1 36000000", "End 1 36000005"}));
    // Channel 3 starts traps 1 and 3 and channel 4 ends trap 1: three rows, but two calls to the
    // screen.
    QCOMPARE(r.SpeedRows().size(), 3);
    QCOMPARE(r.SpeedRows()[0], QStringList({"1", "3", "10:00:00.000", "Speed 1 Start", r.SpeedRows()[0][4]}));
    QCOMPARE(r.SpeedRows()[1][3], QString("Speed 3 Start"));
    // With the single course screen showing, inputs 1 and 2 leave the speed traps to the screen.
    TimerSettings().SetMappedInput(1, 1, 1);
    // Channel 1 would start trap 2, which the race has, yet the count stays at 2 because the
    // channel is mapped to input 1.
    r.TimeFromChannel(1, TenAM + 9000, "", 0);
    QCOMPARE(single.speedCalls.size(), 2);

    // Dual race: the lanes' eyes go to the drag race screen with the microsecond time.
    single.showing = false;
    RaceHeader.RaceTypeRadio = 1;
    // Starts from the fields in force and changes two of them, so the mappings and traps set above
    // are not lost.
    InputMappingFields traps = MappingFieldsOf(TimerSettings().Working());
    traps.DSTLSt[1] = 5;
    traps.DSTRFini[2] = 6;
    TimerSettings().SetMappingAndTraps(traps);
    StandInScreen drag(TimingScreenKind::DualDragCourse);
    r.TimeFromChannel(5, TenAM, "", 111);
    r.TimeFromChannel(6, TenAM, "", 222);
    // The dual traps pass on the last argument, 111 and 222, where the single course calls above
    // carried the time of day.
    QCOMPARE(drag.speedCalls, QStringList({"LeftStart 1 111", "RightEnd 2 222"}));
    QCOMPARE(r.SpeedRows().last()[3], QString("RSpeed 2 End"));
}

void TestTimeQueue::modelTables() {
    QCOMPARE(ExternalTimerNames().size(), 26);
    QCOMPARE(LANTimerNames().size(), 4);
    QCOMPARE(USBTimerNames().size(), 2);
    QCOMPARE(ExternalTimers()[6].Name, QString("ALGE S4  (default of 4800)"));
    QCOMPARE(ExternalTimers()[6].Baud, 4800);
    // The descriptions are indexed by channel from 1, while this timer counts its own from c0, so
    // channel 16 reads "c15".
    QCOMPARE(ExternalTimers()[6].InputDescription[16], QString("c15"));
    // Model 5 ends at channel 10; the channels after it have an empty description.
    QCOMPARE(ExternalTimers()[5].InputDescription[10], QString("c9"));
    QVERIFY(ExternalTimers()[5].InputDescription[11].isEmpty());
    QCOMPARE(TimerDataBits(ExternalTimers()[9]), 7);
    QCOMPARE(TimerStopBits(ExternalTimers()[9]), 2);
    QCOMPARE(TimerBaud(ExternalTimers()[0]), 2400);
    // The first index of Map is the mapping set, the second the channel; 0 means that the channel
    // is not mapped.
    QCOMPARE(ExternalTimers()[0].Map[1][1], 0);
    // Set 2: A, B, C.
    QCOMPARE(ExternalTimers()[1].Map[2][4], 4);
    QCOMPARE(ExternalTimers()[21].Map[2][3], 0);
    QCOMPARE(ExternalTimers()[21].Map[2][5], 4);
    QCOMPARE(ExternalTimers()[20].Map[2][3], 3);
    QCOMPARE(ExternalTimers()[20].Map[2][4], 0);
    QCOMPARE(ExternalTimers()[19].InputDescription[12], QString("Device 2 Input 4"));
    QCOMPARE(ExternalTimers()[19].InputDescription[16], QString("Device 6 Input 1"));
    QCOMPARE(LANTimers()[3].Port, 21968);
    QCOMPARE(LANTimers()[3].InputDescription[4], QString("Lap 2/Aux"));
    QCOMPARE(USBTimers()[1].Map[2][4], 3);
    QCOMPARE(USBTimers()[1].InputDescription[1], QString("Channel 0"));
    // The 26 models are numbered 0 to 25, so 26 is the first number past the end. It must throw
    // rather than read beyond the table.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, ExternalTimers()[26]);
}

QTEST_GUILESS_MAIN(TestTimeQueue)
#include "tst_timequeue.moc"
