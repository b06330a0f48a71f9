#pragma once
// Making a match: the match object "Game" with the chosen character "player" under it.
#include <functional>

#include "engine/core/scene.hpp"

namespace game {

class data_controller;
class game_controller;

struct match_parts {
    engine::scene_object* game = nullptr;
    engine::scene_object* player = nullptr;
    game_controller* director = nullptr;
};

/// Clones the match and the character and hands them the shared progress keeper, in the order
/// the match expects (everything is in place before their first tick); resets the health bar
/// found among the active children of `hud` and shows the score. `lost` runs when the
/// character dies.
match_parts create_match(engine::scene& s, const engine::prefab& match, const engine::prefab& character,
                         data_controller* progress, engine::scene_object* hud, std::function<void()> lost);

}  // namespace game
