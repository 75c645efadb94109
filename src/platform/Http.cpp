#include "platform/Http.h"

#include "platform/NetSettings.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QPointer>
#include <QStringDecoder>
#include <QThread>
#include <QThreadPool>
#include <QUrl>
#include <atomic>
#include <cstring>
#include <curl/curl.h>
#include <memory>
#include <mutex>

namespace {
std::atomic<int> inFlight{0};
// Set while the program closes and a request outlived the wait: running transfers stop at their next progress
// call (libcurl makes one at least about once a second).
std::atomic<bool> cancelRunning{false};

std::mutex trustMutex;
QByteArray trustedCertificates; // a PEM file that takes the system's place (tests); empty: the system's

QByteArray TrustedCertificates() {
    const std::lock_guard<std::mutex> lock(trustMutex);
    return trustedCertificates;
}

// Waits up to boundMS for the pool's requests; then cancels those still running and waits up to
// HttpCancelWaitMS more. True when every request ended.
bool WaitForRequests(QThreadPool* pool, int boundMS) {
    if (pool->waitForDone(qMax(0, boundMS)))
        return true;
    // The bound has passed: the requests still running are cancelled and end within about a second.
    cancelRunning = true;
    const bool stopped = pool->waitForDone(HttpCancelWaitMS);
    cancelRunning = false;
    return stopped;
}

// The workers of every started request, owned by this layer. A pool left with requests that did not stop is
// not destroyed at exit (its destructor would wait for them without a bound); the process end takes them.
class RequestPool {
public:
    RequestPool() {
        pool = new QThreadPool;
        pool->setMaxThreadCount(8);
    }
    ~RequestPool() {
        if (WaitForRequests(pool, HttpShutdownWaitMS))
            delete pool;
    }
    QThreadPool* Pool() { return pool; }

private:
    QThreadPool* pool = nullptr;
};

RequestPool& Requests() {
    static RequestPool requests;
    return requests;
}

int AbortWhenClosing(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return cancelRunning.load() ? 1 : 0;
}

// The program's close waits for the requests still running (the error-log post at close among them).
void HookApplicationQuit(QCoreApplication* app) {
    static QPointer<QCoreApplication> hooked;
    if (hooked == app)
        return;
    hooked = app;
    QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] { HttpShutdown(HttpShutdownWaitMS); });
}

void EnsureCurlInitialised() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct ReplySink {
    QByteArray* body;
    qint64 limit;
    bool overLimit = false;
};

// Keeps the reply up to the request's bound; past it the transfer stops (returning less than was given makes
// libcurl end it with a write error).
size_t CollectBody(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<ReplySink*>(user);
    const qint64 n = qint64(size * count);
    if (sink->limit >= 0 && sink->body->size() + n > sink->limit) {
        sink->overLimit = true;
        return 0;
    }
    sink->body->append(data, qsizetype(n));
    return size_t(n);
}

int Timeout(int given, int setting) {
    return given > 0 ? given : (setting > 0 ? setting : 0);
}

struct UploadSource {
    const QByteArray* data;
    qsizetype position = 0;
};

size_t ProvideUpload(char* buffer, size_t size, size_t count, void* user) {
    auto* source = static_cast<UploadSource*>(user);
    const qsizetype room = qsizetype(size * count);
    const qsizetype n = std::min(room, source->data->size() - source->position);
    memcpy(buffer, source->data->constData() + source->position, size_t(n));
    source->position += n;
    return size_t(n);
}

// Nothing is sent to an address without a host or with a scheme the method does not use
// (HTTP(S) for requests, FTP for the upload).
QString CheckUrl(const QString& url, bool ftp) {
    if (url.trimmed().isEmpty())
        return QStringLiteral("No host is set for this request");
    const QUrl parsed(url.trimmed(), QUrl::StrictMode);
    if (!parsed.isValid())
        return QStringLiteral("Invalid address: ") + url;
    const QString scheme = parsed.scheme().toLower();
    const bool allowed =
        ftp ? scheme == QLatin1String("ftp") : (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
    if (!allowed)
        return QStringLiteral("Unsupported address: ") + url;
    if (parsed.host().isEmpty())
        return QStringLiteral("No host is set for this request");
    return QString();
}

struct CurlEasy {
    CURL* handle = curl_easy_init();
    curl_mime* mime = nullptr;
    ~CurlEasy() {
        if (mime)
            curl_mime_free(mime);
        if (handle)
            curl_easy_cleanup(handle);
    }
};
} // namespace

QString HttpResult::Text() const {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(body);
    if (utf8.hasError())
        return QString::fromLatin1(body);
    return text;
}

HttpRequest HttpGetRequest(const QString& url, int totalTimeoutMS) {
    HttpRequest request;
    request.method = HttpRequest::Get;
    request.url = url;
    request.totalTimeoutMS = totalTimeoutMS;
    return request;
}

HttpRequest HttpPostFormRequest(const QString& url, const QByteArray& body, int totalTimeoutMS) {
    HttpRequest request;
    request.method = HttpRequest::PostForm;
    request.url = url;
    request.body = body;
    request.totalTimeoutMS = totalTimeoutMS;
    return request;
}

HttpRequest FtpPutRequest(const QString& host, const QString& remotePath, const QByteArray& data,
                          const QString& userName, const QString& password) {
    HttpRequest request;
    request.method = HttpRequest::FtpPut;
    const QString h = host.trimmed();
    if (!h.isEmpty()) {
        QString path = remotePath;
        if (!path.startsWith('/'))
            path.prepend('/');
        request.url = QStringLiteral("ftp://") + h + QString::fromLatin1(QUrl::toPercentEncoding(path, "/"));
    }
    request.body = data;
    request.userName = userName;
    request.password = password;
    return request;
}

namespace {
// Runs a request whose time-outs are already resolved (0 = none); reads no setting, so it may run on a worker.
HttpResult PerformResolved(const HttpRequest& request) {
    HttpResult result;
    const bool ftp = request.method == HttpRequest::FtpPut;
    result.error = CheckUrl(request.url, ftp);
    if (!result.error.isEmpty())
        return result;

    EnsureCurlInitialised();
    CurlEasy curl;
    if (!curl.handle) {
        result.error = QStringLiteral("Cannot start an HTTP request");
        return result;
    }
    char errorBuffer[CURL_ERROR_SIZE] = {};
    const QByteArray url = request.url.trimmed().toUtf8();
    CURL* h = curl.handle;
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, ftp ? "ftp" : "http,https");
    // A secure request is never redirected to a plain one.
    const bool secure = url.toLower().startsWith("https:");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    const QByteArray trusted = TrustedCertificates();
    if (!trusted.isEmpty())
        curl_easy_setopt(h, CURLOPT_CAINFO, trusted.constData());
    // This machine itself is never reached through a proxy.
    curl_easy_setopt(h, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    // Only a GET follows redirects: a form or file posted elsewhere would take its body (and any password in it)
    // to an address nobody chose.
    const bool follows = request.method == HttpRequest::Get;
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, follows ? 1L : 0L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(h, CURLOPT_USERAGENT, "Gondrel/6.05");
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, long(qMax(0, request.connectTimeoutMS)));
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, long(qMax(0, request.totalTimeoutMS)));
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &AbortWhenClosing);
    ReplySink sink{&result.body, request.maxReplyBytes};
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &CollectBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);

    UploadSource upload{&request.body};
    switch (request.method) {
    case HttpRequest::FtpPut: {
        // Passive mode is libcurl's default; the login goes in separately, never in the URL.
        const QByteArray user = request.userName.toUtf8();
        const QByteArray password = request.password.toUtf8();
        curl_easy_setopt(h, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(h, CURLOPT_PASSWORD, password.constData());
        curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(h, CURLOPT_READFUNCTION, &ProvideUpload);
        curl_easy_setopt(h, CURLOPT_READDATA, &upload);
        curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, curl_off_t(request.body.size()));
        break;
    }
    case HttpRequest::Get:
        curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
        break;
    case HttpRequest::PostForm:
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
        curl_easy_setopt(h, CURLOPT_COPYPOSTFIELDS, request.body.constData());
        break;
    case HttpRequest::PostMultipart: {
        curl.mime = curl_mime_init(h);
        for (const HttpFormPart& part : request.parts) {
            curl_mimepart* field = curl_mime_addpart(curl.mime);
            curl_mime_name(field, part.name.toUtf8().constData());
            if (!part.filePath.isEmpty()) {
                if (!QFileInfo(part.filePath).isFile()) {
                    result.error = QStringLiteral("File not found: ") + part.filePath;
                    return result;
                }
                if (curl_mime_filedata(field, QFile::encodeName(part.filePath).constData()) != CURLE_OK) {
                    result.error = QStringLiteral("Cannot read file: ") + part.filePath;
                    return result;
                }
                const QString sentName = part.fileName.isEmpty() ? QFileInfo(part.filePath).fileName() : part.fileName;
                curl_mime_filename(field, sentName.toUtf8().constData());
            } else {
                curl_mime_data(field, part.value.constData(), size_t(part.value.size()));
            }
            if (!part.contentType.isEmpty())
                curl_mime_type(field, part.contentType.toUtf8().constData());
        }
        curl_easy_setopt(h, CURLOPT_MIMEPOST, curl.mime);
        break;
    }
    }

    const CURLcode code = curl_easy_perform(h);
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    result.status = status;
    result.sent = true;
    if (sink.overLimit) {
        result.body.clear();
        result.error = QStringLiteral("The reply is longer than %1 bytes").arg(request.maxReplyBytes);
        return result;
    }
    if (code != CURLE_OK) {
        result.error = errorBuffer[0] ? QString::fromUtf8(errorBuffer) : QString::fromUtf8(curl_easy_strerror(code));
        return result;
    }
    if (!ftp && status >= 400) {
        result.error = QStringLiteral("HTTP status %1").arg(status);
        return result;
    }
    // A redirect left unfollowed (a POST, or a secure request sent to plain HTTP) is no reply of the service.
    if (!ftp && status >= 300 && status < 400) {
        result.error = QStringLiteral("HTTP status %1: redirect not followed").arg(status);
        return result;
    }
    result.ok = true;
    return result;
}

// The request with its time-outs taken from the settings where it leaves them to them; read on the caller's
// thread.
HttpRequest WithTimeouts(const HttpRequest& request) {
    HttpRequest job = request;
    job.connectTimeoutMS = Timeout(request.connectTimeoutMS, Net().ConnectTimeoutMS);
    job.totalTimeoutMS = Timeout(request.totalTimeoutMS, Net().TotalTimeoutMS);
    return job;
}
} // namespace

HttpResult HttpPerform(const HttpRequest& request) {
    return PerformResolved(WithTimeouts(request));
}

void HttpStart(const HttpRequest& request, QObject* context, std::function<void(const HttpResult&)> done) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        const HttpResult result = HttpPerform(request);
        if (done)
            done(result);
        return;
    }
    // The relay lives in the context's thread and outlives the context, so the worker always has a
    // valid object to queue the completion on; the completion checks that the context still exists.
    QThread* target = context ? context->thread() : app->thread();
    auto* relay = new QObject;
    relay->moveToThread(target);
    QPointer<QObject> guard(context);
    const bool hadContext = context != nullptr;
    // The settings are read here, on the caller's thread, not by the worker.
    HttpRequest job = WithTimeouts(request);
    HookApplicationQuit(app);
    ++inFlight;
    Requests().Pool()->start([request = std::move(job), relay, guard, hadContext, done = std::move(done)]() mutable {
        auto result = std::make_shared<HttpResult>(PerformResolved(request));
        QMetaObject::invokeMethod(
            relay,
            [relay, guard, hadContext, done = std::move(done), result]() {
                --inFlight;
                relay->deleteLater();
                if (done && (!hadContext || guard))
                    done(*result);
            },
            Qt::QueuedConnection);
    });
}

bool HttpShutdown(int boundMS) {
    return WaitForRequests(Requests().Pool(), boundMS);
}

HttpResult HttpRunAndWait(const HttpRequest& request) {
    if (!QCoreApplication::instance())
        return HttpPerform(request);
    QEventLoop loop;
    QObject context;
    HttpResult out;
    bool finished = false;
    HttpStart(request, &context, [&](const HttpResult& result) {
        out = result;
        finished = true;
        loop.quit();
    });
    if (!finished)
        loop.exec();
    return out;
}

QByteArray FormEncode(const QString& value) {
    QByteArray encoded = QUrl::toPercentEncoding(value, QByteArray(" "));
    encoded.replace(' ', '+');
    return encoded;
}

QByteArray PercentEncode(const QString& value) {
    return QUrl::toPercentEncoding(value);
}

int HttpRequestsInFlight() {
    return inFlight.load();
}

void SetHttpTrustedCertificatesForTest(const QString& pemFile) {
    const std::lock_guard<std::mutex> lock(trustMutex);
    trustedCertificates = QFile::encodeName(pemFile);
}
