#pragma once
// The wall clock, the monotonic stamp and the random source, each settable by tests.

#include <QDateTime>
#include <functional>

// Local date and time now.
QDateTime ClockNow();
// Milliseconds since local midnight.
qint32 ClockTimeOfDayMS();
// A monotonic stamp that only grows (the performance counter): nanoseconds from an arbitrary origin.
qint64 ClockStamp();
// Milliseconds of a monotonic clock (for intervals: splash, save and backup clocks).
qint64 ClockMonotonicMS();

// Deliberate seams: tests run the timers, the automatic save and midnight on a clock they set.
// Tests: replace the wall clock (an empty function restores the real one).
void SetClockForTest(std::function<QDateTime()> now);
// Tests: replace the monotonic stamp and milliseconds (an empty function restores the real ones).
void SetStampForTest(std::function<qint64()> stamp);
void SetMonotonicMSForTest(std::function<qint64()> ms);

// Random numbers: seeded from the time by RandomizeSeed(), or with a fixed seed by tests.
void RandomizeSeed();
void SetRandomSeed(quint32 seed);
// A whole number 0..n-1 (0 when n <= 0).
int RandomInt(int n);
