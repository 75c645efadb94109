#pragma once
// Enter and leave handlers for controls, in the manner of the forms' OnEnter/OnExit events.
// A leave handler runs when the focus moves to another control of the same window, not when another window
// (a message box) takes it for a while; it runs after the focus change, so it may send the focus back.
//
// Each watched control gets one FocusEvents child that turns its focus events into the signals Entered and Left;
// the handlers are connected to them with the hooks' owner (the form) as context, so they go with the form.

#include <QObject>

class QWidget;

class FocusEvents : public QObject {
    Q_OBJECT
public:
    // The control's focus events (created on first use, a child of the control).
    static FocusEvents* Of(QWidget* control);

signals:
    void Entered();
    // After the focus has moved on, and only while the control's window still shows.
    void Left();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FocusEvents(QWidget* control);
};

class FocusHooks : public QObject {
    Q_OBJECT
public:
    explicit FocusHooks(QObject* parent) : QObject(parent) {}
    template <typename F> void OnEnter(QWidget* control, F handler) {
        connect(FocusEvents::Of(control), &FocusEvents::Entered, Context(), std::move(handler));
    }
    template <typename F> void OnExit(QWidget* control, F handler) {
        connect(FocusEvents::Of(control), &FocusEvents::Left, Context(), std::move(handler));
    }

private:
    QObject* Context() { return parent() ? parent() : this; }
};
