#pragma once
// The timer, input-mapping, speed-trap and scoreboard settings. "Defaults.xml" stores one copy
// (Defaults.TimingData); the timer set-up window works on its own copy of it.

#include "platform/OneBased.h"

#include <QString>

// Logical input of each physical timer channel: [set 1..2][channel 1..16], 0 = channel not used.
// Set 1 serves the single course and XC/MTB/running screens, set 2 the dual screens.
using TimerMappingType = OneBased<OneBased<qint8, 16>, 2>;

// The physical timer channel of each speed-trap eye, traps 1..3; 0 = not used.
using STMappingType = OneBased<qint32, 3>;

// Input lockouts in ms: [set 1..2][input 1..8]; [1][1] start lockout, [1][2] finish lockout.
using DelayArrayType = OneBased<OneBased<qint32, 8>, 2>;

struct TimingDataType {
    qint8 Port = 0;  // timer serial port, 0 = none
    qint8 Index = 0; // timer model (row of the serial model table)
    TimerMappingType Map;
    STMappingType STStart;
    STMappingType STEnd;
    STMappingType DSTLSt;
    STMappingType DSTRSt;
    STMappingType DSTLFini;
    STMappingType DSTRFini;
    qint8 SBPort = 0;  // scoreboard serial port, 0 = none
    qint8 SBIndex = 0; // scoreboard type
    bool SBWC = false; // world-cup display format
    DelayArrayType Delay;
    quint16 SBBaud = 0;
    bool SBOnly2nd = false; // the scoreboard shows only the second run
    quint16 SBDT = 0;       // scoreboard display time in seconds
    qint32 TAG980output = 0;
    qint32 TAG980intensity = 0;
    qint32 SBAlgeFormat = 0; // 0..1
    qint32 CustomSBPort = 0; // 0 = none
    qint32 CustomSBBaud = 0;
    qint32 CustomSBBits = 0;
    qint32 CustomSBStopBits = 0;
    QString CustomSBParity; // "None", "Even" or "Odd"
    QString CustomSBTime;   // template: result and time
    QString CustomSBClear;  // template: clear
    qint32 CustomSBDisplayTime = 0;
    bool CustomSBWorldCupFormat = false;
    QString CustomSBLStart; // leader-board templates: page start, line, alternate line, page end
    QString CustomSBLData;
    QString CustomSBLAlt;
    QString CustomSBLEnd;
    qint32 CustomSBLNum = 0;    // leader-board competitors per page
    qint32 CustomSBLFreeze = 0; // seconds per page
    QString CustomSBUDPIP;
    QString CustomSBUDPPort;
    bool CustomSBUDPChecked = false;
    qint32 SerialLAN = 0; // 0 serial port, 1 local network, 2 USB
    qint32 LANTimerIndex = 0;
    qint32 USBTimerIndex = 0;
    QString LANTimerIP;
    qint32 LANTimerPort = 0;
    bool RaceTime2CaptureStarts = false; // read bibs from RaceTime2 lines
    bool operator==(const TimingDataType&) const = default;
};

// Everything zero, empty or false, then the lockouts [1][1], [1][2] and [2][1..4] 2500 ms
// and the scoreboard display time 10 seconds.
void InitTimerSettings(TimingDataType& TimingData);
