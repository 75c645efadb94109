#pragma once
// The dual rolling drag race screen without its window: two lanes side by side (left on course 1, right on
// course 2), each with a start line, up to four cars on course and a finished list, and the DNF list they share.
// Each lane's start impulse is also the start eye of speed trap 1; the end eye of trap 1 starts the elapsed time
// (E.T.), the finish closes it and is the end eye of trap 2. Impulses come from the queue (input 1 left start,
// 2 left finish, 3 right start, 4 right finish, above 1000 a net time) and the trap eyes straight from the timer
// input. The window TDualDragCourseForm shows it; the rest of the program asks the model through the
// TimingScreen registry.
//
// The on-course list of a lane has nine rows; cars stand only in rows 1, 3, 5 and 7, the one on course longest
// in row 7. Running times are measured on the monotonic clock; times of day stay what the timer gave.

#include "timing/DualLanesModel.h"

class DualDragCourseModel : public DualLanesModel {
    Q_OBJECT
public:
    DualDragCourseModel();
    ~DualDragCourseModel() override;

    // ---- State (the lanes' lists and the poll's state are those of DualLanesModel) ----
    OneBased<DualSide, 2, 0>& Lanes = Sides; // DualLeft, DualRight
    OneBased<qint32, 2, 0> FinishStamp;      // PC time of day (ms) of the lane's latest finish, 0 = none
    OneBased<qint64, 2, 0> EarlyHold;        // an end of trap 1 (µs) nobody in the lane could take, 0 = none
    int Copies = 2;                          // pair results written to the log per pair

    // ---- TimingScreen (the window sets the hooks for what only it knows) ----
    TimingScreenKind Kind() const override { return TimingScreenKind::DualDragCourse; }
    void PausePoll() override {} // the poll keeps running; its ticks do nothing while BusyWorking is held
    void ResumePoll() override {}
    void LeftSpeedTrapStartReceived(int trap, qint64 microTime) override { TrapStart(DualLeft, trap, microTime); }
    void LeftSpeedTrapEndReceived(int trap, qint64 microTime) override { TrapEnd(DualLeft, trap, microTime); }
    void RightSpeedTrapStartReceived(int trap, qint64 microTime) override { TrapStart(DualRight, trap, microTime); }
    void RightSpeedTrapEndReceived(int trap, qint64 microTime) override { TrapEnd(DualRight, trap, microTime); }

    // ---- Life of the screen ----
    void Show();
    // How many copies of each pair result go to the log.
    void SetCopies(int copies) { Copies = copies; }
    // Every second: the undo lists count down, then the pair result when it is due.
    void SecondTick() override;

    // ---- Impulses ----
    void LaneStart(int side, qint32 seq, qint32 timeMs, qint32 pcTimeMs, qint64 microTime);
    void LaneFinish(int side, qint32 seq, qint32 timeMs, qint64 microTime);
    void NetTimeReceived(int bibNumber, qint32 timeMs) override;
    void TrapStart(int side, int trap, qint64 microTime);
    void TrapEnd(int side, int trap, qint64 microTime);
    // Without a timer; unlike the dual course screen's they do not wait for BusyWorking (they process no
    // window messages, so no tick can come between).
    void PracticeStart(int side) override;
    void PracticeFinish(int side) override;

    // ---- Operator actions ----
    void SetLaneDNF(int side, const QString& bib) { LaneDNF(side, bib); }
    void WritePairResult();

    // ---- Questions ----
    QString CourseName(int side) const override;
    int ColumnCount() const override { return 6; }

    // ---- Texts the window shows ----
    static QStringList Headings();
    static QVector<int> DefaultColWidths() { return {20, 110, 60, 60, 30, 60}; }
    QStringList RowCells(DualList list, const QString& bib) const;
    QStringList ListCells(DualList list, int side, const QString& bib) const override {
        Q_UNUSED(side);
        return RowCells(list, bib);
    }
    QStringList OnCourseCells(int side, int row) const override;
    QString RunningCell(int side, int row) const override { return OnCourseCells(side, row)[4].trimmed(); }

signals:
    // A competitor could not be taken (no room for another forerunner, the list is full).
    void Refused(const QString& message);

protected:
    void StartImpulse(int side, qint32 seq, qint32 timeMs, qint32 pcTimeMs, qint64 microTime) override {
        LaneStart(side, seq, timeMs, pcTimeMs, microTime);
    }
    void FinishImpulse(int side, qint32 seq, qint32 timeMs, qint64 microTime) override {
        LaneFinish(side, seq, timeMs, microTime);
    }
    // Only a bib the race knows goes to the start line.
    bool TakesSentBib(const QString& sent) override { return Competitor(sent) != nullptr; }
    // "Undo FF" keeps the run's trap-2 end: the restored finish keeps its finish speed.
    qint64 UndoFinishMicroTime(int side) const override;
    void CompetitorRefused(const QString& bib) override;

private:
    void StartSpeedToBoard(int side, const QString& bib, const TimeType& run);
    QStringList LaneBlock(int side) const;
};
