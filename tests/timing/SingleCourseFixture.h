#pragma once
// A single course model for tests: impulses go through the recorder and the real queue with a set clock, the
// test-grid actions and every output call are recorded.

#include "platform/Clock.h"
#include "race/Defaults.h"
#include "timerinput/Recorder.h"
#include "timerinput/TimerSettings.h"
#include "timerinput/TimingScreen.h"
#include "timing/SingleCourseModel.h"
#include "timing/TimingOutputs.h"

#include <QRegularExpression>
#include <QStringList>

class RecordingModel : public SingleCourseModel {
public:
    QStringList actions; // "seq text"
    bool timerSet = true;

protected:
    void SetTimeAction(qint32 seq, const QString& text) override {
        actions << QString::number(seq) + u' ' + text;
        SingleCourseModel::SetTimeAction(seq, text);
    }
    bool TimerSet() const override { return timerSet; }
};

class RecordingOutputs : public TimingOutputs::ScoreboardOutput,
                         public TimingOutputs::DigitalScoreboardOutput,
                         public TimingOutputs::DakOutput,
                         public TimingOutputs::TimerPrinterOutput {
public:
    QStringList calls;
    int boards = 1;
    bool only2nd = false;
    bool dsShowing = false;
    bool printing = false;

    void ResultToScoreboard(int board, const QString& bib, int place, qint32 timeMs, int, bool) override {
        calls << QStringLiteral("Result %1 %2 %3 %4").arg(board).arg(bib).arg(place).arg(timeMs);
    }
    void ScoreboardCountFrom(int board, const QString& bib, qint32 start) override {
        calls << QStringLiteral("Count %1 %2 %3").arg(board).arg(bib).arg(start);
    }
    void ClearScoreboardCount(int board) override { calls << QStringLiteral("Clear %1").arg(board); }
    int NumberOfBoards() const override { return boards; }
    bool SBOnly2ndRun() const override { return only2nd; }
    bool DSTimingShowing() const override { return dsShowing; }
    void DSAddToQueue(const QString& bib) override { calls << QStringLiteral("DSAdd ") + bib; }
    void DakClearSeries() override { calls << QStringLiteral("DakClear"); }
    void DakAddToSeries(const QString& page) override { calls << QStringLiteral("DakPage ") + page; }
    void DakStartSeries(int kind) override { calls << QStringLiteral("DakStart %1").arg(kind); }
    bool IsAPrintingTimer() const override { return printing; }
    void SendToPrinter(const QString& text) override { calls << QStringLiteral("Print ") + text; }
    QStringList Only(const QString& prefix) const { return calls.filter(QRegularExpression(u'^' + prefix)); }
    // Takes the calls of the scoreboards, the digital scoreboards, the Daktronics board and the timer printer
    // (TimingOutputs::ResetTimingOutputs gives them back).
    void Install() {
        TimingOutputs::SetScoreboards(this);
        TimingOutputs::SetDigitalScoreboards(this);
        TimingOutputs::SetDak(this);
        TimingOutputs::SetTimerPrinter(this);
    }
};

// Timer channels 1..inputs give the inputs of the same number in a mapping set, in the working copy of the timer
// settings and in the defaults.
inline void MapInputsOneToOne(int mappingSet, int inputs) {
    for (int c = 1; c <= inputs; ++c)
        TimerSettings().SetMappedInput(mappingSet, c, qint8(c));
    Defaults.TimingData.Map = TimerSettings().Working().Map;
}

// The window of the model, showing: the model is registered as the single course screen and asks this stand-in
// whether it shows and to pause its poll (counted).
class ModelScreen : public TimingScreenView {
public:
    explicit ModelScreen(SingleCourseModel& model) : model(model) {
        model.SetView(this);
        TimingScreens::Register(&model);
    }
    ~ModelScreen() override {
        TimingScreens::Unregister(&model);
        model.SetView(nullptr);
    }
    bool IsShowing() const override { return showing; }
    void ShowScreen() override { showing = true; }
    void PausePoll() override { ++pauses; }
    void ResumePoll() override { ++resumes; }
    bool showing = true;
    int pauses = 0;
    int resumes = 0;

private:
    SingleCourseModel& model;
};

// The PC clock and the monotonic clock, moved together by the test.
class SetClock {
public:
    explicit SetClock(qint32 timeOfDayMs) { Set(timeOfDayMs); }
    ~SetClock() {
        SetClockForTest({});
        SetMonotonicMSForTest({});
    }
    void Set(qint32 timeOfDayMs) {
        tod = timeOfDayMs;
        const QDateTime base(QDate(2026, 12, 26), QTime(0, 0));
        SetClockForTest([this, base] { return base.addMSecs(tod + dayOffset); });
        SetMonotonicMSForTest([this] { return mono; });
    }
    // To a time of day: both clocks move on to a later one; an earlier one is set.
    void MoveTo(qint32 timeOfDayMs) {
        if (timeOfDayMs >= tod)
            Advance(timeOfDayMs - tod);
        else
            Set(timeOfDayMs);
    }
    // Moves both clocks on; the time of day wraps at midnight.
    void Advance(qint32 ms) {
        mono += ms;
        tod += ms;
        if (tod >= 86400000) {
            tod -= 86400000;
            dayOffset += 86400000;
        }
    }
    qint32 tod = 0;
    qint64 mono = 1000000;
    qint64 dayOffset = 0;
};
