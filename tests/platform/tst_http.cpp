// HTTP requests against a loopback server: replies, error statuses, time-outs, addresses that must
// send nothing, completion on the UI thread, and the post-and-wait helper.

#include "online/MyHTTPPostThreaded.h"
#include "platform/Http.h"
#include "platform/NetSettings.h"
#include "support/Files.h"
#include "support/LoopbackFtpServer.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QSemaphore>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

namespace {
// An HTTPS server on 127.0.0.1 with a certificate made for it at test time: each request on "/moved" is answered by
// a 302 to the address set, "/here" by 200 "secure"; it counts the requests it reads.
class TlsRedirectServer : public QSslServer {
public:
    // False when no certificate could be made (no openssl program, or no TLS in this Qt).
    bool Start(const QString& folder) {
        // Kept as a member because secureRedirects() hands this same path to the client as the
        // certificate to trust.
        certificateFile = folder + QStringLiteral("/cert.pem");
        const QString keyFile = folder + QStringLiteral("/key.pem");
        QProcess openssl;
        // The certificate signs itself, so a client accepts it only when told to trust this very
        // file. The subjectAltName entry carries the IP address because Url() addresses the server
        // by number, and the peer check compares the address with that entry. With -nodes the key
        // is written unencrypted, so QSslKey can read it below without a passphrase.
        openssl.start(QStringLiteral("openssl"),
                      {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-days",
                       "1", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", keyFile,
                       "-out", certificateFile});
        // waitForFinished() also returns false when the program could not be started, so a machine
        // without openssl ends here and the caller can skip the test.
        if (!openssl.waitForFinished(20000) || openssl.exitCode() != 0 || !QSslSocket::supportsSsl())
            return false;
        QFile cert(certificateFile), key(keyFile);
        if (!cert.open(QIODevice::ReadOnly) || !key.open(QIODevice::ReadOnly))
            return false;
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(QSslCertificate(&cert, QSsl::Pem));
        configuration.setPrivateKey(QSslKey(&key, QSsl::Ec, QSsl::Pem));
        // Set before listen(), so that the first connection already finds the certificate and key
        // for its handshake.
        setSslConfiguration(configuration);
        // QSslServer hands over a connection once its handshake has succeeded. A client that
        // refuses the certificate therefore never gets as far as OnData(), and the request count
        // stays at 0. The loop takes every waiting connection, as one signal may stand for
        // several.
        connect(this, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection())
                connect(socket, &QIODevice::readyRead, socket, [this, socket] { OnData(socket); });
        });
        // No port is given, so the system picks a free one. Url() reads it back, which makes its
        // result usable only after Start() has returned true.
        return listen(QHostAddress::LocalHost);
    }
    QString Url(const char* path) const {
        return QStringLiteral("https://127.0.0.1:%1%2").arg(serverPort()).arg(QLatin1String(path));
    }
    QString certificateFile;
    // Goes into the 302 reply as it stands. It must be set before "/moved" is requested, and can
    // be set only after Start() when it points back to this server, whose port is unknown until
    // then.
    QByteArray location;
    int requests = 0;

private:
    // TCP may deliver a request head in pieces or several heads at once. Bytes gather per socket
    // until a blank line ends a head, and the loop then answers each complete one. For example
    // "GET /he" followed by "re HTTP/1.1\r\n\r\n" counts as one request, answered after the second
    // piece.
    void OnData(QTcpSocket* socket) {
        QByteArray& buffer = buffers[socket];
        buffer += socket->readAll();
        while (buffer.contains("\r\n\r\n")) {
            const QByteArray head = buffer.left(buffer.indexOf("\r\n\r\n"));
            // The 4 is the length of the "\r\n\r\n" that ends the head. Nothing skips a request
            // body, so this server suits requests without one, such as GET.
            buffer.remove(0, head.size() + 4);
            ++requests;
            // The space after the path makes the match exact: "/moved2" would get the 200. The
            // connection stays open after a reply, so Content-Length tells the client where the
            // body ends; it must match the text, 5 for "moved" and 6 for "secure".
            if (head.startsWith("GET /moved "))
                socket->write("HTTP/1.1 302 Found\r\nLocation: " + location + "\r\nContent-Length: 5\r\n\r\nmoved");
            else
                socket->write("HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\nsecure");
        }
    }
    QHash<QTcpSocket*, QByteArray> buffers;
};
} // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in _data supplies the rows
// for the test of the same name. Most tests start a server of their own on loopback, run a request
// through the platform functions, then compare both the result the client got and the requests the
// server recorded. init() runs before every test and every row, so network settings changed by one
// do not reach the next.
class TestHttp : public QObject {
    Q_OBJECT
private slots:
    void init();
    void getReturnsBody();
    void postFormSendsBody();
    void multipartUploadsFile();
    void errorStatusIsFailure_data();
    void errorStatusIsFailure();
    void replyBound_data();
    void replyBound();
    void redirects_data();
    void redirects();
    void secureRedirects_data();
    void secureRedirects();
    void totalTimeOut();
    void refusedConnection();
    void nothingSentWithoutHost_data();
    void nothingSentWithoutHost();
    void completionOnUiThread();
    void completionDroppedWhenContextGone();
    void waitKeepsEventsRunning();
    void formEncoding();
    void postAndWaitReplyAndBody();
    void postAndWaitRefusesWhileBusy();
    void postAndWaitFailure();
    void ftpPassiveUpload();
    void settingsFile();
    void closeWaitsForRunningRequest();
    void closeCancelsRequestPastItsBound();
};

namespace {
// A loopback server on a thread of its own, so that it answers while the test's thread waits in the close.
class ServerThread : public QThread {
public:
    // Returns only once run() has released the semaphore. By then the server exists and base has
    // been written, so BaseUrl() can be read from the test's thread without a lock.
    explicit ServerThread(const CannedReply& reply) : reply(reply) {
        start();
        ready.acquire();
    }
    // quit() ends the exec() in run(), and wait() blocks until the thread has finished. Without
    // the wait the QThread would be destroyed while still running, which Qt treats as fatal.
    ~ServerThread() override {
        quit();
        wait();
    }
    QString BaseUrl() const { return base; }

protected:
    void run() override {
        // Created inside run() so that the server belongs to this thread and its socket events are
        // served by the exec() below. A member would belong to the thread that built the object,
        // which is blocked during HttpShutdown().
        LoopbackHttpServer server;
        server.SetReply("/slow", reply);
        base = server.BaseUrl();
        ready.release();
        exec();
    }

private:
    CannedReply reply;
    QString base;
    QSemaphore ready;
};

// A request started with HttpStart, and what its completion handed over: the result and the thread it ran on.
struct Completion {
    // The callback captures this, so the object must stay where it is until the request ends or
    // the context goes. The context is a member and dies with the object, which ties the
    // callback's life to the fields it writes.
    explicit Completion(const HttpRequest& request) {
        HttpStart(request, &context, [this](const HttpResult& r) {
            thread = QThread::currentThread();
            seen = r;
            done = true;
        });
    }
    QObject context;
    QThread* thread = nullptr;
    HttpResult seen;
    bool done = false;
};
} // namespace

void TestHttp::init() {
    ResetNetSettings();
}

void TestHttp::getReturnsBody() {
    LoopbackHttpServer server;
    server.SetReply("/page.php", {200, "hello <br>there"});
    // BaseUrl() already ends in a slash, so page names are appended without one. The query has to
    // reach the server unchanged, as the check of the target below shows.
    const HttpResult r = HttpRunAndWait(HttpGetRequest(server.BaseUrl() + "page.php?a=1&b=x_y"));
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.status, 200L);
    QCOMPARE(r.Text(), QString("hello <br>there"));
    QVERIFY(r.error.isEmpty());
    QCOMPARE(server.Requests().size(), 1);
    QCOMPARE(server.Requests()[0].method, QByteArray("GET"));
    QCOMPARE(server.Requests()[0].target, QByteArray("/page.php?a=1&b=x_y"));
}

void TestHttp::postFormSendsBody() {
    LoopbackHttpServer server;
    server.SetReply("/post.php", {200, "OK"});
    // Only the value is encoded; the "&" and "=" between fields stay as separators. "a b&c=d"
    // becomes "a+b%26c%3Dd", so the "&" and "=" inside the value cannot be taken for a new field.
    const QByteArray body = "&software=Gondrel&log=" + FormEncode("a b&c=d");
    const HttpResult r = HttpRunAndWait(HttpPostFormRequest(server.BaseUrl() + "post.php", body));
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(server.Requests().size(), 1);
    const RecordedRequest& seen = server.Requests()[0];
    QCOMPARE(seen.method, QByteArray("POST"));
    QCOMPARE(seen.body, QByteArray("&software=Gondrel&log=a+b%26c%3Dd"));
    QCOMPARE(seen.headers.value("content-type"), QByteArray("application/x-www-form-urlencoded"));
}

void TestHttp::multipartUploadsFile() {
    LoopbackHttpServer server;
    server.SetReply("/graphicsFileUpload.php", {200, "stored"});
    QTemporaryDir dir;
    const QString pdf = dir.path() + "/Results.pdf";
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // 9 + 3000 + 7 = 3016 bytes, with line ends and percent signs inside, so a changed or
    // shortened upload would show in the comparison of the content.
    const QByteArray content = "%PDF-1.4\n" + QByteArray(3000, 'x') + "\n%%EOF\n";
    file.write(content);
    // Closing flushes the buffered bytes to disk; the request is given the path and not this
    // QFile.
    file.close();

    HttpRequest request;
    request.method = HttpRequest::PostMultipart;
    request.url = server.BaseUrl() + "graphicsFileUpload.php";
    request.parts.append({"raceid", "1234", QString(), QString(), QString()});
    // This part gives a path in place of data. The file name the server sees, "Results.pdf", is
    // the last element of that path, without the folder.
    request.parts.append({"file", QByteArray(), pdf, QString(), "application/pdf"});
    const HttpResult r = HttpRunAndWait(request);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.Text(), QString("stored"));
    // value(0) yields an empty record when no request arrived, so the checks below fail instead of
    // reading past the end of the list.
    const RecordedRequest& seen = server.Requests().value(0);
    QVERIFY(seen.headers.value("content-type").startsWith("multipart/form-data; boundary="));
    QVERIFY(seen.body.contains("name=\"raceid\"\r\n\r\n1234\r\n"));
    QVERIFY(seen.body.contains("name=\"file\"; filename=\"Results.pdf\""));
    QVERIFY(seen.body.contains("Content-Type: application/pdf"));
    QVERIFY(seen.body.contains(content));

    // A file that is not there fails before anything is sent.
    request.parts[1].filePath = dir.path() + "/missing.pdf";
    const HttpResult missing = HttpRunAndWait(request);
    QVERIFY(!missing.ok);
    QVERIFY(!missing.sent);
    QVERIFY(missing.error.contains("missing.pdf"));
    // Still the one request from the successful upload above.
    QCOMPARE(server.Requests().size(), 1);
}

void TestHttp::errorStatusIsFailure_data() {
    QTest::addColumn<int>("status");
    QTest::newRow("not found") << 404;
    QTest::newRow("server error") << 500;
    QTest::newRow("forbidden") << 403;
}

void TestHttp::errorStatusIsFailure() {
    QFETCH(int, status);
    LoopbackHttpServer server;
    server.SetReply("/x.php", {status, "<b>failure page</b>"});
    const HttpResult r = HttpRunAndWait(HttpGetRequest(server.BaseUrl() + "x.php"));
    QVERIFY(!r.ok);
    // sent and ok are separate: the request did go out and was answered, yet the status makes it a
    // failure.
    QVERIFY(r.sent);
    QCOMPARE(int(r.status), status);
    QVERIFY(r.error.contains(QString::number(status)));
    // The body of an error reply is kept for the caller, unlike an overlong one, which
    // replyBound() expects to be dropped.
    QCOMPARE(r.body, QByteArray("<b>failure page</b>"));
}

void TestHttp::replyBound_data() {
    QTest::addColumn<qint64>("bound"); // 0: the default bound
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("ok");
    // The bound is inclusive: a reply of exactly the bound passes, and one byte more fails. The
    // last row shows the same with a small bound, where 101 bytes against 100 fail.
    QTest::newRow("default bound, exactly 1 MB") << qint64(0) << HttpDefaultMaxReplyBytes << true;
    QTest::newRow("default bound, one byte more") << qint64(0) << HttpDefaultMaxReplyBytes + 1 << false;
    QTest::newRow("8 MB against the default") << qint64(0) << qint64(8) * 1024 * 1024 << false;
    QTest::newRow("a bound of the request's own") << qint64(100) << qint64(101) << false;
}

void TestHttp::replyBound() {
    QFETCH(qint64, bound);
    QFETCH(qint64, size);
    QFETCH(bool, ok);
    LoopbackHttpServer server;
    server.SetReply("/big.php", {200, QByteArray(qsizetype(size), 'x')});
    HttpRequest request = HttpGetRequest(server.BaseUrl() + "big.php");
    // A bound of 0 in a row leaves the field untouched, so the request's built-in default is what
    // gets tested.
    if (bound > 0)
        request.maxReplyBytes = bound;
    const HttpResult r = HttpRunAndWait(request);
    QCOMPARE(r.ok, ok);
    if (ok) {
        QCOMPARE(r.body.size(), size);
    } else {
        // The start of an overlong reply is no reply: nothing of it is kept.
        QVERIFY(r.body.isEmpty());
        QVERIFY2(r.error.contains("longer than"), qPrintable(r.error));
    }
}

void TestHttp::redirects_data() {
    QTest::addColumn<bool>("post");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("requests");
    // The count includes the first request: a followed redirect makes two, one for form.php and
    // one for elsewhere.php. A POST stops after the first, so its form data is not sent on to
    // another address.
    QTest::newRow("a GET follows") << false << true << 2;
    QTest::newRow("a POST does not, and fails") << true << false << 1;
}

void TestHttp::redirects() {
    QFETCH(bool, post);
    QFETCH(bool, ok);
    QFETCH(int, requests);
    LoopbackHttpServer server;
    server.SetReply("/form.php", {302, "moved"});
    server.SetLocation("/form.php", (server.BaseUrl() + "elsewhere.php").toLatin1());
    server.SetReply("/elsewhere.php", {200, "taken"});
    const QString url = server.BaseUrl() + "form.php";
    const HttpResult r = HttpRunAndWait(post ? HttpPostFormRequest(url, "pw=secret1") : HttpGetRequest(url + "?q=1"));
    QCOMPARE(r.ok, ok);
    QCOMPARE(server.Requests().size(), requests);
    if (ok) {
        QCOMPARE(r.Text(), QStringLiteral("taken"));
    } else {
        // The caller sees the redirect's own status, with an error text that names the cause.
        QCOMPARE(r.status, 302L);
        QVERIFY2(r.error.contains("redirect"), qPrintable(r.error));
        QCOMPARE(server.Requests()[0].body, QByteArray("pw=secret1"));
    }
}

void TestHttp::secureRedirects_data() {
    QTest::addColumn<bool>("trusted");
    QTest::addColumn<bool>("toPlain");
    QTest::newRow("HTTPS to HTTPS is followed") << true << false;
    QTest::newRow("HTTPS to plain HTTP is not") << true << true;
    QTest::newRow("a certificate nobody trusts is refused") << false << false;
}

// A secure request is followed to another secure address, never to a plain one: the plain server hears nothing.
// The test's own certificate is trusted for the test alone; the peer is checked as always.
void TestHttp::secureRedirects() {
    QFETCH(bool, trusted);
    QFETCH(bool, toPlain);
    TestEnv env;
    TlsRedirectServer secure;
    if (!secure.Start(env.MakeFolder(QStringLiteral("tls"))))
        QSKIP("no certificate could be made for a loopback HTTPS server");
    // A guard object, because a failing QVERIFY or QCOMPARE returns from the function at once. The
    // destructor still runs then, and the added trust does not leak into later tests.
    struct Trust {
        explicit Trust(const QString& file) { SetHttpTrustedCertificatesForTest(file); }
        ~Trust() { SetHttpTrustedCertificatesForTest(QString()); }
    } trust(trusted ? secure.certificateFile : QString());
    LoopbackHttpServer plain;
    plain.SetReply("/here", {200, "plain"});
    // Both servers are listening by now, so their ports are known. The Location header has to be
    // in place before the request below is started.
    secure.location = (toPlain ? plain.BaseUrl() + "here" : secure.Url("/here")).toLatin1();

    const HttpResult r = HttpRunAndWait(HttpGetRequest(secure.Url("/moved"), 5000));
    QCOMPARE(plain.Requests().size(), 0);
    if (!trusted) {
        QVERIFY(!r.ok);
        // The handshake fails before HTTP begins, so there is no status to report and the server
        // has read no request.
        QCOMPARE(r.status, 0L);
        QCOMPARE(secure.requests, 0);
    } else if (toPlain) {
        QVERIFY(!r.ok);
        QVERIFY(!r.error.isEmpty());
        QCOMPARE(r.status, 302L);
        QCOMPARE(secure.requests, 1);
    } else {
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.Text(), QStringLiteral("secure"));
        QCOMPARE(secure.requests, 2);
    }
}

void TestHttp::totalTimeOut() {
    LoopbackHttpServer server;
    // The last value keeps the server from completing the reply, so the client's own limit has to
    // end the request.
    server.SetReply("/slow.php", {200, "late", 0, true});
    QElapsedTimer clock;
    clock.start();
    // The second argument limits the whole request, here to 300 ms. The check below allows up to
    // 3000 ms to leave room for a slow machine.
    const HttpResult r = HttpRunAndWait(HttpGetRequest(server.BaseUrl() + "slow.php", 300));
    QVERIFY(!r.ok);
    QVERIFY(!r.error.isEmpty());
    QVERIFY2(r.error.contains("timed out", Qt::CaseInsensitive), qPrintable(r.error));
    QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(server.Requests().size(), 1);
}

void TestHttp::refusedConnection() {
    // The probe takes a free port from the system and gives it up at the end of the inner block.
    // Nothing listens there afterwards, so the connection is refused. Without that block the probe
    // would still be open and would accept it.
    quint16 port = 0;
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    const HttpResult r = HttpRunAndWait(HttpGetRequest(QString("http://127.0.0.1:%1/x.php").arg(port), 2000));
    QVERIFY(!r.ok);
    QCOMPARE(r.status, 0L);
    QVERIFY(!r.error.isEmpty());
}

void TestHttp::nothingSentWithoutHost_data() {
    QTest::addColumn<QString>("url");
    QTest::newRow("empty") << QString();
    QTest::newRow("blank") << QString("   ");
    QTest::newRow("page only") << QString("updatesC.php");
    QTest::newRow("no host") << QString("http:///updatesC.php");
    QTest::newRow("file scheme") << QString("file:///etc/hostname");
    QTest::newRow("ftp scheme") << QString("ftp://127.0.0.1/x");
}

void TestHttp::nothingSentWithoutHost() {
    QFETCH(QString, url);
    const HttpResult r = HttpRunAndWait(HttpGetRequest(url));
    QVERIFY(!r.ok);
    QVERIFY(!r.sent);
    QVERIFY(!r.error.isEmpty());
    // An endpoint whose host setting is empty has no address at all.
    QCOMPARE(MakerUrl("updatesC.php"), QString());
    // init() has cleared the settings, so the host was empty until here. MakerUrl() puts the slash
    // between host and page itself.
    Net().MakerBaseUrl = "http://127.0.0.1:1";
    QCOMPARE(MakerUrl("updatesC.php"), QString("http://127.0.0.1:1/updatesC.php"));
}

void TestHttp::completionOnUiThread() {
    LoopbackHttpServer server;
    server.SetReply("/a", {200, "A"});
    Completion request(HttpGetRequest(server.BaseUrl() + "a"));
    QVERIFY(!request.done); // never called before the event loop runs
    QTRY_VERIFY_WITH_TIMEOUT(request.done, 5000);
    QCOMPARE(request.thread, QThread::currentThread());
    QCOMPARE(request.seen.Text(), QString("A"));
    // Waits instead of comparing once, as the count may drop a little after the completion has
    // run.
    QTRY_COMPARE(HttpRequestsInFlight(), 0);
}

void TestHttp::completionDroppedWhenContextGone() {
    LoopbackHttpServer server;
    // The delay of 200 ms keeps the request running while its context is deleted below.
    server.SetReply("/a", {200, "A", 200});
    bool called = false;
    auto* context = new QObject;
    HttpStart(HttpGetRequest(server.BaseUrl() + "a"), context, [&](const HttpResult&) { called = true; });
    delete context;
    // Waiting for the request to end gives a wrongly delivered completion the chance to show
    // itself. It also keeps the local variable alive for as long as the callback, which holds a
    // reference to it, could run.
    QTRY_COMPARE_WITH_TIMEOUT(HttpRequestsInFlight(), 0, 5000);
    QVERIFY(!called);
}

void TestHttp::waitKeepsEventsRunning() {
    LoopbackHttpServer server;
    server.SetReply("/slow", {200, "done", 400});
    int ticks = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(20);
    const HttpResult r = HttpRunAndWait(HttpGetRequest(server.BaseUrl() + "slow"));
    QVERIFY(r.ok);
    // A wait of 400 ms has room for about 20 ticks of 20 ms. Five are enough to prove that events
    // ran, even on a busy machine.
    QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks)));
}

void TestHttp::formEncoding() {
    // A space becomes "+", so a real plus must become %2B to stay distinct. The characters ~ _ . -
    // pass unchanged.
    QCOMPARE(FormEncode("a b+c&d=e/f~g_h.i-j"), QByteArray("a+b%2Bc%26d%3De%2Ff~g_h.i-j"));
    // Encoding works on the UTF-8 bytes: "ë" is two bytes, C3 AB, and so gives two escapes.
    // PercentEncode() differs for a space, which it writes as %20.
    QCOMPARE(FormEncode(QString::fromUtf8("Zoë\r")), QByteArray("Zo%C3%AB%0D"));
    QCOMPARE(PercentEncode("My PC#1"), QByteArray("My%20PC%231"));
}

void TestHttp::postAndWaitReplyAndBody() {
    LoopbackHttpServer server;
    server.SetReply("/EmailFromSoftware.php", {200, "Sent OK"});
    // The busy flag is global and outlives a test. Clearing it first keeps a flag left set earlier
    // from making this post be refused.
    ClearHTTPPostBusy();
    QString reply = "stale";
    QVERIFY(HTTPPostAndWait(server.BaseUrl() + "EmailFromSoftware.php", "?to=a%40b.c&x=1", reply));
    QCOMPARE(reply, QString("Sent OK"));
    QVERIFY(HTTPPostErrorText.isEmpty());
    QVERIFY(!HTTPPostBusy);
    // The leading "?" arrives as "&", and the rest of the text is sent as given, without a second
    // encoding of %40.
    QCOMPARE(server.Requests().value(0).body, QByteArray("&to=a%40b.c&x=1"));
    // Only a leading "?" changes.
    QVERIFY(HTTPPostAndWait(server.BaseUrl() + "EmailFromSoftware.php", "a=?b", reply));
    QCOMPARE(server.Requests().value(1).body, QByteArray("a=?b"));
}

void TestHttp::postAndWaitRefusesWhileBusy() {
    LoopbackHttpServer server;
    // The 300 ms delay makes sure that the timer tick at 50 ms falls inside the first post's wait.
    server.SetReply("/p", {200, "first", 300});
    ClearHTTPPostBusy();
    // The starting values are the opposite of what is expected, so the checks pass only if the
    // refused call really returned false and emptied the reply.
    QString nestedReply = "stale";
    bool nestedResult = true;
    bool nestedRan = false;
    // A timer tick during the wait tries a second post: it returns at once with an empty reply.
    QTimer::singleShot(50, [&] {
        nestedResult = HTTPPostAndWait(server.BaseUrl() + "p", "x=2", nestedReply);
        nestedRan = true;
    });
    QString reply;
    QVERIFY(HTTPPostAndWait(server.BaseUrl() + "p", "x=1", reply));
    QVERIFY(nestedRan);
    QVERIFY(!nestedResult);
    QCOMPARE(nestedReply, QString());
    QCOMPARE(reply, QString("first"));
    // The second post never reached the server, and refusing it did not disturb the first.
    QCOMPARE(server.Requests().size(), 1);
    QVERIFY(!HTTPPostBusy);
}

void TestHttp::postAndWaitFailure() {
    LoopbackHttpServer server;
    server.SetReply("/err", {500, "Internal error page"});
    ClearHTTPPostBusy();
    QString reply = "stale";
    QVERIFY(!HTTPPostAndWait(server.BaseUrl() + "err", "a=1", reply));
    // The server's error page is not handed on as a reply; the old text is cleared and the reason
    // is found in HTTPPostErrorText.
    QCOMPARE(reply, QString());
    QVERIFY2(HTTPPostErrorText.startsWith("HTTP Error: "), qPrintable(HTTPPostErrorText));
    QVERIFY(!HTTPPostBusy);

    // No host set: nothing sent, an error recorded, never a success.
    QVERIFY(!HTTPPostAndWait(MakerUrl("SoftwareErrorLogCapture.php"), "&log=x", reply));
    QCOMPARE(reply, QString());
    QVERIFY(HTTPPostErrorText.startsWith("HTTP Error: "));
    QCOMPARE(server.Requests().size(), 1);
}

void TestHttp::ftpPassiveUpload() {
    // A loopback FTP server with one login and write access to a temporary folder.
    LoopbackFtpServer ftp;
    if (!ftp.Start("racer", "s3cret"))
        QSKIP("the FTP server did not start (python3-pyftpdlib missing?)");

    const QString host = ftp.Host();
    const QByteArray xml = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<USCSAResults>\r\n</USCSAResults>\r\n";
    const HttpResult r = HttpRunAndWait(FtpPutRequest(host, "/Race Results.xml", xml, "racer", "s3cret"));
    QVERIFY2(r.ok, qPrintable(r.error));
    // Compared byte for byte, so the "\r\n" line ends must arrive unconverted, and the space in
    // the remote name must survive.
    QCOMPARE(ReadBytes(ftp.Root() + "/Race Results.xml"), xml);

    // A wrong login fails, and the error text does not carry the password.
    const HttpResult bad = HttpRunAndWait(FtpPutRequest(host, "/x.xml", xml, "racer", "wrong-pass"));
    QVERIFY(!bad.ok);
    QVERIFY(!bad.error.isEmpty());
    QVERIFY(!bad.error.contains("wrong-pass"));
    // No host: nothing is sent.
    QVERIFY(!HttpRunAndWait(FtpPutRequest(QString(), "/x.xml", xml, "racer", "s3cret")).sent);
}

void TestHttp::settingsFile() {
    TestEnv env;
    QVERIFY(!LoadNetSettings()); // no file: every host stays empty
    QCOMPARE(Net().MakerBaseUrl, QString());
    // The folder of the settings file may not exist yet, and opening a file for writing does not
    // create it.
    QDir().mkpath(QFileInfo(NetSettingsFileName()).absolutePath());
    QVERIFY(WriteBytes(
        NetSettingsFileName(),
        "[Network]\nMakerBaseUrl=https://maker.example/site\nUpdateCheckTimeoutMS=2500\nTotalTimeoutMS=-5\n"));
    QVERIFY(LoadNetSettings());
    QCOMPARE(MakerUrl("updatesC.php"), QString("https://maker.example/site/updatesC.php"));
    QCOMPARE(Net().UpdateCheckTimeoutMS, 2500);
    // Compared with a freshly built NetSettings, so the test need not repeat the default and stays
    // right if that changes.
    QCOMPARE(Net().TotalTimeoutMS, NetSettings().TotalTimeoutMS); // a bad value keeps the default
    // The file sets no host for this address, and setting another one does not fill it in.
    QCOMPARE(LiveResultsUrl("SoftwareGondrel2020.php"), QString());
}

void TestHttp::closeWaitsForRunningRequest() {
    ServerThread server({200, "late", 500});
    Completion request(HttpGetRequest(server.BaseUrl() + "slow"));
    QElapsedTimer clock;
    clock.start();
    // The shutdown blocks this thread until the request has ended, which is why the server needs
    // its own. The reply is due after 500 ms; the lower limit of 400 allows for the clock starting
    // after the request.
    QVERIFY(HttpShutdown(5000));
    const qint64 waited = clock.elapsed();
    QVERIFY2(waited >= 400 && waited < 5000, qPrintable(QString::number(waited)));
    // The request ended during the wait: its completion is already queued.
    QCoreApplication::processEvents();
    QVERIFY(request.done);
    QVERIFY2(request.seen.ok, qPrintable(request.seen.error));
    QCOMPARE(request.seen.Text(), QString("late"));
    QCOMPARE(HttpRequestsInFlight(), 0);
}

void TestHttp::closeCancelsRequestPastItsBound() {
    ServerThread server({200, "never", 0, true});
    // The request's own limit of 60 s is far beyond the 300 ms bound, so a quick return can only
    // come from the cancelling.
    Completion request(HttpGetRequest(server.BaseUrl() + "slow", 60000));
    QElapsedTimer clock;
    clock.start();
    // The request outlives the bound: it is cancelled, not waited for until its own time-out.
    QVERIFY(HttpShutdown(300));
    const qint64 waited = clock.elapsed();
    // The whole bound must pass before anything is cancelled, and the cancelled request must then
    // end within HttpCancelWaitMS.
    QVERIFY2(waited >= 300 && waited < 300 + HttpCancelWaitMS, qPrintable(QString::number(waited)));
    QCoreApplication::processEvents();
    // A cancelled request still reports to its caller, as a failure with an error text.
    QVERIFY(request.done);
    QVERIFY(!request.seen.ok);
    QVERIFY(!request.seen.error.isEmpty());
    // The workers still serve requests afterwards.
    LoopbackHttpServer again;
    again.SetReply("/a", {200, "A"});
    QVERIFY(HttpRunAndWait(HttpGetRequest(again.BaseUrl() + "a")).ok);
}

// Builds a QCoreApplication, which gives the tests an event loop without needing a display.
QTEST_GUILESS_MAIN(TestHttp)
#include "tst_http.moc"
