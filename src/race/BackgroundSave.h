#pragma once
// The race file's writer thread. The window builds the bytes of a save (fast) and hands them over; one worker
// thread writes them to a temporary file, flushes it to disk and renames it over the target (the safe save's
// file half), so the window never waits for the disk. Batches are written one at a time in the order queued; a
// batch still waiting when a newer one comes is replaced by it, since the newer one holds the newer race.
//
// Results come back on the UI thread: Poll() (run by a timer while a batch is out, and by tests) reports each
// failure as a synchronous save would and hands the finished batch to the callback given with it.

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

namespace BackgroundSave {

struct File {
    QString name;        // the target
    QByteArray bytes;    // its new content
    bool remove = false; // remove the file instead (the bytes are not used)
};

struct Result {
    bool ok = true;
    QString error; // of the first file that failed
    QString file;
};

// Queues the files, written in their order; done runs on the UI thread once the batch is written (or failed),
// or not at all when a newer batch replaced it before it began.
void Queue(QList<File> files, std::function<void(const Result&)> done = {});
// A batch is waiting or being written.
bool Busy();
// Waits until the worker is idle. dropWaiting: the waiting batch is dropped instead of written (a synchronous
// save of the newer race follows). The finished batches are reported before it returns.
void WaitIdle(bool dropWaiting);
// Reports the finished batches (debug log, the user's message for a failed race file, the done callbacks).
void Poll();
// Waits for everything queued, then stops the thread (program end, program reset).
void Shutdown();

} // namespace BackgroundSave
