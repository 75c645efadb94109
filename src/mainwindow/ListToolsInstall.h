#pragma once
// Creates the reused list tools (block edit, manual time entry, move, intermediate sort) and connects all six
// tools to the main window's menu entries and the competitor page's buttons. Call once, after the main window
// and its competitor page exist.

class TCompetitorGrid;
class TMainForm;

void InstallListTools(TMainForm* form, TCompetitorGrid* grid);

// The list commands that open the tools created on demand.
void ReassignBibs1Click(TCompetitorGrid* grid);
void PublishedStartTimes1Click(TCompetitorGrid* grid);
// "&Manual Time Entry": the window over the right end of the grid.
void ManualTimeEntry1Click(TMainForm* form, TCompetitorGrid* grid);
