#pragma once
// What the race header's change handlers do to the rest of the header, as plain functions over the header
// model. The main window calls them when the user changes a control (interactive mode); the race-file reader
// calls them while it puts a file's values into the header (loading mode), as the window's handlers would run.

enum class HandlerMode { Interactive, Loading };

// The team-scoring method changed (RaceHeader.TeamScoringMethodCombo). Michigan and Minnesota switch the
// ranking to "Rank by Class" (not while loading); Maine HS sets total points, the best 4 and the points table
// from 200 down. The window then shows the method's option panels (Events().TeamScoringMethodChanged).
void TeamScoringMethodChanged(HandlerMode mode);
// The total/average choice changed: the points button is usable exactly when its text contains "Point".
void TeamScoreTotalAverageChanged();
// The team-scoring box or one of its include boxes changed: a USCSA race ranked by class goes back to overall
// ranking, and the option controls follow the boxes.
void TeamScoringCheckBoxChanged();
// The collegiate association box changed (RaceHeader.USCSACheckBox holds the new state). Switched on, the race
// is set up as an association race, after the user confirms (not while loading); a refusal switches the box
// off again and gives false.
bool USCSACheckBoxChanged(HandlerMode mode);
