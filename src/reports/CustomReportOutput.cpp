/*
 * Turns a report definition into finished page lines, and sorts the competitor list by a named
 * key. RenderCustomReport builds a Renderer, which compiles the four sections once and walks the
 * competitor slots; the expanded lines go through AddReportLine, which counts them and starts a
 * new page when one is full. The error flag, section name, line and page number are globals shared
 * with the report language, so Run resets them first and the loops stop once the flag is set. The
 * sort rearranges the race's own list, so it has to run before rendering to affect the report.
 */
#include "reports/CustomReportOutput.h"

#include "platform/Clock.h"
#include "platform/DebugLog.h"
#include "platform/NetSettings.h"
#include "race/CustomReportLanguage.h"
#include "race/GeneralLib.h"
#include "race/GeneralLibResults.h"
#include "race/Lib.h"
#include "race/Sort.h"
#include "reports/PrintPreview.h"

#include <typeinfo>
#include <vector>

namespace {

const char* const UnitName = "EditCustomReport";

// The editor offers 12..100 lines per page; a file holding another number is held to that range.
constexpr int MinLinesPerPage = 12;
constexpr int MaxLinesPerPage = 100;

// One section's definition lines, read once for the whole report.
struct CompiledSection {
    QString Name;
    std::vector<CompiledReportLine> Lines;
};

CompiledSection Compile(const QString& name, const CustomReportLinesType& section) {
    CompiledSection compiled{name, {}};
    // NumLines is clamped because it comes from the definition and indexes Line, which is read
    // from 1. The compiled list counts from 0, hence the i - 1 where its lines are used.
    const int count = std::clamp(section.NumLines, 0, CustomReportMaxLines);
    for (int i = 1; i <= count; ++i)
        compiled.Lines.emplace_back(section.Line[i]);
    return compiled;
}

class Renderer {
public:
    // Keeps references to def and choice, so both must outlive the renderer. An invalid time is
    // replaced once here, which gives the footers of all pages the same date and time.
    Renderer(const CustomReportType& def, const CustomReportClassChoice& choice, const QDateTime& now)
        : def(def), choice(choice), now(now.isValid() ? now : ClockNow()),
          linesPerPage(std::clamp(def.OtherLinesPerPage, MinLinesPerPage, MaxLinesPerPage)),
          top(Compile("Top of Page", def.ToP.Lines)), group(Compile("New Class", def.NClass.Lines)),
          header(Compile("Result Header", def.Header)), comp(Compile("Competitor Line(s)", def.Comp)) {}

    QStringList Run(int first, int last) {
        CustomReportDefError = false;
        CustomReportSection.clear();
        CustomReportLine = 0;
        CustomReportPage = 1;
        currentComp = first;
        writingHead = true;
        Section(top);
        // With grouping on, the result header waits for NewGroup, which writes it below the group
        // lines.
        if (!CustomReportDefError && def.NClass.InsertClassTeam == 0)
            Section(header);
        writingHead = false;
        // An empty race skips the competitors but still gets its head and a closed page.
        if (!CustomReportDefError && Race.NumComps > 0)
            CompetitorLines(first, last);
        FinishPage();
        return lines;
    }

private:
    void Section(const CompiledSection& section) {
        CustomReportSection = section.Name;
        for (int i = 1; i <= int(section.Lines.size()) && !CustomReportDefError; ++i) {
            CustomReportLine = i;
            AddReportLine(section.Lines[i - 1].Expand(currentComp, &cache));
        }
    }

    void AddReportLine(const QString& line) {
        // The caller expands the line before this check, so a line whose expansion raised the
        // error is left out.
        if (CustomReportDefError)
            return;
        ++linesOnPage;
        // The lines at the head of a page and the footer are not tested for a break, and a page breaks only once
        // it holds a line below its head: a head that alone reaches the break line would otherwise start a new
        // page for ever. Such a page takes one line below its head and breaks at the next.
        const bool head = writingHead || writingFoot;
        // With 60 lines per page, the line counted as the 57th breaks: 56 stay, and the footer's
        // four printed lines fill the 60 before the marker. Footer and new head come back through
        // this method, but their flags keep them from breaking again.
        if (linesOnPage >= linesPerPage - 3 && !newPageBlocked && !head && bodyOnPage > 0) {
            PageFooter();
            NewPageHeader();
            // The line that made the break opens the new page below its head, and counts there.
            ++linesOnPage;
        }
        if (!head)
            ++bodyOnPage;
        const QString text = StripSingleQuotes(line.trimmed());
        maxWidth = std::max(maxWidth, int(text.size()));
        lines.append(text);
    }

    void PageFooter() {
        maxWidth = std::max(maxWidth, 65);
        // Fixed before the footer adds its own lines. At the least width of 65 the rule has 63
        // characters, and so have the fields of 41 and 22 together.
        const int width = maxWidth;
        const bool wasWritingFoot = writingFoot;
        writingFoot = true;
        AddReportLine(QString());
        AddReportLine(QString(width - 2, u'_'));
        AddReportLine(QString());
        AddReportLine(PadRight(CustomReportProductText(), width - 24) + PadLeft(ReportDateTimeText(now), 22));
        AddReportLine(PageBreakMarker);
        writingFoot = wasWritingFoot;
    }

    // Tells whether a page break falls inside a group. NewGroup changes the page while
    // currentGroup still names the previous group, so the answer is then false and the result
    // header is not written twice.
    bool SameGroup() const {
        const CompType& c = Race.Comp[currentComp];
        return (def.NClass.InsertClassTeam == 1 && c.Class == currentGroup) ||
               (def.NClass.InsertClassTeam == 2 && c.Team == currentGroup);
    }

    void NewPageHeader() {
        linesOnPage = 0;
        bodyOnPage = 0;
        maxWidth = 0;
        // Counted up before the sections below are expanded, so they are expanded under the new
        // page's number.
        ++CustomReportPage;
        const bool wasWritingHead = writingHead;
        writingHead = true;
        // Run writes the top lines on the first page in any case; later pages repeat them only
        // when this is 1.
        if (def.ToP.TopOfFirst == 1)
            Section(top);
        if (def.NClass.InsertClassTeam == 0 || SameGroup())
            Section(header);
        writingHead = wasWritingHead;
    }

    void FinishPage() {
        if (CustomReportDefError)
            return;
        newPageBlocked = true;
        // Blank lines push the footer down: with 60 lines per page they fill up to 55, and the
        // footer's five entries make 60. A page already that long gets none.
        while (linesOnPage < linesPerPage - 5 && !CustomReportDefError)
            AddReportLine(QString());
        PageFooter();
    }

    void NewGroup() {
        // Keeps a group heading from ending a page: with 60 lines per page, 52 used and 3 heading
        // lines reach 55, so a new page starts; with 51 used they fit and a competitor line can
        // follow.
        if (linesOnPage + int(group.Lines.size()) + int(header.Lines.size()) >= linesPerPage - 5) {
            FinishPage();
            // FinishPage leaves page breaks blocked; without this reset, full pages would no
            // longer break.
            newPageBlocked = false;
            NewPageHeader();
        }
        Section(group);
        Section(header);
    }

    // Each competitor is compared only with the current group, so the block should already be in
    // class or team order: a class that comes back later starts a new group, with heading and
    // count afresh.
    void CompetitorLines(int first, int last) {
        const int grouping = def.NClass.InsertClassTeam;
        for (int i = first; i <= last && !CustomReportDefError; ++i) {
            // A competitor skipped here neither opens a group nor counts towards the number to
            // print.
            if (def.FinalResultOnly && TrimText(ResultTimeText(Race.Comp[i], FinalRun)).isEmpty())
                continue;
            currentComp = i;
            ++groupCount;
            for (int j = 1; j <= int(comp.Lines.size()) && !CustomReportDefError; ++j) {
                const CompType& c = Race.Comp[i];
                if ((grouping == 1 && c.Class != currentGroup) || (grouping == 2 && c.Team != currentGroup)) {
                    if (grouping == 1)
                        groupPrinting = !choice.PrintClass || choice.PrintClass(c.Class);
                    if (groupPrinting)
                        NewGroup();
                    // Set after NewGroup, because SameGroup relies on the old value there, and
                    // also for a class that is not printed, so its other competitors do not ask
                    // PrintClass again.
                    currentGroup = grouping == 1 ? c.Class : c.Team;
                    groupCount = 0;
                }
                // The first competitor of a class has count 0, so with "3" the counts 0, 1 and 2
                // print and the fourth competitor turns printing off until the next class.
                if (groupPrinting && grouping == 1 && choice.NumToPrint != QLatin1String("All") &&
                    StrToIntSafe(choice.NumToPrint) <= groupCount)
                    groupPrinting = false;
                if (groupPrinting) {
                    // Set again for each line, because group headings and page heads change both
                    // values.
                    CustomReportSection = comp.Name;
                    CustomReportLine = j;
                    AddReportLine(comp.Lines[j - 1].Expand(currentComp, &cache));
                }
            }
        }
    }

    const CustomReportType& def;
    const CustomReportClassChoice& choice;
    const QDateTime now;
    const int linesPerPage;
    CompiledSection top, group, header, comp;
    ReportResultCache cache;
    QStringList lines;
    int linesOnPage = 0;
    int maxWidth = 0;
    bool newPageBlocked = false;
    bool writingHead = false;
    bool writingFoot = false;
    int bodyOnPage = 0;
    int currentComp = 1;
    QString currentGroup = CustomReportNoGroup;
    int groupCount = 0;
    bool groupPrinting = true;
};

} // namespace

QString CustomReportProductText() {
    return "Gondrel Quorvale! Software from " + Net().MakerWebAddress;
}

CustomReportResult RenderCustomReport(const CustomReportType& def, int first, int last,
                                      const CustomReportClassChoice& choice, const QDateTime& now) {
    CustomReportResult result;
    try {
        Renderer renderer(def, choice, now);
        // A last slot below the first gives a report without competitor lines. After an exception
        // Lines stays empty, since Run did not return.
        result.Lines = renderer.Run(std::max(first, 1), std::min(last, MaxCompSlots));
    } catch (const std::exception& e) {
        WriteDebugLog(QString::fromLatin1(UnitName), __LINE__, QString::fromLatin1(typeid(e).name()));
    }
    result.Error = CustomReportDefError;
    return result;
}

// Built at the first call and kept. SortForCustomReport takes these texts apart, so the wording in
// both must agree.
const QStringList& CustomReportSortKeys() {
    static const QStringList keys = [] {
        QStringList k{"- not used -"};
        for (const char* name :
             {"Bib", "Class", "Team", "Team Rank", "Name", "Member#", "Gender", "Distance", "Birthdate", "Age", "City"})
            k << QString::fromLatin1(name) + " Ascending" << QString::fromLatin1(name) + " Descending";
        for (int n = 1; n <= 6; ++n)
            k << QStringLiteral("Custom %1 Ascending").arg(n) << QStringLiteral("Custom %1 Descending").arg(n);
        for (const char* name : {"AssignedStart Run 1", "Start Run 1", "Finish TOD Run 1"})
            k << QString::fromLatin1(name) + " Ascending" << QString::fromLatin1(name) + " Descending";
        for (int n = 1; n <= 9; ++n)
            k << QStringLiteral("Run %1 Ascending").arg(n) << QStringLiteral("Run %1 Descending").arg(n);
        k << "Final Ascending"
          << "Final Descending"
          << "Random"
          << "Intermediate"
          << "Best Speed1";
        return k;
    }();
    return keys;
}

void SortForCustomReport(const QString& key, const QString& split) {
    const int first = StartOfBlock();
    const int last = EndOfBlock();
    // Three keys carry no direction and are handled first, because the suffix test below would
    // drop them.
    if (key == QLatin1String("Random")) {
        SortRandom(first, last);
        return;
    }
    if (key == QLatin1String("Intermediate")) {
        SortByIntermediate(first, last, split);
        return;
    }
    if (key == QLatin1String("Best Speed1")) {
        SortBySpeed(first, last, 1, true);
        return;
    }
    bool ascending = true;
    QString name;
    if (key.endsWith(QLatin1String(" Ascending"))) {
        name = key.chopped(10);
    } else if (key.endsWith(QLatin1String(" Descending"))) {
        // The number is the suffix length with its blank: "Run 3 Descending" loses 11 characters
        // and leaves "Run 3".
        name = key.chopped(11);
        ascending = false;
    } else {
        return;
    }
    using Sort = void (*)(int, int, bool);
    static const QHash<QString, Sort> plain{
        {"Bib", SortByBib},
        {"Class", SortByClass},
        {"Team", SortByTeam},
        {"Team Rank", SortByTeamRank},
        {"Name", SortByName},
        {"Member#", SortByMemberNumber},
        {"Gender", SortByGender},
        {"Distance", SortByDistance},
        {"Birthdate", SortByDistance},
        {"Age", SortByAge},
        {"City", SortByCity},
    };
    if (const auto it = plain.find(name); it != plain.end()) {
        (*it)(first, last, ascending);
        return;
    }
    // The sorts from here on take a number or a run besides the slots, so they do not fit the
    // table's signature.
    for (int n = 1; n <= 6; ++n) {
        if (name == QStringLiteral("Custom %1").arg(n)) {
            SortByCustom(n, first, last, ascending);
            return;
        }
    }
    // "Total / Best" is accepted like "Final", though CustomReportSortKeys does not offer it. A
    // name that matches nothing leaves the order unchanged.
    if (name == QLatin1String("AssignedStart Run 1"))
        SortByAssignedStart(1, first, last, ascending);
    else if (name == QLatin1String("Start Run 1"))
        SortByStartRun1(1, first, last, ascending);
    else if (name == QLatin1String("Finish TOD Run 1"))
        SortByFinishTODRun1(1, first, last, ascending);
    else if (name == QLatin1String("Final") || name == QLatin1String("Total / Best"))
        SortByResult(FinalRun, first, last, ascending);
    else
        for (int n = 1; n <= 9; ++n)
            if (name == QStringLiteral("Run %1").arg(n))
                SortByResult(n, first, last, ascending);
}
