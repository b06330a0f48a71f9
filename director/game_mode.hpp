#pragma once
// The game modes of a match and the odds of the block kinds.
#include <array>
#include <string_view>

namespace game {

enum class Game_mode { Normal = 0, Destroy = 1, Make = 2, tierce = 3, Big_Bang = 4, crazy = 5, sure = 6, row = 7 };

/// The enum name as declared ("Normal", "Big_Bang", ...).
std::string_view mode_name(Game_mode m);

/// Odds of the eight kinds in the order red, green, blue, yellow, gold, artillery, bomb, iron.
using block_odds = std::array<float, 8>;

/// Index into block_odds chosen by a draw r in [0, 1]: the first kind whose running sum is at
/// least r; -1 when r is past the last running sum.
int pick_by_odds(const float* odds, int count, float r);

/// The odds summed in their order in 32-bit floats.
float odds_sum(const block_odds& odds);

}  // namespace game
