// The rules behind the list tools: block edit, typed results, moving a block, the bib list of bib assignment,
// assigned start times and the intermediate-sort code.

#include "mainwindow/ListToolsLib.h"
#include "platform/Dialogs.h"
#include "race/GeneralLibResults.h"
#include "race/Lib.h"
#include "race/RaceHeader.h"
#include "support/DialogScript.h"
#include "support/RaceFixtures.h"

#include <QTest>

namespace {
// The texts come in list order and include the " *" on a bib that is held outside the block, so
// one comparison checks the order, the marks and the length of the list.
QStringList ItemTexts(const BibListModel& model) {
    QStringList texts;
    for (const BibItem& b : model.Items)
        texts << b.Text;
    return texts;
}

// The marked bibs drop out here because the list leaves them unticked, which is why the expected
// ticked lists carry no " *".
QStringList TickedTexts(const BibListModel& model) {
    QStringList texts;
    for (const BibItem& b : model.Items)
        if (b.Checked)
            texts << b.Text;
    return texts;
}

// Both ends are included, so Range(10, 14) gives the five texts "10" to "14"; with last below
// first the list is empty.
QStringList Range(int first, int last) {
    QStringList texts;
    for (int i = first; i <= last; ++i)
        texts << QString::number(i);
    return texts;
}
} // namespace

// The tests work on the globals Race and RaceHeader, so each one builds its own competitors after
// init has emptied them. Competitors are counted from 1, while their Times and the items of a
// BibListModel are counted from 0. A slot ending in _data supplies the rows for the slot of the
// same name.
class TestListTools : public QObject {
    Q_OBJECT
private slots:
    void init();

    void blockEditEmptyBoxesChangeNothingButMark();
    void blockEditSetsAndClears();
    void blockEditClassWithCollegiateOption();
    void blockEditAge_data();
    void blockEditAge();
    void blockEditTimesCreateTheFirstRun();
    void expandStateCode_data();
    void expandStateCode();

    void typedResult_data();
    void typedResult();

    void moveBlock_data();
    void moveBlock();

    void bibListSkipsBibsOutsideTheBlock();
    void uncheckEvenBibs();
    void tickingAMarkedBibAgainWarns();
    void tickingAgainKeepsTheListToTheBlock();
    void noListWithoutAFirstBib();

    void assignedStarts();

    void intermediateSortCode_data();
    void intermediateSortCode();
    void fromStaysBeforeTo();
};

// Qt Test calls this before each test and before each data row, so a row does not see the
// competitors that an earlier row left behind.
void TestListTools::init() {
    ClearRace(Race);
    RaceHeader = RaceHeaderType();
}

// Competitor 2 gets a class and an age first, so that an edit which wrote its empty boxes into the
// block would show up as a loss.
void TestListTools::blockEditEmptyBoxesChangeNothingButMark() {
    AddRacers(4);
    Race.Comp[2].Class = "U12";
    Race.Comp[2].Age = 11;
    QVector<CompType> before;
    for (int i = 1; i <= 4; ++i)
        before << Race.Comp[i];
    ApplyBlockEdit(BlockEditFields(), 2, 3, false);
    for (int i = 1; i <= 4; ++i) {
        CompType now = Race.Comp[i];
        // A difference in either number counts as a mark. Competitors 2 and 3 must carry one
        // although no value changed, while 1 and 4 on both sides of the block must not.
        const bool marked = now.ChangeStamp != before[i - 1].ChangeStamp || now.ChangeSeq != before[i - 1].ChangeSeq;
        QCOMPARE(marked, i == 2 || i == 3);
        // The mark is the one permitted difference. It is set back to the old values so that the
        // comparison of the whole record can show whether anything else moved.
        now.ChangeStamp = before[i - 1].ChangeStamp;
        now.ChangeSeq = before[i - 1].ChangeSeq;
        QVERIFY(now == before[i - 1]);
    }
}

// The old values are set before the edit because a cleared or kept field would otherwise look the
// same as one that was never filled.
void TestListTools::blockEditSetsAndClears() {
    AddRacers(3);
    for (int i = 1; i <= 3; ++i) {
        Race.Comp[i].Team = "Old";
        Race.Comp[i].Custom[2] = "keep";
        Race.Comp[i].AddressData.City = "Stowe";
    }
    BlockEditFields f;
    // A star empties the field, whereas an empty box leaves it as it is; the two must not be
    // confused.
    f.Team = "*";
    // The boxes count from 0 and the competitor's custom fields from 1, so Custom[0] here lands in
    // Custom[1]. Custom[2] must keep its text, which would show a shift by one.
    f.Custom[0] = "Club";
    f.City = "Burlington";
    // The box holds the expanded combo text, but the competitor must end up with the code "VT"
    // alone.
    f.State = "VT (Vermont)";
    f.Country = "USA";
    f.Gender = "F";
    f.Distance = "10K";
    // The index is not the count: 4 must be stored as 3, so passing it through unchanged fails the
    // check below.
    f.IntermediatesIndex = 4; // "3 Intermediates"
    ApplyBlockEdit(f, 1, 2, false);
    for (int i = 1; i <= 2; ++i) {
        const CompType& c = Race.Comp[i];
        QCOMPARE(c.Team, QString());
        QCOMPARE(c.Custom[1], QString("Club"));
        QCOMPARE(c.Custom[2], QString("keep"));
        QCOMPARE(c.AddressData.City, QString("Burlington"));
        QCOMPARE(c.AddressData.State, QString("VT"));
        QCOMPARE(c.AddressData.Country, QString("USA"));
        QCOMPARE(c.Gender, QString("F"));
        QCOMPARE(c.Distance, QString("10K"));
        QCOMPARE(c.NumIntermediates, 3);
    }
    // Competitor 3 stands directly behind the block of 1 to 2, so its old values prove that the
    // edit stops at the last row given.
    QCOMPARE(Race.Comp[3].Team, QString("Old"));
    QCOMPARE(Race.Comp[3].AddressData.City, QString("Stowe"));
}

// Competitor 1 is given a member number, while 2 and 3 are given the class "Individual" and no
// number. With the option on, "A" must reach competitor 1 and pass over competitor 2.
void TestListTools::blockEditClassWithCollegiateOption() {
    AddRacers(3);
    Race.Comp[1].Member = "1234";
    Race.Comp[2].Class = "Individual";
    Race.Comp[3].Class = "Individual";
    BlockEditFields f;
    f.Class = "A";
    ApplyBlockEdit(f, 1, 3, true);
    QCOMPARE(Race.Comp[1].Class, QString("A"));
    QCOMPARE(Race.Comp[2].Class, QString("Individual"));
    // Without the option any class is stored; "*" clears also with it on.
    f.Class = "*";
    ApplyBlockEdit(f, 1, 3, true);
    QCOMPARE(Race.Comp[1].Class, QString());
    QCOMPARE(Race.Comp[2].Class, QString());
    f.Class = "B";
    ApplyBlockEdit(f, 1, 3, false);
    QCOMPARE(Race.Comp[3].Class, QString("B"));
}

// Both competitors start with age 33, so an expected 33 means the box was ignored. A typed 0 is
// ignored too, which leaves the star as the way to clear an age.
void TestListTools::blockEditAge_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("age");
    QTest::newRow("number") << "14" << 14;
    QTest::newRow("zero leaves") << "0" << 33;
    QTest::newRow("text leaves") << "ab" << 33;
    QTest::newRow("empty leaves") << "" << 33;
    QTest::newRow("star clears") << "*" << 0;
}

void TestListTools::blockEditAge() {
    QFETCH(QString, box);
    QFETCH(int, age);
    AddRacers(2);
    Race.Comp[1].Age = 33;
    Race.Comp[2].Age = 33;
    BlockEditFields f;
    f.Age = box;
    ApplyBlockEdit(f, 1, 2, false);
    QCOMPARE(Race.Comp[1].Age, age);
    QCOMPARE(Race.Comp[2].Age, age);
}

// The three competitors start differently: 1 has no run, 2 has a run with both times, and 3 has a
// run with a start alone. Afterwards each must have exactly one run, created for the first and
// reused for the others.
void TestListTools::blockEditTimesCreateTheFirstRun() {
    AddRacers(3);
    AddTimeEntry(Race.Comp[2]);
    Race.Comp[2].Times[0].AssignedStart = 1;
    Race.Comp[2].Times[0].Start = 2;
    AddTimeEntry(Race.Comp[3]);
    Race.Comp[3].Times[0].Start = 5;
    BlockEditFields f;
    // Times are kept in milliseconds since midnight: 10 * 3600000 + 30 * 1000 = 36030000.
    f.AssignedStart = "10:00:30";
    // The star puts the start back to 0, which is also what the run created for competitor 1 must
    // hold.
    f.StartTOD = "*";
    ApplyBlockEdit(f, 1, 3, false);
    for (int i = 1; i <= 3; ++i) {
        QCOMPARE(TimeEntryCount(Race.Comp[i]), 1);
        QCOMPARE(Race.Comp[i].Times[0].AssignedStart, 36030000);
        QCOMPARE(Race.Comp[i].Times[0].Start, 0);
    }
    // A text that is no time still gives a competitor without runs its first run, and sets nothing.
    AddRacers(4);
    // Fresh fields are needed here, because the assigned start still in f would otherwise be given
    // to competitor 4 as well.
    f = BlockEditFields();
    f.StartTOD = "1:2:3:4";
    ApplyBlockEdit(f, 4, 4, false);
    QCOMPARE(TimeEntryCount(Race.Comp[4]), 1);
    QCOMPARE(Race.Comp[4].Times[0].Start, 0);
}

// Text without a match comes back unchanged, so the last three rows expect what was typed. The
// match depends on upper case.
void TestListTools::expandStateCode_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expanded");
    QTest::newRow("code") << "VT"
                          << "VT (Vermont)";
    QTest::newRow("first match") << "NE"
                                 << "NE (Nebraska)";
    QTest::newRow("case-sensitive") << "vt"
                                    << "vt";
    QTest::newRow("unknown") << "XX"
                             << "XX";
    QTest::newRow("not two") << "V"
                             << "V";
}

void TestListTools::expandStateCode() {
    QFETCH(QString, text);
    QFETCH(QString, expanded);
    QCOMPARE(ExpandStateCodeText(text), expanded);
    // These sizes do not depend on the row. Adding or removing a combo item means changing the
    // number here too.
    QCOMPARE(StateComboItems().size(), 61);
    QCOMPARE(CountryComboItems().size(), 40);
}

// Both time rows stand for the same result: 1 minute, 5 seconds and 32 hundredths are 60000 + 5000
// + 320 = 65320. Without separators "10532" is split from the right into 32, 05 and 1. For rows
// that are not finished the result column is a filler and is not compared.
void TestListTools::typedResult_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("second");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("course");
    QTest::newRow("q") << "q" << false << 4 << 0 << 0;
    QTest::newRow("DNF") << "DNF" << true << 2 << 0 << 1;
    QTest::newRow("mm:ss.hh") << "1:05.32" << false << 1 << 65320 << 0;
    QTest::newRow("mmsshh") << "10532" << true << 1 << 65320 << 1;
    QTest::newRow("not a result") << "abc" << false << 0 << 0 << 0;
}

void TestListTools::typedResult() {
    QFETCH(QString, typed);
    QFETCH(bool, second);
    QFETCH(int, status);
    QFETCH(int, result);
    QFETCH(int, course);
    AddRacers(1);
    // The last argument chooses the course: false must give 0 and true must give 1. Text that is
    // no result still adds a run, with status 0.
    AddTypedResult(Race.Comp[1], typed, second);
    QCOMPARE(TimeEntryCount(Race.Comp[1]), 1);
    const TimeType& run = Race.Comp[1].Times[0];
    QCOMPARE(run.Status, status);
    QCOMPARE(run.Course, course);
    // A typed result has no clock times behind it, so the start must be 0 while the result time
    // gives back exactly what was typed.
    if (status == StatusFinished) {
        QCOMPARE(run.Start, 0);
        QCOMPARE(EntryResultTime(run), result);
    }
    // Each result typed adds a run.
    AddTypedResult(Race.Comp[1], typed, second);
    QCOMPARE(TimeEntryCount(Race.Comp[1]), 2);
}

// The target is the row the block goes in front of, counted before the block is taken out. Moving
// 3 and 4 before 8 therefore puts them between 7 and 8, and 11 means behind the tenth competitor.
// Targets 3 to 6 for the block 3 to 5 would leave it where it is, and 0 and 12 are no valid
// places, so the order stays.
void TestListTools::moveBlock_data() {
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("order");
    QTest::newRow("down before 8") << 3 << 4 << 8 << "1 2 5 6 7 3 4 8 9 10";
    QTest::newRow("up before 2") << 6 << 7 << 2 << "1 6 7 2 3 4 5 8 9 10";
    QTest::newRow("to the end") << 1 << 2 << 11 << "3 4 5 6 7 8 9 10 1 2";
    QTest::newRow("to the top") << 10 << 10 << 1 << "10 1 2 3 4 5 6 7 8 9";
    QTest::newRow("inside") << 3 << 5 << 4 << "1 2 3 4 5 6 7 8 9 10";
    QTest::newRow("just after") << 3 << 5 << 6 << "1 2 3 4 5 6 7 8 9 10";
    QTest::newRow("heading row") << 3 << 5 << 0 << "1 2 3 4 5 6 7 8 9 10";
    QTest::newRow("past the list") << 3 << 5 << 12 << "1 2 3 4 5 6 7 8 9 10";
    // A selection that takes in the empty row after the list moves the competitors only.
    QTest::newRow("block past the end") << 9 << 11 << 1 << "9 10 1 2 3 4 5 6 7 8";
}

void TestListTools::moveBlock() {
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(int, target);
    QFETCH(QString, order);
    AddRacers(10);
    MoveBlock(first, last, target);
    QCOMPARE(Bibs().join(' '), order);
    // The name must still belong to the bib, which shows that whole competitors were moved and not
    // just their bib numbers.
    for (int i = 1; i <= 10; ++i)
        QCOMPARE(Race.Comp[i].LastName, "Name" + Race.Comp[i].Bib);
}

// Bib 12 belongs to competitor 1, outside the block of 3 to 7. The five competitors need five free
// bibs, so the list runs on to 15: it shows 12 with a mark and leaves it unticked.
void TestListTools::bibListSkipsBibsOutsideTheBlock() {
    AddRacers(8);
    Race.Comp[1].Bib = "12";
    BibListModel model;
    model.Start = 3;
    model.Fini = 7;
    model.Refresh("10");
    QCOMPARE(ItemTexts(model), (QStringList{"10", "11", "12 *", "13", "14", "15"}));
    QCOMPARE(TickedTexts(model), (QStringList{"10", "11", "13", "14", "15"}));
    QVERIFY(model.MarkShown);
    QCOMPARE(model.LastBibText(), QString("Last Bib   15"));
    QCOMPARE(model.AssignBibs(), 5);
    // The ticked bibs go to the block in order: competitor 4 gets 11 and competitor 5 gets 13.
    // Competitors 1, 2 and 8 keep theirs.
    QCOMPARE(Bibs(), (QStringList{"12", "2", "10", "11", "13", "14", "15", "8"}));
}

// Unticking must not leave the block short of bibs. Without the even ones, 10 to 14 offers just 11
// and 13, so the list has to grow to 19 before five odd bibs are ticked.
void TestListTools::uncheckEvenBibs() {
    AddRacers(5);
    BibListModel model;
    model.Start = 1;
    model.Fini = 5;
    model.Refresh("10");
    QCOMPARE(TickedTexts(model), Range(10, 14));
    model.UncheckParity(false);
    QCOMPARE(ItemTexts(model), Range(10, 19));
    QCOMPARE(TickedTexts(model), (QStringList{"11", "13", "15", "17", "19"}));
    // Switching to the other parity must tick even bibs again, not merely take away the odd ones,
    // or nothing would be left.
    model.UncheckParity(true);
    QCOMPARE(TickedTexts(model).size(), 5);
    for (const QString& t : TickedTexts(model))
        QVERIFY(t.toInt() % 2 == 0);
}

// Bib 2 is held twice, by competitor 2 inside the block and by competitor 4 outside it. The holder
// outside causes the mark; 1 and 3 are held within the block alone and stay free to use.
void TestListTools::tickingAMarkedBibAgainWarns() {
    AddRacers(4);
    Race.Comp[4].Bib = "2";
    BibListModel model;
    model.Start = 1;
    model.Fini = 3;
    model.Refresh("1");
    QCOMPARE(ItemTexts(model), (QStringList{"1", "2 *", "3", "4"}));
    DialogScript dialogs;
    // The answer has to be queued before SetChecked, because the warning opens during that call.
    // The expected text starts with the item's text, mark included.
    dialogs.Answer(mrOk, "2 *\r\rThis bib is already assigned to a competitor outside the selection");
    model.SetChecked(1, true);
    // Nothing pending means the queued answer was used, so the warning really appeared.
    QCOMPARE(dialogs.Pending(), 0);
    QCOMPARE(dialogs.Seen().first().type, mtWarning);
    QVERIFY(!model.Items[1].Checked);
    QCOMPARE(TickedTexts(model), (QStringList{"1", "3", "4"}));
}

// Bibs 4 to 6 are moved out of the way first. Otherwise they would be held outside the block, and
// the list could not offer them when it grows.
void TestListTools::tickingAgainKeepsTheListToTheBlock() {
    AddRacers(6);
    for (int i = 4; i <= 6; ++i)
        Race.Comp[i].Bib = QString::number(i * 10);
    BibListModel model;
    model.Start = 1;
    model.Fini = 3;
    model.Refresh("1");
    model.SetChecked(1, false); // 1 3 4 ticked, 2 not
    model.SetChecked(3, false); // 1 3 5 ticked
    QCOMPARE(TickedTexts(model), (QStringList{"1", "3", "5"}));
    // Ticking 2 again: the list gives up bibs from its end until three are ticked.
    model.SetChecked(1, true);
    // Ticking 2 made four ticked bibs, 1 2 3 5, for three competitors. The 5 is given up because
    // it is last, and 4 stays unticked.
    QCOMPARE(TickedTexts(model), (QStringList{"1", "2", "3"}));
    QCOMPARE(model.AssignBibs(), 3);
    QCOMPARE(Bibs(), (QStringList{"1", "2", "3", "40", "50", "60"}));
    // However the list came about, the assignment stays within the block.
    model.Items.append({"9", true});
    // Four bibs are ticked now, 1 2 3 9, but the block has three places, so the 9 must not spill
    // over to competitor 4.
    QCOMPARE(model.AssignBibs(), 3);
    QCOMPARE(Race.Comp[4].Bib, QString("40"));
}

void TestListTools::noListWithoutAFirstBib() {
    AddRacers(3);
    BibListModel model;
    model.Start = 1;
    model.Fini = 3;
    // An empty box, text, zero and a negative number must all be refused in the same way, since a
    // list needs a first bib of at least 1.
    for (const char* first : {"", "abc", "0", "-4"}) {
        model.Refresh(first);
        QVERIFY2(model.Items.isEmpty(), qPrintable(first));
        QCOMPARE(model.LastBibText(), QString("Last Bib needed"));
    }
    // Assigning from the empty list must leave the old bibs in place rather than clear them.
    QCOMPARE(model.AssignBibs(), 0);
    QCOMPARE(Bibs(), Range(1, 3));
}

void TestListTools::assignedStarts() {
    // Seven starts are made from 36000000 (10:00:00), two at a time and 30000 ms apart. Place k,
    // counted from 0, gets the first time plus (k / 2) * 30000 in whole division, so the last one,
    // k = 6, starts alone at 10:01:30.
    const QVector<qint32> times = AssignedStartTimes(36000000, 30000, 2, 7);
    QStringList texts;
    for (qint32 t : times)
        texts << TrimText(MSToTimeText(t, 12, 0));
    QCOMPARE(texts, (QStringList{"10:00:00", "10:00:00", "10:00:30", "10:00:30", "10:01:00", "10:01:00", "10:01:30"}));
    QCOMPARE(AssignedStartTimes(36000000, 15000, 1, 3), (QVector<qint32>{36000000, 36015000, 36030000}));

    AddRacers(9);
    AddTimeEntry(Race.Comp[2]);
    // An existing run must be reused: its actual start of 123 has to survive while the assigned
    // start is filled in.
    Race.Comp[2].Times[0].Start = 123;
    // The block of 2 to 8 also has seven competitors, so competitor k can be compared with times[k
    // - 2]. Competitors 1 and 9 must not be given a run.
    ApplyAssignedStarts(2, 8, 36000000, 30000, 2);
    QCOMPARE(TimeEntryCount(Race.Comp[1]), 0);
    QCOMPARE(TimeEntryCount(Race.Comp[9]), 0);
    for (int k = 2; k <= 8; ++k) {
        QCOMPARE(TimeEntryCount(Race.Comp[k]), 1);
        QCOMPARE(Race.Comp[k].Times[0].AssignedStart, times[k - 2]);
    }
    QCOMPARE(Race.Comp[2].Times[0].Start, 123);
}

// The code holds the run, the from point, the to point and the order. The two points count
// differently: from 0 is the start and from 2 is intermediate 2, while to 1 is already
// intermediate 2 and to 10 is the finish. Intermediate 10 is written as A to keep it to one
// character, so in "1SAA" the first A is the point and the second means ascending.
void TestListTools::intermediateSortCode_data() {
    QTest::addColumn<int>("run");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("order");
    QTest::addColumn<QString>("code");
    QTest::newRow("run 2, int 2 to finish, descending") << 1 << 2 << 10 << 1 << "22FD";
    QTest::newRow("run 1, start to int 10, ascending") << 0 << 0 << 9 << 0 << "1SAA";
    QTest::newRow("int 10 to finish") << 0 << 10 << 10 << 0 << "1AFA";
    QTest::newRow("int 1 to int 2") << 0 << 1 << 1 << 0 << "112A";
}

void TestListTools::intermediateSortCode() {
    QFETCH(int, run);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, order);
    QFETCH(QString, code);
    QCOMPARE(IntermediateSortCode(run, from, to, order), code);
}

// Equal indexes are allowed, because the to list begins one point later: from 5 is intermediate 5
// and to 5 is intermediate 6. A from point of 5 therefore pulls a to point of 3 up to 5 and no
// further, and a from point of 2 leaves it alone.
void TestListTools::fromStaysBeforeTo() {
    int to = 3;
    FromPointChosen(5, to);
    QCOMPARE(to, 5);
    FromPointChosen(2, to);
    QCOMPARE(to, 5);
    // The other direction works alike: the point just chosen stays, and the from point is lowered
    // to it if it was higher.
    int from = 6;
    ToPointChosen(from, 4);
    QCOMPARE(from, 4);
    ToPointChosen(from, 8);
    QCOMPARE(from, 4);
}

QTEST_GUILESS_MAIN(TestListTools)
#include "tst_listtools.moc"
