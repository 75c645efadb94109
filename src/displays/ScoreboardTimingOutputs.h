#pragma once
// The scoreboards as the timing screens' scoreboard receiver: results, running times, their end and the number
// of boards go to the scoreboard output.

#include "timing/TimingOutputs.h"

class ScoreboardTimingOutputs : public TimingOutputs::ScoreboardOutput {
public:
    void ResultToScoreboard(int board, const QString& bib, int place, qint32 timeMs, int course,
                            bool winMargin) override;
    void ScoreboardCountFrom(int board, const QString& bib, qint32 startTime) override;
    void ClearScoreboardCount(int board) override;
    int NumberOfBoards() const override;
    bool SBOnly2ndRun() const override;
    void MicrogateReset2(const QString& board) override;
};

// Registers the scoreboards as the timing screens' scoreboard receiver (start-up; tests that time a race).
void RegisterScoreboardOutputs();
