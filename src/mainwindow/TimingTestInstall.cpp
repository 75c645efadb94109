#include "mainwindow/TimingTestInstall.h"

#include "mainwindow/Main.h"
#include "race/Defaults.h"
#include "race/GeneralLib.h"
#include "race/RaceEvents.h"
#include "timerinput/Recorder.h"
#include "timerinput/TimerConnection.h"
#include "timerinput/TimerSetupWindow.h"
#include "timerinput/TimingTest.h"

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
    // None of the timer models the window offers prints its times.
    bool IsAPrintingTimer() const override { return false; }
    void ShowSetupModal() override {
        if (TimingTestForm)
            TimingTestForm->ShowModal();
    }
    const TimingDataType& TimingData() const override { return Recorder().TimingData; }
    void LANConnect() override {
        if (TimingTestForm)
            TimingTestForm->LANConnectButtonClick();
    }
};

TimingTestSetup& Setup() {
    static TimingTestSetup setup;
    return setup;
}
} // namespace

void InstallTimingTest(TMainForm* form) {
    if (!TimingTestForm)
        TimingTestForm = new TTimingTestForm(form);
    // The settings file is read after the windows exist: its timer settings become the window's working copy.
    QObject::connect(&Events(), &RaceEvents::TimingDataLoaded, TimingTestForm,
                     [](const TimingDataType& timing) { Recorder().TimingData = timing; });
    QObject::connect(&Events(), &RaceEvents::TimerRawDataCleared, TimingTestForm, [] { TimerLink().ClearRawData(); });
    TimerSetup::Register(&Setup());
    form->UpdateWindowEntries();
}

void UninstallTimingTest() {
    TimerSetup::Unregister(&Setup());
    delete TimingTestForm;
    TimingTestForm = nullptr;
    ResetTimerLink();
    ResetRecorder();
}
