#pragma once
// One game at a time per save folder: an advisory lock on the folder itself (no lock file),
// released by the system when the process ends, however it ends. Stores of one process share
// the lock of a folder, so reopening a folder in the same game never finds it in use.
#include <memory>
#include <string>

namespace engine {

class folder_lock {
public:
    enum class result {
        held,  // this process has the folder
        in_use,  // another process holds it
        unsupported,  // the system cannot lock it (no locks on this file system): used unlocked
    };
    /// Takes the folder's lock for as long as the returned token lives (nullptr unless `held`).
    static std::shared_ptr<folder_lock> take(const std::string& dir, result& outcome, std::string& error);

    ~folder_lock();
    folder_lock(const folder_lock&) = delete;
    folder_lock& operator=(const folder_lock&) = delete;

private:
    folder_lock(int fd, std::string key) : fd_(fd), key_(std::move(key)) {}
    int fd_;
    std::string key_;
};

}  // namespace engine
