/*
 * Runs queued jobs on a fixed set of threads, started in the order they came, with one mutex
 * guarding the queue and the stop flag.
 */
#include "server/verify_queue.hpp"

namespace board {

verify_queue::verify_queue(int workers, std::size_t most_waiting) : most_waiting_(most_waiting) {
    for (int i = 0; i < (workers < 1 ? 1 : workers); ++i) threads_.emplace_back([this] { work(); });
}

verify_queue::~verify_queue() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    ready_.notify_all();
    // Workers empty the queue before they exit, so this join waits for the queued jobs too unless
    // drop_waiting is called first.
    for (auto& t : threads_) t.join();
}

bool verify_queue::try_push(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        if (jobs_.size() >= most_waiting_) return false;
        jobs_.push_back(std::move(job));
    }
    ready_.notify_one();
    return true;
}

std::size_t verify_queue::waiting() const {
    std::lock_guard lock(mutex_);
    return jobs_.size();
}

void verify_queue::drop_waiting() {
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(mutex_);
        dropped.swap(jobs_);
    }
}  // destroyed here, outside the lock

void verify_queue::work() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) return;  // stopping, and nothing left
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Runs outside the lock; an exception leaving the job would end the process, so jobs must
        // catch their own.
        job();
    }
}

}  // namespace board
