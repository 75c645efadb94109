#pragma once
// The set-up of a test that reaches the timer over serial ports: its own folders (TestEnv), a data folder that
// holds the port list ("SerialPorts.ini"), and the timer connection, the recorder and the defaults at their start
// values. The destructor closes the ports and lets the port list go before the folders are removed.

#include "support/TestEnv.h"

class TimerPortEnv {
public:
    TimerPortEnv();
    ~TimerPortEnv();
    QString Data() const { return data; }

private:
    TestEnv env;
    QString data;
};
