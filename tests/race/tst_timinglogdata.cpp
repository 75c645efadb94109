// The timing log store and the team-scoring points table.

#include "race/PointsData.h"
#include "race/RaceEvents.h"
#include "race/RaceHeader.h"
#include "race/TimingLogData.h"

#include <QTest>

// Checks a global log and a table of points by place, through free functions and the signals they
// send from Events(). The log, its count and the auto-print option are globals, so cleanup() puts
// them back after each test function and data row. The points table is not reset; its tests write
// the places they read. Each connection hangs on a local QObject declared after the variables its
// lambda captures, so it is cut before they go.
class TestTimingLogData : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void addAndClear();
    void autoPrintEveryFullPage_data();
    void autoPrintEveryFullPage();
    void defaultPointsCurve();
    void pointsFromAValue();
};

void TestTimingLogData::cleanup() {
    RaceHeader.AutoPrintCheckBox = false;
    ClearLog();
}

void TestTimingLogData::addAndClear() {
    QStringList shown;
    int cleared = 0;
    QObject context;
    connect(&Events(), &RaceEvents::TimingLogLineAdded, &context, [&](const QString& line, bool) { shown << line; });
    connect(&Events(), &RaceEvents::TimingLogCleared, &context, [&] { ++cleared; });
    AddToLog("one", false);
    AddToLog("two", true);
    QCOMPARE(TimingLogCount, 2);
    QCOMPARE(TimingLogLines, QStringList({"one", "two"}));
    QCOMPARE(shown, TimingLogLines);
    ClearLog();
    QCOMPARE(TimingLogCount, 0);
    QVERIFY(TimingLogLines.isEmpty());
    QCOMPARE(cleared, 1);
}

void TestTimingLogData::autoPrintEveryFullPage_data() {
    QTest::addColumn<bool>("option");
    QTest::addColumn<bool>("allow");
    QTest::addColumn<QList<int>>("printedAt");
    // A page is 55 lines, so 120 lines fill two pages, at 55 and 110, and the last 10 trigger
    // nothing.
    QTest::newRow("on and allowed") << true << true << QList<int>{55, 110};
    QTest::newRow("option off") << false << true << QList<int>{};
    QTest::newRow("caller forbids") << true << false << QList<int>{};
}

void TestTimingLogData::autoPrintEveryFullPage() {
    QFETCH(bool, option);
    QFETCH(bool, allow);
    QFETCH(QList<int>, printedAt);
    RaceHeader.AutoPrintCheckBox = option;
    QList<int> printed;
    QObject context;
    connect(&Events(), &RaceEvents::TimingLogLineAdded, &context, [&](const QString&, bool printPage) {
        // The count already includes the new line when the signal arrives: the 55th call records
        // 55, not 54.
        if (printPage)
            printed << TimingLogCount;
    });
    for (int n = 1; n <= 120; ++n)
        AddToLog(QString::number(n), allow);
    QCOMPARE(printed, printedAt);
}

void TestTimingLogData::defaultPointsCurve() {
    int changes = 0;
    QObject context;
    connect(&Events(), &RaceEvents::PointsChanged, &context, [&] { ++changes; });
    SetAllPointsZero();
    // A mark beyond place 100, set after the zeroing, shows whether SetDefaultPoints() reaches
    // that far.
    SetPointsText(150, "7");
    SetDefaultPoints();
    QList<int> first, last;
    for (int p = 1; p <= 10; ++p)
        first << PointsValue(p);
    for (int p = 74; p <= 100; ++p)
        last << PointsValue(p);
    QCOMPARE(first, QList<int>({1000, 952, 908, 867, 830, 795, 763, 733, 706, 679}));
    QCOMPARE(last, QList<int>({100, 96, 91, 87, 83, 80, 76, 72, 68, 64, 60, 56, 53, 49,
                               45,  41, 38, 34, 30, 27, 23, 19, 16, 12, 8,  5,  1}));
    QCOMPARE(PointsText(150), QString("7")); // places after 100 are left alone
    // Filling the table in bulk must not signal once for each place.
    QCOMPARE(changes, 2);
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, PointsText(201));
}

void TestTimingLogData::pointsFromAValue() {
    SetPointsFromAValue(200);
    QCOMPARE(PointsText(1), QString("200"));
    QCOMPARE(PointsText(200), QString("1"));
    // This runs over the full table left by 200, so the zeros at places 4 and 200 show that old
    // points are overwritten.
    SetPointsFromAValue(3);
    QCOMPARE(QStringList({PointsText(1), PointsText(3), PointsText(4), PointsText(200)}),
             QStringList({"3", "1", "0", "0"}));
    SetPointsText(5, "abc"); // kept as typed, read as 0
    QCOMPARE(PointsText(5), QString("abc"));
    QCOMPARE(PointsValue(5), 0);
}

QTEST_GUILESS_MAIN(TestTimingLogData)
#include "tst_timinglogdata.moc"
