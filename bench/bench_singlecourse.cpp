// Timings of the single course screen's poll on a full race: 5000 racers, ten of them on course.
//   tick           one poll tick with nothing waiting: the Daktronics follow, the maximum times, the leaders
//   tick+texts     the same and the texts the window draws: ten on-course rows with their intermediate lines,
//                  the ten leaders and a third of the finished rows (the window draws those every third tick)
//   impulse        a start and a finish put into the queue, taken by the poll into the runs and the timing log
//   impulse+draw   the same and every text the window draws after it: the start row, the on-course rows with
//                  their intermediate lines, the leaders and the finished rows (what one impulse costs the screen)
// Build in Release: cmake -DCMAKE_BUILD_TYPE=Release, target gondrel_bench.

#include "BenchTiming.h"
#include "platform/Clock.h"
#include "race/GeneralLib.h"
#include "race/RaceHeader.h"
#include "race/TimingLogData.h"
#include "support/StandInScreen.h"
#include "timerinput/Recorder.h"
#include "timerinput/TimeQueue.h"
#include "timing/SingleCourseModel.h"

#include <benchmark/benchmark.h>

namespace {
constexpr int Racers = 5000;
constexpr qint32 TenAM = 36000000;

class BenchModel : public SingleCourseModel {
protected:
    bool TimerSet() const override { return true; }
};

// Racers 11..5000 have a finished run (the last twenty of them in the finished list); racers 1..10 are on course.
void FillRace(SingleCourseModel& model) {
    ClearRace(Race);
    ClearLog();
    RaceHeader = RaceHeaderType{};
    RaceHeader.RaceTypeRadio = 0;
    Race.Intermediates.NumIntermediates = 1;
    SetRandomSeed(2026);
    for (int i = 1; i <= Racers; ++i) {
        CompType& comp = Race.Comp[i];
        comp.Bib = QString::number(i);
        comp.LastName = QStringLiteral("Racer%1").arg(i);
        comp.Class = i % 2 ? QStringLiteral("J1") : QStringLiteral("J2");
        if (i > 30) {
            TimeType entry;
            entry.Status = StatusFinished;
            entry.Start = TenAM + i * 30000;
            entry.Finish = entry.Start + 55000 + RandomInt(40000);
            entry.Int[1] = entry.Start + 25000 + RandomInt(5000);
            comp.Times.append(entry);
        }
    }
    Race.NumComps = Racers;
    model.Show();
    // Racers 11..30 start and finish on the screen, so that its finished list is full.
    for (int i = 11; i <= 30; ++i) {
        const qint32 start = TenAM - 3600000 + i * 30000;
        model.PutOnStartLine(QString::number(i));
        model.StartReceived(0, start, start);
        model.FinishReceived(0, start + 55000 + RandomInt(40000));
    }
    for (int i = 1; i <= 10; ++i) {
        model.PutOnStartLine(QString::number(i));
        model.StartReceived(0, TenAM + i * 10000, TenAM + i * 10000);
        Race.Comp[i].Times.last().Int[1] = TenAM + i * 10000 + 20000;
    }
}

void BM_PollTick(benchmark::State& state) {
    BenchModel model;
    FillRace(model);
    for (auto _ : state)
        model.PollTick();
}
BENCHMARK(BM_PollTick)->Unit(benchmark::kMicrosecond);

// The cells of the on-course rows with their intermediate lines and of the leaders, and of the finished rows.
int OnCourseAndLeaderCells(const SingleCourseModel& model) {
    int cells = 0;
    for (int slot = 1; slot <= OnCourseSlots; ++slot) {
        cells += int(model.OnCourseCells(slot).size());
        cells += int(model.IntermediateLineCells(slot).size());
    }
    for (int slot : model.Leaders())
        cells += int(model.RowCells(SingleCourseList::Leaders, Race.Comp[slot].Bib).size());
    return cells;
}

int FinishedCells(const SingleCourseModel& model) {
    int cells = 0;
    for (const FinishedRow& row : model.Finished())
        cells += int(model.RowCells(SingleCourseList::Finished, row.Bib).size());
    return cells;
}

void BM_PollTickAndTexts(benchmark::State& state) {
    BenchModel model;
    FillRace(model);
    int tick = 0;
    for (auto _ : state) {
        model.PollTick();
        int cells = OnCourseAndLeaderCells(model);
        if (++tick % 3 == 0)
            cells += FinishedCells(model);
        benchmark::DoNotOptimize(cells);
    }
}
BENCHMARK(BM_PollTickAndTexts)->Unit(benchmark::kMicrosecond);

// A start of the competitor on the start line and the finish of the one on course longest, through the queue
// and the poll; with draw, every text the window draws after it is made too.
void StartAndFinish(benchmark::State& state, SingleCourseModel& model, bool draw) {
    const DelayArrayType noLockout = NoLockout();
    qint32 t = TenAM + 200000;
    int next = 11;
    for (auto _ : state) {
        model.PutOnStartLine(QString::number(next));
        TimeQueueAdd(noLockout, 1, t, QString(), 0);
        TimeQueueAdd(noLockout, 2, t + 5, QString(), 0);
        model.PollTick();
        if (draw)
            benchmark::DoNotOptimize(int(model.RowCells(SingleCourseList::Start, model.StartBibKeep()).size()) +
                                     OnCourseAndLeaderCells(model) + FinishedCells(model));
        t += 10;
        next = next >= Racers ? 11 : next + 1;
    }
}

// From the queue to the run and the log line.
void BM_ImpulseToRunAndLog(benchmark::State& state) {
    BenchModel model;
    FillRace(model);
    StandInScreen screen(TimingScreenKind::SingleCourse);
    StartAndFinish(state, model, false);
    state.counters["log lines"] = TimingLogCount;
}
BENCHMARK(BM_ImpulseToRunAndLog)->Unit(benchmark::kMicrosecond);

void BM_ImpulseTickAndDraw(benchmark::State& state) {
    BenchModel model;
    FillRace(model);
    StandInScreen screen(TimingScreenKind::SingleCourse);
    StartAndFinish(state, model, true);
}
BENCHMARK(BM_ImpulseTickAndDraw)->Unit(benchmark::kMicrosecond);
} // namespace
