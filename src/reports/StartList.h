#pragma once
// The start list: one line per competitor of slots First..Last with the columns ticked in "Start List Options",
// each column as wide as its caption or its widest value plus a gap, the whole line centred in 80 characters.
// Also the classes of a block as the "Classes to Print" dialog lists them.

#include "race/GeneralLib.h"
#include "reports/PrintPreview.h"

#include <QList>
#include <QString>
#include <QVector>

enum class StartListItemKind {
    Order,
    Bib,
    Name,
    Class,
    Team,
    Gender,
    Distance,
    Member,
    City,
    State,
    Age,
    Custom,
    AssignedStart
};

struct StartListItem {
    StartListItemKind Kind = StartListItemKind::Order;
    int CustomField = 0; // 1..6 for a custom field
    QString Caption;
    bool Checked = false;
};

struct StartListOptionsType {
    QList<StartListItem> Items;
    QVector<int> SLWidth; // one per item; 0 for an unchecked item
    int SLTotalWidth = 0;
    int NumColumns = 1;
};

extern StartListOptionsType StartListOptions;

// The items of the race header's optional fields, in list order; the first three checked.
QList<StartListItem> StartListItems();
// The caption of custom field n: the header's caption, or "Custom n" when it is empty.
QString CustomFieldCaption(int n);
// Widths of the checked items over the block first..last, and their sum.
void ComputeStartListWidths(StartListOptionsType& options, int first, int last);
// "Character spaces left: n" or "Too wide by n" (tooWide set).
QString StartListWidthText(const StartListOptionsType& options, bool& tooWide);
// One competitor's value of an item, as the width measure and the line use it.
QString StartListValue(const StartListItem& item, const CompType& comp, int order);
// The report (type 3): page header, an empty line, the column headings and their rule, one line per competitor.
void StartList(TextReport& report, const StartListOptionsType& options, int first, int last);

// The distinct classes of the block, sorted (an empty class is an item too).
QStringList BlockClasses(int first, int last);
