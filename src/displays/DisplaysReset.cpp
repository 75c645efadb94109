#include "displays/DisplaysReset.h"

#include "displays/Scoreboard.h"

void ResetDisplays() {
    ResetScoreboards();
}
