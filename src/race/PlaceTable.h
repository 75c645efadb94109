#pragma once
// The places of several runs at once, kept until computed again: one pass over the list gives every racer's
// field (class, gender and distance as the ranking options say) and its results in every run asked for, then
// each run's results are sorted once per field. Place gives what CompetitorRank gives, by a binary search, so a
// screen that shows many rows ranks the whole list once per change instead of once per row and run.

#include <QHash>
#include <QVector>
#include <vector>

class PlaceTable {
public:
    void Compute(const QVector<int>& runs);
    // 0 without a result, or for a slot or run not computed.
    int Place(int slot, int run) const;
    bool Has(int run) const { return runIndex.contains(run); }
    void Clear();

private:
    QHash<int, int> runIndex;                     // run -> index into the vectors below
    QVector<int> fieldOf;                         // slot - 1 -> field
    QVector<QVector<qint32>> own;                 // [run][slot - 1] the racer's own result
    QVector<QVector<std::vector<qint32>>> sorted; // [run][field] the results that compete, sorted
};
