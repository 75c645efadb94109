// Timings of the text reports on a full race: 5000 racers with 2 runs each, laid out into pages.
//   results            the two-run race results (type 1), every line with its three places, into pages
//   results by class   the same grouped by class (the list sorted by class first)
//   unlimited          one line per run (type 4)
//   ... dual           the same in a dual course race (places by course)
//   start list         the start list with class and team, widths measured over the whole list
//   text, rich text    the saved ".txt" and ".doc" files of the results
// Build in Release: cmake -DCMAKE_BUILD_TYPE=Release, target gondrel_bench.

#include "platform/Clock.h"
#include "race/GeneralLib.h"
#include "race/RaceHeader.h"
#include "race/Sort.h"
#include "reports/PrintPreview.h"
#include "reports/RaceResults.h"
#include "reports/StartList.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int Racers = 5000;

void FillRace() {
    ClearRace(Race);
    RaceHeader = RaceHeaderType{};
    RaceHeader.RaceTypeRadio = 0;
    RaceHeader.SingleCourseOptionsRadio = 1; // combined of 2 runs
    RaceHeader.HeaderLine1 = QStringLiteral("Spring Cup Slalom");
    SetRandomSeed(2026);
    const QStringList classes{"J1", "J2", "J3", "Masters", "Open"};
    for (int i = 1; i <= Racers; ++i) {
        CompType& comp = Race.Comp[i];
        comp.Bib = QString::number(i);
        comp.FirstName = QStringLiteral("First%1").arg(i);
        comp.LastName = QStringLiteral("Racer%1").arg(i);
        comp.Class = classes[i % classes.size()];
        comp.Team = QStringLiteral("T%1").arg(i % 40);
        for (int run = 1; run <= 2; ++run) {
            TimeType entry;
            const int roll = RandomInt(100);
            entry.Status = roll < 3 ? StatusDNS : roll < 8 ? StatusDNF : StatusFinished;
            entry.Start = 36000000 + i * 30000;
            entry.Finish = entry.Start + 55000 + RandomInt(40000);
            comp.Times.append(entry);
        }
    }
    Race.NumComps = Racers;
    PrintIncludeRadio = 2;
}

void BM_RaceResultsPages(benchmark::State& state) {
    FillRace();
    int pages = 0;
    for (auto _ : state) {
        TextReport report;
        RaceResults(report, 1, Racers, false);
        report.ClosePage();
        pages = PreviewPageCount(report.Lines);
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_RaceResultsPages)->Unit(benchmark::kMillisecond);

// A dual course race: runs 1 and 2 on the two courses, places by the best run on each course.
void BM_RaceResultsDualPages(benchmark::State& state) {
    FillRace();
    RaceHeader.RaceTypeRadio = 1;
    for (int i = 1; i <= Racers; ++i)
        Race.Comp[i].Times[1].Course = 1;
    int pages = 0;
    for (auto _ : state) {
        TextReport report;
        RaceResults(report, 1, Racers, false);
        report.ClosePage();
        pages = PreviewPageCount(report.Lines);
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_RaceResultsDualPages)->Unit(benchmark::kMillisecond);

void BM_RaceResultsByClassPages(benchmark::State& state) {
    FillRace();
    SortByClass(1, Racers, true);
    int pages = 0;
    for (auto _ : state) {
        TextReport report;
        RaceResults(report, 1, Racers, true);
        report.ClosePage();
        pages = PreviewPageCount(report.Lines);
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_RaceResultsByClassPages)->Unit(benchmark::kMillisecond);

void BM_RaceResultsUnlimitedPages(benchmark::State& state) {
    FillRace();
    int pages = 0;
    for (auto _ : state) {
        TextReport report;
        RaceResultsUnlimited(report, 1, Racers, false);
        report.ClosePage();
        pages = PreviewPageCount(report.Lines);
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_RaceResultsUnlimitedPages)->Unit(benchmark::kMillisecond);

void BM_RaceResultsUnlimitedDualPages(benchmark::State& state) {
    FillRace();
    RaceHeader.RaceTypeRadio = 1;
    for (int i = 1; i <= Racers; ++i)
        Race.Comp[i].Times[1].Course = 1;
    int pages = 0;
    for (auto _ : state) {
        TextReport report;
        RaceResultsUnlimited(report, 1, Racers, false);
        report.ClosePage();
        pages = PreviewPageCount(report.Lines);
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_RaceResultsUnlimitedDualPages)->Unit(benchmark::kMillisecond);

void BM_StartListPages(benchmark::State& state) {
    FillRace();
    int pages = 0;
    for (auto _ : state) {
        StartListOptionsType options;
        options.Items = StartListItems(); // Order, Bib, Name; Class and Team present
        for (StartListItem& item : options.Items)
            item.Checked = true;
        ComputeStartListWidths(options, 1, Racers);
        TextReport report;
        StartList(report, options, 1, Racers);
        report.ClosePage();
        pages = PreviewPageCount(report.Lines);
    }
    state.counters["pages"] = pages;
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
