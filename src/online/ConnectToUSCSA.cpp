/*
 * Collects the race code, race type and submitter, then either saves the results as a file or
 * sends them to the association. ShowModal fills the inputs from Race and Defaults, and every edit
 * runs Edit1Change, which allows Send and Save only when all five inputs are filled. Both actions
 * take their values from Fields(). Whichever way the dialog closes, done() stores the inputs back,
 * so the next showing starts from them.
 */
#include "online/ConnectToUSCSA.h"

#include "platform/DialogParts.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "platform/ProcessMessages.h"
#include "platform/ShowModal.h"
#include "race/Defaults.h"
#include "race/GeneralLib.h"
#include "race/SetDataPath.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const char* const Unit = "ConnectToUSCSA";
// Does double duty: the box's placeholder, and the value by which Edit1Change knows that no type
// is chosen. It must never equal one of the box's entries.
const QString SelectText = QStringLiteral("select...");

QLabel* Text(QWidget* parent, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}
} // namespace

TConnectToUSCSAForm::TConnectToUSCSAForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ConnectToUSCSAForm"));
    setWindowTitle(QStringLiteral("Send Race to USCSA"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Text(this, QStringLiteral("This will send the race results to USCSA (you must be online)")));
    layout->addWidget(
        Text(this, QStringLiteral("Make sure race results are correct, then fill in all fields below and hit Send")));
    layout->addWidget(Text(this, QStringLiteral("All fields must be filled in")));
    layout->addWidget(
        Text(this, QStringLiteral("Or, it will save the file to your computer for you to send manually")));

    auto* race = new QFormLayout;
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    auto* code = new QHBoxLayout;
    code->addWidget(Edit1);
    code->addWidget(new QLabel(QStringLiteral("Assigned by USCSA"), this));
    race->addRow(QStringLiteral("Race Code"), code);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // The first two letters of each entry are the code that is kept and sent, so they must stay
    // unique: "CL  (Classic - XC)" becomes "CL". The rest is only for the reader.
    ComboBox1->addItems({QStringLiteral("DH"), QStringLiteral("SL"), QStringLiteral("GS"), QStringLiteral("SG"),
                         QStringLiteral("CL  (Classic - XC)"), QStringLiteral("FR  (Freestyle - XC)")});
    ComboBox1->setPlaceholderText(SelectText);
    // Index -1 selects nothing, which makes the box show its placeholder. Without it the first
    // entry, "DH", would count as chosen.
    ComboBox1->setCurrentIndex(-1);
    // The race type is chosen, never typed.
    DiscardTypedKeys(ComboBox1);
    race->addRow(QStringLiteral("Race Type"), ComboBox1);
    layout->addLayout(race);

    layout->addWidget(new QLabel(QStringLiteral("Person submitting the results"), this));
    auto* person = new QFormLayout;
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit3 = new QLineEdit(this);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    Edit4 = new QLineEdit(this);
    Edit4->setObjectName(QStringLiteral("Edit4"));
    person->addRow(QStringLiteral("Name"), Edit2);
    person->addRow(QStringLiteral("E-mail"), Edit3);
    person->addRow(QStringLiteral("Phone"), Edit4);
    layout->addLayout(person);

    ProgressLabel = new QLabel(QStringLiteral("Progress:"), this);
    ProgressLabel->setObjectName(QStringLiteral("ProgressLabel"));
    ProgressBox = new QListWidget(this);
    ProgressBox->setObjectName(QStringLiteral("ProgressBox"));
    layout->addWidget(ProgressLabel);
    layout->addWidget(ProgressBox);

    auto* buttons = new QHBoxLayout;
    SendButton = NamedButton(this, QStringLiteral("SendButton"), QStringLiteral("Send"), buttons);
    CancelButton = NamedButton(this, QStringLiteral("CancelButton"), QStringLiteral("Cancel"), buttons);
    buttons->addStretch(1);
    // Save sits where Close does; only one of them shows at a time.
    SaveButton = NamedButton(this, QStringLiteral("SaveButton"), QStringLiteral("Save"), buttons);
    CloseButton = NamedButton(this, QStringLiteral("CloseButton"), QStringLiteral("Close"), buttons);
    layout->addLayout(buttons);

    // Connected last, because Edit1Change reads all five inputs and sets both buttons, which must
    // exist by then.
    for (QLineEdit* edit : {Edit1, Edit2, Edit3, Edit4})
        connect(edit, &QLineEdit::textChanged, this, [this] { Guarded(Unit, __LINE__, [this] { Edit1Change(); }); });
    connect(ComboBox1, &QComboBox::currentIndexChanged, this,
            [this] { Guarded(Unit, __LINE__, [this] { Edit1Change(); }); });
    connect(SendButton, &QPushButton::clicked, this,
            [this] { Guarded(Unit, __LINE__, [this] { SendButtonClick(); }); });
    connect(SaveButton, &QPushButton::clicked, this,
            [this] { Guarded(Unit, __LINE__, [this] { SaveButtonClick(); }); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);
}

// Fills the fields before showing; exec() alone would leave out the stored values and the reset of
// the buttons.
int TConnectToUSCSAForm::ShowModal() {
    Guarded(Unit, __LINE__, [this] { FormShow(); });
    return ShowModalForm(*this);
}

QString TConnectToUSCSAForm::RaceTypeText() const {
    // With nothing selected, currentText() would not give the placeholder, so it is returned by
    // hand.
    return ComboBox1->currentIndex() < 0 ? SelectText : ComboBox1->currentText();
}

// The order must match the members of USCSASendFields: race code, type, name, e-mail, phone. With
// no type chosen the second value would be "se", from "select...", which is why Send and Save stay
// disabled until one is picked.
USCSASendFields TConnectToUSCSAForm::Fields() const {
    return {Edit1->text().trimmed(), RaceTypeText().left(2), Edit2->text().trimmed(), Edit3->text().trimmed(),
            Edit4->text().trimmed()};
}

// Also undoes what a successful send left behind, when Close was the only button showing and the
// progress list was visible.
void TConnectToUSCSAForm::FormShow() {
    SendButton->show();
    SaveButton->show();
    Edit1->setText(Race.USCSARaceCode);
    // Only two letters are compared, so a stored "GS" selects "GS" and a stored "FR" selects "FR
    // (Freestyle - XC)". An empty or unknown type leaves the selection as it is.
    if (!Race.USCSARaceType.isEmpty()) {
        for (int i = 0; i < ComboBox1->count(); ++i)
            if (ComboBox1->itemText(i).left(2) == Race.USCSARaceType.left(2))
                ComboBox1->setCurrentIndex(i);
    }
    Edit2->setText(Defaults.USCSAName);
    Edit3->setText(Defaults.USCSAEmail);
    Edit4->setText(Defaults.USCSAPhone);
    // Called directly because setText() emits no signal when the text stays the same, for example
    // when everything is empty.
    Edit1Change();
    CancelButton->show();
    CloseButton->hide();
    ProgressLabel->hide();
    ProgressBox->hide();
}

void TConnectToUSCSAForm::Edit1Change() {
    // Trimmed, so a field holding only blanks counts as empty, in line with what Fields() would
    // deliver.
    const bool filled = !Edit1->text().trimmed().isEmpty() && !Edit2->text().trimmed().isEmpty() &&
                        !Edit3->text().trimmed().isEmpty() && !Edit4->text().trimmed().isEmpty() &&
                        RaceTypeText() != SelectText;
    SendButton->setEnabled(filled);
    SaveButton->setEnabled(filled);
}

// Keeps the inputs without checking them, so half-filled ones are stored too. The race's values go
// into Race and the submitter's into Defaults; SaveDefaults is called for the latter.
void TConnectToUSCSAForm::FormClose() {
    Race.USCSARaceCode = Edit1->text().trimmed();
    // Not chosen: the type already kept stays.
    if (ComboBox1->currentIndex() >= 0)
        Race.USCSARaceType = ComboBox1->currentText().left(2);
    Defaults.USCSAName = Edit2->text().trimmed();
    Defaults.USCSAEmail = Edit3->text().trimmed();
    Defaults.USCSAPhone = Edit4->text().trimmed();
    SaveDefaults();
}

// accept() and reject() both end here, so Cancel and Escape store the inputs just as Close does.
// The values are taken before the dialog finishes.
void TConnectToUSCSAForm::done(int result) {
    Guarded(Unit, __LINE__, [this] { FormClose(); });
    QDialog::done(result);
}

void TConnectToUSCSAForm::SaveButtonClick() {
    // The suggested name comes from the race code; the dialog then puts the user's choice into the
    // same variable.
    QString fileName = USCSARemoteFileName(Edit1->text());
    if (!SaveFileDialog(QStringLiteral("Save USCSA XML File"), DefaultFolder, QStringLiteral("XML files (*.xml)"),
                        fileName))
        return;
    // "results" becomes "results.xml", while "results.txt" keeps its own ending.
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += QStringLiteral(".xml");
    if (!WriteUSCSAResultsFile(fileName, Fields())) {
        MessageDlg(QStringLiteral("Unable to save the file\r\r") + fileName + QStringLiteral("\r\r") +
                       SafeSaveLastError,
                   mtError, mbOK);
        // The dialog stays open after a failure, so the user can try another place.
        return;
    }
    MessageDlg(QStringLiteral("File Saved to\r\r") + fileName, mtInformation, mbOK);
    // A click works on a hidden button as long as it is enabled, so this closes the dialog with
    // accept() although Close is not showing.
    CloseButton->click();
}

void TConnectToUSCSAForm::SendButtonClick() {
    ProgressLabel->show();
    // Lines from an earlier attempt go, so the list shows this one only.
    ProgressBox->clear();
    ProgressBox->show();
    // The put waits in an event loop: no second send, save or close meanwhile.
    for (QPushButton* b : {SendButton, SaveButton, CancelButton})
        b->setEnabled(false);
    // The callback adds each step as it is reported and scrolls to it, so the newest line stays in
    // view.
    const bool sent = SendUSCSAResults(Fields(), [this](const QString& line) {
        ProgressBox->addItem(line);
        ProgressBox->scrollToBottom();
    });
    CancelButton->setEnabled(true);
    // Send and Save are set from the fields again rather than simply enabled, so the rule about
    // filled inputs still holds.
    Edit1Change();
    // After a failure the buttons remain for another try, and the list still shows how far it got.
    if (!sent)
        return;
    // Once sent, only Close is left, so the same showing cannot send twice.
    SendButton->hide();
    CancelButton->hide();
    SaveButton->hide();
    CloseButton->show();
}
