/*
 * Creates and removes the online windows and joins them to the main window and the timing code.
 * InstallOnline resets the sender before it installs the live-results page, then builds the
 * dialogs still missing and finally registers the message output; UninstallOnline takes the output
 * out first, so that the timing code no longer reaches a window about to be deleted. The remaining
 * functions are entry points for the menus and the close, with diagnostics text collected in the
 * shared DiagnosticsBuffer.
 */
#include "online/OnlineInstall.h"

#include "online/CaptureDiagnostics.h"
#include "online/Diagnostics.h"
#include "online/EMailRaceFile.h"
#include "online/LiveResultsPage.h"
#include "online/LiveResultsSender.h"
#include "online/LogoHelp.h"
#include "online/RTManageAttachments.h"
#include "online/RTMessage.h"
#include "platform/Guard.h"
#include "platform/InstallHost.h"
#include "race/Defaults.h"
#include "race/GeneralLib.h"
#include "timing/TimingOutputs.h"

namespace {
const char* const Unit = "Main";

// The dual course screen's "Brisvane Message" opens the message window.
class MessageWindowOutput : public TimingOutputs::LiveResultsOutput {
public:
    // An id of 0 means the race is not registered, so there is no race to send a message to and
    // the call is ignored.
    void ShowMessageWindow() override {
        if (Race.RTRaceID != 0)
            ShowRTMessageForm();
    }
};
MessageWindowOutput messageWindow;
} // namespace

void InstallOnline(InstallHost& host) {
    QWidget* parent = host.Window();
    ResetLiveResultsSender();
    InstallLiveResultsPage(host);
    host.InstallEntry("RmailRaceFile1", ShowEmailRaceFile);
    // A window that already exists is kept, here and below, so a repeated call does not build a
    // second one.
    if (!EmailRaceFileForm)
        EmailRaceFileForm = new TEmailRaceFileForm(parent);
    if (!CaptureDiagnosticsForm)
        CaptureDiagnosticsForm = new TCaptureDiagnosticsForm(parent);
    if (!CaptureDiagnosticsSendForm)
        CaptureDiagnosticsSendForm = new TCaptureDiagnosticsSendForm(parent);
    if (!RTMessageForm)
        RTMessageForm = new TRTMessageForm(parent);
    if (!RTManageAttachmentsForm)
        RTManageAttachmentsForm = new TRTManageAttachmentsForm(parent);
    if (!LogoHelpForm)
        LogoHelpForm = new TLogoHelpForm(parent);
    TimingOutputs::SetLiveResults(&messageWindow);
}

void UninstallOnline() {
    // Only this unit's own output is taken out; one that was registered in its place stays.
    if (&TimingOutputs::LiveResults() == &messageWindow)
        TimingOutputs::SetLiveResults(nullptr);
    UninstallLiveResultsPage();
    // Deleting a dialog also takes it off its parent's child list, so the main window does not
    // delete it again. Where the pointer is null, delete does nothing.
    delete LogoHelpForm;
    LogoHelpForm = nullptr;
    delete RTManageAttachmentsForm;
    RTManageAttachmentsForm = nullptr;
    delete RTMessageForm;
    RTMessageForm = nullptr;
    delete CaptureDiagnosticsSendForm;
    CaptureDiagnosticsSendForm = nullptr;
    delete CaptureDiagnosticsForm;
    CaptureDiagnosticsForm = nullptr;
    delete EmailRaceFileForm;
    EmailRaceFileForm = nullptr;
    ResetLiveResultsSender();
}

void ShowEmailRaceFile() {
    if (EmailRaceFileForm)
        EmailRaceFileForm->ShowModal();
}

void ShowCaptureDiagnostics() {
    if (CaptureDiagnosticsForm)
        CaptureDiagnosticsForm->ShowModal();
}

bool DiagnosticsCaptureOn() {
    return DefaultsControls.CaptureCheckBox;
}

void SaveOnlineInitialDiagnostics() {
    Guarded("About", __LINE__, [] { SaveInitialDiagnostics(); });
}

void ClearDiagnostics() {
    DiagnosticsBuffer.clear();
}

void SendDiagnosticsAtClose() {
    Guarded(Unit, __LINE__, [] {
        if (DefaultsControls.CaptureCheckBox && !DiagnosticsBuffer.isEmpty() && CaptureDiagnosticsForm)
            CaptureDiagnosticsForm->SendDiagnostics(QStringLiteral("Gondrel"));
    });
    // Stands outside the condition above, so the buffer is emptied also when capture is off or the
    // window is missing.
    DiagnosticsBuffer.clear();
}
