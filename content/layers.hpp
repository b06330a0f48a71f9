#pragma once
// The physics layers of the game and which of them touch.

namespace engine {
class physics_world;
}

namespace content {

namespace layer {
/// Things rays never see: projectiles, props and pick-up areas. Probes between blocks and
/// under the character must find blocks, not a shot or a prop passing by.
constexpr int ignore_raycast = 2;
constexpr int blocks = 8;
constexpr int character = 9;
constexpr int coins = 10;
constexpr int landing_blocks = 11;
constexpr int boundary = 12;
constexpr int floor = 13;
constexpr int passable_blocks = 14;
constexpr int arms = ignore_raycast;
constexpr int soft_landing = 16;
constexpr int pickup_area = ignore_raycast;
constexpr int props = ignore_raycast;
constexpr int explosion = 19;
/// A bomb's sensor: set off by the character and by shots.
constexpr int bomb_sensor = 20;
}  // namespace layer

/// Installs the collision matrix of the game.
void apply_layer_matrix(engine::physics_world& w);

}  // namespace content
