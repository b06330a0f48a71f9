#pragma once
// The one clock of the game: fixed ticks of game time, scaled by the time scale.
#include <cstdint>

namespace engine {

struct game_clock {
    /// Seconds of game time in one tick.
    static constexpr double tick_seconds = 1.0 / 60.0;
    /// Seconds of scaled time in one physics step.
    static constexpr double physics_step = 1.0 / 60.0;
    /// Most physics steps run in one tick (time scales above 1).
    static constexpr int max_physics_steps_per_tick = 4;

    std::uint64_t tick = 0;  // ticks completed
    double time = 0;  // scaled game time, s
    double unscaled_time = 0;  // s
    double time_scale = 1;  // 0 freezes waits, timers and physics; update still runs
    double physics_accumulator = 0;

    /// Scaled time of the current tick, s (0 while paused).
    double frame_time() const { return tick_seconds * time_scale; }
};

/// Decides how many ticks a drawn frame runs, from the real time since the last frame, so the
/// game keeps its pace on any display and never spirals on a slow machine.
class frame_pacer {
public:
    explicit frame_pacer(int max_ticks_per_frame = 5) : max_ticks_(max_ticks_per_frame) {}
    /// Ticks due after `real_seconds` more of wall time (at most the cap; the excess is dropped).
    int ticks_due(double real_seconds);
    int max_ticks_per_frame() const { return max_ticks_; }

private:
    int max_ticks_;
    double accumulated_ = 0;
};

}  // namespace engine
