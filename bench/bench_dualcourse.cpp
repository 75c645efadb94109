// Timings of the dual course screen's poll on a race of 5000 racers, four of them on each course.
//   tick            one poll tick with nothing waiting: the Daktronics step and the maximum times
//   tick+texts      the same and the texts the window draws: both start lines, the eighteen on-course rows and,
//                   every third tick, the finished lists
//   start+finish/0  a start and a finish put into the queue, taken by the poll into the runs and the timing log
//   start+finish/1  the same with the texts the window draws after it (both finished lists): the places of
//                   every course run and of the final shown come from one ranking made once per change
// Build in Release: cmake -DCMAKE_BUILD_TYPE=Release, target gondrel_bench.

#include "BenchTiming.h"
#include "platform/Clock.h"
#include "race/GeneralLib.h"
#include "race/RaceHeader.h"
#include "race/TimingLogData.h"
#include "timerinput/Recorder.h"
#include "timing/DualCourseModel.h"

#include <benchmark/benchmark.h>

namespace {
constexpr int Racers = 5000;
constexpr qint32 TenAM = 36000000;

class BenchDualModel : public DualCourseModel {
protected:
    bool TimerSet() const override { return true; }
};

// Racers 9..5000 have a finished run on each course; racers 1..8 are on course, four on each side.
void FillRace(DualCourseModel& model) {
    ClearRace(Race);
    ClearLog();
    RaceHeader = RaceHeaderType{};
    RaceHeader.RaceTypeRadio = RaceTypeDualCourse;
    SetRandomSeed(2026);
    for (int i = 1; i <= Racers; ++i) {
        CompType& comp = Race.Comp[i];
        comp.Bib = QString::number(i);
        comp.LastName = QStringLiteral("Racer%1").arg(i);
        if (i > 8) {
            for (int course = 0; course <= 1; ++course) {
                TimeType entry;
                entry.Course = course;
                entry.Status = StatusFinished;
                entry.Start = TenAM + i * 30000 + course * 7000;
                entry.Finish = entry.Start + 35000 + RandomInt(10000);
                comp.Times.append(entry);
            }
        }
    }
    Race.NumComps = Racers;
    model.Show();
    for (int i = 1; i <= 8; ++i) {
        const int side = i % 2 ? DualLeft : DualRight;
        model.PutOnStartLine(side, QString::number(i));
        model.StartReceived(side, 0, TenAM + i * 5000, TenAM + i * 5000);
    }
    for (int i = 9; i <= 26; ++i)
        model.Sides[i % 2 ? DualLeft : DualRight].Finished.append(QString::number(i));
}

void BM_DualPollTick(benchmark::State& state) {
    BenchDualModel model;
    FillRace(model);
    DualPollTicks(state, model, false);
}
BENCHMARK(BM_DualPollTick)->Unit(benchmark::kMicrosecond);

void BM_DualPollTickAndTexts(benchmark::State& state) {
    BenchDualModel model;
    FillRace(model);
    DualPollTicks(state, model, true);
}
BENCHMARK(BM_DualPollTickAndTexts)->Unit(benchmark::kMicrosecond);

// A start on the left of the competitor on the start line and the finish of the one on course longest there,
// through the queue, then the window's texts (the finished lists are drawn after an impulse).
void BM_DualStartAndFinish(benchmark::State& state) {
    BenchDualModel model;
    FillRace(model);
    DualStartAndFinish(state, model, Racers, false, state.range(0) != 0);
    state.counters["log lines"] = TimingLogCount;
}
BENCHMARK(BM_DualStartAndFinish)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
} // namespace
