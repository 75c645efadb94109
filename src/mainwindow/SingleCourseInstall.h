#pragma once
// Installs the single course timing screen, the timing log windows and what the main window does for the
// timing screens (the editor, the notes, the caption) at start-up.

class TMainForm;

void InstallSingleCourse(TMainForm* form);
void UninstallSingleCourse();
