/*
 * Sends one form post at a time without making the caller wait. StartHTTPPost2025 claims an atomic
 * flag, hands the request to the Http layer and returns; the completion turns the outcome into a
 * reply or an error text, releases the flag and then calls the caller's handler.
 */
#include "online/MyHTTPPost2025.h"

#include "platform/CodePage.h"
#include "platform/DebugLog.h"
#include "platform/Http.h"

#include <atomic>

namespace {
const char* const Unit = "MyHTTPPost2025";
std::atomic<bool> postBusy{false};
} // namespace

bool HTTPPost2025Busy() {
    return postBusy.load(std::memory_order_acquire);
}

bool SetHTTPPost2025Busy(bool Value) {
    return postBusy.exchange(Value, std::memory_order_acq_rel);
}

bool StartHTTPPost2025(const QString& URL, const QString& Params, THTTPPost2025ResultEvent OnResult,
                       int totalTimeoutMS) {
    bool expected = false;
    // Test and set are one atomic step, so two callers cannot both find the flag clear. The one
    // that loses gets false, and its OnResult is not called.
    if (!postBusy.compare_exchange_strong(expected, true, std::memory_order_acq_rel))
        return false;
    QString body = Params;
    if (body.startsWith(u'?'))
        body.remove(0, 1);
    // The body is single-byte text, as the service reads it.
    HttpStart(HttpPostFormRequest(URL, ToCp1252(body), totalTimeoutMS), nullptr,
              [OnResult = std::move(OnResult)](const HttpResult& result) {
                  QString reply;
                  QString error;
                  if (result.ok) {
                      reply = FromCp1252(result.body);
                  } else if (!result.sent) {
                      error = QStringLiteral("HTTP Exception: ") + result.error;
                  } else {
                      // A request that went out but failed arrives as this fixed reply with an
                      // empty error; the actual reason goes only to the debug log.
                      reply = QStringLiteral("Error: No response received");
                      WriteDebugLog(QString::fromLatin1(Unit), __LINE__, result.error);
                  }
                  // The flag is cleared before the completion runs, so the completion may start the next post.
                  SetHTTPPost2025Busy(false);
                  if (OnResult)
                      OnResult(reply, error);
              });
    return true;
}
