// The drag race model: a scripted pair of lanes through the recorder and the queue with a set clock, the speed-
// trap eyes handed over by the timer input. Start, end of trap 1, start of trap 2 and finish per lane with the
// speeds and E.T.s worked out by hand (60 ft traps), the pair's lines in the timing log, the boards; a trap-1
// end before the start, a speed outside the trap's limits, false start and finish with their undo, a lane DNF
// and back in start order, the click menu's swaps and DSQ, the net time without E.T., the 51st forerunner.

#include "DualCourseFixture.h"

#include "race/Defaults.h"
#include "race/GeneralLib.h"
#include "race/GeneralLibResults.h"
#include "race/Lib.h"
#include "race/RaceHeader.h"
#include "race/TimingLogData.h"
#include "race/UndoLists.h"
#include "support/RaceFixtures.h"
#include "support/TestEnv.h"
#include "timerinput/InputMappingData.h"
#include "timerinput/TimeQueue.h"
#include "timerinput/TimerSettings.h"
#include "timing/DualDragCourseModel.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {
constexpr qint32 TenAM = 36000000;
// Channels of the timer: 1..4 the lanes' starts and finishes; the trap eyes that are not lane impulses.
constexpr int LeftTrap1End = 5, RightTrap1End = 6, LeftTrap2Start = 7, RightTrap2Start = 8;

class DragOutputs : public RecordingDualOutputs {
public:
    void SBDataSpeedNumForDragRacing(int board, int trap) override {
        calls << QStringLiteral("Speed %1 %2").arg(board).arg(trap);
    }
};

const TimeType& LastRun(const QString& bib) {
    int index = 0;
    static const TimeType none;
    return FindCompetitor(bib, index) && !Race.Comp[index].Times.isEmpty() ? Race.Comp[index].Times.last() : none;
}

QStringList Bibs(const DualDragCourseModel& model, int side) {
    QStringList bibs;
    for (int row = 1; row <= 7; row += 2)
        bibs << model.Lanes[side].OnCourse[row].Bib;
    return bibs;
}
} // namespace

class TestDualDrag : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void pairOfLanesWithSpeedsETsAndThePairResult();
    void earlyTrap1EndIsHeldForTheNextStart_data();
    void earlyTrap1EndIsHeldForTheNextStart();
    void startSpeedOutsideTheLimitsLeavesNoET();
    void commonStartStartsBothLanesAlike();
    void falseStartAndItsUndo();
    void falseFinishAndItsUndo();
    void laneDNFAndBackInStartOrder();
    void clickMenuSwapsAndDSQ();
    void swapWithStartCopiesTheRunWithItsCourse();
    void netTimeHasNoETAndNoSpeed();
    void fiftyFirstForerunnerIsRefusedAndCloseKeepsTheRacers();
    void redrawingMarksNothing();

private:
    // An impulse of the timer at time of day t (ms) with its µs time; the PC sees it 20 ms later.
    void Impulse(int channel, qint64 micro, const QString& bib = QString());
    void ImpulseAndPoll(int channel, qint64 micro, const QString& bib = QString());
    // A left start of bib at t0 with its trap 1 end 0.5 s later: a start speed of 81.81 mph.
    void StartLeft(const QString& bib, qint64 micro);

    std::unique_ptr<TestEnv> env;
    std::unique_ptr<SetClock> clock;
    std::unique_ptr<DragOutputs> outputs;
    std::unique_ptr<RecordingDragModel> model;
};

void TestDualDrag::init() {
    env = std::make_unique<TestEnv>();
    InitDefaults(Defaults);
    RaceHeader.RaceTypeRadio = RaceTypeDualCourse;
    RaceHeader.RollingDragRaceCheckBox = true;
    RaceHeader.Course1Edit = QStringLiteral("Red");
    RaceHeader.Course2Edit = QStringLiteral("Blue");
    RaceHeader.HeaderLine1 = QStringLiteral("Drag Night");
    RaceHeader.AutoAssignBibButton = false;
    Race.Intermediates.NumST = 2;
    Race.Intermediates.STLength[1] = 6000; // 60 ft
    Race.Intermediates.STLength[2] = 6000;
    InputMappingFields fields = MappingFieldsOf(TimerSettings().Working());
    for (int c = 1; c <= 16; ++c)
        fields.Map[2][c] = qint8(c <= 4 ? c : 0);
    fields.DSTLSt[1] = 1;
    fields.DSTRSt[1] = 3;
    fields.DSTLFini[1] = LeftTrap1End;
    fields.DSTRFini[1] = RightTrap1End;
    fields.DSTLSt[2] = LeftTrap2Start;
    fields.DSTRSt[2] = RightTrap2Start;
    fields.DSTLFini[2] = 2;
    fields.DSTRFini[2] = 4;
    TimerSettings().SetMappingAndTraps(fields);
    for (int input = 1; input <= 2; ++input)
        TimerSettings().SetLockout(1, input, 0); // the starts' and finishes' lockouts
    AddRacers(6);
    clock = std::make_unique<SetClock>(TenAM - 60000);
    outputs = std::make_unique<DragOutputs>();
    outputs->Install();
    model = std::make_unique<RecordingDragModel>();
    model->Show();
}

void TestDualDrag::cleanup() {
    model.reset();
    TimingOutputs::ResetTimingOutputs();
    outputs.reset();
    clock.reset();
    env.reset();
}

void TestDualDrag::Impulse(int channel, qint64 micro, const QString& bib) {
    const qint32 t = qint32(micro / 1000);
    const qint32 pc = t + 20;
    if (pc >= clock->tod)
        clock->Advance(pc - clock->tod);
    Recorder().TimeFromChannel(channel, t, bib, micro);
}

void TestDualDrag::ImpulseAndPoll(int channel, qint64 micro, const QString& bib) {
    Impulse(channel, micro, bib);
    model->PollTick();
}

void TestDualDrag::StartLeft(const QString& bib, qint64 micro) {
    model->PutOnStartLine(DualLeft, bib);
    ImpulseAndPoll(1, micro);
    ImpulseAndPoll(LeftTrap1End, micro + 500000);
}

void TestDualDrag::pairOfLanesWithSpeedsETsAndThePairResult() {
    constexpr qint64 T0 = qint64(TenAM) * 1000;
    model->PutOnStartLine(DualLeft, QStringLiteral("1"));
    model->PutOnStartLine(DualRight, QStringLiteral("2"));
    const int logStart = TimingLogCount;
    ImpulseAndPoll(1, T0);                         // left start, trap 1 start eye
    ImpulseAndPoll(3, T0 + 100000);                // right start
    ImpulseAndPoll(LeftTrap1End, T0 + 500000);     // 60 ft in 0.5 s: 81.81 mph, the left E.T. starts
    ImpulseAndPoll(RightTrap1End, T0 + 700000);    // 60 ft in 0.6 s: 68.18 mph
    ImpulseAndPoll(LeftTrap2Start, T0 + 7850000);  //
    ImpulseAndPoll(2, T0 + 8250000);               // 60 ft in 0.4 s: 102.27 mph, E.T. 8.250 - 0.500 = 7.75
    ImpulseAndPoll(RightTrap2Start, T0 + 8950000); //
    ImpulseAndPoll(4, T0 + 9400000);               // 60 ft in 0.45 s: 90.90 mph, E.T. 9.400 - 0.700 = 8.70

    const TimeType& left = LastRun(QStringLiteral("1"));
    QCOMPARE(left.Course, 0);
    QCOMPARE(left.Status, StatusFinished);
    QCOMPARE(left.Start, TenAM);
    QCOMPARE(left.StartOfSpeed[1], TenAM);
    QCOMPARE(left.MicroStartOfSpeed[1], T0);
    QCOMPARE(left.EndOfSpeed[1], TenAM + 500);
    QCOMPARE(left.MicroEndOfSpeed[1], T0 + 500000);
    QCOMPARE(left.MicroStartOfSpeed[2], T0 + 7850000);
    QCOMPARE(left.Finish, TenAM + 8250);
    QCOMPARE(left.EndOfSpeed[2], TenAM + 8250);
    QCOMPARE(left.MicroEndOfSpeed[2], T0 + 8250000);
    QCOMPARE(left.SystemStart, TenAM + 20);
    QCOMPARE(EntryResultTime(left), 7750);
    QCOMPARE(LastRun(QStringLiteral("2")).Course, 1);
    QCOMPARE(EntryResultTime(LastRun(QStringLiteral("2"))), 8700);

    QCOMPARE(model->RowCells(DualList::Finished, QStringLiteral("1")).mid(3),
             QStringList({" 81.81 mph", "     7.75", "102.27 mph"}));
    QCOMPARE(model->RowCells(DualList::Finished, QStringLiteral("2")).mid(3),
             QStringList({" 68.18 mph", "     8.70", " 90.90 mph"}));
    QCOMPARE(model->actions, QStringList({"-1 RedSt to 1", "-1 Blue St to 2", "-1 RedFin to 1", "-1 Blue Fin to 2"}));
    // Each speed goes to its lane's board as it is known: start speed at the end of trap 1, finish speed at the
    // finish.
    QCOMPARE(outputs->Only(QStringLiteral("Result|Speed")),
             QStringList({"Result 1 1 0 81810", "Speed 1 1", "Result 2 2 0 68180", "Speed 2 1", "Result 1 1 0 102270",
                          "Speed 1 2", "Result 2 2 0 90900", "Speed 2 2"}));

    // Nothing is logged until the pair result, which comes on the next second's tick: two copies.
    QCOMPARE(TimingLogCount, logStart);
    model->SecondTick();
    const QStringList log = TimingLogLines.mid(logStart);
    const QStringList copy = {"Drag Night",
                              "26/12/26 10:00:09 am",
                              "",
                              "#1   Name1  ",
                              "Left, Run 1",
                              "Start :  81.81 mph",
                              "E.T.  :      7.75",
                              "Finish: 102.27 mph",
                              "",
                              "",
                              "#2   Name2  ",
                              "Right, Run 1",
                              "",
                              "Start :  68.18 mph",
                              "E.T.  :      8.70",
                              "Finish:  90.90 mph",
                              "",
                              "#1 started 0.200 ahead of #2",
                              "#1 finished 1.150 ahead of #2",
                              "--------------------",
                              ""};
    QCOMPARE(log, copy + QStringList({"", "", "--------------------"}) + copy + QStringList({""}));
    model->SecondTick();
    QCOMPARE(TimingLogCount, logStart + log.size()); // written once
}

void TestDualDrag::earlyTrap1EndIsHeldForTheNextStart_data() {
    QTest::addColumn<qint64>("holdOffset"); // µs of the early end from the start
    QTest::addColumn<qint32>("endOfSpeed1");
    QTest::newRow("later than the start: applied") << qint64(500000) << TenAM + 500;
    QTest::newRow("earlier than the start: discarded") << qint64(-500000) << 0;
}

void TestDualDrag::earlyTrap1EndIsHeldForTheNextStart() {
    QFETCH(qint64, holdOffset);
    QFETCH(qint32, endOfSpeed1);
    constexpr qint64 T0 = qint64(TenAM) * 1000;
    model->PutOnStartLine(DualLeft, QStringLiteral("1"));
    // The trap's end eye is reported before the start line's impulse has been polled.
    Impulse(1, T0);
    model->LeftSpeedTrapEndReceived(1, T0 + holdOffset);
    QCOMPARE(model->EarlyHold[DualLeft], T0 + holdOffset);
    model->PollTick();
    QCOMPARE(LastRun(QStringLiteral("1")).EndOfSpeed[1], endOfSpeed1);
    QCOMPARE(model->EarlyHold[DualLeft], qint64(0));
}

void TestDualDrag::startSpeedOutsideTheLimitsLeavesNoET() {
    constexpr qint64 T0 = qint64(TenAM) * 1000;
    Race.Intermediates.STMaxSpeed[1] = 80;
    StartLeft(QStringLiteral("1"), T0); // 81.81 mph: above the maximum
    QCOMPARE(outputs->Only(QStringLiteral("Result")), QStringList({"Result 1 1 0 81810"})); // the board has it
    QCOMPARE(LastRun(QStringLiteral("1")).EndOfSpeed[1], 0);
    QCOMPARE(LastRun(QStringLiteral("1")).MicroEndOfSpeed[1], qint64(0));
    QCOMPARE(model->OnCourseCells(DualLeft, 7)[3], QStringLiteral("Started"));
    // Another end impulse is taken by the same car.
    ImpulseAndPoll(LeftTrap1End, T0 + 600000);
    QCOMPARE(LastRun(QStringLiteral("1")).EndOfSpeed[1], TenAM + 600);
}

void TestDualDrag::commonStartStartsBothLanesAlike() {
    constexpr qint64 T0 = qint64(TenAM) * 1000;
    model->commonStart = true;
    model->PutOnStartLine(DualLeft, QStringLiteral("1"));
    model->PutOnStartLine(DualRight, QStringLiteral("2"));
    ImpulseAndPoll(3, T0); // either start starts both
    const TimeType& left = LastRun(QStringLiteral("1"));
    const TimeType& right = LastRun(QStringLiteral("2"));
    QCOMPARE(left.Start, TenAM);
    QCOMPARE(right.Start, TenAM);
    QCOMPARE(left.MicroStartOfSpeed[1], T0);
    QCOMPARE(right.MicroStartOfSpeed[1], T0);
    QCOMPARE(left.Course, 0);
    QCOMPARE(right.Course, 1);
}

void TestDualDrag::falseStartAndItsUndo() {
    constexpr qint64 T0 = qint64(TenAM) * 1000;
    StartLeft(QStringLiteral("1"), T0);
    StartLeft(QStringLiteral("2"), T0 + 20000000);
    StartLeft(QStringLiteral("3"), T0 + 40000000);
    QCOMPARE(Bibs(*model, DualLeft), QStringList({"", "3", "2", "1"}));
    model->FalseStart(DualLeft); // the newest car goes back to the start line
    QCOMPARE(Bibs(*model, DualLeft), QStringList({"", "", "2", "1"}));
    QCOMPARE(model->Lanes[DualLeft].StartBibKeep, QStringLiteral("3"));
    QCOMPARE(LastRun(QStringLiteral("3")).Start, 0);
    QCOMPARE(LeftFalseStartUndo.Count, 1);

    model->UndoFalseStart(DualLeft);
    QCOMPARE(Bibs(*model, DualLeft), QStringList({"", "3", "2", "1"}));
    const TimeType& back = LastRun(QStringLiteral("3"));
    QCOMPARE(back.Start, TenAM + 40000);
    QCOMPARE(back.SystemStart, TenAM + 40020);
    QCOMPARE(back.MicroStartOfSpeed[1], qint64(0)); // no µs start: the restored run gets no E.T.
    QCOMPARE(LeftFalseStartUndo.Count, 0);
    // A trap-1 end now goes past it to nobody: 1 and 2 already have theirs.
    model->LeftSpeedTrapEndReceived(1, T0 + 40500000);
    QCOMPARE(back.EndOfSpeed[1], 0);
}

void TestDualDrag::falseFinishAndItsUndo() {
    constexpr qint64 T0 = qint64(TenAM) * 1000;
    StartLeft(QStringLiteral("1"), T0);
    StartLeft(QStringLiteral("2"), T0 + 5000000);
    ImpulseAndPoll(2, T0 + 9000000);
    QCOMPARE(model->FinishedBib(DualLeft, 1), QStringLiteral("1"));
    model->FalseFinish(DualLeft); // back as the oldest car on course
    QCOMPARE(Bibs(*model, DualLeft), QStringList({"", "", "2", "1"}));
    QCOMPARE(LastRun(QStringLiteral("1")).Finish, 0);
    QCOMPARE(LastRun(QStringLiteral("1")).Status, StatusDNS);
    QCOMPARE(LastRun(QStringLiteral("1")).MicroEndOfSpeed[2], T0 + 9000000); // kept
    QVERIFY(model->FinishedBib(DualLeft, 1).isEmpty());
    model->UndoFalseFinish(DualLeft);
    QCOMPARE(LastRun(QStringLiteral("1")).Finish, TenAM + 9000);
    QCOMPARE(LastRun(QStringLiteral("1")).Status, StatusFinished);
    QCOMPARE(EntryResultTime(LastRun(QStringLiteral("1"))), 8500);
    QCOMPARE(Bibs(*model, DualLeft), QStringList({"", "", "", "2"}));
}

void TestDualDrag::laneDNFAndBackInStartOrder() {
    constexpr qint64 T0 = qint64(TenAM) * 1000;
    StartLeft(QStringLiteral("1"), T0);
    StartLeft(QStringLiteral("2"), T0 + 5000000);
    StartLeft(QStringLiteral("3"), T0 + 10000000);
    model->CompMenuAction(CompMenuCode::DNF, DualMenuGrid::LeftOnCourse, 5, QStringLiteral("2"));
    QCOMPARE(Bibs(*model, DualLeft), QStringList({"", "", "3", "1"}));
    QCOMPARE(model->Trash.size(), 1);
    QCOMPARE(model->Trash[0].Side, QStringLiteral("L"));
    QCOMPARE(LastRun(QStringLiteral("2")).Status, StatusDNF);
    QVERIFY(model->CanUndoDNF(1));
    model->UndoDNF(1);
    QCOMPARE(Bibs(*model, DualLeft), QStringList({"", "3", "2", "1"}));
    QCOMPARE(LastRun(QStringLiteral("2")).Status, StatusDNS);
    QVERIFY(model->Trash.isEmpty());
    // The maximum time makes the cars over it DNF at the next tick.
    model->MaximumTime = 12000;
    clock->Advance(13000 - (clock->tod - TenAM - 20));
    model->PollTick();
    QCOMPARE(Bibs(*model, DualLeft), QStringList({"", "", "3", "2"}));
    QCOMPARE(model->Trash.size(), 1);
    QCOMPARE(model->Trash[0].Bib, QStringLiteral("1"));
}

void TestDualDrag::clickMenuSwapsAndDSQ() {
    constexpr qint64 T0 = qint64(TenAM) * 1000;
    StartLeft(QStringLiteral("1"), T0);
    StartLeft(QStringLiteral("2"), T0 + 2000000);
    model->CompMenuAction(CompMenuCode::PassedBib, DualMenuGrid::LeftOnCourse, 5, QStringLiteral("2")); // 2 passed 1
    QCOMPARE(Bibs(*model, DualLeft), QStringList({"", "", "1", "2"}));
    model->PutOnStartLine(DualLeft, QStringLiteral("5"));
    model->CompMenuAction(CompMenuCode::SwapWithStart, DualMenuGrid::LeftOnCourse, 7,
                          QStringLiteral("2")); // swap with start: 5 takes 2's run
    QCOMPARE(Bibs(*model, DualLeft), QStringList({"", "", "1", "5"}));
    QCOMPARE(model->Lanes[DualLeft].StartBibKeep, QStringLiteral("2"));
    QCOMPARE(LastRun(QStringLiteral("5")).Start, TenAM + 2000);
    QCOMPARE(LastRun(QStringLiteral("2")).Start, 0);

    // DSQ and again: on course 4 then 3, finished 4 then 1.
    model->CompMenuAction(CompMenuCode::DSQ, DualMenuGrid::LeftOnCourse, 7, QStringLiteral("5"));
    QCOMPARE(LastRun(QStringLiteral("5")).Status, StatusDSQ);
    model->CompMenuAction(CompMenuCode::DSQ, DualMenuGrid::LeftOnCourse, 7, QStringLiteral("5"));
    QCOMPARE(LastRun(QStringLiteral("5")).Status, StatusDNS);
    ImpulseAndPoll(2, T0 + 9000000);
    model->CompMenuAction(CompMenuCode::DSQ, DualMenuGrid::LeftFinished, 1, QStringLiteral("5"));
    QCOMPARE(LastRun(QStringLiteral("5")).Status, StatusDSQ);
    model->CompMenuAction(CompMenuCode::DSQ, DualMenuGrid::LeftFinished, 1, QStringLiteral("5"));
    QCOMPARE(LastRun(QStringLiteral("5")).Status, StatusFinished);
}

// The starter gets a copy of the clicked car's last run as it is: a run on the other lane stays one.
void TestDualDrag::swapWithStartCopiesTheRunWithItsCourse() {
    constexpr qint64 T0 = qint64(TenAM) * 1000;
    StartLeft(QStringLiteral("1"), T0);
    ImpulseAndPoll(2, T0 + 9000000);
    model->PutOnStartLine(DualRight, QStringLiteral("1"));
    ImpulseAndPoll(3, T0 + 20000000);
    ImpulseAndPoll(4, T0 + 29000000);
    QCOMPARE(LastRun(QStringLiteral("1")).Course, 1);
    model->PutOnStartLine(DualLeft, QStringLiteral("5"));
    model->CompMenuAction(CompMenuCode::SwapWithStart, DualMenuGrid::LeftFinished, 1, QStringLiteral("1"));
    QCOMPARE(model->Lanes[DualLeft].Finished, QStringList{"5"});
    QCOMPARE(LastRun(QStringLiteral("5")).Course, 1);
    QCOMPARE(LastRun(QStringLiteral("5")).Start, TenAM + 20000);
    QCOMPARE(LastRun(QStringLiteral("1")).Course, 0);
}

void TestDualDrag::netTimeHasNoETAndNoSpeed() {
    model->NetTimeReceived(4, 8123);
    const TimeType& run = LastRun(QStringLiteral("4"));
    QCOMPARE(run.Start, 1);
    QCOMPARE(run.Finish, 8124);
    QCOMPARE(run.Status, StatusFinished);
    QCOMPARE(model->FinishedBib(DualLeft, 1), QStringLiteral("4"));
    QCOMPARE(model->RowCells(DualList::Finished, QStringLiteral("4")).mid(3), QStringList({"", "no E.T.", ""}));
    // The timer's DNF for a net-time bib is no finish at 0: the car goes to the DNF list.
    model->NetTimeReceived(5, -1);
    QCOMPARE(LastRun(QStringLiteral("5")).Status, StatusDNF);
    QCOMPARE(LastRun(QStringLiteral("5")).Finish, 0);
    QCOMPARE(model->Trash.size(), 1);
}

void TestDualDrag::fiftyFirstForerunnerIsRefusedAndCloseKeepsTheRacers() {
    AddRacers(MaxRacers); // the racer list is full: slot 5000 holds a racer
    while (FreeForerunnerSlot() != 0) {
        int slot = 0;
        FindOrAddCompetitor(QStringLiteral("F%1").arg(FreeForerunnerSlot()), slot);
    }
    QSignalSpy refused(model.get(), &DualDragCourseModel::Refused);
    model->PutOnStartLine(DualLeft, QStringLiteral("FQ"));
    QCOMPARE(refused.size(), 1);
    QCOMPARE(model->Lanes[DualLeft].StartBibKeep, QStringLiteral("FA"));
    model->Close();
    QCOMPARE(Race.NumComps, MaxRacers);
    QCOMPARE(Race.Comp[MaxRacers].Bib, QString::number(MaxRacers));
    QVERIFY(Race.Comp[FirstForerunnerSlot].Bib.isEmpty());
}

void TestDualDrag::redrawingMarksNothing() {
    StartLeft(QStringLiteral("1"), qint64(TenAM) * 1000);
    const qint64 stamp = LastChangeStamp;
    clock->Advance(5000);
    for (int row = 0; row < DualOnCourseRows; ++row)
        model->OnCourseCells(DualLeft, row);
    model->RowCells(DualList::Start, QStringLiteral("99"));
    QCOMPARE(LastChangeStamp, stamp);
    QCOMPARE(model->OnCourseCells(DualLeft, 7)[4], QStringLiteral("       5"));
    int slot = 0;
    QVERIFY(!FindCompetitor(QStringLiteral("99"), slot)); // drawing adds nobody
}

QTEST_APPLESS_MAIN(TestDualDrag)
#include "tst_dualdrag.moc"
