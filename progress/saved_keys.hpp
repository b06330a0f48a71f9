#pragma once
// Every key of the saved progress, in one table: its name in the file, the value a fresh game
// reads, and the values play can give (anything else read from the file is damage). The
// progress code reads and writes through these; the store's damage checks are declared from them.
#include <array>
#include <limits>
#include <string_view>

namespace engine {
class settings_store;
}

namespace game {

struct saved_key {
    std::string_view name;
    int fallback;  // a fresh game's value
    int lowest, highest;  // what play can give
};

namespace saved_keys {
inline constexpr int most = std::numeric_limits<int>::max();
/// Gold; a fresh game starts with 10.
inline constexpr saved_key money{"money", 10, 0, most};
/// The best score of every match played.
inline constexpr saved_key best_score{"score_max", 0, 0, most};
/// One per hero (index 0 for hero 1): 0 locked, 1 unlocked. Hero 1 is unlocked at every start.
inline constexpr std::array<saved_key, 4> heroes{{
    {"player0", 0, 0, 1},
    {"player1", 0, 0, 1},
    {"player2", 0, 0, 1},
    {"player3", 0, 0, 1},
}};
/// All of them, in the order the file and the progress logs list them.
inline constexpr std::array<saved_key, 6> all{money, best_score, heroes[0], heroes[1], heroes[2], heroes[3]};

/// What the first matches have taught this player already (not progress: the logs leave them out).
/// Bits of the tips of the first match that have been shown, one per tip.
inline constexpr saved_key tips_seen{"tips_seen", 0, 0, 31};
/// How often each mode's banner has shown its line: two bits a mode, by its mode number.
inline constexpr saved_key mode_lines_shown{"mode_lines_shown", 0, 0, 65535};
inline constexpr std::array<saved_key, 2> teaching{tips_seen, mode_lines_shown};
}  // namespace saved_keys

/// The saved value of `k` (its fallback when the file has none).
int read_saved(const saved_key& k);
/// Sets it; false when it cannot be saved (the folder is another game's).
bool write_saved(const saved_key& k, int value);
/// The values play can give each key (`all` and `teaching`): anything else read from the file is damage.
void declare_saved_ranges(engine::settings_store& store);

}  // namespace game
