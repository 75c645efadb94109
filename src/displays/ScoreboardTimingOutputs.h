#pragma once
// The scoreboard side of the timing screens' outputs: results, running times, their end and the number of
// boards go to the scoreboard output; the other outputs keep their defaults until their subsystems take them.

#include "timing/TimingOutputs.h"

class ScoreboardTimingOutputs : public TimingOutputs {
public:
    void ResultToScoreboard(int board, const QString& bib, int place, qint32 timeMs, int course,
                            bool winMargin) override;
    void ScoreboardCountFrom(int board, const QString& bib, qint32 startTime) override;
    void ClearScoreboardCount(int board) override;
    int NumberOfBoards() const override;
    bool SBOnly2ndRun() const override;
};

// Registers the scoreboards as the timing screens' outputs (start-up; tests that time a race).
void RegisterScoreboardOutputs();
