#pragma once
// The team results reports over competitor slots First..Last: the team report (report type 2) of every method
// but U.S. Ski & Snowboard and "MN Team Scoring #2", which prints the block team by team under a heading with
// the team's total and rank from CompType.TeamScore; the MN dual-meet report; and the U.S. Ski & Snowboard
// report with its own computation. Also the steps of the "Team Results" entries around them: the sort before the
// report and the teams a Michigan report leaves out.

#include "race/GeneralLib.h"
#include "reports/PrintPreview.h"

#include <QSet>
#include <QStringList>
#include <vector>

// The team report: one group per team (and, for Michigan and Minnesota, per class), in the block's order.
void TeamResults(TextReport& report, int first, int last);
// The group heading of report type 2: the team line with its total and rank, the column headings and a rule.
void TeamResultsGroupHeading(TextReport& report);
// The MN dual-meet report: every pair of the block's teams in four categories.
void MNTeamResults(TextReport& report, int first, int last);

// The U.S. Ski & Snowboard options: "Based on" item (best item + 3 members) and "Format" item (0 participation,
// 1 performance).
struct USSAOptions {
    int BasedOnItem = 0;
    int FormatItem = 0;
};
// Places or points, the counted members, the teams' totals and ranks into the competitors' USSA fields; the
// block ends in team order (result order within each team).
void ComputeUSSATeamResults(int first, int last, const USSAOptions& options);
// Computes, orders the block best team first and fills the report.
void USSATeamResults(TextReport& report, int first, int last, const USSAOptions& options);

// The sort of the "Team Results" entries: by final result, then team, then team rank; for Michigan, Minnesota
// and New York Sec. 2 then by class.
void SortForTeamResults(int first, int last);
// The distinct teams of the block in team order (the Michigan team selection's check boxes).
QStringList BlockTeams(int first, int last);

// The competitors a Michigan report leaves out: from the block's last slot to its first, each one whose team is
// in `left` is taken out of the list (at most 500; later ones stay) without a live-results deletion; `last`
// follows the block. PutBackCompetitors appends them again, the last taken out first.
std::vector<CompType> TakeOutTeams(int first, int& last, const QSet<QString>& left);
void PutBackCompetitors(std::vector<CompType>& taken);
