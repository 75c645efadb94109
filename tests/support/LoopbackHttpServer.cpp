/*
 * Collects the bytes of each connection in a buffer until a whole request is there, records it,
 * then answers and closes the connection. An incomplete request stays in the buffer, and the next
 * readyRead takes it up again from its start. The event loop drives all of this, so a test has to
 * keep it running while it waits for an answer.
 */
#include "support/LoopbackHttpServer.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

LoopbackHttpServer::LoopbackHttpServer() {
    connect(this, &QTcpServer::newConnection, this, &LoopbackHttpServer::OnConnection);
    listen(QHostAddress::LocalHost, 0);
}

QString LoopbackHttpServer::BaseUrl() const {
    return QStringLiteral("http://127.0.0.1:%1/").arg(serverPort());
}

void LoopbackHttpServer::OnConnection() {
    // One newConnection signal can stand for several waiting sockets, so all are taken.
    while (QTcpSocket* socket = nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { OnData(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            buffers.remove(socket);
            continued.remove(socket);
            socket->deleteLater();
        });
    }
}

void LoopbackHttpServer::OnData(QTcpSocket* socket) {
    QByteArray& buffer = buffers[socket];
    buffer += socket->readAll();
    for (;;) {
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        RecordedRequest request;
        // Splitting at '\n' leaves a '\r' on each line, which trimmed() removes.
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.target = first.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers[lines[i].left(colon).trimmed().toLower()] = lines[i].mid(colon + 1).trimmed();
        }
        const qsizetype length = request.headers.value("content-length", "0").toLongLong();
        if (buffer.size() < headerEnd + 4 + length) {
            // This point is reached again with each further piece of the body; the set makes sure
            // that the client, which holds its body back until told to go on, gets the interim
            // reply once.
            if (request.headers.value("expect").toLower() == "100-continue" && !continued.contains(socket)) {
                socket->write("HTTP/1.1 100 Continue\r\n\r\n");
                continued.insert(socket);
            }
            return;
        }
        continued.remove(socket);
        request.body = buffer.mid(headerEnd + 4, length);
        // Removes exactly this request: with headers ending at 100 and a body of 20, 100 + 4 + 20
        // = 124 bytes.
        buffer.remove(0, headerEnd + 4 + length);
        requests.append(request);

        const auto responder = responders.constFind(request.Path());
        const CannedReply reply = responder != responders.constEnd()
                                      ? (*responder)(request)
                                      : replies.value(request.Path(), CannedReply{404, "not found", 0, false});
        if (reply.never)
            continue;
        const QByteArray moved = locations.value(request.Path());
        const QByteArray location = moved.isEmpty() ? QByteArray() : "Location: " + moved + "\r\n";
        QByteArray answer = "HTTP/1.1 " + QByteArray::number(reply.status) + " Canned\r\n" + location +
                            "Content-Type: text/html\r\nContent-Length: " + QByteArray::number(reply.body.size()) +
                            "\r\nConnection: close\r\n\r\n" + reply.body;
        // The client may hang up during a delay, which deletes the socket; the guarded pointer is
        // then null and nothing is sent.
        QPointer<QTcpSocket> target(socket);
        auto send = [target, answer] {
            if (target) {
                target->write(answer);
                target->disconnectFromHost();
            }
        };
        if (reply.delayMS > 0)
            QTimer::singleShot(reply.delayMS, this, send);
        else
            send();
        return;
    }
}
