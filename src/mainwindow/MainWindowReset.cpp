/*
 * Clears main-window globals that outlive any one window, including the sixteen column widths,
 * indexes 0 to 15.
 */
#include "mainwindow/MainWindowReset.h"

#include "mainwindow/CompetitorList.h"
#include "mainwindow/DiagnosticsCapture.h"
#include "mainwindow/UpdateCheck.h"
#include "mainwindow/ZipCodes.h"

void ResetMainWindow() {
    Diagnostics::Register(nullptr);
    ZipCodeFolder.clear();
    InstallationRef = 0;
    for (int c = 0; c <= 15; ++c)
        CompGridColWidths[c] = 0;
}
