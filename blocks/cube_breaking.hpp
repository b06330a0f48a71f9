#pragma once
// A block's damage and breaking: the strikes of the character, the crack at half its life, its
// death with what it leaves (smoke, coins, a blast), its score pop-up, and the artillery's hits.
#include "engine/physics/world.hpp"

namespace game {

class cube;
class player_move;

/// The work behind cube's damage and death.
class cube_breaking {
public:
    static bool strike(cube& me, float power, player_move* by);
    static void attacked(cube& me);
    static void crack(cube& me);
    static void die(cube& me);
    static void score_show(cube& me, float score);
    /// What an artillery shell does to what it touches.
    static void shell_touch(cube& me, engine::collider& other);

private:
    static void impact_effect(cube& me);
    static void shake_camera(cube& me);
};

}  // namespace game
