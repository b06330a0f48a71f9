#include "engine/audio/limiter.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace engine::audio {

limiter::limiter(int release_frames) : release_(1.0 - std::exp(-1.0 / double(std::max(release_frames, 1)))) { reset(); }

double limiter::shaped_peak(double peak) {
    if (peak <= knee) return peak;
    // x / (1 + x) leaves the knee at the slope of the straight line and nears 1 ever more
    // slowly: three times full scale still comes out short of the ceiling, each peak at its own level.
    constexpr double room = ceiling - knee;
    const double x = (peak - knee) / room;
    return knee + room * x / (1 + x);
}

void limiter::reset() {
    delay_l_.fill(0);
    delay_r_.fill(0);
    head_ = tail_ = 0;
    held_.fill(unity);
    held_sum_ = unity * size;
    released_ = 1;
    frame_ = 0;
    last_gain_ = unity;
}

namespace {
std::int16_t scaled(std::int32_t x, std::int64_t gain) {
    const std::int64_t magnitude = (std::int64_t(std::abs(x)) * gain + (std::int64_t(1) << 23)) >> 24;
    const std::int64_t limited = std::min<std::int64_t>(magnitude, 32767);
    return std::int16_t(x < 0 ? -limited : limited);
}
}  // namespace

void limiter::process(std::int32_t in_l, std::int32_t in_r, std::int16_t& out_l, std::int16_t& out_r) {
    const std::int64_t n = frame_++;
    // The gain this frame needs to stay under the ceiling.
    const std::int64_t peak = std::max(std::abs(std::int64_t(in_l)), std::abs(std::int64_t(in_r)));
    const std::int64_t want =
        peak > knee ? std::int64_t(shaped_peak(double(peak)) / double(peak) * double(unity)) : unity;

    // The smallest of those over the frames from the one going out now to this one.
    while (tail_ != head_ && queue_[std::size_t((tail_ + queue_size - 1) % queue_size)].gain >= want)
        tail_ = (tail_ + queue_size - 1) % queue_size;
    queue_[std::size_t(tail_)] = {n, want};
    tail_ = (tail_ + 1) % queue_size;
    while (queue_[std::size_t(head_)].frame < n - size) head_ = (head_ + 1) % queue_size;
    const std::int64_t smallest = queue_[std::size_t(head_)].gain;

    // Down at once to that, back up slowly; then averaged, so the fall is a ramp too.
    released_ = std::min(double(smallest) / double(unity), released_ + (1.0 - released_) * release_);
    if (released_ > 0.9999) released_ = 1;  // recovered: quiet sound passes exactly again
    const std::int64_t hold = std::min(smallest, std::int64_t(released_ * double(unity)));
    const std::size_t slot = std::size_t(n % size);
    held_sum_ += hold - held_[slot];
    held_[slot] = hold;
    const std::int64_t gain = held_sum_ / size;

    out_l = scaled(delay_l_[slot], gain);
    out_r = scaled(delay_r_[slot], gain);
    delay_l_[slot] = in_l;
    delay_r_[slot] = in_r;
    last_gain_ = gain;
}

}  // namespace engine::audio
