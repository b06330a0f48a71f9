#pragma once
// The chain rule: which blocks a hit reaches together, and what a hit on a chain does.
#include <vector>

#include "engine/physics/world.hpp"

namespace game {

class cube;
class player_move;

/// The score of a chain of n broken blocks: (n × 100) × (n / 10) in single precision, truncated.
int chain_score(int n);

/// The neighbour a side probe finds: a block of the same kind, or a gold, bomb or iron block.
cube* blow_up(cube& c);
cube* blow_down(cube& c);
cube* blow_left(cube& c);
cube* blow_right(cube& c);
/// Depth first from `c` into `list` (which already holds `c`).
std::vector<cube*>& blow(cube& c, std::vector<cube*>& list);
/// The chain of the block on this collider, struck block first; empty when it is no block.
std::vector<cube*> blow(engine::collider& col);
std::vector<cube*> blow(const engine::ray_hit& hit);

/// Damages the chain (struck block first) with power P; a broken chain scores, praises, and
/// drops a prop (5 to 8) or refills `refill`'s health (9 or more).
void chain_hit(std::vector<cube*> chain, float power, player_move* refill);

}  // namespace game
