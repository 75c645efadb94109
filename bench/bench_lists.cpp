// Timings of the whole-list work on a full race: 5000 racers with 2 runs each.
//   finals      every racer's final result
//   places      every racer's final place, from one sort of the results (CompetitorRanks) and, for
//               comparison, one CompetitorRank per racer (a pass over the whole list each: quadratic)
//   sort        the whole list ordered by the final result (FillResultKeys + SortByKeys), from a random order
//   keys        FillResultKeys alone
// Build in Release: cmake -DCMAKE_BUILD_TYPE=Release, target gondrel_bench.

#include "platform/Clock.h"
#include "race/GeneralLib.h"
#include "race/RaceHeader.h"
#include "race/Sort.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int Racers = 5000;

// Built afresh at the start of each benchmark: the other benchmarks of the program use the same race record.
void FillRace() {
    ClearRace(Race);
    RaceHeader = RaceHeaderType{};
    RaceHeader.RaceTypeRadio = 0;
    RaceHeader.SingleCourseOptionsRadio = 1; // combined of 2 runs
    SetRandomSeed(2026);
    const QStringList classes{"J1", "J2", "J3", "Masters", "Open"};
    for (int i = 1; i <= Racers; ++i) {
        CompType& comp = Race.Comp[i];
        comp.Bib = QString::number(i);
        comp.LastName = QStringLiteral("Racer%1").arg(i);
        comp.Class = classes[i % classes.size()];
        comp.Gender = i % 2 ? QStringLiteral("M") : QStringLiteral("F");
        for (int run = 1; run <= 2; ++run) {
            TimeType entry;
            // Mostly finished runs between 55 and 95 seconds, with some DNF and DNS.
            const int roll = RandomInt(100);
            entry.Status = roll < 3 ? StatusDNS : roll < 8 ? StatusDNF : StatusFinished;
            entry.Start = 36000000 + i * 30000;
            entry.Finish = entry.Start + 55000 + RandomInt(40000);
            comp.Times.append(entry);
        }
    }
    Race.NumComps = Racers;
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
