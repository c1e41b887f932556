#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace server {

// Writes that arrive together are committed together: one sync of the database for many posts, and none of
// them acknowledged before the commit that keeps it. Each of the queue's threads takes what has queued up
// while it was busy, so a quiet service commits each post at once and a busy one in batches.
class CommitQueue {
public:
    using Work = std::function<void()>;
    // Runs every work of a batch in one transaction; throws when the batch was not kept.
    using Commit = std::function<void(const std::vector<Work*>&)>;

    CommitQueue(Commit commit, int threads);
    ~CommitQueue();
    CommitQueue(const CommitQueue&) = delete;
    CommitQueue& operator=(const CommitQueue&) = delete;

    // Returns once `work` is committed; throws StoreError with the reason when it is not.
    void write(Work work);

private:
    struct Waiting {
        Work work;
        bool done = false;
        std::string error;
    };
    void run();

    Commit commit_;
    std::mutex mutex_;
    std::condition_variable queued_;
    std::condition_variable committed_;
    std::deque<Waiting*> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

} // namespace server
