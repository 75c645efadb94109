/*
 * Supplies time and random numbers through replaceable sources: each clock function first tries
 * its override and otherwise reads the real clock. The overrides are independent, so replacing the
 * wall clock leaves the stamp and the milliseconds running.
 */
#include "platform/Clock.h"

#include <QElapsedTimer>
#include <random>

namespace {
std::function<QDateTime()>& NowOverride() {
    static std::function<QDateTime()> f;
    return f;
}
std::function<qint64()>& StampOverride() {
    static std::function<qint64()> f;
    return f;
}
std::function<qint64()>& MSOverride() {
    static std::function<qint64()> f;
    return f;
}
const QElapsedTimer& Monotonic() {
    // Starts on the first call from either monotonic function; both then measure from that same
    // origin.
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer;
}
std::mt19937& Generator() {
    // A fixed seed: until one of the seed functions runs, each program start gives the same
    // sequence.
    static std::mt19937 generator(5489u);
    return generator;
}
} // namespace

QDateTime ClockNow() {
    return NowOverride() ? NowOverride()() : QDateTime::currentDateTime();
}

qint32 ClockTimeOfDayMS() {
    // Goes through ClockNow, so a replaced wall clock moves this too.
    return ClockNow().time().msecsSinceStartOfDay();
}

qint64 ClockStamp() {
    if (StampOverride())
        return StampOverride()();
    // Start at 1 so that a stamp is never 0, which callers read as "never".
    return Monotonic().nsecsElapsed() + 1;
}

qint64 ClockMonotonicMS() {
    return MSOverride() ? MSOverride()() : Monotonic().elapsed();
}

void SetClockForTest(std::function<QDateTime()> now) {
    NowOverride() = std::move(now);
}
void SetStampForTest(std::function<qint64()> stamp) {
    StampOverride() = std::move(stamp);
}
void SetMonotonicMSForTest(std::function<qint64()> ms) {
    MSOverride() = std::move(ms);
}

void RandomizeSeed() {
    std::random_device device;
    Generator().seed(device() ^ quint32(QDateTime::currentMSecsSinceEpoch()));
}

void SetRandomSeed(quint32 seed) {
    Generator().seed(seed);
}

int RandomInt(int n) {
    if (n <= 0)
        return 0;
    // The distribution includes both bounds, hence n - 1: RandomInt(6) gives 0 to 5.
    return std::uniform_int_distribution<int>(0, n - 1)(Generator());
}
