/*
 * Processes Qt events, either those pending now or for a set time, and does nothing without an
 * application object.
 */
#include "platform/ProcessMessages.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

void ProcessMessages() {
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

void WaitProcessingMessages(int ms) {
    if (!QCoreApplication::instance() || ms <= 0)
        return;
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}
