#include "engine/store/settings_store.hpp"

#include <SDL.h>

#include <cstdio>
#include <filesystem>

#include "engine/core/log.hpp"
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

}  // namespace

std::string settings_store::default_dir() {
    char* p = SDL_GetPrefPath("chromafall", "chromafall");
    if (!p) return {};
    std::string dir(p);
    SDL_free(p);
    return dir;
}

std::string settings_store::file_path() const { return (fs::path(dir_) / file_name).string(); }

bool settings_store::open(std::string dir) {
    values_.clear();
    dirty_ = false;
    copy_pending_ = false;
    read_only_ = false;
    open_ = false;
    if (dir.empty()) dir = default_dir();
    if (dir.empty()) {
        log::warn("settings: no data directory (", SDL_GetError(), "); values are not saved");
        return false;
    }
    dir_ = std::move(dir);
    std::error_code ec;
    fs::create_directories(dir_, ec);
    if (ec || !fs::is_directory(dir_, ec)) {
        log::warn("settings: cannot use directory ", dir_, ": ", ec ? ec.message() : "not a directory",
                  "; values are not saved");
        return false;
    }
    open_ = true;
    const std::string path = file_path();

    // A temporary file left by a write that never finished: the real file is intact.
    const std::string temp = path + std::string(safe_file::temp_suffix);
    if (fs::remove(temp, ec)) log::print("settings: removed unfinished ", temp);

    bool oversize = false;
    std::string error;
    const auto text = safe_file::read(path, read_limit, oversize, error);
    if (!text) {
        if (!error.empty()) {
            log::warn("settings: cannot read ", path, " (", error, "); using defaults");
            copy_pending_ = true;
        }
        return true;
    }
    auto parsed = settings_format::parse(*text);
    values_ = std::move(parsed.values);
    if (parsed.newer_version && !oversize) {
        // Not ours to rewrite: a later version of the game reads it again as it was.
        read_only_ = true;
        log::warn("settings: ", path,
                  " was written by a newer version of the game; it is left as it is and "
                  "nothing is saved this run");
        return true;
    }
    if (!parsed.damaged() && !oversize) return true;

    std::string copy_note;
    if (auto copy = safe_file::keep_copy(path, error)) {
        copy_note = "damaged file kept as " + *copy + " and written again whole";
        dirty_ = true;  // a sound file from what could be read, so the next start finds no damage
    } else {
        copy_note = "could not keep a copy (" + error + "), it will not be overwritten";
        copy_pending_ = true;
    }
    log::warn("settings: ", path, " is damaged: ", describe(parsed, oversize), "; kept ", values_.size(),
              " values, defaults for the rest; ", copy_note);
    if (dirty_) write();
    return true;
}

int settings_store::get_int(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

bool settings_store::has_key(std::string_view key) const { return values_.find(key) != values_.end(); }

bool settings_store::set_int(std::string_view key, int value) {
    if (!settings_format::valid_key(key)) {
        log::warn("settings: invalid key \"", printable(key), "\" not stored");
        return false;
    }
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value) return flush();
    if (it != values_.end()) {
        it->second = value;
    } else {
        values_.emplace(std::string(key), value);
    }
    dirty_ = true;
    return flush();
}

bool settings_store::flush() {
    if (!dirty_) return true;
    if (!open_) {
        if (!warned_unopened_) log::warn("settings: not opened; values are kept in memory only");
        warned_unopened_ = true;
        return false;
    }
    return write();
}

bool settings_store::write() {
    if (read_only_) return false;  // said once, when the file was read
    const std::string path = file_path();
    std::string error;
    if (copy_pending_) {
        std::error_code ec;
        if (!fs::exists(path, ec)) {
            copy_pending_ = false;
        } else if (auto copy = safe_file::keep_copy(path, error)) {
            log::print("settings: damaged file kept as ", *copy);
            copy_pending_ = false;
        } else {
            log::warn("settings: not saved: the damaged ", path, " could not be copied (", error, ")");
            return false;
        }
    }
    if (!safe_file::replace(path, settings_format::serialize(values_), error)) {
        log::warn("settings: cannot save ", path, ": ", error);
        return false;
    }
    dirty_ = false;
    return true;
}

settings_store& settings() {
    static settings_store store;
    return store;
}

}  // namespace engine
