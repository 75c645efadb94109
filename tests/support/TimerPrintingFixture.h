#pragma once
// The set-up shared by the tests of printing on the timers' printers.

#include <memory>

class PtyPair;

// Puts the defaults (with printing on the timer's printer switched on), the recorder, the timer connection, the
// printer queue, the race and its header at their start values.
void ResetForTimerPrinting();

// Makes a fresh pty pair in `pty` and opens its far end as the serial port 3 of timer model `model`. True when
// both the pty and the port are open.
bool OpenTimerPortOnPty(std::unique_ptr<PtyPair>& pty, int model);
