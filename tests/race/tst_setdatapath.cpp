// The data folder, the safe save, file-error reports, recent races and numbered backups.

#include "platform/CodePage.h"
#include "platform/NetSettings.h"
#include "platform/Registry.h"
#include "race/GeneralLib.h"
#include "race/RaceEvents.h"
#include "race/RaceHeader.h"
#include "race/SetDataPath.h"
#include "support/DialogScript.h"
#include "support/Files.h"
#include "support/ScratchMount.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// Gives the nine permission bits, or -1 when stat fails, so a missing file can never equal an
// expected mode such as 0600.
int ModeBits(const QString& name) {
    struct stat st {};
    return ::stat(QFile::encodeName(name).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

// Leaves out folders and dot files and sorts by name, so the result can be compared directly with
// a literal list.
QStringList Files(const QString& folder) {
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// Hidden files too: nothing of a save may be left behind, not even a dot file.
QStringList AllFiles(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// Fills the file system of folder to the last byte with one file.
void FillDisk(const QString& folder) {
    QFile filler(folder + "/filler");
    QVERIFY(filler.open(QIODevice::WriteOnly));
    // Each block is flushed at once, because QFile buffers writes and a full disk may otherwise
    // not show until later.
    const QByteArray block(4096, 'f');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    // A 4096-byte write can fail while a smaller remainder still fits, so single bytes use up what
    // is left.
    const QByteArray byte(1, 'f');
    while (filler.write(byte) == 1 && filler.flush()) {
    }
}
} // namespace

// Private slots are the tests, and a slot ending in _data supplies the rows for its namesake. The
// code under test keeps its state in globals, so init puts those back before every row and no test
// may count on what an earlier one left behind.
class TestSetDataPath : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // The new environment comes first because the data folder is made inside it.
        env.reset(new TestEnv);
        DataFolder = env->MakeFolder("data");
        DefaultFolder = DataFolder;
        MyDocumentsPath.clear();
        ResetSaveGuards();
        // Many tests make a save fail on purpose. With reporting off these failures send no
        // request; the one test that wants a report switches it on itself.
        FileErrorReportingOn = false;
        ResetNetSettings();
        // An empty function removes the replacement writer, so saves go to the real file again.
        SetSafeSaveWriterForTest({});
        SetRaceFileSaverForTest({});
        RaceHeader.FileNameLabel.clear();
        InitDefaults(Defaults);
        // Equal stamps mean that no change is waiting for a backup. The backup step test starts
        // from this state and then raises LastChangeStamp.
        LastChangeStamp = 0;
        LastBackupStamp = 0;
    }
    // Runs after a failed test too. The writers and savers that tests install capture local
    // variables by reference, so they must be gone once the test function has returned.
    void cleanup() {
        SetSafeSaveWriterForTest({});
        SetRaceFileSaverForTest({});
        env.reset();
    }

    // ---- Data folder ----

    void firstStartStoresAndCreatesTheDefaultFolder() {
        SetUpDataPath();
        const QString expected = env->Documents() + "/Tarnwick/Gondrel";
        QCOMPARE(DataFolder, expected);
        QVERIFY(QDir(expected).exists());
        QString stored;
        QVERIFY(RegistryReadString("Software/Tarnwick/Gondrel", "Data Folder", stored));
        // The stored value keeps the placeholder instead of the expanded path, so it still fits if
        // the documents folder moves.
        QCOMPARE(stored, QString("<my documents>/Tarnwick/Gondrel"));
        // A later start reads the same folder.
        DataFolder.clear();
        // DataFolder was emptied just before, so the value compared next must come from this
        // second call and not from the first.
        SetUpDataPath();
        QCOMPARE(DataFolder, expected);
    }

    // Qt Test runs this before init, when the environment for the row does not exist yet. The
    // expected paths therefore use "@" and the test fills in the documents folder later.
    void storedFolderIsExpanded_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("expected"); // "@" stands for the documents folder
        QTest::newRow("placeholder and backslash") << "<my documents>\\Races"
                                                   << "@/Races";
        QTest::newRow("placeholder and slash") << "<my documents>/Races"
                                               << "@/Races";
        QTest::newRow("trailing slash dropped") << "<my documents>/Races/"
                                                << "@/Races";
        QTest::newRow("absolute folder") << "/srv/races"
                                         << "/srv/races";
        // Only the lower-case placeholder is replaced. This spelling passes through as ordinary
        // text, and the folder name keeps it literally.
        QTest::newRow("placeholder case matters") << "<My Documents>/Races"
                                                  << "<My Documents>/Races";
    }
    void storedFolderIsExpanded() {
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        QVERIFY(RegistryWriteString("Software/Tarnwick/Gondrel", "Data Folder", stored));
        SetUpDataPath();
        // QFETCH made a local copy, so replace changes only this row's text. A row without "@" is
        // compared as it stands.
        QCOMPARE(DataFolder, expected.replace("@", env->Documents()));
    }

    void folderProbe() {
        QVERIFY(CanWriteToFolder(DataFolder));
        // The probe has to remove its own trial file, or each start would leave one in the user's
        // folder.
        QVERIFY(!QFile::exists(DataFolder + "/testfile.tmp"));
        // A plain file where a folder is expected fails for every user, while a folder with its
        // write permission removed would still accept files from root.
        WriteBytes(DataFolder + "/plain", "x");
        QVERIFY(!CanWriteToFolder(DataFolder + "/plain"));
    }

    void unwritableDefaultFolderStopsTheProgram() {
        WriteBytes(DataFolder + "/plain", "x");
        DataFolder = DataFolder + "/plain/sub"; // its parent is a file: nothing can be created there
        bool terminated = false;
        QObject program;
        // The local object is the connection's context, so the connection ends with this function
        // and the lambda cannot touch the terminated flag after it is gone.
        connect(&Events(), &RaceEvents::ProgramEndRequested, &program, [&] { terminated = true; });
        DialogScript script;
        // Two dialogs are expected, in this order: first the folder that cannot be written, then
        // the defaults file that cannot be saved there either.
        script.Answer(mrOk, "Unable to write to the Default folder.\rThis will need to be corrected");
        script.Answer(mrOk, "Unable to Save Defaults File");
        QVERIFY(!CheckDefaultDataPath());
        QVERIFY(terminated);
        // The two differed before the call, since init gave both the first folder and only
        // DataFolder was changed above. The failed check leaves them equal.
        QCOMPARE(DefaultFolder, DataFolder);
        QVERIFY(script.Seen().first().text.endsWith("Default folder: \r" + DataFolder));
        QCOMPARE(script.Unexpected(), 0);
    }

    // ---- Safe save ----

    void tempNameSkipsExistingNumbers() {
        const QString target = DataFolder + "/Race.xml";
        WriteBytes(DataFolder + "/Race0001.xml", "one");
        WriteBytes(DataFolder + "/Race0002.xml", "two");
        // Numbers 0001 and 0002 are taken, so the first free one is 0003. Existing files are
        // passed over, never reused, because they may be races in their own right.
        QCOMPARE(SafeSaveTempName(target), DataFolder + "/Race0003.xml");
        QCOMPARE(SafeSaveTempName(DataFolder + "/NoExt"), DataFolder + "/NoExt0001");
        // The number goes in front of the last dot only: a.b.xml becomes a.b0001.xml. A name
        // without a dot gets it at the end.
        QCOMPARE(SafeSaveTempName(DataFolder + "/a.b.xml"), DataFolder + "/a.b0001.xml");

        QVERIFY(SafeSaveStrings({"<a>", "é"}, target, SaveKindRaceFile));
        // Every line, the last included, ends in CR LF, and the accented letter is written as the
        // single byte E9 and not as two bytes of UTF-8.
        QCOMPARE(ReadBytes(target), QByteArray("<a>\r\n\xE9\r\n"));
        // Race0003.xml served as the temporary file and was renamed to Race.xml, so it is gone,
        // while the two numbered files that were there before remain.
        QCOMPARE(Files(DataFolder), QStringList({"Race.xml", "Race0001.xml", "Race0002.xml"}));
        QVERIFY(SafeSaveLastError.isEmpty());
    }

    void readOnlyTargetIsReplaced() {
        const QString target = DataFolder + "/Race.xml";
        WriteBytes(target, "old");
        // The file is now mode 0440. Replacing it by rename needs write permission on the folder,
        // not on the file, so the save can still succeed.
        QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
        QVERIFY(SafeSaveStrings({"new"}, target, SaveKindRaceFile));
        QCOMPARE(ReadBytes(target), QByteArray("new\r\n"));
        // The replacement takes over the old permissions and adds write for the owner: group read
        // survives from 0440 and owner write is new.
        QCOMPARE(QFile::permissions(target) & (QFileDevice::WriteOwner | QFileDevice::ReadGroup),
                 QFileDevice::WriteOwner | QFileDevice::ReadGroup);
        // Permissions given by the caller win over those of the old file. The group read bit kept
        // by the save before must vanish, which leaves exactly 0600.
        QVERIFY(
            SafeSaveStrings({"private"}, target, SaveKindDefaults, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QCOMPARE(ModeBits(target), 0600);
    }

    void failedWriteKeepsTheOldFile_data() {
        QTest::addColumn<QString>("case_");
        QTest::addColumn<QString>("errorStart");
        QTest::newRow("disk full") << "full"
                                   << "E:Exception: write failed";
        QTest::newRow("parent is a file") << "parentfile"
                                          << "E:Exception: cannot create";
        QTest::newRow("name too long") << "longname"
                                       << "E:Exception: cannot create";
        // This row fails one step later than the others: the temporary file is written in full,
        // and only the rename onto a folder is refused. That is why its message and its leftovers
        // differ.
        QTest::newRow("target is a folder") << "folder"
                                            << "rename failed : ";
    }
    void failedWriteKeepsTheOldFile() {
        QFETCH(QString, case_);
        QFETCH(QString, errorStart);
        QString target = DataFolder + "/Race.xml";
        WriteBytes(target, "old race");
        if (case_ == "full") {
            // Every byte goes to a device that is always full.
            SetSafeSaveWriterForTest([](int, const char* data, unsigned long size) -> long {
                const int full = ::open("/dev/full", O_WRONLY);
                // The result of write is handed back unchanged, which is -1 on this device, so the
                // save sees what a real full disk would give.
                const long n = long(::write(full, data, size));
                ::close(full);
                return n;
            });
        } else if (case_ == "parentfile") {
            // Race.xml is a file, so nothing can be created beneath it.
            target = DataFolder + "/Race.xml/Inner.xml";
        } else if (case_ == "longname") {
            // Common file systems allow 255 bytes for one name, so 300 letters are refused when
            // the temporary file is created.
            target = DataFolder + "/" + QString(300, 'x') + ".xml";
        } else if (case_ == "folder") {
            target = DataFolder + "/Busy.xml";
            QDir().mkpath(target + "/inside");
        }
        QVERIFY(!SafeSaveStrings({"new race"}, target, SaveKindRaceFile));
        QVERIFY2(SafeSaveLastError.startsWith(errorStart), qPrintable(SafeSaveLastError));
        // Checked in every row, also where the target is another file: a failed save must not
        // disturb its neighbours.
        QCOMPARE(ReadBytes(DataFolder + "/Race.xml"), QByteArray("old race"));
        if (case_ == "folder") {
            // The complete new text stays in the temporary file when the rename fails.
            QCOMPARE(ReadBytes(DataFolder + "/Busy0001.xml"), QByteArray("new race\r\n"));
        } else {
            QCOMPARE(Files(DataFolder), QStringList({"Race.xml"}));
        }
        // The guard must be released on the failure path as well, otherwise every later save of
        // this kind would be refused as a nested one.
        QVERIFY(!SaveGuardSet(SaveKindRaceFile));
    }

    void repeatedFailedRenamesLeaveOneTemporaryFile() {
        const QString target = DataFolder + "/Busy.xml";
        QDir().mkpath(target + "/inside"); // a folder in the way: every rename fails
        // Each try first clears the file named by the note, so the number 0001 is free again.
        // Without the note the three tries would pile up Busy0001, Busy0002 and Busy0003.
        for (int i = 1; i <= 3; ++i) {
            QVERIFY(!SafeSaveStrings({QString("try %1").arg(i)}, target, SaveKindRaceFile));
            QVERIFY(SafeSaveLastError.startsWith("rename failed : "));
            // The newest text waits in the one temporary file; the note beside it names it for the next save.
            QCOMPARE(AllFiles(DataFolder), QStringList({".Busy.xml.saving", "Busy0001.xml"}));
            QCOMPARE(ReadBytes(DataFolder + "/Busy0001.xml"), QString("try %1\r\n").arg(i).toLatin1());
        }
        // With the folder out of the way the rename can work, and the successful save takes both
        // the waiting temporary file and its note with it.
        QDir(target).removeRecursively();
        QVERIFY(SafeSaveStrings({"done"}, target, SaveKindRaceFile));
        QCOMPARE(AllFiles(DataFolder), QStringList({"Busy.xml"}));
    }

    void killedSaveIsCleanedUpByTheNextSave() {
        const QString target = DataFolder + "/Race.xml";
        WriteBytes(target, "old race");
        // A race that happens to have a temporary file's name is no leftover.
        WriteBytes(DataFolder + "/Race0001.xml", "a race of its own");
        // The size is 1048576 bytes. The child writes half in its first call and dies, so 524288
        // bytes are expected in the temporary file.
        const QByteArray big(1 << 20, 'x');
        // The child works on its own copy of memory, so the writer it installs is not seen in this
        // process and needs no reset here.
        const pid_t child = ::fork();
        if (child == 0) {
            // Killed in the middle of writing the temporary file.
            SetSafeSaveWriterForTest([](int fd, const char* data, unsigned long size) -> long {
                const long n = long(::write(fd, data, size / 2));
                ::kill(::getpid(), SIGKILL);
                return n;
            });
            // Normally this call does not return. If the kill failed, the _exit after it would end
            // the child before it could run the remaining tests, and the signal check below would
            // fail.
            SafeSaveBytes(big, target, SaveKindRaceFile);
            ::_exit(0);
        }
        QVERIFY(child > 0);
        int status = 0;
        // Waiting makes sure the child has finished with the files before they are examined, and
        // also collects its exit status.
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        QCOMPARE(ReadBytes(target), QByteArray("old race"));
        // Race0001.xml was already taken, so the child's temporary file got the number 0002.
        QCOMPARE(QFileInfo(DataFolder + "/Race0002.xml").size(), qint64(big.size() / 2));

        // The next save of that target removes what the killed one left, and nothing else.
        QVERIFY(SafeSaveStrings({"new race"}, target, SaveKindRaceFile));
        QCOMPARE(ReadBytes(target), QByteArray("new race\r\n"));
        QCOMPARE(AllFiles(DataFolder), QStringList({"Race.xml", "Race0001.xml"}));
        QCOMPARE(ReadBytes(DataFolder + "/Race0001.xml"), QByteArray("a race of its own"));
    }

    void saveKilledRightAfterMakingItsFileIsCleanedUp() {
        const QString target = DataFolder + "/Race.xml";
        WriteBytes(target, "old race");
        const pid_t child = ::fork();
        if (child == 0) {
            // Killed the moment the temporary file exists: its note must already name it.
            SetSafeSaveStepHookForTest([](const char*) { ::kill(::getpid(), SIGKILL); });
            SafeSaveBytes("new race", target, SaveKindRaceFile);
            ::_exit(0);
        }
        QVERIFY(child > 0);
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        QCOMPARE(AllFiles(DataFolder), QStringList({".Race.xml.saving", "Race.xml", "Race0001.xml"}));
        // The note holds just the name at this point, with no identity lines yet, because the
        // child died before adding them.
        QCOMPARE(ReadBytes(DataFolder + "/.Race.xml.saving"), QByteArray("Race0001.xml\n"));
        // An empty file is what allows the next save to remove it although the note carries no
        // identity.
        QCOMPARE(QFileInfo(DataFolder + "/Race0001.xml").size(), qint64(0));

        QVERIFY(SafeSaveStrings({"new race"}, target, SaveKindRaceFile));
        QCOMPARE(AllFiles(DataFolder), QStringList({"Race.xml"}));
        QCOMPARE(ReadBytes(target), QByteArray("new race\r\n"));
    }

    void leftoverNoteTouchesOnlyItsOwnFile_data() {
        QTest::addColumn<QByteArray>("note");
        QTest::addColumn<bool>("removed");
        // Other.xml is not a name that a save of Race.xml would give its temporary file, so the
        // note is not believed.
        QTest::newRow("names another file") << QByteArray("Other.xml") << false;
        // A note may only name a file in its own folder. Following a path would let it delete
        // files elsewhere.
        QTest::newRow("names a path") << QByteArray("../Race0001.xml") << false;
        QTest::newRow("file replaced since") << QByteArray("Race0001.xml\n1\n2\n") << false;
        // A note of a save stopped before it knew its file's identity removes only an empty file made after it.
        QTest::newRow("no identity, a file with content") << QByteArray("Race0001.xml\n") << false;
    }
    void leftoverNoteTouchesOnlyItsOwnFile() {
        QFETCH(QByteArray, note);
        QFETCH(bool, removed);
        const QString target = DataFolder + "/Race.xml";
        WriteBytes(DataFolder + "/Race0001.xml", "kept");
        WriteBytes(DataFolder + "/Other.xml", "kept");
        WriteBytes(DataFolder + "/.Race.xml.saving", note);
        // Race0001.xml exists, so this save must pick another number for its own temporary file
        // and still finish normally.
        QVERIFY(SafeSaveStrings({"new"}, target, SaveKindRaceFile));
        QCOMPARE(QFile::exists(DataFolder + "/Race0001.xml"), !removed);
        QVERIFY(QFile::exists(DataFolder + "/Other.xml"));
        // The note itself goes in every row, even when the file it names is left alone. Otherwise
        // each later save would have to judge it again.
        QVERIFY(!QFile::exists(DataFolder + "/.Race.xml.saving"));
    }

    void saveThroughALinkReplacesWhatItPointsTo_data() {
        QTest::addColumn<QString>("linkTarget"); // relative to the link's folder, as the link holds it
        QTest::addColumn<QString>("real");       // the file that must get the new text, "@" the data folder
        QTest::addColumn<bool>("chain");         // a link to a link to the file
        QTest::newRow("same folder") << "Real.xml"
                                     << "@/Real.xml" << false;
        QTest::newRow("another folder") << "../elsewhere/Real.xml"
                                        << "@/../elsewhere/Real.xml" << false;
        QTest::newRow("chain of links") << "Middle.xml"
                                        << "@/../elsewhere/Real.xml" << true;
        QTest::newRow("link to a file not yet there") << "../elsewhere/New.xml"
                                                      << "@/../elsewhere/New.xml" << false;
    }
    void saveThroughALinkReplacesWhatItPointsTo() {
        QFETCH(QString, linkTarget);
        QFETCH(QString, real);
        QFETCH(bool, chain);
        const QString elsewhere = env->MakeFolder("elsewhere");
        real.replace("@", DataFolder);
        // For New.xml nothing is written, so the link dangles at first and the save has to create
        // the file at its far end.
        if (!real.endsWith("New.xml"))
            WriteBytes(real, "old");
        // Race.xml will point to Middle.xml, which points to the real file, so following one link
        // is not enough.
        if (chain)
            QVERIFY(QFile::link("../elsewhere/Real.xml", DataFolder + "/Middle.xml"));
        const QString link = DataFolder + "/Race.xml";
        QVERIFY(QFile::link(linkTarget, link));

        QVERIFY(SafeSaveStrings({"new"}, link, SaveKindRaceFile));
        // Renaming the new text onto the link's own path would replace the link by a plain file
        // and leave the real file old.
        QVERIFY(QFileInfo(link).isSymLink());
        // Only the first hop is compared. In the chain row that is Middle.xml, not the file at the
        // end.
        QCOMPARE(QFile::symLinkTarget(link), QFileInfo(DataFolder + "/" + linkTarget).absoluteFilePath());
        QCOMPARE(ReadBytes(real), QByteArray("new\r\n"));
        QCOMPARE(ReadBytes(link), QByteArray("new\r\n"));
        // No temporary file or note is left beside the link or the file.
        for (const QString& folder : {DataFolder, elsewhere})
            for (const QString& name : AllFiles(folder))
                QVERIFY2(!name.contains("0001") && !name.endsWith(".saving"), qPrintable(name));
    }

    void fullDiskKeepsTheRaceAndItsBackups_data() {
        QTest::addColumn<bool>("smallDisk"); // a real small file system, else the write failure injected
        QTest::newRow("small file system") << true;
        QTest::newRow("write failure injected") << false;
    }
    void fullDiskKeepsTheRaceAndItsBackups() {
        QFETCH(bool, smallDisk);
        ScratchMount disk;
        if (smallDisk) {
            if (!disk.Mount(env->Home() + "/small", 1024))
                QSKIP("no small file system can be mounted here (needs root)");
            // Set before the race path is built, so the race, its backups and the filler all share
            // the small disk.
            DataFolder = disk.Folder();
        }
        const QString race = DataFolder + "/Race.xml";
        RaceHeader.FileNameLabel = race;
        // Six backups stay although five are to be kept: pruning starts only when more than five
        // exist before a new one is made, and before the sixth there were exactly five.
        Defaults.BackupsToKeep = 5;
        const QByteArray old(100 * 1024, 'o');
        QVERIFY(SafeSaveBytes(old, race, SaveKindRaceFile));
        for (int i = 1; i <= 6; ++i)
            QVERIFY(BackupRaceFile());
        const QString backups = DataFolder + "/Backups";
        QStringList six;
        for (int n = 1; n <= 6; ++n)
            six << QString("Race%1.xml").arg(n, 5, 10, QChar('0'));
        QCOMPARE(AllFiles(backups), six);

        if (smallDisk) {
            FillDisk(DataFolder);
        } else {
            // Imitates the system call on a full disk: it returns -1 and sets errno. The backup
            // below fails in this row too, so its copy also passes through this writer.
            SetSafeSaveWriterForTest([](int, const char*, unsigned long) -> long {
                errno = ENOSPC;
                return -1;
            });
        }
        // The save fails and the race file is what it was; nothing of the attempt is left.
        QVERIFY(!SafeSaveBytes(QByteArray(100 * 1024, 'n'), race, SaveKindRaceFile));
        // A full disk can refuse the new file itself or only its content, so either message is
        // accepted.
        QVERIFY2(SafeSaveLastError.contains("write failed") || SafeSaveLastError.contains("cannot create"),
                 qPrintable(SafeSaveLastError));
        QCOMPARE(ReadBytes(race), old);
        // Sorting puts capitals before small letters, hence Race.xml ahead of filler.
        const QStringList dataFiles = smallDisk ? QStringList{"Race.xml", "filler"} : QStringList{"Race.xml"};
        QCOMPARE(AllFiles(DataFolder), dataFiles);

        // The backup fails too: no cut-short file under a backup name, and no good backup pruned.
        QVERIFY(!BackupRaceFile());
        // Pruning before the copy has succeeded would lose good backups in exchange for none.
        QCOMPARE(AllFiles(backups), six);
        for (const QString& name : six)
            QCOMPARE(ReadBytes(backups + "/" + name), old);

        // With room again the next backup is made, and only then are the oldest pruned.
        if (smallDisk)
            QVERIFY(QFile::remove(DataFolder + "/filler"));
        SetSafeSaveWriterForTest({});
        QVERIFY(BackupRaceFile());
        // Six backups were there, which is over five, so after number 7 is made the numbers 1 and
        // 2 go and 3 to 7 remain.
        QCOMPARE(AllFiles(backups),
                 QStringList({"Race00003.xml", "Race00004.xml", "Race00005.xml", "Race00006.xml", "Race00007.xml"}));
        QCOMPARE(ReadBytes(backups + "/Race00007.xml"), old);
    }

    void backupLeftByAKillIsReplaced() {
        // A kill during an earlier backup left its temporary file; it is no backup and goes with the next one.
        const QString backups = DataFolder + "/Backups";
        QDir().mkpath(backups);
        WriteBytes(backups + "/Race-backup.tmp", "cut sh");
        RaceHeader.FileNameLabel = DataFolder + "/Race.xml";
        WriteBytes(RaceHeader.FileNameLabel, "race now");
        QVERIFY(BackupRaceFile());
        // The leftover is not counted either: the new backup gets number 1.
        QCOMPARE(AllFiles(backups), QStringList({"Race00001.xml"}));
        QCOMPARE(ReadBytes(backups + "/Race00001.xml"), QByteArray("race now"));
    }

    void reentrySameKindIsRefused_data() {
        QTest::addColumn<int>("outerKind");
        QTest::addColumn<int>("innerKind");
        QTest::addColumn<bool>("innerSaved");
        QTest::newRow("race file inside race file") << 2 << 2 << false;
        QTest::newRow("defaults inside defaults") << 1 << 1 << false;
        // Each kind has its own guard, so saving the defaults during a race save is allowed. Kind
        // 0 has no guard and may nest in itself.
        QTest::newRow("defaults kind inside race file") << 2 << 1 << true;
        QTest::newRow("unguarded kind 0") << 0 << 0 << true;
    }
    void reentrySameKindIsRefused() {
        QFETCH(int, outerKind);
        QFETCH(int, innerKind);
        QFETCH(bool, innerSaved);
        const QString inner = DataFolder + "/Inner.xml";
        // Starts as the opposite of what is expected, so the comparison below fails if the nested
        // save was never reached.
        bool innerResult = !innerSaved;
        bool once = false;
        // A save reached again from inside a running save (a timer during a nested event loop).
        SetSafeSaveWriterForTest([&](int fd, const char* data, unsigned long size) -> long {
            if (!once) {
                // The nested save uses this same writer. The flag has to be set before the call,
                // or an allowed nested save would start another one without end.
                once = true;
                innerResult = SafeSaveStrings({"inner"}, inner, innerKind);
            }
            return long(::write(fd, data, size));
        });
        // The outer save must succeed in every row, whether the nested one was refused or not.
        QVERIFY(SafeSaveStrings({"outer"}, DataFolder + "/Outer.xml", outerKind));
        QCOMPARE(innerResult, innerSaved);
        QCOMPARE(QFile::exists(inner), innerSaved);
        QVERIFY(!SaveGuardSet(outerKind));
    }

    void failureIsReportedToTheFileErrorPage() {
        QTcpServer server;
        // No port is given, so the system picks a free one, and the base address is built from it
        // further down.
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QByteArray request;
        connect(&server, &QTcpServer::newConnection, this, [&] {
            QTcpSocket* s = server.nextPendingConnection();
            connect(s, &QTcpSocket::readyRead, s, [&request, s] {
                request += s->readAll();
                // A request can arrive in pieces, so they are collected until the blank line that
                // ends the headers.
                if (request.contains("\r\n\r\n")) {
                    s->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
                    s->disconnectFromHost();
                }
            });
        });
        // The server lives in this same thread and answers only while events are processed. The
        // request is examined straight after the failed save, so the save has to process events
        // while it sends its report.
        Net().MakerBaseUrl = QString("http://127.0.0.1:%1/").arg(server.serverPort());
        RaceHeader.BVResortEdit = "Mt Snow";
        FileErrorReportingOn = true;
        QVERIFY(!SafeSaveStrings({"x"}, DataFolder + "/nofolder/Race.xml", SaveKindRaceFile));
        const QByteArray line = request.left(request.indexOf("\r\n"));
        QVERIFY2(line.startsWith("GET /fileErrorReporting.php?xyzzy="), line.constData());
        // Spaces arrive as %20 and the colon as %3A. The user is the resort name set above, and
        // the purpose comes from the kind of save.
        QVERIFY(line.contains("&software=Gondrel&version=6.05&user=Mt%20Snow&purpose=Race%20File&msg=E%3AException"));

        // Switched off, nothing is sent.
        request.clear();
        FileErrorReportingOn = false;
        QVERIFY(!SafeSaveStrings({"x"}, DataFolder + "/nofolder/Race.xml", SaveKindRaceFile));
        // Gives a request that should not exist 50 ms to arrive, with events running so that the
        // server could receive it.
        QTest::qWait(50);
        QVERIFY(request.isEmpty());
    }

    void purposeOfEachKind() {
        QCOMPARE(FileErrorPurpose(0), QString("Not specified"));
        QCOMPARE(FileErrorPurpose(1), QString("Defaults"));
        QCOMPARE(FileErrorPurpose(2), QString("Race File"));
        // A kind outside the known ones falls back to the text of kind 0.
        QVERIFY(FileErrorQuery(7).endsWith("&purpose=Not%20specified"));
    }

    // ---- Recent races ----

    void recentRaces_data() {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("first already") << QStringList{"a", "b"} << "a" << QStringList{"a", "b"};
        QTest::newRow("new on top") << QStringList{"a", "b"} << "c" << QStringList{"c", "a", "b"};
        QTest::newRow("moved up") << QStringList{"a", "b", "c", "d"} << "c" << QStringList{"c", "a", "b", "d"};
        // The list holds six names, so adding g on top pushes f out.
        QTest::newRow("oldest drops") << QStringList{"a", "b", "c", "d", "e", "f"} << "g"
                                      << QStringList{"g", "a", "b", "c", "d", "e"};
        // Names differing only in case are different files here, so A is added and a stays.
        QTest::newRow("exact compare") << QStringList{"a"} << "A" << QStringList{"A", "a"};
    }
    void recentRaces() {
        QFETCH(QStringList, before);
        QFETCH(QString, name);
        QFETCH(QStringList, after);
        RecentRaceListType list;
        // The list counts from 1, while the QStringList counts from 0.
        for (int i = 0; i < before.size(); ++i)
            list[i + 1] = before[i];
        AddRecentRace(list, name);
        QStringList got;
        // Unused slots are empty strings and are left out, so short lists can be compared too.
        for (int i = 1; i <= 6; ++i)
            if (!list[i].isEmpty())
                got << list[i];
        QCOMPARE(got, after);
    }

    void recentRaceMenuListsEntriesTwoToSix() {
        RecentRaceListType list;
        for (int i = 1; i <= 6; ++i)
            list[i] = QString("/r/%1.xml").arg(i);
        // An empty slot gives no menu entry, and those behind it do not move up: the caption
        // number is the slot less one, so slot 5 still shows &4 and &3 is missing.
        list[4].clear();
        QStringList shown;
        {
            // The inner block ends this object and with it the connection, so later signals cannot
            // reach the local list.
            QObject fileMenu;
            connect(&Events(), &RaceEvents::RecentRacesChanged, &fileMenu,
                    [&](const QStringList& captions) { shown = captions; });
            Defaults.RecentRace = list;
            BuildRecentRaceMenu();
        }
        QCOMPARE(shown, QStringList({"&1  /r/2.xml", "&2  /r/3.xml", "&4  /r/5.xml", "&5  /r/6.xml"}));
        QCOMPARE(FileMenuOriginalSize, 15);
    }

    // ---- Backups ----

    void backupNumberingAndPruning_data() {
        QTest::addColumn<int>("existing");
        QTest::addColumn<int>("keep");
        QTest::addColumn<int>("firstLeft");
        QTest::addColumn<int>("newNumber");
        QTest::newRow("first backup") << 0 << 10 << 1 << 1;
        // Twelve exist, which is over ten. Number 13 is made and 1 to 3 are removed, which leaves
        // 4 to 13, ten files with the new one included.
        QTest::newRow("prune to ten") << 12 << 10 << 4 << 13;
        // Ten is not over ten, so nothing is pruned and eleven files remain until the next backup.
        QTest::newRow("at the limit, pruned from the next one on") << 10 << 10 << 1 << 11;
        // A count of 999 means keep everything.
        QTest::newRow("unlimited") << 12 << 999 << 1 << 13;
        QTest::newRow("no count keeps ten") << 12 << 0 << 4 << 13;
    }
    void backupNumberingAndPruning() {
        QFETCH(int, existing);
        QFETCH(int, keep);
        QFETCH(int, firstLeft);
        QFETCH(int, newNumber);
        const QString backups = DataFolder + "/Backups";
        QDir().mkpath(backups);
        for (int n = 1; n <= existing; ++n)
            WriteBytes(backups + QString("/Slalom%1.xml").arg(n, 5, 10, QChar('0')), "old");
        // A race whose name starts the same is never counted or pruned.
        WriteBytes(backups + "/Slalom200001.xml", "other race");
        // Ends in .txt, so it is neither counted nor removed, although it starts like backup 7. In
        // the first row the new backup still gets number 1.
        WriteBytes(backups + "/Slalom00007.xml.txt", "not a backup");
        RaceHeader.FileNameLabel = DataFolder + "/Slalom.xml";
        WriteBytes(RaceHeader.FileNameLabel, "race now");
        Defaults.BackupsToKeep = keep;
        QVERIFY(BackupRaceFile());

        QStringList expected;
        for (int n = firstLeft; n <= newNumber; ++n)
            expected << QString("Slalom%1.xml").arg(n, 5, 10, QChar('0'));
        expected << "Slalom00007.xml.txt"
                 << "Slalom200001.xml";
        // Sorted as text like the folder listing, which places the .txt file right behind
        // 00007.xml where that one is expected.
        expected.sort();
        QCOMPARE(Files(backups), expected);
        QCOMPARE(ReadBytes(backups + QString("/Slalom%1.xml").arg(newNumber, 5, 10, QChar('0'))),
                 QByteArray("race now"));
    }

    void sameNameInAnotherFolderKeepsItsOwnBackups() {
        Defaults.BackupsToKeep = 5;
        const QString other = env->MakeFolder("elsewhere");
        const QString here = DataFolder + "/Slalom.xml";
        const QString there = other + "/Slalom.xml";
        WriteBytes(here, "here");
        WriteBytes(there, "there");
        // Seven backups with five to keep: the sixth is added without pruning, the seventh finds
        // six and cuts them back to 3 to 7.
        for (int i = 0; i < 7; ++i) {
            RaceHeader.FileNameLabel = here;
            QVERIFY(BackupRaceFile());
        }
        RaceHeader.FileNameLabel = there;
        QVERIFY(BackupRaceFile());
        QVERIFY(BackupFolderFor(there) != BackupFolderFor(here));
        QVERIFY(BackupFolderFor(there).startsWith(DataFolder + "/Backups/elsewhere-"));
        QCOMPARE(Files(BackupFolderFor(here)).size(), 5);
        // Numbering starts at 1 for the other folder. With shared backups it would have continued
        // at 8 and pruned the first race's files.
        QCOMPARE(Files(BackupFolderFor(there)), QStringList({"Slalom00001.xml"}));
        QCOMPARE(ReadBytes(BackupFolderFor(there) + "/Slalom00001.xml"), QByteArray("there"));
    }

    void backupStepSavesFirstAndOnlyAfterAChange() {
        RaceHeader.FileNameLabel = DataFolder + "/Race.xml";
        // If the file were copied before the race was saved, the backup would hold this text.
        WriteBytes(RaceHeader.FileNameLabel, "stale");
        int saves = 0;
        bool saveWorks = true;
        // Stands in for the real save. It counts failed calls too, and the count goes into the
        // file so a backup shows which save it came from.
        SetRaceFileSaverForTest([&](const QString& folder) {
            ++saves;
            if (!saveWorks)
                return false;
            WriteBytes(folder + "/Race.xml", QByteArray("saved ") + QByteArray::number(saves));
            return true;
        });
        const QString first = DataFolder + "/Backups/Race00001.xml";

        // No change since the last backup: nothing is saved or copied, but the clock moves on.
        BackupTime = QDateTime();
        BackupWhenChanged();
        QCOMPARE(saves, 0);
        QVERIFY(BackupTime.isValid());
        QVERIFY(!QFile::exists(first));

        // A change: the race is saved, then the saved file copied.
        LastChangeStamp = 42;
        BackupWhenChanged();
        QCOMPARE(saves, 1);
        QCOMPARE(ReadBytes(first), QByteArray("saved 1"));
        // The stamp of the saved change is remembered, which is what makes the next call do
        // nothing.
        QCOMPARE(LastBackupStamp, qint64(42));

        // Saved again without a change in between: no second backup.
        BackupWhenChanged();
        QCOMPARE(saves, 1);
        QCOMPARE(Files(DataFolder + "/Backups").size(), 1);

        // A failed save makes no backup, and the next step tries again.
        LastChangeStamp = 43;
        saveWorks = false;
        BackupWhenChanged();
        QCOMPARE(Files(DataFolder + "/Backups").size(), 1);
        // The old stamp must stay after a failure. Were it moved to 43, the change would count as
        // backed up and never be tried again.
        QCOMPARE(LastBackupStamp, qint64(42));
        saveWorks = true;
        BackupWhenChanged();
        // The text says 3 because the failed attempt was the second call, yet the backup number is
        // 2 since that attempt made no file.
        QCOMPARE(ReadBytes(DataFolder + "/Backups/Race00002.xml"), QByteArray("saved 3"));

        // No race file open: nothing at all.
        RaceHeader.FileNameLabel.clear();
        LastChangeStamp = 44;
        BackupWhenChanged();
        // A change is waiting here, as 44 differs from the last backup's 43, so only the empty
        // file name holds the step back.
        QCOMPARE(saves, 3);
    }

private:
    // Replaced for every row and empty in between, so registry values and files from one row
    // cannot reach the next.
    std::unique_ptr<TestEnv> env;
};

// Builds a main with an event loop but no GUI, which the signal and network tests can run on. The
// moc file is included after it because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestSetDataPath)
#include "tst_setdatapath.moc"
