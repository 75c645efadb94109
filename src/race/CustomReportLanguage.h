#pragma once
// The custom report language: one definition line, such as "[Bib,R,5]+' '+[FullName,L,20]+[ResultFinal,R,9]",
// evaluated for one competitor. Pieces are quoted texts ('Page '), data names (Bib, Result1, RankFinal, ...) and
// brackets [expression,alignment,length{,start}] that set a piece in a field; "+" joins pieces, "++" and "--" add
// and subtract whole numbers. The custom reports and the custom scoreboard's templates both use it.
//
// A line is read once into a tree (CompiledReportLine) and evaluated for each competitor; ExpandReportFields does
// both for one competitor. What a data name yields is a value: it is laid into its field as it stands and never
// read again as definition, so a name such as "O'Brien" or a team "A + B" comes out as typed.
//
// The first definition error shows its dialog once and sets CustomReportDefError; every expansion afterwards
// gives an empty text until a custom report run clears the flag.

#include <QHash>
#include <QString>
#include <QVector>
#include <memory>

// ---- State of the custom-report unit (one user-interface thread) ----
extern bool CustomReportDefError;
// What the error dialog names: the section and the line within it (set by the renderer before each line).
extern QString CustomReportSection;
extern int CustomReportLine;
// The page number that PageNumber yields.
extern int CustomReportPage;
// The custom scoreboard's competitor slot and the milliseconds that the data name Time yields.
extern int CustomSBCompIndex;
extern qint32 CustomSBTimeValue;

// Everything back to the start values (no error, no section, page 1, slot 1, time 0).
void ResetCustomReportLanguage();

// The five definition errors.
inline const QString InvalidTextError = QStringLiteral("Invalid Text in Report Definition");
inline const QString BracketExpectedError = QStringLiteral("']' Expected in Report Definition");
inline const QString CommaExpectedError = QStringLiteral("Comma Expected in []");
inline const QString LengthRangeError = QStringLiteral("Length of Text outside of range of 1 to 200");
inline const QString JustificationError = QStringLiteral("Justification must be L, R or C");

// Sets CustomReportDefError and shows Message + "\r\r" + Text + "\r\r" + "From " + section + " Line " + line.
void ReportDefinitionError(const QString& Message, const QString& Text);

// A text longer than one character whose first and last characters are both "'" loses them; any other is kept.
QString StripSingleQuotes(const QString& text);

// The run number in a data name: the name in capitals with "L" + n, "R" + n (course 2) or the digit n removed,
// for the first n of 1..9 that stands in it; run 0 when there is none.
struct SplitRunName {
    QString Name;
    int Course = 1;
    int Run = 0;
};
SplitRunName SplitRunNumber(const QString& expr);

// Evaluates one definition line for the competitor in slot CompIndex and gives a quoted text (or an empty
// text). Top-level callers pass empty Alignment, Length and Start, then use StripSingleQuotes on the result.
QString ExpandReportFields(const QString& Expr, const QString& Alignment, const QString& Length, const QString& Start,
                           int CompIndex);

// Results that every competitor line of one report asks for again (places and best results of a run), worked
// out once for the whole list. Valid while the race is unchanged: one report run.
class ReportResultCache {
public:
    // The places of slots 1..NumComps for that kind (-1 the race's setting, 0 overall, 1 within the class),
    // course (0 when the run counts entries, not course runs) and run.
    int Place(int kind, int course, int run, int slot);
    // The best result of the run overall (empty class) or in a class.
    qint32 Best(bool inClass, const QString& className, int course, int run);

private:
    QHash<quint64, QVector<int>> places;
    QHash<QString, qint32> best;
};

struct ReportNode;

// A definition line read once, evaluated for any number of competitors with the same results as
// ExpandReportFields of its text.
class CompiledReportLine {
public:
    explicit CompiledReportLine(const QString& expr);
    ~CompiledReportLine();
    CompiledReportLine(CompiledReportLine&&) noexcept;
    CompiledReportLine& operator=(CompiledReportLine&&) noexcept;

    // The quoted text for the competitor in slot compIndex (empty once a definition error is set). The cache,
    // when given, answers places and best results.
    QString Expand(int compIndex, ReportResultCache* cache = nullptr) const;

private:
    std::unique_ptr<ReportNode> root;
};
