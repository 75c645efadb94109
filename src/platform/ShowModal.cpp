#include "platform/ShowModal.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>

namespace {
ShowModalHandler& Handler() {
    static ShowModalHandler handler;
    return handler;
}
} // namespace

ShowModalHandler SetShowModalHandler(ShowModalHandler handler) {
    ShowModalHandler previous = Handler();
    Handler() = std::move(handler);
    return previous;
}

namespace {
QWidget* OnTopWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !w->isMinimized() && (w->windowFlags() & Qt::WindowStaysOnTopHint) &&
            !qobject_cast<QDialog*>(w))
            return w;
    return nullptr;
}
} // namespace

QWidget* DialogParent() {
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* onTop = OnTopWindow())
        return onTop;
    return QApplication::activeWindow();
}

void PlaceDialogOnTop(QWidget& dialog) {
    if (!OnTopWindow() || (dialog.windowFlags() & Qt::WindowStaysOnTopHint))
        return;
    const bool visible = dialog.isVisible();
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint, true); // hides a shown window
    if (visible)
        dialog.show();
}

int ShowModalForm(QDialog& form) {
    // Placed before a test's handler too, so the scripted form is where the shown one would be.
    const bool onTop = form.windowFlags() & Qt::WindowStaysOnTopHint;
    PlaceDialogOnTop(form);
    int result = 0;
    if (Handler()) {
        result = Handler()(form);
    } else {
        form.raise();
        form.activateWindow();
        result = form.exec();
    }
    if (!onTop && (form.windowFlags() & Qt::WindowStaysOnTopHint))
        form.setWindowFlag(Qt::WindowStaysOnTopHint, false); // a form reused later is on top only when needed
    return result;
}
