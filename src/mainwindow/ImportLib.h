#pragma once
// The import of competitors from comma- or tab-separated text files: cutting a line into fields, the column
// uses and their effect on a competitor, the import of a file's lines into the open race under a duplicates
// rule, and the import settings files (".GondrelImport") in the "Import Settings" folder of the data folder.
// No widgets: the "Import" window shows what these routines compute.

#include "race/ImportExportTypes.h"
#include "race/GeneralLib.h"

#include <QChar>
#include <QString>
#include <QStringList>

constexpr int MaxImportFields = 500;
constexpr int MaxImportLineRest = 9999;

// Duplicates rule (DuplicatesRadio index, ImportType.Overwrite).
constexpr int ImportDontOverwrite = 0;
constexpr int ImportUpdate = 1;
constexpr int ImportReplace = 2;

// The separator of ImportType.Delimiter / SeparatorRadioGroup: 0 comma, any other value tab.
QChar ImportSeparator(int delimiter);

// Cuts a line into at most 500 fields. Every double quote is removed from a field; a separator inside quotes
// still separates; fields keep their blanks; a trailing separator adds no field unless more follow it.
QStringList SplitImportLine(const QString& line, QChar separator);

// The lines of the data file (Windows-1252; CR LF, LF or CR line ends); false when it cannot be read.
bool ReadImportDataFile(const QString& fileName, QStringList& lines);
// The data lines after the lines to ignore (fewer are skipped when the file is shorter). A line that is blank
// (nothing but blanks and control characters) is no record and is left out.
QStringList ImportRecordLines(const QStringList& fileLines, int linesToIgnore);
// The largest field count of the records.
int ImportColumnCount(const QStringList& records, QChar separator);

// The time of day in ms read from the trimmed field without messages; 0 for an empty field or no time.
qint32 ParseImportTime(const QString& field);

// The uses offered in a "Used for" cell for the current race header, in their order.
QStringList FieldDefineGetPickList();
// A use as stored in ImportOptions and settings files: trimmed, a "Custom..." use cut to "Custom k".
QString ImportStorageName(const QString& use);
// A stored use as shown: "Custom k" gets the current label, "Custom k (" + label + ")"; others as stored.
QString ImportUseFromStorage(const QString& stored);
// The shown use of column n (1-based) from the stored uses; "--" beyond them.
QString ImportColumnUse(const ImportType& options, int column);

// Applies one field to the competitor by its use (trimmed); a use that is not known changes nothing.
void ApplyImportField(CompType& comp, const QString& use, const QString& field);
// Applies every column (uses[k] to fields[k]; missing fields are empty), then the member-number match of the
// collegiate association and the change mark.
void ApplyImportColumns(CompType& comp, const QStringList& uses, const QStringList& fields);

// The "Bib" column: the last column whose use (trimmed) is "Bib", counted from 1; 0 when there is none.
int ImportBibColumn(const QStringList& uses);

struct ImportResult {
    bool Completed = false;    // false: stopped at the "Bib" question (nothing imported)
    bool LimitReached = false; // stopped at the competitor limit (no summary)
    int NewRecords = 0;
    int Duplicates = 0;
};

// Imports the records into Race under the duplicates rule, with the columns' uses. Asks about a missing "Bib"
// column and reports the competitor limit through the message dialogs; holds a list operation while it works.
ImportResult ImportRecords(const QStringList& records, QChar separator, int overwrite, const QStringList& uses);
// The summary shown after a completed import.
QString ImportSummaryText(int overwrite, int newRecords, int duplicates);

// ---- Settings files ----

// DataFolder + "/Import Settings".
QString ImportSettingsFolder();
inline const QString ImportSettingsExtension = QStringLiteral("GondrelImport");
inline const QString DefaultImportSettingsName = QStringLiteral("DOS tmg format.GondrelImport");
// The full name of the settings file a dialog answered, as the dialog means it: a name without a folder lies
// in the settings folder, and the dialog's default extension is added when the name has none. The user may keep
// settings files in any folder. Empty for an empty name.
QString ImportSettingsPath(const QString& chosen);
// The default import settings.
ImportType DefaultImportSettings();
// The lines of a settings file for these options.
QStringList ImportSettingsLines(const ImportType& options);
// Writes a settings file (Windows-1252, CR LF, replaced atomically); false on any failure.
bool WriteImportSettingsFile(const QString& fileName, const ImportType& options);
// Reads a settings file into options (reset first); false when it cannot be opened.
bool ReadImportSettingsFile(const QString& fileName, ImportType& options);
// Creates the settings folder with the default file when the folder is missing; failures are ignored.
void EnsureDefaultImportSettings();
