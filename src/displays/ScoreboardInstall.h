#pragma once
// Makes the Scoreboard page of the timer set-up window live: its type, port and option controls write the
// working settings, the test buttons run the test pattern, the Microgate buttons send their texts, and the
// window's 100 ms tick drives the scoreboard output. Called once the set-up window exists.

class TTimingTestForm;

void InstallScoreboards(TTimingTestForm* form);
// Leaves the boards in their start state (program end and tests).
void UninstallScoreboards();
