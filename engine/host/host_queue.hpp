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
    /// Takes in what has been posted so far; the scene calls it when a tick begins, so a message
    /// posted during a tick waits for the next one.
    void seal();
    /// Delivers the messages sealed at the start of this tick. Unknown objects or methods give a
    /// log line and are dropped.
    void deliver(scene& s);
    std::size_t pending() const;
    /// The messages the last `deliver` handed out (main thread): what a recording notes.
    const std::vector<host_message>& delivered() const { return delivered_; }

private:
    mutable std::mutex mutex_;
    std::vector<host_message> queue_;
    std::vector<host_message> sealed_;  // main thread only
    std::vector<host_message> delivered_;  // main thread only
};

}  // namespace engine
