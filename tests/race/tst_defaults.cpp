// "Defaults.xml": the first start, a round trip of every element, and the reading rules.

#include "platform/CodePage.h"
#include "race/Defaults.h"
#include "race/ImportExportTypes.h"
#include "race/RaceHeader.h"
#include "race/SetDataPath.h"
#include "race/XMLFiles.h"
#include "support/DialogScript.h"
#include "support/Files.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Every stored value set to something other than its start value.
void FillEverything() {
    DefaultsType& d = Defaults;
    // These arrays count from 1, so the loops here run from 1 up to and including the last entry.
    for (int i = 1; i <= 6; ++i)
        d.RecentRace[i] = QString("/races/R%1.xml").arg(i);
    TimingDataType& t = d.TimingData;
    t.Port = 3;
    t.Index = -7;
    // The values run from 20 + 1 - 30 = -9 to 40 + 16 - 30 = 26. No two are equal and some are
    // negative, so a swapped set or channel, or a lost sign, shows up in the round trip.
    for (int s = 1; s <= 2; ++s)
        for (int c = 1; c <= 16; ++c)
            t.Map[s][c] = qint8(s * 20 + c - 30);
    // The six arrays get 1..3, 4..6 and so on up to 16..18. As no value repeats, two elements
    // mixed up when writing or reading cannot cancel out.
    for (int n = 1; n <= 3; ++n) {
        t.STStart[n] = n;
        t.STEnd[n] = n + 3;
        t.DSTLSt[n] = n + 6;
        t.DSTRSt[n] = n + 9;
        t.DSTLFini[n] = n + 12;
        t.DSTRFini[n] = n + 15;
    }
    t.SBPort = 4;
    t.SBIndex = 17;
    t.SBWC = true;
    // Inputs stop at 4 because inputs 5 to 8 are not written; a value set there would be lost and
    // the final comparison would fail. Delay[2][3], for example, becomes 2003.
    for (int s = 1; s <= 2; ++s)
        for (int i = 1; i <= 4; ++i)
            t.Delay[s][i] = 1000 * s + i;
    t.SBBaud = 9600;
    t.SBOnly2nd = true;
    t.SBDT = 7;
    t.TAG980output = 2;
    t.TAG980intensity = 9;
    t.SBAlgeFormat = 1;
    t.CustomSBPort = 5;
    t.CustomSBBaud = 19200;
    t.CustomSBBits = 7;
    t.CustomSBStopBits = 2;
    t.CustomSBParity = "Even";
    // Markup characters inside the value check that it is stored as text and not taken for
    // elements.
    t.CustomSBTime = "#2$1B <bib> <time>";
    t.CustomSBClear = "$0C";
    t.CustomSBDisplayTime = 12;
    t.CustomSBWorldCupFormat = true;
    t.CustomSBLStart = "start";
    t.CustomSBLData = "data";
    t.CustomSBLAlt = "alt";
    t.CustomSBLEnd = "end";
    t.CustomSBLNum = 8;
    t.CustomSBLFreeze = 4;
    t.CustomSBUDPIP = "127.0.0.1";
    t.CustomSBUDPPort = "21000";
    t.CustomSBUDPChecked = true;
    t.SerialLAN = 1;
    t.LANTimerIndex = 2;
    t.USBTimerIndex = 1;
    t.LANTimerIP = "192.168.1.50";
    t.LANTimerPort = 21968;
    t.RaceTime2CaptureStarts = true;
    d.DakPortNum = 6;
    d.DakPort2Num = 7;
    d.SerialPortForLog = 8;
    d.SecondsPerSave = 30;
    // Zero is a real setting here and must come back as 0, not as the start value 5.
    d.MinutesPerBackup = 0;
    d.BackupsToKeep = 999;
    d.USCSAName = "Pat Lee";
    d.USCSAEmail = "pat@example.org";
    d.USCSAPhone = "555 0100";
    for (int n = 1; n <= 30; ++n)
        d.RTNM[n] = QString("Screen %1").arg(n);
    for (int n = 1; n <= 3; ++n) {
        d.GraphicName[n] = QString("logo%1.png").arg(n);
        // The pattern is true, false, true, so a mix-up with the middle entry is noticed.
        d.GraphicChecked[n] = n != 2;
        // The accented letter takes the value outside ASCII, which makes the file's encoding
        // matter.
        d.DSTODText[n] = QString("Line %1 é").arg(n);
    }
    d.EmailTo = "to@example.org";
    d.EmailFromName = "From Name";
    d.EmailFromEmail = "from@example.org";

    DefaultsControls.CaptureCheckBox = true;
    DefaultsControls.GraphicEdit = "/pics/single.png";
    DefaultsControls.DualGraphicEdit = "/pics/dual.png";
    // False is the value that differs from the start state, in which timer printing is on.
    DefaultsControls.TimerPrinterCheckBox = false;
    DefaultsControls.MicrotabSBNumericOnlyCheckBox = true;
    DefaultsControls.MicrotabSBScrollSpeedCombo = "15";
    DefaultsControls.MicrotabSBBoardsWide = "3";

    ImportOptions = ImportType{1, 2, 2, {"Bib", "Last Name", "Result 1"}};
    ExportOptions = ExportType{1, 1, true, true, {"Bib", "First Name"}};

    // No file needs to exist under this name, because the test's opener takes the place of the
    // real one.
    RaceHeader.FileNameLabel = "/races/R1.xml";
    RaceHeader.AutoAssignBibButton = true;
    RaceHeader.AutoPrintCheckBox = true;
    // The umlaut checks that the password keeps characters outside ASCII on its way through the
    // stored form.
    RaceHeader.BVPasswordEdit = "s3cret pässword";
}
} // namespace

// LoadDefaults and SaveDefaults work on globals, so init puts those used here back to their start
// values and gives each test a new data folder. Opening a race is replaced by a recorder that adds
// each name to the opened list, which lets the tests check which race would be opened, and how
// often, without a race file.
class TestDefaults : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // Each test gets its own environment, so a Defaults.xml written by one test is not found
        // by the next.
        env.reset(new TestEnv);
        DataFolder = env->MakeFolder("data");
        DefaultFolder = DataFolder;
        ResetSaveGuards();
        FileErrorReportingOn = false;
        Defaults = DefaultsType();
        DefaultsControls = DefaultsControlsType();
        ImportOptions = ImportType();
        ExportOptions = ExportType();
        // Just the four header fields that these tests use are put back; the rest of RaceHeader is
        // left as it is.
        RaceHeader.FileNameLabel.clear();
        RaceHeader.AutoAssignBibButton = false;
        RaceHeader.AutoPrintCheckBox = false;
        RaceHeader.BVPasswordEdit.clear();
        opened.clear();
        SetRaceFileOpenerForTest([this](const QString& name) {
            opened << name;
            return true;
        });
    }
    void cleanup() {
        // The opener is removed before the environment goes, so that no later load reaches this
        // test's recorder.
        SetRaceFileOpenerForTest({});
        env.reset();
    }

    void firstStartWritesTheInitialFile() {
        // The new folder holds no Defaults.xml, so this call both sets the start values and writes
        // the file.
        LoadDefaults();
        const QString file = DataFolder + "/Defaults.xml";
        QByteArray golden = ReadBytes(GONDREL_FIXTURES "/Defaults-first-start.xml");
        // The data folder differs from run to run, so the golden file holds a placeholder that is
        // filled in before comparing.
        golden.replace("@DATA@", DataFolder.toLocal8Bit());
        const QList<QByteArray> want = golden.split('\n');
        const QList<QByteArray> got = ReadBytes(file).split('\n');
        // Lines are compared up to the shorter length first, so a failure reports the first line
        // that differs. The line count is checked after that, which catches missing or extra lines
        // at the end.
        for (int i = 0; i < qMin(want.size(), got.size()); ++i)
            QCOMPARE(got[i], want[i]);
        QCOMPARE(got.size(), want.size());

        QCOMPARE(Defaults.SecondsPerSave, 60);
        QCOMPARE(Defaults.MinutesPerBackup, 5);
        QCOMPARE(Defaults.BackupsToKeep, 10);
        QCOMPARE(opened, QStringList({DataFolder + "/Gondrel Test.xml"}));
        // It may hold the live-results password: only its owner can read it.
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(file).constData(), &st), 0);
        // The mask drops the file type bits. 0600 means that the owner may read and write and
        // nobody else may do either.
        QCOMPARE(int(st.st_mode & 0777), 0600);
    }

    void everyElementSurvivesARoundTrip() {
        FillEverything();
        // The copies are taken before saving, so they also reveal a save that alters the values in
        // memory.
        const DefaultsType defaults = Defaults;
        const DefaultsControlsType controls = DefaultsControls;
        const ImportType import = ImportOptions;
        ExportType exported = ExportOptions;
        QVERIFY(SaveDefaults());

        const QByteArray bytes = ReadBytes(DataFolder + "/Defaults.xml");
        // The password must not appear in plain text, while its element must be there; together
        // the two checks show that it was stored in another form and not simply left out.
        QVERIFY(!bytes.contains("s3cret"));
        QVERIFY(bytes.contains("<BVPassword>"));
        // The letter é has to be the single byte E9. In UTF-8 it would be the two bytes C3 A9 and
        // this search would fail.
        QVERIFY(bytes.contains("<DSTOD1Text>Line 1 \xE9</DSTOD1Text>")); // Windows-1252
        // Inputs 5..8 of the lockouts are never written.
        QVERIFY(!bytes.contains("<D15>"));

        // Everything is wiped before loading, so a value that was not written, or not read, shows
        // up as a start value below.
        Defaults = DefaultsType();
        DefaultsControls = DefaultsControlsType();
        ImportOptions = ImportType();
        ExportOptions = ExportType();
        RaceHeader.FileNameLabel.clear();
        RaceHeader.AutoAssignBibButton = false;
        RaceHeader.AutoPrintCheckBox = false;
        RaceHeader.BVPasswordEdit.clear();
        LoadDefaults();

        // The narrower comparisons come first, so that a failure points to the recent races or the
        // timing data before the whole record is compared.
        QCOMPARE(Defaults.RecentRace, defaults.RecentRace); // the same order 1..6
        QVERIFY(Defaults.TimingData == defaults.TimingData);
        QVERIFY(Defaults == defaults);
        QVERIFY(DefaultsControls == controls);
        QVERIFY(ImportOptions == import);
        exported.TimesFormat = 0; // not stored
        QVERIFY(ExportOptions == exported);
        QCOMPARE(RaceHeader.FileNameLabel, QString("/races/R1.xml"));
        QVERIFY(RaceHeader.AutoAssignBibButton);
        QVERIFY(RaceHeader.AutoPrintCheckBox);
        QCOMPARE(RaceHeader.BVPasswordEdit, QString("s3cret pässword"));
        // One entry means that the load opened the race named in the file once and that saving
        // opened nothing.
        QCOMPARE(opened, QStringList({"/races/R1.xml"}));
    }

    void readingRules_data() {
        // Each row gives the lines to put inside the root element, one or more field names
        // separated by commas, and the expected values joined the same way. An @ in the expected
        // text stands for the data folder.
        QTest::addColumn<QStringList>("elements");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("expected");
        const QString none;
        // Zero is refused and the start value 60 stays; the next row shows that the backup
        // interval does accept zero.
        QTest::newRow("zero seconds per save not taken")
            << QStringList{"<SecondsPerSave>0</SecondsPerSave>"} << "SecondsPerSave"
            << "60";
        QTest::newRow("zero minutes per backup taken")
            << QStringList{"<MinutesPerBackup>0</MinutesPerBackup>"} << "MinutesPerBackup"
            << "0";
        QTest::newRow("missing RTNM1 reads as Race 1") << QStringList{"<RTNM2>Two</RTNM2>"} << "RTNM1"
                                                       << "Race 1";
        QTest::newRow("RTNM30 taken") << QStringList{"<RTNM30>Last</RTNM30>"} << "RTNM30"
                                      << "Last";
        QTest::newRow("RTNM31 passed over") << QStringList{"<RTNM31>x</RTNM31>"} << "RTNM1"
                                            << "Race 1";
        QTest::newRow("bare current race in the data folder")
            << QStringList{"<CurrentRace>Slalom.xml</CurrentRace>"} << "CurrentRace"
            << "@/Slalom.xml";
        QTest::newRow("bare recent race in the data folder")
            << QStringList{"<RecentRace>GS.xml</RecentRace>"} << "RecentRace1"
            << "@/GS.xml";
        // The last element in the file ends up as RecentRace[1]. Saving has to write the list from
        // its oldest end for the order to survive, as the round trip checks.
        QTest::newRow("recent races come back in order")
            << QStringList{"<RecentRace>/r/3</RecentRace>", "<RecentRace>/r/2</RecentRace>",
                           "<RecentRace>/r/1</RecentRace>"}
            << "RecentRaces"
            << "/r/1,/r/2,/r/3";
        // Input 5 is not written by SaveDefaults but is still taken when a file contains it. In
        // D15 the first digit is the set and the second the input.
        QTest::newRow("lockout of input 5 read")
            << QStringList{"<TimingData>", "<Delay>", "<D15>700</D15>", "</Delay>", "</TimingData>"} << "Delay15"
            << "700";
        // There are two sets, so D31 has no place to go. It must be passed over without stopping
        // D11 after it from being read.
        QTest::newRow("lockout of set 3 left out")
            << QStringList{"<TimingData>", "<Delay>", "<D31>700</D31>", "<D11>800</D11>", "</Delay>", "</TimingData>"}
            << "Delay11"
            << "800";
        // M116 means set 1, channel 16, so the channel may have two digits. M117 would be channel
        // 17, one past the last, and must not disturb channel 16.
        QTest::newRow("mapping channel 16") << QStringList{"<TimingData>",   "<Mapping>",  "<M116>5</M116>",
                                                           "<M117>9</M117>", "</Mapping>", "</TimingData>"}
                                            << "Map116"
                                            << "5";
        // The presence of the element switches this on; its text N is not looked at.
        QTest::newRow("capture starts by presence")
            << QStringList{"<TimingData>", "<RaceTime2CaptureStarts>N</RaceTime2CaptureStarts>", "</TimingData>"}
            << "RaceTime2CaptureStarts"
            << "1";
        // This also works by presence, but with the sense turned round: the element being there
        // makes the check box false.
        QTest::newRow("timer printing off by presence")
            << QStringList{"<TimingData>", "<TimerPrintingOff>N</TimerPrintingOff>", "</TimingData>"}
            << "TimerPrinterCheckBox"
            << "0";
        QTest::newRow("timer printing on without the line") << QStringList{} << "TimerPrinterCheckBox"
                                                            << "1";
        // Two kinds of yes exist in the file. This element wants T, while AutoPrintLog below wants
        // Y, and the other letter reads as false in both cases.
        QTest::newRow("world cup needs T") << QStringList{"<TimingData>", "<SBWC>Y</SBWC>", "</TimingData>"} << "SBWC"
                                           << "0";
        QTest::newRow("world cup T") << QStringList{"<TimingData>", "<SBWC>T</SBWC>", "</TimingData>"} << "SBWC"
                                     << "1";
        QTest::newRow("Y/N element needs Y") << QStringList{"<AutoPrintLog>T</AutoPrintLog>"} << "AutoPrintLog"
                                             << "0";
        // The port 300 is dropped and stays at 0, but reading goes on and SBPort still gets its 4.
        QTest::newRow("port out of range keeps the rest")
            << QStringList{"<TimingData>", "<Port>300</Port>", "<SBPort>4</SBPort>", "</TimingData>"} << "Port,SBPort"
            << "0,4";
        // 99999999999 is larger than 2147483647, the highest 32-bit signed value. The number is
        // dropped and the element after it is still read.
        QTest::newRow("number beyond 32 bits")
            << QStringList{"<DakPortNum>99999999999</DakPortNum>", "<DakPort2Num>2</DakPort2Num>"}
            << "DakPortNum,DakPort2Num"
            << "0,2";
        // Block is opened and not closed. The known element after it must still be taken, so an
        // unknown opening tag may not swallow what follows.
        QTest::newRow("unknown elements passed over")
            << QStringList{"<Mystery>1</Mystery>", "<Block>", "<BackupsToKeep>20</BackupsToKeep>"} << "BackupsToKeep"
            << "20";
        QTest::newRow("import columns trimmed, list emptied first")
            << QStringList{"<ImportOptions>", "<ColumnUse>  Bib </ColumnUse>", "</ImportOptions>"} << "ColumnUse"
            << "Bib";
    }
    void readingRules() {
        QFETCH(QStringList, elements);
        QFETCH(QString, field);
        QFETCH(QString, expected);
        // The old entry must be gone after a load whose file has an ImportOptions block; if the
        // list were added to, the last row would give stale|Bib.
        ImportOptions.ColumnUse = {"stale"};
        // The SecondsPerSave of 5 stands before the root and must be ignored. The first row
        // depends on this: it expects 60, so neither this 5 nor its own 0 may be taken.
        QStringList lines{"<?xml version='1.0' ?>", "<SecondsPerSave>5</SecondsPerSave>", "<GondrelDefaults>"};
        for (const QString& e : elements)
            lines << "  " + e;
        lines << "</GondrelDefaults>";
        QVERIFY(WriteBytes(DataFolder + "/Defaults.xml", Cp1252Lines(lines)));
        LoadDefaults();

        QStringList got;
        // Values are collected in the order of the names, so Port,SBPort gives 0,4 when joined.
        for (const QString& name : field.split(',')) {
            // A new field name in the table needs a branch below; without one the test fails with
            // the name in its message.
            const TimingDataType& t = Defaults.TimingData;
            if (name == "SecondsPerSave")
                got << QString::number(Defaults.SecondsPerSave);
            else if (name == "MinutesPerBackup")
                got << QString::number(Defaults.MinutesPerBackup);
            else if (name == "BackupsToKeep")
                got << QString::number(Defaults.BackupsToKeep);
            else if (name == "RTNM1")
                got << Defaults.RTNM[1];
            else if (name == "RTNM30")
                got << Defaults.RTNM[30];
            else if (name == "CurrentRace")
                got << RaceHeader.FileNameLabel;
            else if (name == "RecentRace1")
                got << Defaults.RecentRace[1];
            else if (name == "RecentRaces")
                got << Defaults.RecentRace[1] + "," + Defaults.RecentRace[2] + "," + Defaults.RecentRace[3];
            else if (name == "Delay15")
                got << QString::number(t.Delay[1][5]);
            else if (name == "Delay11")
                got << QString::number(t.Delay[1][1]);
            else if (name == "Map116")
                got << QString::number(t.Map[1][16]);
            else if (name == "RaceTime2CaptureStarts")
                got << QString::number(t.RaceTime2CaptureStarts);
            else if (name == "TimerPrinterCheckBox")
                got << QString::number(DefaultsControls.TimerPrinterCheckBox);
            else if (name == "SBWC")
                got << QString::number(t.SBWC);
            else if (name == "AutoPrintLog")
                got << QString::number(RaceHeader.AutoPrintCheckBox);
            else if (name == "Port")
                got << QString::number(t.Port);
            else if (name == "SBPort")
                got << QString::number(t.SBPort);
            else if (name == "DakPortNum")
                got << QString::number(Defaults.DakPortNum);
            else if (name == "DakPort2Num")
                got << QString::number(Defaults.DakPort2Num);
            else if (name == "ColumnUse")
                got << ImportOptions.ColumnUse.join('|');
            else
                QFAIL(qPrintable("no such field " + name));
        }
        QCOMPARE(got.join(','), expected.replace("@", DataFolder));
        QCOMPARE(opened.size(), 1); // the race in use is still opened
    }

    void unreadableFileIsKeptAsBad() {
        // A folder in the file's place cannot be read as a file.
        const QString file = DataFolder + "/Defaults.xml";
        // The folder gets something inside it, so the test can tell later that it was moved aside
        // whole and not replaced by an empty one.
        QVERIFY(QDir().mkpath(file + "/inside"));
        DialogScript script;
        script.Answer(mrOk, "Unable to Read Defaults File\r\rPlease restart the software\rA new defaults file will be "
                            "created.");
        LoadDefaults();
        QCOMPARE(script.Unexpected(), 0);
        // The unreadable item now has .bad added to its name and still has its content, while a
        // regular file has taken its old place.
        QVERIFY(QDir(file + ".bad/inside").exists());
        QVERIFY(QFileInfo(file).isFile());
        QCOMPARE(Defaults.SecondsPerSave, 60);
        // After the recovery the load goes on as on a first start and opens the initial race.
        QCOMPARE(opened, QStringList({DataFolder + "/Gondrel Test.xml"}));
    }

    void lockedFileOpensNoRace() {
        FillEverything();
        // The file now holds 30 for SecondsPerSave and names a race, so the checks below can tell
        // a file that was read from one that was not.
        QVERIFY(SaveDefaults());
        const QString file = DataFolder + "/Defaults.xml";
        const int fd = ::open(QFile::encodeName(file).constData(), O_RDWR);
        QVERIFY(fd >= 0);
        // A flock lock belongs to the open file, not to the process. The lock held through this
        // descriptor therefore also stands in the way when LoadDefaults opens the file again
        // within the same program.
        QCOMPARE(::flock(fd, LOCK_EX), 0);
        // FillEverything put a race name here; without clearing it the check for an empty name
        // would prove nothing.
        RaceHeader.FileNameLabel.clear();
        DialogScript script;
        script.Answer(mrOk, "Defaults File is locked by another application!");
        LoadDefaults();
        ::close(fd);
        QCOMPARE(script.Unexpected(), 0);
        QVERIFY(opened.isEmpty());
        QVERIFY(RaceHeader.FileNameLabel.isEmpty());
        QCOMPARE(Defaults.SecondsPerSave, 60); // initial values
        // The flag must not stay set when the load gives up early.
        QVERIFY(!XmlFromMemory);
    }

    void failedSaveIsShown() {
        // An ordinary file is created to stand where a folder is expected. Nothing can be created
        // beneath it, so the save fails without any need to change permissions.
        QFile plain(DataFolder + "/plain");
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        DefaultFolder = DataFolder + "/plain";
        // The values themselves are valid start values, so the folder is the one reason for the
        // failure.
        InitDefaults(Defaults);
        DialogScript script;
        script.Answer(mrOk, "Unable to Save Defaults File");
        QVERIFY(!SaveDefaults());
        QCOMPARE(script.Unexpected(), 0);
    }

private:
    std::unique_ptr<TestEnv> env;
    // Names passed to the race opener, in the order of the calls; emptied by init.
    QStringList opened;
};

QTEST_GUILESS_MAIN(TestDefaults)
#include "tst_defaults.moc"
