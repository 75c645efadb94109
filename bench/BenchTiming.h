#pragma once
// What the timing screens' benchmarks share: the lockout-free queue they feed, and the dual screens' drawn texts
// and impulse loop (both dual screens run them through their common model, as their windows do).

#include "race/TimingData.h"

#include <benchmark/benchmark.h>

class DualLanesModel;

// No lockout on any input of either mapping set: every impulse a benchmark queues is taken.
DelayArrayType NoLockout();

// The cells the window of a dual screen draws: both start lines, the eighteen on-course rows and, with finished,
// both finished lists.
int DualDrawnCells(const DualLanesModel& model, bool finished);

// Poll ticks with nothing waiting; with texts, each followed by the cells the window draws (the finished lists
// every third tick, as the window draws them).
void DualPollTicks(benchmark::State& state, DualLanesModel& model, bool texts);

// Each iteration puts the next racer (from 9 on, round the race) on the left start line, queues the finish of
// the one on course longest there (input 2) and 5 ms later the start (input 1), polls, and with draw counts the
// cells the window draws after it. microTimes: the impulses carry their µs times, as the drag race's timers give.
void DualStartAndFinish(benchmark::State& state, DualLanesModel& model, int racers, bool microTimes, bool draw);
