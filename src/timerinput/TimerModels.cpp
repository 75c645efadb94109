/*
 * Builds the serial, network and USB model tables and answers questions about their rows. Each
 * Make function fills its table by row number, with DefaultMap and Names supplying the mapping
 * sets and input names. The accessors build a table on first call and then return the same one,
 * and the name lists are derived from it, so list position and row number agree. The last three
 * functions turn a row's line settings into values a port can use.
 */
#include "timerinput/TimerModels.h"

namespace {

// Default mapping set 2: A = channels 1..4 to inputs 1..4; B = channels 1, 2 to 1, 2, channel 3 unused,
// channels 4, 5 to inputs 3, 4; C = channels 1..3 to inputs 1..3.
enum class Set2 { None, A, B, C };

// Indexed as map[set][channel] = input. Set 1 covers channels 1 and 2, and a channel not assigned
// here keeps the map's own initial value.
TimerMappingType DefaultMap(bool set1, Set2 set2) {
    TimerMappingType map;
    if (set1) {
        map[1][1] = 1;
        map[1][2] = 2;
    }
    switch (set2) {
    case Set2::None:
        break;
    case Set2::A:
        for (int c = 1; c <= 4; ++c)
            map[2][c] = qint8(c);
        break;
    case Set2::B:
        map[2][1] = 1;
        map[2][2] = 2;
        map[2][4] = 3;
        map[2][5] = 4;
        break;
    case Set2::C:
        for (int c = 1; c <= 3; ++c)
            map[2][c] = qint8(c);
        break;
    }
    return map;
}

// Shifts the 0-based list to 1-based channels: names[0] describes channel 1. Names past the
// sixteenth are dropped because the target has 16 places, and a shorter list leaves the rest
// empty.
InputDescriptionType Names(const QStringList& names) {
    InputDescriptionType d;
    for (int i = 0; i < names.size() && i < 16; ++i)
        d[i + 1] = names[i];
    return d;
}

// Both ends are included, so 10 to 15 gives six names; a last below first gives an empty list.
QStringList Numbered(const QString& prefix, int first, int last) {
    QStringList names;
    for (int i = first; i <= last; ++i)
        names << prefix + QString::number(i);
    return names;
}

QStringList Inputs(int count) {
    return Numbered(QStringLiteral("Input "), 1, count);
}

// The c-number is one below the channel: "c0" names channel 1. A count of 16 adds c10 to c15 to
// the ten fixed names; other counts return just those ten.
QStringList AlgeNames(int count) {
    QStringList names{"Start on A (c0)", "Finish on A (c1)", "Int. on A (c2)",   "Start on B (c3)", "Finish on B (c4)",
                      "Int. on B (c5)",  "Start on C (c6)",  "Finish on C (c7)", "Int. on C (c8)",  "c9"};
    if (count == 16)
        names << Numbered(QStringLiteral("c"), 10, 15);
    return names;
}

// The table builders copy these lists, so a table must not be requested before this file's static
// initialisation has run.
const QStringList RaceTime2Names{"Start", "Stop", "Lap", "Aux"};
const QStringList RTProNames{"Start", "Stop", "Lap 1", "Lap 2/Aux", "Lap 3", "Lap 4", "Lap 5", "Lap 6"};

ExternalTimerType Serial(const char* name, qint32 baud, int bits, int stop, int inputs, Set2 set2,
                         const QStringList& names) {
    ExternalTimerType t;
    t.Name = QString::fromLatin1(name);
    t.Baud = baud;
    t.Parity = u'N';
    t.DataBits = quint8(bits);
    t.StopBits = quint8(stop);
    t.MaxInputs = inputs;
    // Set2::None switches off set 1 as well, which leaves the "none" row without a mapping.
    t.Map = DefaultMap(set2 != Set2::None, set2);
    t.InputDescription = Names(names);
    return t;
}

// The row number is the model number that settings, the TimerModel constants and FamilyOfModel
// rely on. Moving a row would give a stored number another model's settings.
OneBased<ExternalTimerType, ExternalTimerCount, 0> MakeExternalTimers() {
    OneBased<ExternalTimerType, ExternalTimerCount, 0> t;
    // 8 + 4 + 4 names fill all 16 channels: "Device 2 Input 1" is channel 9 and "Device 3 Input 1"
    // channel 13.
    const QStringList srt = Numbered("Device 1 Input ", 1, 8) + Numbered("Device 2 Input ", 1, 4) +
                            QStringList{"Device 3 Input 1", "Device 4 Input 1", "Device 5 Input 1", "Device 6 Input 1"};
    t[0] = Serial("none", 0, 0, 0, 0, Set2::None, {});
    t[1] = Serial("TAG Heuer CP 520/705", 9600, 8, 1, 16, Set2::A, Inputs(16));
    t[2] = Serial("TAG Heuer PTB 605 (1 of 2)", 9600, 8, 1, 16, Set2::A, Inputs(16));
    t[3] = Serial("TAG Heuer 503", 2400, 8, 1, 8, Set2::A, Inputs(8));
    t[4] = Serial("TAG Heuer 505", 1200, 8, 1, 2, Set2::A, Inputs(2));
    t[5] = Serial("ALGE TdC8000 Plus  (9600)", 9600, 8, 1, 10, Set2::B, AlgeNames(10));
    t[6] = Serial("ALGE S4  (default of 4800)", 4800, 8, 1, 16, Set2::B, AlgeNames(16));
    t[7] = Serial("ALGE S4  (modified to 2400)", 2400, 8, 1, 16, Set2::B, AlgeNames(16));
    t[8] = Serial("ALGE Comet", 2400, 8, 1, 4, Set2::A,
                  {"Start on DIN plug", "Finish on DIN plug", "Intermediate on DIN", "Banana Jacks"});
    t[9] = Serial("ALGE S3", 2400, 7, 2, 8, Set2::A, Inputs(8));
    t[10] = Serial("MicroGate RaceTime2 (1200)", 1200, 8, 1, 4, Set2::A, RaceTime2Names);
    t[11] = Serial("MicroGate RaceTime2 (2400)", 2400, 8, 1, 4, Set2::A, RaceTime2Names);
    t[12] = Serial("ALGE TdC4000/8000", 2400, 8, 1, 4, Set2::A, {});
    t[13] = Serial("TAG Heuer 502", 2400, 8, 1, 2, Set2::A, {});
    t[14] = Serial("Timetech SKI PRO 3000", 9600, 8, 1, 4, Set2::A, Inputs(4));
    t[15] = Serial("ALGE TIMY  (default 9600)", 9600, 8, 1, 8, Set2::A, Inputs(8));
    t[16] = Serial("TAG Heuer PTB605 ver 13", 9600, 8, 1, 16, Set2::A, Inputs(16));
    t[17] = Serial("ALGE TdC8000 Plus  (2400)", 2400, 8, 1, 10, Set2::B, AlgeNames(10));
    t[18] = Serial("RTPro / REIPro/ REI2", 9600, 8, 1, 8, Set2::A, RTProNames);
    t[19] = Serial("Summit Systems SRT1000", 9600, 8, 1, 16, Set2::A, srt);
    t[20] = Serial("TAG Heuer 650", 9600, 8, 1, 3, Set2::C, {"Receiver 1", "Receiver 2", "Transmitter 1"});
    t[21] = Serial("ALGE TIMY Dual Timer (9600)", 9600, 8, 1, 8, Set2::B, Numbered("Channel ", 0, 7));
    t[22] = Serial("TAG 520/705 Net Times Only", 9600, 8, 1, 16, Set2::A, Inputs(16));
    t[23] = Serial("MicroGate RaceTime2 (9600)", 9600, 8, 1, 4, Set2::A, RaceTime2Names);
    t[24] = Serial("TAG Heuer CP 540/545/440 / FDS", 9600, 8, 1, 16, Set2::A, Inputs(16));
    t[25] = Serial("TAG Heuer CP 540/545/440  Net Times", 9600, 8, 1, 16, Set2::A, Inputs(16));
    return t;
}

LANTimerType Network(const char* name, const char* ip, qint32 port, int inputs, bool mapped, const QStringList& names) {
    LANTimerType t;
    t.Name = QString::fromLatin1(name);
    t.IP = QString::fromLatin1(ip);
    t.Port = port;
    t.MaxInputs = inputs;
    t.Map = DefaultMap(mapped, mapped ? Set2::A : Set2::None);
    t.InputDescription = Names(names);
    return t;
}

OneBased<LANTimerType, LANTimerCount, 0> MakeLANTimers() {
    OneBased<LANTimerType, LANTimerCount, 0> t;
    t[0] = Network("none", "0.0.0.0", 0, 0, false, {});
    // Rows 1 and 2 share address and port; the row number decides whether the line parser reads
    // impulses or net times.
    t[1] = Network("TAG Heuer CP 540/545", "192.168.1.50", 7000, 16, true, Inputs(16));
    t[2] = Network("TAG Heuer CP 540/545  Net Times Only", "192.168.1.50", 7000, 16, true, Inputs(16));
    t[3] = Network("Microgate RTPro and REIPro", "192.168.1.50", 21968, 8, true, RTProNames);
    return t;
}

OneBased<USBTimerType, USBTimerCount, 0> MakeUSBTimers() {
    OneBased<USBTimerType, USBTimerCount, 0> t;
    t[0].Name = QStringLiteral("none");
    t[1].Name = QStringLiteral("ALGE Timy");
    t[1].MaxInputs = 8;
    // A Timy line's channel digit 3 is parsed as channel 4, named "Channel 3" here, and set 2 maps
    // it to input 3.
    t[1].Map = DefaultMap(true, Set2::B);
    t[1].InputDescription = Names(Numbered("Channel ", 0, 7));
    return t;
}

// Row 0, "none", is included, so an index in the list can be used directly as a row number.
template <typename Table> QStringList NamesOf(const Table& table) {
    QStringList names;
    for (const auto& row : table)
        names << row.Name;
    return names;
}

} // namespace

const OneBased<ExternalTimerType, ExternalTimerCount, 0>& ExternalTimers() {
    // Initialised once, even with concurrent first calls, and kept until program exit, so callers
    // may hold the reference.
    static const auto table = MakeExternalTimers();
    return table;
}

const OneBased<LANTimerType, LANTimerCount, 0>& LANTimers() {
    static const auto table = MakeLANTimers();
    return table;
}

const OneBased<USBTimerType, USBTimerCount, 0>& USBTimers() {
    static const auto table = MakeUSBTimers();
    return table;
}

QStringList ExternalTimerNames() {
    return NamesOf(ExternalTimers());
}

QStringList LANTimerNames() {
    return NamesOf(LANTimers());
}

QStringList USBTimerNames() {
    return NamesOf(USBTimers());
}

qint32 TimerBaud(const ExternalTimerType& timer) {
    return timer.Baud == 0 ? 2400 : timer.Baud;
}

// The "none" row's 0 becomes 8; the ALGE S3 row is the one that gives 7.
int TimerDataBits(const ExternalTimerType& timer) {
    return timer.DataBits == 7 ? 7 : 8;
}

int TimerStopBits(const ExternalTimerType& timer) {
    return timer.StopBits == 2 ? 2 : 1;
}
