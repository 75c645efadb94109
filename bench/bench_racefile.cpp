// Saving and loading a large race file: 5000 competitors with 4 runs each, 10 intermediates on half of them,
// and a 2000-line timing log.
//   SaveRaceFile        the whole save (bytes built, safe save, settings file)
//   RaceFileBytes       building the bytes alone
//   SaveVsRawWrite      side by side in each iteration: the whole save, and the same bytes written raw with the
//                       same flush and rename; the counters give both times and their ratio
//   LoadRaceFile        the whole load of that file into an empty race
//   LoadVsRawRead       side by side in each iteration: the whole load, and a raw read of the same file into
//                       memory; the counters give both times and their ratio (threads:0 reads the competitors on
//                       one thread, threads:1 on several as a file of this size is read), for a race of 5,000
//                       racers and one of 1,000

#include "platform/CodePage.h"
#include "race/Defaults.h"
#include "race/GeneralLib.h"
#include "race/RaceHeader.h"
#include "race/SetDataPath.h"
#include "race/TimingLogData.h"
#include "race/XMLFiles.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <limits>
#include <unistd.h>

namespace {

void BuildLargeRace(const QString& folder, int racers = MaxRacers) {
    DataFolder = folder;
    DefaultFolder = folder;
    InitDefaults(Defaults);
    ClearRace(Race);
    RaceHeader.FileNameLabel = folder + "/Large.xml";
    RaceHeader.HeaderLine1 = "Benchmark race";
    for (int i = 1; i <= racers; ++i) {
        CompType& c = Race.Comp[i];
        c.Bib = QString::number(i);
        c.LastName = QStringLiteral("Last%1").arg(i);
        c.FirstName = QStringLiteral("First%1").arg(i);
        c.Class = QStringLiteral("C%1").arg(i % 12);
        c.Team = QStringLiteral("Team %1").arg(i % 40);
        c.Gender = i % 2 ? "M" : "F";
        c.BVID = "AbCde";
        for (int r = 0; r < 4; ++r) {
            TimeType t;
            t.Course = r % 2;
            t.Status = StatusFinished;
            t.Start = 36000000 + i * 1000 + r * 600000;
            t.Finish = t.Start + 60000 + i;
            t.SystemStart = t.Start + 1;
            if (i % 2 == 0)
                for (int n = 1; n <= 10; ++n)
                    t.Int[n] = t.Start + n * 5000;
            c.Times.append(t);
        }
    }
    Race.NumComps = racers;
    ClearLog();
    for (int i = 1; i <= 2000; ++i)
        AddToLog(QStringLiteral("10:%1:00.00  Bib %2  Finish  1:02.34").arg(i % 60, 2, 10, QChar('0')).arg(i), false);
}

void BM_SaveRaceFile(benchmark::State& state) {
    QTemporaryDir dir;
    BuildLargeRace(dir.path());
    for (auto _ : state)
        benchmark::DoNotOptimize(SaveRaceFile(dir.path()));
    // The quick byte writer must give exactly the race file's lines in Windows-1252 with CR LF.
    QFile file(dir.path() + "/Large.xml");
    if (!file.open(QIODevice::ReadOnly) || file.readAll() != Cp1252Lines(RaceFileLines()))
        state.SkipWithError("the saved file is not the race file's lines");
    state.counters["bytes"] = double(file.size());
}
BENCHMARK(BM_SaveRaceFile)->Unit(benchmark::kMillisecond);

void BM_RaceFileBytes(benchmark::State& state) {
    QTemporaryDir dir;
    BuildLargeRace(dir.path());
    for (auto _ : state)
        benchmark::DoNotOptimize(RaceFileBytes());
}
BENCHMARK(BM_RaceFileBytes)->Unit(benchmark::kMillisecond);

// The bytes to a temporary file beside the target, flushed to disk, renamed over the target and the folder
// flushed: what the safe save does with bytes it is handed.
bool RawWrite(const QByteArray& bytes, const QString& target) {
    const QByteArray temp = QFile::encodeName(target + ".raw");
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n <= 0) {
            ::close(fd);
            return false;
        }
        p += n;
        left -= n;
    }
    const bool ok =
        ::fsync(fd) == 0 && ::close(fd) == 0 && ::rename(temp.constData(), QFile::encodeName(target).constData()) == 0;
    const int dfd = ::open(QFile::encodeName(QFileInfo(target).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return ok;
}

void BM_SaveVsRawWrite(benchmark::State& state) {
    QTemporaryDir dir;
    BuildLargeRace(dir.path());
    const QByteArray bytes = RaceFileBytes();
    const QString rawTarget = dir.path() + "/Raw.xml";
    qint64 saveNs = 0, rawNs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        benchmark::DoNotOptimize(SaveRaceFile(dir.path()));
        saveNs += clock.nsecsElapsed();
        clock.restart();
        benchmark::DoNotOptimize(RawWrite(bytes, rawTarget));
        rawNs += clock.nsecsElapsed();
    }
    const double n = double(state.iterations());
    state.counters["save_ms"] = double(saveNs) / n / 1e6;
    state.counters["raw_ms"] = double(rawNs) / n / 1e6;
    state.counters["ratio"] = rawNs > 0 ? double(saveNs) / double(rawNs) : 0;
}
BENCHMARK(BM_SaveVsRawWrite)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_LoadRaceFile(benchmark::State& state) {
    QTemporaryDir dir;
    BuildLargeRace(dir.path());
    SaveRaceFile(dir.path());
    const QString name = dir.path() + "/Large.xml";
    for (auto _ : state) {
        state.PauseTiming();
        ClearRace(Race);
        state.ResumeTiming();
        benchmark::DoNotOptimize(LoadRaceFile(name));
    }
    if (Race.NumComps != MaxRacers || TimingLogCount != 2000)
        state.SkipWithError("the race did not load whole");
}
BENCHMARK(BM_LoadRaceFile)->Unit(benchmark::kMillisecond);

void BM_LoadVsRawRead(benchmark::State& state) {
    // Argument 0: the competitors read on one thread, as a file below the threads' size is read.
    const qsizetype threadsFrom = RaceFileThreadsFromBytes;
    if (state.range(0) == 0)
        RaceFileThreadsFromBytes = std::numeric_limits<qsizetype>::max();
    const int racers = int(state.range(1));
    QTemporaryDir dir;
    BuildLargeRace(dir.path(), racers);
    SaveRaceFile(dir.path());
    const QString name = dir.path() + "/Large.xml";
    qint64 loadNs = 0, readNs = 0;
    for (auto _ : state) {
        ClearRace(Race);
        QElapsedTimer clock;
        clock.start();
        benchmark::DoNotOptimize(LoadRaceFile(name));
        loadNs += clock.nsecsElapsed();
        clock.restart();
        QFile file(name);
        if (file.open(QIODevice::ReadOnly))
            benchmark::DoNotOptimize(file.readAll());
        readNs += clock.nsecsElapsed();
    }
    RaceFileThreadsFromBytes = threadsFrom;
    if (Race.NumComps != racers || TimingLogCount != 2000)
        state.SkipWithError("the race did not load whole");
    const double n = double(state.iterations());
    state.counters["load_ms"] = double(loadNs) / n / 1e6;
    state.counters["read_ms"] = double(readNs) / n / 1e6;
    state.counters["ratio"] = readNs > 0 ? double(loadNs) / double(readNs) : 0;
    state.counters["bytes"] = double(QFileInfo(name).size());
}
BENCHMARK(BM_LoadVsRawRead)
    ->ArgNames({"threads", "racers"})
    ->ArgsProduct({{1, 0}, {MaxRacers, 1000}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3);

} // namespace
