#pragma once
// The data folder and the default folder, the safe save of the race and settings files with its
// file-error reports, the numbered backups of the race file and the list of recent races.
// Folders are held without a trailing "/"; names are appended with a leading "/".

#include "race/Defaults.h"

#include <QByteArray>
#include <QDateTime>
#include <QFileDevice>
#include <QString>
#include <QStringList>
#include <functional>

// ---- Folders ----

extern QString DataFolder;      // the races folder
extern QString DefaultFolder;   // where "Defaults.xml", "Reports" and "Report Graphics" live
extern QString MyDocumentsPath; // the user's documents folder

// Where the data folder is kept, and the placeholder its value may start with.
inline const QString DataFolderRegistryKey = QStringLiteral("Software/Tarnwick/Gondrel");
inline const QString DataFolderRegistryValue = QStringLiteral("Data Folder");
inline const QString MyDocumentsPlaceholder = QStringLiteral("<my documents>");
inline const QString DefaultDataFolderValue = QStringLiteral("<my documents>/Tarnwick/Gondrel");

// Sets MyDocumentsPath; throws std::runtime_error "Could not determine My Documents path" when unknown.
void GetMyDocumentsPath();
// The text with its first "<my documents>" replaced by MyDocumentsPath.
QString ExpandMyDocuments(const QString& text);
// The text with its first occurrence of MyDocumentsPath replaced by "<my documents>" (the stored form).
QString CollapseMyDocuments(const QString& text);
// Reads the registry value (placeholder expanded, "\" read as "/", no trailing "/"); true when it gave a folder.
bool ReadDataFolder(QString& folder);
// Writes the registry value unchanged and creates the folder it names (with its parents).
void WriteDataFolder(const QString& folder);
// Sets DataFolder at start-up: the registry value, or the default, which is then stored and created.
void SetUpDataPath();
// True when "testfile.tmp" can be created and deleted in the folder.
bool CanWriteToFolder(const QString& folder);
// Sets DefaultFolder to DataFolder and checks it can be written (telling the user and asking the program
// to end when not), empties the race and reads the settings. False when the folder is not writable.
bool CheckDefaultDataPath();
// An unwritable default folder asks the program to end through Events().ProgramEndRequested.

// ---- Safe save ----

// Save kinds: the purpose sent with a file-error report. Kinds 1 and 2 have a re-entry guard;
// the race file and "Defaults.xml" both save with kind 2, so they share one guard.
constexpr int SaveKindNotSpecified = 0;
constexpr int SaveKindDefaults = 1;
constexpr int SaveKindRaceFile = 2;

// Writes the lines (Windows-1252, CR LF) to a numbered temporary file beside the target
// (name + 4 digits + extension), flushes it to disk and renames it over the target, so the target
// is always either the old file or the new one. A target that is a symbolic link is followed: the file it
// points to is replaced and the link stays. The temporary file that an earlier save of the same target left
// (killed in the middle, or its rename failed) is removed first, so they never pile up; a hidden note beside
// the target (".Race.xml.saving") names it while a save runs, written before the file is made. A save of a kind whose
// guard is set (the same kind running further up the call stack) is refused. Failures are reported to the file-error
// endpoint. permissions: those of the new file; none given keeps the old file's (made writable by its owner). True when
// the new file is in place.
bool SafeSaveStrings(const QStringList& lines, const QString& fileName, int kind,
                     QFileDevice::Permissions permissions = {});
// The same safe save for bytes that are already the file's content.
bool SafeSaveBytes(const QByteArray& bytes, const QString& fileName, int kind,
                   QFileDevice::Permissions permissions = {});
// The file half of the same safe save, for a worker thread: it touches no global (no guard, no debug log, no
// report), so the caller on the UI thread reports the error, and the note of a leftover it removed, itself.
// Only one save of a target may run at a time.
bool SafeSaveBytesOnWorker(const QByteArray& bytes, const QString& fileName, QString& error, QString& note);
// Removes the temporary file that an unfinished safe save of this target left (the one its note names), as the
// next save of it would; the start-up does it for the race it opens.
void RemoveUnfinishedSave(const QString& fileName);
// Why the last safe save failed; empty after a successful one.
extern QString SafeSaveLastError;
// The temporary name for a target: file name without extension + n in 4 digits + extension,
// for the first n from 1 that does not exist (9999 is used even when it exists).
QString SafeSaveTempName(const QString& fileName);
// Clears both save guards (start-up).
void ResetSaveGuards();
// The guard of a kind (1..2); tests and the start-up read it.
bool SaveGuardSet(int kind);
// Removes the read-only state of a file (gives its owner write access); true when it is writable after.
bool ClearReadOnly(const QString& fileName);

// Tests: replaces the write of the temporary file's bytes (a full disk stand-in); empty restores it.
using SafeSaveWriter = std::function<long(int fd, const char* data, unsigned long size)>;
void SetSafeSaveWriterForTest(SafeSaveWriter writer);
// Tests: called at a step of the safe save ("temporary file created": it exists, still empty); empty removes it.
using SafeSaveStepHook = std::function<void(const char* step)>;
void SetSafeSaveStepHookForTest(SafeSaveStepHook hook);

// ---- File-error reports ----

// Reports are sent only while this is on (switched on at start-up) and the maker's host is set.
extern bool FileErrorReportingOn;
// The query of a report: "?xyzzy=" + client marker + software, version, ski area and the kind's purpose.
QString FileErrorQuery(int kind);
// The purpose text of a kind: 0 "Not specified", 1 "Defaults", 2 "Race File" (others count as 0).
QString FileErrorPurpose(int kind);
// Sends the report (a blocking GET that keeps the window alive); its own failure only reaches the debug log.
void ReportFileError(const QString& message, int kind);

// ---- Recent races ----

// Puts the name first in the list (an equal entry elsewhere is removed first); nothing when it is first already.
void AddRecentRace(RecentRaceListType& list, const QString& name);
void AddRecentRace(DefaultsType& defaults, const QString& name);
// The number of File-menu items before the recent races are added.
extern int FileMenuOriginalSize;
// The captions of the recent-race items: "&" + (entry - 1) + two blanks + path, for entries 2..6 that are set.
QStringList RecentRaceMenuCaptions(const RecentRaceListType& list);
// Rebuilds the recent-race items of the File menu (Events().RecentRacesChanged with the captions).
void BuildRecentRaceMenu();

// ---- Backups ----

extern qint64 LastBackupStamp; // the LastChangeStamp noted at the latest backup
extern QDateTime BackupTime;   // when the backup step last ran (the main window's backup clock)

// The folder that holds the backups of a race file: DataFolder + "/Backups" for a race in the data folder;
// a race elsewhere gets its own sub folder there (its folder's name and a short hash of its path), so two
// races of the same name in different folders never count or prune each other's backups.
QString BackupFolderFor(const QString& raceFile);
// Copies the race file as it stands on disk to the next numbered backup, through a temporary file that is
// flushed and renamed like a safe save, then prunes to BackupsToKeep; a failed copy prunes nothing.
// Failures reach the debug log only. True when the copy was made.
bool BackupRaceFile();
// The backup step: when the race changed since the last backup, saves it and then backs it up.
void BackupWhenChanged();
// Test seam: the backup step saves the race through SaveRaceFile (folder of the race file; true when saved);
// a test gives its own saver (an empty one restores SaveRaceFile).
void SetRaceFileSaverForTest(std::function<bool(const QString& folder)> saver);
