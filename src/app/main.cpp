// The program entry: the application, the dialogs, then the start-up steps and the message loop.

#include "mainwindow/Program.h"
#include "platform/Clock.h"
#include "platform/GuiDialogs.h"
#include "platform/Http.h"
#include "platform/SingleInstance.h"

int main(int argc, char** argv) {
    TApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Gondrel"));
    InstallGuiDialogs();
    // The platform's start-up seeds the random numbers from the clock before the program's own start values.
    RandomizeSeed();
    SingleInstance lock(QStringLiteral("Gondrel"));
    int code = StartProgram(lock);
    if (code < 0)
        code = app.exec();
    DestroyStartUpForms();
    // Requests still running (the error-log post at close) are waited for, within a bound, also when the
    // program ends before its message loop.
    HttpShutdown(HttpShutdownWaitMS);
    return code;
}
