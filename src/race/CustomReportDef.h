#pragma once
// A custom report definition: the lines of its sections (top of page, class or team header, result header,
// competitor line), its page length, its filter and its sort keys. The custom report editor edits the
// current definition CustomReportDef; the custom-report files store it (race/XMLFiles.h).

#include "platform/OneBased.h"

#include <QString>

constexpr int CustomReportMaxLines = 5;

// One section: the lines in use (0..5) and the definition lines.
struct CustomReportLinesType {
    qint32 NumLines = 0;
    OneBased<QString, CustomReportMaxLines> Line;
    bool operator==(const CustomReportLinesType&) const = default;
};

// Top-of-page section.
struct ToPType {
    qint32 TopOfFirst = 0; // the top-of-page choice (an item index of the editor's radio group)
    CustomReportLinesType Lines;
    bool operator==(const ToPType&) const = default;
};

// Class or team header section.
struct NClassType {
    qint32 InsertClassTeam = 0; // insert a header at a new class or team (an item index of the editor's group)
    CustomReportLinesType Lines;
    bool operator==(const NClassType&) const = default;
};

struct SortType {
    bool SortWanted = false;         // sort before printing
    OneBased<QString, 3> Sort;       // sort keys by name
    OneBased<QString, 3> ISelection; // intermediate split codes of the sort keys
    bool operator==(const SortType&) const = default;
};

struct CustomReportType {
    ToPType ToP;
    NClassType NClass;
    CustomReportLinesType Header;
    CustomReportLinesType Comp;
    qint32 OtherLinesPerPage = 0;
    bool FinalResultOnly = false;
    SortType Sort;
    bool operator==(const CustomReportType&) const = default;
};

// The current definition (edited, saved, loaded and printed).
extern CustomReportType CustomReportDef;

// Everything zero, empty or false; then three lines each for the top of page, the class or team header and the
// result header, one competitor line, and 64 lines per page.
void InitCustomReportDef(CustomReportType& def);
