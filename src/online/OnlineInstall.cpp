#include "online/OnlineInstall.h"

#include "online/CaptureDiagnostics.h"
#include "online/Diagnostics.h"
#include "online/EMailRaceFile.h"
#include "online/LiveResultsPage.h"
#include "online/LiveResultsSender.h"
#include "platform/Guard.h"
#include "platform/InstallHost.h"
#include "race/Defaults.h"

namespace {
const char* const Unit = "Main";
}

void InstallOnline(InstallHost& host) {
    QWidget* parent = host.Window();
    ResetLiveResultsSender();
    InstallLiveResultsPage(host);
    host.InstallEntry("RmailRaceFile1", ShowEmailRaceFile);
    if (!EmailRaceFileForm)
        EmailRaceFileForm = new TEmailRaceFileForm(parent);
    if (!CaptureDiagnosticsForm)
        CaptureDiagnosticsForm = new TCaptureDiagnosticsForm(parent);
    if (!CaptureDiagnosticsSendForm)
        CaptureDiagnosticsSendForm = new TCaptureDiagnosticsSendForm(parent);
}

void UninstallOnline() {
    UninstallLiveResultsPage();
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
    DiagnosticsBuffer.clear();
}
