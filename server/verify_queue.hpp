#pragma once
// A fixed number of workers taking jobs from a bounded queue: a flood of submissions waits its
// turn or is turned away at once, and never starts more replays than there are workers.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace board {

class verify_queue {
public:
    verify_queue(int workers, std::size_t most_waiting);
    ~verify_queue();
    verify_queue(const verify_queue&) = delete;
    verify_queue& operator=(const verify_queue&) = delete;

    /// Queues the job; false (and the job dropped) when `most_waiting` jobs already wait.
    bool try_push(std::function<void()> job);
    std::size_t waiting() const;
    /// Drops the jobs not yet started (a server stopping answers them at once): each is
    /// destroyed unrun.
    void drop_waiting();
    int workers() const { return int(threads_.size()); }

private:
    void work();

    std::size_t most_waiting_;
    mutable std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace board
