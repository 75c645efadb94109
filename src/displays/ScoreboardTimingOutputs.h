#pragma once
// The timing screens' outputs as registered at start-up: results, running times, their end and the number of
// boards go to the scoreboard output; the timer's printer to the timer side's printing; the finish queues to
// the digital scoreboards and the pages to the Daktronics board (DisplayOutputs).

#include "timing/TimingOutputs.h"

class ScoreboardTimingOutputs : public TimingOutputs {
public:
    void ResultToScoreboard(int board, const QString& bib, int place, qint32 timeMs, int course,
                            bool winMargin) override;
    void ScoreboardCountFrom(int board, const QString& bib, qint32 startTime) override;
    void ClearScoreboardCount(int board) override;
    int NumberOfBoards() const override;
    bool SBOnly2ndRun() const override;
    bool DSTimingShowing() const override;
    void DSAddToQueue(const QString& bib) override;
    void DSRemoveFromQueue(const QString& bib) override;
    bool DualDSTimingShowing() const override;
    void LeftAddToQueue(const QString& bib) override;
    void RightAddToQueue(const QString& bib) override;
    void LeftRemoveFromQueue(const QString& bib) override;
    void RightRemoveFromQueue(const QString& bib) override;
    void CompToDak(const QString& bib, int run) override;
    void DakClearSeries() override;
    void DakAddToSeries(const QString& page) override;
    void DakStartSeries(int frame) override;
    void SendToDak(int frame, const QString& text) override;
    bool IsAPrintingTimer() const override;
    void SendToPrinter(const QString& text) override;
};

// Registers the scoreboards as the timing screens' outputs (start-up; tests that time a race).
void RegisterScoreboardOutputs();
