#include "mainwindow/MenuBarKeys.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcutEvent>

TMenuBarKeys::TMenuBarKeys(QMainWindow* window) : QObject(window), window(window) {
    // A shortcut event goes to the widget that owns the key; the application sees every one of them first.
    qApp->installEventFilter(this);
}

bool TMenuBarKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Shortcut || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    QMenuBar* bar = window->menuBar();
    if (widget == bar || widget->window() != window)
        return false;
    const QKeySequence key = static_cast<QShortcutEvent*>(event)->key();
    for (QAction* item : bar->actions()) {
        if (!item->menu() || !item->isVisible() || !item->isEnabled() || QKeySequence::mnemonic(item->text()) != key)
            continue;
        // As the menu bar opens a menu by its key: the menu pops up with its first usable entry highlighted.
        bar->setActiveAction(item);
        for (QAction* entry : item->menu()->actions()) {
            if (!entry->isSeparator() && entry->isVisible() && entry->isEnabled()) {
                item->menu()->setActiveAction(entry);
                break;
            }
        }
        return true;
    }
    return false;
}
