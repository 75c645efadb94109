/*
 * Resets the scoreboards first, then the custom scoreboard, through their own functions.
 */
#include "displays/DisplaysReset.h"

#include "displays/CustomScoreboard.h"
#include "displays/Scoreboard.h"

void ResetDisplays() {
    ResetScoreboards();
    ResetCustomScoreboard();
}
