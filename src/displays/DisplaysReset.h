#pragma once
// The scoreboards back to their start state: fresh boards, the production routes, the custom scoreboard.

void ResetDisplays();
