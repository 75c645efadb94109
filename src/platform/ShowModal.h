#pragma once
// Shows a form modally. The program runs the form's own event loop (exec); a test installs a handler that
// fills the form and presses its buttons instead, so no test ever waits inside a nested event loop.
// The form's own show steps run before the handler is called, in both cases.

#include <functional>

class QDialog;
class QWidget;

using ShowModalHandler = std::function<int(QDialog& form)>;

// Installs the handler; returns the one it replaces. An empty handler restores exec().
ShowModalHandler SetShowModalHandler(ShowModalHandler handler);
// The form's modal result (a TModalResult).
int ShowModalForm(QDialog& form);

// The window a dialog opened now belongs over: the modal dialog already open, else a visible window that stays on
// top of the others (a timing screen), else the active window.
QWidget* DialogParent();
// Puts a dialog over every window: while a window that stays on top shows, the dialog stays on top too, so it
// never opens hidden behind that window. Its parent is left as it is.
void PlaceDialogOnTop(QWidget& dialog);
