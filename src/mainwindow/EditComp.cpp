/*
 * Runs the modal dialog that edits one competitor: personal fields, and a list of timed runs shown
 * in a grid. A caller fills it through Clear, SetFields or CompetitorToEditor, calls ShowModal,
 * and reads it back through Fields or CompetitorFromEditor. In between, key presses pass through
 * an event filter, leave hooks check fields, and change signals fill in related ones. The runs
 * live in TimeData, which the grid mirrors with one extra row for adding; clicks on it open the
 * time dialogs. Whether the bib is on course is settled at each showing and locks the bib and the
 * newest run.
 */
#include "mainwindow/EditComp.h"

#include "mainwindow/CompetitorList.h"
#include "mainwindow/EditTODIntermediates.h"
#include "mainwindow/EditTime.h"
#include "mainwindow/FocusHooks.h"
#include "mainwindow/FormControls.h"
#include "mainwindow/HeaderPage.h"
#include "mainwindow/HeaderRules.h"
#include "mainwindow/Main.h"
#include "mainwindow/RunEdit.h"
#include "mainwindow/TimeOptions.h"
#include "mainwindow/ZipCodes.h"
#include "online/USCSALib.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "platform/Http.h"
#include "platform/NetSettings.h"
#include "platform/ShowModal.h"
#include "platform/StringGrid.h"
#include "race/Lib.h"
#include "race/RaceHeader.h"
#include "timerinput/TimingScreen.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

// Null until CreateEditCompForms has run. The single instance is reused for later showings, which
// is why FormShow resets state that a fresh dialog would not carry.
TEditCompForm* EditCompForm = nullptr;
namespace {
// A bib is on course when the single course or dual course screen shows and has it on course.
bool BibOnCourse(const QString& bib) {
    // A screen that was never registered gives a null pointer, and one that exists but is not
    // showing is ignored, so a bib counts as on course only while a visible screen says so.
    for (TimingScreenKind kind : {TimingScreenKind::SingleCourse, TimingScreenKind::DualCourse}) {
        const TimingScreen* screen = TimingScreens::Get(kind);
        if (screen && screen->IsShowing() && screen->BibOnCourse(bib))
            return true;
    }
    return false;
}
} // namespace

namespace {

const char* Unit = "EditComp";
// FormShow puts this text into TimesLabel, and Locked takes a non-empty TimesLabel as the sign
// that the bib is on course. The text must therefore stay non-empty.
const char* OnCourseText = "Can't edit the 'On Course' time or add a time while this competitor is on course";

// StateComboChange compares these with the first two letters of the chosen state item to decide
// which country goes with it.
const QStringList CanadianCodes = {"AB", "BC", "MB", "NB", "NF", "NS", "ON", "PE", "PQ", "SK"};

// Read from the race header at each call and not stored, so a change of the header takes effect in
// the handlers without rebuilding the dialog.
bool USCSARace() {
    return RaceHeader.USCSACheckBox;
}

QString ComboText(const QComboBox* combo) {
    return combo->currentText();
}

// A two-letter code becomes the first list item that begins with it ("VT" becomes "VT (Vermont)").
void ExpandStateCode(QComboBox* combo) {
    const QString text = combo->currentText();
    const QString expanded = ExpandStateCodeText(text);
    if (expanded == text)
        return;
    // StateComboChange calls this routine and is itself connected to the combo's text change.
    // Without the blocker, writing the longer text would run that handler again from inside
    // itself.
    const QSignalBlocker block(combo);
    SetComboText(combo, expanded);
}
} // namespace

// Creates what does not exist yet, so it can be called before each use, as the time dialogs do.
// The editor has to come first because it is the Qt parent of the other forms, which also means
// deleting it deletes them.
void CreateEditCompForms(QWidget* parent) {
    if (!EditCompForm)
        EditCompForm = new TEditCompForm(parent);
    if (!EditTimeForm)
        EditTimeForm = new TEditTimeForm(EditCompForm);
    if (!EditTODForm)
        EditTODForm = new TEditTODForm(EditCompForm);
    if (!EditTODIntermediatesForm)
        EditTODIntermediatesForm = new TEditTODIntermediatesForm(EditCompForm);
    if (!TimeOptionsForm)
        TimeOptionsForm = new TTimeOptionsForm(EditCompForm);
    if (!TODHelpForm)
        TODHelpForm = new TTODHelpForm(EditCompForm);
}

TEditCompForm::TEditCompForm(QWidget* parent) : QDialog(parent) {
    setObjectName("EditCompForm");
    setWindowTitle("Edit Competitor");
    // BuildControls registers its enter and leave checks with Hooks, so the hooks object must
    // exist before that call.
    Hooks = new FocusHooks(this);
    BuildControls();
}

// Creates the widgets, lays them out, then wires up keys, hints, leave checks and signals, in that
// order. The wiring walks TabFields, so every field listed there must already have been created.
void TEditCompForm::BuildControls() {
    EditCompPanel = new QWidget(this);
    auto* grid = new QGridLayout(EditCompPanel);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    auto label = [&](const QString& text) { return new QLabel(text, EditCompPanel); };

    BibLabel = label("Bib");
    BibEdit = NewEdit(EditCompPanel, "BibEdit", 4);
    LastNameEdit = NewEdit(EditCompPanel, "LastNameEdit", 20);
    FirstNameEdit = NewEdit(EditCompPanel, "FirstNameEdit", 20);
    InitialEdit = NewEdit(EditCompPanel, "InitialEdit", 1);
    AddressLabel = label("Address");
    AddressEdit = NewEdit(EditCompPanel, "AddressEdit", 60);
    ZipLabel = label("Zip");
    ZipEdit = NewEdit(EditCompPanel, "ZipEdit", 10);
    CityLabel = label("City");
    CityEdit = NewEdit(EditCompPanel, "CityEdit", 40);
    StateLabel = label("State");
    StateCombo = NewCombo(EditCompPanel, "StateCombo", true);
    StateCombo->addItems(StateComboItems());
    // Adding items to an empty combo makes Qt select the first one and show its text. Clearing the
    // edit text afterwards lets the field start blank, as is done for the gender too.
    StateCombo->setEditText(QString());
    CountryLabel = label("Country");
    CountryCombo = NewCombo(EditCompPanel, "CountryCombo", true, 15);
    CountryCombo->addItems(CountryComboItems());
    EMailLabel = label("EMail");
    EMailEdit = NewEdit(EditCompPanel, "EMailEdit", 50);
    MemberLabel = label("Member #");
    MemberEdit = NewEdit(EditCompPanel, "MemberEdit");
    GenderLabel = label("Gender");
    GenderCombo = NewCombo(EditCompPanel, "GenderCombo", true);
    GenderCombo->addItems({"F", "M"});
    GenderCombo->setEditText(QString());
    DistanceLabel = label("Distance");
    DistanceCombo = NewCombo(EditCompPanel, "DistanceCombo", true);
    BirthdateLabel = label("Birthdate");
    BirthdateHintLabel = label("mm/dd/yyyy");
    BirthdateEdit = NewEdit(EditCompPanel, "BirthdateEdit");
    AgeLabel = label("Age");
    AgeEdit = NewEdit(EditCompPanel, "AgeEdit", 2);
    ClassLabel = label("Class");
    ClassCombo = NewCombo(EditCompPanel, "ClassCombo", true, 20);
    TeamLabel = label("Team");
    TeamCombo = NewCombo(EditCompPanel, "TeamCombo", true, 20);
    IntermediatesLabel = label("Overwrite Default");
    IntermediatesComboBox = NewCombo(EditCompPanel, "IntermediatesComboBox", false);
    IntermediatesComboBox->addItems(IntermediatesComboItems());
    IntermediatesHelpButton = new QToolButton(EditCompPanel);
    IntermediatesHelpButton->setText("?");
    for (int i = 0; i < 6; ++i) {
        CustomLabel[i] = label(QString("Custom%1").arg(i + 1));
        CustomEdit[i] = NewEdit(EditCompPanel, qPrintable(QString("Custom%1Edit").arg(i + 1)), 60);
    }
    BVIDLabel = label("Brisvane ID");
    BVIDEdit = NewEdit(EditCompPanel, "BVIDEdit");
    BVIDButton = new QPushButton("Search Brisvane", EditCompPanel);
    // Push buttons in a QDialog are auto-default, which lets Enter in a text field click one of
    // them. Turning this off here and for the bottom buttons keeps Enter free for moving between
    // fields.
    BVIDButton->setAutoDefault(false);

    int row = 0;
    grid->addWidget(BibLabel, row, 0);
    grid->addWidget(BibEdit, row, 1);
    ++row;
    grid->addWidget(label("Name"), row, 0);
    auto* names = new QGridLayout;
    names->addWidget(label("Last Name"), 0, 0);
    names->addWidget(label("First Name "), 0, 1);
    names->addWidget(label("Initial"), 0, 2);
    names->addWidget(LastNameEdit, 1, 0);
    names->addWidget(FirstNameEdit, 1, 1);
    names->addWidget(InitialEdit, 1, 2);
    InitialEdit->setMaximumWidth(30);
    // The name block has a row of captions above a row of edits, so it spans two grid rows beside
    // the one \"Name\" label, and row then advances by two.
    grid->addLayout(names, row, 1, 2, 3);
    row += 2;
    // Puts a label in column c and its widget in column c + 1. Callers pass row for the left half
    // of a line and row++ for the right half, so the row advances once the line is full.
    auto pair = [&](QLabel* l, QWidget* w, int r, int c) {
        grid->addWidget(l, r, c);
        grid->addWidget(w, r, c + 1);
    };
    pair(AddressLabel, AddressEdit, row++, 0);
    pair(ZipLabel, ZipEdit, row, 0);
    pair(CityLabel, CityEdit, row++, 2);
    pair(StateLabel, StateCombo, row, 0);
    pair(CountryLabel, CountryCombo, row++, 2);
    pair(EMailLabel, EMailEdit, row, 0);
    pair(MemberLabel, MemberEdit, row++, 2);
    pair(GenderLabel, GenderCombo, row, 0);
    pair(DistanceLabel, DistanceCombo, row++, 2);
    pair(BirthdateLabel, BirthdateEdit, row, 0);
    pair(AgeLabel, AgeEdit, row++, 2);
    grid->addWidget(BirthdateHintLabel, row++, 1);
    pair(ClassLabel, ClassCombo, row, 0);
    pair(TeamLabel, TeamCombo, row++, 2);
    grid->addWidget(IntermediatesLabel, row, 0);
    grid->addWidget(IntermediatesComboBox, row, 1);
    grid->addWidget(IntermediatesHelpButton, row++, 2, Qt::AlignLeft);
    // Six custom fields fill three rows, two to a row. Index 3, for example, goes to row + 1 with
    // its label in column 2 and its edit in column 3; the row += 3 below steps over the block.
    for (int i = 0; i < 6; ++i)
        pair(CustomLabel[i], CustomEdit[i], row + i / 2, (i % 2) * 2);
    row += 3;
    grid->addWidget(BVIDLabel, row, 0);
    grid->addWidget(BVIDEdit, row, 1);
    grid->addWidget(BVIDButton, row++, 2);
    // The fields keep their height; the space left goes below them.
    grid->setRowStretch(row, 1);

    // The member list's matches, laid over the right of the panel while they are listed.
    USCSAGroupBox = new QGroupBox("USCSA Competitors (click to select) ", this);
    USCSAGrid = new TStringGrid(USCSAGroupBox);
    USCSAGrid->setObjectName("USCSAGrid");
    USCSAGrid->SetColCount(4);
    USCSAGrid->SetRowCount(2);
    auto* boxLayout = new QVBoxLayout(USCSAGroupBox);
    boxLayout->addWidget(USCSAGrid);
    USCSAGroupBox->hide();
    USCSAHelpButton = new QPushButton("?", this);
    USCSAHelpButton->setAutoDefault(false);

    ResultGrid = new TStringGrid(this);
    ResultGrid->setObjectName("ResultGrid");
    ResultGrid->SetDefaultRowHeight(18);
    ResultGrid->SetRowSelect(true);
    ResultGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ResultGrid->setMinimumHeight(120);
    // Besides informing the user, this label holds the lock state: Locked tests whether its text
    // is empty. Writing some other message into it would block editing of the newest run.
    TimesLabel = new QLabel(this);
    TimesLabel->setWordWrap(true);
    NoTimesLabel = new QLabel("Bib may not be changed while timing!", this);
    NoTimesLabel->hide();
    HintLabel = new QLabel(this);

    SpeedButton1 = new QPushButton("C&lear", this);
    OKButton = new QPushButton("&OK", this);
    BitBtn3 = new QPushButton("&New Comp", this);
    BitBtn2 = new QPushButton("&Cancel", this);
    PageUpButton = new QPushButton("PgUp", this);
    PageDownButton = new QPushButton("PgDn", this);
    for (QPushButton* b : {SpeedButton1, OKButton, BitBtn3, BitBtn2, PageUpButton, PageDownButton})
        b->setAutoDefault(false);

    auto* results = new QVBoxLayout;
    auto* resultsHeading = new QHBoxLayout;
    resultsHeading->addWidget(new QLabel("Results:", this));
    auto* note = new QLabel("<b>Note:</b> left click result to edit, right click for other options", this);
    resultsHeading->addWidget(note, 1);
    results->addLayout(resultsHeading);
    results->addWidget(ResultGrid);
    results->addWidget(TimesLabel);
    results->addWidget(NoTimesLabel);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SpeedButton1);
    buttons->addStretch(1);
    buttons->addWidget(new QLabel("[PgUp]  [PgDn]", this));
    buttons->addWidget(PageUpButton);
    buttons->addWidget(PageDownButton);
    buttons->addStretch(1);
    buttons->addWidget(OKButton);
    buttons->addWidget(BitBtn3);
    buttons->addWidget(BitBtn2);

    auto* top = new QHBoxLayout;
    top->addWidget(EditCompPanel, 3);
    auto* right = new QVBoxLayout;
    right->addWidget(USCSAGroupBox);
    right->addWidget(USCSAHelpButton, 0, Qt::AlignRight);
    right->addLayout(results, 1);
    top->addLayout(right, 2);
    auto* main = new QVBoxLayout(this);
    main->addLayout(top, 1);
    main->addWidget(HintLabel);
    main->addLayout(buttons);

    // Tab order of the fields, which the Enter key follows too.
    QList<QWidget*> order = TabFields();
    // These three join the Tab order but are not in TabFields, so Enter does not step into them
    // and Clear has to handle the ones that need it separately.
    order << ResultGrid << USCSAGroupBox << BVIDEdit;
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    // One key handling for every field of the panel.
    for (QWidget* field : TabFields()) {
        field->installEventFilter(this);
        if (auto* combo = qobject_cast<QComboBox*>(field); combo && combo->lineEdit())
            combo->lineEdit()->installEventFilter(this);
    }
    BVIDEdit->installEventFilter(this);

    // Hints on entering a field.
    Hooks->OnEnter(BibEdit, [this] { SetHint("Bib number must be unique"); });
    Hooks->OnEnter(ZipEdit, [this] { SetHint("Enter Zip, and the Hometown and State will be filled in"); });
    Hooks->OnEnter(StateCombo, [this] { SetHint("Select State or Canadian Province from list"); });
    for (QWidget* w : QList<QWidget*>{LastNameEdit, FirstNameEdit, InitialEdit, AddressEdit, CityEdit, CountryCombo,
                                      EMailEdit, AgeEdit, ClassCombo, TeamCombo, OKButton, BitBtn3, BitBtn2})
        Hooks->OnEnter(w, [this] { SetHint(QString()); });

    // Leave checks.
    Hooks->OnExit(BibEdit, [this] { BibEditExit(); });
    Hooks->OnExit(EMailEdit, [this] { EMailEditExit(); });
    // The race type is tested when the field is left, not when the hook is set, because the dialog
    // is built once and the header may differ at a later showing.
    Hooks->OnExit(MemberEdit, [this] {
        if (USCSARace())
            MemberEditExit();
    });
    Hooks->OnExit(ClassCombo, [this] { ClassOrTeamExit(); });
    Hooks->OnExit(TeamCombo, [this] { ClassOrTeamExit(); });
    // Leaving the last name hides the list of matches, except when the focus moved into that list.
    // Hiding it then would take the rows away before the click could select one.
    Hooks->OnExit(LastNameEdit, [this] {
        if (!USCSAGrid->hasFocus())
            USCSAGroupBox->hide();
    });
    Hooks->OnExit(USCSAGrid, [this] { USCSAGroupBox->hide(); });

    // These signals also fire when code changes the text, not just when the user types. SetFields
    // therefore blocks them while loading, and other code that writes these fields has to reckon
    // with the handlers running.
    connect(ZipEdit, &QLineEdit::textChanged, this, [this] { ZipEditChange(); });
    connect(StateCombo, &QComboBox::currentTextChanged, this, [this] { StateComboChange(); });
    connect(ClassCombo, &QComboBox::currentTextChanged, this, [this] { ClassComboChange(); });
    USCSAGrid->OnClickCell = [this](int, int row) { USCSAGridClick(row); };
    connect(BVIDButton, &QPushButton::clicked, this, &TEditCompForm::BVIDButtonClick);
    connect(SpeedButton1, &QPushButton::clicked, this, &TEditCompForm::SpeedButton1Click);
    connect(OKButton, &QPushButton::clicked, this, &TEditCompForm::OKButtonClick);
    connect(BitBtn3, &QPushButton::clicked, this, &TEditCompForm::BitBtn3Click);
    connect(BitBtn2, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(PageUpButton, &QPushButton::clicked, this, &TEditCompForm::PageUpButtonClick);
    connect(PageDownButton, &QPushButton::clicked, this, &TEditCompForm::PageDownButtonClick);
    connect(USCSAHelpButton, &QPushButton::clicked, this, &TEditCompForm::USCSAHelpButtonClick);
    connect(IntermediatesHelpButton, &QToolButton::clicked, this, [] { THeaderPage::IntermediatesHelpButtonClick(); });
    ResultGrid->OnMouseMove = [this](const TGridMouse& m) { ResultGridMouseMove(m.Pos); };
    ResultGrid->OnMouseDown = [this](const TGridMouse& m) { ResultGridMouseDown(m.Button, m.Pos); };
    resize(900, 560);
}

// The one list of fields in Enter-key order. The event filter, the Tab order and Clear all work
// from it, so a field added here takes part in all three, and its position decides where Enter
// goes. BVIDEdit is left out and treated separately by each of them.
QList<QWidget*> TEditCompForm::TabFields() const {
    QList<QWidget*> fields = {BibEdit,    LastNameEdit, FirstNameEdit,        InitialEdit,   AddressEdit,
                              ZipEdit,    CityEdit,     StateCombo,           CountryCombo,  EMailEdit,
                              MemberEdit, GenderCombo,  DistanceCombo,        BirthdateEdit, AgeEdit,
                              ClassCombo, TeamCombo,    IntermediatesComboBox};
    for (QLineEdit* e : CustomEdit)
        fields << e;
    return fields;
}

// Maps the object that received a key to its field, so a combo's inner line edit counts as the
// combo. Returns null for an object that is no field, which makes the event filter leave the event
// alone.
QWidget* TEditCompForm::FieldOf(QObject* watched) const {
    for (QWidget* field : TabFields()) {
        if (field == watched)
            return field;
        if (auto* combo = qobject_cast<QComboBox*>(field); combo && combo->lineEdit() == watched)
            return field;
    }
    return nullptr;
}

void TEditCompForm::SetHint(const QString& text) {
    HintLabel->setText(text);
}

// ---- Showing ----

void TEditCompForm::ApplyHeader() {
    // Labels and edits are hidden in pairs. Later code asks isHidden and not isVisible, because
    // isHidden reflects this choice even while the dialog itself is not on the screen.
    const HeaderView view = HeaderRulesFor(RaceHeader, false);
    auto show = [&](OptionalField f, std::initializer_list<QWidget*> widgets) {
        for (QWidget* w : widgets)
            w->setVisible(view.Visible(f));
    };
    show(OptionalField::Address, {AddressLabel, AddressEdit});
    show(OptionalField::Zip, {ZipLabel, ZipEdit});
    show(OptionalField::City, {CityLabel, CityEdit});
    show(OptionalField::State, {StateLabel, StateCombo});
    show(OptionalField::Country, {CountryLabel, CountryCombo});
    show(OptionalField::EMail, {EMailLabel, EMailEdit});
    show(OptionalField::Member, {MemberLabel, MemberEdit});
    show(OptionalField::Gender, {GenderLabel, GenderCombo});
    show(OptionalField::Distance, {DistanceLabel, DistanceCombo});
    show(OptionalField::Birthdate, {BirthdateLabel, BirthdateHintLabel, BirthdateEdit});
    show(OptionalField::Age, {AgeLabel, AgeEdit});
    // The position in this array ties each custom option to its label and edit. The header numbers
    // its captions from 1, hence i + 1 for the text: index 0 shows caption 1.
    const OptionalField custom[6] = {OptionalField::Custom1, OptionalField::Custom2, OptionalField::Custom3,
                                     OptionalField::Custom4, OptionalField::Custom5, OptionalField::Custom6};
    for (int i = 0; i < 6; ++i) {
        show(custom[i], {CustomLabel[i], CustomEdit[i]});
        if (view.Visible(custom[i]))
            CustomLabel[i]->setText(RaceHeader.CustomEdit(i + 1));
    }
    const bool xc = RaceHeader.RaceTypeRadio == RaceTypeXC;
    IntermediatesLabel->setVisible(xc);
    IntermediatesComboBox->setVisible(xc);
    IntermediatesHelpButton->setVisible(xc);
}

// FormShow must run first, since it sets field visibility, lists, lock state and grid from the
// current header and the loaded competitor. Load the fields before calling this; the bib entered
// there decides the lock.
int TEditCompForm::ShowModal() {
    FormShow();
    return ShowModalForm(*this);
}

void TEditCompForm::FormShow() {
    Guarded(Unit, __LINE__, [&] {
        // The form is reused, so the result and the page requests of the previous showing are
        // wiped here. A leftover request would look like a new one after a plain Cancel.
        setResult(0);
        ApplyHeader();
        WantNext = WantPrevious = false;
        ExpandStateCode(StateCombo);
        // The lists offer what the race already uses.
        // Rebuilding the lists is no change of the class by the user: its rules do not run.
        const QSignalBlocker blockClass(ClassCombo);
        FillList(ClassCombo, USCSARace() ? USCSAClassItems() : RaceFieldTexts(&CompType::Class, true));
        FillList(TeamCombo, RaceFieldTexts(&CompType::Team, true));
        FillList(DistanceCombo, RaceFieldTexts(&CompType::Distance, false));

        USCSAGroupBox->hide();
        MemberLabel->setText(USCSARace() ? "USCSA Number" : "Member #");
        if (USCSARace()) {
            USCSAGrid->SetCell(0, 0, "USCSA#");
            USCSAGrid->SetCell(1, 0, "First");
            USCSAGrid->SetCell(2, 0, "Last");
            USCSAGrid->SetCell(3, 0, "Team");
            const int widths[4] = {60, 65, 65, 40};
            for (int c = 0; c < 4; ++c)
                USCSAGrid->SetColWidth(c, widths[c]);
        }

        // The lock is settled once per showing, from the bib already loaded. It must be set before
        // FillResultGrid, which asks Locked whether to show the newest run as \"On Course\".
        const bool onCourse = BibOnCourse(BibEdit->text());
        TimesLabel->setText(onCourse ? OnCourseText : QString());
        NoTimesLabel->setVisible(onCourse);
        BibLabel->setEnabled(!onCourse);
        BibEdit->setEnabled(!onCourse);
        // A disabled widget cannot take the focus, so while the bib is locked the editor starts at
        // the last name.
        if (BibEdit->isEnabled())
            BibEdit->setFocus();
        else
            LastNameEdit->setFocus();
        FillResultGrid();
        // In this race type an empty class gets a default. The blocker on ClassCombo is still
        // alive here, so setting it does not run the class rule.
        if (USCSARace() && ComboText(ClassCombo).isEmpty())
            SetComboText(ClassCombo, "Unscored/Guest");
        HintLabel->clear();
        USCSAHelpButton->setVisible(USCSARace());
    });
}

// ---- The modal protocol ----

void TEditCompForm::Clear() {
    OriginalBib.clear();
    BVLoginIDSave = 0;
    for (QWidget* field : TabFields()) {
        // IntermediatesComboBox is not editable and falls through both branches. It is put back to
        // its first item at the end, which NumIntermediates reads as following the header.
        if (auto* e = qobject_cast<QLineEdit*>(field))
            PutText(e, QString());
        else if (auto* c = qobject_cast<QComboBox*>(field); c && c->isEditable())
            SetComboText(c, QString());
    }
    BVIDEdit->clear();
    // The loop above blanked the country along with the other editable combos, so its first list
    // item has to be put back after the loop.
    CountryCombo->setCurrentIndex(0);
    CountryCombo->setEditText(CountryCombo->itemText(0));
    TimeData.clear();
    if (USCSARace())
        SetComboText(GenderCombo, "M");
    IntermediatesComboBox->setCurrentIndex(0);
}

// Takes a snapshot of the whole editor, including runs and identifiers that are not shown as
// fields. SetFields is its mirror image: a field added to one needs adding to the other, or it is
// lost between loading and storing.
EditCompFields TEditCompForm::Fields() const {
    EditCompFields f;
    f.OriginalBib = OriginalBib;
    f.BibEdit = BibEdit->text();
    f.LastNameEdit = LastNameEdit->text();
    f.FirstNameEdit = FirstNameEdit->text();
    f.InitialEdit = InitialEdit->text();
    f.AddressEdit = AddressEdit->text();
    f.ZipEdit = ZipEdit->text();
    f.CityEdit = CityEdit->text();
    f.StateCombo = ComboText(StateCombo);
    f.CountryCombo = ComboText(CountryCombo);
    f.EMailEdit = EMailEdit->text();
    f.GenderCombo = ComboText(GenderCombo);
    f.DistanceCombo = ComboText(DistanceCombo);
    f.MemberEdit = MemberEdit->text();
    f.BirthdateEdit = BirthdateEdit->text();
    f.AgeEdit = AgeEdit->text();
    f.ClassCombo = ComboText(ClassCombo);
    f.TeamCombo = ComboText(TeamCombo);
    // The struct numbers the custom fields from 1 and the form from 0, so form index 0 goes to
    // slot 1. SetFields uses the same shift.
    for (int i = 0; i < 6; ++i)
        f.CustomEdit[i + 1] = CustomEdit[i]->text();
    f.IntermediatesComboBox = IntermediatesComboBox->currentText();
    f.TimeData = TimeData;
    f.BVIDEdit = BVIDEdit->text();
    f.BVLoginIDSave = BVLoginIDSave;
    return f;
}

void TEditCompForm::SetFields(const EditCompFields& f) {
    OriginalBib = f.OriginalBib;
    PutText(BibEdit, f.BibEdit);
    PutText(LastNameEdit, f.LastNameEdit);
    PutText(FirstNameEdit, f.FirstNameEdit);
    PutText(InitialEdit, f.InitialEdit);
    PutText(AddressEdit, f.AddressEdit);
    // Signals are held back while zip, state and class are loaded. Otherwise the zip lookup would
    // overwrite the stored city and move the focus, the state would replace the country, and the
    // class rule could open a message during loading.
    ZipEdit->blockSignals(true);
    PutText(ZipEdit, f.ZipEdit);
    ZipEdit->blockSignals(false);
    PutText(CityEdit, f.CityEdit);
    StateCombo->blockSignals(true);
    SetComboText(StateCombo, f.StateCombo);
    StateCombo->blockSignals(false);
    SetComboText(CountryCombo, f.CountryCombo);
    PutText(EMailEdit, f.EMailEdit);
    SetComboText(GenderCombo, f.GenderCombo);
    SetComboText(DistanceCombo, f.DistanceCombo);
    PutText(MemberEdit, f.MemberEdit);
    PutText(BirthdateEdit, f.BirthdateEdit);
    PutText(AgeEdit, f.AgeEdit);
    ClassCombo->blockSignals(true);
    SetComboText(ClassCombo, f.ClassCombo);
    ClassCombo->blockSignals(false);
    SetComboText(TeamCombo, f.TeamCombo);
    for (int i = 0; i < 6; ++i)
        PutText(CustomEdit[i], f.CustomEdit[i + 1]);
    // A text that is not in the list gives -1, and the present selection is then kept instead of
    // the box going blank.
    const int item = IntermediatesComboBox->findText(f.IntermediatesComboBox);
    if (item >= 0)
        IntermediatesComboBox->setCurrentIndex(item);
    TimeData = f.TimeData;
    BVIDEdit->setText(f.BVIDEdit);
    BVLoginIDSave = f.BVLoginIDSave;
}

void TEditCompForm::CompetitorToEditor(const CompType& comp) {
    // Starts from what the editor holds and not from an empty struct, so anything the conversion
    // does not write keeps its present value when the fields are set again.
    EditCompFields f = Fields();
    ::CompetitorToEditor(comp, f);
    SetFields(f);
}

void TEditCompForm::CompetitorFromEditor(CompType& comp) const {
    ::CompetitorFromEditor(comp, Fields());
}

// In a cross-country race the competitor's own choice wins: the list index is the count itself, so
// index 3 gives 3. Index 0 falls back to the header's value, where qMax turns a -1 for no
// selection into 0. Other race types use the race-wide number.
int TEditCompForm::NumIntermediates() const {
    if (RaceHeader.RaceTypeRadio == RaceTypeXC) {
        const int own = IntermediatesComboBox->currentIndex();
        if (own >= 1)
            return own;
        return qMax(0, RaceHeader.IntermediatesComboBox);
    }
    return Race.Intermediates.NumIntermediates;
}

// ---- Keyboard ----

bool TEditCompForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return QDialog::eventFilter(watched, event);
    // BVIDEdit is not part of TabFields, so FieldOf would not find it; it is matched directly to
    // get the Enter handling as well.
    QWidget* field = watched == BVIDEdit ? BVIDEdit : FieldOf(watched);
    if (!field)
        return QDialog::eventFilter(watched, event);
    // An editable list hands the keys it receives on to its line edit: they are handled once, at the list.
    if (field != watched && field->hasFocus())
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    bool swallow = false;
    // A return inside the lambda leaves just the lambda. The answer for Qt therefore travels in
    // swallow, which stays false unless FilterKeyPress claims the key.
    Guarded(Unit, __LINE__, [&] {
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (event->type() == QEvent::KeyPress) {
            // Remembers where Enter went down, so that its release can be matched with the same
            // field. Closing a message box with Enter may deliver the release alone to a field,
            // which would otherwise move the focus.
            if (enter)
                enterPressedIn = field;
            swallow = FilterKeyPress(field, key);
            return;
        }
        // An Enter released here that was pressed elsewhere (in a message box) does nothing.
        const bool strayEnter = enter && enterPressedIn != field;
        // Holding a key makes repeated release events, and these are dropped so a held Enter does
        // not run through the fields. The page keys are let through even when repeating.
        if (!strayEnter && (!key->isAutoRepeat() || key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown))
            KeyRelease(field, key);
    });
    return swallow || QDialog::eventFilter(watched, event);
}

// Decides what a key press may do in a field. True means the key is used up and the widget never
// sees it; false lets the widget handle it normally. The tests run from general to specific, so
// their order matters: the Enter test, for instance, comes before the capital-letter rules.
bool TEditCompForm::FilterKeyPress(QWidget* field, QKeyEvent* key) {
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // The page keys act on release; Enter is handled there too and never reaches the default button.
    if (key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown)
        return true;
    // Tab moves between the fields and Escape closes the editor before any field's filter sees the key.
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab || key->key() == Qt::Key_Escape)
        return false;
    if (field == BVIDEdit)
        return enter;
    const QString text = key->text();
    // Only a key that yields exactly one character is looked at as a letter. Anything else gives a
    // null QChar, for which lower is false, so none of the capital rules apply.
    const QChar c = text.size() == 1 ? text[0] : QChar();
    const bool lower = c >= u'a' && c <= u'z';
    QLineEdit* line = qobject_cast<QLineEdit*>(field);
    if (auto* combo = qobject_cast<QComboBox*>(field))
        line = combo->lineEdit();
    // Types the capital in place of the key received. QLineEdit::insert works at the caret,
    // replaces a selection and respects the maximum length, so it behaves like real typing;
    // returning true then suppresses the original lower-case key.
    auto insertUpper = [&] {
        if (line)
            line->insert(QString(c.toUpper()));
        return true;
    };

    if (field == IntermediatesComboBox)
        return true;
    // The typed-character filters leave the keys that type nothing alone: the arrows still choose an item.
    const bool typesNothing = text.isEmpty();
    if (field == GenderCombo && !typesNothing) {
        // A typed f or m replaces the whole text with the capital letter. Other keys that carry
        // text are swallowed, so typing can leave nothing but F or M here.
        const QChar upper = lower ? c.toUpper() : c;
        if (upper == u'F' || upper == u'M')
            SetComboText(GenderCombo, QString(upper));
        return true;
    }
    // In this race type the class has to come from the fixed list, so typed text is refused while
    // keys without text, such as the arrows, still choose an item.
    if (field == ClassCombo && USCSARace() && !typesNothing)
        return true;
    if (enter)
        return true;
    if (field == BibEdit || field == InitialEdit || field == StateCombo) {
        // The state is a two-letter code while it is typed.
        if (field == StateCombo && !c.isNull() && c.isPrint() && line && !line->hasSelectedText() &&
            line->text().size() >= 2)
            return true;
        return lower ? insertUpper() : false;
    }
    const bool nameLike = field == LastNameEdit || field == FirstNameEdit || field == AddressEdit ||
                          field == CityEdit ||
                          std::find(std::begin(CustomEdit), std::end(CustomEdit), field) != std::end(CustomEdit);
    if (nameLike && line) {
        // This is the text before the key takes effect. For \"john smith\" the j meets an empty
        // field and becomes J, the o follows \"J\" and stays small, and the s follows \"John \"
        // and becomes S. A space in an empty field is dropped.
        const QString now = line->text();
        if (c == u' ' && now.isEmpty())
            return true;
        // Each word starts with a capital: the end of the text decides, wherever the caret is.
        if (lower && (now.isEmpty() || now.endsWith(u' ')))
            return insertUpper();
    }
    return false;
}

// Runs after the field has taken the key, so the last-name search sees the text including the
// letter just typed. The page keys are kept out of that search because they leave the competitor
// altogether.
void TEditCompForm::KeyRelease(QWidget* field, QKeyEvent* key) {
    if (field == LastNameEdit && USCSARace() && key->key() != Qt::Key_PageUp && key->key() != Qt::Key_PageDown)
        LastNameKeyUp();
    if (key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown) {
        (key->key() == Qt::Key_PageUp ? PageUpButton : PageDownButton)->click();
        return;
    }
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        enterPressedIn = nullptr;
        const QList<QWidget*> order = TabFields();
        // BVIDEdit is not in the list and gives -1, and the last custom field has no successor; in
        // both cases Enter moves nothing.
        const int at = int(order.indexOf(field));
        if (at >= 0 && at + 1 < order.size()) {
            QWidget* next = order[at + 1];
            if (next->isVisible() && next->isEnabled())
                next->setFocus(Qt::TabFocusReason);
        }
    }
}

// ---- Leave checks ----

bool TEditCompForm::BibEditExit() {
    bool ok = true;
    Guarded(Unit, __LINE__, [&] {
        BibEdit->setText(UpperCaseAscii(BibEdit->text()));
        const QString bib = BibEdit->text();
        if (bib.isEmpty() || bib == OriginalBib)
            return;
        if (BibAlreadyUsed(bib, OriginalBib)) {
            ok = false;
            MessageBeep();
            MessageDlg(bib + "\r\r" + "This Bib already exists", mtWarning, mbOK);
            // A refused bib is replaced by the one the competitor came with, so the field does not
            // keep the duplicate while the focus returns to it.
            PutText(BibEdit, OriginalBib);
            BibEdit->setFocus();
        }
    });
    return ok;
}

// Unlike a refused bib, a refused address stays in the field, so the user can correct it instead
// of typing it again.
bool TEditCompForm::EMailEditExit() {
    bool ok = true;
    Guarded(Unit, __LINE__, [&] {
        if (!EMailAccepted(EMailEdit->text())) {
            ok = false;
            MessageBeep();
            MessageDlg(EMailEdit->text() + "\r\r" + "Invalid EMail address", mtWarning, mbOK);
            EMailEdit->setFocus();
        }
    });
    return ok;
}

void TEditCompForm::MemberEditExit() {
    Guarded(Unit, __LINE__, [&] {
        // The member list counts from 1, so a result below 1 means not found. A match overwrites
        // both names and the team with what the list says.
        const int i = FindUSCSAMember(MemberEdit->text());
        if (i >= 1) {
            PutText(FirstNameEdit, USCSAList[i].FirstName);
            PutText(LastNameEdit, USCSAList[i].LastName);
            SetComboText(TeamCombo, USCSAList[i].SchoolAbbreviation);
            return;
        }
        // An empty list and an unknown number need different advice: with no list loaded, no
        // number could be found. Either way the number is cleared, so an unverified one does not
        // remain.
        if (USCSACount == 0)
            MessageDlg("To enter a USCSA Number the USCSA Competitor\rList must be downloaded!\r\r"
                       "The list is downloaded via the internet using the\rbutton on the top right of the "
                       "Factors / Lists tab.",
                       mtWarning, mbOK);
        else
            MessageDlg(MemberEdit->text() + "\r\r" +
                           "This is not a valid USCSA number in the current USCSA Competitor List!",
                       mtError, mbOK);
        MemberEdit->clear();
    });
}

void TEditCompForm::ClassComboChange() {
    Guarded(Unit, __LINE__, [&] {
        if (!USCSARace())
            return;
        const QString cls = ComboText(ClassCombo);
        if ((cls == u"A" || cls == u"B") && MemberEdit->text().isEmpty()) {
            MessageDlg("Sorry, the competitor must have a USCSA Number to set the Class to 'A' or 'B'", mtWarning,
                       mbOK);
            // This change may run the handler again through the combo's signal. It ends there,
            // because the text is then neither A nor B.
            SetComboText(ClassCombo, "Unscored/Guest");
        }
    });
}

// Connected to both class and team, since either one can be the field that breaks the rule. Here
// the team gives way and the class is kept.
void TEditCompForm::ClassOrTeamExit() {
    Guarded(Unit, __LINE__, [&] {
        if (!USCSARace())
            return;
        if (ComboText(ClassCombo) == u"Unscored/Guest" && !ComboText(TeamCombo).isEmpty()) {
            MessageDlg("USCSA requirements are that Team must\rbe blank when Class is Unscored/Guest", mtWarning, mbOK);
            TeamCombo->setEditText(QString());
        }
    });
}

void TEditCompForm::ZipEditChange() {
    Guarded(Unit, __LINE__, [&] {
        const QString zip = ZipEdit->text();
        // Runs at every change of the text, so nothing is looked up until five characters are
        // present. Longer codes use their first five: \"12345-6789\" is looked up as \"12345\". An
        // unknown code leaves the city and state as they are.
        if (zip.size() < 5)
            return;
        QString city, state;
        if (!LookupZipCode(zip.left(5), city, state))
            return;
        CityEdit->setText(city);
        // Setting the state can run StateComboChange, which picks a country of its own. The
        // country is therefore written after it, so that the zip code has the last word.
        SetComboText(StateCombo, state);
        if (!CountryCombo->isHidden())
            CountryCombo->setEditText("USA");
        if (!EMailEdit->isHidden())
            EMailEdit->setFocus();
    });
}

void TEditCompForm::StateComboChange() {
    Guarded(Unit, __LINE__, [&] {
        ExpandStateCode(StateCombo);
        const QString now = ComboText(StateCombo);
        // While a state is being typed the text matches no list item, and the country is left
        // alone until it does. After the expansion above, a recognized two-letter code is already
        // the full item.
        if (!StateComboItems().contains(now))
            return;
        const bool canada = CanadianCodes.contains(UpperCaseAscii(now.left(2)));
        // Indexes into the country list: item 2 for a Canadian province, item 1 for any other
        // state. Reordering CountryComboItems would break this, as well as the default at item 0
        // that Clear uses.
        const int item = canada ? 2 : 1;
        CountryCombo->setCurrentIndex(item);
        CountryCombo->setEditText(CountryCombo->itemText(item));
    });
}

void TEditCompForm::LastNameKeyUp() {
    Guarded(Unit, __LINE__, [&] {
        const int n = SearchUSCSAByLastName(LastNameEdit->text());
        if (n == 0) {
            USCSAGroupBox->hide();
            return;
        }
        // Row 0 holds the headings, so n matches need n + 1 rows: three matches give four.
        // USCSAMatches counts from 1 as well and holds indexes into USCSAList, which lets grid row
        // i show match i directly.
        USCSAGrid->SetRowCount(n + 1);
        for (int i = 1; i <= n; ++i) {
            const USCSACompType& m = USCSAList[USCSAMatches[i]];
            USCSAGrid->SetRowTexts(i, {m.ID, m.FirstName, m.LastName, m.SchoolAbbreviation});
        }
        USCSAGroupBox->setTitle(QString("USCSA Competitors (%1 matches, click to select)").arg(n));
        USCSAGroupBox->show();
    });
}

void TEditCompForm::USCSAGridClick(int row) {
    Guarded(Unit, __LINE__, [&] {
        // A click on the heading row or outside the filled rows selects nobody. The columns read
        // below must stay in the order in which LastNameKeyUp writes them: number, first name,
        // last name, team.
        if (row < 1 || row >= USCSAGrid->RowCount())
            return;
        MemberEdit->setText(USCSAGrid->Cell(0, row));
        PutText(FirstNameEdit, USCSAGrid->Cell(1, row));
        PutText(LastNameEdit, USCSAGrid->Cell(2, row));
        SetComboText(TeamCombo, USCSAGrid->Cell(3, row));
        // The focus is moved before the group box is hidden, so Qt does not have to choose a new
        // focus widget when the grid that holds it disappears.
        FirstNameEdit->setFocus();
        USCSAGroupBox->hide();
    });
}

void TEditCompForm::USCSAHelpButtonClick() {
    MessageDlg("USCSA Numbers must be verified from the USCSA Competitor List\r\r"
               "To select a USCSA Class of A or B a competitor must be a verified USCSA\rmember!\r\r"
               "To download the list use the button on the top right of the Race Header && Options tab\r\r"
               "There are two ways to populate and verify the USCSA fields once the list\rhas been downloaded:\r\r"
               "- As a last name is entered a list of matching names will appear on the right\r"
               "  from the Competitor List. A competitor may be selected by clicking on them.\r"
               "- By entering the USCSA number for the competitor.",
               mtInformation, mbOK);
}

// ---- Live-results lookup ----

void TEditCompForm::BVIDButtonClick() {
    Guarded(Unit, __LINE__, [&] {
        BVIDEdit->setText(TrimText(BVIDEdit->text()));
        const QString id = BVIDEdit->text();
        if (id.isEmpty()) {
            MessageDlg("Must enter an ID to search for!!", mtInformation, mbOK);
            return;
        }
        // The lookup overwrites names and other fields, so it asks first when either name is
        // filled. Any answer but yes stops before the request is sent.
        if (!LastNameEdit->text().isEmpty() || !FirstNameEdit->text().isEmpty())
            if (MessageDlg("There is already data for this competitor, are you sure?", mtConfirmation, mbYesNo) !=
                mrYes)
                return;
        const QString url = LiveResultsUrl("BVIDLookup.php");
        const HttpResult result = HttpRunAndWait(
            HttpGetRequest(url.isEmpty() ? url : url + "?BVID=" + QString::fromLatin1(PercentEncode(id))));
        if (!result.ok) {
            WriteDebugLog(Unit, __LINE__, "BVIDLookup: " + result.error);
            return;
        }
        const QString reply = result.Text();
        // A proper answer is a list of values separated by bars. A reply without a bar is taken as
        // a message from the server and shown as it stands.
        if (!reply.contains(u'|')) {
            MessageDlg(reply, mtWarning, mbOK);
            return;
        }
        const QStringList f = SplitBVReply(reply);
        // The indexes used below go up to 10, but a reply with fewer than 14 parts is rejected as
        // a whole, before the first field is changed. Fields that the header hides are mostly
        // skipped, so no data lands where the user cannot see it.
        if (f.size() < 14) {
            MessageDlg("Incorrect data from Brisvane!", mtWarning, mbOK);
            return;
        }
        BVLoginIDSave = StrToIntSafe(f[0]);
        BVIDEdit->setText(f[1]);
        PutText(FirstNameEdit, ProperCaseName(f[2]));
        if (!f[3].isEmpty())
            InitialEdit->setText(QString(f[3][0].toUpper()));
        PutText(LastNameEdit, ProperCaseName(f[4]));
        if (!GenderCombo->isHidden() && (f[5] == u"M" || f[5] == u"F"))
            SetComboText(GenderCombo, f[5]);
        if (!CityEdit->isHidden())
            PutText(CityEdit, f[6]);
        if (!StateCombo->isHidden())
            SetComboText(StateCombo, StateAbbreviation(f[7]));
        // The state set above may already have chosen a country through StateComboChange. Writing
        // the reply's country afterwards makes it the one that stays.
        if (!CountryCombo->isHidden())
            SetComboText(CountryCombo, CountryCode(f[8]));
        // The first four characters are read as the year, and 1900 or less counts as no birthdate:
        // neither date nor age is touched.
        if (StrToIntSafe(f[9].left(4)) > 1900) {
            const QDate birth = BVBirthDate(f[9]);
            if (!birth.isValid()) {
                WriteDebugLog(Unit, __LINE__, "EConvertError " + f[9]);
                return;
            }
            if (!BirthdateEdit->isHidden())
                BirthdateEdit->setText(birth.toString("MM/dd/yyyy"));
            // The age is taken on the day of the race, not today, and is written just when it
            // comes out above zero.
            const int age = AgeOnDate(birth, RaceHeader.RaceDatePicker);
            if (!AgeEdit->isHidden() && age > 0)
                PutText(AgeEdit, QString::number(age));
        }
        if (!TeamCombo->isHidden())
            SetComboText(TeamCombo, f[10]);
    });
}

// ---- Buttons ----

void TEditCompForm::SpeedButton1Click() {
    Guarded(Unit, __LINE__, [&] {
        if (MessageDlg("This will clear all the data for this competitor\r\rClear ?", mtConfirmation, mbOKCancel) !=
            mrOk)
            return;
        // Clear empties OriginalBib, but this is still the same competitor. Without restoring it,
        // typing the old bib again would be refused as a duplicate. The grid is refilled because
        // Clear has emptied TimeData too.
        const QString keep = OriginalBib;
        Clear();
        OriginalBib = keep;
        FillResultGrid();
        BibEdit->setFocus();
    });
}

bool TEditCompForm::ChecksBeforeClose() {
    // A close by a key or a button runs the checks a field runs when it is left; a refused bib or e-mail
    // keeps the editor open on that field.
    QWidget* focused = focusWidget();
    if (USCSARace() && focused == MemberEdit)
        MemberEditExit();
    if (focused == ClassCombo || focused == ClassCombo->lineEdit() || focused == TeamCombo ||
        focused == TeamCombo->lineEdit())
        ClassOrTeamExit();
    if (BibEdit->isEnabled() && !BibEditExit())
        return false;
    // The e-mail check runs for a typed address, not for one loaded with the competitor.
    if (!EMailEdit->isHidden() && EMailEdit->isModified() && !EMailEditExit())
        return false;
    return true;
}

void TEditCompForm::OKButtonClick() {
    if (ChecksBeforeClose())
        done(mrOk);
}

void TEditCompForm::BitBtn3Click() {
    // Stores nothing itself. It differs from OK just in the result, mrAll, which tells the caller
    // that the New Comp button was used.
    if (ChecksBeforeClose())
        done(mrAll);
}

void TEditCompForm::PageUpButtonClick() {
    if (!ChecksBeforeClose())
        return;
    // A page request closes with the same result as Cancel, so this flag is the one thing that
    // sets it apart. It is raised after the checks have passed, so a refused bib leaves no request
    // behind.
    WantPrevious = true;
    done(mrCancel);
}

void TEditCompForm::PageDownButtonClick() {
    if (!ChecksBeforeClose())
        return;
    WantNext = true;
    done(mrCancel);
}

void TEditCompForm::reject() {
    // The close box and Escape close without storing, and without the page requests.
    done(mrCancel);
}

// ---- The result grid ----

bool TEditCompForm::Locked() const {
    // True from FormShow until the next showing if the bib was on course when the editor opened.
    // It is not asked of the timing screens again while the editor is open.
    return !TimesLabel->text().isEmpty();
}

void TEditCompForm::FillResultGrid() {
    Guarded(Unit, __LINE__, [&] {
        const int type = RaceHeader.RaceTypeRadio;
        QStringList headings;
        QList<int> widths;
        if (type == RaceTypeSingleCourse) {
            headings = {"Result#", "Result"};
            widths = {45, 220};
        } else if (type == RaceTypeDualCourse) {
            headings = {"Result#", "Course", "Result"};
            widths = {45, 40, 180};
        } else {
            headings = {"#", "Assigned", "Start", "Result"};
            widths = {45, 70, 70, 70};
        }
        // The selected row is noted before the grid is resized and put back if it still exists, so
        // a redraw after an edit leaves the selection where it was.
        const int keepRow = ResultGrid->Row();
        ResultGrid->SetColCount(int(headings.size()));
        // One row for the heading and one for \"add\" come on top of the runs. With three runs
        // there are five rows: heading 0, runs 1 to 3 and \"add\" at row 4, so run i lives at
        // TimeData[i - 1].
        ResultGrid->SetRowCount(int(TimeData.size()) + 2);
        for (int c = 0; c < headings.size(); ++c) {
            ResultGrid->SetCell(c, 0, headings[c]);
            ResultGrid->SetColWidth(c, widths[c]);
        }
        for (int i = 1; i <= TimeData.size(); ++i) {
            const TimeType& run = TimeData[i - 1];
            QString result = TimeEntryText(run);
            // While the bib is on course its newest run has no finished result to show.
            // Cross-country results are shown as they are.
            if (type != RaceTypeXC && Locked() && i == TimeData.size())
                result = "On Course";
            QStringList cells;
            if (type == RaceTypeSingleCourse)
                cells = {QString::number(i), result};
            else if (type == RaceTypeDualCourse)
                cells = {QString::number(i), run.Course == 1 ? RaceHeader.Course2Edit : RaceHeader.Course1Edit, result};
            else
                cells = {QString::number(i), MSToTimeText(run.AssignedStart, 12, 1), MSToTimeText(run.Start, 12, 1),
                         result};
            ResultGrid->SetRowTexts(i, cells);
        }
        ResultGrid->SetRowTexts(AddRow(), {"add"});
        if (keepRow >= 1 && keepRow <= AddRow())
            ResultGrid->SetRow(keepRow);
    });
}

// Makes the selection follow the mouse. ResultGridMouseDown relies on this, because it takes the
// row from the grid's selection and uses the position just for placing the menu.
void TEditCompForm::ResultGridMouseMove(const QPoint& gridPos) {
    Guarded(Unit, __LINE__, [&] {
        int col = -1, row = -1;
        ResultGrid->MouseToCell(gridPos, col, row);
        if (row < 1) {
            // Above the runs (the heading) gives the first run; below them "add".
            const QPoint inView = ResultGrid->viewport()->mapFrom(ResultGrid, gridPos);
            // The viewport begins below the heading, so a negative y there means the mouse is on
            // the heading.
            row = inView.y() < 0 ? 1 : AddRow();
        }
        ResultGrid->SetRow(qBound(1, row, AddRow()));
    });
}

void TEditCompForm::StoreDialogRun(int row, const TimeType& run) {
    // Adding a run makes the list longer and moves the \"add\" row down, so the comparison has to
    // come before the append. With two runs, row 3 is \"add\"; after the append TimeData[2] exists
    // and takes the new run.
    if (row == AddRow())
        TimeData.append(TimeType());
    TimeData[row - 1] = run;
    // A run that was cleared in the dialog is removed instead of kept as a blank row. The same
    // test undoes the append when an added run was left empty.
    if (TimeEntryIsEmpty(TimeData[row - 1]))
        DeleteTimeEntry(TimeData, row);
}

TEditCompForm::PendingAction TEditCompForm::TimeEditDialog(int row) {
    CreateEditCompForms();
    EditTimeForm->setWindowTitle("Edit Time for Bib " + TrimText(BibEdit->text()) + ", Result # " +
                                 QString::number(row));
    EditTimeForm->move(x() + 200, y() + 90);
    // The dialog works on its own T, blank for a new run or loaded from the list, and TimeData
    // changes only through StoreDialogRun after OK.
    if (row == AddRow())
        ClearTimeEntry(EditTimeForm->T);
    else
        EditTimeForm->T = TimeData[row - 1];
    const int result = EditTimeForm->ShowModal();
    if (result == mrOk)
        StoreDialogRun(row, EditTimeForm->T);
    // Retry is the dialog's request to switch to the time-of-day editor. Nothing is stored on that
    // path, so the other dialog starts from the run as it stands in TimeData.
    return result == mrRetry ? PendingAction::TODEdit : PendingAction::None;
}

TEditCompForm::PendingAction TEditCompForm::TODEditDialog(int row) {
    CreateEditCompForms();
    TEditTODForm* form =
        NumIntermediates() >= 1 || Race.Intermediates.NumST >= 1 ? EditTODIntermediatesForm : EditTODForm;
    form->setWindowTitle("Edit Time for Bib " + TrimText(BibEdit->text()) + ", Result # " + QString::number(row));
    // Its bottom edge where the time edit dialog's lies, never above the top of the screen.
    const int top = y() + 90 + EditTimeForm->height() - form->height();
    form->move(x() + 200, qMax(0, top));
    if (row == AddRow())
        ClearTimeEntry(form->T);
    else
        form->T = TimeData[row - 1];
    const int result = form->ShowModal();
    if (result == mrOk)
        StoreDialogRun(row, form->T);
    return result == mrRetry ? PendingAction::TimeEdit : PendingAction::None;
}

// Shows the right-click options and carries out those that need no dialog. Choices that do need
// one are returned as an action, so that the loop in ResultGridMouseDown opens it and handles any
// further switching.
TEditCompForm::PendingAction TEditCompForm::ClickMenu(int row, const QPoint& gridPos) {
    CreateEditCompForms();
    TimeOptionsForm->move(x() + gridPos.x() + 320, y() + gridPos.y() + 300);
    TimeOptionsForm->ShowModal();
    const bool add = row == AddRow();
    switch (TimeOptionsForm->puOption) {
    case 1:
        return PendingAction::TimeEdit;
    case 2:
        return PendingAction::TODEdit;
    case 3:
    case 4:
    case 5: {
        // Setting a result code on the \"add\" row first creates the run, since TimeData[row - 1]
        // does not exist before that.
        if (add)
            TimeData.append(TimeType());
        static const char* codes[] = {"DNF", "DSQ", "DNS"};
        // Options 3, 4 and 5 map to indexes 0, 1 and 2, so option 4 sets DSQ. The order of the
        // codes must match the numbers of the options.
        SetEntryResultFromText(TimeData[row - 1], codes[TimeOptionsForm->puOption - 3]);
        return PendingAction::None;
    }
    case 6:
        // The \"add\" row has no run behind it, so there is nothing to delete.
        if (!add)
            DeleteTimeEntry(TimeData, row);
        return PendingAction::None;
    case 7:
        InsertTimeEntry(TimeData, row);
        // The grid is redrawn before the dialog opens, so the inserted run is visible and selected
        // while it is edited. The row number now refers to the new entry.
        FillResultGrid();
        ResultGrid->SetRow(row);
        return PendingAction::TimeEdit;
    default:
        return PendingAction::None;
    }
}

void TEditCompForm::ResultGridMouseDown(Qt::MouseButton button, const QPoint& gridPos) {
    Guarded(Unit, __LINE__, [&] {
        int row = ResultGrid->Row();
        // Without a usable selection the click counts as one on \"add\". This also keeps the row
        // within the range that the dialogs turn into a list index.
        if (row < 1 || row > AddRow())
            row = AddRow();
        // While on course, the newest run and \"add\" are closed to editing, and earlier runs stay
        // open. With three runs \"add\" is row 4, so rows 3 and 4 are refused and rows 1 and 2 are
        // allowed.
        if (Locked() && row >= AddRow() - 1)
            return;
        PendingAction pending = PendingAction::None;
        do {
            // A pass carries out the action the previous one asked for, and the loop ends when
            // nothing more is wanted. A left click thus opens the time dialog, its retry the
            // time-of-day dialog, and a retry there the first one again.
            const PendingAction action = pending;
            pending = PendingAction::None;
            if (button == Qt::LeftButton || action == PendingAction::TimeEdit) {
                pending = TimeEditDialog(row);
                if (pending != PendingAction::None)
                    button = Qt::NoButton;
            } else if (action == PendingAction::TODEdit) {
                pending = TODEditDialog(row);
                if (pending != PendingAction::None)
                    button = Qt::NoButton;
            } else if (button == Qt::RightButton) {
                pending = ClickMenu(row, gridPos);
            }
        } while (pending != PendingAction::None);
        FillResultGrid();
    });
}
