#pragma once
// The two standard results reports over competitor slots First..Last, in the order the block has when the
// report starts: RaceResults (runs 1 and 2 and the final result; report type 1) and RaceResultsUnlimited (one
// line per run entry; report type 4). Both can group by class, with a class heading that every page header
// repeats. Also the report-menu steps that come before them: the more-than-two-results count and the sorts.

#include "reports/PrintPreview.h"

// Which competitors the results reports print ("Print Options", "Include: "):
// 0 only competitors with a final result, 1 only competitors with any result, 2 all competitors.
extern int PrintIncludeRadio;

void RaceResults(TextReport& report, int first, int last, bool byClass);
void RaceResultsUnlimited(TextReport& report, int first, int last, bool byClass);
// The group heading of report types 1 and 4: the class line when grouped, the column headings and a rule.
void RaceResultsGroupHeading(TextReport& report);

// Racers of the whole list with more than 2 run entries.
int CountMoreThanTwoResults();
// The question asked before the two-run results when some racers have more than 2 results; empty when none.
QString MoreThanTwoResultsQuestion(int count);
// The sort of the two-run results: by run 1, then run 2, then the final result (ties of the final keep the
// order of run 2, then run 1).
void SortForRaceResults(int first, int last);
// The same within each stretch of equal class texts of the block.
void SortForResultsByClass(int first, int last);
