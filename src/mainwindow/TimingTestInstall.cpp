#include "mainwindow/TimingTestInstall.h"

#include "mainwindow/Main.h"
#include "race/Defaults.h"
#include "race/GeneralLib.h"
#include "timerinput/Recorder.h"
#include "timerinput/TimerConnection.h"
#include "timerinput/TimingTest.h"

void InstallTimingTest(TMainForm* form) {
    if (!TimingTestForm)
        TimingTestForm = new TTimingTestForm(form);
    // The settings file is read after the windows exist: its timer settings become the window's working copy.
    TimingDataToTimerWindowHook = [](const TimingDataType& timing) { Recorder().TimingData = timing; };
    ClearTimerRawDataHook = [] { TimerLink().ClearRawData(); };
    MainHooks.SetSerialPortItems = [](const QStringList& items) {
        if (TimingTestForm)
            TimingTestForm->SetSerialPortItems(items);
    };
    MainHooks.TimingTestInitialize = [] {
        if (TimingTestForm)
            TimingTestForm->Initialize();
    };
    MainHooks.ShowTimingTestModal = [] {
        if (TimingTestForm)
            TimingTestForm->ShowModal();
    };
    MainHooks.TimingTestData = []() -> const TimingDataType& { return Recorder().TimingData; };
    MainHooks.LANConnect = [] {
        if (TimingTestForm)
            TimingTestForm->LANConnectButtonClick();
    };
    form->UpdateWindowEntries();
}

void UninstallTimingTest() {
    delete TimingTestForm;
    TimingTestForm = nullptr;
    TimingDataToTimerWindowHook = nullptr;
    ClearTimerRawDataHook = nullptr;
    ResetTimerLink();
    ResetRecorder();
}
