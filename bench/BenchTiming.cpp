/*
 * Drives a dual model through the time queue and its poll, then adds up the cells a window would
 * draw. The total goes to DoNotOptimize, so building the texts can't be dropped as unused work.
 * Callers fill the race and model first.
 */
#include "BenchTiming.h"

#include "timerinput/TimeQueue.h"
#include "timing/DualLanesModel.h"

namespace {
constexpr qint32 TenAM = 36000000;
}

DelayArrayType NoLockout() {
    DelayArrayType delay;
    for (int set = 1; set <= 2; ++set)
        delay[set].fill(0);
    return delay;
}

int DualDrawnCells(const DualLanesModel& model, bool finished) {
    int cells = 0;
    for (int side : {DualLeft, DualRight}) {
        cells += int(model.ListCells(DualList::Start, side, model.Sides[side].StartBibKeep).size());
        for (int row = 0; row < DualOnCourseRows; ++row)
            cells += int(model.OnCourseCells(side, row).size());
        if (finished)
            for (const QString& bib : model.Sides[side].Finished)
                cells += int(model.ListCells(DualList::Finished, side, bib).size());
    }
    return cells;
}

void DualPollTicks(benchmark::State& state, DualLanesModel& model, bool texts) {
    int tick = 0;
    for (auto _ : state) {
        model.PollTick();
        // The finished lists are counted on ticks 3, 6, 9 and so on.
        if (texts)
            benchmark::DoNotOptimize(DualDrawnCells(model, ++tick % 3 == 0));
    }
}

void DualStartAndFinish(benchmark::State& state, DualLanesModel& model, int racers, bool microTimes, bool draw) {
    const DelayArrayType noLockout = NoLockout();
    qint32 t = TenAM + 200000;
    int next = 9;
    for (auto _ : state) {
        model.PutOnStartLine(DualLeft, QString::number(next));
        // The finish comes 5 ms before the start, so it meets a racer already on course. The cast
        // comes before the multiplication because 36200000 * 1000 overflows 32 bits.
        TimeQueueAdd(noLockout, 2, t, QString(), microTimes ? qint64(t) * 1000 : 0);
        TimeQueueAdd(noLockout, 1, t + 5, QString(), microTimes ? qint64(t + 5) * 1000 : 0);
        model.PollTick();
        if (draw)
            benchmark::DoNotOptimize(DualDrawnCells(model, true));
        // The next finish, at t + 10, still follows this start at t + 5.
        t += 10;
        next = next >= racers ? 9 : next + 1;
    }
}
