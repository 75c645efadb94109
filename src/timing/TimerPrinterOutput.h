#pragma once
// The timer's printer as the timing screens' printer receiver: the printing-timer question and the lines go to
// the timer side's printing (its queue and its port).

#include "timing/TimingOutputs.h"

class TimerPrinterTimingOutput : public TimingOutputs::TimerPrinterOutput {
public:
    bool IsAPrintingTimer() const override;
    void SendToPrinter(const QString& text) override;
};

// Registers the timer's printer as the timing screens' printer receiver (start-up).
void RegisterTimerPrinterOutput();
