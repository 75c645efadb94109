#pragma once
// The platform layer's globals back to their start values: the network settings and the debug log.

void ResetPlatform();
