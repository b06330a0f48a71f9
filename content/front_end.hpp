#pragma once
// The screens around the match: start screen, gold panel, shop, role selection, the windows, the
// HUD's buttons, the pause window and the game-over panel, with the controller that runs them
// on the object "game_controller".
#include <functional>

#include "engine/core/scene.hpp"
#include "engine/graph/state_graph.hpp"

namespace game {
class button_controller;
class data_controller;
}  // namespace game

namespace content {

/// Builds every screen over `hud` (the in-match panel, left inactive) and returns the controller.
game::button_controller& build_front_end(engine::scene& s, game::data_controller& progress, engine::scene_object& hud);

namespace front_end_parts {
// Each fills in its share of the controller's fields.
void build_menus(engine::scene_object& canvas, game::button_controller& c);
void build_windows(engine::scene_object& canvas, game::button_controller& c);
/// The two templates of the message pop-up: its box and its text.
const engine::prefab& popup_box();
const engine::prefab& popup_text();
}  // namespace front_end_parts

}  // namespace content
