#include "online/MyHTTPPostThreaded.h"

#include "platform/CodePage.h"
#include "platform/Http.h"

std::atomic<bool> HTTPPostBusy{false};
QString HTTPPostErrorText;

void ClearHTTPPostBusy() {
    HTTPPostBusy.store(false, std::memory_order_release);
}

namespace {
// Clears the flag on every way out of a call that set it.
struct PostBusyRelease {
    ~PostBusyRelease() { ClearHTTPPostBusy(); }
};
} // namespace

bool HTTPPostAndWait(const QString& URL, const QString& Params, QString& Reply, int totalTimeoutMS) {
    Reply.clear();
    bool expected = false;
    if (!HTTPPostBusy.compare_exchange_strong(expected, true, std::memory_order_acq_rel))
        return false;
    PostBusyRelease release;

    QString body = Params;
    if (body.startsWith(u'?'))
        body[0] = u'&';

    // The wait is an event loop ended by the reply's queued completion (or the request's time-out).
    const HttpResult result = HttpRunAndWait(HttpPostFormRequest(URL, ToCp1252(body), totalTimeoutMS));
    if (!result.ok) {
        HTTPPostErrorText = QStringLiteral("HTTP Error: ") + result.error;
        return false;
    }
    HTTPPostErrorText.clear();
    Reply = FromCp1252(result.body);
    return true;
}
