#include "mainwindow/TimingTestInstall.h"

#include "mainwindow/Main.h"
#include "race/Defaults.h"
#include "race/GeneralLib.h"
#include "timerinput/InputMapping.h"
#include "timerinput/Recorder.h"
#include "timerinput/SRT1000Options.h"
#include "timerinput/SummitSRT1000.h"
#include "timerinput/TimerConnection.h"
#include "timerinput/TimingTest.h"

void InstallTimingTest(TMainForm* form) {
    if (!TimingTestForm)
        TimingTestForm = new TTimingTestForm(form);
    // The key pads' dialogs are start-up forms: created once and kept.
    if (!SummitSRT1000Form)
        SummitSRT1000Form = new TSummitSRT1000Form(form);
    if (!SRT1000OptionsForm)
        SRT1000OptionsForm = new TSRT1000OptionsForm(form);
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
    MainHooks.ShowInputMapping = [form] { ShowInputMappingDialog(form); };
    MainHooks.LANConnect = [] {
        if (TimingTestForm)
            TimingTestForm->LANConnectButtonClick();
    };
    form->UpdateWindowEntries();
}

void UninstallTimingTest() {
    delete SummitSRT1000Form;
    SummitSRT1000Form = nullptr;
    delete SRT1000OptionsForm;
    SRT1000OptionsForm = nullptr;
    delete TimingTestForm;
    TimingTestForm = nullptr;
    TimingDataToTimerWindowHook = nullptr;
    ClearTimerRawDataHook = nullptr;
    ResetTimerLink();
    ResetRecorder();
}
