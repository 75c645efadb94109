#pragma once
// The race file, the custom-report files and the line reader they share with "Defaults.xml".
// Every file is Windows-1252 text with one element per line: opening tag, value, closing tag.

#include "race/BackgroundSave.h"
#include "race/CustomReportDef.h"
#include "race/Defaults.h"
#include "race/GeneralLib.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

// ---- Line reader ----

// The file being read. It is read whole when opened and handed out line by line
// (CR LF, LF and lone CR all end a line).
struct XmlFileType {
    QByteArray Raw;    // the file's bytes
    QString Text;      // the bytes decoded from Windows-1252, one character per byte: made at the first ReadLine
    qsizetype Pos = 0; // where the next line starts
    bool IsOpen = false;
    bool TextDecoded = false;
    // False when the file cannot be read; the reader is then closed.
    bool OpenRead(const QString& fileName);
    void Close();
    bool Eof() const { return !IsOpen || Pos >= Raw.size(); }
    // The next line, or an empty text at the end. The view lasts until the file is closed.
    QStringView ReadLine();
    // The next line as the file's bytes (its end left off), or an empty view at the end; each byte is one
    // character of what ReadLine gives. The view lasts until the file is closed.
    QByteArrayView ReadRawLine();
};

extern XmlFileType XmlFile;
extern bool XmlFromMemory; // true: lines come from XmlLines instead of XmlFile
extern QStringList XmlLines;
extern qint32 XmlLineCount;
extern qint32 XmlLineIndex;  // index (from 0) of the next line to hand out
extern bool LoadingRaceFile; // true while LoadRaceFile puts a file into the race and its header
// The number of list operations (TListOperation) rearranging the competitor list: no automatic save writes
// meanwhile.
extern int ListOperationsInProgress;
extern QDateTime RaceLoadedAt; // when the last load finished
// The least size of a race file's competitor part (bytes) from which its competitors are read on several
// threads; tests set it to 0 to read every file so, or past any file's size to read every file on one thread.
extern qsizetype RaceFileThreadsFromBytes;

// Hands out the next line split into its tag, its value and the value as a number.
// A line without "<" and the declaration line give no tag; a closing line gives "/" + its tag.
void ReadNextTag(QString& Tag, QString& Value, qint64& Number);
// True when no line is left.
bool XmlEof();
// How a line is split into its tag and value.
enum class XmlLineRule {
    // The race file, "Defaults.xml" and the custom reports: a line whose trimmed text starts with "<?" gives no
    // tag; the tag runs from the second character to the first ">" (to the end without one), and the value
    // from there to the last "<"; the number follows the rule of StrToInt64Safe.
    RaceFile,
    // The import and export settings files: a line holding "?" anywhere (the declaration) gives no tag; a
    // line without a ">" after its first character gives no tag either, and its value runs from its start.
    // The value is what follows the first ">" (at most 999 characters of it) up to its last "<", and the
    // number follows the rule of StrToIntSafe.
    SettingsFile,
};
// Splits one line as ReadNextTag does (for callers and tests that hold a single line). A line without "<"
// gives no tag under either rule.
void SplitXmlLine(QStringView line, QString& Tag, QString& Value, qint64& Number,
                  XmlLineRule Rule = XmlLineRule::RaceFile);
// Puts lines into the reader's memory and switches it to them (XmlFromMemory, index 0).
void SetXmlLinesFromMemory(const QStringList& lines);

// ---- Writing elements ----

// Appends 2 x Level blanks + Text as one line.
void WriteXmlLine(QStringList& lines, int Level, const QString& Text);
void WriteOpenTag(QStringList& lines, int Level, const QString& Tag);
void WriteCloseTag(QStringList& lines, int Level, const QString& Tag);
// "<Tag>Value</Tag>"; a line break inside the value becomes a blank, so one element stays one line.
void WriteElement(QStringList& lines, int Level, const QString& Tag, const QString& Value);

// ---- Race file ----

inline const QString DefaultRaceFileName = QStringLiteral("Gondrel Test.xml");
// DataFolder + "/Gondrel Test.xml".
QString DefaultRaceFile();

// Writes the open race into Folder (empty: DataFolder) under the file name of RaceHeader.FileNameLabel and
// makes that the current race file, then records it in the recent races and rewrites "Defaults.xml".
// False when nothing was written (not writable, a failed write, or a file whose last load failed).
bool SaveRaceFile(const QString& Folder);
// The same save with its writing on the worker thread (race/BackgroundSave.h): the checks and the bytes here,
// the disk later. The files in after are written once the race file is in place (the timing screens' on-course
// record). done runs on the UI thread with whether the race file was written. False when nothing was queued
// (the checks refused, or a synchronous save is running). Neither the recent races nor "Defaults.xml" are
// touched: the race is the current one.
bool SaveRaceFileInBackground(const QString& Folder, QList<BackgroundSave::File> after = {},
                              std::function<void(bool saved)> done = {});
// Reads the whole race into the emptied race record and the header (ClearRace first). True when a race
// file was read whole; false for every refusal and failure, each reported to the user.
bool LoadRaceFile(const QString& FileName);
// The lines of the race file for the open race (what SaveRaceFile writes).
QStringList RaceFileLines();
// The same lines as the file's bytes, in Windows-1252 with each line ended by CR LF: what SaveRaceFile writes,
// made straight into one buffer.
QByteArray RaceFileBytes();
// Appends one Comp block (with the hidden mark for a competitor of the hidden list).
void WriteCompetitorXml(QStringList& lines, const CompType& comp, bool Hidden);
// Puts the date of an older file's Date element (month/day/year as text) into the race date.
void FixLegacyRaceDate(const QString& Text);

// A file whose last load failed (not a race file, unreadable, cut short, refused, competitors left out), or a
// read-only race file (ReadOnlyRaceFile then names it too). The race in memory is not that file's race, or
// cannot go there, so no save writes over it until a load of it succeeds (or, read-only, it is made writable).
extern bool LastLoadFailed;
extern QString LastFailedRaceFile;

// A race file that was read whole but cannot be saved where it is (marked read-only, on a read-only medium, or
// in a folder that cannot be written): the user was told at the load, and no save writes over it while it stays
// so (it is also marked as LastFailedRaceFile); 'Save As' keeps the work. Empty when the race in use is no such
// file.
extern QString ReadOnlyRaceFile;
// True when the race file cannot be saved where it is (see ReadOnlyRaceFile).
bool RaceFileIsReadOnly(const QString& fileName);
// The message shown when a read-only race file is opened.
QString ReadOnlyRaceFileMessage(const QString& fileName);

// The computer's short date format (Qt pattern) and date separator, used for the legacy date.
QString SystemShortDateFormat();
QChar SystemDateSeparator();
// Tests: sets both; an empty format restores the computer's own.
void SetDateFormatForTest(const QString& shortDateFormat, QChar separator);

// ---- Custom-report files ----

inline const QString CustomReportExtension = QStringLiteral(".GondrelReport");
// The lines of a custom-report file for the definition.
QStringList CustomReportLines(const CustomReportType& def);
// Writes CustomReportDef to Folder (empty: DataFolder) + "/" + ReportName + ".GondrelReport" (the editor's
// report name). A name that would leave the folder is refused. True when the file was written.
bool SaveCustomReport(const QString& Folder, const QString& ReportName);
// Resets CustomReportDef and reads the file into it. True when the file was read.
bool LoadCustomReport(const QString& FileName);
// Appends one section: "<P>NumLines", then each line whose trimmed text is not empty.
void WriteReportSection(QStringList& lines, const QString& Prefix, const CustomReportLinesType& Section);

// ---- Looking at a file before it replaces the open race ----

// True when FileName may hold a race: it is not "Defaults.xml", it exists, it can be read and a "GondrelRace"
// element opens in it. Otherwise the user is told why, as LoadRaceFile would, and nothing changes: File > Open and
// the recent races call it before the open race is put away, so a file picked by mistake leaves it in the window.
bool CheckRaceFileBeforeOpen(const QString& FileName);
