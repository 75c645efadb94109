#pragma once
// Team scoring: every competitor's own team score, which of its results count for the team, the team's total and
// the team's rank, for the team-scoring method chosen on the race header, written into CompType.TeamScore of the
// competitors of the selected block. Derived data, never stored; recomputed by the main window's team timer once
// a second (TeamScoresTick), only when something it reads changed since the last computation.
//
// What other parts read:
//   CompType.TeamScore        Score, TeamTotal, TeamRank, Run1Counts (counted), Run2Counts, NumUsed, ...
//   TeamScoringMethod()       the method's index, TeamMethod below (-1 when the combo's text is not an item)
//   TeamKey(team)             the text two team fields must share to be one team
//   USCSAGhostTime            the USCSA ghost time of the last computation (ms)
//   USCSAGhostLabelText       what the competitor page's ghost label shows

#include "race/GeneralLib.h"

#include <QString>

// The methods by their item index in the method list.
enum TeamMethod : int {
    TeamUserDefined = 0,
    TeamMichigan = 1,
    TeamMinnesota = 2,
    TeamOregon = 3,
    TeamUSCSA = 4,
    TeamREDOZU = 5,
    TeamNewHampshire = 6,
    TeamColorado = 7,
    TeamNewYorkSec2 = 8,
    TeamMinnesota2 = 9,
    TeamUSSA = 10,
    TeamMaine = 11,
};

// No result where low scores are better.
constexpr qint32 TeamNoScore = 2147483647;

int TeamScoringMethod();
// The team as scoring groups it: the text without its leading and trailing blanks, so that "Alpine " and
// "Alpine" are one team (case still matters: "alpine" is another).
QString TeamKey(const QString& team);

// The REDOZU points of a place in a class of that many starters (both 1..50); 0 outside the table or when the
// place is beyond the starters.
int GetREDOZUPoints(int starters, int place);

// Set while a computation runs: a call made meanwhile returns at once.
extern bool DoingTeamCalculation;
// The slowest time counted for any USCSA team, and 110 % of it (the ghost time), of the last computation.
extern qint32 USCSASlowestTime;
extern qint32 USCSAGhostTime;
extern QString USCSAGhostLabelText;

// The whole computation over the block StartOfBlock..EndOfBlock (also run by the team results entries before
// they print). Faults are logged; the guard is cleared in every case.
void TeamTimerTimer();
// The team timer's tick: the computation when a competitor's result, team, class or gender, the list's order, the
// block, the header's options or the points table changed since the last one. True when it computed.
bool TeamScoresTick();
// The next tick computes whatever changed (the state of a new program).
void ResetTeamScoring();
