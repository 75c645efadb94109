// Timings of the drag race screen's poll on a race of 5000 racers, both lanes running (four cars on each, every
// one past the end of trap 1).
//   tick        one poll tick with nothing waiting: the maximum times
//   tick+texts  the same and the texts the window draws: both start lines, the eighteen on-course rows and,
//               every third tick, the finished lists
//   impulses    a start and a finish on the left lane put into the queue and taken by the poll, with the
//               window's texts after it
// Build in Release: cmake -DCMAKE_BUILD_TYPE=Release, target gondrel_bench.

#include "BenchTiming.h"
#include "platform/Clock.h"
#include "race/GeneralLib.h"
#include "race/RaceHeader.h"
#include "race/TimingLogData.h"
#include "timerinput/Recorder.h"
#include "timing/DualDragCourseModel.h"

#include <benchmark/benchmark.h>

namespace {
constexpr int Racers = 5000;
constexpr qint32 TenAM = 36000000;

class BenchDragModel : public DualDragCourseModel {
protected:
    bool TimerSet() const override { return true; }
};

// Racers 9..5000 have a finished run; racers 1..8 are on course, four in each lane, each past trap 1.
void FillRace(DualDragCourseModel& model) {
    ClearRace(Race);
    ClearLog();
    RaceHeader = RaceHeaderType{};
    RaceHeader.RaceTypeRadio = RaceTypeDualCourse;
    RaceHeader.RollingDragRaceCheckBox = true;
    Race.Intermediates.NumST = 2;
    Race.Intermediates.STLength[1] = 6000;
    Race.Intermediates.STLength[2] = 6000;
    SetRandomSeed(2026);
    for (int i = 1; i <= Racers; ++i) {
        CompType& comp = Race.Comp[i];
        comp.Bib = QString::number(i);
        comp.LastName = QStringLiteral("Racer%1").arg(i);
        if (i > 8) {
            TimeType entry;
            entry.Course = i % 2;
            entry.Status = StatusFinished;
            entry.Start = TenAM + i * 30000;
            entry.MicroStartOfSpeed[1] = qint64(entry.Start) * 1000;
            entry.EndOfSpeed[1] = entry.Start + 500 + RandomInt(100);
            entry.MicroEndOfSpeed[1] = qint64(entry.EndOfSpeed[1]) * 1000;
            entry.Finish = entry.Start + 8000 + RandomInt(2000);
            entry.MicroStartOfSpeed[2] = qint64(entry.Finish - 400) * 1000;
            entry.MicroEndOfSpeed[2] = qint64(entry.Finish) * 1000;
            comp.Times.append(entry);
        }
    }
    Race.NumComps = Racers;
    model.Show();
    for (int i = 1; i <= 8; ++i) {
        const int side = i % 2 ? DualLeft : DualRight;
        const qint32 t = TenAM + i * 5000;
        model.PutOnStartLine(side, QString::number(i));
        model.LaneStart(side, 0, t, t, qint64(t) * 1000);
        model.TrapEnd(side, 1, qint64(t) * 1000 + 550000);
    }
    for (int i = 9; i <= 26; ++i)
        model.Lanes[i % 2 ? DualLeft : DualRight].Finished.append(QString::number(i));
}

void BM_DragPollTick(benchmark::State& state) {
    BenchDragModel model;
    FillRace(model);
    DualPollTicks(state, model, false);
}
BENCHMARK(BM_DragPollTick)->Unit(benchmark::kMicrosecond);

void BM_DragPollTickAndTexts(benchmark::State& state) {
    BenchDragModel model;
    FillRace(model);
    DualPollTicks(state, model, true);
}
BENCHMARK(BM_DragPollTickAndTexts)->Unit(benchmark::kMicrosecond);

void BM_DragStartAndFinish(benchmark::State& state) {
    BenchDragModel model;
    FillRace(model);
    DualStartAndFinish(state, model, Racers, true, true);
}
BENCHMARK(BM_DragStartAndFinish)->Unit(benchmark::kMicrosecond);
} // namespace
