#pragma once
// HTTP requests (and the passive FTP upload) on libcurl. A request is blocking; HttpStart() runs it on one of the
// workers of a pool this layer owns and queues its completion to the thread of a context object (the UI thread),
// HttpRunAndWait() runs it there while the caller keeps processing events (an event loop, never a busy wait). The
// program's close waits a bounded time for the requests still running (HttpShutdown). Every request has a connect and a
// total time-out. An empty URL or one without a host sends nothing and fails with an error text. A failure (no
// connection, time-out, HTTP status 400 or above, a reply longer than the request's bound) is never reported as
// success; its reason is in HttpResult::error. A GET follows up to 5 redirects, never from HTTPS to plain HTTP; a
// POST follows none (its body would go to another address), so a redirect reply to a POST fails it.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

// One part of a multipart/form-data POST: a text field, or a file read from disk when filePath is set.
struct HttpFormPart {
    QString name;
    QByteArray value;    // text field value (ignored when filePath is set)
    QString filePath;    // file to upload
    QString fileName;    // name sent for the file (the file's own name when empty)
    QString contentType; // e.g. "application/pdf" (libcurl's default when empty)
};

// The bound of a reply unless a request sets its own: the live-results, update and lookup replies are a few
// kilobytes at most.
constexpr qint64 HttpDefaultMaxReplyBytes = 1024 * 1024;

struct HttpRequest {
    enum Method { Get, PostForm, PostMultipart, FtpPut };
    Method method = Get;
    QString url;
    QByteArray body;           // PostForm: the form-encoded body, sent as given; FtpPut: the file's bytes
    QList<HttpFormPart> parts; // PostMultipart
    QString userName;          // FtpPut: the login (never put into the URL, so never logged)
    QString password;
    int connectTimeoutMS = -1; // -1: the setting Net().ConnectTimeoutMS
    int totalTimeoutMS = -1;   // -1: the setting Net().TotalTimeoutMS
    // The largest reply body read; a longer reply fails the request (its start is not kept as a reply).
    qint64 maxReplyBytes = HttpDefaultMaxReplyBytes;
};

struct HttpResult {
    bool ok = false;   // a reply arrived with a status below 400
    bool sent = false; // false when nothing was sent (no host, bad URL)
    long status = 0;   // HTTP status, 0 when no reply arrived
    QByteArray body;   // the reply body (also kept for an error status)
    QString error;     // why it failed; empty on success
    // The reply as text (UTF-8, Latin-1 when it is not valid UTF-8).
    QString Text() const;
};

// Convenience builders.
HttpRequest HttpGetRequest(const QString& url, int totalTimeoutMS = -1);
HttpRequest HttpPostFormRequest(const QString& url, const QByteArray& body, int totalTimeoutMS = -1);
// A passive FTP upload of data to remotePath ("/folder/file.xml") on host (optionally "host:port").
HttpRequest FtpPutRequest(const QString& host, const QString& remotePath, const QByteArray& data,
                          const QString& userName, const QString& password);

// Runs the request on the calling thread and returns when it is done.
HttpResult HttpPerform(const HttpRequest& request);
// Runs the request on a worker thread; done is called on the context object's thread through a
// queued call. When the context object is gone by then, done is not called.
void HttpStart(const HttpRequest& request, QObject* context, std::function<void(const HttpResult&)> done);
// Runs the request on a worker thread and waits in an event loop until it is done; needs a
// QCoreApplication (without one it runs on the calling thread).
HttpResult HttpRunAndWait(const HttpRequest& request);

// Percent-encoding of a value for application/x-www-form-urlencoded (blank as "+").
QByteArray FormEncode(const QString& value);
// Percent-encoding after RFC 3986: everything but letters, digits, "-", "_", ".", "~".
QByteArray PercentEncode(const QString& value);

// Waits up to boundMS for the requests running on the workers (and those waiting for one) to end; the ones
// still running then are cancelled and waited for up to HttpCancelWaitMS more. True when every request ended.
// Called when the program closes (the application's aboutToQuit, and the exit path of main()); the workers stay
// usable afterwards. Completions are still queued to their context objects.
bool HttpShutdown(int boundMS);
constexpr int HttpShutdownWaitMS = 5000;
constexpr int HttpCancelWaitMS = 2000;

// Requests started and not yet completed (tests wait for zero).
int HttpRequestsInFlight();

// For tests: the certificates an HTTPS peer is checked against in place of the system's (a PEM file; empty: the
// system's again). The peer's certificate and name are checked all the same.
void SetHttpTrustedCertificatesForTest(const QString& pemFile);
