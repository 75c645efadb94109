/*
 * Builds the competitor click menu and runs it as a modal dialog that yields one action code. Each
 * entry is a button that stores its code in puAction and closes the dialog; PopupMenuForm clears
 * the code first, holds the caller's poll while the menu is open and returns what is left in it.
 * The menu carries out no action itself.
 */
#include "timing/TimingPopUp.h"

#include "platform/Guard.h"
#include "platform/ShowModal.h"
#include "timerinput/TimingScreen.h"
#include "timing/CompMenu.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TTimingPopUpForm* TimingPopUpForm = nullptr;

namespace {
const char* const Unit = "TimingPopUp.pas";
}

QPushButton* MakeMenuEntry(QWidget* parent, const QString& name, const QString& caption, bool hoverBold) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setFlat(true);
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter would then press
    // one of them.
    b->setAutoDefault(false);
    b->setStyleSheet(hoverBold ? QStringLiteral("QPushButton { text-align: left; padding: 1px 6px; }"
                                                "QPushButton:hover { font-weight: bold; }")
                               : QStringLiteral("QPushButton { text-align: left; padding: 1px 6px; }"));
    return b;
}

// The action must be the same variable the menu's entries write to, since it is read again after
// the dialog closes. Clearing it first means that a menu closed without a click returns 0 and not
// the previous choice. The caller may be null, and then no poll is held.
int PopupMenuForm(QDialog& menu, int& action, TimingScreen* caller, const char* unit, int line) {
    action = 0;
    if (caller)
        caller->PausePoll();
    // The guard keeps a fault inside the menu from skipping ResumePoll, which would leave the
    // screen paused.
    Guarded(unit, line, [&menu] { ShowModalForm(menu); });
    if (caller)
        caller->ResumePoll();
    return action;
}

TTimingPopUpForm::TTimingPopUpForm(QWidget* parent) : QDialog(parent, Qt::Tool) {
    setObjectName(QStringLiteral("TimingPopUpForm"));
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* first = new QHBoxLayout;
    DNFLabel = Entry(QStringLiteral("DNFLabel"), QStringLiteral("DN&F"), CompMenuCode::DNF);
    ToDak = Entry(QStringLiteral("ToDak"), QStringLiteral("Comp to Dak"), CompMenuCode::CompToDak, false);
    first->addWidget(DNFLabel);
    first->addWidget(ToDak);
    layout->addLayout(first);
    // The letters after the ampersands are the Alt keys and differ throughout this menu (F, Q, E,
    // T, P, W, S, I, C). A new entry needs a free one, because Qt does not click a button whose
    // key is shared.
    DSQLabel = Entry(QStringLiteral("DSQLabel"), QStringLiteral("DS&Q"), CompMenuCode::DSQ);
    EditLabel = Entry(QStringLiteral("EditLabel"), QStringLiteral("&Edit"), CompMenuCode::Edit);
    TODFixLabel = Entry(QStringLiteral("TODFixLabel"), QStringLiteral("&TOD Fix"), CompMenuCode::TODFix);
    PassedBibLabel =
        Entry(QStringLiteral("PassedBibLabel"), QStringLiteral("&Passed bib . . ."), CompMenuCode::PassedBib);
    PassedByLabel =
        Entry(QStringLiteral("PassedByLabel"), QStringLiteral("&Was passed by . . ."), CompMenuCode::WasPassedBy);
    SwapWithStartLabel =
        Entry(QStringLiteral("SwapWithStartLabel"), QStringLiteral("Swap with &Start"), CompMenuCode::SwapWithStart);
    SwapWithFinisherLabel = Entry(QStringLiteral("SwapWithFinisherLabel"), QStringLiteral("Swap with F&inisher"),
                                  CompMenuCode::SwapWithFinisher);
    for (QPushButton* b :
         {DSQLabel, EditLabel, TODFixLabel, PassedBibLabel, PassedByLabel, SwapWithStartLabel, SwapWithFinisherLabel})
        layout->addWidget(b);
    auto* separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    layout->addWidget(separator);
    CancelLabel = Entry(QStringLiteral("CancelLabel"), QStringLiteral("&Cancel"), CompMenuCode::Cancel);
    layout->addWidget(CancelLabel);
}

QPushButton* TTimingPopUpForm::Entry(const QString& name, const QString& caption, CompMenuCode code, bool hoverBold) {
    QPushButton* b = MakeMenuEntry(this, name, caption, hoverBold);
    connect(b, &QPushButton::clicked, this, [this, code] {
        Guarded(Unit, __LINE__, [&] {
            // The code is set before done(), which ends the modal loop and lets PopupMenuForm read
            // it. The dialog result tells only Cancel from the rest; the code tells which entry
            // was clicked.
            puAction = int(code);
            done(code == CompMenuCode::Cancel ? QDialog::Rejected : QDialog::Accepted);
        });
    });
    return b;
}

int TTimingPopUpForm::Popup(TimingScreen* caller) {
    return PopupMenuForm(*this, puAction, caller, Unit, __LINE__);
}
