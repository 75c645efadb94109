#include "support/PtyPair.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

PtyPair::PtyPair() {
    char name[256] = {};
    if (openpty(&master, &slave, name, nullptr, nullptr) != 0) {
        master = slave = -1;
        return;
    }
    slaveName = QString::fromLocal8Bit(name);
    termios raw{};
    tcgetattr(slave, &raw);
    cfmakeraw(&raw);
    tcsetattr(slave, TCSANOW, &raw);
    tcgetattr(master, &raw);
    cfmakeraw(&raw);
    tcsetattr(master, TCSANOW, &raw);
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
}

PtyPair::~PtyPair() {
    Vanish();
}

void PtyPair::Vanish() {
    if (master >= 0)
        ::close(master);
    if (slave >= 0)
        ::close(slave);
    master = slave = -1;
}

void PtyPair::Unplug(const QString& dataFolder, const QString& linkName) {
    Vanish();
    RelinkPort(dataFolder, linkName, QString());
}

bool PtyPair::Send(const QByteArray& bytes) const {
    return master >= 0 && ::write(master, bytes.constData(), size_t(bytes.size())) == bytes.size();
}

QByteArray PtyPair::Receive(int wantBytes, int timeoutMS) const {
    QByteArray got;
    QElapsedTimer clock;
    clock.start();
    while (got.size() < wantBytes && clock.elapsed() < timeoutMS) {
        char buffer[256];
        const ssize_t n = master >= 0 ? ::read(master, buffer, sizeof buffer) : -1;
        if (n > 0)
            got.append(buffer, qsizetype(n));
        else
            QTest::qWait(5);
    }
    return got;
}

bool RelinkPort(const QString& dataFolder, const QString& linkName, const QString& device) {
    const QString link = dataFolder + '/' + linkName;
    QFile::remove(link);
    return device.isEmpty() || QFile::link(device, link);
}

bool PtyPair::ListAs(const QString& dataFolder, int number, const QString& linkName) {
    if (!RelinkPort(dataFolder, linkName, slaveName))
        return false;
    QFile file(dataFolder + "/SerialPorts.ini");
    const QByteArray line = QByteArray::number(number) + '=' + (dataFolder + '/' + linkName).toLocal8Bit() + '\n';
    if (file.open(QIODevice::ReadOnly) && file.readAll().contains(line))
        return true;
    file.close();
    if (!file.open(QIODevice::Append))
        return false;
    return file.write(line) == line.size();
}
