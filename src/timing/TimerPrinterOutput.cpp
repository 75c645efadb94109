/*
 * Passes printer calls on to the timer side.
 */
#include "timing/TimerPrinterOutput.h"

#include "timerinput/TimerPrinting.h"

bool TimerPrinterTimingOutput::IsAPrintingTimer() const {
    // Without the leading :: the method would call itself.
    return ::IsAPrintingTimer();
}

void TimerPrinterTimingOutput::SendToPrinter(const QString& text) {
    ::SendToPrinter(text);
}

void RegisterTimerPrinterOutput() {
    static TimerPrinterTimingOutput output;
    TimingOutputs::SetTimerPrinter(&output);
}
