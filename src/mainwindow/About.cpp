/*
 * Builds a fixed-size box of centred labels that tells which build is running and offers two web
 * addresses to click. The constructor creates the labels empty and FormShow writes their texts,
 * once for measuring the box and again before each show. The addresses are plain labels, so their
 * clicks arrive through eventFilter, which passes them to the click methods.
 */
#include "mainwindow/About.h"

#include "mainwindow/UpdateCheck.h"
#include "platform/DialogParts.h"
#include "platform/NetSettings.h"
#include "platform/Version.h"
#include "platform/WebPage.h"

#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

TAboutBox* AboutBox = nullptr;

namespace {
// A pointSize of 0 keeps the inherited size, so a label can be bold without a size of its own. The
// font is touched when a size or bold is asked for; otherwise the label goes on following its
// parent's font.
QLabel* MakeLabel(QWidget* parent, const char* name, int pointSize = 0, bool bold = false) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignCenter);
    if (pointSize > 0 || bold) {
        QFont font = label->font();
        if (pointSize > 0)
            font.setPointSize(pointSize);
        font.setBold(bold);
        label->setFont(font);
    }
    return label;
}
} // namespace

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About: Gondrel Software"));
    // Modeless by default, so that the box can stand on the screen while the program goes on
    // working.
    setModal(false);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(panel);

    ProductName = MakeLabel(panel, "ProductName", 20, true);
    Label2 = MakeLabel(panel, "Label2", 14, true);
    Label4 = MakeLabel(panel, "Label4");
    Version = MakeLabel(panel, "Version", 0, true);
    RevisionLabel = MakeLabel(panel, "RevisionLabel");
    SubRevLabel = MakeLabel(panel, "SubRevLabel");
    CreatedLabel = MakeLabel(panel, "CreatedLabel");
    CopyrightLabel = MakeLabel(panel, "CopyrightLabel");
    RefLabel = MakeLabel(panel, "RefLabel");
    Label1 = MakeLabel(panel, "Label1");
    Label3 = MakeLabel(panel, "Label3");
    Image1 = MakeLabel(panel, "Image1");
    Image1->setMinimumHeight(48);

    // A QLabel has no clicked signal, hence the event filter; the hand cursor and the underline
    // show that these two can be clicked.
    for (QLabel* link : {Label1, Label3}) {
        link->setCursor(Qt::PointingHandCursor);
        link->setStyleSheet(QStringLiteral("color: #0645ad; text-decoration: underline;"));
        link->installEventFilter(this);
    }
    // The order of this list is the order from top to bottom.
    for (QLabel* label : {ProductName, Label2, Label4, Version, RevisionLabel, SubRevLabel, CreatedLabel,
                          CopyrightLabel, RefLabel, Label1, Label3, Image1})
        column->addWidget(label);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    OKButton = NamedButton(this, QStringLiteral("OKButton"), QStringLiteral("OK"), buttons);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addStretch();

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(panel);
    outer->addLayout(buttons);

    // The texts must be in place before sizeHint is read below, or the box would be measured with
    // empty labels.
    FormShow();
    // Fixed size: the OK button being hidden for the splash keeps the room it takes.
    QSizePolicy keep = OKButton->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    OKButton->setSizePolicy(keep);
    // At least 360 wide, more when the longest text needs it: a hint of 300 gives 360, a hint of
    // 420 stays 420. The size is taken once, here.
    setFixedSize(std::max(360, sizeHint().width()), sizeHint().height());
}

// Can be run any number of times, as each text is replaced and not added to. The two addresses
// come from the network settings and may differ from one show to the next.
void TAboutBox::FormShow() {
    ProductName->setText(QStringLiteral("Gondrel"));
    Label2->setText(QStringLiteral("Quorvale!    "));
    Label4->setText(QStringLiteral("(Unlimited Runs)"));
    Version->setText(QStringLiteral("Version ") + GondrelVersion);
    RevisionLabel->setText(QStringLiteral("Revision ") + GondrelRevision);
    SubRevLabel->setText(QStringLiteral("Sub Rev: ") + GondrelSubRevision);
    CreatedLabel->setText(QStringLiteral("Created ") + GondrelBuildDate);
    CopyrightLabel->setText(QStringLiteral("Copyright \u00A9 ") + GondrelBuildYear +
                            QStringLiteral(" Tarnwick. All rights reserved."));
    RefLabel->setText(QStringLiteral("Ref: ") + QString::number(InstallationRef));
    Label1->setText(Net().MakerWebAddress);
    Label3->setText(Net().LiveResultsWebAddress);
    // An address that is not set hides its label, so no empty link can be clicked. Setting the
    // visibility both ways brings the label back once there is an address.
    Label1->setVisible(!Label1->text().isEmpty());
    Label3->setVisible(!Label3->text().isEmpty());
}

// Replaces whatever Text held; the leading blank lets the caller append it directly to a caption.
void TAboutBox::RevisionString2(QString& Text) const {
    Text = QStringLiteral(" rev ") + GondrelRevision;
}

// Takes the address from the settings and not from the label's text.
void TAboutBox::Label1Click() {
    OpenWebPage(Net().MakerWebAddress);
}

void TAboutBox::Label3Click() {
    OpenWebPage(Net().LiveResultsWebAddress);
}

void TAboutBox::showEvent(QShowEvent* event) {
    // Runs before the base class handles the event, so the box appears with current texts.
    FormShow();
    QDialog::showEvent(event);
}

bool TAboutBox::eventFilter(QObject* watched, QEvent* event) {
    // Acts on the release of the left button; other buttons and events go on to QDialog. The type
    // is tested first because the cast to QMouseEvent is valid for mouse events alone.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == Label1) {
            Label1Click();
            // True ends the handling here: the label does not get the release.
            return true;
        }
        if (watched == Label3) {
            Label3Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
