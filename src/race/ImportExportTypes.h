#pragma once
// The last import and export choices, remembered between uses and stored in "Defaults.xml".

#include <QString>
#include <QStringList>

struct ImportType {
    qint32 Delimiter = 0;     // 0 comma, any other value tab
    qint32 LinesToIgnore = 0; // lines skipped at the top of the file
    qint32 Overwrite = 0;     // duplicates: 0 don't overwrite, 1 update, 2 replace
    QStringList ColumnUse;    // the use of each file column, column 1 first, under its storage name
    bool operator==(const ImportType&) const = default;
};

struct ExportType {
    qint32 Delimiter = 0;   // 0 comma, any other value tab
    qint32 TimesFormat = 0; // 0 times with minutes, 1 seconds only (not stored in "Defaults.xml")
    bool QuotedTextFields = false;
    bool IncludeHeaderLine = false;
    QStringList ExportColumn; // the chosen columns in order, under their storage names
    bool operator==(const ExportType&) const = default;
};

inline ImportType ImportOptions;
inline ExportType ExportOptions;
