/*
 * Lets the operator choose what happens to the message on the live results and queues that choice.
 * Choice turns the four radio buttons into one MessageChoice, and SendButtonClick hands it to
 * QueueLiveResultsMessage together with the minutes and the text. Sending is left to the queue's
 * consumer, so a closed dialog means queued, not delivered.
 */
#include "online/RTMessage.h"

#include "platform/DialogParts.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "platform/ShowModal.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TRTMessageForm* RTMessageForm = nullptr;

namespace {
const char* const Unit = "RTMessage";
}

TRTMessageForm::TRTMessageForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("RTMessageForm"));
    setWindowTitle(QStringLiteral("Real Time - Send a Message"));
    auto* column = new QVBoxLayout(this);
    // Every button made here has the dialog as its parent, so Qt treats the four as one exclusive
    // group although the third sits in a nested row. A row passed in must be a QHBoxLayout,
    // because the cast does not check it. The button goes in at position 0, ahead of what the row
    // already holds: button, minutes box, "minutes".
    auto radio = [this, column](const char* name, const QString& caption, QLayout* row = nullptr) {
        auto* r = new QRadioButton(caption, this);
        r->setObjectName(QString::fromLatin1(name));
        if (row)
            static_cast<QHBoxLayout*>(row)->insertWidget(0, r);
        else
            column->addWidget(r);
        return r;
    };
    RadioButton1 = radio("RadioButton1", QStringLiteral("Clear any Message"));
    RadioButton2 = radio("RadioButton2", QStringLiteral("Send Message"));
    auto* eraseRow = new QHBoxLayout;
    MinutesCombo = new QComboBox(this);
    MinutesCombo->setObjectName(QStringLiteral("MinutesCombo"));
    MinutesCombo->setEditable(false);
    MinutesCombo->addItems({"5", "10", "15", "20", "30", "45", "60", "120"});
    MinutesCombo->setCurrentIndex(0);
    // Sends the box's key presses through eventFilter below.
    MinutesCombo->installEventFilter(this);
    eraseRow->addWidget(MinutesCombo);
    eraseRow->addWidget(new QLabel(QStringLiteral("minutes"), this));
    eraseRow->addStretch(1);
    RadioButton3 = radio("RadioButton3", QStringLiteral("Send Message and then erase after "), eraseRow);
    column->addLayout(eraseRow);
    RadioButton4 = radio("RadioButton4", QStringLiteral("Send Message, erase when timing resumes"));
    RadioButton1->setChecked(true);

    column->addWidget(new QLabel(QStringLiteral("Message"), this));
    MessageCombo = new QComboBox(this);
    MessageCombo->setObjectName(QStringLiteral("MessageCombo"));
    MessageCombo->setEditable(true);
    // Keeps a typed message from being added to the list of ready texts when Enter is pressed.
    MessageCombo->setInsertPolicy(QComboBox::NoInsert);
    MessageCombo->addItems({"Course hold, racing will resume shortly", "First run is complete",
                            "Second run will start shortly", "Race has finished, results are still unofficial",
                            "Race has finished, results are official"});
    // Filling the box selects its first entry; index -1 and an empty text undo that, so the
    // placeholder shows and no ready text is sent unintentionally.
    MessageCombo->setCurrentIndex(-1);
    MessageCombo->setEditText(QString());
    MessageCombo->setToolTip(QStringLiteral("Key in Message or select from drop down"));
    MessageCombo->lineEdit()->setPlaceholderText(QStringLiteral("Key in Message or select from drop down"));
    MessageCombo->setMinimumWidth(380);
    column->addWidget(MessageCombo);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    SendButton = NamedButton(this, QStringLiteral("SendButton"), QStringLiteral("Send"), buttons);
    SendButton->setDefault(true);
    CancelButton = NamedButton(this, QStringLiteral("CancelButton"), QStringLiteral("Cancel"), buttons);
    column->addLayout(buttons);

    // Unlike toggled, clicked is also emitted when the button is already checked, so another click
    // empties the text again; setChecked does not emit it.
    connect(RadioButton1, &QRadioButton::clicked, this,
            [this] { Guarded(Unit, __LINE__, [this] { RadioButton1Click(); }); });
    connect(SendButton, &QPushButton::clicked, this,
            [this] { Guarded(Unit, __LINE__, [this] { SendButtonClick(); }); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    if (!RTMessageForm)
        RTMessageForm = this;
    connect(this, &QObject::destroyed, [this] {
        if (RTMessageForm == this)
            RTMessageForm = nullptr;
    });
}

// Clear is the fallback: it covers RadioButton1 and would also cover the case that no button is
// checked.
MessageChoice TRTMessageForm::Choice() const {
    if (RadioButton2->isChecked())
        return MessageChoice::Send;
    if (RadioButton3->isChecked())
        return MessageChoice::EraseAfter;
    if (RadioButton4->isChecked())
        return MessageChoice::EraseWhenTimingResumes;
    return MessageChoice::Clear;
}

// Empties the text once but does not lock the box; text typed afterwards is still handed over
// along with the Clear choice.
void TRTMessageForm::RadioButton1Click() {
    MessageCombo->setCurrentIndex(-1);
    MessageCombo->setEditText(QString());
}

void TRTMessageForm::SendButtonClick() {
    // Minutes and text are passed with every choice, both as text. With RadioButton3 and the
    // minutes left at their start value, the call gets EraseAfter, "5" and the message. When it is
    // refused, the dialog stays open with the entries intact, so the operator can try again.
    if (!QueueLiveResultsMessage(Choice(), MinutesCombo->currentText(), MessageCombo->currentText())) {
        MessageDlg(QStringLiteral("The message could not be queued for sending: too many reports and messages are "
                                  "waiting."),
                   mtError, mbOK);
        return;
    }
    done(mrOk);
}

int TRTMessageForm::ShowModal() {
    return ShowModalForm(*this);
}

// Returning true swallows the key press, so typing or the arrow keys do not change the minutes
// while the box has the focus. Enter and Escape pressed there do not reach the dialog either. Tab
// and Backtab pass, or the keyboard focus could not leave the box.
bool TRTMessageForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == MinutesCombo && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Tab && key != Qt::Key_Backtab)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Does not check whether the race is registered; that is left to the caller, as
// MessageWindowOutput does.
void ShowRTMessageForm() {
    if (RTMessageForm)
        RTMessageForm->ShowModal();
}
