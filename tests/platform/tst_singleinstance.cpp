// The single-instance lock: a second copy is refused while the first runs, and the lock of a copy
// that was killed is taken over. The other copy is this test program started again as a child
// ("--hold-lock"), so the lock really belongs to another process.

#include "platform/SingleInstance.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <csignal>
#include <cstdio>
#include <unistd.h>

class TestSingleInstance : public QObject {
    Q_OBJECT
private slots:
    void lockFileInRuntimeFolder();
    void secondLockInProcessRefused();
    void otherProcessRefusedThenKilledTakenOver();
    void normalExitReleases();
};

namespace {
// Starts a child holding the lock; it prints "locked" once it holds it.
bool StartHolder(QProcess& child, const QString& runtime) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", runtime);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {"--hold-lock"});
    if (!child.waitForStarted(5000))
        return false;
    if (!child.waitForReadyRead(5000))
        return false;
    return child.readAll().contains("locked");
}
} // namespace

void TestSingleInstance::lockFileInRuntimeFolder() {
    TestEnv env;
    SingleInstance instance;
    QCOMPARE(instance.LockFilePath(), env.Home() + "/runtime/Gondrel");
    QVERIFY(instance.TryAcquire());
    QVERIFY(instance.Held());
    QVERIFY(QFileInfo::exists(env.Home() + "/runtime/Gondrel"));
}

void TestSingleInstance::secondLockInProcessRefused() {
    TestEnv env;
    SingleInstance first;
    QVERIFY(first.TryAcquire());
    SingleInstance second;
    QVERIFY(!second.TryAcquire());
    QVERIFY(!second.Held());
}

void TestSingleInstance::otherProcessRefusedThenKilledTakenOver() {
    TestEnv env;
    QProcess child;
    QVERIFY(StartHolder(child, env.Home() + "/runtime"));

    SingleInstance mine;
    QVERIFY(!mine.TryAcquire());
    // Age alone never makes a running copy's lock stale.
    QFile lockFile(mine.LockFilePath());
    QVERIFY(lockFile.open(QIODevice::ReadOnly));
    QVERIFY(lockFile.setFileTime(QDateTime::currentDateTime().addDays(-3), QFileDevice::FileModificationTime));
    lockFile.close();
    QVERIFY(!mine.TryAcquire());

    ::kill(pid_t(child.processId()), SIGKILL);
    QVERIFY(child.waitForFinished(5000));
    QVERIFY(QFileInfo::exists(mine.LockFilePath())); // left behind by the killed copy
    QVERIFY(mine.TryAcquire());
}

void TestSingleInstance::normalExitReleases() {
    TestEnv env;
    {
        SingleInstance first;
        QVERIFY(first.TryAcquire());
    }
    SingleInstance again;
    QVERIFY(again.TryAcquire());
}

int main(int argc, char** argv) {
    if (argc > 1 && qstrcmp(argv[1], "--hold-lock") == 0) {
        QCoreApplication app(argc, argv);
        SingleInstance holder;
        if (!holder.TryAcquire())
            return 2;
        std::printf("locked\n");
        std::fflush(stdout);
        for (;;)
            ::pause();
    }
    QCoreApplication app(argc, argv);
    TestSingleInstance test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_singleinstance.moc"
