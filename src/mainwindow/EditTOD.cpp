/*
 * Shows one run's times of day as text fields, checks them as the user leaves them and writes them
 * into T when OK is accepted. FormShow fills the fields from T, so the caller sets T before
 * ShowModal. From then on the focus hooks drive the work: leaving the start or finish derives the
 * elapsed time again, while leaving a changed elapsed time moves the finish instead. OKButtonClick
 * checks the time fields before it stores the first of them. The virtual ShowMore,
 * FirstRefusedMore, OKMore and TimesChanged let a derived dialog join in at showing, checking,
 * storing and recomputing.
 */
#include "mainwindow/EditTOD.h"

#include "mainwindow/FocusHooks.h"
#include "mainwindow/RadioList.h"
#include "mainwindow/RunEdit.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "platform/ShowModal.h"
#include "race/Lib.h"
#include "race/RaceHeader.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <limits>

TEditTODForm* EditTODForm = nullptr;
TTODHelpForm* TODHelpForm = nullptr;

namespace {
// Digits without punctuation end in hundredths: 12345 is 1:23.450, as the help window explains.
const char* TimesHint = "Times as hh:mm:ss.ttt or a subset, or without puntuation as hhmmsshh";
const char* ResultHint = "Result as hh:mm:ss.hh or a subset, or without puntuation as hhmmsshh";
} // namespace

TEditTODForm::TEditTODForm(QWidget* parent) : QDialog(parent) {
    setObjectName("EditTODForm");
    setWindowTitle("Time-Of-Day Edit");
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    Hooks = new FocusHooks(this);
    // The course names are read here and again in FormShow, so a later change of the race header
    // reaches the next showing.
    CourseRadio = new TRadioList("Course", {RaceHeader.Course1Edit, RaceHeader.Course2Edit}, 1, this);
    XCAssignedStartLabel = new QLabel("Assigned Start", this);
    AssignedStartEdit = new QLineEdit(this);
    XCStartLabel = new QLabel("Start TOD", this);
    StartEdit = new QLineEdit(this);
    XCFinishLabel = new QLabel("Finish TOD", this);
    FinishEdit = new QLineEdit(this);
    XCElapsedLabel = new QLabel("Elapsed", this);
    ElapsedEdit = new QLineEdit(this);
    PenaltyLabel = new QLabel("Penalty (seconds)", this);
    PenaltyEdit = new QLineEdit(this);
    // Whole seconds; six digits always fit in milliseconds.
    PenaltyEdit->setMaxLength(6);
    // The item order counts: RecomputeElapsed takes index 1 as TIME, so an item put in front of it
    // would blank the elapsed time of a timed run.
    StatusRadio = new TRadioList("Status", {"DNS", "TIME", "DNF", "DSQ"}, 2, this);
    HelpButton = new QPushButton("Help", this);
    HintLabel = new QLabel(this);
    Label1 = new QLabel("More options will be available if using Intermediates or Speed Traps", this);
    OKButton = new QPushButton("OK", this);
    CancelButton = new QPushButton("Cancel", this);
    TimeEditButton = new QPushButton("Time Edit", this);
    // Push buttons in a QDialog are auto-default and would take Enter while focused; with that
    // off, OK stays the button that Enter presses from a field.
    for (QPushButton* b : {HelpButton, CancelButton, TimeEditButton})
        b->setAutoDefault(false);
    OKButton->setDefault(true);
    AssignedStartEdit->setObjectName("AssignedStartEdit");
    StartEdit->setObjectName("StartEdit");
    FinishEdit->setObjectName("FinishEdit");
    ElapsedEdit->setObjectName("ElapsedEdit");
    PenaltyEdit->setObjectName("PenaltyEdit");

    Layout = new QGridLayout(this);
    Layout->addWidget(CourseRadio, 0, 0, 2, 2);
    Layout->addWidget(XCAssignedStartLabel, 2, 0);
    Layout->addWidget(AssignedStartEdit, 2, 1);
    Layout->addWidget(XCStartLabel, 3, 0);
    Layout->addWidget(StartEdit, 3, 1);
    // Rows 4..13 are the intermediates of the dialog with intermediates.
    Layout->addWidget(XCFinishLabel, 14, 0);
    Layout->addWidget(FinishEdit, 14, 1);
    Layout->addWidget(XCElapsedLabel, 15, 0);
    Layout->addWidget(ElapsedEdit, 15, 1);
    Layout->addWidget(PenaltyLabel, 16, 0);
    Layout->addWidget(PenaltyEdit, 16, 1);
    Layout->addWidget(StatusRadio, 17, 0, 1, 2);
    Layout->addWidget(HintLabel, 18, 0, 1, 4);
    Layout->addWidget(Label1, 19, 0, 1, 4);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {OKButton, CancelButton, TimeEditButton, HelpButton})
        buttons->addWidget(b);
    Layout->addLayout(buttons, 20, 0, 1, 4);

    for (QLineEdit* e : {AssignedStartEdit, StartEdit, FinishEdit})
        Hooks->OnEnter(e, [this] { TimeFieldEnter(); });
    Hooks->OnEnter(ElapsedEdit, [this] { ElapsedEditEnter(); });
    Hooks->OnEnter(PenaltyEdit, [this] { PenaltyEditEnter(); });
    // The hooks drop the handlers' results: a handler that refuses a text has already sent the
    // focus back itself.
    Hooks->OnExit(AssignedStartEdit, [this] { AssignedStartEditExit(); });
    Hooks->OnExit(StartEdit, [this] { StartEditExit(); });
    Hooks->OnExit(FinishEdit, [this] { FinishEditExit(); });
    Hooks->OnExit(ElapsedEdit, [this] { ElapsedEditExit(); });
    Hooks->OnExit(PenaltyEdit, [this] { PenaltyEditExit(); });

    connect(OKButton, &QPushButton::clicked, this, &TEditTODForm::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, [this] { done(mrCancel); });
    // Closing with mrRetry bypasses OKButtonClick, so the fields of this class are not stored in
    // T.
    connect(TimeEditButton, &QPushButton::clicked, this, [this] { done(mrRetry); });
    connect(HelpButton, &QPushButton::clicked, this, &TEditTODForm::HelpButtonClick);
}

// FormShow has to come before the modal loop: a form used a second time would otherwise still show
// the previous run.
int TEditTODForm::ShowModal() {
    FormShow();
    return ShowModalForm(*this);
}

void TEditTODForm::FormShow() {
    Guarded(UnitName, __LINE__, [&] {
        setResult(0);
        CourseRadio->SetItems({RaceHeader.Course1Edit, RaceHeader.Course2Edit});
        CourseRadio->SetItemIndex(T.Course);
        PenaltyLabel->setVisible(RaceHeader.CanoeSlalomCheckBox);
        PenaltyEdit->setVisible(RaceHeader.CanoeSlalomCheckBox);
        HintLabel->clear();
        AssignedStartEdit->setText(TimeFieldText(T.AssignedStart));
        StartEdit->setText(TimeFieldText(T.Start));
        FinishEdit->setText(TimeFieldText(T.Finish));
        // The elapsed time without the penalty.
        ElapsedEdit->setText(T.Status == StatusFinished ? ElapsedFieldText(T.Start, T.Finish) : QString());
        // The text to compare with later: as long as the elapsed field still equals it, leaving
        // the field does not touch the finish.
        ElapsedSave = ElapsedEdit->text();
        StatusRadio->SetItemIndex(StatusToStatusItem(T.Status));
        // The assigned start shows only in XC races. The focus choice at the end asks isHidden,
        // because isVisible is false for all children while the dialog itself is not yet on
        // screen.
        const bool xc = RaceHeader.RaceTypeRadio == RaceTypeXC;
        XCAssignedStartLabel->setVisible(xc);
        AssignedStartEdit->setVisible(xc);
        // T holds the penalty in milliseconds and the field whole seconds, so 5000 appears as 5.
        PenaltyEdit->setText(IntToStrOrBlank(T.Penalty / 1000, 0));
        // Called after the common fields are filled, because a derived dialog computes its
        // displays from the start and finish texts.
        ShowMore();
        // Every showing starts in the first time field, not where the last use left the focus.
        (AssignedStartEdit->isHidden() ? StartEdit : AssignedStartEdit)->setFocus();
    });
}

void TEditTODForm::TimeFieldEnter() {
    HintLabel->setText(TimesHint);
}

// RecomputeElapsed changes the elapsed text without updating ElapsedSave, so the comparison text
// is taken afresh on entry; only what is typed from here on counts as a change.
void TEditTODForm::ElapsedEditEnter() {
    HintLabel->setText(ResultHint);
    ElapsedSave = ElapsedEdit->text();
}

void TEditTODForm::PenaltyEditEnter() {
    HintLabel->clear();
}

// Parses a copy of the text, so the field keeps what was typed, and writes ms only on success, so
// a caller may pass a member of T directly.
bool TEditTODForm::FieldTime(QLineEdit* field, qint32& ms) {
    QString text = field->text();
    qint32 value = 0;
    if (!TimeTextToMS(text, value, true))
        return false;
    ms = value;
    return true;
}

// The parsed time itself is dropped here; the field's text carries the value until OK reads it
// again.
bool TEditTODForm::CheckTimeField(QLineEdit* field) {
    QString text = field->text();
    qint32 ms = 0;
    if (TimeTextToMS(text, ms, true)) {
        field->setText(text);
        return true;
    }
    field->setFocus();
    return false;
}

// The assigned start takes no part in the elapsed time, so nothing is recomputed.
bool TEditTODForm::AssignedStartEditExit() {
    bool ok = false;
    Guarded(UnitName, __LINE__, [&] { ok = CheckTimeField(AssignedStartEdit); });
    return ok;
}

// The field is cleared first and refilled only when both texts parse, the finish is later than the
// start and the status is TIME. A start of 10:00:00 and a finish of 10:01:30 give 1:30; equal
// times leave it blank.
void TEditTODForm::RecomputeElapsed() {
    ElapsedEdit->clear();
    QString start = StartEdit->text(), finish = FinishEdit->text();
    qint32 s = 0, f = 0;
    // Parsed without warnings (false), since this runs as a side effect of leaving one field and
    // should not complain about the other.
    if (TimeTextToMS(start, s, false) && TimeTextToMS(finish, f, false) && f > s && StatusRadio->ItemIndex() == 1)
        ElapsedEdit->setText(ElapsedFieldText(s, f));
}

bool TEditTODForm::TimeOfDayEditExit(QLineEdit* edit) {
    bool ok = false;
    Guarded(UnitName, __LINE__, [&] {
        ok = CheckTimeField(edit);
        // A refused text has shown its warning; the displays read it again only once it is accepted.
        if (!ok)
            return;
        RecomputeElapsed();
        TimesChanged();
    });
    return ok;
}

bool TEditTODForm::StartEditExit() {
    return TimeOfDayEditExit(StartEdit);
}

bool TEditTODForm::FinishEditExit() {
    return TimeOfDayEditExit(FinishEdit);
}

// Turns a typed result into a finish time: with a start of 10:00:00, an elapsed time of 1:30 sets
// the finish to 10:01:30. The result starts as true because an unchanged text counts as accepted.
bool TEditTODForm::ElapsedEditExit() {
    bool ok = true;
    Guarded(UnitName, __LINE__, [&] {
        // Without this test, merely tabbing through the field would rewrite the finish from the
        // displayed text.
        if (ElapsedEdit->text() == ElapsedSave)
            return;
        QString text = ElapsedEdit->text();
        qint32 elapsed = 0;
        if (!TimeTextToMS(text, elapsed, true)) {
            ok = false;
            ElapsedEdit->setFocus();
            return;
        }
        // Only the display is reformatted; the finish below is computed from the parsed
        // milliseconds.
        ElapsedEdit->setText(elapsed == 0 ? QString() : TrimText(MSToTimeText(elapsed, 12, 2)));
        // Marks the text as handled, so leaving the field again, for instance after OK has called
        // this method, does not apply it twice.
        ElapsedSave = ElapsedEdit->text();
        // A zero or blank elapsed time blanks this field and leaves start and finish as they are.
        if (elapsed == 0)
            return;
        QString startText = StartEdit->text();
        qint32 start = 0;
        TimeTextToMS(startText, start, false);
        // For example, 1:00 typed without a start gives start 1 and finish 60001, still exactly
        // 60000 ms apart.
        if (start == 0) {
            // A start of 0 means none; the finish is counted from 1 ms so that the run has a start.
            start = 1;
            StartEdit->setText(TimeFieldText(1));
        }
        // Added in 64 bits because two large qint32 values can exceed the qint32 range. A sum
        // above 2147483647 ms, about 596 hours, leaves the finish field unchanged.
        const qint64 finish = qint64(start) + elapsed;
        if (finish <= std::numeric_limits<qint32>::max())
            FinishEdit->setText(TimeFieldText(qint32(finish)));
        TimesChanged();
    });
    return ok;
}

// This handler has no refusal: the text is replaced by the seconds that could be read from it.
void TEditTODForm::PenaltyEditExit() {
    Guarded(UnitName, __LINE__,
            [&] { PenaltyEdit->setText(IntToStrOrBlank(PenaltySecondsFromText(PenaltyEdit->text()), 0)); });
}

// Works in two passes, first checking and then storing, so a refused time returns before this
// method has changed T.
void TEditTODForm::OKButtonClick() {
    Guarded(UnitName, __LINE__, [&] {
        // An elapsed time typed and accepted with the keyboard is taken as if the field had been left.
        if (ElapsedEdit->hasFocus() && ElapsedEdit->text() != ElapsedSave && !ElapsedEditExit())
            return;
        // A refused time keeps the dialog open on that field, with its warning, instead of dropping the change.
        for (QLineEdit* field : {AssignedStartEdit, StartEdit, FinishEdit}) {
            // The assigned start is checked and stored even when hidden; it then still holds the
            // text FormShow gave it from T.
            QString text = field->text();
            qint32 ms = 0;
            if (!TimeTextToMS(text, ms, true)) {
                field->setFocus();
                return;
            }
        }
        // The derived dialog's fields are checked before the first store too, so both halves of
        // the run are accepted together.
        if (QLineEdit* refused = FirstRefusedMore()) {
            refused->setFocus();
            return;
        }
        // A negative index, which means no course is selected, becomes course 0.
        T.Course = qMax(0, CourseRadio->ItemIndex());
        // The results can be ignored, as the loop above has already accepted these three texts.
        FieldTime(AssignedStartEdit, T.AssignedStart);
        FieldTime(StartEdit, T.Start);
        FieldTime(FinishEdit, T.Finish);
        T.Status = StatusItemToStatus(StatusRadio->ItemIndex());
        // Back to milliseconds. The field's limit of six digits keeps the product in range: 999999
        // seconds are 999999000 ms, below the qint32 maximum of 2147483647.
        T.Penalty = PenaltySecondsFromText(PenaltyEdit->text()) * 1000;
        // Has to run before done, so that T is complete when the caller sees mrOk.
        OKMore();
        done(mrOk);
    });
}

// The help window is created on the first click and kept for later ones.
void TEditTODForm::HelpButtonClick() {
    Guarded(UnitName, __LINE__, [&] {
        if (!TODHelpForm)
            TODHelpForm = new TTODHelpForm(window());
        ShowModalForm(*TODHelpForm);
    });
}

TTODHelpForm::TTODHelpForm(QWidget* parent) : QDialog(parent) {
    setObjectName("TODHelpForm");
    setWindowTitle("Time-of-Day - Help");
    HelpMemo = new QPlainTextEdit(this);
    HelpMemo->setReadOnly(true);
    // The text restates rules coded above, such as the finish having to be later than the start
    // and an elapsed time setting the finish. A change to RecomputeElapsed or ElapsedEditExit
    // needs a matching change here.
    HelpMemo->setPlainText(
        "All of the fields are shown whatever the type of race, so some of them may not apply to this race.\n\n"
        "A run has a result (a time) only when its Status is Time and the Finish is later than the Start. "
        "The Start may be 0 (blank).\n\n"
        "Times are typed with punctuation as hh:mm:ss.ttt or a subset of it, or without punctuation in "
        "hundredths as hhmmsshh. For example:\n"
        "    12345 gives 1:23.450\n"
        "    1:0:12.021 gives 1:00:12.021\n"
        "    31. gives 31.000\n\n"
        "The Course matters only in dual racing.\n\n"
        "The Assigned Start is for cross-country races and time trials. It is shown only in start lists; "
        "the actual Start is the one used in the calculations.\n\n"
        "The Start and Finish times of day normally come from the timer.\n\n"
        "Typing an Elapsed time sets the Finish from the current Start. The Status must be Time for an "
        "elapsed time to be valid.\n\n"
        "More options are available with intermediates: in an XC/MTB/Running race set them on the race "
        "header page; in a single course race set intermediates or speed traps on the intermediates page.");
    OKButton = new QPushButton("OK", this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(HelpMemo);
    layout->addWidget(OKButton, 0, Qt::AlignRight);
    resize(460, 380);
    connect(OKButton, &QPushButton::clicked, this, [this] { done(mrOk); });
}
