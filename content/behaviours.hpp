#pragma once
// What the state graphs of the content do with their events.
#include <memory>

#include "engine/graph/state_graph.hpp"

namespace content {

/// "Main Camera": on "shake", shakes the view by the vector variable "shake" (amplitude, world
/// units) for "shake_time" seconds (at least 0.15 s), easing out, then resets both to zero.
std::unique_ptr<engine::graph_behaviour> camera_shake_behaviour();

/// The mode banner: on "start", drops in with a bounce, holds, then fades out.
std::unique_ptr<engine::graph_behaviour> banner_behaviour();

/// Praise and score pop-ups: on "start", rise for `rise_time` seconds, then call the pop-up's
/// "show_over" with `fade_time` (the pop-up hides itself when the fade ends).
std::unique_ptr<engine::graph_behaviour> popup_rise_behaviour(float rise_time, float fade_time, float rise);

/// A prop's drift: moves the prop by "_x_speed" and "_y_speed" (units per second) inside the box
/// "x_min".."x_max", "y_min".."y_max", keeps "x" and "y" up to date, asks the prop's "Judge"
/// every tick, and turns on "L_top", "L_down", "R_top" and "R_down".
std::unique_ptr<engine::graph_behaviour> prop_drift_behaviour(float speed_x, float speed_y);

/// The best-score text: on "start_show", pulses in size and colour.

}  // namespace content
