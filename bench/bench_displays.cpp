// Timings of the public display windows on a full race: 5000 racers, ten of them on course, the windows drawn on
// the offscreen platform.
//   refresh/<window>   one refresh of the window as its timers make it (the digital scoreboard: its 100 ms and
//                      500 ms ticks; the posting board: one page; the announcer: the four lists; the clock)
//   idle/hidden        CPU of the program over 10 s with every display window created and hidden
//   idle/scoreboard    the same with the digital scoreboard showing
// Build in Release: cmake -DCMAKE_BUILD_TYPE=Release, target gondrel_bench.

#include "displays/DSPostingBoard.h"
#include "displays/DSTOD.h"
#include "displays/DSTiming.h"
#include "displays/DualDSTiming.h"
#include "displays/SingleCourseAnnouncer.h"
#include "platform/Clock.h"
#include "race/Defaults.h"
#include "race/GeneralLib.h"
#include "race/RaceHeader.h"
#include "race/TimingLogData.h"
#include "timerinput/TimingScreen.h"
#include "timing/SingleCourseModel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <memory>
#include <sys/resource.h>

namespace {
constexpr int Racers = 5000;
constexpr qint32 TenAM = 36000000;

// The application is left to the end of the process: destroying it among the static destructors crashes.
void EnsureApp() {
    static QApplication* app = nullptr;
    if (app || QCoreApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "gondrel_bench";
    static char* argv[] = {name, nullptr};
    app = new QApplication(argc, argv);
}

class BenchModel : public SingleCourseModel {
protected:
    bool TimerSet() const override { return true; }
};

// The single course screen as the displays find it: showing, its model a child.
class BenchScreen : public QObject, public TimingScreen {
public:
    BenchScreen() {
        model = new BenchModel;
        model->setParent(this);
        TimingScreens::Register(this);
    }
    ~BenchScreen() override { TimingScreens::Unregister(this); }
    TimingScreenKind Kind() const override { return TimingScreenKind::SingleCourse; }
    bool IsShowing() const override { return true; }
    void ShowScreen() override {}
    BenchModel* model;
};

// Racers 11..5000 have a finished run; racers 1..10 are on course.
void FillRace(SingleCourseModel& model) {
    ClearRace(Race);
    ClearLog();
    InitDefaults(Defaults);
    RaceHeader = RaceHeaderType{};
    RaceHeader.RaceTypeRadio = 0;
    SetRandomSeed(2026);
    for (int i = 1; i <= Racers; ++i) {
        CompType& comp = Race.Comp[i];
        comp.Bib = QString::number(i);
        comp.FirstName = QStringLiteral("Anna");
        comp.LastName = QStringLiteral("Racer%1").arg(i);
        comp.Class = i % 2 ? QStringLiteral("J1") : QStringLiteral("J2");
        if (i > 10) {
            TimeType entry;
            entry.Status = StatusFinished;
            entry.Start = TenAM - 3600000 + i * 600;
            entry.SystemStart = entry.Start;
            entry.Finish = entry.Start + 55000 + RandomInt(40000);
            comp.Times.append(entry);
        }
    }
    Race.NumComps = Racers;
    model.Show();
    for (int i = 1; i <= 10; ++i) {
        model.PutOnStartLine(QString::number(i));
        model.StartReceived(0, TenAM + i * 10000, TenAM + i * 10000);
    }
    model.PollTick();
}

struct Fixture {
    Fixture() {
        EnsureApp();
        FillRace(*screen.model);
    }
    BenchScreen screen;
};

void BM_RefreshDigitalScoreboard(benchmark::State& state) {
    Fixture f;
    TDSTimingForm form;
    form.show();
    for (auto _ : state) {
        form.Timer1Timer();
        form.LeadersTimerTimer();
    }
    form.hide();
}
BENCHMARK(BM_RefreshDigitalScoreboard)->Unit(benchmark::kMicrosecond);

void BM_RefreshPostingBoard(benchmark::State& state) {
    Fixture f;
    TDSPostingBoardForm form;
    form.show();
    for (auto _ : state)
        form.LeadersTimerTimer();
    form.hide();
}
BENCHMARK(BM_RefreshPostingBoard)->Unit(benchmark::kMicrosecond);

void BM_RefreshAnnouncer(benchmark::State& state) {
    Fixture f;
    TSingleCourseAnnouncerForm form;
    form.show();
    for (auto _ : state)
        form.Timer1Timer();
    form.hide();
}
BENCHMARK(BM_RefreshAnnouncer)->Unit(benchmark::kMicrosecond);

void BM_RefreshDualScoreboard(benchmark::State& state) {
    Fixture f;
    TDualDSTimingForm form;
    form.show();
    for (auto _ : state) {
        form.Timer1Timer();
        form.LeadersTimerTimer();
    }
    form.hide();
}
BENCHMARK(BM_RefreshDualScoreboard)->Unit(benchmark::kMicrosecond);

void BM_RefreshTimeOfDay(benchmark::State& state) {
    Fixture f;
    TDSTODForm form;
    form.show();
    for (auto _ : state)
        form.Timer1Timer();
    form.hide();
}
BENCHMARK(BM_RefreshTimeOfDay)->Unit(benchmark::kMicrosecond);

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The event loop runs 10 s with the windows created; the CPU they take in percent of one core.
void Idle(benchmark::State& state, bool scoreboardShowing) {
    Fixture f;
    TDSTimingForm ds;
    TDualDSTimingForm dual;
    TDSPostingBoardForm posting;
    TSingleCourseAnnouncerForm announcer;
    TDSTODForm tod;
    if (scoreboardShowing)
        ds.show();
    for (auto _ : state) {
        QEventLoop loop;
        const double cpu0 = CpuSeconds();
        QElapsedTimer wall;
        wall.start();
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        state.counters["cpu %"] = 100.0 * (CpuSeconds() - cpu0) / (wall.elapsed() / 1000.0);
    }
    ds.hide();
}
void BM_IdleHidden(benchmark::State& state) {
    Idle(state, false);
}
void BM_IdleScoreboardShowing(benchmark::State& state) {
    Idle(state, true);
}
BENCHMARK(BM_IdleHidden)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleScoreboardShowing)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace
