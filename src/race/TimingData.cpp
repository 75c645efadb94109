/*
 * Puts a timer settings record back to its defaults; the wholesale reset must come before the
 * non-zero values.
 */
#include "race/TimingData.h"

void InitTimerSettings(TimingDataType& TimingData) {
    TimingData = TimingDataType();
    TimingData.Delay[1][1] = 2500;
    TimingData.Delay[1][2] = 2500;
    for (int i = 1; i <= 4; ++i)
        TimingData.Delay[2][i] = 2500;
    TimingData.SBDT = 10;
}
