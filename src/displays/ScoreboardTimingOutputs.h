#pragma once
// The timing screens' outputs as registered at start-up: results, running times, their end and the number of
// boards go to the scoreboard output; the timer's printer to the timer side's printing; the digital scoreboard
// and the Daktronics board keep their defaults until those are built.

#include "timing/TimingOutputs.h"

class ScoreboardTimingOutputs : public TimingOutputs {
public:
    void ResultToScoreboard(int board, const QString& bib, int place, qint32 timeMs, int course,
                            bool winMargin) override;
    void ScoreboardCountFrom(int board, const QString& bib, qint32 startTime) override;
    void ClearScoreboardCount(int board) override;
    int NumberOfBoards() const override;
    bool SBOnly2ndRun() const override;
    bool IsAPrintingTimer() const override;
    void SendToPrinter(const QString& text) override;
};

// Registers the scoreboards as the timing screens' outputs (start-up; tests that time a race).
void RegisterScoreboardOutputs();
