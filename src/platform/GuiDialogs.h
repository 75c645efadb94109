#pragma once
// Installs the dialog handler that shows real Qt dialogs (message boxes, input boxes, file dialogs).
void InstallGuiDialogs();
