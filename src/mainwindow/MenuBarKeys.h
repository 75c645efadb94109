#pragma once
// Alt and the access key of a menu of the menu bar ("&File (Race)", "&Edit") open that menu on every page of the
// window. A button or label of a page may carry the same access key ("&Find", "&Edit Comp"); Qt then counts both
// as owners of the key and hands its presses out in turn, the button taking only the focus. The menu bar comes
// first: such a press of the key opens the menu instead.

#include <QObject>

class QMainWindow;

class TMenuBarKeys : public QObject {
    Q_OBJECT
public:
    // Watches the window's widgets from now on, also those made later, for as long as the window lives.
    explicit TMenuBarKeys(QMainWindow* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMainWindow* window;
};
