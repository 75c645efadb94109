#include "mainwindow/DualCourseInstall.h"

#include "mainwindow/Main.h"
#include "timing/DualCourse.h"
#include "timing/TODFix.h"
#include "timing/TODFixSelectRun.h"

// One line per entry. The dual course screen's model registers itself as the dual course timing screen:
// Timing > Dual Course Timing opens it. The TOD fix follows the main window's request, which its "TOD Fix"
// button, the competitor grid's menu and the timing screens' click menus make.
void InstallDualCourse(TMainForm* form) {
    if (!DualCourseForm)
        DualCourseForm = new TDualCourseForm(form);
    QObject::connect(form, &TMainForm::TODFixRequested, form, [form](int who) { ShowTODFixFor(who, form); });
    form->UpdateWindowEntries();
}

void UninstallDualCourse() {
    delete DualCourseForm;
    DualCourseForm = nullptr;
    delete TODFixSelectRunForm;
    TODFixSelectRunForm = nullptr;
    delete TODFixForm;
    TODFixForm = nullptr;
}
