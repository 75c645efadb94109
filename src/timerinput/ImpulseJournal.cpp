/*
 * Appends each impulse to a text file that belongs to the race and forces it to disk. Append finds
 * the race from the header, has Open switch files when the name has changed, and writes one line
 * containing the text last given to SetRawLine. The open file and that text are static state
 * without a lock, so calls must not overlap.
 */
#include "timerinput/ImpulseJournal.h"

#include "platform/Clock.h"
#include "platform/DebugLog.h"
#include "race/Lib.h"
#include "race/RaceHeader.h"
#include "race/SetDataPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTime>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace ImpulseJournal {
namespace {

const char* const Unit = "ImpulseJournal";

struct OpenJournal {
    QString name;
    int fd = -1;
    qint64 sequence = 0; // the last sequence number in the file
};

OpenJournal& J() {
    static OpenJournal journal;
    return journal;
}

QString& RawLine() {
    static QString raw;
    return raw;
}

// Control characters shown as "\r", "\n", "\t" or "\xNN", so that one impulse stays one line.
QString Escaped(const QString& text) {
    // The backslash is doubled so that a received "\n" of two characters stays distinct from an
    // escaped line feed. A byte of 2 becomes "\x02".
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == u'\r')
            out += QStringLiteral("\\r");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\t')
            out += QStringLiteral("\\t");
        else if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c.unicode() < 32 || c.unicode() == 127)
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QChar(u'0'));
        else
            out += c;
    }
    return out;
}

bool WriteAllFd(int fd, const QByteArray& bytes) {
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        // write may take only part of the bytes, or be interrupted by a signal before it takes
        // any; the loop goes on from where it stopped.
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

// Reads errno, so it has to be called straight after the failed system call.
void Fail(const QString& what) {
    WriteDebugLog(QString::fromLatin1(Unit), __LINE__,
                  what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno)));
}

// The journal of the race file open: opened (created with its heading) when the race changed.
bool Open(const QString& raceFile) {
    OpenJournal& j = J();
    const QString name = FileFor(raceFile);
    if (j.fd >= 0 && j.name == name)
        return true;
    if (j.fd >= 0)
        ::close(j.fd);
    // The state is cleared before the new file is tried. If opening fails, fd stays -1 and the
    // next Append tries again.
    j = OpenJournal{};
    QDir().mkpath(QFileInfo(name).absolutePath());
    qint64 lines = 0;
    {
        QFile existing(name);
        if (existing.open(QIODevice::ReadOnly)) {
            const QByteArray all = existing.readAll();
            // Numbering continues from the lines already there: 7 line feeds less the 2 of the
            // heading give 5, so the next impulse is number 6.
            lines = all.count('\n');
            if (all.startsWith('#'))
                lines -= 2; // the heading
        }
    }
    const int fd = ::open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        Fail(QStringLiteral("cannot open ") + name);
        return false;
    }
    j.fd = fd;
    j.name = name;
    j.sequence = std::max<qint64>(0, lines);
    // An end position of 0 means the file is empty, so a reopened journal gets no second heading.
    if (::lseek(fd, 0, SEEK_END) == 0) {
        const QString heading = QStringLiteral("# Impulses of ") + QFileInfo(raceFile).fileName() +
                                QStringLiteral(", as the timer sent them\n# sequence\tchannel\tinputs\ttime\tPC "
                                               "time\tbib\ttimer line\n");
        WriteAllFd(fd, heading.toUtf8());
    }
    return true;
}

} // namespace

QString FileFor(const QString& raceFile) {
    // completeBaseName drops only the last suffix: "Cup.run1.xml" gives "Cup.run1 impulses.txt".
    const QFileInfo info(raceFile);
    return BackupFolderFor(raceFile) + u'/' + info.completeBaseName() + QStringLiteral(" impulses.txt");
}

void SetRawLine(const QString& text) {
    RawLine() = text;
}

bool Append(int input1, int input2, int channel, qint32 timeMs, const QString& bib) {
    const QString raceFile = RaceHeader.FileNameLabel;
    if (raceFile.isEmpty() || !Open(raceFile))
        return false;
    OpenJournal& j = J();
    // A net time carries its bib in input1 above 1000: 1042 is written as "E42". Otherwise inputs
    // 1 and 2 are written as "1/2". A time of -1 means DNF only for a net time.
    const bool netTime = input1 > 1000;
    const QString inputs = netTime ? QStringLiteral("E") + QString::number(input1 - 1000)
                                   : QString::number(input1) + u'/' + QString::number(input2);
    const QString time = netTime && timeMs == -1 ? QStringLiteral("DNF") : MSToTimeText(timeMs, 12, 3).trimmed();
    const QString pcTime = QTime::fromMSecsSinceStartOfDay(NowMS()).toString(QStringLiteral("hh:mm:ss.zzz"));
    const QString line = QString::number(j.sequence + 1) + u'\t' + QString::number(channel) + u'\t' + inputs + u'\t' +
                         time + u'\t' + pcTime + u'\t' + Escaped(bib) + u'\t' + Escaped(RawLine().trimmed()) + u'\n';
    if (!WriteAllFd(j.fd, line.toUtf8())) {
        Fail(QStringLiteral("cannot write ") + j.name);
        return false;
    }
    // The number counts as used once the line is written, even if the flush then fails, because
    // the line is already in the file. A failed write leaves the number for the next impulse.
    ++j.sequence;
    if (::fdatasync(j.fd) != 0) {
        Fail(QStringLiteral("cannot flush ") + j.name);
        return false;
    }
    return true;
}

// The raw text is dropped as well, so that a later impulse is not recorded with an old timer line.
void Close() {
    OpenJournal& j = J();
    if (j.fd >= 0)
        ::close(j.fd);
    j = OpenJournal{};
    RawLine().clear();
}

} // namespace ImpulseJournal
