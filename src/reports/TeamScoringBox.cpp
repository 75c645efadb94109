/*
 * Shows the team-scoring options of the race header in a widget and writes the user's changes back
 * to RaceHeader. The constructor builds the controls and one explanation panel for each method
 * from 1 to 10, then connects them; each option's handler stores the new value in the header first
 * and, where other controls or data depend on it, runs a follow-up step afterwards. In the other
 * direction, HeaderToControls copies the header into the controls at construction and on three
 * race events, then has the panels and the enabled states follow. The refreshing flag separates
 * the two directions: while it is set, the option handlers return without touching the header.
 */
#include "reports/TeamScoringBox.h"

#include "platform/DialogParts.h"
#include "platform/Guard.h"
#include "race/HeaderHandlers.h"
#include "race/RaceEvents.h"
#include "race/RaceHeader.h"
#include "reports/TeamScoring.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const char* const Unit = "Main";

// Filling an empty combo selects its first item and emits currentTextChanged. That does no harm
// here because the constructor connects its handlers only after every combo is filled, so the
// header isn't overwritten with first items.
QComboBox* PickCombo(QWidget* parent, const char* name, const QStringList& items) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->addItems(items);
    DiscardTypedKeys(box);
    return box;
}

QLabel* Label(QWidget* parent, const QString& text) {
    return new QLabel(text, parent);
}

// The explanation of each method (index 1..10), from its rules.
const char* const PanelNames[] = {"",
                                  "MITeamPanel",
                                  "MNTeamPanel",
                                  "ORTeamPanel",
                                  "USCSATeamPanel",
                                  "REDOZUTeamPanel",
                                  "NHTeamPanel",
                                  "COTeamPanel",
                                  "NYSec2TeamPanel",
                                  "MNTeamPanel2",
                                  "USSATeamPanel"};
// Indexed by TeamMethod like PanelNames, so the two arrays must keep the same order and length:
// index 4 is TeamUSCSA in both. Entry 0 is a placeholder because method 0 uses the generic panel,
// and TeamMaine (11) has no entry for the same reason. The texts are read as Latin-1.
const char* const PanelTexts[] = {
    "",
    "Within each class, every finisher scores the place points of his or her place (1st 1 point, 2nd 2 points, "
    "a tie shares the places). DQ/DNS or DNF are given 1+ number of entrants. A team's score is the total of its "
    "best 4; low score wins. The fifth place finisher's score is used to break a tie.",
    "Within each class, the winner scores as many points as there are entrants, the next one point less, and so "
    "on (a tie shares the points); no result scores 0. A team's score is the total of its best 4; high score wins. "
    "5th and then 6th place finisher's scores used to break a tie.",
    "The team's total time is the sum of the best three times of run 1 and the best three times of run 2; low "
    "total wins. A team must have 3 times in each run to receive a team total.",
    "The three fastest class 'A' times of a team make up its total time. A dummy time is 110% of the slowest "
    "time used, and stands in for each time a team is missing.",
    "Each competitor scores points by place in class and the number of starters in the class (see the points "
    "distribution). The team's score is the total of all its members' points; high score wins.",
    "The fastest 4 members of each team score 100, 99, 98 ... points by their place among those scorers (a tie "
    "shares the points). The team's score is the total of its best 4 scores.",
    "The fastest 3 members of each team score 60, 59, 58 ... points by their place among those scorers (a tie "
    "shares the points). The team's score is the total of its best 3 scores.",
    "Within each class, every finisher scores the place points of his or her place; DQ/DNS or DNF are given 1+ "
    "number of entrants. A team's score is the total of its best 3; low score wins, the fourth breaks a tie.",
    "Dual-meet scores of every pair of teams in Varsity and JV, girls and boys: the first ten of the two teams "
    "score 10, 9, 8 ... points. Printed with \"MN Team Results\".",
    "Teams are scored by their best 3, 4 or 5 members, by places (participation-based) or by points 30, 29, 28 "
    "... (performance-based); the options are chosen when the team results are printed.",
};
} // namespace

// The order matters: controls and panels first, then the connections, which need the widgets to
// exist, and last HeaderToControls, which touches nearly all of them. The widgets are children of
// this box or of one of its panels, so Qt deletes them along with it.
TTeamScoringBox::TTeamScoringBox(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TeamScoringBoxContent"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    TeamScoringCheckBox = new QCheckBox(QStringLiteral("This race includes Team Scoring"), this);
    TeamScoringCheckBox->setObjectName(QStringLiteral("TeamScoringCheckBox"));
    layout->addWidget(TeamScoringCheckBox);
    auto* methodRow = new QHBoxLayout;
    MethodLabel = Label(this, QStringLiteral("using"));
    // The position of an item in this list is the number TeamMethod gives the method, so
    // reordering the items would change which panel and which rules a choice stands for.
    TeamScoringMethodCombo = PickCombo(this, "TeamScoringMethodCombo", TeamScoringMethodItems());
    methodRow->addWidget(MethodLabel);
    methodRow->addWidget(TeamScoringMethodCombo, 1);
    layout->addLayout(methodRow);

    GenericTeamPanel = new QWidget(this);
    GenericTeamPanel->setObjectName(QStringLiteral("GenericTeamPanel"));
    auto* grid = new QGridLayout(GenericTeamPanel);
    grid->setContentsMargins(0, 0, 0, 0);
    TeamScoreTotalAverageCombo =
        PickCombo(GenericTeamPanel, "TeamScoreTotalAverageCombo", TeamScoreTotalAverageItems());
    TeamScoreNumCompsCombo = PickCombo(GenericTeamPanel, "TeamScoreNumCompsCombo", TeamScoreNumCompsItems());
    TeamScoreIncludeCheckBox = new QCheckBox(QStringLiteral("Including at least"), GenericTeamPanel);
    TeamScoreIncludeCheckBox->setObjectName(QStringLiteral("TeamScoreIncludeCheckBox"));
    // Both "at least" rules offer the same items; this combo belongs to the first rule,
    // TeamScoreAtLeastComps2Combo to the second.
    TeamScoreAtLeastCompsCombo =
        PickCombo(GenericTeamPanel, "TeamScoreAtLeastCompsCombo", TeamScoreAtLeastCompsItems());
    TeamScoreClassOptionCombo = PickCombo(GenericTeamPanel, "TeamScoreClassOptionCombo", TeamScoreClassOptionItems());
    TeamScoreMatchEdit = new QLineEdit(GenericTeamPanel);
    TeamScoreMatchEdit->setObjectName(QStringLiteral("TeamScoreMatchEdit"));
    TeamScoreInclude2CheckBox = new QCheckBox(QStringLiteral("and at least"), GenericTeamPanel);
    TeamScoreInclude2CheckBox->setObjectName(QStringLiteral("TeamScoreInclude2CheckBox"));
    TeamScoreAtLeastComps2Combo =
        PickCombo(GenericTeamPanel, "TeamScoreAtLeastComps2Combo", TeamScoreAtLeastCompsItems());
    TeamScoreClassOption2Combo = PickCombo(GenericTeamPanel, "TeamScoreClassOption2Combo", TeamScoreClassOptionItems());
    TeamScoreMatch2Edit = new QLineEdit(GenericTeamPanel);
    TeamScoreMatch2Edit->setObjectName(QStringLiteral("TeamScoreMatch2Edit"));
    PointsSystemButton =
        NamedButton(GenericTeamPanel, QStringLiteral("PointsSystemButton"), QStringLiteral("Points System"));
    // Only a starting state: ApplyEnabled sets it from the header before the constructor ends.
    PointsSystemButton->setEnabled(false);
    // The labels are kept in three groups, matching the three conditions in ApplyEnabled, so that
    // each text is greyed together with the controls it describes. The grid below picks them by
    // index, so their order within a group fixes their place in the sentence.
    GeneralLabels = {Label(GenericTeamPanel, QStringLiteral("A Team Score is the ")),
                     Label(GenericTeamPanel, QStringLiteral("of the best")),
                     Label(GenericTeamPanel, QStringLiteral("competitors"))};
    Rule1Labels = {Label(GenericTeamPanel, QStringLiteral("competitor(s) whose")),
                   Label(GenericTeamPanel, QStringLiteral("Class"))};
    Rule2Labels = {Label(GenericTeamPanel, QStringLiteral("competitor(s) whose")),
                   Label(GenericTeamPanel, QStringLiteral("Class"))};
    grid->addWidget(GeneralLabels[0], 0, 0);
    grid->addWidget(TeamScoreTotalAverageCombo, 0, 1, 1, 2);
    grid->addWidget(GeneralLabels[1], 1, 0);
    grid->addWidget(TeamScoreNumCompsCombo, 1, 1);
    grid->addWidget(GeneralLabels[2], 1, 2);
    grid->addWidget(TeamScoreIncludeCheckBox, 2, 0);
    grid->addWidget(TeamScoreAtLeastCompsCombo, 2, 1);
    grid->addWidget(Rule1Labels[0], 2, 2);
    grid->addWidget(Rule1Labels[1], 3, 0);
    grid->addWidget(TeamScoreClassOptionCombo, 3, 1);
    grid->addWidget(TeamScoreMatchEdit, 3, 2);
    grid->addWidget(TeamScoreInclude2CheckBox, 4, 0);
    grid->addWidget(TeamScoreAtLeastComps2Combo, 4, 1);
    grid->addWidget(Rule2Labels[0], 4, 2);
    grid->addWidget(Rule2Labels[1], 5, 0);
    grid->addWidget(TeamScoreClassOption2Combo, 5, 1);
    grid->addWidget(TeamScoreMatch2Edit, 5, 2);
    grid->addWidget(PointsSystemButton, 6, 0, 1, 3);
    layout->addWidget(GenericTeamPanel);

    // The generic panel must go in first: it takes index 0, so that each panel appended by the
    // loop lands at the index equal to its method number, which ShowPanels relies on.
    MethodPanels << GenericTeamPanel;
    // Stops at TeamUSSA (10), the last method with a text of its own. A further method with an
    // explanation needs this bound raised and an entry in both arrays.
    for (int m = 1; m <= 10; ++m) {
        auto* panel = new QWidget(this);
        panel->setObjectName(QString::fromLatin1(PanelNames[m]));
        auto* inner = new QVBoxLayout(panel);
        inner->setContentsMargins(0, 0, 0, 0);
        auto* text = new QLabel(QString::fromLatin1(PanelTexts[m]), panel);
        // Without wrapping, each explanation would be laid out as one long line and would force
        // the box to that width.
        text->setWordWrap(true);
        inner->addWidget(text);
        // Runs for exactly one pass, m == 5, and creates the button that the clicked connection
        // further down needs.
        if (m == TeamREDOZU) {
            REDOZUPointsButton = NamedButton(panel, QStringLiteral("REDOZUPointsButton"),
                                             QStringLiteral("View Points Distribution"), inner);
        }
        // An explicit hide keeps the panel hidden when the box itself is shown; ShowPanels later
        // reveals the one for the chosen method.
        panel->hide();
        layout->addWidget(panel);
        MethodPanels << panel;
    }

    // Wraps a body in a callable without running it, which is why each use ends in an extra pair
    // of parentheses.
    auto guarded = [](auto body) { return [body] { Guarded(Unit, __LINE__, body); }; };
    // The header is written before the follow-up call because TeamScoringCheckBoxClick ends up in
    // ApplyEnabled, which reads the header and not the check box. The other handlers keep the same
    // order.
    connect(TeamScoringCheckBox, &QCheckBox::toggled, this, [this, guarded](bool on) {
        if (refreshing)
            return;
        RaceHeader.TeamScoringCheckBox = on;
        guarded([this] { TeamScoringCheckBoxClick(); })();
    });
    // The two rule check boxes share the main check box's follow-up, since a change to any of the
    // three can alter which rule controls are enabled.
    connect(TeamScoreIncludeCheckBox, &QCheckBox::toggled, this, [this, guarded](bool on) {
        if (refreshing)
            return;
        RaceHeader.TeamScoreIncludeCheckBox = on;
        guarded([this] { TeamScoringCheckBoxClick(); })();
    });
    connect(TeamScoreInclude2CheckBox, &QCheckBox::toggled, this, [this, guarded](bool on) {
        if (refreshing)
            return;
        RaceHeader.TeamScoreInclude2CheckBox = on;
        guarded([this] { TeamScoringCheckBoxClick(); })();
    });
    connect(TeamScoringMethodCombo, &QComboBox::currentTextChanged, this, [this, guarded](const QString& text) {
        if (refreshing)
            return;
        RaceHeader.TeamScoringMethodCombo = text;
        guarded([this] { TeamScoringMethodComboChange(); })();
    });
    connect(TeamScoreTotalAverageCombo, &QComboBox::currentTextChanged, this, [this, guarded](const QString& text) {
        if (refreshing)
            return;
        RaceHeader.TeamScoreTotalAverageCombo = text;
        guarded([this] { TeamScoreTotalAverageComboChange(); })();
    });
    // For options that are only stored: ApplyEnabled and ShowPanels read none of these fields, so
    // no follow-up call is needed. The member pointer selects the header field, and the inner
    // lambda copies it because it outlives this constructor.
    auto combo = [this](QComboBox* box, QString RaceHeaderType::*field) {
        connect(box, &QComboBox::currentTextChanged, this, [this, field](const QString& text) {
            if (!refreshing)
                RaceHeader.*field = text;
        });
    };
    combo(TeamScoreNumCompsCombo, &RaceHeaderType::TeamScoreNumCompsCombo);
    combo(TeamScoreAtLeastCompsCombo, &RaceHeaderType::TeamScoreAtLeastCompsCombo);
    combo(TeamScoreClassOptionCombo, &RaceHeaderType::TeamScoreClassOptionCombo);
    combo(TeamScoreAtLeastComps2Combo, &RaceHeaderType::TeamScoreAtLeastComps2Combo);
    combo(TeamScoreClassOption2Combo, &RaceHeaderType::TeamScoreClassOption2Combo);
    // textChanged is also emitted when the program sets the text, so the refreshing test is needed
    // here just as for the combos.
    auto edit = [this](QLineEdit* box, QString RaceHeaderType::*field) {
        connect(box, &QLineEdit::textChanged, this, [this, field](const QString& text) {
            if (!refreshing)
                RaceHeader.*field = text;
        });
    };
    edit(TeamScoreMatchEdit, &RaceHeaderType::TeamScoreMatchEdit);
    edit(TeamScoreMatch2Edit, &RaceHeaderType::TeamScoreMatch2Edit);
    // The handler is tested first, so a click does nothing while none has been set. The REDOZU
    // button works the same way.
    connect(PointsSystemButton, &QPushButton::clicked, this, [this, guarded] {
        guarded([this] {
            if (PointsSystemButtonClick)
                PointsSystemButtonClick();
        })();
    });
    connect(REDOZUPointsButton, &QPushButton::clicked, this, [this, guarded] {
        guarded([this] {
            if (REDOZUPointsButtonClick)
                REDOZUPointsButtonClick();
        })();
    });

    // Each of the three events refreshes the whole box instead of single controls. Passing this as
    // the context ends the connections when the box is destroyed.
    RaceEvents& events = Events();
    connect(&events, &RaceEvents::HeaderChanged, this, [this] { HeaderToControls(); });
    connect(&events, &RaceEvents::TeamScoringMethodChanged, this, [this] { HeaderToControls(); });
    connect(&events, &RaceEvents::USCSAEventChanged, this, [this] { HeaderToControls(); });
    HeaderToControls();
}

// Copies the header into the controls, then updates visibility and enabled states. It can run as a
// result of the box's own change, for instance after a new method is picked; the handlers it sets
// off see refreshing and return, which stops the loop.
void TTeamScoringBox::HeaderToControls() {
    const RaceHeaderType& h = RaceHeader;
    // Has to come before the first setChecked, since setting a control emits the same signals as a
    // user's change.
    BusyGuard busy(refreshing);
    TeamScoringCheckBox->setChecked(h.TeamScoringCheckBox);
    // A text that isn't among the items gives index -1 and leaves the combo's selection as it is;
    // the header keeps its text either way.
    auto pick = [](QComboBox* box, const QString& text) {
        const int index = box->findText(text);
        if (index >= 0)
            box->setCurrentIndex(index);
    };
    pick(TeamScoringMethodCombo, h.TeamScoringMethodCombo);
    pick(TeamScoreTotalAverageCombo, h.TeamScoreTotalAverageCombo);
    pick(TeamScoreNumCompsCombo, h.TeamScoreNumCompsCombo);
    TeamScoreIncludeCheckBox->setChecked(h.TeamScoreIncludeCheckBox);
    pick(TeamScoreAtLeastCompsCombo, h.TeamScoreAtLeastCompsCombo);
    pick(TeamScoreClassOptionCombo, h.TeamScoreClassOptionCombo);
    // setText moves the cursor to the end and clears the undo history, so an unchanged text is
    // left alone. Otherwise a refresh would disturb someone typing in the field.
    if (TeamScoreMatchEdit->text() != h.TeamScoreMatchEdit)
        TeamScoreMatchEdit->setText(h.TeamScoreMatchEdit);
    TeamScoreInclude2CheckBox->setChecked(h.TeamScoreInclude2CheckBox);
    pick(TeamScoreAtLeastComps2Combo, h.TeamScoreAtLeastComps2Combo);
    pick(TeamScoreClassOption2Combo, h.TeamScoreClassOption2Combo);
    if (TeamScoreMatch2Edit->text() != h.TeamScoreMatch2Edit)
        TeamScoreMatch2Edit->setText(h.TeamScoreMatch2Edit);
    ShowPanels();
    ApplyEnabled();
}

// At most one panel is visible. Method 4 shows only the panel at index 4; method 11 matches no
// index in the loop, so the loop hides them all and the generic panel appears; -1, an unknown
// method text, hides everything.
void TTeamScoringBox::ShowPanels() {
    const int method = TeamScoringMethod();
    for (int m = 1; m < MethodPanels.size(); ++m)
        MethodPanels[m]->setVisible(m == method);
    GenericTeamPanel->setVisible(method == TeamUserDefined || method == TeamMaine);
}

// Enabling cascades: team scoring, then the first rule, then the second. With team scoring on, the
// first rule unticked and the second still ticked in the header, rule1 is false and so is rule2.
// The second rule's controls are then greyed, but its tick is kept for when the first rule
// returns. The main check box is left out, so scoring can be turned on again.
void TTeamScoringBox::ApplyEnabled() {
    const RaceHeaderType& h = RaceHeader;
    const bool on = h.TeamScoringCheckBox;
    for (QWidget* w : std::initializer_list<QWidget*>{TeamScoreTotalAverageCombo, TeamScoreNumCompsCombo,
                                                      TeamScoreIncludeCheckBox, MethodLabel, TeamScoringMethodCombo})
        w->setEnabled(on);
    for (QLabel* l : GeneralLabels)
        l->setEnabled(on);
    // TeamScoreInclude2CheckBox belongs to this group and not to the second, as otherwise it could
    // never be ticked once it was off.
    const bool rule1 = on && h.TeamScoreIncludeCheckBox;
    for (QWidget* w : std::initializer_list<QWidget*>{TeamScoreAtLeastCompsCombo, TeamScoreClassOptionCombo,
                                                      TeamScoreMatchEdit, TeamScoreInclude2CheckBox})
        w->setEnabled(rule1);
    for (QLabel* l : Rule1Labels)
        l->setEnabled(rule1);
    const bool rule2 = rule1 && h.TeamScoreInclude2CheckBox;
    for (QWidget* w :
         std::initializer_list<QWidget*>{TeamScoreAtLeastComps2Combo, TeamScoreClassOption2Combo, TeamScoreMatch2Edit})
        w->setEnabled(rule2);
    for (QLabel* l : Rule2Labels)
        l->setEnabled(rule2);
    // Depends on the text of the total/average choice, compared with case: it must contain
    // "Point". TeamScoreTotalAverageComboChange therefore calls ApplyEnabled too.
    PointsSystemButton->setEnabled(on && h.TeamScoreTotalAverageCombo.contains(QLatin1String("Point")));
    // Starts at 1 because the generic panel's controls have been set one by one above. Disabling a
    // method panel also disables its children, including the REDOZU points button.
    for (int m = 1; m < MethodPanels.size(); ++m)
        MethodPanels[m]->setEnabled(on);
}

// Reached from the method combo once the new text is in the header. It doesn't switch the panels
// itself; that happens when HeaderToControls runs.
void TTeamScoringBox::TeamScoringMethodComboChange() {
    TeamScoringMethodChanged(HandlerMode::Interactive);
    // Michigan and Minnesota switch the ranking, Maine HS the general options: the whole header page follows.
    NotifyRaceHeaderChanged();
}

void TTeamScoringBox::TeamScoringCheckBoxClick() {
    // Read before TeamScoringCheckBoxChanged, which may change the ranking; the comparison below
    // needs the old value. The full header refresh is sent only when the two differ, while
    // ApplyEnabled is enough for an ordinary click.
    const int ranking = RaceHeader.RankByClassRadio;
    TeamScoringCheckBoxChanged();
    ApplyEnabled();
    // A USCSA race goes back to overall ranking: the header page shows it.
    if (RaceHeader.RankByClassRadio != ranking)
        NotifyRaceHeaderChanged();
}

// ApplyEnabled is needed here because the new text decides whether the Points System button can be
// used.
void TTeamScoringBox::TeamScoreTotalAverageComboChange() {
    TeamScoreTotalAverageChanged();
    ApplyEnabled();
}
