#include "mainwindow/FocusHooks.h"

#include <QFocusEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

FocusEvents::FocusEvents(QWidget* control) : QObject(control) {
    setObjectName(QStringLiteral("FocusEvents"));
    control->installEventFilter(this);
}

FocusEvents* FocusEvents::Of(QWidget* control) {
    if (auto* existing = control->findChild<FocusEvents*>(QStringLiteral("FocusEvents"), Qt::FindDirectChildrenOnly))
        return existing;
    return new FocusEvents(control);
}

bool FocusEvents::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Another window taking the focus for a while (a message box, a popup) is no enter or leave.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (event->type() == QEvent::FocusIn) {
                emit Entered();
            } else {
                // After the focus has moved, so the handler can send it back.
                // Not once the window has closed: a close runs its own checks.
                QPointer<QWidget> alive(static_cast<QWidget*>(watched));
                QTimer::singleShot(0, this, [this, alive] {
                    if (alive && alive->window()->isVisible())
                        emit Left();
                });
            }
        }
    }
    return QObject::eventFilter(watched, event);
}
