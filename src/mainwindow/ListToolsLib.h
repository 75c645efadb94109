#pragma once
// The rules of the list tools, over the race record and plain values, so the dialogs stay thin: block edit,
// manual time entry, moving a block, the bib list of bib assignment, assigned start times and the code of the
// intermediate sort. No widgets here.

#include "race/GeneralLib.h"

#include "mainwindow/CompetitorList.h"
#include <QList>
#include <QSet>

#include <QString>
#include <QStringList>
#include <array>

// ---- Block edit ----

// The class list: the collegiate association's four classes, or the race's own classes.
QStringList BlockEditClassItems(bool uscsa);

// What the boxes hold (each text trimmed by the caller); an empty text leaves the field, "*" clears it.
struct BlockEditFields {
    QString Class;
    QString Team;
    std::array<QString, 6> Custom;
    QString Zip;
    QString City;
    QString State;
    QString Country;
    QString Gender;
    QString Distance;
    QString Age;
    QString AssignedStart;
    QString StartTOD;
    int IntermediatesIndex = 0; // item of the intermediates box: 0 the empty item, k >= 1 means k - 1
};

// Applies the boxes to list slots first..last and marks them changed. uscsa: the classes "A" and "B" are
// stored only for competitors with a member number.
void ApplyBlockEdit(const BlockEditFields& fields, int first, int last, bool uscsa);

// ---- Manual time entry ----

// A new run for the typed result: "DNF" status 2, "DSQ" status 4, a time status 1 with start 0 and finish the
// time; anything else an empty run. secondCourse: the run is on course 2.
void AddTypedResult(CompType& comp, const QString& resultText, bool secondCourse);

// ---- Move ----

// Moves slots first..last of the list before slot target (target last + 1 and any target inside the block
// move nothing). The block is held to the list; a target outside 1..NumComps + 1 moves nothing.
// True when something moved.
bool MoveBlock(int first, int last, int target);

// ---- Bib assignment ----

struct BibItem {
    QString Text; // the bib, with " *" once it proved to belong to a competitor outside the block
    bool Checked = false;
};

// The bib list of a block Start..Fini, grown one bib at a time until it holds as many usable ticked bibs as the
// block has competitors. The bibs of competitors outside the block are marked and left unticked.
class BibListModel {
public:
    QList<BibItem> Items;
    int Start = 1;
    int Fini = 0;
    QString FirstBib;       // the text of the first-bib box
    bool MarkShown = false; // an item got the mark: "* means bib in use outside selected range" shows

    // Empties the list and builds it from the first bib.
    void Refresh(const QString& firstBib);
    // Builds the list further after a change of the ticks.
    void BuildBibList();
    // An item is usable: not marked (the user is told when it is) and not the bib of a competitor outside the
    // block (then it is marked).
    bool BibAvailable(int item);
    // The user ticked or unticked an item.
    void SetChecked(int item, bool checked);
    // Unticks every odd (or even) item, the list walked to its end as it grows.
    void UncheckParity(bool odd);
    // "Last Bib   " + the last item, or "Last Bib needed" for an empty list.
    QString LastBibText() const;
    // The ticked bibs go to slots Start, Start + 1, ... (never past Fini or the list's end); each is marked
    // changed. Returns how many were given.
    int AssignBibs() const;

private:
    QSet<QString> outside; // the bibs of the competitors outside the block, taken when a build starts
    void TakeOutsideBibs();
};

// The number of an item's text, without its mark.
int BibItemNumber(const QString& text);

// ---- Assigned start times ----

// The assigned start of each of count competitors: groups of perInterval share one time, one interval apart.
QVector<qint32> AssignedStartTimes(qint32 firstStart, qint32 interval, int perInterval, int count);
// Sets the first run's assigned start of slots first..last (adding a run where there is none), marks each.
void ApplyAssignedStarts(int first, int last, qint32 firstStart, qint32 interval, int perInterval);

// ---- Intermediate sort ----

// The four-character code from the chosen items: run 0/1, from 0 (start) .. 10 (int 10), to 0 (int 1) ..
// 10 (finish), order 0 ascending / 1 descending.
QString IntermediateSortCode(int run, int from, int to, int order);
// Keeps "from" before "to" after a choice: a from item after to moves to, a to item before from moves from.
void FromPointChosen(int from, int& to);
void ToPointChosen(int& from, int to);
