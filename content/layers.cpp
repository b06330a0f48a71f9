#include "content/layers.hpp"

#include <utility>
#include <vector>

#include "engine/physics/world.hpp"

namespace content {

void apply_layer_matrix(engine::physics_world& w) {
    using namespace layer;
    using layer::floor;  // not the one of <cmath>
    w.set_matrix({
        // Blocks land on blocks, the floor and the landing layers, hurt the character and crush coins.
        {blocks, blocks},
        {blocks, landing_blocks},
        {blocks, soft_landing},
        {blocks, floor},
        {blocks, character},
        {blocks, coins},
        {blocks, passable_blocks},
        {landing_blocks, landing_blocks},
        {landing_blocks, floor},
        {landing_blocks, character},
        {landing_blocks, coins},
        {landing_blocks, soft_landing},
        {soft_landing, soft_landing},
        {soft_landing, floor},
        {soft_landing, character},
        // The character stands on blocks, dies on the floor, is kept in by the walls.
        {character, floor},
        {character, boundary},
        {character, passable_blocks},
        // Coins fall onto blocks and the floor, and the walls keep them in the playfield.
        {coins, floor},
        {coins, passable_blocks},
        {coins, boundary},
        // Artillery shells meet everything they break or end on.
        {passable_blocks, floor},
        {passable_blocks, boundary},
        {passable_blocks, passable_blocks},
        // Projectiles, props and pick-up areas share the layer rays ignore: projectiles meet
        // blocks and the boundary, props and pick-up areas the character (a shot passing the
        // character is ignored by the shot).
        {arms, blocks},
        {arms, landing_blocks},
        {arms, boundary},
        {arms, soft_landing},
        {arms, character},
        // Bomb sensors are set off by the character and by shots.
        {bomb_sensor, character},
        {bomb_sensor, arms},
        {iron_sensor, character},
        // Explosions reach the character and every block kind and coin.
        {explosion, character},
        {explosion, blocks},
        {explosion, coins},
        {explosion, landing_blocks},
        {explosion, passable_blocks},
        {explosion, soft_landing},
    });
    // Bomb sensors and explosion areas only sense: the probes that look for blocks (chains, the
    // spawn test, the character's and the coins' probes) see through them to the blocks.
    w.set_ray_hidden_layers(engine::layer_bit(bomb_sensor) | engine::layer_bit(explosion) |
                            engine::layer_bit(iron_sensor));
}

}  // namespace content
