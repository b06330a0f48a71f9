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
    struct bucket {
        double tokens;
        clock::time_point at;
    };
    void forget_full(clock::time_point now);

    double per_minute_;
    std::function<clock::time_point()> now_;
    std::mutex mutex_;
    std::unordered_map<std::string, bucket> buckets_;
};

}  // namespace board
