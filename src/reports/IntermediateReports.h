#pragma once
// The two reports that exist only as graphics reports: the intermediate-times report (split times between start,
// intermediates and finish with their places, optionally a speed-trap speed, the run's result and rank) and the
// dual rolling drag race report (each run of each driver with start time, start speed, elapsed time, finish
// speed and its rank among the driver's runs). Both fill the graphics report table.

#include "reports/PrintPreview.h"

// Kind 0..7 of the intermediates report: 0 speed trap only; 1 one intermediate; 2 one intermediate and speed
// trap; 3 two intermediates; 4 two intermediates and speed trap; 5 three intermediates; 6 three intermediates and
// speed trap; 7 four intermediates. With includeSpeeds, speed rows and the speed-trap descriptions are added.
void GraphicsIntermediateReports(int kind, int first, int last, bool includeSpeeds);
void DualRollingDragRaceReport(TextReport& report, int first, int last);
