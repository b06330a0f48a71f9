#pragma once
// The chain rule: which blocks a hit reaches together, and what a hit on a chain does.
#include "engine/core/recycle.hpp"
#include "engine/physics/world.hpp"

namespace game {

class cube;
class player_move;

/// The blocks a hit reaches, struck block first (its memory is recycled: chains are found on
/// every hit).
using chain_list = engine::recycled_vector<cube*>;

/// The score of a chain of n broken blocks: (n × 100) × (n / 10) in single precision, truncated.
int chain_score(int n);

/// The neighbour a side probe finds: a block of the same kind, or a gold, bomb or iron block.
cube* blow_up(cube& c);
cube* blow_down(cube& c);
cube* blow_left(cube& c);
cube* blow_right(cube& c);
/// Depth first from `c` into `list` (which already holds `c`).
chain_list& blow(cube& c, chain_list& list);
/// The chain of the block on this collider, struck block first; empty when it is no block.
chain_list blow(engine::collider& col);
chain_list blow(const engine::ray_hit& hit);

/// Damages the chain (struck block first) with power P; a broken chain scores, praises, and
/// drops a prop (5 to 8) or refills `refill`'s health (9 or more).
void chain_hit(const chain_list& chain, float power, player_move* refill);

}  // namespace game
