/*
 * Passes a web address to the installed handler, or to the desktop's browser when there is none; a
 * blank address reaches neither.
 */
#include "platform/WebPage.h"

#include <QDesktopServices>
#include <QUrl>

namespace {
WebPageHandler& Handler() {
    static WebPageHandler handler;
    return handler;
}
} // namespace

bool OpenWebPage(const QString& url) {
    if (url.trimmed().isEmpty())
        return false;
    if (Handler())
        return Handler()(url);
    // fromUserInput also accepts an address without a scheme.
    return QDesktopServices::openUrl(QUrl::fromUserInput(url));
}

WebPageHandler SetWebPageHandler(WebPageHandler handler) {
    WebPageHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}
