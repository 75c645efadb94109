// Team scoring in the running program: the header page's "Team Scoring" box switching methods (panels, the
// ranking switch, the Maine HS presets, the MN entry), the team timer filling the grid and the ghost label, the
// "Team Results" entries (scoring off, Michigan's team choice, U.S. Ski & Snowboard's options), and the points
// and REDOZU windows.

#include "mainwindow/CompetitorGrid.h"
#include "mainwindow/HeaderPage.h"
#include "mainwindow/Main.h"
#include "mainwindow/RadioGroup.h"
#include "platform/StringGrid.h"
#include "race/GeneralLib.h"
#include "race/PointsData.h"
#include "race/RaceHeader.h"
#include "reports/Print.h"
#include "reports/PrintPreview.h"
#include "reports/TeamScoring.h"
#include "reports/TeamScoringBox.h"
#include "reports/TeamScoringForms.h"
#include "support/DialogScript.h"
#include "support/RaceFixtures.h"
#include "support/TestEnv.h"
#include "support/gui/ModalScript.h"
#include "support/gui/RunningProgram.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace {

// The search by object name runs through the main form's whole tree, and a name without a match
// gives null, so the name has to be exact: the tests use the result directly.
QAction* Action(const char* name) {
    return MainForm->findChild<QAction*>(QString::fromLatin1(name));
}

// Finds the box by its type, so it needs no object name; initTestCase checks once that it is
// there, and the tests rely on that.
TTeamScoringBox* Box() {
    return MainForm->findChild<TTeamScoringBox*>();
}

// Changes the combo by code, which still emits currentIndexChanged. A text that is not in the list
// gives index -1 and clears the choice instead of failing here, so the checks after the call have
// to catch a wrong name.
void Pick(QComboBox* combo, const QString& text) {
    combo->setCurrentIndex(combo->findText(text));
}

QWidget* Panel(const char* name) {
    return Box()->findChild<QWidget*>(QString::fromLatin1(name));
}

// The team lines of the last report: bib and team of each competitor line.
QStringList ReportTeams() {
    // The prefix "Team : " is 7 characters long, so mid(7) starts at the team and section takes it
    // up to the next space: "Team : A  ..." gives "A". A team name of two words would give its
    // first word.
    QStringList teams;
    for (const QString& line : PrintReport.Lines)
        if (line.startsWith(QLatin1String("Team : ")))
            teams << line.mid(7).section(' ', 0, 0);
    return teams;
}

// Queue this before the report is triggered, and after the handler of any window that comes up
// before the preview.
void ShowPreview(ModalScript& modal) {
    modal.Then<TPrintForm>([](TPrintForm& form) { form.done(mrOk); });
}

} // namespace

// One program runs for the whole class, so the race, the header and the points table are shared by
// the tests. Qt Test calls initTestCase first, init before each test and cleanupTestCase last,
// which lets a test start from the state that init leaves.
class TestTeamScoringGui : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void headerBoxSwitchesMethods();
    void teamTimerFillsTheGrid();
    void teamResultsWithScoringOff();
    void michiganTeamChoice();
    void ussaOptions();
    void pointsWindow();
    void redozuWindow();

private:
    // Declared before the program, so it is destroyed after it: the environment outlasts the
    // program that runs in it.
    std::unique_ptr<TestEnv> env;
    RunningProgram program;
};

void TestTeamScoringGui::initTestCase() {
    // Comes before the start because a default locale reaches just the QLocale objects made after
    // it.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    env = std::make_unique<TestEnv>();
    // Answers dialogs during the start alone; the end of this function gives the dialogs back, and
    // a test that expects some makes its own script.
    DialogScript script;
    program.Start(script);
    QVERIFY(Box());
    // Keeps team scoring from running in the background of the other tests; teamTimerFillsTheGrid
    // starts the timer itself and stops it again.
    MainForm->TeamTimer->stop();
}

void TestTeamScoringGui::cleanupTestCase() {
    program.Stop();
}

// Undoes what the previous test left in the shared data. The race type and course option are set
// between the header reset and the notification, so that the pages are told of the final values.
void TestTeamScoringGui::init() {
    ClearRace(Race);
    ResetRaceHeader();
    RaceHeader.RaceTypeRadio = RaceTypeSingleCourse;
    RaceHeader.SingleCourseOptionsRadio = SingleFinalBestOfFirst2;
    NotifyRaceHeaderChanged();
    ResetTeamScoring();
    // Places count from 1. Blanking them first removes values of an earlier test, such as the
    // short table made in pointsWindow, before the defaults go in.
    for (int place = 1; place <= PointsPlaces; ++place)
        SetPointsText(place, QString());
    SetDefaultPoints();
}

// Checks both directions: clicks and picks in the box have to reach RaceHeader, and values written
// to RaceHeader have to reach the box after a notification.
void TestTeamScoringGui::headerBoxSwitchesMethods() {
    TTeamScoringBox* box = Box();
    QVERIFY(!box->TeamScoringCheckBox->isChecked());
    QVERIFY(!box->TeamScoringMethodCombo->isEnabled());
    // click() acts as a user would and emits clicked, which setChecked would not do.
    box->TeamScoringCheckBox->click();
    QVERIFY(RaceHeader.TeamScoringCheckBox);
    QVERIFY(box->TeamScoringMethodCombo->isEnabled());
    QVERIFY(!box->TeamScoreAtLeastCompsCombo->isEnabled());
    box->TeamScoreIncludeCheckBox->click();
    QVERIFY(box->TeamScoreAtLeastCompsCombo->isEnabled());
    QVERIFY(!box->TeamScoreMatch2Edit->isEnabled());

    // A pick list takes no keys.
    QTest::keyClick(box->TeamScoringMethodCombo, Qt::Key_Down);
    // On a plain QComboBox the Down key may step to the next item, so an unchanged method shows
    // that the key was ignored.
    QCOMPARE(RaceHeader.TeamScoringMethodCombo, QStringLiteral("User Defined Team Scoring"));

    // Michigan: its panel, and the ranking goes to "Rank by Class" on the header page too.
    Pick(box->TeamScoringMethodCombo, QStringLiteral("Michigan Team Scoring"));
    QCOMPARE(RaceHeader.RankByClassRadio, RankWithinClass);
    QCOMPARE(MainForm->HeaderPage->RankByClassRadio->ItemIndex(), RankWithinClass);
    // isVisibleTo(box) asks whether the panel would show if the box did, so the check holds even
    // while the header page is hidden behind another page.
    QVERIFY(Panel("MITeamPanel")->isVisibleTo(box));
    QVERIFY(!box->GenericTeamPanel->isVisibleTo(box));
    QVERIFY(!Action("MNTeamResults1")->isVisible());

    // Maine HS: the general options with total points of the best 4 and the points table from 200 down.
    Pick(box->TeamScoringMethodCombo, QStringLiteral("Maine HS Team Scoring"));
    QVERIFY(box->GenericTeamPanel->isVisibleTo(box));
    QVERIFY(!Panel("MITeamPanel")->isVisibleTo(box));
    QCOMPARE(box->TeamScoreTotalAverageCombo->currentText(), QStringLiteral("Total Points  (see below)"));
    QCOMPARE(box->TeamScoreNumCompsCombo->currentText(), QStringLiteral("4"));
    QVERIFY(box->PointsSystemButton->isEnabled());
    // Both ends of the table are checked: init left 1000 for first place, so 200 there and 1 at
    // place 200 can come only from the preset.
    QCOMPARE(PointsText(1), QStringLiteral("200"));
    QCOMPARE(PointsText(200), QStringLiteral("1"));

    // MN #2 shows its menu entry; leaving it hides it again.
    Pick(box->TeamScoringMethodCombo, QStringLiteral("MN Team Scoring #2"));
    QVERIFY(Action("MNTeamResults1")->isVisible());
    QVERIFY(Panel("MNTeamPanel2")->isVisibleTo(box));
    Pick(box->TeamScoringMethodCombo, QStringLiteral("USCSA Team Scoring"));
    QVERIFY(!Action("MNTeamResults1")->isVisible());

    // A race file read shows its options.
    RaceHeader.TeamScoringMethodCombo = QStringLiteral("Oregon Team Scoring (OISRA)");
    // Writing the fields leaves the widgets alone; the notification that follows is what makes the
    // box read them.
    RaceHeader.TeamScoreMatchEdit = QStringLiteral("U1");
    NotifyRaceHeaderChanged();
    QCOMPARE(box->TeamScoringMethodCombo->currentText(), QStringLiteral("Oregon Team Scoring (OISRA)"));
    QCOMPARE(box->TeamScoreMatchEdit->text(), QStringLiteral("U1"));
    QVERIFY(Panel("ORTeamPanel")->isVisibleTo(box));
}

// Team A has 60 and 62 seconds and a DNF, which adds no time: 60 + 62 = 122 s, stored as 122000
// thousandths and shown as 2:02.00. Team C has 59 + 65 = 124 s, so A ranks first.
void TestTeamScoringGui::teamTimerFillsTheGrid() {
    AddRacerLines({"81|S|A||60", "82|J|A||62", "83|S|A||DNF", "86|S|C||59", "87|S|C||65"});
    RaceHeader.TeamScoringCheckBox = true;
    RaceHeader.TeamScoringMethodCombo = TeamScoringMethodItems().at(TeamUserDefined);
    NotifyRaceHeaderChanged();
    // A tick every 20 ms instead of every second keeps the waits short. The QTRY macros run the
    // event loop, and without it the timer would not fire.
    MainForm->TeamTimer->setInterval(20);
    MainForm->TeamTimer->start();
    QTRY_COMPARE(Race.Comp[1].TeamScore.TeamTotal, 122000);
    // The grid's team column shows the total, the rank and the used mark.
    TStringGrid* grid = CompetitorGrid->CompGrid;
    // The column is looked up by its heading in row 0, so the test does not depend on the column
    // order; -1 stays when no heading matches.
    int teamColumn = -1;
    for (int c = 0; c < grid->ColCount(); ++c)
        if (grid->Cell(c, 0).trimmed() == QLatin1String("Team *=used"))
            teamColumn = c;
    QVERIFY(teamColumn >= 0);
    // Each try refreshes the grid by calling its timer handler directly, then looks at row 1, the
    // first row below the headings. contains() leaves room for the used mark beside the total and
    // rank.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            CompetitorGrid->Timer2Timer();
            return grid->Cell(teamColumn, 1).contains(QLatin1String("2:02.00 (1)"));
        }(),
        5000);

    // USCSA: the ghost label on the competitor page (110 % of the slowest counted time, 1:05.00).
    RaceHeader.TeamScoringMethodCombo = TeamScoringMethodItems().at(TeamUSCSA);
    // Puts all five competitors in one class. Bib 87 has the slowest time, and 65.00 s × 1.1 =
    // 71.50 s, shown as 1:11.50; the DNF of bib 83 gives no time to count.
    for (int i = 1; i <= Race.NumComps; ++i)
        Race.Comp[i].Class = QStringLiteral("A");
    QTRY_COMPARE(MainForm->USCSAGhostLabel->text(), QStringLiteral("Ghost Time: 1:11.50"));
    // No notification is sent here: the running timer has to notice the change and empty the
    // label.
    RaceHeader.TeamScoringCheckBox = false;
    QTRY_VERIFY(MainForm->USCSAGhostLabel->text().isEmpty());
    // The main form lives on in the next tests, so the timer goes back to its stopped state and
    // its interval of one second.
    MainForm->TeamTimer->stop();
    MainForm->TeamTimer->setInterval(1000);
}

// init leaves scoring off. The menu entry stays enabled all the same and explains itself with one
// message, which the script has to hold before the trigger because the dialog is answered inside
// that call.
void TestTeamScoringGui::teamResultsWithScoringOff() {
    DialogScript script;
    script.Answer(mrOk, QStringLiteral("Fill in the Team Scoring option to enable"));
    QVERIFY(Action("TeamResults1")->isEnabled());
    Action("TeamResults1")->trigger();
    QCOMPARE(script.Seen().size(), 1);
    QCOMPARE(script.Pending(), 0);
}

void TestTeamScoringGui::michiganTeamChoice() {
    // Five teams of four girls; B and D are left out of the report and come back at the end of the list.
    QStringList lines;
    const QStringList teams{"A", "B", "C", "D", "E"};
    // Bibs are t * 10 + k and times 50 + t + k: team B (t = 1) gets bibs 11 to 14 with 52 to 55
    // seconds.
    for (int t = 0; t < 5; ++t)
        for (int k = 1; k <= 4; ++k)
            lines << QStringLiteral("%1|F|%2||%3").arg(t * 10 + k).arg(teams[t]).arg(50 + t + k);
    AddRacerLines(lines);
    // Emptied so that the isEmpty check at the end speaks of this report alone.
    Race.BVPendingDelete.clear();
    // The whole list selected as a block: the selection follows the competitors taken out.
    TStringGrid* grid = CompetitorGrid->CompGrid;
    // Waits for more than 20 rows, the heading row and one for each of the 20 competitors; the
    // selection below needs them to exist.
    QTRY_VERIFY([&] {
        CompetitorGrid->Timer2Timer();
        return grid->RowCount() > 20;
    }());
    grid->SetSelection(1, 20);
    RaceHeader.TeamScoringCheckBox = true;
    RaceHeader.TeamScoringMethodCombo = TeamScoringMethodItems().at(TeamMichigan);
    // Set directly, since this test does not pick the method in the box, where the pick would
    // switch the ranking.
    RaceHeader.RankByClassRadio = RankWithinClass;
    DialogScript script;
    script.Answer(mrOk, QStringLiteral("Competitors will be sorted first"));
    ModalScript modal;
    // Handlers run in the order queued: first the team window, then the preview. Both must be in
    // place before the trigger, which opens the windows.
    modal.Then<TMITeamSelectionForm>([](TMITeamSelectionForm& form) {
        QCOMPARE(form.Boxes.size(), 5);
        // Clears and then checks every box, so both buttons are used and the choice below starts
        // from five checked teams.
        form.ClearButtonClick();
        form.CheckAllButtonClick();
        // The box names count from 1 in team order, so CB2 is B and CB4 is D.
        form.findChild<QCheckBox*>(QStringLiteral("CB2"))->setChecked(false);
        form.findChild<QCheckBox*>(QStringLiteral("CB4"))->setChecked(false);
        form.OKButton->click();
    });
    ShowPreview(modal);
    Action("TeamResults2")->trigger();
    QCOMPARE(modal.Pending(), 0);
    QCOMPARE(ReportTeams(), (QStringList{"A", "C", "E"}));
    QCOMPARE(Race.NumComps, 20);
    QStringList tail;
    // Three teams of four stay in front as competitors 1 to 12, so the eight left out have to fill
    // 13 to 20, still grouped by team.
    for (int i = 13; i <= 20; ++i)
        tail << Race.Comp[i].Team;
    QCOMPARE(tail, (QStringList{"B", "B", "B", "B", "D", "D", "D", "D"}));
    QVERIFY(Race.BVPendingDelete.isEmpty());
    // The selection began as rows 1 to 20; with eight competitors taken out and put back at the
    // end it covers 20 - 8 = 12 rows.
    QCOMPARE(grid->Selection().Top, 1);
    QCOMPARE(grid->Selection().Bottom, 12);
}

// K has exactly the three racers that a best-3 format counts, and all are faster than L's only
// one, so K has to come first.
void TestTeamScoringGui::ussaOptions() {
    AddRacerLines({"1|U14|K||50", "2|U14|K||51", "3|U14|K||52", "4|U14|L||53"});
    RaceHeader.TeamScoringCheckBox = true;
    RaceHeader.TeamScoringMethodCombo = TeamScoringMethodItems().at(TeamUSSA);
    ModalScript modal;
    modal.Then<TTeamScoringForm>([](TTeamScoringForm& form) {
        form.Format[1]->setChecked(true);
        form.OKButton->click();
    });
    ShowPreview(modal);
    Action("TeamResults1")->trigger();
    QCOMPARE(modal.Pending(), 0);
    QVERIFY(PrintReport.Lines.join('\n').contains(QLatin1String("Performance Based Format, Best 3 Competitors")));
    QVERIFY(PrintReport.Lines.join('\n').contains(QLatin1String("1st    Team 'K'    Total of 87")));
}

void TestTeamScoringGui::pointsWindow() {
    const QString file = env->Home() + "/Points.xml";
    const QString other = env->Home() + "/Other.xml";
    QFile bad(other);
    QVERIFY(bad.open(QIODevice::WriteOnly));
    // Well-formed XML with a P1 value but the wrong root element. If the program loaded it anyway,
    // first place would turn to 7 and the check for "5" would fail.
    bad.write("<?xml version='1.0' ?>\r\n<GondrelReport>\r\n  <P1>7</P1>\r\n</GondrelReport>\r\n");
    bad.close();
    RaceHeader.TeamScoringCheckBox = true;
    RaceHeader.TeamScoringMethodCombo = TeamScoringMethodItems().at(TeamUserDefined);
    RaceHeader.TeamScoreTotalAverageCombo = QStringLiteral("Total Points  (see below)");
    NotifyRaceHeaderChanged();
    QVERIFY(Box()->PointsSystemButton->isEnabled());

    DialogScript script;
    // The queue has to match the clicks in the window: the refused 0 uses two entries (the input
    // and the message), the 5 uses one, and the save, the load and the refused file use two each,
    // nine in all.
    script.AnswerText(QStringLiteral("0"));
    script.Answer(mrOk, QStringLiteral("Must be a number greater than 0"));
    script.AnswerText(QStringLiteral(" 5 "));
    script.AnswerFile(file);
    script.Answer(mrOk, QStringLiteral("Points System Saved as:"));
    script.AnswerFile(file);
    script.Answer(mrOk, QStringLiteral("Loaded"));
    script.AnswerFile(other);
    script.Answer(mrOk, QStringLiteral("File does not contain Points System data"));
    ModalScript modal;
    // Row 0 is first place, so row = place - 1; column 0 holds the place name and column 1 the
    // points.
    modal.Then<TPointsSystemForm>([](TPointsSystemForm& form) {
        QTableWidget* grid = form.TeamPointsGrid;
        QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("1st"));
        QCOMPARE(grid->item(1, 1)->text(), QStringLiteral("952"));
        form.SetFromAValueButton->click(); // 0: refused
        QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("1000"));
        // The typed " 5 " is accepted despite its spaces. The points then fall by one per place,
        // 5, 4, 3, 2, 1, so sixth place (row 5) is the first with 0.
        form.SetFromAValueButton->click(); // 5
        QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("5"));
        QCOMPARE(grid->item(5, 1)->text(), QStringLiteral("0"));
        form.SpeedButton1->click();
        // Zeroing between save and load proves that the 5 seen afterwards was read from the file.
        form.ZeroButton->click();
        QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("0"));
        form.SpeedButton3->click();
        QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("5"));
        // A file of another kind leaves the table as it was.
        form.SpeedButton3->click();
        QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("5"));
        // An edit goes into the table; leaving the grid makes a text that is no number "0".
        grid->item(2, 1)->setText(QStringLiteral("abc"));
        // Row 2 is place 3. The raw text is in the table at once, and is corrected only later,
        // which the check after the window has closed looks at.
        QCOMPARE(PointsText(3), QStringLiteral("abc"));
        form.OKButton->click();
    });
    Box()->PointsSystemButton->click();
    QCOMPARE(modal.Pending(), 0);
    QCOMPARE(script.Pending(), 0);
    QCOMPARE(PointsText(3), QStringLiteral("0"));
    QVERIFY(QFile::exists(file));
}

void TestTeamScoringGui::redozuWindow() {
    RaceHeader.TeamScoringCheckBox = true;
    RaceHeader.TeamScoringMethodCombo = TeamScoringMethodItems().at(TeamREDOZU);
    NotifyRaceHeaderChanged();
    QPushButton* button = Box()->REDOZUPointsButton;
    QVERIFY(button->isVisibleTo(Box()));
    ModalScript modal;
    modal.Then<TREDOZUPointsForm>([](TREDOZUPointsForm& form) {
        QTableWidget* grid = form.PointsGrid;
        // The window opens on a cell that has points, row 6 and column 15.
        QCOMPARE(grid->currentRow(), 6);
        QCOMPARE(grid->currentColumn(), 15);
        QCOMPARE(grid->item(6, 15)->text(), QStringLiteral("4"));
        QCOMPARE(grid->item(0, 50)->text(), QStringLiteral("50"));
        // QTableWidget gives null for a cell that was never filled, so this combination has no
        // entry at all.
        QVERIFY(!grid->item(6, 5));
        // Moving the current cell by code does not emit cellClicked, so both steps together
        // imitate a mouse click. The window has to take the current row back to 6.
        grid->setCurrentCell(1, 1);
        emit grid->cellClicked(1, 1);
        QCOMPARE(grid->currentRow(), 6);
        form.done(mrOk);
    });
    button->click();
    QCOMPARE(modal.Pending(), 0);
}

// Creates the QApplication that widgets need and runs the slots. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestTeamScoringGui)
#include "tstgui_teamscoring.moc"
