/*
 * Hands each scoreboard call of the timing screens on to the scoreboard output with its arguments
 * unchanged, so the timing code depends on the TimingOutputs interface alone.
 */
#include "displays/ScoreboardTimingOutputs.h"

#include "displays/Scoreboard.h"
#include "timerinput/Recorder.h"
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

// Reads the working settings at each call, so a changed option counts from the next question on.
bool ScoreboardTimingOutputs::SBOnly2ndRun() const {
    return TimerSettings().Working().SBOnly2nd;
}

void ScoreboardTimingOutputs::MicrogateReset2(const QString& board) {
    Scoreboards().MicrogateReset2(board);
}

// The static object lives until the program ends, so the registered pointer stays valid; a
// repeated call registers the same object again.
void RegisterScoreboardOutputs() {
    static ScoreboardTimingOutputs outputs;
    TimingOutputs::SetScoreboards(&outputs);
}
