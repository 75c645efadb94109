/*
 * Replaces the key-pad driver with a recorder for as long as the object lives. The five set-up
 * calls go through Step, which logs them and picks the answer; the record and sync calls log for
 * themselves and ignore failStep. Each instance puts back the driver it displaced, so nested
 * instances must end in reverse order.
 */
#include "support/SimulatedKeyPads.h"

#include <cstring>

SimulatedKeyPads::SimulatedKeyPads() {
    previous = SetKeyPadDriverForTest(this);
}

SimulatedKeyPads::~SimulatedKeyPads() {
    SetKeyPadDriverForTest(previous);
}

qint32 SimulatedKeyPads::Step(int step, const QString& call) {
    // Logged before the answer is chosen, so a failed step appears in calls too. A failStep of 0
    // matches none of the steps 1 to 5.
    calls << call;
    return failStep == step ? -1 : 0;
}

qint32 SimulatedKeyPads::dll_initialize_dll_task(qint32& value, std::array<char, 22>& buffer) {
    return Step(1, QStringLiteral("initialize %1%2").arg(value).arg(buffer[0] == 0 ? "" : " buffer"));
}

qint32 SimulatedKeyPads::dll_set_number_of_timers(qint32& count) {
    return Step(2, QStringLiteral("timers %1").arg(count));
}

qint32 SimulatedKeyPads::dll_set_comm_port(qint32& port) {
    return Step(3, QStringLiteral("port %1").arg(port));
}

qint32 SimulatedKeyPads::dll_start_communicating_with_timers() {
    return Step(4, QStringLiteral("start"));
}

qint32 SimulatedKeyPads::dll_reset_timers() {
    return Step(5, QStringLiteral("reset"));
}

qint32 SimulatedKeyPads::dll_get_next_timer_record(KeyPadRecord& record) {
    calls << QStringLiteral("record");
    if (presses.isEmpty())
        return 0;
    const Press press = presses.takeFirst();
    record.Ints[2] = press.Device;
    record.Ints[6] = press.Input;
    // Copies at most 22 bytes and adds no terminator; after a shorter time the rest of the text
    // stays as the caller left it.
    std::memcpy(record.Texts[7].data(), press.Time.constData(), size_t(qMin<qsizetype>(press.Time.size(), 22)));
    return 1;
}

qint32 SimulatedKeyPads::dll_synch_timers(qint32& mode, KeyPadSyncText& text) {
    const auto length = qsizetype(strnlen(text.data(), text.size()));
    calls << QStringLiteral("sync %1 ").arg(mode) + QString::fromLatin1(text.data(), length);
    return 0;
}
