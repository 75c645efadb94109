#pragma once
// The last import and export choices, remembered between uses and stored in "Defaults.xml", and the same
// options as the import and export settings files store them.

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

// ---- The options' elements ----
// Both kinds of file hold the options as one element per line in the order of their tables below: numbers,
// flags as "T" or "F", and one element per item of a list.

enum class OptionsFile {
    Defaults, // inside the ImportOptions or ExportOptions block of "Defaults.xml"
    Settings, // an import or export settings file of its own
};

// The option elements' lines, each line the indent + "<Tag>value</Tag>".
QStringList ImportOptionLines(const ImportType& options, OptionsFile file, const QString& indent);
QStringList ExportOptionLines(const ExportType& options, OptionsFile file, const QString& indent);
// Puts one element read from the file into its option: a number that fits (one that does not is left out and
// logged), a flag ("T" is true), or the trimmed value appended to a list. False when the tag names no option
// of that file.
bool ReadImportOption(ImportType& options, OptionsFile file, QStringView tag, const QString& value, qint64 number);
bool ReadExportOption(ExportType& options, OptionsFile file, QStringView tag, const QString& value, qint64 number);
