// Timings of the whole-list work on a full race: 5000 racers with 2 runs each.
//   finals      every racer's final result
//   places      every racer's final place, from one sort of the results (CompetitorRanks) and, for
//               comparison, one CompetitorRank per racer (a pass over the whole list each: quadratic)
//   sort        the whole list ordered by the final result (FillResultKeys + SortByKeys), from a random order
//   keys        FillResultKeys alone
// Build in Release: cmake -DCMAKE_BUILD_TYPE=Release, target gondrel_bench.

#include "BenchRace.h"
#include "platform/Clock.h"
#include "race/GeneralLib.h"
#include "race/RaceHeader.h"
#include "race/Sort.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int Racers = BenchRacers;

// The benchmark race, each racer with a gender.
void FillRace() {
    FillBenchRace();
    for (int i = 1; i <= Racers; ++i)
        Race.Comp[i].Gender = i % 2 ? QStringLiteral("M") : QStringLiteral("F");
}

void BM_AllFinals(benchmark::State& state) {
    FillRace();
    for (auto _ : state) {
        qint64 sum = 0;
        for (int i = 1; i <= Race.NumComps; ++i)
            sum += ResultTime(Race.Comp[i], FinalRun);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_AllFinals)->Unit(benchmark::kMillisecond);

void BM_AllPlacesSorted(benchmark::State& state) {
    FillRace();
    RaceHeader.GenderUsed = state.range(0) != 0;
    RaceHeader.RankByClassRadio = int(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(CompetitorRanks(FinalRun));
    RaceHeader.GenderUsed = false;
    RaceHeader.RankByClassRadio = 0;
}
BENCHMARK(BM_AllPlacesSorted)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_AllPlacesOneByOne(benchmark::State& state) {
    FillRace();
    for (auto _ : state) {
        qint64 sum = 0;
        for (int i = 1; i <= Race.NumComps; ++i)
            sum += CompetitorRank(Race.Comp[i], i, FinalRun);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_AllPlacesOneByOne)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_SortByResultWholeList(benchmark::State& state) {
    FillRace();
    for (auto _ : state) {
        state.PauseTiming();
        SortRandom(1, Race.NumComps);
        state.ResumeTiming();
        SortByResult(FinalRun, 1, Race.NumComps, true);
    }
}
BENCHMARK(BM_SortByResultWholeList)->Unit(benchmark::kMillisecond);

void BM_SortByBibWholeList(benchmark::State& state) {
    FillRace();
    for (auto _ : state) {
        state.PauseTiming();
        SortRandom(1, Race.NumComps);
        state.ResumeTiming();
        SortByBib(1, Race.NumComps, true);
    }
}
BENCHMARK(BM_SortByBibWholeList)->Unit(benchmark::kMillisecond);

void BM_FillResultKeys(benchmark::State& state) {
    FillRace();
    for (auto _ : state) {
        FillResultKeys(FinalRun);
        benchmark::DoNotOptimize(SortKeys[1]);
    }
}
BENCHMARK(BM_FillResultKeys)->Unit(benchmark::kMillisecond);

} // namespace
