#pragma once
#include <string>

namespace engine {
class scene;
class ui_system;
}

namespace app {
/// A JSON summary of the running game: clock, live objects, mode, score, gold, blocks by kind.
/// With `ui`, also whether the start screen shows with nothing over it (`bare_start`).
std::string dump_state_json(engine::scene& s, const engine::ui_system* ui = nullptr);
/// The start screen is on show, settled, with no window, panel or screen over it.
bool bare_start_screen(engine::scene& s, const engine::ui_system& ui);
}  // namespace app
