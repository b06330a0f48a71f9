#pragma once
// What the state graphs of the screens do with their events.
#include <memory>

#include "engine/graph/state_graph.hpp"

namespace game {

/// A window: on "open", activates and grows in while fading in; on "close", shrinks and fades
/// out, then deactivates. In real time: a window opens over a paused match too.
std::unique_ptr<engine::graph_behaviour> window_behaviour();

/// The start screen: on "play", the child "title" drops in from above with a bounce and the
/// child "buttons" fades in after it.
std::unique_ptr<engine::graph_behaviour> start_screen_behaviour();

/// A button that presses in: on "down", shrinks a little; on "up", springs back.
std::unique_ptr<engine::graph_behaviour> press_behaviour();

/// The game-over panel: on "gameover_anima", grows from scale 0 with an overshoot and then sets
/// the bool "can_close" (the child "window/continue" gets its revive look back); on
/// "game_anima", shrinks away within 0.3 s.
std::unique_ptr<engine::graph_behaviour> gameover_behaviour();

/// The best score's text when a match beats it: on "start_show", pulses and flashes for 1.5 s.
std::unique_ptr<engine::graph_behaviour> record_flash_behaviour();

}  // namespace game
