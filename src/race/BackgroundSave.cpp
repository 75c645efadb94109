/*
 * Writes saves on one worker thread and brings the outcome back to the thread that polls. A batch
 * moves from waiting to the worker and then to finished; the mutex guards these slots and the
 * flags, while the batch itself is used without it because one side alone holds it at a time.
 * Queue starts the thread and the timer on demand, and Poll takes the finished batches and runs
 * their callbacks. After Shutdown a further Queue starts a fresh thread.
 */
#include "race/BackgroundSave.h"

#include "platform/DebugLog.h"
#include "platform/Guard.h"
#include "race/SetDataPath.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace BackgroundSave {
namespace {

const char* const Unit = "BackgroundSave";

struct Batch {
    QList<File> files;
    std::function<void(const Result&)> done;
    Result result;
    QString notes; // leftovers of unfinished saves that the worker removed
};

struct Worker {
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::unique_ptr<Batch> waiting;
    bool running = false; // a batch is being written
    bool stop = false;
    std::deque<std::unique_ptr<Batch>> finished;
    std::thread thread;
    QTimer* poller = nullptr;

    // A std::thread that is still joinable when destroyed ends the program, so the worker is
    // stopped and joined first; a batch still waiting is written before the loop ends.
    ~Worker() {
        {
            std::lock_guard lock(mutex);
            stop = true;
        }
        wake.notify_all();
        if (thread.joinable())
            thread.join();
    }

    void Run() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stop || waiting; });
            // Waiting work comes before stop, so a batch queued just before the end is still
            // written.
            if (!waiting) {
                if (stop)
                    return;
                continue;
            }
            std::unique_ptr<Batch> batch = std::move(waiting);
            running = true;
            // The disk work runs unlocked, so Queue, Busy and Poll don't wait for it. running
            // stays true meanwhile, which keeps WaitIdle from taking the empty waiting slot for
            // idleness.
            lock.unlock();
            Write(*batch);
            lock.lock();
            running = false;
            finished.push_back(std::move(batch));
            idle.notify_all();
        }
    }

    static void Write(Batch& batch) {
        for (const File& file : batch.files) {
            if (file.remove) {
                QFile::remove(file.name);
                continue;
            }
            QString error, note;
            const bool ok = SafeSaveBytesOnWorker(file.bytes, file.name, error, note);
            if (!note.isEmpty())
                batch.notes += note + u'\n';
            if (!ok) {
                batch.result = Result{false, error, file.name};
                return; // the files after it belong with it: none is written without it
            }
        }
    }

    void Start() {
        if (thread.joinable())
            return;
        stop = false;
        thread = std::thread([this] { Run(); });
    }
};

Worker& W() {
    static Worker worker;
    return worker;
}

void EnsurePoller() {
    Worker& w = W();
    if (w.poller || !QCoreApplication::instance())
        return;
    w.poller = new QTimer(QCoreApplication::instance());
    w.poller->setInterval(50);
    QObject::connect(w.poller, &QTimer::timeout, [] { Poll(); });
    // The timer is a child of the application object and is deleted with it, so the pointer is
    // cleared to let a later application object get its own timer.
    QObject::connect(QCoreApplication::instance(), &QObject::destroyed, [] { W().poller = nullptr; });
}

} // namespace

void Queue(QList<File> files, std::function<void(const Result&)> done) {
    Worker& w = W();
    auto batch = std::make_unique<Batch>();
    batch->files = std::move(files);
    batch->done = std::move(done);
    {
        std::lock_guard lock(w.mutex);
        w.Start();
        w.waiting = std::move(batch); // a batch still waiting holds an older race: this one replaces it
    }
    w.wake.notify_one();
    EnsurePoller();
    if (w.poller && !w.poller->isActive())
        w.poller->start();
}

bool Busy() {
    Worker& w = W();
    std::lock_guard lock(w.mutex);
    return w.running || w.waiting || !w.finished.empty();
}

void WaitIdle(bool dropWaiting) {
    Worker& w = W();
    {
        std::unique_lock lock(w.mutex);
        if (dropWaiting)
            w.waiting.reset();
        w.idle.wait(lock, [&w] { return !w.running && !w.waiting; });
    }
    Poll();
}

void Poll() {
    Worker& w = W();
    std::deque<std::unique_ptr<Batch>> done;
    bool more = false;
    {
        std::lock_guard lock(w.mutex);
        // Just the swap is done under the lock. The callbacks below run without it, so one of them
        // may call Queue or Busy without a deadlock on the mutex.
        done.swap(w.finished);
        more = w.running || w.waiting;
    }
    // Stopped before the callbacks run, so a callback that queues a new batch can start the timer
    // again.
    if (!more && w.poller)
        w.poller->stop();
    for (const auto& batch : done) {
        for (const QString& note : batch->notes.split(u'\n', Qt::SkipEmptyParts))
            WriteDebugLog(QString::fromLatin1(Unit), __LINE__, note);
        if (!batch->result.ok) {
            SafeSaveLastError = batch->result.error;
            WriteDebugLog(QString::fromLatin1(Unit), __LINE__, batch->result.error);
        }
        if (batch->done)
            Guarded(Unit, __LINE__, [&] { batch->done(batch->result); });
    }
}

void Shutdown() {
    Worker& w = W();
    {
        std::unique_lock lock(w.mutex);
        w.idle.wait(lock, [&w] { return !w.running && !w.waiting; });
        w.stop = true;
    }
    w.wake.notify_all();
    if (w.thread.joinable())
        w.thread.join();
    Poll();
}

} // namespace BackgroundSave
