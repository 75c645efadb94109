// The one entry point of the benchmark program; each bench_*.cpp registers its own benchmarks.
// The application object lives in main(), made before the first benchmark and destroyed after the last, while
// every window, timer and printer of the run still has it: one left to static destruction outlived the objects it
// tears down and crashed the program at its end, after the figures had printed.

#include <QApplication>
#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int appArgc = 1;
    char* appArgv[] = {argv[0], nullptr};
    {
        QApplication app(appArgc, appArgv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    return 0;
}
