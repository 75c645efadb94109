#pragma once
// The Summit SRT-1000 key pads, reached only through their driver library. The library is an interface with the
// seven operations the program uses; this build has no key-pad driver (the first step of the initialisation
// fails and no record ever comes), and tests install a simulated one. All calls run on the UI thread.
//
// The program initialises the library only from the key-pad set-up dialog; once communication has started it
// makes no further call for the communication itself, and reads one record per poll of the set-up window.

#include <QByteArray>
#include <QString>
#include <array>

// One record of the driver: seven integers and ten character buffers of 22 bytes. The program reads integer 3
// (the device), integer 7 (the input on that device) and buffer 8 (the time of day as text).
struct KeyPadRecord {
    std::array<qint32, 7> Ints{1, 0, 0, 0, 0, 0, 0};
    std::array<std::array<char, 22>, 10> Texts{};
};

// The buffer of a clock synchronisation: the time text, zero-filled behind it.
using KeyPadSyncText = std::array<char, 202>;

class KeyPadDriverLibrary {
public:
    virtual ~KeyPadDriverLibrary();
    // Each returns 0 when the step was done (the library's own results are not given; 0 is what a working
    // driver answers).
    virtual qint32 dll_initialize_dll_task(qint32& value, std::array<char, 22>& buffer) = 0;
    virtual qint32 dll_set_number_of_timers(qint32& count) = 0;
    virtual qint32 dll_set_comm_port(qint32& port) = 0;
    virtual qint32 dll_start_communicating_with_timers() = 0;
    virtual qint32 dll_reset_timers() = 0;
    // 1 = a record was delivered.
    virtual qint32 dll_get_next_timer_record(KeyPadRecord& record) = 0;
    virtual qint32 dll_synch_timers(qint32& mode, KeyPadSyncText& text) = 0;
};

// The library in use: the build's own (no key pads) unless a test installed another.
KeyPadDriverLibrary& KeyPadDriver();
// Tests: installs a simulated driver (nullptr restores the build's own). Returns the one it replaces.
KeyPadDriverLibrary* SetKeyPadDriverForTest(KeyPadDriverLibrary* driver);

// The steps of the initialisation, in order: 1 initialise, 2 number of devices, 3 serial port, 4 start
// communicating, 5 reset (only when asked for). step is told before each step runs (the dialog shows
// "Step n"). The number of the step that failed, or 0 when every step was done.
template <typename F> int InitializeKeyPads(int numDevices, int port, bool reset, F&& step);

// Reads at most one key-pad record: Device 0 on return means no usable record (none waiting, or a time text
// that is empty or not a time: that key press is lost).
void CheckKeyPads(qint32& Device, qint32& Input, qint32& TimeMs);
// Sends a clock synchronisation: mode 0 to the computer's clock, 1 to the time in text. A text longer than
// the 202-byte buffer is refused (logged) and nothing is sent; false then.
bool SyncTimers(qint32 Mode, const QString& Text);

// ---- template definition ----
template <typename F> int InitializeKeyPads(int numDevices, int port, bool reset, F&& step) {
    KeyPadDriverLibrary& driver = KeyPadDriver();
    qint32 zero = 0;
    std::array<char, 22> buffer{};
    qint32 devices = numDevices;
    qint32 portNumber = port;
    step(1);
    if (driver.dll_initialize_dll_task(zero, buffer) != 0)
        return 1;
    step(2);
    if (driver.dll_set_number_of_timers(devices) != 0)
        return 2;
    step(3);
    if (driver.dll_set_comm_port(portNumber) != 0)
        return 3;
    step(4);
    if (driver.dll_start_communicating_with_timers() != 0)
        return 4;
    if (reset) {
        step(5);
        if (driver.dll_reset_timers() != 0)
            return 5;
    }
    return 0;
}
