#pragma once
// Orderings of the main competitor list. Each one rearranges a stretch of slots first..last of Race.Comp in
// place (slot i then holds the i-th competitor of the new order), is stable (equal keys keep their relative
// order) and moves whole competitor records. A stretch of one competitor, or last < first, stays as it is.
//
// Keyed orderings first set every SortKeys entry to 0, fill the keys they need, then sort; the keys move with
// the competitors, so afterwards SortKeys[i] is still the key of the competitor now in slot i. The text
// orderings and ReverseOrder leave SortKeys untouched.

#include "race/GeneralLib.h"

#include <QString>

// Result keys: a time in ms, else one of these, above every possible time, so an ascending sort gives
// all times, then DNS, DNF, DSQ and no result. KeyNone also stands for "no value" in the other keyed orderings.
constexpr qint32 KeyDNS = 2147483644;
constexpr qint32 KeyDNF = 2147483645;
constexpr qint32 KeyDSQ = 2147483646;
constexpr qint32 KeyNone = 2147483647;

using SortKeysType = OneBased<qint32, MaxCompSlots>;
extern SortKeysType SortKeys;

// The choices of the "Bibbo on First" window, which keeps them for the rest of the program run; the window
// writes them here when the user confirms, SortBibbo reads them.
struct BibboChoiceType {
    QString NumberText = QStringLiteral("15"); // the number to reverse; empty means 15
    bool ExpandForTies = true;                 // grow the number over ties with the last one reversed
};
extern BibboChoiceType BibboChoice;

// Bib right-aligned in 4 characters (7 before 12, A1 before 100); afterwards bibs are stored trimmed.
void SortByBib(int first, int last, bool ascending);
void SortByName(int first, int last, bool ascending);
void SortByClass(int first, int last, bool ascending);
void SortByTeam(int first, int last, bool ascending);
void SortByGender(int first, int last, bool ascending);
void SortByDistance(int first, int last, bool ascending);
void SortByCity(int first, int last, bool ascending);
void SortByAge(int first, int last, bool ascending);
// As numbers (hundredths) when every text of the stretch is numeric, else as texts.
void SortByMemberNumber(int first, int last, bool ascending);
// Custom field 1..6: as numbers when every text of the stretch is numeric, else as upper-cased texts.
void SortByCustom(int field, int first, int last, bool ascending);
void SortByNumberOfRuns(int first, int last, bool ascending);
void SortByTeamRank(int first, int last, bool ascending);
void SortUSSATeamResults(int first, int last, bool ascending);
// Assigned start, start and finish time of day of run entry `run` (callers pass 1).
void SortByAssignedStart(int run, int first, int last, bool ascending);
void SortByStartRun1(int run, int first, int last, bool ascending);
void SortByFinishTODRun1(int run, int first, int last, bool ascending);
// Best speed through trap 1..3; fastestFirst puts the fastest first (and competitors without a speed last).
void SortBySpeed(int first, int last, int trap, bool fastestFirst);
// Split between two timing points by a 4-character code: run ("2" or else 1), from-point ("S", "1".."9", "A"),
// to-point ("F", "1".."9", "A"), direction ("D" descending, else ascending). Any other length sorts nothing.
void SortByIntermediate(int first, int last, const QString& code);

// The result key of one competitor for run 1..n or 9999 (the final); in a dual course race runs 1 and 2 mean
// the competitor's first (or, under the best-run options, best) run on course 1 and 2.
qint32 ResultKey(const CompType& comp, int run);
// SortKeys[1..NumComps] := the result keys of the racers; nothing is sorted.
void FillResultKeys(int run);
void SortByKeys(int first, int last, bool ascending);
void SortByResult(int run, int first, int last, bool ascending);
void SortByResultGuarded(int run, int first, int last, bool ascending);

void SortRandom(int first, int last);
void ReverseOrder(int first, int last);
// "Bibbo on First" with the window's choices (BibboChoice).
void SortBibbo(int first, int last);
// The rule itself: the stretch ordered by run 1, then its best `number` (fewer when they have no run-1
// result; more over ties when expandTies) reversed, so they start run 2 in reverse order.
void SortBibboWith(int first, int last, int number, bool expandTies);
