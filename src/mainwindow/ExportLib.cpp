/*
 * Turns the competitors of the current race into lines of comma- or tab-separated text and keeps
 * the chosen columns and format in small settings files. A column has a display name, which can
 * carry the race's own labels, and a storage name; ExportStorageName and ExportDisplayName
 * translate between them. LineBuilder works from display names, so stored options pass through
 * ExportLayoutFromOptions before a line is built. Each column name is matched as text against the
 * competitor's data, and the finished lines go through WriteExportTextFile, which writes the
 * settings files too. Names, labels and ranks depend on the global RaceHeader and Race, so the
 * race must be loaded first.
 */
#include "mainwindow/ExportLib.h"

#include "platform/CodePage.h"
#include "race/GeneralLib.h"
#include "race/GeneralLibResults.h"
#include "race/Lib.h"
#include "race/RaceHeader.h"
#include "race/SetDataPath.h"
#include "race/XMLFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

// ---- Settings-file line reader ----

bool OpenSettingsFile(const QString& fileName, SettingsFile& file) {
    // Starting from a fresh SettingsFile puts Next back to 0, so a struct used for an earlier file
    // can be passed in again.
    file = SettingsFile();
    return ReadCp1252File(fileName, file.Lines);
}

void ReadSettingsLine(SettingsFile& file, QString& tag, QString& value, qint32& number) {
    // The view stays empty at the end of the file, so the splitter still runs and sets tag, value
    // and number instead of leaving those of the line before. Otherwise it points into file.Lines,
    // which must not change until the split is done.
    QStringView line;
    if (!file.Eof())
        line = file.Lines.at(file.Next++);
    qint64 n = 0;
    SplitXmlLine(line, tag, value, n, XmlLineRule::SettingsFile);
    number = qint32(n);
}

// ---- The export ----

QString FormatExportTime(qint32 ms, int width, int decimals, qint32 timesFormat) {
    // Seconds-only times are made twice: first with width 0 to learn their length, then at the
    // asked width if they fit. A text of 11 characters for a width of 10 is returned as first
    // made.
    if (timesFormat == 0)
        return MSToTimeTextWide(ms, width, decimals);
    const QString whole = SecondsTimeText(ms, 0, decimals);
    return whole.size() > width ? whole : SecondsTimeText(ms, width, decimals);
}

QString ExportDelimiter(qint32 delimiter) {
    return delimiter == 0 ? QStringLiteral(",") : QStringLiteral("\t");
}

// Inner quotes are doubled before the outer pair is added, so the outer ones stay single: a"b
// becomes "a""b". The delimiter in use decides what needs quoting, so a comma in a value forces
// quotes in a comma file but not in a tab file.
QString QuoteExportText(const QString& text, bool quoted, const QString& delimiter) {
    const bool needed = text.contains(delimiter) || text.contains(u'"') || text.contains(u'\r') || text.contains(u'\n');
    if (!quoted && !needed)
        return text;
    QString doubled = text;
    doubled.replace(u'"', QStringLiteral("\"\""));
    return u'"' + doubled + u'"';
}

QString ExportCountText(int n) {
    return QString::number(n) + Pluralize(QStringLiteral(" Competitor"), n);
}

namespace {
bool SingleCourse() {
    return RaceHeader.RaceTypeRadio == RaceTypeSingleCourse;
}

// Indexed with k - 1, so CourseResultName takes k from 1 to 3 only.
const char* const Ordinals[] = {"1st", "2nd", "3rd"};

// Gives names such as "1st Result on Crs 2", always 19 characters for a one-digit course.
// LineBuilder::Column compares exactly that many characters, so a change of wording here needs a
// change of the length there.
QString CourseResultName(int k, int course) {
    return QString::fromLatin1(Ordinals[k - 1]) + " Result on Crs " + QString::number(course);
}

// 18 characters with a one-digit course, the length LineBuilder::Column cuts a name to before
// comparing.
QString CourseRankName(int course) {
    return QStringLiteral("Rank 1st Run Crs ") + QString::number(course);
}

QString CourseEdit(int course) {
    return course == 1 ? RaceHeader.Course1Edit : RaceHeader.Course2Edit;
}
} // namespace

// These texts are keys as well as captions: LineBuilder::Column recognises a column by them, and
// the two name translations compare some of them whole. A text changed here but not there would
// give an empty field in each data line.
QStringList OfferedExportColumns() {
    const RaceHeaderType& h = RaceHeader;
    QStringList names{QStringLiteral("Bib")};
    auto offer = [&names](bool used, const char* name) {
        if (used)
            names << QString::fromLatin1(name);
    };
    offer(h.ClassUsed, "Class");
    offer(h.TeamUsed, "Team");
    offer(h.GenderUsed, "Gender");
    offer(h.DistanceUsed, "Distance");
    offer(h.MemberUsed, "Member#");
    names << QStringLiteral("First") << QStringLiteral("Last") << QStringLiteral("Initial")
          << QStringLiteral("Full Name");
    offer(h.AddressUsed, "Address");
    offer(h.CityUsed, "City");
    offer(h.StateUsed, "State");
    offer(h.ZipUsed, "Zip");
    offer(h.CountryUsed, "Country");
    offer(h.EMailUsed, "EMail");
    offer(h.BirthdateUsed, "Birthdate");
    offer(h.AgeUsed, "Age");
    // The label in brackets is for the reader only. Storage keeps "Custom 1" to "Custom 6", and
    // the data line looks at the digit alone.
    for (int k = 1; k <= 6; ++k)
        if (h.CustomUsed(k))
            names << "Custom " + QString::number(k) + " (" + h.CustomEdit(k) + ")";
    if (SingleCourse()) {
        for (int r = 1; r <= 4; ++r)
            names << "Run " + QString::number(r) + " Result";
        names << QStringLiteral("All Results");
        for (int r = 1; r <= 4; ++r)
            names << "Overall Rank Run " + QString::number(r);
        for (int r = 1; r <= 4; ++r)
            names << "Class Rank Run " + QString::number(r);
    } else {
        for (int k = 1; k <= 3; ++k)
            for (int c = 1; c <= 2; ++c)
                names << CourseResultName(k, c) + " (" + CourseEdit(c) + ")";
        for (int c = 1; c <= 2; ++c)
            names << CourseRankName(c) + " (" + CourseEdit(c) + ")";
    }
    names << QStringLiteral("Final Result") << QStringLiteral("Overall Rank Final Result")
          << QStringLiteral("Class Rank Final Result");
    if (h.RaceTypeRadio == RaceTypeXC) {
        names << QStringLiteral("Assigned Start") << QStringLiteral("Start TOD") << QStringLiteral("Finish TOD");
        for (int k = 1; k <= 10; ++k)
            names << "Intermediate " + QString::number(k) + " TOD";
    }
    if (h.TeamScoringCheckBox)
        names << QStringLiteral("Team Score") << QStringLiteral("Team Total") << QStringLiteral("Team Rank");
    if (SingleCourse())
        names << QStringLiteral("Best of runs 1 and 2") << QStringLiteral("Best of runs 3 and 4");
    if (h.RaceTypeRadio == RaceTypeDualCourse)
        names << QStringLiteral("Best of Left Course") << QStringLiteral("Best of Right Course");
    // One intermediate or one speed trap setting above is enough to offer the whole set, three
    // intermediates and a speed for runs 1 and 2, however many the race really has.
    if (SingleCourse() && (Race.Intermediates.NumIntermediates >= 1 || Race.Intermediates.NumST >= 1)) {
        for (int r = 1; r <= 2; ++r) {
            for (int i = 1; i <= 3; ++i)
                names << "Run " + QString::number(r) + " Intermediate " + QString::number(i);
            names << "Run " + QString::number(r) + " Speed 1";
        }
    }
    return names;
}

QString ExportStorageName(const QString& displayName) {
    const QString name = TrimText(displayName);
    // Eight characters are "Custom " and its digit, so "Custom 3 (Club)" is stored as "Custom 3"
    // and survives a change of label. This test comes first because a label may itself hold
    // "Intermediate" or "Speed", which the next test would catch.
    if (name.startsWith(QStringLiteral("Custom")))
        return name.left(8);
    // Must stand before the test of the first five characters: "Run 1 Intermediate 2" also begins
    // with "Run 1" and would otherwise be stored as "Crs 1", losing which column it was.
    if (name.contains(QStringLiteral("Intermediate")) || name.contains(QStringLiteral("Speed")))
        return name;
    // Only runs 1 and 2 have a "Crs" storage name. "Run 3 Result" passes all the tests below and
    // is stored as it stands.
    const QString first5 = name.left(5);
    if (first5 == QStringLiteral("Run 1") || first5 == QStringLiteral("Crs 1"))
        return QStringLiteral("Crs 1");
    if (first5 == QStringLiteral("Run 2") || first5 == QStringLiteral("Crs 2"))
        return QStringLiteral("Crs 2");
    if (name == QStringLiteral("Final Result"))
        return QStringLiteral("Total");
    if (name == QStringLiteral("Overall Rank Final Result"))
        return QStringLiteral("Overall Total Rank");
    if (name == QStringLiteral("Class Rank Final Result"))
        return QStringLiteral("Class Total Rank");
    return name;
}

// Labels come from the race that is open now, not from the one in which the options were stored.
// The same stored "Custom 2" therefore shows whatever label this race gives its second custom
// field.
QString ExportDisplayName(const QString& storageName) {
    for (int k = 1; k <= 6; ++k)
        if (storageName == "Custom " + QString::number(k))
            return storageName + " (" + RaceHeader.CustomEdit(k) + ")";
    // The storage name does not tell the race type, so RaceHeader decides: in a single course race
    // "Crs 2" becomes "Run 2 Result", the name LineBuilder::Column knows.
    for (int c = 1; c <= 2; ++c)
        if (storageName == "Crs " + QString::number(c))
            return SingleCourse() ? "Run " + QString::number(c) + " Result" : storageName + " (" + CourseEdit(c) + ")";
    if (storageName == QStringLiteral("Total"))
        return QStringLiteral("Final Result");
    if (storageName == QStringLiteral("Overall Total Rank"))
        return QStringLiteral("Overall Rank Final Result");
    if (storageName == QStringLiteral("Class Total Rank"))
        return QStringLiteral("Class Rank Final Result");
    // Names without a rule come back unchanged, including course results such as "1st Result on
    // Crs 1 (Blue)", which keep the label they were stored with.
    return storageName;
}

ExportLayout ExportLayoutFromOptions(const ExportType& options) {
    ExportLayout layout;
    for (const QString& column : options.ExportColumn)
        layout.Columns << ExportDisplayName(column);
    layout.Delimiter = options.Delimiter;
    layout.TimesFormat = options.TimesFormat;
    layout.Quoted = options.QuotedTextFields;
    layout.Header = options.IncludeHeaderLine;
    return layout;
}

// The reverse of ExportLayoutFromOptions. Column order is kept, as it is the order of the fields
// in the file.
ExportType ExportOptionsFromLayout(const ExportLayout& layout) {
    ExportType options;
    options.Delimiter = layout.Delimiter;
    options.TimesFormat = layout.TimesFormat;
    options.QuotedTextFields = layout.Quoted;
    options.IncludeHeaderLine = layout.Header;
    for (const QString& column : layout.Columns)
        options.ExportColumn << ExportStorageName(column);
    return options;
}

namespace {
// Builds one data line: each field is appended after a delimiter, and the leading delimiter goes at the end.
class LineBuilder {
public:
    // The layout and the competitor are held by reference and must outlive the builder. slot is
    // the competitor's index in Race.Comp, which the rank functions take beside the competitor
    // itself.
    LineBuilder(const ExportLayout& layout, const CompType& comp, int slot)
        : layout(layout), comp(comp), slot(slot), delimiter(ExportDelimiter(layout.Delimiter)) {}

    void Column(const QString& name);
    // Dropping one character is enough because both delimiters are one character long. A line to
    // which no field was added stays empty.
    QString Line() const { return line.mid(1); }

private:
    // For numbers, times and ranks: the quoting option is passed as false, so they get quotes only
    // when their content requires it. Text below follows the option.
    void Field(const QString& value) { line += delimiter + QuoteExportText(value, false, delimiter); }
    void Text(const QString& value) { line += delimiter + QuoteExportText(value, layout.Quoted, delimiter); }
    // Rank 0 stands for no rank and is written as an empty field, which keeps the later columns in
    // place.
    void Rank(int rank) { Field(rank == 0 ? QString() : QString::number(rank)); }
    QString Time(qint32 ms, int width, int decimals) const {
        return TrimText(FormatExportTime(ms, width, decimals, layout.TimesFormat));
    }
    // A result above 0 is a time and follows the layout's time format. Anything else takes the
    // wording of ResultTimeText, which the time format does not touch.
    QString RunResult(int run) const {
        const qint32 result = ResultTime(comp, run);
        return result > 0 ? Time(result, 10, 2) : TrimText(ResultTimeText(comp, run));
    }
    QString CourseRunResult(int course, int k) const {
        const qint32 result = CourseRunResultTime(comp, course, k);
        return result > 0 ? Time(result, 10, 2) : TrimText(CourseRunResultText(comp, course, k));
    }
    // The better of runs first and first + 1; the first one unless both exist and the second is better.
    int BestOfPair(int first) const;

    const ExportLayout& layout;
    const CompType& comp;
    int slot;
    QString delimiter;
    QString line;
};

// Times counts from 0 and runs from 1, so run first is Times[first - 1] and run first + 1 is
// Times[first]. For first = 3 a competitor needs four entries before run 4 is looked at; with
// fewer the answer is 3.
int LineBuilder::BestOfPair(int first) const {
    if (comp.Times.size() < first + 1)
        return first;
    const bool firstFinished = comp.Times[first - 1].Status == StatusFinished;
    const bool secondFinished = comp.Times[first].Status == StatusFinished;
    // Times are compared only when both runs are finished, so the result value of an unfinished
    // run cannot win. With 61200 and 60950 the second run is taken; equal times keep the first.
    if (firstFinished && secondFinished && ResultTime(comp, first + 1) < ResultTime(comp, first))
        return first + 1;
    if (!firstFinished && secondFinished)
        return first + 1;
    // Also reached when neither run is finished, so the exported text is then that of the first
    // run of the pair.
    return first;
}

// Exact names are tried first, then the numbered families. For a custom column only the digit at
// position 7 counts: "Custom 4 (Club)" writes Custom[4] whatever the label says.
void LineBuilder::Column(const QString& name) {
    const AddressType& a = comp.AddressData;
    const bool hasRun = !comp.Times.isEmpty();
    if (name == u"Bib")
        Field(comp.Bib);
    else if (name == u"Class")
        Text(comp.Class);
    else if (name == u"Team")
        Text(comp.Team);
    else if (name == u"Gender")
        Text(comp.Gender);
    else if (name == u"Distance")
        Text(comp.Distance);
    else if (name == u"Member#")
        Text(comp.Member);
    else if (name == u"First")
        Text(comp.FirstName);
    else if (name == u"Last")
        Text(comp.LastName);
    else if (name == u"Initial")
        Text(comp.Initial.isNull() ? QString() : QString(comp.Initial));
    else if (name == u"Full Name")
        Text(CompetitorName(comp));
    else if (name == u"Address")
        Text(a.Address);
    else if (name == u"City")
        Text(a.City);
    else if (name == u"State")
        Text(a.State);
    else if (name == u"Zip")
        Text(a.Zip);
    else if (name == u"Country")
        Text(a.Country);
    else if (name == u"EMail")
        Text(a.EMail);
    else if (name == u"Birthdate")
        Text(comp.Birthdate);
    else if (name == u"Age")
        Field(QString::number(comp.Age));
    else if (name.size() >= 8 && name.startsWith(u"Custom ") && name[7] >= u'1' && name[7] <= u'6')
        Text(comp.Custom[name[7].unicode() - '0']);
    else if (name == u"All Results") {
        // One field per run the competitor has: three runs add three fields, and none adds
        // nothing, not even a delimiter.
        for (int r = 1; r <= comp.Times.size(); ++r)
            Field(RunResult(r));
    } else if (name == u"Final Result")
        Field(RunResult(FinalRun));
    else if (name == u"Overall Rank Final Result")
        Rank(CompetitorRankOverall(comp, slot, FinalRun));
    else if (name == u"Class Rank Final Result")
        Rank(CompetitorRankInClass(comp, slot, FinalRun));
    else if (name == u"Assigned Start" || name == u"Start TOD" || name == u"Finish TOD") {
        // Without a run there is no Times[0] to read; the empty field holds the column's place.
        if (!hasRun) {
            Field(QString());
            return;
        }
        const TimeType& run = comp.Times[0];
        const qint32 tod = name == u"Assigned Start" ? run.AssignedStart
                           : name == u"Start TOD"    ? run.Start
                                                     : run.Finish;
        // Formatted directly rather than through Time, so these three columns show the same form
        // whichever time format the layout has.
        Field(TrimText(MSToTimeTextWide(tod, 12, 3)));
    } else if (name == u"Team Score")
        Field(TrimText(CompetitorTeamScoreText(comp)));
    else if (name == u"Team Total")
        Field(TrimText(TeamTotalText(comp)));
    else if (name == u"Team Rank")
        Field(TrimText(TeamRankText(comp)));
    else if (name == u"Best of runs 1 and 2")
        Field(RunResult(BestOfPair(1)));
    else if (name == u"Best of runs 3 and 4")
        Field(RunResult(BestOfPair(3)));
    else if (name == u"Best of Left Course")
        Field(CourseRunResult(1, BestCourseRun(comp, 1)));
    else if (name == u"Best of Right Course")
        Field(CourseRunResult(2, BestCourseRun(comp, 2)));
    else {
        // The numbered families.
        for (int r = 1; r <= 4; ++r) {
            const QString n = QString::number(r);
            // Returning right after adding the field matters here: falling through to the end of
            // the branch would add a second, empty field for the same column.
            if (name == "Run " + n + " Result")
                return Field(RunResult(r));
            if (name == "Overall Rank Run " + n)
                return Rank(CompetitorRankOverall(comp, slot, r));
            if (name == "Class Rank Run " + n)
                return Rank(CompetitorRankInClass(comp, slot, r));
        }
        for (int c = 1; c <= 2; ++c) {
            // Only the first 19 characters are compared, leaving out the course label. A settings
            // file that says "(Blue)" therefore still works in a race whose course has another
            // label.
            for (int k = 1; k <= 3; ++k)
                if (name.left(19) == CourseResultName(k, c))
                    return Field(CourseRunResult(c, k));
            if (name.left(18) == CourseRankName(c))
                return Rank(CourseRunRank(comp, slot, c, 1));
        }
        // Int is indexed from 1 here, unlike Times, so k is used without subtracting 1.
        for (int k = 1; k <= 10; ++k)
            if (name == "Intermediate " + QString::number(k) + " TOD")
                return Field(hasRun ? Time(comp.Times[0].Int[k], 12, 3) : QString());
        // The split is asked for by a code built from the run and the intermediate: run 1,
        // intermediate 2 gives "1S23".
        for (int r = 1; r <= 2; ++r) {
            const QString n = QString::number(r);
            for (int i = 1; i <= 3; ++i)
                if (name == "Run " + n + " Intermediate " + QString::number(i))
                    return Field(IntermediateSplitText(comp, n + "S" + QString::number(i) + "3"));
            // The size is checked before Times[r - 1] is read, so a competitor with one run gets
            // an empty field for run 2.
            if (name == "Run " + n + " Speed 1")
                return Field(comp.Times.size() >= r ? TrimText(SpeedText(comp.Times[r - 1], 1)) : QString());
        }
        // A name no rule knows keeps its place in the line with an empty field, so the data lines keep the
        // columns of the header line.
        Field(QString());
    }
}
} // namespace

// index must be a valid slot of Race.Comp; it is not checked here. The fields follow the order of
// layout.Columns.
QString ExportCompetitorLine(const ExportLayout& layout, int index) {
    LineBuilder builder(layout, Race.Comp[index], index);
    for (const QString& column : layout.Columns)
        builder.Column(column);
    return builder.Line();
}

// Column names are quoted by the same rule as text values, so a custom label holding a comma does
// not split its heading in a comma file.
QString ExportHeaderLine(const ExportLayout& layout) {
    if (!layout.Header)
        return QString();
    QString line;
    const QString delimiter = ExportDelimiter(layout.Delimiter);
    for (const QString& column : layout.Columns)
        line += delimiter + QuoteExportText(column, layout.Quoted, delimiter);
    return line.mid(1);
}

// Both ends are included: 1 to 3 gives three data lines. When start is above fini, only the header
// line, if chosen, is left.
QStringList ExportFileLines(const ExportLayout& layout, int start, int fini) {
    QStringList lines;
    if (layout.Header)
        lines << ExportHeaderLine(layout);
    for (int i = start; i <= fini; ++i)
        lines << ExportCompetitorLine(layout, i);
    return lines;
}

bool WriteExportTextFile(const QString& fileName, const QStringList& lines, QString& error) {
    QSaveFile file(fileName);
    // A folder that allows no new files still lets an existing file be replaced in place.
    file.setDirectWriteFallback(true);
    const QByteArray bytes = Cp1252Lines(lines);
    // The order counts: each step runs only if the one before succeeded, and a short write stops
    // before commit. Unless the fallback writes in place, the old file is replaced only at commit,
    // so an earlier failure leaves it as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        error = file.errorString();
        return false;
    }
    // Clears a reason left in the caller's string by an earlier failed attempt.
    error.clear();
    return true;
}

QString ExportDataFileFilter(qint32 delimiter) {
    // Qt applies the last bracketed pattern: "(*)" lists files without an extension too, which "*.*" would hide.
    return delimiter == 0 ? QStringLiteral("CSV File  (*.csv);;Any File  (*.*) (*)")
                          : QStringLiteral("Any File (*.*) (*)");
}

QString ExportDataFileExtension(qint32 delimiter) {
    return delimiter == 0 ? QStringLiteral("csv") : QString();
}

// Whatever follows the last dot counts as an extension, so "results.v2" is left alone while
// "results" becomes "results.csv".
QString WithDefaultExtension(const QString& fileName, const QString& extension) {
    if (fileName.isEmpty() || extension.isEmpty() || !QFileInfo(fileName).suffix().isEmpty())
        return fileName;
    return fileName + "." + extension;
}

// ---- Export settings files ----

QString ExportSettingsFolder() {
    return DataFolder + "/" + ExportSettingsFolderName;
}

// A blank name leaves path untouched. Otherwise "Slalom" becomes Slalom.GondrelExport in the
// settings folder, while an absolute path keeps its own folder.
bool ExportSettingsPath(const QString& chosen, QString& path) {
    if (TrimText(chosen).isEmpty())
        return false;
    const QString full = QDir::isAbsolutePath(chosen) ? chosen : ExportSettingsFolder() + "/" + chosen;
    path = WithDefaultExtension(full, ExportSettingsExtension);
    return true;
}

// The opening and closing lines are the tags ReadExportSettings looks for, and both sides use
// OptionsFile::Settings, so the two must be changed together.
QStringList ExportSettingsLines(const ExportType& options) {
    QStringList lines{QStringLiteral("<?xml version='1.0' ?>"), QStringLiteral("<ExportOptions>")};
    lines << ExportOptionLines(options, OptionsFile::Settings, QStringLiteral("  "));
    lines << QStringLiteral("</ExportOptions>");
    return lines;
}

void ReadExportSettings(SettingsFile& file, ExportType& options) {
    // Cleared before the search, so a file without an ExportOptions block yields default options
    // and not the caller's earlier ones.
    options = ExportType();
    QString tag, value;
    qint32 number = 0;
    while (!file.Eof()) {
        ReadSettingsLine(file, tag, value, number);
        if (tag != u"ExportOptions")
            continue;
        // Cleared again for each block, so with two blocks in a file the last one counts and
        // nothing of the first is mixed in.
        options = ExportType();
        while (!file.Eof()) {
            ReadSettingsLine(file, tag, value, number);
            // Leaves only the inner loop; the outer one goes on looking for a further block until
            // the file ends.
            if (tag == u"/ExportOptions")
                break;
            ReadExportOption(options, OptionsFile::Settings, tag, value, number);
        }
    }
}

bool WriteExportSettingsFile(const QString& fileName, const ExportType& options) {
    // Needed for the call only; the caller learns that the write failed but not why.
    QString error;
    return WriteExportTextFile(fileName, ExportSettingsLines(options), error);
}

ExportType DefaultExportSettings() {
    ExportType options;
    // These are storage names, hence "Total" for the final result. The labels "(Blue)" and "(Red)"
    // are fixed text, and the columns still match in a race with other course labels because the
    // data line ignores the label.
    options.ExportColumn = {QStringLiteral("Bib"),
                            QStringLiteral("Class"),
                            QStringLiteral("Team"),
                            QStringLiteral("Full Name"),
                            QStringLiteral("1st Result on Crs 1 (Blue)"),
                            QStringLiteral("1st Result on Crs 2 (Red)"),
                            QStringLiteral("Total")};
    return options;
}

void EnsureDefaultExportSettings() {
    const QString folder = ExportSettingsFolder();
    // An existing folder is left as it is, even when empty, so a default file the user has deleted
    // does not come back.
    if (QFileInfo(folder).isDir())
        return;
    // mkpath also creates missing parent folders. If it fails there is nowhere to write the file,
    // so the default is given up.
    if (!QDir().mkpath(folder))
        return;
    WriteExportSettingsFile(folder + "/" + DefaultExportSettingsName, DefaultExportSettings());
}
