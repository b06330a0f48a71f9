#pragma once
// The physics layers of the game and which of them touch.

namespace engine {
class physics_world;
}

namespace content {

namespace layer {
constexpr int ignore_raycast = 2;
constexpr int blocks = 8;
constexpr int character = 9;
constexpr int coins = 10;
constexpr int landing_blocks = 11;
constexpr int boundary = 12;
constexpr int floor = 13;
constexpr int passable_blocks = 14;
constexpr int arms = 15;
constexpr int soft_landing = 16;
constexpr int pickup_area = 17;
constexpr int props = 18;
constexpr int explosion = 19;
}  // namespace layer

/// Installs the collision matrix of the game.
void apply_layer_matrix(engine::physics_world& w);

}  // namespace content
