#pragma once
// Opening a web page in the user's browser (the shell's default action). Tests install a handler
// that records the address instead.

#include <QString>
#include <functional>

using WebPageHandler = std::function<bool(const QString& url)>;

// Opens url; false when it is empty or cannot be opened.
bool OpenWebPage(const QString& url);
// Deliberate seam: tests record the address instead of starting a browser.
// Installs the handler (an empty one restores the browser); returns the previous one.
WebPageHandler SetWebPageHandler(WebPageHandler handler);
