#pragma once
// What the character's hits reach. The blocks lie above the character, so it knows them only as
// this: a block implements it, and a shot or a charge finds it on the collider it touches.

namespace game {

class player_move;

class strikeable {
public:
    /// Struck with `power` by a hit of `by`'s (whom a long broken chain heals, when given).
    /// False, and nothing happens, where no hit breaks it (shells, bombs, iron).
    virtual bool strike(float power, player_move* by) = 0;

protected:
    ~strikeable() = default;
};

}  // namespace game
