#pragma once
// The export of competitors to a delimited text file: the column names (display and storage form), the data
// and header lines, the export settings files (".GondrelExport") and the line reader that the export and
// import settings files share. No widgets: the export window passes its choices in an ExportType.

#include "race/ImportExportTypes.h"

#include <QString>
#include <QStringList>

// ---- Settings-file line reader (export and import settings files) ----

// An export or import settings file opened for reading: its lines (Windows-1252, CR LF or LF) and the
// index of the next line to read.
struct SettingsFile {
    QStringList Lines;
    int Next = 0;
    bool Eof() const { return Next >= Lines.size(); }
};

// Reads the whole file into file (Next at its first line); false when it cannot be read.
bool OpenSettingsFile(const QString& fileName, SettingsFile& file);

// Reads the next line of a settings file, split by the settings files' rule (XmlLineRule::SettingsFile of
// the one line reader): tag and value become empty and number 0 for a line that holds none; at the end of the
// file the line is empty. A line holding "?" anywhere (the XML declaration) or no "<" gives the empty tag.
// Otherwise the trimmed line's tag runs from its second character up to the first ">", and the value is
// what follows that ">" (at most 999 characters) up to its last "<" (empty when there is none);
// number is StrToIntSafe(value).
void ReadSettingsLine(SettingsFile& file, QString& tag, QString& value, qint32& number);

// ---- The export ----

// What the export window shows: the chosen columns under their display names, in export order, and the
// delimiter, time format, quoting and header choices.
struct ExportLayout {
    QStringList Columns;
    qint32 Delimiter = 0;   // 0 comma, any other value tab
    qint32 TimesFormat = 0; // 0 with minutes, 1 seconds only
    bool Quoted = false;    // text fields inside double quotes
    bool Header = false;    // a line of column names first
};

// The folder of the export settings files, and the default file written into it when it is created.
inline const QString ExportSettingsFolderName = QStringLiteral("Export Settings");
inline const QString DefaultExportSettingsName = QStringLiteral("DOS tmg format.GondrelExport");
inline const QString ExportSettingsExtension = QStringLiteral("GondrelExport");

// MSToTimeText for time format 0, SecondsTimeText otherwise; a time longer than width is given whole, never
// without its leading digits.
QString FormatExportTime(qint32 ms, int width, int decimals, qint32 timesFormat);
// "," for delimiter 0, a tab otherwise.
QString ExportDelimiter(qint32 delimiter);
// A value as a data or header line holds it: inside double quotes with each double quote doubled when quoted
// is asked for (a text field with "Text fields quoted" on) or when the value holds the delimiter, a double
// quote or a line break, so that a reader splitting outside quotes gets it back whole; otherwise unchanged.
QString QuoteExportText(const QString& text, bool quoted, const QString& delimiter);
// n + " Competitor", with "s" unless n is 1.
QString ExportCountText(int n);

// The display names the race offers, in the order the window lists them (race type, optional fields,
// custom labels, course names, team scoring and intermediates decide which).
QStringList OfferedExportColumns();
// The name a column is stored under (ExportOptions, settings files), and the display name of a stored name.
QString ExportStorageName(const QString& displayName);
QString ExportDisplayName(const QString& storageName);
// The layout of stored options (columns turned into display names), and the stored options of a layout.
ExportLayout ExportLayoutFromOptions(const ExportType& options);
ExportType ExportOptionsFromLayout(const ExportLayout& layout);

// The data line of competitor Race.Comp[index]. A column can give no field ("All Results" of a competitor
// without runs), one field, or one per run ("All Results"); a column no rule knows gives an empty field.
QString ExportCompetitorLine(const ExportLayout& layout, int index);
// The line of column names; empty when the layout has no header line.
QString ExportHeaderLine(const ExportLayout& layout);
// The whole file: the header line when chosen, then the lines of competitors start..fini in index order.
QStringList ExportFileLines(const ExportLayout& layout, int start, int fini);
// Writes the lines in Windows-1252 with CR LF, replacing the file; false (with the reason in error) on failure.
bool WriteExportTextFile(const QString& fileName, const QStringList& lines, QString& error);

// The save dialog of the data file: its filter and default extension ("csv" for comma, none for tab).
QString ExportDataFileFilter(qint32 delimiter);
QString ExportDataFileExtension(qint32 delimiter);
// The name with "." + extension appended when it has no extension (and an extension is given).
QString WithDefaultExtension(const QString& fileName, const QString& extension);

// ---- Export settings files ----

// DataFolder + "/Export Settings".
QString ExportSettingsFolder();
// The file a settings dialog answered, as the dialog means it: a name without a folder lies in the settings
// folder, and the default extension is added when missing. The user may keep settings files in any folder.
// False for an empty name.
bool ExportSettingsPath(const QString& chosen, QString& path);
// The lines of a settings file for the options (columns already under their storage names).
QStringList ExportSettingsLines(const ExportType& options);
// Reads options from an opened settings file: lines up to "ExportOptions" are skipped, each
// "ExportOptions" block starts again from zero and ends at "/ExportOptions" or the end of the file.
void ReadExportSettings(SettingsFile& file, ExportType& options);
// Writes a settings file; false on any failure.
bool WriteExportSettingsFile(const QString& fileName, const ExportType& options);
// The options of the default settings file "DOS tmg format.GondrelExport".
ExportType DefaultExportSettings();
// Creates the settings folder with the default file when the folder is missing; failures are ignored.
void EnsureDefaultExportSettings();
