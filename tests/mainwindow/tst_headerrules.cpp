// The header rules: what the window shows for each race type and option, the port list of the timer
// set-up boxes and the competitor-count text of the status bar.

#include "mainwindow/HeaderRules.h"
#include "race/GeneralLib.h"

#include <QtTest>

// Checks the rules that turn a race header into window state, along with two text helpers, by
// comparing plain returned values, so no window is built. Qt Test pairs each slot with the _data
// slot of the same name, running it once per row, and QFETCH or QTEST reads that row's columns by
// name. Most tests start from a default RaceHeaderType, change one or two members and inspect the
// HeaderView from HeaderRulesFor. The competitor-count test is the exception: it fills the global
// Race, so it has to reset it for every row.
class TestHeaderRules : public QObject {
    Q_OBJECT
private slots:
    void raceTypes_data();
    void raceTypes();
    void dualCourseSortCaptions();
    void rollingDragRace_data();
    void rollingDragRace();
    void optionalFields();
    void customCaptions_data();
    void customCaptions();
    void printingTimer();
    void serialPorts_data();
    void serialPorts();
    void competitorCounts_data();
    void competitorCounts();
};

// Each row streams its values in the order of the addColumn calls, and their types must match the
// declared columns. A new column therefore needs a value at the same position in all three rows.
// The BVLabelPlace values are cast to int because their column is declared as int.
void TestHeaderRules::raceTypes_data() {
    QTest::addColumn<int>("raceType");
    QTest::addColumn<QString>("course1");
    QTest::addColumn<QString>("course2");
    QTest::addColumn<bool>("courseEdits");
    QTest::addColumn<bool>("single");
    QTest::addColumn<bool>("dual");
    QTest::addColumn<bool>("xc");
    QTest::addColumn<bool>("singleOptions");
    QTest::addColumn<bool>("dualOptions");
    QTest::addColumn<bool>("ranksByRun");
    QTest::addColumn<QString>("ranksCaption");
    QTest::addColumn<bool>("canoe");
    QTest::addColumn<bool>("dragRace");
    QTest::addColumn<int>("bvLabels");

    QTest::newRow("single course") << 0 << "Run 1"
                                   << "Run 2" << false << true << false << false << true << false << true << "" << false
                                   << false << int(BVLabelPlace::BelowSingleCourseOptions);
    QTest::newRow("dual course") << 1 << "Left Course"
                                 << "Right Course" << true << false << true << false << false << true << true
                                 << "Within each course... " << false << true
                                 << int(BVLabelPlace::BelowDualCourseOptions);
    // Cross country shares the "Run 1" and "Run 2" labels with the single course, but enables
    // neither of the other two timing boxes. The ranks caption is expected even though ranksByRun
    // is false, so the caption is set independently of whether the radio button shows.
    QTest::newRow("xc") << 2 << "Run 1"
                        << "Run 2" << false << false << false << true << false << false << false
                        << "Within each course... " << true << false << int(BVLabelPlace::Hidden);
}

// Only raceType is fetched, since QTEST looks up the expected value itself from the column named
// in its second argument. Several view members share one column because they must switch together:
// "xc" drives five of them. A failing QTEST leaves the function, so later members of that row go
// unchecked.
void TestHeaderRules::raceTypes() {
    QFETCH(int, raceType);
    RaceHeaderType header;
    header.RaceTypeRadio = raceType;
    const HeaderView view = HeaderRulesFor(header, false);
    QTEST(view.Course1Label, "course1");
    QTEST(view.Course2Label, "course2");
    QTEST(view.CourseEditsVisible, "courseEdits");
    QTEST(view.SingleCourseTiming1Enabled, "single");
    QTEST(view.DualCourseTiming1Enabled, "dual");
    QTEST(view.XCTiming1Enabled, "xc");
    QTEST(view.XCControlsVisible, "xc");
    QTEST(view.AssignedStartRun11Visible, "xc");
    QTEST(view.StartRun11Enabled, "xc");
    QTEST(view.BlockEditXCVisible, "xc");
    QTEST(view.SingleCourseOptionsRadioVisible, "singleOptions");
    QTEST(view.DualCourseOptionsRadioVisible, "dualOptions");
    QTEST(view.CourseDescriptionsBoxVisible, "dualOptions");
    QVERIFY(!view.XCCourseOptionsRadioVisible);
    QTEST(view.RanksByRunRadioVisible, "ranksByRun");
    QTEST(view.RanksByRunRadioCaption, "ranksCaption");
    QTEST(view.CanoeSlalomVisible, "canoe");
    QTEST(view.RollingDragRaceVisible, "dragRace");
    QTEST(view.DualrollingDragRaceTiming1Visible, "dragRace");
    QTEST(int(view.BVDisplayLabels), "bvLabels");
}

// The sort captions must follow the text of the two course edits, not their position: swapping the
// edits swaps the captions.
void TestHeaderRules::dualCourseSortCaptions() {
    RaceHeaderType header;
    header.RaceTypeRadio = 1;
    HeaderView view = HeaderRulesFor(header, false);
    QCOMPARE(view.SortByRun1Option, QStringLiteral("Red Course"));
    QCOMPARE(view.SortByRun2Option, QStringLiteral("Blue Course"));
    std::swap(header.Course1Edit, header.Course2Edit);
    view = HeaderRulesFor(header, false);
    QCOMPARE(view.SortByRun1Option, QStringLiteral("Blue Course"));
    QCOMPARE(view.SortByRun2Option, QStringLiteral("Red Course"));

    // The swapped course names are still in the header here, so this also shows that a single
    // course ignores them and uses the fixed run captions. The ampersand marks the keyboard
    // shortcut, which the plain "Run 1" label in raceTypes lacks.
    header.RaceTypeRadio = 0;
    view = HeaderRulesFor(header, false);
    QCOMPARE(view.SortByRun1Option, QStringLiteral("Run &1"));
    QCOMPARE(view.SortByRun2Option, QStringLiteral("Run &2"));
}

// Applying a header and clicking the box have separate expectations because they differ in one
// case. For a dual course without the tick, the drag race timing box is visible after the header
// is applied but hidden after a click. With the tick, both paths disable dual course timing and
// show the drag race box; on a single course both leave the two off.
void TestHeaderRules::rollingDragRace_data() {
    QTest::addColumn<int>("raceType");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<bool>("dualEnabled");      // after the header is applied
    QTest::addColumn<bool>("dragVisible");      // after the header is applied
    QTest::addColumn<bool>("clickDualEnabled"); // after a click on the box
    QTest::addColumn<bool>("clickDragVisible");
    QTest::newRow("dual, ticked") << 1 << true << false << true << false << true;
    QTest::newRow("dual, not ticked") << 1 << false << true << true << true << false;
    QTest::newRow("single, ticked") << 0 << true << false << false << false << false;
}

void TestHeaderRules::rollingDragRace() {
    QFETCH(int, raceType);
    QFETCH(bool, ticked);
    RaceHeaderType header;
    header.RaceTypeRadio = raceType;
    header.RollingDragRaceCheckBox = ticked;
    HeaderView view = HeaderRulesFor(header, false);
    QTEST(view.DualCourseTiming1Enabled, "dualEnabled");
    QTEST(view.DualrollingDragRaceTiming1Visible, "dragVisible");
    // The click updates the existing view in place, which is why view is not const. The header
    // holds the tick state as it stands after the click.
    ApplyRollingDragRaceClick(view, header);
    QTEST(view.DualCourseTiming1Enabled, "clickDualEnabled");
    QTEST(view.DualrollingDragRaceTiming1Visible, "clickDragVisible");
}

void TestHeaderRules::optionalFields() {
    // Each box shows exactly its own field.
    struct Case {
        // A pointer to member lets one loop set a different header flag for each case.
        bool RaceHeaderType::*box;
        OptionalField field;
    };
    const Case cases[] = {
        {&RaceHeaderType::AddressUsed, OptionalField::Address},
        {&RaceHeaderType::CityUsed, OptionalField::City},
        {&RaceHeaderType::StateUsed, OptionalField::State},
        {&RaceHeaderType::ZipUsed, OptionalField::Zip},
        {&RaceHeaderType::CountryUsed, OptionalField::Country},
        {&RaceHeaderType::EMailUsed, OptionalField::EMail},
        {&RaceHeaderType::MemberUsed, OptionalField::Member},
        {&RaceHeaderType::GenderUsed, OptionalField::Gender},
        {&RaceHeaderType::DistanceUsed, OptionalField::Distance},
        {&RaceHeaderType::BirthdateUsed, OptionalField::Birthdate},
        {&RaceHeaderType::AgeUsed, OptionalField::Age},
        {&RaceHeaderType::ClassUsed, OptionalField::Class},
        {&RaceHeaderType::TeamUsed, OptionalField::Team},
        {&RaceHeaderType::Custom1Used, OptionalField::Custom1},
        {&RaceHeaderType::Custom6Used, OptionalField::Custom6},
    };
    for (const Case& c : cases) {
        RaceHeaderType header;
        // Class and Team are cleared first so that a default of true cannot show a second field.
        // This must come before the case's own flag is set, or the Class and Team cases would wipe
        // out what they test.
        header.ClassUsed = header.TeamUsed = false;
        header.*c.box = true;
        const HeaderView view = HeaderRulesFor(header, false);
        // Going through every field, not just the expected one, also catches a flag that shows a
        // neighbour's field. Custom2 to Custom5 have no case of their own but are still checked to
        // be hidden.
        for (int f = 0; f < OptionalFieldCount; ++f)
            QCOMPARE(view.FieldVisible[std::size_t(f)], f == int(c.field));
    }
}

// The two captions follow different rules. The editor label takes the text unchanged, even blanks,
// but is empty when the field is not used. The sort caption ignores the used flag and falls back
// to "Custom3" when the text is empty or only blanks.
void TestHeaderRules::customCaptions_data() {
    QTest::addColumn<bool>("used");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("editorLabel");
    QTest::addColumn<QString>("sortCaption");
    QTest::newRow("named, used") << true << "Club"
                                 << "Club"
                                 << "Club";
    QTest::newRow("blanks, used") << true << "   "
                                  << "   "
                                  << "Custom3";
    QTest::newRow("empty, used") << true << ""
                                 << ""
                                 << "Custom3";
    QTest::newRow("named, not used") << false << "Club"
                                     << ""
                                     << "Club";
}

void TestHeaderRules::customCaptions() {
    RaceHeaderType header;
    QFETCH(bool, used);
    QFETCH(QString, caption);
    header.Custom3Used = used;
    header.Custom3Edit = caption;
    const HeaderView view = HeaderRulesFor(header, false);
    // The arrays count from zero, so index 2 belongs to Custom3. Index 0 confirms that the change
    // does not spill over to Custom1.
    QTEST(view.EditorCustomLabel[2], "editorLabel");
    QTEST(view.SortByCustomCaption[2], "sortCaption");
    QCOMPARE(view.SortByCustomCaption[0], QStringLiteral("Custom1"));
}

// With the same default header, the second argument alone decides whether reports to the timer are
// enabled.
void TestHeaderRules::printingTimer() {
    RaceHeaderType header;
    QVERIFY(HeaderRulesFor(header, true).ReportsToTimerEnabled);
    QVERIFY(!HeaderRulesFor(header, false).ReportsToTimerEnabled);
    header.USCSACheckBox = true;
    QVERIFY(HeaderRulesFor(header, false).USCSAControlsVisible);
}

// The list starts with "none", followed by the bare port numbers in the order given, without
// sorting. Names without a positive number after COM are dropped, so COMX, COM, COM0 and COM4
// leave just "none" and "4".
void TestHeaderRules::serialPorts_data() {
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("none") << QStringList{} << QStringList{"none"};
    QTest::newRow("COM3 and COM10") << QStringList{"COM3", "COM10"} << QStringList{"none", "3", "10"};
    QTest::newRow("order kept") << QStringList{"COM10", "COM3"} << QStringList{"none", "10", "3"};
    QTest::newRow("not a number skipped") << QStringList{"COMX", "COM", "COM0", "COM4"} << QStringList{"none", "4"};
}

void TestHeaderRules::serialPorts() {
    QFETCH(QStringList, names);
    QTEST(SerialPortItems(names), "items");
}

// Spacing is part of the expected text: four blanks after the comma in the normal form, two in the
// XC form. Nouns take the singular only for exactly one, so zero gives "0 Results".
void TestHeaderRules::competitorCounts_data() {
    QTest::addColumn<QList<int>>("firstStatuses"); // -1: no run
    QTest::addColumn<bool>("xc");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << QList<int>{} << false << "0 Competitors,    0 Results";
    QTest::newRow("one with one result") << QList<int>{1} << false << "1 Competitor,    1 Result";
    QTest::newRow("three") << QList<int>{-1, 0, 2} << false << "3 Competitors,    1 Result";
    QTest::newRow("xc, none") << QList<int>{} << true
                              << "0 Competitors,  0 haven't started,  0 DNFs,  0 DSQs,  0 with a time";
    // The four groups add up to 3 + 1 + 2 + 1 = 7 out of 8 competitors, so a status can count
    // towards the total without falling into any group.
    QTest::newRow("xc, mixed") << QList<int>{-1, 0, 3, 1, 2, 4, 4, 7} << true
                               << "8 Competitors,  3 haven't started,  1 DNF,  2 DSQs,  1 with a time";
}

void TestHeaderRules::competitorCounts() {
    QFETCH(QList<int>, firstStatuses);
    QFETCH(bool, xc);
    Race.NumComps = 0;
    for (int status : firstStatuses) {
        // Competitors are stored from index 1, so the count is raised before it is used as the
        // index. Lowering NumComps does not clear the slots, so each one is overwritten with a
        // fresh CompType; otherwise runs appended for an earlier row would remain in Times.
        CompType& comp = Race.Comp[++Race.NumComps];
        comp = CompType();
        if (status >= 0) {
            TimeType run;
            run.Status = status;
            comp.Times.append(run);
            // A second run never changes the XC count, which looks at the first run only.
            comp.Times.append(TimeType());
        }
    }
    QTEST(CompetitorCountText(xc), "text");
    Race.NumComps = 0;
}

// Generates a main without an application object, which is enough because these tests create no
// widgets. The moc include below is needed because the Q_OBJECT class is defined in a source file
// rather than a header.
QTEST_APPLESS_MAIN(TestHeaderRules)
#include "tst_headerrules.moc"
