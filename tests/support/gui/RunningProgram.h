#pragma once
// The whole program started in-process, as a window test needs it: the single-instance lock, the start-up
// windows and the main window's start-up sequence, with the splash wait run on a fast test clock. The dialogs
// of the start-up are answered from the test's DialogScript.

#include "platform/SingleInstance.h"
#include "support/DialogScript.h"

#include <memory>

class RunningProgram {
public:
    ~RunningProgram() { Stop(); }
    // Starts the program (a first start, without a registry yet, or a later one: neither asks anything before the
    // start-up's own messages). The housekeeping timers are stopped, so the test drives them. Check
    // QTest::currentTestFailed() afterwards.
    void Start(DialogScript& script, bool firstStart = true);
    // Closes the main window (any dialog at close is answered with its default) and frees every start-up window.
    void Stop();

private:
    std::unique_ptr<SingleInstance> lock;
};

// The message of a registry that is there and cannot be read (a first start no longer shows it).
extern const QString FirstStartRegistryMessage;
