#pragma once
// The timer input's globals back to their start values: the timing screen and timer set-up registries (emptied:
// the windows register themselves when they are created), the timer connection (ports closed, raw data emptied),
// the recorder with its impulse queue, and the heartbeat's USB timer state.

void ResetTimerInput();
