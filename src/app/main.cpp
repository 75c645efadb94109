// The program entry: the application object, the dialog handler and the main window.

#include "platform/Clock.h"
#include "platform/GuiDialogs.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Gondrel"));
    QApplication::setApplicationDisplayName(QStringLiteral("Gondrel Quorvale!"));
    InstallGuiDialogs();
    RandomizeSeed();

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Gondrel Quorvale!"));
    window.resize(1000, 700);
    window.show();
    return app.exec();
}
