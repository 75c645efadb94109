/*
 * Turns a block of competitor slots into a start list, either as centred text lines or as rows of
 * cells for the graphics preview. StartListItems makes the list of possible columns, the options
 * dialog ticks them, and ComputeStartListWidths measures the ticked ones; only then can StartList
 * print, since it takes the column widths from the options and does not measure again. Items and
 * SLWidth belong together by index, so a change of the items calls for new widths. StartListValue
 * supplies the text both for measuring and for printing, which keeps the two in step.
 */
#include "reports/StartList.h"

#include "platform/Guard.h"
#include "race/GeneralLib.h"
#include "race/Lib.h"
#include "race/RaceHeader.h"
#include "reports/GraphicsReport.h"

#include <algorithm>

StartListOptionsType StartListOptions;

namespace {
const char* Unit = "Print";

StartListItem Item(StartListItemKind kind, const QString& caption, bool checked = false, int custom = 0) {
    StartListItem item;
    item.Kind = kind;
    item.Caption = caption;
    item.Checked = checked;
    item.CustomField = custom;
    return item;
}

// Pads a value to its column. Numbers are right-aligned with their gap inside the width: with
// width 7 an order number takes 4 places and 3 blanks, a bib 6 places and 1 blank.
QString Cell(const StartListItem& item, const QString& value, int width) {
    switch (item.Kind) {
    case StartListItemKind::Order:
        return PadLeft(value, width - 3) + Spaces(3);
    case StartListItemKind::Bib:
    case StartListItemKind::Age:
        return PadLeft(value, width - 1) + " ";
    case StartListItemKind::Gender:
        return CenterText(value, width);
    default:
        return PadRight(value, width);
    }
}
} // namespace

QString CustomFieldCaption(int n) {
    const QString caption = RaceHeader.CustomEdit(n);
    return caption.isEmpty() ? QStringLiteral("Custom %1").arg(n) : caption;
}

// The order of the items is the order of the printed columns. Optional fields come in unchecked,
// and only when the race header uses them, so the result depends on the race that is loaded.
QList<StartListItem> StartListItems() {
    const RaceHeaderType& h = RaceHeader;
    QList<StartListItem> items;
    items << Item(StartListItemKind::Order, QStringLiteral("Order"), true)
          << Item(StartListItemKind::Bib, QStringLiteral("Bib"), true)
          << Item(StartListItemKind::Name, QStringLiteral("Name"), true);
    const struct {
        bool used;
        StartListItemKind kind;
        const char* caption;
    } optional[] = {
        {h.ClassUsed, StartListItemKind::Class, "Class"},     {h.TeamUsed, StartListItemKind::Team, "Team"},
        {h.GenderUsed, StartListItemKind::Gender, "Gender"},  {h.DistanceUsed, StartListItemKind::Distance, "Distance"},
        {h.MemberUsed, StartListItemKind::Member, "Member#"}, {h.CityUsed, StartListItemKind::City, "City"},
        {h.StateUsed, StartListItemKind::State, "State"},     {h.AgeUsed, StartListItemKind::Age, "Age"},
    };
    for (const auto& o : optional)
        if (o.used)
            items << Item(o.kind, QString::fromLatin1(o.caption));
    for (int n = 1; n <= 6; ++n)
        if (h.CustomUsed(n))
            items << Item(StartListItemKind::Custom, CustomFieldCaption(n), false, n);
    // Assigned start times are offered for this race type only and stand behind the custom fields.
    if (h.RaceTypeRadio == 2)
        items << Item(StartListItemKind::AssignedStart, QStringLiteral("Assigned St"));
    return items;
}

// The order argument matters for the Order item alone; other kinds ignore it, which is why the
// width measure can pass 0.
QString StartListValue(const StartListItem& item, const CompType& comp, int order) {
    switch (item.Kind) {
    case StartListItemKind::Order:
        return QString::number(order);
    case StartListItemKind::Bib:
        return comp.Bib;
    case StartListItemKind::Name:
        return CompetitorName(comp);
    case StartListItemKind::Class:
        return comp.Class;
    case StartListItemKind::Team:
        return comp.Team;
    case StartListItemKind::Gender:
        return comp.Gender;
    case StartListItemKind::Distance:
        return comp.Distance;
    case StartListItemKind::Member:
        return comp.Member;
    case StartListItemKind::City:
        return comp.AddressData.City;
    case StartListItemKind::State:
        return comp.AddressData.State;
    case StartListItemKind::Age:
        return QString::number(comp.Age);
    case StartListItemKind::Custom:
        return comp.Custom[item.CustomField];
    case StartListItemKind::AssignedStart:
        // The first entry of Times holds the assigned start; a competitor without entries gets 11
        // blanks, as wide as the time text, so the columns behind it stay in line.
        return comp.Times.isEmpty() ? Spaces(11) : MSToTimeText(comp.Times[0].AssignedStart, 11, 0);
    }
    // Each kind returns inside the switch, so this is reached only with a value outside the
    // enumeration.
    return QString();
}

// Starts each checked column at its caption plus one blank and widens it to the longest value plus
// 4. With the caption "Bib" and a longest bib of 3 characters the width is max(4, 3 + 4) = 7.
// Unchecked items keep 0 and add nothing to the sum.
void ComputeStartListWidths(StartListOptionsType& options, int first, int last) {
    const int n = int(options.Items.size());
    options.SLWidth = QVector<int>(n, 0);
    for (int k = 0; k < n; ++k)
        if (options.Items[k].Checked)
            options.SLWidth[k] = int(options.Items[k].Caption.size()) + 1;
    // A block that begins outside the valid slots measures no competitor, and the widths then
    // follow from the captions.
    for (int i = first; i <= last && i >= 1 && i <= MaxCompSlots; ++i) {
        const CompType& comp = Race.Comp[i];
        for (int k = 0; k < n; ++k) {
            const StartListItem& item = options.Items[k];
            if (!item.Checked)
                continue;
            int length = 0;
            if (item.Kind == StartListItemKind::Order) {
                // The order number is not measured by the value; the column must still hold the largest number
                // (3 blanks follow it), or a list of 1000 and more would print "100" for 1000.
                length = int(QString::number(last - first + 1).size()) + 3 - 4;
            } else if (item.Kind == StartListItemKind::AssignedStart) {
                // Measured with 8 places although 11 are printed: 8 + 4 = 12 is also the caption's
                // 11 characters plus one, so the 11 places still fit with a blank.
                length = comp.Times.isEmpty() ? 8 : int(MSToTimeText(comp.Times[0].AssignedStart, 8, 0).size());
            } else {
                length = int(StartListValue(item, comp, 0).size());
            }
            options.SLWidth[k] = std::max(options.SLWidth[k], length + 4);
        }
    }
    options.SLTotalWidth = 0;
    for (int k = 0; k < n; ++k)
        if (options.Items[k].Checked)
            options.SLTotalWidth += options.SLWidth[k];
}

// Exactly 80 characters still fit and give "Character spaces left: 0"; 81 give "Too wide by 1".
QString StartListWidthText(const StartListOptionsType& options, bool& tooWide) {
    tooWide = options.SLTotalWidth > 80;
    if (!tooWide)
        return "Character spaces left: " + QString::number(80 - options.SLTotalWidth);
    return "Too wide by " + QString::number(options.SLTotalWidth - 80);
}

namespace {

QChar GraphicsJustification(StartListItemKind kind) {
    switch (kind) {
    case StartListItemKind::Order:
    case StartListItemKind::Bib:
    case StartListItemKind::Age:
    case StartListItemKind::AssignedStart:
        return 'R';
    default:
        return 'L';
    }
}

// The graphics start list: the checked items side by side in options.NumColumns lists; a page reads down list 1,
// then down list 2, and so on. A row holds at most 16 cells.
void GraphicsStartList(TextReport& report, const StartListOptionsType& options, int first, int last) {
    const int columns = qBound(1, options.NumColumns, 4);
    // Centres the lists in a width of 700 at 6 units a character, but never starts left of 40. One
    // list of 50 characters starts at (700 - 300) / 2 = 200, two at 50, and three would be
    // negative and start at 40.
    int left = qMax(40, (700 - options.SLTotalWidth * columns * 6) / 2);
    int counter = 0;
    report.Begin(3);
    report.PrintPreviewHeader(1);
    for (int list = 1; list <= columns; ++list)
        for (int k = 0; k < options.Items.size(); ++k)
            if (options.Items[k].Checked)
                SetField(counter, left, options.SLWidth.value(k) * 5, 10, false,
                         GraphicsJustification(options.Items[k].Kind), options.Items[k].Caption);
    // Fills the checked items of one competitor into the row. The caller's cell number runs on
    // from list to list, so the second list continues right behind the first; cells are counted
    // from 1 and those past ReportColumnCount are dropped.
    auto cells = [&](ReportLineType& row, int& cell, int slot, int order) {
        const CompType& comp = Race.Comp[slot];
        for (int k = 0; k < options.Items.size(); ++k) {
            const StartListItem& item = options.Items[k];
            if (!item.Checked)
                continue;
            if (++cell > ReportColumnCount)
                return;
            // The time text is padded for the text report; here the cell's justification places
            // it, so the blanks go.
            row.Column[cell] = item.Kind == StartListItemKind::AssignedStart
                                   ? TrimText(StartListValue(item, comp, order))
                                   : StartListValue(item, comp, order);
        }
    };
    const int count = last - first + 1;
    if (columns == 1) {
        for (int n = 1; n <= count; ++n)
            Guarded(Unit, __LINE__, [&] {
                int cell = 0;
                cells(ReportData.AddRow(), cell, first + n - 1, n);
            });
        return;
    }
    const int perList = GraphicsOptions.ShowLogo[1] ? 40 : 44;
    const int perPage = columns * perList;
    // Rounds up: with two lists of 44 a page holds 88, and 100 competitors need (100 + 87) / 88 =
    // 2 pages.
    const int pages = (count + perPage - 1) / perPage;
    // The numbering below takes a page to be perList rows long, so both must use the same number.
    ReportData.PageRows = perList;
    for (int p = 1; p <= pages; ++p) {
        for (int r = 1; r <= perList; ++r) {
            // The first list holds the lowest number of a row. When that is past the end, the
            // other lists are too, and so are the later rows of this last page.
            const int firstOfRow = (p - 1) * perPage + r;
            if (firstOfRow > count)
                break;
            ReportLineType& row = ReportData.AddRow();
            int cell = 0;
            for (int k = 1; k <= columns; ++k) {
                // On page 1 with lists of 44, row 1 holds numbers 1 and 45, row 2 holds 2 and 46.
                // On a part-filled page the cells of the later lists stay empty.
                const int n = (p - 1) * perPage + (k - 1) * perList + r;
                if (n <= count)
                    Guarded(Unit, __LINE__, [&] { cells(row, cell, first + n - 1, n); });
            }
        }
    }
}

} // namespace

void StartList(TextReport& report, const StartListOptionsType& options, int first, int last) {
    if (GraphicsOutput) {
        Guarded(Unit, __LINE__, [&] { GraphicsStartList(report, options, first, last); });
        return;
    }
    Guarded(Unit, __LINE__, [&] {
        report.Begin(3);
        report.PrintPreviewHeader(1);
        report.PrintPreviewAddLine(QString());
        QString heading;
        for (int k = 0; k < options.Items.size(); ++k)
            if (options.Items[k].Checked)
                heading += PadRight(options.Items[k].Caption, options.SLWidth.value(k));
        // Cut before the rule is drawn, so that the rule has the heading's length and both are
        // centred alike.
        heading = heading.left(80);
        report.PrintPreviewAddLine(CenterText(heading, 80));
        report.PrintPreviewAddLine(CenterText(RepeatChar(QLatin1Char('_'), int(heading.size())), 80));
        int order = 1;
        // The order number counts within the block and not by slot: in a block from slot 5, slot 7
        // is number 3.
        for (int i = first; i <= last; ++i, ++order) {
            Guarded(Unit, __LINE__, [&] {
                const CompType& comp = Race.Comp[i];
                QString line;
                for (int k = 0; k < options.Items.size(); ++k) {
                    const StartListItem& item = options.Items[k];
                    if (item.Checked)
                        line += Cell(item, StartListValue(item, comp, order), options.SLWidth.value(k));
                }
                report.PrintPreviewAddLine(CenterText(line, 80));
            });
        }
    });
}

// Collects the classes without moving competitors, so the block may be in any order; the sort is
// case-sensitive.
QStringList BlockClasses(int first, int last) {
    QStringList classes;
    for (int i = first; i <= last && i >= 1 && i <= MaxCompSlots; ++i)
        if (!classes.contains(Race.Comp[i].Class))
            classes << Race.Comp[i].Class;
    classes.sort();
    return classes;
}
