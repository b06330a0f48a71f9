#pragma once
// Development shortcuts (keys R, Y, N, M, T, G, P, Q, I): off in normal play so a stray key
// cannot break every block; the --dev option and tests turn them on.
#include "engine/input/input_state.hpp"

namespace engine {

void set_dev_mode(bool on);
bool dev_mode();
/// The key went down this tick and development shortcuts are on.
bool dev_key_down(key k);

}  // namespace engine
