#include "mainwindow/FocusHooks.h"

#include <QFocusEvent>
#include <QTimer>
#include <QWidget>

void FocusHooks::Watch(QWidget* control) {
    if (!enter.contains(control) && !exit.contains(control))
        control->installEventFilter(this);
}

void FocusHooks::OnEnter(QWidget* control, std::function<void()> handler) {
    Watch(control);
    enter[control] = std::move(handler);
}

void FocusHooks::OnExit(QWidget* control, std::function<void()> handler) {
    Watch(control);
    exit[control] = std::move(handler);
}

bool FocusHooks::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        auto reason = static_cast<QFocusEvent*>(event)->reason();
        auto it = enter.constFind(watched);
        if (it != enter.constEnd() && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            (*it)();
    } else if (event->type() == QEvent::FocusOut) {
        auto reason = static_cast<QFocusEvent*>(event)->reason();
        auto it = exit.constFind(watched);
        if (it != exit.constEnd() && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            // After the focus has moved, so the handler can send it back.
            // Not once the window has closed: a close runs its own checks.
            std::function<void()> handler = *it;
            QPointer<QWidget> alive(static_cast<QWidget*>(watched));
            QTimer::singleShot(0, this, [handler, alive] {
                if (alive && alive->window()->isVisible())
                    handler();
            });
        }
    }
    return QObject::eventFilter(watched, event);
}
