#pragma once
// The places of several runs at once, kept until computed again: one pass over the list gives every racer's
// field (class, gender and distance as the ranking options say) and its results in every run asked for, then
// each run's results are sorted once per field (once for all the runs that compete against the same results). Place
// gives what CompetitorRank gives, by a binary search, so a screen that shows many rows ranks the whole list once per
// change instead of once per row and run. Course runs (the k-th run on course 1 or 2 of a dual race) are ranked in the
// same pass: CoursePlace gives what CourseRunRank gives.

#include <QHash>
#include <QVector>
#include <vector>

class PlaceTable {
public:
    struct CourseRun {
        int Course = 1; // 1 or 2
        int K = 1;      // the k-th run on that course
        bool operator==(const CourseRun& other) const { return Course == other.Course && K == other.K; }
    };
    void Compute(const QVector<int>& runs, const QVector<CourseRun>& courseRuns = {});
    // 0 without a result, or for a slot or run not computed.
    int Place(int slot, int run) const;
    int CoursePlace(int slot, int course, int k) const;
    bool Has(int run) const { return runIndex.contains(run); }
    bool HasCourse(int course, int k) const { return courseIndex.contains(CourseKey(course, k)); }
    void Clear();

private:
    static int CourseKey(int course, int k) { return course * 100000 + k; }
    int PlaceAt(int column, int slot) const;
    QHash<int, int> runIndex;                     // run -> index into the vectors below
    QHash<int, int> courseIndex;                  // CourseKey -> index into the vectors below
    QVector<int> fieldOf;                         // slot - 1 -> field
    QVector<QVector<qint32>> own;                 // [run][slot - 1] the racer's own result
    QVector<int> poolOf;                          // [run] -> index into sorted: runs ranked against the same
                                                  // results (every run on a course, or across all runs) share one
    QVector<QVector<std::vector<qint32>>> sorted; // [pool][field] the results that compete, sorted
};
