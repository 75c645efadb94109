#pragma once
// The timer settings: the timer, input-mapping, speed-trap and scoreboard fields, in two copies. The working
// copy is what the timer side runs on while the program runs (the set-up window edits it, the recorder maps
// and locks out with it, the ports are opened by it); the saved copy is what "Defaults.xml" holds
// (Defaults.TimingData). Each reader says which copy it means: Working() or Saved().
//
// Every write goes through a named operation below, and each one that changes a field emits changed() once
// with the field's key (the element name the settings file uses for it). StoreWorking() makes the saved copy
// the working one and writes the settings file; the few fields the program stores at once have their own
// store operations.

#include "race/TimingData.h"
#include "timerinput/InputMappingData.h"

#include <QObject>
#include <QString>

// The keys of changed(): the element names of the settings file's timing block.
namespace TimerKey {
inline const QString Port = QStringLiteral("Port");
inline const QString Index = QStringLiteral("Index");
inline const QString Mapping = QStringLiteral("Mapping");
inline const QString Delay = QStringLiteral("Delay");
inline const QString SBPort = QStringLiteral("SBPort");
inline const QString SBIndex = QStringLiteral("SBIndex");
inline const QString SBWC = QStringLiteral("SBWC");
inline const QString SBBaud = QStringLiteral("SBBaud");
inline const QString SBDT = QStringLiteral("SBDT");
inline const QString SBOnly2nd = QStringLiteral("SBOnly2nd");
inline const QString SBAlgeFormat = QStringLiteral("SBAlgeFormat");
inline const QString TAG980output = QStringLiteral("TAG980output");
inline const QString TAG980intensity = QStringLiteral("TAG980intensity");
inline const QString SerialLAN = QStringLiteral("SerialLAN");
inline const QString LANTimerIndex = QStringLiteral("LANTimerIndex");
inline const QString LANTimerIP = QStringLiteral("LANTimerIP");
inline const QString LANTimerPort = QStringLiteral("LANTimerPort");
inline const QString USBTimerIndex = QStringLiteral("USBTimerIndex");
inline const QString RaceTime2CaptureStarts = QStringLiteral("RaceTime2CaptureStarts");
inline const QString CustomSBPort = QStringLiteral("CustomSBPort");
inline const QString CustomSBBaud = QStringLiteral("CustomSBBaud");
inline const QString CustomSBParity = QStringLiteral("CustomSBParity");
inline const QString CustomSBBits = QStringLiteral("CustomSBBits");
inline const QString CustomSBStopBits = QStringLiteral("CustomSBStopBits");
inline const QString CustomSBTemplate = QStringLiteral("CustomSBTemplate"); // any of the six templates
inline const QString CustomSBDisplayTime = QStringLiteral("CustomSBDisplayTime");
inline const QString CustomSBLNum = QStringLiteral("CustomSBLNum");
inline const QString CustomSBLFreeze = QStringLiteral("CustomSBLFreeze");
inline const QString CustomSBUDP = QStringLiteral("CustomSBUDP"); // address, port or the box
// The whole working copy was replaced (the settings file was read, the program was reset).
inline const QString All = QStringLiteral("TimingData");
} // namespace TimerKey

// The connection kinds of SerialLAN.
namespace TimerConnectionKind {
constexpr int Serial = 0;
constexpr int Network = 1;
constexpr int USB = 2;
} // namespace TimerConnectionKind

// The timer delivers net times (bib and time), not impulses: serial models 12, 22 and 25, network model 2.
bool IsNetTimeTimer(const TimingDataType& timing);

class TimerSettingsModel : public QObject {
    Q_OBJECT
public:
    TimerSettingsModel();

    const TimingDataType& Working() const { return working; }
    // The copy "Defaults.xml" holds.
    const TimingDataType& Saved() const;

    // ---- The timer ----
    void SetConnectionKind(int serialLAN);
    void SetTimerPort(int port);
    void SetTimerModel(int index);
    // Network model: its number, address and port.
    void SetLANTimer(int index, const QString& ip, int port);
    void SetLANTimerIP(const QString& ip);
    void SetUSBTimer(int index);
    void SetRaceTime2CaptureStarts(bool on);
    // ---- Mapping and lockouts ----
    void SetMapping(const TimerMappingType& map);
    // The logical input of one timer channel in mapping set 1 or 2 (0 = not used).
    void SetMappedInput(int set, int channel, int input);
    // The mapping sets and the speed-trap eyes as the input-mapping dialog edits them.
    void SetMappingAndTraps(const InputMappingFields& fields);
    // The lockout of input [set][input] in ms.
    void SetLockout(int set, int input, qint32 ms);
    void SetSpeedTrapStart(int trap, int channel);
    void SetSpeedTrapEnd(int trap, int channel);
    // ---- Scoreboard ----
    void SetScoreboardPort(int port);
    void SetScoreboardType(int index);
    void SetScoreboardBaud(int baud);
    void SetWorldCup(bool on);
    void SetOnly2ndRun(bool on);
    void SetDisplayTime(int seconds);
    void SetAlgeFormat(int format);
    void SetTAG980Output(int output);
    void SetTAG980Intensity(int intensity);

    // ---- Custom scoreboard ----
    void SetCustomSBPort(int port);
    void SetCustomSBBaud(int baud);
    void SetCustomSBParity(const QString& parity);
    void SetCustomSBBits(int bits);
    void SetCustomSBStopBits(int stopBits);
    enum class CustomSBText { Time, Clear, LeaderStart, LeaderData, LeaderAlt, LeaderEnd };
    void SetCustomSBTemplate(CustomSBText which, const QString& text);
    void SetCustomSBDisplayTime(int seconds);
    void SetCustomSBLNum(int perPage);
    void SetCustomSBLFreeze(int seconds);
    void SetCustomSBUDPTarget(const QString& ip, const QString& port);
    void SetCustomSBUDPChecked(bool on);
    // The working copy replaced as a whole (the settings file was read); emits changed(TimerKey::All).
    void LoadWorking(const TimingDataType& data);
    // The saved copy becomes the working one, and the settings file is written.
    void StoreWorking();
    // The mapping sets and the speed-trap eyes of the working copy stored at once.
    void StoreMappingAndTraps();
    // The scoreboard port of the working copy stored at once.
    void StoreScoreboardPort();
    // The working copy back to its start values (program reset); emits changed(TimerKey::All).
    void Reset();

signals:
    void changed(const QString& key);

private:
    template <typename T> void Write(T& field, const T& value, const QString& key);
    TimingDataType working;
};

// The program's timer settings (created on first use).
TimerSettingsModel& TimerSettings();
