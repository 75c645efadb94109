#pragma once
// Makes the Scoreboard page of the timer set-up window live, through the window's install door: the page's
// option controls (found on it by name) write the working settings, the test buttons run the test pattern, the
// Microgate buttons send their texts, and the boards' periodic work joins the window's 100 ms tick list. The
// timing screens' scoreboard receiver is registered here too. Called once the set-up window exists.

class InstallHost;

void InstallScoreboards(InstallHost& setupHost);
// Leaves the boards in their start state (program end and tests).
void UninstallScoreboards();
