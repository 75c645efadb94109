#pragma once
// The Summit SRT-1000 key pads: a key press (device, input, time of day) becomes an impulse on one of the
// model's sixteen channels, and a line of the raw-data text.

#include "timerinput/TimerParsers.h"

#include <QString>
#include <optional>

// Device 1 inputs 1..8 are channels 1..8, device 2 inputs 1..4 channels 9..12, devices 3..6 input 1 channels
// 13..16; any other pair is no channel (0).
int SummitKeyPadChannel(int device, int input);

// The time of day of a key-pad record's time text; empty when the text is empty or no time, and the key
// press is then lost (an empty text is not midnight).
std::optional<qint32> SummitKeyPadTime(const QString& text);

struct KeyPadRecordResult {
    std::optional<TimerImpulse> Impulse; // none when the pair is no channel
    QString RawDataLine;                 // "Device d Input i at h:mm:ss.fff", for every record
};

// One key-pad record (device not 0).
KeyPadRecordResult SummitKeyPadRecord(int device, int input, qint32 timeMs);
