#pragma once
// Enter and leave handlers for controls, in the manner of the forms' OnEnter/OnExit events.
// A leave handler runs when the focus moves to another control of the same window, not when another window
// (a message box) takes it for a while; it runs after the focus change, so it may send the focus back.

#include <QHash>
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

class FocusHooks : public QObject {
    Q_OBJECT
public:
    explicit FocusHooks(QObject* parent) : QObject(parent) {}
    void OnEnter(QWidget* control, std::function<void()> handler);
    void OnExit(QWidget* control, std::function<void()> handler);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Watch(QWidget* control);
    QHash<QObject*, std::function<void()>> enter;
    QHash<QObject*, std::function<void()>> exit;
};
