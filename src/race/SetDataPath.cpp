#include "race/SetDataPath.h"

#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "platform/Http.h"
#include "platform/NetSettings.h"
#include "platform/ProcessMessages.h"
#include "platform/Registry.h"
#include "platform/Version.h"
#include "race/GeneralLib.h"
#include "race/Lib.h"
#include "race/RaceEvents.h"
#include "race/RaceHeader.h"
#include "race/XMLFiles.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

QString DataFolder;
QString DefaultFolder;
QString MyDocumentsPath;

QString SafeSaveLastError;
bool FileErrorReportingOn = false;

int FileMenuOriginalSize = 15;

qint64 LastBackupStamp = 0;
QDateTime BackupTime;

namespace {
// Deliberate seam: the backup tests count and fail the saves without a race; production saves through
// SaveRaceFile.
std::function<bool(const QString&)>& RaceFileSaverForTest() {
    static std::function<bool(const QString&)> saver;
    return saver;
}
const char* const Unit = "SetDataPath.cpp";

// Re-entry guards of the safe save, kinds 1 and 2.
bool SaveGuards[3] = {false, false, false};

SafeSaveWriter TestWriter;
SafeSaveStepHook TestStepHook;

// Identifies this program to the file-error endpoint.
const QString FileErrorClientMarker = QStringLiteral("gq7r2");

QString WithoutTrailingSlash(QString folder) {
    while (folder.size() > 1 && folder.endsWith('/'))
        folder.chop(1);
    return folder;
}

long WriteBytes(int fd, const char* data, unsigned long size) {
    if (TestWriter)
        return TestWriter(fd, data, size);
    return long(::write(fd, data, size));
}

// Writes all bytes; false with errno set when a write fails.
bool WriteAll(int fd, const QByteArray& bytes) {
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const long n = WriteBytes(fd, p, static_cast<unsigned long>(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

QString ErrnoText() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Flushes the folder's entry of a renamed file to disk; a failure here does not undo the save.
void SyncFolder(const QString& folder) {
    const int dfd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

mode_t ModeOf(QFileDevice::Permissions p) {
    mode_t m = 0;
    if (p & QFileDevice::ReadOwner)
        m |= S_IRUSR;
    if (p & QFileDevice::WriteOwner)
        m |= S_IWUSR;
    if (p & QFileDevice::ExeOwner)
        m |= S_IXUSR;
    if (p & QFileDevice::ReadGroup)
        m |= S_IRGRP;
    if (p & QFileDevice::WriteGroup)
        m |= S_IWGRP;
    if (p & QFileDevice::ExeGroup)
        m |= S_IXGRP;
    if (p & QFileDevice::ReadOther)
        m |= S_IROTH;
    if (p & QFileDevice::WriteOther)
        m |= S_IWOTH;
    if (p & QFileDevice::ExeOther)
        m |= S_IXOTH;
    return m;
}

void WriteSavingNote(const QString& target, const QString& tempName, int fd);
QString SavingNoteFor(const QString& target);

// The temporary file: written, flushed and closed; created is set when this save made it (only then may a failure
// remove it). With note, the note that names it for a later clean-up is written before the file is created, so
// that a save killed at any moment leaves no temporary file that no note names; once the file exists, the note
// gets its identity too.
bool WriteTempFile(const QString& tempName, const QByteArray& bytes, const QString& target,
                   QFileDevice::Permissions permissions, bool note, bool& created, QString& error) {
    created = false;
    if (note)
        WriteSavingNote(target, tempName, -1);
    const QByteArray tempPath = QFile::encodeName(tempName);
    // Never an existing file: the name was free a moment ago, and a file that took it since is not ours.
    const int fd = ::open(tempPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = QStringLiteral("E:Exception: cannot create ") + tempName + ": " + ErrnoText();
        // Nothing was made: the note names no file of this save.
        if (note)
            ::unlink(QFile::encodeName(SavingNoteFor(target)).constData());
        return false;
    }
    created = true;
    if (TestStepHook)
        TestStepHook("temporary file created");
    if (note)
        WriteSavingNote(target, tempName, fd);
    // The new file gets its permissions before any content reaches it.
    mode_t mode = 0;
    bool setMode = true;
    if (permissions != QFileDevice::Permissions()) {
        mode = ModeOf(permissions);
    } else {
        struct stat st {};
        if (::stat(QFile::encodeName(target).constData(), &st) == 0)
            mode = (st.st_mode & 07777) | S_IWUSR;
        else
            setMode = false; // a new target: the folder's usual permissions (umask)
    }
    bool ok = true;
    if (setMode && ::fchmod(fd, mode) != 0) {
        error = QStringLiteral("E:Exception: cannot set permissions of ") + tempName + ": " + ErrnoText();
        ok = false;
    }
    if (ok && !WriteAll(fd, bytes)) {
        error = QStringLiteral("E:Exception: write failed on ") + tempName + ": " + ErrnoText();
        ok = false;
    }
    if (ok && ::fsync(fd) != 0) {
        error = QStringLiteral("E:Exception: flush failed on ") + tempName + ": " + ErrnoText();
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        error = QStringLiteral("E:Exception: close failed on ") + tempName + ": " + ErrnoText();
        ok = false;
    }
    return ok;
}

void RemoveFile(const QString& name) {
    ::unlink(QFile::encodeName(name).constData());
}

// The bytes to tempName, flushed to disk, then renamed over target and the folder flushed: the target is always
// either its old or its new content. A temporary file that could not be written whole is removed; after a failed
// rename it stays, holding the complete new text. False with the error text when the new file is not in place.
bool WriteAndReplace(const QByteArray& bytes, const QString& tempName, const QString& target,
                     QFileDevice::Permissions permissions, bool note, QString& error) {
    bool created = false;
    if (!WriteTempFile(tempName, bytes, target, permissions, note, created, error)) {
        if (created)
            RemoveFile(tempName);
        return false;
    }
    if (::rename(QFile::encodeName(tempName).constData(), QFile::encodeName(target).constData()) != 0) {
        error = QStringLiteral("rename failed : ") + target + " (" + ErrnoText() + ")";
        return false;
    }
    SyncFolder(QFileInfo(target).absolutePath());
    return true;
}

// ---- Temporary files of the safe save left behind ----
// While a safe save runs, a small note beside the target (".Race.xml.saving") names its temporary file and the
// file's identity (device and inode). A save that ends normally removes the note; a program killed in the middle,
// or a rename that failed, leaves both, and the next save of that target removes the temporary file the note
// names, when it is still that very file, before it writes a new one. A file that merely looks like a temporary
// name ("Race0001.xml" may well be a race of its own) is never touched without such a note.

QString SavingNoteFor(const QString& target) {
    const QFileInfo info(target);
    return info.absolutePath() + "/." + info.fileName() + ".saving";
}

// True when name is of the form of the target's temporary files: its name without extension + 4 digits + its
// extension, in its folder.
bool IsTempNameOf(const QString& name, const QString& target) {
    const QString fileName = QFileInfo(target).fileName();
    const qsizetype dot = fileName.lastIndexOf('.');
    const QString stem = dot >= 0 ? fileName.left(dot) : fileName; // as SafeSaveTempName splits it
    const QString ext = dot >= 0 ? fileName.mid(dot) : QString();
    static const QRegularExpression digits(QStringLiteral("^\\d{4}$"));
    return !name.contains('/') && name.size() == stem.size() + 4 + ext.size() && name.startsWith(stem) &&
           name.endsWith(ext) && digits.match(name.mid(stem.size(), 4)).hasMatch();
}

// removed: where the note of a removed leftover goes instead of the debug log (a save on the worker thread).
void RemoveLeftoverTempFileOf(const QString& target, QString* removed = nullptr) {
    const QString note = SavingNoteFor(target);
    QFile file(note);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // "name" LF "device" LF "inode", or only "name" LF when the save ended before it had made its file
    const QStringList fields = QString::fromUtf8(file.read(4096)).split('\n');
    struct stat noteStat {};
    const bool noteKnown = ::stat(QFile::encodeName(note).constData(), &noteStat) == 0;
    file.close();
    if (fields.size() <= 2 && !fields.isEmpty() && IsTempNameOf(fields[0], target) && noteKnown) {
        // The save was stopped between making its file and noting the file's identity: the file it made is still
        // empty, and was made after the note. A file of that name with anything in it, or older than the note,
        // is someone else's.
        const QString temp = QFileInfo(target).absolutePath() + "/" + fields[0];
        struct stat st {};
        const auto notBefore = [](const struct timespec& a, const struct timespec& b) {
            return a.tv_sec > b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec >= b.tv_nsec);
        };
        if (::lstat(QFile::encodeName(temp).constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0 &&
            notBefore(st.st_ctim, noteStat.st_mtim)) {
            RemoveFile(temp);
            WriteDebugLog(QString::fromLatin1(Unit), __LINE__,
                          QStringLiteral("empty temporary file of an unfinished save removed: ") + temp);
        }
    } else if (fields.size() >= 3 && IsTempNameOf(fields[0], target)) {
        const QString temp = QFileInfo(target).absolutePath() + "/" + fields[0];
        struct stat st {};
        if (::lstat(QFile::encodeName(temp).constData(), &st) == 0 && S_ISREG(st.st_mode) &&
            QString::number(qulonglong(st.st_dev)) == fields[1] &&
            QString::number(qulonglong(st.st_ino)) == fields[2]) {
            RemoveFile(temp);
            const QString text = QStringLiteral("temporary file of an unfinished save removed: ") + temp;
            if (removed)
                *removed = text;
            else
                WriteDebugLog(QString::fromLatin1(Unit), __LINE__, text);
        }
    }
    RemoveFile(note);
}

// The note is only a pointer for the clean-up; it is not flushed to disk, and a save goes on without it. Without
// the file (fd -1) it holds the name alone.
void WriteSavingNote(const QString& target, const QString& tempName, int fd) {
    QByteArray text = QFileInfo(tempName).fileName().toUtf8() + '\n';
    if (fd >= 0) {
        struct stat st {};
        if (::fstat(fd, &st) != 0)
            return;
        text += QByteArray::number(qulonglong(st.st_dev)) + '\n' + QByteArray::number(qulonglong(st.st_ino)) + '\n';
    }
    QFile file(SavingNoteFor(target));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    if (file.write(text) != text.size() || !file.flush()) {
        file.close();
        file.remove();
    }
}

// The file a name stands for when it is a symbolic link (followed link by link), so that a save replaces the
// file the link points to and the link stays; the name itself otherwise, or for a chain that never ends.
QString ResolveLinks(const QString& fileName) {
    QString path = fileName;
    for (int hops = 0; hops < 40; ++hops) {
        const QFileInfo info(path);
        if (!info.isSymLink())
            return path;
        const QString target = info.symLinkTarget();
        if (target.isEmpty())
            return path;
        path = target;
    }
    return fileName;
}
} // namespace

// ---- Folders ----

void GetMyDocumentsPath() {
    const QString path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (path.isEmpty())
        throw std::runtime_error("Could not determine My Documents path");
    MyDocumentsPath = WithoutTrailingSlash(path);
}

QString ExpandMyDocuments(const QString& text) {
    QString out = text;
    const qsizetype at = out.indexOf(MyDocumentsPlaceholder);
    if (at >= 0)
        out.replace(at, MyDocumentsPlaceholder.size(), MyDocumentsPath);
    return out;
}

QString CollapseMyDocuments(const QString& text) {
    QString out = text;
    if (MyDocumentsPath.isEmpty())
        return out;
    const qsizetype at = out.indexOf(MyDocumentsPath);
    if (at >= 0)
        out.replace(at, MyDocumentsPath.size(), MyDocumentsPlaceholder);
    return out;
}

bool ReadDataFolder(QString& folder) {
    folder.clear();
    QString value;
    if (!RegistryReadString(DataFolderRegistryKey, DataFolderRegistryValue, value))
        return false;
    // Values written on other systems may use "\" between folder names.
    folder = WithoutTrailingSlash(ExpandMyDocuments(value).replace('\\', '/'));
    return !folder.isEmpty();
}

void WriteDataFolder(const QString& folder) {
    if (!RegistryWriteString(DataFolderRegistryKey, DataFolderRegistryValue, folder)) {
        MessageDlg(QStringLiteral("Error writing to registry"), mtError, mbOK);
        return;
    }
    if (!MyDocumentsPath.isEmpty()) {
        const QString expanded = ExpandMyDocuments(folder).replace('\\', '/');
        if (!QDir(expanded).exists())
            QDir().mkpath(expanded);
    }
}

void SetUpDataPath() {
    DataFolder.clear();
    GetMyDocumentsPath();
    QString folder;
    if (ReadDataFolder(folder)) {
        DataFolder = folder;
        return;
    }
    WriteDataFolder(DefaultDataFolderValue);
    DataFolder = WithoutTrailingSlash(ExpandMyDocuments(DefaultDataFolderValue));
}

bool CanWriteToFolder(const QString& folder) {
    QFile probe(WithoutTrailingSlash(folder) + "/testfile.tmp");
    if (!probe.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    probe.close();
    probe.remove();
    return true;
}

bool CheckDefaultDataPath() {
    DefaultFolder = DataFolder;
    if (!QDir(DefaultFolder).exists())
        QDir().mkpath(DefaultFolder);
    bool writable = CanWriteToFolder(DefaultFolder);
    if (!writable) {
        MessageDlg(QStringLiteral("Unable to write to the Default folder.\rThis will need to be corrected before the "
                                  "software\rwill run because it means race files would not be\rable to be saved."
                                  "\r\rThere may be an issue with permissions, or with\rvirus protection software."
                                  "\r\rDefault folder: \r") +
                       DefaultFolder,
                   mtError, mbOK);
        // The program ends once control returns to the event loop; the steps below still run.
        emit Events().ProgramEndRequested();
    }
    ClearRace(Race);
    LoadDefaults();
    emit Events().TimingDataLoaded(Defaults.TimingData);
    return writable;
}

// ---- Safe save ----

QString SafeSaveTempName(const QString& fileName) {
    const qsizetype slash = fileName.lastIndexOf('/');
    const qsizetype dot = fileName.lastIndexOf('.');
    const bool hasExt = dot > slash;
    const QString stem = hasExt ? fileName.left(dot) : fileName;
    const QString ext = hasExt ? fileName.mid(dot) : QString();
    QString name;
    for (int n = 1; n <= 9999; ++n) {
        name = stem + QStringLiteral("%1").arg(n, 4, 10, QChar('0')) + ext;
        if (!QFileInfo::exists(name))
            break;
    }
    return name;
}

void ResetSaveGuards() {
    SaveGuards[1] = false;
    SaveGuards[2] = false;
}

bool SaveGuardSet(int kind) {
    return (kind == 1 || kind == 2) && SaveGuards[kind];
}

bool ClearReadOnly(const QString& fileName) {
    QFile file(fileName);
    if (!file.exists())
        return false;
    const auto p = file.permissions();
    if (p & QFileDevice::WriteOwner)
        return true;
    return file.setPermissions(p | QFileDevice::WriteOwner);
}

void SetSafeSaveWriterForTest(SafeSaveWriter writer) {
    TestWriter = std::move(writer);
}

void SetSafeSaveStepHookForTest(SafeSaveStepHook hook) {
    TestStepHook = std::move(hook);
}

namespace {
// Keeps the reason of a failed save, writes it to the debug log and reports it.
void SaveFailed(const QString& error, int kind) {
    SafeSaveLastError = error;
    WriteDebugLog(QString::fromLatin1(Unit), __LINE__, error);
    Guarded(Unit, __LINE__, [&] { ReportFileError(error, kind); });
}
} // namespace

bool SafeSaveStrings(const QStringList& lines, const QString& fileName, int kind,
                     QFileDevice::Permissions permissions) {
    QByteArray bytes;
    try {
        bytes = Cp1252Lines(lines);
    } catch (const std::exception& e) {
        // Out of memory before anything was written: the target is untouched.
        SaveFailed(QStringLiteral("E:Exception: ") + QString::fromUtf8(e.what()), kind);
        return false;
    }
    return SafeSaveBytes(bytes, fileName, kind, permissions);
}

bool SafeSaveBytes(const QByteArray& bytes, const QString& fileName, int kind, QFileDevice::Permissions permissions) {
    SafeSaveLastError.clear();
    const bool guarded = kind == 1 || kind == 2;
    if (guarded && SaveGuards[kind]) {
        SafeSaveLastError = QStringLiteral("IsWriting Set! with ") + fileName;
        ReportFileError(SafeSaveLastError, kind);
        return false;
    }
    if (guarded)
        SaveGuards[kind] = true;

    QString error;
    bool saved = false;
    try {
        // Saving through a symbolic link replaces the file it points to, in that file's folder.
        const QString target = ResolveLinks(fileName);
        RemoveLeftoverTempFileOf(target);
        const QString tempName = SafeSaveTempName(target);
        saved = WriteAndReplace(bytes, tempName, target, permissions, true, error);
        // After a failed rename the note stays with the temporary file, so the next save removes both.
        if (saved || !QFileInfo::exists(tempName))
            RemoveFile(SavingNoteFor(target));
    } catch (const std::exception& e) {
        if (error.isEmpty())
            error = QStringLiteral("E:Exception: ") + QString::fromUtf8(e.what());
    }
    if (!error.isEmpty())
        SaveFailed(error, kind);
    if (guarded)
        SaveGuards[kind] = false;
    return saved;
}

bool SafeSaveBytesOnWorker(const QByteArray& bytes, const QString& fileName, QString& error, QString& note) {
    error.clear();
    note.clear();
    bool saved = false;
    try {
        const QString target = ResolveLinks(fileName);
        RemoveLeftoverTempFileOf(target, &note);
        const QString tempName = SafeSaveTempName(target);
        saved = WriteAndReplace(bytes, tempName, target, {}, true, error);
        if (saved || !QFileInfo::exists(tempName))
            RemoveFile(SavingNoteFor(target));
    } catch (const std::exception& e) {
        if (error.isEmpty())
            error = QStringLiteral("E:Exception: ") + QString::fromUtf8(e.what());
        saved = false;
    }
    return saved;
}

void RemoveUnfinishedSave(const QString& fileName) {
    Guarded(Unit, __LINE__, [&] { RemoveLeftoverTempFileOf(ResolveLinks(fileName)); });
}

// ---- File-error reports ----

QString FileErrorPurpose(int kind) {
    switch (kind) {
    case 1:
        return QStringLiteral("Defaults");
    case 2:
        return QStringLiteral("Race File");
    default:
        return QStringLiteral("Not specified");
    }
}

QString FileErrorQuery(int kind) {
    if (kind < 0 || kind > 2)
        kind = 0;
    return QStringLiteral("?xyzzy=") + FileErrorClientMarker + QStringLiteral("&software=Gondrel&version=") +
           QString::fromLatin1(PercentEncode(GondrelVersion)) + QStringLiteral("&user=") +
           QString::fromLatin1(PercentEncode(RaceHeader.BVResortEdit)) + QStringLiteral("&purpose=") +
           QString::fromLatin1(PercentEncode(FileErrorPurpose(kind)));
}

void ReportFileError(const QString& message, int kind) {
    if (!FileErrorReportingOn)
        return;
    const QString page = MakerUrl(QStringLiteral("fileErrorReporting.php"));
    if (page.isEmpty())
        return;
    const QString url =
        page + FileErrorQuery(kind) + QStringLiteral("&msg=") + QString::fromLatin1(PercentEncode(message));
    Guarded(Unit, __LINE__, [&] {
        const HttpResult result = HttpRunAndWait(HttpGetRequest(url));
        if (!result.ok)
            WriteDebugLog(QString::fromLatin1(Unit), __LINE__,
                          QStringLiteral("file-error report failed: ") + result.error);
    });
}

// ---- Recent races ----

void AddRecentRace(RecentRaceListType& list, const QString& name) {
    if (list[1] == name)
        return;
    for (int i = 2; i <= 6; ++i) {
        if (list[i] == name) {
            for (int j = i; j < 6; ++j)
                list[j] = list[j + 1];
            list[6].clear();
            break;
        }
    }
    for (int i = 6; i > 1; --i)
        list[i] = list[i - 1];
    list[1] = name;
}

void AddRecentRace(DefaultsType& defaults, const QString& name) {
    AddRecentRace(defaults.RecentRace, name);
}

QStringList RecentRaceMenuCaptions(const RecentRaceListType& list) {
    QStringList captions;
    for (int i = 2; i <= 6; ++i)
        if (!list[i].isEmpty())
            captions.append(QStringLiteral("&") + QString::number(i - 1) + QStringLiteral("  ") + list[i]);
    return captions;
}

void BuildRecentRaceMenu() {
    FileMenuOriginalSize = 15;
    emit Events().RecentRacesChanged(RecentRaceMenuCaptions(Defaults.RecentRace));
}

// ---- Backups ----

QString BackupFolderFor(const QString& raceFile) {
    const QString backups = DataFolder + QStringLiteral("/Backups");
    const QFileInfo info(raceFile);
    const QString raceFolder = WithoutTrailingSlash(QDir::cleanPath(info.absolutePath()));
    if (raceFolder == WithoutTrailingSlash(QDir::cleanPath(QFileInfo(DataFolder).absoluteFilePath())))
        return backups;
    const QByteArray hash = QCryptographicHash::hash(raceFolder.toUtf8(), QCryptographicHash::Sha1).toHex().left(8);
    QString name = QFileInfo(raceFolder).fileName();
    if (name.isEmpty())
        name = QStringLiteral("root");
    return backups + "/" + name + "-" + QString::fromLatin1(hash);
}

bool BackupRaceFile() {
    const QString raceFile = RaceHeader.FileNameLabel;
    const QString fileName = QFileInfo(raceFile).fileName();
    const QString base = fileName.left(qMax<qsizetype>(0, fileName.size() - 4));
    const QString folder = BackupFolderFor(raceFile);
    if (!QDir(folder).exists())
        QDir().mkpath(folder);
    QDir dir(folder);
    if (!dir.exists())
        return false;

    // Only names of exactly the form base + five digits + ".xml" count.
    const QRegularExpression pattern(QStringLiteral("^") + QRegularExpression::escape(base) +
                                     QStringLiteral("(\\d{5})\\.xml$"));
    QList<QPair<int, QString>> found;
    int highest = 0;
    for (const QString& entry : dir.entryList(QDir::Files)) {
        const auto m = pattern.match(entry);
        if (!m.hasMatch())
            continue;
        const int n = m.captured(1).toInt();
        found.append({n, entry});
        highest = qMax(highest, n);
    }

    // The copy is made like a safe save: to a temporary file (a name no backup can have), flushed, then renamed
    // to its backup name, so a full disk or a kill never leaves a cut-short file among the backups. A temporary
    // file left by an earlier attempt is replaced.
    QFile source(raceFile);
    if (!source.exists()) {
        WriteDebugLog(QStringLiteral("Lib"), __LINE__, QStringLiteral("Source file not found: ") + raceFile);
        return false;
    }
    if (!source.open(QIODevice::ReadOnly)) {
        WriteDebugLog(QStringLiteral("Lib"), __LINE__,
                      QStringLiteral("Cannot read ") + raceFile + ": " + source.errorString());
        return false;
    }
    const QByteArray bytes = source.readAll();
    if (source.error() != QFile::NoError) {
        WriteDebugLog(QStringLiteral("Lib"), __LINE__,
                      QStringLiteral("Cannot read ") + raceFile + ": " + source.errorString());
        return false;
    }
    source.close();
    // After 99999 copies the newest number is reused, so the latest backup is always there.
    const int next = qMin(highest + 1, 99999);
    const QString target = folder + "/" + base + QStringLiteral("%1").arg(next, 5, 10, QChar('0')) + ".xml";
    const QString temp = folder + "/" + base + "-backup.tmp";
    RemoveFile(temp);
    QString error;
    if (!WriteAndReplace(bytes, temp, target, {}, false, error)) {
        RemoveFile(temp);
        WriteDebugLog(QStringLiteral("Lib"), __LINE__,
                      QStringLiteral("Copy failed: ") + raceFile + " -> " + target + " (" + error + ")");
        return false;
    }

    // Only now that the new copy is in place are the oldest pruned. No count (0, as a typed text that is no
    // number gives) means the usual 10, as the Options dialog shows it; it must never prune every backup.
    const int keep = Defaults.BackupsToKeep >= 1 ? Defaults.BackupsToKeep : 10;
    if (highest >= 1 && highest > keep && keep != 999) {
        for (const auto& [n, entry] : found)
            if (n < highest - keep + 2)
                dir.remove(entry);
    }
    return true;
}

void SetRaceFileSaverForTest(std::function<bool(const QString& folder)> saver) {
    RaceFileSaverForTest() = std::move(saver);
}

void BackupWhenChanged() {
    Guarded(Unit, __LINE__, [] {
        BackupTime = ClockNow();
        if (RaceHeader.FileNameLabel.isEmpty() || LastChangeStamp == LastBackupStamp)
            return;
        const qint64 stamp = LastChangeStamp;
        // The copy is always taken from a file saved just now; a failed save makes no backup and the
        // next step tries again.
        const QString folder = QFileInfo(RaceHeader.FileNameLabel).absolutePath();
        const bool saved = RaceFileSaverForTest() ? RaceFileSaverForTest()(folder) : SaveRaceFile(folder);
        if (!saved) {
            WriteDebugLog(QStringLiteral("GeneralLib"), __LINE__, QStringLiteral("backup skipped: race not saved"));
            return;
        }
        ProcessMessages();
        if (BackupRaceFile())
            LastBackupStamp = stamp;
    });
}
