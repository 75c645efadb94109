#pragma once
// The program's entry steps, in their order: the start values of the program's own units, the single-instance
// rule, the start-up windows and the start-up sequence of the main window. main() runs them and then the
// message loop; tests run them the same way on the offscreen platform.

#include <QApplication>

class SingleInstance;

// An application whose event delivery ends in the main window's exception event: an exception that no handler
// caught is written to the debug log and the program goes on.
class TApplication : public QApplication {
public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// The start values, before any window exists (among them the installation reference number, which on a
// first start shows its registry message).
void SetStartValues();
// True when this copy holds the lock; otherwise the "already running" message has been shown.
bool TakeSingleInstance(SingleInstance& lock);
// Creates the start-up windows that exist, in their order, the main window first.
void CreateStartUpForms();
// Frees them again, in reverse order.
void DestroyStartUpForms();
// Everything before the message loop. -1: run the loop; otherwise the exit code (0 for a second copy, or when
// the start-up ended the program before the main window showed).
int StartProgram(SingleInstance& lock);
