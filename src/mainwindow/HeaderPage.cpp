// The "Race Header & Options" page of the main window: its controls write every change straight into the
// RaceHeader model and are refreshed from it; what the change means for the rest of the window is the frame's.

#include "mainwindow/HeaderPage.h"

#include "mainwindow/FocusHooks.h"
#include "mainwindow/RadioGroup.h"
#include "mainwindow/ZipCodes.h"
#include "platform/DialogParts.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "race/GeneralLib.h"
#include "race/HeaderHandlers.h"
#include "race/Lib.h"
#include "race/RaceHeader.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Handed to Guarded together with __LINE__ by the swap button and the USCSA box, so each guarded
// call carries the unit and the line it was made from.
const char* const UnitName = "Main";

// Swallows every key, so a pick list can only be changed with the mouse. Tab and Shift+Tab still move the
// focus on, as they never reach such a box's own key handling.
class KeyBlocker : public QObject {
public:
    using QObject::QObject;

protected:
    // A true result ends the event here, so the box never sees the key. With Key_Down the test
    // yields true and the selection stays as it is; with Key_Tab it yields false and the event
    // goes on to the box. Mouse and wheel events take the last line and pass.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease ||
            event->type() == QEvent::ShortcutOverride) {
            // The cast holds because the three event types tested above are all delivered as
            // QKeyEvent. A type added to that test must be one too.
            const int key = static_cast<QKeyEvent*>(event)->key();
            return key != Qt::Key_Tab && key != Qt::Key_Backtab;
        }
        return QObject::eventFilter(watched, event);
    }
};

// Makes the small "?" button that stands beside an option. Auto raise keeps it flat until the
// mouse is over it. The caller gives it its object name, its place in a layout and its click
// handler.
QToolButton* HelpButton(QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(QStringLiteral("?"));
    button->setAutoRaise(true);
    return button;
}

// USA and Canada come first, and the rest follow in alphabetical order below a row of dashes,
// which is an ordinary item and not a Qt separator. The header keeps the country as text, not as
// an index, so items may be added or moved without changing what a stored race means.
QStringList RTCountryItems() {
    return {"USA",    "Canada",      "------",   "Argentina", "Australia", "Austria",   "Belgium",      "Bolivia",
            "Brazil", "Chile",       "China",    "Columbia",  "Denmark",   "Egypt",     "England",      "Finland",
            "France", "Germany",     "Greece",   "Holland",   "India",     "Ireland",   "Italy",        "Japan",
            "Mexico", "New Zealand", "Norway",   "Peru",      "Poland",    "Scotland",  "South Africa", "Spain",
            "Sweden", "Switzerland", "Thailand", "Turkey",    "Uruguay",   "Venezuela", "Wales"};
}

// Only a changed text is written, so a refresh never moves the caret of a box being typed into.
void SetText(QLineEdit* edit, const QString& text) {
    if (edit->text() != text)
        edit->setText(text);
}

// The same test for the labels, so that a refresh with nothing new leaves them untouched.
void SetText(QLabel* label, const QString& text) {
    if (label->text() != text)
        label->setText(text);
}

// Both boxes refreshed through this are editable, where setCurrentText writes into the edit line,
// so a text that is not in the list is shown as well. As with the edits, an unchanged text is not
// put in again, which would move the caret. The length limit of the line is left as it is.
void SetComboText(QComboBox* combo, const QString& text) {
    if (combo->currentText() != text)
        combo->setCurrentText(text);
}

} // namespace

// Builds the whole page in code: a scroll area with two columns, then the button handlers, and
// ConnectControls at the very end. Widgets are mostly created with the page as parent and get
// their final parent when a layout takes them. The values shown come later from HeaderToControls,
// and what is visible for a race type from ApplyHeaderView.
THeaderPage::THeaderPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("HeaderPage"));
    auto* outer = new QVBoxLayout(this);
    auto* scroll = new QScrollArea(this);
    // Lets the page grow with the window. Scroll bars appear only once the window is smaller than
    // the page's minimum size.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    // Made without a parent because setWidget on the next line hands it to the scroll area, which
    // then owns and deletes it.
    auto* page = new QWidget;
    scroll->setWidget(page);
    auto* columns = new QHBoxLayout(page);

    // Left column: file, race identity and header lines, race type and its options.
    auto* left = new QVBoxLayout;
    // The stretch factors 3 and 2 share the width between the columns: of 1000 free pixels the
    // left one gets about 600 and the right one about 400, as far as the minimum sizes allow.
    columns->addLayout(left, 3);
    auto* form = new QFormLayout;
    left->addLayout(form);
    FileNameLabel = new QLabel(page);
    FileNameLabel->setObjectName(QStringLiteral("FileNameLabel"));
    // The name can be marked and copied with the mouse but not edited. It changes only through
    // HeaderToControls and SetFileNameLabel.
    FileNameLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(QStringLiteral("File Name"), FileNameLabel);
    RTCountryCombo = new QComboBox(page);
    RTCountryCombo->setObjectName(QStringLiteral("RTCountryCombo"));
    RTCountryCombo->setEditable(true);
    RTCountryCombo->addItems(RTCountryItems());
    RTCountryCombo->lineEdit()->setMaxLength(15);
    // Adding items to an empty combo box selects the first one, so without this a new page would
    // show "USA" before any header was loaded. The state box below is cleared for the same reason.
    RTCountryCombo->setCurrentIndex(-1);
    form->addRow(QStringLiteral("Country*"), RTCountryCombo);
    RTStateCombo = new QComboBox(page);
    RTStateCombo->setObjectName(QStringLiteral("RTStateCombo"));
    RTStateCombo->setEditable(true);
    // Only the names go into the list. The abbreviation in each pair is not needed here.
    for (const auto& [name, abbreviation] : StateTable())
        RTStateCombo->addItem(name);
    RTStateCombo->lineEdit()->setMaxLength(30);
    RTStateCombo->setCurrentIndex(-1);
    form->addRow(QStringLiteral("State/Province*"), RTStateCombo);
    BVResortEdit = new QLineEdit(page);
    BVResortEdit->setObjectName(QStringLiteral("BVResortEdit"));
    BVResortEdit->setMaxLength(60);
    form->addRow(QStringLiteral("Ski Area Name*"), BVResortEdit);
    RaceDatePicker = new QDateEdit(page);
    RaceDatePicker->setObjectName(QStringLiteral("RaceDatePicker"));
    RaceDatePicker->setCalendarPopup(true);
    RaceDatePicker->setDisplayFormat(QStringLiteral("M/d/yyyy"));
    form->addRow(QStringLiteral("Race Date*"), RaceDatePicker);
    StartTimePicker = new QTimeEdit(page);
    StartTimePicker->setObjectName(QStringLiteral("StartTimePicker"));
    // Seconds are shown because the header's start time is kept to the second: 34200 seconds after
    // midnight appears as 9:30:00 AM.
    StartTimePicker->setDisplayFormat(QStringLiteral("h:mm:ss AP"));
    form->addRow(QStringLiteral("Start Time*"), StartTimePicker);
    // The three header lines differ only in their object names, so one lambda makes them, each
    // limited to 80 characters.
    auto headerLine = [page](const char* name) {
        auto* edit = new QLineEdit(page);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setMaxLength(80);
        return edit;
    };
    HeaderLine1 = headerLine("HeaderLine1");
    HeaderLine2 = headerLine("HeaderLine2");
    HeaderLine3 = headerLine("HeaderLine3");
    form->addRow(QStringLiteral("Race Name*"), HeaderLine1);
    form->addRow(QStringLiteral("Header Line 2"), HeaderLine2);
    form->addRow(QStringLiteral("3"), HeaderLine3);
    left->addWidget(new QLabel(QStringLiteral("* used for Brisvane"), page));

    auto* typeRow = new QHBoxLayout;
    left->addLayout(typeRow);
    RaceTypeRadio = new TRadioGroup(QStringLiteral("Race Type"), RaceTypeItems(), page);
    RaceTypeRadio->setObjectName(QStringLiteral("RaceTypeRadio"));
    typeRow->addWidget(RaceTypeRadio, 0, Qt::AlignTop);
    // The options groups of the race types, and right below the one shown the labels that go with it.
    auto* optionsPanel = new QWidget(page);
    auto* optionsColumn = new QVBoxLayout(optionsPanel);
    // No margins and no spacing, so that the labels inserted by ApplyHeaderView sit directly
    // against the group they belong to.
    optionsColumn->setContentsMargins(0, 0, 0, 0);
    optionsColumn->setSpacing(0);
    typeRow->addWidget(optionsPanel, 1);
    SingleCourseOptionsRadio = new TRadioGroup(QStringLiteral("Final Result is "), SingleCourseOptionsItems(), page);
    SingleCourseOptionsRadio->setObjectName(QStringLiteral("SingleCourseOptionsRadio"));
    DualCourseOptionsRadio = new TRadioGroup(QStringLiteral("Final Result is "), DualCourseOptionsItems(), page);
    DualCourseOptionsRadio->setObjectName(QStringLiteral("DualCourseOptionsRadio"));
    XCCourseOptionsRadio = new TRadioGroup(QStringLiteral("Final Result is "), XCCourseOptionsItems(), page);
    XCCourseOptionsRadio->setObjectName(QStringLiteral("XCCourseOptionsRadio"));
    // Starts hidden; from then on ApplyHeaderView decides which of the three groups shows.
    XCCourseOptionsRadio->hide();
    // Adding the groups to this column also moves them from the page to optionsPanel.
    // ApplyHeaderView depends on that: it finds the column again through the group's parent widget
    // and that widget's layout.
    optionsColumn->addWidget(SingleCourseOptionsRadio);
    optionsColumn->addWidget(DualCourseOptionsRadio);
    optionsColumn->addWidget(XCCourseOptionsRadio);
    // The "#" target only makes the text a link. A QLabel does not open links itself unless told
    // to; it emits linkActivated on a click.
    BVDisplayLabel1 = new QLabel(QStringLiteral("<a href=\"#\">Click here</a>"), page);
    BVDisplayLabel1->setObjectName(QStringLiteral("BVDisplayLabel1"));
    BVDisplayLabel2 =
        new QLabel(QStringLiteral("to see what is displayed on Brisvane for each \"Final Result\" option"), page);
    BVDisplayLabel2->setObjectName(QStringLiteral("BVDisplayLabel2"));
    // Holds both labels so they can be moved as one widget. Adding them to bvRow makes this their
    // parent, and ApplyHeaderView gets hold of it as BVDisplayLabel1's parentWidget().
    auto* bvLabels = new QWidget(optionsPanel);
    bvLabels->setObjectName(QStringLiteral("BVDisplayLabels"));
    auto* bvRow = new QHBoxLayout(bvLabels);
    bvRow->setContentsMargins(0, 0, 0, 0);
    bvRow->addWidget(BVDisplayLabel1);
    bvRow->addWidget(BVDisplayLabel2, 1);
    optionsColumn->addWidget(bvLabels);
    optionsColumn->addStretch(1);

    auto* rankRow = new QHBoxLayout;
    left->addLayout(rankRow);
    // Has no title yet, because its caption depends on the race and is set by ApplyHeaderView.
    RanksByRunRadio = new TRadioGroup(QString(), RanksByRunItems(), page);
    RanksByRunRadio->setObjectName(QStringLiteral("RanksByRunRadio"));
    RankByClassRadio = new TRadioGroup(QString(), RankByClassItems(), page);
    RankByClassRadio->setObjectName(QStringLiteral("RankByClassRadio"));
    NameFormatRadio = new TRadioGroup(QStringLiteral("Names Displayed As:"), NameFormatItems(), page);
    NameFormatRadio->setObjectName(QStringLiteral("NameFormatRadio"));
    rankRow->addWidget(RanksByRunRadio);
    auto* rankByClass = new QVBoxLayout;
    rankByClass->addWidget(RankByClassRadio);
    auto* note = new QLabel(QStringLiteral("Note:\nRanks are always within Gender and Distance if used!"), page);
    note->setWordWrap(true);
    rankByClass->addWidget(note);
    rankRow->addLayout(rankByClass);
    rankRow->addWidget(NameFormatRadio, 0, Qt::AlignTop);

    CourseDescriptionsBox = new QGroupBox(QStringLiteral("Course Descriptions"), page);
    CourseDescriptionsBox->setObjectName(QStringLiteral("CourseDescriptionsBox"));
    auto* courses = new QGridLayout(CourseDescriptionsBox);
    Course1Label = new QLabel(QStringLiteral("Left Course"), CourseDescriptionsBox);
    Course1Label->setObjectName(QStringLiteral("Course1Label"));
    Course1Edit = new QLineEdit(CourseDescriptionsBox);
    Course1Edit->setObjectName(QStringLiteral("Course1Edit"));
    Course2Label = new QLabel(QStringLiteral("Right Course"), CourseDescriptionsBox);
    Course2Label->setObjectName(QStringLiteral("Course2Label"));
    Course2Edit = new QLineEdit(CourseDescriptionsBox);
    Course2Edit->setObjectName(QStringLiteral("Course2Edit"));
    SwapCourseColorsButton =
        NamedButton(CourseDescriptionsBox, QStringLiteral("SwapCourseColorsButton"), QStringLiteral("Swap"));
    courses->addWidget(Course1Label, 0, 0);
    courses->addWidget(Course1Edit, 0, 1);
    courses->addWidget(Course2Label, 1, 0);
    courses->addWidget(Course2Edit, 1, 1);
    // Spans both rows, so the button stands beside the two descriptions it exchanges.
    courses->addWidget(SwapCourseColorsButton, 0, 2, 2, 1);
    left->addWidget(CourseDescriptionsBox);
    left->addStretch(1);

    // Right column: optional fields, options, the collegiate association and team scoring.
    auto* right = new QVBoxLayout;
    columns->addLayout(right, 2);
    OptionalFieldsBox = new QGroupBox(QStringLiteral("Optional Fields used in Competitor Edit:"), page);
    OptionalFieldsBox->setObjectName(QStringLiteral("OptionalFieldsBox"));
    auto* fields = new QGridLayout(OptionalFieldsBox);
    // Reads OptionalFieldsBox when it is called, so the group box must exist before the first
    // check box is made.
    auto box = [this](const char* name, const char* caption) {
        auto* check = new QCheckBox(QString::fromLatin1(caption), OptionalFieldsBox);
        check->setObjectName(QString::fromLatin1(name));
        return check;
    };
    ClassUsed = box("ClassUsed", "Class");
    TeamUsed = box("TeamUsed", "Team");
    AddressUsed = box("AddressUsed", "Address");
    CityUsed = box("CityUsed", "City");
    StateUsed = box("StateUsed", "State");
    ZipUsed = box("ZipUsed", "Zip");
    CountryUsed = box("CountryUsed", "Country");
    EMailUsed = box("EMailUsed", "EMail");
    AgeUsed = box("AgeUsed", "Age");
    GenderUsed = box("GenderUsed", "Gender");
    DistanceUsed = box("DistanceUsed", "Distance");
    BirthdateUsed = box("BirthdateUsed", "Birthdate");
    MemberUsed = box("MemberUsed", "Member#");
    const QList<QCheckBox*> plain = {ClassUsed,    TeamUsed,      AddressUsed, CityUsed, StateUsed,
                                     ZipUsed,      CountryUsed,   EMailUsed,   AgeUsed,  GenderUsed,
                                     DistanceUsed, BirthdateUsed, MemberUsed};
    // Fills two columns of seven rows from top to bottom: item 6 (Country) lands in row 6 of
    // column 0, item 7 (EMail) in row 0 of column 1, and item 12 (Member#) in row 5 of column 1.
    // Columns 2 and 3 are left for the custom fields, so more than 14 plain boxes would run into
    // them.
    for (int i = 0; i < plain.size(); ++i)
        fields->addWidget(plain[i], i % 7, i / 7);
    fields->addWidget(new QLabel(QStringLiteral("description for custom fields"), OptionalFieldsBox), 0, 2, 1, 2);
    // Custom fields count from 1 in their names and in the header's accessors, but from 0 in the
    // arrays, hence n - 1 throughout. Row 0 is taken by the description label, so field n sits in
    // row n.
    for (int n = 1; n <= 6; ++n) {
        // The strings behind qPrintable live only until the end of this statement. That is long
        // enough, since box copies both into QStrings before it returns.
        CustomUsed[n - 1] =
            box(qPrintable(QStringLiteral("Custom%1Used").arg(n)), qPrintable(QStringLiteral("Custom %1").arg(n)));
        CustomEdit[n - 1] = new QLineEdit(OptionalFieldsBox);
        CustomEdit[n - 1]->setObjectName(QStringLiteral("Custom%1Edit").arg(n));
        CustomEdit[n - 1]->setMaxLength(20);
        fields->addWidget(CustomUsed[n - 1], n, 2);
        fields->addWidget(CustomEdit[n - 1], n, 3);
    }
    right->addWidget(OptionalFieldsBox);

    auto* options = new QGridLayout;
    right->addLayout(options);
    AutoPrintCheckBox = new QCheckBox(QStringLiteral("Automatically print log as each page is full"), page);
    AutoPrintCheckBox->setObjectName(QStringLiteral("AutoPrintCheckBox"));
    AutoAssignBibButton = new QCheckBox(QStringLiteral("Automatically put bibs in start while timing"), page);
    AutoAssignBibButton->setObjectName(QStringLiteral("AutoAssignBibButton"));
    AutoAssignHelpButton = HelpButton(page);
    AutoAssignHelpButton->setObjectName(QStringLiteral("AutoAssignHelpButton"));
    CanoeSlalomCheckBox = new QCheckBox(QStringLiteral("Canoe Slalom"), page);
    CanoeSlalomCheckBox->setObjectName(QStringLiteral("CanoeSlalomCheckBox"));
    CanoeSlalomHelpSpeedButton = HelpButton(page);
    CanoeSlalomHelpSpeedButton->setObjectName(QStringLiteral("CanoeSlalomHelpSpeedButton"));
    RollingDragRaceCheckBox = new QCheckBox(QStringLiteral("Dual \"rolling\" Drag Race"), page);
    RollingDragRaceCheckBox->setObjectName(QStringLiteral("RollingDragRaceCheckBox"));
    RollingDragRaceHelpSpeedButton = HelpButton(page);
    RollingDragRaceHelpSpeedButton->setObjectName(QStringLiteral("RollingDragRaceHelpSpeedButton"));
    IntermediatesComboBox = new QComboBox(page);
    IntermediatesComboBox->setObjectName(QStringLiteral("IntermediatesComboBox"));
    // Unlike the country and state, the choice is kept as an index, so the order of these items is
    // part of what a stored header means.
    IntermediatesComboBox->addItems(IntermediatesComboItems());
    IntermediatesLabel = new QLabel(QStringLiteral("(default value)"), page);
    IntermediatesLabel->setObjectName(QStringLiteral("IntermediatesLabel"));
    IntermediatesHelpButton = HelpButton(page);
    IntermediatesHelpButton->setObjectName(QStringLiteral("IntermediatesHelpButton"));
    options->addWidget(AutoPrintCheckBox, 0, 0, 1, 3);
    options->addWidget(AutoAssignBibButton, 1, 0, 1, 2);
    options->addWidget(AutoAssignHelpButton, 1, 2);
    options->addWidget(CanoeSlalomCheckBox, 2, 0, 1, 2);
    options->addWidget(CanoeSlalomHelpSpeedButton, 2, 2);
    options->addWidget(RollingDragRaceCheckBox, 3, 0, 1, 2);
    options->addWidget(RollingDragRaceHelpSpeedButton, 3, 2);
    options->addWidget(IntermediatesComboBox, 4, 0);
    options->addWidget(IntermediatesLabel, 4, 1);
    options->addWidget(IntermediatesHelpButton, 4, 2);
    // Column 3 is empty and takes all spare width, which keeps the help buttons close to their
    // options.
    options->setColumnStretch(3, 1);

    auto* uscsa = new QGridLayout;
    right->addLayout(uscsa);
    USCSACheckBox = new QCheckBox(QStringLiteral("USCSA Event"), page);
    USCSACheckBox->setObjectName(QStringLiteral("USCSACheckBox"));
    USCSAShowNumCheckBox = new QCheckBox(QStringLiteral("Show USCSA# in the Hometown column"), page);
    USCSAShowNumCheckBox->setObjectName(QStringLiteral("USCSAShowNumCheckBox"));
    USCSALabel1 = new QLabel(QStringLiteral("USCSA Competitor List"), page);
    USCSALabel1->setObjectName(QStringLiteral("USCSALabel1"));
    USCSALabel2 = new QLabel(QStringLiteral("List downloaded :  N/A"), page);
    USCSALabel2->setObjectName(QStringLiteral("USCSALabel2"));
    USCSADownloadButton =
        NamedButton(page, QStringLiteral("USCSADownloadButton"), QStringLiteral("Download USCSA List"));
    USCSAHelpSpeedButton = HelpButton(page);
    USCSAHelpSpeedButton->setObjectName(QStringLiteral("USCSAHelpSpeedButton"));
    USCSADownloadingLabel = new QLabel(QStringLiteral("Downloading..."), page);
    USCSADownloadingLabel->setObjectName(QStringLiteral("USCSADownloadingLabel"));
    // Starts hidden and is not among the USCSA controls that ApplyHeaderView switches, so a
    // refresh of the view neither shows nor hides it.
    USCSADownloadingLabel->hide();
    USCSADownloadHelpButton = HelpButton(page);
    USCSADownloadHelpButton->setObjectName(QStringLiteral("USCSADownloadHelpButton"));
    auto* uscsaBox = new QHBoxLayout;
    uscsaBox->addWidget(USCSACheckBox);
    uscsaBox->addWidget(USCSAHelpSpeedButton);
    uscsa->addLayout(uscsaBox, 0, 0);
    uscsa->addWidget(USCSAShowNumCheckBox, 0, 1, 1, 2);
    uscsa->addWidget(USCSALabel1, 1, 0);
    uscsa->addWidget(USCSALabel2, 1, 1, 1, 2);
    uscsa->addWidget(USCSADownloadButton, 2, 0);
    uscsa->addWidget(USCSADownloadHelpButton, 2, 1);
    uscsa->addWidget(USCSADownloadingLabel, 2, 2);

    TeamScoringBox = new QGroupBox(QStringLiteral("Team Scoring"), page);
    TeamScoringBox->setObjectName(QStringLiteral("TeamScoringBox"));
    // Passing the box installs the layout on it and makes the box its owner, so no pointer is
    // kept. It can be reached through TeamScoringBox->layout().
    new QVBoxLayout(TeamScoringBox);
    right->addWidget(TeamScoringBox);
    right->addStretch(1);
    // "Dak Control": the Daktronics window, served by the displays.
    DakButton1 = NamedButton(page, QStringLiteral("DakButton1"), QStringLiteral("Dak Control"));
    DakButton1->setEnabled(false);
    right->addWidget(DakButton1, 0, Qt::AlignRight);

    // The help handlers need nothing from the page, so the lambdas capture nothing; this compiles
    // only while those handlers are static. Naming the page as context ends the connections with
    // it.
    connect(AutoAssignHelpButton, &QToolButton::clicked, this, [] { AutoAssignHelpButtonClick(); });
    connect(RollingDragRaceHelpSpeedButton, &QToolButton::clicked, this, [] { RollingDragRaceHelpSpeedButtonClick(); });
    connect(CanoeSlalomHelpSpeedButton, &QToolButton::clicked, this, [] { CanoeSlalomHelpSpeedButtonClick(); });
    connect(IntermediatesHelpButton, &QToolButton::clicked, this, [] { IntermediatesHelpButtonClick(); });
    connect(SwapCourseColorsButton, &QPushButton::clicked, this,
            [this] { Guarded(UnitName, __LINE__, [this] { SwapCourseColorsButtonClick(); }); });
    // The default number of intermediates can only be picked from its list.
    ListOnlyByMouse(IntermediatesComboBox);
    // Must stay last. Filling the lists and clearing the boxes above emits change signals, and
    // with the handlers already connected these would write the controls' starting values over
    // RaceHeader.
    ConnectControls();
}

// Ties the controls to RaceHeader. Each helper does two things with a control and a pointer to a
// header field: it puts the pair in a list that HeaderToControls walks to show the model, and it
// connects the change signal that writes the model. One line here therefore serves both
// directions. Call it once only, as a second call would list and connect everything twice.
void THeaderPage::ConnectControls() {
    // Passed as the "after" step, so it runs once the new value is in RaceHeader and listeners to
    // OptionsChanged can read it there.
    auto apply = [this] { emit OptionsChanged(); };
    // Uses textChanged, which fires for typing and for setText alike. The refreshingControls test
    // is therefore what keeps a refresh from being taken for input. An empty "after" means the
    // change is stored and nothing else happens.
    auto text = [this](QLineEdit* edit, QString RaceHeaderType::*field, std::function<void()> after = {}) {
        boundTexts.emplace_back(edit, field);
        connect(edit, &QLineEdit::textChanged, this, [this, field, after](const QString& value) {
            if (refreshingControls)
                return;
            RaceHeader.*field = value;
            if (after)
                after();
        });
    };
    // currentTextChanged covers both a pick from the list and typing in the edit line. There is no
    // "after" step: country and state are stored without a signal to the window.
    auto combo = [this](QComboBox* box, QString RaceHeaderType::*field) {
        boundCombos.emplace_back(box, field);
        connect(box, &QComboBox::currentTextChanged, this, [this, field](const QString& value) {
            if (!refreshingControls)
                RaceHeader.*field = value;
        });
    };
    // Listens to toggled rather than clicked, so a change made by setChecked outside a refresh is
    // stored too.
    auto check = [this](QCheckBox* box, bool RaceHeaderType::*field, std::function<void()> after = {}) {
        boundChecks.emplace_back(box, field);
        connect(box, &QCheckBox::toggled, this, [this, field, after](bool value) {
            if (refreshingControls)
                return;
            RaceHeader.*field = value;
            if (after)
                after();
        });
    };
    // Stores the position of the chosen button, so the order of a group's items is part of the
    // header's meaning, just as with the intermediates list.
    auto radio = [this](TRadioGroup* group, int RaceHeaderType::*field, std::function<void()> after = {}) {
        boundRadios.emplace_back(group, field);
        connect(group, &TRadioGroup::Changed, this, [this, field, after](int index) {
            if (refreshingControls)
                return;
            RaceHeader.*field = index;
            if (after)
                after();
        });
    };

    combo(RTCountryCombo, &RaceHeaderType::RTCountryCombo);
    combo(RTStateCombo, &RaceHeaderType::RTStateCombo);
    text(BVResortEdit, &RaceHeaderType::BVResortEdit);
    // The date, the start time and the intermediates are not texts, flags or radio indexes bound
    // by a helper, so they are written by hand here and must be shown by hand in HeaderToControls.
    connect(RaceDatePicker, &QDateEdit::dateChanged, this, [this](const QDate& date) {
        if (!refreshingControls)
            RaceHeader.RaceDatePicker = date;
    });
    // The header takes whole seconds: 9:30:00 is 34,200,000 ms and is passed on as 34200.
    // HeaderToControls does the reverse.
    connect(StartTimePicker, &QTimeEdit::timeChanged, this, [this](const QTime& time) {
        if (!refreshingControls)
            SetStartTimeSeconds(time.msecsSinceStartOfDay() / 1000);
    });
    text(HeaderLine1, &RaceHeaderType::HeaderLine1);
    text(HeaderLine2, &RaceHeaderType::HeaderLine2);
    text(HeaderLine3, &RaceHeaderType::HeaderLine3);
    // Leaving the date or a header line renews the caption.
    auto* focus = new FocusHooks(this);
    for (QWidget* w : std::initializer_list<QWidget*>{RaceDatePicker, HeaderLine1, HeaderLine2, HeaderLine3})
        focus->OnExit(w, [this] { emit CaptionFieldLeft(); });

    radio(RaceTypeRadio, &RaceHeaderType::RaceTypeRadio, apply);
    radio(SingleCourseOptionsRadio, &RaceHeaderType::SingleCourseOptionsRadio, apply);
    radio(DualCourseOptionsRadio, &RaceHeaderType::DualCourseOptionsRadio, apply);
    // This group and the three after it only store their choice; they do not emit OptionsChanged.
    radio(XCCourseOptionsRadio, &RaceHeaderType::XCCourseOptionsRadio);
    radio(RanksByRunRadio, &RaceHeaderType::RanksByRunRadio);
    radio(RankByClassRadio, &RaceHeaderType::RankByClassRadio);
    radio(NameFormatRadio, &RaceHeaderType::NameFormatRadio);

    // Each keystroke goes into the header at once, but OptionsChanged waits until the field is
    // left, so the window is not updated for half-typed course names.
    text(Course1Edit, &RaceHeaderType::Course1Edit);
    text(Course2Edit, &RaceHeaderType::Course2Edit);
    focus->OnExit(Course1Edit, apply);
    focus->OnExit(Course2Edit, apply);

    check(ClassUsed, &RaceHeaderType::ClassUsed, apply);
    check(TeamUsed, &RaceHeaderType::TeamUsed, apply);
    check(AddressUsed, &RaceHeaderType::AddressUsed, apply);
    check(CityUsed, &RaceHeaderType::CityUsed, apply);
    check(StateUsed, &RaceHeaderType::StateUsed, apply);
    check(ZipUsed, &RaceHeaderType::ZipUsed, apply);
    check(CountryUsed, &RaceHeaderType::CountryUsed, apply);
    check(EMailUsed, &RaceHeaderType::EMailUsed, apply);
    check(AgeUsed, &RaceHeaderType::AgeUsed, apply);
    check(GenderUsed, &RaceHeaderType::GenderUsed, apply);
    check(DistanceUsed, &RaceHeaderType::DistanceUsed, apply);
    check(BirthdateUsed, &RaceHeaderType::BirthdateUsed, apply);
    check(MemberUsed, &RaceHeaderType::MemberUsed, apply);
    // The custom fields are reached by number through CustomUsed(n) and CustomEdit(n), not by a
    // member pointer, so the helpers above cannot bind them. HeaderToControls has a matching loop.
    // Unlike the course names, their descriptions emit OptionsChanged on each change of the text.
    for (int n = 1; n <= 6; ++n) {
        connect(CustomUsed[std::size_t(n - 1)], &QCheckBox::toggled, this, [this, n, apply](bool value) {
            if (refreshingControls)
                return;
            RaceHeader.CustomUsed(n) = value;
            apply();
        });
        connect(CustomEdit[std::size_t(n - 1)], &QLineEdit::textChanged, this, [this, n, apply](const QString& value) {
            if (refreshingControls)
                return;
            RaceHeader.CustomEdit(n) = value;
            apply();
        });
    }
    check(AutoPrintCheckBox, &RaceHeaderType::AutoPrintCheckBox, apply);
    check(AutoAssignBibButton, &RaceHeaderType::AutoAssignBibButton, apply);
    // The association box sets the race up after asking; a refusal switches it off again.
    check(USCSACheckBox, &RaceHeaderType::USCSACheckBox, [this] {
        Guarded(UnitName, __LINE__, [this] {
            USCSACheckBoxChanged(HandlerMode::Interactive);
            emit RefreshWanted();
        });
    });
    check(USCSAShowNumCheckBox, &RaceHeaderType::USCSAShowNumCheckBox);
    check(CanoeSlalomCheckBox, &RaceHeaderType::CanoeSlalomCheckBox);
    // Has a signal of its own instead of OptionsChanged, emitted after the header holds the new
    // state.
    check(RollingDragRaceCheckBox, &RaceHeaderType::RollingDragRaceCheckBox, [this] { emit RollingDragRaceClicked(); });
    connect(IntermediatesComboBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!refreshingControls)
            RaceHeader.IntermediatesComboBox = index;
    });
}

// Shows the whole header in the controls. Every setter below can fire a change signal, so
// refreshingControls is held for the whole method and the handlers from ConnectControls return
// early. Without it, one refresh would write values back field by field and emit OptionsChanged
// many times from a half-updated page.
void THeaderPage::HeaderToControls() {
    const RaceHeaderType& h = RaceHeader;
    BusyGuard refreshing(refreshingControls);
    SetText(FileNameLabel, h.FileNameLabel);
    for (const auto& [edit, field] : boundTexts)
        SetText(edit, h.*field);
    for (const auto& [box, field] : boundCombos)
        SetComboText(box, h.*field);
    for (const auto& [box, field] : boundChecks)
        box->setChecked(h.*field);
    for (const auto& [group, field] : boundRadios)
        group->SetItemIndex(h.*field);
    // A date edit cannot show "no date", so a header without a valid date leaves the picker on the
    // date it had. The date shown is then not the header's.
    if (h.RaceDatePicker.isValid())
        RaceDatePicker->setDate(h.RaceDatePicker);
    // Counts from midnight, so 34200 gives 9:30:00. QTime wraps after a day: 86400 would show
    // midnight again.
    StartTimePicker->setTime(QTime(0, 0).addSecs(StartTimeSeconds()));
    for (int n = 1; n <= 6; ++n) {
        CustomUsed[std::size_t(n - 1)]->setChecked(h.CustomUsed(n));
        SetText(CustomEdit[std::size_t(n - 1)], h.CustomEdit(n));
    }
    // An index outside the list leaves the selection as it is; setCurrentIndex would clear the box
    // for it.
    if (h.IntermediatesComboBox >= 0 && h.IntermediatesComboBox < IntermediatesComboBox->count())
        IntermediatesComboBox->setCurrentIndex(h.IntermediatesComboBox);
}

// Applies a view worked out beforehand: captions, visibility and the place of the Brisvane labels.
// It changes no bound value, so it needs no refresh guard, and hidden controls keep what they
// hold.
void THeaderPage::ApplyHeaderView(const HeaderView& v) {
    Course1Label->setText(v.Course1Label);
    Course2Label->setText(v.Course2Label);
    // Only the edits and the swap button follow this flag. The two course labels stay, and the box
    // around them has its own flag further down.
    Course1Edit->setVisible(v.CourseEditsVisible);
    Course2Edit->setVisible(v.CourseEditsVisible);
    SwapCourseColorsButton->setVisible(v.CourseEditsVisible);

    const bool bvLabels = v.BVDisplayLabels != BVLabelPlace::Hidden;
    BVDisplayLabel1->setVisible(bvLabels);
    BVDisplayLabel2->setVisible(bvLabels);
    // Their top is the bottom of the options group they explain.
    QWidget* explained =
        v.BVDisplayLabels == BVLabelPlace::BelowDualCourseOptions ? DualCourseOptionsRadio : SingleCourseOptionsRadio;
    // The index is looked up again after the removal because taking the labels out can shift the
    // group. Say the column holds single 0, labels 1, dual 2, XC 3 and the labels belong below
    // dual: they are at 1, not 3, so they are removed, dual becomes 1, and they go in at 2. Labels
    // already in place are left alone, which spares a new layout on each call.
    if (auto* column = qobject_cast<QBoxLayout*>(explained->parentWidget()->layout())) {
        QWidget* labels = BVDisplayLabel1->parentWidget();
        if (column->indexOf(labels) != column->indexOf(explained) + 1) {
            column->removeWidget(labels);
            column->insertWidget(column->indexOf(explained) + 1, labels);
        }
    }

    IntermediatesComboBox->setVisible(v.XCControlsVisible);
    IntermediatesHelpButton->setVisible(v.XCControlsVisible);
    IntermediatesLabel->setVisible(v.XCControlsVisible);

    CourseDescriptionsBox->setVisible(v.CourseDescriptionsBoxVisible);
    SingleCourseOptionsRadio->setVisible(v.SingleCourseOptionsRadioVisible);
    DualCourseOptionsRadio->setVisible(v.DualCourseOptionsRadioVisible);
    XCCourseOptionsRadio->setVisible(v.XCCourseOptionsRadioVisible);
    RanksByRunRadio->setVisible(v.RanksByRunRadioVisible);
    RanksByRunRadio->setTitle(v.RanksByRunRadioCaption);

    // The USCSA check box and its help button are left out on purpose of this list's effect: they
    // stay visible, so the association can still be switched on while the rest is hidden.
    for (QWidget* w : std::initializer_list<QWidget*>{USCSALabel1, USCSALabel2, USCSAShowNumCheckBox,
                                                      USCSADownloadButton, USCSADownloadHelpButton})
        w->setVisible(v.USCSAControlsVisible);
    CanoeSlalomCheckBox->setVisible(v.CanoeSlalomVisible);
    CanoeSlalomHelpSpeedButton->setVisible(v.CanoeSlalomVisible);
    RollingDragRaceCheckBox->setVisible(v.RollingDragRaceVisible);
    RollingDragRaceHelpSpeedButton->setVisible(v.RollingDragRaceVisible);
}

// Moves the picker without touching RaceHeader, as the guard silences the dateChanged handler. A
// caller that wants the date in the header has to store it there itself.
void THeaderPage::SetRaceDate(const QDate& date) {
    BusyGuard refreshing(refreshingControls);
    RaceDatePicker->setDate(date);
}

// Changes the label only. The next HeaderToControls puts RaceHeader.FileNameLabel back, so the two
// have to be kept in step by the caller.
void THeaderPage::SetFileNameLabel(const QString& fileName) {
    if (FileNameLabel->text() != fileName)
        FileNameLabel->setText(fileName);
}

// The filter is a child of the box, so it lives exactly as long as the box and needs no other
// owner.
void ListOnlyByMouse(QComboBox* box) {
    box->installEventFilter(new KeyBlocker(box));
}

// Exchanges the texts in the header first and then shows them: "Red" and "Blue" become "Blue" and
// "Red". The inner block ends the guard before OptionsChanged is emitted, so listeners run with
// the handlers active again, and they get one signal for the pair.
void THeaderPage::SwapCourseColorsButtonClick() {
    std::swap(RaceHeader.Course1Edit, RaceHeader.Course2Edit);
    {
        BusyGuard refreshing(refreshingControls);
        Course1Edit->setText(RaceHeader.Course1Edit);
        Course2Edit->setText(RaceHeader.Course2Edit);
    }
    emit OptionsChanged();
}

// As in the other help texts here, lines are broken by hand with \r, and \r\r leaves an empty
// line. A reworded text needs its breaks set again.
void THeaderPage::AutoAssignHelpButtonClick() {
    MessageDlg(
        QStringLiteral("Automatically put bibs in start while timing\r\rIf checked will automatically put the next "
                       "competitor\rinto the start gate who doesn't have a result for\rsingle course and every 2nd "
                       "competitor for dual timing.\r\rIf it's not checked it will always fill in with a\rforerunner"),
        mtInformation, mbOK);
}

void THeaderPage::RollingDragRaceHelpSpeedButtonClick() {
    MessageDlg(QStringLiteral(
                   "Dual \"rolling\" Drag Race:\r\rThis is a very specific format designed for Automotive \"Rolling\" "
                   "Drag Racing.\r\r - You must have the race type set to Dual\r - Once set you will see a different "
                   "layout and information on the Competitors tab.\r - On Intermediates/Speed Traps tab it should be "
                   "set to 2 Speed Traps.\r - Speed Trap length and mph/kph should be set accordingly.\r - The Input "
                   "Mapping on the Timing|Setup and Test screen must be set for Dual\r   and Dual Speed Traps must be "
                   "set for both courses.\r - There is a specific timing screen available via the Timing menu.\r - "
                   "There are options to sort by speed.\r - There is a specific Graphics Report.\r"),
               mtInformation, mbOK);
}

void THeaderPage::CanoeSlalomHelpSpeedButtonClick() {
    MessageDlg(
        QStringLiteral(
            "Canoe Slalom:\r\r - This option is only available when XC/MTB/Running is selected\r - It adds a "
            "field for Time Penalty which in in whole seconds.\r - The value of the Penalty for a time is always "
            "included as part\r   of the elapsed time.\r - Penalty may be edited via the Edit Time Of Day "
            "screen\r - Times are displayed and sent to the scoreboard in seconds\r - In the XC/MTB/Running "
            "timing screen:\r   - There are additional options to adjust the penalty.\r     Options are +2, "
            "+50, -2, and -50 seconds. There are also\r     function key options available to make the "
            "process\r     quicker/simpler.\r   - When a finish is received but assigned to an intermediate\r "
            "    time (because the number of intermediates was set) it doesn't\r     drop the bib down to the "
            "finished area.\r   - If the scoreboard is set to `ALGE` it sends A,B,C as part of\r     the data "
            "output to indicate Intermediate 1, 2 or Finish\r - Negative Penalty values are not permitted."),
        mtInformation, mbOK);
}

// Explains the "(default value)" label next to the list: the header's number applies to a
// competitor unless that competitor has a number of their own. In the triathlon example, three
// legs mean two intermediates, so the third finish input is the finish.
void THeaderPage::IntermediatesHelpButtonClick() {
    MessageDlg(QStringLiteral(
                   "Intermediates for XC/MTB/Running:\r\rWhen a finish input is received in the XC/MTB/Running timing "
                   "screen\rit will be allocated as an intermediate time or a finish time\rdepending on the number of "
                   "intermediates expected for that competitor\rand the number of intermediates already assigned.\r\r"
                   "Once all the Intermediates have been assigned the next finish input\rfor that competitor will be "
                   "allocated as a finish.\r\rThe number of intermediates expected may be set for all competitors\rvia "
                   "the option on the Header tab. This value is considered the default\rnumber of intermediates and "
                   "will be used unless a value other than\r'No Intermediates' is set in the Edit Competitors screen. "
                   "The value\rfor the number of intermediates may be set via the Block Edit feature.\r\rThe "
                   "combination of these options will allow the management of different\rclasses doing different "
                   "numbers of laps (if needed).\r\rNote that the number of intermediates is different than the "
                   "number of\rlegs/laps. For example, a triathlon with 3 legs (swim/bike/run) would\ronly have 2 "
                   "intermediates."),
               mtInformation, mbOK);
}
