/*
 * Replaces, reads and copies small files so that a finished write has reached the disk. Writing
 * goes through a temporary file that is synced, closed and renamed over the target, after which
 * the parent directory is synced as well. Copies are synced the same way but written straight to
 * their slot. Failures come back as a text in the caller's error string, and both writing paths
 * end by calling store_page_files once all syncs have succeeded.
 */
#include "engine/store/safe_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/platform/page.hpp"

namespace engine::safe_file {
namespace fs = std::filesystem;
namespace {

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

}  // namespace

bool replace(const std::string& path, std::string_view text, std::string& error) {
    const std::string temp = path + std::string(temp_suffix);
    const int fd = open_retry(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        error = errno_text("create temporary file");
        return false;
    }
    bool ok = write_all(fd, text);
    if (!ok) error = errno_text("write");
    // The content must be on disk before the rename, or a power cut could leave the new name
    // pointing at missing data.
    if (ok && ::fsync(fd) != 0) {
        error = errno_text("fsync");
        ok = false;
    }
    // Close runs even after a failed write so the descriptor is freed, but its error is reported
    // only if there is no earlier one to overwrite.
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
    std::error_code ec;
    const auto status = fs::status(path, ec);
    // A missing file leaves error as the caller passed it, so a caller that tests error afterwards
    // has to clear it first.
    if (ec || !fs::exists(status)) return std::nullopt;
    if (fs::is_directory(status)) {
        error = "it is a directory";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = errno_text("open");
        return std::nullopt;
    }
    // One byte more than the limit is requested to detect a longer file without asking for its
    // size. With a limit of 4, a 4-byte file yields 4 and is whole; a longer one yields 5, is cut
    // back to 4 and marked truncated.
    std::string text(limit + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad()) {
        error = errno_text("read");
        return std::nullopt;
    }
    text.resize(static_cast<std::size_t>(in.gcount()));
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
        // A slot whose time cannot be read is taken as free and ends the search, so the lowest
        // free number wins over the oldest copy.
        if (ec) {  // free slot
            target = candidate;
            break;
        }
        if (when < oldest) {
            oldest = when;
            target = candidate;
        }
    }
    std::error_code ec;
    fs::copy_file(path, target, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        error = "copy to " + target + ": " + ec.message();
        return std::nullopt;
    }
    if (!sync_fd_path(target, O_RDONLY, error) || !sync_fd_path(parent_of(target), O_RDONLY | O_DIRECTORY, error))
        return std::nullopt;
    store_page_files();
    return target;
}

}  // namespace engine::safe_file
