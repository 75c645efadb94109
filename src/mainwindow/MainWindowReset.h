#pragma once
// The main window's globals back to their start values: the diagnostics capture hook (emptied: the start-up
// registers it again), the zip-code folder, the installation number and the competitor grid's column widths
// (laid out again for the race type).

void ResetMainWindow();
