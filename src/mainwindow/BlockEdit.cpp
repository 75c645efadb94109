/*
 * Runs a reusable dialog that writes one set of typed values into a run of competitors. The caller
 * sets BlockStart and BlockFinish, one-based with both ends included, and then calls ShowModal,
 * which brings rows, lists and captions up to date before the modal loop starts. The race header
 * decides at that point which rows are visible, and a hidden row later yields an empty value. OK
 * first checks the time boxes, then gathers the boxes as trimmed text and passes them with the
 * block bounds to ApplyBlockEdit, so no competitor is touched before that call.
 */
#include "mainwindow/BlockEdit.h"

#include "mainwindow/FocusHooks.h"
#include "mainwindow/FormControls.h"
#include "mainwindow/HeaderRules.h"
#include "mainwindow/ListToolsLib.h"
#include "mainwindow/ZipCodes.h"
#include "platform/DialogParts.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "platform/ShowModal.h"
#include "race/Lib.h"
#include "race/RaceHeader.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TBlockEditForm* BlockEditForm = nullptr;

namespace {
const char* Unit = "BlockEdit.cpp";

// The box's text trimmed, and shown trimmed.
QString Trimmed(QLineEdit* edit) {
    const QString t = TrimText(edit->text());
    // setText drops the selection and the undo history and moves the cursor to the end, so the box
    // is left alone when trimming changes nothing.
    if (t != edit->text())
        edit->setText(t);
    return t;
}
QString Trimmed(QComboBox* combo) {
    const QString t = TrimText(combo->currentText());
    // A combo that isn't editable has no edit line to rewrite; for it only the returned text is
    // trimmed.
    if (combo->isEditable() && t != combo->currentText())
        combo->setEditText(t);
    return t;
}
} // namespace

// Creates the controls once and wires them. What depends on the race (class, team and distance
// lists, visible rows, the competitor count) is left to FormShow, because the dialog outlives a
// single race and a single block.
TBlockEditForm::TBlockEditForm(QWidget* parent) : QDialog(parent) {
    setObjectName("BlockEditForm");
    setWindowTitle("Block Edit");
    Hooks = new FocusHooks(this);
    BlockLabel = new QLabel(this);
    HelpLabel = new QLabel("Leave blank to stay unchanged, enter a * (asterisk) to clear a field", this);
    TimeHintLabel = new QLabel("hh:mm:ss.ttt or subset, or without puntuation as hhmmsshh", this);
    ClassCombo = NewCombo(this, "ClassCombo", true, 20);
    TeamCombo = NewCombo(this, "TeamCombo", true, 20);
    for (int i = 0; i < 6; ++i)
        CustomEdit[std::size_t(i)] = NewEdit(this, "Custom" + QString::number(i + 1) + "Edit", 60);
    ZipEdit = NewEdit(this, "ZipEdit", 10);
    CityEdit = NewEdit(this, "CityEdit", 40);
    StateCombo = NewCombo(this, "StateCombo", true, 2);
    StateCombo->addItems(StateComboItems());
    // Qt selects the first item added to an empty combo. Without this the first state would stand
    // in the box and be applied to the whole block, while an empty box means unchanged.
    StateCombo->setEditText(QString());
    CountryCombo = NewCombo(this, "CountryCombo", true, 15);
    CountryCombo->addItems(CountryComboItems());
    GenderCombo = NewCombo(this, "GenderCombo", true);
    GenderCombo->addItems({"F", "M"});
    // Emptied for the same reason as the state box: otherwise "F" would be preselected.
    GenderCombo->setEditText(QString());
    DistanceCombo = NewCombo(this, "DistanceCombo", true);
    AgeEdit = NewEdit(this, "AgeEdit", 2);
    AssignedStartEdit = NewEdit(this, "AssignedStartEdit", 40);
    StartTODEdit = NewEdit(this, "StartTODEdit", 40);
    IntermediatesComboBox = NewCombo(this, "IntermediatesComboBox", false);
    // The item's position is the value that Fields hands on, so the order matters: 0 is blank and
    // means unchanged, 1 is none, and n intermediates sit at n + 1. "2 Intermediates" is index 3
    // and "10 Intermediates" index 11.
    QStringList intermediates = {"", "No Intermediates", "1 Intermediate"};
    for (int n = 2; n <= 10; ++n)
        intermediates << QString::number(n) + " Intermediates";
    IntermediatesComboBox->addItems(intermediates);

    // Kept as a member because ApplyHeader and Fields address a row by its box, which hides or
    // tests box and caption together.
    form = new QFormLayout;
    form->addRow("Class", ClassCombo);
    form->addRow("Team", TeamCombo);
    for (int i = 0; i < 6; ++i)
        form->addRow("Custom " + QString::number(i + 1), CustomEdit[std::size_t(i)]);
    form->addRow("ZIP", ZipEdit);
    form->addRow("City", CityEdit);
    form->addRow("State", StateCombo);
    form->addRow("Country", CountryCombo);
    form->addRow("Gender", GenderCombo);
    form->addRow("Distance", DistanceCombo);
    form->addRow("Age", AgeEdit);
    form->addRow("Assigned Start", AssignedStartEdit);
    form->addRow("Start Time of Day", StartTODEdit);
    form->addRow("Intermediates", IntermediatesComboBox);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    OKButton = NamedButton(this, "OKButton", "OK", buttons);
    CancelButton = NamedButton(this, "CancelButton", "Cancel", buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(HelpLabel);
    layout->addLayout(form);
    layout->addWidget(TimeHintLabel);
    layout->addWidget(BlockLabel);
    layout->addLayout(buttons);

    connect(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // textChanged also fires for setText, so a ZIP rewritten by trimming is looked up again just
    // like a typed one.
    connect(ZipEdit, &QLineEdit::textChanged, this, [this] { ZipEditChange(); });
    for (QLineEdit* e : {AssignedStartEdit, StartTODEdit}) {
        Hooks->OnEnter(e, [this] { TimeHintLabel->show(); });
        // e is captured by value, since the loop variable is gone by the time the hook runs.
        Hooks->OnExit(e, [this, e] { TimeEditExit(e); });
    }
}

TBlockEditForm::~TBlockEditForm() {
    // The global is cleared only while it still names this dialog, so destroying another instance
    // leaves it intact.
    if (BlockEditForm == this)
        BlockEditForm = nullptr;
}

void TBlockEditForm::ApplyHeader() {
    const HeaderView view = HeaderRulesFor(RaceHeader, false);
    auto row = [this](QWidget* w, bool visible) { form->setRowVisible(w, visible); };
    // Class and team can always be set here, whatever the grid shows; the custom rows keep their own
    // captions (only the competitor editor names them after the header's custom fields).
    row(ClassCombo, true);
    row(TeamCombo, true);
    // Spelled out box by box, so the pairing with CustomEdit doesn't depend on how the enum is
    // numbered.
    const OptionalField custom[6] = {OptionalField::Custom1, OptionalField::Custom2, OptionalField::Custom3,
                                     OptionalField::Custom4, OptionalField::Custom5, OptionalField::Custom6};
    for (int i = 0; i < 6; ++i)
        row(CustomEdit[std::size_t(i)], view.Visible(custom[i]));
    row(ZipEdit, view.Visible(OptionalField::Zip));
    row(CityEdit, view.Visible(OptionalField::City));
    row(StateCombo, view.Visible(OptionalField::State));
    row(CountryCombo, view.Visible(OptionalField::Country));
    row(GenderCombo, view.Visible(OptionalField::Gender));
    row(DistanceCombo, view.Visible(OptionalField::Distance));
    row(AgeEdit, view.Visible(OptionalField::Age));
    // These last three rows share one flag, so they appear and disappear together.
    row(AssignedStartEdit, view.BlockEditXCVisible);
    row(StartTODEdit, view.BlockEditXCVisible);
    row(IntermediatesComboBox, view.BlockEditXCVisible);
}

int TBlockEditForm::ShowModal() {
    FormShow();
    return ShowModalForm(*this);
}

void TBlockEditForm::FormShow() {
    Guarded(Unit, __LINE__, [&] {
        // The dialog is reused, and without this it would start with the result of its previous
        // use.
        setResult(0);
        ApplyHeader();
        TimeHintLabel->hide();
        // The state box may still hold a code from an earlier use.
        ExpandStateCode();
        FillClassList();
        FillTeamList();
        FillDistanceList();
        // Both ends count: a block from 3 to 7 gives 5 competitors.
        const int n = BlockFinish - BlockStart + 1;
        setWindowTitle("Block Edit - " + QString::number(n) + " competitors");
        BlockLabel->setText("Changes apply to all " + QString::number(n) + " competitors in the block");
    });
}

// Replaces a state code in the box by its longer list entry. Called on showing and after a ZIP
// lookup, the two places where this file may find a bare code in the box.
void TBlockEditForm::ExpandStateCode() {
    const QString now = StateCombo->currentText();
    const QString expanded = ExpandStateCodeText(now);
    if (expanded == now)
        return;
    // The item is longer than the two characters that can be typed.
    StateCombo->lineEdit()->setMaxLength(qMax(2, int(expanded.size())));
    // findText gives -1 for a text that isn't in the list, and selecting -1 empties the box. The
    // text is therefore set last, so that it stands there in either case.
    StateCombo->setCurrentIndex(StateCombo->findText(expanded));
    StateCombo->setEditText(expanded);
}

void TBlockEditForm::FillClassList() {
    // Refilling would otherwise send change signals as if the operator had chosen something; the
    // blocker lifts at the end of the function.
    const QSignalBlocker block(ClassCombo);
    FillList(ClassCombo, BlockEditClassItems(RaceHeader.USCSACheckBox));
}

void TBlockEditForm::FillTeamList() {
    const QSignalBlocker block(TeamCombo);
    FillList(TeamCombo, RaceFieldTexts(&CompType::Team, true));
}

void TBlockEditForm::FillDistanceList() {
    const QSignalBlocker block(DistanceCombo);
    FillList(DistanceCombo, RaceFieldTexts(&CompType::Distance, false));
}

// Runs at each change of the ZIP box. Five characters are enough: "12345-6789" is looked up as
// "12345". A ZIP that isn't found leaves the other boxes as they are.
void TBlockEditForm::ZipEditChange() {
    Guarded(Unit, __LINE__, [&] {
        const QString zip = ZipEdit->text();
        if (zip.size() < 5)
            return;
        QString city, state;
        if (!LookupZipCode(zip.left(5), city, state))
            return;
        CityEdit->setText(city);
        StateCombo->setEditText(state);
        ExpandStateCode();
        // isHidden tells whether the row itself was hidden. isVisible would also be false while
        // the dialog isn't on screen.
        if (!CountryCombo->isHidden())
            CountryCombo->setEditText("USA");
        if (!AgeEdit->isHidden())
            AgeEdit->setFocus();
    });
}

bool TBlockEditForm::TimeEditExit(QLineEdit* edit) {
    bool accepted = true;
    Guarded(Unit, __LINE__, [&] {
        QString text = TrimText(edit->text());
        // Blank and "*" are instructions to keep or clear the field, not times, so they must not
        // reach the time parser.
        if (text == u"*" || text.isEmpty()) {
            edit->setText(text);
            TimeHintLabel->hide();
            return;
        }
        qint32 ms = 0;
        // The milliseconds are dropped here. The dialog passes the time on as text, and the parser
        // is used just to accept or refuse it.
        if (TimeTextToMS(text, ms, true)) {
            edit->setText(text);
            TimeHintLabel->hide();
        } else {
            // The refused text and the hint stay in view, so the operator can correct the entry.
            accepted = false;
            edit->setFocus();
        }
    });
    return accepted;
}

// Although const, this can alter the boxes, because Trimmed writes the trimmed text back.
BlockEditFields TBlockEditForm::Fields() const {
    // A box whose row the header hides changes nothing, whatever it held from an earlier use.
    auto text = [this](auto* box) { return form->isRowVisible(box) ? Trimmed(box) : QString(); };
    BlockEditFields f;
    f.Class = text(ClassCombo);
    f.Team = text(TeamCombo);
    for (int i = 0; i < 6; ++i)
        f.Custom[std::size_t(i)] = text(CustomEdit[std::size_t(i)]);
    // Read before city and state: trimming the ZIP may trigger ZipEditChange, which fills those
    // two, and they are then read with their new content.
    f.Zip = text(ZipEdit);
    f.City = text(CityEdit);
    f.State = text(StateCombo);
    f.Country = text(CountryCombo);
    f.Gender = text(GenderCombo);
    f.Distance = text(DistanceCombo);
    f.Age = text(AgeEdit);
    f.AssignedStart = text(AssignedStartEdit);
    f.StartTOD = text(StartTODEdit);
    // No current item is index -1; it is raised to 0, which means unchanged.
    f.IntermediatesIndex =
        form->isRowVisible(IntermediatesComboBox) ? qMax(0, IntermediatesComboBox->currentIndex()) : 0;
    return f;
}

// The first refused time box gets the focus and ends the click before ApplyBlockEdit, so a block
// is not changed with one bad time among the values. The dialog closes after the changes are made.
void TBlockEditForm::OKButtonClick() {
    Guarded(Unit, __LINE__, [&] {
        // A time box still holding a refused text keeps the dialog open.
        for (QLineEdit* e : {AssignedStartEdit, StartTODEdit})
            if (form->isRowVisible(e) && !TrimText(e->text()).isEmpty() && !TimeEditExit(e))
                return;
        ApplyBlockEdit(Fields(), BlockStart, BlockFinish, RaceHeader.USCSACheckBox);
        accept();
    });
}
