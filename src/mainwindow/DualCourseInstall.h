#pragma once
// Installs the dual course timing screen and the time-of-day fix at start-up.

class TMainForm;

void InstallDualCourse(TMainForm* form);
void UninstallDualCourse();
