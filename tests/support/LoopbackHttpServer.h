#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for tests: answers each path with a canned reply (optionally
// after a delay, or never) and records every request it receives.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QTcpServer>
#include <functional>

struct RecordedRequest {
    QByteArray method;
    QByteArray target;                    // path and query as sent
    QMap<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;
    QByteArray Path() const { return target.left(target.indexOf('?') < 0 ? target.size() : target.indexOf('?')); }
};

struct CannedReply {
    int status = 200;
    QByteArray body;
    int delayMS = 0;
    bool never = false; // keep the connection open and never answer
};

class LoopbackHttpServer : public QTcpServer {
    Q_OBJECT
public:
    LoopbackHttpServer();
    // The base address "http://127.0.0.1:<port>/".
    QString BaseUrl() const;
    // The reply for one path ("/updatesC.php"); other paths get 404.
    void SetReply(const QByteArray& path, const CannedReply& reply) { replies[path] = reply; }
    // The reply of that path also carries this "Location" header (a redirect, with a 3xx status).
    void SetLocation(const QByteArray& path, const QByteArray& location) { locations[path] = location; }
    // A reply made from the request itself (a stand-in of a service that answers what it was sent); it takes the
    // place of a canned reply for that path.
    using Responder = std::function<CannedReply(const RecordedRequest&)>;
    void SetResponder(const QByteArray& path, Responder responder) { responders[path] = std::move(responder); }
    const QList<RecordedRequest>& Requests() const { return requests; }

private:
    void OnConnection();
    void OnData(QTcpSocket* socket);
    QHash<QByteArray, CannedReply> replies;
    QHash<QByteArray, Responder> responders;
    QHash<QByteArray, QByteArray> locations;
    QList<RecordedRequest> requests;
    QHash<QTcpSocket*, QByteArray> buffers;
    QSet<QTcpSocket*> continued;
};
