#include "server/rate_limit.hpp"

#include <algorithm>

namespace board {
namespace {
// Past this many keys, the buckets that have filled again are forgotten (they hold nothing).
constexpr std::size_t most_keys = 100000;
}  // namespace

rate_limit::rate_limit(double per_minute, std::function<clock::time_point()> now)
    : per_minute_(per_minute), now_(std::move(now)) {}

bool rate_limit::take(const std::string& key) {
    if (unlimited()) return true;
    std::lock_guard lock(mutex_);
    const clock::time_point now = now_();
    if (buckets_.size() >= most_keys && !buckets_.count(key)) {
        forget_full(now);
        // Still full: a flood from more keys than are kept waits until some have filled again.
        if (buckets_.size() >= most_keys) return false;
    }
    auto [it, fresh] = buckets_.try_emplace(key, bucket{per_minute_, now});
    bucket& b = it->second;
    if (!fresh) {
        const double minutes = std::chrono::duration<double>(now - b.at).count() / 60.0;
        b.tokens = std::min(per_minute_, b.tokens + minutes * per_minute_);
        b.at = now;
    }
    if (b.tokens < 1) return false;
    b.tokens -= 1;
    return true;
}

void rate_limit::forget_full(clock::time_point now) {
    for (auto it = buckets_.begin(); it != buckets_.end();) {
        const double minutes = std::chrono::duration<double>(now - it->second.at).count() / 60.0;
        if (it->second.tokens + minutes * per_minute_ >= per_minute_)
            it = buckets_.erase(it);
        else
            ++it;
    }
}

}  // namespace board
