#pragma once
// Which physics layers touch (the layers themselves are named with the rules' other numbers).
#include "player/playfield.hpp"

namespace engine {
class physics_world;
}

namespace content {

namespace layer = game::playfield::layer;

/// Installs the collision matrix of the game.
void apply_layer_matrix(engine::physics_world& w);

}  // namespace content
