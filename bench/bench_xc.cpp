// Timings of the XC and the differential screens' polls.
//   XCPollTick      one XC poll tick on a race of 5000: 200 bibs waiting at the finish (their elapsed column
//                   rewritten), 1000 finished, the leaders refreshed after the results changed and every cell
//                   the window draws of both queues, both done lists and the leaders
//   XCPollTickQuiet the same tick when no result changed since the last one (the leaders kept)
//   DiffPollTick    one differential poll tick with a pair on course, the live margin counting
// Build in Release: cmake -DCMAKE_BUILD_TYPE=Release, target gondrel_bench.

#include "platform/Clock.h"
#include "race/GeneralLib.h"
#include "race/Lib.h"
#include "race/RaceHeader.h"
#include "race/TimingLogData.h"
#include "timerinput/Recorder.h"
#include "timing/DifferentialShortModel.h"
#include "timing/XCTimingModel.h"

#include <benchmark/benchmark.h>

namespace {
constexpr int Racers = 5000;
constexpr qint32 TenAM = 36000000;

class BenchXCTimingModel : public XCTimingModel {
protected:
    bool TimerSet() const override { return true; }
};

void FillXCRace(XCTimingModel& model) {
    ClearRace(Race);
    ClearLog();
    RaceHeader = RaceHeaderType{};
    RaceHeader.RaceTypeRadio = RaceTypeXC;
    SetRandomSeed(2026);
    for (int i = 1; i <= Racers; ++i) {
        CompType& comp = Race.Comp[i];
        comp.Bib = QString::number(i);
        comp.LastName = QStringLiteral("Racer%1").arg(i);
        comp.Class = QStringLiteral("U%1").arg(10 + 2 * (i % 5));
        if (i <= 1200) {
            TimeType run;
            run.Status = i <= 1000 ? 1 : 2;
            run.Start = TenAM + i * 15000;
            run.Finish = i <= 1000 ? run.Start + 900000 + RandomInt(300000) : 0;
            comp.Times.append(run);
        }
    }
    Race.NumComps = Racers;
    model.Show();
    // Both done lists full: the first 50 finishers' start and finish given again, as the timer gave them.
    for (int i = 1; i <= 50; ++i) {
        const QString bib = QString::number(i);
        const TimeType run = Race.Comp[i].Times[0];
        model.StartReceived(false, run.Start, bib);
        model.AddToFinishQueue(bib);
        model.FinishReceived(false, run.Finish);
    }
    for (int i = 1001; i <= 1200; ++i)
        model.AddToFinishQueue(QString::number(i));
    model.RefreshFinishDoneGrid();
}

int DrawXC(const XCTimingModel& m) {
    int cells = 0;
    for (int r = 1; r <= m.FinishQueue().Count(); ++r)
        cells += int(m.FinishQueueCells(r).size());
    for (int r = 1; r <= m.StartQueue().Count(); ++r)
        cells += int(m.StartQueueCells(r).size());
    return cells + int(m.FinishDone().size() + m.StartDone().size() + m.Leaders().size());
}

void BM_XCPollTick(benchmark::State& state) {
    BenchXCTimingModel model;
    FillXCRace(model);
    int bump = 0;
    for (auto _ : state) {
        // A result changed since the last refresh: the leaders are worked out again.
        MarkCompetitorChanged(Race.Comp[1 + (bump++ % 1000)]);
        model.PollTick();
        model.FillLeaders();
        benchmark::DoNotOptimize(DrawXC(model));
    }
}
BENCHMARK(BM_XCPollTick)->Unit(benchmark::kMicrosecond);

void BM_XCPollTickQuiet(benchmark::State& state) {
    BenchXCTimingModel model;
    FillXCRace(model);
    for (auto _ : state) {
        model.PollTick();
        model.FillLeaders();
        benchmark::DoNotOptimize(DrawXC(model));
    }
}
BENCHMARK(BM_XCPollTickQuiet)->Unit(benchmark::kMicrosecond);

void BM_DiffPollTick(benchmark::State& state) {
    ClearRace(Race);
    ClearLog();
    RaceHeader = RaceHeaderType{};
    for (int i = 1; i <= 4; ++i) {
        int slot = 0;
        FindOrAddCompetitor(QString::number(i), slot);
    }
    DifferentialShortModel model;
    model.Show();
    model.SetTypedBib(DiffLeft, "1");
    model.SetTypedBib(DiffRight, "2");
    model.ConfirmBib(DiffLeft);
    model.ConfirmBib(DiffRight);
    model.Finish(DiffLeft, TenAM, NowMS() - 500);
    for (auto _ : state)
        model.PollTick();
}
BENCHMARK(BM_DiffPollTick)->Unit(benchmark::kMicrosecond);
} // namespace
