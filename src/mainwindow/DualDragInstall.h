#pragma once
// The dual rolling drag race screen joins the main window: one install routine, one line per entry.

class TMainForm;

void InstallDualDrag(TMainForm* form);
void UninstallDualDrag();
