/*
 * Turns uneven frame times into whole ticks and carries the remainder into the next call.
 */
#include "engine/time/clock.hpp"

namespace engine {

int frame_pacer::ticks_due(double real_seconds) {
    if (real_seconds > 0) accumulated_ += real_seconds;
    // Slack for rounding: a sum a hair short of a tick still counts, and the tiny negative
    // remainder is zeroed below.
    constexpr double eps = 1e-6;
    int n = 0;
    while (accumulated_ + eps >= game_clock::tick_seconds && n < max_ticks_) {
        accumulated_ -= game_clock::tick_seconds;
        ++n;
    }
    if (n == max_ticks_ && accumulated_ > game_clock::tick_seconds) accumulated_ = 0;
    if (accumulated_ < 0) accumulated_ = 0;
    return n;
}

}  // namespace engine
