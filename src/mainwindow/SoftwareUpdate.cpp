/*
 * Builds the window that offers an update and lets the update check drive it.
 * RunSoftwareUpdateCheck creates the form when needed, wraps its controls in hooks and passes
 * these to RunUpdateCheck, which fills in the note and the changes while it works through the
 * reply. The hooks reach the form through the global SoftwareUpdateForm, so that pointer must stay
 * set until the check returns.
 */
#include "mainwindow/SoftwareUpdate.h"

#include "mainwindow/UpdateCheck.h"
#include "platform/DialogParts.h"
#include "platform/Dialogs.h"
#include "platform/ShowModal.h"
#include "platform/Version.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TSoftwareUpdateForm* SoftwareUpdateForm = nullptr;

TSoftwareUpdateForm::TSoftwareUpdateForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SoftwareUpdateForm"));
    setWindowTitle(QStringLiteral("Gondrel - Updated Software Available"));
    resize(560, 440);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    CurrentLabel = new QLabel(this);
    CurrentLabel->setObjectName(QStringLiteral("CurrentLabel"));
    NoteLabel = new QLabel(this);
    NoteLabel->setObjectName(QStringLiteral("NoteLabel"));
    NoteLabel->setWordWrap(true);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Label2 = new QLabel(QStringLiteral("Download and Install?"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    QFont bold = Label2->font();
    bold.setBold(true);
    Label2->setFont(bold);

    YesButton = NamedButton(this, QStringLiteral("YesButton"), QStringLiteral("&Yes"));
    NoButton = NamedButton(this, QStringLiteral("NoButton"), QStringLiteral("&No"));
    // The code given to done() is the dialog's result, which ShowModalForUpdate compares with
    // mrYes.
    connect(YesButton, &QPushButton::clicked, this, [this] { done(mrYes); });
    connect(NoButton, &QPushButton::clicked, this, [this] { done(mrNo); });

    auto* top = new QHBoxLayout;
    top->addWidget(Image1);
    auto* labels = new QVBoxLayout;
    labels->addWidget(CurrentLabel);
    labels->addWidget(NoteLabel);
    top->addLayout(labels, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Label2);
    buttons->addStretch();
    buttons->addWidget(YesButton);
    buttons->addWidget(NoButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(Memo1, 1);
    layout->addLayout(buttons);
    // Gives the version label its text already at construction; showEvent sets it again at each
    // show.
    FormShow();
}

void TSoftwareUpdateForm::FormShow() {
    CurrentLabel->setText(QStringLiteral("Current Version: ") + GondrelVersion + QStringLiteral(" rev ") +
                          GondrelRevision);
}

void TSoftwareUpdateForm::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

int TSoftwareUpdateForm::ShowModalForUpdate() {
    // Closing by Escape or the title bar gives some other code, which becomes mrNo here, so
    // callers need to test one value only.
    return ShowModalForm(*this) == mrYes ? mrYes : mrNo;
}

bool RunSoftwareUpdateCheck(const std::function<void(const QString&)>& addLogo) {
    // Created without a parent, so no other widget deletes it, and kept for the next call.
    if (!SoftwareUpdateForm)
        SoftwareUpdateForm = new TSoftwareUpdateForm;
    UpdateWindowHooks hooks;
    // An empty addLogo is allowed: the hook then stays empty and HandleUpdateReply skips it.
    hooks.AddLogo = addLogo;
    hooks.SetNote = [](const QString& note) { SoftwareUpdateForm->NoteLabel->setText(note); };
    hooks.ClearChanges = [] { SoftwareUpdateForm->Memo1->clear(); };
    hooks.AddChange = [](const QString& line) { SoftwareUpdateForm->Memo1->appendPlainText(line); };
    // The window appears only when this hook runs, which is at the reply's "/Changes" line; a
    // reply without one shows no window.
    hooks.AskDownload = [] { return SoftwareUpdateForm->ShowModalForUpdate() == mrYes; };
    return RunUpdateCheck(hooks) == UpdateCheckOutcome::UpdateChosen;
}
