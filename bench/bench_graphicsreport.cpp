// The graphics race results of a full race: 5000 racers with 2 runs each, their rows filled, laid out on A4 pages
// and written as PDF. The counters give the pages and the memory the program holds beyond what it held before the
// first report (resident set, MB).
// Build in Release: cmake -DCMAKE_BUILD_TYPE=Release, target gondrel_bench.

#include "BenchRace.h"
#include "race/GeneralLib.h"
#include "race/RaceHeader.h"
#include "reports/GraphicsReport.h"
#include "reports/RaceResults.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The resident set of the program now, in MB (0 where /proc is not there).
double ResidentMB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// The highest resident set of the program so far, in MB.
double PeakMB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

void BM_GraphicsRaceResultsPdf(benchmark::State& state) {
    FillBenchRace();
    RaceHeader.HeaderLine1 = QStringLiteral("Spring Cup Slalom");
    for (int i = 1; i <= BenchRacers; ++i) {
        Race.Comp[i].FirstName = QStringLiteral("First%1").arg(i);
        Race.Comp[i].Team = QStringLiteral("T%1").arg(i % 40);
    }
    PrintIncludeRadio = 2;
    QTemporaryDir dir;
    const QString pdf = QDir(dir.path()).filePath(QStringLiteral("results.pdf"));
    const double atRest = ResidentMB();
    int pages = 0;
    qint64 bytes = 0;
    for (auto _ : state) {
        GraphicsOutput = true;
        TextReport report;
        ClearReportData();
        RaceResults(report, 1, BenchRacers, false);
        GraphicsOutput = false;
        GraphicsReportLayout layout(GraphicsReportOptions{});
        if (!layout.WritePdf(pdf))
            state.SkipWithError("the PDF could not be written");
        pages = layout.PageCount();
        bytes = QFile(pdf).size();
    }
    state.counters["pages"] = pages;
    state.counters["pdf_kB"] = double(bytes) / 1024.0;
    state.counters["extra_MB"] = PeakMB() - atRest;
}
BENCHMARK(BM_GraphicsRaceResultsPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
