#pragma once
// Key presses as the bots make them: a press held a couple of ticks, or a click within one.
#include "engine/input/input_state.hpp"

namespace app::bot_detail {

/// Presses a key for a couple of ticks, lets it go, and waits a little before the next press,
/// so every press is seen as its own press and release.
struct tap {
    engine::key k;
    int held = 0;
    int rest = 0;
    void press(engine::input_state& in) {
        if (held || rest) return;
        in.press(k);
        held = 2;
    }
    void step(engine::input_state& in) {
        if (held) {
            if (--held == 0) {
                in.release(k);
                rest = 4;
            }
        } else if (rest) {
            --rest;
        }
    }
};

/// A press and a release within one tick: the button clicks on this very tick.
inline void click(engine::input_state& in, engine::key k) {
    in.press(k);
    in.release(k);
}

}  // namespace app::bot_detail
