#pragma once
// The set-up of a test that reaches the timer over serial ports: its own folders (TestEnv), a data folder that
// holds the port list ("SerialPorts.ini"), and the timer connection, the recorder and the defaults at their start
// values. The destructor closes the ports and lets the port list go before the folders are removed.

#include "support/TestEnv.h"

class PtyPair;

class TimerPortEnv {
public:
    TimerPortEnv();
    ~TimerPortEnv();
    QString Data() const { return data; }

private:
    TestEnv env;
    QString data;
};

// Lists the near end of `pty` as serial port 3 ("timer") in the port list of folder `data`, reloads the list and
// connects timer model `model` on that port. True when the port is listed and the timer's port is open. Dialogs
// the connection shows go to the caller's DialogScript.
bool ConnectTimerOnPty(PtyPair& pty, const QString& data, int model);
