#pragma once
// The post-and-wait helper: one form-encoded HTTP POST on a worker thread while the caller waits in an event loop
// (windows stay alive, nothing spins). Only one post is in flight at a time: a call made meanwhile (from a timer tick
// or a handler reached through the event loop) returns at once with an empty reply and leaves the post in flight
// alone. Every post has the Http layer's connect and total time-outs.

#include <QString>
#include <atomic>

// Set while a post is in flight; cleared at program start (ClearHTTPPostBusy).
extern std::atomic<bool> HTTPPostBusy;
// Why the last post failed: "HTTP Error: " + the reason; empty after a post that succeeded.
extern QString HTTPPostErrorText;

void ClearHTTPPostBusy();

// Posts Params (form-encoded already; a leading "?" becomes "&") to URL as single-byte text. Reply is emptied first
// and holds the reply text on return. Returns true when a reply arrived; false when another post was in flight,
// when URL is empty (no host set: nothing is sent) or when the post failed or timed out (then Reply stays empty and
// HTTPPostErrorText says why). totalTimeoutMS -1: the setting.
bool HTTPPostAndWait(const QString& URL, const QString& Params, QString& Reply, int totalTimeoutMS = -1);
