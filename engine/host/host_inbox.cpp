#include "engine/host/host_inbox.hpp"

#include <mutex>

namespace engine {
namespace {

struct inbox {
    std::mutex mutex;
    host_queue* queue = nullptr;
};

inbox& state() {
    static inbox i;
    return i;
}

}  // namespace

void set_host_inbox(host_queue* q) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.queue = q;
}

bool post_to_host_inbox(host_message m) {
    auto& s = state();
    // Held while posting, so the queue cannot be detached and freed under us.
    std::lock_guard lock(s.mutex);
    if (!s.queue) return false;
    s.queue->post(std::move(m));
    return true;
}

}  // namespace engine
