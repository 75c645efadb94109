#include "timing/TimingReset.h"

#include "platform/SerialLink.h"
#include "timing/TimingHost.h"
#include "timing/TimingLogText.h"
#include "timing/TimingOutputs.h"

void ResetTiming() {
    TimingOutputs::ResetTimingOutputs();
    TimingHostRegistry::Set(nullptr);
    LogSerialCopy().Port().Close();
}
