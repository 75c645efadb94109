/*
 * Keeps an editable working copy of the timer settings apart from the saved ones in Defaults. The
 * setters change the working copy and emit a signal with a key that names the changed group, but
 * only when the value really differs. Nothing reaches Defaults until one of the Store methods
 * copies it there and calls SaveDefaults. Loading or resetting replaces the whole copy and signals
 * once for everything. One shared instance serves the program.
 */
#include "timerinput/TimerSettings.h"

#include "race/Defaults.h"

// Which index counts depends on the connection kind: the serial model for a serial timer, the LAN
// index for a network one. An index left over from the other kind is ignored, and any further kind
// gives false.
bool IsNetTimeTimer(const TimingDataType& timing) {
    if (timing.SerialLAN == TimerConnectionKind::Serial)
        return timing.Index == TimerModel::TdC4000 || timing.Index == TimerModel::CP520NetTimes ||
               timing.Index == TimerModel::CP540NetTimes;
    if (timing.SerialLAN == TimerConnectionKind::Network)
        return timing.LANTimerIndex == 2;
    return false;
}

// The copy starts from the initial values, not from the saved ones; those come in through
// LoadWorking.
TimerSettingsModel::TimerSettingsModel() {
    InitTimerSettings(working);
}

// A reference to the live Defaults, so what it shows changes with the next Store call.
const TimingDataType& TimerSettingsModel::Saved() const {
    return Defaults.TimingData;
}

// T is deduced from both the field and the value, so the two types must match exactly; that is why
// the setters cast to qint8, qint32 or quint16 first.
template <typename T> void TimerSettingsModel::Write(T& field, const T& value, const QString& key) {
    // Writing an equal value stays silent, so a listener that writes back what it has just read
    // does not start a loop of signals.
    if (field == value)
        return;
    // The field is set before the signal, so a listener reading the working copy already finds the
    // new value.
    field = value;
    emit changed(key);
}

void TimerSettingsModel::SetConnectionKind(int serialLAN) {
    Write(working.SerialLAN, qint32(serialLAN), TimerKey::SerialLAN);
}

void TimerSettingsModel::SetTimerPort(int port) {
    // The port number is held in a signed byte and must lie within -128 to 127.
    Write(working.Port, qint8(port), TimerKey::Port);
}

void TimerSettingsModel::SetTimerModel(int index) {
    Write(working.Index, qint8(index), TimerKey::Index);
}

// Each field is written and signalled on its own, so up to three signals follow. A listener to the
// first one sees the new index together with the old address and port.
void TimerSettingsModel::SetLANTimer(int index, const QString& ip, int port) {
    Write(working.LANTimerIndex, qint32(index), TimerKey::LANTimerIndex);
    Write(working.LANTimerIP, ip, TimerKey::LANTimerIP);
    Write(working.LANTimerPort, qint32(port), TimerKey::LANTimerPort);
}

void TimerSettingsModel::SetLANTimerIP(const QString& ip) {
    Write(working.LANTimerIP, ip, TimerKey::LANTimerIP);
}

void TimerSettingsModel::SetUSBTimer(int index) {
    Write(working.USBTimerIndex, qint32(index), TimerKey::USBTimerIndex);
}

void TimerSettingsModel::SetRaceTime2CaptureStarts(bool on) {
    Write(working.RaceTime2CaptureStarts, on, TimerKey::RaceTime2CaptureStarts);
}

void TimerSettingsModel::SetCustomSBPort(int port) {
    Write(working.CustomSBPort, qint32(port), TimerKey::CustomSBPort);
}

void TimerSettingsModel::SetCustomSBBaud(int baud) {
    Write(working.CustomSBBaud, qint32(baud), TimerKey::CustomSBBaud);
}

void TimerSettingsModel::SetCustomSBParity(const QString& parity) {
    Write(working.CustomSBParity, parity, TimerKey::CustomSBParity);
}

void TimerSettingsModel::SetCustomSBBits(int bits) {
    Write(working.CustomSBBits, qint32(bits), TimerKey::CustomSBBits);
}

void TimerSettingsModel::SetCustomSBStopBits(int stopBits) {
    Write(working.CustomSBStopBits, qint32(stopBits), TimerKey::CustomSBStopBits);
}

// Picks the field by pointer so that the comparison and the signal stay in Write. All the texts
// share one key, so a listener cannot tell from it which text changed.
void TimerSettingsModel::SetCustomSBTemplate(CustomSBText which, const QString& text) {
    QString* field = nullptr;
    switch (which) {
    case CustomSBText::Time:
        field = &working.CustomSBTime;
        break;
    case CustomSBText::Clear:
        field = &working.CustomSBClear;
        break;
    case CustomSBText::LeaderStart:
        field = &working.CustomSBLStart;
        break;
    case CustomSBText::LeaderData:
        field = &working.CustomSBLData;
        break;
    case CustomSBText::LeaderAlt:
        field = &working.CustomSBLAlt;
        break;
    case CustomSBText::LeaderEnd:
        field = &working.CustomSBLEnd;
        break;
    }
    Write(*field, text, TimerKey::CustomSBTemplate);
}

void TimerSettingsModel::SetCustomSBDisplayTime(int seconds) {
    Write(working.CustomSBDisplayTime, qint32(seconds), TimerKey::CustomSBDisplayTime);
}

void TimerSettingsModel::SetCustomSBLNum(int perPage) {
    Write(working.CustomSBLNum, qint32(perPage), TimerKey::CustomSBLNum);
}

void TimerSettingsModel::SetCustomSBLFreeze(int seconds) {
    Write(working.CustomSBLFreeze, qint32(seconds), TimerKey::CustomSBLFreeze);
}

// Address and port share a key with the on/off switch below, so changing both emits that key
// twice.
void TimerSettingsModel::SetCustomSBUDPTarget(const QString& ip, const QString& port) {
    Write(working.CustomSBUDPIP, ip, TimerKey::CustomSBUDP);
    Write(working.CustomSBUDPPort, port, TimerKey::CustomSBUDP);
}

void TimerSettingsModel::SetCustomSBUDPChecked(bool on) {
    Write(working.CustomSBUDPChecked, on, TimerKey::CustomSBUDP);
}

void TimerSettingsModel::SetMapping(const TimerMappingType& map) {
    Write(working.Map, map, TimerKey::Mapping);
}

// The map is indexed by set and timer channel and holds the logical input. The lockout table below
// takes the input, not the channel, as its second index.
void TimerSettingsModel::SetMappedInput(int set, int channel, int input) {
    Write(working.Map[set][channel], qint8(input), TimerKey::Mapping);
}

// Compares and replaces the mapping fields as one group, so a change to many of them gives a
// single signal instead of one for each cell.
void TimerSettingsModel::SetMappingAndTraps(const InputMappingFields& fields) {
    if (MappingFieldsOf(working) == fields)
        return;
    SetMappingFields(working, fields);
    emit changed(TimerKey::Mapping);
}

void TimerSettingsModel::SetLockout(int set, int input, qint32 ms) {
    Write(working.Delay[set][input], ms, TimerKey::Delay);
}

// Speed trap channels are signalled under the mapping key, so whoever listens for the mapping also
// hears of the traps.
void TimerSettingsModel::SetSpeedTrapStart(int trap, int channel) {
    Write(working.STStart[trap], qint32(channel), TimerKey::Mapping);
}

void TimerSettingsModel::SetSpeedTrapEnd(int trap, int channel) {
    Write(working.STEnd[trap], qint32(channel), TimerKey::Mapping);
}

void TimerSettingsModel::SetScoreboardPort(int port) {
    Write(working.SBPort, qint8(port), TimerKey::SBPort);
}

void TimerSettingsModel::SetScoreboardType(int index) {
    Write(working.SBIndex, qint8(index), TimerKey::SBIndex);
}

void TimerSettingsModel::SetScoreboardBaud(int baud) {
    // The rate is kept in 16 bits, which reach 65535: 57600 fits. The custom scoreboard's rate has
    // 32 bits.
    Write(working.SBBaud, quint16(baud), TimerKey::SBBaud);
}

void TimerSettingsModel::SetWorldCup(bool on) {
    Write(working.SBWC, on, TimerKey::SBWC);
}

void TimerSettingsModel::SetOnly2ndRun(bool on) {
    Write(working.SBOnly2nd, on, TimerKey::SBOnly2nd);
}

void TimerSettingsModel::SetDisplayTime(int seconds) {
    Write(working.SBDT, quint16(seconds), TimerKey::SBDT);
}

void TimerSettingsModel::SetAlgeFormat(int format) {
    Write(working.SBAlgeFormat, qint32(format), TimerKey::SBAlgeFormat);
}

void TimerSettingsModel::SetTAG980Output(int output) {
    Write(working.TAG980output, qint32(output), TimerKey::TAG980output);
}

void TimerSettingsModel::SetTAG980Intensity(int intensity) {
    Write(working.TAG980intensity, qint32(intensity), TimerKey::TAG980intensity);
}

// Signals even when the data equals the old copy, because no field is compared here.
void TimerSettingsModel::LoadWorking(const TimingDataType& data) {
    working = data;
    emit changed(TimerKey::All);
}

// Saves every pending edit at once. No signal is sent, as the working copy itself does not change.
void TimerSettingsModel::StoreWorking() {
    Defaults.TimingData = working;
    SaveDefaults();
}

// Copies only the mapping group, so other edits, such as a new timer port, stay in the working
// copy and are not saved with it.
void TimerSettingsModel::StoreMappingAndTraps() {
    SetMappingFields(Defaults.TimingData, MappingFieldsOf(working));
    SaveDefaults();
}

// Saves the scoreboard port alone; a changed scoreboard type or rate still waits for StoreWorking.
void TimerSettingsModel::StoreScoreboardPort() {
    Defaults.TimingData.SBPort = working.SBPort;
    SaveDefaults();
}

// Only the working copy goes back to the initial values. The saved settings stay as they are until
// a Store call.
void TimerSettingsModel::Reset() {
    InitTimerSettings(working);
    emit changed(TimerKey::All);
}

// The instance is created on the first call and shared by every caller, so an edit made through
// one is seen by the others.
TimerSettingsModel& TimerSettings() {
    static TimerSettingsModel settings;
    return settings;
}
