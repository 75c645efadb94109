#pragma once
// Installs the XC/MTB/running screen and the differential screen at start-up.

class TMainForm;

void InstallXCAndDifferential(TMainForm* form);
void UninstallXCAndDifferential();
