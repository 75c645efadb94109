/*
 * Sends key-pad calls through one replaceable driver pointer, with a built-in driver as the
 * fallback. Polling turns a driver record into device, input and milliseconds, while synchronising
 * copies a text into a fixed, zeroed buffer. The pointer is shared without a lock, so replacing it
 * and calling through it belong on one thread.
 */
#include "timerinput/KeyPadDriver.h"

#include "platform/CodePage.h"
#include "platform/DebugLog.h"
#include "timerinput/KeyPadRecords.h"

#include <cstring>

KeyPadDriverLibrary::~KeyPadDriverLibrary() = default;

namespace {
// No key-pad driver on this system: the initialisation fails at its first step and no record comes.
class NoKeyPadDriver final : public KeyPadDriverLibrary {
public:
    qint32 dll_initialize_dll_task(qint32&, std::array<char, 22>&) override { return -1; }
    qint32 dll_set_number_of_timers(qint32&) override { return -1; }
    qint32 dll_set_comm_port(qint32&) override { return -1; }
    qint32 dll_start_communicating_with_timers() override { return -1; }
    qint32 dll_reset_timers() override { return -1; }
    qint32 dll_get_next_timer_record(KeyPadRecord&) override { return 0; }
    qint32 dll_synch_timers(qint32&, KeyPadSyncText&) override { return -1; }
};

NoKeyPadDriver& OwnDriver() {
    static NoKeyPadDriver driver;
    return driver;
}

KeyPadDriverLibrary* installed = nullptr;
} // namespace

KeyPadDriverLibrary& KeyPadDriver() {
    return installed ? *installed : OwnDriver();
}

KeyPadDriverLibrary* SetKeyPadDriverForTest(KeyPadDriverLibrary* driver) {
    KeyPadDriverLibrary* previous = installed;
    // The pointer is not owned: the installed driver must outlive its use here.
    installed = driver;
    return previous;
}

void CheckKeyPads(qint32& Device, qint32& Input, qint32& TimeMs) {
    // Device is set again only after the time has been read, so callers test it first; Input may
    // already have changed when it is 0.
    Device = 0;
    KeyPadRecord record;
    if (KeyPadDriver().dll_get_next_timer_record(record) != 1)
        return;
    Input = record.Ints[6];
    const std::array<char, 22>& buffer = record.Texts[7];
    // The search stops at 22 bytes, so a buffer filled without a closing zero is not read past its
    // end.
    const auto length = qsizetype(strnlen(buffer.data(), buffer.size()));
    QString text = FromCp1252(QByteArray(buffer.data(), length));
    // The last character goes whatever it is, so a one-character text becomes empty and is
    // rejected below.
    text.chop(1);
    // An empty time is no time of day: the key press is lost rather than taken as midnight.
    const std::optional<qint32> ms = SummitKeyPadTime(text);
    if (!ms)
        return;
    TimeMs = *ms;
    Device = record.Ints[2];
}

bool SyncTimers(qint32 Mode, const QString& Text) {
    KeyPadSyncText buffer{};
    const QByteArray bytes = ToCp1252(Text);
    // Measured after conversion, because the buffer holds bytes.
    if (bytes.size() > qsizetype(buffer.size())) {
        WriteDebugLog(QStringLiteral("SummitSRT1000.cpp"), __LINE__,
                      QStringLiteral("Sync text of %1 characters refused").arg(bytes.size()));
        return false;
    }
    std::memcpy(buffer.data(), bytes.constData(), size_t(bytes.size()));
    qint32 mode = Mode;
    KeyPadDriver().dll_synch_timers(mode, buffer);
    return true;
}
