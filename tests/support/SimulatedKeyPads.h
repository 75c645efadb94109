#pragma once
// A key-pad driver for tests: installed over the driver library while it lives, it records every call in
// order ("initialize 0", "timers 2", "port 5", "start", "reset", "record", "sync 1 9:5:00"), fails the step it is
// told to, and hands out the key presses queued for it.

#include "timerinput/KeyPadDriver.h"

#include <QList>
#include <QStringList>

class SimulatedKeyPads : public KeyPadDriverLibrary {
public:
    SimulatedKeyPads();
    ~SimulatedKeyPads() override;

    qint32 dll_initialize_dll_task(qint32& value, std::array<char, 22>& buffer) override;
    qint32 dll_set_number_of_timers(qint32& count) override;
    qint32 dll_set_comm_port(qint32& port) override;
    qint32 dll_start_communicating_with_timers() override;
    qint32 dll_reset_timers() override;
    qint32 dll_get_next_timer_record(KeyPadRecord& record) override;
    qint32 dll_synch_timers(qint32& mode, KeyPadSyncText& text) override;

    struct Press {
        int Device = 0;
        int Input = 0;
        QByteArray Time; // as the driver delivers it: the time and one more character
    };
    QList<Press> presses;
    int failStep = 0; // 1..5: that step answers an error
    QStringList calls;

private:
    qint32 Step(int step, const QString& call);
    KeyPadDriverLibrary* previous = nullptr;
};
