/*
 * Builds a tabbed dialog with an introduction and eight guide pages, each page a framed panel
 * beside a column for notes and links. The constructor makes the widgets and wires each link's
 * activation to a click method. Those methods either open a web address put together from the
 * network settings or, for the two installer links, show the notice that the USB control is not
 * available here. An address that comes out empty opens nothing.
 */
#include "timerinput/Timy3Guide.h"

#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "platform/NetSettings.h"
#include "platform/ShowModal.h"
#include "platform/WebPage.h"
#include "timerinput/USBTimy.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TTIMY3GuideForm* TIMY3GuideForm = nullptr;

namespace {
const char* Unit = "Timy3Guide";

// The href is only a dummy target: QLabel does not open links by itself unless told to, it emits
// linkActivated, so the caller has to connect that signal. The text is escaped because the label
// reads the whole string as rich text.
QLabel* Link(const QString& text, QWidget* parent) {
    auto* label = new QLabel(QStringLiteral("<a href=\"#\">") + text.toHtmlEscaped() + QStringLiteral("</a>"), parent);
    label->setWordWrap(true);
    return label;
}

// Stands for the guide's page: a framed panel naming it.
QLabel* PagePicture(int page, QWidget* parent) {
    auto* picture = new QLabel(QStringLiteral("TIMY3 Quickstart Guide\n\npage %1").arg(page), parent);
    picture->setFrameShape(QFrame::Box);
    picture->setAlignment(Qt::AlignCenter);
    picture->setMinimumSize(360, 460);
    return picture;
}

// Without an address the click does nothing, instead of sending the browser to an empty one.
void OpenIfSet(const QString& url) {
    if (!url.isEmpty())
        OpenWebPage(url);
}
} // namespace

TTIMY3GuideForm::TTIMY3GuideForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TIMY3GuideForm"));
    setWindowTitle(QStringLiteral("TIMY3 Quickstart Guide"));
    auto* layout = new QVBoxLayout(this);
    Page1 = new QTabWidget(this);
    layout->addWidget(Page1, 1);

    // Made without a parent: addTab below hands the page to the tab widget, which then frees it
    // together with its labels.
    auto* intro = new QWidget;
    auto* il = new QVBoxLayout(intro);
    for (const char* text :
         {"This guide provided courtesy of:",
          "The tabs on this page are \"screen captures\" of the TIMY3 Quickstart "
          "Guide created by",
          "Instead of having to download and then run the referenced programs they have been included as part of the "
          "Tarnwick Installation as a courtesy to ALGE users. On the right of some tabs are links to run the programs "
          "or pull up the web pages directly.",
          "Please follow this guide exactly if connecting to an ALGE TIMY timer, especially if the timer won't "
          "communicate with the software.",
          "To download this guide as a .PDF file plase"}) {
        auto* label = new QLabel(QString::fromLatin1(text), intro);
        label->setWordWrap(true);
        il->addWidget(label);
    }
    Label7 = Link(QStringLiteral("click here"), intro);
    il->addWidget(Label7);
    il->addStretch();
    Page1->addTab(intro, QStringLiteral("Introduction"));

    // One pass per guide page. The introduction already sits at tab index 0, so page n lands at
    // index n. Label8 and Label18 are set only inside this loop and have no initial value in the
    // class, so dropping page 2 or 3 would leave them dangling.
    for (int n = 1; n <= 8; ++n) {
        auto* page = new QWidget;
        auto* pl = new QHBoxLayout(page);
        pl->addWidget(PagePicture(n, page));
        auto* side = new QVBoxLayout;
        pl->addLayout(side);
        if (n == 1)
            side->addWidget(new QLabel(QStringLiteral("(you'll run this on page 3)"), page));
        if (n == 2) {
            Label8 = Link(QStringLiteral("Run TimyUSBDriver.exe to install the driver"), page);
            side->addWidget(Label8);
            side->addWidget(new QLabel(QStringLiteral("(the driver you would be running via IM.exe)"), page));
            connect(Label8, &QLabel::linkActivated, this,
                    [this] { Guarded(Unit, __LINE__, [this] { Label8Click(); }); });
        }
        if (n == 3) {
            // The numbers differ here: Label18 is the link, and its click runs Label9Click.
            Label18 = Link(QStringLiteral("Run comf.exe to install"), page);
            side->addWidget(Label18);
            connect(Label18, &QLabel::linkActivated, this,
                    [this] { Guarded(Unit, __LINE__, [this] { Label9Click(); }); });
        }
        if (n == 8) {
            QLabel* reseller = Link(QStringLiteral("Reseller's web site"), page);
            QLabel* maker = Link(QStringLiteral("ALGE web site"), page);
            QLabel* faq = Link(QStringLiteral("ALGE FAQ"), page);
            // These three need no members: the page owns the labels and the handlers use nothing
            // but this window.
            for (QLabel* l : {reseller, maker, faq})
                side->addWidget(l);
            connect(reseller, &QLabel::linkActivated, this, [this] { ResellerClick(); });
            connect(maker, &QLabel::linkActivated, this, [this] { MakerClick(); });
            connect(faq, &QLabel::linkActivated, this, [this] { FAQClick(); });
        }
        side->addStretch();
        Page1->addTab(page, QStringLiteral("Page %1").arg(n));
    }
    connect(Label7, &QLabel::linkActivated, this, [this] { Guarded(Unit, __LINE__, [this] { Label7Click(); }); });

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    layout->addWidget(OKButton, 0, Qt::AlignHCenter);
    // Ends the dialog with the program's own mrOk as its result code.
    connect(OKButton, &QPushButton::clicked, this, [this] { done(mrOk); });
    Page1->setCurrentIndex(0);
}

int TTIMY3GuideForm::ShowModal() {
    return ShowModalForm(*this);
}

void TTIMY3GuideForm::Label7Click() {
    // Goes through MakerUrl, while the two maker links further down join their path to the base
    // address from the settings.
    OpenIfSet(MakerUrl(QStringLiteral("hardware/TIMY3_quickstart_guide_with_Windows_7-23.pdf")));
}

// The installers are programs for another system: this one needs no driver for the timer.
void TTIMY3GuideForm::Label8Click() {
    MessageDlg(USBControlNotAvailableText(), mtInformation, mbOK);
}

void TTIMY3GuideForm::Label9Click() {
    MessageDlg(USBControlNotAvailableText(), mtInformation, mbOK);
}

void TTIMY3GuideForm::ResellerClick() {
    OpenIfSet(Net().TimerResellerWebAddress);
}

void TTIMY3GuideForm::MakerClick() {
    OpenIfSet(JoinUrl(Net().TimerMakerBaseUrl, QString()));
}

void TTIMY3GuideForm::FAQClick() {
    OpenIfSet(JoinUrl(Net().TimerMakerBaseUrl, QStringLiteral("en/service-and-contact/faq")));
}
