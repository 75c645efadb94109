#include "timerinput/TimingTestInstall.h"

#include "platform/WindowInstallHost.h"
#include "race/Defaults.h"
#include "race/GeneralLib.h"
#include "race/GeneralLibResults.h"
#include "race/RaceEvents.h"
#include "timerinput/InputMapping.h"
#include "timerinput/LANTimer.h"
#include "timerinput/PTBReport.h"
#include "timerinput/Recorder.h"
#include "timerinput/SRT1000Options.h"
#include "timerinput/SummitSRT1000.h"
#include "timerinput/TimerConnection.h"
#include "timerinput/TimerPrinting.h"
#include "timerinput/TimerSetupWindow.h"
#include "timerinput/TimingTest.h"
#include "timerinput/USBTimy.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

namespace {
// The timer set-up window as the main window asks it.
class TimingTestSetup : public TimerSetupWindow {
public:
    void SetSerialPortItems(const QStringList& items) override {
        if (TimingTestForm)
            TimingTestForm->SetSerialPortItems(items);
    }
    void Initialize() override {
        if (TimingTestForm)
            TimingTestForm->Initialize();
    }
    bool IsAPrintingTimer() const override { return ::IsAPrintingTimer(); }
    void ShowSetupModal() override {
        if (TimingTestForm)
            TimingTestForm->ShowModal();
    }
    void LANConnect() override {
        if (TimingTestForm)
            TimingTestForm->LANConnectButtonClick();
    }
};

TimingTestSetup& Setup() {
    static TimingTestSetup setup;
    return setup;
}

// "Reports to Timer": "Start List" and "Results" for the block of the competitor grid.
void AddReportsToTimerEntries(QAction* entry, QWidget* window) {
    if (!entry || entry->menu())
        return;
    auto* menu = new QMenu(window);
    QObject::connect(menu->addAction(QStringLiteral("Start List")), &QAction::triggered, window,
                     [window] { ShowPTBStartList(window, StartOfBlock(), EndOfBlock()); });
    QObject::connect(menu->addAction(QStringLiteral("Results")), &QAction::triggered, window,
                     [window] { ShowPTBResults(window, StartOfBlock(), EndOfBlock()); });
    entry->setMenu(menu);
}
} // namespace

void InstallTimingTest(InstallHost& host) {
    QWidget* form = host.Window();
    if (!TimingTestForm)
        TimingTestForm = new TTimingTestForm(form);
    // The key pads' dialogs are start-up forms: created once and kept.
    if (!SummitSRT1000Form)
        SummitSRT1000Form = new TSummitSRT1000Form(form);
    if (!SRT1000OptionsForm)
        SRT1000OptionsForm = new TSRT1000OptionsForm(form);
    // The USB timer window owns the USB control from start-up to the end of the program.
    if (!USBTimyForm)
        USBTimyForm = new TUSBTimyForm(form);
    AddReportsToTimerEntries(host.Find<QAction>("ReportsToTimerMenuItem"), form);
    AddReportsToTimerEntries(host.Find<QAction>("ReportsToTimerMenuItem2"), form);
    TimerSetup::Register(&Setup());
    // The intermediates page's "&Input Mapping" edits the same working copy as the set-up window's button.
    if (!WindowInstallHost::EntryInstalled(host.HostObject("MappingButton")))
        host.InstallEntry("MappingButton", [form] { ShowInputMappingDialog(form); });
    QObject::connect(&Events(), &RaceEvents::TimerRawDataCleared, TimingTestForm, [] { TimerLink().ClearRawData(); });
}

void UninstallTimingTest() {
    TimerSetup::Unregister(&Setup());
    delete SummitSRT1000Form;
    SummitSRT1000Form = nullptr;
    delete SRT1000OptionsForm;
    SRT1000OptionsForm = nullptr;
    delete USBTimyForm;
    USBTimyForm = nullptr;
    ResetLANTimerClient();
    ClearPrinterQueue();
    delete TimingTestForm;
    TimingTestForm = nullptr;
    ResetTimerLink();
    ResetRecorder();
}
