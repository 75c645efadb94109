// The timer settings object: each named write changes one field of the working copy and says so once, the
// saved copy stays apart until the working one is stored, the settings-loaded notice replaces the working
// copy. The heartbeat: the 100 ms tick runs its followers with the clock it is given, and the one-second read
// takes the network timer's lines only when the stored connection kind is the network.

#include "race/Defaults.h"
#include "race/RaceEvents.h"
#include "race/SetDataPath.h"
#include "support/TestEnv.h"
#include "timerinput/LANTimer.h"
#include "timerinput/Recorder.h"
#include "timerinput/TimerConnection.h"
#include "timerinput/TimerHeartbeat.h"
#include "timerinput/TimerSettings.h"

#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <functional>

using Write = std::function<void()>;
Q_DECLARE_METATYPE(Write)

class TestTimerSettings : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void aWriteSaysItsKeyOnce_data();
    void aWriteSaysItsKeyOnce();
    void workingAndSavedStayApartUntilStored();
    void settingsLoadedBecomesTheWorkingCopy();
    void tickRunsFollowersWithItsClock();
    void networkReadFollowsTheStoredKind();

private:
    std::unique_ptr<TestEnv> env;
};

void TestTimerSettings::init() {
    env = std::make_unique<TestEnv>();
    DataFolder = env->MakeFolder("data");
    DefaultFolder = DataFolder;
}

void TestTimerSettings::cleanup() {
    ResetTimerLink();
    env.reset();
}

void TestTimerSettings::aWriteSaysItsKeyOnce_data() {
    QTest::addColumn<Write>("write");
    QTest::addColumn<QString>("key");
    QTest::addColumn<std::function<bool(const TimingDataType&)>>("changed");
    TimerSettingsModel& s = TimerSettings();
    using Check = std::function<bool(const TimingDataType&)>;
    QTest::newRow("connection kind") << Write([&] { s.SetConnectionKind(TimerConnectionKind::USB); })
                                     << TimerKey::SerialLAN << Check([](auto& t) { return t.SerialLAN == 2; });
    QTest::newRow("port") << Write([&] { s.SetTimerPort(4); }) << TimerKey::Port
                          << Check([](auto& t) { return t.Port == 4; });
    QTest::newRow("model") << Write([&] { s.SetTimerModel(TimerModel::TIMY); }) << TimerKey::Index
                           << Check([](auto& t) { return t.Index == TimerModel::TIMY; });
    QTest::newRow("lockout") << Write([&] { s.SetLockout(2, 3, 700); }) << TimerKey::Delay
                             << Check([](auto& t) { return t.Delay[2][3] == 700; });
    QTest::newRow("one channel's input") << Write([&] { s.SetMappedInput(2, 16, 4); }) << TimerKey::Mapping
                                         << Check([](auto& t) { return t.Map[2][16] == 4; });
    QTest::newRow("speed-trap eye") << Write([&] { s.SetSpeedTrapEnd(3, 9); }) << TimerKey::Mapping
                                    << Check([](auto& t) { return t.STEnd[3] == 9; });
    QTest::newRow("scoreboard display time")
        << Write([&] { s.SetDisplayTime(12); }) << TimerKey::SBDT << Check([](auto& t) { return t.SBDT == 12; });
    QTest::newRow("capture bibs") << Write([&] { s.SetRaceTime2CaptureStarts(true); })
                                  << TimerKey::RaceTime2CaptureStarts
                                  << Check([](auto& t) { return t.RaceTime2CaptureStarts; });
}

void TestTimerSettings::aWriteSaysItsKeyOnce() {
    QFETCH(Write, write);
    QFETCH(QString, key);
    QFETCH(std::function<bool(const TimingDataType&)>, changed);
    QSignalSpy spy(&TimerSettings(), &TimerSettingsModel::changed);
    write();
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy[0][0].toString(), key);
    QVERIFY(changed(TimerSettings().Working()));
    // The same value again changes nothing and says nothing.
    write();
    QCOMPARE(spy.size(), 1);
}

void TestTimerSettings::workingAndSavedStayApartUntilStored() {
    TimerSettingsModel& s = TimerSettings();
    s.SetTimerPort(5);
    s.SetScoreboardPort(6);
    QCOMPARE(int(s.Saved().Port), 0);
    QCOMPARE(int(s.Saved().SBPort), 0);
    QVERIFY(!QFile::exists(DefaultFolder + "/Defaults.xml"));
    // The scoreboard port alone is stored at once.
    s.StoreScoreboardPort();
    QCOMPARE(int(s.Saved().SBPort), 6);
    QCOMPARE(int(s.Saved().Port), 0);
    QVERIFY(QFile::exists(DefaultFolder + "/Defaults.xml"));
    s.StoreWorking();
    QVERIFY(s.Saved() == s.Working());
    // The saved copy is what the file holds: read back, it is the same.
    const TimingDataType stored = s.Saved();
    Defaults.TimingData = TimingDataType();
    LoadDefaults();
    QVERIFY(Defaults.TimingData == stored);
}

void TestTimerSettings::settingsLoadedBecomesTheWorkingCopy() {
    Recorder(); // the recorder follows the notice from its creation
    TimingDataType read = TimerSettings().Working();
    read.SerialLAN = 1;
    read.LANTimerIndex = 3;
    read.Delay[1][2] = 900;
    QSignalSpy spy(&TimerSettings(), &TimerSettingsModel::changed);
    emit Events().TimingDataLoaded(read);
    QVERIFY(TimerSettings().Working() == read);
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy[0][0].toString(), TimerKey::All);
    // The recorder locks out with it at once: a finish 0.8 s after the last is inside the new 0.9 s.
    Recorder().TimeFromTimer(2, 0, 2, 36000000, "", 0);
    Recorder().TimeFromTimer(2, 0, 2, 36000800, "", 0);
    QCOMPARE(Recorder().TestRows().size(), 2);
    QVERIFY(!Recorder().TestRows()[0][TestCol::Action].startsWith("Ignored"));
    QVERIFY(Recorder().TestRows()[1][TestCol::Action].startsWith("Ignored"));
}

void TestTimerSettings::tickRunsFollowersWithItsClock() {
    QList<qint64> seen;
    auto follower = std::make_unique<QObject>();
    QObject other;
    Heartbeat().AddTick(follower.get(), [&](qint64 now) { seen << now; });
    Heartbeat().AddTick(&other, [&](qint64 now) { seen << -now; });
    Heartbeat().Tick100(5000);
    QCOMPARE(seen, (QList<qint64>{5000, -5000}));
    // A follower whose window is gone is not called again.
    follower.reset();
    Heartbeat().Tick100(5100);
    QCOMPARE(seen, (QList<qint64>{5000, -5000, -5100}));
}

void TestTimerSettings::networkReadFollowsTheStoredKind() {
    QTcpServer timer;
    QVERIFY(timer.listen(QHostAddress::LocalHost));
    TimerSettings().SetLANTimer(3, "127.0.0.1", timer.serverPort());
    TimerLink().RenewParser();
    QVERIFY(LANTimerClient().Connect("127.0.0.1", timer.serverPort()));
    QTRY_VERIFY_WITH_TIMEOUT(LANTimerClient().Connected() && timer.hasPendingConnections(), 3000);
    std::unique_ptr<QTcpSocket> peer(timer.nextPendingConnection());
    peer->write("A-1 /2 +3\r\n");
    peer->flush();
    // The kind stored is serial: the line waits in the client.
    QTest::qWait(200);
    Heartbeat().NetworkRead(0);
    QVERIFY(TimerLink().RawDataText.isEmpty());
    TimerSettings().SetConnectionKind(TimerConnectionKind::Network);
    Heartbeat().NetworkRead(1000);
    // The line goes into the raw data as received.
    QCOMPARE(TimerLink().RawDataText, QString("A-1 /2 +3\r\n"));
    LANTimerClient().Disconnect();
}

QTEST_MAIN(TestTimerSettings)
#include "tst_timersettings.moc"
