#pragma once
// One running copy per user: a lock file named after the program in the runtime folder. A lock
// left behind by a copy that was killed is stale and is taken over.

#include <QString>
#include <memory>

class QLockFile;

class SingleInstance {
public:
    explicit SingleInstance(const QString& name = QStringLiteral("Gondrel"));
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this process now holds the lock (kept until the object is destroyed);
    // false when another running process holds it.
    bool TryAcquire();
    bool Held() const;
    QString LockFilePath() const { return path; }

private:
    QString path;
    std::unique_ptr<QLockFile> lock;
};

// The lock file's path for a name: the runtime folder (a temporary folder when there is none) + "/" + name.
QString SingleInstanceLockPath(const QString& name);
