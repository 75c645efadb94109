#include "mainwindow/TimingTestInstall.h"

#include "mainwindow/Main.h"
#include "race/Defaults.h"
#include "race/GeneralLib.h"
#include "timerinput/InputMapping.h"
#include "timerinput/LANTimer.h"
#include "timerinput/PTBReport.h"
#include "timerinput/Recorder.h"
#include "timerinput/SRT1000Options.h"
#include "timerinput/SummitSRT1000.h"
#include "timerinput/TimerConnection.h"
#include "timerinput/TimerPrinting.h"
#include "timerinput/TimingTest.h"
#include "timerinput/USBTimy.h"

#include <QAction>
#include <QMenu>

namespace {
// The block of the competitor grid: the selected rows when more than one is selected, else the whole list.
void Block(int& first, int& last) {
    int top = 0, bottom = 0;
    if (GridHooks.Selection)
        GridHooks.Selection(top, bottom);
    if (top >= 1 && bottom > top) {
        first = top;
        last = bottom;
    } else {
        first = 1;
        last = Race.NumComps;
    }
}

// "Reports to Timer": "Start List" and "Results" for the block.
void AddReportsToTimerEntries(QAction* entry, TMainForm* form) {
    if (!entry || entry->menu())
        return;
    auto* menu = new QMenu(form);
    QObject::connect(menu->addAction(QStringLiteral("Start List")), &QAction::triggered, form, [form] {
        int first = 1, last = 0;
        Block(first, last);
        ShowPTBStartList(form, first, last);
    });
    QObject::connect(menu->addAction(QStringLiteral("Results")), &QAction::triggered, form, [form] {
        int first = 1, last = 0;
        Block(first, last);
        ShowPTBResults(form, first, last);
    });
    entry->setMenu(menu);
}
} // namespace

void InstallTimingTest(TMainForm* form) {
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
    AddReportsToTimerEntries(form->ReportsToTimerMenuItem, form);
    AddReportsToTimerEntries(form->ReportsToTimerMenuItem2, form);
    MainHooks.IsAPrintingTimer = [] { return IsAPrintingTimer(); };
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
    delete USBTimyForm;
    USBTimyForm = nullptr;
    ResetLANTimerClient();
    ClearPrinterQueue();
    delete TimingTestForm;
    TimingTestForm = nullptr;
    TimingDataToTimerWindowHook = nullptr;
    ClearTimerRawDataHook = nullptr;
    ResetTimerLink();
    ResetRecorder();
}
