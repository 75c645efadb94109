// Timings of the text reports on a full race: 5000 racers with 2 runs each, laid out into pages.
//   results            the two-run race results (type 1), every line with its three places, into pages
//   results by class   the same grouped by class (the list sorted by class first)
//   unlimited          one line per run (type 4)
//   ... dual           the same in a dual course race (places by course)
//   start list         the start list with class and team, widths measured over the whole list
//   text, rich text    the saved ".txt" and ".doc" files of the results
// Build in Release: cmake -DCMAKE_BUILD_TYPE=Release, target gondrel_bench.

#include "BenchRace.h"
#include "platform/Clock.h"
#include "race/GeneralLib.h"
#include "race/RaceHeader.h"
#include "race/Sort.h"
#include "reports/PrintPreview.h"
#include "reports/RaceResults.h"
#include "reports/StartList.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int Racers = BenchRacers;

// The benchmark race, each racer with a first name and a team, under a header line; every competitor printed.
void FillRace() {
    FillBenchRace();
    RaceHeader.HeaderLine1 = QStringLiteral("Spring Cup Slalom");
    for (int i = 1; i <= Racers; ++i) {
        CompType& comp = Race.Comp[i];
        comp.FirstName = QStringLiteral("First%1").arg(i);
        comp.Team = QStringLiteral("T%1").arg(i % 40);
    }
    PrintIncludeRadio = 2;
}

// The same race on two courses: runs 1 and 2 on the two courses, places by the best run on each course.
void MakeDual() {
    RaceHeader.RaceTypeRadio = 1;
    for (int i = 1; i <= Racers; ++i)
        Race.Comp[i].Times[1].Course = 1;
}

// Times one report laid out into pages; the counter gives the number of pages.
template <class Build> void TimePages(benchmark::State& state, Build build) {
    int pages = 0;
    for (auto _ : state) {
        TextReport report;
        build(report);
        report.ClosePage();
        pages = PreviewPageCount(report.Lines);
    }
    state.counters["pages"] = pages;
}

void BM_RaceResultsPages(benchmark::State& state) {
    FillRace();
    TimePages(state, [](TextReport& report) { RaceResults(report, 1, Racers, false); });
}
BENCHMARK(BM_RaceResultsPages)->Unit(benchmark::kMillisecond);

void BM_RaceResultsDualPages(benchmark::State& state) {
    FillRace();
    MakeDual();
    TimePages(state, [](TextReport& report) { RaceResults(report, 1, Racers, false); });
}
BENCHMARK(BM_RaceResultsDualPages)->Unit(benchmark::kMillisecond);

void BM_RaceResultsByClassPages(benchmark::State& state) {
    FillRace();
    SortByClass(1, Racers, true);
    TimePages(state, [](TextReport& report) { RaceResults(report, 1, Racers, true); });
}
BENCHMARK(BM_RaceResultsByClassPages)->Unit(benchmark::kMillisecond);

void BM_RaceResultsUnlimitedPages(benchmark::State& state) {
    FillRace();
    TimePages(state, [](TextReport& report) { RaceResultsUnlimited(report, 1, Racers, false); });
}
BENCHMARK(BM_RaceResultsUnlimitedPages)->Unit(benchmark::kMillisecond);

void BM_RaceResultsUnlimitedDualPages(benchmark::State& state) {
    FillRace();
    MakeDual();
    TimePages(state, [](TextReport& report) { RaceResultsUnlimited(report, 1, Racers, false); });
}
BENCHMARK(BM_RaceResultsUnlimitedDualPages)->Unit(benchmark::kMillisecond);

void BM_StartListPages(benchmark::State& state) {
    FillRace();
    TimePages(state, [](TextReport& report) {
        StartListOptionsType options;
        options.Items = StartListItems(); // Order, Bib, Name; Class and Team present
        for (StartListItem& item : options.Items)
            item.Checked = true;
        ComputeStartListWidths(options, 1, Racers);
        StartList(report, options, 1, Racers);
    });
}
BENCHMARK(BM_StartListPages)->Unit(benchmark::kMillisecond);

void BM_ResultsFiles(benchmark::State& state) {
    FillRace();
    TextReport report;
    RaceResults(report, 1, Racers, false);
    report.ClosePage();
    for (auto _ : state) {
        benchmark::DoNotOptimize(PreviewTextFile(report.Lines));
        benchmark::DoNotOptimize(PreviewRtfFile(report.Lines));
    }
}
BENCHMARK(BM_ResultsFiles)->Unit(benchmark::kMillisecond);

} // namespace
