#pragma once
// Saved settings: integers by key, each with the default the reader supplies. Main thread only;
// the store's own writer thread does the disk work (where there are no threads, `pump` does it).
//
//   engine::settings().open(save_dir);              // app start; "" for the user's data directory
//   int best = engine::settings().get_int("best_score", 0);
//   engine::settings().set_int("best_score", 1200);  // on disk within 0.1 s
//   engine::settings().flush();                      // on disk when this returns (exit, background)
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "engine/store/settings_format.hpp"

namespace engine {

class folder_lock;

class settings_store {
public:
    /// The file inside the data directory.
    static constexpr std::string_view file_name = "settings.txt";
    /// Beside it, a copy of the last file written, to recover damaged lines from.
    static constexpr std::string_view backup_suffix = ".backup";

    /// How long the writer waits for more changes before it saves: until none came for `quiet`,
    /// and never so long that the write would end later than `longest` after the first change
    /// not yet saved: it starts early by twice the slowest of its recent writes (at least
    /// `reserve`, at most half of `longest`), so the deadline is the file's on disk, not the
    /// write's start.
    struct write_delay {
        std::chrono::milliseconds quiet{10};
        std::chrono::milliseconds longest{100};
        std::chrono::milliseconds reserve{25};
    };
    /// A failed write is tried again by itself after this, doubling up to `retry_longest`.
    static constexpr std::chrono::milliseconds retry_first{100}, retry_longest{2000};

    settings_store() = default;
    /// Saves what is pending (silently: failures can no longer be told) and stops the writer.
    ~settings_store();
    settings_store(const settings_store&) = delete;
    settings_store& operator=(const settings_store&) = delete;

    /// The user's data directory for the game (SDL's preference path), "" if there is none.
    static std::string default_dir();

    /// Flushes the directory in use, then uses `dir` (created if missing; "" means
    /// `default_dir()`) and reads its file, replacing every value held so far. A missing file
    /// gives the defaults silently. A damaged file keeps every line that passes its check and
    /// takes the values of its damaged lines from the backup of the last file written (what the
    /// backup cannot give falls back to the defaults), logs what was wrong, and is copied beside
    /// itself as `settings.txt.damaged-N` before anything overwrites it. A file gone while its
    /// backup is there is recovered from the backup. A folder that another game has open is
    /// read but nothing is saved this run (logged). False (with a log line) if the directory
    /// cannot be used: values then live in memory only. `read_only` reads as a folder in use by
    /// another game is read, silently: nothing is created, locked, rewritten or copied.
    bool open(std::string dir = {}, bool read_only = false);
    /// From the next `open` on, a value of `key` read outside `low..high` counts as a damaged
    /// line: the file is kept as a copy and the backup's value or the default is used.
    void set_range(std::string_view key, int low, int high);
    /// From here until `end_scratch`, changes live in memory only and are then forgotten: what a
    /// replay does to the gold and the scores is never saved. Reads meanwhile see the changes.
    void begin_scratch();
    void end_scratch();
    /// Another game has the folder open: values were read, nothing is saved.
    bool in_use_elsewhere() const { return in_use_; }
    /// `open` succeeded: writes go to disk.
    bool is_open() const { return open_; }
    /// The data directory in use ("" before `open`).
    const std::string& directory() const { return dir_; }
    /// The settings file inside `directory()`.
    std::string file_path() const;

    /// The stored value, or `fallback` if the key was never set or could not be read.
    int get_int(std::string_view key, int fallback) const;
    bool has_key(std::string_view key) const;
    /// Stores the value in memory and hands it to the writer, which saves a whole snapshot of
    /// the values once the changes of the moment have come (see `write_delay`): the call never
    /// waits for the disk, and a kill loses at most the last 0.1 s of changes. Setting the value
    /// a key already has hands over nothing. False, with a log line, if the key is invalid (see
    /// `settings_format::valid_key`; nothing is stored). Also false if values are not being
    /// saved: the store is not open, the file is a newer version's, or the last write failed
    /// (logged once; the next change tries again, and the value is kept in memory meanwhile).
    bool set_int(std::string_view key, int value);
    /// Hands over anything pending and waits until the writer has it on disk (returns at once
    /// if nothing is pending); true if nothing is left unsaved. A failed write is tried again
    /// up to `attempts` times in all, a moment apart (exit and going to the background give it
    /// several). A write failure is logged here if it has not been yet.
    bool flush(int attempts = 3);
    /// This run saves here: the store is open on a folder it may write (not another game's,
    /// nor a newer version's file). A flush that fails then means progress is lost.
    bool saving_here() const { return open_ && !read_only_; }
    /// The error of the last failed write ("" when the last write succeeded).
    std::string last_error() const;
    /// Every frame: where the platform has no threads, saves what was handed over once the
    /// changes of the moment have come, as the writer thread would; everywhere, logs what the
    /// writer's attempts came to (a failure, or a retry that saved again).
    void pump();
    /// Values set but not yet on disk.
    bool dirty() const;
    /// Where the changes stand: every value set so far is in the snapshot of this mark.
    std::uint64_t change_mark() const { return changes_; }
    /// Every change up to `mark` is on disk (a file that must never run ahead of the settings,
    /// such as a best run ahead of the best score, waits for this).
    bool saved_through(std::uint64_t mark) const;
    /// Snapshots the writer has saved since this store was made.
    std::uint64_t writes() const;
    /// The change mark of the last snapshot on disk and when its write ended (the system clock).
    std::pair<std::uint64_t, std::chrono::system_clock::time_point> last_saved() const;

    /// The writer's waiting times (the defaults suit the game; tests stretch them).
    void set_write_delay(write_delay delay);

private:
    using clock = std::chrono::steady_clock;

    // One attempt of the writer, told back to the main thread to log.
    struct outcome {
        std::string error;  // why the last attempt failed
        bool copy_failed = false;  // the damaged file could not be copied, so it was not replaced
        std::string copy_made;  // a damaged file kept as this, not yet told
        std::string backup_error;  // the file was saved but its backup was not
    };

    bool read_folder(std::string dir, bool reading_only, bool& copy_first, bool& rewrite);
    // Tells the writer of a change; `key` "" when `shared_values_` already holds it.
    void hand_over(std::string_view key = {}, int value = 0);
    // Waits until the writer has tried to save everything handed over; true if it is on disk.
    bool wait_saved();
    // Logs what the writer's attempts since the last call came to.
    void report();
    bool saving() const { return open_ && !read_only_ && !failure_told_; }
    // Values of the backup that the damaged or missing file lost; what was recovered is told
    // in `note`.
    void recover_from_backup(const std::string& path, std::size_t& recovered, std::string& note);
    void writer_loop();
    // When the changes handed over are due to be saved; under `mutex_`.
    clock::time_point write_due() const;
    // One attempt to save what was handed over; `lock` holds `mutex_` (released while saving).
    void write_handed(std::unique_lock<std::mutex>& lock);
    bool has_work() const;  // under `mutex_`
    bool retry_waiting() const { return attempt_failed_ && written_ != handed_; }  // under `mutex_`

    // Main thread only.
    settings_format::value_map values_;
    std::string dir_;
    std::uint64_t changes_ = 0;  // every change of a value, counted
    bool read_only_ = false;  // the file is a newer version's or the folder is in use: values live in memory only
    bool in_use_ = false;  // another game has the folder
    settings_format::range_map ranges_;
    std::shared_ptr<folder_lock> lock_;  // the folder in use, while it is open
    bool backup_failure_told_ = false;
    std::optional<settings_format::value_map> scratch_;  // the values from before the scratch
    bool open_ = false;
    bool warned_unopened_ = false;
    bool failure_told_ = false;  // the last write failed and that was logged
    std::uint64_t attempts_seen_ = 0;
    std::thread writer_;  // started by the first change handed over

    // Shared with the writer, under `mutex_`.
    mutable std::mutex mutex_;
    std::condition_variable work_;  // the writer waits for changes, a flush or the end
    std::condition_variable done_;  // flush waits for an attempt to finish
    settings_format::value_map shared_values_;  // what the writer saves: the values as handed over
    std::string shared_path_;  // the file; its backup beside it
    // A damaged file whose copy could not be made yet: it must not be overwritten before.
    bool shared_copy_first_ = false;
    std::uint64_t handed_ = 0;  // `changes_` as last handed over
    std::uint64_t taken_ = 0;  // `handed_` as the writer last took it
    std::uint64_t attempted_ = 0;  // `handed_` as of the last attempt, success or not
    std::uint64_t written_ = 0;  // `handed_` as of the last snapshot on disk
    std::uint64_t attempts_ = 0;
    std::uint64_t writes_ = 0;
    clock::time_point first_change_{};  // the first change not yet taken
    clock::time_point last_change_{};
    write_delay delay_{};
    bool urgent_ = false;  // a flush waits: no more waiting for changes
    bool busy_ = false;  // an attempt is under way
    bool stop_ = false;
    outcome outcome_;
    bool attempt_failed_ = false;
    std::string last_error_;
    std::chrono::system_clock::time_point saved_at_{};
    clock::time_point retry_at_{};  // a failed write is tried again from then on
    std::chrono::milliseconds retry_delay_ = retry_first;
    clock::duration slowest_write_{};  // of the recent writes of the file itself
    int writes_measured_ = 0;
};

/// The game's settings, shared by the whole process.
settings_store& settings();

}  // namespace engine
