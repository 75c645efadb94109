#pragma once
// A small file system of its own for a test (a tmpfs of a given size), mounted where the test may (as root):
// the real form of a full disk or a read-only medium. Tests that cannot mount one here fall back or skip.

#include <QString>

class ScratchMount {
public:
    ScratchMount() = default;
    ScratchMount(const ScratchMount&) = delete;
    ScratchMount& operator=(const ScratchMount&) = delete;
    ~ScratchMount();
    // Creates the folder and mounts a tmpfs of sizeKB there; false when no file system can be mounted here.
    bool Mount(const QString& folder, int sizeKB);
    // Makes the mounted file system read-only (what is on it stays readable).
    bool RemountReadOnly();
    QString Folder() const { return folder; }

private:
    QString folder;
    int sizeKB = 0;
    bool mounted = false;
};
