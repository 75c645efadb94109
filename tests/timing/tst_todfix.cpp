// The time-of-day fix on the log of a timed race: the log read when the fix opens, the markers of the
// competitor's lines and times, the hover texts of valid and invalid lines, taking a start and a finish, a line
// that does not parse, the run list and the paging.

#include "DualCourseFixture.h"

#include "race/Defaults.h"
#include "race/GeneralLib.h"
#include "race/GeneralLibResults.h"
#include "race/Lib.h"
#include "race/RaceHeader.h"
#include "race/TimingLogData.h"
#include "support/RaceFixtures.h"
#include "timing/TODFixModel.h"

#include <QTest>

namespace {
constexpr qint32 TenAM = 36000000;

int Slot(const QString& bib) {
    int index = 0;
    return FindCompetitor(bib, index) ? index : 0;
}

int LineOf(const TODFixModel& fix, const QString& text) {
    return int(fix.LogLineText.indexOf(text));
}
} // namespace

class TestTODFix : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void markers();
    void hints_data();
    void hints();
    void takingAStartAndAFinish();
    void onlyTheClickedTimeIsWritten();
    void aLineThatDoesNotParseIsShownAndNotTaken();
    void runItems();
    void paging_data();
    void paging();

private:
    TODFixModel fix;
    SetClock* clock = nullptr;
};

// A short dual race: bib 5 on the red course, bib 51 on the blue one, bib 6 a little later on red; then a few
// lines as other timers and the operator leave them.
void TestTODFix::init() {
    ClearRace(Race);
    ClearLog();
    InitDefaults(Defaults);
    ResetRecorder();
    ResetRaceHeader();
    TimingScreens::Clear();
    RaceHeader.RaceTypeRadio = RaceTypeDualCourse;
    AddRacers(6);
    int added = 0;
    FindOrAddCompetitor(QStringLiteral("51"), added);
    clock = new SetClock(TenAM);
    RecordingDualModel model;
    model.Show();
    model.PutOnStartLine(DualLeft, "5");
    model.StartReceived(DualLeft, 0, TenAM, TenAM);
    model.PutOnStartLine(DualRight, "51");
    model.StartReceived(DualRight, 0, TenAM + 1000, TenAM + 1000);
    model.PutOnStartLine(DualLeft, "6");
    model.StartReceived(DualLeft, 0, TenAM + 10000, TenAM + 10000);
    model.FinishReceived(DualLeft, 0, TenAM + 50000);
    model.FinishReceived(DualRight, 0, TenAM + 55000);
    model.FinishReceived(DualLeft, 0, TenAM + 71000);
    AddToLog("Start  10:00:00.000 assigned to Bib 5", false);
    AddToLog("Finish received  10:01:02.345", false);
    AddToLog("Red Start 10:7x:00.000 bib 5", false);
    AddToLog("Bib 5    intermediate 1    10:00:20.000 run 1", false);
    delete clock;
    clock = nullptr;
    TimingScreens::Clear();
}

void TestTODFix::cleanup() {
    delete clock;
    clock = nullptr;
}

void TestTODFix::markers() {
    QVERIFY(fix.Open(Slot("5")));
    QCOMPARE(fix.RunCount(), 1);
    const QStringList expected = {
        "",            // (empty)
        "",            // date and time, Starting Timing - Dual Course
        "",            // (empty)
        "   Start->>", // Red Start 10:00:00.000 bib 5    run 1
        "",            // Blue Start 10:00:01.000 bib 51   run 1
        "",            // Red Start 10:00:10.000 bib 6    run 1
        "  Finish->>", // Red Finish 10:00:50.000 bib 5    run 1
        "   =====>>",  // Red Elapsed bib 5        50.00
        "",            // Blue Finish 10:00:55.000 bib 51   run 1
        "",            // Blue Elapsed bib 51        54.00
        "",            // Red Finish 10:01:11.000 bib 6    run 1
        "",            // Red Elapsed bib 6      1:01.00
        "   Start->>", // Start  10:00:00.000 assigned to Bib 5
        "",            // Finish received  10:01:02.345
        "   =====>>",  // Red Start 10:7x:00.000 bib 5 (no time: just the competitor's line)
        "   =====>>",  // Bib 5    intermediate 1    10:00:20.000 run 1
    };
    QStringList markers;
    for (int i = 0; i < fix.LinesInLog; ++i)
        markers << fix.Marker(i);
    QCOMPARE(markers, expected);
    // Bib 51's lines are not bib 5's and the other way round.
    QVERIFY(fix.Open(Slot("51")));
    QCOMPARE(fix.Marker(3), QString());
    QCOMPARE(fix.Marker(4), QStringLiteral("   Start->>"));
    QCOMPARE(fix.Marker(12), QString());
    // The log is what it was when the fix opened.
    AddToLog("Red Start 10:05:00.000 bib 51   run 2", false);
    QCOMPARE(fix.LinesInLog, 16);
}

void TestTODFix::hints_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("raceType");
    QTest::addColumn<QStringList>("hint");
    QTest::addColumn<int>("colour");
    const int aqua = int(TODHintColour::Aqua), green = int(TODHintColour::LightGreen),
              face = int(TODHintColour::ButtonFace);
    QTest::newRow("its own start") << "Red Start 10:00:00.000 bib 5    run 1" << 1
                                   << QStringList{"This is the current Start Time", "", ""} << aqua;
    QTest::newRow("another start on its course makes a valid elapsed")
        << "Red Start 10:00:10.000 bib 6    run 1" << 1
        << QStringList{"This Start creates a valid elapsed of", "                      40.00",
                       "Click on line to use this Start Time..."}
        << aqua;
    QTest::newRow("a start on the other course")
        << "Blue Start 10:00:01.000 bib 51   run 1" << 1
        << QStringList{"Doesn't match the Course Color!", "Click to use this Start Time anyway", ""} << green;
    QTest::newRow("another finish on its course makes a valid elapsed")
        << "Red Finish 10:01:11.000 bib 6    run 1" << 1
        << QStringList{"This Finish creates a valid elapsed of", "                    1:11.00",
                       "Click on line to use this Finish..."}
        << aqua;
    QTest::newRow("a start later than the finish does not match")
        << "Start  10:00:55.000 typed" << 0
        << QStringList{"This does not match the Finish Time", "Click to use this Start Time anyway", ""} << face;
    QTest::newRow("a finish without a course in a single course race is valid")
        << "Finish received  10:01:02.345" << 0
        << QStringList{"This Finish creates a valid elapsed of", "                    1:02.34",
                       "Click on line to use this Finish..."}
        << aqua;
    QTest::newRow("the same finish in a dual race names no course")
        << "Finish received  10:01:02.345" << 1
        << QStringList{"Doesn't match the Course Color!", "Click to use this Finish Time anyway", ""} << green;
    QTest::newRow("a finish before the start does not match")
        << "Finish received  9:59:00.000" << 1
        << QStringList{"This does not match the Start Time", "Click to use this Finish Time anyway", ""} << face;
    QTest::newRow("its own finish") << "Red Finish 10:00:50.000 bib 5    run 1" << 1
                                    << QStringList{"This is the current Finish", "", ""} << aqua;
    QTest::newRow("an intermediate shows nothing")
        << "Bib 5    intermediate 1    10:00:20.000 run 1" << 1 << QStringList{} << int(TODHintColour::None);
    QTest::newRow("a line without a time shows nothing")
        << "Red Elapsed bib 5        50.00" << 1 << QStringList{} << int(TODHintColour::None);
}

void TestTODFix::hints() {
    QFETCH(QString, line);
    QFETCH(int, raceType);
    QFETCH(QStringList, hint);
    QFETCH(int, colour);
    AddToLog(line, false);
    RaceHeader.RaceTypeRadio = raceType;
    QVERIFY(fix.Open(Slot("5")));
    const TODLineHint h = fix.Hint(fix.LinesInLog - 1);
    QCOMPARE(h.Lines, hint);
    QCOMPARE(int(h.Colour), colour);
    if (h.Shown())
        QCOMPARE(h.Height, hint[2].isEmpty() ? (hint[1].isEmpty() ? 29 : 47) : 65);
}

void TestTODFix::takingAStartAndAFinish() {
    const int slot = Slot("5");
    QVERIFY(fix.Open(slot));
    // Bib 6's start line given to bib 5: start 10:00:10, still finished.
    QVERIFY(fix.Take(LineOf(fix, "Red Start 10:00:10.000 bib 6    run 1")));
    QCOMPARE(Race.Comp[slot].Times[0].Start, TenAM + 10000);
    QCOMPARE(Race.Comp[slot].Times[0].Status, StatusFinished);
    QCOMPARE(fix.ElapsedText(), Spaces(6) + ResultTimeText(Race.Comp[slot], 1));
    QCOMPARE(fix.Marker(3), QStringLiteral("   =====>>"));
    QCOMPARE(fix.Marker(12), QStringLiteral("   =====>>"));
    // A finish line that names nobody.
    QVERIFY(fix.Take(LineOf(fix, "Finish received  10:01:02.345")));
    QCOMPARE(Race.Comp[slot].Times[0].Finish, TenAM + 62345);
    QCOMPARE(ResultTime(Race.Comp[slot], 1), 52340);
    // An intermediate changes nothing.
    QVERIFY(!fix.Take(LineOf(fix, "Bib 5    intermediate 1    10:00:20.000 run 1")));

    // A run still on course (DNS) that gets a start becomes DNF; a finish with a start makes it finished.
    Race.Comp[slot].Times[0] = TimeType{};
    Race.Comp[slot].Times[0].Status = StatusDNS;
    QVERIFY(fix.Take(3));
    QCOMPARE(Race.Comp[slot].Times[0].Status, StatusDNF);
    QVERIFY(fix.Take(6));
    QCOMPARE(Race.Comp[slot].Times[0].Status, StatusFinished);
    // A disqualified run keeps its DSQ when a time is taken.
    Race.Comp[slot].Times[0].Status = StatusDSQ;
    QVERIFY(fix.Take(LineOf(fix, "Finish received  10:01:02.345")));
    QCOMPARE(Race.Comp[slot].Times[0].Status, StatusDSQ);
}

// The editor or the timing screen may change the competitor while the fix is open: closing it writes nothing,
// and a taken time goes to the competitor with that bib wherever the list has put it.
void TestTODFix::onlyTheClickedTimeIsWritten() {
    const int slot = Slot("5");
    QVERIFY(fix.Open(slot));
    Race.Comp[slot].LastName = QStringLiteral("Renamed");
    SwapCompetitors(Race.Comp, slot, 1);
    const qint64 stamp = LastChangeStamp;
    QVERIFY(fix.Take(LineOf(fix, "Finish received  10:01:02.345")));
    QCOMPARE(Race.Comp[1].Bib, QStringLiteral("5"));
    QCOMPARE(Race.Comp[1].LastName, QStringLiteral("Renamed"));
    QCOMPARE(Race.Comp[1].Times[0].Finish, TenAM + 62345);
    QCOMPARE(Race.Comp[1].Times[0].Start, TenAM);
    QVERIFY(LastChangeStamp != stamp);
    QCOMPARE(Race.Comp[slot].Bib, QStringLiteral("1"));
    QVERIFY(Race.Comp[slot].Times.isEmpty());
}

void TestTODFix::aLineThatDoesNotParseIsShownAndNotTaken() {
    QVERIFY(fix.Open(Slot("5")));
    const int line = LineOf(fix, "Red Start 10:7x:00.000 bib 5");
    QVERIFY(line >= 0);
    QCOMPARE(fix.LogLineTime[line], 0);
    QVERIFY(!fix.Hint(line).Shown());
    QVERIFY(!fix.Take(line));
    QCOMPARE(Race.Comp[Slot("5")].Times[0].Start, TenAM);
    // The line's word is read as the time, whatever stands around it.
    QCOMPARE(TODFixModel::LineTime("Start  10:00:00.000 assigned to Bib 5"), TenAM);
    QCOMPARE(TODFixModel::LineTime("10:00:01.500 Finish by hand"), TenAM + 1500);
    QCOMPARE(TODFixModel::LineTime("Elapsed bib 5 run 1      1:00.00"), 0);
}

void TestTODFix::runItems() {
    const int slot = Slot("5");
    TimeType second;
    second.Course = 1;
    second.Status = StatusFinished;
    second.Start = TenAM + 200000;
    second.Finish = TenAM + 248000;
    Race.Comp[slot].Times.append(second);
    Race.Comp[slot].Times.append(second);
    QVERIFY(fix.Open(slot));
    const QStringList items = fix.RunItems();
    QCOMPARE(items.size(), 3);
    QCOMPARE(items[0], "Run 1 Red   " + ResultTimeText(Race.Comp[slot], 1));
    QCOMPARE(items[1], "Run 1 Blue  " + ResultTimeText(Race.Comp[slot], 2));
    QCOMPARE(items[2], "Run 2 Blue  " + ResultTimeText(Race.Comp[slot], 3));
    fix.SetRun(2);
    QCOMPARE(fix.RunLabel(), QStringLiteral("Run 2 Blue"));
    QCOMPARE(fix.StartText(), QStringLiteral("10:03:20.000"));
    RaceHeader.RaceTypeRadio = RaceTypeSingleCourse;
    QCOMPARE(fix.RunLabel(), QStringLiteral("Run 3"));
    QCOMPARE(fix.RunItems()[1], "Run 2" + ResultTimeText(Race.Comp[slot], 2));
}

void TestTODFix::paging_data() {
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("startLine");
    QTest::addColumn<int>("logStart");
    QTest::addColumn<bool>("up");
    QTest::addColumn<bool>("down");
    QTest::newRow("a start at line 3 shows from line 0") << 300 << 3 << 0 << false << true;
    QTest::newRow("a start at line 100 of 300 shows from line 95") << 300 << 100 << 95 << true << true;
    QTest::newRow("a start near the end shows the last page") << 300 << 295 << 280 << true << false;
    QTest::newRow("a log of 12 lines: no moving") << 12 << 3 << 0 << false << false;
}

void TestTODFix::paging() {
    QFETCH(int, lines);
    QFETCH(int, startLine);
    QFETCH(int, logStart);
    QFETCH(bool, up);
    QFETCH(bool, down);
    ClearLog();
    for (int i = 0; i < lines; ++i)
        AddToLog(i == startLine ? QStringLiteral("Red Start 11:00:00.000 bib 5    run 1")
                                : QStringLiteral("Operator note %1").arg(i),
                 false);
    const int slot = Slot("5");
    Race.Comp[slot].Times[0].Start = 39600000;
    QVERIFY(fix.Open(slot));
    fix.SetRun(0);
    QCOMPARE(fix.LogStart, logStart);
    QCOMPARE(fix.CanMoveUp(), up);
    QCOMPARE(fix.CanMoveDown(), down);
    fix.MoveBy(-1000);
    QCOMPARE(fix.LogStart, 0);
    fix.MoveBy(1000);
    QCOMPARE(fix.LogStart, std::max(0, lines - TODFixRows));
    QCOMPARE(fix.PositionShare(), lines > TODFixRows ? 1.0 : 0.0);
}

QTEST_APPLESS_MAIN(TestTODFix)
#include "tst_todfix.moc"
