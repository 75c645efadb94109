#pragma once
// Creates the timer set-up window and connects it to the main window: the Timing menu's "Setup & Test" entry,
// the serial-port lists, the start-up steps of the timer (settings copied in, ports opened, the network timer's
// connection) and the copy of its settings back into "Defaults.xml" when it closes. Call once, after the main
// window exists.

class TMainForm;

void InstallTimingTest(TMainForm* form);
// Frees the window, closes the timer's ports and forgets the hooks (end of the program).
void UninstallTimingTest();
