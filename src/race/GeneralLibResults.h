#pragma once
// Results, ranks and result texts over the race record (declared here, defined in GeneralLibResults.cpp).
// Nothing is stored: every value is computed from the competitor's runs and the race header's options each time
// it is asked for, so a changed option shows in every result computed afterwards.
//
// A result is a number of milliseconds, 0 meaning "no result". Run n is entry n (1-based); run 9999 is the final.
// On a course, the k-th run on course c counts only entries whose Course is c - 1; k = 9999 is the latest one.
// Places count racers 1..NumComps of Race: 1 + the number of competing non-zero results that are strictly
// smaller, so equal results share a place and the next place is skipped; no result gives place 0.

#include "race/GeneralLib.h"

#include <QString>
#include <QVector>
#include <functional>

constexpr int FinalRun = 9999;
constexpr int LatestCourseRun = 9999;

// ---- The grid's selected block ----
// What a list window that selects a block of competitors tells the computations. The competitor grid registers
// itself; tests register a stand-in.
class CompetitorBlock {
public:
    virtual ~CompetitorBlock();
    virtual int StartOfBlock() const = 0;
    virtual int EndOfBlock() const = 0;
    // Competitors inside the block were taken out of the list: while the selection spans more than one row, its
    // last row moves up by one for each of them, so that it still covers the same competitors.
    virtual void BlockRowsRemoved(int rows);
};
// Registers the block (nullptr, or the registered block destroyed: no block).
void SetCompetitorBlock(CompetitorBlock* block);
// The block registered now (nullptr when none).
CompetitorBlock* RegisteredCompetitorBlock();
// The registered block's first and last slot; without one, the whole list (1 and NumComps).
int StartOfBlock();
int EndOfBlock();

// ---- Results ----
qint32 EntryResultTime(const TimeType& run);
qint32 ResultTime(const CompType& comp, int run);
qint32 CourseRunResultTime(const CompType& comp, int course, int k);
// k of the fastest finished run on the course (the earliest on ties); 1 when there is none.
int BestCourseRun(const CompType& comp, int course);

// ---- Places ----
int CompetitorRank(const CompType& comp, int slot, int run);
int CompetitorRankOverall(const CompType& comp, int slot, int run);
int CompetitorRankInClass(const CompType& comp, int slot, int run);
int BlockRank(const CompType& comp, int slot, int run);
int CourseRunRank(const CompType& comp, int slot, int course, int k);
int CourseRunRankOverall(const CompType& comp, int slot, int course, int k);
int CourseRunRankInClass(const CompType& comp, int slot, int course, int k);
int BestCourseRunRank(const CompType& comp, int slot, int course);
int RankWithinTeam(const CompType& comp, int slot, int run);
int HighestRank(const CompListType& list, int run);
int TeamScoringPlace(const CompType& comp, int slot);
// CompetitorRank of every racer at once (element i - 1 for slot i, i = 1..NumComps), from one sort of the
// results instead of one pass over the list per racer: the same places, for whole result lists.
QVector<int> CompetitorRanks(int run);
// CourseRunRank (for one k >= 1, the same for every racer) and BestCourseRunRank of every racer at once,
// from one sort in the same way.
QVector<int> CourseRunRanks(int course, int k);
QVector<int> BestCourseRunRanks(int course);
// The same with the Rank by Class setting given: 0 overall (as CompetitorRankOverall, CourseRunRankOverall),
// 1 within the class (as CompetitorRankInClass, CourseRunRankInClass); -1 the race's setting.
QVector<int> CompetitorRanks(int run, int rankByClass);
QVector<int> CourseRunRanks(int course, int k, int rankByClass);

// ---- Intermediate splits ----
// The code is run number + from-point + to-point + decimals ("1S12": run 1, start to intermediate 1, hundredths).
qint32 IntermediateSplit(const CompType& comp, const QString& code);
int IntermediateSplitRank(const CompType& comp, int slot, const QString& code);
QString IntermediateSplitText(const CompType& comp, const QString& code);

// ---- Best results and time behind ----
qint32 BestResultOverall(const CompListType& list, int run);
qint32 BestResultInClass(const CompListType& list, int run, const QString& className);
qint32 BestCourseRunResult(const CompListType& list, int course, int k);
qint32 BestCourseRunResultInClass(const CompListType& list, int course, int k, const QString& className);
qint32 TimeBackOverall(const CompType& comp, int run);
qint32 TimeBackInClass(const CompType& comp, int run);
qint32 CourseRunTimeBack(const CompType& comp, int course, int k);
qint32 CourseRunTimeBackInClass(const CompType& comp, int course, int k);

// Racers of that class and gender whose run 1 or run 2 is finished, DNF or DSQ (a DNS does not count).
int CountStarters(const CompListType& list, const QString& className, const QString& gender);

// ---- Typed result, intermediates and speed traps of one run ----
// "DNF"/"F", "DNS"/"S", "DSQ"/"Q", "NONE"/empty set the status; anything else is read as the run's time.
void SetEntryResultFromText(TimeType& run, const QString& text);
int LastIntermediate(const TimeType& run);
double SpeedTrapSpeed(const TimeType& run, int trap);
int LastSpeedTrap(const TimeType& run);
double BestSpeed(const CompType& comp, int trap);
int RunSpeedRank(const CompType& comp, int run);

// ---- Result texts (fixed widths: 9 characters for a time, 11 for DNS/DNF/DSQ and for no result) ----
QString TimeEntryText(const TimeType& run);
QString ResultTimeText(const CompType& comp, int run);
QString ResultTimeTextWhole(const CompType& comp, int run);
QString CourseRunResultText(const CompType& comp, int course, int k);
QString CourseRunResultTextWhole(const CompType& comp, int course, int k);
QString BestCourseRunResultText(const CompType& comp, int course);
QString ResultWithRankText(const CompType& comp, int slot, int run);
QString CourseRunResultWithRankText(const CompType& comp, int slot, int course, int k);
QString BestCourseRunWithRankText(const CompType& comp, int slot, int course, int k);
// The same texts with the place given by the caller, asked only when there is a result to place (a list
// shown whole takes its places from the routines above). The best run's text is the course-run text of
// that run with its BestCourseRunRank.
QString ResultWithPlaceText(const CompType& comp, int run, const std::function<int()>& place);
QString CourseRunResultWithPlaceText(const CompType& comp, int course, int k, const std::function<int()>& place);

// ---- Speed texts ----
QString SpeedTrapSpeedText(const TimeType& run, int trap);
QString SpeedUnitsText(const TimeType& run, int trap);
QString SpeedText(const TimeType& run, int trap);

QString EntryCourseName(const TimeType& run);

// ---- Team-scoring texts (empty unless team scoring is on) ----
QString CompetitorTeamScoreText(const CompType& comp);
QString TeamTotalText(const CompType& comp);
QString TeamRankText(const CompType& comp);
