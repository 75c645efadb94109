#pragma once
// The send cycle's own post: one form-encoded POST at a time on a worker of the Http layer, so that the user-interface
// thread never waits for the live-results service. The busy flag is set when a post starts and cleared on the
// user-interface thread when its reply has come back, right before the completion is called.

#include <QString>
#include <functional>

// Result: the reply text ("Error: No response received" when the post failed); Error: empty, or why the post could
// not be made at all.
using THTTPPost2025ResultEvent = std::function<void(const QString& Result, const QString& Error)>;

bool HTTPPost2025Busy();
// Sets the flag to value and returns what it was.
bool SetHTTPPost2025Busy(bool Value);

// Does nothing while a post is in flight. Otherwise drops one leading "?" from Params and posts it to URL; OnResult
// is called on the user-interface thread with the reply. True when the post was started.
bool StartHTTPPost2025(const QString& URL, const QString& Params, THTTPPost2025ResultEvent OnResult,
                       int totalTimeoutMS = -1);
