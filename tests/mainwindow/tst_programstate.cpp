// ResetProgramState: what one test or an earlier run of the start-up left in the globals is gone afterwards.

#include "mainwindow/ProgramState.h"
#include "platform/DebugLog.h"
#include "race/Defaults.h"
#include "race/GeneralLib.h"
#include "race/PointsData.h"
#include "race/RaceHeader.h"
#include "race/SetDataPath.h"
#include "race/TimingLogData.h"
#include "race/UndoLists.h"
#include "race/XMLFiles.h"
#include "reports/PrintPreview.h"
#include "reports/RaceResults.h"
#include "reports/StartList.h"
#include "timerinput/TimingScreen.h"
#include "timing/TimingOutputs.h"

#include <QTest>

namespace {
// It claims to be showing without any window, so AnyShowing can turn false after the reset only if
// the screen is no longer registered.
class ShowingScreen : public TimingScreen {
public:
    TimingScreenKind Kind() const override { return TimingScreenKind::XC; }
    bool IsShowing() const override { return true; }
    void ShowScreen() override {}
};

// The answer is the opposite of what is expected after the reset, so a printer left in place is
// noticed.
struct Printing : TimingOutputs::TimerPrinterOutput {
    bool IsAPrintingTimer() const override { return true; }
};

// A block of 7 to 7 cannot be mistaken for the 1 to 0 expected once no block is set.
struct Block : CompetitorBlock {
    int StartOfBlock() const override { return 7; }
    int EndOfBlock() const override { return 7; }
};
} // namespace

class TestProgramState : public QObject {
    Q_OBJECT
private slots:
    void everyGlobalBackToItsStartValue();
};

// Each global is moved away from its start value, the reset is called, and the start values must
// be back. A global newly added to the reset needs both steps here, because one that was never
// changed would pass without being reset.
void TestProgramState::everyGlobalBackToItsStartValue() {
    const RaceHeaderType startHeader;
    const DefaultsType startDefaults;
    // The first reset makes sure that the points text read next is a start value and not something
    // left from before.
    ResetProgramState();
    const QString firstPoints = PointsText(1);

    int slot = 0;
    // The slot is remembered so that the same record can be read after the reset; a competitor
    // count of 0 alone would not show that the record was emptied.
    FindOrAddCompetitor("12", slot);
    Race.Comp[slot].LastName = "Left over";
    LastChangeStamp = 99;
    RaceHeader.HeaderLine1 = "Old race";
    RaceHeader.RaceTypeRadio = 2;
    Defaults.SecondsPerSave = 1;
    DataFolder = "/somewhere";
    LastLoadFailed = true;
    LoadingRaceFile = true;
    AddToLog("a line", false);
    SetAllPointsZero();
    SetPointsText(150, "7");
    SingleFalseStartUndo.Count = 1;
    DebugLog = "error";
    ShowingScreen screen;
    // The screen, the block and the printer are local objects handed over by address. The reset
    // must let go of them before this function ends and they are destroyed.
    TimingScreens::Register(&screen);
    Block block;
    SetCompetitorBlock(&block);
    // What the report windows leave behind.
    PrintIncludeRadio = 1;
    PrintReport.ReportType = 3;
    PrintReport.LineCount = 40;
    StartListOptions.NumColumns = 3;
    StartListOptions.SLTotalWidth = 70;
    Printing printing;
    TimingOutputs::SetTimerPrinter(&printing);

    ResetProgramState();

    QCOMPARE(Race.NumComps, 0);
    QVERIFY(Race.Comp[slot].Bib.isEmpty());
    QVERIFY(Race.Comp[slot].LastName.isEmpty());
    QCOMPARE(LastChangeStamp, qint64(0));
    QCOMPARE(RaceHeader.HeaderLine1, startHeader.HeaderLine1);
    QCOMPARE(RaceHeader.RaceTypeRadio, startHeader.RaceTypeRadio);
    QCOMPARE(Defaults.SecondsPerSave, startDefaults.SecondsPerSave);
    QVERIFY(DataFolder.isEmpty());
    QVERIFY(!LastLoadFailed);
    QVERIFY(!LoadingRaceFile);
    QCOMPARE(TimingLogCount, 0);
    QCOMPARE(PointsText(1), firstPoints);
    QVERIFY(PointsText(150).isEmpty());
    QCOMPARE(SingleFalseStartUndo.Count, 0);
    QVERIFY(DebugLog.isEmpty());
    // The registries are empty: the windows register again when they are created.
    QVERIFY(!TimingScreens::AnyShowing());
    // Without a registered block the range is 1 to 0, so a loop from start to end does nothing.
    QCOMPARE(StartOfBlock(), 1);
    QCOMPARE(EndOfBlock(), 0);
    QVERIFY(!TimingOutputs::TimerPrinter().IsAPrintingTimer());
    // The reports' choices are those of a fresh start.
    QCOMPARE(PrintIncludeRadio, 2);
    QCOMPARE(PrintReport.ReportType, 0);
    QCOMPARE(PrintReport.LineCount, 0);
    QCOMPARE(StartListOptions.NumColumns, 1);
    QCOMPARE(StartListOptions.SLTotalWidth, 0);
}

// This macro sets up an application object with GUI support where the GUI module is linked, unlike
// the guiless one the other two tests use.
QTEST_MAIN(TestProgramState)
#include "tst_programstate.moc"
