#pragma once
// The receivers the timing screens and the main window send to: the Daktronics board (a competitor's page, a
// single page, the series of pages) and the digital scoreboards' finish queues. Each reaches its board
// while the board's window exists; without it every call does nothing.

#include "timing/TimingOutputs.h"

#include <QString>

class DakBoardOutput : public TimingOutputs::DakOutput {
public:
    // The competitor's page on frame 3 as a single page (an unknown bib sends nothing).
    void CompToDak(const QString& bib, int run) override;
    void DakClearSeries() override;
    void DakAddToSeries(const QString& page) override;
    void DakStartSeries(int frame) override;
    // A page on a frame as a single page.
    void SendToDak(int frame, const QString& text) override;
};

class DSTimingOutput : public TimingOutputs::DigitalScoreboardOutput {
public:
    bool DSTimingShowing() const override;
    void DSAddToQueue(const QString& bib) override;
    void DSRemoveFromQueue(const QString& bib) override;
    bool DualDSTimingShowing() const override;
    void LeftAddToQueue(const QString& bib) override;
    void RightAddToQueue(const QString& bib) override;
    void LeftRemoveFromQueue(const QString& bib) override;
    void RightRemoveFromQueue(const QString& bib) override;
    void DualDSSwapSides() override;
};

DakBoardOutput& DakReceiver();
DSTimingOutput& DigitalScoreboardReceiver();
// Registers both as the timing screens' Daktronics and digital-scoreboard receivers (start-up; tests that time a
// race); UnregisterDisplayOutputs puts the do-nothing defaults back.
void RegisterDisplayOutputs();
void UnregisterDisplayOutputs();

// The main window's list output: the start list of competitors first..last as a series on frame 4.
void DakStartList(int first, int last);
