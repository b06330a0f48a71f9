/*
 * Moves messages through three lists: `post` fills `queue_` under the mutex, `seal` moves that
 * into `sealed_`, and `deliver` swaps `sealed_` into `delivered_` and walks it. The last batch
 * stays in `delivered_` until the next `deliver`, so it can still be read afterwards.
 */
#include "engine/host/host_queue.hpp"

#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"

namespace engine {

void host_queue::post(host_message m) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(m));
}

std::size_t host_queue::pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size() + sealed_.size();
}

void host_queue::seal() {
    std::lock_guard lock(mutex_);
    // Appends rather than replaces, so messages sealed earlier but not yet delivered keep their
    // place in front.
    sealed_.insert(sealed_.end(), std::make_move_iterator(queue_.begin()), std::make_move_iterator(queue_.end()));
    queue_.clear();
}

void host_queue::deliver(scene& s) {
    delivered_.clear();
    // No lock is held from here on, so a called method may post again without deadlocking.
    delivered_.swap(sealed_);
    const std::vector<host_message>& batch = delivered_;
    for (const auto& m : batch) {
        scene_object* target = s.find(m.object);
        if (!target) {
            log::warn("host message ", log::quoted(m.method), " for missing object ", log::quoted(m.object));
            continue;
        }
        bool delivered = false;
        for (std::size_t i = 0; i < target->component_count() && !delivered; ++i) {
            component& c = target->component_at(i);
            if (!c.has_host_method(m.method)) continue;
            delivered = true;
            const std::string* arg = m.argument ? &*m.argument : nullptr;
            s.guarded(c, m.method.c_str(), [&] { c.call_method(m.method, arg); });
        }
        if (!delivered)
            log::warn("host message ", log::quoted(m.method), " has no receiver on ", log::quoted(m.object));
    }
}

}  // namespace engine
