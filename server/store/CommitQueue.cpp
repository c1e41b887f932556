/*
 * Lets callers block while worker threads commit their writes in batches. write() queues a pointer
 * to an entry on its own stack; run() swaps out the whole queue, commits it unlocked, then marks
 * the entries done and wakes the writers.
 */
#include "server/store/CommitQueue.h"

#include "server/store/Store.h"

namespace server {

CommitQueue::CommitQueue(Commit commit, int threads) : commit_(std::move(commit)) {
    for (int i = 0; i < threads; ++i) {
        threads_.emplace_back([this] { run(); });
    }
}

CommitQueue::~CommitQueue() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    queued_.notify_all();
    for (std::thread& thread : threads_) {
        thread.join();
    }
}

void CommitQueue::write(Work work) {
    Waiting waiting{std::move(work), false, {}};
    std::unique_lock lock(mutex_);
    queue_.push_back(&waiting);
    queued_.notify_all();
    committed_.wait(lock, [&] { return waiting.done; });
    if (!waiting.error.empty()) {
        throw StoreError(waiting.error);
    }
}

void CommitQueue::run() {
    for (;;) {
        std::deque<Waiting*> batch;
        {
            std::unique_lock lock(mutex_);
            queued_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            // Stopping ends a thread only once the queue is empty, so work already queued is still
            // committed.
            if (queue_.empty()) {
                return;
            }
            batch.swap(queue_);
        }
        std::vector<Work*> works;
        for (Waiting* waiting : batch) {
            works.push_back(&waiting->work);
        }
        std::string error;
        try {
            commit_(works);
        } catch (const std::exception& e) {
            error = e.what();
            if (error.empty()) {
                // An empty error means success to write(), so a failure needs some text.
                error = "not kept";
            }
        }
        // Held through the loop: once a writer sees done, write() returns and its entry is gone.
        std::lock_guard lock(mutex_);
        for (Waiting* waiting : batch) {
            waiting->error = error;
            waiting->done = true;
        }
        committed_.notify_all();
    }
}

} // namespace server
