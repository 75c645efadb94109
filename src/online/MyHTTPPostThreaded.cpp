#include "online/MyHTTPPostThreaded.h"

#include "platform/Guard.h"
#include "platform/Http.h"

bool HTTPPostBusy = false;
QString HTTPPostErrorText;

void ClearHTTPPostBusy() {
    HTTPPostBusy = false;
}

bool HTTPPostAndWait(const QString& URL, const QString& Params, QString& Reply) {
    Reply.clear();
    if (HTTPPostBusy)
        return false;
    BusyGuard busy(HTTPPostBusy);

    QString body = Params;
    if (body.startsWith('?'))
        body[0] = '&';

    const HttpResult result = HttpRunAndWait(HttpPostFormRequest(URL, body.toUtf8()));
    if (!result.ok) {
        HTTPPostErrorText = QStringLiteral("HTTP Error: ") + result.error;
        return false;
    }
    HTTPPostErrorText.clear();
    Reply = result.Text();
    return true;
}
