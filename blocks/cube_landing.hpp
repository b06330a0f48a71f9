#pragma once
// A block's fall and landing: the ease-in, keeping to its column, the squash on the character, the
// landing's shake and puff, and the freeze that makes it a block to stand on.
#include "engine/core/scene.hpp"
#include "engine/physics/world.hpp"

namespace game {

class cube;
class player_move;

/// The work behind cube's fall; the block keeps the state it works on.
class cube_landing {
public:
    /// Starts the ease-in of a normal block; any other falls as it is.
    static void init(cube& me);
    static void update(cube& me);
    /// What a coloured, gold, bomb or iron block does to what it touches.
    static void touch(cube& me, engine::collider& other);
    static void keep_touching(cube& me, engine::collider& other);

private:
    static void ease_step(cube& me);
    static void land(cube& me);
    /// The squash test on the character; true when it stood on something.
    static bool squash(cube& me, player_move& p);
    static engine::sequence freeze(cube& me);
};

}  // namespace game
