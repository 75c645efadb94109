/*
 * Collects a first start time, an interval and a group size, and gives the competitors of a block
 * their assigned start times. The caller sets FirstComp, LastComp and NumComps before ShowModal.
 * Leaving a time box turns its text into milliseconds kept in StartTime or CustomInterval, and OK
 * reads the boxes once more, checks them, asks for confirmation with the first and last time, and
 * only then applies the times. Keys are filtered while typing, but the reading of the boxes
 * decides what is valid.
 */
#include "mainwindow/AssignedStarts.h"

#include "mainwindow/FocusHooks.h"
#include "mainwindow/ListToolsLib.h"
#include "platform/DialogParts.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "platform/ShowModal.h"
#include "race/Lib.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

TAssignedStartForm* AssignedStartForm = nullptr;

namespace {
const char* Unit = "AssignedStarts.cpp";

// Reads a time box: on success the box shows the normalised text, else it is emptied.
void ReadTimeBox(QLineEdit* edit, qint32& ms) {
    // A copy, because TimeTextToMS rewrites the text it is given; the box gets it back only on
    // success.
    QString text = edit->text();
    // A box left empty, or holding blanks only, does not touch ms: the number read earlier stays.
    // An empty box must therefore be recognised by its text and not by its number.
    if (TrimText(text).isEmpty()) {
        edit->clear();
        return;
    }
    if (TimeTextToMS(text, ms, true))
        edit->setText(text);
    else
        edit->clear();
}
} // namespace

TAssignedStartForm::TAssignedStartForm(QWidget* parent) : QDialog(parent) {
    setObjectName("AssignedStartForm");
    Hooks = new FocusHooks(this);
    InfoLabel = new QLabel(
        "This is used to set the \"Assigned Start Times\" of competitors for a race where competitors start either "
        "one at a time or in small groups. Note that this time is not automatically used, if it is to be used the "
        "\"Copy Assigned to Start\" should be taken too.",
        this);
    InfoLabel->setWordWrap(true);
    // Makes a box whose key presses pass through eventFilter of this form; a box created without
    // it would accept any character.
    auto edit = [this](const char* name, const QString& text) {
        auto* e = new QLineEdit(text, this);
        e->setObjectName(name);
        e->installEventFilter(this);
        return e;
    };
    FirstStartTimeEdit = edit("FirstStartTimeEdit", QString());
    NumPerInterval = edit("NumPerInterval", "1");
    CustomTimeEdit = edit("CustomTimeEdit", QString());
    CustomTimeEdit->hide();
    // The group gives one buttonClicked signal for all five choices, so IntervalClick is connected
    // once.
    auto* group = new QButtonGroup(this);
    auto radio = [this, group](const char* name, const QString& caption) {
        auto* r = new QRadioButton(caption, this);
        r->setObjectName(name);
        group->addButton(r);
        return r;
    };
    Button15 = radio("Button15", "15 Seconds");
    Button30 = radio("Button30", "30 Seconds");
    Button45 = radio("Button45", "45 Seconds");
    ButtonMinute = radio("ButtonMinute", "Minute");
    ButtonCustom = radio("ButtonCustom", "Custom");
    // Matches the fallback of Interval. Checking a button in code sends no buttonClicked, so the
    // custom box stays hidden.
    Button30->setChecked(true);
    BitBtn1 = NamedButton(this, "BitBtn1", "OK");
    BitBtn2 = NamedButton(this, "BitBtn2", "Cancel");
    BitBtn2->setAutoDefault(false);

    auto* layout = new QGridLayout(this);
    layout->addWidget(InfoLabel, 0, 0, 1, 3);
    layout->addWidget(new QLabel("Start Time for the First Competitor", this), 1, 0);
    layout->addWidget(FirstStartTimeEdit, 1, 1);
    layout->addWidget(new QLabel("Competitors per start interval", this), 2, 0);
    layout->addWidget(NumPerInterval, 2, 1);
    int row = 3;
    for (QRadioButton* r : {Button15, Button30, Button45, ButtonMinute, ButtonCustom})
        layout->addWidget(r, row++, 0);
    // The loop leaves row one past the last radio button: five buttons fill rows 3 to 7 and row is
    // 8. Row - 1 puts the custom box beside \"Custom\", and the OK and Cancel buttons follow in
    // row 8.
    layout->addWidget(CustomTimeEdit, row - 1, 1);
    layout->addWidget(BitBtn1, row, 1);
    layout->addWidget(BitBtn2, row, 2);

    Hooks->OnExit(FirstStartTimeEdit, [this] { FirstStartTimeEditExit(); });
    Hooks->OnExit(CustomTimeEdit, [this] { CustomTimeEditExit(); });
    Hooks->OnExit(NumPerInterval, [this] { NumPerIntervalExit(); });
    connect(group, &QButtonGroup::buttonClicked, this, [this] { IntervalClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

TAssignedStartForm::~TAssignedStartForm() {
    if (AssignedStartForm == this)
        AssignedStartForm = nullptr;
}

int TAssignedStartForm::ShowModal() {
    FormShow();
    return ShowModalForm(*this);
}

void TAssignedStartForm::FormShow() {
    setResult(0);
    // NumComps is read at this point, so the caller must have set it before ShowModal.
    setWindowTitle("Set Assigned Start Times (" + QString::number(NumComps) + " Competitors)");
}

void TAssignedStartForm::FirstStartTimeEditExit() {
    Guarded(Unit, __LINE__, [&] { ReadTimeBox(FirstStartTimeEdit, StartTime); });
}

void TAssignedStartForm::CustomTimeEditExit() {
    Guarded(Unit, __LINE__, [&] { ReadTimeBox(CustomTimeEdit, CustomInterval); });
}

// A count that reads as 0 is reported and replaced by 1, so the caller can go on with a usable
// box.
void TAssignedStartForm::NumPerIntervalExit() {
    Guarded(Unit, __LINE__, [&] {
        if (StrToIntSafe(NumPerInterval->text()) != 0)
            return;
        MessageDlg("Must be at least 1 person per start interval", mtError, mbOK);
        NumPerInterval->setText("1");
    });
}

// Shows the custom box for \"Custom\" and hides it for the other choices. Its text and
// CustomInterval are kept, so coming back to \"Custom\" brings the earlier entry back.
void TAssignedStartForm::IntervalClick() {
    Guarded(Unit, __LINE__, [&] {
        CustomTimeEdit->setVisible(ButtonCustom->isChecked());
        if (ButtonCustom->isChecked())
            CustomTimeEdit->setFocus();
    });
}

// The time between two start groups in milliseconds: 45 seconds gives 45000. \"Custom\" with an
// interval of 0 falls back to 30000, the same as the 30 seconds button, which has no test of its
// own and ends at the last line.
qint32 TAssignedStartForm::Interval() const {
    if (Button15->isChecked())
        return 15000;
    if (Button45->isChecked())
        return 45000;
    if (ButtonMinute->isChecked())
        return 60000;
    if (ButtonCustom->isChecked())
        return CustomInterval == 0 ? 30000 : CustomInterval;
    return 30000;
}

void TAssignedStartForm::BitBtn1Click() {
    Guarded(Unit, __LINE__, [&] {
        // The boxes are read as leaving them would, so a time typed last counts.
        FirstStartTimeEditExit();
        // The custom box matters, and is visible, only with \"Custom\"; otherwise an old text in
        // it is left unread.
        if (ButtonCustom->isChecked())
            CustomTimeEditExit();
        NumPerIntervalExit();
        // Tests the text and not StartTime, since ReadTimeBox empties the box for an unreadable
        // time while StartTime may still hold an earlier one. Midnight, 0 ms, also stays a valid
        // start this way.
        if (FirstStartTimeEdit->text().isEmpty()) {
            MessageDlg("Must enter a Start Time for the First Competitor", mtWarning, mbOK);
            return;
        }
        if (ButtonCustom->isChecked() && CustomTimeEdit->text().isEmpty()) {
            MessageDlg("Must enter an time between each start if 'Custom' is selected", mtWarning, mbOK);
            return;
        }
        // The key filter does not see pasted text, so a negative count can still get here; qMax
        // turns -2 into 1.
        const int perInterval = qMax(1, int(StrToIntSafe(NumPerInterval->text())));
        // These times serve the question below. Asking for at least one competitor is meant to
        // give times.last() an entry to read even when NumComps is 0.
        const QVector<qint32> times = AssignedStartTimes(StartTime, Interval(), perInterval, qMax(1, int(NumComps)));
        const QString question = "Assigned Times will be set for " + QString::number(NumComps) + " Competitors" + "\r" +
                                 "First competitor  " + FirstStartTimeEdit->text() + "\r" + "Last competitor  " +
                                 TrimText(MSToTimeText(times.last(), 12, 3));
        // Nothing has been stored up to here, so Cancel returns to the dialog with the entries as
        // they were.
        if (MessageDlg(question, mtInformation, mbOKCancel) != mrOk)
            return;
        // Uses the same start, interval and group size as the preview, so the times written follow
        // from the values the user has just confirmed.
        ApplyAssignedStarts(FirstComp, LastComp, StartTime, Interval(), perInterval);
        accept();
    });
}

// Digits, colon and point are enough for a time such as 10:30:15.5; a blank or a letter is
// refused.
bool TAssignedStartForm::FirstStartTimeEditKeyPress(QChar key) {
    return (key >= u'0' && key <= u'9') || key == u':' || key == u'.';
}

bool TAssignedStartForm::NumPerIntervalKeyPress(QChar key) {
    return key >= u'0' && key <= u'9';
}

bool TAssignedStartForm::eventFilter(QObject* watched, QEvent* event) {
    // Typed characters only: backspace and the editing keys pass.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Backspace and Ctrl combinations carry no text or a control character, which is not
        // printable, so they skip the checks.
        if (!text.isEmpty() && text.at(0).isPrint()) {
            const QChar c = text.at(0);
            if (watched == NumPerInterval && !NumPerIntervalKeyPress(c))
                return true;
            if ((watched == FirstStartTimeEdit || watched == CustomTimeEdit) && !FirstStartTimeEditKeyPress(c))
                return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
