#include "mainwindow/ResizeHooks.h"

#include <QEvent>
#include <QWidget>

namespace {

class ResizeHook : public QObject {
public:
    ResizeHook(QWidget* widget, std::function<void()> handler) : QObject(widget), handler(std::move(handler)) {
        widget->installEventFilter(this);
    }

protected:
    // The widget's layout takes the resize before its filters do, so the children stand in their new places.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize && handler)
            handler();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> handler;
};

} // namespace

void OnResize(QWidget* widget, std::function<void()> handler) {
    new ResizeHook(widget, std::move(handler));
}
