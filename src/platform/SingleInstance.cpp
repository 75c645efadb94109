#include "platform/SingleInstance.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

QString SingleInstanceLockPath(const QString& name) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + '/' + name;
}

SingleInstance::SingleInstance(const QString& name) : path(SingleInstanceLockPath(name)) {}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::TryAcquire() {
    if (Held())
        return true;
    QDir().mkpath(QFileInfo(path).absolutePath());
    lock = std::make_unique<QLockFile>(path);
    // The lock is held for the life of the program, so its age says nothing: only a lock whose
    // process is gone counts as stale.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0))
        return true;
    lock.reset();
    return false;
}

bool SingleInstance::Held() const {
    return lock && lock->isLocked();
}
