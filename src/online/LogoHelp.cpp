/*
 * Builds a small dialog in code: an explanatory text, a link and an OK button. A click on the link
 * opens the service's upload page and leaves the dialog open; OK closes it. The first instance
 * built enters itself in the global LogoHelpForm and takes itself out again when it is destroyed.
 */
#include "online/LogoHelp.h"

#include "online/LiveResultsExtra.h"
#include "platform/DialogParts.h"
#include "platform/Guard.h"
#include "platform/ShowModal.h"
#include "platform/WebPage.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TLogoHelpForm* LogoHelpForm = nullptr;

namespace {
const char* const Unit = "LogoHelp";
}

TLogoHelpForm::TLogoHelpForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("LogoHelpForm"));
    setWindowTitle(QStringLiteral("Brisvane Logos"));
    auto* column = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("A logo must first be uploaded to the Brisvane site before it can be shown "
                                       "with the race.\n\n\"Reload Brisvane Logos\" fills the two logo lists with all "
                                       "the logos available on Brisvane; then choose the left and the right logo."),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    column->addWidget(Label1);
    Label2 = new QLabel(QStringLiteral("<a href=\"#\">Upload a logo to Brisvane</a>"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setCursor(Qt::PointingHandCursor);
    column->addWidget(Label2);
    OKButton = AddOKRow(this, column);
    OKButton->setDefault(true);
    // The "#" in the label is no real target: a QLabel does not open links itself by default, so
    // linkActivated is only the trigger and the address is asked for at the click.
    connect(Label2, &QLabel::linkActivated, this, [this] { Guarded(Unit, __LINE__, [this] { Label2Click(); }); });
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    if (!LogoHelpForm)
        LogoHelpForm = this;
    // Runs from the QObject destructor, when the form's own part is already gone, so it may
    // compare the pointer but must not touch a member.
    connect(this, &QObject::destroyed, [this] {
        if (LogoHelpForm == this)
            LogoHelpForm = nullptr;
    });
}

void TLogoHelpForm::Label2Click() {
    OpenWebPage(LogoUploadPage());
}

int TLogoHelpForm::ShowModal() {
    return ShowModalForm(*this);
}
