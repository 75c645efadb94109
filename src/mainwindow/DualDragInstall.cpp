#include "mainwindow/DualDragInstall.h"

#include "mainwindow/Main.h"
#include "timing/DualDragCourse.h"

// The screen's model registers itself as the drag race timing screen: Timing > Dual "rolling" Drag Race Timing
// opens it (the main window's open rules: one timing screen at a time).
void InstallDualDrag(TMainForm* form) {
    if (!DualDragCourseForm)
        DualDragCourseForm = new TDualDragCourseForm(form);
    form->UpdateWindowEntries();
}

void UninstallDualDrag() {
    delete DualDragCourseForm;
    DualDragCourseForm = nullptr;
}
