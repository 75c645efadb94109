// Timings of the custom report language on a full race: 5000 racers with 2 runs each.
//   custom report    a report of 12 definition lines (3 top-of-page, 2 class header, 3 result header,
//                    4 competitor lines), grouped by class, laid out into pages
//   per line again   the same lines evaluated for every competitor from their text (no line read once, no
//                    shared places), for comparison
//   scoreboard text  one custom scoreboard template expanded for one competitor with its control codes
// Build in Release: cmake -DCMAKE_BUILD_TYPE=Release, target gondrel_bench.

#include "BenchRace.h"
#include "displays/CustomScoreboard.h"
#include "platform/Clock.h"
#include "race/CustomReportDef.h"
#include "race/CustomReportLanguage.h"
#include "race/GeneralLib.h"
#include "race/RaceHeader.h"
#include "race/Sort.h"
#include "reports/CustomReportOutput.h"
#include "reports/PrintPreview.h"

#include <benchmark/benchmark.h>

namespace {

void FillRace() {
    FillBenchRace();
    RaceHeader.HeaderLine1 = QStringLiteral("Spring Cup Slalom");
    for (int i = 1; i <= BenchRacers; ++i) {
        CompType& comp = Race.Comp[i];
        comp.FirstName = QStringLiteral("First%1").arg(i);
        comp.Team = QStringLiteral("T%1").arg(i % 40);
        comp.Custom[1] = QString::number(i % 7);
    }
    SortByClass(1, BenchRacers, true);
}

CustomReportType TwelveLines() {
    CustomReportType def;
    InitCustomReportDef(def);
    def.ToP.TopOfFirst = 1;
    def.ToP.Lines.NumLines = 3;
    def.ToP.Lines.Line[1] = "['',L,10]+[Header1+ '  ' + RaceDate,C,60]+['Page '+PageNumber,R,10]";
    def.ToP.Lines.Line[2] = "[RaceType,C,80]";
    def.ToP.Lines.Line[3] = "";
    def.NClass.InsertClassTeam = 1;
    def.NClass.Lines.NumLines = 2;
    def.NClass.Lines.Line[1] = "";
    def.NClass.Lines.Line[2] = "'Class : '+Class";
    def.Header.NumLines = 3;
    def.Header.Line[1] = "'Pl  Bib  Class Team    Name                 Run 1         Run 2      Combined'";
    def.Header.Line[2] = "'" + QString(80, u'_') + "'";
    def.Header.Line[3] = "";
    def.Comp.NumLines = 4;
    def.Comp.Line[1] =
        "[RankTotal,L,4]+[Bib,L,5]+[Class,L,6]+[Team,L,6]+[FullName,L,20]+[Result1,R,7]+' '+[(Rank1),L,5]+"
        "[Result2,R,7]+' '+[(Rank2),L,5]+[ResultTotal,R,9]+' '+[(RankTotal),L,5]";
    def.Comp.Line[2] = "['',L,10]+'In class: '+[Rank1Class,R,4]+[Rank2Class,R,4]+[RankFinalClass,R,4]+'  Behind: '+"
                       "[TimeBackFinalClass,R,11]";
    def.Comp.Line[3] = "['',L,10]+'Overall: '+[RankFinalOverall,R,5]+' '+RankFinalText+'  Points: '+[RankFinal++"
                       "Custom1,R,6]";
    def.Comp.Line[4] = "['',L,10]+[Result1Seconds,R,6]+[Result2Seconds,R,6]+[TimeBackFinalOverallSeconds,R,9]";
    def.OtherLinesPerPage = 60;
    return def;
}

void BM_CustomReport(benchmark::State& state) {
    FillRace();
    const CustomReportType def = TwelveLines();
    CustomReportClassChoice all;
    all.PrintClass = [](const QString&) { return true; };
    const QDateTime now(QDate(2026, 2, 14), QTime(15, 30));
    int pages = 0;
    for (auto _ : state) {
        const CustomReportResult r = RenderCustomReport(def, 1, BenchRacers, all, now);
        pages = PreviewPageCount(r.Lines);
        benchmark::DoNotOptimize(r.Lines.size());
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_CustomReport)->Unit(benchmark::kMillisecond);

// The competitor lines evaluated from their text for every competitor, as a report would without reading
// each line once and sharing the places.
void BM_CustomReportLinesFromText(benchmark::State& state) {
    FillRace();
    const CustomReportType def = TwelveLines();
    for (auto _ : state) {
        int chars = 0;
        for (int i = 1; i <= BenchRacers; ++i)
            for (int j = 1; j <= def.Comp.NumLines; ++j)
                chars += ExpandReportFields(def.Comp.Line[j], QString(), QString(), QString(), i).size();
        benchmark::DoNotOptimize(chars);
    }
}
BENCHMARK(BM_CustomReportLinesFromText)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CustomScoreboardTemplate(benchmark::State& state) {
    FillRace();
    CustomSBTimeValue = 83400;
    const QString templ = "'#2.'+[Bib,R,4]+' '+[FullName,L,20]+[Class,L,5]+[Time,R,11]+'$0D.'";
    for (auto _ : state) {
        const std::optional<QString> text =
            ExpandControlCodes(StripSingleQuotes(ExpandReportFields(templ, QString(), QString(), QString(), 77)));
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_CustomScoreboardTemplate)->Unit(benchmark::kMicrosecond);

} // namespace
