#include "timing/TimingReset.h"

#include "platform/SerialLink.h"
#include "timing/TimingHost.h"
#include "timing/TimingLogText.h"
#include "timing/TimingOutputs.h"
#include "timing/TimingSave.h"

void ResetTiming() {
    // A save still being written belongs to the state that goes away: it ends first.
    TimingSave::Reset();
    TimingOutputs::ResetTimingOutputs();
    TimingHostRegistry::Set(nullptr);
    LogSerialCopy().Port().Close();
}
