/*
 * Turns a line of the custom report definition into printed text. Parse builds a tree of
 * operators, brackets, quoted texts and data names, and Evaluator walks that tree for one
 * competitor slot, taking values from the race and laying them into the field of the nearest
 * bracket. CompiledReportLine keeps the tree for repeated use and may share a ReportResultCache,
 * while ExpandReportFields parses afresh at each call. The first definition error opens a dialog
 * and sets CustomReportDefError, after which expansions give empty texts until
 * ResetCustomReportLanguage clears it.
 */
#include "race/CustomReportLanguage.h"

#include "platform/DebugLog.h"
#include "platform/Dialogs.h"
#include "race/GeneralLib.h"
#include "race/GeneralLibResults.h"
#include "race/Lib.h"
#include "race/RaceHeader.h"

#include <QLocale>
#include <QSet>
#include <optional>
#include <typeinfo>
#include <vector>

bool CustomReportDefError = false;
QString CustomReportSection;
int CustomReportLine = 0;
int CustomReportPage = 1;
int CustomSBCompIndex = 1;
qint32 CustomSBTimeValue = 0;

// Needed before a report is expanded again after an error: the flag is cleared nowhere else here,
// and while it is set each expansion gives an empty text.
void ResetCustomReportLanguage() {
    CustomReportDefError = false;
    CustomReportSection.clear();
    CustomReportLine = 0;
    CustomReportPage = 1;
    CustomSBCompIndex = 1;
    CustomSBTimeValue = 0;
}

namespace {

const char* const UnitName = "EditCustomReport";

// A field is at most this wide; a blank field asked for more is cut to it.
constexpr int MaxFieldLength = 200;
// Brackets nested deeper than this are refused as invalid text (a line is evaluated recursively).
constexpr int MaxNesting = 64;
// A longer offending text is shown cut in the error dialog.
constexpr int MaxShownText = 400;

QString ShownText(const QString& text) {
    return text.size() > MaxShownText ? text.left(MaxShownText) + "..." : text;
}

} // namespace

void ReportDefinitionError(const QString& Message, const QString& Text) {
    // The flag is set before the dialog opens: expansions made while it shows give empty texts.
    CustomReportDefError = true;
    // Section and line come from the globals, not from the arguments, so whoever expands a line
    // sets CustomReportSection and CustomReportLine first; otherwise the dialog names the place of
    // an earlier line.
    MessageDlg(Message + "\r\r" + ShownText(Text) + "\r\r" + "From " + CustomReportSection + " Line " +
                   QString::number(CustomReportLine),
               mtError, mbOK);
}

QString StripSingleQuotes(const QString& text) {
    // A lone quote would be both first and last character, so the length is checked first. 'Ab'
    // gives Ab, '' gives an empty text, and a text quoted at one end only comes back unchanged.
    if (text.size() > 1 && text.front() == u'\'' && text.back() == u'\'')
        return text.mid(1, text.size() - 2);
    return text;
}

SplitRunName SplitRunNumber(const QString& expr) {
    SplitRunName split;
    split.Name = UpperCaseAscii(expr);
    // The smallest run number found anywhere wins, and for each number the L and R forms are tried
    // before the bare digit, which would otherwise leave the letter in the name. RankR2 becomes
    // RANK with run 2 on course 2, and Rank1Overall becomes RANKOVERALL with run 1.
    for (int n = 1; n <= 9; ++n) {
        const QChar digit = QChar(u'0' + n);
        const QString left = QStringLiteral("L") + digit;
        const QString right = QStringLiteral("R") + digit;
        qsizetype p = split.Name.indexOf(left);
        if (p >= 0) {
            split.Run = n;
            split.Name.remove(p, 2);
            return split;
        }
        p = split.Name.indexOf(right);
        if (p >= 0) {
            split.Course = 2;
            split.Run = n;
            split.Name.remove(p, 2);
            return split;
        }
        p = split.Name.indexOf(digit);
        if (p >= 0) {
            split.Run = n;
            split.Name.remove(p, 1);
            return split;
        }
    }
    return split;
}

// ---------------------------------------------------------------------------------------------------------
// The tree of a definition line

enum class ReportNodeKind { Empty, Literal, Bracket, BracketFault, Name, Invalid, Sum, Difference, Concatenation };

// What a data name stands for, settled at parse time so that evaluation needs no text comparison.
// Names that differ just in their number share a kind. The Paren kinds stand apart because a
// missing place gives them a blank field instead of empty parentheses.
enum class ReportDataKind {
    RaceTypeCaption,
    RaceDate,
    PageNumber,
    Header,
    Bib,
    Class,
    Team,
    FirstName,
    LastName,
    Address,
    City,
    State,
    Zip,
    Country,
    EMail,
    Member,
    Gender,
    Distance,
    Birthdate,
    Custom,
    FullName,
    Initial,
    CityState,
    Age,
    Result,
    Rank,
    RankParen,
    RankText,
    RankClass,
    RankClassParen,
    RankOverall,
    RankOverallParen,
    ResultSeconds,
    TimeBackClass,
    TimeBackClassSeconds,
    TimeBackOverall,
    TimeBackOverallSeconds,
    AssignedStartTenths,
    AssignedStartSeconds,
    SplitTime,
    SplitPlace,
    SplitPlaceParen,
    TeamScore,
    TeamTotal,
    TeamRank,
    Time,
    Speed
};

// A data name taken apart; which fields count depends on Kind, and the others stay at 0 or empty.
// In a race that isn't single course RankR2 gives Rank, Number 2 and Course 2; in a single course
// race the same name gives Course 0.
struct ReportDataName {
    ReportDataKind Kind = ReportDataKind::Bib;
    int Number = 0;    // header line, custom field, run (FinalRun for the final), run entry of a speed
    int Course = 0;    // 0: the run counts the competitor's entries; 1 or 2: runs on that course
    int Trap = 0;      // speed trap
    QString SplitCode; // run, from, to and decimals of a split, in capitals
};

// One node of the parsed line, owning its operands. Data is set for a Name, and the three format
// texts for a Bracket. An operator node has at least two Parts, a bracket exactly one.
struct ReportNode {
    ReportNodeKind Kind = ReportNodeKind::Empty;
    QString Text;    // a literal's value, the offending text, or the bracket fault's text
    QString Message; // the bracket fault's message
    QString Alignment, Length, Start;
    ReportDataName Data;
    std::vector<std::unique_ptr<ReportNode>> Parts; // operands; a bracket's expression is Parts[0]
};

namespace {

// The positions of token at depth 0 outside quoted text, left to right, not overlapping.
QVector<qsizetype> TopLevelMatches(const QString& text, QLatin1String token, bool firstOnly = false) {
    QVector<qsizetype> found;
    bool quoted = false;
    int depth = 0;
    const qsizetype n = text.size();
    // The index moves on by the whole token after a match, so +++ searched for ++ gives position 0
    // alone and leaves one + over. In [Bib,L,5]+'a+b' a search for + finds just position 9, as the
    // second one is quoted.
    for (qsizetype i = 0; i < n;) {
        if (!quoted && depth == 0 && QStringView(text).mid(i).startsWith(token)) {
            found.append(i);
            if (firstOnly)
                return found;
            i += token.size();
            continue;
        }
        // Brackets inside quotes don't count, and a closing bracket without a partner leaves the
        // depth at 0 instead of -1, where no later token would match.
        const QChar c = text[i];
        if (c == u'\'')
            quoted = !quoted;
        else if (!quoted && c == u'[')
            ++depth;
        else if (!quoted && c == u']')
            depth = std::max(0, depth - 1);
        ++i;
    }
    return found;
}

// Gives -1 when there is none. Commas in quotes or in an inner bracket are passed over: for
// 'a,b',L,5 the result is 5, the comma after the closing quote.
qsizetype FirstTopLevelComma(const QString& text) {
    const QVector<qsizetype> at = TopLevelMatches(text, QLatin1String(","), true);
    return at.isEmpty() ? -1 : at.front();
}

// The run names, by their name with the run number taken out.
const QHash<QString, ReportDataKind>& RunNames() {
    // Keys are in capitals and without the run number, since ResolveName looks up what
    // SplitRunNumber leaves over; a key with a small letter would not be found.
    static const QHash<QString, ReportDataKind> names{
        {"RESULT", ReportDataKind::Result},
        {"RANK", ReportDataKind::Rank},
        {"(RANK)", ReportDataKind::RankParen},
        {"RANKTEXT", ReportDataKind::RankText},
        {"RANKCLASS", ReportDataKind::RankClass},
        {"(RANKCLASS)", ReportDataKind::RankClassParen},
        {"RANKOVERALL", ReportDataKind::RankOverall},
        {"(RANKOVERALL)", ReportDataKind::RankOverallParen},
        {"RESULTSECONDS", ReportDataKind::ResultSeconds},
        {"TIMEBACKCLASS", ReportDataKind::TimeBackClass},
        {"TIMEBACKCLASSSECONDS", ReportDataKind::TimeBackClassSeconds},
        {"TIMEBACKOVERALL", ReportDataKind::TimeBackOverall},
        {"TIMEBACKOVERALLSECONDS", ReportDataKind::TimeBackOverallSeconds},
        {"ASSIGNEDSTARTTENTHS", ReportDataKind::AssignedStartTenths},
        {"ASSIGNEDSTARTSECONDS", ReportDataKind::AssignedStartSeconds},
    };
    return names;
}

// The final-result names: a run name with "FINAL" (or "TOTAL") after its first word, for every run name but
// the assigned starts.
const QHash<QString, ReportDataKind>& FinalNames() {
    // Built once from RunNames, so a run name added there gets its final forms here if it starts
    // with one of the four heads. RANKCLASS yields RANKFINALCLASS and RANKTOTALCLASS. The 15 run
    // names less the two assigned starts make 26 entries.
    static const QHash<QString, ReportDataKind> names = [] {
        QHash<QString, ReportDataKind> table;
        for (auto it = RunNames().cbegin(); it != RunNames().cend(); ++it) {
            const QString& name = it.key();
            if (name.startsWith(QLatin1String("ASSIGNED")))
                continue;
            for (const char* word : {"FINAL", "TOTAL"}) {
                QString final = name;
                for (const char* head : {"(RANK", "RESULT", "RANK", "TIMEBACK"}) {
                    if (name.startsWith(QLatin1String(head))) {
                        final.insert(qsizetype(qstrlen(head)), QLatin1String(word));
                        break;
                    }
                }
                table.insert(final, it.value());
            }
        }
        return table;
    }();
    return names;
}

const QHash<QString, ReportDataKind>& PlainNames() {
    static const QHash<QString, ReportDataKind> names{
        {"RACETYPE", ReportDataKind::RaceTypeCaption},
        {"RACEDATE", ReportDataKind::RaceDate},
        {"PAGENUMBER", ReportDataKind::PageNumber},
        {"BIB", ReportDataKind::Bib},
        {"CLASS", ReportDataKind::Class},
        {"TEAM", ReportDataKind::Team},
        {"FIRSTNAME", ReportDataKind::FirstName},
        {"LASTNAME", ReportDataKind::LastName},
        {"ADDRESS", ReportDataKind::Address},
        {"CITY", ReportDataKind::City},
        {"STATE", ReportDataKind::State},
        {"ZIP", ReportDataKind::Zip},
        {"COUNTRY", ReportDataKind::Country},
        {"EMAIL", ReportDataKind::EMail},
        {"MEMBER#", ReportDataKind::Member},
        {"GENDER", ReportDataKind::Gender},
        {"DISTANCE", ReportDataKind::Distance},
        {"BIRTHDATE", ReportDataKind::Birthdate},
        {"FULLNAME", ReportDataKind::FullName},
        {"INITIAL", ReportDataKind::Initial},
        {"CITYSTATE", ReportDataKind::CityState},
        {"AGE", ReportDataKind::Age},
        {"TEAMSCORE", ReportDataKind::TeamScore},
        {"TEAMTOTAL", ReportDataKind::TeamTotal},
        {"TEAMRANK", ReportDataKind::TeamRank},
        {"TIME", ReportDataKind::Time},
    };
    return names;
}

// w the run "1" or "2", x the from-point "S", "0".."9" or "A", y the to-point "F", "0".."9" or "A", z "0".."3".
bool IsSplitCode(const QString& code) {
    if (code.size() != 4)
        return false;
    // A digit or A may stand on either side, while S is accepted just as the from-point and F just
    // as the to-point. 1SF2 passes, 1FS2 fails at its second character.
    const auto point = [](QChar c, QChar end) { return c == end || (c >= u'0' && c <= u'9') || c == u'A'; };
    return (code[0] == u'1' || code[0] == u'2') && point(code[1], u'S') && point(code[2], u'F') && code[3] >= u'0' &&
           code[3] <= u'3';
}

// The data name of the (trimmed) text, when it is one.
std::optional<ReportDataName> ResolveName(const QString& expr) {
    const QString whole = UpperCaseAscii(expr);
    ReportDataName data;
    if (auto it = PlainNames().find(whole); it != PlainNames().end()) {
        data.Kind = it.value();
        return data;
    }
    for (int n = 1; n <= 3; ++n) {
        if (whole == QStringLiteral("HEADER%1").arg(n)) {
            data.Kind = ReportDataKind::Header;
            data.Number = n;
            return data;
        }
    }
    for (int n = 1; n <= 6; ++n) {
        if (whole == QStringLiteral("CUSTOM%1").arg(n)) {
            data.Kind = ReportDataKind::Custom;
            data.Number = n;
            return data;
        }
    }
    // Run names need their number taken out before the lookup. A text such as TIME1SF2 also loses
    // a digit here, but TIMESF2 is no run name, so it falls through to the split test below.
    const SplitRunName split = SplitRunNumber(expr);
    if (split.Run > 0) {
        if (auto it = RunNames().find(split.Name); it != RunNames().end()) {
            // The race type is read while parsing, so a CompiledReportLine keeps the course
            // meaning of that moment and has to be built anew after the race type changes.
            data.Kind = it.value();
            data.Number = split.Run;
            // On a single course race run n is the n-th entry; otherwise the n-th run on the course.
            data.Course = RaceHeader.RaceTypeRadio == RaceTypeSingleCourse ? 0 : split.Course;
            return data;
        }
    }
    if (auto it = FinalNames().find(whole); it != FinalNames().end()) {
        data.Kind = it.value();
        data.Number = FinalRun;
        return data;
    }
    if (whole.size() == 8 && whole.startsWith(QLatin1String("TIME")) && IsSplitCode(whole.mid(4))) {
        data.Kind = ReportDataKind::SplitTime;
        data.SplitCode = whole.mid(4);
        return data;
    }
    if (whole.size() == 9 && whole.startsWith(QLatin1String("PLACE")) && IsSplitCode(whole.mid(5))) {
        data.Kind = ReportDataKind::SplitPlace;
        data.SplitCode = whole.mid(5);
        return data;
    }
    if (whole.size() == 11 && whole.startsWith(QLatin1String("(PLACE")) && whole.endsWith(u')') &&
        IsSplitCode(whole.mid(6, 4))) {
        data.Kind = ReportDataKind::SplitPlaceParen;
        data.SplitCode = whole.mid(6, 4);
        return data;
    }
    if (whole.size() == 7 && whole.startsWith(QLatin1String("SPEED")) && whole[5] >= u'1' && whole[5] <= u'9' &&
        whole[6] >= u'1' && whole[6] <= u'3') {
        data.Kind = ReportDataKind::Speed;
        data.Number = whole[5].unicode() - u'0';
        data.Trap = whole[6].unicode() - u'0';
        return data;
    }
    return std::nullopt;
}

std::unique_ptr<ReportNode> Parse(const QString& text, int nesting);

// Cuts expr at the given positions and parses each piece, an empty one included, so a leading or
// trailing operator gives an Empty part. Nesting is passed on unchanged: the pieces no longer hold
// this operator at top level, so operators add at most three levels of recursion before a bracket
// goes deeper.
std::unique_ptr<ReportNode> Operands(ReportNodeKind kind, const QString& expr, const QVector<qsizetype>& at, int width,
                                     int nesting) {
    auto node = std::make_unique<ReportNode>();
    node->Kind = kind;
    qsizetype from = 0;
    for (const qsizetype p : at) {
        node->Parts.push_back(Parse(expr.mid(from, p - from), nesting));
        from = p + width;
    }
    node->Parts.push_back(Parse(expr.mid(from), nesting));
    return node;
}

// A fault is stored in the tree and not reported while parsing. The dialog opens once evaluation
// reaches the node, so building a CompiledReportLine shows none.
std::unique_ptr<ReportNode> Fault(ReportNodeKind kind, const QString& message, const QString& text) {
    auto node = std::make_unique<ReportNode>();
    node->Kind = kind;
    node->Message = message;
    node->Text = text;
    return node;
}

std::unique_ptr<ReportNode> ParseBracket(const QString& text, int nesting) {
    if (!text.endsWith(u']'))
        return Fault(ReportNodeKind::BracketFault, BracketExpectedError, text);
    const QString inner = text.mid(1, text.size() - 2).trimmed();
    // The parts are expression, alignment, length and start, of which the first comma alone is
    // required. [LastName,L,20] gives the expression LastName, alignment L and length 20, with
    // Start left empty. Nested brackets keep their own commas, as just the top-level ones are
    // looked for.
    const qsizetype comma = FirstTopLevelComma(inner);
    if (comma < 0)
        return Fault(ReportNodeKind::BracketFault, CommaExpectedError, inner);
    auto node = std::make_unique<ReportNode>();
    node->Kind = ReportNodeKind::Bracket;
    QString rest = inner.mid(comma + 1).trimmed();
    const qsizetype second = FirstTopLevelComma(rest);
    if (second < 0) {
        node->Alignment = rest;
    } else {
        node->Alignment = rest.left(second).trimmed();
        rest = rest.mid(second + 1).trimmed();
        const qsizetype third = FirstTopLevelComma(rest);
        if (third < 0) {
            node->Length = rest;
        } else {
            node->Length = rest.left(third).trimmed();
            node->Start = rest.mid(third + 1).trimmed();
        }
    }
    node->Parts.push_back(Parse(inner.left(comma).trimmed(), nesting + 1));
    return node;
}

std::unique_ptr<ReportNode> Parse(const QString& text, int nesting) {
    const QString expr = text.trimmed();
    // Brackets alone raise the count, which starts at 0: an expression inside 64 brackets is still
    // parsed, one inside 65 becomes Invalid.
    if (nesting > MaxNesting)
        return Fault(ReportNodeKind::Invalid, InvalidTextError, expr);
    // "++" binds loosest, then "--", then "+"; a chain groups from the right, so a -- b -- c is a - (b - c).
    if (const auto at = TopLevelMatches(expr, QLatin1String("++")); !at.isEmpty())
        return Operands(ReportNodeKind::Sum, expr, at, 2, nesting);
    if (const auto at = TopLevelMatches(expr, QLatin1String("--")); !at.isEmpty())
        return Operands(ReportNodeKind::Difference, expr, at, 2, nesting);
    if (const auto at = TopLevelMatches(expr, QLatin1String("+")); !at.isEmpty())
        return Operands(ReportNodeKind::Concatenation, expr, at, 1, nesting);
    // No operator is left at top level, so the text has to be empty, quoted, bracketed or a data
    // name. A bare number such as 100 is none of these and becomes Invalid; it must be quoted to
    // serve as an operand.
    auto node = std::make_unique<ReportNode>();
    if (expr.isEmpty()) {
        node->Kind = ReportNodeKind::Empty;
    } else if (expr.front() == u'\'') {
        node->Kind = ReportNodeKind::Literal;
        node->Text = StripSingleQuotes(expr);
    } else if (expr.front() == u'[') {
        return ParseBracket(expr, nesting);
    } else if (const auto name = ResolveName(expr)) {
        node->Kind = ReportNodeKind::Name;
        node->Data = *name;
    } else {
        return Fault(ReportNodeKind::Invalid, InvalidTextError, expr);
    }
    return node;
}

// ---------------------------------------------------------------------------------------------------------
// Evaluation

struct Format {
    QString Alignment, Length, Start;
};

QString BlankField(const Format& format) {
    return Spaces(std::min(StrToIntSafe(format.Length), MaxFieldLength));
}

// A value laid into the field of the enclosing bracket; nothing on a definition error.
std::optional<QString> FormatValue(QString text, const Format& format) {
    if (!format.Start.isEmpty()) {
        // Start counts from 1: with 3 the text ABCDE becomes CDE, and 1 or less leaves it whole.
        // It is applied before padding and also works without an alignment, when the length is not
        // looked at.
        const int start = StrToIntSafe(format.Start);
        if (start > 1)
            text = text.mid(start - 1);
    }
    if (format.Alignment.isEmpty())
        return text;
    const int length = StrToIntSafe(format.Length);
    const QString shown = text + "," + format.Alignment + "," + format.Length;
    if (length < 1 || length > MaxFieldLength) {
        ReportDefinitionError(LengthRangeError, shown);
        return std::nullopt;
    }
    // Left alignment pads on the right, right alignment on the left. Small letters are accepted,
    // and an unknown alignment is a definition error.
    const QString alignment = UpperCaseAscii(format.Alignment);
    if (alignment == QLatin1String("L"))
        return PadRight(text, length);
    if (alignment == QLatin1String("R"))
        return PadLeft(text, length);
    if (alignment == QLatin1String("C"))
        return CenterText(text, length);
    ReportDefinitionError(JustificationError, shown);
    return std::nullopt;
}

// A slot outside 1 to MaxCompSlots reads an empty competitor instead of going past the array, so a
// line that belongs to no competitor can be expanded too.
const CompType& CompetitorAt(int slot) {
    static const CompType blank;
    return slot >= 1 && slot <= MaxCompSlots ? Race.Comp[slot] : blank;
}

// Evaluates a tree for one slot. Cache may be null, and then places and best results are worked
// out anew for each value; with a cache that work is shared between the competitors of a report.
// The cache is not owned here.
struct Evaluator {
    int Slot;
    ReportResultCache* Cache;

    const CompType& Comp() const { return CompetitorAt(Slot); }

    // kind -1 the race's setting, 0 overall, 1 within the class.
    int Place(int kind, const ReportDataName& d) const {
        const CompType& comp = Comp();
        if (Cache && Slot >= 1 && Slot <= Race.NumComps)
            return Cache->Place(kind, d.Course, d.Number, Slot);
        if (d.Course == 0) {
            if (kind < 0)
                return CompetitorRank(comp, Slot, d.Number);
            return kind == 0 ? CompetitorRankOverall(comp, Slot, d.Number)
                             : CompetitorRankInClass(comp, Slot, d.Number);
        }
        if (kind < 0)
            return CourseRunRank(comp, Slot, d.Course, d.Number);
        return kind == 0 ? CourseRunRankOverall(comp, Slot, d.Course, d.Number)
                         : CourseRunRankInClass(comp, Slot, d.Course, d.Number);
    }

    qint32 TimeBack(bool inClass, const ReportDataName& d) const {
        const CompType& comp = Comp();
        const qint32 r = d.Course == 0 ? ResultTime(comp, d.Number) : CourseRunResultTime(comp, d.Course, d.Number);
        // No result gives 0 at once, since 0 less the best result would be a meaningless negative
        // number. A result of 61500 against a best of 60000 gives 1500.
        if (r == 0)
            return 0;
        if (Cache)
            return r - Cache->Best(inClass, comp.Class, d.Course, d.Number);
        if (d.Course == 0)
            return inClass ? TimeBackInClass(comp, d.Number) : TimeBackOverall(comp, d.Number);
        return inClass ? CourseRunTimeBackInClass(comp, d.Course, d.Number)
                       : CourseRunTimeBack(comp, d.Course, d.Number);
    }

    // The entry of the run, 0 when the competitor has no such run.
    int Entry(const ReportDataName& d) const {
        const CompType& comp = Comp();
        // Course 0 counts the competitor's entries directly, so run 2 needs at least two of them.
        // The entry counts from 1, and the caller takes 1 off when it indexes Times.
        if (d.Course == 0)
            return d.Number <= comp.Times.size() ? d.Number : 0;
        return CourseRunEntryIndex(comp, d.Course, d.Number);
    }

    static QString PlaceText(int place) { return place == 0 ? QString() : QString::number(place); }

    // The value of a data name, or nothing for a blank field.
    std::optional<QString> Value(const ReportDataName& d) const {
        // An empty text and no value differ: an empty text still goes through FormatValue, where a
        // wrong length or alignment is reported, while no value leads to BlankField, which checks
        // neither.
        const CompType& comp = Comp();
        switch (d.Kind) {
        case ReportDataKind::RaceTypeCaption: {
            static const QStringList captions{"Single Course", "Dual Course", "XC/MTB/Running"};
            const int type = RaceHeader.RaceTypeRadio;
            return type >= 0 && type < captions.size() ? captions[type] : QString();
        }
        case ReportDataKind::RaceDate:
            return QLocale().toString(RaceHeader.RaceDatePicker, QLocale::ShortFormat);
        case ReportDataKind::PageNumber:
            return QString::number(CustomReportPage);
        case ReportDataKind::Header:
            return d.Number == 1 ? RaceHeader.HeaderLine1
                                 : (d.Number == 2 ? RaceHeader.HeaderLine2 : RaceHeader.HeaderLine3);
        case ReportDataKind::Bib:
            return comp.Bib;
        case ReportDataKind::Class:
            return comp.Class;
        case ReportDataKind::Team:
            return comp.Team;
        case ReportDataKind::FirstName:
            return comp.FirstName;
        case ReportDataKind::LastName:
            return comp.LastName;
        case ReportDataKind::Address:
            return comp.AddressData.Address;
        case ReportDataKind::City:
            return comp.AddressData.City;
        case ReportDataKind::State:
            return comp.AddressData.State;
        case ReportDataKind::Zip:
            return comp.AddressData.Zip;
        case ReportDataKind::Country:
            return comp.AddressData.Country;
        case ReportDataKind::EMail:
            return comp.AddressData.EMail;
        case ReportDataKind::Member:
            return comp.Member;
        case ReportDataKind::Gender:
            return comp.Gender;
        case ReportDataKind::Distance:
            return comp.Distance;
        case ReportDataKind::Birthdate:
            return comp.Birthdate;
        case ReportDataKind::Custom:
            return comp.Custom[d.Number];
        case ReportDataKind::FullName:
            return CompetitorName(comp);
        case ReportDataKind::Initial:
            // A null character would otherwise become a text of one character and take a place in
            // the field.
            return comp.Initial.isNull() ? QString() : QString(comp.Initial);
        case ReportDataKind::CityState:
            return CityStateText(comp.AddressData);
        case ReportDataKind::Age:
            return comp.Age == 0 ? QString() : QString::number(comp.Age);
        case ReportDataKind::Result:
            return TrimText(d.Course == 0 ? ResultTimeText(comp, d.Number)
                                          : CourseRunResultText(comp, d.Course, d.Number));
        case ReportDataKind::ResultSeconds:
            return TrimText(d.Course == 0 ? ResultTimeTextWhole(comp, d.Number)
                                          : CourseRunResultTextWhole(comp, d.Course, d.Number));
        case ReportDataKind::Rank:
            return PlaceText(Place(-1, d));
        case ReportDataKind::RankClass:
            return PlaceText(Place(1, d));
        case ReportDataKind::RankOverall:
            return PlaceText(Place(0, d));
        case ReportDataKind::RankText:
            return OrdinalSuffix(PlaceText(Place(-1, d)));
        case ReportDataKind::RankParen:
        case ReportDataKind::RankClassParen:
        case ReportDataKind::RankOverallParen: {
            const int kind =
                d.Kind == ReportDataKind::RankParen ? -1 : (d.Kind == ReportDataKind::RankClassParen ? 1 : 0);
            const int place = Place(kind, d);
            // Place 0 means no rank; returning nothing keeps empty parentheses off the report.
            if (place == 0)
                return std::nullopt;
            return "(" + QString::number(place) + ")";
        }
        case ReportDataKind::TimeBackClass:
        case ReportDataKind::TimeBackOverall:
        case ReportDataKind::TimeBackClassSeconds:
        case ReportDataKind::TimeBackOverallSeconds: {
            const bool inClass =
                d.Kind == ReportDataKind::TimeBackClass || d.Kind == ReportDataKind::TimeBackClassSeconds;
            const bool seconds =
                d.Kind == ReportDataKind::TimeBackClassSeconds || d.Kind == ReportDataKind::TimeBackOverallSeconds;
            const qint32 back = TimeBack(inClass, d);
            // Covers both a competitor without a result and the leader, whose time back is 0;
            // neither prints a value.
            if (back <= 0)
                return QString();
            return TrimText(seconds ? MSToTimeText(back, 9, 0) : MSToTimeText(back, 11, 2));
        }
        case ReportDataKind::AssignedStartTenths:
        case ReportDataKind::AssignedStartSeconds: {
            const int entry = Entry(d);
            if (entry == 0)
                return std::nullopt;
            const qint32 start = comp.Times[entry - 1].AssignedStart;
            return TrimText(MSToTimeText(start, 15, d.Kind == ReportDataKind::AssignedStartTenths ? 1 : 0));
        }
        case ReportDataKind::SplitTime:
            return TrimText(IntermediateSplitText(comp, d.SplitCode));
        case ReportDataKind::SplitPlace:
        case ReportDataKind::SplitPlaceParen: {
            const int place = IntermediateSplitRank(comp, Slot, d.SplitCode);
            if (d.Kind == ReportDataKind::SplitPlace)
                return PlaceText(place);
            if (place == 0)
                return std::nullopt;
            return "(" + QString::number(place) + ")";
        }
        case ReportDataKind::TeamScore:
            return CompetitorTeamScoreText(comp);
        case ReportDataKind::TeamTotal:
            return TeamTotalText(comp);
        case ReportDataKind::TeamRank:
            return TeamRankText(comp);
        case ReportDataKind::Time:
            // Taken from a global and not from the competitor, so the caller sets
            // CustomSBTimeValue before expanding a line with this name.
            return MSToTimeText(CustomSBTimeValue, 10, 2);
        case ReportDataKind::Speed:
            // Run n needs n entries; with fewer, the index n - 1 would lie past the end of Times.
            if (comp.Times.size() < d.Number)
                return std::nullopt;
            return SpeedTrapSpeedText(comp.Times[d.Number - 1], d.Trap);
        }
        return QString();
    }

    // The node's text laid into the format; nothing once a definition error is set.
    std::optional<QString> Eval(const ReportNode& node, const Format& format) const {
        // Stops the walk after an error, so a faulty line opens one dialog and not another for
        // each further part.
        if (CustomReportDefError)
            return std::nullopt;
        static const Format none;
        switch (node.Kind) {
        case ReportNodeKind::Empty:
            return BlankField(format);
        case ReportNodeKind::Literal:
            return FormatValue(node.Text, format);
        case ReportNodeKind::Bracket:
            // A bracket's own format replaces the one passed in, so a value is laid out by the
            // innermost bracket around it. In [[Bib,R,5]+'x',L,10] the bib is set to 5 and the
            // joined text to 10.
            return Eval(*node.Parts.front(), Format{node.Alignment, node.Length, node.Start});
        case ReportNodeKind::BracketFault:
        case ReportNodeKind::Invalid:
            ReportDefinitionError(node.Message.isEmpty() ? InvalidTextError : node.Message, node.Text);
            return std::nullopt;
        case ReportNodeKind::Name: {
            const std::optional<QString> value = Value(node.Data);
            if (!value)
                return BlankField(format);
            return FormatValue(*value, format);
        }
        case ReportNodeKind::Sum:
        case ReportNodeKind::Difference: {
            // Operands are read as whole numbers and added in 64 bits, so a sum of large 32-bit
            // values does not overflow. With bib 12, Bib ++ '100' gives 112.
            qint64 total = 0;
            qint64 sign = 1;
            for (const auto& part : node.Parts) {
                const std::optional<QString> v = Eval(*part, none);
                if (!v)
                    return std::nullopt;
                total += sign * StrToIntSafe(*v);
                // The flipping sign produces the grouping from the right: operands 10, 4 and 3 add
                // up as 10 - 4 + 3 = 9, which is 10 - (4 - 3).
                if (node.Kind == ReportNodeKind::Difference)
                    sign = -sign;
            }
            return FormatValue(QString::number(total), format);
        }
        case ReportNodeKind::Concatenation: {
            QString joined;
            for (const auto& part : node.Parts) {
                // Operands are evaluated without a format, so start, alignment and length act
                // once, on the joined text.
                const std::optional<QString> v = Eval(*part, none);
                if (!v)
                    return std::nullopt;
                joined += *v;
            }
            return FormatValue(joined, format);
        }
        }
        return std::nullopt;
    }
};

} // namespace

// ---------------------------------------------------------------------------------------------------------

int ReportResultCache::Place(int kind, int course, int run, int slot) {
    // Packs the three into one key: kind + 1 (0 to 2) from bit 40, course from bit 32, run in the
    // low 32 bits. The cast through quint32 keeps a negative run from filling the upper bits. Kind
    // 1, course 2, run 3 puts 2, 2 and 3 into these fields.
    const quint64 key = (quint64(kind + 1) << 40) | (quint64(course) << 32) | quint64(quint32(run));
    auto it = places.find(key);
    // The first request for a combination builds the whole table of places and later ones just
    // read it. Nothing here checks for newer results, so a cache must not be used on after results
    // change.
    if (it == places.end())
        it = places.insert(key, course == 0 ? CompetitorRanks(run, kind) : CourseRunRanks(course, run, kind));
    return slot >= 1 && slot <= it->size() ? (*it)[slot - 1] : 0;
}

qint32 ReportResultCache::Best(bool inClass, const QString& className, int course, int run) {
    // The class name enters the key just for a best in class, so the overall best is stored once
    // for all classes. It comes last, so a slash in it can't be mistaken for another field. Class
    // M40, course 0, run 2 gives 1/0/2/M40.
    const QString key =
        QStringLiteral("%1/%2/%3/").arg(int(inClass)).arg(course).arg(run) + (inClass ? className : QString());
    auto it = best.find(key);
    if (it != best.end())
        return *it;
    qint32 value = 0;
    if (course == 0)
        value = inClass ? BestResultInClass(Race.Comp, run, className) : BestResultOverall(Race.Comp, run);
    else
        value = inClass ? BestCourseRunResultInClass(Race.Comp, course, run, className)
                        : BestCourseRunResult(Race.Comp, course, run);
    best.insert(key, value);
    return value;
}

CompiledReportLine::CompiledReportLine(const QString& expr) : root(Parse(expr, 0)) {}
// Defaulted here and not in the class because ReportNode is a complete type only in this place,
// which deleting the tree needs. A line that was moved from has no tree left and must not be
// expanded.
CompiledReportLine::~CompiledReportLine() = default;
CompiledReportLine::CompiledReportLine(CompiledReportLine&&) noexcept = default;
CompiledReportLine& CompiledReportLine::operator=(CompiledReportLine&&) noexcept = default;

QString CompiledReportLine::Expand(int compIndex, ReportResultCache* cache) const {
    if (CustomReportDefError)
        return QString();
    try {
        const Evaluator evaluator{compIndex, cache};
        if (root->Kind == ReportNodeKind::Empty)
            return QString();
        const std::optional<QString> text = evaluator.Eval(*root, Format());
        // The text comes back in quotes, so an empty value ('') can be told from an error or a
        // blank line, which give no characters at all. StripSingleQuotes takes the quotes off
        // again.
        return text ? "'" + *text + "'" : QString();
    } catch (const std::exception& e) {
        // An exception costs this one text: its type is logged, CustomReportDefError stays as it
        // was, and the next expansion is tried as usual.
        WriteDebugLog(QString::fromLatin1(UnitName), __LINE__, QString::fromLatin1(typeid(e).name()));
        return QString();
    }
}

QString ExpandReportFields(const QString& Expr, const QString& Alignment, const QString& Length, const QString& Start,
                           int CompIndex) {
    if (CustomReportDefError)
        return QString();
    try {
        const std::unique_ptr<ReportNode> root = Parse(Expr, 0);
        const Evaluator evaluator{CompIndex, nullptr};
        // Unlike in CompiledReportLine::Expand, an empty expression with a length still gives a
        // blank field: length 5 returns five spaces in quotes.
        if (root->Kind == ReportNodeKind::Empty && StrToIntSafe(Length) == 0)
            return QString();
        const std::optional<QString> text = evaluator.Eval(*root, Format{Alignment, Length, Start});
        return text ? "'" + *text + "'" : QString();
    } catch (const std::exception& e) {
        WriteDebugLog(QString::fromLatin1(UnitName), __LINE__, QString::fromLatin1(typeid(e).name()));
        return QString();
    }
}
