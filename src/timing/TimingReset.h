#pragma once
// The timing screens' globals back to their start values: a background save still being written (ended), the
// output receivers (the do-nothing defaults), the screens' host (emptied: the main window registers it again)
// and the timing log's copy to a serial port (closed: it is opened only by a choice in its dialog).

void ResetTiming();
