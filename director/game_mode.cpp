/*
 * Gives modes their names and picks an index from a table of odds by walking its running sums.
 */
#include "director/game_mode.hpp"

namespace game {

std::string_view mode_name(Game_mode m) {
    switch (m) {
        case Game_mode::Normal: return "Normal";
        case Game_mode::Destroy: return "Destroy";
        case Game_mode::Make: return "Make";
        case Game_mode::tierce: return "tierce";
        case Game_mode::Big_Bang: return "Big_Bang";
        case Game_mode::crazy: return "crazy";
        case Game_mode::sure: return "sure";
        case Game_mode::row: return "row";
    }
    return "?";
}

// With odds 0.2, 0.2, 0.2 and r = 0.5 the sums 0.2, 0.4, 0.6 give index 2. Rounding can leave the
// last sum below r, hence the -1.
int pick_by_odds(const float* odds, int count, float r) {
    float running = 0;
    for (int i = 0; i < count; ++i) {
        running += odds[i];
        if (running >= r) return i;
    }
    return -1;
}

float odds_sum(const block_odds& odds) {
    float sum = 0;
    for (float o : odds) sum += o;
    return sum;
}

}  // namespace game
