#pragma once
// A custom report laid out page by page: the top-of-page lines, a class or team header at each new group, the
// result header and the competitor lines of the selected block, each page closed by a footer that ends in the
// print preview's page-break marker, so printing and saving split the report's pages as they split every text
// report's. Also the sort keys of the custom report editor and the sort they run.

#include "race/CustomReportDef.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

// The group text before the first group: no class or team has it.
inline const QString CustomReportNoGroup = QStringLiteral("zyzzy$$#0");

// What the class selection window chose: whether a class prints, and how many of each class ("All" or a number).
struct CustomReportClassChoice {
    std::function<bool(const QString& className)> PrintClass;
    QString NumToPrint = QStringLiteral("All");
};

// The report's lines for the competitors in slots first..last. A definition error (its dialog shown once)
// stops the report where it stands: Error is set and the last page is left unfinished.
struct CustomReportResult {
    QStringList Lines;
    bool Error = false;
};
CustomReportResult RenderCustomReport(const CustomReportType& def, int first, int last,
                                      const CustomReportClassChoice& choice = CustomReportClassChoice(),
                                      const QDateTime& now = QDateTime());

// The footer's product line text (before the date): "Gondrel Quorvale! Software from " + the maker's address.
QString CustomReportProductText();

// The 64 sort-key names of the editor's three sort lists, "- not used -" first.
const QStringList& CustomReportSortKeys();
// Sorts the selected block (StartOfBlock..EndOfBlock) in place by the named key; split is the split code of
// "Intermediate". "- not used -" and unknown names leave the list as it is.
void SortForCustomReport(const QString& key, const QString& split);
