/*
 * Opens a raw pty pair, gives its slave stable names on disk and moves bytes through the
 * non-blocking master. The constructor opens both ends or leaves both descriptors at -1, and the
 * close methods return to that same -1, so they can run in any order and more than once. Links and
 * catalog lines use the slave name kept at opening. The destructor closes descriptors only; links
 * and catalog lines stay on disk unless Unplug or RelinkPort removes the link.
 */
#include "support/PtyPair.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <cerrno>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {
void MakeRaw(int fd) {
    termios raw{};
    tcgetattr(fd, &raw);
    cfmakeraw(&raw);
    tcsetattr(fd, TCSANOW, &raw);
}
} // namespace

PtyPair::PtyPair() {
    char name[256] = {};
    if (openpty(&master, &slave, name, nullptr, nullptr) != 0) {
        master = slave = -1;
        return;
    }
    slaveName = QString::fromLocal8Bit(name);
    MakeRaw(slave);
    MakeRaw(master);
    // With O_NONBLOCK a full or empty pty answers at once with EAGAIN, so Send and Receive can
    // keep their time-outs and let events run between tries.
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
}

PtyPair::~PtyPair() {
    Vanish();
}

void PtyPair::Vanish() {
    CloseMaster();
    CloseSlave();
}

void PtyPair::Unplug(const QString& dataFolder, const QString& linkName) {
    Vanish();
    RelinkPort(dataFolder, linkName, QString());
}

bool RelinkPort(const QString& dataFolder, const QString& linkName, const QString& device) {
    const QString link = dataFolder + '/' + linkName;
    // QFile::link does not replace an existing name, so the old link goes first. A link that was
    // not there is no failure: the result of remove is ignored.
    QFile::remove(link);
    return device.isEmpty() || QFile::link(device, link);
}

bool PtyPair::ListAs(const QString& dataFolder, int number, const QString& linkName) {
    if (MakeLink(dataFolder, linkName).isEmpty())
        return false;
    QFile file(dataFolder + "/SerialPorts.ini");
    const QByteArray line = QByteArray::number(number) + '=' + QFile::encodeName(dataFolder + '/' + linkName) + '\n';
    if (file.open(QIODevice::ReadOnly) && file.readAll().contains(line))
        return true;
    // An open QFile refuses a second open, so reading must end before the append. On a first call
    // the read open fails for want of a file, and the append open creates it.
    file.close();
    if (!file.open(QIODevice::Append))
        return false;
    return file.write(line) == line.size();
}

void PtyPair::CloseMaster() {
    if (master >= 0)
        ::close(master);
    master = -1;
}

void PtyPair::CloseSlave() {
    if (slave >= 0)
        ::close(slave);
    slave = -1;
}

QString PtyPair::MakeLink(const QString& folder, const QString& name) const {
    const QString link = folder + "/" + name;
    QFile::remove(link);
    return QFile::link(slaveName, link) ? link : QString();
}

// Appends without looking for an earlier line, where ListAs reads first. Port 3 gives
// "3=<dataFolder>/tty-test-port3".
QString PtyPair::AddToPortCatalog(const QString& dataFolder, int portNumber) const {
    const QString link = MakeLink(dataFolder, QString("tty-test-port%1").arg(portNumber));
    if (link.isEmpty())
        return {};
    QFile catalog(dataFolder + "/SerialPorts.ini");
    if (!catalog.open(QIODevice::WriteOnly | QIODevice::Append))
        return {};
    const QByteArray line = QByteArray::number(portNumber) + "=" + QFile::encodeName(link) + "\n";
    return catalog.write(line) == line.size() ? link : QString();
}

bool PtyPair::Send(const QByteArray& bytes, int timeoutMS) const {
    if (master < 0)
        return false;
    qsizetype sent = 0;
    QElapsedTimer clock;
    clock.start();
    while (sent < bytes.size()) {
        const ssize_t n = ::write(master, bytes.constData() + sent, size_t(bytes.size() - sent));
        if (n > 0) {
            // A write may be taken in part: if 4000 of 5000 bytes go, the next turn writes the
            // last 1000 from offset 4000. The time-out is checked only after a try that made no
            // progress.
            sent += qsizetype(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            return false;
        if (clock.elapsed() >= timeoutMS)
            return false;
        QTest::qWait(5); // the program reads while we wait for room
    }
    return true;
}

QByteArray PtyPair::Receive(int wantBytes, int timeoutMS) const {
    QByteArray got;
    if (master < 0)
        return got;
    QElapsedTimer clock;
    clock.start();
    // Each read takes up to 256 bytes, so the result can exceed wantBytes: asking for 10 with 40
    // waiting returns 40. A read error counts as "nothing yet", and a time-out returns what has
    // come so far.
    while (got.size() < wantBytes && clock.elapsed() < timeoutMS) {
        char buffer[256];
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n > 0)
            got.append(buffer, qsizetype(n));
        else
            QTest::qWait(5);
    }
    return got;
}
