#include "timing/TimingInstall.h"

#include "platform/InstallHost.h"
#include "timing/SingleCourse.h"
#include "timing/TimerPrinterOutput.h"
#include "timing/TimingLog.h"
#include "timing/TimingLogToSerial.h"

void InstallTimingScreens(InstallHost& host) {
    QWidget* window = host.Window();
    // The screens' lines for the timer's printer go to the timer side's printing.
    RegisterTimerPrinterOutput();
    if (!TimingLogForm)
        TimingLogForm = new TTimingLogForm(window);
    if (!LogSerialOutputForm)
        LogSerialOutputForm = new TLogSerialOutputForm(window);
    if (!SingleCourseForm)
        SingleCourseForm = new TSingleCourseForm(window);
    // The screen registered itself as the single course timing screen: Timing > Single Course Timing opens it.
    host.InstallEntry("View2", [] {
        if (TimingLogForm)
            TimingLogForm->ShowLog();
    });
}

void UninstallTimingScreens() {
    delete SingleCourseForm;
    SingleCourseForm = nullptr;
    delete LogSerialOutputForm;
    LogSerialOutputForm = nullptr;
    delete TimingLogForm;
    TimingLogForm = nullptr;
    TimingOutputs::SetTimerPrinter(nullptr);
}
