#include "displays/ScoreboardTimingOutputs.h"

#include "displays/DisplayOutputs.h"
#include "displays/Scoreboard.h"
#include "timerinput/Recorder.h"
#include "timerinput/TimerPrinting.h"
#include "timerinput/TimerSettings.h"

void ScoreboardTimingOutputs::ResultToScoreboard(int board, const QString& bib, int place, qint32 timeMs, int course,
                                                 bool winMargin) {
    Scoreboards().ResultToScoreboard(board, bib, place, timeMs, course, winMargin);
}

void ScoreboardTimingOutputs::ScoreboardCountFrom(int board, const QString& bib, qint32 startTime) {
    Scoreboards().ScoreboardCountFrom(board, bib, startTime);
}

void ScoreboardTimingOutputs::ClearScoreboardCount(int board) {
    Scoreboards().ClearScoreboardCount(board);
}

int ScoreboardTimingOutputs::NumberOfBoards() const {
    return Scoreboards().NumberOfBoards();
}

bool ScoreboardTimingOutputs::SBOnly2ndRun() const {
    return TimerSettings().Working().SBOnly2nd;
}

bool ScoreboardTimingOutputs::DSTimingShowing() const {
    return DigitalScoreboardReceiver().DSTimingShowing();
}

void ScoreboardTimingOutputs::DSAddToQueue(const QString& bib) {
    DigitalScoreboardReceiver().DSAddToQueue(bib);
}

void ScoreboardTimingOutputs::DSRemoveFromQueue(const QString& bib) {
    DigitalScoreboardReceiver().DSRemoveFromQueue(bib);
}

bool ScoreboardTimingOutputs::DualDSTimingShowing() const {
    return DigitalScoreboardReceiver().DualDSTimingShowing();
}

void ScoreboardTimingOutputs::LeftAddToQueue(const QString& bib) {
    DigitalScoreboardReceiver().LeftAddToQueue(bib);
}

void ScoreboardTimingOutputs::RightAddToQueue(const QString& bib) {
    DigitalScoreboardReceiver().RightAddToQueue(bib);
}

void ScoreboardTimingOutputs::LeftRemoveFromQueue(const QString& bib) {
    DigitalScoreboardReceiver().LeftRemoveFromQueue(bib);
}

void ScoreboardTimingOutputs::RightRemoveFromQueue(const QString& bib) {
    DigitalScoreboardReceiver().RightRemoveFromQueue(bib);
}

void ScoreboardTimingOutputs::CompToDak(const QString& bib, int run) {
    DakReceiver().CompToDak(bib, run);
}

void ScoreboardTimingOutputs::DakClearSeries() {
    DakReceiver().DakClearSeries();
}

void ScoreboardTimingOutputs::DakAddToSeries(const QString& page) {
    DakReceiver().DakAddToSeries(page);
}

void ScoreboardTimingOutputs::DakStartSeries(int frame) {
    DakReceiver().DakStartSeries(frame);
}

void ScoreboardTimingOutputs::SendToDak(int frame, const QString& text) {
    DakReceiver().SendToDak(frame, text);
}

bool ScoreboardTimingOutputs::IsAPrintingTimer() const {
    return ::IsAPrintingTimer();
}

void ScoreboardTimingOutputs::SendToPrinter(const QString& text) {
    ::SendToPrinter(text);
}

void RegisterScoreboardOutputs() {
    static ScoreboardTimingOutputs outputs;
    TimingOutputsRegistry::Set(&outputs);
}
