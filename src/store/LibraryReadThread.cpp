/*
 * Runs a LibraryReader on a std::thread of its own and passes its records to the caller through a
 * short queue of batches, guarded by one mutex and one condition variable. On the reader's thread,
 * run() fills a batch of BatchSize records and push() queues it, blocking while MaxQueued batches
 * wait. On the caller's thread, next() takes the oldest batch and returns the caller's previous
 * one through m_spent, where spentBatch() reuses it. stop() sets m_stopping, which wakes every
 * wait and makes push(), the progress callback and next() give up.
 */
#include "LibraryReadThread.h"

#include <exception>
#include <utility>

namespace tellaby {

// The lambda copies path, so the caller's string may go as soon as the constructor returns.
LibraryReadThread::LibraryReadThread(const QString& path) : m_thread([this, path] { run(path); }) {}

LibraryReadThread::~LibraryReadThread()
{
    // Stopping first is needed: a reader blocked in push() on a full queue would otherwise never
    // return, and join() would wait forever.
    stop();
    m_thread.join();
}

void LibraryReadThread::stop()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
}

bool LibraryReadThread::push(std::vector<LibraryRecord>&& batch)
{
    std::unique_lock lock(m_mutex);
    // The predicate is checked again after every wakeup, so a spurious wakeup cannot pass it, and
    // a stop that comes during the wait ends it.
    m_changed.wait(lock, [this] { return m_stopping || m_queue.size() < MaxQueued; });
    if (m_stopping)
        return false;
    m_queue.push_back(std::move(batch));
    // Unlocked before notifying, so that the woken thread need not block at once on the mutex.
    lock.unlock();
    m_changed.notify_all();
    return true;
}

void LibraryReadThread::run(const QString& path)
{
    bool whole = false;
    QString error;
    // Nothing may leave the thread: an exception here would end the program without a word.
    try {
        LibraryReader reader;
        std::vector<LibraryRecord> batch;
        batch.reserve(BatchSize);
        whole = reader.read(
            path,
            [&](const LibraryRecord& record) {
                // The record is copied in, and a batch is queued only when it reaches BatchSize,
                // so this callback sees a stop once per 256 records; the progress callback sees it
                // at every chunk.
                batch.push_back(record);
                if (batch.size() < BatchSize)
                    return true;
                const bool more = push(std::move(batch));
                // The moved-from vector is replaced with a reserved one, recycled when the caller
                // has already given a batch back.
                batch = spentBatch();
                return more;
            },
            [this](qint64 done, qint64 total) {
                // Relaxed stores suffice: these are progress figures, read without the lock and
                // ordering nothing else.
                m_done.store(done, std::memory_order_relaxed);
                m_total.store(total, std::memory_order_relaxed);
                const std::lock_guard lock(m_mutex);
                return !m_stopping;
            });
        // The last, partly filled batch is queued only after a whole read; a stop during this push
        // makes the read not whole.
        if (whole && !batch.empty())
            whole = push(std::move(batch));
        // A stopped read leaves error empty, which is how a read that is not whole but has no
        // message means stopped.
        if (!whole && !reader.cancelled())
            error = reader.errorString();
    } catch (const std::exception& e) {
        whole = false;
        error = QStringLiteral("The methods library could not be read: %1.")
                    .arg(QString::fromLocal8Bit(e.what()));
    }
    {
        // The outcome is stored together under the mutex before m_finished, which lets next()
        // report End.
        const std::lock_guard lock(m_mutex);
        m_whole = whole;
        m_error = error;
        m_finished = true;
    }
    m_changed.notify_all();
}

std::vector<LibraryRecord> LibraryReadThread::spentBatch()
{
    std::vector<LibraryRecord> batch;
    {
        const std::lock_guard lock(m_mutex);
        // With none spent, batch stays a new empty vector, sized by the reserve below.
        if (!m_spent.empty()) {
            batch = std::move(m_spent.back());
            m_spent.pop_back();
        }
    }
    // The records' text is freed here, on the thread that made it: freeing it on the other
    // thread costs the allocator far more.
    batch.clear();
    batch.reserve(BatchSize);
    return batch;
}

LibraryReadThread::Next LibraryReadThread::next(std::vector<LibraryRecord>& batch,
                                                std::chrono::milliseconds wait)
{
    std::unique_lock lock(m_mutex);
    // wait_for returns false only when the time ran out with the predicate still false.
    if (!m_changed.wait_for(lock, wait,
                            [this] { return !m_queue.empty() || m_finished || m_stopping; }))
        return Next::Waiting;
    // Queued batches are still handed over after the reader finishes, so End comes once the queue
    // is empty; a stop ends at once, whatever is queued.
    if (m_queue.empty() || m_stopping)
        return Next::End;
    // The batch the caller has finished with goes back to the reader.
    if (!batch.empty())
        m_spent.push_back(std::move(batch));
    batch = std::move(m_queue.front());
    m_queue.pop_front();
    lock.unlock();
    // Wakes a reader waiting in push() for room.
    m_changed.notify_all();
    return Next::Batch;
}

} // namespace tellaby
