// No time lost: the impulse journal the recorder writes before an impulse goes on, the save of the race within a
// second of a change while a timing screen shows (one save per burst, written by the worker thread), and the
// competitors on course put back when a screen opens after the program ended in the middle of timing. The kill
// trial kills a timing process one second after a finish and starts the screen again from what is on disk.

#include "DualCourseFixture.h"

#include "race/BackgroundSave.h"
#include "race/Defaults.h"
#include "race/GeneralLib.h"
#include "race/Lib.h"
#include "race/RaceEvents.h"
#include "race/RaceHeader.h"
#include "race/SetDataPath.h"
#include "race/TimingLogData.h"
#include "race/XMLFiles.h"
#include "support/DialogScript.h"
#include "support/RaceFixtures.h"
#include "support/TestEnv.h"
#include "timerinput/ImpulseJournal.h"
#include "timerinput/TimeQueue.h"
#include "timerinput/TimerSettings.h"
#include "timing/TimingSave.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTest>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

namespace {
constexpr qint32 TenAM = 36000000;

QStringList JournalLines(const QString& raceFile) {
    QFile f(ImpulseJournal::FileFor(raceFile));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    return lines.filter(QRegularExpression(QStringLiteral("^[^#]")));
}

QString Status(const QString& bib) {
    int index = 0;
    if (!FindCompetitor(bib, index))
        return QStringLiteral("-");
    QStringList runs;
    for (const TimeType& t : Race.Comp[index].Times)
        runs << QStringLiteral("%1/%2").arg(t.Status).arg(t.Finish != 0 ? QStringLiteral("f") : QStringLiteral("-"));
    return runs.join(u' ');
}

QStringList OnCourseBibs(const SingleCourseModel& model) {
    QStringList bibs; // the bottom slot (on course longest) first
    for (int slot = OnCourseSlots; slot >= 1; --slot)
        if (!model.OnCourse(slot).Bib.isEmpty())
            bibs << model.OnCourse(slot).Bib;
    return bibs;
}
} // namespace

class TestTimingSave : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void journalLinesBeforeTheImpulseGoesOn();
    void journalContinuesItsSequenceAndKeepsItsHeading();
    void burstOfChangesMakesOneSaveWithinASecond();
    void failedBackgroundSaveIsToldOnce();
    void onCourseComeBackInStartOrderButNoDNF();
    void recordIsCheckedAgainstTheRace_data();
    void recordIsCheckedAgainstTheRace();
    void cleanCloseLeavesNothingToPutBack();
    void dualCourseOnCourseComeBackToTheirCourse();
    void killedOneSecondAfterAFinish();
    void timingChild();

private:
    // The race on disk with racers 1..6, a timing screen of a fresh model showing.
    void OpenScreen();
    void Start(const QString& bib, qint32 time);
    void Finish(qint32 time);

    std::unique_ptr<TestEnv> env;
    std::unique_ptr<SetClock> clock;
    std::unique_ptr<RecordingModel> model;
    std::unique_ptr<ModelScreen> screen;
    QString raceFile;
};

void TestTimingSave::init() {
    env = std::make_unique<TestEnv>();
    DataFolder = env->MakeFolder(QStringLiteral("data"));
    DefaultFolder = DataFolder;
    InitDefaults(Defaults);
    for (int c = 1; c <= 8; ++c)
        TimerSettings().SetMappedInput(1, c, qint8(c));
    for (int input = 1; input <= 2; ++input)
        TimerSettings().SetLockout(1, input, 0);
    RaceHeader.RaceTypeRadio = 0;
    AddRacers(6);
    raceFile = DataFolder + QStringLiteral("/Ridge Cup.xml");
    RaceHeader.FileNameLabel = raceFile;
    QVERIFY(SaveRaceFile(DataFolder));
    clock = std::make_unique<SetClock>(TenAM - 1000);
}

void TestTimingSave::cleanup() {
    screen.reset();
    model.reset();
    clock.reset();
    TimingSave::Reset();
    env.reset();
}

void TestTimingSave::OpenScreen() {
    screen.reset();
    model = std::make_unique<RecordingModel>();
    screen = std::make_unique<ModelScreen>(*model);
    model->Show();
}

void TestTimingSave::Start(const QString& bib, qint32 time) {
    clock->Advance(time - clock->tod);
    model->PutOnStartLine(bib);
    Recorder().TimeFromTimer(1, 0, 1, time, QString(), 0);
    model->PollTick();
}

void TestTimingSave::Finish(qint32 time) {
    clock->Advance(time - clock->tod);
    Recorder().TimeFromTimer(2, 0, 2, time, QString(), 0);
    model->PollTick();
}

void TestTimingSave::journalLinesBeforeTheImpulseGoesOn() {
    OpenScreen();
    ImpulseJournal::SetRawLine(QStringLiteral("0001 C0  10:00:00.1230\r"));
    Recorder().TimeFromTimer(1, 5, 1, TenAM + 123, QStringLiteral("27"), 0);
    // On disk while the impulse still waits in the queue for the screen.
    QCOMPARE(TimeQueueWaiting(), 1);
    ImpulseJournal::SetRawLine(QString());
    Recorder().NetTimeFromTimer(12, -1, 0);
    const QString file = DataFolder + QStringLiteral("/Backups/Ridge Cup impulses.txt");
    QCOMPARE(ImpulseJournal::FileFor(raceFile), file);
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
    QCOMPARE(lines.size(), 5); // heading, column names, two impulses, the end of the last line
    QVERIFY(lines[0].startsWith(QStringLiteral("# Impulses of Ridge Cup.xml")));
    const QStringList first = lines[2].split(u'\t');
    QCOMPARE(first.size(), 7);
    QCOMPARE(first[0], QStringLiteral("1"));
    QCOMPARE(first[1], QStringLiteral("1"));
    QCOMPARE(first[2], QStringLiteral("1/5"));
    QCOMPARE(first[3], QStringLiteral("10:00:00.123"));
    QCOMPARE(first[5], QStringLiteral("27"));
    QCOMPARE(first[6], QStringLiteral("0001 C0  10:00:00.1230")); // the timer's line, one line of text
    const QStringList second = lines[3].split(u'\t');
    QCOMPARE(second.mid(0, 4), QStringList({"2", "1012", "E12", "DNF"}));
}

void TestTimingSave::journalContinuesItsSequenceAndKeepsItsHeading() {
    Recorder().TimeFromTimer(1, 0, 1, TenAM, QString(), 0);
    Recorder().TimeFromTimer(2, 0, 2, TenAM + 5000, QString(), 0);
    // The program starts again: the journal is opened afresh and goes on counting.
    ImpulseJournal::Close();
    Recorder().TimeFromTimer(2, 0, 2, TenAM + 9000, QString(), 0);
    const QStringList lines = JournalLines(raceFile);
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines[2].startsWith(QStringLiteral("3\t2\t")));
    QFile f(ImpulseJournal::FileFor(raceFile));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll().count("# Impulses of"), 1);
    // Another race has its own journal.
    RaceHeader.FileNameLabel = DataFolder + QStringLiteral("/Other.xml");
    Recorder().TimeFromTimer(1, 0, 1, TenAM, QString(), 0);
    QCOMPARE(JournalLines(RaceHeader.FileNameLabel).size(), 1);
}

void TestTimingSave::burstOfChangesMakesOneSaveWithinASecond() {
    OpenScreen();
    int saves = 0;
    QObject counter;
    connect(&Events(), &RaceEvents::RaceFileSaving, &counter, [&saves] { ++saves; });
    const QByteArray before = [&] {
        QFile f(raceFile);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // Three starts and a finish within 150 ms, the schedule stepping every 50 ms meanwhile.
    Start("1", TenAM);
    TimingSave::Tick(clock->mono);
    clock->Advance(50);
    Start("2", clock->tod);
    TimingSave::Tick(clock->mono);
    clock->Advance(50);
    Start("3", clock->tod);
    TimingSave::Tick(clock->mono);
    clock->Advance(50);
    Finish(clock->tod);
    TimingSave::Tick(clock->mono);
    QCOMPARE(saves, 0); // still in the burst
    for (int i = 0; i < 8; ++i) {
        clock->Advance(100);
        TimingSave::Tick(clock->mono);
    }
    QCOMPARE(saves, 1);
    BackgroundSave::WaitIdle(false);
    QFile f(raceFile);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray after = f.readAll();
    QVERIFY(after != before);
    QCOMPARE(after, RaceFileBytes());
    // Nothing changed since: no further save.
    clock->Advance(2000);
    TimingSave::Tick(clock->mono);
    QCOMPARE(saves, 1);
}

void TestTimingSave::failedBackgroundSaveIsToldOnce() {
    DialogScript script;
    const QByteArray before = RaceFileBytes();
    // A full disk: every write of the worker fails; the race file on disk stays whole.
    SetSafeSaveWriterForTest([](int, const char*, unsigned long) -> long {
        errno = ENOSPC;
        return -1;
    });
    QList<bool> results;
    script.Answer(mrOk, "Unable to Save Race File");
    Race.Comp[1].LastName = QStringLiteral("Changed");
    QVERIFY(SaveRaceFileInBackground(DataFolder, {}, [&](bool saved) { results << saved; }));
    BackgroundSave::WaitIdle(false);
    QVERIFY(SafeSaveLastError.contains(QStringLiteral("write failed")));
    // The next failure is not told again while the disk stays full.
    QVERIFY(SaveRaceFileInBackground(DataFolder, {}, [&](bool saved) { results << saved; }));
    BackgroundSave::WaitIdle(false);
    {
        QFile f(raceFile);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
    }
    SetSafeSaveWriterForTest({});
    QVERIFY(SaveRaceFileInBackground(DataFolder, {}, [&](bool saved) { results << saved; }));
    BackgroundSave::WaitIdle(false);
    QCOMPARE(results, QList<bool>({false, false, true}));
    QCOMPARE(script.Pending(), 0);
    QCOMPARE(script.Unexpected(), 0);
    QFile f(raceFile);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray after = f.readAll();
    QVERIFY(after != before);
    QCOMPARE(after, RaceFileBytes());
    // No temporary file is left beside the race.
    QCOMPARE(QDir(DataFolder).entryList(QDir::Files | QDir::Hidden),
             QStringList({QStringLiteral("Defaults.xml"), QStringLiteral("Ridge Cup.xml")}));
}

void TestTimingSave::onCourseComeBackInStartOrderButNoDNF() {
    OpenScreen();
    Start("1", TenAM);
    Start("2", TenAM + 20000);
    Start("3", TenAM + 40000);
    Start("4", TenAM + 60000);
    model->SetDNF("2"); // the operator's DNF: off the course for good
    Finish(TenAM + 70000);
    QCOMPARE(OnCourseBibs(*model), QStringList({"3", "4"}));
    TimingSave::Flush();
    QVERIFY(QFile::exists(TimingSave::OnCourseFileFor(raceFile)));

    // The program ends here without the screen closing; the race is read again at the next start.
    screen.reset();
    model.reset();
    TimingSave::Reset();
    ClearRace(Race);
    QVERIFY(LoadRaceFile(raceFile));
    QCOMPARE(Status("2"), QStringLiteral("2/-")); // DNF and on course look alike in the race file
    QCOMPARE(Status("3"), QStringLiteral("2/-"));
    const int logBefore = TimingLogCount;
    OpenScreen();
    QCOMPARE(OnCourseBibs(*model), QStringList({"3", "4"}));
    QCOMPARE(model->OnCourse(OnCourseSlots).RunText, QStringLiteral("Run 1"));
    QVERIFY(model->Trash().isEmpty());
    const QStringList back = TimingLogLines.mid(logBefore).filter(QStringLiteral("back on course"));
    QCOMPARE(back, QStringList({"Bib 3    back on course after the program ended unexpectedly, run 1",
                                "Bib 4    back on course after the program ended unexpectedly, run 1"}));
    // The record is consumed, and the next finish goes to the one on course longest.
    QVERIFY(!QFile::exists(TimingSave::OnCourseFileFor(raceFile)));
    Finish(TenAM + 100000);
    QCOMPARE(Status("3"), QStringLiteral("1/f"));
    QCOMPARE(OnCourseBibs(*model), QStringList({"4"}));
}

void TestTimingSave::recordIsCheckedAgainstTheRace_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("back");
    QTest::newRow("as recorded") << QString() << QStringList({"1", "2"});
    QTest::newRow("finished since") << QStringLiteral("finish 1") << QStringList({"2"});
    QTest::newRow("another run since") << QStringLiteral("run 2") << QStringList({"1"});
    QTest::newRow("competitor gone") << QStringLiteral("delete 1") << QStringList({"2"});
    QTest::newRow("another kind of screen") << QStringLiteral("dual") << QStringList();
}

void TestTimingSave::recordIsCheckedAgainstTheRace() {
    QFETCH(QString, change);
    QFETCH(QStringList, back);
    OpenScreen();
    Start("1", TenAM);
    Start("2", TenAM + 20000);
    TimingSave::Flush();
    screen.reset();
    model.reset();
    int index = 0;
    if (change == QStringLiteral("finish 1") && FindCompetitor("1", index)) {
        Race.Comp[index].Times.last().Finish = TenAM + 60000;
        Race.Comp[index].Times.last().Status = StatusFinished;
    } else if (change == QStringLiteral("run 2") && FindCompetitor("2", index)) {
        AddTimeEntry(Race.Comp[index]);
    } else if (change == QStringLiteral("delete 1") && FindCompetitor("1", index)) {
        Race.Comp[index].Bib = QStringLiteral("101");
    } else if (change == QStringLiteral("dual")) {
        QFile f(TimingSave::OnCourseFileFor(raceFile));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QByteArray text = f.readAll();
        f.close();
        text.replace("kind\t0", "kind\t1");
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    OpenScreen();
    QCOMPARE(OnCourseBibs(*model), back);
}

void TestTimingSave::cleanCloseLeavesNothingToPutBack() {
    OpenScreen();
    Start("1", TenAM);
    TimingSave::Flush();
    QVERIFY(QFile::exists(TimingSave::OnCourseFileFor(raceFile)));
    Finish(TenAM + 50000);
    QVERIFY(model->CanClose());
    model->Close();
    BackgroundSave::WaitIdle(false);
    QVERIFY(!QFile::exists(TimingSave::OnCourseFileFor(raceFile)));
    OpenScreen();
    QCOMPARE(model->OnCourseCount(), 0);
    QVERIFY(TimingLogLines.filter(QStringLiteral("back on course")).isEmpty());
}

void TestTimingSave::dualCourseOnCourseComeBackToTheirCourse() {
    RaceHeader.RaceTypeRadio = RaceTypeDualCourse;
    auto dual = std::make_unique<RecordingDualModel>();
    dual->Show();
    for (const auto& [side, bib, time] : {std::tuple{DualLeft, "1", TenAM}, std::tuple{DualRight, "2", TenAM + 1000},
                                          std::tuple{DualLeft, "3", TenAM + 20000}}) {
        clock->Advance(time - clock->tod);
        dual->PutOnStartLine(side, QString::fromLatin1(bib));
        dual->StartReceived(side, 0, time, time);
    }
    dual->FinishReceived(DualLeft, 0, TenAM + 45000);
    TimingSave::Flush();
    QVERIFY(QFile::exists(TimingSave::OnCourseFileFor(raceFile)));

    // The program ends without the screen closing; the race is read again and the screen opens.
    dual.reset();
    TimingSave::Reset();
    ClearRace(Race);
    QVERIFY(LoadRaceFile(raceFile));
    dual = std::make_unique<RecordingDualModel>();
    dual->Show();
    QCOMPARE(dual->Sides[DualLeft].OnCourse[7].Bib, QStringLiteral("3"));
    QCOMPARE(dual->Sides[DualRight].OnCourse[7].Bib, QStringLiteral("2"));
    QCOMPARE(dual->OnCourseCount(DualLeft) + dual->OnCourseCount(DualRight), 2);
    QCOMPARE(TimingLogLines.filter(QStringLiteral("back on course")).size(), 2);
    // The next right finish goes to the competitor put back, and a clean close removes the record.
    dual->FinishReceived(DualRight, 0, TenAM + 47000);
    QCOMPARE(Status("2"), QStringLiteral("1/f"));
    dual->FinishReceived(DualLeft, 0, TenAM + 66000);
    QVERIFY(dual->CanClose());
    dual->Close();
    BackgroundSave::WaitIdle(false);
    QVERIFY(!QFile::exists(TimingSave::OnCourseFileFor(raceFile)));
}

void TestTimingSave::killedOneSecondAfterAFinish() {
    // The timing runs in a process of its own (this test program, running timingChild) on the real clocks and its
    // own event loop, which drives the save's schedule as in the program; it is killed one second after the finish.
    clock.reset();
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("GONDREL_TIMING_CHILD"), DataFolder);
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("timingChild")});
    QVERIFY(child.waitForStarted(10000));
    QByteArray out;
    while (!out.contains("finished\n") && child.waitForReadyRead(20000))
        out += child.readAllStandardOutput();
    QVERIFY2(out.contains("finished\n"), out.constData());
    QThread::msleep(1000);
    ::kill(pid_t(child.processId()), SIGKILL);
    QVERIFY(child.waitForFinished(10000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);

    // Started again: the race as the disk has it.
    TimingSave::Reset();
    ImpulseJournal::Close();
    ClearRace(Race);
    ClearLog();
    QVERIFY(LoadRaceFile(raceFile));
    QCOMPARE(Status("1"), QStringLiteral("1/f")); // the finish is kept
    int index = 0;
    QVERIFY(FindCompetitor("1", index));
    QCOMPARE(ResultTime(Race.Comp[index], 1) / 1000, 65);
    QCOMPARE(TimingLogLines.filter(QStringLiteral("Finish ")).size(), 1);
    const QStringList journal = JournalLines(raceFile);
    QCOMPARE(journal.size(), 5);
    QVERIFY(journal[4].startsWith(QStringLiteral("5\t2\t2/0\t")));
    clock = std::make_unique<SetClock>(NowMS());
    OpenScreen();
    QCOMPARE(OnCourseBibs(*model), QStringList({"2", "3"}));
    QCOMPARE(Status("4"), QStringLiteral("2/-"));
    QCOMPARE(TimingLogLines.filter(QStringLiteral("back on course")).size(), 2);
}

void TestTimingSave::timingChild() {
    const QString data = qEnvironmentVariable("GONDREL_TIMING_CHILD");
    if (data.isEmpty())
        QSKIP("the timing process of the kill trial: run by killedOneSecondAfterAFinish");
    clock.reset();
    DataFolder = data;
    DefaultFolder = data;
    raceFile = data + QStringLiteral("/Ridge Cup.xml");
    ClearRace(Race);
    QVERIFY(LoadRaceFile(raceFile));
    OpenScreen();
    const qint32 t0 = NowMS();
    for (const char* bib : {"1", "2", "3", "4"}) {
        model->PutOnStartLine(QString::fromLatin1(bib));
        Recorder().TimeFromTimer(1, 0, 1, NowMS(), QString(), 0);
        model->PollTick();
        QTest::qWait(30);
    }
    model->SetDNF("4");
    Recorder().TimeFromTimer(2, 0, 2, t0 + 65432, QString(), 0);
    model->PollTick();
    std::fputs("finished\n", stdout);
    std::fflush(stdout);
    QTest::qWait(30000); // the kill comes long before
}

QTEST_GUILESS_MAIN(TestTimingSave)
#include "tst_timingsave.moc"
