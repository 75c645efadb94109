/*
 * Mails the current race file through a page on the maker's server. FormShow fills in the
 * addresses kept from last time; OKButtonClick stores them, checks them, saves the race, packs the
 * file and the typed texts into one request body and waits for the reply. A field error leaves the
 * window open for correction, while a finished attempt closes it after showing the outcome.
 */
#include "online/EMailRaceFile.h"

#include "online/EMailRaceFileLib.h"
#include "online/MyHTTPPostThreaded.h"
#include "platform/DialogParts.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "platform/NetSettings.h"
#include "platform/ShowModal.h"
#include "race/Defaults.h"
#include "race/RaceHeader.h"
#include "race/XMLFiles.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

TEmailRaceFileForm* EmailRaceFileForm = nullptr;

namespace {
const char* const Unit = "EMailRaceFile";
}

TEmailRaceFileForm::TEmailRaceFileForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("EmailRaceFileForm"));
    setWindowTitle(QStringLiteral("Email Race File"));
    auto* column = new QVBoxLayout(this);
    auto* intro = new QLabel(QStringLiteral("This will send an Email with the current race file as an attachment.  "
                                            "The race file can only be opened with Tarnwick Software."),
                             this);
    intro->setWordWrap(true);
    column->addWidget(intro);
    auto* form = new QFormLayout;
    column->addLayout(form);
    // Only creates and names the edit. Placing it is left to the caller, since ToEdit shares its
    // row with a button.
    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    ToEdit = edit("ToEdit");
    ToEdit->setToolTip(QStringLiteral("For more than one recipient separate with semicolon ;"));
    auto* toRow = new QHBoxLayout;
    toRow->addWidget(ToEdit, 1);
    SpeedButton1 = NamedButton(this, QStringLiteral("SpeedButton1"), QStringLiteral("To Tarnwick"), toRow);
    form->addRow(QStringLiteral("To (Email) *"), toRow);
    FromNameEdit = edit("FromNameEdit");
    form->addRow(QStringLiteral("your name"), FromNameEdit);
    FromEdit = edit("FromEdit");
    form->addRow(QStringLiteral("your Email address *"), FromEdit);
    SubjectEdit = edit("SubjectEdit");
    form->addRow(QStringLiteral("Subject *"), SubjectEdit);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    form->addRow(QStringLiteral("Comment (body of Email)"), Memo1);
    column->addWidget(new QLabel(QStringLiteral("* required fields"), this));
    auto* buttons = new QHBoxLayout;
    column->addLayout(buttons);
    buttons->addStretch(1);
    OKButton = NamedButton(this, QStringLiteral("OKButton"), QStringLiteral("OK (send)"), buttons);
    OKButton->setDefault(true);
    CancelButton = NamedButton(this, QStringLiteral("CancelButton"), QStringLiteral("Cancel"), buttons);
    // Belongs to no layout, so it can lie over the whole window while sending; OKButtonClick gives
    // it its size. The filled background keeps the fields from showing through.
    SendingPanel = new QLabel(QStringLiteral("Sending, please wait  (may take a minute or two) ..."), this);
    SendingPanel->setObjectName(QStringLiteral("SendingPanel"));
    SendingPanel->setAlignment(Qt::AlignCenter);
    SendingPanel->setAutoFillBackground(true);
    SendingPanel->hide();

    connect(OKButton, &QPushButton::clicked, this, [this] { Guarded(Unit, __LINE__, [this] { OKButtonClick(); }); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(SpeedButton1, &QPushButton::clicked, this,
            [this] { Guarded(Unit, __LINE__, [this] { SpeedButton1Click(); }); });
}

// FormShow must run before the window appears, or the stored addresses and the default subject
// would be missing.
int TEmailRaceFileForm::ShowModal() {
    Guarded(Unit, __LINE__, [this] { FormShow(); });
    return ShowModalForm(*this);
}

void TEmailRaceFileForm::FormShow() {
    // Only an empty subject gets the default, so one the user typed survives when the same window
    // is shown again. It also means that a default made for an earlier race stays. Only the file
    // name is used, without its folder.
    if (SubjectEdit->text().isEmpty())
        SubjectEdit->setText(QStringLiteral("Tarnwick Gondrel Race File: ") +
                             QFileInfo(Defaults.RecentRace[1]).fileName());
    // Unlike the subject, these three are overwritten at every showing, so addresses typed before
    // a Cancel are dropped.
    ToEdit->setText(Defaults.EmailTo);
    FromNameEdit->setText(Defaults.EmailFromName);
    FromEdit->setText(Defaults.EmailFromEmail);
}

void TEmailRaceFileForm::SpeedButton1Click() {
    // Replaces whatever recipients were typed; it does not add to them.
    ToEdit->setText(Net().MakerSupportEmail);
}

void TEmailRaceFileForm::OKButtonClick() {
    // Stored before the check, so the entries are kept even when an error stops the sending.
    // Cancel does not come through here and stores nothing.
    Defaults.EmailTo = ToEdit->text();
    Defaults.EmailFromName = FromNameEdit->text();
    Defaults.EmailFromEmail = FromEdit->text();
    SaveDefaults();
    const QString errors = CheckEmailFields(ToEdit->text(), FromEdit->text(), SubjectEdit->text());
    // An empty text means that no errors were found; otherwise it lists them for the message.
    if (!errors.isEmpty()) {
        MessageDlg(QStringLiteral("The following error(s) will need to be corrected before the file can be sent:\r\r") +
                       errors,
                   mtError, mbOK);
        return;
    }
    // Sized now rather than in the constructor, because the user may have resized the window
    // since. raise() puts the panel above the fields, which are its siblings.
    SendingPanel->setGeometry(rect());
    SendingPanel->raise();
    SendingPanel->show();
    // The save must come before the file is read below, or the mail could carry an older state of
    // the race. The call takes the folder, not the file's path.
    SaveRaceFile(QFileInfo(RaceHeader.FileNameLabel).absolutePath());
    const QString file = Defaults.RecentRace[1];
    // The comment's lines are ended by CR LF, as the relay mails them.
    const QString comment = Memo1->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
    // The recipient sees only the bare file name, while the contents are read from the full path.
    const QString body = EmailBody(ToEdit->text(), FromEdit->text(), FromNameEdit->text(), SubjectEdit->text(), comment,
                                   QFileInfo(file).fileName(), EmailReadWholeFile(file));
    QString reply;
    // Returns only when the wait is over. An empty reply is taken as a failure below; any other
    // text is shown to the user as it came.
    HTTPPostAndWait(MakerUrl(QStringLiteral("EmailFromSoftware.php")), body, reply);
    // Hidden before the messages, so "please wait" does not stay on the screen behind the outcome.
    SendingPanel->hide();
    if (reply.isEmpty())
        MessageDlg(QStringLiteral("Error sending email\r\rProbably because not online\ror HTML access is not being "
                                  "allowed to ") +
                       QUrl(Net().MakerBaseUrl.trimmed()).host(),
                   mtError, mbOK);
    else
        MessageDlg(reply, mtInformation, mbOK);
    // Reached after either message, so a failed attempt closes the window too. The addresses were
    // stored above and come back at the next showing.
    accept();
}
