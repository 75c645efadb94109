#pragma once
// The reports' globals back to their start values: the report being built, the print options' include choice
// and the start list's options.

void ResetReports();
