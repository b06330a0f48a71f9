#pragma once
// The event messenger: one global table from event name to listeners. Main thread only.
//
//   auto id = messenger::add_listener("score", [this](int v) { show(v); }, this, "score");
//   messenger::broadcast("score", 120);
//   messenger::remove_owned_listener(this, "score");   // e.g. in on_destroy
#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

/// Raised by a broadcast nobody listens to, or by mixing listener signatures on one name.
/// Thrown out of `broadcast`/`add_listener`, so the caller's remaining steps do not run; the
/// scene catches it at the component-hook boundary and logs it with the object's name.
class messenger_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace messenger {

/// Names one added listener. Never 0 for a real listener.
using listener_id = std::uint64_t;

/// Adds a listener of one int. The same function added twice runs twice. `owner` and `tag`
/// (optional) allow removal without keeping the id. Throws `messenger_error` if `name` already
/// has zero-argument listeners.
listener_id add_listener(std::string_view name, std::function<void(int)> fn, const void* owner = nullptr,
                         std::string_view tag = {});
/// Adds a zero-argument listener. Throws `messenger_error` if `name` already has int listeners.
listener_id add_listener(std::string_view name, std::function<void()> fn, const void* owner = nullptr,
                         std::string_view tag = {});

/// Removes the listener `id` of `name`; false if it is not there.
bool remove_listener(std::string_view name, listener_id id);
/// Removes the most recently added listener of `owner` with `tag` (on any name): one copy per
/// call, like one add. False if none matched.
bool remove_owned_listener(const void* owner, std::string_view tag);
/// Removes every listener of `owner` (component teardown). Returns how many.
std::size_t remove_all_listeners(const void* owner);

/// Runs every int listener of `name`, in the order they were added, inside this call.
/// Throws `messenger_error` if `name` has no listener or its listeners take no argument.
/// Listeners added during a broadcast first run on the next broadcast; a listener removed
/// during a broadcast does not run in it if it has not run yet. An exception from a listener
/// ends the broadcast and propagates to the caller.
void broadcast(std::string_view name, int arg);
/// Runs every zero-argument listener of `name`; the same rules as above.
void broadcast(std::string_view name);

/// Live listeners of `name` (0 if none).
std::size_t listener_count(std::string_view name);
/// Drops every listener of every name (tests, scene teardown). Safe inside a broadcast: the
/// running broadcast calls no further listener.
void clear();

}  // namespace messenger
}  // namespace engine
