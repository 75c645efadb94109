#pragma once
// The post-and-wait helper: one form-encoded HTTP POST on a worker thread while the caller keeps
// processing events. Only one post is in flight at a time: a call made meanwhile (from a timer tick
// or a handler reached through the event loop) returns at once with an empty reply.

#include <QString>

// Set while a post is in flight; cleared at program start (ClearHTTPPostBusy).
extern bool HTTPPostBusy;
// Why the last post failed: "HTTP Error: " + the reason; empty after a post that succeeded.
extern QString HTTPPostErrorText;

void ClearHTTPPostBusy();

// Posts Params (form-encoded already; a leading "?" becomes "&") to URL. Reply is emptied first and
// holds the reply text on return. Returns true when a reply arrived; false when another post was in
// flight, when URL is empty (no host set: nothing is sent) or when the post failed (then Reply stays
// empty and HTTPPostErrorText says why).
bool HTTPPostAndWait(const QString& URL, const QString& Params, QString& Reply);
