#pragma once

#include "store/LibraryReader.h"
#include "store/LibraryRecord.h"

#include <QString>
#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace tellaby {

// Reads the library on a thread of its own and hands the records over in batches, so
// that the XML is parsed on one core while the caller checks and stores on another. The
// queue between them is short: a slow caller holds the reader back, so memory stays small.
class LibraryReadThread {
public:
    explicit LibraryReadThread(const QString& path);
    // Stops the reader if it is still going and waits for it.
    ~LibraryReadThread();
    LibraryReadThread(const LibraryReadThread&) = delete;
    LibraryReadThread& operator=(const LibraryReadThread&) = delete;

    enum class Next { Batch, Waiting, End };
    // The next batch of records, in file order, in place of the last one (whose records go
    // back to the reader's thread to be freed). Waiting when none came within Wait, however
    // long the reader takes over what it is reading, so that the caller can repaint and
    // hear a Cancel; End once every record has been handed over or the read has ended early.
    Next next(std::vector<LibraryRecord>& batch, std::chrono::milliseconds wait);
    // Asks the reader to stop; it ends at its next record or chunk.
    void stop();

    // Bytes of XML read so far, and the total (as LibraryReader reports them).
    qint64 done() const { return m_done.load(std::memory_order_relaxed); }
    qint64 total() const { return m_total.load(std::memory_order_relaxed); }

    // After next() returned End: whether the reader delivered every method, and if not
    // what went wrong (empty when it was stopped).
    bool readWhole() const { return m_whole; }
    QString errorString() const { return m_error; }

private:
    static constexpr std::size_t BatchSize = 256;
    static constexpr std::size_t MaxQueued = 8;

    void run(const QString& path);
    // Queues a batch, waiting while the queue is full; false once stopped.
    bool push(std::vector<LibraryRecord>&& batch);
    // An empty batch, made from one the caller has finished with where there is one.
    std::vector<LibraryRecord> spentBatch();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::vector<LibraryRecord>> m_queue;
    std::vector<std::vector<LibraryRecord>> m_spent;
    bool m_finished = false; // the reader has returned
    bool m_stopping = false;
    bool m_whole = false;
    QString m_error;
    std::atomic<qint64> m_done{0};
    std::atomic<qint64> m_total{0};
    std::thread m_thread; // last: started once everything above exists
};

} // namespace tellaby
