/*
 * Runs pyftpdlib as a child process and polls until its port answers.
 */
#include "support/LoopbackFtpServer.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

LoopbackFtpServer::~LoopbackFtpServer() {
    process.kill();
    process.waitForFinished();
}

bool LoopbackFtpServer::Start(const QString& user, const QString& password) {
    {
        // Port 0 lets the system choose a free port; the block closes the probe so that the child
        // can bind it.
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHost, 0))
            return false;
        port = probe.serverPort();
    }
    process.start("/usr/bin/python3", {"-m", "pyftpdlib", "-i", "127.0.0.1", "-p", QString::number(port), "-w", "-d",
                                       root.path(), "-u", user, "-P", password});
    if (!process.waitForStarted(5000))
        return false;
    // At most 100 tries of up to 150 ms, about 15 seconds.
    for (int i = 0; i < 100; ++i) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        if (socket.waitForConnected(100))
            return true;
        QTest::qWait(50);
    }
    return false;
}
