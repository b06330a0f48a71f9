#pragma once
// One tick of any runner (the game, a benchmark, a test): the same order everywhere.
#include <functional>

#include "engine/input/input_state.hpp"

namespace engine {

class scene;
class ui_system;

/// What a runner adds around the UI: `feed` writes this tick's input (a replay, a bot) before the
/// UI routes it; `observe` sees the input and the UI's events after routing, before the tick
/// (a recorder). Either may be empty.
struct tick_hooks {
    std::function<void(input_state&)> feed;
    std::function<void(const input_state&)> observe;
};

/// Runs one tick: `feed` → the UI takes the input (button events fire) → `observe` →
/// `scene::tick` → the input's next tick begins (went-down and came-up flags clear, devices
/// feed it before the next call).
void step_tick(scene& s, ui_system& ui, const tick_hooks& hooks = {});

}  // namespace engine
