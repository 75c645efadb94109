/*
 * Resets the shared globals in place and leaves debug logging switched off.
 */
#include "platform/PlatformReset.h"

#include "platform/DebugLog.h"
#include "platform/NetSettings.h"

void ResetPlatform() {
    ResetNetSettings();
    DebugLog.clear();
    DebugLogLines = 0;
    DebugLogOn = false;
}
