/*
 * Mounts a size-limited tmpfs, can turn it read-only, and detaches it on destruction. An object
 * holds at most one mount; the folder and size kept by a successful Mount serve the later remount
 * and unmount.
 */
#include "support/ScratchMount.h"

#include <QDir>
#include <QFile>

#include <sys/mount.h>
#include <unistd.h>

ScratchMount::~ScratchMount() {
    // MNT_DETACH takes the mount out of the tree even while files on it are open.
    if (mounted)
        ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH);
}

bool ScratchMount::Mount(const QString& where, int size) {
    if (mounted || ::geteuid() != 0)
        return false;
    QDir().mkpath(where);
    const QByteArray options = "size=" + QByteArray::number(size) + "k,mode=0755";
    if (::mount("tmpfs", QFile::encodeName(where).constData(), "tmpfs", 0, options.constData()) != 0)
        return false;
    folder = where;
    sizeKB = size;
    mounted = true;
    return true;
}

bool ScratchMount::RemountReadOnly() {
    if (!mounted)
        return false;
    const QByteArray options = "size=" + QByteArray::number(sizeKB) + "k";
    return ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY,
                   options.constData()) == 0;
}
