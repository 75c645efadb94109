/*
 * Connects the USCSA controls of a host window to their handlers and to the race events that drive
 * them. Installing looks each control up by name and hangs all connections on one context object,
 * so deleting that object cuts them together. Button clicks and the association switch run through
 * Guarded, while the two label updates come straight from the events. Switching the association on
 * shows the send button, makes the list folder, announces the list's date and loads the list when
 * its file exists. Sending starts with the class check, and the send window opens only when that
 * passes.
 */
#include "online/USCSAInstall.h"

#include "online/ConnectToUSCSA.h"
#include "online/USCSALib.h"
#include "online/USCSAResults.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "platform/InstallHost.h"
#include "race/RaceEvents.h"
#include "race/RaceHeader.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>

namespace {
const char* const Unit = "USCSAInstall";

// Set on install and read at each send click. The QPointer turns null if the window is destroyed
// first, so the send window never gets a dangling parent.
QPointer<QWidget> sendParent;
// The receiver of every connection made here; its deletion is what disconnects them.
QPointer<QObject> context;

// The controls the association's part works with on the host's window.
struct USCSAHost {
    QAbstractButton* SendUSCSAButton = nullptr;
    QAbstractButton* USCSADownloadButton = nullptr;
    QAbstractButton* USCSADownloadHelpButton = nullptr;
    QAbstractButton* USCSAHelpSpeedButton = nullptr;
    QLabel* USCSALabel2 = nullptr;
    QLabel* USCSADownloadingLabel = nullptr;
    QWidget* parent = nullptr; // owns the send window
};

// A control that was not found arrives as null and is skipped, so a host may lack some of the
// buttons.
void Connect(QAbstractButton* button, void (*handler)()) {
    if (button)
        QObject::connect(button, &QAbstractButton::clicked, context, [handler] { Guarded(Unit, __LINE__, handler); });
}

// The association box switched on (also while a race file loads) or off.
void EventChanged(const USCSAHost& host, bool on) {
    if (host.SendUSCSAButton)
        host.SendUSCSAButton->setVisible(on);
    // Switching off only hides the button; the loaded list stays in memory.
    if (!on)
        return;
    // The folder comes first so that it exists even before any download. The date is announced in
    // either case, and reads as not found when there is no file.
    EnsureUSCSAListFolder();
    ShowUSCSAListDate();
    if (QFileInfo::exists(USCSAListFileName()))
        LoadUSCSAList();
}
} // namespace

void InstallUSCSA(InstallHost& door) {
    USCSAHost host;
    host.SendUSCSAButton = door.Find<QAbstractButton>(QStringLiteral("SendUSCSAButton"));
    host.USCSADownloadButton = door.Find<QAbstractButton>(QStringLiteral("USCSADownloadButton"));
    host.USCSADownloadHelpButton = door.Find<QAbstractButton>(QStringLiteral("USCSADownloadHelpButton"));
    host.USCSAHelpSpeedButton = door.Find<QAbstractButton>(QStringLiteral("USCSAHelpSpeedButton"));
    host.USCSALabel2 = door.Find<QLabel>(QStringLiteral("USCSALabel2"));
    host.USCSADownloadingLabel = door.Find<QLabel>(QStringLiteral("USCSADownloadingLabel"));
    host.parent = door.Window();
    // Must run before the new context is made: a second install would otherwise leave the first
    // connections alive and each click would run its handler twice.
    UninstallUSCSA();
    // As a child of the window the context dies with it, which ends the connections even when
    // nobody uninstalls.
    context = new QObject(host.parent);
    sendParent = host.parent;
    // The lambdas hold guarded pointers, because a label may be destroyed while the context still
    // lives.
    QPointer<QLabel> dateLabel = host.USCSALabel2;
    QPointer<QLabel> downloadingLabel = host.USCSADownloadingLabel;
    QObject::connect(&Events(), &RaceEvents::USCSAListDateShown, context, [dateLabel](const QString& text) {
        if (dateLabel)
            dateLabel->setText(text);
    });
    QObject::connect(&Events(), &RaceEvents::USCSAListDownloading, context, [downloadingLabel](bool on) {
        if (downloadingLabel)
            downloadingLabel->setVisible(on);
    });
    Connect(host.USCSADownloadButton, USCSADownloadButtonClick);
    Connect(host.USCSADownloadHelpButton, USCSADownloadHelpButtonClick);
    Connect(host.USCSAHelpSpeedButton, USCSAHelpSpeedButtonClick);
    Connect(host.SendUSCSAButton, SendUSCSAButtonClick);
    // The struct is captured by value, since the local one is gone when this function returns.
    QObject::connect(&Events(), &RaceEvents::USCSAEventChanged, context,
                     [host](bool on) { Guarded(Unit, __LINE__, [&] { EventChanged(host, on); }); });
    // The event reports only later changes, so the button's first state is read from the race
    // header here. The list is not loaded at this point.
    if (host.SendUSCSAButton)
        host.SendUSCSAButton->setVisible(RaceHeader.USCSACheckBox);
}

void UninstallUSCSA() {
    // Deleting null does nothing, so this may be called before any install or twice in a row; the
    // QPointer is null again afterwards.
    delete context.data();
}

void USCSADownloadButtonClick() {
    DownloadUSCSAList();
}

void USCSADownloadHelpButtonClick() {
    MessageDlg(QStringLiteral("This will download the latest Competitor List directly from\rUSCSA. This data is "
                              "required to verify USCSA membership.\r\rYou should always use an up-to-date "
                              "Competitor List, so\rbe sure to download again before a new event."),
               mtInformation, mbOK);
}

void USCSAHelpSpeedButtonClick() {
    MessageDlg(
        QStringLiteral(
            "By checking the USCSA checkbox the following will be set:\r\r - Single Course\r - Combined\r - Overall "
            "Places\r - Optional Field 'Member#' set\r - USCSA Team Scoring (see note on Team Scoring for further "
            "info)\r - Custom1 set for Seed\r\rAnd the software will have the following changes:\r\r - On the Edit "
            "Competitor screen Class may only be set from the\r   dropdown as 'A',  'B', 'Individual' or "
            "'Unscored/Guest'.\r - If 'Unscored/Guest' is selected the Team field must be blank.\r - A button will "
            "be available on the Competitors Tab to send Race\r   Results to USCSA. Before doing this the data is "
            "verified to meet\r   Class/Team rules listed above.\r - An additional section will be available on "
            "this tab to download\r   the latest USCSA Competitor List. This list is used during data\r   entry and "
            "importing to validate competitors."),
        mtInformation, mbOK);
}

void SendUSCSAButtonClick() {
    // The check has already shown the user the bibs at fault, so nothing more is said here.
    if (!VerifyUSCSAClasses())
        return;
    TConnectToUSCSAForm form(sendParent);
    form.ShowModal();
}
