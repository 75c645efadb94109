#pragma once
// One routine that puts every global of the program back to the value it has when the program starts: the race
// and its header, the settings, the folders, the file-reading state, the timing log, the points table, the undo
// lists, the timer connection and the impulse queue, the upload queue and the member list, the debug log, and the
// registries of the windows (emptied: the windows register themselves when they are created). The program start runs it
// before any window exists; every test's set-up runs it (through TestEnv), so no test sees what an earlier one left
// behind.
//
// The random source and the test seams (the clock, the dialog and modal-show handlers, the safe-save writer)
// are not program state: the start-up seeds the one, and each test's fixture restores the others.

void ResetProgramState();
