#pragma once
// The receivers the timing screens and the main window send to: the Daktronics board (a competitor's page, a
// single page, the series of pages) and the digital scoreboards' finish queues. Each reaches its board
// while the board's window exists; without it every call does nothing.

#include <QString>

class DakBoardOutput {
public:
    // The competitor's page on frame 3 as a single page (an unknown bib sends nothing).
    void CompToDak(const QString& bib, int run);
    void DakClearSeries();
    void DakAddToSeries(const QString& page);
    void DakStartSeries(int frame);
    // A page on a frame as a single page.
    void SendToDak(int frame, const QString& text);
};

class DSTimingOutput {
public:
    bool DSTimingShowing() const;
    void DSAddToQueue(const QString& bib);
    void DSRemoveFromQueue(const QString& bib);
    bool DualDSTimingShowing() const;
    void LeftAddToQueue(const QString& bib);
    void RightAddToQueue(const QString& bib);
    void LeftRemoveFromQueue(const QString& bib);
    void RightRemoveFromQueue(const QString& bib);
};

DakBoardOutput& DakReceiver();
DSTimingOutput& DigitalScoreboardReceiver();

// The main window's list output: the start list of competitors first..last as a series on frame 4.
void DakStartList(int first, int last);
