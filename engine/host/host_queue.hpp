#pragma once
// Messages from the host activity: they may arrive on any thread and are delivered on the main
// thread, on a later tick, to an exposed method of a component on a scene object found by name.
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class scene;

struct host_message {
    std::string object;
    std::string method;
    std::optional<std::string> argument;
};

class host_queue {
public:
    /// Thread-safe.
    void post(host_message m);
    /// Delivers every message posted before this call. Unknown objects or methods give a log
    /// line and are dropped.
    void deliver(scene& s);
    std::size_t pending() const;

private:
    mutable std::mutex mutex_;
    std::vector<host_message> queue_;
};

}  // namespace engine
