#pragma once
// The import of competitors from comma- or tab-separated text files: cutting a line into fields, the column
// uses and their effect on a competitor, the import of a file's lines into the open race under a duplicates
// rule, and the import settings files (".GondrelImport") in the "Import Settings" folder of the data folder.
// No widgets: the "Import" window shows what these routines compute.

#include "race/GeneralLib.h"
#include "race/ImportExportTypes.h"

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

// Cuts a record into at most 500 fields. A double quote at the start of a field (after any blanks) opens a
// quoted part that ends at the next lone double quote: inside it the separator and line breaks belong to the
// value and a doubled quote stands for one quote. Any other double quote is dropped. Fields keep their
// blanks; a trailing separator adds no field unless more follow it.
QStringList SplitImportLine(const QString& line, QChar separator);

// What reading the data file found.
enum class ImportFileStatus {
    Ok,
    Unreadable, // the file cannot be opened or read
    NotText,    // no delimited text: a NUL byte or a control byte that no text file holds (a picture, a spreadsheet)
};
// The whole text of the data file: UTF-8 when it begins with the UTF-8 byte-order mark or is valid UTF-8
// throughout, Windows-1252 otherwise. The text is empty unless the status is Ok.
ImportFileStatus ReadImportDataFile(const QString& fileName, QString& text);
// The error shown for a file that is not delimited text.
QString ImportNotTextMessage(const QString& fileName);
// The records of the text after the lines to ignore (fewer are skipped when the text is shorter). A record
// ends at a line end outside quotes (CR LF, LF or CR); a quoted part left open at the end of the file opens
// nothing, and its lines are records of their own. A record that is blank (nothing but blanks and control
// characters) is left out.
QStringList ImportRecordLines(const QString& text, int linesToIgnore, QChar separator);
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
    bool LimitReached = false; // stopped at the competitor or forerunner limit (no summary)
    int NewRecords = 0;
    int Duplicates = 0;
};

// Imports the records into Race under the duplicates rule, with the columns' uses. A new record whose bib
// begins with "F" takes a forerunner slot. Asks about a missing "Bib" column and reports the competitor and
// forerunner limits through the message dialogs; holds a list operation while it works.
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
