#pragma once
// A small FTP server on 127.0.0.1 for tests: python3-pyftpdlib on a free port, with one account that writes into
// a temporary folder. The destructor stops it.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class LoopbackFtpServer {
public:
    LoopbackFtpServer() = default;
    ~LoopbackFtpServer();
    LoopbackFtpServer(const LoopbackFtpServer&) = delete;
    LoopbackFtpServer& operator=(const LoopbackFtpServer&) = delete;

    // Starts the server with the account and waits until it takes connections. False when it cannot run here
    // (pyftpdlib is not installed) or does not start listening: the caller skips its test.
    bool Start(const QString& user, const QString& password);
    // "127.0.0.1:<port>", as the program's FTP host setting takes it.
    QString Host() const { return QStringLiteral("127.0.0.1:%1").arg(port); }
    // The folder the account writes into.
    QString Root() const { return root.path(); }

private:
    QTemporaryDir root;
    QProcess process;
    quint16 port = 0;
};
