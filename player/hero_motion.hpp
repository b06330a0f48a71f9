#pragma once
// The hero's movement: running, jumping, the glide and the blink of the fourth hero, what its feet
// and head touch, and the fall its stats give the body.
#include <string>

#include "engine/core/scene.hpp"
#include "engine/physics/world.hpp"

namespace game {

class player_move;

/// The work behind player_move's movement; the hero keeps the state it works on.
class hero_motion {
public:
    static void move(player_move& me, float x);
    static void leap(player_move& me);
    static void glide(player_move& me);
    static void dive(player_move& me);
    static void blink(player_move& me);
    /// The jump's and the blink's timers, one frame on.
    static void tick_leap(player_move& me, float dt);
    static void tick_blink(player_move& me, float dt);
    static void show(player_move& me);
    /// A block met from below turns passable; one stood on makes the next invulnerability count.
    static void head_touch(player_move& me, const engine::collision& c);
    static void feet_touch(player_move& me, const engine::collision& c);
    /// The stats' changes that also set the body's fall.
    static std::string raise_leap(player_move& me);
    static void set_stats(player_move& me, float move, float leap, float gravity, float attack, float ballistic,
                          float power);
    /// The first half second of a match falls at the plain gravity.
    static engine::sequence settle(player_move& me);

private:
    static engine::ray_hit ground_probe(const player_move& me, float length);
    static engine::sequence afterimages(player_move& me);
};

}  // namespace game
