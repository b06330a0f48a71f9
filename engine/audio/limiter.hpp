#pragma once
// Engine-internal: the look-ahead limiter on the summed mix. It delays the sound by a few
// milliseconds so that it can see a loud moment coming and lower the gain smoothly before it
// arrives, then lets the gain back up slowly. Its gain never jumps from one frame to the next,
// so a peak is shaped, never cut flat. No SDL here: the device feeds it, and tests drive it
// directly.
#include <array>
#include <cmath>
#include <cstdint>

namespace engine::audio {

/// Each channel enters the mixer's 16-bit sum at 1 / 2^mix_headroom_shift of its level, so the
/// busiest moment of a match has room there; the limiter's input is that sum scaled back up.
inline constexpr int mix_headroom_shift = 3;

/// The level of the `copy`-th (1, 2, ...) copy of one clip started on the same frame as the
/// others: sqrt(copy) - sqrt(copy - 1), so that n copies in step add up to sqrt(n) times one, as n
/// sounds out of step do, instead of n times.
inline float crowd_weight(int copy) {
    return copy <= 1 ? 1.f : float(std::sqrt(double(copy)) - std::sqrt(double(copy - 1)));
}

class limiter {
public:
    /// Frames of delay: 5 ms at 44.1 kHz, about the rise of the sharpest hit in the game.
    static constexpr int lookahead = 220;
    /// The loudest sample the limiter lets out (about -1 dBFS of a 16-bit signal).
    static constexpr int ceiling = 29000;

    /// `release_frames`: the time constant (in frames) with which the gain comes back up.
    explicit limiter(int release_frames = 5292 /* 120 ms at 44.1 kHz */);

    /// Takes one stereo frame (any size: already summed and amplified) and gives back the frame
    /// that entered `lookahead` frames ago, scaled under the ceiling.
    void process(std::int32_t in_l, std::int32_t in_r, std::int16_t& out_l, std::int16_t& out_r);
    /// The gain applied to the last frame given back, 0..1.
    double gain() const { return double(last_gain_) / double(unity); }
    /// Back to silence and unity gain.
    void reset();

private:
    static constexpr std::int64_t unity = std::int64_t(1) << 24;  // gains in Q24 fixed point
    static constexpr int size = lookahead;

    // The frames waiting to go out.
    std::array<std::int32_t, size> delay_l_{}, delay_r_{};
    // The smallest gain wanted over the last `size + 1` frames (the one going out and every one
    // after it), kept as a queue of rising values.
    struct wanted {
        std::int64_t frame;
        std::int64_t gain;
    };
    static constexpr int queue_size = size + 2;
    std::array<wanted, queue_size> queue_{};
    int head_ = 0, tail_ = 0;
    // That smallest gain, released slowly, then averaged over `size` frames: the average ramps
    // down over exactly the look-ahead, and each value it sums is at most the gain the frame
    // about to go out needs.
    std::array<std::int64_t, size> held_{};
    std::int64_t held_sum_ = 0;
    double release_ = 0;
    double released_ = 1;
    std::int64_t frame_ = 0;
    std::int64_t last_gain_ = unity;
};

}  // namespace engine::audio
