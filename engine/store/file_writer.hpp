#pragma once
// Whole files replaced the crash-safe way (see safe_file::replace) by a thread of their own, so
// that no tick waits for the disk. For files written now and then (records of matches); the
// saved settings have their own writer, which also gathers the changes of a moment.
//
//   writer.write(path, text);   // returns at once; the latest text for a path wins
//   writer.write(path, make);   // the same, the text made by the writer's thread
//   writer.flush();             // on disk when this returns
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>

namespace engine {

class file_writer {
public:
    file_writer() = default;
    /// Writes what is pending, then stops the thread.
    ~file_writer();
    file_writer(const file_writer&) = delete;
    file_writer& operator=(const file_writer&) = delete;

    /// Hands the file over to be written (`owner_only`: readable by its owner alone, as long as
    /// this writer writes it).
    void write(const std::string& path, std::string text, bool owner_only = false);
    /// The same, the text made by `make` on the writer's thread when the file's turn comes (a
    /// large file formatted away from the tick). `make` must read only what nothing changes
    /// meanwhile (a snapshot it holds).
    using text_maker = std::function<std::string()>;
    void write(const std::string& path, text_maker make);
    /// Waits until everything handed over has been tried; a file that failed is tried again,
    /// up to `attempts` times in all, a moment apart. True if every file is on disk.
    bool flush(int attempts = 3);
    /// Everything handed over is on disk (nothing waits, is being written or has failed).
    bool settled();
    /// The failures since the last call, one line each ("" if none).
    std::string take_errors();

private:
    /// A file's text, or what makes it.
    struct content {
        std::string text;
        text_maker make;
        const std::string& get() {
            if (make) text = std::exchange(make, nullptr)();
            return text;
        }
    };
    void hand_over(const std::string& path, content c);
    void loop();

    std::mutex mutex_;
    std::condition_variable work_;
    std::condition_variable done_;
    std::map<std::string, content> pending_;
    std::map<std::string, std::string> failed_files_;  // tried again with the next write or flush
    std::set<std::string, std::less<>> owner_only_;  // paths written readable by their owner alone
    bool busy_ = false;
    bool stop_ = false;
    bool failed_ = false;  // an attempt since the last flush failed
    std::string errors_;
    std::thread thread_;  // started by the first write
};

}  // namespace engine
