#pragma once
// Creates the timer set-up window and installs it into the main window through its install door: the Timing
// menu's "Setup & Test" entry, the serial-port lists, the start-up steps of the timer (settings copied in, ports
// opened, the network timer's connection), the "Reports to Timer" menus and the intermediates page's "Input
// Mapping" button. Call once, after the main window exists.

class InstallHost;

void InstallTimingTest(InstallHost& host);
// Frees the window, closes the timer's ports and forgets the hooks (end of the program).
void UninstallTimingTest();
