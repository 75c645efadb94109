#pragma once
// The reports' globals back to their start values: the report being built, the print options' include choice
// the start list's options and the team scoring's state.

void ResetReports();
