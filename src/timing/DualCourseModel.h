#pragma once
// The dual course timing screen without its window: two courses side by side, each with a start line, an
// on-course list of up to four and a finished list, and the DNF list they share; driven by the impulses of the
// queue (input 1 left start, 2 left finish, 3 right start, 4 right finish, above 1000 a net time), the operator's
// actions and the clock. The window TDualCourseForm shows it; the editor, the displays and the live results ask
// the model itself through the TimingScreen registry.
//
// The on-course list of a side has nine rows; competitors stand only in rows 1, 3, 5 and 7, the one on course
// longest in row 7. Running times are measured on the monotonic clock; times of day stay what the timer gave.

#include "race/PlaceTable.h"
#include "timing/DualLanesModel.h"

class DualCourseModel : public DualLanesModel {
    Q_OBJECT
public:
    DualCourseModel();
    ~DualCourseModel() override;

    // ---- State (the lanes' lists and the poll's state are those of DualLanesModel) ----
    qint32 DakFreezeTime = 10;
    bool ShowClass = false;
    bool ShowTeam = false;

    // ---- TimingScreen ----
    // A click menu over this screen stops its poll timer (the view's PausePoll); the drag race screen's keeps
    // running.
    TimingScreenKind Kind() const override { return TimingScreenKind::DualCourse; }

    // ---- Life of the screen ----
    void Show();
    void SecondTick() override;
    // The class and team columns of the lists.
    void SetExtraColumns(bool showClass, bool showTeam) {
        ShowClass = showClass;
        ShowTeam = showTeam;
    }
    // "Dak Finish Freeze": the seconds a finish stays on the board.
    void SetDakFreezeTime(qint32 seconds) { DakFreezeTime = seconds; }

    // ---- Impulses ----
    void StartReceived(int side, qint32 seq, qint32 timeMs, qint32 pcTimeMs);
    void FinishReceived(int side, qint32 seq, qint32 timeMs);
    void NetTimeReceived(int bibNumber, qint32 timeMs) override;
    void PracticeStart(int side) override;
    void PracticeFinish(int side) override;

    // ---- Operator actions ----
    // The bib becomes the start line's competitor before the check, as the timer sent it.
    void PutOnStartLine(int side, const QString& bib) override;
    void SetDNF(DualMenuGrid grid, const QString& bib) { LaneDNF(SideOfGrid(grid), bib); }
    void LeadersToDak();
    // The Daktronics frame of the two followed competitors.
    QString DualToDakText(const QString& bib1, const QString& bib2) const;

    // ---- Questions ----
    QString CourseName(int side) const override;
    int ExtraColumns() const { return (ShowClass ? 1 : 0) + (ShowTeam ? 1 : 0); }
    int ColumnCount() const override { return ExtraColumns() + 6; }

    // ---- Texts the window shows ----
    QStringList Headings(int side) const;
    QVector<int> DefaultColWidths() const;
    QStringList RowCells(DualList list, int side, const QString& bib) const;
    QStringList ListCells(DualList list, int side, const QString& bib) const override {
        return RowCells(list, side, bib);
    }
    QStringList OnCourseCells(int side, int row) const override;
    QString RunningCell(int side, int row) const override;

signals:
    // A run was started or finished (one call each); the race file's save and the journal follow these.
    void RunStarted(const QString& bib, int course);
    void RunFinished(const QString& bib, int course);

protected:
    void StartImpulse(int side, qint32 seq, qint32 timeMs, qint32 pcTimeMs, qint64 microTime) override;
    void FinishImpulse(int side, qint32 seq, qint32 timeMs, qint64 microTime) override;
    bool TakesSentBib(const QString& sent) override;
    void AfterImpulses() override { DakStep(); }
    void ActionLog(const QString& line) override { Log(line); }
    void UpdateRunningTimes() override;
    TimeType* RunOfLane(CompType& comp, int side) const override;
    CompType* DNFCompetitor(const QString& bib) override { return FindOrAdd(bib); }
    void MenuToDak(int side, const QString& bib) override;

private:
    void Log(const QString& line);
    void OnRunStarted(const QString& bib, int side);
    void OnRunFinished(const QString& bib, int side);
    void DakStep();
    QString CourseCell(const CompType& comp, int slot, int course) const;
    QString FinalCell(const CompType& comp, int slot) const;
    QString DakSideText(int side, const QString& bib) const;
    qint64 ResultsKey() const;
    // The places of every course run and of the final the rows show, kept between changes and computed again
    // once per change for all of them in one pass.
    // course 0: the place of the final result, else of the k-th run on that course.
    int PlaceOf(int slot, int course, int k) const;
    mutable PlaceTable places;
    mutable qint64 placesStamp = -1;
    mutable QVector<PlaceTable::CourseRun> placeCourseRuns;
};
