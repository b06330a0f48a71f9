/*
 * Stamps a message with the UTC time and writes it to stderr in one call under a lock, so that the
 * lines of two threads never mix.
 */
#include "server/log_line.hpp"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace board {

void log_line(const std::string& message) {
    static std::mutex mutex;
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    // strftime has no milliseconds, so they are added apart.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&t, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &utc);
    std::lock_guard lock(mutex);
    std::fprintf(stderr, "%s.%03dZ %s\n", stamp, int(ms), message.c_str());
    std::fflush(stderr);
}

}  // namespace board
