#include "engine/store/settings_store.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "engine/core/log.hpp"
#include "engine/core/platform.hpp"
#include "engine/platform/page.hpp"
#include "engine/store/folder_lock.hpp"
#include "engine/store/safe_file.hpp"

namespace engine {
namespace fs = std::filesystem;
namespace {

static_assert(sizeof(int) == sizeof(std::int32_t), "settings hold 32-bit integers");

// A settings file is a few hundred bytes; anything past this is damage.
constexpr std::size_t read_limit = 1 << 20;

std::string describe(const settings_format::parse_result& r, bool oversize) {
    std::string out;
    for (const auto& p : r.problems) {
        if (!out.empty()) out += "; ";
        out += p;
    }
    if (r.more_problems) out += "; " + std::to_string(r.more_problems) + " more";
    if (oversize) out += "; too large, only the first 1 MiB read";
    return out;
}

// A key as it can appear in one UTF-8 log line: control bytes (and every byte above 0x7F if
// the key is not UTF-8) as \xNN.
std::string printable(std::string_view key) {
    const bool utf8 = settings_format::valid_utf8(key);
    std::string out;
    for (char c : key) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || (u > 0x7F && !utf8)) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", u);
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

// What one attempt of the writer came to.
struct attempt {
    bool saved = false;
    std::string error;
    bool copy_failed = false;  // the damaged file could not be copied first, so it was left alone
    bool copy_settled = false;  // no damaged file needs copying any more
    std::string copy_made;
    std::string backup_error;
    std::chrono::steady_clock::duration took{};  // writing the file itself
};

std::string backup_of(const std::string& path) { return path + std::string(settings_store::backup_suffix); }

// Replaces the file at `path` by `text`, first keeping a copy of the damaged file there if
// `copy_first`, then its backup by the same text. Any thread: it logs nothing.
attempt save(const std::string& path, const std::string& text, bool copy_first) {
    attempt a;
    if (copy_first) {
        std::error_code ec;
        // Only a regular file has anything a copy could keep (anything else is left as it is:
        // `replace` refuses it).
        if (!fs::is_regular_file(fs::symlink_status(path, ec))) {
            a.copy_settled = true;
        } else if (auto copy = safe_file::keep_copy(path, a.error)) {
            a.copy_made = *copy;
            a.copy_settled = true;
        } else {
            a.copy_failed = true;
            return a;
        }
    }
    const auto began = std::chrono::steady_clock::now();
    a.saved = safe_file::replace(path, text, a.error);
    a.took = std::chrono::steady_clock::now() - began;
    // Only after the file itself: a crash between the two leaves the backup one write behind,
    // which is what it is for.
    if (a.saved) safe_file::replace(backup_of(path), text, a.backup_error);
    return a;
}

}  // namespace

std::string settings_store::default_dir() {
    if (std::string page = page_save_dir(); !page.empty()) return page;
    char* p = SDL_GetPrefPath("chromafall", "chromafall");
    if (!p) return {};
    std::string dir(p);
    SDL_free(p);
    return dir;
}

std::string settings_store::file_path() const { return (fs::path(dir_) / file_name).string(); }

settings_store::~settings_store() {
    if (!has_threads && open_ && !read_only_) wait_saved();
    if (!writer_.joinable()) return;
    if (open_ && !read_only_) wait_saved();
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    work_.notify_one();
    writer_.join();
}

bool settings_store::open(std::string dir, bool read_only) {
    if (open_) flush();
    report();
    {
        // Nothing of the folder used so far is left for the writer.
        std::unique_lock lock(mutex_);
        done_.wait(lock, [this] { return !busy_; });
        shared_values_.clear();
        shared_path_.clear();
        shared_copy_first_ = false;
        handed_ = taken_ = attempted_ = written_ = changes_;
        urgent_ = false;
        outcome_ = {};
        attempt_failed_ = false;
        attempts_seen_ = attempts_;
    }
    failure_told_ = false;
    values_.clear();
    read_only_ = false;
    in_use_ = false;
    open_ = false;
    scratch_.reset();
    lock_.reset();

    bool copy_first = false, rewrite = false;
    const bool ok = read_folder(std::move(dir), read_only, copy_first, rewrite);
    if (open_ && !read_only_) {
        std::lock_guard lock(mutex_);
        shared_values_ = values_;
        shared_path_ = file_path();
        shared_copy_first_ = copy_first;
    }
    // The writer starts now rather than with the first change: starting a thread mid-match is
    // a tick's heaviest moment.
    if (has_threads && open_ && !read_only_ && !writer_.joinable()) writer_ = std::thread([this] { writer_loop(); });
    if (rewrite) {
        ++changes_;
        hand_over();
    }
    return ok;
}

bool settings_store::read_folder(std::string dir, bool reading_only, bool& copy_first, bool& rewrite) {
    if (dir.empty()) dir = default_dir();
    if (dir.empty()) {
        log::warn("settings: no data directory (", SDL_GetError(), "); values are not saved");
        return false;
    }
    dir_ = std::move(dir);
    std::error_code ec;
    std::string error;
    if (!reading_only) {
        fs::create_directories(dir_, ec);
        if (ec || !fs::is_directory(dir_, ec)) {
            log::warn("settings: cannot use directory ", dir_, ": ", ec ? ec.message() : "not a directory",
                      "; values are not saved");
            return false;
        }
        folder_lock::result locked = folder_lock::result::held;
        lock_ = folder_lock::take(dir_, locked, error);
        if (locked == folder_lock::result::unsupported)
            log::print("settings: cannot lock ", dir_, " (", error, "); another game could share it");
        in_use_ = locked == folder_lock::result::in_use;
    }
    open_ = true;
    const std::string path = file_path();

    if (!in_use_ && !reading_only) {
        // Temporary files left by a write that never finished: the real files are intact.
        for (const std::string& temp :
             {path + std::string(safe_file::temp_suffix), backup_of(path) + std::string(safe_file::temp_suffix)})
            if (fs::remove(temp, ec)) log::print("settings: removed unfinished ", temp);
    }

    bool oversize = false;
    error.clear();
    const auto text = safe_file::read(path, read_limit, oversize, error);
    std::optional<settings_format::parse_result> parsed;
    if (text) parsed = settings_format::parse(*text, ranges_);
    if (in_use_ || reading_only) {
        // The other game saves here, or this run saves nothing: read what is saved, touch nothing.
        read_only_ = true;
        if (parsed) values_ = std::move(parsed->values);
        std::size_t recovered = 0;
        std::string note;
        if (!parsed || parsed->damaged() || oversize) recover_from_backup(path, recovered, note);
        if (in_use_)
            log::warn("settings: ", dir_,
                      " is in use by another game; its progress is shown but nothing is saved this run");
        return true;
    }
    if (!text) {
        std::size_t recovered = 0;
        std::string note;
        recover_from_backup(path, recovered, note);
        if (!error.empty()) {
            log::warn("settings: cannot read ", path, " (", error, "); ", note, "using defaults for the rest");
            copy_first = true;
            rewrite = recovered > 0;
        } else if (recovered > 0) {
            log::warn("settings: ", path, " is missing; ", note, "defaults for the rest");
            rewrite = true;
        }
        return true;
    }
    values_ = std::move(parsed->values);
    if (parsed->newer_version && !oversize) {
        // Not ours to rewrite: a later version of the game reads it again as it was.
        read_only_ = true;
        log::warn("settings: ", path,
                  " was written by a newer version of the game; it is left as it is and "
                  "nothing is saved this run");
        return true;
    }
    if (!parsed->damaged() && !oversize) return true;

    const std::size_t kept = values_.size();
    std::size_t recovered = 0;
    std::string recovery;
    recover_from_backup(path, recovered, recovery);
    std::string copy_note;
    if (auto copy = safe_file::keep_copy(path, error)) {
        copy_note = "damaged file kept as " + *copy + " and written again whole";
        rewrite = true;  // a sound file from what could be read, so the next start finds no damage
    } else {
        copy_note = "could not keep a copy (" + error + "), it will not be overwritten";
        copy_first = true;
    }
    log::warn("settings: ", path, " is damaged: ", describe(*parsed, oversize), "; kept ", kept, " values, ", recovery,
              "defaults for the rest; ", copy_note);
    return true;
}

void settings_store::recover_from_backup(const std::string& path, std::size_t& recovered, std::string& note) {
    recovered = 0;
    bool oversize = false;
    std::string error;
    const auto text = safe_file::read(backup_of(path), read_limit, oversize, error);
    if (!text) {
        if (!error.empty()) log::warn("settings: cannot read ", backup_of(path), " (", error, ")");
        return;
    }
    const auto backup = settings_format::parse(*text, ranges_);
    if (backup.newer_version) return;
    // Its sound lines only: a damaged backup still gives what it can.
    for (const auto& [key, value] : backup.values)
        if (values_.emplace(key, value).second) ++recovered;
    if (recovered > 0) note = std::to_string(recovered) + " recovered from the backup, ";
}

void settings_store::begin_scratch() {
    if (!scratch_) scratch_ = values_;
}

void settings_store::end_scratch() {
    if (!scratch_) return;
    values_ = std::move(*scratch_);
    scratch_.reset();
}

void settings_store::set_range(std::string_view key, int low, int high) { ranges_[std::string(key)] = {low, high}; }

int settings_store::get_int(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

bool settings_store::has_key(std::string_view key) const { return values_.find(key) != values_.end(); }

bool settings_store::set_int(std::string_view key, int value) {
    report();
    if (!settings_format::valid_key(key)) {
        log::warn("settings: invalid key \"", printable(key), "\" not stored");
        return false;
    }
    if (scratch_) {
        values_[std::string(key)] = value;
        return true;
    }
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value) return saving() || !dirty();
    if (it != values_.end()) {
        it->second = value;
    } else {
        values_.emplace(std::string(key), value);
    }
    ++changes_;
    if (!open_) {
        if (!warned_unopened_) log::warn("settings: not opened; values are kept in memory only");
        warned_unopened_ = true;
        return false;
    }
    if (read_only_) return false;  // said once, when the file was read
    hand_over(key, value);
    return saving();
}

void settings_store::hand_over(std::string_view key, int value) {
    if (has_threads && !writer_.joinable()) writer_ = std::thread([this] { writer_loop(); });
    const auto now = clock::now();
    bool first;
    {
        std::lock_guard lock(mutex_);
        if (!key.empty()) {
            if (auto it = shared_values_.find(key); it != shared_values_.end()) {
                it->second = value;
            } else {
                shared_values_.emplace(std::string(key), value);
            }
        }
        first = handed_ == taken_;
        if (first) first_change_ = now;
        last_change_ = now;
        handed_ = changes_;
    }
    // Later changes of the same moment need no wake-up: the writer looks again when its wait ends.
    if (first) work_.notify_one();
}

bool settings_store::flush(int attempts) {
    report();
    if (!dirty()) return true;
    if (!open_) {
        if (!warned_unopened_) log::warn("settings: not opened; values are kept in memory only");
        warned_unopened_ = true;
        return false;
    }
    if (read_only_) return false;
    bool saved = wait_saved();
    for (int tried = 1; !saved && tried < attempts; ++tried) {
        report();
        std::this_thread::sleep_for(retry_first * tried);
        saved = wait_saved();
    }
    report();
    return saved;
}

std::string settings_store::last_error() const {
    std::lock_guard lock(mutex_);
    return last_error_;
}

bool settings_store::wait_saved() {
    std::unique_lock lock(mutex_);
    if (written_ == handed_) return true;
    if (!has_threads) {
        write_handed(lock);
        return written_ == handed_;
    }
    const std::uint64_t ticket = attempts_, target = handed_;
    urgent_ = true;
    work_.notify_one();
    done_.wait(lock, [&] { return attempts_ != ticket && attempted_ >= target; });
    return written_ == handed_;
}

bool settings_store::dirty() const {
    std::lock_guard lock(mutex_);
    return written_ != changes_;
}

bool settings_store::saved_through(std::uint64_t mark) const {
    std::lock_guard lock(mutex_);
    return written_ >= mark;
}

std::pair<std::uint64_t, std::chrono::system_clock::time_point> settings_store::last_saved() const {
    std::lock_guard lock(mutex_);
    return {written_, saved_at_};
}

std::uint64_t settings_store::writes() const {
    std::lock_guard lock(mutex_);
    return writes_;
}

void settings_store::set_write_delay(write_delay delay) {
    {
        std::lock_guard lock(mutex_);
        delay_ = delay;
    }
    work_.notify_one();
}

void settings_store::report() {
    outcome told;
    bool failed;
    {
        std::lock_guard lock(mutex_);
        if (attempts_ == attempts_seen_) return;
        attempts_seen_ = attempts_;
        told = std::move(outcome_);
        outcome_ = {};
        failed = attempt_failed_;
    }
    // The path is only made when there is something to tell (a write per coin picked up).
    const auto path = [this] { return file_path(); };
    if (!told.copy_made.empty()) log::print("settings: damaged file kept as ", told.copy_made);
    if (!told.backup_error.empty() && !backup_failure_told_)
        log::warn("settings: saved, but cannot keep the backup of ", path(), ": ", told.backup_error);
    backup_failure_told_ = !told.backup_error.empty();
    if (failed && !failure_told_) {
        if (told.copy_failed) {
            log::warn("settings: not saved: the damaged ", path(), " could not be copied (", told.error, ")");
        } else {
            log::warn("settings: cannot save ", path(), ": ", told.error, " (trying again)");
        }
    } else if (!failed && failure_told_) {
        log::print("settings: ", path(), " saved again");
    }
    failure_told_ = failed;
}

bool settings_store::has_work() const { return handed_ != taken_ || (urgent_ && written_ != handed_); }

// The writer thread: it never logs (the log is the main thread's); what came of each attempt
// waits in `outcome_` for `report`.
void settings_store::writer_loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        // A failed write is tried again by itself, a while later, until it succeeds.
        while (!stop_ && !has_work() && retry_waiting() && clock::now() < retry_at_) work_.wait_until(lock, retry_at_);
        if (!stop_ && !has_work() && retry_waiting()) {
            write_handed(lock);
            continue;
        }
        work_.wait(lock, [this] { return stop_ || has_work() || retry_waiting(); });
        if (stop_) return;
        if (!has_work()) continue;
        // The changes of one moment come together: wait until they stop, but not for long.
        while (!urgent_ && !stop_) {
            const auto due = write_due();
            if (clock::now() >= due) break;
            work_.wait_until(lock, due);
        }
        if (stop_) return;
        write_handed(lock);
    }
}

settings_store::clock::time_point settings_store::write_due() const {
    // Started early enough to end within `longest`: the slowest recent write twice over.
    const clock::duration reserve = std::clamp<clock::duration>(2 * slowest_write_, delay_.reserve, delay_.longest / 2);
    return std::min(last_change_ + delay_.quiet, first_change_ + delay_.longest - reserve);
}

void settings_store::write_handed(std::unique_lock<std::mutex>& lock) {
    const std::uint64_t taking = taken_ = handed_;
    const std::string path = shared_path_;
    const std::string text = settings_format::serialize(shared_values_);
    const bool copy_first = shared_copy_first_;
    busy_ = true;
    lock.unlock();
    const attempt result = save(path, text, copy_first);
    lock.lock();
    busy_ = false;
    attempted_ = taking;
    if (attempted_ == handed_) urgent_ = false;
    ++attempts_;
    attempt_failed_ = !result.saved;
    if (!attempt_failed_) {
        written_ = taking;
        ++writes_;
        saved_at_ = std::chrono::system_clock::now();
        last_error_.clear();
        retry_delay_ = retry_first;
        // The slowest of about the last eight writes: one slow write ages out.
        if (++writes_measured_ % 8 == 0) slowest_write_ = result.took;
        slowest_write_ = std::max(slowest_write_, result.took);
    } else {
        last_error_ = result.error;
        retry_at_ = clock::now() + retry_delay_;
        retry_delay_ = std::min(retry_delay_ * 2, retry_longest);
    }
    if (result.copy_settled) shared_copy_first_ = false;
    if (!result.copy_made.empty()) outcome_.copy_made = result.copy_made;
    outcome_.error = result.error;
    outcome_.backup_error = result.backup_error;
    outcome_.copy_failed = result.copy_failed;
    done_.notify_all();
}

void settings_store::pump() {
    if constexpr (!has_threads) {
        std::unique_lock lock(mutex_);
        const bool retry = !has_work() && retry_waiting() && clock::now() >= retry_at_;
        if (retry || (has_work() && (urgent_ || clock::now() >= write_due()))) write_handed(lock);
    }
    report();
}

settings_store& settings() {
    static settings_store store;
    return store;
}

}  // namespace engine
