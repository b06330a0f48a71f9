/*
 * Queues whole-file writes by path and carries them out one at a time on a background thread, or
 * at once where there are no threads. hand_over fills pending_, loop empties it through
 * safe_file::replace, and texts that could not be written wait in failed_files_ until the next
 * write or flush puts them back. mutex_ guards this shared state but is released during the
 * thread's disk work; work_ wakes the thread and done_ wakes flush.
 */
#include "engine/store/file_writer.hpp"

#include <chrono>

#include "engine/core/platform.hpp"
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

// The path is noted before the text is handed over, so the thread cannot take the text without
// knowing the mode. Paths stay in the set, so later writes and retries of the file remain
// owner-only too.
void file_writer::write(const std::string& path, std::string text, bool owner_only) {
    if (owner_only) {
        std::lock_guard lock(mutex_);
        owner_only_.insert(path);
    }
    hand_over(path, content{std::move(text), {}});
}

void file_writer::write(const std::string& path, text_maker make) { hand_over(path, content{{}, std::move(make)}); }

void file_writer::hand_over(const std::string& path, content c) {
    if constexpr (!has_threads) {
        // A page's one thread: written now (these files change at a game over, not every tick).
        std::string error;
        std::lock_guard lock(mutex_);
        failed_files_.erase(path);
        if (!safe_file::replace(path, c.get(), error, owner_only_.count(path) > 0)) {
            errors_ += path + ": " + error + "\n";
            // get() has already stored a made text in c.text, so a retry does not need the maker.
            failed_files_.emplace(path, std::move(c.text));
        }
        return;
    }
    {
        std::lock_guard lock(mutex_);
        // A file that failed before is tried again with it, its newest text first.
        for (auto& [p, t] : failed_files_) pending_.emplace(p, content{std::move(t), {}});
        failed_files_.clear();
        // Assignment, not emplace: it displaces older content still waiting for this path,
        // including a failed text put back just above.
        pending_[path] = std::move(c);
        if (!thread_.joinable()) thread_ = std::thread([this] { loop(); });
    }
    work_.notify_one();
}

bool file_writer::flush(int attempts) {
    std::unique_lock lock(mutex_);
    for (int tried = 0;; ++tried) {
        done_.wait(lock, [this] { return pending_.empty() && !busy_; });
        // With 3 attempts the pauses are 100 ms and 200 ms; after the last try the failures stay
        // in failed_files_ and the result is false.
        if (failed_files_.empty() || tried + 1 >= attempts) break;
        lock.unlock();
        std::this_thread::sleep_for(std::chrono::milliseconds(100) * (tried + 1));
        lock.lock();
        // Those that failed are handed over again (a newer text of the same file comes first).
        for (auto& [path, text] : failed_files_) pending_.emplace(path, content{std::move(text), {}});
        failed_files_.clear();
        if constexpr (!has_threads) {
            auto again = std::move(pending_);
            pending_.clear();
            for (auto& [path, text] : again) {
                std::string error;
                if (!safe_file::replace(path, text.get(), error, owner_only_.count(path) > 0)) {
                    errors_ += path + ": " + error + "\n";
                    failed_files_.emplace(path, std::move(text.text));
                }
            }
        } else {
            work_.notify_one();
        }
    }
    const bool ok = failed_files_.empty() && !failed_;
    failed_ = false;
    return ok;
}

bool file_writer::settled() {
    std::lock_guard lock(mutex_);
    return pending_.empty() && !busy_ && failed_files_.empty();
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
        // Taken out of the map whole, so that a newer text for the same path can queue while this
        // one is written unlocked. busy_ keeps flush and settled from taking the empty map for
        // finished work.
        auto next = pending_.extract(pending_.begin());
        busy_ = true;
        const bool owner_only = owner_only_.count(next.key()) > 0;
        lock.unlock();
        std::string error;
        const bool ok = safe_file::replace(next.key(), next.mapped().get(), error, owner_only);
        lock.lock();
        busy_ = false;
        if (!ok) {
            errors_ += next.key() + ": " + error + "\n";
            // If a newer text for the path is already waiting, the failed one is dropped, as
            // retrying it could only bring back old content.
            if (!pending_.count(next.key())) failed_files_.emplace(next.key(), std::move(next.mapped().text));
        }
        if (pending_.empty()) {
            done_.notify_all();
            if (stop_) return;
        }
    }
}

}  // namespace engine
