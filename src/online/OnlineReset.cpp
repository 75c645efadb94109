/*
 * Empties or zeroes what the online code keeps between calls, so that leftovers do not reach the
 * next use.
 */
#include "online/OnlineReset.h"

#include "online/Diagnostics.h"
#include "online/LiveResultsSender.h"
#include "online/MyHTTPPostThreaded.h"
#include "online/USCSALib.h"
#include "online/UploadQueue.h"

void ResetOnline() {
    ClearUploadQueue();
    ClearHTTPPostBusy();
    HTTPPostErrorText.clear();
    ResetLiveResultsSender();
    DiagnosticsBuffer.clear();
    USCSACount = 0;
}
