#include "engine/store/folder_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>

#include "engine/platform/page.hpp"

namespace engine {
namespace {

// The folders this process holds, by their canonical path. Never destroyed: the game's store
// lives in a static and lets its lock go after other statics are gone.
std::mutex registry_mutex;
std::map<std::string, std::weak_ptr<folder_lock>>& registry() {
    static auto* held = new std::map<std::string, std::weak_ptr<folder_lock>>;
    return *held;
}

}  // namespace

std::shared_ptr<folder_lock> folder_lock::take(const std::string& dir, result& outcome, std::string& error) {
    if (dir == page_save_dir() && page_storage_elsewhere()) {  // a web page: another tab has the storage
        outcome = result::in_use;
        error = "the game is open in another tab";
        return nullptr;
    }
    std::error_code ec;
    const std::string key = std::filesystem::weakly_canonical(dir, ec).string();
    std::lock_guard guard(registry_mutex);
    if (auto it = registry().find(key); it != registry().end()) {
        if (auto shared = it->second.lock()) {
            outcome = result::held;
            return shared;
        }
    }
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        outcome = result::unsupported;
        error = std::string("open: ") + std::strerror(errno);
        return nullptr;
    }
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int why = errno;
        ::close(fd);
        outcome = why == EWOULDBLOCK ? result::in_use : result::unsupported;
        error = std::string("flock: ") + std::strerror(why);
        return nullptr;
    }
    outcome = result::held;
    std::shared_ptr<folder_lock> lock(new folder_lock(fd, key));
    registry()[key] = lock;
    return lock;
}

folder_lock::~folder_lock() {
    {
        std::lock_guard guard(registry_mutex);
        if (auto it = registry().find(key_); it != registry().end() && it->second.expired()) registry().erase(it);
    }
    ::close(fd_);  // the lock goes with the last descriptor
}

}  // namespace engine
