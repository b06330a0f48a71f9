#pragma once
// Saved settings: integers by key, each with the default the reader supplies. Main thread only.
//
//   engine::settings().open(save_dir);              // app start; "" for the user's data directory
//   int best = engine::settings().get_int("best_score", 0);
//   engine::settings().set_int("best_score", 1200);  // on disk when this returns
#include <string>
#include <string_view>

#include "engine/store/settings_format.hpp"

namespace engine {

class settings_store {
public:
    /// The file inside the data directory.
    static constexpr std::string_view file_name = "settings.txt";

    /// The user's data directory for the game (SDL's preference path), "" if there is none.
    static std::string default_dir();

    /// Uses `dir` (created if missing; "" means `default_dir()`) and reads its file, replacing
    /// every value held so far. A missing file gives the defaults silently. A damaged file keeps
    /// every line that passes its check, logs what was wrong, and is copied beside itself as
    /// `settings.txt.damaged-N` before anything overwrites it. False (with a log line) if the
    /// directory cannot be used: values then live in memory only.
    bool open(std::string dir = {});
    /// `open` succeeded: writes go to disk.
    bool is_open() const { return open_; }
    /// The data directory in use ("" before `open`).
    const std::string& directory() const { return dir_; }
    /// The settings file inside `directory()`.
    std::string file_path() const;

    /// The stored value, or `fallback` if the key was never set or could not be read.
    int get_int(std::string_view key, int fallback) const;
    bool has_key(std::string_view key) const;
    /// Stores the value and writes the file at once (write-through: the game sets few values,
    /// and a kill right after the call keeps it). Setting the value a key already has writes
    /// nothing. False, with a log line, if the key is invalid (see `settings_format::valid_key`;
    /// nothing is stored) or the value could not be saved (it is kept in memory and saved by
    /// the next successful write).
    bool set_int(std::string_view key, int value);
    /// Writes the file if some value is not yet on disk; true if nothing is left unsaved.
    bool flush();
    /// Values set but not yet on disk.
    bool dirty() const { return dirty_; }

private:
    bool write();

    settings_format::value_map values_;
    std::string dir_;
    bool read_only_ = false;  // the file is a newer version's: values live in memory only
    bool open_ = false;
    bool dirty_ = false;
    // A damaged file whose copy could not be made yet: it must not be overwritten before.
    bool copy_pending_ = false;
    bool warned_unopened_ = false;
};

/// The game's settings, shared by the whole process.
settings_store& settings();

}  // namespace engine
