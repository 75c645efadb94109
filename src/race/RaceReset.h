#pragma once
// The race layer's globals back to their start values: the race record and its header, the custom report, the
// sort keys, the settings and the import and export options, the folders, the saving, backup and reading state,
// the timing log, the points table and the undo lists; and the competitor block hook (emptied: the competitor
// page registers it again when it is created).

void ResetRace();
