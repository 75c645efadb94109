/*
 * Builds the page on which a race is registered with the live results service and keeps its
 * controls, the race record and the send timers in step. Clicks and edits write to Race and
 * RaceHeader; ShowValues copies these back into the controls, with showingValues set so that the
 * copying is not taken for an edit. Visibility and timers follow another path: the criteria are
 * computed, PageRefresh is emitted, and the slot connected in the constructor applies the result.
 * InstallLiveResultsPage gathers the host's widgets and builds the single page object, a child of
 * the host's page.
 */
#include "online/LiveResultsPage.h"

#include "online/LiveResultsExtra.h"
#include "online/LiveResultsRecords.h"
#include "online/LiveResultsSender.h"
#include "online/LiveResultsService.h"
#include "online/LogoHelp.h"
#include "online/RTManageAttachments.h"
#include "online/RTMessage.h"
#include "platform/DialogParts.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "platform/InstallHost.h"
#include "platform/WebPage.h"
#include "race/Defaults.h"
#include "race/GeneralLib.h"
#include "race/RaceEvents.h"
#include "race/RaceHeader.h"
#include "race/SetDataPath.h"
#include "race/XMLFiles.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

// Null until BuildLiveResultsPage runs and again once the page is destroyed; being set also blocks
// a second build.
TLiveResultsPage* LiveResultsPage = nullptr;

namespace {
const char* const Unit = "Main";

const QStringList& USStates() {
    // Built once, on the first call, so the reference returned stays valid for callers.
    static const QStringList items = {"Alabama",        "Alaska",         "Arizona",
                                      "Arkansas",       "California",     "Colorado",
                                      "Connecticut",    "Delaware",       "District of Columbia",
                                      "Florida",        "Hawaii",         "Idaho",
                                      "Illinois",       "Indiana",        "Iowa",
                                      "Georgia",        "Kansas",         "Kentucky",
                                      "Louisiana",      "Maine",          "Maryland",
                                      "Massachusetts",  "Michigan",       "Minnesota",
                                      "Mississippi",    "Missouri",       "Montana",
                                      "Nebraska",       "Nevada",         "New Hampshire",
                                      "New Jersey",     "New Mexico",     "New York",
                                      "North Carolina", "North Dakota",   "Ohio",
                                      "Oklahoma",       "Oregon",         "Pennsylvania",
                                      "Rhode Island",   "South Carolina", "South Dakota",
                                      "Tennessee",      "Texas",          "Utah",
                                      "Vermont",        "Virginia",       "Washington",
                                      "West Virginia",  "Wisconsin",      "Wyoming",
                                      "other"};
    return items;
}

const QStringList& CanadianProvinces() {
    static const QStringList items = {"Alberta",      "British Columbia", "Manitoba", "New Brunswick",
                                      "Newfoundland", "Nova Scotia",      "Ontario",  "Prince Edward Island",
                                      "Quebec",       "Saskatchewan",     "other"};
    return items;
}

void SetVisible(QWidget* w, bool on) {
    // isVisibleTo asks whether the widget would show if its parent did. isVisible would be false
    // whenever the page itself is hidden, for example behind another tab, and could not tell a
    // widget hidden on purpose from one merely out of sight.
    if (w->isVisibleTo(w->parentWidget()) != on)
        w->setVisible(on);
}

QComboBox* PickCombo(const char* name, QWidget* parent) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(false);
    return c;
}
} // namespace

// The items the state box offers for a country.
QStringList StateItemsForCountry(const QString& country) {
    // Blanks and case do not matter, so " usa " finds the states. Other spellings, "United States"
    // among them, get just "other".
    const QString c = country.trimmed().toUpper();
    if (c == QLatin1String("USA") || c == QLatin1String("U.S.A.") || c == QLatin1String("US"))
        return USStates();
    if (c == QLatin1String("CANADA"))
        return CanadianProvinces();
    return {QStringLiteral("other")};
}

// The page must not be null, since it is used at once; BuildLiveResultsPage checks that. The
// timers and header controls may be null and are tested before they are connected or changed.
TLiveResultsPage::TLiveResultsPage(const LiveResultsPageHost& given) : QObject(given.page), host(given) {
    QWidget* page = host.page;
    // A page that has a layout keeps it, and the new rows go at its end. It has to be a box
    // layout: for any other kind the cast below gives null, and column is used without a test.
    if (!page->layout())
        new QVBoxLayout(page);
    auto* column = qobject_cast<QBoxLayout*>(page->layout());

    BrisvaneLinkLabel = new QLabel(QStringLiteral("<a href=\"#\">Brisvane</a> live results"), page);
    BrisvaneLinkLabel->setObjectName(QStringLiteral("BrisvaneLinkLabel"));
    BVSendDataCheckbox = new QCheckBox(QStringLiteral("Register Race with Brisvane"), page);
    BVSendDataCheckbox->setObjectName(QStringLiteral("BVSendDataCheckbox"));
    BVSuspendSending = new QCheckBox(QStringLiteral("Temporarily stop sending data to Brisvane"), page);
    BVSuspendSending->setObjectName(QStringLiteral("BVSuspendSending"));

    BVPanel = new QFrame(page);
    BVPanel->setObjectName(QStringLiteral("BVPanel"));
    BVPanel->setFrameShape(QFrame::StyledPanel);
    auto* criteria = new QGridLayout(BVPanel);
    // Each tick is a label of its own, so the refresh can hide it while the text of its criterion
    // stays in the second column.
    auto mark = [this](const char* name) {
        auto* l = new QLabel(QStringLiteral("\u2714"), BVPanel);
        l->setObjectName(QString::fromLatin1(name));
        l->setFixedWidth(20);
        return l;
    };
    BVCriteria1 = mark("BVCriteria1");
    BVCriteria2 = mark("BVCriteria2");
    BVCriteria3 = mark("BVCriteria3");
    criteria->addWidget(BVCriteria1, 0, 0);
    criteria->addWidget(new QLabel(QStringLiteral("Country, State/Province and Ski Area must be set."), BVPanel), 0, 1);
    criteria->addWidget(BVCriteria2, 1, 0);
    criteria->addWidget(new QLabel(QStringLiteral("Race Name field must be filled in."), BVPanel), 1, 1);
    criteria->addWidget(BVCriteria3, 2, 0);
    criteria->addWidget(new QLabel(QStringLiteral("The race must have at least 1 competitor."), BVPanel), 2, 1);

    BVLinkLabel = new QLabel(QStringLiteral("Brisvane Link:"), page);
    BVLinkLabel->setObjectName(QStringLiteral("BVLinkLabel"));
    BVLinkLabel2 = new QLabel(page);
    BVLinkLabel2->setObjectName(QStringLiteral("BVLinkLabel2"));
    BVLinkLabel2->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal; eventFilter catches the mouse release instead.
    BVLinkLabel2->installEventFilter(this);
    BVLink2Clipboard = NamedButton(page, "BVLink2Clipboard", QStringLiteral("Link to clipboard"));
    auto* extraRow = new QHBoxLayout;
    BVResendAllData = NamedButton(page, "BVResendAllData", QStringLiteral("Resend All Data"), extraRow);
    BVMessageButton = NamedButton(page, "BVMessageButton", QStringLiteral("Send a Message"), extraRow);
    BVManageReportsButton =
        NamedButton(page, "BVManageReportsButton", QStringLiteral("Manage Attached Reports"), extraRow);
    BVUploadPDFButton = NamedButton(page, "BVUploadPDFButton", QStringLiteral("Upload PDF"), extraRow);
    extraRow->addStretch(1);
    auto* linkRow = new QHBoxLayout;
    linkRow->addWidget(BVLinkLabel);
    linkRow->addWidget(BVLinkLabel2, 1);
    linkRow->addWidget(BVLink2Clipboard);

    BVPasswordEdit = new QLineEdit(page);
    BVPasswordEdit->setObjectName(QStringLiteral("BVPasswordEdit"));
    BVPasswordEdit->setMaxLength(30);
    BVPasswordEdit->setEchoMode(QLineEdit::Password);
    // returnPressed covers only Enter. Leaving the edit by mouse or Tab is seen as FocusOut in
    // eventFilter, which calls the same handler.
    BVPasswordEdit->installEventFilter(this);
    BVPasswordHelpButton = NamedButton(page, "BVPasswordHelpButton", QStringLiteral("?"));
    BVPasswordWarning = new QLabel(
        QStringLiteral("The Brisvane address is not a secure (https) one: the password is sent readable."), page);
    BVPasswordWarning->setObjectName(QStringLiteral("BVPasswordWarning"));
    BVPasswordWarning->setStyleSheet(QStringLiteral("color: #b00000"));
    BVPasswordWarning->setWordWrap(true);
    auto* passwordRow = new QHBoxLayout;
    passwordRow->addWidget(BVPasswordEdit, 1);
    passwordRow->addWidget(BVPasswordHelpButton);

    BVTeamColumnCombo = PickCombo("BVTeamColumnCombo", page);
    BVClassColumnCombo = PickCombo("BVClassColumnCombo", page);
    // Both boxes are filled straight from BVColumnItems, so a position in that list is also the
    // position in the box; ShowValues relies on this. Filling them here, before their signals are
    // connected, also keeps the first item from being written into the race header.
    BVTeamColumnCombo->addItems(BVColumnItems());
    BVClassColumnCombo->addItems(BVColumnItems());
    BVColumnUseButton = NamedButton(page, "BVColumnUseButton", QStringLiteral("?"));
    BVColumnUseButton->setFixedWidth(32);
    BVPasswordHelpButton->setFixedWidth(32);
    BVLeftLogoCombo = PickCombo("BVLeftLogoCombo", page);
    BVRightLogoCombo = PickCombo("BVRightLogoCombo", page);
    auto* logoButtons = new QHBoxLayout;
    BVLoadLogosButton = NamedButton(page, "BVLoadLogosButton", QStringLiteral("Reload Brisvane Logos"), logoButtons);
    RTLogoHelpButton = NamedButton(page, "RTLogoHelpButton", QStringLiteral("?"), logoButtons);
    RTLogoHelpButton->setFixedWidth(32);
    logoButtons->addStretch(1);
    for (QComboBox* combo : {BVTeamColumnCombo, BVClassColumnCombo, BVLeftLogoCombo, BVRightLogoCombo})
        combo->installEventFilter(this);

    auto* options = new QFormLayout;
    options->addRow(QStringLiteral("Password"), passwordRow);
    options->addRow(QString(), BVPasswordWarning);
    auto* columnsRow = new QHBoxLayout;
    columnsRow->addWidget(BVTeamColumnCombo);
    columnsRow->addWidget(BVClassColumnCombo);
    columnsRow->addWidget(BVColumnUseButton);
    options->addRow(QStringLiteral("Team / Class columns"), columnsRow);
    options->addRow(QStringLiteral("Left logo"), BVLeftLogoCombo);
    options->addRow(QStringLiteral("Right logo"), BVRightLogoCombo);
    options->addRow(QString(), logoButtons);

    column->addWidget(BrisvaneLinkLabel);
    column->addWidget(BVSendDataCheckbox);
    column->addWidget(BVPanel);
    column->addWidget(BVSuspendSending);
    column->addLayout(linkRow);
    column->addLayout(extraRow);
    column->addLayout(options);
    column->addStretch(1);

    // The returned function holds copies of the line and the body, because the connections outlive
    // this constructor; references would point at objects long gone.
    auto guarded = [](int line, auto body) { return [line, body] { Guarded(Unit, line, body); }; };
    // The signal is clicked, not toggled, because setChecked does not emit clicked. ShowValues and
    // the cancelled removal can therefore set the box without starting the handler, which might
    // ask to remove the race.
    connect(BVSendDataCheckbox, &QCheckBox::clicked, this, guarded(__LINE__, [this] { BVSendDataCheckboxClick(); }));
    // toggled does fire on setChecked, hence the showingValues test here.
    connect(BVSuspendSending, &QCheckBox::toggled, this, [this](bool on) {
        if (!showingValues)
            RaceHeader.BVSuspendSending = on;
    });
    connect(BVLink2Clipboard, &QPushButton::clicked, this, guarded(__LINE__, [this] { BVLink2ClipboardClick(); }));
    connect(BVResendAllData, &QPushButton::clicked, this, guarded(__LINE__, [this] { BVResendAllDataClick(); }));
    connect(BVMessageButton, &QPushButton::clicked, this, guarded(__LINE__, [this] { BVMessageButtonClick(); }));
    connect(BVManageReportsButton, &QPushButton::clicked, this,
            guarded(__LINE__, [] { BVManageReportsButtonClick(); }));
    connect(BVLoadLogosButton, &QPushButton::clicked, this, guarded(__LINE__, [this] { BVLoadLogosButtonClick(); }));
    connect(RTLogoHelpButton, &QPushButton::clicked, this, guarded(__LINE__, [this] { RTLogoHelpButtonClick(); }));
    // textEdited comes only from the user's editing, so the clear() in the handler and the setText
    // in ShowValues do not call it again.
    connect(BVPasswordEdit, &QLineEdit::textEdited, this, guarded(__LINE__, [this] { BVPasswordEditChange(); }));
    // Enter and the later loss of focus both lead to BVPasswordEditExit; the second call finds
    // nothing changed and returns.
    connect(BVPasswordEdit, &QLineEdit::returnPressed, this, guarded(__LINE__, [this] { BVPasswordEditExit(); }));
    connect(BVPasswordHelpButton, &QPushButton::clicked, this,
            guarded(__LINE__, [this] { BVPasswordHelpButtonClick(); }));
    connect(BVColumnUseButton, &QPushButton::clicked, this, guarded(__LINE__, [this] { BVColumnUseButtonClick(); }));
    connect(BrisvaneLinkLabel, &QLabel::linkActivated, this, guarded(__LINE__, [this] { Label149Click(); }));
    // The member pointer lets one connection serve four header fields. The text is stored, not the
    // index, so a choice survives a reloaded list in another order.
    auto comboText = [this](QComboBox* combo, QString RaceHeaderType::*field) {
        connect(combo, &QComboBox::currentTextChanged, this, [this, field](const QString& text) {
            if (!showingValues)
                RaceHeader.*field = text;
        });
    };
    comboText(BVTeamColumnCombo, &RaceHeaderType::BVTeamColumnCombo);
    comboText(BVClassColumnCombo, &RaceHeaderType::BVClassColumnCombo);
    comboText(BVLeftLogoCombo, &RaceHeaderType::BVLeftLogoCombo);
    comboText(BVRightLogoCombo, &RaceHeaderType::BVRightLogoCombo);

    // The send cycle and the criteria run on the main window's timers.
    if (host.BVTimer)
        connect(host.BVTimer, &QTimer::timeout, this, guarded(__LINE__, [] { BVTimerTimer(); }));
    if (host.BVTimer2)
        connect(host.BVTimer2, &QTimer::timeout, this, guarded(__LINE__, [] { BVTimer2Timer(); }));
    // ApplyTimers leaves this third timer alone, so the criteria are still computed while the
    // other two stand still, and the refresh can start them again.
    if (host.BVTimer3)
        connect(host.BVTimer3, &QTimer::timeout, this, guarded(__LINE__, [this] { HideAndShowBVCriteria(); }));
    connect(&LiveResultsEvents(), &LiveResultsNotifier::PageRefresh, this, [this] {
        // The send step has computed the criteria; the page follows.
        ApplyTimers(BVTimerEnabled());
        // Read, not computed: whoever emits PageRefresh must have brought the criteria up to date
        // first, as HideAndShowBVCriteria does.
        const BVCriteriaState s = CurrentBVCriteria();
        SetVisible(BVPanel, s.panelVisible);
        SetVisible(BVCriteria1, s.criteria1);
        SetVisible(BVCriteria2, s.criteria2);
        SetVisible(BVCriteria3, s.criteria3);
        const bool registered = s.registered;
        // The casts are needed because the list mixes labels, a button and a check box, and a
        // braced list must have one element type.
        for (QWidget* w : {static_cast<QWidget*>(BVLinkLabel), static_cast<QWidget*>(BVLinkLabel2),
                           static_cast<QWidget*>(BVLink2Clipboard), static_cast<QWidget*>(BVSuspendSending)})
            SetVisible(w, registered);
        // Unlike the link widgets above, these buttons stay in view and are only greyed while the
        // race is not registered.
        for (QPushButton* b : {BVResendAllData, BVMessageButton, BVManageReportsButton, BVUploadPDFButton,
                               BVLoadLogosButton, RTLogoHelpButton})
            b->setEnabled(registered);
        const QString link = registered ? LiveResultsRaceLink(Race.RTRaceID) : QString();
        // The refresh comes with timer ticks, so the label is touched only when the link differs.
        if (BVLinkLabel2->text() != link)
            BVLinkLabel2->setText(link);
        SetVisible(BVPasswordWarning, PasswordTravelsInClear());
    });

    // Header controls of the race header page that belong to the live results.
    if (host.RTStateCombo)
        host.RTStateCombo->installEventFilter(this);
    // The pattern lets any text through except "<" and ">", including an empty one. The validator
    // is a child of the edit and goes with it.
    if (host.BVResortEdit)
        host.BVResortEdit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^<>]*")), host.BVResortEdit));
}

bool TLiveResultsPage::eventFilter(QObject* watched, QEvent* event) {
    // The list is rebuilt each time the box gets the focus, so a change of country needs no
    // handling of its own. The event then goes on to the box, which still has to take the focus.
    if (watched == host.RTStateCombo && event->type() == QEvent::FocusIn) {
        Guarded(Unit, __LINE__, [this] { RTStateComboEnter(); });
    } else if (watched == BVPasswordEdit && event->type() == QEvent::FocusOut) {
        Guarded(Unit, __LINE__, [this] { BVPasswordEditExit(); });
    } else if (watched == BVLinkLabel2 && event->type() == QEvent::MouseButtonRelease) {
        // The release is used up here, and returning true keeps it from the label.
        Guarded(Unit, __LINE__, [this] { BVLinkLabel2Click(); });
        return true;
    } else if (event->type() == QEvent::KeyPress && (watched == BVTeamColumnCombo || watched == BVClassColumnCombo ||
                                                     watched == BVLeftLogoCombo || watched == BVRightLogoCombo)) {
        // These boxes change only by choosing from their lists.
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Tab and Backtab pass so that the keyboard can still leave the box; other keys, arrows
        // and letters included, are swallowed.
        if (key != Qt::Key_Tab && key != Qt::Key_Backtab)
            return true;
    }
    return QObject::eventFilter(watched, event);
}

void TLiveResultsPage::ApplyTimers(bool on) {
    for (QTimer* t : {host.BVTimer, host.BVTimer2}) {
        if (!t)
            continue;
        // Calling start() on a running QTimer begins its interval anew. Since each refresh comes
        // through here, doing so without the test would keep pushing the next timeout back.
        if (on && !t->isActive())
            t->start();
        else if (!on && t->isActive())
            t->stop();
    }
}

// The "::" picks the free function of the same name, which computes the criteria; without it the
// method would call itself without end.
void TLiveResultsPage::HideAndShowBVCriteria() {
    ::HideAndShowBVCriteria();
    // Computing alone changes nothing on screen: the slot on this signal updates the widgets and
    // timers.
    emit LiveResultsEvents().PageRefresh();
}

bool TLiveResultsPage::BVCriteriaMet() const {
    return CurrentBVCriteria().met;
}

void TLiveResultsPage::ShowValues() {
    // From here to the end, changes to the controls are not written back to the race header. A
    // return added in between would leave the flag set, and the user's later choices would be
    // lost.
    showingValues = true;
    const RaceHeaderType& h = RaceHeader;
    if (BVSendDataCheckbox->isChecked() != Race.RTSendRace)
        BVSendDataCheckbox->setChecked(Race.RTSendRace);
    if (BVSuspendSending->isChecked() != h.BVSuspendSending)
        BVSuspendSending->setChecked(h.BVSuspendSending);
    // A password being typed stays as typed until its edit is left.
    if (BVPasswordEdit->text() != h.BVPasswordEdit && !BVPasswordEdit->isModified())
        BVPasswordEdit->setText(h.BVPasswordEdit);
    // indexOf gives -1 for a name that is not in the list, and qMax turns it into the first item.
    // With showingValues set, this fallback is shown but not stored.
    BVTeamColumnCombo->setCurrentIndex(qMax(0, BVColumnItems().indexOf(BVTeamColumnName())));
    BVClassColumnCombo->setCurrentIndex(qMax(0, BVColumnItems().indexOf(BVClassColumnName())));
    ShowLogoChoices();
    showingValues = false;
}

// Callers must have set showingValues, since adding and selecting items changes the boxes' text.
void TLiveResultsPage::ShowLogoChoices() {
    const RaceHeaderType& h = RaceHeader;
    for (auto [combo, text] : {std::pair{BVLeftLogoCombo, h.BVLeftLogoCombo}, {BVRightLogoCombo, h.BVRightLogoCombo}}) {
        // The header may name a logo before any list was loaded. With an empty box and the name
        // "club", the item is added and selected as index 0, so the choice remains visible.
        if (!text.isEmpty() && combo->findText(text) < 0)
            combo->addItem(text);
        // When no item matches an empty name, findText gives -1 and the box shows no choice.
        combo->setCurrentIndex(combo->findText(text));
    }
}

// ShowValues changes only what the controls hold; visibility, enabling and timers follow from the
// PageRefresh emitted by the second call.
void TLiveResultsPage::HideAndShowBV() {
    ShowValues();
    HideAndShowBVCriteria();
}

void TLiveResultsPage::BVSendDataCheckboxClick() {
    // The box has already changed when clicked arrives, so this is the new state.
    const bool checked = BVSendDataCheckbox->isChecked();
    // Only a race that has an id needs removing from the service. In the other cases nothing is
    // asked, and only the wish to send is recorded.
    if (Race.RTRaceID != 0 && !checked) {
        // The question below runs its own event loop, in which timers go on firing; a tick there
        // could send data for the race about to be removed.
        for (QTimer* t : {host.BVTimer, host.BVTimer2, host.BVTimer3})
            if (t)
                t->stop();
        // Stopping the timers is not enough: a PageRefresh arriving meanwhile calls ApplyTimers
        // with this flag and would start them again.
        SetBVTimerEnabled(false);
        // Kept for two uses: to put everything back on Cancel, and to name the race in the removal
        // request after the record has been cleared.
        const bool oldSend = Race.RTSendRace;
        const qint32 oldId = Race.RTRaceID;
        const QString oldTwo = Race.RTRaceIDtwo;
        // Cleared before the question is shown, so code that runs while the dialog is open already
        // finds the race unregistered.
        Race.RTSendRace = false;
        Race.RTRaceID = 0;
        Race.RTRaceIDtwo.clear();
        if (MessageDlg(QStringLiteral("This will remove the race from Brisvane.\r\rContinue?  (this may take a few "
                                      "seconds)"),
                       mtWarning, mbOKCancel) != mrOk) {
            // Cancel restores all three values together, then the tick; setChecked emits no
            // clicked, so this handler is not entered again.
            Race.RTSendRace = oldSend;
            Race.RTRaceID = oldId;
            Race.RTRaceIDtwo = oldTwo;
            BVSendDataCheckbox->setChecked(true);
        } else {
            QString reply;
            switch (RemoveRaceFromService(oldId, reply)) {
            case RaceRemoval::OtherReply:
                // No reply at all says nothing: the listing is reported as not removed.
                MessageDlg(reply.isEmpty() ? QStringLiteral("Unable to delete the race listing") : reply, mtWarning,
                           mbOK);
                break;
            case RaceRemoval::NotDeleted:
                MessageDlg(QStringLiteral("Unable to delete the race listing"), mtWarning, mbOK);
                break;
            case RaceRemoval::Removed:
                // Forgetting comes before the two saves, so that what they write no longer
                // reflects the registration.
                ForgetRegistration();
                SaveDefaults();
                SaveRaceFile(DefaultFolder);
                // Hidden by hand because the refresh at the end of this method runs only after the
                // message is closed; until then the old link would stay in view.
                BVLinkLabel->hide();
                BVLinkLabel2->hide();
                MessageDlg(QStringLiteral("The race has been removed from the Brisvane site."), mtInformation, mbOK);
                break;
            }
        }
    } else {
        Race.RTSendRace = checked;
    }
    // Restarted whichever way the click went. The other two timers are left to ApplyTimers, which
    // follows the criteria.
    if (host.BVTimer3)
        host.BVTimer3->start();
    // Also sets the box from Race.RTSendRace again, so box and record agree after every outcome.
    HideAndShowBV();
}

void TLiveResultsPage::BVLink2ClipboardClick() {
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(LiveResultsRaceLink(Race.RTRaceID));
    MessageDlg(QStringLiteral("Link has been copied to clipboard"), mtInformation, mbOK);
}

void TLiveResultsPage::BVLinkLabel2Click() {
    // An id of 0 means not registered, so there is no race page to open.
    if (Race.RTRaceID != 0)
        OpenWebPage(LiveResultsRaceLink(Race.RTRaceID));
}

// Inside the class the plain name BVResendAllData is the button, so the free function that does
// the work needs the "::".
void TLiveResultsPage::BVResendAllDataClick() {
    ::BVResendAllData();
    MessageDlg(QStringLiteral("All data is being resent to Brisvane."), mtInformation, mbOK);
}

void TLiveResultsPage::BVPasswordEditChange() {
    const QString text = BVPasswordEdit->text();
    // The whole text is checked after each edit because a paste can bring in several characters at
    // once. Only ASCII counts, so "é" is refused although it is a letter.
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool plain = (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
        if (!plain) {
            MessageDlg(QStringLiteral("Password may only include characters and digits!"), mtWarning, mbOK);
            // The whole entry goes, not just the wrong character. The loop runs over a copy of the
            // text, and the break keeps it to one message per edit.
            BVPasswordEdit->clear();
            break;
        }
    }
    // The race's password changes only when the edit is left or Enter is pressed: a password half typed is never
    // sent to the service.
}

void TLiveResultsPage::BVPasswordEditExit() {
    const QString text = BVPasswordEdit->text();
    // Lengths 1 to 3 are refused; an empty text is allowed and means no password. A refused "abc"
    // is cleared and the method goes on, so the race's password becomes empty as well.
    if (!text.isEmpty() && text.size() < 4) {
        MessageDlg(QStringLiteral("Password must be at least 4 characters long!"), mtWarning, mbOK);
        BVPasswordEdit->clear();
    }
    // Ends the protection of typed text: ShowValues may fill the edit again from here on. It
    // stands before the return so that this also holds when nothing changed.
    BVPasswordEdit->setModified(false);
    // Without a change there is nothing to store, which spares a save each time the focus merely
    // passes through.
    if (RaceHeader.BVPasswordEdit == BVPasswordEdit->text())
        return;
    RaceHeader.BVPasswordEdit = BVPasswordEdit->text();
    // Updated at once, so the warning does not wait for the next refresh.
    SetVisible(BVPasswordWarning, PasswordTravelsInClear());
    SaveDefaults();
}

void TLiveResultsPage::BVPasswordHelpButtonClick() {
    MessageDlg(QStringLiteral("A password is not needed to register a race with Brisvane.\r\r"
                              "With a password you can delete the race on the Brisvane site yourself.\r\r"
                              "It must have at least 4 characters, letters and digits only, and it is not case "
                              "sensitive.\r\rOnce set, it applies to all races created or opened on this computer."),
               mtInformation, mbOK);
}

void TLiveResultsPage::BVColumnUseButtonClick() {
    MessageDlg(QStringLiteral("Brisvane lists the first columns of a race timed with this software as\r\r"
                              "Rank Bib Name Team Class\r\r"
                              "This option controls what data is in the last two columns."),
               mtInformation, mbOK);
}

void TLiveResultsPage::Label149Click() {
    OpenWebPage(LiveResultsHomePage());
}

void TLiveResultsPage::RTStateComboEnter() {
    QComboBox* combo = host.RTStateCombo;
    // Saved first, because clear() would lose what the user has chosen or typed.
    const QString text = combo->currentText();
    // Without a country box on the host, the country stored in the race header decides.
    const QStringList items =
        StateItemsForCountry(host.RTCountryCombo ? host.RTCountryCombo->currentText() : RaceHeader.RTCountryCombo);
    // Keeps the emptying and refilling from reaching listeners as a change made by the user.
    QSignalBlocker block(combo);
    combo->clear();
    combo->addItems(items);
    // Adding items to an empty box can select the first one; -1 undoes that before the old text
    // returns.
    combo->setCurrentIndex(-1);
    // The old text comes back even if the new list lacks it: "Ohio" stays in the box after the
    // country was changed to Canada, until the user picks another item.
    combo->setEditText(text);
}

void TLiveResultsPage::BVMessageButtonClick() {
    // Asked here as well as through the button's state, since the id can become 0 between two
    // refreshes.
    if (Race.RTRaceID != 0)
        ShowRTMessageForm();
}

void TLiveResultsPage::BVLoadLogosButtonClick() {
    QStringList names;
    // On failure the method leaves before either box is touched, so the lists and choices shown
    // stay as they were.
    if (!LoadLogoList(names)) {
        MessageDlg(ErrorConnectingToSite, mtError, mbOK);
        return;
    }
    // The lists are the service's names now; a logo chosen before stays chosen (the header record carries it).
    showingValues = true;
    // Clearing a box changes its text to empty; without the flag that would be written into the
    // header, and ShowLogoChoices would have no logo name left to restore.
    for (QComboBox* combo : {BVLeftLogoCombo, BVRightLogoCombo}) {
        combo->clear();
        combo->addItems(names);
    }
    ShowLogoChoices();
    showingValues = false;
}

void TLiveResultsPage::RTLogoHelpButtonClick() {
    if (LogoHelpForm)
        LogoHelpForm->ShowModal();
}

namespace {
void BuildLiveResultsPage(const LiveResultsPageHost& host) {
    // A second call, or one without a page, does nothing, so there is one page object at a time.
    if (LiveResultsPage || !host.page)
        return;
    // The page object serves as context for the LiveResultsChanged connection below, so Qt drops
    // that connection when the object is destroyed.
    LiveResultsPage = new TLiveResultsPage(host);
    // The page lives on the main window's page: it goes when the window goes.
    QObject::connect(LiveResultsPage, &QObject::destroyed, [] { LiveResultsPage = nullptr; });
    // Start-up, a race read or emptied: the page follows the race's registration.
    QObject::connect(&Events(), &RaceEvents::LiveResultsChanged, LiveResultsPage,
                     [] { Guarded(Unit, __LINE__, [] { LiveResultsPage->HideAndShowBV(); }); });
    // The first fill is done here, so the page shows the current race without waiting for an
    // event.
    LiveResultsPage->HideAndShowBV();
}
} // namespace

void InstallLiveResultsPage(InstallHost& host) {
    // The callback holds host by reference, so host must still exist when the page is handed over.
    host.InstallPage("BrisvanePage", [&host](QWidget* page) {
        LiveResultsPageHost parts;
        parts.page = page;
        parts.BVTimer = host.Find<QTimer>("BVTimer");
        parts.BVTimer2 = host.Find<QTimer>("BVTimer2");
        parts.BVTimer3 = host.Find<QTimer>("BVTimer3");
        parts.RTCountryCombo = host.Find<QComboBox>("RTCountryCombo");
        parts.RTStateCombo = host.Find<QComboBox>("RTStateCombo");
        parts.BVResortEdit = host.Find<QLineEdit>("BVResortEdit");
        BuildLiveResultsPage(parts);
    });
}

void UninstallLiveResultsPage() {
    // Deleting null does nothing, so this may be called without a page. The widgets belong to the
    // host's page and remain there; what ends is the object that connects and filters them.
    delete LiveResultsPage;
    LiveResultsPage = nullptr;
}
