#pragma once
// The hero's controls wired: the methods the touch pad and the host call by name, the touch pad
// made and pointed at the hero, and the developer's keys.

namespace game {

class player_move;

/// The work behind player_move's controls.
class hero_wiring {
public:
    /// The methods others call on the hero by name.
    static void expose_methods(player_move& me);
    /// Makes the touch pad, when the hero has one, and points its buttons at the hero.
    static void make_pad(player_move& me);
    /// The developer's keys: the stats to the log, a full refill, a loss.
    static void dev_keys(player_move& me);
};

}  // namespace game
