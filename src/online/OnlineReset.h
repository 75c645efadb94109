#pragma once
// The online globals back to their start values: the upload queue, the HTTP post state, the live-results
// sender, the diagnostics buffer and the collegiate member count.

void ResetOnline();
