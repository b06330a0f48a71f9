#include "engine/store/safe_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "engine/platform/page.hpp"

namespace engine::safe_file {
namespace fs = std::filesystem;
namespace {

constexpr std::size_t copy_limit = 64u << 20;  // larger than any file the game saves

std::mutex non_files_mutex;
std::vector<std::pair<std::string, std::string>> non_files;  // guarded by non_files_mutex

std::string kind_of(mode_t mode) {
    return S_ISDIR(mode)                 ? "a directory"
        : S_ISLNK(mode)                  ? "a link"
        : S_ISFIFO(mode)                 ? "a named pipe"
        : S_ISCHR(mode) || S_ISBLK(mode) ? "a device"
        : S_ISSOCK(mode)                 ? "a socket"
                                         : "not a regular file";
}

// Notes `path` as taken by `kind` and returns the reason a read or a write gives for it.
std::string refuse_non_file(const std::string& path, const std::string& kind) {
    {
        const std::lock_guard lock(non_files_mutex);
        if (std::find_if(non_files.begin(), non_files.end(), [&](const auto& n) { return n.first == path; }) ==
            non_files.end())
            non_files.emplace_back(path, kind);
    }
    return "it is " + kind + ", not a regular file; left as it is";
}

// Reads errno as it stands, so it has to run before another system call can change it.
std::string errno_text(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// Opens `path` with `flags`, retrying on signals.
int open_retry(const char* path, int flags, mode_t mode = 0) {
    int fd;
    do {
        fd = ::open(path, flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// A single write may accept only part of the text, so the loop drops what was taken and continues
// with the rest. A return of zero counts as failure, since repeating it could loop forever.
bool write_all(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool sync_fd_path(const std::string& path, int flags, std::string& error) {
    const int fd = open_retry(path.c_str(), flags);
    if (fd < 0) {
        error = errno_text("open for sync");
        return false;
    }
    const bool ok = ::fsync(fd) == 0;
    if (!ok) error = errno_text("fsync");
    ::close(fd);
    return ok;
}

std::string parent_of(const std::string& path) {
    const fs::path parent = fs::path(path).parent_path();
    // A bare name such as "a.txt" has an empty parent, which cannot be opened; "." names the same
    // directory.
    return parent.empty() ? std::string(".") : parent.string();
}

// A new file of our own: never an existing one, and never through a link planted at the name
// (its target would be written). Something left at the name (an unfinished write's temporary,
// a link) is removed first (a link itself, never its target); a folder there is an error.
int create_new(const std::string& path, bool owner_only) {
    constexpr int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW;
    const int mode = owner_only ? 0600 : 0644;
    int fd = open_retry(path.c_str(), flags, mode);
    if (fd < 0 && errno == EEXIST && ::unlink(path.c_str()) == 0) fd = open_retry(path.c_str(), flags, mode);
    if (fd < 0 && errno == EPERM) errno = EISDIR;  // unlink refuses a folder
    return fd;
}

}  // namespace

std::string non_file_at(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return {};
    return kind_of(st.st_mode);
}

std::vector<std::pair<std::string, std::string>> take_non_files() {
    const std::lock_guard lock(non_files_mutex);
    return std::exchange(non_files, {});
}

bool replace(const std::string& path, std::string_view text, std::string& error, bool owner_only) {
    // Never renamed over: what the player put there stays theirs.
    if (const std::string kind = non_file_at(path); !kind.empty()) {
        error = refuse_non_file(path, kind);
        return false;
    }
    const std::string temp = path + std::string(temp_suffix);
    const int fd = create_new(temp, owner_only);
    if (fd < 0) {
        error = errno_text("create temporary file");
        return false;
    }
    bool ok = write_all(fd, text);
    if (!ok) error = errno_text("write");
    if (ok && ::fsync(fd) != 0) {
        error = errno_text("fsync");
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        error = errno_text("close");
        ok = false;
    }
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
        error = errno_text("rename");
        ok = false;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself is durable only once the directory is flushed. A failure here means
    // the new file is in place but may not survive a power cut: report it.
    if (!sync_fd_path(parent_of(path), O_RDONLY | O_DIRECTORY, error)) return false;
    store_page_files();
    return true;
}

std::optional<std::string> read(const std::string& path, std::size_t limit, bool& truncated, std::string& error) {
    truncated = false;
    // Without following a link and without waiting on a named pipe or a device: anything but a
    // regular file is refused, with its kind told.
    int fd = open_retry(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) return std::nullopt;
        error = errno == ELOOP ? refuse_non_file(path, "a link") : errno_text("open");
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = errno_text("stat");
        ::close(fd);
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        error = refuse_non_file(path, kind_of(st.st_mode));
        ::close(fd);
        return std::nullopt;
    }
    std::string text;
    text.resize(std::min<std::size_t>(limit + 1, std::size_t(st.st_size) + 1));
    std::size_t got = 0;
    for (;;) {
        if (got == text.size()) {
            if (got > limit) break;
            text.resize(std::min(limit + 1, text.size() * 2 + 64));  // it grew since
        }
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = errno_text("read");
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        got += std::size_t(n);
    }
    ::close(fd);
    text.resize(got);
    if (text.size() > limit) {
        text.resize(limit);
        truncated = true;
    }
    return text;
}

std::optional<std::string> keep_copy(const std::string& path, std::string& error) {
    constexpr int max_copies = 3;  // the oldest goes first
    std::string target;
    fs::file_time_type oldest = fs::file_time_type::max();
    for (int n = 1; n <= max_copies; ++n) {
        const std::string candidate = path + ".damaged-" + std::to_string(n);
        std::error_code ec;
        const auto when = fs::last_write_time(candidate, ec);
        if (ec) {  // free slot
            target = candidate;
            break;
        }
        if (when < oldest) {
            oldest = when;
            target = candidate;
        }
    }
    // Taken aside as it is, without reading a byte however large it is: a second name for the
    // same file, renamed into place so that a link at the copy's name is replaced, never written
    // through. The saved file itself is only ever replaced by a new one, so the copy stays.
    const std::string temp = target + std::string(temp_suffix);
    ::unlink(temp.c_str());
    if (::link(path.c_str(), temp.c_str()) == 0) {
        const bool moved = ::rename(temp.c_str(), target.c_str()) == 0;
        ::unlink(temp.c_str());  // left by a rename between two names of one file, which does nothing
        if (moved) return target;
    }
    // Where the system has no second names for a file (some storage has none): copied, read as
    // any saved file is and written as one.
    bool cut = false;
    const auto text = read(path, copy_limit, cut, error);
    if (!text) {
        if (error.empty()) error = "no such file";
        error = "copy from " + path + ": " + error;
        return std::nullopt;
    }
    if (!replace(target, *text, error)) {
        error = "copy to " + target + ": " + error;
        return std::nullopt;
    }
    return target;
}

}  // namespace engine::safe_file
