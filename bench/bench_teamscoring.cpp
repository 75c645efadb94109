// Timings of team scoring over a full race: 5000 racers in 200 teams, two runs each.
//   method/<index>   one whole computation under that method (the recompute of a changed race)
//   tick unchanged   the team timer's tick over a race that did not change since the last computation
// REDOZU runs with classes of 50 racers (its table stops at 50 starters); the other methods with the five
// classes of the benchmark race. Build in Release: cmake -DCMAKE_BUILD_TYPE=Release, target gondrel_bench.

#include "BenchRace.h"
#include "race/GeneralLib.h"
#include "race/RaceHeader.h"
#include "reports/TeamScoring.h"

#include <benchmark/benchmark.h>

namespace {

void FillTeamRace(int method) {
    FillBenchRace();
    for (int i = 1; i <= BenchRacers; ++i) {
        CompType& comp = Race.Comp[i];
        comp.Team = QStringLiteral("Team%1").arg(i % 200);
        comp.Gender = i % 2 ? QStringLiteral("F") : QStringLiteral("M");
        if (method == TeamREDOZU)
            comp.Class = QStringLiteral("C%1").arg(i % 100);
        else if (method == TeamUSCSA)
            comp.Class = i % 3 ? QStringLiteral("A") : QStringLiteral("B");
    }
    RaceHeader.TeamScoringCheckBox = true;
    RaceHeader.TeamScoringMethodCombo = TeamScoringMethodItems().at(method);
    RaceHeader.RankByClassRadio =
        method == TeamMichigan || method == TeamMinnesota || method == TeamNewYorkSec2 ? RankWithinClass : RankOverall;
    RaceHeader.TeamScoreTotalAverageCombo = QStringLiteral("Total Time");
    RaceHeader.TeamScoreNumCompsCombo = QStringLiteral("4");
    ResetTeamScoring();
}

void BM_TeamRecompute(benchmark::State& state) {
    const int method = int(state.range(0));
    FillTeamRace(method);
    for (auto _ : state)
        TeamTimerTimer();
    state.SetLabel(TeamScoringMethodItems().at(method).toStdString());
}
BENCHMARK(BM_TeamRecompute)->DenseRange(0, 11)->Unit(benchmark::kMillisecond);

void BM_TeamPointsRecompute(benchmark::State& state) {
    FillTeamRace(TeamUserDefined);
    RaceHeader.TeamScoreTotalAverageCombo = QStringLiteral("Total Points  (see below)");
    for (auto _ : state)
        TeamTimerTimer();
}
BENCHMARK(BM_TeamPointsRecompute)->Unit(benchmark::kMillisecond);

void BM_TeamTickUnchanged(benchmark::State& state) {
    FillTeamRace(TeamMichigan);
    TeamScoresTick();
    for (auto _ : state)
        benchmark::DoNotOptimize(TeamScoresTick());
}
BENCHMARK(BM_TeamTickUnchanged)->Unit(benchmark::kMicrosecond);

} // namespace
