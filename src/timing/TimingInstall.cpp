/*
 * Builds the timing windows as children of the main window, hooks the log into its menu, and takes
 * everything down again at the end. The forms live in global pointers, and four of them also get a
 * wrapper here through which other code reaches their controls. Wrappers are made after their
 * forms and released before them. Uninstalling sets the pointers back to null, which the creation
 * checks and the menu handler rely on.
 */
#include "timing/TimingInstall.h"

#include "platform/InstallHost.h"
#include "platform/WindowInstallHost.h"
#include "timing/DifferentialShort.h"
#include "timing/DualCourse.h"
#include "timing/DualDragCourse.h"
#include "timing/SingleCourse.h"
#include "timing/TODFix.h"
#include "timing/TODFixSelectRun.h"
#include "timing/TimerPrinterOutput.h"
#include "timing/TimingLog.h"
#include "timing/TimingLogToSerial.h"
#include "timing/XCTiming.h"

#include <memory>

namespace {
// The doors of the screens that are no install door themselves.
std::unique_ptr<WindowInstallHost> singleCourseHost;
std::unique_ptr<WindowInstallHost> dualCourseHost;
std::unique_ptr<WindowInstallHost> dualDragCourseHost;
std::unique_ptr<WindowInstallHost> differentialHost;
} // namespace

void InstallTimingScreens(InstallHost& host) {
    QWidget* window = host.Window();
    // The screens' lines for the timer's printer go to the timer side's printing.
    RegisterTimerPrinterOutput();
    // Each form is created only while its global pointer is null, so one that already exists is
    // kept.
    if (!TimingLogForm)
        TimingLogForm = new TTimingLogForm(window);
    if (!LogSerialOutputForm)
        LogSerialOutputForm = new TLogSerialOutputForm(window);
    if (!SingleCourseForm)
        SingleCourseForm = new TSingleCourseForm(window);
    if (!DualCourseForm)
        DualCourseForm = new TDualCourseForm(window);
    if (!DualDragCourseForm)
        DualDragCourseForm = new TDualDragCourseForm(window);
    if (!XCTimingForm)
        XCTimingForm = new TXCTimingForm(window);
    if (!DifferentialShortForm)
        DifferentialShortForm = new TDifferentialShortForm(window);
    // The wrappers take the form pointers as they are now, so this has to come after the creation
    // above.
    singleCourseHost = std::make_unique<WindowInstallHost>(SingleCourseForm, "SingleCourse");
    dualCourseHost = std::make_unique<WindowInstallHost>(DualCourseForm, "DualCourse");
    dualDragCourseHost = std::make_unique<WindowInstallHost>(DualDragCourseForm, "DualDragCourse");
    differentialHost = std::make_unique<WindowInstallHost>(DifferentialShortForm, "DifferentialShort");
    // The screens registered themselves as the single course, dual course, drag race, XC and differential timing
    // screens: the Timing menu's entries open them.
    host.InstallEntry("View2", [] {
        if (TimingLogForm)
            TimingLogForm->ShowLog();
    });
}

InstallHost* TimingScreenHost(TimingScreenKind kind) {
    switch (kind) {
    case TimingScreenKind::SingleCourse:
        return singleCourseHost.get();
    case TimingScreenKind::DualCourse:
        return dualCourseHost.get();
    case TimingScreenKind::DualDragCourse:
        return dualDragCourseHost.get();
    case TimingScreenKind::Differential:
        return differentialHost.get();
    // This form is an install host itself and needs no wrapper; its pointer is null before the
    // install and after the uninstall, like the wrappers.
    case TimingScreenKind::XC:
        return XCTimingForm;
    }
    return nullptr;
}

void UninstallTimingScreens() {
    // The wrappers refer to the forms, so they go first.
    differentialHost.reset();
    dualDragCourseHost.reset();
    dualCourseHost.reset();
    singleCourseHost.reset();
    // Deleting a form also takes it out of its parent window, which therefore does not delete it a
    // second time.
    delete DifferentialShortForm;
    DifferentialShortForm = nullptr;
    delete XCTimingForm;
    XCTimingForm = nullptr;
    delete DualDragCourseForm;
    DualDragCourseForm = nullptr;
    delete DualCourseForm;
    DualCourseForm = nullptr;
    // This form and the next are not created by the install above; deleting a null pointer does
    // nothing, so it does not matter whether they were ever made.
    delete TODFixSelectRunForm;
    TODFixSelectRunForm = nullptr;
    delete TODFixForm;
    TODFixForm = nullptr;
    delete SingleCourseForm;
    SingleCourseForm = nullptr;
    delete LogSerialOutputForm;
    LogSerialOutputForm = nullptr;
    delete TimingLogForm;
    TimingLogForm = nullptr;
    TimingOutputs::SetTimerPrinter(nullptr);
}
