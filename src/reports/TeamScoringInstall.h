#pragma once
// Team scoring's part of the main window: the "Team Scoring" box of the race header page, the points, REDOZU and
// U.S. Ski & Snowboard windows, the "Team Results" and "MN Team Results" entries of the report menus, and the
// team timer's tick (the recompute, and the competitor page's USCSA ghost label). The main window keeps the
// skeleton; everything is found by its object name ("TeamScoringBox", "TeamTimer", "USCSAGhostLabel",
// "TeamResults1", "TeamResults2", "MNTeamResults1"). Call once, after the report menus are filled.

class QWidget;

void InstallTeamScoring(QWidget* mainWindow);

// The entries' handlers.
void TeamResults1Click();
void MNTeamResults1Click();
