// The race record and its competitor list: finding and adding, names, runs, change marks, hide and expose,
// emptying the race, the debug log and the transfer to and from the editor and notes windows.

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "race/GeneralLib.h"
#include "race/RaceEvents.h"
#include "race/RaceHeader.h"
#include "race/RandomIds.h"
#include "race/TimingLogData.h"
#include "support/DialogScript.h"

#include <QTest>

namespace {

// Adds racers "1".."n" (or the given bibs) and gives each a last name so moved records can be told apart.
void AddRacers(const QStringList& bibs) {
    for (const QString& bib : bibs) {
        int index = 0;
        FindOrAddCompetitor(bib, index);
        // QVERIFY leaves just the function it stands in. A failure here marks the test as failed
        // and ends the adding, but the calling test goes on with its next line.
        QVERIFY(index > 0);
        Race.Comp[index].LastName = "Name" + bib;
    }
}

QStringList NumberBibs(int first, int last) {
    QStringList bibs;
    // Both ends are included: 1 and 5 give the five bibs 1 to 5. If first is greater than last the
    // list is empty.
    for (int i = first; i <= last; ++i)
        bibs << QString::number(i);
    return bibs;
}

// A null QChar as the initial means that the person has none.
CompType Person(const QString& first, const QString& last, QChar initial) {
    CompType c;
    c.FirstName = first;
    c.LastName = last;
    c.Initial = initial;
    return c;
}

} // namespace

// The tests work on the global Race and RaceHeader. Before each one, init empties the race, and
// cleanup takes out the test clocks and resets the debug log. Racers fill Race.Comp from slot 1 up
// to 5000, while forerunners fill slots 5050 down to 5001; many of the slot numbers below rest on
// this layout.
class TestGeneralLib : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void findIgnoresCaseOfAsciiOnlyAndNeverTrims_data();
    void findIgnoresCaseOfAsciiOnlyAndNeverTrims();
    void forerunnersFillFromTheTopAndAreFoundThere();
    void blankBibIsRefused();
    void fullRacerListRefusesButTakesForerunners();
    void fiftyFirstForerunnerIsRefused();

    void competitorName_data();
    void competitorName();
    void shortCompetitorName_data();
    void shortCompetitorName();
    void cityStateText_data();
    void cityStateText();

    void runNumbersPerCourse();
    void emptyRunIgnoresCourseSpeedAndPenalty();

    void changeMarksNumberOnceAndStampEveryTime();
    void hideAndExposeMoveWholeRecords();
    void hideAndExposeRespectLimits();
    void exposeAllComesBackInReverseOrder();
    void swapExchangesWholeRecords();
    void classGrouping_data();
    void classGrouping();
    void countTeamMembersCountsRacersOnly();

    void clearRaceEmptiesEverythingAndResetsHeader();
    void clearRaceRunsTheWindowSteps();
    void resetUploadIdsForgetsRegistration();

    void debugLogCapsTextButCountsCalls();
    void editorTransferRoundTrip();
    void editorTransferTrimsAndParses();
    void notesTransfer();
    void intermediateSettingsToFields();
};

void TestGeneralLib::init() {
    // The seed comes before ClearRace because clearing the race also makes a new random key; in
    // this order the key is the same in every run.
    SetRandomSeed(7);
    ClearRace(Race);
}

void TestGeneralLib::cleanup() {
    // The stamp function set by a test refers to a local variable of that test, so it must not
    // stay in place after the test has returned.
    SetStampForTest(nullptr);
    SetClockForTest(nullptr);
    // The debug log is global and not part of the race, so its switch, text and counter are put
    // back here by hand.
    DebugLogOn = false;
    DebugLog.clear();
    DebugLogLines = 0;
}

void TestGeneralLib::findIgnoresCaseOfAsciiOnlyAndNeverTrims_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("wanted");
    QTest::addColumn<bool>("found");
    QTest::newRow("same") << "12"
                          << "12" << true;
    QTest::newRow("letters any case") << "ab7"
                                      << "AB7" << true;
    QTest::newRow("trailing blank differs") << "12"
                                            << "12 " << false;
    QTest::newRow("leading blank differs") << "12"
                                           << " 12" << false;
    // The two letters differ in case by Unicode rules but lie outside a..z, so they count as
    // different bibs.
    QTest::newRow("only a..z fold") << QString::fromUtf8("é1") << QString::fromUtf8("É1") << false;
    QTest::newRow("empty") << "12"
                           << "" << false;
}

void TestGeneralLib::findIgnoresCaseOfAsciiOnlyAndNeverTrims() {
    QFETCH(QString, stored);
    QFETCH(QString, wanted);
    QFETCH(bool, found);
    // The stored bib goes between two others and lands in slot 2. A match must give 2, and not
    // simply the first or last slot.
    AddRacers({"1", stored, "3"});
    // Starting from -1 shows that the call sets the index even when it finds nothing; it must then
    // be 0.
    int index = -1;
    QCOMPARE(FindCompetitor(wanted, index), found);
    QCOMPARE(index, found ? 2 : 0);
}

void TestGeneralLib::forerunnersFillFromTheTopAndAreFoundThere() {
    DialogScript script;
    int index = 0;
    // The slot follows the order of adding and not the number in the bib: F3 comes first and gets
    // the top slot 5050, then f4 gets 5049.
    FindOrAddCompetitor("F3", index);
    QCOMPARE(index, 5050);
    FindOrAddCompetitor("f4", index);
    QCOMPARE(index, 5049);
    QCOMPARE(Race.Comp[5049].Bib, QString("f4")); // stored exactly as passed
    QCOMPARE(Race.NumComps, 0);                   // forerunners are not racers

    QVERIFY(FindCompetitor("f3", index));
    QCOMPARE(index, 5050);
    QVERIFY(FindCompetitor("F4", index));
    QCOMPARE(index, 5049);
    FindOrAddCompetitor("f3", index); // found, nothing added
    QCOMPARE(index, 5050);
    // Had the second f3 been added and not found, it would have filled 5048, the next free slot
    // going down.
    QVERIFY(Race.Comp[5048].Bib.isEmpty());

    // A racer with a bib like a forerunner's is never searched among racers.
    AddRacers({"12"});
    FindOrAddCompetitor("12", index);
    QCOMPARE(index, 1);
    // The trailing blank makes this another bib, so a second racer is appended and not matched to
    // slot 1.
    FindOrAddCompetitor("12 ", index); // a different bib
    QCOMPARE(index, 2);
    QCOMPARE(Race.NumComps, 2);
    QCOMPARE(script.Seen().size(), 0);
}

void TestGeneralLib::blankBibIsRefused() {
    DialogScript script;
    script.Answer(mrOk, "Blank Bib !");
    // The start value 9 shows that a refusal sets the index to 0 and does not leave the caller
    // with an old slot.
    int index = 9;
    FindOrAddCompetitor("", index);
    QCOMPARE(index, 0);
    QCOMPARE(Race.NumComps, 0);
    QCOMPARE(script.Seen().size(), 1);
    QCOMPARE(script.Seen().first().type, mtError);
}

void TestGeneralLib::fullRacerListRefusesButTakesForerunners() {
    // The list is filled directly. Adding 5000 racers through FindOrAddCompetitor would search the
    // list again for each one.
    Race.NumComps = MaxRacers;
    for (int slot = 1; slot <= MaxRacers; ++slot)
        Race.Comp[slot].Bib = QString::number(slot);
    DialogScript script;
    script.Answer(mrOk, "Maximum number of competitors exceeded (5000)");
    // The beep counter runs on from earlier tests, so the check is on the difference and not on an
    // absolute count.
    const int beeps = MessageBeepCount();
    int index = 0;
    FindOrAddCompetitor("6000", index);
    QCOMPARE(index, 0);
    QCOMPARE(Race.NumComps, MaxRacers);
    QCOMPARE(MessageBeepCount(), beeps + 1);
    // Slot 5001 lies right behind the last racer and belongs to the forerunners. A racer added
    // past the limit would land there.
    QVERIFY(Race.Comp[5001].Bib.isEmpty());
    QCOMPARE(Race.Comp[5000].Bib, QString("5000"));

    // Forerunners have slots of their own, so a full racer list does not stop them, and no second
    // dialog appears.
    FindOrAddCompetitor("F1", index);
    QCOMPARE(index, 5050);
    QCOMPARE(script.Seen().size(), 1);
}

void TestGeneralLib::fiftyFirstForerunnerIsRefused() {
    DialogScript script;
    int index = 0;
    for (int n = 1; n <= MaxForerunners; ++n) {
        FindOrAddCompetitor("F" + QString::number(n), index);
        // The first forerunner gets 5050 + 1 - 1 = 5050 and the fiftieth 5050 + 1 - 50 = 5001,
        // which uses up the range.
        QCOMPARE(index, MaxCompSlots + 1 - n);
    }
    AddRacers({"1"});
    // A copy of slot 1 is kept to show that the refused call leaves the racers alone.
    const CompType lastRacer = Race.Comp[1];
    script.Answer(mrOk, "Maximum number of forerunners exceeded (50)");
    const int beeps = MessageBeepCount();
    FindOrAddCompetitor("F51", index);
    // The index still held the slot of the last forerunner added, so it has to be set to 0 here
    // for the caller to notice the refusal.
    QCOMPARE(index, 0);
    QCOMPARE(MessageBeepCount(), beeps + 1);
    QCOMPARE(script.Seen().size(), 1);
    QCOMPARE(script.Seen().first().type, mtError);
    // Nothing outside the forerunner slots was touched, and they keep their bibs.
    QCOMPARE(Race.Comp[1], lastRacer);
    QVERIFY(Race.Comp[2].Bib.isEmpty());
    QCOMPARE(Race.Comp[5001].Bib, QString("F50"));
    QCOMPARE(Race.Comp[5050].Bib, QString("F1"));
    QVERIFY(!FindCompetitor("F51", index));
}

void TestGeneralLib::competitorName_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<QChar>("initial");
    QTest::addColumn<QString>("name");
    QTest::newRow("first last, initial") << 0 << QChar('B') << "Ann B Lee";
    QTest::newRow("last first, initial") << 1 << QChar('B') << "Lee Ann B";
    QTest::newRow("first last") << 0 << QChar() << "Ann Lee";
    QTest::newRow("last first") << 1 << QChar() << "Lee Ann";
}

void TestGeneralLib::competitorName() {
    QFETCH(int, format);
    QFETCH(QChar, initial);
    QFETCH(QString, name);
    RaceHeader.NameFormatRadio = format;
    QCOMPARE(CompetitorName(Person("Ann", "Lee", initial)), name);
    // The format is put back by hand because ClearRace leaves this field alone; otherwise it would
    // carry over into the tests that follow.
    RaceHeader.NameFormatRadio = 0;
    // A missing part keeps its blank.
    QCOMPARE(CompetitorName(Person("", "Lee", QChar())), QString(" Lee"));
}

// The full name has 9 characters. At 7 the initial goes, which leaves Ann Lee; at 6 the first name
// also shrinks to a letter, giving A Lee. That is the shortest form, returned even for a limit of
// 2. Once shortened, the name comes first name first, whichever format is set.
void TestGeneralLib::shortCompetitorName_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("name");
    QTest::newRow("fits") << 0 << 9 << "Ann B Lee";
    QTest::newRow("initial dropped") << 0 << 7 << "Ann Lee";
    QTest::newRow("first letter") << 0 << 6 << "A Lee";
    QTest::newRow("not cut further") << 0 << 2 << "A Lee";
    QTest::newRow("last first shortened") << 1 << 8 << "Ann Lee";
}

void TestGeneralLib::shortCompetitorName() {
    QFETCH(int, format);
    QFETCH(int, maxLength);
    QFETCH(QString, name);
    RaceHeader.NameFormatRadio = format;
    QCOMPARE(ShortCompetitorName(Person("Ann", "Lee", 'B'), maxLength), name);
    RaceHeader.NameFormatRadio = 0;
}

void TestGeneralLib::cityStateText_data() {
    QTest::addColumn<QString>("city");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("text");
    QTest::newRow("both") << "Reno"
                          << "NV"
                          << "Reno, NV";
    // Trimming decides whether the comma is needed, but the untrimmed values are joined. A state
    // of one blank counts as empty, so no comma is added, yet its blank still follows Reno.
    QTest::newRow("state one blank") << "Reno"
                                     << " "
                                     << "Reno ";
    QTest::newRow("untrimmed values joined") << "Reno "
                                             << " NV"
                                             << "Reno ,  NV";
    QTest::newRow("no city") << ""
                             << "NV"
                             << "NV";
    // Trimming takes off blanks and control characters only.
    QTest::newRow("state a control character") << "Reno"
                                               << "\x01"
                                               << "Reno\x01";
    // QString::trimmed would not do for this rule: it also removes the no-break space, and it
    // leaves the control character of the row above in place.
    QTest::newRow("no-break space is not trimmed") << "Reno" << QString(QChar(0xA0)) << QString("Reno, ") + QChar(0xA0);
}

void TestGeneralLib::cityStateText() {
    QFETCH(QString, city);
    QFETCH(QString, state);
    QFETCH(QString, text);
    AddressType a;
    a.City = city;
    a.State = state;
    QCOMPARE(CityStateText(a), text);
}

void TestGeneralLib::runNumbersPerCourse() {
    CompType c;
    for (int course : {0, 1, 0, 1}) {
        const int entry = AddTimeEntry(c);
        // AddTimeEntry returns a number counted from 1 while Times counts from 0, hence the minus
        // one. Course is stored as 0 or 1.
        c.Times[entry - 1].Course = course;
    }
    QCOMPARE(TimeEntryCount(c), 4);
    QList<int> numbers;
    for (int e = 0; e < 4; ++e)
        numbers << EntryRunNumber(c, e);
    // A run number counts the entries of the same course up to that entry. With the courses 0, 1,
    // 0, 1 the third entry is the second run on course 0, and so on.
    QCOMPARE(numbers, QList<int>({1, 1, 2, 2}));
    QCOMPARE(RunEntryCount(c, 1), 2);
    QCOMPARE(RunEntryCount(c, 2), 2);
    // Here courses and runs count from 1 and so does the result. Course 2, run 2 is the last of
    // the four entries; course 1, run 2 is the third. A run that does not exist gives 0.
    QCOMPARE(CourseRunEntryIndex(c, 2, 2), 4);
    QCOMPARE(CourseRunEntryIndex(c, 1, 2), 3);
    QCOMPARE(CourseRunEntryIndex(c, 1, 3), 0);
    // Entry indexes count from 0, so 4 is one past the end and must throw instead of giving a
    // number.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, EntryRunNumber(c, 4));
}

void TestGeneralLib::emptyRunIgnoresCourseSpeedAndPenalty() {
    TimeType run;
    run.Course = 1;
    run.SystemStart = 5;
    run.StartOfSpeed[1] = 7;
    run.MicroEndOfSpeed[3] = 9;
    run.Penalty = 2000;
    // Course, system start, speed times and penalty do not make a run count as used. A recorded
    // intermediate does, and so does an assigned start further down.
    QVERIFY(TimeEntryIsEmpty(run));
    run.Int[10] = 1;
    QVERIFY(!TimeEntryIsEmpty(run));
    ClearTimeEntry(run);
    // Clearing resets the fields that the empty test ignores as well, so the entry equals a new
    // one.
    QCOMPARE(run, TimeType{});
    run.AssignedStart = 1;
    QVERIFY(!TimeEntryIsEmpty(run));
}

void TestGeneralLib::changeMarksNumberOnceAndStampEveryTime() {
    qint64 stamp = 100;
    // The function reads the local variable on each call, so the test moves time on by assigning
    // to it.
    SetStampForTest([&] { return stamp; });
    CompType a, b;
    // Numbers are checked relative to the current sequence, as earlier tests may already have used
    // some.
    const qint32 next = ChangeSequence;
    MarkCompetitorChanged(a);
    MarkCompetitorChanged(b);
    QCOMPARE(a.ChangeSeq, next);
    QCOMPARE(b.ChangeSeq, next + 1);
    stamp = 250;
    MarkCompetitorChanged(b);
    QCOMPARE(b.ChangeSeq, next + 1); // numbered once
    QCOMPARE(b.ChangeStamp, qint64(250));
    QCOMPARE(LastChangeStamp, qint64(250));
    // Three marks used up two numbers, because the second mark of b renewed its stamp and nothing
    // else.
    QCOMPARE(ChangeSequence, next + 2);

    // Clearing the runs counts as a change.
    stamp = 300;
    AddTimeEntry(a);
    ClearCompetitorTimes(a);
    QCOMPARE(TimeEntryCount(a), 0);
    QCOMPARE(LastChangeStamp, qint64(300));
}

void TestGeneralLib::hideAndExposeMoveWholeRecords() {
    AddRacers(NumberBibs(1, 5));
    // The third racer gets a run, so the move is also checked for the list of times and not just
    // for plain fields.
    AddTimeEntry(Race.Comp[3]);
    Race.Comp[3].Times[0].Finish = 1234;
    const CompType third = Race.Comp[3];

    HideCompetitor(Race, 3);
    QCOMPARE(Race.NumComps, 4);
    QCOMPARE(Race.NumHiddenComps, 1);
    QStringList bibs;
    for (int slot = 1; slot <= 4; ++slot)
        bibs << Race.Comp[slot].Bib;
    // The racers behind the gap move up by one and keep their order.
    QCOMPARE(bibs, QStringList({"1", "2", "4", "5"}));
    QCOMPARE(Race.Comp[4].LastName, QString("Name5"));
    // The slot that became free at the end is emptied; otherwise the last racer would be there
    // twice.
    QCOMPARE(Race.Comp[5], CompType{});
    QCOMPARE(Race.HiddenComp[1], third);

    const qint32 next = ChangeSequence;
    ExposeCompetitor(Race, 1);
    QCOMPARE(Race.NumComps, 5);
    QCOMPARE(Race.NumHiddenComps, 0);
    // An exposed racer goes to the end of the list and not back to the old slot 3.
    QCOMPARE(Race.Comp[5].Bib, QString("3"));
    // Fields are compared one by one here, since the new change number means that the whole record
    // no longer equals the saved copy.
    QCOMPARE(Race.Comp[5].Times, third.Times);
    QCOMPARE(Race.Comp[5].ChangeSeq, next); // a new change number
    QCOMPARE(Race.HiddenComp[1], CompType{});
}

void TestGeneralLib::hideAndExposeRespectLimits() {
    AddRacers(NumberBibs(1, 3));
    // Slots outside the racers are left alone.
    HideCompetitor(Race, 4);
    HideCompetitor(Race, 0);
    QCOMPARE(Race.NumHiddenComps, 0);
    // Nothing is hidden at this point, so hidden slot 1 is outside the list and the call changes
    // nothing.
    ExposeCompetitor(Race, 1);
    QCOMPARE(Race.NumComps, 3);

    // A full hidden list takes no more.
    Race.NumHiddenComps = MaxHiddenComps;
    HideCompetitor(Race, 1);
    QCOMPARE(Race.NumComps, 3);
    QCOMPARE(Race.Comp[1].Bib, QString("1"));
    Race.NumHiddenComps = 0;

    // A full racer list takes nothing back.
    HideCompetitor(Race, 2);
    // With the count at 5000 the next free slot would be 5001, the first of the forerunners; the
    // racer must stay hidden instead.
    Race.NumComps = MaxRacers;
    ExposeCompetitor(Race, 1);
    QCOMPARE(Race.NumHiddenComps, 1);
    QCOMPARE(Race.HiddenComp[1].Bib, QString("2"));
    QVERIFY(Race.Comp[5001].Bib.isEmpty());
}

void TestGeneralLib::exposeAllComesBackInReverseOrder() {
    AddRacers(NumberBibs(1, 4));
    // Slot 1 is hidden three times because the remaining racers move up each time.
    HideCompetitor(Race, 1); // hidden: 1
    HideCompetitor(Race, 1); // hidden: 1, 2
    HideCompetitor(Race, 1); // hidden: 1, 2, 3
    QCOMPARE(Race.NumComps, 1);
    ExposeAllCompetitors(Race);
    QStringList bibs;
    for (int slot = 1; slot <= Race.NumComps; ++slot)
        bibs << Race.Comp[slot].Bib;
    // Bib 4 stayed in the list. The hidden ones are taken from the end, so 3, 2 and 1 are appended
    // in that order.
    QCOMPARE(bibs, QStringList({"4", "3", "2", "1"}));
    QCOMPARE(Race.NumHiddenComps, 0);

    // Only while there is room.
    HideCompetitor(Race, 1);
    HideCompetitor(Race, 1);
    // The count is raised so that one place is left. One of the two hidden racers comes back and
    // the other stays hidden.
    Race.NumComps = MaxRacers - 1;
    ExposeAllCompetitors(Race);
    QCOMPARE(Race.NumComps, MaxRacers);
    QCOMPARE(Race.NumHiddenComps, 1);
}

void TestGeneralLib::swapExchangesWholeRecords() {
    AddRacers({"1", "2"});
    // The run makes the two records differ in their time lists as well, so a swap of plain fields
    // alone would fail.
    AddTimeEntry(Race.Comp[2]);
    const CompType one = Race.Comp[1];
    const CompType two = Race.Comp[2];
    SwapCompetitors(Race.Comp, 1, 2);
    QCOMPARE(Race.Comp[1], two);
    QCOMPARE(Race.Comp[2], one);
    // A forerunner slot may be swapped with a racer slot. Slot 1 held the record of bib 2 after
    // the first swap, and that record is now in 5050.
    SwapCompetitors(Race.Comp, 5050, 1); // any slots 1..5050
    QCOMPARE(Race.Comp[5050], two);
    // Slots count from 1, so slot 0 is refused with an exception.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, SwapCompetitors(Race.Comp, 0, 1));
}

void TestGeneralLib::classGrouping_data() {
    QTest::addColumn<QStringList>("classes");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<bool>("grouped");
    // Grouped means that once a class has ended it does not start again within the range, whose
    // two ends are both included.
    QTest::newRow("grouped") << QStringList{"A", "A", "B", "C", "C"} << 1 << 5 << true;
    QTest::newRow("class comes back") << QStringList{"A", "B", "A"} << 1 << 3 << false;
    QTest::newRow("range leaves out the return") << QStringList{"A", "B", "A"} << 1 << 2 << true;
    // The empty class is treated like any other, so its return after A breaks the grouping.
    QTest::newRow("empty class counts") << QStringList{"", "A", ""} << 1 << 3 << false;
    // With last below first there is nothing to compare, and the answer is true.
    QTest::newRow("empty range") << QStringList{"A"} << 1 << 0 << true;
}

void TestGeneralLib::classGrouping() {
    QFETCH(QStringList, classes);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(bool, grouped);
    AddRacers(NumberBibs(1, int(classes.size())));
    for (int i = 0; i < classes.size(); ++i)
        Race.Comp[i + 1].Class = classes[i];
    QCOMPARE(ClassesAreGrouped(Race.Comp, first, last), grouped);
}

void TestGeneralLib::countTeamMembersCountsRacersOnly() {
    AddRacers({"1", "2", "3", "F1"});
    Race.Comp[1].Team = "Reds";
    Race.Comp[2].Team = "reds";
    Race.Comp[3].Team = "Reds";
    Race.Comp[5050].Team = "Reds";
    // Slots 1 and 3 count. Slot 2 is written with a small r and slot 5050 is a forerunner, so
    // neither is included.
    QCOMPARE(CountTeamMembers(Race.Comp, "Reds"), 2);
}

void TestGeneralLib::clearRaceEmptiesEverythingAndResetsHeader() {
    AddRacers({"1", "2", "F1"});
    // A racer is hidden so that the hidden list has something to lose too.
    HideCompetitor(Race, 2);
    Race.Notes.Page[2] = "note";
    Race.Notes.CurrentPage = 3;
    Race.Intermediates.NumST = 2;
    Race.RTRaceID = 55;
    Race.RTSendRace = false;
    Race.USCSARaceCode = "X1";
    AddToLog("a line", false);
    // From here on the header fields get values unlike their reset ones, so the checks after
    // ClearRace cannot pass by chance.
    RaceHeader.RaceTypeRadio = 0;
    RaceHeader.HeaderLine1 = "Cup";
    RaceHeader.Custom3Used = true;
    RaceHeader.Custom3Edit = "Seed";
    RaceHeader.AddressUsed = false;
    RaceHeader.TeamScoringCheckBox = true;
    RaceHeader.TeamScoreNumCompsCombo = "ALL";
    RaceHeader.StartTimePicker = 0.25;
    RaceHeader.BVSendDataCheckbox = false;
    RaceHeader.NameFormatRadio = 1; // not part of the reset

    ClearRace(Race);

    QCOMPARE(Race.NumComps, 0);
    QCOMPARE(Race.NumHiddenComps, 0);
    QCOMPARE(Race.Comp[1], CompType{});
    QCOMPARE(Race.Comp[5050], CompType{});
    QCOMPARE(Race.HiddenComp[1], CompType{});
    QCOMPARE(Race.Notes, NotesType{});
    QCOMPARE(Race.Intermediates, IntermediatesDataType{});
    QCOMPARE(Race.RTRaceID, 0);
    QVERIFY(Race.RTSendRace);
    // The second race key is not left empty: a cleared race has a key of 15 characters.
    QCOMPARE(Race.RTRaceIDtwo.size(), 15);
    QVERIFY(Race.USCSARaceCode.isEmpty());
    QCOMPARE(TimingLogCount, 0);
    QVERIFY(TimingLogLines.isEmpty());

    QCOMPARE(RaceHeader.RaceTypeRadio, 1);
    QVERIFY(RaceHeader.HeaderLine1.isEmpty());
    QVERIFY(!RaceHeader.Custom3Used);
    QVERIFY(RaceHeader.Custom3Edit.isEmpty());
    QVERIFY(RaceHeader.AddressUsed);
    QVERIFY(!RaceHeader.TeamScoringCheckBox);
    QCOMPARE(RaceHeader.TeamScoreNumCompsCombo, QString("2"));
    // The expected value is 12 * 3600 = 43200 seconds after midnight, which is noon.
    QCOMPARE(StartTimeSeconds(), 12 * 3600);
    QVERIFY(RaceHeader.BVSendDataCheckbox);
    QCOMPARE(RaceHeader.NameFormatRadio, 1);
    // ClearRace keeps the name format, as just checked, so the test has to put it back itself.
    RaceHeader.NameFormatRadio = 0;
}

void TestGeneralLib::clearRaceRunsTheWindowSteps() {
    QStringList steps;
    // This object is the context of the connections below. It is declared after steps and so
    // destroyed before it, which cuts the connections while the list they write to still exists.
    QObject windows;
    RaceEvents& events = Events();
    connect(&events, &RaceEvents::TimerRawDataCleared, &windows, [&] { steps << "rawdata"; });
    connect(&events, &RaceEvents::HeaderChanged, &windows, [&] { steps << "header"; });
    connect(&events, &RaceEvents::IntermediatesToShow, &windows, [&](const IntermediatesDataType& s) {
        // A failed comparison leaves the lambda before the step is added, so the order check at
        // the end fails as well.
        QCOMPARE(s, IntermediatesDataType{});
        steps << "intermediates";
    });
    connect(&events, &RaceEvents::LiveResultsChanged, &windows, [&] {
        // By the time the signal arrives the race data must already be reset, because a window
        // reading Race at that moment would otherwise show the old registration.
        QCOMPARE(Race.RTRaceID, 0);
        steps << "bv";
    });
    connect(&events, &RaceEvents::HeaderOptionsChanged, &windows, [&] { steps << "stuff"; });
    connect(&events, &RaceEvents::NotesToShow, &windows, [&](const NotesType& n) {
        QCOMPARE(n, NotesType{});
        steps << "notes";
    });
    Race.Notes.Page[1] = "x";
    ClearRace(Race);
    // The order is part of the contract. A new or moved signal in ClearRace needs the same change
    // in this list.
    QCOMPARE(steps, QStringList({"rawdata", "header", "intermediates", "bv", "stuff", "notes"}));
}

void TestGeneralLib::resetUploadIdsForgetsRegistration() {
    AddRacers({"1", "2", "F1"});
    // The hidden racer's upload marks must be cleared too, so one record is moved to that list
    // first.
    HideCompetitor(Race, 2);
    Race.RTRaceID = 9;
    Race.RTRaceIDtwo = "abcdefghijklmno";
    Race.BVRaceSent = "h";
    Race.BVOnCourseSent = "o";
    Race.BVPendingDelete = "d";
    Race.Comp[1].BVSent = "c";
    Race.Comp[1].BVRSent = "r";
    Race.Comp[1].BVID = "Keep1";
    Race.HiddenComp[1].BVSent = "c";
    Race.HiddenComp[1].BVRSent = "r";

    ResetUploadIds(Race);

    QCOMPARE(Race.RTRaceID, 0);
    QCOMPARE(Race.RTRaceIDtwo.size(), 15);
    QVERIFY(Race.RTRaceIDtwo != "abcdefghijklmno");
    // The new key may hold ASCII letters of either case and nothing else.
    for (QChar ch : Race.RTRaceIDtwo)
        QVERIFY((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'));
    QVERIFY(Race.BVRaceSent.isEmpty() && Race.BVOnCourseSent.isEmpty() && Race.BVPendingDelete.isEmpty());
    QVERIFY(Race.Comp[1].BVSent.isEmpty() && Race.Comp[1].BVRSent.isEmpty());
    QVERIFY(Race.HiddenComp[1].BVSent.isEmpty() && Race.HiddenComp[1].BVRSent.isEmpty());
    // The racer's own id stays; what goes is the record of what has been sent.
    QCOMPARE(Race.Comp[1].BVID, QString("Keep1"));

    // A key already set is kept by EnsureRaceIdTwo.
    const QString key = Race.RTRaceIDtwo;
    EnsureRaceIdTwo(Race);
    QCOMPARE(Race.RTRaceIDtwo, key);
}

void TestGeneralLib::debugLogCapsTextButCountsCalls() {
    // The clock is fixed so that the time at the end of each log line is known.
    SetClockForTest([] { return QDateTime(QDate(2025, 2, 18), QTime(9, 5, 7)); });
    WriteDebugLog("GeneralLib", 10, "off");
    // While logging is off a call is not even counted.
    QCOMPARE(DebugLogLines, 0);
    QVERIFY(DebugLog.isEmpty());

    DebugLogOn = true;
    WriteDebugLog("GeneralLib", 12, "first");
    QCOMPARE(DebugLog, QString("GeneralLib 12 first 09:05:07\r"));
    const QString text(100, 'x');
    int calls = 1;
    // The first line has 29 characters and each further one 4 + 100 + 10 = 114. After nine of them
    // the text is 29 + 9 * 114 = 1055 long, so the loop ends with calls at 10.
    while (DebugLog.size() < 1000) {
        WriteDebugLog("U", 1, text);
        ++calls;
    }
    const QString full = DebugLog;
    QVERIFY(full.size() < 1000 + 120); // the last line may run past the limit, no further one is added
    WriteDebugLog("U", 1, text);
    WriteDebugLog("U", 1, text);
    QCOMPARE(DebugLog, full);
    // The two calls after the limit add no text but are counted, which gives 10 + 2 = 12.
    QCOMPARE(DebugLogLines, calls + 2);
}

void TestGeneralLib::editorTransferRoundTrip() {
    CompType c;
    c.Bib = "12";
    c.FirstName = "Ann";
    c.LastName = "Lee";
    c.Initial = 'B';
    c.AddressData = {"1 Main St", "Reno", "NV", "89501", "USA", "a@b.c"};
    c.Gender = "F";
    c.Distance = "10K";
    c.Birthdate = "1/2/2000";
    c.Member = "M7";
    c.Age = 25;
    c.Class = "A";
    c.Team = "Reds";
    // The blanks at both ends are there because custom fields, unlike the names and the bib, go
    // through the editor untrimmed.
    c.Custom[1] = " seed ";
    c.Custom[6] = "six";
    c.NumIntermediates = 3;
    AddTimeEntry(c);
    c.Times[0].Finish = 4321;
    c.BVLoginName = "ann";
    c.BVLoginID = 77;

    EditCompFields f;
    CompetitorToEditor(c, f);
    QCOMPARE(f.OriginalBib, QString("12"));
    QCOMPARE(f.InitialEdit, QString("B"));
    QCOMPARE(f.AgeEdit, QString("25"));
    // The number becomes a list text for the box, and reading the form turns that text back into
    // 3.
    QCOMPARE(f.IntermediatesComboBox, QString("3 Intermediates"));
    QCOMPARE(f.BVIDEdit, QString("ann"));

    CompType back;
    CompetitorFromEditor(back, f);
    QCOMPARE(back.Bib, c.Bib);
    QCOMPARE(back.AddressData, c.AddressData);
    QCOMPARE(back.Initial, c.Initial);
    QCOMPARE(back.Age, c.Age);
    QCOMPARE(back.Custom, c.Custom);
    QCOMPARE(back.NumIntermediates, 3);
    // The editor fields carry the runs and the login id along, so copying back into an empty
    // record does not lose them.
    QCOMPARE(back.Times, c.Times);
    QCOMPARE(back.BVLoginName, c.BVLoginName);
    QCOMPARE(back.BVLoginID, c.BVLoginID);
    // Marking the record as changed is left to the caller.
    QCOMPARE(back.ChangeSeq, 0); // not marked changed here
}

void TestGeneralLib::editorTransferTrimsAndParses() {
    CompType c;
    EditCompFields f;
    c.NumIntermediates = 12; // beyond the list: the box keeps its text
    f.IntermediatesComboBox = "No Intermediates";
    CompetitorToEditor(c, f);
    QCOMPARE(f.IntermediatesComboBox, QString("No Intermediates"));
    // A record without an age shows an empty box and not a 0.
    QVERIFY(f.AgeEdit.isEmpty());
    QVERIFY(f.InitialEdit.isEmpty());

    f.BibEdit = " 7 ";
    f.LastNameEdit = " Lee";
    // Just the code before the dash is kept from the list text, so the state becomes NV.
    f.StateCombo = "NV - Nevada";
    f.InitialEdit = "Bo";
    // Text that is no number gives age 0 and no error.
    f.AgeEdit = "x1";
    f.CustomEdit[2] = " kept ";
    f.BVIDEdit = " typed ";
    // This text matches no list entry, so the number of intermediates becomes -1.
    f.IntermediatesComboBox = "typed text";
    CompetitorFromEditor(c, f);
    QCOMPARE(c.Bib, QString("7"));
    QCOMPARE(c.LastName, QString("Lee"));
    QCOMPARE(c.AddressData.State, QString("NV"));
    QCOMPARE(c.Initial, QChar('B'));
    QCOMPARE(c.Age, 0);
    QCOMPARE(c.Custom[2], QString(" kept "));
    QCOMPARE(c.BVLoginName, QString(" typed "));
    QCOMPARE(c.NumIntermediates, -1);
    // An emptied box has to remove the initial B stored a moment ago, not leave it standing.
    f.InitialEdit.clear();
    CompetitorFromEditor(c, f);
    QVERIFY(c.Initial.isNull());
}

void TestGeneralLib::notesTransfer() {
    NotesType n;
    for (int p = 1; p <= 5; ++p)
        n.Page[p] = "page " + QString::number(p);
    // Pages count from 1 but the current page counts from 0, so 4 selects page 5 and 5 is already
    // outside.
    n.CurrentPage = 4;
    NotesFormFields f;
    NotesToForm(n, f);
    QCOMPARE(f.Memo[5], QString("page 5"));
    QCOMPARE(f.PageIndex, 4);
    n.CurrentPage = 5; // outside the pages: none selected
    NotesToForm(n, f);
    QCOMPARE(f.PageIndex, -1);

    f.Memo[1] = "edited";
    f.PageIndex = 2;
    NotesType back;
    NotesFromForm(back, f);
    // The edited memo arrives in its page while the untouched page 5 comes back as it was.
    QCOMPARE(back.Page[1], QString("edited"));
    QCOMPARE(back.Page[5], QString("page 5"));
    QCOMPARE(back.CurrentPage, 2);
}

void TestGeneralLib::intermediateSettingsToFields() {
    IntermediatesDataType s;
    s.NumIntermediates = 7; // out of range: the combo keeps its item
    s.NumST = 2;
    s.STDistanceUnits = 1;
    // This is also out of range, so the speed combo must keep the 0 set below.
    s.STSpeedUnits = 5;
    s.STLength[1] = 1234;
    s.STLength[2] = 5;
    s.STDescription[3] = "bottom";
    IntermediateSettingsFields f;
    // The combos get known items first, so a value that is out of range can be seen to leave them
    // alone.
    f.NumIntermediatesCombo = 3;
    f.STSpeedUnitsCombo = 0;
    IntermediateSettingsToFields(s, f);
    QCOMPARE(f.NumIntermediatesCombo, 3);
    QCOMPARE(f.NumSTCombo, 2);
    QCOMPARE(f.STDistanceUnitsCombo, 1);
    QCOMPARE(f.STSpeedUnitsCombo, 0);
    // Lengths are stored in hundredths: 1234 shows as 12.34, 5 as 0.05 with its leading zeros, and
    // an unset length as 0.00.
    QCOMPARE(f.STLengthEdit[1], QString("12.34"));
    QCOMPARE(f.STLengthEdit[2], QString("0.05"));
    QCOMPARE(f.STLengthEdit[3], QString("0.00"));
    QCOMPARE(f.STDescriptionEdit[3], QString("bottom"));
}

QTEST_GUILESS_MAIN(TestGeneralLib)
#include "tst_generallib.moc"
