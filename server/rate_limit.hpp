#pragma once
// Token buckets, one a key (an address, a player): `per_minute` requests a minute on average,
// as many at once after a quiet minute. Thread-safe.
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

namespace board {

class rate_limit {
public:
    using clock = std::chrono::steady_clock;
    /// 0 lets everything through.
    explicit rate_limit(double per_minute, std::function<clock::time_point()> now = clock::now);
    /// Takes one request's token for `key`: false when its bucket is empty.
    bool take(const std::string& key);
    bool unlimited() const { return per_minute_ <= 0; }

private:
    // When the bucket is full again (a request takes `interval_` of it; a full one holds
    // `per_minute_` of them): integer time, so that no rounding lets one more through.
    using bucket = clock::time_point;
    void forget_full(clock::time_point now);

    double per_minute_;
    clock::duration interval_{};
    std::function<clock::time_point()> now_;
    std::mutex mutex_;
    std::unordered_map<std::string, bucket> buckets_;
};

}  // namespace board
