#pragma once
// The front end as the scene holds it: the host bridge's object, the canvas, and the object
// "game_controller" with the controller, given its clips, templates and services; the
// controller's screens build themselves under the canvas.
#include "engine/core/scene.hpp"

namespace game {
class button_controller;
class data_controller;
}  // namespace game

namespace content {

/// Builds every screen over `hud` (the in-match panel, left inactive) and returns the controller.
game::button_controller& build_front_end(engine::scene& s, game::data_controller& progress, engine::scene_object& hud);

namespace front_end_parts {
/// The two templates of the message pop-up: its box and its text.
const engine::prefab& popup_box();
const engine::prefab& popup_text();
}  // namespace front_end_parts

}  // namespace content
