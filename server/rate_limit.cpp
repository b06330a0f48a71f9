#include "server/rate_limit.hpp"

#include <algorithm>

namespace board {
namespace {
// Past this many keys, the buckets that have filled again are forgotten (they hold nothing).
constexpr std::size_t most_keys = 100000;
}  // namespace

rate_limit::rate_limit(double per_minute, std::function<clock::time_point()> now)
    : per_minute_(per_minute), now_(std::move(now)) {
    if (per_minute_ > 0)
        interval_ = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(60.0 / per_minute_));
}

bool rate_limit::take(const std::string& key) {
    if (unlimited()) return true;
    std::lock_guard lock(mutex_);
    const clock::time_point now = now_();
    if (buckets_.size() >= most_keys && !buckets_.count(key)) {
        forget_full(now);
        // Still full: a flood from more keys than are kept waits until some have filled again.
        if (buckets_.size() >= most_keys) return false;
    }
    clock::time_point& full_at = buckets_.try_emplace(key, now).first->second;
    if (full_at < now) full_at = now;
    // Room for one more while the bucket is short of less than all of its requests but one.
    const auto burst = std::max<clock::rep>(1, clock::rep(per_minute_));
    if (full_at - now > interval_ * (burst - 1)) return false;
    full_at += interval_;
    return true;
}

void rate_limit::forget_full(clock::time_point now) {
    for (auto it = buckets_.begin(); it != buckets_.end();) it = it->second <= now ? buckets_.erase(it) : std::next(it);
}

}  // namespace board
