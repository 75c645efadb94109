// The race file: writing, reading back, files written by hand, older forms and files that must be refused.

#include "race/XMLFiles.h"

#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "race/Defaults.h"
#include "race/GeneralLib.h"
#include "race/HeaderHandlers.h"
#include "race/PointsData.h"
#include "race/RaceEvents.h"
#include "race/RaceHeader.h"
#include "race/RandomIds.h"
#include "race/SetDataPath.h"
#include "race/TimingLogData.h"
#include "support/DialogScript.h"
#include "support/Files.h"
#include "support/ScratchMount.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QtTest>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TimeType Run(qint32 course, qint32 status, qint32 start, qint32 finish) {
    TimeType t;
    t.Course = course;
    t.Status = status;
    t.Start = start;
    t.Finish = finish;
    return t;
}

// A race with every stored field set somewhere: header, points, intermediates, competitors with runs,
// a hidden competitor, a forerunner (never stored), the timing log and the notes.
void BuildSampleRace() {
    ClearRace(Race);
    RaceHeaderType& h = RaceHeader;
    h.FileNameLabel = DataFolder + "/Sample.xml";
    h.RaceDatePicker = QDate(2025, 1, 1);
    h.RaceTypeRadio = 0;
    h.CanoeSlalomCheckBox = false;
    h.RollingDragRaceCheckBox = true;
    h.Course1Edit = "Red";
    h.Course2Edit = "Blue";
    h.SingleCourseOptionsRadio = 3;
    h.DualCourseOptionsRadio = 2;
    h.XCCourseOptionsRadio = 1;
    h.RankByClassRadio = 1;
    h.HeaderLine1 = "Winter <Cup> & Race";
    h.HeaderLine2 = "  Line two  ";
    h.HeaderLine3 = "";
    h.GenderUsed = true;
    h.AddressUsed = false;
    h.Custom1Used = true;
    h.Custom6Used = true;
    h.Custom1Edit = "Seed";
    h.Custom6Edit = "Ski brand";
    h.IntermediatesComboBox = 2;
    h.NameFormatRadio = 1;
    h.RanksByRunRadio = 1;
    h.TeamScoringCheckBox = true;
    h.TeamScoringMethodCombo = TeamScoringMethodItems().at(3);
    h.TeamScoreTotalAverageCombo = "Average Time";
    h.TeamScoreNumCompsCombo = "3";
    h.TeamScoreIncludeCheckBox = true;
    h.TeamScoreAtLeastCompsCombo = "2";
    h.TeamScoreClassOptionCombo = "begins with";
    h.TeamScoreMatchEdit = "J";
    h.TeamScoreInclude2CheckBox = false;
    h.TeamScoreAtLeastComps2Combo = "1";
    h.TeamScoreClassOption2Combo = "begins with";
    h.TeamScoreMatch2Edit = "";
    h.BVSendDataCheckbox = true;
    h.BVSuspendSending = true;
    h.RTCountryCombo = "USA";
    h.RTStateCombo = "Vermont";
    h.BVResortEdit = "Peak Mountain";
    SetStartTimeSeconds(9 * 3600 + 30 * 60);
    h.BVLeftLogoCombo = "left.png";
    h.BVRightLogoCombo = "";
    h.BVTeamColumnCombo = "Team";
    h.BVClassColumnCombo = "Class";

    Race.USCSARaceCode = "R123";
    Race.RTSendRace = true;
    Race.RTRaceID = 4321;
    Race.RTRaceIDtwo = "AbCdEfGhIjKlMnO";
    Race.BVRaceSent = "Y";

    SetAllPointsZero();
    SetPointsText(1, "100");
    SetPointsText(2, " 80 ");
    SetPointsText(200, "1");

    IntermediatesDataType& in = Race.Intermediates;
    in.NumIntermediates = 2;
    in.IntermediateMinTime[1] = 20;
    in.IntermediateMinTime[2] = 40;
    in.NumST = 3;
    in.STDistanceUnits = 1;
    in.STSpeedUnits = 1;
    in.STLength[1] = 5000;
    in.STDescription[1] = "steep pitch";
    in.STMinTime[2] = 5;
    in.STMinSpeed[3] = 10;
    in.STMaxSpeed[3] = 150;

    CompType& a = Race.Comp[1];
    a.Bib = "1";
    a.LastName = "O<Brien> Jr.";
    a.FirstName = "Ann?";
    a.Initial = u'Q';
    a.AddressData = {"1 Main St", "Stowe", "VT", "05672", "USA", "ann@example.org"};
    a.Age = 23;
    a.Class = "J1";
    a.Team = "Peak";
    a.Gender = "F";
    a.Distance = "10K";
    a.Member = "M-9";
    a.Birthdate = "1/2/2002";
    a.Custom[1] = "7";
    a.Custom[6] = "Caf\u00e9";
    a.NumIntermediates = 2;
    a.BVSent = "Y";
    a.BVRSent = "";
    a.BVID = "AbCde";
    a.BVLoginName = "ann";
    a.BVLoginID = 77;
    TimeType r1 = Run(0, StatusFinished, 36000000, 36065430);
    r1.SystemStart = 36000001;
    r1.Int[1] = 36020000;
    r1.Int[10] = 36060000;
    r1.StartOfSpeed[1] = 36030000;
    r1.EndOfSpeed[1] = 36030500;
    r1.MicroStartOfSpeed[1] = 36030000123LL;
    r1.MicroEndOfSpeed[1] = 36030500456LL;
    r1.StartOfSpeed[3] = 36040000;
    r1.MicroStartOfSpeed[3] = 36040000000LL;
    r1.Penalty = 2000;
    TimeType empty; // speed trap, system start and penalty only: not stored
    empty.SystemStart = 37000000;
    empty.StartOfSpeed[2] = 37000100;
    empty.Penalty = 50000;
    TimeType r3 = Run(1, StatusDNF, 38000000, 0);
    a.Times = {r1, empty, r3};

    CompType& b = Race.Comp[2];
    b.Bib = "22";
    b.BVID = "XyZab";
    Race.NumComps = 2;

    Race.Comp[MaxCompSlots].Bib = "F1"; // a forerunner: never stored
    Race.Comp[MaxCompSlots].LastName = "Forerunner";

    CompType& c = Race.HiddenComp[1];
    c.Bib = "3";
    c.LastName = "Hidden";
    TimeType r4;
    r4.AssignedStart = 39000000;
    c.Times = {r4};
    Race.NumHiddenComps = 1;

    ClearLog();
    AddToLog("  10:00:00.00  Start  1  ", false);
    AddToLog("", false);
    AddToLog("Finish 1\r\nsplit", false);

    Race.Notes.CurrentPage = 2;
    Race.Notes.Page[1] = "First paragraph\r\nSecond | paragraph & more\r\n";
    Race.Notes.Page[3] = "Line\nwith a bare line feed";
}

// The record as it reads back: runs that are empty are not stored, the change marks are fresh.
CompType AsStored(CompType comp, const CompType& loaded) {
    comp.ChangeSeq = loaded.ChangeSeq;
    comp.ChangeStamp = loaded.ChangeStamp;
    TimeArrayType runs;
    for (const TimeType& t : comp.Times)
        if (!TimeEntryIsEmpty(t))
            runs.append(t);
    comp.Times = runs;
    return comp;
}

} // namespace

class TestRaceFile : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void GoldenRoundTrip();
    void HandWrittenFile();
    void EveryLineLayoutReadsAlike_data();
    void EveryLineLayoutReadsAlike();
    void SaveKeepsEachValueOnOneLine();
    void NotePagesAsTyped_data();
    void NotePagesAsTyped();
    void NotesOfOlderFilesReadAsWritten();
    void CharactersOutsideTheCodePage_data();
    void CharactersOutsideTheCodePage();
    void FailedWriteIsReported();
    void LegacyDate_data();
    void LegacyDate();
    void RefusedFilesAreKept_data();
    void RefusedFilesAreKept();
    void ReadOnlyRaceFileOpens_data();
    void ReadOnlyRaceFileOpens();
    void OpeningARaceRemovesWhatAKilledSaveLeft();
    void DefaultsFileRefused();
    void MissingFileFallsBackToDefault();
    void SaveIntoAnotherFolderMovesTheRace();
    void FullListKeepsHiddenCompetitors();
    void LoadOnThreadsReadsAlike_data();
    void LoadOnThreadsReadsAlike();
    void LoadOnThreadsAddsToWhatTheRaceHolds_data();
    void LoadOnThreadsAddsToWhatTheRaceHolds();
    void HandlerEffectsWhileLoading_data();
    void HandlerEffectsWhileLoading();
    void CollegiateBoxAsksOutsideLoading();

private:
    TestEnv env;
};

void TestRaceFile::initTestCase() {
    DataFolder = env.MakeFolder("data");
    DefaultFolder = DataFolder;
    InitDefaults(Defaults);
    SetRandomSeed(7);
}

void TestRaceFile::init() {
    ClearRace(Race);
    LastLoadFailed = false;
    LastFailedRaceFile.clear();
    ReadOnlyRaceFile.clear();
    SetDateFormatForTest("M/d/yyyy", u'/');
    for (const QString& f : QDir(DataFolder).entryList(QDir::Files))
        QFile::remove(DataFolder + u'/' + f);
}

void TestRaceFile::GoldenRoundTrip() {
    BuildSampleRace();
    const CompType a = Race.Comp[1], b = Race.Comp[2], c = Race.HiddenComp[1];
    const NotesType notes = Race.Notes;
    const IntermediatesDataType in = Race.Intermediates;

    // An empty folder means the data folder.
    QVERIFY(SaveRaceFile(QString()));
    const QString saved = DataFolder + "/Sample.xml";
    QCOMPARE(RaceHeader.FileNameLabel, saved);
    QCOMPARE(Defaults.RecentRace[1], saved);

    const QByteArray bytes = ReadBytes(saved);
    QVERIFY(bytes.endsWith("</GondrelRace>\r\n"));
    QVERIFY(!bytes.contains("\n\n") && bytes.count('\n') == bytes.count("\r\n"));
    const QStringList got = SplitCp1252Lines(bytes);
    const QStringList want = SplitCp1252Lines(ReadBytes(Fixture("race_golden.xml")));
    QVERIFY(!want.isEmpty());
    for (int i = 0; i < qMin(got.size(), want.size()); ++i)
        QVERIFY2(got[i] == want[i], qPrintable(QString("line %1: \"%2\" != \"%3\"").arg(i + 1).arg(got[i], want[i])));
    QCOMPARE(got.size(), want.size());

    ClearRace(Race);
    SetAllPointsZero();
    DialogScript script;
    QVERIFY(LoadRaceFile(saved));
    QCOMPARE(script.Seen().size(), 0);
    QVERIFY(!LastLoadFailed);
    QVERIFY(!LoadingRaceFile);

    QCOMPARE(Race.NumComps, 2);
    QCOMPARE(Race.NumHiddenComps, 1);
    QVERIFY(Race.Comp[1] == AsStored(a, Race.Comp[1]));
    QVERIFY(Race.Comp[2] == AsStored(b, Race.Comp[2]));
    QVERIFY(Race.HiddenComp[1] == AsStored(c, Race.HiddenComp[1]));
    QVERIFY(Race.Comp[1].ChangeStamp > 0 && Race.HiddenComp[1].ChangeStamp > 0); // marked changed
    QVERIFY(Race.Comp[MaxCompSlots].Bib.isEmpty());
    QCOMPARE(Race.Notes.Page[1], notes.Page[1]);
    QCOMPARE(Race.Notes.Page[3], QString("Line\r\nwith a bare line feed")); // a bare line feed comes back as CR LF
    QCOMPARE(Race.Notes.CurrentPage, 2);
    QVERIFY(Race.Intermediates == in);
    QCOMPARE(Race.RTRaceID, 4321);
    QCOMPARE(Race.RTRaceIDtwo, QString("AbCdEfGhIjKlMnO"));
    QCOMPARE(Race.USCSARaceCode, QString("R123"));
    QCOMPARE(PointsText(2), QString(" 80 "));
    QCOMPARE(TimingLogCount, 3);
    QCOMPARE(TimingLogLines[0], QString("10:00:00.00  Start  1"));
    QCOMPARE(RaceHeader.RaceDatePicker, QDate(2025, 1, 1));
    QCOMPARE(StartTimeSeconds(), 9 * 3600 + 30 * 60);
    QCOMPARE(RaceHeader.HeaderLine1, QString("Winter <Cup> & Race"));
    QCOMPARE(RaceHeader.HeaderLine2, QString("  Line two  "));

    // Everything that was read goes back where it was taken from: writing again gives the same lines
    // (the timing log and the bare line feed of note page 3 were normalised by the first save).
    QCOMPARE(RaceFileLines(), got);
}

void TestRaceFile::HandWrittenFile() {
    // No indentation, LF line ends, elements in another order, some left out, older and unknown elements.
    const QString name = DataFolder + "/Hand.xml";
    QFile::copy(Fixture("race_handwritten.xml"), name);
    RaceHeader.Course1Edit = "kept"; // left out of the file: keeps what it has
    RaceHeader.IntermediatesComboBox = 4;
    RaceHeader.TeamScoringMethodCombo = TeamScoringMethodItems().at(5);
    QStringList rawData{"left over"};
    {
        QObject rawDataWindow;
        connect(&Events(), &RaceEvents::TimerRawDataCleared, &rawDataWindow, [&rawData] { rawData.clear(); });
        connect(&Events(), &RaceEvents::TimerRawDataLineRead, &rawDataWindow,
                [&rawData](const QString& line) { rawData.append(line); });
        DialogScript script;
        QVERIFY(LoadRaceFile(name));
        QCOMPARE(script.Seen().size(), 0);
    }
    QCOMPARE(rawData, QStringList{"raw line"});

    const RaceHeaderType& h = RaceHeader;
    QCOMPARE(h.RaceTypeRadio, 2);
    QCOMPARE(h.Course1Edit, QString("kept"));
    QCOMPARE(h.SingleCourseOptionsRadio, 1); // default for files that lack it
    QVERIFY(!h.ClassUsed);                   // "y" is not "Y"
    QVERIFY(!h.TeamUsed);                    // "Yes" is not "Y"
    QVERIFY(h.GenderUsed);
    QCOMPARE(h.HeaderLine1, QString("A <b> race > others"));
    QCOMPARE(h.IntermediatesComboBox, 4);                               // 11 is out of range: left out
    QCOMPARE(h.TeamScoringMethodCombo, TeamScoringMethodItems().at(5)); // 99 left out
    QVERIFY(h.BVSendDataCheckbox);                                      // a registered race switches sending on
    QCOMPARE(Race.RTRaceID, 55);
    QVERIFY(Race.RTSendRace);
    QCOMPARE(Race.RTRaceIDtwo, QString("OldKeyName12345")); // the older tag name

    const IntermediatesDataType& in = Race.Intermediates;
    QCOMPARE(in.NumIntermediates, 0); // 7 is not taken
    QCOMPARE(in.IntermediateMinTime[6], 60);
    QCOMPARE(in.IntermediateMinTime[7], 0); // never set
    QCOMPARE(in.STMaxSpeed[3], 120);
    QCOMPARE(in.STLength[2], 0);                           // "STLength22" is no trap number
    QCOMPARE(in.STDescription[2], QString("12345678901")); // text, though too long a number for 32 bits

    QCOMPARE(Race.NumComps, 2);
    const CompType& a = Race.Comp[1];
    QCOMPARE(a.Bib, QString("7")); // trimmed
    QCOMPARE(a.LastName, QString("Smith <Jr> > x"));
    QCOMPARE(a.FirstName, QString("  Bo  "));
    QCOMPARE(a.Initial, QChar(u'K'));
    QCOMPARE(a.BVID.size(), 5); // "{...}" replaced by five letters
    QVERIFY(!a.BVID.contains(u'{'));
    QCOMPARE(a.Age, 0); // beyond 32 bits: left out
    QCOMPARE(a.Times.size(), 2);
    const TimeType& t = a.Times[0];
    QCOMPARE(t.Course, 1);
    QCOMPARE(t.Status, 1);
    QCOMPARE(t.Start, 36000000);
    QCOMPARE(t.Int[10], 36050000);
    QCOMPARE(t.StartOfSpeed[1], 36010000);
    QCOMPARE(t.MicroStartOfSpeed[1], 36010000000LL); // no microsecond twin: ms x 1000
    QCOMPARE(t.EndOfSpeed[1], 36010400);
    QCOMPARE(t.MicroEndOfSpeed[1], 36010400789LL); // the twin wins
    QCOMPARE(t.Penalty, 4000);
    QCOMPARE(a.Times[1].Course, 0); // course 2 is no course: left out
    QCOMPARE(Race.Comp[2].Bib, QString("8"));
    QCOMPARE(Race.NumHiddenComps, 1);
    QCOMPARE(Race.HiddenComp[1].Bib, QString("9"));

    QCOMPARE(TimingLogCount, 1);
    QCOMPARE(TimingLogLines[0], QString("log | line"));
    QCOMPARE(Race.Notes.Page[2], QString("a\r\nb"));
    QCOMPARE(Race.Notes.Page[1], QString()); // Page6 is no page
    QCOMPARE(Race.Notes.CurrentPage, 1);
}

void TestRaceFile::EveryLineLayoutReadsAlike_data() {
    QTest::addColumn<QByteArray>("content");
    const QByteArray golden = ReadBytes(Fixture("race_golden.xml"));
    QVERIFY(golden.endsWith("\r\n"));
    const QList<QByteArray> lines = golden.chopped(2).split('\n');
    const auto layout = [&lines](auto&& line, const QByteArray& end) {
        QByteArray file;
        for (int i = 0; i < lines.size(); ++i)
            file += line(lines[i].endsWith('\r') ? lines[i].chopped(1) : lines[i], i) + end;
        return file;
    };
    const auto asIs = [](const QByteArray& line, int) { return line; };
    QTest::newRow("CR LF") << golden;
    QTest::newRow("LF") << layout(asIs, "\n");
    QTest::newRow("CR") << layout(asIs, "\r");
    QTest::newRow("last line without its end") << golden.chopped(2);
    QTest::newRow("every line longer than 64 bytes")
        << layout([](const QByteArray& line, int) { return QByteArray(70, ' ') + line; }, "\r\n");
    QTest::newRow("tabs and trailing blanks")
        << layout([](const QByteArray& line, int) { return "\t" + line + " \t"; }, "\n");
    QTest::newRow("lines at every offset")
        << layout([](const QByteArray& line, int i) { return QByteArray(i % 37, ' ') + line; }, "\r\n");
}

void TestRaceFile::EveryLineLayoutReadsAlike() {
    // Line ends, indentation and line lengths (short lines are split a quicker way than long ones and the file's
    // last lines) change nothing that is read.
    QFETCH(QByteArray, content);
    const QString name = DataFolder + "/Layout.xml";
    QVERIFY(WriteBytes(name, ReadBytes(Fixture("race_golden.xml"))));
    QVERIFY(LoadRaceFile(name));
    const QStringList want = RaceFileLines();
    const int comps = Race.NumComps;
    const int logLines = TimingLogCount;

    ClearRace(Race);
    SetAllPointsZero();
    QVERIFY(WriteBytes(name, content));
    DialogScript script;
    QVERIFY(LoadRaceFile(name));
    QCOMPARE(script.Seen().size(), 0);
    QVERIFY(!LastLoadFailed);
    QCOMPARE(Race.NumComps, comps);
    QCOMPARE(TimingLogCount, logLines);
    QCOMPARE(RaceFileLines(), want);
}

void TestRaceFile::SaveKeepsEachValueOnOneLine() {
    RaceHeader.FileNameLabel = DataFolder + "/Lines.xml";
    RaceHeader.HeaderLine1 = "two\r\nlines";
    RaceHeader.Course2Edit = "bare\nfeed";
    Race.Comp[1].Bib = "5";
    Race.Comp[1].LastName = "A\rB";
    Race.NumComps = 1;
    QVERIFY(SaveRaceFile(DataFolder));
    const QStringList lines = SplitCp1252Lines(ReadBytes(DataFolder + "/Lines.xml"));
    QVERIFY(lines.contains("  <Header1>two  lines</Header1>"));
    QVERIFY(lines.contains("  <Course2Name>bare feed</Course2Name>"));
    QVERIFY(lines.contains("  <LastName>A B</LastName>"));

    ClearRace(Race);
    QVERIFY(LoadRaceFile(DataFolder + "/Lines.xml"));
    QCOMPARE(Race.NumComps, 1);
    QCOMPARE(Race.Comp[1].LastName, QString("A B"));
}

void TestRaceFile::NotePagesAsTyped_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QByteArray>("line"); // the page's line on disk
    QTest::addColumn<QString>("back");    // empty: the page itself
    QTest::newRow("ampersand as typed") << "Smith & Sons" << QByteArray("  <Page1>Smith & Sons</Page1>") << "";
    QTest::newRow("entity-looking text as typed")
        << "R&D &amp; more &#65;" << QByteArray("  <Page1>R&D &amp; more &#65;</Page1>") << "";
    QTest::newRow("bar") << "a|b" << QByteArray("  <Page1>a&#124;b</Page1>") << "";
    QTest::newRow("paragraphs and a bar") << "one\r\ntwo | three\r\n"
                                          << QByteArray("  <Page1>one|two &#124; three|</Page1>") << "";
    QTest::newRow("typed &#124; keeps its text") << "x &#124; y" << QByteArray("  <Page1>x &#38;#124; y</Page1>") << "";
    QTest::newRow("bare line feed") << "a\nb" << QByteArray("  <Page1>a|b</Page1>") << "a\r\nb";
    QTest::newRow("outside the code page") << "\u0141\u00f3d\u017a"
                                           << QByteArray("  <Page1>&#321;\xF3"
                                                         "d&#378;</Page1>")
                                           << "";
}

void TestRaceFile::NotePagesAsTyped() {
    QFETCH(QString, page);
    QFETCH(QByteArray, line);
    QFETCH(QString, back);
    RaceHeader.FileNameLabel = DataFolder + "/Notes.xml";
    Race.Notes.Page[1] = page;
    QVERIFY(SaveRaceFile(DataFolder));
    const QByteArray bytes = ReadBytes(DataFolder + "/Notes.xml");
    QVERIFY2(bytes.contains("\r\n" + line + "\r\n"), bytes.mid(bytes.indexOf("<Notes>")).constData());
    ClearRace(Race);
    QVERIFY(LoadRaceFile(DataFolder + "/Notes.xml"));
    QCOMPARE(Race.Notes.Page[1], back.isEmpty() ? page : back);
}

void TestRaceFile::NotesOfOlderFilesReadAsWritten() {
    // "&amp;" was never written by this format's other writers: it reads as it stands; "&#124;" is a bar.
    const QString name = DataFolder + "/OldNotes.xml";
    WriteBytes(name, "<?xml version='1.0' ?>\r\n<GondrelRace>\r\n<Notes>\r\n  <Page1>a &amp; b|c &#124; d &</Page1>"
                     "\r\n</Notes>\r\n</GondrelRace>\r\n");
    QVERIFY(LoadRaceFile(name));
    QCOMPARE(Race.Notes.Page[1], QString("a &amp; b\r\nc | d &"));
}

void TestRaceFile::CharactersOutsideTheCodePage_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("stored");
    QTest::newRow("Polish name") << QString::fromUtf8("\u0141ukasz \u017b\u00f3\u0142\u0107")
                                 << QByteArray("&#321;ukasz &#379;\xF3&#322;&#263;");
    QTest::newRow("code page characters as before")
        << QString::fromUtf8("Zo\u00eb \u20ac\u0160") << QByteArray("Zo\xEB \x80\x8A");
    QTest::newRow("outside the basic plane") << QString::fromUtf8("Ski \U0001F3BF") << QByteArray("Ski &#127935;");
    QTest::newRow("typed reference keeps its text") << "&#321; & &#38;" << QByteArray("&#38;#321; & &#38;#38;");
    QTest::newRow("reference of a code page character as typed") << "&#233;" << QByteArray("&#233;");
    QTest::newRow("half a pair") << QString(QChar(0xD800)) + "x" << QByteArray("?x");
}

void TestRaceFile::CharactersOutsideTheCodePage() {
    QFETCH(QString, name);
    QFETCH(QByteArray, stored);
    ClearLog();
    RaceHeader.FileNameLabel = DataFolder + "/Names.xml";
    RaceHeader.HeaderLine1 = name;
    Race.Comp[1].Bib = "1";
    Race.Comp[1].LastName = name;
    Race.Comp[1].Initial = name.at(0);
    Race.NumComps = 1;
    AddToLog(name, false);
    QVERIFY(SaveRaceFile(DataFolder));
    const QByteArray bytes = ReadBytes(DataFolder + "/Names.xml");
    QVERIFY2(bytes.contains("  <LastName>" + stored + "</LastName>\r\n"), bytes.constData());
    QVERIFY(bytes.contains("  <Header1>" + stored + "</Header1>\r\n"));
    QVERIFY(bytes.contains("  <L>" + stored + "</L>\r\n"));
    // The list of lines that the save writes is the same text.
    QCOMPARE(Cp1252Lines(RaceFileLines()), bytes);

    ClearRace(Race);
    ClearLog();
    RaceHeader.HeaderLine1.clear();
    QVERIFY(LoadRaceFile(DataFolder + "/Names.xml"));
    const QString back = QString(name).replace(QChar(0xD800), u'?');
    QCOMPARE(Race.Comp[1].LastName, back);
    QCOMPARE(RaceHeader.HeaderLine1, back);
    QCOMPARE(TimingLogLines.value(0), back);
    if (!name.at(0).isSurrogate())
        QCOMPARE(Race.Comp[1].Initial, name.at(0));
}

void TestRaceFile::FailedWriteIsReported() {
    RaceHeader.FileNameLabel = DataFolder + "/Full.xml";
    QVERIFY(SaveRaceFile(DataFolder));
    const QByteArray before = ReadBytes(DataFolder + "/Full.xml");
    Defaults.RecentRace[1] = "other.xml";
    Race.Comp[1].Bib = "1";
    Race.NumComps = 1;
    SetSafeSaveWriterForTest([](int, const char*, unsigned long) -> long {
        errno = ENOSPC;
        return -1;
    });
    DialogScript script;
    script.Answer(mrOk, "Unable to Save Race File");
    const bool saved = SaveRaceFile(DataFolder);
    SetSafeSaveWriterForTest(nullptr);
    QVERIFY(!saved);
    QCOMPARE(script.Pending(), 0);
    QCOMPARE(ReadBytes(DataFolder + "/Full.xml"), before);
    QCOMPARE(Defaults.RecentRace[1], QString("other.xml")); // a failed save is no recent race
}

void TestRaceFile::LegacyDate_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date"); // invalid: today, with the warning
    QTest::addColumn<bool>("warned");

    QTest::newRow("dashes on M/d/yyyy") << "M/d/yyyy"
                                        << "/"
                                        << "3-15-2009" << QDate(2009, 3, 15) << false;
    QTest::newRow("slashes") << "M/d/yyyy"
                             << "/"
                             << "12/1/1999" << QDate(1999, 12, 1) << false;
    QTest::newRow("computer uses dots") << "M/d/yyyy"
                                        << "."
                                        << "3/15/2009" << QDate(2009, 3, 15) << false;
    QTest::newRow("two-digit year") << "M/d/yyyy"
                                    << "/"
                                    << "3/15/09" << QDate(2009, 3, 15) << false;
    QTest::newRow("two-digit year format M/d/yy") << "M/d/yy"
                                                  << "/"
                                                  << "3-15-2009" << QDate(2009, 3, 15) << false;
    QTest::newRow("M/d/yy, two-digit year in the file") << "M/d/yy"
                                                        << "/"
                                                        << "12/1/99" << QDate(1999, 12, 1) << false;
    QTest::newRow("day first d.M.yyyy") << "d.M.yyyy"
                                        << "."
                                        << "3/15/2009" << QDate() << true;
    QTest::newRow("day first d.M.yy") << "d.M.yy"
                                      << "."
                                      << "3/15/2009" << QDate() << true;
    QTest::newRow("other short format") << "d/M/yyyy"
                                        << "/"
                                        << "3/15/2009" << QDate() << true;
    QTest::newRow("no date: date kept") << "M/d/yyyy"
                                        << "/"
                                        << "soon" << QDate(2020, 2, 2) << false;
}

void TestRaceFile::LegacyDate() {
    QFETCH(QString, format);
    QFETCH(QString, separator);
    QFETCH(QString, text);
    QFETCH(QDate, date);
    QFETCH(bool, warned);
    SetDateFormatForTest(format, separator.at(0));
    RaceHeader.RaceDatePicker = QDate(2020, 2, 2);
    const QString name = DataFolder + "/Old.xml";
    WriteBytes(name, "<?xml version='1.0' ?>\r\n<GondrelRace>\r\n<Header>\r\n  <Date>" + text.toLatin1() +
                         "</Date>\r\n  <Header1>after</Header1>\r\n</Header>\r\n</GondrelRace>\r\n");
    DialogScript script;
    if (warned)
        script.Answer(mrOk, "The Date in the race you are opening has an older date format");
    QVERIFY(LoadRaceFile(name));
    QCOMPARE(RaceHeader.RaceDatePicker, date.isValid() ? date : ClockNow().date());
    QCOMPARE(RaceHeader.HeaderLine1, QString("after")); // the rest of the file is read
    QCOMPARE(script.Pending(), 0);
}

void TestRaceFile::RefusedFilesAreKept_data() {
    QTest::addColumn<QByteArray>("content"); // empty: a folder of that name (held, as by another program)
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("comps");

    const QByteArray golden = ReadBytes(Fixture("race_golden.xml"));
    const int compAt = golden.indexOf("<Comp>");
    const int timeAt = golden.indexOf("<Time>", compAt);
    const int secondComp = golden.indexOf("<Comp>", compAt + 1);
    QTest::newRow("not a race file")
        << QByteArray("<?xml version='1.0' ?>\r\n<GondrelDefaults>\r\n  <SecondsPerSave>60</SecondsPerSave>\r\n"
                      "</GondrelDefaults>\r\n")
        << "No Gondrel data found in this file!" << 0;
    QTest::newRow("empty file") << QByteArray("\r\n") << "No Gondrel data found in this file!" << 0;
    QTest::newRow("cut in header") << golden.left(golden.indexOf("<P57>")) << "cut short" << 0;
    QTest::newRow("cut in a run") << golden.left(timeAt + 40) << "cut short" << 1;
    QTest::newRow("cut between competitors") << golden.left(secondComp) << "cut short" << 1;
    QTest::newRow("closing root missing") << golden.left(golden.indexOf("</GondrelRace>")) << "cut short" << 2;
    QTest::newRow("locked") << QByteArray() << "Race File is locked by another application!" << 0;
}

void TestRaceFile::RefusedFilesAreKept() {
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    QFETCH(int, comps);
    const QString name = DataFolder + "/Bad.xml";
    if (content.isEmpty())
        QVERIFY(QDir(DataFolder).mkdir("Bad.xml"));
    else
        WriteBytes(name, content);

    DialogScript script;
    script.Answer(mrOk, message);
    int openDialogs = 0;
    {
        QObject mainWindow;
        connect(&Events(), &RaceEvents::OpenRaceRequested, &mainWindow, [&openDialogs] { ++openDialogs; });
        QVERIFY(!LoadRaceFile(name));
    }
    QCOMPARE(openDialogs, content.isEmpty() ? 1 : 0); // a locked file is followed by the open dialog
    QCOMPARE(script.Pending(), 0);
    QVERIFY(LastLoadFailed);
    QVERIFY(!LoadingRaceFile);
    QCOMPARE(Race.NumComps, comps);
    QCOMPARE(RaceHeader.FileNameLabel, name);

    // The automatic save must not write the race in memory over the file it failed to read.
    QVERIFY(!SaveRaceFile(DataFolder));
    if (!content.isEmpty())
        QCOMPARE(ReadBytes(name), content);
    QCOMPARE(script.Seen().size(), 1);

    // Saved under another name, the race is written as usual.
    RaceHeader.FileNameLabel = DataFolder + "/Rescued.xml";
    QVERIFY(SaveRaceFile(DataFolder));
    QVERIFY(QFile::exists(DataFolder + "/Rescued.xml"));
    if (content.isEmpty())
        QDir(DataFolder).rmdir("Bad.xml");
}

void TestRaceFile::ReadOnlyRaceFileOpens_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("locked"); // another program holds the file
    QTest::newRow("file marked read-only") << "mode" << false;
    QTest::newRow("read-only medium") << "medium" << false;
    QTest::newRow("folder cannot be written") << "folder" << false;
    QTest::newRow("unreadable: not locked, cannot be read") << "unreadable" << false;
    QTest::newRow("in use by another program") << "" << true;
    QTest::newRow("read-only and in use") << "mode" << true;
}

void TestRaceFile::ReadOnlyRaceFileOpens() {
    QFETCH(QString, how);
    QFETCH(bool, locked);
    const QString folder = DataFolder + "/ro";
    QDir().mkpath(folder);
    ScratchMount disk;
    if (how == "medium" && !disk.Mount(folder, 256))
        QSKIP("no file system can be mounted here (needs root)");
    if ((how == "folder" || how == "unreadable") && ::geteuid() == 0)
        QSKIP("root writes into any folder and reads any file");
    const QString name = folder + "/Race.xml";
    RaceHeader.FileNameLabel = name;
    Race.Comp[1].Bib = "7";
    Race.NumComps = 1;
    QVERIFY(SaveRaceFile(folder));
    const QByteArray bytes = ReadBytes(name);

    if (how == "mode")
        QVERIFY(QFile::setPermissions(name, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    else if (how == "medium")
        QVERIFY(disk.RemountReadOnly());
    else if (how == "folder")
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    else if (how == "unreadable")
        QVERIFY(QFile::setPermissions(name, QFileDevice::WriteOwner));
    struct Restore {
        QString name, folder;
        int lockFd = -1;
        ~Restore() {
            if (lockFd >= 0)
                ::close(lockFd);
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            QFile::setPermissions(name, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
    } restore{name, folder};
    if (locked) {
        // Another program's lock on the file.
        restore.lockFd = ::open(QFile::encodeName(name).constData(), O_RDONLY);
        QVERIFY(restore.lockFd >= 0 && ::flock(restore.lockFd, LOCK_EX) == 0);
    }

    ClearRace(Race);
    DialogScript script;
    const bool unreadable = how == "unreadable";
    script.Answer(mrOk, locked       ? "Race File is locked by another application!"
                        : unreadable ? "Unable to Read Race File\r\r" + name
                                     : "This race file is read-only, so the race cannot be saved there.");
    int openDialogs = 0;
    QObject mainWindow;
    connect(&Events(), &RaceEvents::OpenRaceRequested, &mainWindow, [&openDialogs] { ++openDialogs; });
    const bool loaded = LoadRaceFile(name);
    QCOMPARE(script.Pending(), 0);
    QCOMPARE(script.Unexpected(), 0);
    QCOMPARE(loaded, !locked && !unreadable);
    QCOMPARE(Race.NumComps, locked || unreadable ? 0 : 1);
    QCOMPARE(openDialogs, locked ? 1 : 0); // only a locked file is followed by the open dialog
    if (!locked && !unreadable) {
        QVERIFY(script.Seen().first().text.startsWith(name + "\r\r"));
        QVERIFY(script.Seen().first().text.contains("Use 'Save As' to keep your work"));
        QCOMPARE(script.Seen().first().type, mtWarning);
        QCOMPARE(ReadOnlyRaceFile, name);
    }
    // Kept from saves as a file whose load failed is, so the windows keep the automatic save away.
    QVERIFY(LastLoadFailed);
    QCOMPARE(LastFailedRaceFile, name);

    // The automatic save does not write over the file, and says nothing more.
    Race.Comp[1].LastName = "changed";
    QVERIFY(!SaveRaceFile(folder));
    QCOMPARE(script.Seen().size(), 1);
    if (unreadable)
        QVERIFY(QFile::setPermissions(name, QFileDevice::ReadOwner));
    QCOMPARE(ReadBytes(name), bytes);

    if (how == "mode" && !locked) {
        // Made writable again, the file is saved as usual.
        QVERIFY(QFile::setPermissions(name, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QVERIFY(SaveRaceFile(folder));
        QVERIFY(ReadBytes(name).contains("<LastName>changed</LastName>"));
        QVERIFY(ReadOnlyRaceFile.isEmpty());
        QVERIFY(!LastLoadFailed);
        QVERIFY(QFile::setPermissions(name, QFileDevice::ReadOwner));
    }

    // Save As keeps the work.
    RaceHeader.FileNameLabel = DataFolder + "/Kept.xml";
    QVERIFY(SaveRaceFile(DataFolder));
    if (!locked && !unreadable)
        QVERIFY(ReadBytes(DataFolder + "/Kept.xml").contains("<Bib>7</Bib>"));
    QCOMPARE(script.Seen().size(), 1);
}

void TestRaceFile::OpeningARaceRemovesWhatAKilledSaveLeft() {
    // A save killed while writing left its temporary file and the note that names it.
    RaceHeader.FileNameLabel = DataFolder + "/Left.xml";
    Race.Comp[1].Bib = "3";
    Race.NumComps = 1;
    QVERIFY(SaveRaceFile(DataFolder));
    WriteBytes(DataFolder + "/Left0001.xml", "<?xml version='1.0' ?>\r\n<GondrelRace>\r\n<Comp>\r\n  <Bi");
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(DataFolder + "/Left0001.xml").constData(), &st), 0);
    WriteBytes(DataFolder + "/.Left.xml.saving", "Left0001.xml\n" + QByteArray::number(qulonglong(st.st_dev)) + "\n" +
                                                     QByteArray::number(qulonglong(st.st_ino)) + "\n");
    WriteBytes(DataFolder + "/Left0002.xml", "a race of its own");

    ClearRace(Race);
    QVERIFY(LoadRaceFile(DataFolder + "/Left.xml"));
    QCOMPARE(Race.Comp[1].Bib, QString("3"));
    QVERIFY(!QFile::exists(DataFolder + "/Left0001.xml"));
    QVERIFY(!QFile::exists(DataFolder + "/.Left.xml.saving"));
    QVERIFY(QFile::exists(DataFolder + "/Left0002.xml"));
}

void TestRaceFile::DefaultsFileRefused() {
    const QString name = DataFolder + "/Defaults.xml";
    const QByteArray settings = "<?xml version='1.0' ?>\r\n<GondrelDefaults>\r\n</GondrelDefaults>\r\n";
    WriteBytes(name, settings);
    const QByteArray race = "<?xml version='1.0' ?>\r\n<GondrelRace>\r\n<Comp>\r\n  <Bib>1</Bib>\r\n</Comp>\r\n"
                            "</GondrelRace>\r\n";
    WriteBytes(DefaultRaceFile(), race);
    DialogScript script;
    script.Answer(mrOk, "Cannot open the defaults file as a Gondrel race!");
    QVERIFY(!LoadRaceFile(name));
    QCOMPARE(RaceHeader.FileNameLabel, DefaultRaceFile());
    QCOMPARE(Race.NumComps, 0);
    // The empty race is not the default race file's race: it is not written over it.
    QVERIFY(!SaveRaceFile(DataFolder));
    QCOMPARE(ReadBytes(DefaultRaceFile()), race);
    QCOMPARE(ReadBytes(name), settings);
}

void TestRaceFile::MissingFileFallsBackToDefault() {
    DialogScript script;
    // The default race file missing too (a first start): the race stays empty, no further message.
    script.Answer(mrOk, "The last file used cannot be found! (or it's the first time using the software)\r\r" +
                            DataFolder + "/Gone.xml\r\rThe software will use the default file: 'Gondrel Test.xml'");
    QVERIFY(!LoadRaceFile(DataFolder + "/Gone.xml"));
    QCOMPARE(RaceHeader.FileNameLabel, DefaultRaceFile());
    QVERIFY(!LastLoadFailed);
    QCOMPARE(script.Seen().size(), 1);

    // The first save creates the default race file.
    QVERIFY(SaveRaceFile(DataFolder));
    QVERIFY(QFile::exists(DefaultRaceFile()));

    // With the default race file present, it is opened instead.
    Race.Comp[1].Bib = "12";
    Race.NumComps = 1;
    QVERIFY(SaveRaceFile(DataFolder));
    ClearRace(Race);
    script.Answer(mrOk, "cannot be found");
    QVERIFY(LoadRaceFile(DataFolder + "/Gone.xml"));
    QCOMPARE(Race.NumComps, 1);
    QCOMPARE(Race.Comp[1].Bib, QString("12"));
    QCOMPARE(script.Pending(), 0);
}

void TestRaceFile::SaveIntoAnotherFolderMovesTheRace() {
    // A folder with or without its closing "/": the race file lives there from this save on.
    const QString stick = env.MakeFolder("stick");
    RaceHeader.FileNameLabel = DataFolder + "/Moving.xml";
    Race.Comp[1].Bib = "4";
    Race.NumComps = 1;
    QVERIFY(SaveRaceFile(stick));
    QCOMPARE(RaceHeader.FileNameLabel, stick + "/Moving.xml");
    QCOMPARE(Defaults.RecentRace[1], stick + "/Moving.xml");
    QVERIFY(!QFile::exists(DataFolder + "/Moving.xml"));
    QVERIFY(SaveRaceFile(stick + "/"));
    QCOMPARE(RaceHeader.FileNameLabel, stick + "/Moving.xml");
    ClearRace(Race);
    QVERIFY(LoadRaceFile(stick + "/Moving.xml"));
    QCOMPARE(Race.Comp[1].Bib, QString("4"));
}

void TestRaceFile::FullListKeepsHiddenCompetitors() {
    // 5001 racers and two hidden ones: the list takes 5000, the hidden ones still come back hidden,
    // the racer left out is reported, and the file is not saved over.
    QStringList lines{"<?xml version='1.0' ?>", "<GondrelRace>"};
    for (int i = 1; i <= MaxRacers + 1; ++i)
        lines << "<Comp>" << QString("  <Bib>%1</Bib>").arg(i) << "</Comp>";
    for (int i = 1; i <= 2; ++i)
        lines << "<Comp>" << QString("  <Bib>H%1</Bib>").arg(i) << "  <Hidden>Y</Hidden>"
              << "</Comp>";
    lines << "</GondrelRace>";
    const QString name = DataFolder + "/Full.xml";
    WriteBytes(name, Cp1252Lines(lines));
    DialogScript script;
    script.Answer(mrOk, "1 competitor(s) could not be read");
    QVERIFY(!LoadRaceFile(name));
    QCOMPARE(Race.NumComps, MaxRacers);
    QCOMPARE(Race.Comp[MaxRacers].Bib, QString::number(MaxRacers));
    QCOMPARE(Race.NumHiddenComps, 2);
    QCOMPARE(Race.HiddenComp[1].Bib, QString("H1"));
    QCOMPARE(Race.HiddenComp[2].Bib, QString("H2"));
    QVERIFY(LastLoadFailed);
    QVERIFY(!SaveRaceFile(DataFolder));
}

namespace {

// A race of `count` competitors with random texts, runs and identifiers, a few of them hidden, saved as a file.
QByteArray RandomRaceFile(int count, quint32 seed) {
    QRandomGenerator random(seed);
    const auto text = [&random](int most) {
        static const QString letters = QStringLiteral("abcXYZ 019<>&\"'|{}\u00e9\u20ac-");
        QString t;
        for (int k = int(random.bounded(most + 1)); k > 0; --k)
            t += letters.at(int(random.bounded(int(letters.size()))));
        return t;
    };
    ClearRace(Race);
    RaceHeader.FileNameLabel = DataFolder + "/Random.xml";
    RaceHeader.HeaderLine1 = text(20);
    for (int i = 1; i <= count; ++i) {
        const bool hidden = random.bounded(20) == 0;
        CompType c;
        c.Bib = QString::number(i);
        c.LastName = text(12);
        c.FirstName = text(8);
        c.Team = text(6);
        c.Custom[3] = text(4);
        c.Age = qint32(random.bounded(90));
        c.BVID = random.bounded(4) == 0 ? QStringLiteral("{new}") : text(5);
        for (int r = int(random.bounded(6)); r > 0; --r) {
            TimeType t = Run(int(random.bounded(2)), int(random.bounded(4)), int(random.bounded(100000)),
                             int(random.bounded(200000)));
            t.Int[1 + int(random.bounded(10))] = int(random.bounded(50000));
            t.MicroStartOfSpeed[1] = qint64(random.bounded(1000000)) * 1000 + 7;
            c.Times.append(t);
        }
        if (hidden) {
            Race.NumHiddenComps += 1;
            Race.HiddenComp[Race.NumHiddenComps] = c;
        } else {
            Race.NumComps += 1;
            Race.Comp[Race.NumComps] = c;
        }
    }
    ClearLog();
    for (int k = 0; k < 30; ++k)
        AddToLog(QStringLiteral("line %1").arg(k), false);
    return RaceFileBytes();
}

// A file of `shown` competitors and `hidden` hidden ones, the hidden ones spread evenly among the others or
// all after them; every seventh asks for a new identifier.
QByteArray ListFile(int shown, int hidden, bool spread) {
    QByteArray bytes = "<?xml version='1.0' ?>\r\n<GondrelRace>\r\n";
    const int total = shown + hidden;
    for (int i = 0; i < total; ++i) {
        const bool isHidden = spread ? qint64(i + 1) * hidden / total > qint64(i) * hidden / total : i >= shown;
        bytes += "<Comp>\r\n  <Bib>" + QByteArray::number(i + 1) + "</Bib>\r\n";
        if (i % 7 == 0)
            bytes += "  <BVID>{new}</BVID>\r\n";
        if (isHidden)
            bytes += "  <Hidden>Y</Hidden>\r\n";
        bytes += "</Comp>\r\n";
    }
    return bytes + "</GondrelRace>\r\n";
}

// What a load leaves: its result, its messages and the race as it would be saved, with the order the
// competitors were marked in.
struct LoadOutcome {
    bool whole = false;
    bool failed = false;
    QStringList messages;
    int comps = 0, hidden = 0;
    QList<qint32> seqs;
    QByteArray race;
    qint32 logLines = 0;
    QStringList logged; // the debug log's lines, their times left off
    QString nextDraw;   // the random identifier drawn next: as many drawn during the load
};

// `held` and `heldHidden` competitors are in the race before the load.
LoadOutcome LoadWith(const QString& name, qsizetype threadsFrom, int held = 0, int heldHidden = 0) {
    const qsizetype before = RaceFileThreadsFromBytes;
    RaceFileThreadsFromBytes = threadsFrom;
    // Seeded first: clearing the race draws its second key, which a file without one keeps.
    SetRandomSeed(11);
    ClearRace(Race);
    ClearLog();
    ChangeSequence = 1;
    for (int i = 1; i <= held + heldHidden; ++i) {
        const bool hidden = i > held;
        CompType& c = hidden ? Race.HiddenComp[++Race.NumHiddenComps] : Race.Comp[++Race.NumComps];
        c.Bib = QStringLiteral("P%1").arg(i);
        MarkCompetitorChanged(c);
    }
    DebugLogOn = true;
    DebugLog.clear();
    DebugLogLines = 0;
    DialogScript script;
    script.Answer(mrOk).Answer(mrOk);
    LoadOutcome o;
    o.whole = LoadRaceFile(name);
    RaceFileThreadsFromBytes = before;
    DebugLogOn = false;
    o.logLines = DebugLogLines;
    for (const QString& line : DebugLog.split(u'\r', Qt::SkipEmptyParts))
        o.logged << line.chopped(std::min<qsizetype>(line.size(), 8));
    o.failed = LastLoadFailed;
    o.messages = script.Texts();
    o.comps = Race.NumComps;
    o.hidden = Race.NumHiddenComps;
    for (int i = 1; i <= Race.NumComps; ++i)
        o.seqs << Race.Comp[i].ChangeSeq;
    for (int i = 1; i <= Race.NumHiddenComps; ++i)
        o.seqs << -Race.HiddenComp[i].ChangeSeq;
    o.race = RaceFileBytes();
    o.nextDraw = RandomLetters();
    return o;
}

// The threaded load (many) left what the one-thread load (one) left.
void CompareOutcomes(const LoadOutcome& many, const LoadOutcome& one) {
    QCOMPARE(many.whole, one.whole);
    QCOMPARE(many.failed, one.failed);
    QCOMPARE(many.messages, one.messages);
    QCOMPARE(many.comps, one.comps);
    QCOMPARE(many.hidden, one.hidden);
    QCOMPARE(many.seqs, one.seqs);
    QCOMPARE(many.race, one.race);
    QCOMPARE(many.logLines, one.logLines);
    QCOMPARE(many.logged, one.logged);
    QCOMPARE(many.nextDraw, one.nextDraw);
}

} // namespace

void TestRaceFile::LoadOnThreadsReadsAlike_data() {
    QTest::addColumn<QByteArray>("content");
    const QByteArray golden = ReadBytes(Fixture("race_golden.xml"));
    QVERIFY(!golden.isEmpty());
    QTest::newRow("golden") << golden;
    QTest::newRow("golden cut in a run") << golden.left(golden.indexOf("<Time>", golden.indexOf("<Comp>")) + 40);
    QTest::newRow("golden without its root's end") << golden.left(golden.indexOf("</GondrelRace>"));
    const QByteArray large = RandomRaceFile(3000, 5);
    QVERIFY(large.size() > 500000);
    QTest::newRow("random race") << large;
    QTest::newRow("random race, LF only") << QByteArray(large).replace("\r\n", "\n");
    QTest::newRow("random race, CR only") << QByteArray(large).replace("\r\n", "\r");
    QTest::newRow("small random race") << RandomRaceFile(7, 9);
    // Twice the competitors: the main list becomes full within a piece, and the rest is left out.
    const qsizetype compsFrom = large.indexOf("<Comp>"), compsTo = large.indexOf("<TimingLog>");
    QByteArray twice = large;
    twice.insert(compsTo, large.mid(compsFrom, compsTo - compsFrom));
    QTest::newRow("competitor list full") << twice;
    // Hidden competitors among the others rather than after them.
    QByteArray mixed = large;
    mixed.insert(mixed.indexOf("<Comp>", mixed.size() / 3),
                 "<Comp>\r\n<Bib>H</Bib>\r\n<Hidden>Y</Hidden>\r\n</Comp>\r\n");
    QTest::newRow("hidden among the others") << mixed;
    // Wherever the file is cut for the threads, the first open tag after the cut is inside a run.
    QTest::newRow("open tags inside every run") << QByteArray(large).replace("<Finish>", "<Comp>\r\n<Finish>");
    for (const double at : {0.25, 0.5, 0.75}) {
        const qsizetype cut = qsizetype(double(large.size()) * at);
        QTest::addRow("random race cut at %g", at) << large.left(cut);
        // A competitor open tag inside a run is read as nothing, and the run goes on.
        QByteArray inRun = large;
        inRun.insert(inRun.indexOf("<Finish>", cut), "<Comp>\r\n  <Comp>\r\n");
        QTest::addRow("open tags inside a run at %g", at) << inRun;
        // Lines between competitors that the race's level leaves out, and elements that it reads.
        QByteArray between = large;
        between.insert(between.indexOf("<Comp>", cut), "\r\n  \r\n<Other>1</Other>\r\n");
        QTest::addRow("lines between competitors at %g", at) << between;
        QByteArray notes = large;
        notes.insert(notes.indexOf("<Comp>", cut), "<Notes>\r\n<CurrentPage>3</CurrentPage>\r\n</Notes>\r\n");
        QTest::addRow("notes between competitors at %g", at) << notes;
        QByteArray unclosed = large;
        const qsizetype close = unclosed.indexOf("</Comp>", cut);
        unclosed.remove(close, unclosed.indexOf('\n', close) + 1 - close);
        QTest::addRow("competitor not closed at %g", at) << unclosed;
        QByteArray longLine = large;
        longLine.insert(longLine.indexOf("<LastName>", cut) + 10, QByteArray(300, 'x'));
        QTest::addRow("long line at %g", at) << longLine;
    }
    // Another element in the last piece: the pieces read on threads hand over to it, and the competitors after
    // it are read one by one.
    const qsizetype lastComp = large.lastIndexOf("<Comp>");
    QTest::newRow("notes before the last competitor")
        << QByteArray(large).insert(lastComp, "<Notes>\r\n<CurrentPage>2</CurrentPage>\r\n</Notes>\r\n");
    QTest::newRow("header before the last competitor")
        << QByteArray(large).insert(lastComp, "<Header>\r\n<HeaderLine1>Later</HeaderLine1>\r\n</Header>\r\n");
    // A line across several cuts.
    QByteArray longerThanAPiece = large;
    longerThanAPiece.insert(longerThanAPiece.indexOf("<LastName>", large.size() / 3) + 10,
                            QByteArray(large.size() / 8, 'y'));
    QTest::newRow("line longer than a piece") << longerThanAPiece;
    QTest::newRow("main list full, hidden ones after it") << ListFile(MaxRacers + 300, 40, false);
    QTest::newRow("hidden list full") << ListFile(200, MaxHiddenComps + 300, true);
    QTest::newRow("both lists full") << ListFile(MaxRacers + 300, MaxHiddenComps + 300, true);
    QTest::newRow("both lists just full") << ListFile(MaxRacers, MaxHiddenComps, true);
}

void TestRaceFile::LoadOnThreadsReadsAlike() {
    QFETCH(QByteArray, content);
    const QString name = DataFolder + "/Random.xml";
    QVERIFY(WriteBytes(name, content));
    const LoadOutcome one = LoadWith(name, std::numeric_limits<qsizetype>::max());
    const LoadOutcome many = LoadWith(name, 0);
    QVERIFY(one.comps > 0);
    CompareOutcomes(many, one);
}

void TestRaceFile::LoadOnThreadsAddsToWhatTheRaceHolds_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("held");
    QTest::addColumn<int>("heldHidden");
    const QByteArray large = RandomRaceFile(3000, 5);
    QTest::newRow("random race, a few held") << large << 10 << 3;
    QTest::newRow("random race, main list nearly full") << large << MaxRacers - 40 << 0;
    QTest::newRow("random race, hidden list nearly full") << large << 0 << MaxHiddenComps - 20;
    QTest::newRow("main list full already") << ListFile(500, 30, true) << MaxRacers << 0;
    QTest::newRow("both lists full already") << ListFile(500, 30, true) << MaxRacers << MaxHiddenComps;
}

void TestRaceFile::LoadOnThreadsAddsToWhatTheRaceHolds() {
    QFETCH(QByteArray, content);
    QFETCH(int, held);
    QFETCH(int, heldHidden);
    const QString name = DataFolder + "/Random.xml";
    QVERIFY(WriteBytes(name, content));
    const LoadOutcome one = LoadWith(name, std::numeric_limits<qsizetype>::max(), held, heldHidden);
    const LoadOutcome many = LoadWith(name, 0, held, heldHidden);
    CompareOutcomes(many, one);
}

void TestRaceFile::HandlerEffectsWhileLoading_data() {
    // The header lines of a file, in the writer's order; what the handlers they trigger leave behind.
    QTest::addColumn<QString>("header");
    QTest::addColumn<int>("raceType");
    QTest::addColumn<int>("rankByClass");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("points1");
    QTest::addColumn<QString>("custom1");

    const QStringList& methods = TeamScoringMethodItems();
    QTest::newRow("collegiate box: set up without asking")
        << "<RaceType>1</RaceType><USCSA>Y</USCSA><RankByClass>1</RankByClass>" << 0 << 1 << methods.at(4) << "5"
        << "Seed";
    QTest::newRow("collegiate box, later elements win")
        << "<USCSA>Y</USCSA><RaceType>2</RaceType><Custom1>Bib seed</Custom1>" << 2 << 0 << methods.at(4) << "5"
        << "Bib seed";
    QTest::newRow("Michigan keeps the file's ranking")
        << "<RankByClass>0</RankByClass><TeamScoringMethod>1</TeamScoringMethod>" << 1 << 0 << methods.at(1) << "5"
        << "";
    QTest::newRow("Maine HS fills the points from 200")
        << "<TeamScoringMethod>11</TeamScoringMethod>" << 1 << 0 << methods.at(11) << "200"
        << "";
    QTest::newRow("points block after the method wins")
        << "<TeamScoringMethod>11</TeamScoringMethod><GondrelPoints><P1>42</P1></GondrelPoints>" << 1 << 0
        << methods.at(11) << "42"
        << "";
}

void TestRaceFile::HandlerEffectsWhileLoading() {
    QFETCH(QString, header);
    QFETCH(int, raceType);
    QFETCH(int, rankByClass);
    QFETCH(QString, method);
    QFETCH(QString, points1);
    QFETCH(QString, custom1);
    SetAllPointsZero();
    SetPointsText(1, "5");
    RaceHeader.TeamScoringMethodCombo = TeamScoringMethodItems().at(0);
    QString lines = header;
    lines.replace("><", ">\n<");
    const QString name = DataFolder + "/Effects.xml";
    WriteBytes(name, ("<GondrelRace>\n<Header>\n" + lines + "\n</Header>\n</GondrelRace>\n").toLatin1());
    DialogScript script; // loading mode never asks
    QVERIFY(LoadRaceFile(name));
    QCOMPARE(script.Seen().size(), 0);
    QCOMPARE(RaceHeader.RaceTypeRadio, raceType);
    QCOMPARE(RaceHeader.RankByClassRadio, rankByClass);
    QCOMPARE(RaceHeader.TeamScoringMethodCombo, method);
    QCOMPARE(PointsText(1), points1);
    QCOMPARE(RaceHeader.Custom1Edit, custom1);
    if (header.contains("<USCSA>Y")) {
        QVERIFY(RaceHeader.USCSACheckBox && RaceHeader.TeamScoringCheckBox && RaceHeader.MemberUsed);
        QVERIFY(RaceHeader.Custom1Used && !RaceHeader.Custom2Used);
    }
}

void TestRaceFile::CollegiateBoxAsksOutsideLoading() {
    DialogScript script;
    RaceHeader.RaceTypeRadio = 1;
    RaceHeader.USCSACheckBox = true;
    script.Answer(mrCancel, "This will set the following:");
    QVERIFY(!USCSACheckBoxChanged(HandlerMode::Interactive));
    QVERIFY(!RaceHeader.USCSACheckBox);
    QCOMPARE(RaceHeader.RaceTypeRadio, 1);

    RaceHeader.USCSACheckBox = true;
    script.Answer(mrOk, "Continue?");
    QVERIFY(USCSACheckBoxChanged(HandlerMode::Interactive));
    QCOMPARE(RaceHeader.RaceTypeRadio, 0);
    QCOMPARE(RaceHeader.TeamScoringMethodCombo, TeamScoringMethodItems().at(4));
    QCOMPARE(script.Pending(), 0);
}

QTEST_GUILESS_MAIN(TestRaceFile)
#include "tst_racefile.moc"
