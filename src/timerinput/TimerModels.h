#pragma once
// The timer models the program knows: serial models (the rows of the set-up window's model box), network
// models and USB models, each with its line settings or address, its number of channels, its default input
// mapping sets and the names of its inputs. Constant tables, indexed from 0 as the settings store them.

#include "platform/OneBased.h"
#include "race/TimingData.h"

#include <QChar>
#include <QString>
#include <QStringList>

// Sixteen input names, empty after the last one.
using InputDescriptionType = OneBased<QString, 16>;

struct ExternalTimerType {
    qint32 Baud = 0;      // 0 = none: the port is opened at 2400 baud
    QChar Parity = u'N';  // "N" none, "E" even, "O" odd
    quint8 DataBits = 0;  // 7, else 8 is used
    quint8 StopBits = 0;  // 2, else 1 is used
    qint32 MaxInputs = 0; // channels the input-mapping dialog lists
    TimerMappingType Map; // default mapping sets
    InputDescriptionType InputDescription;
    QString Name; // the text of the model box
};

struct LANTimerType {
    QString IP;
    qint32 Port = 0;
    qint32 MaxInputs = 0;
    TimerMappingType Map;
    InputDescriptionType InputDescription;
    QString Name;
};

struct USBTimerType {
    qint32 MaxInputs = 0;
    TimerMappingType Map;
    InputDescriptionType InputDescription;
    QString Name;
};

constexpr int ExternalTimerCount = 26;
constexpr int LANTimerCount = 4;
constexpr int USBTimerCount = 2;

// Row n of each table, n from 0; a row outside the table is a bug (std::out_of_range).
const OneBased<ExternalTimerType, ExternalTimerCount, 0>& ExternalTimers();
const OneBased<LANTimerType, LANTimerCount, 0>& LANTimers();
const OneBased<USBTimerType, USBTimerCount, 0>& USBTimers();

// The model texts in table order, as the model boxes list them.
QStringList ExternalTimerNames();
QStringList LANTimerNames();
QStringList USBTimerNames();

// The baud rate a serial model is opened at (a row without one is opened at 2400).
qint32 TimerBaud(const ExternalTimerType& timer);
int TimerDataBits(const ExternalTimerType& timer); // 7 or 8
int TimerStopBits(const ExternalTimerType& timer); // 1 or 2

// The serial model numbers the program treats specially.
namespace TimerModel {
constexpr int None = 0;
constexpr int CP520 = 1;
constexpr int PTB605 = 2;
constexpr int S4 = 6;
constexpr int S4Modified = 7;
constexpr int S3 = 9;
constexpr int RaceTime2_1200 = 10;
constexpr int RaceTime2_2400 = 11;
constexpr int TdC4000 = 12;
constexpr int TIMY = 15;
constexpr int PrinterTimerBox = 16; // the box reached through its library, not a serial line
constexpr int REI2 = 18;
constexpr int SRT1000 = 19; // key pads reached through their driver
constexpr int TAG650 = 20;
constexpr int TIMYDual = 21;
constexpr int CP520NetTimes = 22;
constexpr int RaceTime2_9600 = 23;
constexpr int CP540 = 24;
constexpr int CP540NetTimes = 25;
} // namespace TimerModel
