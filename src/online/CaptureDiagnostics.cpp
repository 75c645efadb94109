/*
 * Switches the capturing of diagnostics on and off, and offers the collected text for sending. The
 * check box and DefaultsControls.CaptureCheckBox mirror each other: showing the window copies the
 * setting into the box, and each toggle copies it back. SendDiagnostics runs the second window,
 * tidies what was typed there, and posts it together with the shared DiagnosticsBuffer.
 */
#include "online/CaptureDiagnostics.h"

#include "online/Diagnostics.h"
#include "platform/Dialogs.h"
#include "platform/ShowModal.h"
#include "race/Defaults.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TCaptureDiagnosticsForm* CaptureDiagnosticsForm = nullptr;
// Null until SendDiagnostics first needs it. The same window is then used again, so its fields
// keep their texts between calls.
TCaptureDiagnosticsSendForm* CaptureDiagnosticsSendForm = nullptr;

TCaptureDiagnosticsForm::TCaptureDiagnosticsForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("CaptureDiagnosticsForm"));
    setWindowTitle(QStringLiteral("Capture Diagnostics"));
    // Creating this window empties the shared buffer, so lines added before that are lost. Create
    // it before anything worth keeping is captured.
    DiagnosticsBuffer.clear();
    auto* column = new QVBoxLayout(this);
    CaptureCheckBox = new QCheckBox(QStringLiteral("Capture Diagnostics"), this);
    CaptureCheckBox->setObjectName(QStringLiteral("CaptureCheckBox"));
    column->addWidget(CaptureCheckBox);
    auto text = [this, column](const QString& t) {
        auto* l = new QLabel(t, this);
        l->setWordWrap(true);
        column->addWidget(l);
        return l;
    };
    // Left empty here because the wording depends on the running program's name; FormShow fills it
    // in.
    Label2 = text(QString());
    Label2->setObjectName(QStringLiteral("Label2"));
    text(QStringLiteral("If this is checked data about software performance will be captured while the software is "
                        "running. "));
    text(QStringLiteral("Currently this process is used to help find an issue that some locations report where the "
                        "software gets slower and slower to process data from the timer."));
    text(QStringLiteral("Thank you!"));
    auto* ok = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    column->addWidget(ok);
    connect(ok, &QDialogButtonBox::accepted, this, &QDialog::accept);
    // The setting changes at the moment of the click, not on OK, so closing the window another way
    // does not undo it.
    connect(CaptureCheckBox, &QCheckBox::toggled, this, [](bool on) { DefaultsControls.CaptureCheckBox = on; });
}

void TCaptureDiagnosticsForm::FormShow() {
    // If this changes the box, toggled fires and writes the same value back to the setting.
    CaptureCheckBox->setChecked(DefaultsControls.CaptureCheckBox);
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    // The comparison is exact, including case and the ".exe" ending; every other file name gets
    // the second name.
    const QString who = program == QLatin1String("Quillmarsh.exe") || program == QLatin1String("Pexlund.exe")
                            ? QStringLiteral("Halvern")
                            : QStringLiteral("Tarnwick");
    Label2->setText(QStringLiteral("If checked: When the software is closed you will be asked to describe any issues "
                                   "and be given the opportunity to send the data to ") +
                    who +
                    QStringLiteral(" for evaluation. Hopefully, this will help us solve any isuues for future "
                                   "revisions of the software."));
}

// Open the window through this method: a plain exec() would skip FormShow and leave Label2 empty
// and the box possibly out of step with the setting.
int TCaptureDiagnosticsForm::ShowModal() {
    FormShow();
    return ShowModalForm(*this);
}

void TCaptureDiagnosticsForm::SendDiagnostics(const QString& Software) {
    if (!CaptureDiagnosticsSendForm)
        CaptureDiagnosticsSendForm = new TCaptureDiagnosticsSendForm(parentWidget());
    TCaptureDiagnosticsSendForm& form = *CaptureDiagnosticsSendForm;
    // Any result but mrOk ends here, with nothing posted and the buffer left as it was.
    if (ShowModalForm(form) != mrOk)
        return;
    // The tidied texts go back into the edits because the body below is read from them. A second
    // pass changes nothing, since the replaced characters are gone by then.
    for (QLineEdit* edit : {form.NameEdit, form.EmailEdit, form.CommentsEdit})
        edit->setText(DiagnosticsFieldText(edit->text()));
    const QByteArray body = DiagnosticsBody(Software, form.NameEdit->text(), form.EmailEdit->text(),
                                            form.CommentsEdit->text(), DiagnosticsBuffer);
    // The post runs first, as the argument, so the message appears only once the wait is over and
    // shows the reply text itself. The buffer is not emptied afterwards.
    MessageDlg(PostDiagnostics(body), mtInformation, mbOK);
}

TCaptureDiagnosticsSendForm::TCaptureDiagnosticsSendForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("CaptureDiagnosticsSendForm"));
    setWindowTitle(QStringLiteral("Send Diagnostics"));
    auto* column = new QVBoxLayout(this);
    auto* intro = new QLabel(
        QStringLiteral("If you had issues with the software experiencing delays please send the diagnostics data:"),
        this);
    intro->setWordWrap(true);
    column->addWidget(intro);
    auto* form = new QFormLayout;
    column->addLayout(form);
    auto edit = [this, form](const char* name, const QString& caption) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        form->addRow(caption, e);
        return e;
    };
    NameEdit = edit("NameEdit", QStringLiteral("Name"));
    EmailEdit = edit("EmailEdit", QStringLiteral("EMail"));
    CommentsEdit = edit("CommentsEdit", QStringLiteral("Comments"));
    auto* buttons = new QDialogButtonBox(this);
    // The roles decide the outcome: AcceptRole leads to accept(), which SendDiagnostics takes as
    // consent, and RejectRole leads to reject(). Swapping them would send the data on "Don't
    // Send".
    auto* send = buttons->addButton(QStringLiteral("Send"), QDialogButtonBox::AcceptRole);
    send->setObjectName(QStringLiteral("SendButton"));
    auto* dont = buttons->addButton(QStringLiteral("Don't Send"), QDialogButtonBox::RejectRole);
    dont->setObjectName(QStringLiteral("DontSendButton"));
    column->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}
