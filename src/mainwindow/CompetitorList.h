#pragma once
// The competitor list as the "Competitors" page shows and changes it, apart from its controls: the grid's
// columns and row texts for the race type, the orderings behind its headings, and the list commands'
// work (delete, find, copy the published starts), plus the competitor editor's checks.

#include "platform/OneBased.h"
#include "race/GeneralLib.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

// ---- Grid layout ----

enum class CompGridKind { SingleDual, XC, RollingDrag };

struct CompGridColumn {
    QString Heading; // as shown, leading blanks included
    QString Hint;    // the heading's comment; empty for none
    int Width = 0;   // base width for a window 800 pixels wide
};

// The base column widths of the current layout (columns 0..15; the layout fills the first 13 or 8).
extern OneBased<qint32, 16, 0> CompGridColWidths;

CompGridKind CurrentCompGridKind();
// The columns of the current layout, from the race header.
QVector<CompGridColumn> CompGridColumns();
// Lays out CompGridColWidths from CompGridColumns().
void SetUpCompGridWidths();

// ---- Rows ----

// The places a refresh pass shows: each kind of place (a run, a course run, the best run on a course) is
// computed for the whole list at once, the first time a row asks for it, and then read by every row of the
// pass. One object per pass: it keeps the places of the list as it was when they were first asked for.
class CompGridPlaces {
public:
    int Run(int slot, int run);
    int CourseRun(int slot, int course, int k);
    int BestCourseRun(int slot, int course);
    // How many whole-list computations were made.
    int Computations() const { return int(places.size()); }

private:
    const QVector<int>& Places(qint64 key, const std::function<QVector<int>()>& compute);
    QHash<qint64, QVector<int>> places;
};

// The texts of the row of the racer in slot (one per column of the current layout).
QStringList CompGridRowTexts(int slot, CompGridPlaces& places);
QStringList CompGridRowTexts(int slot);
// " " + runs on course 1 + "+" + runs on course 2 + "=" + all runs.
QString RunsText(const CompType& comp);

// ---- Heading sorts ----

// Sorts first..last by the ordering behind a trimmed heading; false when that heading does not sort.
bool SortByHeading(const QString& trimmedHeading, int first, int last, bool ascending);
// The heading-click rule: ascending; when that left the whole list as it was, descending.
// False when the heading does not sort.
bool HeadingClickSort(const QString& trimmedHeading, int first, int last);
// True when a click on this trimmed heading sorts.
bool HeadingSorts(const QString& trimmedHeading);

// ---- List commands ----

// Removes racer i (1..NumComps): the pending live-results delete record first, then its runs, then the
// racers after it move down; "|AllDeleted" when no racer is left.
void DeleteComp(int i);
// DeleteComp(top) count times, moving the racers after the block down once.
void DeleteComps(int top, int count);
// The questions of Delete for one racer and for a block top..bottom.
QString DeleteOneQuestion(int i);
// The "bib  <bib> <name>" lines of slots top..bottom, at most `shown` of them, then ".", ".", "." and
// "A total of n Competitors" when the stretch holds at least `totalFrom` competitors; each line ends with CR.
QString CompetitorLinesText(int top, int bottom, int shown, int totalFrom);
QString DeleteBlockQuestion(int top, int bottom);
// The slot Find makes current for the (already upper-cased) answer: a bib equal to it first, else a last name
// beginning with it; 0 when none.
int FindCompetitorSlot(const QString& upperAnswer);
// Copy Published to Actual Start Time over first..last.
void CopyPublishedToActual(int first, int last);
// A new competitor from the editor: racers go to the end of the list, a bib beginning with "F" (either case)
// into the forerunner slots, where the bib lookup finds it. Returns the slot, 0 when nothing was added.
int AddCompetitorFromEditor(const EditCompFields& fields);

// ---- Competitor editor checks ----

// True when another competitor already carries the bib: racers and forerunners are searched, ignoring
// the case of a..z as the bib lookup does, skipping the competitor loaded into the editor (originalBib).
bool BibAlreadyUsed(const QString& bib, const QString& originalBib);
// An empty address, or one with both "@" and ".".
bool EMailAccepted(const QString& text);
// Whole years from the birth date to the race date (a birthday on the race date counts); 0 when the birth
// date is not before the race date or either is invalid.
int AgeOnDate(const QDate& birth, const QDate& raceDate);
// The fields of a live-results lookup reply, split at "|": at most 50, stopping when the rest is empty
// or only blanks.
QStringList SplitBVReply(const QString& reply);
// A "yyyy-mm-dd" birth date of a reply; an invalid date when it cannot be read.
QDate BVBirthDate(const QString& field);

// ---- Pick lists of the competitor editor and block edit ----

// The state and province list ("AL (Alabama)" ...) and the country list, in their order.
const QStringList& StateComboItems();
const QStringList& CountryComboItems();
// A two-letter text becomes the first state item that begins with it (case-sensitive); else it is unchanged.
QString ExpandStateCodeText(const QString& text);

// Every distinct non-empty value of a competitor field over the racers: sorted (classes, teams) or in the order
// the list first uses them (distances).
QStringList RaceFieldTexts(QString CompType::*field, bool sorted);
// The collegiate association's four classes.
const QStringList& USCSAClassItems();
