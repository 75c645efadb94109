// Timings of the competitor grid's refresh on a full race (5000 racers with 2 runs each), on Qt's offscreen
// platform with the grid shown at 900 x 600:
//   fill         a new grid filled from the race: ticks until a tick writes nothing (counter "ticks"; at one
//                tick per 30 ms the list is current after ticks x 30 ms)
//   sort         the same after a heading sort of the filled grid (every row's texts change)
//   unchanged    one tick over a race that did not change since the last pass
//   check        one tick that also compares every racer with its row (the half-second check for changes
//                made without a change mark)
// Build in Release: cmake -DCMAKE_BUILD_TYPE=Release, target gondrel_bench.

#include "mainwindow/CompetitorGrid.h"
#include "platform/Clock.h"
#include "race/GeneralLib.h"
#include "race/RaceHeader.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int Racers = 5000;

// The program's main() makes the application object (bench_main.cpp).
void EnsureApplication() {
    Q_ASSERT(qobject_cast<QApplication*>(QCoreApplication::instance()));
}

void FillRace() {
    ClearRace(Race);
    RaceHeader = RaceHeaderType{};
    RaceHeader.RaceTypeRadio = 0;
    RaceHeader.SingleCourseOptionsRadio = 1;
    SetRandomSeed(2026);
    for (int i = 1; i <= Racers; ++i) {
        CompType& comp = Race.Comp[i];
        comp.Bib = QString::number(i);
        comp.FirstName = QStringLiteral("First%1").arg(i);
        comp.LastName = QStringLiteral("Racer%1").arg(RandomInt(Racers));
        comp.Class = QStringLiteral("J%1").arg(i % 5);
        for (int run = 1; run <= 2; ++run) {
            TimeType entry;
            entry.Status = RandomInt(100) < 5 ? StatusDNF : StatusFinished;
            entry.Start = 36000000 + i * 30000;
            entry.Finish = entry.Start + 55000 + RandomInt(40000);
            comp.Times.append(entry);
        }
        MarkCompetitorChanged(comp);
    }
    Race.NumComps = Racers;
}

std::unique_ptr<TCompetitorGrid> NewGrid() {
    auto grid = std::make_unique<TCompetitorGrid>();
    grid->resize(900, 600);
    grid->show();
    QCoreApplication::processEvents();
    return grid;
}

int Settle(TCompetitorGrid& grid) {
    int ticks = 0;
    for (;;) {
        const qint64 before = grid.RowsRefreshed;
        grid.Timer2Timer();
        if (grid.RowsRefreshed == before)
            return ticks;
        ++ticks;
    }
}

void BM_GridFill(benchmark::State& state) {
    EnsureApplication();
    FillRace();
    int ticks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto grid = NewGrid();
        state.ResumeTiming();
        ticks = Settle(*grid);
        state.PauseTiming();
        grid.reset();
        state.ResumeTiming();
    }
    state.counters["ticks"] = ticks;
}
BENCHMARK(BM_GridFill)->Unit(benchmark::kMillisecond);

void BM_GridAfterSort(benchmark::State& state) {
    EnsureApplication();
    FillRace();
    auto grid = NewGrid();
    Settle(*grid);
    int ticks = 0;
    for (auto _ : state) {
        grid->CompGridClickCell(4, 0); // "Name": ascending, then descending on the next click
        ticks = Settle(*grid);
    }
    state.counters["ticks"] = ticks;
}
BENCHMARK(BM_GridAfterSort)->Unit(benchmark::kMillisecond);

void BM_GridUnchangedTick(benchmark::State& state) {
    EnsureApplication();
    FillRace();
    auto grid = NewGrid();
    Settle(*grid);
    for (auto _ : state)
        grid->Timer2Timer();
}
BENCHMARK(BM_GridUnchangedTick)->Unit(benchmark::kMicrosecond);

void BM_GridContentCheckTick(benchmark::State& state) {
    EnsureApplication();
    FillRace();
    auto grid = NewGrid();
    Settle(*grid);
    qint64 ms = 0;
    SetMonotonicMSForTest([&ms] { return ms += 1000; });
    for (auto _ : state)
        grid->Timer2Timer();
    SetMonotonicMSForTest(nullptr);
}
BENCHMARK(BM_GridContentCheckTick)->Unit(benchmark::kMicrosecond);

} // namespace
