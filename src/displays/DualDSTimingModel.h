#pragma once
// The dual course digital scoreboard without its window: per course a finish queue, the competitor of
// interest with its run and final digits, the last six finishers, and the course colour of the frames. Each
// course shows in its own half, the halves swapped while the dual course screen's "Swap Left && Right" is
// checked. Course 1 is side "L", course 2 side "R".

#include "displays/DSTimingModel.h"

#include <QColor>
#include <QObject>
#include <array>

class DualCourseLists;

constexpr int DualDSLeaderRows = 6;

struct DualDSHalf {
    QString BibText;
    QString NameText;
    QString TeamText;
    DSTimeRow Result;
    DSTimeRow Final;
    std::array<QStringList, DualDSLeaderRows> Leaders;
    QColor FrameColour = Qt::white;
    DualDSHalf() { Leaders.fill(QStringList(6)); }
};

class DualDSTimingModel : public QObject {
    Q_OBJECT
public:
    DualDSTimingModel();
    ~DualDSTimingModel() override;

    bool Showing = false;
    std::array<QStringList, 2> Queue; // course 1, course 2
    std::array<int, 2> Counter{};
    std::array<DualDSHalf, 2> Halves; // left half, right half

    // The half that shows a course (1 or 2).
    int HalfOf(int course, bool swapped) const { return ((course - 1) ^ (swapped ? 1 : 0)); }

    void Show();
    void Hide();
    void AddToQueue(int course, const QString& bib);
    void RemoveFromQueue(int course, const QString& bib);
    // Exchanges the texts of the two halves (the next ticks set visibility and places).
    void SwapSides();
    // Timer1 (100 ms): the frames' colours always, the rest while showing.
    void Tick(const DualCourseLists* screen);
    // LeadersTimer (500 ms): the finishers of each course.
    void LeadersTick(const DualCourseLists* screen);

signals:
    void Changed();

private:
    void ShowCompetitor(int course, int half, int slot, const QString& timeText, bool result,
                        const DualCourseLists* screen);
    int DisplayTicks() const;
};

DualDSTimingModel* TheDualDSTiming();
void SetDualDSTiming(DualDSTimingModel* model);
