#pragma once
// The hero's health at work: its losses and refills, its death and its spells of invulnerability.
#include "engine/core/scene.hpp"

namespace game {

class player_move;

/// The work behind player_move's health; the state is its hero_health part.
class hero_life {
public:
    static void lose(player_move& me, int loss);
    static void refill(player_move& me);
    static void die(player_move& me);
    static void invulnerable(player_move& me);
    /// The third hero's short invulnerability after a strike of its own.
    static void invulnerable_briefly(player_move& me);

private:
    /// Blinks the hero yellow and grey for `steps` half seconds, then ends a death put off.
    static engine::sequence god_time(player_move& me, int steps);
};

}  // namespace game
