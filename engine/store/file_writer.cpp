/*
 * Queues whole-file writes in a map keyed by path and lets one background thread pass them to
 * safe_file::replace. Callers and thread share the map, the flags and the error text under one
 * mutex, which is released while a file is being saved. Flushing waits for the queue to drain and
 * resets the failure flag, but the error text stays until take_errors collects it.
 */
#include "engine/store/file_writer.hpp"

#include "engine/store/safe_file.hpp"

namespace engine {

file_writer::~file_writer() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    work_.notify_one();
    thread_.join();
}

void file_writer::write(const std::string& path, std::string text) {
    {
        std::lock_guard lock(mutex_);
        pending_[path] = std::move(text);
        if (!thread_.joinable()) thread_ = std::thread([this] { loop(); });
    }
    work_.notify_one();
}

bool file_writer::flush() {
    std::unique_lock lock(mutex_);
    // An empty map is not enough: the file being saved has already left it, and busy_ stands for
    // that one.
    done_.wait(lock, [this] { return pending_.empty() && !busy_; });
    const bool ok = !failed_;
    failed_ = false;
    return ok;
}

std::string file_writer::take_errors() {
    std::lock_guard lock(mutex_);
    std::string out = std::move(errors_);
    errors_.clear();
    return out;
}

void file_writer::loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        work_.wait(lock, [this] { return stop_ || !pending_.empty(); });
        // Even when stopping: what was handed over is written first.
        if (pending_.empty()) return;
        // Taking the node out lets a write to the same path during the save queue a fresh entry
        // instead of changing the text in use.
        auto next = pending_.extract(pending_.begin());
        busy_ = true;
        lock.unlock();
        std::string error;
        const bool ok = safe_file::replace(next.key(), next.mapped(), error);
        lock.lock();
        busy_ = false;
        if (!ok) {
            errors_ += next.key() + ": " + error + "\n";
            failed_ = true;
        }
        if (pending_.empty()) {
            done_.notify_all();
            if (stop_) return;
        }
    }
}

}  // namespace engine
