// Timings of the timer line parsers.
//   TimerLineParser/<family>  bytes per second through one model of each rule family: a stream of 1000 lines of
//                             that model (from the simulated timer) fed byte by byte
//   TimerPtyLatency           the time from the last byte of a line written to the timer's end of a pty to the
//                             impulse out of the parser on the program's end: median and 99th percentile
//                             over 1000 TIMY lines (for scale: a 27-byte line takes 28 ms on the wire at 9600 baud)
//   TimerPortLatency          the same over the whole receive road: the pty listed as the timer's port, the serial
//                             port's receive event on the event loop, the parser, the recorder and the impulse in
//                             the queue of a showing single course screen
// Build in Release: cmake -DCMAKE_BUILD_TYPE=Release, target gondrel_bench.

#include "platform/PortCatalog.h"
#include "race/Defaults.h"
#include "support/DialogScript.h"
#include "support/PtyPair.h"
#include "support/StandInScreen.h"
#include "support/TimerPortEnv.h"
#include "support/TimerSimulator.h"
#include "timerinput/Recorder.h"
#include "timerinput/TimeQueue.h"
#include "timerinput/TimerConnection.h"
#include "timerinput/TimerModels.h"
#include "timerinput/TimerParsers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace {

struct FamilyCase {
    const char* name;
    int model;
    bool netTimes;
};

const FamilyCase Families[] = {
    {"AlgeS4", 6, false},     {"AlgeS3", 9, false},      {"AlgeComet", 8, false}, {"TdC8000Plus", 5, false},
    {"Timy", 15, false},      {"TdC4000", 12, true},     {"TagCP520", 1, false},  {"SkiPro3000", 14, false},
    {"Tag650", 20, false},    {"TagNetTimes", 22, true}, {"CP540", 24, false},    {"CP540NetTimes", 25, true},
    {"RaceTime2", 10, false}, {"RTPro", 18, false},      {"Other", 13, false},
};

QByteArray Stream(const FamilyCase& family, int lines) {
    const TimerSimulator timer(TimerSimulator::Serial, family.model);
    QByteArray bytes;
    for (int i = 0; i < lines; ++i) {
        const qint32 ms = 36000000 + i * 1237;
        bytes += family.netTimes ? timer.NetTimeLine(1 + i % 500, 60000 + i * 10) : timer.Line(1 + i % 2, ms, "7");
    }
    return bytes;
}

void BM_Parser(benchmark::State& state, FamilyCase family) {
    const QByteArray bytes = Stream(family, 1000);
    qint64 impulses = 0;
    for (auto _ : state) {
        TimerLineParser parser(family.model);
        for (const char c : bytes)
            if (parser.ProcessTimerChar(quint8(c)))
                ++impulses;
        benchmark::DoNotOptimize(impulses);
    }
    if (impulses != qint64(state.iterations()) * 1000)
        state.SkipWithError("not every line gave its impulse");
    state.SetBytesProcessed(qint64(state.iterations()) * bytes.size());
}

const bool registered = [] {
    for (const FamilyCase& family : Families)
        benchmark::RegisterBenchmark((std::string("TimerLineParser/") + family.name).c_str(), BM_Parser, family);
    return true;
}();

void SetCounters(benchmark::State& state, std::vector<double>& micros) {
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    state.counters["max_us"] = micros.back();
}

void BM_PtyLatency(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    PtyPair pty;
    if (!pty.Valid()) {
        state.SkipWithError("no pty");
        return;
    }
    const TimerSimulator timy(TimerSimulator::Serial, 15);
    std::vector<double> micros;
    for (auto _ : state) {
        micros.clear();
        TimerLineParser parser(15);
        for (int i = 0; i < 1000; ++i) {
            const QByteArray line = timy.Line(1 + i % 8, 36000000 + i * 1237, "7");
            // The TIMY's line is complete at its third decimal: that is the last byte the impulse waits for.
            const qsizetype last = line.indexOf('.') + 4;
            TimerSimulator::WriteAll(pty.MasterFd(), line.left(last));
            const auto written = Clock::now();
            bool got = false;
            while (!got) {
                pollfd p{pty.SlaveFd(), POLLIN, 0};
                if (::poll(&p, 1, 1000) <= 0) {
                    state.SkipWithError("no bytes on the pty");
                    return;
                }
                char buffer[256];
                const ssize_t n = ::read(pty.SlaveFd(), buffer, sizeof buffer);
                for (ssize_t k = 0; k < n && !got; ++k)
                    got = parser.ProcessTimerChar(quint8(buffer[k])).has_value();
            }
            micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - written).count());
            // The rest of the line (its fourth decimal and end) goes into the next buffer.
            TimerSimulator::WriteAll(pty.MasterFd(), line.mid(last));
        }
    }
    SetCounters(state, micros);
}
BENCHMARK(BM_PtyLatency)->Name("TimerPtyLatency")->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PortLatency(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    // The application object is made by the program's main() (bench_main.cpp).
    TimerPortEnv env;
    DialogScript script;
    PtyPair pty;
    if (!ConnectTimerOnPty(pty, env.Data(), TimerModel::TIMY)) {
        state.SkipWithError("the timer port on the pty did not open");
        return;
    }
    StandInScreen screen(TimingScreenKind::SingleCourse);
    TimingScreens::Register(&screen);
    TimeQueueClear();

    const TimerSimulator timy(TimerSimulator::Serial, TimerModel::TIMY);
    std::vector<double> micros;
    for (auto _ : state) {
        micros.clear();
        for (int i = 0; i < 1000; ++i) {
            // Three seconds apart: outside the lockout of the start and finish inputs.
            const QByteArray line = timy.Line(1 + i % 2, 36000000 + i * 3000);
            const qsizetype last = line.indexOf('.') + 4;
            TimerSimulator::WriteAll(pty.MasterFd(), line.left(last));
            const auto written = Clock::now();
            QElapsedTimer waited;
            waited.start();
            while (!TimeQueueNotEmpty() && waited.elapsed() < 2000)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            if (!TimeQueueNotEmpty()) {
                state.SkipWithError("no impulse in the queue");
                break;
            }
            micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - written).count());
            qint32 input = 0, ms = 0, pcMs = 0;
            QString bib;
            qint64 micro = 0;
            TimeQueueGet(input, ms, pcMs, bib, micro);
            TimerSimulator::WriteAll(pty.MasterFd(), line.mid(last));
        }
    }
    TimingScreens::Unregister(&screen);
    if (micros.size() == 1000)
        SetCounters(state, micros);
}
BENCHMARK(BM_PortLatency)->Name("TimerPortLatency")->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

// Line noise on the timer's port: 1 MB of one byte (NUL, "x") or of random bytes, then a valid line; the time
// until its impulse is queued. A NUL flood must cost no more than a flood of any other byte.
void BM_PortFlood(benchmark::State& state) {
    TimerPortEnv env;
    DialogScript script;
    PtyPair pty;
    if (!ConnectTimerOnPty(pty, env.Data(), TimerModel::TIMY)) {
        state.SkipWithError("the timer port on the pty did not open");
        return;
    }
    StandInScreen screen(TimingScreenKind::SingleCourse);
    TimingScreens::Register(&screen);
    const TimerSimulator timy(TimerSimulator::Serial, TimerModel::TIMY);
    QByteArray noise(1024 * 1024, char(state.range(0)));
    if (state.range(0) < 0) {
        QRandomGenerator random(20);
        for (char& c : noise)
            c = char(random.bounded(256));
    }
    int i = 0;
    for (auto _ : state) {
        TimeQueueClear();
        const QByteArray bytes = noise + "\r" + timy.Line(1 + i % 2, 36000000 + i * 3000);
        ++i;
        std::thread writer([&] { TimerSimulator::WriteAll(pty.MasterFd(), bytes); });
        QElapsedTimer waited;
        waited.start();
        while (!TimeQueueNotEmpty() && waited.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        writer.join();
        if (!TimeQueueNotEmpty()) {
            state.SkipWithError("the valid line after the noise gave no impulse");
            break;
        }
    }
    TimingScreens::Unregister(&screen);
    state.SetBytesProcessed(qint64(state.iterations()) * noise.size());
}
BENCHMARK(BM_PortFlood)
    ->Name("TimerPortFlood")
    ->Arg(0)
    ->Arg(1)
    ->Arg('x')
    ->Arg(-1)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
